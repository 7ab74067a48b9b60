// The generators' rollouts from templates 1066 and 1067 in a material editor: the lists, which
// controls each setting enables and shows, the custom curve's button, window and preview, and the
// absorptivity lock with its shared images.
#include "canvas.h"
#include "gen_rollout_fixture.h"
#include "support/ocurvectl.h"
#include "tests/common/lock_bracket_checks.h"
#include "tests/shaders/expect_color.h"

namespace {

// Drives the reflection and refraction rollouts through real Windows controls. The list and state
// tests run through tables: a case sets parameters, the rollout opens or a list choice refreshes
// it, and the items or a bit mask of enabled groups are compared. The other tests follow the
// custom curve from its creation through its button and window to the preview's pixels, and the
// lock images from their first use to their release. Curves and the image list can outlive one
// opening, so each state case drops its curves and the image test starts with no list.
struct ListCase {
    const char* what;
    bool refraction;
    int list;
    ParamID param;
    int value; // set before the rollout opens
    std::vector<const char*> items;
};

// Each value differs from the parameter's default, so a list left at its default selection would
// fail. The spectra list is the exception, since its one item leaves only 0 to select.
const ListCase kListCases[] = {
    {"reflection source", false, IDC_REFL_SOURCE, reflection_source, 0, {"Environment Mapped", "Ray Traced"}},
    {"reflection gloss",
     false,
     IDC_REFL_GLOSS_TYPE,
     refl_gloss_type,
     0,
     {"Phong (0..Infinite)", "Angular (0...100)"}},
    {"decay", false, IDC_REFL_DECAY_TYPE, refl_decay_type, 1, {"Linear", "Cubic", "Custom Curve"}},
    {"refraction source", true, IDC_REFR_SOURCE, refraction_source, 0, {"Environment Mapped", "Ray Traced"}},
    {"refraction gloss",
     true,
     IDC_REFR_GLOSS_TYPE,
     refr_gloss_type,
     0,
     {"Phong (0..Infinite)", "Angular (0...100)"}},
    {"absorption",
     true,
     IDC_REFR_ABSORPTION_TYPE,
     refr_absorption_type,
     2,
     {"Linear", "Exponential", "Custom Curve"}},
    {"spectra", true, IDC_REFR_SPECTRAL_TYPE, refr_spectral_type, 0, {"1964 CIE - D6500"}},
};

TEST_F(GenRolloutTest, EachListShowsItsItemsAndTheCurrentValueOnOpening) {
    for (const ListCase& c : kListCases) {
        MtlBase* gen = c.refraction ? static_cast<MtlBase*>(refr) : refl;
        gen->GetParamBlock(0)->SetValue(c.param, 0, c.value);
        IAutoMParamDlg* d = Open(gen);
        HWND list = Item(c.list);
        // Fatal on a wrong count, because the loop below reads the items by position.
        ASSERT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), LRESULT(c.items.size())) << c.what;
        for (size_t i = 0; i < c.items.size(); ++i)
            EXPECT_EQ(ComboText(list, int(i)), c.items[i]) << c.what;
        EXPECT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), c.value) << c.what;
        Close(d);
    }
}

// Reflection: which groups of controls each setting enables.
enum Group : unsigned { kAlways = 1, kTraced = 2, kGloss = 4, kAdaptive = 8, kDecay = 16, kCurve = 32 };

// The controls that share one condition. A control stands in one group, so one bit of a case's
// mask decides its state.
struct GroupControls {
    Group group;
    std::vector<int> ids;
};

