// Automatic cube environments: six square views of the scene around an object, rendered while the
// host prepares a material-editor render (the host's renderers trace no rays) and looked up later
// along a reflection or refraction direction. The face layout, the view set-up, the allocation of
// the faces and the lookup are shared by the basic and the advanced material; CubeMap is the
// advanced material's single cube.
#pragma once

#include "host/bitmap.h"
#include "host/color.h"
#include "host/matrix3.h"
#include "host/point.h"
#include "host/rendermaps.h"

class ShadeContext;
class Texmap;

inline constexpr int kCubeFaceCount = 6;
inline constexpr int kCubeFaceSize = 100;
inline constexpr float kCubeFov = 1.5707964f;
inline constexpr float kCubeHither = 0.001f;
inline constexpr float kCubeYon = 1e30f;
inline constexpr float kCubeNearRange = 0.0f;
inline constexpr float kCubeFarRange = 500.0f;
inline constexpr float kCubeEditorGrey = 0.2f;

// The view orientation of face 0 to 5.
Matrix3 CubeFaceMatrix(int face);
// Face coordinates of a direction whose dominant component is m.
Point2 CubeFaceUV(float a, float b, float m);
// The one pixel of the six faces seen along d; the zero pixel for a missing face or storage and for
// a zero or non-finite direction.
BMM_Color_64 SampleCubeMap(Bitmap* const faces[kCubeFaceCount], const Point3& d);

// Six face bitmaps of size x size, or none: answers 1 when all six exist, else 0 with every face
// freed.
int AllocateCubeFaces(Bitmap* faces[kCubeFaceCount], int size);
void FreeCubeFaces(Bitmap* faces[kCubeFaceCount]);

// The views of one cube: its centre is the prepared node's position at t.
struct CubeViews {
    ViewParams vp;
    SubRendParams srp;
    Point3 centre;
};
CubeViews PrepareCubeViews(TimeValue t, RenderMapsContext& rmc, int size);
// Renders faces 0 to 5 in order; the first face that fails stops the render and answers 0.
int RenderCubeViews(RenderMapsContext& rmc, CubeViews& views, Bitmap* faces[kCubeFaceCount]);

class CubeMap {
public:
    Bitmap* faces[kCubeFaceCount] = {};
    Texmap* builtEnv = nullptr; // the environment map of the last build; none when freed
    int faceSize = kCubeFaceSize;
    int nodeId = 0; // the node the cube was first built for

    CubeMap() = default;
    CubeMap(const CubeMap&) = delete;
    CubeMap& operator=(const CubeMap&) = delete;
    ~CubeMap() { Free(); }

    int Allocate(int size);
    void Free();

    // Builds or refreshes the cube kept in cache for an editor render; answers 0 when a face
    // render failed.
    static int Build(TimeValue t, RenderMapsContext& rmc, CubeMap*& cache);
    // The cube's colour along the view of sc.
    static Color Lookup(ShadeContext& sc, const CubeMap* cube);
};
