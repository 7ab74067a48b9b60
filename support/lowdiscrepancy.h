// The engine's low-discrepancy point generator: Halton sequences and the mappings of their points
// onto a disc and a sphere. Callers fill their own arrays once (per frame, per object) and read
// them from any thread afterwards; ostrelcore/sampling.h gives the values exactly.
#pragma once

#include "support/ostrelapi.h"

class OSTRELCORE_API LowDiscrepancyGenerator {
public:
    LowDiscrepancyGenerator();
    ~LowDiscrepancyGenerator();
    LowDiscrepancyGenerator(const LowDiscrepancyGenerator&) = delete;
    LowDiscrepancyGenerator& operator=(const LowDiscrepancyGenerator&) = delete;

    // n values of Halton dimension dim (1 or 2) from sequence index start on, each in [-1, 1].
    // flags: callers pass 4.
    void GenerateHalton(float* out, int n, int dim, int start, int flags);
    // Maps the n points (x[k], y[k]) of the square [-1, 1]^2 in place onto the unit disc,
    // area-preserving. offset: callers pass 0; flags: callers pass 4.
    void MapDiscConcentric(float* x, float* y, int n, float offset, int flags);
    // Maps the n points (x[k], y[k]) of the square [-1, 1]^2 in place onto the unit sphere,
    // uniformly by area, writing z[k]. flags: callers pass 4.
    void MapSphere(float* x, float* y, float* z, int n, int flags);
    // Value i of Halton dimension dim (1, 2 or 3), in [-1, 1]. Reads nothing but its arguments,
    // so any thread may ask at any time. flags: callers pass 0.
    float GenerateValueHalton(int i, int dim, int flags);
};
