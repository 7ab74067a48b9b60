// What each shaded shader tells the photon pass about its surface (GetSurfaceProps): the fields
// its surface-property mask names, and nothing else.
#include "fixtures.h"
#include "shaders/ghost.h"
#include "shaders/glow_worm.h"
#include "shaders/lambert.h"
#include "shaders/oren_nayar.h"
#include "shaders/velvet.h"
#include "tests/shaders/expect_color.h"

namespace {

// No expected value in these tests has a 9 in it, so a field that still reads 9 was never written
// by the shader.
const Color kUntouched(9.0f, 9.0f, 9.0f);
const Color kBlack(0.0f, 0.0f, 0.0f);

// The shader's return value beside the packet it was handed, so a test can check both what was
// told and what was left alone.
struct Props {
    ULONG answer;
    OtPhotonShadePacket photon;
};

class SurfacePropsTest : public SceneTest {
protected:
    // Asks the material's current shader, so a test chooses one with Use and sets its parameters
    // first. RenderBegin runs on every call, ahead of the packet, so that values changed since the
    // last call count.
    Props Ask() {
        mtl.RenderBegin(0, 0);
        OtShadePacket p(*sc, &mtl);
        mtl.PreparePacket(p, 0);
        Props r;
        // Filled before the question: a black default could not be told from a shader that wrote
        // black.
        r.photon.diffuse = r.photon.reflect = r.photon.transmit = kUntouched;
        r.photon.ior = 9.0f;
        r.answer = mtl.BaseShader()->GetSurfaceProps(p, r.photon);
        return r;
    }
};

TEST_F(SurfacePropsTest, DiffuseShadersTellKdTimesCsOnly) {
    struct Case {
        ClassDesc2* desc;
        ParamID kd;
    };
    // With Kd 0.5, Cs (0.5, 0.25, 1) gives the diffuse (0.25, 0.125, 0.5).
    for (const Case& c : {Case{GetLambertDesc(), lmb_Kd}, Case{GetGlowWormDesc(), gw_Kd}}) {
        SCOPED_TRACE(c.desc->ClassName());
        Use(c.desc);
        Block()->SetValue(c.kd, 0, 0.5f);
        mtl.cs = Color(0.5f, 0.25f, 1.0f);
        Props r = Ask();
        EXPECT_EQ(r.answer, 0u);
        ExpectColor(Color(0.25f, 0.125f, 0.5f), r.photon.diffuse, "diffuse");
        ExpectColor(kUntouched, r.photon.reflect, "reflection");
        ExpectColor(kUntouched, r.photon.transmit, "transmission");
        EXPECT_EQ(r.photon.ior, 9.0f);
    }
}

TEST_F(SurfacePropsTest, GhostTellsNothing) {
    Use(GetGhostDesc());
    Props r = Ask();
    EXPECT_EQ(r.answer, ULONG(PHOTON_ABSORBED));
    ExpectColor(kUntouched, r.photon.diffuse, "diffuse");
    ExpectColor(kUntouched, r.photon.reflect, "reflection");
    ExpectColor(kUntouched, r.photon.transmit, "transmission");
}

TEST_F(SurfacePropsTest, OrenNayarTellsAllFour) {
    Use(GetOrenNayarDesc());
    Block()->SetValue(on_Kd, 0, 0.5f);
    Block()->SetValue(on_Kr, 0, 0.5f);
    Block()->SetValue(on_reflect_color, 0, Color(1.0f, 0.5f, 0.0f));
    Block()->SetValue(on_ior_amount, 0, 1.33f);
    mtl.cs = Color(0.5f, 0.25f, 1.0f);
    // The transmission is 1 - Os, here (0.25, 0.5, 0.75); with unequal channels, a shader that
    // told Os itself would fail on red and blue.
    mtl.os = Color(0.75f, 0.5f, 0.25f);
    Props r = Ask();
    EXPECT_EQ(r.answer, 0u);
    ExpectColor(Color(0.25f, 0.125f, 0.5f), r.photon.diffuse, "diffuse");
    ExpectColor(Color(0.5f, 0.25f, 0.0f), r.photon.reflect, "reflection");
    ExpectColor(Color(0.25f, 0.5f, 0.75f), r.photon.transmit, "transmission Tx");
    EXPECT_FLOAT_EQ(r.photon.ior, 1.33f);
}

// Locked to the sheen, the reflection is reflect_color Kr (backscatter R.V^(1/roughness) +
// sin_v^edginess N.R): with backscatter 0.5, linear lobes, R.V 0.28, sin_v 0.6 and N.R 0.8, 0.62 Kr.
TEST_F(SurfacePropsTest, VelvetsReflectionFollowsItsLock) {
    Use(GetVelvetDesc());
    Block()->SetValue(vel_roughness, 0, 1.0f);
    Block()->SetValue(vel_edginess, 0, 1.0f);
    Block()->SetValue(vel_backscatter, 0, 0.5f);
    // A Kd above 1 shows that the diffuse is not clamped: blue comes out as 2.
    Block()->SetValue(vel_Kd, 0, 2.0f);
    Block()->SetValue(vel_ior_amount, 0, 1.2f);
    mtl.cs = Color(0.5f, 0.25f, 1.0f);
    mtl.os = Color(1.0f, 0.5f, 1.0f);
    struct Case {
        const char* what;
        int lock;
        float kr;
        Color reflect, told;
    };
    // The locked case is 0.5 x 0.28 + 0.6 x 0.8 = 0.62, times Kr 0.5 = 0.31, times the colour. The
    // last two expect black, not the untouched 9, so the shader must write the field even when
    // nothing reflects. The last has Kr 1 and a red of 1, yet its mean (1 - 1 + 0) / 3 = 0 turns
    // the reflection off.
    const Case cases[] = {
        {"unlocked", 0, 0.5f, Color(1.0f, 0.5f, 0.0f), Color(0.5f, 0.25f, 0.0f)},
        {"locked", 1, 0.5f, Color(1.0f, 0.5f, 0.0f), Color(0.31f, 0.155f, 0.0f)},
        {"no reflection", 1, 0.0f, Color(1.0f, 0.5f, 0.0f), kBlack},
        {"a reflect colour of mean 0", 0, 1.0f, Color(1.0f, -1.0f, 0.0f), kBlack},
    };
    // The parameter block keeps its values between cases, so each case sets all three that vary.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Block()->SetValue(vel_lock_reflect_to_sheen, 0, c.lock);
        Block()->SetValue(vel_Kr, 0, c.kr);
        Block()->SetValue(vel_reflect_color, 0, c.reflect);
        Props r = Ask();
        EXPECT_EQ(r.answer, 0u);
        ExpectColor(Color(1.0f, 0.5f, 2.0f), r.photon.diffuse, "diffuse");
        ExpectColor(c.told, r.photon.reflect, "reflection", 1e-6f);
        ExpectColor(Color(0.0f, 0.5f, 0.0f), r.photon.transmit, "transmission Tx");
        EXPECT_FLOAT_EQ(r.photon.ior, 1.2f);
    }
}

} // namespace
