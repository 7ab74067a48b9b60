// Test control: a material rendered once in the material editor's sample slot, with what the
// picture holds, so that a module's test can look at every material class it builds in one
// line. The picture can be kept as a BMP file for a developer to look at.
#pragma once

#include <windows.h>
#include <algorithm>
#include <string>
#include "host/sampleslot.h"

struct SampleRenderOptions {
    // When set, the picture goes to pictures\<picture>.bmp beside the running program (for the
    // test programs build/bin/pictures).
    const char* picture = nullptr;
    SampleGeometry geometry = SampleGeometry::Sphere;
    int size = 64;
    TimeValue time = 0;
};

struct SampleStats {
    // Rendered or not, the non-finite pixel count and the message.
    SampleResult result;
    // Pixels where a sub-sample met the object.
    int objectPixels = 0;
    // Object pixels whose own colour reaches 1/255 in some channel.
    int litPixels = 0;
    // The object's own colour over its pixels, per channel.
    Color minColor, maxColor, meanColor;
    // The picture's file; empty when not asked for or not written.
    std::string picturePath;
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
        char program[MAX_PATH];
        DWORD n = GetModuleFileNameA(nullptr, program, MAX_PATH);
        std::string folder(program, n);
        folder = folder.substr(0, folder.find_last_of("\\/") + 1) + "pictures";
        CreateDirectoryA(folder.c_str(), nullptr);
        std::string path = folder + "\\" + options.picture + ".bmp";
        if (slot.SaveBMP(path.c_str())) stats.picturePath = path;
    }
    return stats;
}
