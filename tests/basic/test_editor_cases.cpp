// The editor's rules beyond one value per control: the shading list, the three-state reflect box,
// the colour locks, the padlocks, start and end of density and fog, the disabled Advanced
// Transparency group, wire units, the switches that two rollouts show, the small buttons'
// labels, the luminosity labels and the dialog's time.
#include "editor_fixture.h"
#include "host/testing/hold.h"

namespace {

// Drives the open dialog through control ids and compares three things: what the material's
// parameter block holds, what the controls show, and how many change notices went out. A test
// usually prepares mtl first, opens one or all rollouts through the fixture, then clicks, picks or
// chooses. Where notices are counted from zero, ClearLogs follows Open so that set-up does not
// count. When a control is read matters: some checks come straight after the action, others only
// after ReloadDialog or PumpMessages, because the two paths refresh the controls at different
// moments.
TEST_F(EditorTest, TheShadingListKnowsThreeModels) {
    struct Case {
        int start, entry, type;
        const char* shown; // the list after the reload
        bool changed;
    };
    // The list has more entries than the material has models, so entries 3 and 4 are stored as
    // Phong. The first row starts at metal and picks 3: the type becomes SHADE_PHONG, one notice
    // goes out on each side, and the reload selects entry 0. The last row picks 3 while the type
    // is already Phong, so nothing changes and no notice is sent, yet the list must still return
    // to entry 0.
    const Case cases[] = {
        {SHADE_METAL, 3, SHADE_PHONG, "sel 0", true}, // Oren-Nayar-Blinn
        {SHADE_METAL, 4, SHADE_PHONG, "sel 0", true}, // Anisotropic
        {SHADE_PHONG, 1, SHADE_BLINN, "sel 1", true},
        {SHADE_BLINN, 2, SHADE_METAL, "sel 2", true},
        {SHADE_PHONG, 0, SHADE_PHONG, "sel 0", false},
        {SHADE_PHONG, 3, SHADE_PHONG, "sel 0", false}, // the entry of the current type
    };
    for (const Case& c : cases) {
        // The start type is set before the dialog opens and the logs are cleared after, so the
        // counts below belong to the choice alone.
        mtl->SetShadingType(c.start);
        Open();
        ClearLogs();
        Choose(kRollBasic, IDC_BP_SHADING, c.entry);
        EXPECT_EQ(mtl->GetShadingType(), c.type) << c.entry;
        EXPECT_EQ(MtlChanges(), c.changed ? 1 : 0) << c.entry;
        EXPECT_EQ(OwnChanges(), c.changed ? 1 : 0) << c.entry;
        // The reload derives the selected entry from the stored type, which is how a picked 3
        // turns back into 0.
        dlg->ReloadDialog();
        EXPECT_EQ(State(kRollBasic, IDC_BP_SHADING), c.shown) << c.entry;
        Close();
    }
}

TEST_F(EditorTest, MetalDisablesTheSpecularColourControls) {
    OpenAll();
    const int basic[] = {IDC_BP_SPECULAR_MAP, IDC_BP_SPECULAR_LABEL, IDC_BP_SOFTEN_LABEL, IDC_BP_SOFTEN_SPIN,
                         IDC_BP_SOFTEN_EDIT, IDC_BP_SPECULAR_SWATCH};
    const int maps[] = {IDC_MP_SPEC_COLOR_ON, IDC_MP_SPEC_COLOR_EDIT, IDC_MP_SPEC_COLOR_SPIN, IDC_MP_SPEC_COLOR_MAP};
    // Metal comes twice, so the controls are seen going off, on, off again and on for both of the
    // other types.
    for (int type : {SHADE_METAL, SHADE_BLINN, SHADE_METAL, SHADE_PHONG}) {
        Choose(kRollBasic, IDC_BP_SHADING, IndexFromShadingType(type));
        BOOL on = type != SHADE_METAL;
        for (int id : basic)
            EXPECT_EQ(Enabled(kRollBasic, id), on) << "type " << type << ", control " << id;
        // One choice in the Basic rollout must reach the Maps rollout too; no reload is requested
        // in between.
        for (int id : maps)
            EXPECT_EQ(Enabled(kRollMaps, id), on) << "type " << type << ", control " << id;
        // Glossiness applies to metal as well, so its spinner guards against disabling too much.
        EXPECT_TRUE(Enabled(kRollBasic, IDC_BP_GLOSS_SPIN));
    }
}

TEST_F(EditorTest, TheReflectBoxCyclesAmountFresnelColour) {
    Open();
    struct Step {
        int mode;
        const char* box;
        const char* swatch;
        const char* amount;
        const char* fresnel;
    };
    // The box steps 0, 2, 1, 0, the reverse of what an automatic three-state button does, so the
    // order has to come from the dialog's own handling. In each mode just one of swatch, amount
    // and Fresnel is visible. The fourth step repeats the first to show that the cycle closes.
    const Step steps[] = {
        {2, "indeterminate", "hidden", "hidden", "Fresnel"},
        {1, "checked", "000000", "hidden", "hidden"},
        {0, "unchecked", "hidden", "0", "hidden"},
        {2, "indeterminate", "hidden", "hidden", "Fresnel"},
    };
    // The dialog is already open here, so the reload is what brings the box to mode 0 before the
    // first click.
    mtl->SetReflectColorOn(0, 0);
    dlg->ReloadDialog();
    EXPECT_EQ(State(kRollBasic, IDC_BP_REFLECT_ON), "unchecked");
    for (const Step& s : steps) {
        Click(kRollBasic, IDC_BP_REFLECT_ON);
        EXPECT_EQ(IntAt(mtl->pblock, pb_reflect_color_on), s.mode);
        EXPECT_EQ(State(kRollBasic, IDC_BP_REFLECT_ON), s.box) << s.mode;
        EXPECT_EQ(State(kRollBasic, IDC_BP_REFLECT_SWATCH), s.swatch) << s.mode;
        EXPECT_EQ(State(kRollBasic, IDC_BP_REFLECT_EDIT), s.amount) << s.mode;
        EXPECT_EQ(State(kRollBasic, IDC_BP_FRESNEL), s.fresnel) << s.mode;
    }
}

TEST_F(EditorTest, ColourSwatchesFollowTheColourLocks) {
    struct Case {
        const char* name;
        ULONG locks;
        int swatch;
        bool ambient, diffuse, specular; // which take the picked colour
    };
    // A lock ties two neighbouring colours, and two locks form a chain: with both set, a pick on
    // ambient reaches diffuse and through it specular. With the diffuse-specular lock alone, a
    // pick on ambient stays there, while a pick on diffuse also changes specular but leaves
    // ambient as it was.
    const Case cases[] = {
        {"BothLocksAmbient", RAYMTL_LOCK_AMBIENT_DIFFUSE | RAYMTL_LOCK_DIFFUSE_SPECULAR, IDC_BP_AMBIENT_SWATCH, true,
         true, true},
        {"BothLocksSpecular", RAYMTL_LOCK_AMBIENT_DIFFUSE | RAYMTL_LOCK_DIFFUSE_SPECULAR, IDC_BP_SPECULAR_SWATCH,
         true, true, true},
        {"DiffuseSpecularLockAmbient", RAYMTL_LOCK_DIFFUSE_SPECULAR, IDC_BP_AMBIENT_SWATCH, true, false, false},
        {"DiffuseSpecularLockDiffuse", RAYMTL_LOCK_DIFFUSE_SPECULAR, IDC_BP_DIFFUSE_SWATCH, false, true, true},
        {"AmbientDiffuseLockDiffuse", RAYMTL_LOCK_AMBIENT_DIFFUSE, IDC_BP_DIFFUSE_SWATCH, true, true, false},
        {"AmbientDiffuseLockSpecular", RAYMTL_LOCK_AMBIENT_DIFFUSE, IDC_BP_SPECULAR_SWATCH, false, false, true},
        {"NoLockAmbient", 0, IDC_BP_AMBIENT_SWATCH, true, false, false},
    };
    const COLORREF picked = RGB(0, 255, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Locks are only added below, so Reset has to remove those of the previous case;
        // NoLockAmbient would otherwise still spread its colour. It also takes away the green
        // picked before, without which an untouched colour could not be told from a changed one.
        mtl->Reset();
        mtl->SetFlag(c.locks, TRUE);
        Interval valid = FOREVER;
        mtl->Update(0, valid);
        Open();
        // Taken before the pick, as the expected value of each colour that the locks keep out of
        // it.
        const Color before[3] = {ColorAt(mtl->pblock, pb_ambient), ColorAt(mtl->pblock, pb_diffuse),
                                 ColorAt(mtl->pblock, pb_specular)};
        PickColor(kRollBasic, c.swatch, picked);
        const RayParam index[3] = {pb_ambient, pb_diffuse, pb_specular};
        const int swatches[3] = {IDC_BP_AMBIENT_SWATCH, IDC_BP_DIFFUSE_SWATCH, IDC_BP_SPECULAR_SWATCH};
        const bool taken[3] = {c.ambient, c.diffuse, c.specular};
        for (int i = 0; i < 3; ++i) {
            Color want = taken[i] ? Color(0.0f, 1.0f, 0.0f) : before[i];
            Color got = ColorAt(mtl->pblock, index[i]);
            // Both sides are reduced to eight bits per channel, so float differences too small to
            // show do not fail the test.
            EXPECT_EQ(ColorToCOLORREF(got), ColorToCOLORREF(want)) << "colour " << i;
            // Shown at once, before any reload.
            EXPECT_EQ(SwatchColor(Item(kRollBasic, swatches[i])), ColorToCOLORREF(want)) << "swatch " << i;
        }
        Close();
    }
}

TEST_F(EditorTest, AnyPadlockSetsAllThreeAndTheTransparencyEnvironmentControls) {
    OpenAll();
    struct Pad {
        RayRollout rollout;
        int id;
    };
    const Pad pads[] = {{kRollBasic, IDC_BP_ENV_LOCK}, {kRollExtended, IDC_EP_ENV_LOCK}, {kRollMaps, IDC_MP_ENV_LOCK}};
    const Pad transEnv[] = {{kRollExtended, IDC_EP_TRANS_ENV_ON},
                            {kRollExtended, IDC_EP_TRANS_ENV_MAP},
                            {kRollMaps, IDC_MP_TRANS_ENV_ON},
                            {kRollMaps, IDC_MP_TRANS_ENV_MAP}};
    // The local lock mirrors the material's state and is flipped along with each click, so the
    // test depends on the material starting locked.
    ASSERT_EQ(mtl->GetEnvLock(), 1);
    int lock = 1;
    for (const Pad& clicked : pads) {
        // Two clicks per padlock test opening and closing, and leave the lock at 1 again for the
        // next padlock.
        for (int twice = 0; twice < 2; ++twice) {
            int changes = MtlChanges();
            Click(clicked.rollout, clicked.id);
            lock = !lock;
            EXPECT_EQ(mtl->GetEnvLock(), lock) << "padlock " << clicked.id;
            // Counted relative to the state before the click: one click gives exactly one notice,
            // although three padlocks and four other controls follow it.
            EXPECT_EQ(MtlChanges(), changes + 1);
            for (const Pad& p : pads) {
                EXPECT_EQ(State(p.rollout, p.id), lock ? " in" : "") << "padlock " << p.id;
                EXPECT_EQ(CustButtonImages(Item(p.rollout, p.id)).list, hLockImages);
            }
            // The transparency environment has controls of its own only while the lock is open, so
            // they are enabled in the opposite sense to it.
            for (const Pad& p : transEnv)
                EXPECT_EQ(Enabled(p.rollout, p.id), !lock) << "control " << p.id;
        }
    }
}

TEST_F(EditorTest, StartAndEndOfDensityAndFogPushEachOther) {
    struct Case {
        const char* name;
        int startSpin, endSpin;
        RayParam start, end;
    };
    const Case cases[] = {
        {"Density", IDC_EP_DENSITY_START_SPIN, IDC_EP_DENSITY_END_SPIN, pb_density_start, pb_density_end},
        {"Fog", IDC_EP_FOG_START_SPIN, IDC_EP_FOG_END_SPIN, pb_fog_start, pb_fog_end},
    };
    Open();
    // Each interface obtained from GetISpinner is given back with ReleaseISpinner, here and in
    // shown.
    auto set = [this](int spin, float v) {
        ISpinnerControl* s = GetISpinner(Item(kRollExtended, spin));
        s->SetValue(v, TRUE); // as a drag does: the change message
        ReleaseISpinner(s);
    };
    // Reads the number held by the control, not the block, to prove that the pushed partner is
    // updated on screen too.
    auto shown = [this](int spin) {
        ISpinnerControl* s = GetISpinner(Item(kRollExtended, spin));
        float v = s->GetFVal();
        ReleaseISpinner(s);
        return v;
    };
    // Traced for either pair, starting at 0 and 25: start 10 stays below the end and gives 10 and
    // 25; start 30 passes the end and lifts it, giving 30 and 30; end 5 falls below the start and
    // pulls it down, giving 5 and 5. The asserts on 0 and 25 come first because the steps make
    // sense only from there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FLOAT_EQ(FloatAt(mtl->pblock, c.start), 0.0f);
        ASSERT_FLOAT_EQ(FloatAt(mtl->pblock, c.end), 25.0f);
        set(c.startSpin, 10.0f); // below the end: the end stays
        EXPECT_FLOAT_EQ(FloatAt(mtl->pblock, c.start), 10.0f);
        EXPECT_FLOAT_EQ(FloatAt(mtl->pblock, c.end), 25.0f);
        set(c.startSpin, 30.0f);
        EXPECT_FLOAT_EQ(FloatAt(mtl->pblock, c.start), 30.0f);
        EXPECT_FLOAT_EQ(FloatAt(mtl->pblock, c.end), 30.0f);
        EXPECT_FLOAT_EQ(shown(c.endSpin), 30.0f);
        set(c.endSpin, 5.0f);
        EXPECT_FLOAT_EQ(FloatAt(mtl->pblock, c.start), 5.0f);
        EXPECT_FLOAT_EQ(FloatAt(mtl->pblock, c.end), 5.0f);
        EXPECT_FLOAT_EQ(shown(c.startSpin), 5.0f);
        // The spinner changes above come without a button-up message, so the test closes the undo
        // step itself before the next pair begins.
        theHold.Accept("Param Change"); // the drag's end
    }
}

