// A ball in the scene of the shadow tests and benchmarks: whether a shadow ray meets it between
// its start distance and its end.
#pragma once

#include <cmath>
#include "host/point.h"

struct BallOccluder {
    Point3 centre;
    float radius;

    // dir is a unit vector.
    bool Blocks(const Point3& origin, const Point3& dir, float minDist, float maxDist) const {
        const Point3 toCentre = centre - origin;
        const float along = toCentre % dir;
        const float miss2 = toCentre.LengthSquared() - along * along;
        const float r2 = radius * radius;
        if (miss2 > r2) return false;
        const float half = std::sqrt(r2 - miss2);
        const float nearHit = along - half, farHit = along + half;
        return (nearHit >= minDist && nearHit <= maxDist) || (farHit >= minDist && farHit <= maxDist);
    }
};
