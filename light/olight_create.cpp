// The creation procedure. A press places the light; a drag makes it a rectangle area light of
// the dragged size (a square with Ctrl), a drag back within two pixels an omni light again; after
// the release, moving away gives the light a target at the mouse (an omni light becomes a spot),
// moving back frees it again. Every write is made at time 0 through the light's setters, so that
// the accessors keep the light in step and the viewport shows the current choice.
#include "olight_create.h"

#include <cmath>
#include "host/interface.h"
#include "host/node.h"
#include "host/viewexp.h"
#include "olight.h"
#include "owner_node.h"
#include "resource.h"
#include "support/module.h"

namespace {

// Moves of no more than this many pixels count as staying in place.
constexpr int kClickTolerance = 2;
// A target closer to the light than this part of the view's width counts as none.
constexpr float kTargetLimit = 0.01f;

OLightCreateCallBack theCreateCallBack;
// Shared by every creation, set before use.
IPoint2 releaseScreen; // the latest drag event
Point3 centre;         // of the light on the construction plane after the drag
Interface* hostInterface = nullptr;

int ScreenDistance(IPoint2 a, IPoint2 b) {
    float dx = float(a.x - b.x), dy = float(a.y - b.y);
    return int(std::sqrt(dx * dx + dy * dy));
}

Point3 Snap(ViewExp* view, IPoint2 m) {
    IPoint2 out;
    return view->SnapPoint(m, out, nullptr, 0);
}

void Prompt(int id) { hostInterface->ReplacePrompt(GetString(id)); }

} // namespace

CreateMouseCallBack* OLight::GetCreateMouseCallBack() {
    theCreateCallBack.light = this;
    return &theCreateCallBack;
}

int OLightCreateCallBack::proc(ViewExp* view, int msg, int point, int flags, IPoint2 m, Matrix3& mat) {
    if (!hostInterface) hostInterface = GetCOREInterface();
    switch (msg) {
    case MOUSE_ABORT:
        return CREATE_ABORT;
    case MOUSE_FREEMOVE: {
        IPoint2 out;
        view->SnapPreview(m, out, nullptr, 0);
        Prompt(IDS_PROMPT_START);
        return CREATE_CONTINUE;
    }
    case MOUSE_POINT:
    case MOUSE_MOVE:
        break;
    default:
        return CREATE_CONTINUE;
    }
    if (!light || !view) return CREATE_CONTINUE;
    switch (point) {
    case 0:
        Press(view, msg, m, mat);
        return CREATE_CONTINUE;
    case 1:
        Drag(view, msg, flags, m, mat);
        return CREATE_CONTINUE;
    case 2:
        Move(view, m);
        return msg == MOUSE_POINT ? CREATE_STOP : CREATE_CONTINUE;
    default:
        return CREATE_CONTINUE;
    }
}

void OLightCreateCallBack::Press(ViewExp* view, int msg, IPoint2 m, Matrix3& mat) {
    mat.IdentityMatrix();
    startScreen = m;
    startPoint = Snap(view, m);
    mat.SetTrans(startPoint);
    if (msg == MOUSE_POINT) Prompt(IDS_PROMPT_PRESSED);
}

void OLightCreateCallBack::Drag(ViewExp* view, int msg, int flags, IPoint2 m, Matrix3& mat) {
    releaseScreen = m;
    Point3 p1 = Snap(view, m);
    const bool square = (flags & MOUSE_CTRL) != 0;
    centre = square ? startPoint : (startPoint + p1) / 2.0f;
    Point3 extent = p1 - startPoint;
    extent = Point3(std::fabs(extent.x), std::fabs(extent.y), std::fabs(extent.z));
    float side = 2.0f * extent[extent.MaxComponent()];
    if (side > 0.0f && ScreenDistance(startScreen, m) > kClickTolerance) {
        if (light->GetLightType(0) != light_rect_area) {
            light->SetLightType(light_rect_area, 0);
            Prompt(IDS_PROMPT_AREA_DRAG);
        }
        // With Ctrl a square about the press whose half side is the larger extent, else the
        // rectangle the two points span.
        Point3 size = square ? Point3(side, side, side) : Point3(extent.x, extent.y, extent.y);
        mat.SetTrans(centre);
        light->SetXScale(size.x, 0);
        light->SetYScale(size.y, 0);
        light->SetZScale(size.z, 0);
    } else if (light->GetLightType(0) != light_omni) {
        // Back within the tolerance: an omni light at the press, or at the last drag's centre.
        light->SetLightType(light_omni, 0);
        Prompt(IDS_PROMPT_OMNI_DRAG);
    }
    if (msg == MOUSE_POINT)
        Prompt(light->GetLightType(0) == light_rect_area ? IDS_PROMPT_AREA_RELEASED
                                                         : IDS_PROMPT_POINT_RELEASED);
}

void OLightCreateCallBack::Move(ViewExp* view, IPoint2 m) {
    Point3 p = Snap(view, m);
    Matrix3 plane;
    view->GetConstructionTM(plane);
    float limit = kTargetLimit * view->GetVPWorldWidth(plane.PointTransform(centre));
    INode* node = nullptr;
    FindOwnerNode(light, node);
    Interval unkept = FOREVER;
    if (ScreenDistance(releaseScreen, m) > kClickTolerance && Length(p - centre) > limit) {
        if (light->GetLightType(0) == light_omni) {
            light->SetLightType(light_spot, 0);
            Prompt(IDS_PROMPT_SPOT_MOVE);
        }
        if (light->GetLightType(0) == light_rect_area) Prompt(IDS_PROMPT_TARGET_AREA_MOVE);
        if (!light->GetTargetOn(0, unkept)) light->SetTargetOn(TRUE, 0);
    } else {
        if (light->GetTargetOn(0, unkept)) {
            // A light set free keeps the distance of its last target.
            float d = light->GetTargetDist(nullptr, 0, unkept);
            light->SetTargetOn(FALSE, 0);
            light->SetTargetDistance(d, 0);
        }
        if (light->GetLightType(0) == light_spot) {
            light->SetLightType(light_omni, 0);
            Prompt(IDS_PROMPT_OMNI_MOVE);
        }
        if (light->GetLightType(0) == light_rect_area) Prompt(IDS_PROMPT_FREE_AREA_MOVE);
    }
    if (node && node->GetTarget()) {
        Matrix3 tm;
        tm.SetTrans(p);
        hostInterface->SetNodeTMRelConstPlane(node->GetTarget(), tm);
    }
}
