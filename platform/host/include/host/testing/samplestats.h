// Test control: a material rendered once in the material editor's sample slot, with what the
// picture holds, so that a module's test can look at every material class it builds in one
// line. The picture can be kept as a BMP file for a developer to look at.
#pragma once

#include <windows.h>
#include <algorithm>
#include <string>
#include "host/sampleslot.h"

struct SampleRenderOptions {
    // When set, the picture goes to pictures\<picture>.bmp under the working folder (the test
    // programs run in build/bin).
    const char* picture = nullptr;
    SampleGeometry geometry = SampleGeometry::Sphere;
    int size = 64;
    TimeValue time = 0;
};

struct SampleStats {
    SampleResult result;                 // rendered or not, the non-finite pixel count and the message
    int objectPixels = 0;                // pixels where a sub-sample met the object
    int litPixels = 0;                   // object pixels whose own colour reaches 1/255 in some channel
    Color minColor, maxColor, meanColor; // the object's own colour over its pixels, per channel
    std::string picturePath;             // where the picture was written; empty when not asked or not written
};

// The object's own colour is what the material wrote for the near side (SampleSlot::ObjectColor),
// so a transparent black material counts as black however much background shows through it.
inline SampleStats RenderSampleStats(Mtl* mtl, const SampleRenderOptions& options = {}) {
    SampleSlot slot(options.size);
    slot.SetGeometry(options.geometry);
    SampleStats stats;
    stats.result = slot.Render(mtl, options.time);
    Color sum;
    bool first = true;
    for (int y = 0; y < slot.Size(); ++y) {
        for (int x = 0; x < slot.Size(); ++x) {
            if (!slot.Coverage(x, y)) continue;
            Color c = slot.ObjectColor(x, y);
            ++stats.objectPixels;
            if (std::max({c.r, c.g, c.b}) >= 1.0f / 255.0f) ++stats.litPixels;
            sum += c;
            for (int k = 0; k < 3; ++k) {
                stats.minColor[k] = first ? c[k] : std::min(stats.minColor[k], c[k]);
                stats.maxColor[k] = first ? c[k] : std::max(stats.maxColor[k], c[k]);
            }
            first = false;
        }
    }
    if (stats.objectPixels) stats.meanColor = sum / float(stats.objectPixels);
    if (options.picture) {
        CreateDirectoryA("pictures", nullptr);
        std::string path = std::string("pictures\\") + options.picture + ".bmp";
        if (slot.SaveBMP(path.c_str())) stats.picturePath = path;
    }
    return stats;
}