TEST_F(EditorTest, TheAdvancedTransparencyGroupShowsItsValuesDisabled) {
    // Set before opening, so that the disabled fields can be seen to show the material's values:
    // 3.0 differs from the default start of 0.
    mtl->SetDensityStart(3.0f, 0);
    mtl->SetFogAmount(0.25f, 0);
    Open();
    EXPECT_EQ(State(kRollExtended, IDC_EP_ADVANCED_GROUP), "Raytraced Refractions Currently Disabled");
    const int disabled[] = {
        IDC_EP_DENSITY_LABEL,       IDC_EP_START_LABEL,         IDC_EP_END_LABEL,          IDC_EP_AMOUNT_LABEL,
        IDC_EP_DENSITY_COLOR_LABEL, IDC_EP_FOG_LABEL,           IDC_EP_DENSITY_ON,         IDC_EP_FOG_ON,
        IDC_EP_DENSITY_START_EDIT,  IDC_EP_DENSITY_START_SPIN,  IDC_EP_DENSITY_END_EDIT,   IDC_EP_DENSITY_END_SPIN,
        IDC_EP_DENSITY_AMOUNT_EDIT, IDC_EP_DENSITY_AMOUNT_SPIN, IDC_EP_FOG_START_EDIT,     IDC_EP_FOG_START_SPIN,
        IDC_EP_FOG_END_EDIT,        IDC_EP_FOG_END_SPIN,        IDC_EP_FOG_AMOUNT_EDIT,    IDC_EP_FOG_AMOUNT_SPIN,
        IDC_EP_DENSITY_SWATCH,      IDC_EP_FOG_SWATCH,          IDC_EP_DENSITY_MAP,        IDC_EP_FOG_MAP,
    };
    for (int id : disabled)
        EXPECT_FALSE(Enabled(kRollExtended, id)) << id;
    EXPECT_EQ(State(kRollExtended, IDC_EP_DENSITY_START_EDIT), "3.0");
    EXPECT_EQ(State(kRollExtended, IDC_EP_FOG_AMOUNT_EDIT), "0.25");
    // A reload writes the fields again and must not enable them on the way.
    dlg->ReloadDialog();
    for (int id : disabled)
        EXPECT_FALSE(Enabled(kRollExtended, id)) << "after a reload: " << id;
    // A control of the same rollout outside the group stays usable.
    EXPECT_TRUE(Enabled(kRollExtended, IDC_EP_GAIN_EDIT));
}

