// The display colours of the light's viewport items, and the five curve controls: made when their
// type becomes "Custom", titled, preset, and drawn with a pen in the colour of their item.
#include <string>
#include "host/curvectl.h"
#include "host/testing/refholder.h"
#include "host/uicolors.h"
#include "light_fixture.h"

namespace {

// Gathers the pen's properties into one value that a test can compare at once. The stream operator
// below lets a failed comparison print both pens in readable form.
struct Pen {
    int r, g, b, width, style;
    bool operator==(const Pen& o) const {
        return r == o.r && g == o.g && b == o.b && width == o.width && style == o.style;
    }
};
std::ostream& operator<<(std::ostream& os, const Pen& p) {
    return os << "(" << p.r << ", " << p.g << ", " << p.b << ") width " << p.width << " style " << p.style;
}

Pen PenOf(ICurveCtl* ctl) {
    COLORREF c = 0;
    // PS_SOLID is 0, so the style starts at -1: a call that leaves it unset cannot pass for a
    // solid pen.
    int width = 0, style = -1;
    ctl->GetControlCurve(0)->GetPenProperty(c, width, style);
    return {GetRValue(c), GetGValue(c), GetBValue(c), width, style};
}

// The curve pens tested here share a width of 2 and the solid style, so an expectation needs just
// its three channels.
Pen Solid(int r, int g, int b) { return {r, g, b, 2, PS_SOLID}; }

void ExpectColorNear(const Color& want, const Color& got) {
    EXPECT_NEAR(want.r, got.r, 1e-6f);
    EXPECT_NEAR(want.g, got.g, 1e-6f);
    EXPECT_NEAR(want.b, got.b, 1e-6f);
}

Color UI(int which) { return Color(GetUIColor(which)); }

class LightColorTest : public LightTest {
protected:
    // Gives null both when the reference is empty and when it holds something other than a curve
    // control.
    ICurveCtl* Curve(int ref) { return dynamic_cast<ICurveCtl*>(light->GetReference(ref)); }
    // The group indexes the parameter table directly and must be a valid one. Groups out of range
    // are tried on GetDisplayColor itself.
    void Source(int group, int source) {
        light->Block(blk_display)->SetValue(kDisplayItemParams[group].colorSource, 0, source);
    }
    void Custom(int group, const Color& c) {
        light->Block(blk_display)->SetValue(kDisplayItemParams[group].color, 0, c);
    }
};

TEST_F(LightColorTest, TheDisplayColourComesFromTheGroupsSourceBrightOrDimByItem) {
    const Color black(0.0f, 0.0f, 0.0f);
    // The channels are below full and not all equal, so the bright and dim forms differ from each
    // other and from the colour itself.
    light->SetLightColor(Color(0.5f, 0.5f, 1.0f), 0);
    struct Case {
        const char* name;
        int group, source;
        Color custom;
        int item;
        Color expected;
    };
    // Bright is 0.3 + 0.7 x channel, dim is 0.7 x channel. For 0.5 that gives 0.65 and 0.35, for 1
    // it gives 1 and 0.7.
    const Color bright(0.65f, 0.65f, 1.0f), dim(0.35f, 0.35f, 0.7f); // of the light colour
    // Focus, photon and shadow each accept their own two item numbers and give black for another.
    // In the ranges item 0 is the end, and the other numbers tried are the start. The near range
    // has its end bright and its start dim; the far range is the other way round. Decay is dim.
    const Case cases[] = {
        {"focus hotspot, default", group_focus, 0, {}, 0, UI(COLOR_HOTSPOT)},
        {"focus falloff, default", group_focus, 0, {}, 1, UI(COLOR_FALLOFF)},
        {"focus, an item it has not", group_focus, 0, {}, 2, black},
        {"focus hotspot, light", group_focus, 1, {}, 0, bright},
        {"focus falloff, light", group_focus, 1, {}, 1, dim},
        {"focus hotspot, custom", group_focus, 2, {1.0f, 1.0f, 0.0f}, 0, {1.0f, 1.0f, 0.3f}},
        {"focus falloff, custom", group_focus, 2, {1.0f, 1.0f, 0.0f}, 1, {0.7f, 0.7f, 0.0f}},
        {"focus, another source", group_focus, 3, {}, 0, black},
        {"focus, a negative source", group_focus, -1, {}, 1, black},
        {"near end, default", group_near_atten, 0, {}, 0, UI(COLOR_END_RANGE1)},
        {"near start, default", group_near_atten, 0, {}, 5, UI(COLOR_START_RANGE1)},
        {"near end, custom", group_near_atten, 2, {0.0f, 0.0f, 1.0f}, 0, {0.3f, 0.3f, 1.0f}},
        {"near start, custom", group_near_atten, 2, {0.0f, 0.0f, 1.0f}, 3, {0.0f, 0.0f, 0.7f}},
        {"far end, default", group_far_atten, 0, {}, 0, UI(COLOR_END_RANGE)},
        {"far start, default", group_far_atten, 0, {}, 1, UI(COLOR_START_RANGE)},
        {"far end, light", group_far_atten, 1, {}, 0, dim},
        {"far start, light", group_far_atten, 1, {}, 1, bright},
        {"decay, default", group_decay, 0, {}, 4, UI(COLOR_DECAY_RADIUS)},
        {"decay, custom", group_decay, 2, {1.0f, 0.5f, 0.0f}, 0, {0.7f, 0.35f, 0.0f}},
        {"photon hotspot, default", group_photon_focus, 0, {}, 2, {1.0f, 0.3f, 1.0f}},
        {"photon falloff, default", group_photon_focus, 0, {}, 3, {0.7f, 0.0f, 0.7f}},
        {"photon, an item it has not", group_photon_focus, 0, {}, 0, black},
        {"photon hotspot, light", group_photon_focus, 1, {}, 2, bright},
        {"shadow hotspot, default", group_shadow_focus, 0, {}, 4, {0.3f, 1.0f, 0.3f}},
        {"shadow falloff, default", group_shadow_focus, 0, {}, 5, {0.0f, 0.7f, 0.0f}},
        {"shadow falloff, custom", group_shadow_focus, 2, {0.0f, 1.0f, 0.0f}, 5, {0.0f, 0.7f, 0.0f}},
        {"shadow, an item it has not", group_shadow_focus, 2, {0.0f, 1.0f, 0.0f}, 1, black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Source(c.group, c.source);
        // The custom colour is written just where it counts. One left over from an earlier case
        // does not show while the source is default or light.
        if (c.source == 2) Custom(c.group, c.custom);
        // Starts far outside the range of a colour, so an output left unwritten is noticed. The
        // colour is checked both as the return value and in the output argument.
        Color out(9.0f, 9.0f, 9.0f);
        ExpectColorNear(c.expected, light->GetDisplayColor(out, c.group, c.item, 0));
        ExpectColorNear(c.expected, out);
    }
    Color out(9.0f, 9.0f, 9.0f);
    // One past the last group and one before the first: both must give black without reading
    // beyond the table.
    ExpectColorNear(black, light->GetDisplayColor(out, kNumDisplayGroups, 0, 0));
    ExpectColorNear(black, light->GetDisplayColor(out, -1, 0, 0));
}

TEST_F(LightColorTest, ACustomTypeMakesItsCurveOnceTitledPresetAndInItsItemsColour) {
    struct Case {
        const char* name;
        OLightBlockID block;
        ParamID id;
        int ref;
        const char* title;
        int preset;
        int group; // whose custom colour the pen takes; -1: none (black)
    };
    // The one attenuation curve takes its colour from the far range. The diffuse curve belongs to
    // no display group, so its pen is black.
    const Case cases[] = {
        {"focus", blk_focus, fo_focus_type, ref_focus_curve, "Focus Falloff Curve", 4, group_focus},
        {"attenuation", blk_atten, at_atten_type, ref_atten_curve, "Attenuation Curve", 4, group_far_atten},
        {"diffuse", blk_surfaces, sf_diffuse_curve_on, ref_diffuse_curve, "Diffuse Curve", 0x1E0002, -1},
        {"photon focus", blk_common_photon, cp_photon_focus_type, ref_photon_focus_curve,
         "Photon Focus Curve", 0x1E0004, group_photon_focus},
        {"shadow focus", blk_shadow, sh_focus_type, ref_shadow_focus_curve, "Shadow Focus Curve", 0x1E0004,
         group_shadow_focus},
    };
    TestRefHolder watcher;
    // The watcher refers to the light so that it receives the light's change messages.
    watcher.ReplaceReference(0, light);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.group >= 0) {
            Source(c.group, 2);
            // Set before the curve is made, so the new pen must pick it up. Bright, it is (1,
            // 0.65, 0.3); times 0.7 and 255 that is 178.5, 116.0 and 53.6, cut down to 178, 116
            // and 53.
            Custom(c.group, Color(1.0f, 0.5f, 0.0f));
        }
        // The diffuse curve hangs on a plain switch, the other four on a type whose value 2 means
        // custom.
        int custom = c.block == blk_surfaces ? TRUE : 2;
        if (c.block != blk_surfaces) {
            Set(c.block, c.id, 1); // not custom: no curve
            EXPECT_EQ(Curve(c.ref), nullptr);
        }
        // Dropping the earlier messages ties the one expected below to this change alone.
        watcher.messages.clear();
        Set(c.block, c.id, custom);
        ICurveCtl* curve = Curve(c.ref);
        ASSERT_NE(curve, nullptr);
        EXPECT_TRUE(watcher.Heard(REFMSG_SUBANIM_LIST_CHANGED));
        EXPECT_STREQ(curve->GetTitle(), c.title);
        EXPECT_EQ(curve->GetResetType(), c.preset);
        EXPECT_EQ(curve->GetNumCurves(), 1);
        // The item's bright colour (1, 0.65, 0.3), its largest channel at 0.7; the diffuse curve black.
        EXPECT_EQ(PenOf(curve), c.group >= 0 ? Solid(178, 116, 53) : Solid(0, 0, 0));
        watcher.messages.clear();
        // Setting the same value again must keep the same control, or the user's edits to the
        // curve would be lost, and must not announce a change that did not happen.
        Set(c.block, c.id, custom);
        EXPECT_EQ(Curve(c.ref), curve);
        EXPECT_FALSE(watcher.Heard(REFMSG_SUBANIM_LIST_CHANGED));
    }
    // The diffuse curve off, then on again, keeps the one it has.
    ICurveCtl* diffuse = Curve(ref_diffuse_curve);
    Set(blk_surfaces, sf_diffuse_curve_on, FALSE);
    Set(blk_surfaces, sf_diffuse_curve_on, TRUE);
    EXPECT_EQ(Curve(ref_diffuse_curve), diffuse);
    watcher.ReplaceReference(0, nullptr, false);
}

