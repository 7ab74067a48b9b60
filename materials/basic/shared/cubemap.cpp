/*
 * Renders the surroundings of a point into six square bitmaps and reads back a colour for a
 * direction. Build decides whether the cached cube still fits the environment map, then prepares
 * the views, makes the bitmaps and renders them; Lookup later turns a sample's view into a world
 * direction and fetches one pixel. The rotations in CubeFaceMatrix and the face choice and signs
 * in SampleCubeMap describe one layout, so they must change together.
 */
#include "materials/basic/shared/cubemap.h"
#include <algorithm>
#include <cmath>
#include "common/mathconst.h"
#include "host/node.h"
#include "host/shadectx.h"

// Face 1 takes the default branch and keeps the identity, the view that SampleCubeMap pairs with
// directions dominated by negative z.
Matrix3 CubeFaceMatrix(int face) {
    Matrix3 m;
    m.IdentityMatrix();
    switch (face) {
    case 0:
        m.RotateX(-kPi);
        break;
    case 2:
        m.RotateX(-kHalfPi);
        m.RotateY(-kHalfPi);
        break;
    case 3:
        m.RotateX(-kHalfPi);
        m.RotateY(kHalfPi);
        break;
    case 4:
        m.RotateX(-kHalfPi);
        m.RotateY(kPi);
        break;
    case 5:
        m.RotateX(-kHalfPi);
        break;
    default:
        break;
    }
    return m;
}

// SampleCubeMap passes m negative, so both quotients lie in -1 to 1 with their signs flipped
// before they move to 0 to 1: a = 1, b = 0, m = -2 gives (0.25, 0.5).
Point2 CubeFaceUV(float a, float b, float m) { return Point2((a / m + 1.0f) * 0.5f, (b / m + 1.0f) * 0.5f); }

namespace {
float Frac(float s) { return s - std::floor(s); }

// Column or row of a face coordinate, which lies in [0, 1] on its face: 1 wraps to 0.
int PixelIndex(float s, int size) { return int(Frac(s) * float(size)); }
} // namespace

BMM_Color_64 SampleCubeMap(Bitmap* const faces[kCubeFaceCount], const Point3& d) {
    BMM_Color_64 pixel;
    // Infinite components or a zero vector could turn the face coordinates into NaN, so both leave
    // before a face is chosen.
    if (!std::isfinite(d.x) || !std::isfinite(d.y) || !std::isfinite(d.z)) return pixel;
    if (d.x == 0.0f && d.y == 0.0f && d.z == 0.0f) return pixel;
    float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    int face;
    Point2 uv;
    // Ties go to x, then to y. The direction (2, 1, 0) picks face 3 with uv (0.25, 0.5), which on
    // a 100-pixel face is column 25, row 50.
    if (ax >= ay && ax >= az) {
        if (d.x < 0.0f) {
            face = 2;
            uv = CubeFaceUV(-d.y, -d.z, d.x);
        } else {
            face = 3;
            uv = CubeFaceUV(d.y, -d.z, -d.x);
        }
    } else if (ay >= ax && ay >= az) {
        if (d.y <= 0.0f) {
            face = 4;
            uv = CubeFaceUV(d.x, -d.z, d.y);
        } else {
            face = 5;
            uv = CubeFaceUV(-d.x, -d.z, -d.y);
        }
    } else {
        if (d.z < 0.0f) {
            face = 1;
            uv = CubeFaceUV(-d.x, -d.y, d.z);
        } else {
            face = 0;
            uv = CubeFaceUV(-d.x, d.y, -d.z);
        }
    }
    Bitmap* bm = faces[face];
    if (!bm || !bm->Storage()) return pixel;
    BitmapStorage* s = bm->Storage();
    s->GetPixels(PixelIndex(uv.x, s->Width()), PixelIndex(1.0f - uv.y, s->Height()), 1, &pixel);
    return pixel;
}

void FreeCubeFaces(Bitmap* faces[kCubeFaceCount]) {
    for (int i = 0; i < kCubeFaceCount; ++i) {
        if (faces[i]) faces[i]->DeleteThis();
        faces[i] = nullptr;
    }
}

