// The reflection and refraction generators as objects: descriptors and identity, their blocks
// against the tables of their parameters, references, sub-animatables and sub-maps.
#include <iterator>
#include "generator_fixture.h"
#include "host/rollup.h"
#include "host/testing/refholder.h"
#include "tests/common/block_rows.h"

namespace {

// Checks the two generators as objects. Two tables give the expected definition of each parameter;
// the block test makes a generator of each kind, walks its block by position against the table,
// and after the loop checks values that a table row cannot hold. The other tests take the
// fixture's generators, owned by a material, and check their descriptors, what their reference
// slots accept, and how sub-maps and their switches change together.
struct Row {
    ParamID id;
    const char* name;
    ParamType2 type;
    int flags;
    const char* localName;
    float value; // numbers and switches
    Color color;
    bool hasRange;
    double low, high; // exact for the integer ranges too
    ControlType2 ctrl;
    std::vector<int> ctrlIds;
    // Compared for spinners alone, as is step; in other rows the two are fillers.
    EditSpinnerType edit;
    float step;
    bool accessor;
};

// Single letters keep a table row on one line. P_OWNERS_REF marks the maps, whose reference is
// held by the generator and not by the block.
constexpr int A = P_ANIMATABLE, R = P_RESET_DEFAULT, O = P_OWNERS_REF;
constexpr float kHuge = 100000000.0f, kAuto = SPIN_AUTOSCALE;
// One below kHuge and not to be swapped for it: a float near a hundred million steps by 8, so
// 99999999 would round to 100000000. Held as an int here and as a double in a row, it stays exact.
constexpr int kMax = 99999999;
// The kind settles how many control ids a row lists: none for NC, two for a spinner, one for each
// choice of the RD row, and one for the others.
constexpr ControlType2 NC = TYPE_NOCONTROL, CB = TYPE_SINGLECHECKBOX, BT = TYPE_CHECKBUTTON,
                       SW = TYPE_COLORSWATCH, SP = TYPE_SPINNER, LB = TYPE_INTLISTBOX, RD = TYPE_RADIO;
constexpr EditSpinnerType F = EDITTYPE_FLOAT, I = EDITTYPE_INT, U = EDITTYPE_UNIVERSE;
// The default of both colour rows, and a filler in the rows that hold no colour.
const Color kBlack(0.0f, 0.0f, 0.0f);

// clang-format off
const Row kReflectRows[] = {
    {1,  "reflection_source",           TYPE_INT,    0, "Reflection Source",                  1.0f,   kBlack, true,  0, kMax,    LB, {1019},       F, 0.0f,   false},
    {2,  "refl_gloss_on",               TYPE_BOOL,   A, "Reflect Gloss On",                   0.0f,   kBlack, false, 0, 0,       CB, {1010},       F, 0.0f,   false},
    {3,  "refl_gloss_type",             TYPE_INT,    A, "Reflect Gloss Type",                 1.0f,   kBlack, true,  0, kMax,    LB, {1011},       F, 0.0f,   false},
    {5,  "refl_glossiness",             TYPE_FLOAT,  A, "Reflect Gloss Focus",                80.0f,  kBlack, true,  1, kHuge,   SP, {1023, 1022}, F, 1.0f,   false},
    {4,  "refl_gloss_sample_rate",      TYPE_INT,    A, "Reflect Gloss Sample Rate",          10.0f,  kBlack, true,  1, 32,      SP, {1025, 1024}, I, 0.01f,  false},
    {7,  "refl_gloss_adapt_on",         TYPE_BOOL,   A, "Reflect Gloss Adaptive Sampling On", 1.0f,   kBlack, false, 0, 0,       CB, {1039},       F, 0.0f,   false},
    {8,  "refl_gloss_max_error",        TYPE_FLOAT,  A, "Reflect Gloss Max Error",            0.01f,  kBlack, true,  0, 1,       SP, {1040, 1042}, F, 0.001f, false},
    {9,  "refl_focus_map_amt",          TYPE_INT,    A, "Reflect Gloss Map Amount",           100.0f, kBlack, true,  0, 999999,  SP, {1021, 1043}, I, 1.0f,   false},
    {10, "refl_focus_map",              TYPE_TEXMAP, O, "Reflect Gloss Map",                  0.0f,   kBlack, false, 0, 0,       NC, {},           F, 0.0f,   true},
    {11, "refl_focus_map_on",           TYPE_BOOL,   0, "Reflect Gloss Map On",               0.0f,   kBlack, false, 0, 0,       CB, {1020},       F, 0.0f,   false},
    {13, "refl_decay_on",               TYPE_BOOL,   0, "Decay On",                           0.0f,   kBlack, false, 0, 0,       CB, {1045},       F, 0.0f,   false},
    {14, "refl_decay_type",             TYPE_INT,    0, "Decay Type",                         0.0f,   kBlack, true,  0, 3,       LB, {1067},       F, 0.0f,   false},
    {15, "refl_decay_start",            TYPE_WORLD,  A, "Decay Start",                        0.0f,   kBlack, true,  0, kHuge,   SP, {1061, 1062}, U, kAuto,  true},
    {16, "refl_decay_end",              TYPE_WORLD,  A, "Decay End",                          100.0f, kBlack, true,  0, kHuge,   SP, {1064, 1065}, U, kAuto,  true},
    {19, "refl_decay_to_type",          TYPE_INT,    0, "Decay Fade To Type",                 1.0f,   kBlack, true,  0, 2,       RD, {1046, 1047}, F, 0.0f,   false},
    {20, "refl_decay_color",            TYPE_RGBA,   A, "Decay Color",                        0.0f,   kBlack, false, 0, 0,       SW, {1132},       F, 0.0f,   false},
    {17, "refl_decay_env_level",        TYPE_FLOAT,  A, "Decay Environment Level",            1.0f,   kBlack, true,  0, kHuge,   SP, {1048, 1049}, F, 0.01f,  false},
    {12, "refl_prevent_intern_refl_on", TYPE_BOOL,   0, "Prevent Internal Reflections",       0.0f,   kBlack, false, 0, 0,       CB, {1002},       F, 0.0f,   false},
    {18, "refl_gen_caustics_on",        TYPE_BOOL,   0, "Generate Reflective Caustics On",    1.0f,   kBlack, false, 0, 0,       CB, {1029},       F, 0.0f,   false},
};

// In definition order, which is not the order of the ids: 34 follows 22, and 27 follows 34. The
// aspect is a Point3, for which a row has no field, so its default of 1, 1, 1 is checked after the
// loop. The spectral steps range from 3 to 81 with a spinner step of 3 and a default of 6.
const Row kRefractRows[] = {
    {0,  "refraction_source",        TYPE_INT,       0, "Refraction Type",                    1.0f,   kBlack, true,  0, kMax,    LB, {1012},       F, 0.0f,   false},
    {14, "refr_gloss_on",            TYPE_BOOL,      A, "Refract Gloss On",                   0.0f,   kBlack, false, 0, 0,       CB, {1019},       F, 0.0f,   false},
    {15, "refr_gloss_type",          TYPE_INT,       A, "Refract Gloss Type",                 1.0f,   kBlack, true,  0, kMax,    LB, {1020},       F, 0.0f,   false},
    {17, "refr_glossiness",          TYPE_FLOAT,     A, "Refract Gloss Focus",                80.0f,  kBlack, true,  1, kHuge,   SP, {1027, 1033}, F, 1.0f,   false},
    {16, "refr_gloss_sample_rate",   TYPE_INT,       A, "Refract Gloss Sample Rate",          10.0f,  kBlack, true,  1, 32,      SP, {1030, 1035}, I, 0.01f,  false},
    {32, "refr_gloss_adapt_on",      TYPE_BOOL,      A, "Refract Gloss Adaptive Sampling On", 1.0f,   kBlack, false, 0, 0,       CB, {1050},       F, 0.0f,   false},
    {33, "refr_gloss_max_error",     TYPE_FLOAT,     A, "Refract Gloss Max Error",            0.01f,  kBlack, true,  0, 1,       SP, {1051, 1053}, F, 0.001f, false},
    {19, "refr_focus_map_amt",       TYPE_INT,       A, "Refract Gloss Map Amount",           100.0f, kBlack, true,  0, 999999,  SP, {1031, 1039}, I, 1.0f,   false},
    {20, "refr_focus_map",           TYPE_TEXMAP,    O, "Refract Gloss Map",                  0.0f,   kBlack, false, 0, 0,       NC, {},           F, 0.0f,   true},
    {21, "refr_focus_map_on",        TYPE_BOOL,      0, "Refract Gloss Map On",               0.0f,   kBlack, false, 0, 0,       CB, {1032},       F, 0.0f,   false},
    {22, "refr_absorption_on",       TYPE_BOOL,      0, "Absorption ON",                      0.0f,   kBlack, false, 0, 0,       CB, {1024},       F, 0.0f,   false},
    {34, "refr_absorption_type",     TYPE_INT,       0, "Absorption Type",                    1.0f,   kBlack, true,  0, 3,       LB, {1067},       F, 0.0f,   false},
    {27, "refr_absorptivity_red",    TYPE_FLOAT,     A, "Red Absorptivity",                   0.1f,   kBlack, true,  0, kHuge,   SP, {1029, 1043}, F, 0.01f,  true},
    {35, "refr_absorptivity_green",  TYPE_FLOAT,     A, "Green Absorptivity",                 0.1f,   kBlack, true,  0, kHuge,   SP, {1037, 1054}, F, 0.01f,  true},
    {36, "refr_absorptivity_blue",   TYPE_FLOAT,     A, "Blue Absorptivity",                  0.1f,   kBlack, true,  0, kHuge,   SP, {1038, 1056}, F, 0.01f,  true},
    {39, "refr_absorptivity_lock",   TYPE_BOOL,      R, "Absorption Aspect Lock On",          1.0f,   kBlack, false, 0, 0,       BT, {1098},       F, 0.0f,   true},
    {40, "refr_absorptivity_aspect", TYPE_POINT3,    R, "Absorption Lock Aspect",             0.0f,   kBlack, false, 0, 0,       NC, {},           F, 0.0f,   false},
    {37, "refr_absorption_start",    TYPE_WORLD,     A, "Absorption Start",                   0.0f,   kBlack, true,  0, kHuge,   SP, {1061, 1062}, U, kAuto,  true},
    {38, "refr_absorption_end",      TYPE_WORLD,     A, "Absorption End",                     100.0f, kBlack, true,  0, kHuge,   SP, {1064, 1065}, U, kAuto,  true},
    {23, "refr_absorption_color",    TYPE_RGBA,      A, "Absorption Color",                   0.0f,   kBlack, false, 0, 0,       SW, {1132},       F, 0.0f,   false},
    {24, "refr_absorption_map_amt",  TYPE_INT,       A, "Absorption Map Amount",              100.0f, kBlack, true,  0, 100,     SP, {1025, 1028}, I, 1.0f,   false},
    {25, "refr_absorption_map",      TYPE_TEXMAP,    O, "Absorption Map",                     0.0f,   kBlack, false, 0, 0,       NC, {},           F, 0.0f,   true},
    {26, "refr_absorption_map_on",   TYPE_BOOL,      0, "Absorption Map On",                  0.0f,   kBlack, false, 0, 0,       CB, {1003},       F, 0.0f,   false},
    {28, "refr_disperse_on",         TYPE_BOOL,      0, "Dispersion On",                      0.0f,   kBlack, false, 0, 0,       CB, {1023},       F, 0.0f,   false},
    {29, "refr_spectral_type",       TYPE_INT,       0, "Spectral Type",                      0.0f,   kBlack, true,  0, 1,       LB, {1026},       F, 0.0f,   false},
    {30, "refr_disperse_variance",   TYPE_FLOAT,     A, "Dispersion Variance",                0.1f,   kBlack, true,  0, kHuge,   SP, {1006, 1007}, F, 0.01f,  false},
    {31, "refr_spectral_steps",      TYPE_INT,       A, "Spectral Steps",                     6.0f,   kBlack, true,  3, 81,      SP, {1009, 1008}, I, 3.0f,   true},
    {41, "refr_gen_caustics_on",     TYPE_BOOL,      0, "Generate Refractive Caustics On",    1.0f,   kBlack, false, 0, 0,       CB, {1041},       F, 0.0f,   false},
};
// clang-format on

struct BlockCase {
    const char* what;
    // A plain function pointer, so that each round gets a new generator whose defaults no test has
    // touched.
    MtlBase* (*make)();
    // The two tables differ in length, so the row pointer travels with its count.
    const Row* rows;
    int count;
    const char* name;
    int dialog;
    const char* title;
};
// std::size takes the counts from the tables, 19 and 28, so a row added there is checked against
// NumParams without a second number to change.
const BlockCase kBlocks[] = {
    {"reflection", [] { return static_cast<MtlBase*>(ReflectGen::Create()); }, kReflectRows,
     int(std::size(kReflectRows)), "reflection_params", 1066, "Advanced Reflection Params"},
    {"refraction", [] { return static_cast<MtlBase*>(RefractGen::Create()); }, kRefractRows,
     int(std::size(kRefractRows)), "refraction_params", 1067, "Advanced Refraction Params"},
};

// One pass for each kind of generator, from the descriptor's identity down to each parameter's
// definition. SCOPED_TRACE adds the block and the parameter to a failure, as the loops share their
// checks.
TEST_F(GenTest, EachBlockHasItsIdentityAndEveryParameterItsRow) {
    for (const BlockCase& b : kBlocks) {
        SCOPED_TRACE(b.what);
        MtlBase* gen = b.make();
        // Gives the new generator a holder for the length of the round; dropping the reference at
        // the end lets it go.
        TestRefHolder keep;
        keep.ReplaceReference(0, gen);
        IParamBlock2* pb = gen->GetParamBlock(0);
        ASSERT_NE(pb, nullptr);
        ParamBlockDesc2* d = pb->GetDesc();
        EXPECT_EQ(pb->ID(), 0);
        EXPECT_STREQ(d->int_name, b.name);
        EXPECT_EQ(d->flags, P_AUTO_CONSTRUCT | P_AUTO_UI);
        EXPECT_EQ(d->ref_no, 0);
        EXPECT_EQ(d->dlg_template, b.dialog);
        EXPECT_STREQ(GetString(d->title), b.title);
        EXPECT_EQ(d->rollup_flags, int(APPENDROLL_CLOSED)) << "the rollout opens closed";
        EXPECT_EQ(pb->GetOwner(), gen);
        // Fatal on a mismatch, because the loop indexes the block and the table together.
        ASSERT_EQ(pb->NumParams(), b.count);
        // Stays null until the first parameter with an accessor; that one is then the measure for
        // the rest.
        PBAccessor* accessor = nullptr;
        for (int i = 0; i < b.count; ++i) {
            const Row& r = b.rows[i];
            SCOPED_TRACE(r.name);
            // Walks by position and asks for the rest by id. In the reflection block position 3
            // holds id 5 and position 4 holds id 4.
            EXPECT_EQ(pb->IndextoID(i), r.id) << "definition order";
            const ParamDef& def = pb->GetParamDef(r.id);
            EXPECT_STREQ(def.int_name, r.name);
            EXPECT_EQ(def.type, r.type);
            EXPECT_EQ(def.flags, r.flags);
            EXPECT_STREQ(pb->GetLocalName(r.id), r.localName);
            ExpectDefault(pb, r.id, r.value, r.color);
            ASSERT_EQ(def.has_range, r.hasRange);
            // The limits are kept as int or as float by type, so they must be read from the
            // matching member; the bits of an int read as a float would be another number.
            if (r.hasRange && (r.type == TYPE_INT || r.type == TYPE_BOOL)) {
                EXPECT_EQ(def.range_low.i, int(r.low));
                EXPECT_EQ(def.range_high.i, int(r.high));
            } else if (r.hasRange) {
                EXPECT_EQ(def.range_low.f, float(r.low));
                EXPECT_EQ(def.range_high.f, float(r.high));
            }
            EXPECT_EQ(def.ctrl_type, r.ctrl);
            EXPECT_EQ(def.ctrl_IDs, r.ctrlIds);
            if (r.ctrl == SP) {
                EXPECT_EQ(def.spin_type, r.edit);
                EXPECT_EQ(def.scale, r.step);
            }
            if (r.ctrl == LB) {
                EXPECT_TRUE(def.list_items.empty()) << "the rollout fills the list";
            }
            // The flag must match in both directions: a missing accessor fails, and so does one
            // that the table does not expect.
            EXPECT_EQ(def.accessor != nullptr, r.accessor);
            if (def.accessor) {
                if (!accessor) accessor = def.accessor;
                EXPECT_EQ(def.accessor, accessor) << "one accessor for the block";
            }
        }
        keep.DeleteReference(0);
    }
    // The aspect and the maps' owner references.
    EXPECT_EQ(refr->pblock->GetPoint3(refr_absorptivity_aspect), Point3(1.0f, 1.0f, 1.0f));
    const ParamDef& focus = refl->pblock->GetParamDef(refl_focus_map);
    // Reference 0 is the block itself, as the descriptor's ref_no says, so the maps start at 1.
    EXPECT_EQ(focus.ref_no, 1);
    EXPECT_EQ(focus.sub_texmap, 0);
    EXPECT_EQ(refr->pblock->GetParamDef(refr_focus_map).ref_no, 1);
    // The definition's sub_texmap is not the generator's own sub-map index: the refraction maps
    // have 3 and 4 here, while GetSubTexmap takes 0 and 1.
    EXPECT_EQ(refr->pblock->GetParamDef(refr_focus_map).sub_texmap, 3);
    EXPECT_EQ(refr->pblock->GetParamDef(refr_absorption_map).ref_no, 2);
    EXPECT_EQ(refr->pblock->GetParamDef(refr_absorption_map).sub_texmap, 4);
}

// Checks the descriptor and the generator against the same expectations, so the class name and the
// ID must come out alike from both.
TEST_F(GenTest, DescriptorsReferencesAndSubAnimatables) {
    struct Case {
        const char* what;
        ClassDesc2* desc;
        MtlBase* gen;
        Class_ID id;
        // One name for each sub-animatable, in order; the length is also the expected number of
        // references and of sub-animatables.
        std::vector<const char*> subNames;
    };
    const Case cases[] = {
        {"ReflectGen",
         GetReflectGenDesc(),
         refl,
         Class_ID(0x27375dee, 0x7418069a),
         {"_Parameters", "refl_focus_map", "Reflection Decay Curve"}},
        {"RefractGen",
         GetRefractGenDesc(),
         refr,
         Class_ID(0x7fb90c9b, 0x703167ae),
         {"_Parameters", "refr_focus_map", "refr_absorption_map", "Absorptivity Curve"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.desc->IsPublic(), 0);
        // One string serves as class name, category and internal name.
        EXPECT_STREQ(c.desc->ClassName(), c.what);
        EXPECT_STREQ(c.desc->Category(), c.what);
        EXPECT_STREQ(c.desc->InternalName(), c.what);
        EXPECT_EQ(c.desc->SuperClassID(), 0x200u);
        EXPECT_EQ(c.desc->ClassID(), c.id);
        EXPECT_EQ(c.desc->HInstance(), hInstance);
        TSTR name;
        c.gen->GetClassName(name);
        EXPECT_STREQ(name, c.what);
        EXPECT_EQ(c.gen->ClassID(), c.id);
        EXPECT_EQ(c.gen->SuperClassID(), 0x200u);
        const int n = int(c.subNames.size());
        EXPECT_EQ(c.gen->NumRefs(), n);
        EXPECT_EQ(c.gen->NumSubs(), n);
        for (int i = 0; i < n; ++i)
            EXPECT_STREQ(c.gen->SubAnimName(i), c.subNames[size_t(i)]) << i;
        // One past the end and -1 both give an empty name, so an index outside the names is
        // answered and not read.
        EXPECT_STREQ(c.gen->SubAnimName(n), "");
        EXPECT_STREQ(c.gen->SubAnimName(-1), "");
        EXPECT_EQ(c.gen->SubAnim(0), c.gen->GetParamBlock(0));
        EXPECT_EQ(c.gen->GetReference(n), nullptr);
        EXPECT_EQ(c.gen->NumParamBlocks(), 1);
        // The block is given for index 3 as well; by ID the answer is strict, and 1 gives null.
        EXPECT_EQ(c.gen->GetParamBlock(3), c.gen->GetParamBlock(0));
        EXPECT_EQ(c.gen->GetParamBlockByID(0), c.gen->GetParamBlock(0));
        EXPECT_EQ(c.gen->GetParamBlockByID(1), nullptr);
        // Whatever the loading argument, a new generator has its block, no owner, version -1.
        for (BOOL loading : {FALSE, TRUE}) {
            auto* made = static_cast<MtlBase*>(c.desc->Create(loading));
            EXPECT_NE(made->GetParamBlock(0), nullptr);
            // No reference was made to it, so it is deleted by hand, as is fresh below.
            made->DeleteMe();
        }
    }
    EXPECT_EQ(refl->owner, mtl) << "the material owns its generators";
    EXPECT_EQ(refr->owner, mtl);
    // Made outside a material, so unlike the two above it has no owner.
    ReflectGen* fresh = ReflectGen::Create();
    EXPECT_EQ(fresh->version, -1);
    EXPECT_EQ(fresh->owner, nullptr);
    fresh->DeleteMe();
}

// Each reference keeps only its own kind; clearing the curves closes their window.
TEST_F(GenTest, ReferencesTakeOnlyTheirKind) {
    // Two holders keep the map and the curves alive, whatever the generators' slots do with them
    // in the meantime.
    auto* map = new TestTexmap;
    TestRefHolder keepMap;
    keepMap.ReplaceReference(0, map);
    ICurveCtl* curves = refl->CreateDecayCurves(0);
    TestRefHolder keepCurves;
    keepCurves.ReplaceReference(0, curves);
    // Remembered before the slot is emptied: the wrong object in the block's slot sets pblock to
    // null, and the block could not be put back without this pointer.
    IParamBlock2* block = refl->pblock;
    // SetReference is called directly, to test the slot's own check of the kind. An object of the
    // wrong kind leaves null in the slot; it does not leave the former one.
    refl->SetReference(ReflectGen::kFocusMapRef, block);
    EXPECT_EQ(refl->focusMap, nullptr);
    refl->SetReference(ReflectGen::kBlockRef, map);
    EXPECT_EQ(refl->pblock, nullptr);
    refl->SetReference(ReflectGen::kBlockRef, block);
    refl->SetReference(ReflectGen::kCurvesRef, map);
    EXPECT_EQ(refl->decayCurves, nullptr);
    // The right kind is taken again; the last part needs the curves in this slot to see them
    // cleared.
    refl->SetReference(ReflectGen::kCurvesRef, curves);
    // The refraction slots are given what would fit another slot: curves for a map and a block for
    // curves.
    refr->SetReference(RefractGen::kAbsorptionMapRef, curves);
    EXPECT_EQ(refr->absorptionMap, nullptr);
    refr->SetReference(RefractGen::kCurvesRef, block);
    EXPECT_EQ(refr->absorptionCurves, nullptr);

    curves->SetActive(TRUE);
    ASSERT_TRUE(curves->IsActive());
    // Clearing the slot has to close the window before the pointer is lost. keepCurves still holds
    // the curves, so IsActive can be asked afterwards.
    refl->ReplaceReference(ReflectGen::kCurvesRef, nullptr);
    EXPECT_FALSE(curves->IsActive()) << "the window went with the reference";
    keepCurves.DeleteReference(0);
}

// Reading and writing by sub-map index go to the same maps as the generator's named members, and
// the switch follows the map.
TEST_F(GenTest, SubMapsAreTheBlocksMaps) {
    EXPECT_EQ(refl->NumSubTexmaps(), 1);
    EXPECT_EQ(refr->NumSubTexmaps(), 2);
    EXPECT_STREQ(refl->GetSubTexmapSlotName(0), "Refl. Focus");
    EXPECT_STREQ(refl->GetSubTexmapSlotName(1), "");
    EXPECT_STREQ(refr->GetSubTexmapSlotName(0), "Refr. Focus");
    EXPECT_STREQ(refr->GetSubTexmapSlotName(1), "Absorp. Col");
    EXPECT_STREQ(refr->GetSubTexmapSlotName(2), "");
    EXPECT_EQ(refl->GetRefTarget(), refl);

    auto* focus = new TestTexmap;
    // Setting a map also sets its switch to 1, and setting null returns it to 0, as the absorption
    // map shows below. The switch can also be turned off on its own after a map is set.
    refl->SetSubTexmap(0, focus);
    EXPECT_EQ(refl->GetSubTexmap(0), focus);
    EXPECT_EQ(refl->focusMap, focus);
    EXPECT_EQ(refl->SubTexmapOn(0), 1) << "the map switched itself on";
    refl->SetFocusMapOn(0, 0);
    EXPECT_EQ(refl->SubTexmapOn(0), 0);
    EXPECT_EQ(refl->GetSubTexmap(1), nullptr);

    auto* absorb = new TestTexmap;
    refr->SetSubTexmap(1, absorb);
    EXPECT_EQ(refr->absorptionMap, absorb);
    EXPECT_EQ(refr->SubTexmapOn(1), 1);
    // The other slot's switch is untouched.
    EXPECT_EQ(refr->SubTexmapOn(0), 0);
    refr->SetSubTexmap(1, nullptr);
    EXPECT_EQ(refr->absorptionMap, nullptr);
    EXPECT_EQ(refr->SubTexmapOn(1), 0);
    refr->SetSubTexmap(2, absorb);
    EXPECT_EQ(refr->GetSubTexmap(2), nullptr);
}

} // namespace