TEST_F(LightColorTest, AMadeCurveReplacesTheOneItHadAndTakesTheDefaultColours) {
    // Called directly, with no type set to custom: making a curve does not depend on the type
    // parameter.
    ICurveCtl* first = light->MakeCurveCtl(ref_photon_focus_curve, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Curve(ref_photon_focus_curve), first);
    EXPECT_EQ(PenOf(first), Solid(178, 53, 178)); // (1, 0.3, 1)
    ICurveCtl* second = light->MakeCurveCtl(ref_photon_focus_curve, 0);
    // From here on the first control is compared by address and not used again, since the light no
    // longer refers to it.
    EXPECT_NE(second, first);
    EXPECT_EQ(Curve(ref_photon_focus_curve), second);
    // For a reference that is not one of the curves, nothing is made and null comes back.
    EXPECT_EQ(light->MakeCurveCtl(ref_shadow_type, 0), nullptr);
    EXPECT_EQ(light->MakeCurveCtl(ref_hook, 0), nullptr);
}

TEST_F(LightColorTest, ThePenTakesTheColourWithItsLargestChannelAt07) {
    ICurveCtl* curve = light->MakeCurveCtl(ref_focus_curve, 0);
    ASSERT_NE(curve, nullptr);
    struct Case {
        Color c;
        Pen pen;
    };
    // Black stays black, as it has no largest channel to scale by. (0.5, 0.25, 0) is scaled by 1.4
    // and (1, 0.5, 0) by 0.7; both reach (0.7, 0.35, 0), so the pen keeps the hue and not the
    // brightness. A channel of 4 is scaled down the same way.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, Solid(0, 0, 0)},       {{1.0f, 0.5f, 0.0f}, Solid(178, 89, 0)},
        {{0.5f, 0.25f, 0.0f}, Solid(178, 89, 0)},   {{0.0f, 0.0f, 4.0f}, Solid(0, 0, 178)},
        {{0.2f, 0.2f, 0.2f}, Solid(178, 178, 178)},
    };
    for (const Case& c : cases) {
        light->UpdateCurveColors(ref_focus_curve, c.c);
        EXPECT_EQ(PenOf(curve), c.pen) << c.c.r << ", " << c.c.g << ", " << c.c.b;
    }
    // Without the curve, or for a reference that holds none, nothing happens.
    light->UpdateCurveColors(ref_atten_curve, Color(1.0f, 1.0f, 1.0f));
    light->UpdateCurveColors(ref_shadow_type, Color(1.0f, 1.0f, 1.0f));
    // The update recolours a curve that exists and must not create one.
    EXPECT_EQ(Curve(ref_atten_curve), nullptr);
}

