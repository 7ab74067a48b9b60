/*
 * Paints a photometric reader's output either as a polar graph over a grid or as a grey image of
 * half the sphere, and picks a starting view. DrawPhotometryPreviewItem sets up an off-screen
 * bitmap and calls PaintPhotometryPreview, which draws the background and then one of the two
 * modes. In image mode the same view rotation is used twice: forwards to turn pixels into
 * directions, and inverted to place the cube edges and axis labels. The two mappings have to stay
 * exact inverses, or the overlay drifts off the image.
 */
#include "photometry_preview.h"

#include <cmath>
#include <vector>
#include "common/mathconst.h"
#include "gdi_scoped.h"
#include "photometry_parser.h"

namespace {

// Grey of an intensity factor: factor x 255, truncated, clamped to 0..255 (nothing for NaN).
uint32_t Grey(float factor) {
    const float scaled = factor * 255.0f;
    // Clamping comes before the cast because converting an out-of-range float to an integer is
    // undefined. A factor of 0.5 scales to 127.5 and gives 127 in all three channels.
    const uint32_t g = scaled >= 255.0f ? 255u : scaled > 0.0f ? uint32_t(scaled) : 0u;
    return g << 16 | g << 8 | g;
}

// The centre and the radius of the polar grid and graph: half the width less 1.
struct PolarFrame {
    // The radius follows the width alone: an area 101 wide starting at 0 has its centre at 50 and
    // a radius of 49.5.
    int cx, cy;
    float radius;
    explicit PolarFrame(const RECT& area)
        : cx(int(area.left + area.right) / 2), cy(int(area.top + area.bottom) / 2),
          radius(float(area.right - area.left) / 2.0f - 1.0f) {}
};

void DrawGrid(HDC dc, const RECT& area, bool withReader) {
    const PolarFrame frame(area);
    ScopedPen pen(dc, PS_SOLID, 1, withReader ? RGB(128, 128, 128) : RGB(150, 150, 150));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    for (int k = 0; k < 8; ++k) {
        const float a = DegToRad(45.0f * float(k));
        MoveToEx(dc, frame.cx, frame.cy, nullptr);
        // Sine drives x and cosine drives y, so spoke 0 points straight down, as y grows downwards
        // on the device context.
        LineTo(dc, frame.cx + int(std::lround(std::sin(a) * frame.radius)),
               frame.cy + int(std::lround(std::cos(a) * frame.radius)));
    }
    for (int k = 0; k <= 4; ++k)
        Circle(dc, frame.cx, frame.cy, int(std::lround(frame.radius * float(k) / 4.0f)));
    SelectObject(dc, oldBrush);
}

// Where a direction of the light's space appears in the image (w x h inside the border, whose
// origin is at left, top): u across (below 1 on the image), t down.
struct ImagePlace {
    float u, t;
};
// Inverse of the pixel mapping in RenderIntensityImage. atan2 covers -pi to pi, and negative
// results are moved up by 2, so the hidden half gets u from 1 upwards. For example, q = (0, 1, 0)
// lands at u 0.5, t 0.5, the middle of the image, while (0, -1, 0) gives u 1.5 and is off it.
// Clamping q.z stops rounding just past 1 from turning acos into NaN.
ImagePlace PlaceOf(const Point3& dir, const Matrix3& back) {
    const Point3 q = VectorTransform(back, dir.Normalize());
    float u = std::atan2(q.y, q.x) * kInvPi;
    if (u < 0.0f) u += 2.0f;
    return {u, std::acos(std::fmax(-1.0f, std::fmin(1.0f, q.z))) * kInvPi};
}

struct ImageFrame {
    int left, top, w, h;
    POINT At(const ImagePlace& p) const {
        return {left + LONG(float(w) * p.u) + 1, top + LONG(float(h) * p.t) + 1};
    }
};

// The twelve edges of the cube (+-1, +-1, +-1), sampled every 0.1: edges along X red, along Y
// green, along Z blue. Consecutive samples that both lie on the image are joined.
void DrawCubeEdges(HDC dc, const ImageFrame& frame, const Matrix3& back) {
    const COLORREF colours[3] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    for (int axis = 0; axis < 3; ++axis) {
        ScopedPen pen(dc, PS_SOLID, 1, colours[axis]);
        // The two bits of corner choose the signs of the other two coordinates, giving the four
        // parallel edges along this axis.
        for (int corner = 0; corner < 4; ++corner) {
            Point3 p;
            p[(axis + 1) % 3] = corner & 1 ? 1.0f : -1.0f;
            p[(axis + 2) % 3] = corner & 2 ? 1.0f : -1.0f;
            bool previousShown = false;
            for (int step = 0; step <= 20; ++step) {
                p[axis] = -1.0f + 0.1f * float(step);
                const ImagePlace place = PlaceOf(p, back);
                const bool shown = place.u < 1.0f;
                if (shown) {
                    const POINT at = frame.At(place);
                    if (previousShown) {
                        LineTo(dc, at.x, at.y);
                    } else {
                        // Restarting here avoids a line right across the image when an edge leaves
                        // one side and returns at the other. LineTo omits its end point and
                        // MoveToEx draws nothing, so the pixel is set to keep a lone sample
                        // visible.
                        MoveToEx(dc, at.x, at.y, nullptr);
                        SetPixel(dc, at.x, at.y, colours[axis]);
                    }
                }
                previousShown = shown;
            }
        }
    }
}

// "X+" to "Z-" at the place of their axis direction; directions near a pole of the image sit at
// the middle of its top or bottom edge.
void DrawAxisLabels(HDC dc, const ImageFrame& frame, const Matrix3& back) {
    static const struct {
        Point3 dir;
        const char* text;
    } labels[] = {{{1, 0, 0}, "X+"},  {{-1, 0, 0}, "X-"}, {{0, 1, 0}, "Y+"},
                  {{0, -1, 0}, "Y-"}, {{0, 0, 1}, "Z+"},  {{0, 0, -1}, "Z-"}};
    HFONT font = CreateFontA(10, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, "arial");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetTextColor(dc, RGB(128, 128, 0));
    SetTextAlign(dc, TA_CENTER | TA_BASELINE);
    for (const auto& label : labels) {
        const ImagePlace place = PlaceOf(label.dir, back);
        POINT at;
        // Within 9 degrees of a pole (0.05 of 180) the azimuth is unstable or meaningless, so u is
        // ignored and the label is centred.
        if (place.t > 0.95f || place.t < 0.05f) {
            at = {frame.left + frame.w / 2 + 1,
                  frame.top + LONG(float(frame.h) * (place.t > 0.95f ? 0.95f : 0.05f)) + 1};
        } else if (place.u < 1.0f) {
            at = frame.At(place);
        } else {
            continue;
        }
        TextOutA(dc, at.x, at.y + 4, label.text, 2);
    }
    // The font must be deselected before it can be deleted.
    SelectObject(dc, oldFont);
    DeleteObject(font);
}

void DrawImage(HDC dc, const RECT& area, const PhotometryPreview& preview) {
    const ImageFrame frame{int(area.left), int(area.top), int(area.right - area.left) - 2,
                           int(area.bottom - area.top) - 2};
    // Keeps a negative size from becoming a huge size_t in the allocation below.
    if (frame.w <= 0 || frame.h <= 0) return;
    std::vector<uint32_t> pixels(size_t(frame.w) * size_t(frame.h));
    RenderIntensityImage(*preview.reader, preview, frame.w, frame.h, pixels.data());
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = frame.w;
    info.bmiHeader.biHeight = -frame.h; // rows top down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(dc, frame.left + 1, frame.top + 1, frame.w, frame.h, 0, 0, frame.w, frame.h, pixels.data(),
                  &info, DIB_RGB_COLORS, SRCCOPY);

