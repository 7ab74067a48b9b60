// The host's interface colours and its 3-D frame.
#include "host/uicolors.h"

namespace {

// The face of a pressed-in check button where no other highlight is asked for.
constexpr COLORREF kCheckHighlight = RGB(255, 208, 0);

struct UIColor {
    int which;
    Point3 color;
};
// The viewport colours the host defines.
const UIColor kUIColors[] = {
    {0, {1.0f, 1.0f, 1.0f}},    // selection
    {30, {0.34f, 0.6f, 0.76f}}, // camera body
    {31, {0.5f, 0.5f, 0.5f}},   // camera cone corners
    {36, {0.34f, 0.6f, 0.76f}}, // camera target line
    {35, {1.0f, 0.9f, 0.4f}},   // light object
    {37, {0.9f, 0.9f, 0.6f}},   // hotspot
    {38, {0.6f, 0.6f, 0.3f}},   // falloff
    {39, {0.8f, 0.55f, 0.2f}},  // far attenuation start
    {40, {0.55f, 0.35f, 0.1f}}, // far attenuation end
    {48, {0.25f, 0.45f, 0.8f}}, // near attenuation start
    {49, {0.45f, 0.65f, 1.0f}}, // near attenuation end
    {73, {0.85f, 0.4f, 0.3f}},  // decay radius
};

} // namespace

COLORREF ColorManager::GetColor(int id) const {
    if (id >= 0 && id <= COLOR_MENUBAR) return GetSysColor(id);
    return kCheckHighlight;
}

ColorManager* GetColorManager() {
    static ColorManager manager;
    return &manager;
}

Point3 GetUIColor(int which) {
    for (const UIColor& c : kUIColors)
        if (c.which == which) return c.color;
    return {0.5f, 0.5f, 0.5f};
}

void WhiteRect3D(HDC hdc, RECT rect, BOOL in) {
    HPEN white = static_cast<HPEN>(GetStockObject(WHITE_PEN));
    HPEN shadow = CreatePen(PS_SOLID, 0, GetSysColor(COLOR_BTNSHADOW));
    HPEN topLeft = in ? shadow : white, bottomRight = in ? white : shadow;
    int r = rect.right - 1, b = rect.bottom - 1;
    HGDIOBJ old = SelectObject(hdc, topLeft);
    MoveToEx(hdc, rect.left, b, nullptr);
    LineTo(hdc, rect.left, rect.top);
    LineTo(hdc, r, rect.top);
    SelectObject(hdc, bottomRight);
    LineTo(hdc, r, b);
    LineTo(hdc, rect.left, b);
    SelectObject(hdc, old);
    DeleteObject(shadow);
}
