// Placing a light with the mouse: one procedure for every light, which makes an omni, spot or
// rectangle area light, free or targeted, from a click, a drag and a move.
#pragma once

#include "host/createcb.h"

class OLight;

class OLightCreateCallBack : public CreateMouseCallBack {
public:
    int proc(ViewExp* view, int msg, int point, int flags, IPoint2 m, Matrix3& mat) override;

    OLight* light = nullptr; // the light being created
    IPoint2 startScreen;     // of the first press
    Point3 startPoint;       // on the construction plane, snapped

private:
    void Press(ViewExp* view, int msg, IPoint2 m, Matrix3& mat);
    void Drag(ViewExp* view, int msg, int flags, IPoint2 m, Matrix3& mat);
    void Move(ViewExp* view, IPoint2 m);
};
