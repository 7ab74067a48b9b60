// The light's descriptor: made from a new record, with the generators its shadow type makes for
// the light type and focus, freed by the engine at the render's end.
#include <string>
#include "host/testing/shadowtype.h"
#include "render_fixture.h"

namespace {

using ostrel_testing::EndRender;
using ostrel_testing::Settings;

class LightGeneratorTest : public LightRenderTest {
protected:
    // Puts a new test type on the light, with its answers set before the light receives it. The
    // returned pointer gives access to the record in which the type logs generator calls and
    // deletions.
    TestShadowType* UseType(BOOL canDoOmni, BOOL stdMap = FALSE) {
        auto* type = new TestShadowType;
        type->canDoOmni = canDoOmni;
        type->stdMapInterface = stdMap;
        light->ChangeShadowType(0, type, FALSE, 0);
        return type;
    }
};

// Only an omni without shadow focus depends on what the type can do: one generator flagged
// SHAD_OMNI if it is capable, otherwise six, one per cube face. With focus it is treated like a
// spot, with one generator and no flag. A directional light gets SHAD_PARALLEL, whether its focus
// is forced or not.
TEST_F(LightGeneratorTest, TheLightTypeAndFocusChooseTheGenerators) {
    struct Case {
        const char* name;
        int type;
        BOOL shadowFocus;
        BOOL forced; // a directional light casting shadows with no focus of its own
        BOOL canDoOmni;
        int generators;
        ULONG flags;
        int cubic;
    };
    const Case cases[] = {
        {"omni, cube faces", light_omni, FALSE, FALSE, FALSE, 6, 0, 1},
        {"omni, one for all", light_omni, FALSE, FALSE, TRUE, 1, SHAD_OMNI, 0},
        {"focused omni", light_omni, TRUE, FALSE, FALSE, 1, 0, 0},
        {"focused omni, capable type", light_omni, TRUE, FALSE, TRUE, 1, 0, 0},
        {"spot", light_spot, FALSE, FALSE, FALSE, 1, 0, 0},
        {"spot, capable type", light_spot, FALSE, FALSE, TRUE, 1, 0, 0},
        {"directional", light_directional, FALSE, FALSE, FALSE, 1, SHAD_PARALLEL, 0},
        {"directional, forced focus", light_directional, FALSE, TRUE, TRUE, 1, SHAD_PARALLEL, 0},
        {"rectangle", light_rect_area, FALSE, FALSE, FALSE, 1, 0, 0},
        {"disc", light_disc_area, FALSE, FALSE, TRUE, 1, 0, 0},
        {"sphere", light_sphere, FALSE, FALSE, FALSE, 1, 0, 0},
    };
    INode* node = AddNode("Lamp");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetType(c.type);
        Set(blk_shadow, sh_focus_on, int(c.shadowFocus));
        // Casting shadows is switched on just for the forced row. The other directional row has no
        // shadow focus either, but is not forced because it casts none.
        Set(blk_base, bp_cast_shadows_on, int(c.forced));
        // A new type for each row starts with an empty call list, so the counts below belong to
        // this row alone.
        TestShadowType* type = UseType(c.canDoOmni);
        EXPECT_EQ(light->IsShadowFocusForced(0), c.forced);
        OLightDesc* desc = light->CreateOLightDesc(node, management, 0);
        ASSERT_NE(desc, nullptr);
        EXPECT_EQ(desc->inode, node);
        OsAreaLight* record = desc->GetOsAreaLight();
        ASSERT_NE(record, nullptr);
        EXPECT_STREQ(record->GetName(), "Lamp"); // filled before the descriptor was made
        const auto& calls = type->record->generatorCalls;
        ASSERT_EQ(int(calls.size()), c.generators);
        // All six cube faces are requested with the same light, descriptor and flags. The
        // descriptor is passed along, so it must exist before the first generator is made.
        for (const auto& call : calls) {
            EXPECT_EQ(call.light, light);
            EXPECT_EQ(call.desc, desc);
            EXPECT_EQ(call.flags, c.flags);
        }
        // The two kinds of slot exclude each other: a cubic light fills the face slots and leaves
        // the single one null, and the other lights do the reverse.
        EXPECT_EQ(record->GetShadowIsCubicOmni(0), c.cubic);
        if (c.cubic) {
            EXPECT_EQ(record->GetShadowGen(0), nullptr);
            for (int face = 0; face < OsAreaLight::kCubeFaces; ++face)
                EXPECT_NE(record->GetShadowGen(0, face), nullptr) << face;
        } else {
            EXPECT_NE(record->GetShadowGen(0), nullptr);
            EXPECT_EQ(record->GetShadowGen(0, 0), nullptr);
        }
        // The record is held separately so that the deletions can be counted after EndRender
        // without going through the type.
        auto shared = type->record;
        EndRender();
        EXPECT_EQ(shared->generatorsDeleted, c.generators);
    }
}

TEST_F(LightGeneratorTest, TheStandardMapFieldIsTheTypesAnswer) {
    // Both answers are tried, so a constant in the field would fail one of them. The null node
    // shows that a descriptor can be made without one.
    for (BOOL stdMap : {TRUE, FALSE}) {
        UseType(TRUE, stdMap);
        OLightDesc* desc = light->CreateOLightDesc(nullptr, management, 0);
        ASSERT_NE(desc, nullptr);
        EXPECT_EQ(desc->GetOsAreaLight()->GetShadowStdInterface(0), stdMap);
    }
}

// No type is set here. The descriptor is still made, but its single slot and all its face slots
// stay empty.
TEST_F(LightGeneratorTest, WithoutAShadowTypeThereAreNoGenerators) {
    OLightDesc* desc = light->CreateOLightDesc(nullptr, management, 0);
    ASSERT_NE(desc, nullptr);
    OsAreaLight* record = desc->GetOsAreaLight();
    EXPECT_EQ(record->GetShadowGen(0), nullptr);
    EXPECT_EQ(record->GetShadowIsCubicOmni(0), 0);
    for (int face = 0; face < OsAreaLight::kCubeFaces; ++face)
        EXPECT_EQ(record->GetShadowGen(0, face), nullptr);
}

TEST_F(LightGeneratorTest, NoDescriptorMeansNoGeneratorsAndTheRecordStaysTheEngines) {
    TestShadowType* type = UseType(FALSE);
    // Makes the engine refuse the descriptor. The record is created earlier and remains in the
    // engine's list, while generators come later and are never requested.
    Settings().makeLightDescs = 0;
    EXPECT_EQ(light->CreateOLightDesc(nullptr, management, 0), nullptr);
    EXPECT_TRUE(type->record->generatorCalls.empty());
    EXPECT_EQ(ostrel_testing::AreaLightRecords().size(), 1u);
}

TEST_F(LightGeneratorTest, EveryCallMakesANewRecordAndDescriptor) {
    // A type capable of omni needs one generator per descriptor, so two calls must give exactly
    // two. With cube faces an omni would give twelve.
    TestShadowType* type = UseType(TRUE);
    OLightDesc* first = light->CreateOLightDesc(nullptr, management, 0);
    OLightDesc* second = light->CreateOLightDesc(nullptr, management, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(first->GetOsAreaLight(), second->GetOsAreaLight());
    EXPECT_EQ(type->record->generatorCalls.size(), 2u);
    auto shared = type->record;
    // Both descriptors are still alive at this point, and a single end of render has to free the
    // generators of both.
    EndRender();
    EXPECT_EQ(shared->generatorsDeleted, 2);
}

} // namespace