// The conditions nest: gloss needs tracing, the error controls need gloss and adaptive sampling,
// and the curve button needs decay with type 2. IDC_REFL_DECAY_ON stays enabled under environment
// mapping, although the decay controls it governs do not.
const GroupControls kReflectGroups[] = {
    {kAlways, {IDC_REFL_SOURCE, IDC_REFL_DECAY_ON, IDC_REFL_PREVENT_INTERNAL, IDC_REFL_CAUSTICS_ON}},
    {kTraced, {IDC_REFL_GLOSS_ON, IDC_REFL_GLOSS_GROUP, IDC_REFL_EXCLUDE}},
    {kGloss,
     {IDC_REFL_ADAPT_GROUP, IDC_REFL_GLOSS_TYPE, IDC_REFL_GLOSSINESS_LABEL, IDC_REFL_GLOSSINESS_EDIT,
      IDC_REFL_GLOSSINESS_SPIN, IDC_REFL_FOCUS_LABEL, IDC_REFL_MAP_AMT_EDIT, IDC_REFL_FOCUS_MAP,
      IDC_REFL_FOCUS_MAP_ON, IDC_REFL_SAMPLES_LABEL, IDC_REFL_SAMPLES_EDIT, IDC_REFL_ADAPT_ON}},
    {kAdaptive, {IDC_REFL_MAX_ERROR_LABEL, IDC_REFL_MAX_ERROR_EDIT}},
    {kDecay,
     {IDC_REFL_TYPE_LABEL, IDC_REFL_DECAY_TYPE, IDC_REFL_START_LABEL, IDC_REFL_DECAY_START_EDIT,
      IDC_REFL_END_LABEL, IDC_REFL_DECAY_END_EDIT, IDC_REFL_FADE_LABEL, IDC_REFL_FADE_TO_COLOR,
      IDC_REFL_FADE_TO_ENV, IDC_REFL_DECAY_COLOR, IDC_REFL_ENV_LEVEL_EDIT}},
    {kCurve, {IDC_REFL_CURVE}},
};

struct ReflectCase {
    const char* what;
    int source, gloss, adaptive, decay, decayType;
    unsigned enabled;
};

// The rows isolate conditions. The first switches everything on but keeps source 0, so just the
// first group may be enabled. "traced" keeps adaptive at 1 with gloss off, which must not enable
// the error controls. The last has type 2 with decay off: the curve button is shown, yet disabled,
// and no curves are made.
const ReflectCase kReflectCases[] = {
    {"environment mapped", 0, 1, 1, 1, 2, kAlways},
    {"traced", 1, 0, 1, 0, 0, kAlways | kTraced},
    {"glossy", 1, 1, 0, 0, 0, kAlways | kTraced | kGloss},
    {"glossy adaptive", 1, 1, 1, 0, 0, kAlways | kTraced | kGloss | kAdaptive},
    {"linear decay", 1, 0, 1, 1, 0, kAlways | kTraced | kDecay},
    {"cubic decay", 1, 0, 1, 1, 1, kAlways | kTraced | kDecay},
    {"custom curve", 1, 1, 1, 1, 2, kAlways | kTraced | kGloss | kAdaptive | kDecay | kCurve},
    {"custom curve, decay off", 1, 0, 1, 0, 2, kAlways | kTraced},
};

// Whether each control of each group is enabled as the case says.
template <size_t N>
void ExpectGroups(const GroupControls (&groups)[N], unsigned enabled, HWND rollout, const char* what) {
    // A mask of 7, for always, traced and gloss, meets kAdaptive as 7 & 8 = 0, so those controls
    // must be disabled, and kGloss as 7 & 4 = 4, so those must be enabled. IsWindowEnabled gives
    // FALSE for a missing control, which then fails wherever its group should be enabled.
    for (const GroupControls& g : groups)
        for (int id : g.ids)
            EXPECT_EQ(IsWindowEnabled(GetDlgItem(rollout, id)) != FALSE, (enabled & g.group) != 0)
                << what << ": control " << id;
}

