// The host's interface colours and its 3-D frame.
#pragma once

#include <windows.h>
#include "host/hostapi.h"
#include "host/point.h"

// The colours of the host's dialogs. Numbers 0 to COLOR_MENUBAR are the Windows system colour
// indices (COLOR_BTNFACE, COLOR_BTNSHADOW, ...), so that a dialog drawn with them follows the
// desktop; any other number answers the host's highlight colour of pressed-in check buttons.
class HOSTAPI ColorManager {
public:
    COLORREF GetColor(int id) const;
};

HOSTAPI ColorManager* GetColorManager();

// Colours of the viewports, in 0..1: selection 0, camera body 30, camera cone 31, camera target
// line 36; numbers the host does not define answer grey.
HOSTAPI Point3 GetUIColor(int which);

// The viewport colours of lights, by the number GetUIColor takes.
enum : int {
    COLOR_SELECTION = 0,
    COLOR_LIGHT_OBJ = 35,
    COLOR_TARGET_LINE = 36,
    COLOR_HOTSPOT = 37,
    COLOR_FALLOFF = 38,
    COLOR_START_RANGE = 39, // far attenuation
    COLOR_END_RANGE = 40,
    COLOR_START_RANGE1 = 48, // near attenuation
    COLOR_END_RANGE1 = 49,
    COLOR_DECAY_RADIUS = 73,
};

// Draws a frame of white and shadow lines around rect: sunken when in is TRUE (shadow on top
// and left, white on bottom and right), raised otherwise. The DC's pen is left as it was.
HOSTAPI void WhiteRect3D(HDC hdc, RECT rect, BOOL in);
