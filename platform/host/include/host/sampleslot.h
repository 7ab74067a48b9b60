// The material editor's sample slot: the small picture of a material on a sphere or a cube that
// the editor keeps for each material it shows. It belongs to the host program (the editor and
// the host's own programs render with it); plug-ins only see the shade contexts it hands their
// materials.
//
// A render lights the material with the editor's two lights in front of its checker background,
// calling the material as the editor does before a render (Update, then Validity) and then as
// the host's renderer does for every sample (Shade with a host shade context). It runs at once,
// on the calling thread: in the host that is the user-interface thread, as for every editor
// render, so materials shade it from one thread only.
//
// The scene, in world space (Z up):
//   camera   at (0, -kCameraDistance, 0) looking along +Y; screen right is +X, screen up +Z. The
//            ray through the slot position (px, py) (pixels from the top-left corner) runs
//            along (sx, 1, sz) with sx = (2 px / size - 1) kHalfWidth and
//            sz = (1 - 2 py / size) kHalfWidth (a perspective view).
//   sphere   radius 1 at the origin; UVW: u goes once round the Z axis, 0.5 facing the camera
//            and growing to the right (the seam is at the back), v = 0.5 + asin(z) / pi from the
//            bottom pole (0) to the top (1), w = 0.
//   cube     half size kCubeHalfSize at the origin, turned by kCubeYaw about Z, then tilted by
//            kCubeTilt about X so that its top shows; UVW: each face maps its own square to
//            [0, 1] x [0, 1], upright as seen from outside, w = 0. FaceNumber() names the face:
//            0 -X, 1 +X, 2 -Y, 3 +Y, 4 -Z, 5 +Z (object axes).
//   lights   the editor's two lights (kEditorLights): omni lights without shadows or falloff;
//            a light answers no light where the normal faces away from it (N.L <= 0), else its
//            colour, the direction to it, N.L and N.L as the diffuse coefficient.
//   ambient  kEditorAmbient.
//   back     a checker of kChecksAcross squares across the slot, colours kCheckLight and
//            kCheckDark, the top-left square light (GetBGColor answers it, opaque); the
//            environment seen along any other ray (RenderGlobalContext::EvalGlobalEnvironMap,
//            without an environment map) is a checker of the same two colours round the scene,
//            in squares of kEnvironmentCheckDegrees of longitude and latitude.
//   context  the host's own class id, InMtlEditor() TRUE and a render context with inMtlEdit
//            set; CurTime() the render's time; P(), Normal(), V() in world space, PObj() in the
//            object's, and conversions to camera and object space; ScreenCoord() the pixel,
//            ScreenUV() the sub-sample's place as a fraction of the slot; index of refraction 1.
//            Every sample starts afresh, whatever the one before changed.
//
// Each pixel takes kSubSamples rays at fixed places of a rotated grid (kSubSampleOffsets). A ray
// that meets the object is shaded at the near side (backFace FALSE, the normal the outward
// one); where that answers a transparency above 0, the far side is shaded too (backFace TRUE,
// the normal turned towards the viewer) and shows through. A ray's colour is
// out.c + out.t x (what lies behind), the background behind everything; the pixel is the mean,
// clamped to [0, 1]. A pixel where the material wrote a colour or transparency that is not
// finite is marked kNonFiniteMark and counted. A material that throws leaves the slot blank
// (the background alone) and the reason in the result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "host/color.h"
#include "host/interval.h"
#include "host/point.h"

class Mtl;

enum class SampleGeometry { Sphere, Cube };

// One light of the editor.
struct SampleLight {
    float position[3];
    float color[3];
};

// What a render answers.
struct SampleResult {
    bool rendered = false;   // false: nothing was shaded (see message); the slot is blank
    int nonFinitePixels = 0; // pixels marked kNonFiniteMark
    std::string message;     // why the render failed, naming the material's class; empty otherwise
    Interval validity;       // the material's Update and Validity at the render's time
};

// The members are exported one by one, so that the constants stay plain inline constants.
class SampleSlot {
public:
    static constexpr int kDefaultSize = 96;
    static constexpr int kMaxSize = 2048;
    static constexpr float kCameraDistance = 4.0f;
    static constexpr float kHalfWidth = 0.3f; // half the slot's width on the plane at distance 1
    static constexpr float kCubeHalfSize = 0.55f;
    static constexpr float kCubeYaw = 30.0f;  // degrees
    static constexpr float kCubeTilt = 25.0f; // degrees
    static constexpr int kChecksAcross = 8;
    static constexpr float kEnvironmentCheckDegrees = 22.5f;
    static constexpr float kCheckLight = 0.62f;
    static constexpr float kCheckDark = 0.32f;
    static constexpr float kEditorAmbient = 0.1f;
    static constexpr SampleLight kEditorLights[2] = {
        {{-3.0f, -4.0f, 3.0f}, {1.0f, 1.0f, 1.0f}}, // key light: upper left, in front
        {{4.0f, -3.0f, -2.0f}, {0.4f, 0.4f, 0.4f}}, // fill light: lower right, in front
    };
    static constexpr int kSubSamples = 4;
    // Places within a pixel, from its top-left corner, in pixels.
    static constexpr float kSubSampleOffsets[kSubSamples][2] = {
        {0.375f, 0.125f}, {0.875f, 0.375f}, {0.625f, 0.875f}, {0.125f, 0.625f}};
    // A pixel of the bitmap as 0xAARRGGBB.
    static constexpr uint32_t kNonFiniteMark = 0xffff00ff;

    // A slot of size x size pixels (1 .. kMaxSize; other sizes are taken as the nearest of
    // those), blank.
    HOSTAPI explicit SampleSlot(int size = kDefaultSize);

    void SetGeometry(SampleGeometry g) { geometry_ = g; }
    SampleGeometry Geometry() const { return geometry_; }
    int Size() const { return size_; }

    // Renders mtl at time t into the slot's bitmap.
    HOSTAPI SampleResult Render(Mtl* mtl, TimeValue t = 0);

    // The bitmap: size x size pixels, top row first, each 0xAARRGGBB (alpha 255), which is the
    // byte order blue, green, red, alpha of a 32-bit device-independent bitmap.
    const std::vector<uint32_t>& Pixels() const { return pixels_; }
    uint32_t Pixel(int x, int y) const { return pixels_[size_t(y) * size_t(size_) + size_t(x)]; }
    // How many of the pixel's sub-samples met the object (0 .. kSubSamples).
    int Coverage(int x, int y) const { return coverage_[size_t(y) * size_t(size_) + size_t(x)]; }
    // The mean output colour that the material wrote at the near side of the object within the
    // pixel, before anything showed through it; black where the object is missing.
    Color ObjectColor(int x, int y) const { return objectColor_[size_t(y) * size_t(size_) + size_t(x)]; }
    // The background colour behind pixel (x, y).
    HOSTAPI static Color Background(int size, int x, int y);

    // Writes the bitmap as a 32-bit BMP file; false when the file cannot be written.
    HOSTAPI bool SaveBMP(const char* path) const;

private:
    void Clear();
    int size_;
    SampleGeometry geometry_ = SampleGeometry::Sphere;
    std::vector<uint32_t> pixels_;
    std::vector<int> coverage_;
    std::vector<Color> objectColor_;
};