// Runs the table twice. In the first round each case is in place before its own opening; in the
// second one rollout stays open and has to follow the changes.
TEST_F(GenRolloutTest, ReflectionSettingsEnableTheirControls) {
    IParamBlock2* pb = refl->pblock;
    for (bool opening : {true, false}) {
        IAutoMParamDlg* d = opening ? nullptr : Open(refl);
        for (const ReflectCase& c : kReflectCases) {
            pb->SetValue(refl_gloss_on, 0, c.gloss);
            pb->SetValue(refl_gloss_adapt_on, 0, c.adaptive);
            pb->SetValue(refl_decay_on, 0, c.decay);
            pb->SetValue(refl_decay_type, 0, c.decayType);
            if (opening) {
                pb->SetValue(reflection_source, 0, c.source);
                d = Open(refl);
            } else {
                // The choice comes after the other parameters are written, so the refresh it
                // causes sees the whole case. It is made even when the source stays the same, as
                // from "traced" to "glossy".
                Choose(IDC_REFL_SOURCE, c.source);
            }
            ExpectGroups(kReflectGroups, c.enabled, rollout, c.what);
            // The map shows its values again (as when the editor refreshes it); the states stay.
            d->InvalidateUI();
            ExpectGroups(kReflectGroups, c.enabled, rollout, c.what);
            EXPECT_EQ(Shown(IDC_REFL_CURVE), c.decayType == 2) << c.what;
            EXPECT_EQ(Shown(IDC_REFL_PREVIEW), c.decayType == 2) << c.what;
            EXPECT_EQ(refl->decayCurves != nullptr, (c.enabled & kCurve) != 0) << c.what << ": curves made";
            // The next case must start without curves. Otherwise those of "custom curve" would
            // still be there for "custom curve, decay off", which expects none.
            refl->SetDecayCurves(nullptr, 0);
            if (opening) Close(d);
        }
    }
}

const GroupControls kRefractGroups[] = {
    {kAlways, {IDC_REFR_SOURCE, IDC_REFR_CAUSTICS_ON}},
    {kTraced,
     {IDC_REFR_GLOSS_GROUP, IDC_REFR_GLOSS_ON, IDC_REFR_ABSORPTION_GROUP, IDC_REFR_ABSORPTION_ON,
      IDC_REFR_DISPERSION_GROUP, IDC_REFR_DISPERSE_ON, IDC_REFR_EXCLUDE}},
    {kGloss,
     {IDC_REFR_GLOSS_TYPE, IDC_REFR_GLOSSINESS_LABEL, IDC_REFR_FOCUS_LABEL, IDC_REFR_SAMPLES_LABEL,
      IDC_REFR_ADAPT_GROUP, IDC_REFR_GLOSSINESS_EDIT, IDC_REFR_SAMPLES_EDIT, IDC_REFR_FOCUS_MAP_ON,
      IDC_REFR_MAP_AMT_EDIT, IDC_REFR_ADAPT_ON, IDC_REFR_FOCUS_MAP}},
    {kAdaptive, {IDC_REFR_MAX_ERROR_LABEL, IDC_REFR_MAX_ERROR_EDIT}},
};

// Refraction's absorption and dispersion groups.
constexpr unsigned kAbsorb = 64, kChannels = 128, kEnd = 256, kDisperse = 512;
// The casts make group values beyond the named ones, which the enum's fixed unsigned type can
// hold. They start at 64, above kCurve's 32, so one mask serves this table and the one before:
// "custom curve" is 1 + 2 + 64 + 256 + 32 = 355.
const GroupControls kAbsorptionGroups[] = {
    {Group(kAbsorb),
     {IDC_REFR_COLOR_LABEL, IDC_REFR_TYPE_LABEL, IDC_REFR_ABSORPTION_TYPE, IDC_REFR_START_LABEL,
      IDC_REFR_START_EDIT, IDC_REFR_ABSORPTION_COLOR, IDC_REFR_ABS_MAP_AMT_EDIT, IDC_REFR_ABS_MAP_ON,
      IDC_REFR_ABSORPTION_MAP}},
    {Group(kChannels),
     {IDC_REFR_RED_LABEL, IDC_REFR_GREEN_LABEL, IDC_REFR_BLUE_LABEL, IDC_REFR_RED_EDIT, IDC_REFR_GREEN_EDIT,
      IDC_REFR_BLUE_EDIT, IDC_REFR_LOCK}},
    {Group(kEnd), {IDC_REFR_END_LABEL, IDC_REFR_END_EDIT}},
    {Group(kDisperse),
     {IDC_REFR_VARIANCE_LABEL, IDC_REFR_STEPS_LABEL, IDC_REFR_SPECTRA_LABEL, IDC_REFR_SPECTRAL_TYPE,
      IDC_REFR_VARIANCE_EDIT, IDC_REFR_STEPS_EDIT}},
    {kCurve, {IDC_REFR_CURVE}},
};