TEST_F(EditorTest, WireUnitsNotifyOnlyWithWireOn) {
    for (BOOL wire : {FALSE, TRUE}) {
        mtl->SetFlag(RAYMTL_WIRE, wire);
        Open();
        ClearLogs();
        // The units are stored whether wire is on or off; only the notices depend on it, since
        // without wire the choice does not alter the picture.
        Click(kRollExtended, IDC_EP_UNITS);
        EXPECT_TRUE(mtl->GetWireUnits());
        EXPECT_EQ(MtlChanges(), wire ? 1 : 0) << "wire " << wire;
        EXPECT_EQ(OwnChanges(), wire ? 1 : 0) << "wire " << wire;
        // Going back to pixels also makes the click on units a real change in the second round.
        Click(kRollExtended, IDC_EP_PIXELS);
        EXPECT_FALSE(mtl->GetWireUnits());
        Close();
    }
}

TEST_F(EditorTest, MapsSwitchesOfBumpAndTheEnvironmentsShowInTheirOtherRollout) {
    // The material starts with the lock closed, which disables the transparency environment boxes
    // clicked below.
    mtl->SetEnvLock(0);
    OpenAll();
    struct Case {
        int mapsBox;
        int slot;
        RayRollout other;
        int otherBox;
    };
    const Case cases[] = {
        {IDC_MP_BUMP_ON, slot_bump, kRollBasic, IDC_BP_BUMP_ON},
        {IDC_MP_ENVIRONMENT_ON, slot_environment, kRollBasic, IDC_BP_ENV_ON},
        {IDC_MP_TRANS_ENV_ON, slot_trans_env, kRollExtended, IDC_EP_TRANS_ENV_ON},
    };
    // Each pair is tried both ways: the Maps box turns the slot on and the other rollout must show
    // it, then the other box turns it off and Maps must show that.
    for (const Case& c : cases) {
        Click(kRollMaps, c.mapsBox);
        EXPECT_EQ(mtl->maps->slots[c.slot].on, 1) << c.slot;
        EXPECT_EQ(State(c.other, c.otherBox), "checked") << "without waiting for a paint: " << c.slot;
        Click(c.other, c.otherBox);
        EXPECT_EQ(mtl->maps->slots[c.slot].on, 0) << c.slot;
        EXPECT_EQ(State(kRollMaps, c.mapsBox), "unchecked") << c.slot;
    }
}

