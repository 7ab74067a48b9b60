// The sample slot's render: the editor's calls before a render, one host shade context per
// sub-sample, the checks of what the material wrote, and the bitmap and its BMP file.
#include "host/sampleslot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include "host/interface.h"
#include "host/mtl.h"
#include "samplescene.h"

using namespace sampleslot;

namespace {

bool IsFinite(const Color& c) { return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b); }
// One channel above zero is enough to make the far side worth shading.
bool SeesThrough(const Color& t) { return t.r > 0.0f || t.g > 0.0f || t.b > 0.0f; }

// Rounds to the nearest level, so 0.5 becomes 128. The clamp does not remove a NaN, so callers
// must pass finite values.
uint32_t Level(float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
// Opaque, with red in the high colour byte; in little-endian memory that is the blue, green, red
// order a 32-bit BMP stores.
uint32_t Pack(const Color& c) { return 0xff000000u | (Level(c.r) << 16) | (Level(c.g) << 8) | Level(c.b); }

// The class's name as its descriptor gives it; renderer materials answer a generic name to
// GetClassName.
std::string ClassNameOf(Mtl* mtl) {
    ClassDesc* cd = GetCOREInterface()->GetDllDir().ClassDir().FindClass(mtl->SuperClassID(), mtl->ClassID());
    if (cd && cd->ClassName()) return cd->ClassName();
    TSTR name;
    mtl->GetClassName(name);
    return name.data();
}

// Copies of the context's output, since the next Begin clears it.
struct Shaded {
    Color c, t;
    bool finite;
};

// What one side of the object answers for one sub-sample.
class SampleShader {
public:
    SampleShader(Mtl& mtl, SampleShadeContext& sc) : mtl(mtl), sc(sc) {}
    Shaded Shade(const SurfacePoint& side, bool back, const Point3& dir, IPoint2 pixel, Point2 uv,
                 const Color& behind) {
        // Must come before the material's Shade, because the same context serves all the samples
        // and still holds the state of the last one.
        sc.Begin(side, back, dir, pixel, uv, behind);
        mtl.Shade(sc);
        return {sc.out.c, sc.out.t, IsFinite(sc.out.c) && IsFinite(sc.out.t)};
    }

private:
    Mtl& mtl;
    SampleShadeContext& sc;
};

struct PixelResult {
    Color color;       // the mean of the sub-samples
    Color objectColor; // the mean near-side output where the object is met
    // How many sub-samples meet the object, counted even if the material's answer is not finite.
    int coverage = 0;
    // Once false, color is no true mean, because the bad sub-samples are missing from the sum;
    // Render writes its mark instead.
    bool finite = true;
};

PixelResult RenderPixel(SampleShader& shader, SampleGeometry geometry, int size, int x, int y) {
    PixelResult r;
    Color sum, objectSum;
    Color bg = SampleSlot::Background(size, x, y);
    for (const auto& offset : SampleSlot::kSubSampleOffsets) {
        float px = float(x) + offset[0], py = float(y) + offset[1];
        Point3 dir = CameraRay(size, px, py);
        Crossing crossing;
        if (!Intersect(geometry, dir, crossing)) {
            // A miss still contributes the background, which smooths the outline: if one
            // sub-sample in four misses, a quarter of the pixel is background.
            sum += bg;
            continue;
        }
        ++r.coverage;
        IPoint2 pixel(x, y);
        Point2 uv(px / float(size), py / float(size));
        Shaded front = shader.Shade(crossing.nearSide, false, dir, pixel, uv, bg);
        if (!front.finite) {
            r.finite = false;
            continue;
        }
        // The near side's own colour, before anything seen through it is added.
        objectSum += front.c;
        Color behind = bg;
        if (SeesThrough(front.t)) {
            Shaded back = shader.Shade(crossing.farSide, true, dir, pixel, uv, bg);
            if (!back.finite) {
                r.finite = false;
                continue;
            }
            // The far side is laid over the background first, then the near side over that. With
            // back c = 0.4, t = 0.5 and background 0.6, behind is 0.7; front c = 0.2, t = 0.5 then
            // gives 0.55.
            behind = back.c + back.t * bg;
        }
        sum += front.c + front.t * behind;
    }
    // Misses are in the sum, so the divisor is the full number of sub-samples, while objectColor
    // averages over the hits alone.
    r.color = sum / float(SampleSlot::kSubSamples);
    if (r.coverage) r.objectColor = objectSum / float(r.coverage);
    return r;
}

} // namespace

