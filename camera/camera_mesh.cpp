// The built-in body mesh of the camera and the module-wide cache.
#include "camera_mesh.h"

#include <cmath>
#include "common/mathconst.h"
#include "ocam.h"
#include "ocam_file.h"

namespace {

struct MeshCache {
    Mesh mesh;
    bool filled = false;
};

MeshCache& Cache() {
    static MeshCache cache;
    return cache;
}

// The box body, in inches: 200 and 250 millimetres either side of the axis, 800 deep behind it.
constexpr float kBodyHalfWidth = 7.874016f;
constexpr float kBodyHalfHeight = 9.842525f;
constexpr float kBodyDepth = 31.496059f;
// The lens: a hexagon on the body's front and a wider one ahead of it.
constexpr float kMountRadius = 3.46f;
constexpr float kFrontRadius = 7.7281f;
constexpr float kFrontZ = -13.2166f;
// The reels: ten-sided, their rims either side of the axis; the first spans z from kReelZ[0] to
// kReelZ[1], the second from kReelZ[1] to kReelZ[2].
constexpr float kReelRimX = 3.917378f;
constexpr float kReelYLow = 10.150015f;
constexpr float kReelYHigh = 26.758104f;
constexpr float kReelZ[3] = {-1.7147f, 15.748f, 33.210815f};
constexpr int kReelSides = 10;

enum : int { kBox = 0, kMount = 8, kFront = 14, kReel1 = 20, kReel2 = 40, kNumVerts = 60, kNumFaces = 60 };

// A ten-sided rim in the plane x: its extremes along z are vertices, those along y lie between.
void ReelRim(Mesh& mesh, int first, float x, float zLow, float zHigh) {
    const float yCentre = (kReelYLow + kReelYHigh) * 0.5f;
    const float zCentre = (zLow + zHigh) * 0.5f;
    const float yHalf = (kReelYHigh - kReelYLow) * 0.5f / std::sin(DegToRad(72.0f));
    const float zHalf = (zHigh - zLow) * 0.5f;
    for (int k = 0; k < kReelSides; ++k) {
        float a = kTwoPi * float(k) / float(kReelSides);
        mesh.setVert(first + k, Point3(x, yCentre + yHalf * std::sin(a), zCentre + zHalf * std::cos(a)));
    }
}

void Hexagon(Mesh& mesh, int first, float radius, float z) {
    for (int k = 0; k < 6; ++k) {
        float a = kTwoPi * float(k) / 6.0f;
        mesh.setVert(first + k, Point3(radius * std::cos(a), radius * std::sin(a), z));
    }
}

class FaceWriter {
public:
    explicit FaceWriter(Mesh& mesh) : mesh(mesh) {}
    void Single(int a, int b, int c, int ab, int bc, int ca, DWORD group = 0) {
        Face& f = mesh.faces[size_t(next++)];
        f.setVerts(a, b, c);
        f.setEdgeVisFlags(ab, bc, ca);
        f.setSmGroup(group);
    }
    // The quad a b c d as two faces split along a-c, whose outline is visible.
    void QuadPair(int a, int b, int c, int d, DWORD group = 0) {
        Single(a, b, c, 1, 1, 0, group);
        Single(a, c, d, 0, 1, 1, group);
    }
    // Side k of the reel whose rims start at rimA and rimA + kReelSides.
    void ReelSide(int rimA, int k) {
        int k1 = (k + 1) % kReelSides, rimB = rimA + kReelSides;
        QuadPair(rimA + k, rimA + k1, rimB + k1, rimB + k, 1);
    }

private:
    Mesh& mesh;
    int next = 0;
};

} // namespace

void BuildBuiltInCameraMesh(Mesh& mesh) {
    mesh.setNumVerts(kNumVerts);
    mesh.setNumFaces(kNumFaces);
    const float x = kBodyHalfWidth, y = kBodyHalfHeight, z = kBodyDepth;
    const Point3 box[8] = {{-x, -y, 0.0f}, {x, -y, 0.0f}, {x, y, 0.0f}, {-x, y, 0.0f},
                           {-x, -y, z},    {x, -y, z},    {x, y, z},    {-x, y, z}};
    for (int i = 0; i < 8; ++i)
        mesh.setVert(kBox + i, box[i]);
    Hexagon(mesh, kMount, kMountRadius, 0.0f);
    Hexagon(mesh, kFront, kFrontRadius, kFrontZ);
    ReelRim(mesh, kReel1, kReelRimX, kReelZ[0], kReelZ[1]);
    ReelRim(mesh, kReel1 + kReelSides, -kReelRimX, kReelZ[0], kReelZ[1]);
    ReelRim(mesh, kReel2, kReelRimX, kReelZ[1], kReelZ[2]);
    ReelRim(mesh, kReel2 + kReelSides, -kReelRimX, kReelZ[1], kReelZ[2]);

    FaceWriter faces(mesh);
    // 1. Seven single faces: the lens barrel from the mount to the front rim, and the mount.
    for (int k = 0; k < 6; ++k)
        faces.Single(kMount + k, kFront + k, kFront + (k + 1) % 6, 1, 1, 0);
    faces.Single(kMount, kMount + 4, kMount + 2, 0, 0, 0);
    // 2. Five quad pairs: the body's back, top, bottom and sides.
    faces.QuadPair(4, 5, 6, 7);
    faces.QuadPair(3, 7, 6, 2);
    faces.QuadPair(0, 1, 5, 4);
    faces.QuadPair(1, 2, 6, 5);
    faces.QuadPair(0, 4, 7, 3);
    // 3. Two single faces: the body's front, which carries the lens.
    faces.Single(0, 3, 2, 1, 1, 0);
    faces.Single(0, 2, 1, 0, 1, 1);
    // 4. and 5. Nine quad pairs around the first reel, and the two faces of its last side.
    for (int k = 0; k < kReelSides; ++k)
        faces.ReelSide(kReel1, k);
    // 6. Nine quad pairs around the second reel.
    for (int k = 0; k < kReelSides - 1; ++k)
        faces.ReelSide(kReel2, k);
    // 7. Three closing faces: the second reel's last side and the lens front.
    faces.ReelSide(kReel2, kReelSides - 1);
    faces.Single(kFront, kFront + 4, kFront + 2, 0, 0, 0);
}

void FinishCameraMesh(Mesh& mesh) {
    mesh.buildNormals();
    mesh.buildBoundingBox();
    mesh.EnableEdgeList(1);
}

void BuildDefaultCameraMesh(OCam* camera) {
    if (OCamFileLoad(camera, true)) return;
    BuildBuiltInCameraMesh(camera->mesh);
    FinishCameraMesh(camera->mesh);
    CacheCameraMesh(camera->mesh);
}

void CacheCameraMesh(const Mesh& mesh) {
    Cache().mesh = mesh;
    Cache().filled = true;
}

bool CameraMeshCached() { return Cache().filled; }
const Mesh& CachedCameraMesh() { return Cache().mesh; }
void ClearCameraMeshCache() { Cache().filled = false; }
