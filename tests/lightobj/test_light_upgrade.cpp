// Lights from older scenes: small scenes of each old layout, written from a light whose data
// record is replaced by the chunks an older light wrote, loaded and upgraded.
#include <cstdio>
#include <functional>
#include <string>
#include "host/curvectl.h"
#include "host/testing/animate.h"
#include "host/testing/blockaccess.h"
#include "host/testing/debug.h"
#include "light/olight_accessors.h"
#include "light/olight_io.h"
#include "light/spectrum.h"
#include "light_fixture.h"
#include "light_scene.h"
#include "support/ostrelengine.h"

namespace {

// Rebuilds the note the upgrade prints when it finds an object in an old holder. The notes are
// compared as whole strings, so the leading newline and the spacing count. The class id parts go
// through int to suit %d, so a part above 0x7fffffff would print as a negative number.
std::string Converting(const char* what, const char* name, SClass_ID super, Class_ID id) {
    char text[256];
    std::snprintf(text, sizeof text, "\nConverting old %s reference: name=%s, sid=%d, cid = (%d, %d)", what,
                  name, int(super), int(id.PartA()), int(id.PartB()));
    return text;
}
// kW1 follows the conversion note when the plugin table or the focus curve holds an object of the
// wrong kind. kW2 follows when a shadow type found in the shadow curve is moved to its proper
// reference, and kW3 when the shadow curve holds neither a curve nor a shadow type.
const char* const kW1 = "\nWarning! Max confused the references";
const char* const kW2 = "\nMax's confused references is fixed!";
const char* const kW3 = "\nWarning! Max confused the references even worse";

// The name in the note is "CurveControl" whatever title the curve was given, so these notes tell
// curves apart only by `what`.
std::string CurveNote(const char* what) {
    return Converting(what, "CurveControl", CURVE_CONTROL_SUPER_CLASS_ID, CURVE_CONTROL_CLASS_ID);
}
std::string HookNote(const char* what) {
    return Converting(what, "OstrelHook", REF_TARGET_CLASS_ID, OSTREL_HOOK_CLASS_ID);
}

ICurveCtl* Curve(const char* title) {
    ICurveCtl* c = NewCurveControl();
    c->SetTitle(title);
    return c;
}

// An empty reference and an object of another class both give "(none)", because dynamic_cast
// yields null for either. A misplaced object then shows as a readable mismatch instead of a crash.
const char* Title(OLight& l, int ref) {
    auto* c = dynamic_cast<ICurveCtl*>(l.GetReference(ref));
    return c ? c->GetTitle() : "(none)";
}

// Reads as many entries as the table really has, so comparing the result with a five-entry vector
// checks the length as well as the values.
std::vector<int> Table(OLight& l, OLightBlockID block, ParamID id) {
    std::vector<int> values;
    IParamBlock2* pb = l.Block(block);
    for (int i = 0; i < pb->Count(id); ++i)
        values.push_back(pb->GetInt(id, 0, i));
    return values;
}

// The expected colour comes from IlluminantDisplayColor, so the cases check which entry and
// temperature the upgrade used, not the colour's own numbers.
Color ColorOf(int entry, float kelvin) {
    Color c;
    EXPECT_TRUE(IlluminantDisplayColor(entry, kelvin, c));
    return c;
}

// Any number below 3 that is not a real version would do: the scene loop compares with it before
// writing a record, and its `version < 3` test then gives these scenes the old block order too.
constexpr int kNoRecord = -100; // the light wrote no chunks at all

// The helpers are public because the scene table's lambdas reach the fixture through a
// LightUpgradeTest reference, and the class TEST_F derives could not use protected members that
// way.
class LightUpgradeTest : public LightTest {
public:
    // The light a scene is made of.
    OLight* Subject() { return light; }
    // The old general block in reference 0, as the oldest scenes held it.
    IParamBlock2* OldBlock() {
        // The block is made on first use and found again by its id afterwards, so several calls in
        // one scene write to the same block. After an upgrade has emptied the reference, the next
        // call makes a fresh one.
        IParamBlock2* old = light->Block(blk_base_old);
        if (old) return old;
        old = CreateParameterBlock2(GetOLightDesc()->GetParamBlockDescByID(blk_base_old), light);
        light->ReplaceReference(ref_base_old, old);
        return old;
    }
    // Takes the old numbering, which differs from the light_ constants: old 3 loads as a spot, 2
    // as a rectangle and 1 as a directional light. It also brings the old block into being, so a
    // scene that calls it has something to convert.
    void OldType(int type) { OldBlock()->SetValue(bo_type_old, 0, type); }
    IParamBlock2* B(OLightBlockID id) { return light->Block(id); }
    // Writes a value as an old scene holds it, past the parameter's accessor (whose type rules
    // would otherwise apply to the light as it stands now).
    void Stored(OLightBlockID id, ParamID p, int v) {
        // The cast holds only for parameters whose accessor derives from OstrelAccessor_Base. The
        // accessor hangs on the parameter's definition, not on the value, so it has to be enabled
        // again before anything else writes this parameter.
        auto* accessor = static_cast<OstrelAccessor_Base*>(B(id)->GetParamDef(p).accessor);
        accessor->Disable();
        B(id)->SetValue(p, 0, v);
        accessor->Enable();
    }
    // The objects made here carry the class id (0x7e570131, 1) and the name "Old Scene Shadows"
    // that the expected notes and checks spell out.
    ShadowType* NewShadowType() { return static_cast<ShadowType*>(classes.shadowDesc.Create(FALSE)); }

protected:
    LightSceneClasses classes;
};

// One row of the table. `prepare` fills a fresh light, `version` and `text` shape the record
// written in place of its data, and `check` sees the light after loading. `notes` must match
// exactly, so an empty list asserts that loading printed nothing.
struct OldScene {
    const char* name;
    int version;      // of the version record; kNoRecord for no chunks
    const char* text; // nullptr: this build's
    std::function<void(LightUpgradeTest&)> prepare;
    std::function<void(OLight&)> check;
    std::vector<std::string> notes; // the debug output, in order
};

TEST_F(LightUpgradeTest, OldScenesComeUpToTheCurrentLayout) {
    // The rows of version 0 and the one without chunks all create the old general block through
    // OldType; the rows of versions 1 to 3 set the current blocks only.
    const std::vector<OldScene> scenes = {
        {"version 2: blocks 1 and 10 change places, nothing else changes",
         2,
         nullptr,
         [](LightUpgradeTest& t) {
             // Both blocks that change places get values of their own, so a load that left them in
             // the old order would show a wrong id or lose a value.
             t.B(blk_area)->SetValue(ar_x_scale, 0, 33.0f);
             t.B(blk_area)->SetValue(ar_adaptive_error_method, 0, 2);
             t.B(blk_common_photon)->SetValue(cp_active_photon_type, 0, 1);
             t.B(blk_base)->SetValue(bp_type, 0, light_disc_area);
         },
         [](OLight& l) {
             EXPECT_EQ(l.loadedVersion, 2);
             // The reference slot, the lookup by id and the block's own id have to agree once the
             // blocks are back in place.
             EXPECT_EQ(l.GetReference(ref_area), l.Block(blk_area));
             EXPECT_EQ(l.Block(blk_area)->ID(), blk_area);
             EXPECT_EQ(l.Block(blk_common_photon)->ID(), blk_common_photon);
             EXPECT_EQ(l.Block(blk_area)->GetFloat(ar_x_scale), 33.0f);
             EXPECT_EQ(l.Block(blk_area)->GetInt(ar_adaptive_error_method), 2);
             EXPECT_EQ(l.Block(blk_common_photon)->GetInt(cp_active_photon_type), 1);
             EXPECT_EQ(l.GetLightType(0), light_disc_area);
         },
         {}},
        {"version 0: old type 3 is a spot, old error method 4 is 1, the old settings move with their keys",
         0,
         nullptr,
         [](LightUpgradeTest& t) {
             t.OldType(3);
             IParamBlock2* old = t.OldBlock();
             old->SetValue(bo_enabled, 0, FALSE);
             old->SetValue(bo_cast_shadows, 0, TRUE);
             old->SetValue(bo_target_distance, 0, 250.0f);
             old->SetValue(bo_exclude_lock, 0, TRUE);
             old->SetValue(bo_color, 0, Color(0.5f, 0.25f, 1.0f));
             // Only the writes between AnimateOn and AnimateOff become keys. Left on, it would
             // turn the plain settings below into animation too.
             AnimateOn();
             old->SetValue(bo_multiplier, 0, 2.0f);
             old->SetValue(bo_multiplier, 100, 4.0f);
             AnimateOff();
             t.B(blk_area)->SetValue(ar_error_method_old, 0, 4);
             t.B(blk_atten)->SetValue(at_decay_mode, 0, decay_off);
             t.B(blk_ies_color)->SetValue(ies_spectra_type, 0, 8);
             t.B(blk_ies_color)->SetValue(ies_spectra_temperature, 0, 2500.0f);
         },
         [](OLight& l) {
             EXPECT_EQ(l.GetLightType(0), light_spot);
             EXPECT_EQ(l.Block(blk_area)->GetInt(ar_adaptive_error_method), 1);
             // The old parameter ends at -1 once its value has moved to the new one.
             EXPECT_EQ(l.Block(blk_area)->GetInt(ar_error_method_old), -1);
             EXPECT_EQ(l.GetReference(ref_base_old), nullptr);
             IParamBlock2* base = l.Block(blk_base);
             EXPECT_EQ(base->GetInt(bp_enabled_on), FALSE);
             EXPECT_EQ(base->GetInt(bp_cast_shadows_on), TRUE);
             EXPECT_EQ(base->GetFloat(bp_target_distance), 250.0f);
             EXPECT_EQ(base->GetInt(bp_exclude_lock_on), TRUE);
             IParamBlock2* color = l.Block(blk_common_color);
             EXPECT_EQ(color->GetColor(cc_color), Color(0.5f, 0.25f, 1.0f));
             // A plain copy of the value at time 0 would read 2 at both times. The controller and
             // the 4 at time 100 show that the animation itself moved.
             EXPECT_NE(color->GetController(cc_multiplier), nullptr);
             EXPECT_EQ(color->GetFloat(cc_multiplier, 0), 2.0f);
             EXPECT_EQ(color->GetFloat(cc_multiplier, 100), 4.0f);
             // Stored as decay_off with the old switch at_decay_on_old untouched, the mode becomes
             // decay_auto. A later row sets that switch and gets decay_on.
             EXPECT_EQ(l.Block(blk_atten)->GetInt(at_decay_mode), decay_auto);
             EXPECT_EQ(l.Block(blk_ies_color)->GetColor(ies_spectrum_color), ColorOf(8, 2500.0f));
         },
         {}},
        {"version 0: a projection type the spot does not allow takes the remembered one",
         0,
         nullptr,
         [](LightUpgradeTest& t) {
             t.OldType(3);
             // The spot type is still only in the old block, so the write has to bypass the
             // accessor, which would judge the 2 by the light's present type. The next line sets
             // the table entry at index light_spot to 1, and the upgrade falls back on that entry.
             t.Stored(blk_common_color, cc_projection_type, 2);
             t.B(blk_common_color)->SetValue(cc_projector_type_defaults, 0, 1, light_spot);
         },
         [](OLight& l) {
             EXPECT_EQ(l.Block(blk_common_color)->GetInt(cc_projection_type), 1);
             EXPECT_EQ(Table(l, blk_common_color, cc_projector_type_defaults),
                       (std::vector<int>{5, 1, 4, 0, 0}));
         },
         {}},
        {"version 0: an allowed projection type stays and is remembered",
         0,
         nullptr,
         [](LightUpgradeTest& t) {
             t.OldType(3);
             t.B(blk_common_color)->SetValue(cc_projection_type, 0, 5);
         },
         [](OLight& l) {
             EXPECT_EQ(l.Block(blk_common_color)->GetInt(cc_projection_type), 5);
             // The untouched table is {5, 0, 4, 0, 0}. The spot's entry, at index 1, takes the 5
             // that was in use.
             EXPECT_EQ(Table(l, blk_common_color, cc_projector_type_defaults),
                       (std::vector<int>{5, 5, 4, 0, 0}));
         },
         {}},
        {"version 0: a directional light keeps falloffs of 500",
         0,
         nullptr,
         [](LightUpgradeTest& t) {
             t.OldType(1);
             // For a directional light the falloff is a beam radius, not an angle, so the limit of
             // 180 that a spot gets must not touch these three values.
             t.B(blk_focus)->SetValue(fo_focus_falloff, 0, 500.0f);
             t.B(blk_common_photon)->SetValue(cp_photon_focus_falloff, 0, 500.0f);
             t.B(blk_shadow)->SetValue(sh_focus_falloff, 0, 500.0f);
         },
         [](OLight& l) {
             EXPECT_EQ(l.GetLightType(0), light_directional);
             EXPECT_EQ(l.Block(blk_focus)->GetFloat(fo_focus_falloff), 500.0f);
             EXPECT_EQ(l.Block(blk_common_photon)->GetFloat(cp_photon_focus_falloff), 500.0f);
             EXPECT_EQ(l.Block(blk_shadow)->GetFloat(sh_focus_falloff), 500.0f);
             // No projection type was set in this scene; 4 is the third entry of the default table
             // {5, 0, 4, 0, 0}.
             EXPECT_EQ(l.Block(blk_common_color)->GetInt(cc_projection_type), 4);
         },
         {}},
        {"version 0: a spot's falloffs of 500 stop at 180",
         0,
         nullptr,
         [](LightUpgradeTest& t) {
             t.OldType(3);
             t.B(blk_focus)->SetValue(fo_focus_falloff, 0, 500.0f);
             t.B(blk_shadow)->SetValue(sh_focus_falloff, 0, 500.0f);
         },
         [](OLight& l) {
             // A spot's falloff is the full cone angle in degrees, hence the stop at 180. The
             // shadow block's own falloff follows the same rule.
             EXPECT_EQ(l.Block(blk_focus)->GetFloat(fo_focus_falloff), 180.0f);
             EXPECT_EQ(l.Block(blk_shadow)->GetFloat(sh_focus_falloff), 180.0f);
         },
         {}},
        {"version 0: the old decay switch on is decay mode ON",
         0,
         nullptr,
         [](LightUpgradeTest& t) {
             t.OldType(0);
             t.B(blk_atten)->SetValue(at_decay_on_old, 0, TRUE);
         },
         [](OLight& l) { EXPECT_EQ(l.Block(blk_atten)->GetInt(at_decay_mode), decay_on); },
         {}},
        {"curves and a shadow type move out of their old holders",
         1,
         nullptr,
         [](LightUpgradeTest& t) {
             // The reference has to be empty first. A shadow type already there keeps its place,
             // and the one in the plugin table would not move in.
             t.Subject()->ReplaceReference(ref_shadow_type, nullptr);
             ShadowType* type = t.NewShadowType();
             t.B(blk_shadow)->Append(sh_plugin, 1, &type);
             // Each curve is titled after its holder, so two curves landing in each other's
             // reference would be noticed.
             t.B(blk_shadow)->SetValue(sh_focus_curve, 0, Curve("shadow"));
             t.B(blk_common_photon)->SetValue(cp_photon_focus_curve, 0, Curve("photon"));
             t.B(blk_focus)->SetValue(fo_focus_curve, 0, Curve("focus"));
             t.B(blk_atten)->SetValue(at_atten_curve, 0, Curve("atten"));
             t.B(blk_surfaces)->SetValue(sf_diffuse_curve, 0, Curve("diffuse"));
         },
         [](OLight& l) {
             ReferenceTarget* type = l.GetReference(ref_shadow_type);
             ASSERT_NE(type, nullptr);
             EXPECT_EQ(type->ClassID(), Class_ID(0x7e570131, 1));
             EXPECT_STREQ(Title(l, ref_focus_curve), "focus");
             EXPECT_STREQ(Title(l, ref_atten_curve), "atten");
             EXPECT_STREQ(Title(l, ref_diffuse_curve), "diffuse");
             EXPECT_STREQ(Title(l, ref_photon_focus_curve), "photon");
             EXPECT_STREQ(Title(l, ref_shadow_focus_curve), "shadow");
             // The old holders must be empty afterwards, or the light would refer to the same
             // object from two places.
             EXPECT_EQ(l.Block(blk_shadow)->Count(sh_plugin), 0);
             EXPECT_EQ(l.Block(blk_shadow)->GetReferenceTarget(sh_focus_curve), nullptr);
             EXPECT_EQ(l.Block(blk_common_photon)->GetReferenceTarget(cp_photon_focus_curve), nullptr);
             EXPECT_EQ(l.Block(blk_focus)->GetReferenceTarget(fo_focus_curve), nullptr);
             EXPECT_EQ(l.Block(blk_atten)->GetReferenceTarget(at_atten_curve), nullptr);
             EXPECT_EQ(l.Block(blk_surfaces)->GetReferenceTarget(sf_diffuse_curve), nullptr);
         },
         {Converting("shadow gen", "Old Scene Shadows", SHADOW_TYPE_CLASS_ID, Class_ID(0x7e570131, 1)),
          CurveNote("shadow curve"), CurveNote("photon curve"), CurveNote("focus curve"),
          CurveNote("atten curve"), CurveNote("diffuse curve")}},
        {"a shadow type in the shadow focus curve goes where it belongs",
         1,
         nullptr,
         [](LightUpgradeTest& t) {
             t.Subject()->ReplaceReference(ref_shadow_type, nullptr);
             t.B(blk_shadow)->SetValue(sh_focus_curve, 0, t.NewShadowType());
         },
         [](OLight& l) {
             ASSERT_NE(l.GetReference(ref_shadow_type), nullptr);
             EXPECT_EQ(l.GetReference(ref_shadow_type)->ClassID(), Class_ID(0x7e570131, 1));
             // The object in the curve parameter was a shadow type, so it fills the shadow type
             // reference and the curve reference stays empty.
             EXPECT_EQ(l.GetReference(ref_shadow_focus_curve), nullptr);
             EXPECT_EQ(l.Block(blk_shadow)->GetReferenceTarget(sh_focus_curve), nullptr);
         },
         {Converting("shadow curve", "Old Scene Shadows", SHADOW_TYPE_CLASS_ID, Class_ID(0x7e570131, 1)),
          kW2}},
        {"objects of the wrong kind stay out and are let go",
         1,
         nullptr,
         [](LightUpgradeTest& t) {
             t.Subject()->ReplaceReference(ref_shadow_type, nullptr);
             // A hook is neither a shadow type nor a curve. Three of them go into three holders,
             // and each yields a conversion note followed by a warning; the photon, attenuation
             // and diffuse curves stay empty and print nothing.
             ReferenceTarget* stray = NewOstrelHook();
             t.B(blk_shadow)->Append(sh_plugin, 1, &stray);
             t.B(blk_shadow)->SetValue(sh_focus_curve, 0, NewOstrelHook());
             t.B(blk_focus)->SetValue(fo_focus_curve, 0, NewOstrelHook());
         },
         [](OLight& l) {
             EXPECT_EQ(l.GetReference(ref_shadow_type), nullptr);
             EXPECT_EQ(l.GetReference(ref_shadow_focus_curve), nullptr);
             EXPECT_EQ(l.GetReference(ref_focus_curve), nullptr);
             // A refused object is still removed from its old holder, so it does not linger in the
             // upgraded light.
             EXPECT_EQ(l.Block(blk_shadow)->Count(sh_plugin), 0);
             EXPECT_EQ(l.Block(blk_shadow)->GetReferenceTarget(sh_focus_curve), nullptr);
             EXPECT_EQ(l.Block(blk_focus)->GetReferenceTarget(fo_focus_curve), nullptr);
         },
         {HookNote("shadow gen"), kW1, HookNote("shadow curve"), kW3, HookNote("focus curve"), kW1}},
        {"a shadow type already in place keeps its place",
         1,
         nullptr,
         [](LightUpgradeTest& t) {
             t.Subject()->ReplaceReference(ref_shadow_type, t.NewShadowType());
             // With the shadow type reference taken, the plugin table is emptied without looking
             // for a place for its content: the curve is dropped and, as the empty list of notes
             // shows, nothing is printed.
             ReferenceTarget* curve = Curve("stray");
             t.B(blk_shadow)->Append(sh_plugin, 1, &curve);
         },
         [](OLight& l) {
             ASSERT_NE(l.GetReference(ref_shadow_type), nullptr);
             EXPECT_EQ(l.GetReference(ref_shadow_type)->SuperClassID(), SHADOW_TYPE_CLASS_ID);
             EXPECT_EQ(l.Block(blk_shadow)->Count(sh_plugin), 0);
         },
         {}},
        {"another build's version 3: the upgrade runs, changes nothing and refills short tables",
         3,
         "another build",
         [](LightUpgradeTest& t) {
             // The type goes first, because the projection type set below passes through an
             // accessor that applies the rules of the light's present type.
             t.B(blk_base)->SetValue(bp_type, 0, light_spot);
             t.B(blk_focus)->SetValue(fo_focus_falloff, 0, 100.0f);
             t.B(blk_common_color)->SetValue(cc_projection_type, 0, 1);
             t.B(blk_common_color)->SetCount(cc_projector_type_defaults, 3);
             t.B(blk_ies_color)->SetCount(ies_distribution_defaults, 7);
             t.B(blk_ies_color)->SetValue(ies_spectra_type, 0, 0);
         },
         [](OLight& l) {
             EXPECT_EQ(l.loadedVersion, 3);
             EXPECT_EQ(l.GetLightType(0), light_spot);
             EXPECT_EQ(l.Block(blk_focus)->GetFloat(fo_focus_falloff), 100.0f);
             EXPECT_EQ(l.Block(blk_common_color)->GetInt(cc_projection_type), 1);
             // The tables were cut to 3 entries and stretched to 7, and both come back with five,
             // so a table that is too long is refilled as well. The refill uses defaults: the
             // spot's entry is 0 although the projection type in use is 1.
             EXPECT_EQ(Table(l, blk_common_color, cc_projector_type_defaults),
                       (std::vector<int>{5, 0, 4, 0, 0}));
             EXPECT_EQ(Table(l, blk_ies_color, ies_distribution_defaults), (std::vector<int>{0, 0, 0, 0, 0}));
             EXPECT_EQ(l.Block(blk_ies_color)->GetColor(ies_spectrum_color), ColorOf(0, 6500.0f));
         },
         {}},
        {"this build's version 3: no upgrade, short tables stay",
         3,
         nullptr,
         [](LightUpgradeTest& t) {
             t.B(blk_common_color)->SetCount(cc_projector_type_defaults, 3);
             t.B(blk_ies_color)->SetCount(ies_distribution_defaults, 7);
         },
         [](OLight& l) {
             // The odd lengths 3 and 7 are the proof that nothing ran, since the same tables are
             // refilled in the row above, which differs in its version text.
             EXPECT_EQ(l.Block(blk_common_color)->Count(cc_projector_type_defaults), 3);
             EXPECT_EQ(l.Block(blk_ies_color)->Count(ies_distribution_defaults), 7);
         },
         {}},
        {"version 0: an old type of 9 stays, and so does its projection type",
         0,
         nullptr,
         [](LightUpgradeTest& t) {
             t.OldType(9);
             t.Stored(blk_common_color, cc_projection_type, 2);
         },
         [](OLight& l) {
             EXPECT_EQ(l.GetLightType(0), 9);
             EXPECT_EQ(l.Block(blk_common_color)->GetInt(cc_projection_type), 2);
             // Type 9 lies past the end of the five-entry table, so there is no entry to remember
             // its projection type in, and the table keeps its defaults.
             EXPECT_EQ(Table(l, blk_common_color, cc_projector_type_defaults),
                       (std::vector<int>{5, 0, 4, 0, 0}));
         },
         {}},
        {"version 0: an old sphere takes its first projection type",
         0,
         nullptr,
         [](LightUpgradeTest& t) {
             t.OldType(light_sphere);
             t.B(blk_common_color)->SetValue(cc_projection_type, 0, 5);
         },
         [](OLight& l) {
             EXPECT_EQ(l.GetLightType(0), light_sphere);
             // The same 5 that a spot keeps is replaced by 0 for a sphere.
             EXPECT_EQ(l.Block(blk_common_color)->GetInt(cc_projection_type), 0);
             EXPECT_EQ(Table(l, blk_common_color, cc_projector_type_defaults),
                       (std::vector<int>{5, 0, 4, 0, 0}));
         },
         {}},
        {"no chunks at all: version 0",
         kNoRecord,
         nullptr,
         [](LightUpgradeTest& t) { t.OldType(2); },
         [](OLight& l) {
             // The version reads -1 rather than 0, yet the light goes through the version 0 steps:
             // old type 2 becomes a rectangle and the old block is gone.
             EXPECT_EQ(l.loadedVersion, -1);
             EXPECT_EQ(l.GetLightType(0), light_rect_area);
             EXPECT_EQ(l.Block(blk_area)->ID(), blk_area);
             EXPECT_EQ(l.GetReference(ref_base_old), nullptr);
         },
         {}},
    };

    const std::string running = GetOstrelVersionString();
    for (const OldScene& s : scenes) {
        SCOPED_TRACE(s.name);
        // Each scene starts from a new light, so settings from the row before cannot leak in. The
        // last one stays in `light` for the fixture.
        light->DeleteMe();
        light = static_cast<OLight*>(GetOLightDesc()->Create(FALSE));
        s.prepare(*this);
        // Versions below 3 hold blocks 1 and 10 in each other's place, and kNoRecord at -100 falls
        // under this too.
        const bool oldOrder = s.version < 3;
        // A row without text of its own gets the running version string. At version 3 that match
        // is what keeps the upgrade from running.
        const std::vector<uint8_t> data =
            s.version == kNoRecord ? std::vector<uint8_t>{} : LightData(s.text ? s.text : running, s.version);
        // The light is saved as it is now, then its data record is swapped for the old one. With
        // `oldOrder` set, the blocks are arranged the old way as well.
        const std::vector<uint8_t> scene = WithLightData(SaveLightScene(light), data, oldOrder);
        ASSERT_FALSE(scene.empty());
        // Capturing starts only after the scene is prepared and saved, so the notes compared below
        // come from loading and checking alone.
        DebugCapture debug;
        std::string error;
        OLight* loaded = LoadLightScene(scene, &error);
        ASSERT_NE(loaded, nullptr) << error;
        // A failed ASSERT inside `check` leaves only that lambda, so the notes are still compared
        // and the loaded light is still deleted.
        s.check(*loaded);
        EXPECT_EQ(debug.Texts(), s.notes);
        loaded->DeleteMe();
    }
}

// Records, at each change of the general block, whether the block's handler was off.
class GeneralBlockWatch : public ReferenceMaker {
public:
    // ReplaceReference stores the block through SetReference. The member's null initialiser has
    // already run by then, so it does not overwrite the stored pointer.
    explicit GeneralBlockWatch(IParamBlock2* block) { ReplaceReference(0, block); }
    // The reference is dropped here, while this class's SetReference still answers; in the base
    // destructor the override would no longer be reached.
    ~GeneralBlockWatch() override { DeleteAllRefsFromMe(); }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return block; }
    void SetReference(int, RefTargetHandle t) override { block = t; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage m) override {
        // The handler's state is read at the moment of the message, since after the upgrade it
        // would already be back on.
        if (m == REFMSG_CHANGE) handlerOff.push_back(theBaseParamsAccessor.IsDisabled());
        return REF_SUCCEED;
    }
    RefTargetHandle block = nullptr;
    std::vector<bool> handlerOff;
};