struct RefractCase {
    const char* what;
    int source, gloss, adaptive, absorption, type, disperse;
    unsigned enabled;
};

constexpr unsigned kTracedOnly = kAlways | kTraced;
// The end controls follow the type alone: kEnd is set for types 0 and 2 and clear for the
// exponential type 1, even with environment mapping or absorption off. The channel controls need
// tracing and absorption with type 0 or 1; with type 2 the curve button is enabled in their stead.
const RefractCase kRefractCases[] = {
    {"environment mapped, linear", 0, 1, 1, 1, 0, 1, kAlways | kEnd},
    {"environment mapped, exponential", 0, 1, 1, 1, 1, 1, kAlways},
    {"environment mapped, custom curve", 0, 1, 1, 1, 2, 1, kAlways | kEnd},
    {"traced", 1, 0, 1, 0, 1, 0, kTracedOnly},
    {"absorption off, linear", 1, 0, 1, 0, 0, 0, kTracedOnly | kEnd},
    {"glossy", 1, 1, 0, 0, 1, 0, kTracedOnly | kGloss},
    {"glossy adaptive, exponential", 1, 1, 1, 1, 1, 0,
     kTracedOnly | kGloss | kAdaptive | kAbsorb | kChannels},
    {"linear", 1, 0, 1, 1, 0, 0, kTracedOnly | kAbsorb | kChannels | kEnd},
    {"custom curve", 1, 0, 1, 1, 2, 0, kTracedOnly | kAbsorb | kEnd | kCurve},
    {"dispersion", 1, 0, 1, 0, 1, 1, kTracedOnly | kDisperse},
};

TEST_F(GenRolloutTest, RefractionSettingsEnableTheirControls) {
    IParamBlock2* pb = refr->pblock;
    for (bool opening : {true, false}) {
        IAutoMParamDlg* d = opening ? nullptr : Open(refr);
        for (const RefractCase& c : kRefractCases) {
            pb->SetValue(refr_gloss_on, 0, c.gloss);
            pb->SetValue(refr_gloss_adapt_on, 0, c.adaptive);
            pb->SetValue(refr_absorption_on, 0, c.absorption);
            pb->SetValue(refr_absorption_type, 0, c.type);
            pb->SetValue(refr_disperse_on, 0, c.disperse);
            if (opening) {
                pb->SetValue(refraction_source, 0, c.source);
                d = Open(refr);
            } else {
                Choose(IDC_REFR_SOURCE, c.source);
            }
            d->InvalidateUI(); // the map shows its values again; the states stay
            ExpectGroups(kRefractGroups, c.enabled, rollout, c.what);
            ExpectGroups(kAbsorptionGroups, c.enabled, rollout, c.what);
            EXPECT_EQ(Shown(IDC_REFR_CURVE), c.type == 2) << c.what;
            EXPECT_EQ(Shown(IDC_REFR_PREVIEW), c.type == 2) << c.what;
            // Curves need all three of tracing, absorption and type 2. With source 0 the button is
            // shown for type 2, but the generator stays without curves.
            EXPECT_EQ(refr->absorptionCurves != nullptr, (c.enabled & kCurve) != 0)
                << c.what << ": curves made";
            refr->SetAbsorptionCurves(nullptr, 0);
            if (opening) Close(d);
        }
    }
}

