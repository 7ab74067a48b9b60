// The render that each material's tests make of its class: once in the material editor's sample
// slot, through the material's host path, keeping the picture as build/bin/pictures/<name>.bmp
// for a developer to look at (convert it to PNG). Use as
//   EXPECT_TRUE(SampleRendersLit(mtl, "glass-default"));    where the material promises light
//   EXPECT_TRUE(SampleRendersFinite(mtl, "utility-normal")); where black is a right answer
// For other statistics of the picture call RenderSampleStats (host/testing/samplestats.h).
#pragma once

#include <gtest/gtest.h>

#include "host/testing/samplestats.h"

// Success when the material rendered without throwing, with no non-finite pixel, over pixels of
// the slot, and, when lit is asked, with some pixel of the object not black in the colour the
// material wrote.
inline ::testing::AssertionResult CheckSampleRender(Mtl* mtl, const char* picture, SampleGeometry geometry,
                                                    bool lit) {
    SampleStats stats = RenderSampleStats(mtl, {picture, geometry});
    if (!stats.result.rendered)
        return ::testing::AssertionFailure() << "not rendered: " << stats.result.message;
    if (stats.result.nonFinitePixels)
        return ::testing::AssertionFailure() << stats.result.nonFinitePixels
                                             << " non-finite pixels (magenta in " << stats.picturePath << ")";
    if (!stats.objectPixels) return ::testing::AssertionFailure() << "the object covers no pixel";
    if (lit && !stats.litPixels)
        return ::testing::AssertionFailure()
               << "uniformly black: no pixel of the object reaches 1/255 (" << stats.picturePath << ")";
    return ::testing::AssertionSuccess() << "picture " << stats.picturePath;
}

inline ::testing::AssertionResult SampleRendersFinite(Mtl* mtl, const char* picture,
                                                      SampleGeometry geometry = SampleGeometry::Sphere) {
    return CheckSampleRender(mtl, picture, geometry, false);
}

inline ::testing::AssertionResult SampleRendersLit(Mtl* mtl, const char* picture,
                                                   SampleGeometry geometry = SampleGeometry::Sphere) {
    return CheckSampleRender(mtl, picture, geometry, true);
}
