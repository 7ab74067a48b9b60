// The light in the viewports: one draw pass over its display items (focus cones, ranges, shape,
// icon and target line) serves display, picking and the bounding boxes, so that what is picked
// and measured is always what is drawn.
#include <cmath>
#include "common/mathconst.h"
#include "host/iparamm2.h"
#include "host/node.h"
#include "host/uicolors.h"
#include "host/viewexp.h"
#include "light_targets.h"
#include "olight.h"
#include "owner_node.h"
#include "resource.h"

namespace {

// Picks in pixels around the point.
constexpr int kPickDistance = 4;
// A host pick flag that the light's draw pass is not to see.
constexpr int kHitFlagNotPassed = 16;
// In a pick, the target line stops short of the target, so that a pick near the target takes the
// target node.
constexpr float kPickedLineLength = 0.9f;
// The icon's size on screen, against the view's width at the light.
constexpr float kIconScreenFraction = 1.0f / 360.0f;
// The limits of the solid pass, also its material's shade limit.
constexpr DWORD kSolidLimits = GW_ILLUM | GW_SPECULAR | GW_Z_BUFFER | GW_TRANSPARENCY | GW_TRANSPARENT_PASS;
constexpr float kSolidSelfIllum = 0.7f;
constexpr float kPercent = 0.01f;

using Getter = float (OLight::*)(TimeValue, Interval&);

// A pair of focus cones: the hotspot drawn first, then the falloff.
struct ConeGroup {
    int group; // display group: its solid and selectable switches and colours
    DisplayCacheItem hotspot, falloff;
    Getter hotspotAngle, falloffAngle;
    int hotspotColor, falloffColor; // colour items of the group
};
const ConeGroup kConeGroups[] = {
    {group_focus, item_focus_hotspot, item_focus_falloff, &OLight::GetFocusHotspot, &OLight::GetFocusFalloff,
     0, 1},
    {group_photon_focus, item_photon_hotspot, item_photon_falloff, &OLight::GetPhotonFocusHotspot,
     &OLight::GetPhotonFocusFalloff, 2, 3},
    {group_shadow_focus, item_shadow_hotspot, item_shadow_falloff, &OLight::GetShadowFocusHotspot,
     &OLight::GetShadowFocusFalloff, 4, 5},
};

// The ranges of a group, drawn in order.
struct RangeItem {
    DisplayCacheItem item;
    Getter range;
    int color; // colour item of the group
};
struct RangeGroup {
    int group;
    int count;
    RangeItem items[2];
};
const RangeGroup kRangeGroups[] = {
    {group_near_atten,
     2,
     {{item_near_start, &OLight::GetAttenNearStart, 1}, {item_near_end, &OLight::GetAttenNearEnd, 0}}},
    {group_far_atten,
     2,
     {{item_far_start, &OLight::GetAttenFarStart, 1}, {item_far_end, &OLight::GetAttenFarEnd, 0}}},
    {group_decay, 1, {{item_decay_start, &OLight::GetDecayStart, 0}}},
};

bool IsAreaType(int type) {
    return type == light_rect_area || type == light_disc_area || type == light_sphere;
}

bool HasTargetPos(INode* node, TimeValue t) {
    Point3 target;
    return GetTargetPos(t, node, target) != FALSE;
}

// Makes a cached item good for its keys; a rebuild keeps the validity of what was read for it
// and of what its builder read.
void MakeCone(OLight& light, TimeValue t, CachedItemMesh& item, float dist, float angle,
              const Interval& read) {
    if (item.IsValid(t, dist, angle)) return;
    Interval built;
    light.BuildConeMesh(built, dist, t, item.mesh, angle);
    item.Store(read & built, dist, angle);
}

void MakeRange(OLight& light, TimeValue t, CachedItemMesh& item, float range, float halfAngle,
               const Interval& read) {
    if (item.IsValid(t, range, halfAngle)) return;
    Interval built;
    light.BuildRangeMesh(built, t, item.mesh, range, halfAngle);
    item.Store(read & built, range, halfAngle);
}

// Enlarges box by everything the draw pass would draw, in the mode's space.
void MeasureBox(OLight& light, LightDrawMode mode, TimeValue t, INode* node, ViewExp* vpt, Box3& box) {
    if (!node) return;
    LightDrawContext dc;
    dc.mode = mode;
    dc.time = t;
    dc.view = vpt;
    dc.node = node;
    dc.box = &box;
    light.DisplayItems(dc);
}

} // namespace