// Choosing the type in the open rollout creates the curves and stores them as a reference of the
// generator. Their window is a separate step that waits for the click.
TEST_F(GenRolloutTest, PickingTheCustomCurveMakesTheCurvesAtOnce) {
    refl->pblock->SetValue(refl_decay_on, 0, 1);
    Open(refl);
    EXPECT_FALSE(Shown(IDC_REFL_CURVE));
    EXPECT_EQ(refl->decayCurves, nullptr);
    Choose(IDC_REFL_DECAY_TYPE, 2);
    EXPECT_EQ(refl->pblock->GetInt(refl_decay_type), 2);
    ASSERT_NE(refl->decayCurves, nullptr) << "before the button is pressed";
    EXPECT_EQ(refl->GetReference(ReflectGen::kCurvesRef), refl->decayCurves);
    EXPECT_TRUE(Shown(IDC_REFL_CURVE));
    EXPECT_TRUE(Enabled(IDC_REFL_CURVE));
    EXPECT_TRUE(Shown(IDC_REFL_PREVIEW));
    EXPECT_FALSE(refl->decayCurves->IsActive()) << "the window waits for the button";
    ClickControl(Item(IDC_REFL_CURVE));
    EXPECT_TRUE(refl->decayCurves->IsActive());
    ASSERT_NE(refl->decayCurves->GetHWND(), nullptr);
    EXPECT_TRUE(IsWindowVisible(refl->decayCurves->GetHWND()));
}

TEST_F(GenRolloutTest, TheCurveButtonMakesCurvesWhenThereAreNone) {
    struct Case {
        MtlBase* gen;
        int button;
        // The two classes name their curves differently, so each case brings a function that reads
        // the right member.
        ICurveCtl* (*curves)(MtlBase*);
    };
    const Case cases[] = {
        {refl, IDC_REFL_CURVE, [](MtlBase* g) { return static_cast<ReflectGen*>(g)->decayCurves; }},
        {refr, IDC_REFR_CURVE, [](MtlBase* g) { return static_cast<RefractGen*>(g)->absorptionCurves; }},
    };
    for (const Case& c : cases) {
        IAutoMParamDlg* d = Open(c.gen); // no custom curve in use: nothing made them yet
        ASSERT_EQ(c.curves(c.gen), nullptr);
        // The default types, 0 for decay and 1 for absorption, keep the button hidden and
        // disabled, so its command is sent to the rollout without a click.
        SendMessageA(rollout, WM_COMMAND, MAKEWPARAM(c.button, BN_CLICKED), LPARAM(Item(c.button)));
        ICurveCtl* curves = c.curves(c.gen);
        ASSERT_NE(curves, nullptr) << c.button;
        EXPECT_TRUE(curves->IsActive());
        EXPECT_EQ(curves->GetNumCurves(), 3);
        // Closing the rollout closes the window; the curves stay the generator's.
        Close(d);
        EXPECT_FALSE(curves->IsActive()) << c.button;
        EXPECT_EQ(c.curves(c.gen), curves);
    }
}

// What the preview of a rollout paints: its WM_DRAWITEM into a bitmap of the preview's size.
std::vector<uint32_t> PaintedPreview(HWND rollout, int id) {
    HWND preview = GetDlgItem(rollout, id);
    RECT rc;
    GetClientRect(preview, &rc);
    Canvas canvas(rc.right, rc.bottom);
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = UINT(id);
    dis.hwndItem = preview;
    dis.hDC = canvas.dc;
    dis.rcItem = rc;
    // Sent, not posted: the rollout has finished painting when the call returns, and the pixels
    // can be read.
    SendMessageA(rollout, WM_DRAWITEM, WPARAM(id), reinterpret_cast<LPARAM>(&dis));
    return canvas.Pixels();
}