    // Inverse of a rotation: its transpose.
    const Matrix3 view = PreviewViewRotation(float(preview.hAngle), float(preview.vAngle));
    Matrix3 back;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            back[i][j] = view[j][i];
    DrawCubeEdges(dc, frame, back);
    DrawAxisLabels(dc, frame, back);
}

} // namespace

Matrix3 PreviewViewRotation(float hAngle, float vAngle) {
    return RotateZMatrix(DegToRad(hAngle)) * RotateXMatrix(DegToRad(vAngle));
}

void RenderIntensityImage(LightPhotometryParserBase& reader, const PhotometryPreview& preview, int width,
                          int height, uint32_t* pixels) {
    const Matrix3 view = PreviewViewRotation(float(preview.hAngle), float(preview.vAngle));
    // Azimuth depends only on the column, so its sines and cosines are computed once and reused
    // for each row.
    std::vector<float> cosA(static_cast<size_t>(width)), sinA(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        const float a = float(x) * kPi / float(width);
        cosA[size_t(x)] = std::cos(a);
        sinA[size_t(x)] = std::sin(a);
    }
    for (int y = 0; y < height; ++y) {
        const float b = float(y) * kPi / float(height);
        const float sinB = std::sin(b), cosB = std::cos(b);
        uint32_t* row = pixels + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            // Column width / 2 and row height / 2 give (0, 1, 0), so the image is centred on the
            // view's +Y direction.
            const Point3 dir(sinB * cosA[size_t(x)], sinB * sinA[size_t(x)], cosB);
            row[x] = Grey(reader.GetIntensity(VectorTransform(view, dir), preview.useTable));
        }
    }
}

