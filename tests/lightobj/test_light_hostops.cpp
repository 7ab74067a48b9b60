// The host's object and light operations as the light answers them.
#include <functional>
#include "host/testing/animate.h"
#include "host/auxfiles.h"
#include "host/control.h"
#include "host/interface.h"
#include "host/testing/debug.h"
#include "host/testing/refholder.h"
#include "host/testing/texmap.h"
#include "host/macrorec.h"
#include "light/olight_accessors.h"
#include "light_fixture.h"

namespace {

// Adds nothing to LightTest. The tests work on the fixture's light in two directions: they call a
// host operation and read the parameter block, or they write the block and call the getter. A
// fault in one half therefore cannot hide behind the same fault in the other.
class LightHostOpsTest : public LightTest {};

// Each operation that writes a parameter, the parameter and the value the block then holds.
TEST_F(LightHostOpsTest, LightOperationsWriteTheirParameters) {
    // The value is a float even for switches, so one comparison serves every row: FALSE is
    // expected as 0.0f and TRUE as 1.0f.
    struct Case {
        const char* op;
        std::function<void(OLight*)> call;
        OLightBlockID block;
        ParamID id;
        float value;
    };
    // The three components differ, so a swapped or repeated channel shows. The colour is checked
    // after the loop because a row carries just one float.
    Point3 rgb(0.25f, 0.5f, 0.75f);
    // The rows share one light and nothing is reset between them. SetAtten 1 and SetAtten 2 both
    // write at_far_end, so they use 22 and 23: with equal values the second row would pass even if
    // its call wrote nothing.
    const Case cases[] = {
        {"SetUseLight", [](OLight* l) { l->SetUseLight(FALSE); }, blk_base, bp_enabled_on, 0.0f},
        {"SetHotspot", [](OLight* l) { l->SetHotspot(0, 33.0f); }, blk_focus, fo_focus_hotspot, 33.0f},
        {"SetFallsize", [](OLight* l) { l->SetFallsize(0, 44.0f); }, blk_focus, fo_focus_falloff, 44.0f},
        {"SetAtten 0", [](OLight* l) { l->SetAtten(0, 0, 11.0f); }, blk_atten, at_far_start, 11.0f},
        {"SetAtten 1", [](OLight* l) { l->SetAtten(0, 1, 22.0f); }, blk_atten, at_far_end, 22.0f},
        {"SetAtten 2", [](OLight* l) { l->SetAtten(0, 2, 23.0f); }, blk_atten, at_far_end, 23.0f},
        {"SetTDist", [](OLight* l) { l->SetTDist(0, 250.0f); }, blk_base, bp_target_distance, 250.0f},
        {"SetIntensity", [](OLight* l) { l->SetIntensity(0, 2.5f); }, blk_common_color, cc_multiplier, 2.5f},
        {"SetUseAtten", [](OLight* l) { l->SetUseAtten(FALSE); }, blk_atten, at_far_on, 0.0f},
        {"SetAttenDisplay", [](OLight* l) { l->SetAttenDisplay(TRUE); }, blk_atten, at_far_show_on, 1.0f},
        {"SetShadow", [](OLight* l) { l->SetShadow(TRUE); }, blk_base, bp_cast_shadows_on, 1.0f},
        {"SetContrast", [](OLight* l) { l->SetContrast(0, 40.0f); }, blk_surfaces, sf_diffuse_contrast_level,
         40.0f},
        {"SetUseAttenNear", [](OLight* l) { l->SetUseAttenNear(TRUE); }, blk_atten, at_near_on, 1.0f},
        {"SetAttenNearDisplay", [](OLight* l) { l->SetAttenNearDisplay(TRUE); }, blk_atten, at_near_show_on,
         1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        c.call(light);
        // Read straight after the call, since a later row may overwrite the same parameter. The
        // comparison is exact: the float must come back unchanged, not merely close.
        EXPECT_EQ(light->Block(c.block)->GetFloat(c.id, 0), c.value);
    }
    light->SetRGBColor(0, rgb);
    EXPECT_EQ(light->Block(blk_common_color)->GetPoint3(cc_color, 0), rgb);
}

// Each getter, the parameter it reads, a value written there first and the answer.
TEST_F(LightHostOpsTest, LightGettersReadTheirParameters) {
    // The operations answer BOOL or float. The lambdas turn both into float so that the answer can
    // be compared with the stored value.
    struct Case {
        const char* op;
        OLightBlockID block;
        ParamID id;
        float stored;
        std::function<float(OLight*)> call;
    };
    // Declared before the table because the lambdas capture it by reference. All timed getters
    // share it, and what they do to the interval is not checked here.
    Interval iv = FOREVER;
    const Case cases[] = {
        {"GetUseLight", blk_base, bp_enabled_on, 0.0f, [](OLight* l) { return float(l->GetUseLight()); }},
        {"GetHotspot", blk_focus, fo_focus_hotspot, 12.0f, [&](OLight* l) { return l->GetHotspot(0, iv); }},
        {"GetFallsize", blk_focus, fo_focus_falloff, 34.0f, [&](OLight* l) { return l->GetFallsize(0, iv); }},
        {"GetAtten 0", blk_atten, at_far_start, 7.0f, [&](OLight* l) { return l->GetAtten(0, 0, iv); }},
        {"GetAtten 2", blk_atten, at_far_end, 9.0f, [&](OLight* l) { return l->GetAtten(0, 2, iv); }},
        {"GetIntensity", blk_common_color, cc_multiplier, 3.0f,
         [&](OLight* l) { return l->GetIntensity(0, iv); }},
        {"GetShadow", blk_base, bp_cast_shadows_on, 1.0f, [](OLight* l) { return float(l->GetShadow()); }},
        {"GetContrast", blk_surfaces, sf_diffuse_contrast_level, 15.0f,
         [&](OLight* l) { return l->GetContrast(0, iv); }},
        {"GetUseAttenNear", blk_atten, at_near_on, 1.0f,
         [](OLight* l) { return float(l->GetUseAttenNear()); }},
        {"GetAttenNearDisplay", blk_atten, at_near_show_on, 1.0f,
         [](OLight* l) { return float(l->GetAttenNearDisplay()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        // The value goes into the block directly and not through the matching setter, so a getter
        // and setter that agreed on a wrong parameter would still be caught.
        light->Block(c.block)->SetValue(c.id, 0, c.stored);
        EXPECT_EQ(c.call(light), c.stored);
    }
}

TEST_F(LightHostOpsTest, FarAttenuationCountsOnlyWithAttenuationOn) {
    struct Case {
        int attenOn, farOn, farShow;
        BOOL useAtten, attenDisplay;
    };
    // The expected answers are atten AND far for use, and atten AND show for display. Row {0, 1,
    // 1} has both inner switches on and still expects FALSE twice, because at_atten_on is off.
    // Rows {1, 1, 0} and {1, 0, 1} show that use and display do not depend on each other.
    const Case cases[] = {
        {0, 1, 1, FALSE, FALSE}, {1, 1, 0, TRUE, FALSE}, {1, 0, 1, FALSE, TRUE}, {1, 1, 1, TRUE, TRUE}};
    for (const Case& c : cases) {
        // The three switches are joined into one label, so a failure in the first row is reported
        // as 011.
        SCOPED_TRACE(std::to_string(c.attenOn) + std::to_string(c.farOn) + std::to_string(c.farShow));
        Set(blk_atten, at_atten_on, c.attenOn);
        Set(blk_atten, at_far_on, c.farOn);
        Set(blk_atten, at_far_show_on, c.farShow);
        EXPECT_EQ(light->GetUseAtten(), c.useAtten);
        EXPECT_EQ(light->GetAttenDisplay(), c.attenDisplay);
    }
}

TEST_F(LightHostOpsTest, SwitchesFollowTheHostsCurrentTime) {
    // With animation on, the write at 1000 makes a key there and leaves the value at time 0 as it
    // was. The light is thus on at 0 and off at 1000.
    AnimateOn();
    light->Block(blk_base)->SetValue(bp_enabled_on, 1000, 0);
    AnimateOff();
    // GetUseLight takes no time argument, so the host's current time is the only thing that can
    // change its answer between the two checks.
    GetCOREInterface()->SetTime(0);
    EXPECT_TRUE(light->GetUseLight());
    GetCOREInterface()->SetTime(1000);
    EXPECT_FALSE(light->GetUseLight());
    // Written while the host stands at 1000 and read back at 0.
    light->SetShadow(TRUE);
    GetCOREInterface()->SetTime(0);
    EXPECT_TRUE(light->GetShadow()); // cast_shadows_on is not animated: one value for all times
}

TEST_F(LightHostOpsTest, ConeDisplayAndAttenuationSwitchesTellTheDependents) {
    // Holding a reference makes the view a dependent of the light, which is how it receives the
    // light's change messages.
    TestRefHolder view;
    view.ReplaceReference(0, light);
    // The second argument decides whether dependents are told. With FALSE no message goes out, yet
    // the new state is stored, as the next two checks show.
    light->SetConeDisplay(1, FALSE);
    EXPECT_FALSE(view.Heard(REFMSG_CHANGE));
    EXPECT_EQ(light->GetConeDisplay(), 1);
    // Each lambda has a type of its own, so they are wrapped in std::function to give the braced
    // list a single element type.
    for (auto call : {std::function<void()>([&] { light->SetConeDisplay(0, TRUE); }),
                      std::function<void()>([&] { light->SetUseAtten(TRUE); }),
                      std::function<void()>([&] { light->SetAttenDisplay(TRUE); })}) {
        // Cleared before each call; otherwise the message from the first operation would satisfy
        // the check for the other two.
        view.messages.clear();
        call();
        EXPECT_TRUE(view.Heard(REFMSG_CHANGE));
    }
    // The reference is released while both the local holder and the light still exist.
    view.ReplaceReference(0, nullptr, false);
}

// These operations have no parameter behind them here: the getters give fixed answers, and setters
// such as SetShadowType are accepted without effect, so the type stays -1 after a 3 was set.
TEST_F(LightHostOpsTest, NeutralAnswers) {
    Interval iv = FOREVER;
    EXPECT_EQ(light->GetShadowMethod(), 0);
    EXPECT_EQ(light->GetShadowType(), -1);
    light->SetShadowType(3);
    EXPECT_EQ(light->GetShadowType(), -1);
    EXPECT_EQ(light->GetAspect(0, iv), 1.0f);
    EXPECT_EQ(light->GetHSVColor(0, iv), Point3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(light->GetOvershoot(), 0);
    EXPECT_EQ(light->GetUseGlobal(), 0);
    EXPECT_EQ(light->GetAbsMapBias(), 0);
    EXPECT_EQ(light->GetProjector(), 0);
    EXPECT_EQ(light->Include(), FALSE);
    EXPECT_EQ(light->GetProjMap(), nullptr);
    // The address itself is compared: the caller gets the light's own list, so changes made
    // through the pointer are changes to the light.
    EXPECT_EQ(light->GetExclList(), light->illumList.GetListPtr());
    EXPECT_EQ(light->CreateLightDesc(nullptr, FALSE), nullptr);
    // The cast gives the null argument a type, which selects the overload that takes a render
    // context.
    EXPECT_EQ(light->CreateLightDesc(static_cast<RenderGlobalContext*>(nullptr), nullptr, FALSE), nullptr);
    EXPECT_EQ(light->Eval(0).obj, light);
    // The type parameter must still read omni afterwards: the host's SetType does not convert the
    // light.
    light->SetType(2);
    EXPECT_EQ(Int(blk_base, bp_type), light_omni);
    // The rectangle is not remembered. The shape answered follows the light type, and the light is
    // still an omni, so a circle comes back.
    light->SetSpotShape(SPOT_SHAPE_RECT);
    light->SetOvershoot(1);
    EXPECT_EQ(light->GetSpotShape(), SPOT_SHAPE_CIRCLE);
}

TEST_F(LightHostOpsTest, TypeQueriesFollowTheLightTypeAtTimeZero) {
    struct Case {
        int type;
        int isSpot, isDir, spotShape, area, objectName;
        const char* name;
    };
    // Only light_rect_area answers with a rectangle; the sphere counts as an area light but keeps
    // the circle. The numbers 5 and 9 get neutral answers and an empty name, although Type still
    // returns the number itself.
    const Case cases[] = {
        {light_omni, 0, 0, SPOT_SHAPE_CIRCLE, 0, 0, "oLight Point"},
        {light_spot, 1, 0, SPOT_SHAPE_CIRCLE, 0, 0, "oLight Spot"},
        {light_directional, 0, 1, SPOT_SHAPE_CIRCLE, 0, 0, "oLight Direct"},
        {light_rect_area, 0, 0, SPOT_SHAPE_RECT, 1, 0, "oLight RectArea"},
        {light_disc_area, 0, 0, SPOT_SHAPE_CIRCLE, 1, 0, "oLight DiscArea"},
        {5, 0, 0, SPOT_SHAPE_CIRCLE, 0, 0, ""},
        {light_sphere, 0, 0, SPOT_SHAPE_CIRCLE, 1, 0, "oLight Sphere"},
        {9, 0, 0, SPOT_SHAPE_CIRCLE, 0, 0, ""},
    };
    // Types above 4 come only from old scenes; they are set past the accessor here.
    OstrelAccessor_Base* typeAccessor =
        static_cast<OstrelAccessor_Base*>(light->Block(blk_base)->GetParamDef(bp_type).accessor);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The accessor is off for this one write, so the raw number lands in the block, and it is
        // on again before the queries run.
        typeAccessor->Disable();
        Set(blk_base, bp_type, c.type);
        typeAccessor->Enable();
        EXPECT_EQ(light->Type(), c.type);
        EXPECT_EQ(light->IsSpot(), c.isSpot);
        EXPECT_EQ(light->IsDir(), c.isDir);
        EXPECT_EQ(light->GetSpotShape(), c.spotShape);
        EXPECT_EQ(light->IsAreaLight(0), c.area);
        EXPECT_STREQ(light->GetObjectName(), c.name);
    }
}

TEST_F(LightHostOpsTest, AreaLightsRenderWhenSwitchedOnAndRenderable) {
    struct Case {
        int type, renderable, enabled, expected;
    };
    // Three conditions must hold together: an area type, the renderable switch and the enabled
    // switch. Rows three and four each drop one switch from the first row, and the last two keep
    // both switches on but use types without an area.
    const Case cases[] = {{light_rect_area, 1, 1, 1}, {light_disc_area, 1, 1, 1}, {light_rect_area, 0, 1, 0},
                          {light_rect_area, 1, 0, 0}, {light_spot, 1, 1, 0},      {light_omni, 1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // All three parameters are written for each row, so no setting carries over from the row
        // before.
        Set(blk_base, bp_type, c.type);
        Set(blk_base, bp_renderable_on, c.renderable);
        Set(blk_base, bp_enabled_on, c.enabled);
        EXPECT_EQ(light->IsRenderable(0), c.expected);
    }
    // The last row leaves the light a switched-on omni, which has no mesh to give. needDelete
    // starts as FALSE so that TRUE afterwards proves the call wrote it, even with a null mesh.
    Interval iv = FOREVER;
    BOOL needDelete = FALSE;
    EXPECT_EQ(light->GetRenderMesh(0, iv, needDelete), nullptr);
    EXPECT_TRUE(needDelete);
}

TEST_F(LightHostOpsTest, NewLightMakesAnOmniWhateverTheType) {
    // The argument 2 is not taken as a type: the new light must read omni at time 0.
    GenLight* made = light->NewLight(2);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->ClassID(), OLIGHT_CLASS_ID);
    EXPECT_EQ(static_cast<OLight*>(made)->GetLightType(0), light_omni);
    // Nothing holds a reference to the new light, so the test has to delete it itself.
    made->DeleteMe();
}

// Every host light operation, and whether it writes the developer note.
TEST_F(LightHostOpsTest, TheDeveloperNoteComesFromExactlyTheOperationsThatDoNotSuit) {
    Interval iv = FOREVER;
    Point3 p(0.0f, 0.0f, 0.0f);
    // Filled by the NewLight row through its reference capture and deleted after the loop. It
    // stays null if that call gives nothing.
    GenLight* made = nullptr;
    struct Case {
        const char* op;
        std::function<void()> call;
        bool note;
    };
    // A getter and its setter need not agree. SetHSVColor, SetContrast and SetOvershoot write the
    // note while their getters stay silent, and Type writes it while SetType does not. A change to
    // one of a pair must therefore be checked against its own row.
    const Case cases[] = {
        {"NewLight", [&] { made = light->NewLight(0); }, true},
        {"Type", [&] { light->Type(); }, true},
        {"IsSpot", [&] { light->IsSpot(); }, true},
        {"IsDir", [&] { light->IsDir(); }, true},
        {"SetSpotShape", [&] { light->SetSpotShape(0); }, true},
        {"GetSpotShape", [&] { light->GetSpotShape(); }, true},
        {"SetHSVColor", [&] { light->SetHSVColor(0, p); }, true},
        {"SetContrast", [&] { light->SetContrast(0, 1.0f); }, true},
        {"SetUseAttenNear", [&] { light->SetUseAttenNear(1); }, true},
        {"GetUseAttenNear", [&] { light->GetUseAttenNear(); }, true},
        {"SetAttenNearDisplay", [&] { light->SetAttenNearDisplay(1); }, true},
        {"GetAttenNearDisplay", [&] { light->GetAttenNearDisplay(); }, true},
        {"SetOvershoot", [&] { light->SetOvershoot(1); }, true},
        {"SetDecayDistance", [&] { light->SetDecayDistance(0, 1.0f); }, true},
        {"GetDecayDistance", [&] { light->GetDecayDistance(0, iv); }, true},
        {"SetShadowColor", [&] { light->SetShadowColor(0, p); }, true},
        {"GetShadowColor", [&] { light->GetShadowColor(0, iv); }, true},
        {"SetShadowDensity", [&] { light->SetShadowDensity(0, 1.0f); }, true},
        {"SetAtmosphereShadows", [&] { light->SetAtmosphereShadows(0, 1); }, true},
        {"GetAtmosphereShadows", [&] { light->GetAtmosphereShadows(0); }, true},
        {"SetUseLight", [&] { light->SetUseLight(1); }, false},
        {"GetUseLight", [&] { light->GetUseLight(); }, false},
        {"SetHotspot", [&] { light->SetHotspot(0, 10.0f); }, false},
        {"GetHotspot", [&] { light->GetHotspot(0, iv); }, false},
        {"SetFallsize", [&] { light->SetFallsize(0, 50.0f); }, false},
        {"GetFallsize", [&] { light->GetFallsize(0, iv); }, false},
        {"SetAtten", [&] { light->SetAtten(0, 0, 1.0f); }, false},
        {"GetAtten", [&] { light->GetAtten(0, 0, iv); }, false},
        {"SetTDist", [&] { light->SetTDist(0, 10.0f); }, false},
        {"SetConeDisplay", [&] { light->SetConeDisplay(1, TRUE); }, false},
        {"GetConeDisplay", [&] { light->GetConeDisplay(); }, false},
        {"GetShadowMethod", [&] { light->GetShadowMethod(); }, false},
        {"SetRGBColor", [&] { light->SetRGBColor(0, p); }, false},
        {"GetRGBColor", [&] { light->GetRGBColor(0, iv); }, false},
        {"SetIntensity", [&] { light->SetIntensity(0, 1.0f); }, false},
        {"GetIntensity", [&] { light->GetIntensity(0, iv); }, false},
        {"GetAspect", [&] { light->GetAspect(0, iv); }, false},
        {"SetUseAtten", [&] { light->SetUseAtten(1); }, false},
        {"GetUseAtten", [&] { light->GetUseAtten(); }, false},
        {"SetAttenDisplay", [&] { light->SetAttenDisplay(1); }, false},
        {"GetAttenDisplay", [&] { light->GetAttenDisplay(); }, false},
        {"GetShadow", [&] { light->GetShadow(); }, false},
        {"SetShadow", [&] { light->SetShadow(0); }, false},
        {"GetShadowType", [&] { light->GetShadowType(); }, false},
        {"SetShadowType", [&] { light->SetShadowType(0); }, false},
        {"GetExclList", [&] { light->GetExclList(); }, false},
        {"GetShadowGenerator", [&] { light->GetShadowGenerator(); }, false},
        {"SetType", [&] { light->SetType(1); }, false},
        {"GetHSVColor", [&] { light->GetHSVColor(0, iv); }, false},
        {"GetContrast", [&] { light->GetContrast(0, iv); }, false},
        {"GetOvershoot", [&] { light->GetOvershoot(); }, false},
        {"GetUseGlobal", [&] { light->GetUseGlobal(); }, false},
        {"GetAbsMapBias", [&] { light->GetAbsMapBias(); }, false},
        {"GetProjector", [&] { light->GetProjector(); }, false},
        {"Include", [&] { light->Include(); }, false},
        {"GetProjMap", [&] { light->GetProjMap(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        // A new capture for each row holds that row's output alone. Type and IsSpot in turn must
        // both write the note, so it cannot be limited to the first use. The full text is
        // compared, so an operation that wrote it twice, say by calling another noted operation,
        // would fail.
        DebugCapture capture;
        c.call();
        EXPECT_EQ(capture.All(),
                  c.note ? "\n\nEy Developer! Don't assume that all lights are derived from GenLight!!!"
                         : "");
    }
    if (made) made->DeleteMe();
}

// A map that reports one file.
class FileTexmap : public TestTexmap {
public:
    // The file is reported whatever the flags say. Whether a switched-off map is asked at all is
    // therefore the light's decision, and that is what the test measures.
    void EnumAuxFiles(AuxFileEnumerator& names, DWORD flags) override {
        names.AddFile("projector.bmp");
        lastFlags = flags;
    }
    // The flags of the latest enumeration, kept to show that the light passes them on unchanged.
    DWORD lastFlags = 0;
};

TEST_F(LightHostOpsTest, TheProjectorMapReportsItsFilesWhenOnOrWhenInactiveFilesAreAsked) {
    auto* map = new FileTexmap;
    light->SetProjectorMap(map, 0);
    struct Case {
        int projectorOn;
        DWORD flags;
        size_t files;
    };
    // A projector that is off yields its file only with AUXFILE_ENUM_INACTIVE; one that is on
    // yields it either way. The extra bit 0x10 in the last row must reach the map along with the
    // known flag.
    const Case cases[] = {
        {0, 0, 0}, {0, AUXFILE_ENUM_INACTIVE, 1}, {1, 0, 1}, {1, AUXFILE_ENUM_INACTIVE | 0x10, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.projectorOn) + "/" + std::to_string(c.flags));
        light->SetProjectorOn(c.projectorOn, 0);
        // Reset so that flags left from an earlier row cannot pass for those of this one.
        map->lastFlags = 0;
        EXPECT_EQ(AuxFiles(light, c.flags).size(), c.files);
        // Where no file is expected the map need not have been called, so there are no flags to
        // compare.
        if (c.files) {
            EXPECT_EQ(map->lastFlags, c.flags);
        }
    }
    // With no map set, even a request for inactive files must give an empty list. The map pointer
    // is not used after this line.
    light->SetProjectorMap(nullptr, 0);
    EXPECT_TRUE(AuxFiles(light, AUXFILE_ENUM_INACTIVE).empty());
}

TEST_F(LightHostOpsTest, TheObjectHoldsAsLongAsEveryBlockValue) {
    // Without keys no value changes over time, so the answer is valid forever, whichever time is
    // asked.
    EXPECT_EQ(light->ObjectValidity(50), FOREVER);
    AnimateOn();
    // A single animated parameter in one block is enough to narrow the whole object. The value
    // moves from its old level at 0 to 2.0 at 100, so at 50 it holds for that instant only. From
    // the last key on it is constant, hence 100 to infinity when asked at 200.
    light->Block(blk_surfaces)->SetValue(sf_diffuse_level, 100, 2.0f);
    AnimateOff();
    EXPECT_EQ(light->ObjectValidity(50), Interval(50, 50));
    EXPECT_EQ(light->ObjectValidity(200), Interval(100, TIME_PosInfinity));
}

TEST_F(LightHostOpsTest, ExtendedDisplayFlagsAreKept) {
    light->SetExtendedDisplay(8);
    EXPECT_EQ(light->extDispFlags, 8);
}

TEST_F(LightHostOpsTest, TheTargetDistanceIsWrittenOnlyWhenItChanges) {
    struct Case {
        float current, next, stored;
    };
    // The change is measured relative to the current value: 0.005 on 100 is skipped, while 0.02 on
    // 100, a ratio of 0.0002, is written. The zero rows cover the case where there is nothing to
    // divide by: 0 to 0 stays, 0 to 3 is written.
    const Case cases[] = {
        {100.0f, 100.005f, 100.0f}, // a relative change of 0.00005
        {100.0f, 100.02f, 100.02f}, {100.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 3.0f, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " -> " + std::to_string(c.next));
        Set(blk_base, bp_target_distance, c.current);
        light->SetTargetDistance(c.next, 0);
        EXPECT_EQ(Float(blk_base, bp_target_distance), c.stored);
    }
}

// Hears the light's changes and notes whether the macro recorder was on meanwhile.
class RecorderProbe : public TestRefHolder {
public:
    // The message arrives while the light is still inside its write, so this samples the recorder
    // at the moment that matters. Passing the call on keeps the base class's own handling of
    // messages.
    RefResult NotifyRefChanged(Interval i, RefTargetHandle t, PartID& p, RefMessage m) override {
        if (m == REFMSG_CHANGE) recorderOn.push_back(GetCOREInterface()->GetMacroRecorder()->Enabled());
        return TestRefHolder::NotifyRefChanged(i, t, p, m);
    }
    // One entry for each REFMSG_CHANGE, in order of arrival.
    std::vector<BOOL> recorderOn;
};

TEST_F(LightHostOpsTest, MovingTheTargetRecordsNoScript) {
    RecorderProbe probe;
    probe.ReplaceReference(0, light);
    // The distance must differ from the current one by more than the relative limit, or nothing is
    // written and no message arrives.
    light->SetTargetDistance(321.0f, 0);
    // Comparing the whole vector checks two things: exactly one change was sent, and the recorder
    // was off during it. The next line checks that it was switched on again afterwards.
    EXPECT_EQ(probe.recorderOn, std::vector<BOOL>{FALSE});
    EXPECT_TRUE(GetCOREInterface()->GetMacroRecorder()->Enabled());
    probe.ReplaceReference(0, nullptr, false);
}

} // namespace