TEST_F(EditorTest, SmallMapButtonsTellOfTheirSlot) {
    OpenAll();
    struct Case {
        bool map, on;
        const char* label;
        const char* tooltip;
    };
    const Case cases[] = {
        {false, false, " ", "None"},
        {true, true, "M", "Grain (TestTexmap)"},
        {true, false, "m", "Grain (TestTexmap)"},
    };
    for (const Case& c : cases) {
        mtl->SetSubTexmap(slot_reflect, c.map ? NamedMap("Grain") : nullptr);
        // Assigning a map leaves its slot switched on, so one click is enough to reach the case of
        // a map that is present but off.
        if (c.map && !c.on) Click(kRollMaps, IDC_MP_REFLECT_ON);
        EXPECT_EQ(State(kRollBasic, IDC_BP_REFLECT_MAP), c.label);
        EXPECT_EQ(CustButtonTooltip(Item(kRollBasic, IDC_BP_REFLECT_MAP)), c.tooltip);
        // The wide Maps button names the map even when the slot is off; only the small button
        // tells on from off, by M or m.
        EXPECT_EQ(State(kRollMaps, IDC_MP_REFLECT_MAP), c.map ? "Grain (TestTexmap)" : "None");
    }
}

TEST_F(EditorTest, TheLuminositySwitchNamesItsControls) {
    OpenAll();
    struct Case {
        const char* basic;
        const char* maps;
    };
    // Each click turns the switch over; it starts on.
    const Case cases[] = {{"Self-Illum:", "Self-Illumination............................"},
                          {"Luminosity:", "Luminosity......................................"}};
    EXPECT_EQ(TextOf(Item(kRollBasic, IDC_BP_LUMINOSITY_ON)), "Luminosity:");
    for (const Case& c : cases) {
        Click(kRollBasic, IDC_BP_LUMINOSITY_ON);
        // The Basic label is read before messages are pumped, so the click itself has to change
        // it; the Maps label may wait for the reload.
        EXPECT_EQ(TextOf(Item(kRollBasic, IDC_BP_LUMINOSITY_ON)), c.basic);
        PumpMessages(); // the block's change message reloads the Maps rows
        EXPECT_EQ(TextOf(Item(kRollMaps, IDC_MP_LUMINOSITY_ON)), c.maps);
    }
}

