// The shared fixtures of the advanced material's tests.
#include "fixtures.h"

#include "host/interface.h"
#include "host/scene.h"
#include "materials/advanced/default_shader.h"
#include "materials/advanced/none_shader.h"
#include "materials/advanced/phong_highlight.h"
#include "materials/advanced/plastic_shader.h"
#include "materials/advanced/refract_gen.h"
#include "materials/advanced/texmap_mgr.h"
#include "support/module.h"

namespace {

// SetUp registers under this number and TearDown removes by it, so both must use the same one.
constexpr int kModuleNumber = 1401;

} // namespace

void AdvancedTest::SetUp() {
    hInstance = GetModuleHandleA(nullptr);
    ClassDirectory& dir = GetCOREInterface()->GetDllDir().ClassDir();
    for (ClassDesc2* d : {GetOstrelMtlDesc(), GetTexmapMgrDesc(), GetPlasticShaderDesc(),
                          GetDefaultShaderDesc(), GetPhongHighlightDesc(), GetNoneHighlightDesc(),
                          GetTexmapSlotDesc(), GetReflectGenDesc(), GetRefractGenDesc()})
        dir.AddClass(d, kModuleNumber);
    ostrel_testing::ResetEngine();
    GetCOREInterface()->SetTime(0);
}

void AdvancedTest::TearDown() {
    GetCOREInterface()->GetDllDir().ClassDir().RemoveDll(kModuleNumber);
    GetCOREInterface()->SetTime(0);
    ostrel_testing::ResetEngine();
}

OstrelMtl* NewMtl() { return Make<OstrelMtl>(GetOstrelMtlDesc()); }

void KeepOnlyBlocks(OstrelMtl* mtl) {
    // Every other slot is set to null, not removed, so the two blocks keep their reference
    // numbers.
    for (int i = 0; i < mtl->NumRefs(); ++i)
        if (i != kBaseBlockRef && i != kHighlightBlockRef) mtl->ReplaceReference(i, nullptr);
}

void LoadValues(OtShadePacket& p, OMaxShaderBase* shader, int pass, TimeValue t) {
    IParamBlock2* pb = shader ? shader->GetParamBlock(0) : nullptr;
    // Without a shader or a block the packet stays as it was.
    if (!pb) return;
    // Each pass owns a run of kShaderRows rows: parameter id 3 of pass 1 lands in row kShaderRows
    // + 3.
    const int at = pass * OtShadePacket::kShaderRows;
    for (int j = 0; j < pb->NumParams(); ++j) {
        ParamID id = pb->IndextoID(j);
        // Rows follow the parameter's id, not its position j in the block, and the stored index
        // leaves out the pass offset. An id of kShaderRows or more would spill into the next pass.
        p.rowIndex[at + id] = id;
        if (pb->GetParameterType(id) == TYPE_RGBA)
            p.colorValues[at + id] = pb->GetColor(id, t);
        else
            p.floatValues[at + id] = pb->GetFloat(id, t);
    }
}

// The original is not deleted, so the caller ends up with two materials to release.
OstrelMtl* ThroughScene(OstrelMtl* mtl) {
    ChunkWriter w;
    if (SaveScene(&w, {mtl}) != IO_OK) {
        ADD_FAILURE() << "the scene was not saved";
        return nullptr;
    }
    ChunkReader r(w.Bytes().data(), w.Bytes().size());
    std::vector<ReferenceTarget*> roots;
    TSTR error;
    if (LoadScene(r, roots, &error) != IO_OK) {
        // ADD_FAILURE records the failure but lets the test run on, so callers must check for
        // nullptr.
        ADD_FAILURE() << "the scene was not loaded: " << error.data();
        return nullptr;
    }
    // One material was saved, so exactly one root is expected; testing the size first also keeps
    // an empty list from being indexed.
    auto* back = roots.size() == 1 ? dynamic_cast<OstrelMtl*>(roots[0]) : nullptr;
    if (!back) ADD_FAILURE() << "the scene's root is no advanced material";
    return back;
}
