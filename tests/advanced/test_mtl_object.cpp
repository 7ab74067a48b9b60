// The advanced material as an object: class identity, references, sub-animatables, sub-map
// ranges and names, the host's colour queries, the composite type, and a material whose
// references are all gone.
#include <functional>
#include "fixtures.h"
#include "host/testing/animate.h"
#include "host/control.h"
#include "host/interface.h"
#include "host/scene.h"
#include "host/testing/refholder.h"
#include "host/testing/scene.h"
#include "host/testing/texmap.h"
#include "materials/advanced/default_shader.h"
#include "materials/advanced/none_shader.h"
#include "materials/advanced/phong_highlight.h"
#include "materials/advanced/refract_gen.h"
#include "tests/shaders/fixture_shaders.h"

namespace {

class MtlTest : public MtlFixture {
protected:
    // A base shader whose requirement word is word, taken by reference 1.
    FixtureShader* TakeBaseShader(FixtureShaderDesc& desc) {
        // The shader goes in through the plain reference call and not through SetShader, so none
        // of the conditions SetShader puts on a change apply here.
        FixtureShader* s = MakeShader(desc);
        mtl->ReplaceReference(kBaseShaderRef, s);
        return s;
    }
};

TEST_F(MtlTest, ClassIdentity) {
    ClassDesc2* cd = GetOstrelMtlDesc();
    // Version, build date and owner notice are reached through the extended descriptor, so the
    // cast has to succeed before they are read. A null here ends the test.
    auto* qm = dynamic_cast<QMClassDesc2*>(cd);
    ASSERT_NE(qm, nullptr);
    EXPECT_EQ(cd->IsPublic(), 1);
    EXPECT_STREQ(cd->ClassName(), "Ostrel Advanced");
    EXPECT_EQ(cd->SuperClassID(), 0xC00u);
    // Scenes name an object by its super class and class id, so these numbers have to stay as they
    // are: a scene saved with one id could not find its class under another.
    EXPECT_EQ(cd->ClassID(), Class_ID(0x68253c74, 0x1fb72cd0));
    EXPECT_STREQ(cd->Category(), "");
    EXPECT_STREQ(cd->InternalName(), "ostrel_mtl");
    EXPECT_EQ(cd->HInstance(), hInstance);
    EXPECT_FLOAT_EQ(qm->GetVersion(), 0.1f);
    EXPECT_STREQ(qm->GetBuildDate(), "Nov 17 2006");
    EXPECT_EQ(qm->GetMaxVersion(), 0x23281500u);
    EXPECT_FALSE(qm->GetOwnerNotice().isNull());
    EXPECT_EQ(GetOstrelMtlClassID(), cd->ClassID());

    TSTR name;
    mtl->GetClassName(name);
    EXPECT_STREQ(name, "Ostrel Advanced");
    EXPECT_EQ(mtl->ClassID(), cd->ClassID());
    EXPECT_EQ(mtl->SuperClassID(), 0xC00u);
    // Both sides are brought to the same base type before comparing, since a class with several
    // bases may have a different address for each of them.
    EXPECT_EQ(AsOstrelMtl(mtl), static_cast<OstrelMaxMtlBase*>(mtl));
}

// Besides its blocks a new material holds its default sub-objects and nothing else.
TEST_F(MtlTest, ANewMaterialHasItsBlocksAndDefaultSubObjects) {
    // Valid reference numbers are 0 to 18. The checks below go through them in groups: six with a
    // known class, two mapping generators, nine that start empty, and the two parameter blocks.
    EXPECT_EQ(mtl->NumRefs(), 19);
    struct Ref {
        int index;
        Class_ID id;
    };
    const Ref held[] = {
        {kBaseShaderRef, DEFAULT_SHADER_CLASS_ID},
        {kHighlightShaderRef, PHONG_HIGHLIGHT_CLASS_ID},
        {kTexmapMgrRef, Class_ID(0x702d0a40, 0x4115331b)},
        {kHookRef, OSTREL_HOOK_CLASS_ID},
        {kReflectGenRef, Class_ID(0x27375dee, 0x7418069a)},
        {kRefractGenRef, Class_ID(0x7fb90c9b, 0x703167ae)},
    };
    for (const Ref& r : held) {
        ASSERT_NE(mtl->GetReference(r.index), nullptr) << r.index;
        EXPECT_EQ(mtl->GetReference(r.index)->ClassID(), r.id) << r.index;
    }
    // The mapping generators are checked by interface and not by class id, so the test asks for
    // some generator of the right kind.
    EXPECT_NE(dynamic_cast<XYZGen*>(mtl->GetReference(kXYZGenRef)), nullptr);
    EXPECT_NE(dynamic_cast<UVGen*>(mtl->GetReference(kUVGenRef)), nullptr);
    for (int i : {int(kCsMapRef), int(kOsMapRef), int(kBumpMapRef), int(kDispMapRef), 9, 10,
                  int(kDiffusionMapRef), int(kEnvMapRef), int(kExtraLightMapRef)})
        EXPECT_EQ(mtl->GetReference(i), nullptr) << i;
    EXPECT_EQ(mtl->GetTexmapMgr()->owner, mtl);
    EXPECT_EQ(mtl->GetReflectGen()->owner, mtl);
    EXPECT_EQ(mtl->GetRefractGen()->owner, mtl);
    EXPECT_EQ(mtl->baseEdited, 0);
    // The block index is not the reference number: block 0 is reference 0, but block 1 is
    // reference 6. Code that walks the blocks has to go through GetParamBlock.
    EXPECT_EQ(mtl->NumParamBlocks(), 2);
    EXPECT_EQ(mtl->GetParamBlock(0), mtl->GetReference(0));
    EXPECT_EQ(mtl->GetParamBlock(1), mtl->GetReference(6));
    EXPECT_EQ(mtl->GetParamBlock(2), nullptr);
    EXPECT_EQ(mtl->GetParamBlockByID(omtl_highlite_params), mtl->GetParamBlock(1));
    EXPECT_EQ(mtl->GetParamBlockByID(2), nullptr);
    EXPECT_EQ(mtl->ivalid, NEVER);
    EXPECT_EQ(mtl->rollupClosed[0], 1);
    EXPECT_EQ(mtl->rollupClosed[1], 1);
    EXPECT_EQ(mtl->rollupClosed[2], 0);
    EXPECT_EQ(mtl->managerRollupClosed, 0);
    EXPECT_EQ(mtl->GetAuxFlag(), 0);
    // Without an editor the dialog shows nothing, but it is the material's open editor.
    ParamDlg* dlg = mtl->CreateParamDlg(nullptr, nullptr);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(mtl->paramDlg, dlg);
    // Closing the dialog must clear the material's pointer to it. Otherwise the next map change
    // would ask a deleted editor to reload.
    dlg->DeleteThis();
    EXPECT_EQ(mtl->paramDlg, nullptr);
    EXPECT_EQ(mtl->WireSize(), 0.0f);
}

TEST_F(MtlTest, ReferencesNineAndTenHoldNothing) {
    auto* map = new TestTexmap;
    TestRefHolder holder; // keeps the map alive
    holder.ReplaceReference(0, map);
    // Both numbers lie inside the range of 19 references but accept nothing, so offering a map
    // leaves them null. The number 19 tried afterwards is the first one outside the range, and it
    // has to be just as harmless.
    for (int i : {9, 10}) {
        mtl->ReplaceReference(i, map);
        EXPECT_EQ(mtl->GetReference(i), nullptr) << i;
    }
    mtl->ReplaceReference(19, map);
    EXPECT_EQ(mtl->GetReference(19), nullptr);
    EXPECT_EQ(mtl->GetReference(-1), nullptr);
    holder.DeleteReference(0);
}

TEST_F(MtlTest, ShadersTakenAsReferencesKnowTheMaterial) {
    auto* base = Make<OMaxShaderBase>(GetDefaultShaderDesc());
    auto* highlight = Make<OMaxShaderBase>(GetPhongHighlightDesc());
    mtl->ReplaceReference(kBaseShaderRef, base);
    mtl->ReplaceReference(kHighlightShaderRef, highlight);
    // Taking a shader as a plain reference, as a loading scene does, has to set the shader's link
    // back to the material as well. The material is cast because the link is kept as a pointer to
    // one of its bases.
    EXPECT_EQ(base->GetMtl(), static_cast<IOShaderBaseMtl*>(mtl));
    EXPECT_EQ(highlight->GetMtl(), static_cast<IOShaderBaseMtl*>(mtl));
    EXPECT_EQ(mtl->GetShader(kBaseShader), base);
    EXPECT_EQ(mtl->GetShader(kHighlightShader), highlight);
    EXPECT_EQ(mtl->GetShader(2), nullptr);
}

// The sub-animatables for a base shader of each requirement word: reference, name.
TEST_F(MtlTest, SubAnimsFollowTheBaseShadersWord) {
    struct Case {
        const char* what;
        ULONG word;
        // The expected reference number for each of the 17 sub-animatables, with -1 for one that
        // the base shader's word hides. The position stays the same when entries are hidden;
        // nothing moves up.
        int refs[17];
    };
    // The word governs positions 12 to 15: reflection, refraction, 3D and 2D mapping. Word 0 hides
    // all four, and all four bits show them. Bits 4 and 64 alone show refraction, reference 15,
    // and 2D mapping, reference 17, so the other two belong to bits 2 and 16.
    const Case cases[] = {
        {"word 0", 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, -1, -1, -1, -1, 18}},
        {"word 2|4|16|64", 2 | 4 | 16 | 64, {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18}},
        {"word 4|64", 4 | 64, {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, -1, 15, -1, 17, 18}},
    };
    const char* const names[17] = {"Base Params",
                                   "Word Shader",
                                   "Color (Cs) Map",
                                   "Opacity (Os) Map",
                                   "Bump Map",
                                   "Displacement Map",
                                   "Highlight Compositing",
                                   "Phong Highlight",
                                   "TexmapMgr",
                                   "Ostrel Hook",
                                   "Diffusion Map",
                                   "Environment Map",
                                   "Advanced Reflection Params",
                                   "Advanced Refraction Params",
                                   "3D Shader Mapping",
                                   "2D Shader Mapping",
                                   "Extra Light Map"};
    // All the optional references are filled first. A null sub-animatable in the loop is then the
    // work of the word and cannot come from a reference that happened to be empty.
    mtl->ReplaceReference(kHighlightShaderRef, Make<OMaxShaderBase>(GetPhongHighlightDesc()));
    mtl->ReplaceReference(kHookRef, NewOstrelHook());
    mtl->ReplaceReference(kXYZGenRef, GetNewDefaultXYZGen());
    mtl->ReplaceReference(kUVGenRef, GetNewDefaultUVGen());
    mtl->ReplaceReference(kReflectGenRef, ReflectGen::Create());
    mtl->ReplaceReference(kRefractGenRef, RefractGen::Create());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureShaderDesc desc("Word Shader", 0x5ade1401, 0, 0, c.word);
        TakeBaseShader(desc);
        ASSERT_EQ(mtl->NumSubs(), 17);
        for (int i = 0; i < 17; ++i) {
            EXPECT_EQ(mtl->SubNumToRefNum(i), c.refs[i]) << i;
            EXPECT_EQ(mtl->SubAnim(i), c.refs[i] < 0 ? nullptr : mtl->GetReference(c.refs[i])) << i;
            // The name is expected even where the entry is hidden: for word 0, position 12 still
            // answers its name while its object is null.
            EXPECT_STREQ(mtl->SubAnimName(i), names[i]) << i;
        }
        // The shader is dropped at the end of the round, before its descriptor, a local of this
        // loop body, goes out of scope.
        mtl->ReplaceReference(kBaseShaderRef, nullptr);
    }
    EXPECT_EQ(mtl->SubAnim(9), mtl->GetReference(kHookRef));
    EXPECT_NE(mtl->SubAnim(9), nullptr);
    // Past the table the index is its own reference, and names are empty.
    for (int i : {17, 18, -1})
        EXPECT_EQ(mtl->SubNumToRefNum(i), i);
    EXPECT_STREQ(mtl->SubAnimName(17), "");
    EXPECT_STREQ(mtl->SubAnimName(-1), "");
    // Without shaders their names are empty.
    mtl->ReplaceReference(kHighlightShaderRef, nullptr);
    // Positions 1 and 7 take their names from the shaders themselves. The base shader was already
    // cleared by the last round of the loop, so both are now missing.
    EXPECT_STREQ(mtl->SubAnimName(1), "");
    EXPECT_STREQ(mtl->SubAnimName(7), "");
}

