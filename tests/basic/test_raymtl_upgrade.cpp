// Older blocks on loading: a scene of each old version comes back as a block of the current
// layout with the file's values by id and the reset values elsewhere; faults give the reset block.
#include <functional>
#include "basic_fixture.h"
#include "expected_params.h"
#include "host/paramupgrade.h"
#include "host/scene.h"
#include "host/testing/debug.h"

namespace {

// A value of the parameter's type that tells its id apart from every other and from the reset
// values.
float FileFloat(DWORD id) { return 2.0f + 0.25f * float(id); }
int FileInt(DWORD id) { return 100 + int(id); }
Color FileColor(DWORD id) { return Color(0.01f * float(id), 0.75f, 0.125f); }

void FillByID(IParamBlock* pb, const ParamBlockLayout& layout) {
    for (int k = 0; k < layout.count; ++k) {
        DWORD id = layout.desc[k].id;
        switch (layout.desc[k].type) {
        case TYPE_RGBA:
            pb->SetValue(k, 0, FileColor(id));
            break;
        case TYPE_FLOAT:
            pb->SetValue(k, 0, FileFloat(id));
            break;
        default:
            pb->SetValue(k, 0, FileInt(id));
            break;
        }
    }
}

const ParamBlockLayout& LayoutOf(DWORD version) {
    if (version == kRayBlockVersion) return kRayCurrentLayout;
    return kRayOldLayouts[version];
}

bool HasID(const ParamBlockLayout& layout, DWORD id) {
    for (int k = 0; k < layout.count; ++k)
        if (layout.desc[k].id == id) return true;
    return false;
}

// Every parameter of pb: the file's value where the layout had its id, else the reset value.
void ExpectUpgraded(IParamBlock* pb, const ParamBlockLayout& file) {
    ASSERT_EQ(pb->GetVersion(), 11u);
    ASSERT_EQ(pb->NumParams(), 80);
    for (const ExpectedParam& e : kExpectedParams) {
        SCOPED_TRACE(e.name);
        bool fromFile = HasID(file, e.id);
        switch (e.type) {
        case TYPE_RGBA:
            EXPECT_EQ(ColorAt(pb, e.index), fromFile ? FileColor(e.id) : e.color);
            break;
        case TYPE_FLOAT:
            EXPECT_EQ(FloatAt(pb, e.index), fromFile ? FileFloat(e.id) : e.value);
            break;
        default:
            EXPECT_EQ(IntAt(pb, e.index), fromFile ? FileInt(e.id) : int(e.value));
            break;
        }
    }
}

TEST_F(BasicMtlTest, ASceneOfAnOlderVersionLoadsAsTheCurrentLayout) {
    for (DWORD version : {0u, 5u, 8u, 9u, 10u, 11u}) {
        SCOPED_TRACE(version);
        const ParamBlockLayout& layout = LayoutOf(version);
        RayMtl* old = NewRayMtl();
        IParamBlock* block = CreateParameterBlock(layout.desc, layout.count, layout.version);
        FillByID(block, layout);
        old->ReplaceReference(ref_pblock, block);
        int blocksBefore = LiveLegacyParamBlocks();
        DebugCapture debug;
        std::vector<ReferenceTarget*> loaded = RoundTrip(old);
        // The loaded material's block is all that is new: the clone and the file's block went.
        EXPECT_EQ(LiveLegacyParamBlocks(), blocksBefore + 1);
        EXPECT_TRUE(debug.Texts().empty()) << debug.All();
        ASSERT_EQ(loaded.size(), 1u);
        auto* m = dynamic_cast<RayMtl*>(loaded[0]);
        ASSERT_NE(m, nullptr);
        ExpectUpgraded(m->pblock, layout);
        m->DeleteMe();
        old->DeleteMe();
    }
}

// The material after a load that leaves `loaded` in its reference 0.
class LoadedBlock : public BasicMtlTest {
protected:
    void Load(ReferenceTarget* loaded) {
        ChunkReader r(nullptr, 0);
        ASSERT_EQ(mtl->Load(&r), IO_OK); // registers the upgrade first
        if (loaded)
            mtl->ReplaceReference(ref_pblock, loaded);
        else
            mtl->DeleteReference(ref_pblock);
        r.RunPostLoadCallbacks();
    }
};

TEST_F(LoadedBlock, AnAnimatedOldParameterKeepsItsController) {
    const ParamBlockLayout& v5 = kRayOldLayouts[5];
    IParamBlock* old = CreateParameterBlock(v5.desc, v5.count, 5);
    Control* gloss = NewDefaultFloatController();
    ASSERT_TRUE(old->SetController(3, gloss)); // id 3, the glossiness
    AnimateOn();
    old->SetValue(3, 100, 0.9f);
    AnimateOff();
    Load(old);
    EXPECT_EQ(mtl->pblock->GetController(pb_glossiness), gloss);
    EXPECT_EQ(FloatAt(mtl->pblock, pb_glossiness, 100), 0.9f);
    EXPECT_EQ(mtl->pblock->GetController(pb_soften), nullptr);
}

TEST_F(LoadedBlock, WhatCannotBeUpgradedGivesTheResetBlockAndADebugLine) {
    const ParamBlockLayout& v5 = kRayOldLayouts[5];
    const ParamBlockLayout none = {v5.desc, 0, 5};
    struct Case {
        const char* what;
        std::function<ReferenceTarget*()> loaded;
        const char* line;      // part of the debug line
        ParamBlockLayout kept; // the ids taken over from the file
    };
    const Case cases[] = {
        {"no block", [] { return nullptr; }, "no parameter block", none},
        {"another class", [] { return new Texmaps; }, "no parameter block", none},
        {"an unknown version",
         [&] {
             IParamBlock* pb = CreateParameterBlock(v5.desc, v5.count, 12);
             FillByID(pb, v5);
             return pb;
         },
         "version 12 is unknown", none},
        // Cut short: what its version's layout places in the parameters it has is taken over.
        {"a short version-5 block",
         [&] {
             IParamBlock* pb = CreateParameterBlock(v5.desc, 4, 5);
             FillByID(pb, {v5.desc, 4, 5});
             return pb;
         },
         "does not match its layout",
         {v5.desc, 4, 5}},
        {"a short current block",
         [&] {
             IParamBlock* pb = CreateParameterBlock(kRayCurrentLayout.desc, 3, 11);
             FillByID(pb, {kRayCurrentLayout.desc, 3, 11});
             return pb;
         },
         "does not match its layout",
         {kRayCurrentLayout.desc, 3, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DebugCapture debug;
        Load(c.loaded());
        EXPECT_NE(debug.All().find(c.line), std::string::npos) << debug.All();
        EXPECT_NE(debug.All().find("Ostrel Basic Mtl"), std::string::npos) << debug.All();
        ExpectUpgraded(mtl->pblock, c.kept);
        mtl->Reset();
    }
}

TEST_F(LoadedBlock, ABlockOfTheCurrentVersionStaysAsLoaded) {
    IParamBlock* loaded = CreateParameterBlock(kRayCurrentLayout.desc, 80, 11);
    FillByID(loaded, kRayCurrentLayout);
    int blocks = LiveLegacyParamBlocks();
    Load(loaded);
    EXPECT_EQ(mtl->pblock, loaded);
    EXPECT_EQ(LiveLegacyParamBlocks(), blocks - 1); // the reset block went; the clone too
    ExpectUpgraded(mtl->pblock, kRayCurrentLayout);
}

} // namespace