int AllocateCubeFaces(Bitmap* faces[kCubeFaceCount], int size) {
    // A complete set is kept whatever its size; a caller that wants another size has to free the
    // faces first.
    if (std::all_of(faces, faces + kCubeFaceCount, [](Bitmap* b) { return b != nullptr; })) return 1;
    FreeCubeFaces(faces);
    BitmapInfo bi;
    bi.SetName("");
    bi.SetWidth(WORD(size));
    bi.SetHeight(WORD(size));
    bi.SetType(BMM_TRUE_64);
    for (int i = 0; i < kCubeFaceCount; ++i) {
        faces[i] = TheManager->Create(&bi);
        if (!faces[i]) {
            // A partial set would have later builds render into missing faces.
            FreeCubeFaces(faces);
            return 0;
        }
    }
    return 1;
}

CubeViews PrepareCubeViews(TimeValue t, RenderMapsContext& rmc, int size) {
    CubeViews v;
    INode* node = rmc.GetNode();
    v.centre = node ? node->GetNodeTM(t).GetTrans() : Point3::Origin;
    v.vp.projType = PROJ_PERSPECTIVE;
    v.vp.hither = kCubeHither;
    v.vp.yon = kCubeYon;
    v.vp.fov = kCubeFov;
    v.vp.nearRange = kCubeNearRange;
    v.vp.farRange = kCubeFarRange;
    // The host's parameters are fetched before the overrides below, which would otherwise be lost.
    rmc.GetSubRendParams(v.srp);
    v.srp.rendType = RENDTYPE_NORMAL;
    v.srp.fieldRender = FALSE;
    v.srp.doingMirror = FALSE;
    v.srp.doEnvMap = TRUE;
    v.srp.devWidth = size;
    v.srp.devHeight = size;
    v.srp.devAspect = 1.0f;
    v.srp.xorg = 0;
    v.srp.yorg = 0;
    v.srp.xmin = 0;
    v.srp.xmax = size;
    v.srp.ymin = 0;
    v.srp.ymax = size;
    return v;
}

int RenderCubeViews(RenderMapsContext& rmc, CubeViews& views, Bitmap* faces[kCubeFaceCount]) {
    RenderGlobalContext* g = rmc.GetGlobalContext();
    bool editor = g && g->inMtlEdit;
    if (editor) SetCursor(LoadCursor(nullptr, IDC_WAIT));
    int ok = 1;
    for (int i = 0; i < kCubeFaceCount && ok; ++i) {
        views.vp.affineTM = CubeFaceMatrix(i);
        // The translation acts before the rotation, so the cube's centre becomes the eye point of
        // each view.
        views.vp.affineTM.PreTranslate(-views.centre);
        ok = rmc.Render(faces[i], views.vp, views.srp);
    }
    if (editor) SetCursor(LoadCursor(nullptr, IDC_ARROW));
    return ok;
}

int CubeMap::Allocate(int size) {
    faceSize = size;
    return AllocateCubeFaces(faces, size);
}

void CubeMap::Free() {
    FreeCubeFaces(faces);
    builtEnv = nullptr;
}

int CubeMap::Build(TimeValue t, RenderMapsContext& rmc, CubeMap*& cache) {
    RenderGlobalContext* g = rmc.GetGlobalContext();
    if (g && g->inMtlEdit && !g->envMap) {
        if (cache) cache->Free();
        return 1;
    }
    if (cache && g && cache->builtEnv == g->envMap) return 1;
    CubeViews views = PrepareCubeViews(t, rmc, kCubeFaceSize);
    if (!cache) {
        cache = new CubeMap;
        cache->nodeId = rmc.NodeRenderID();
    }
    if (cache->Allocate(kCubeFaceSize) && !RenderCubeViews(rmc, views, cache->faces)) {
        // Free also clears builtEnv, so a later call with an environment map renders again instead
        // of taking the failed cube as current.
        cache->Free();
        return 0;
    }
    if (g) cache->builtEnv = g->envMap;
    return 1;
}

Color CubeMap::Lookup(ShadeContext& sc, const CubeMap* cube) {
    RenderGlobalContext* g = sc.globContext;
    if (g && g->inMtlEdit && !g->envMap) return Color(kCubeEditorGrey, kCubeEditorGrey, kCubeEditorGrey);
    if (!cube) return Color(0.0f, 0.0f, 0.0f);
    // The faces are oriented along the world axes, so the view vector has to be in world space
    // too.
    BMM_Color_64 p = SampleCubeMap(cube->faces, sc.VectorTo(sc.V(), REF_WORLD));
    return Color(float(p.r) / 65535.0f, float(p.g) / 65535.0f, float(p.b) / 65535.0f);
}