TEST_F(MtlTest, SubMapRangesRunThroughOwnMapsManagerGeneratorsAndBaseShader) {
    KeepOnlyBlocks(mtl);
    // The manager's 256 rows are counted although KeepOnlyBlocks has removed the manager. The
    // ranges behind them therefore start at 263 whether or not there is a manager.
    EXPECT_EQ(mtl->NumSubTexmaps(), 7 + 256);
    auto* reflect = ReflectGen::Create();
    auto* refract = RefractGen::Create();
    mtl->ReplaceReference(kReflectGenRef, reflect);
    mtl->ReplaceReference(kRefractGenRef, refract);
    mtl->ReplaceReference(kBaseShaderRef, new MapShader); // two sub-texmaps
    // Own maps 0 to 6, manager rows 7 to 262, the reflection's one map at 263, the refraction's
    // two at 264 and 265, and the base shader's two at 266 and 267. That makes 268 in all, so 268
    // is the first index outside.
    ASSERT_EQ(mtl->NumSubTexmaps(), 7 + 256 + 1 + 2 + 2);
    EXPECT_EQ(mtl->GetReflectMapBase(), 263);
    EXPECT_EQ(mtl->GetRefractMapBase(), 264);

    struct Case {
        int index;
        const char* name;
        int on;
    };
    // The indexes are the ends of each range plus one on either side of the whole. Both shader
    // maps answer on while they are still empty: there the answer is the shader's own and does not
    // follow the map.
    const Case cases[] = {
        {0, "Color (Cs)", 0},
        {1, "Opacity (Os)", 0},
        {2, "Bump", 0},
        {3, "Displacement", 0},
        {4, "Diffusion", 0},
        {5, "Environment", 0},
        {6, "Extra Light", 0},
        {7, "", 0},
        {262, "", 0},
        {263, "Refl. Focus", 0},
        {264, "Refr. Focus", 0},
        {265, "Absorp. Col", 0},
        {266, "subtexmap", 1},
        {267, "subtexmap", 1},
        {268, "", 0},
        {-1, "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(mtl->GetSubTexmapSlotName(c.index), c.name) << c.index;
        EXPECT_EQ(mtl->SubTexmapOn(c.index), c.on) << c.index;
        EXPECT_EQ(mtl->GetSubTexmap(c.index), nullptr) << c.index;
    }

    // Each range's maps are its object's own; a generator's map switches itself on.
    TestTexmap* maps[5];
    const int at[5] = {263, 264, 265, 266, 267};
    // Each map is set through the material's index and then looked for in the object that should
    // own it. Index 265 must arrive as the refraction's second map and 267 as the shader's map
    // number 1, which is the index less the start of its range.
    for (int k = 0; k < 5; ++k) {
        maps[k] = new TestTexmap;
        mtl->SetSubTexmap(at[k], maps[k]);
        EXPECT_EQ(mtl->GetSubTexmap(at[k]), maps[k]) << at[k];
    }
    EXPECT_EQ(reflect->focusMap, maps[0]);
    EXPECT_EQ(refract->focusMap, maps[1]);
    EXPECT_EQ(refract->absorptionMap, maps[2]);
    EXPECT_EQ(mtl->GetShader(kBaseShader)->GetSubTexmap(1), maps[4]);
    for (int i : {263, 264, 265})
        EXPECT_EQ(mtl->SubTexmapOn(i), 1) << i;
    // The manager's rows take nothing while there is no manager.
    auto* stray = new TestTexmap;
    // With no manager the map is refused and would belong to nobody, so the holder owns it and
    // deletes it at the end.
    TestRefHolder holder;
    holder.ReplaceReference(0, stray);
    mtl->SetSubTexmap(7, stray);
    EXPECT_EQ(mtl->GetSubTexmap(7), nullptr);
    holder.DeleteReference(0);
}

// A map set through the block (as a script does) or through SetSubTexmap switches its slot on;
// clearing it switches the slot off.
TEST_F(MtlTest, TheSwitchFollowsItsMap) {
    struct Slot {
        int subTex;
        BaseParam map, on;
        int ref;
    };
    // The sub-map number and the reference number run apart: maps 0 to 3 are references 2 to 5,
    // maps 4 and 5 are 12 and 13, and map 6 is 18. The table pins each pairing together with its
    // switch.
    const Slot slots[] = {
        {0, omtl_Cs_map, omtl_Cs_map_on, 2},
        {1, omtl_Os_map, omtl_Os_map_on, 3},
        {2, omtl_bump_map, omtl_bump_map_on, 4},
        {3, omtl_disp_map, omtl_disp_map_on, 5},
        {4, omtl_Ld_map, omtl_Ld_map_on, 12},
        {5, omtl_env_map, omtl_env_map_on, 13},
        {6, omtl_xtra_light_map, omtl_xtra_light_map_on, 18},
    };
    IParamBlock2* pb = mtl->pblock;
    for (const Slot& s : slots) {
        SCOPED_TRACE(s.subTex);
        auto* map = new TestTexmap;
        ASSERT_TRUE(pb->SetValue(s.map, 0, map));
        EXPECT_EQ(mtl->GetReference(s.ref), map);
        EXPECT_EQ(pb->GetInt(s.on), 1);
        EXPECT_EQ(mtl->SubTexmapOn(s.subTex), 1);
        EXPECT_EQ(mtl->GetSubTexmap(s.subTex), map);
        // The cast picks the texmap form of SetValue; a bare nullptr would not say which pointer
        // type is meant. Clearing the map must also empty the material's reference, as both name
        // the same map.
        ASSERT_TRUE(pb->SetValue(s.map, 0, static_cast<Texmap*>(nullptr)));
        EXPECT_EQ(pb->GetInt(s.on), 0);
        EXPECT_EQ(mtl->GetReference(s.ref), nullptr);

        auto* other = new TestTexmap;
        mtl->SetSubTexmap(s.subTex, other);
        EXPECT_EQ(pb->GetReferenceTarget(s.map), other);
        EXPECT_EQ(pb->GetInt(s.on), 1);
        mtl->SetSubTexmap(s.subTex, nullptr);
        EXPECT_EQ(pb->GetInt(s.on), 0);
        EXPECT_EQ(mtl->GetReference(s.ref), nullptr);
    }
}

TEST_F(MtlTest, AMapSwitchIsSetAtTheTimeOfTheChange) {
    // The map is set at time 320 with animation on, the situation in which an ordinary parameter
    // would get a key. Reading the switch at time 0 shows that it has one value for all times.
    AnimateOn();
    mtl->pblock->SetValue(omtl_Cs_map, 320, new TestTexmap);
    AnimateOff();
    EXPECT_EQ(mtl->pblock->GetInt(omtl_Cs_map_on, 0), 1); // a switch is not animated
}

TEST_F(MtlTest, AnOpenEditorReloadsWhenAMapChanges) {
    RecordingEditor editor;
    mtl->paramDlg = &editor;
    mtl->pblock->SetValue(omtl_bump_map, 0, new TestTexmap);
    EXPECT_EQ(editor.reloads, 1);
    // SetSubTexmap changes the map and, through it, the switch, yet the editor reloads just once
    // more, from 1 to 2. A reload for each of the two parameters would give 3.
    mtl->SetSubTexmap(map_env, new TestTexmap);
    EXPECT_EQ(editor.reloads, 2);
    mtl->pblock->SetValue(omtl_bump_map_amt, 0, 0.5f);
    EXPECT_EQ(editor.reloads, 2) << "other parameters pass through";
    // The editor is a local of this test, and a material deletes the editor it still points to
    // when it goes. The link has to be cut before either is destroyed.
    mtl->paramDlg = nullptr;
}

TEST_F(MtlTest, TransparencyOfTheHost) {
    struct Case {
        const char* what;
        Color os;
        int useOsAsTx;
        float want;
    };
    // Normally the result is one minus the opacity's mean: (0.25 + 0.5 + 0.75) / 3 = 0.5, so 1 -
    // 0.5 = 0.5. With the Os-as-transparency switch the mean is taken as it stands, 0.3. Either
    // way the result stops at 0.9, so black opacity gives 0.9 and not 1.
    const Case cases[] = {
        {"white opacity", Color(1.0f, 1.0f, 1.0f), 0, 0.0f},
        {"black opacity is capped", Color(0.0f, 0.0f, 0.0f), 0, 0.9f},
        {"half opacity", Color(0.25f, 0.5f, 0.75f), 0, 0.5f},
        {"Os as transparency", Color(0.3f, 0.3f, 0.3f), 1, 0.3f},
        {"full transparency is capped", Color(1.0f, 1.0f, 1.0f), 1, 0.9f},
    };
    for (const Case& c : cases) {
        mtl->SetOsColor(c.os, 0);
        mtl->SetUseOsAsTx(c.useOsAsTx, 0);
        Interval valid = FOREVER;
        // GetXParency takes no time, so the values just set are brought in by an update first.
        mtl->Update(0, valid);
        EXPECT_FLOAT_EQ(mtl->GetXParency(), c.want) << c.what;
    }
    // Uses the last case's state again, but compares exactly, where the float comparison in the
    // loop allows a small difference.
    EXPECT_EQ(mtl->GetXParency(), 0.9f) << "the cap is the single-precision 0.9";
}

TEST_F(MtlTest, TheDiffuseColourFollowsCsAtTheHostsTime) {
    AnimateOn();
    mtl->SetCsColor(Color(1.0f, 0.0f, 0.0f), 0);
    mtl->SetCsColor(Color(0.0f, 0.0f, 1.0f), 1000);
    AnimateOff();
    EXPECT_EQ(mtl->GetDiffuse(), Color(1.0f, 0.0f, 0.0f));
    // GetDiffuse has no time argument and follows the host's current time. Moving that from 0 to
    // 1000 takes it from the red key to the blue one with no change to the material.
    GetCOREInterface()->SetTime(1000);
    EXPECT_EQ(mtl->GetDiffuse(), Color(0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(mtl->IsCsKeyFrame(1000));
    // Time 500 lies between the two keys: the colour is animated there but has no key. The opacity
    // has no keys at all, so it must answer no even at 1000, which shows that the two queries look
    // at different parameters.
    EXPECT_FALSE(mtl->IsCsKeyFrame(500));
    EXPECT_FALSE(mtl->IsOsKeyFrame(1000));
    mtl->SetDiffuse(Color(0.0f, 1.0f, 0.0f), 1000);
    EXPECT_EQ(mtl->GetCsColor(1000, FOREVER), Color(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(mtl->GetAmbient(), Color(0.0f, 0.0f, 0.0f));
}

TEST_F(MtlTest, SpecularQueriesComeFromTheHighlightShader) {
    mtl->ReplaceReference(kHighlightShaderRef, nullptr);
    EXPECT_EQ(mtl->GetSpecular(), Color(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(mtl->GetShininess(), 0.0f);
    EXPECT_EQ(mtl->GetShinStr(), 0.0f);
    auto* phong = Make<OMaxShaderBase>(GetPhongHighlightDesc());
    mtl->ReplaceReference(kHighlightShaderRef, phong);
    phong->GetParamBlock(0)->SetValue(hl_specular_color, 0, Color(0.2f, 0.4f, 0.6f));
    EXPECT_EQ(mtl->GetSpecular(), Color(0.2f, 0.4f, 0.6f));
    // Only the colour was set, so 0.5 and 0.8 are the highlight shader's own starting values. They
    // differ from the zeros answered without a shader and so prove that the shader was asked.
    EXPECT_FLOAT_EQ(mtl->GetShininess(), 0.5f);
    EXPECT_FLOAT_EQ(mtl->GetShinStr(), 0.8f);
    // The host's setters change nothing.
    mtl->SetSpecular(Color(1.0f, 0.0f, 0.0f), 0);
    mtl->SetShininess(0.1f, 0);
    mtl->SetAmbient(Color(1.0f, 0.0f, 0.0f), 0);
    EXPECT_EQ(mtl->GetSpecular(), Color(0.2f, 0.4f, 0.6f));
    EXPECT_FLOAT_EQ(mtl->GetShininess(), 0.5f);
    mtl->ReplaceReference(kHighlightShaderRef, nullptr);
    EXPECT_EQ(mtl->GetSpecular(), Color(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(mtl->GetShininess(), 0.0f);
    EXPECT_EQ(mtl->GetShinStr(), 0.0f);
}

TEST_F(MtlTest, CompositeTypeAndItsName) {
    struct Case {
        int set;
        int stored;
        const char* name; // GetCompositeTypeName(set)
    };
    // The setter stores the remainder of a division by 3, which keeps the sign: 5 gives 2, 3 gives
    // 0 and -4 gives -1. The name lookup takes the raw number and wraps negatives round: -4
    // becomes -1, then 2, "Normal", and -2 becomes 1, "Subtractive".
    const Case cases[] = {
        {0, 0, "Additive"}, {1, 1, "Subtractive"}, {2, 2, "Normal"},        {5, 2, "Normal"},
        {3, 0, "Additive"}, {-1, -1, "Normal"},    {-2, -2, "Subtractive"}, {-4, -1, "Normal"},
    };
    for (const Case& c : cases) {
        mtl->SetCompType(c.set, 0);
        Interval valid = FOREVER;
        EXPECT_EQ(mtl->GetCompType(0, valid), c.stored) << c.set;
        EXPECT_STREQ(GetCompositeTypeName(c.set), c.name) << c.set;
    }
    // Through the block any integer can be stored.
    mtl->highlightBlock->SetValue(omtl_bcomp_type, 0, 7);
    Interval valid = FOREVER;
    EXPECT_EQ(mtl->GetCompType(0, valid), 7);

    AnimateOn();
    mtl->SetCompAmt(0.25f, 640);
    AnimateOff();
    valid = FOREVER;
    EXPECT_FLOAT_EQ(mtl->GetCompAmt(640, valid), 0.25f);
    EXPECT_NE(valid, FOREVER) << "an animated amount narrows the validity";
    EXPECT_TRUE(mtl->IsCompAmtKeyFrame(640));
    EXPECT_FALSE(mtl->IsCompAmtKeyFrame(320));
}

TEST_F(MtlTest, DisplacementNeedsSwitchMapAndAmount) {
    struct Case {
        const char* what;
        int on;
        bool map;
        float amount;
        float want;
    };
    const Case cases[] = {
        {"all there", 1, true, 2.0f, 0.5f},
        {"amount 0", 1, true, 0.0f, 0.0f},
        {"switch off", 0, true, 2.0f, 0.0f},
        {"no map", 1, false, 2.0f, 0.0f},
    };
    TestShadeContext sc;
    for (const Case& c : cases) {
        auto* map = new TestTexmap;
        map->SetMono(0.25f);
        // The order matters. Setting a map turns its switch on and clearing it turns the switch
        // off, so the switch has to be written afterwards, or the "switch off" and "no map" cases
        // would not test what they name.
        mtl->SetSubTexmap(map_disp, c.map ? map : nullptr);
        if (!c.map) map->DeleteMe();
        mtl->SetDispMapOn(c.on, 0);
        mtl->SetDispMapAmt(c.amount, 0);
        Interval valid = FOREVER;
        mtl->Update(0, valid);
        // The expected value is the map's 0.25 times the amount: 0.25 * 2 = 0.5. Each of the other
        // cases takes away one of the three conditions and must give 0.
        EXPECT_FLOAT_EQ(mtl->EvalDisplacement(sc), c.want) << c.what;
        EXPECT_EQ(mtl->DisplacementValidity(0), FOREVER) << c.what;
    }
}

TEST_F(MtlTest, SwitchAndAmountAccessorsReadTheirParameters) {
    struct Case {
        const char* what;
        std::function<void(OstrelMtl&)> set;
        std::function<float(OstrelMtl&)> get;
        BaseParam id;
        float want;
    };
    // The amounts all differ, so an accessor wired to another amount's parameter would be noticed.
    // The bump amount is negative and the displacement amount large, showing that both pass
    // unclamped. Transparent shadows is the one switch tested by turning it off.
    const Case cases[] = {
        {"two-sided", [](OstrelMtl& m) { m.SetTwoSided(1, 0); },
         [](OstrelMtl& m) { return float(m.GetTwoSided(0, FOREVER)); }, omtl_twosided_on, 1},
        {"face map", [](OstrelMtl& m) { m.SetFaceMap(1, 0); },
         [](OstrelMtl& m) { return float(m.GetFaceMap(0, FOREVER)); }, omtl_facemap_on, 1},
        {"faceted", [](OstrelMtl& m) { m.SetFaceted(1, 0); },
         [](OstrelMtl& m) { return float(m.GetFaceted(0, FOREVER)); }, omtl_faceted_on, 1},
        {"opaque alpha", [](OstrelMtl& m) { m.SetOpaqueAlpha(1, 0); },
         [](OstrelMtl& m) { return float(m.GetOpaqueAlpha(0, FOREVER)); }, omtl_opaque_alpha_on, 1},
        {"Cs amount", [](OstrelMtl& m) { m.SetCsMapAmt(0.25f, 0); },
         [](OstrelMtl& m) { return m.GetCsMapAmt(0, FOREVER); }, omtl_Cs_map_amt, 0.25f},
        {"Cs switch", [](OstrelMtl& m) { m.SetCsMapOn(1, 0); },
         [](OstrelMtl& m) { return float(m.GetCsMapOn(0, FOREVER)); }, omtl_Cs_map_on, 1},
        {"Os amount", [](OstrelMtl& m) { m.SetOsMapAmt(0.5f, 0); },
         [](OstrelMtl& m) { return m.GetOsMapAmt(0, FOREVER); }, omtl_Os_map_amt, 0.5f},
        {"Os switch", [](OstrelMtl& m) { m.SetOsMapOn(1, 0); },
         [](OstrelMtl& m) { return float(m.GetOsMapOn(0, FOREVER)); }, omtl_Os_map_on, 1},
        {"Os as Tx", [](OstrelMtl& m) { m.SetUseOsAsTx(1, 0); },
         [](OstrelMtl& m) { return float(m.GetUseOsAsTx(0, FOREVER)); }, omtl_use_Os_as_Tx_on, 1},
        {"extra amount", [](OstrelMtl& m) { m.SetExtraLightMapAmt(0.75f, 0); },
         [](OstrelMtl& m) { return m.GetExtraLightMapAmt(0, FOREVER); }, omtl_xtra_light_map_amt, 0.75f},
        {"extra switch", [](OstrelMtl& m) { m.SetExtraLightMapOn(1, 0); },
         [](OstrelMtl& m) { return float(m.GetExtraLightMapOn(0, FOREVER)); }, omtl_xtra_light_map_on, 1},
        {"bump amount", [](OstrelMtl& m) { m.SetBumpMapAmt(-2.5f, 0); },
         [](OstrelMtl& m) { return m.GetBumpMapAmt(0, FOREVER); }, omtl_bump_map_amt, -2.5f},
        {"bump switch", [](OstrelMtl& m) { m.SetBumpMapOn(1, 0); },
         [](OstrelMtl& m) { return float(m.GetBumpMapOn(0, FOREVER)); }, omtl_bump_map_on, 1},
        {"disp amount", [](OstrelMtl& m) { m.SetDispMapAmt(42.0f, 0); },
         [](OstrelMtl& m) { return m.GetDispMapAmt(0, FOREVER); }, omtl_disp_map_amt, 42.0f},
        {"disp switch", [](OstrelMtl& m) { m.SetDispMapOn(1, 0); },
         [](OstrelMtl& m) { return float(m.GetDispMapOn(0, FOREVER)); }, omtl_disp_map_on, 1},
        {"env switch", [](OstrelMtl& m) { m.SetEnvMapOn(1, 0); },
         [](OstrelMtl& m) { return float(m.GetEnvMapOn(0, FOREVER)); }, omtl_env_map_on, 1},
        {"transparent shadows", [](OstrelMtl& m) { m.SetTranspShadowsOn(0, 0); },
         [](OstrelMtl& m) { return float(m.GetTranspShadowsOn(0, FOREVER)); }, omtl_transp_shadows_on, 0},
        {"diffusion amount", [](OstrelMtl& m) { m.SetLdMapAmt(0.125f, 0); },
         [](OstrelMtl& m) { return m.GetLdMapAmt(0, FOREVER); }, omtl_Ld_map_amt, 0.125f},
        {"diffusion switch", [](OstrelMtl& m) { m.SetLdMapOn(1, 0); },
         [](OstrelMtl& m) { return float(m.GetLdMapOn(0, FOREVER)); }, omtl_Ld_map_on, 1},
    };
    for (const Case& c : cases) {
        c.set(*mtl);
        EXPECT_EQ(c.get(*mtl), c.want) << c.what;
        // The value is also read from the block by its id. A setter and getter that both used the
        // same wrong parameter would agree with each other, and only this line would catch them.
        // Switches are read as floats here so that one comparison serves the whole table.
        EXPECT_EQ(mtl->pblock->GetFloat(c.id), c.want) << c.what;
    }
    mtl->SetExtraLightColor(Color(0.1f, 0.2f, 0.3f), 0);
    EXPECT_EQ(mtl->GetExtraLightColor(0, FOREVER), Color(0.1f, 0.2f, 0.3f));
}

TEST_F(MtlTest, AGetterLeavesTheCallersValidityAlone) {
    AnimateOn();
    mtl->SetCsMapAmt(0.5f, 640);
    AnimateOff();
    // Time 640 lies outside this interval and the amount is animated, so a getter that narrowed
    // the caller's interval would have to change it. GetCompAmt does narrow it; this getter does
    // not, and a caller who needs the validity has to get it elsewhere.
    Interval valid(0, 100);
    EXPECT_FLOAT_EQ(mtl->GetCsMapAmt(640, valid), 0.5f);
    EXPECT_EQ(valid, Interval(0, 100));
}

// With every reference cleared, blocks and shaders included, every query answers its neutral
// value and nothing breaks.
TEST_F(MtlTest, AMaterialWithoutReferencesAnswersEveryQuery) {
    mtl->ReplaceReference(kBaseShaderRef, Make<OMaxShaderBase>(GetDefaultShaderDesc()));
    mtl->ReplaceReference(kHighlightShaderRef, Make<OMaxShaderBase>(GetPhongHighlightDesc()));
    mtl->ReplaceReference(kHookRef, NewOstrelHook());
    Interval valid = FOREVER;
    // The update runs while everything is still there, so the material has values worked out from
    // real shaders and blocks. What follows then also shows that none of these are used after
    // their sources have gone.
    mtl->Update(0, valid);
    for (int i = 0; i < mtl->NumRefs(); ++i)
        mtl->ReplaceReference(i, nullptr);
    // A second loop, because clearing a later reference could bring an earlier one back. The
    // assertion makes sure the queries below really run on an empty material.
    for (int i = 0; i < mtl->NumRefs(); ++i)
        ASSERT_EQ(mtl->GetReference(i), nullptr) << i;

    ostrel_testing::ScopedContext sc;
    valid = FOREVER;
    mtl->Update(0, valid);
    EXPECT_EQ(mtl->Validity(0), FOREVER);
    EXPECT_EQ(mtl->GetParamBlock(0), nullptr);
    EXPECT_EQ(mtl->GetParamBlockByID(0), nullptr);
    // Seven own maps and 256 manager rows are counted regardless; the generators and the base
    // shader add nothing when absent.
    EXPECT_EQ(mtl->NumSubTexmaps(), 263);
    for (int i = 0; i < 17; ++i) {
        EXPECT_EQ(mtl->SubAnim(i), nullptr) << i;
        (void)mtl->SubAnimName(i);
    }
    // The first and last of the own maps, the first and last manager row, and the first index past
    // the end. Storing null is tried as well, since that path also has to cope with the missing
    // block and manager.
    for (int i : {0, 6, 7, 262, 263}) {
        EXPECT_EQ(mtl->GetSubTexmap(i), nullptr);
        EXPECT_EQ(mtl->SubTexmapOn(i), 0);
        mtl->SetSubTexmap(i, nullptr);
    }
    EXPECT_EQ(mtl->GetDiffuse(), Color(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(mtl->GetSpecular(), Color(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(mtl->GetShininess(), 0.0f);
    EXPECT_EQ(mtl->GetShinStr(), 0.0f);
    // With no block the opacity reads as black, which would be full transparency, and the cap
    // brings it to 0.9. It is the one host query here whose neutral answer is not zero.
    EXPECT_FLOAT_EQ(mtl->GetXParency(), 0.9f);
    EXPECT_EQ(mtl->EvalDisplacement(*sc), 0.0f);
    EXPECT_EQ(mtl->DisplacementValidity(0), FOREVER);
    EXPECT_EQ(mtl->GetTwoSided(0, FOREVER), 0);
    EXPECT_EQ(mtl->GetCsColor(0, FOREVER), Color(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(mtl->GetOsMapAmt(0, FOREVER), 0.0f);
    EXPECT_EQ(mtl->GetEnvMap(0, FOREVER), nullptr);
    // With no block to write to, the setters must drop their values quietly. The composite type
    // and amount read back as 0 although 1 and 0.5 were just set.
    mtl->SetCsColor(Color(1.0f, 1.0f, 1.0f), 0);
    mtl->SetCompType(1, 0);
    mtl->SetCompAmt(0.5f, 0);
    valid = FOREVER;
    EXPECT_EQ(mtl->GetCompType(0, valid), 0);
    EXPECT_EQ(mtl->GetCompAmt(0, valid), 0.0f);
    EXPECT_FALSE(mtl->IsCsKeyFrame(0));
    EXPECT_FALSE(mtl->IsCompAmtKeyFrame(0));
    EXPECT_EQ(mtl->GetReflectRayClient(), nullptr) << "the hook took its clients along";
    EXPECT_EQ(mtl->GetLumaClient(), nullptr);
    EXPECT_EQ(mtl->GetXYZGen(), nullptr);
    EXPECT_EQ(mtl->GetUVGen(), nullptr);
    EXPECT_EQ(mtl->Uses3DMapping(), 0u);
    EXPECT_EQ(mtl->Uses2DMapping(), 0u);
    // The neutral absorption colour is white and the neutral environment black, so neither can
    // stand in for the other as a general default.
    EXPECT_EQ(mtl->GetAbsorptionColor(*sc), Color(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(mtl->GetRefractGloss(*sc), 0.0f);
    EXPECT_EQ(mtl->EvalEnvironment(*sc), Color(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(mtl->HasReflectGlossMap());
    EXPECT_FALSE(mtl->HasRefractGlossMap());
    mtl->UpdateShaderCsSwatches();
    mtl->UpdateShaderOsSwatches();
    mtl->PostMapUpdate(0, 0);
    // A reset makes the default sub-objects again; the blocks stay gone.
    mtl->Reset();
    EXPECT_NE(mtl->GetTexmapMgr(), nullptr);
    EXPECT_NE(mtl->GetReflectGen(), nullptr);
    EXPECT_NE(mtl->GetRefractGen(), nullptr);
    EXPECT_NE(mtl->GetShader(kBaseShader), nullptr);
    EXPECT_NE(mtl->GetReference(kHookRef), nullptr);
    EXPECT_EQ(mtl->GetParamBlock(0), nullptr);
}

TEST_F(MtlTest, ASceneKeepsTheMaterialsBlocksAndShaders) {
    // Every value stored here differs from its starting value, for instance composite type 0
    // against 2 and glossiness 0.25 against 0.5. A loaded material that merely had its defaults
    // would fail.
    mtl->SetCsColor(Color(0.1f, 0.2f, 0.3f), 0);
    mtl->SetCompType(0, 0);
    auto* phong = Make<OMaxShaderBase>(GetPhongHighlightDesc());
    mtl->ReplaceReference(kHighlightShaderRef, phong);
    phong->GetParamBlock(0)->SetValue(hl_glossiness, 0, 0.25f);

    OstrelMtl* back = ThroughScene(mtl);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetCsColor(0, FOREVER), Color(0.1f, 0.2f, 0.3f));
    Interval valid = FOREVER;
    EXPECT_EQ(back->GetCompType(0, valid), 0);
    ASSERT_NE(back->highlightShader, nullptr);
    // Links back to the material have to be made again on loading: the shader and the block must
    // name the loaded material and not the one that was saved, which is still alive at this point.
    EXPECT_EQ(back->highlightShader->GetMtl(), static_cast<IOShaderBaseMtl*>(back));
    EXPECT_FLOAT_EQ(back->highlightShader->GetGlossiness(0), 0.25f);
    EXPECT_EQ(back->pblock->GetOwner(), back);
    // The loaded material belongs to the test, while the fixture looks after the original.
    back->DeleteMe();
}

} // namespace