// ---- entry points ----

int OLight::Display(TimeValue t, INode* node, ViewExp* vpt, int flags) {
    // A light's node stays renderable, so that the light takes part in renders.
    if (node && !node->Renderable()) node->SetRenderable(TRUE);
    LightDrawContext dc;
    dc.mode = draw_display;
    dc.time = t;
    dc.view = vpt;
    dc.node = node;
    dc.flags = flags;
    if (node) DisplayItems(dc);
    return 0;
}

int OLight::HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) {
    GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
    if (!gw || !node) return 0;
    const DWORD saved = gw->getRndLimits();
    gw->setRndLimits((saved & ~GW_BACKCULL) | GW_PICK | GW_TWO_SIDED);
    LightDrawContext dc;
    dc.mode = draw_hit_test;
    dc.time = t;
    dc.view = vpt;
    dc.node = node;
    dc.flags = flags & ~kHitFlagNotPassed;
    MakeHitRegion(dc.hitRegion, type, crossing, kPickDistance, p);
    gw->setHitRegion(&dc.hitRegion);
    int result = DisplayItems(dc);
    if (!result) {
        gw->setRndLimits((saved & ~(GW_BACKCULL | GW_ILLUM)) | GW_PICK | GW_TWO_SIDED | GW_WIREFRAME);
        INode* target = node->GetTarget();
        if (type == HITTYPE_POINT && target && (!(flags & HIT_SELONLY) || target->Selected())) {
            gw->clearHitCode();
            result = DrawTargetLine(dc);
            if (result) node->SetTargetNodePair(1);
        }
    }
    gw->setRndLimits(saved);
    return result;
}

void OLight::GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) {
    MeasureBox(*this, draw_local_box, t, node, vpt, box);
}

void OLight::GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) {
    MeasureBox(*this, draw_world_box, t, node, vpt, box);
}

void OLight::GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm, BOOL) {
    if (!displayCache.iconMesh || !displayCache.shapeValid.InInterval(t)) {
        Interval valid;
        UpdateShapeMesh(valid, t);
        displayCache.shapeValid = FOREVER & valid;
    }
    box.Init();
    // A type without an icon deforms nothing.
    if (!displayCache.iconMesh) return;
    box = tm ? displayCache.iconMesh->getBoundingBox() * *tm : displayCache.iconMesh->getBoundingBox();
}

// ---- the draw pass ----