TEST_F(EditorTest, ANewTimeReloadsTheSameTimeDoesNothing) {
    OpenAll();
    // Written behind the dialog's back: only a reload shows it.
    mtl->pblock->SetValueQuietly(pb_self_illum_amount, 0, 0.6f);
    // With the colour switched off the amount field becomes visible, so a reload turns hidden into
    // 60, the stored 0.6 as a percentage.
    mtl->pblock->SetValueQuietly(pb_luminosity_color_on, 0, 0);
    // The same time must return early: the field still reads hidden although the block has already
    // changed.
    dlg->SetTime(dlg->curTime);
    EXPECT_EQ(State(kRollBasic, IDC_BP_LUMINOSITY_EDIT), "hidden");
    dlg->SetTime(dlg->curTime + GetTicksPerFrame());
    EXPECT_EQ(State(kRollBasic, IDC_BP_LUMINOSITY_EDIT), "60");
}

TEST_F(EditorTest, AChangeMessageReloadsAtTheNextPaintOnce) {
    Open();
    mtl->SetIOR(2.5f, 0);
    // The change only marks the dialog as out of date; the paint does the reloading and sets valid
    // back to 1. Several changes before one paint therefore cost one reload.
    EXPECT_EQ(dlg->valid, 0);
    EXPECT_EQ(State(kRollBasic, IDC_BP_IOR_EDIT), "1.55") << "not before the paint";
    PumpMessages();
    EXPECT_EQ(dlg->valid, 1);
    EXPECT_EQ(State(kRollBasic, IDC_BP_IOR_EDIT), "2.5");
    // Without a change message a paint reloads nothing.
    mtl->pblock->SetValueQuietly(pb_ior, 0, 3.0f);
    // Even with the material's own validity emptied, the paint must go by the dialog's flag, which
    // is still 1, so 3.0 does not appear.
    mtl->ivalid.SetEmpty();
    InvalidateRect(Window(kRollBasic), nullptr, FALSE);
    PumpMessages();
    EXPECT_EQ(State(kRollBasic, IDC_BP_IOR_EDIT), "2.5");
}

TEST_F(EditorTest, SetThingShowsAnotherMaterial) {
    Open();
    RayMtl* other = NewRayMtl();
    Listener keep;
    // Holds a reference to the second material for as long as the dialog shows it.
    keep.ReplaceReference(0, other);
    MakeDistinctive(other);
    dlg->SetThing(other);
    EXPECT_EQ(dlg->GetThing(), other);
    // The link runs both ways, so the switch must set it on the new material and clear it on the
    // old one; a leftover pointer would send the old material's changes to a dialog that no longer
    // shows it.
    EXPECT_EQ(other->paramDlg, dlg);
    EXPECT_EQ(mtl->paramDlg, nullptr);
    EXPECT_EQ(State(kRollBasic, IDC_BP_DIFFUSE_SWATCH), "CC591A");
    EXPECT_EQ(State(kRollBasic, IDC_BP_IOR_EDIT), "1.8");
    // The dialog returns to mtl before the reference is dropped, so it does not point at other
    // when the test lets go of it.
    dlg->SetThing(mtl);
    keep.DeleteAllRefsFromMe();
}

} // namespace