TEST_F(LightUpgradeTest, TheGeneralBlocksHandlerStaysOffWhileOldValuesArrive) {
    OldType(3);
    OldBlock()->SetValue(bo_enabled, 0, FALSE);
    // No scene is loaded in this test, so the version that a load would have set is written by
    // hand before the post-load step is run directly.
    light->loadedVersion = 0;
    GeneralBlockWatch watch(B(blk_base));
    OLightVersionRecord record = OLightVersionRecord::Running(0);
    (new OLightPostLoad(light, record))->proc(nullptr);
    EXPECT_EQ(light->GetLightType(0), light_spot);
    // Without this, the loop below would pass even if no change had been seen at all.
    ASSERT_FALSE(watch.handlerOff.empty());
    for (bool off : watch.handlerOff)
        EXPECT_TRUE(off);
    EXPECT_TRUE(theBaseParamsAccessor.IsEnabled());
    // A handler already off before stays off.
    theBaseParamsAccessor.Disable();
    // The first run emptied the old block's reference, so a new block is needed to give the second
    // run something to convert.
    OldBlock();
    (new OLightPostLoad(light, record))->proc(nullptr);
    EXPECT_TRUE(theBaseParamsAccessor.IsDisabled());
    // The handler is a shared object, so it must be on again for the tests that follow.
    theBaseParamsAccessor.Enable();
}

TEST_F(LightUpgradeTest, AnUpgradedLightTakesItsTargetStateFromItsTargetSwitch) {
    for (BOOL on : {TRUE, FALSE}) {
        SCOPED_TRACE(on);
        // Needed on each pass, because the upgrade in the pass before removed the old block.
        OldType(3);
        OldBlock()->SetValue(bo_target_on, 0, on);
        // Starts from the opposite of the expected state, so the check fails if the upgrade leaves
        // it alone: with the switch on it begins at 0 and must end at 1.
        light->targetState = on ? 0 : 1;
        light->loadedVersion = 0;
        (new OLightPostLoad(light, OLightVersionRecord::Running(0)))->proc(nullptr);
        EXPECT_EQ(Int(blk_base, bp_target_on), on);
        EXPECT_EQ(light->targetState, on ? 1 : 0);
    }
}

} // namespace
