// ViewExp: one viewport as objects see it while they are drawn, picked, measured or created: its
// graphics window, its construction plane (the plane on which the mouse places new objects) and
// its scale.
#pragma once

#include <windows.h>
#include "host/gfx.h"
#include "host/matrix3.h"
#include "host/point.h"

class INode;

class ViewExp {
public:
    virtual ~ViewExp() = default;

    virtual GraphicsWindow* getGW() = 0;

    // The point of the construction plane under screen point in (plane coordinates), snapped as
    // the user's snap settings say; out is the screen point of the snapped point. plane2d and
    // flags ask for other planes and modes that the light never uses (none, 0).
    virtual Point3 SnapPoint(IPoint2& in, IPoint2& out, Matrix3* plane2d = nullptr, DWORD flags = 0) = 0;
    // Shows where SnapPoint would snap in to, without taking a point.
    virtual void SnapPreview(IPoint2& in, IPoint2& out, Matrix3* plane2d = nullptr, DWORD flags = 0) = 0;
    // Construction plane to world.
    virtual void GetConstructionTM(Matrix3& tm) = 0;

    // The user's size of objects that keep their size on screen (icons), 1 by default.
    virtual float NonScalingObjectSize() = 0;
    // The width of the viewport in world units at a world point (at its depth in a perspective
    // view; everywhere the same in an orthographic one).
    virtual float GetVPWorldWidth(const Point3& wPoint) = 0;
    // The part of the window that needs drawing again.
    virtual RECT GetDamageRect() = 0;
    // The node of the latest pick in this view: the one a pick mode's Pick takes.
    virtual INode* GetClosestHit() { return closestHit_; }

private:
    friend class PickModeHost;
    INode* closestHit_ = nullptr;
};