void PaintPhotometryPreview(HDC dc, const RECT& area, const PhotometryPreview& preview) {
    // RestoreDC at the end undoes the clip region, background mode, text colour and alignment set
    // while painting.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    SetBkMode(dc, TRANSPARENT);
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    RECT edge = area;
    DrawEdge(dc, &edge, EDGE_ETCHED, BF_RECT);
    if (preview.graph) {
        DrawGrid(dc, area, preview.reader != nullptr);
        if (preview.reader) {
            DRAWITEMSTRUCT item = {};
            item.hDC = dc;
            item.rcItem = area;
            preview.reader->DrawGraph(&item, float(preview.hAngle), float(preview.vAngle), preview.useTable);
        }
    } else if (preview.reader) {
        DrawImage(dc, area, preview);
    }
    RestoreDC(dc, saved);
}

void DrawPhotometryPreviewItem(const DRAWITEMSTRUCT& item, const PhotometryPreview& preview) {
    const RECT& rc = item.rcItem;
    const int w = int(rc.right - rc.left), h = int(rc.bottom - rc.top);
    HDC memory = CreateCompatibleDC(item.hDC);
    // Made from the item's context, because a new memory context holds a monochrome bitmap and
    // would yield a monochrome copy.
    HBITMAP bitmap = memory && w > 0 && h > 0 ? CreateCompatibleBitmap(item.hDC, w, h) : nullptr;
    if (!bitmap) {
        if (memory) DeleteDC(memory);
        PaintPhotometryPreview(item.hDC, rc, preview);
        return;
    }
    HGDIOBJ old = SelectObject(memory, bitmap);
    const RECT local = {0, 0, w, h};
    PaintPhotometryPreview(memory, local, preview);
    BitBlt(item.hDC, rc.left, rc.top, w, h, memory, 0, 0, SRCCOPY);
    // The bitmap has to be out of the context before it is deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

// Samples the sphere in 10-degree steps and sums the light along each axis twice, signed and
// absolute. The absolute sums choose the axis, so equal light both ways along it does not cancel
// out; the signed sum then chooses the end.
PreviewAngles AutomaticPreviewView(LightPhotometryParserBase& reader) {
    Point3 weighted, magnitude;
    for (int a = 0; a < 360; a += 10) {
        for (int e = -90; e < 90; e += 10) {
            const float ar = DegToRad(float(a)), er = DegToRad(float(e));
            const Point3 dir(std::cos(er) * std::sin(ar), std::cos(er) * std::cos(ar), std::sin(er));
            const Point3 light = dir * reader.GetIntensity(dir, TRUE);
            weighted += light;
            magnitude += Point3(std::fabs(light.x), std::fabs(light.y), std::fabs(light.z));
        }
    }
    int k = magnitude.MaxComponent();
    // A signed sum of exactly 0 keeps the negative end. Light sent mainly downwards gives k = 2
    // with a negative sum, so the result is {180, 90}: +Y turns to -Y about Z, then to -Z about X.
    if (weighted[k] > 0.0f) k += 3;
    // By axis: -X, -Y, -Z, +X, +Y, +Z.
    static const PreviewAngles kViews[6] = {{90, 0}, {180, 0}, {180, 90}, {270, 0}, {0, 0}, {0, 90}};
    return kViews[k];
}