int OLight::DisplayItems(LightDrawContext& dc) {
    const TimeValue t = dc.time;
    const bool picking = dc.mode == draw_hit_test;
    const bool onlySelected = (extDispFlags & EXT_DISP_ONLY_SELECTED) != 0;
    Interval unkept = FOREVER; // reads that no cached item depends on

    dc.transform = dc.node->GetObjectTM(t);
    if (!picking) {
        dc.color = Color(GetUIColor(COLOR_TARGET_LINE));
        DrawTargetLine(dc);
    }
    Interval iv = FOREVER;
    const float dist = GetTargetDist(dc.node, t, iv);

    // The three pairs of focus cones; the cone display of the host shows them all.
    const bool showCones = onlySelected || coneDisplay;
    const bool conesShown[] = {
        (GetFocusOn(t, unkept) || IsProjectorFocusForced(t)) && (GetFocusShowOn(t, unkept) || showCones),
        (GetPhotonFocusOn(t, unkept) || IsPhotonFocusForced(t)) &&
            (GetPhotonFocusShowOn(t, unkept) || showCones),
        GetCastShadowsOn(t, unkept) && (GetShadowFocusOn(t, unkept) || IsShadowFocusForced(t)) &&
            (GetShadowFocusShowOn(t, unkept) || showCones),
    };
    for (int k = 0; k < 3; ++k) {
        const ConeGroup& g = kConeGroups[k];
        if (!conesShown[k] || (picking && !GetDisplaySelectableOn(g.group, t, unkept))) continue;
        CachedItemMesh& falloff = displayCache.items[g.falloff];
        CachedItemMesh& hotspot = displayCache.items[g.hotspot];
        Interval falloffRead = iv, hotspotRead = iv;
        MakeCone(*this, t, falloff, dist, (this->*g.falloffAngle)(t, falloffRead), falloffRead);
        MakeCone(*this, t, hotspot, dist, (this->*g.hotspotAngle)(t, hotspotRead), hotspotRead);
        dc.solid = GetDisplaySolidOn(g.group, 0, unkept);
        GetDisplayColor(dc.color, g.group, g.hotspotColor, t);
        if (int hit = DrawItemMesh(dc, &hotspot.mesh)) return hit;
        GetDisplayColor(dc.color, g.group, g.falloffColor, t);
        if (int hit = DrawItemMesh(dc, &falloff.mesh)) return hit;
    }

    // Ranges open to the light's falloff, or all round.
    Interval iv2 = FOREVER;
    const float halfAngle = GetFocusOn(t, iv2) ? GetFocusFalloff(t, iv2) * DegToRad(1.0f) * 0.5f : kPi;
    const bool attenOn = GetAttenOn(t, unkept);
    const bool rangesShown[] = {
        attenOn && GetAttenNearOn(t, unkept) && (GetAttenNearShowOn(t, unkept) || onlySelected),
        attenOn && GetAttenFarOn(t, unkept) && (GetAttenFarShowOn(t, unkept) || onlySelected),
        GetDecayMode(t, unkept) == decay_on && (GetDecayShowOn(t, unkept) || onlySelected),
    };
    for (int k = 0; k < 3; ++k) {
        const RangeGroup& g = kRangeGroups[k];
        if (!rangesShown[k] || (picking && !GetDisplaySelectableOn(g.group, t, unkept))) continue;
        for (int i = 0; i < g.count; ++i) {
            Interval read = iv2;
            float range = (this->*g.items[i].range)(t, read);
            MakeRange(*this, t, displayCache.items[g.items[i].item], range, halfAngle, read);
        }
        dc.solid = GetDisplaySolidOn(g.group, 0, unkept);
        for (int i = 0; i < g.count; ++i) {
            GetDisplayColor(dc.color, g.group, g.items[i].color, t);
            if (int hit = DrawItemMesh(dc, &displayCache.items[g.items[i].item].mesh)) return hit;
        }
    }

    // The shape and the icon, in the light's own colour.
    if (!displayCache.shapeValid.InInterval(t)) {
        Interval valid;
        UpdateShapeMesh(valid, t);
        displayCache.shapeValid = FOREVER & valid;
    }
    dc.solid = 0;
    if (dc.node->Selected())
        dc.color = Color(GetUIColor(COLOR_SELECTION));
    else if (GetEnabledOn(t, unkept))
        dc.color = Color(GetUIColor(COLOR_LIGHT_OBJ));
    else
        dc.color = Color(0.0f, 0.0f, 0.0f);
    if (IsAreaType(GetLightType(t))) {
        dc.transform = dc.node->GetObjectTM(t);
        if (int hit = DrawItemMesh(dc, &displayCache.shapeMesh)) return hit;
    }
    // A type without an icon (none chosen yet) draws none.
    if (!displayCache.iconMesh) return 0;
    GetIconTM(t, dc.node, dc.view, dc.transform);
    return DrawItemMesh(dc, displayCache.iconMesh);
}

int OLight::DrawItemMesh(LightDrawContext& dc, Mesh* mesh) {
    if (!mesh) return 0;
    if (dc.mode == draw_local_box || dc.mode == draw_world_box) {
        if (!dc.box) return 0;
        // The local box is in object space: what is drawn in another frame (the icon) is taken
        // from that frame into the object's.
        Matrix3 tm = dc.transform;
        if (dc.mode == draw_local_box) tm = tm * Inverse(dc.node->GetObjectTM(dc.time));
        *dc.box += mesh->getBoundingBox() * tm;
        return 0;
    }
    GraphicsWindow* gw = dc.view ? dc.view->getGW() : nullptr;
    if (!gw) return 0;
    const DWORD saved = gw->getRndLimits();
    gw->setTransform(dc.transform);
    Interval unkept = FOREVER;
    const float opacity = GetDisplayViewportOpacity(dc.time, unkept);

    if (dc.mode == draw_hit_test) {
        // A solid item is picked by its faces, with the limits HitTest set.
        if (!dc.solid || opacity <= 0.0f)
            gw->setRndLimits((saved & ~(GW_ILLUM | GW_SPECULAR | GW_TEXTURE | GW_Z_BUFFER)) | GW_WIREFRAME);
        int result = mesh->select(gw, gw->getMaterial(), &dc.hitRegion, dc.flags & HIT_ABORTONHIT, 1);
        gw->setRndLimits(saved);
        return result;
    }

    RECT damage = dc.view->GetDamageRect();
    RECT* rect = (dc.flags & USE_DAMAGE_RECT) ? &damage : nullptr;
    gw->setRndLimits(GW_WIREFRAME | (saved & GW_Z_BUFFER));
    gw->setColor(LINE_COLOR, dc.color.r, dc.color.g, dc.color.b);
    mesh->render(gw, gw->getMaterial(), rect, COMP_ALL, 1);
    // A shaded view also shows solid items as a see-through surface of their colour.
    if (dc.solid && opacity > 0.0f && (saved & GW_ILLUM)) {
        Material material;
        material.Ka = Point3(0.0f, 0.0f, 0.0f);
        material.Kd = dc.color;
        material.shininess = 0.0f;
        material.shinStrength = 0.0f;
        material.opacity = opacity * kPercent;
        material.selfIllum = kSolidSelfIllum;
        material.dblSided = 1;
        material.shadeLimit = kSolidLimits;
        gw->setMaterial(material);
        gw->setRndLimits(saved | kSolidLimits);
        mesh->render(gw, gw->getMaterial(), rect, COMP_ALL, 1);
    }
    gw->setRndLimits(saved);
    return 0;
}

