// The preview of a photometric file in the file dialog's panel: the polar graph of the file, or
// the image of its intensity over half of the sphere as the view angles turn it, and the view
// that looks along the file's main direction of light.
#pragma once

#include <windows.h>
#include <cstdint>
#include "host/matrix3.h"

class LightPhotometryParserBase;

// What one paint of the preview shows.
struct PhotometryPreview {
    LightPhotometryParserBase* reader = nullptr; // none: the background and the grid only
    int hAngle = 0, vAngle = 0;                  // the view angles (degrees), the sliders' positions
    bool graph = false;                          // the polar graph, else the intensity image
    bool useTable = false;                       // intensities through the lookup table
};

// The owner draw of the preview control: painted off screen and copied, or straight onto the
// control's device context when no off-screen bitmap can be made.
void DrawPhotometryPreviewItem(const DRAWITEMSTRUCT& item, const PhotometryPreview& preview);
// Paints the preview over area of dc.
void PaintPhotometryPreview(HDC dc, const RECT& area, const PhotometryPreview& preview);

// The view rotation: about Z by the horizontal angle, then about X by the vertical angle (degrees).
Matrix3 PreviewViewRotation(float hAngle, float vAngle);

// The intensity image of a preview of width x height pixels (the area inside its 1-pixel border):
// column x looks at azimuth x pi / width, row y at polar angle y pi / height, each direction turned
// by the view rotation; its intensity x 255 is the grey of the pixel (0x00RRGGBB, rows top down).
void RenderIntensityImage(LightPhotometryParserBase& reader, const PhotometryPreview& preview, int width,
                          int height, uint32_t* pixels);

// The view angles that look along the axis direction in which the file sends most light.
struct PreviewAngles {
    int h, v;
};
PreviewAngles AutomaticPreviewView(LightPhotometryParserBase& reader);
