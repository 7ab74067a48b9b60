// Render-side light records and their descriptors, kept until the render ends.
#include <set>
#include "host/shadgen.h"
#include "internal.h"
#include "ostrelcore/arealight.h"

namespace ostrel_engine {

OsAreaLight* NewAreaLightRecord() {
    auto* record = new OsAreaLight;
    State().areaLights.push_back(record);
    return record;
}

void EndRender() {
    ForgetBakes();
    EngineState& s = State();
    // A set, because the same generator may come back for several faces, or from two descriptors
    // of one record, and DeleteThis must reach it once.
    std::set<ShadowGenerator*> generators;
    for (OLightDesc* desc : s.lightDescs) {
        OsAreaLight* record = desc->GetOsAreaLight();
        generators.insert(record->GetShadowGen(0));
        for (int face = 0; face < OsAreaLight::kCubeFaces; ++face)
            generators.insert(record->GetShadowGen(0, face));
    }
    // A light or face without a generator puts null into the set; it has to go before the loop
    // below calls through each pointer.
    generators.erase(nullptr);
    for (ShadowGenerator* gen : generators)
        gen->DeleteThis();
    // Descriptors and records are freed after the generators, which were found through them.
    // Emptying both lists afterwards lets a second EndRender find nothing to free.
    for (OLightDesc* desc : s.lightDescs)
        delete desc;
    for (OsAreaLight* record : s.areaLights)
        delete record;
    s.lightDescs.clear();
    s.areaLights.clear();
}

} // namespace ostrel_engine

using namespace ostrel_engine;

OsAreaLight::OsAreaLight() = default;
OsAreaLight::~OsAreaLight() = default;

OLightDesc* OsAreaLight::CreateOLightDesc(INode* node, IOsAreaLightObject*) {
    if (!State().settings.makeLightDescs) return nullptr;
    auto* desc = new OLightDesc(node, this);
    // The list owns the descriptor from here: the caller must not delete it, and the pointer dies
    // with EndRender.
    State().lightDescs.push_back(desc);
    return desc;
}

int OsAreaLight::Type() { return lightType; }
unsigned long OsAreaLight::Flags() { return flags; }
int OsAreaLight::GetSceneID() { return sceneID; }
void OsAreaLight::SetSceneID(int id) { sceneID = id; }

namespace ostrel_testing {

const std::vector<OsAreaLight*>& AreaLightRecords() { return State().areaLights; }
const std::vector<OLightDesc*>& LightDescriptors() { return State().lightDescs; }
void EndRender() { ostrel_engine::EndRender(); }

} // namespace ostrel_testing