int OLight::DrawTargetLine(LightDrawContext& dc) {
    const TimeValue t = dc.time;
    Interval unkept = FOREVER;
    if (!GetTargetOn(t, unkept)) {
        ShowTargetDistance(TRUE);
        return 0;
    }
    if (!HasTargetPos(dc.node, t)) return 0;
    const Matrix3 tm = dc.node->GetObjectTM(t);
    const float d = GetTargetDist(dc.node, t, unkept);
    Point3 line[2] = {Point3(0.0f, 0.0f, 0.0f),
                      Point3(0.0f, 0.0f, -(dc.mode == draw_hit_test ? kPickedLineLength * d : d))};

    GraphicsWindow* gw = dc.view ? dc.view->getGW() : nullptr;
    switch (dc.mode) {
    case draw_hit_test: {
        if (!gw) return 0;
        const DWORD saved = gw->getRndLimits();
        gw->setTransform(tm);
        gw->setRndLimits(GW_PICK | GW_TWO_SIDED | GW_WIREFRAME);
        gw->clearHitCode();
        gw->polyline(2, line, nullptr, FALSE, nullptr);
        gw->setRndLimits(saved);
        return gw->checkHitCode();
    }
    case draw_local_box:
        if (dc.box) *dc.box += line[0], *dc.box += line[1];
        return 0;
    case draw_world_box:
        if (dc.box) *dc.box += tm.PointTransform(line[0]), *dc.box += tm.PointTransform(line[1]);
        return 0;
    default:
        break;
    }

    // While displayed, target_distance follows the target of the node that shows the light; with
    // several nodes and no one choice the distance is ambiguous.
    INode* owner = nullptr;
    int found = FindOwnerNode(this, owner);
    if (owner && !(found & OWNER_NODE_AMBIGUOUS)) {
        if (HasTargetPos(owner, t)) {
            ShowTargetDistance(TRUE);
            SetTargetDistance(GetTargetDist(owner, t, unkept), t);
        }
    } else {
        ShowTargetDistance(FALSE);
    }
    if (!gw) return 0;
    gw->setTransform(tm);
    if (!dc.node->IsFrozen()) gw->setColor(LINE_COLOR, dc.color.r, dc.color.g, dc.color.b);
    gw->polyline(2, line, nullptr, FALSE, nullptr);
    return 0;
}

void OLight::GetIconTM(TimeValue t, INode* node, ViewExp* vpt, Matrix3& tm) {
    tm = node->GetObjectTM(t);
    tm.NoScale();
    // Without a view the icon stays in icon units.
    float s =
        vpt ? vpt->NonScalingObjectSize() * vpt->GetVPWorldWidth(tm.GetTrans()) * kIconScreenFraction : 1.0f;
    tm.PreScale(Point3(s, s, s));
}

void OLight::ShowTargetDistance(BOOL show) {
    IParamBlock2* pb = Block(blk_base);
    IParamMap2* map = pb ? pb->GetMap(0) : nullptr;
    HWND hwnd = map ? map->GetHWnd() : nullptr;
    if (!hwnd) return;
    for (int id : pb->GetParamDef(bp_target_distance).ctrl_IDs)
        ShowWindow(GetDlgItem(hwnd, id), show ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(hwnd, IDC_DIST_AMBIGUITY), show ? SW_HIDE : SW_SHOW);
}