// At least one pixel, so that divisions by the size hold and the buffers are never empty.
SampleSlot::SampleSlot(int size) : size_(std::clamp(size, 1, kMaxSize)) { Clear(); }

void SampleSlot::Clear() {
    size_t n = size_t(size_) * size_t(size_);
    pixels_.assign(n, 0);
    coverage_.assign(n, 0);
    objectColor_.assign(n, Color(0.0f, 0.0f, 0.0f));
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x)
            pixels_[size_t(y) * size_t(size_) + size_t(x)] = Pack(Background(size_, x, y));
}

SampleResult SampleSlot::Render(Mtl* mtl, TimeValue t) {
    SampleResult result;
    // Done before anything can fail, so a failed render leaves the bare checker rather than the
    // previous picture.
    Clear();
    if (!mtl) {
        result.message = "no material to render";
        return result;
    }
    // The render fills buffers of its own, so an exception halfway through leaves no partial
    // picture in the slot.
    std::vector<uint32_t> pixels(pixels_.size());
    std::vector<int> coverage(coverage_.size());
    std::vector<Color> objectColor(objectColor_.size());
    try {
        // As the editor does before every render of a sample.
        Interval valid = FOREVER;
        mtl->Update(t, valid);
        // The result holds only where both the interval Update narrowed and the material's own
        // validity do.
        result.validity = valid & mtl->Validity(t);

        SampleGlobalContext global(size_, t);
        SampleShadeContext sc(geometry_, global, t);
        SampleShader shader(*mtl, sc);
        for (int y = 0; y < size_; ++y) {
            for (int x = 0; x < size_; ++x) {
                PixelResult p = RenderPixel(shader, geometry_, size_, x, y);
                size_t i = size_t(y) * size_t(size_) + size_t(x);
                // Pack needs finite values, so a pixel with any bad sub-sample gets the mark and
                // is counted below.
                pixels[i] = p.finite ? Pack(p.color) : kNonFiniteMark;
                coverage[i] = p.coverage;
                objectColor[i] = p.objectColor;
                if (!p.finite) ++result.nonFinitePixels;
            }
        }
    } catch (const std::exception& e) {
        result.message = ClassNameOf(mtl) + ": the material failed to render: " + e.what();
        return result;
    } catch (...) {
        // Catches what a material throws that is not a std::exception, so it does not escape to
        // the caller.
        result.message = ClassNameOf(mtl) + ": the material failed to render";
        return result;
    }
    // Reached only when every pixel has been shaded; the three buffers change together.
    pixels_.swap(pixels);
    coverage_.swap(coverage);
    objectColor_.swap(objectColor);
    result.rendered = true;
    return result;
}

bool SampleSlot::SaveBMP(const char* path) const {
    // Four bytes per pixel keep each row a multiple of four, so the rows need no padding. A slot
    // of 64 takes 16384 bytes after 54 bytes of headers.
    DWORD imageBytes = DWORD(pixels_.size() * sizeof(uint32_t));
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4d42; // "BM"
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = file.bfOffBits + imageBytes;
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = size_;
    info.biHeight = size_; // rows bottom-up
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    info.biSizeImage = imageBytes;

    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    bool ok = std::fwrite(&file, sizeof file, 1, f) == 1 && std::fwrite(&info, sizeof info, 1, f) == 1;
    // The positive height above declares the bottom row first, while pixels_ starts with the top
    // row, so the rows are written in reverse. The loop stops at the first failed write.
    for (int y = size_ - 1; ok && y >= 0; --y)
        ok = std::fwrite(&pixels_[size_t(y) * size_t(size_)], sizeof(uint32_t), size_t(size_), f) ==
             size_t(size_);
    // fclose comes first in the condition so that the file is closed even after a failed write;
    // its own result matters because buffered data may only reach the disk here.
    return std::fclose(f) == 0 && ok;
}