// The same painted by the engine's gradient with the given flags and colour.
std::vector<uint32_t> Gradient(HWND preview, ICurveCtl* curves, DWORD flags, Color color) {
    RECT rc;
    GetClientRect(preview, &rc);
    Canvas canvas(rc.right, rc.bottom);
    DRAWITEMSTRUCT dis = {};
    dis.hDC = canvas.dc;
    dis.rcItem = rc;
    OGradCtl gradient(curves);
    gradient.Paint(dis, flags, color);
    return canvas.Pixels();
}

// Compares pixels painted through the rollout with those of a gradient drawn here from the same
// curves. Reflection is tinted white; refraction adds OGRAD_INVERT and takes its tint from the
// absorption colour.
TEST_F(GenRolloutTest, ThePreviewsPaintTheCurvesAsTheirGradients) {
    refl->pblock->SetValue(refl_decay_on, 0, 1);
    refl->pblock->SetValue(refl_decay_type, 0, 2);
    Open(refl);
    ASSERT_NE(refl->decayCurves, nullptr);
    const Color white(1.0f, 1.0f, 1.0f), blue(0.2f, 0.6f, 0.9f);
    EXPECT_EQ(
        PaintedPreview(rollout, IDC_REFL_PREVIEW),
        Gradient(Item(IDC_REFL_PREVIEW), refl->decayCurves, OGRAD_TINT | OGRAD_RGB | OGRAD_FRAME, white));

    refr->pblock->SetValue(refr_absorption_on, 0, 1);
    refr->pblock->SetValue(refr_absorption_type, 0, 2);
    refr->pblock->SetValue(refr_absorption_color, 0, blue);
    Open(refr);
    ASSERT_NE(refr->absorptionCurves, nullptr);
    const std::vector<uint32_t> painted = PaintedPreview(rollout, IDC_REFR_PREVIEW);
    EXPECT_EQ(painted, Gradient(Item(IDC_REFR_PREVIEW), refr->absorptionCurves,
                                OGRAD_TINT | OGRAD_RGB | OGRAD_FRAME | OGRAD_INVERT, blue));
    // Guards the check above: if the colour had no effect, the blue and white gradients would be
    // alike and the equality would prove nothing about it.
    EXPECT_NE(painted, Gradient(Item(IDC_REFR_PREVIEW), refr->absorptionCurves,
                                OGRAD_TINT | OGRAD_RGB | OGRAD_FRAME | OGRAD_INVERT, white))
        << "the absorption colour shows";
}

// Whether the preview waits to be painted again.
bool NeedsPaint(HWND preview) {
    RECT r;
    return GetUpdateRect(preview, &r, FALSE) != FALSE;
}

TEST_F(GenRolloutTest, ColourAndCurveChangesRepaintThePreview) {
    refr->pblock->SetValue(refr_absorption_on, 0, 1);
    refr->pblock->SetValue(refr_absorption_type, 0, 2);
    Open(refr);
    HWND preview = Item(IDC_REFR_PREVIEW);
    struct Case {
        const char* what;
        UINT msg;
        int id;
        bool repaint;
    };
    // The second swatch shows that a colour message is told apart by its control id. The curve
    // messages repaint with id 0.
    const Case cases[] = {
        {"absorption colour", CC_COLOR_CHANGE, IDC_REFR_ABSORPTION_COLOR, true},
        {"another swatch", CC_COLOR_CHANGE, IDC_REFR_EXCLUDE_INDICATOR, false},
        {"a point moved", WM_CURVE_POINT_CHANGED, 0, true},
        {"a point chosen", WM_CURVE_SELECT, 0, true},
        {"a point deleted", WM_CURVE_POINT_DELETED, 0, true},
    };
    for (const Case& c : cases) {
        ValidateRect(preview, nullptr);
        SendMessageA(rollout, c.msg, MAKEWPARAM(c.id, 1), LPARAM(Item(c.id)));
        EXPECT_EQ(NeedsPaint(preview), c.repaint) << c.what;
    }
    // The user's pick in the swatch itself.
    ValidateRect(preview, nullptr);
    PickSwatchColor(Item(IDC_REFR_ABSORPTION_COLOR), RGB(255, 128, 0));
    EXPECT_TRUE(NeedsPaint(preview));
    // The byte 128 becomes 128 / 255, about 0.502, and not one half, which the tolerance of 1e-6
    // would tell apart.
    ExpectColor(Color(1.0f, 128.0f / 255.0f, 0.0f), refr->pblock->GetColor(refr_absorption_color), "picked",
                1e-6f);
}

