// The curve samples of the render record: the light's five curve caches, when a curve is sampled
// again, and what a record gets under each curve's conditions.
#include <string>
#include "host/curvectl.h"
#include "render_fixture.h"

namespace {

// A curve of its own shape (x squared) that counts its evaluations.
class CountingCurve : public ICurve {
public:
    int GetNumPts() override { return 2; }
    CurvePoint GetPoint(TimeValue, int, Interval*) override { return CurvePoint(); }
    void SetPoint(TimeValue, int, CurvePoint*) override {}
    int Insert(CurvePoint&) override { return 0; }
    void Delete(int) override {}
    float GetValue(TimeValue t, float x, Interval&, BOOL) override {
        ++evaluations;
        return x * x + float(t) * 0.001f;
    }
    void SetPenProperty(COLORREF, int, int) override {}
    void GetPenProperty(COLORREF&, int&, int&) override {}
    int evaluations = 0;
};

TEST(CurveSampleCaches, SampleOnceAndAgainOnlyForAnotherCountCurveOrExpiry) {
    CountingCurve curve, other;
    CurveSampleCache cache;
    EXPECT_EQ(cache.Update(0, &curve, 5), 2);
    EXPECT_EQ(curve.evaluations, 5);
    ASSERT_NE(cache.samples, nullptr);
    EXPECT_EQ(cache.count, 5u);
    const float expected[] = {0.0f, 0.0625f, 0.25f, 0.5625f, 1.0f};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(cache.samples[i], expected[i]) << i;
    float* array = cache.samples;
    // Still good, for any time: the curve's own animation does not expire the samples.
    EXPECT_EQ(cache.Update(900, &curve, 5), 1);
    EXPECT_EQ(curve.evaluations, 5);
    EXPECT_EQ(cache.samples, array);
    // Another curve is sampled, into the same array.
    EXPECT_EQ(cache.Update(0, &other, 5), 2);
    EXPECT_EQ(other.evaluations, 5);
    EXPECT_EQ(cache.samples, array);
    EXPECT_EQ(cache.curve, &other);
    // Marked out of date by the light's change handling.
    cache.validity = NEVER;
    EXPECT_EQ(cache.Update(160, &other, 5), 2);
    EXPECT_FLOAT_EQ(cache.samples[4], 1.16f);
    // A new count makes a new array.
    EXPECT_EQ(cache.Update(0, &other, 3), 2);
    EXPECT_EQ(cache.count, 3u);
    EXPECT_EQ(cache.samples[1], 0.25f);
    // No curve: nothing kept.
    EXPECT_EQ(cache.Update(0, nullptr, 3), 0);
    EXPECT_EQ(cache.samples, nullptr);
    EXPECT_EQ(cache.count, 0u);
    // One sample lies at x = 0.
    EXPECT_EQ(cache.Update(0, &curve, 1), 2);
    EXPECT_EQ(cache.samples[0], 0.0f);
}

// One of the record's five curves: how to switch it on, its curve reference and its fields.
struct CurveCase {
    const char* name;
    int ref;
    CurveCache cache;
    void (*enable)(OLight&);
    float* (*buffer)(const OsAreaLight&);
    long (*count)(const OsAreaLight&);
};
const CurveCase kCurves[] = {
    {"focus", ref_focus_curve, cache_focus,
     [](OLight& l) {
         l.SetFocusOn(TRUE, 0);
         l.Block(blk_focus)->SetValue(fo_focus_type, 0, 2);
     },
     [](const OsAreaLight& r) { return r.focusCurveBuf; },
     [](const OsAreaLight& r) { return long(r.focusCurveCount); }},
    {"attenuation", ref_atten_curve, cache_atten,
     [](OLight& l) {
         l.Block(blk_atten)->SetValue(at_atten_on, 0, 1);
         l.Block(blk_atten)->SetValue(at_atten_type, 0, 2);
     },
     [](const OsAreaLight& r) { return r.attenCurveBuf; },
     [](const OsAreaLight& r) { return long(r.attenCurveCount); }},
    {"diffuse", ref_diffuse_curve, cache_diffuse,
     [](OLight& l) { l.Block(blk_surfaces)->SetValue(sf_diffuse_curve_on, 0, 1); },
     [](const OsAreaLight& r) { return r.diffuseCurveBuf; },
     [](const OsAreaLight& r) { return long(r.diffuseCurveCount); }},
    {"photon focus", ref_photon_focus_curve, cache_photon_focus,
     [](OLight& l) {
         l.SetPhotonFocusOn(TRUE, 0);
         l.Block(blk_common_photon)->SetValue(cp_photon_focus_type, 0, 2);
     },
     [](const OsAreaLight& r) { return r.photonFocusCurveBuf; },
     [](const OsAreaLight& r) { return long(r.photonFocusCurveCount); }},
    {"shadow focus", ref_shadow_focus_curve, cache_shadow_focus,
     [](OLight& l) {
         l.Block(blk_shadow)->SetValue(sh_focus_on, 0, 1);
         l.Block(blk_shadow)->SetValue(sh_focus_type, 0, 2);
     },
     [](const OsAreaLight& r) { return r.ShadowFocusCurveBuf(); },
     [](const OsAreaLight& r) { return r.ShadowFocusCurveBufSize(); }},
};

class LightCurveTest : public LightRenderTest {
protected:
    // A record whose curve fields hold a marker, so that a field left as it was shows.
    OsAreaLight* FillOverMarker() {
        OsAreaLight* record = management->GetLumaServer()->CreateAreaLight();
        record->SetFocusCurveBuf(&marker, 1);
        record->SetAttenCurveBuf(&marker, 1);
        record->SetDiffuseCurveBuf(&marker, 1);
        record->SetPhotonFocusCurveBuf(&marker, 1);
        record->SetShadowFocusCurveBuf(&marker, 1);
        light->UpdateOstrelAreaLight(0, record);
        return record;
    }
    // A curve control whose first curve rises from 0 to 1.
    ICurveCtl* Ramp() {
        ICurveCtl* ctl = NewCurveControl();
        ctl->Preset(2);
        return ctl;
    }
    float marker = -1.0f;
};

TEST_F(LightCurveTest, ACurveFieldIsWrittenOnlyUnderItsConditionsWithAFirstCurve) {
    for (const CurveCase& c : kCurves) {
        SCOPED_TRACE(c.name);
        // A curve, but its conditions do not hold.
        light->ReplaceReference(c.ref, Ramp());
        OsAreaLight* off = FillOverMarker();
        EXPECT_EQ(c.buffer(*off), &marker);
        // The conditions hold, but there is no curve control, or one without curves.
        c.enable(*light);
        light->ReplaceReference(c.ref, nullptr);
        EXPECT_EQ(c.buffer(*FillOverMarker()), &marker);
        ICurveCtl* empty = NewCurveControl();
        empty->SetNumCurves(0);
        light->ReplaceReference(c.ref, empty);
        EXPECT_EQ(c.buffer(*FillOverMarker()), &marker);
        // Both: the cache's samples of the first curve.
        ICurveCtl* ramp = Ramp();
        light->ReplaceReference(c.ref, ramp);
        OsAreaLight* on = FillOverMarker();
        ASSERT_NE(c.buffer(*on), &marker);
        EXPECT_EQ(c.buffer(*on), light->curveCaches[c.cache].samples);
        EXPECT_EQ(c.count(*on), 8192);
        ICurve* curve = ramp->GetControlCurve(0);
        for (int i : {0, 1, 2048, 4095, 8190, 8191}) {
            Interval iv = FOREVER;
            EXPECT_EQ(c.buffer(*on)[i], curve->GetValue(0, float(i) / 8191.0f, iv)) << i;
        }
        EXPECT_EQ(c.buffer(*on)[8191], 1.0f);
    }
}

TEST_F(LightCurveTest, CurvesAreSampledAgainOnlyWhenTheyChange) {
    kCurves[0].enable(*light);
    ICurveCtl* ramp = Ramp();
    light->SetFocusCurveCtl(ramp);
    CurveSampleCache& cache = light->curveCaches[cache_focus];
    OsAreaLight* first = Fill();
    float* array = first->focusCurveBuf;
    EXPECT_EQ(array[4096], 4096.0f / 8191.0f);
    // Nothing changed: the same array, still valid.
    EXPECT_EQ(Fill()->focusCurveBuf, array);
    EXPECT_TRUE(cache.validity.InInterval(0));
    // An edit of the curve, as its control reports it, samples again in place.
    ICurve* curve = ramp->GetControlCurve(0);
    CurvePoint end = curve->GetPoint(0, 1);
    end.p.y = 0.5f;
    curve->SetPoint(0, 1, &end);
    EXPECT_EQ(Fill()->focusCurveBuf[8191], 1.0f); // unreported: the old samples
    ramp->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    EXPECT_FALSE(cache.validity.InInterval(0));
    OsAreaLight* edited = Fill();
    EXPECT_EQ(edited->focusCurveBuf, array);
    EXPECT_EQ(edited->focusCurveBuf[8191], 0.5f);
    // Another control in the reference: its curve's samples.
    ICurveCtl* flat = NewCurveControl();
    flat->Preset(0);
    light->SetFocusCurveCtl(flat);
    EXPECT_FALSE(cache.validity.InInterval(0));
    EXPECT_EQ(Fill()->focusCurveBuf[8191], 0.0f);
    EXPECT_EQ(cache.curve, flat->GetControlCurve(0));
}

} // namespace