TEST_F(LightColorTest, ADisplayColourChangeRecolorsItsCurveWithTheNewValue) {
    ICurveCtl* focus = light->MakeCurveCtl(ref_focus_curve, 0);
    ICurveCtl* atten = light->MakeCurveCtl(ref_atten_curve, 0);
    ASSERT_NE(focus, nullptr);
    ASSERT_NE(atten, nullptr);
    // Kept to show that a change in the focus group leaves the attenuation curve's pen alone.
    Pen attenBefore = PenOf(atten);
    Source(group_focus, 2);
    Custom(group_focus, Color(1.0f, 0.5f, 0.0f));
    EXPECT_EQ(PenOf(focus), Solid(178, 116, 53));
    EXPECT_EQ(PenOf(atten), attenBefore);
    // Set before the source changes, because the change of source below is what recolours the pen,
    // and it then reads this colour.
    light->SetLightColor(Color(0.0f, 0.0f, 1.0f), 0);
    Source(group_focus, 1); // the light colour, bright: (0.3, 0.3, 1)
    EXPECT_EQ(PenOf(focus), Solid(53, 53, 178));
    // Through the proxies of the active item: far attenuation.
    IParamBlock2* d = light->Block(blk_display);
    // The active item has to be chosen first: the two writes after it go to whichever group it
    // names.
    d->SetValue(dp_active_item, 0, int(group_far_atten));
    d->SetValue(dp_active_color_source, 0, 2);
    d->SetValue(dp_active_color, 0, Color(0.0f, 1.0f, 0.0f));
    // The custom green is used in its bright form, (0.3, 1, 0.3). Its largest channel brought to
    // 0.7 gives 53, 178 and 53.
    EXPECT_EQ(PenOf(atten), Solid(53, 178, 53));
}

} // namespace