TEST_F(GenRolloutTest, TheLockWearsTheBracketImagesItsHighlightAndTooltip) {
    Open(refr);
    HWND lock = Item(IDC_REFR_LOCK);
    ExpectLockBracket(lock, "Absorptivity Lock");
    ICustButton* button = GetICustButton(lock);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsChecked()) << "the lock is on by default";
    ReleaseICustButton(button);
    // The size is in dialog units, which depend on the dialog's font. MapDialogRect turns it into
    // pixels in place, and the lock's client area must match exactly, with no room lost to a
    // border.
    RECT size = {0, 0, 10, 34}, at;
    MapDialogRect(rollout, &size);
    GetClientRect(lock, &at);
    EXPECT_EQ(at.right, size.right);
    EXPECT_EQ(at.bottom, size.bottom);
}

// The list is counted by use. Two rollouts bring the count to 2, the first close to 1 with the
// list kept, the second to 0 with the list freed.
TEST_F(GenRolloutTest, RefractionRolloutsShareTheImageListThatTheLastOneFrees) {
    ASSERT_EQ(hLockBracketImages, nullptr);
    OstrelMtl* other = NewDefaultMtl();
    IAutoMParamDlg* first = Open(refr);
    HIMAGELIST list = hLockBracketImages;
    ASSERT_NE(list, nullptr);
    IAutoMParamDlg* second = Open(other->GetRefractGen());
    EXPECT_EQ(hLockBracketImages, list);
    Close(first);
    EXPECT_EQ(hLockBracketImages, list) << "one rollout still uses it";
    Close(second);
    EXPECT_EQ(hLockBracketImages, nullptr);
    // A release with no use left changes nothing: the next rollout makes the list again.
    LockBracketImages(TRUE);
    // Had the spare release taken the count to -1, this opening would leave it at 0 and the list
    // would not be accounted for.
    Open(other->GetRefractGen());
    ASSERT_NE(hLockBracketImages, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(hLockBracketImages), 4);
    EXPECT_EQ(CustButtonImages(Item(IDC_REFR_LOCK)).list, hLockBracketImages);
    // The reflection rollout takes no use.
    Open(refl);
    Close(dialogs.back());
    EXPECT_NE(hLockBracketImages, nullptr);
    // A closed dialog keeps its place in dialogs, so the refraction rollout opened before the
    // reflection one is still the last but one.
    Close(dialogs[dialogs.size() - 2]);
    EXPECT_EQ(hLockBracketImages, nullptr);
    other->DeleteMe();
}

TEST_F(GenRolloutTest, ClosingTheRolloutClosesTheCurveWindowAndGivesTheImagesBack) {
    refr->pblock->SetValue(refr_absorption_on, 0, 1);
    refr->pblock->SetValue(refr_absorption_type, 0, 2);
    IAutoMParamDlg* d = Open(refr);
    ASSERT_NE(refr->absorptionCurves, nullptr);
    ClickControl(Item(IDC_REFR_CURVE));
    EXPECT_TRUE(refr->absorptionCurves->IsActive());
    EXPECT_EQ(refractParamsDlgProc.hRollout, rollout);
    Close(d);
    EXPECT_FALSE(refr->absorptionCurves->IsActive());
    EXPECT_EQ(hLockBracketImages, nullptr);
    EXPECT_EQ(refractParamsDlgProc.hRollout, nullptr);
}

} // namespace
