// The host's noise functions for procedural shading: a gradient noise, cellular noise with its
// fractal sum, and smoothstep. They are small and deterministic: the same arguments give the same
// answer on every thread and in every run, any render thread may call them at once, and every
// finite argument gives a finite answer (a coordinate that is not finite counts as 0).
//
// noise3(p): gradient noise in [-1, 1]. Every lattice point (integer coordinates) has a fixed
//   pseudo-random gradient and the value 0; between them the noise is smooth. The lattice repeats
//   every 65536 units.
//
// noise4(p, phase): gradient noise in [-1, 1] over four dimensions, the phase the fourth: as the
//   phase moves, the noise at p changes smoothly into other noise. Every lattice point of
//   (p, phase) has the value 0; the lattice repeats every 65536 units along each axis.
//
// CellFunction(v, n, dist, ids, grads, gradStep): cellular noise. Every unit cube of space holds
//   one feature point at a fixed pseudo-random place inside it. Of the feature points of the 27
//   cubes around v, the n nearest are taken, nearest first:
//   - dist[k]: the distance from v to the k-th of them;
//   - ids[k] (where ids is given): the number of its cube, in [0, 2^24);
//   - grads[k] (where grads is given): the gradient of dist[k] with respect to v, the point held
//     fixed: the central difference over gradStep along each axis, or the exact unit vector from
//     the point towards v when gradStep is 0 or less (0 at the point itself).
//   n above 27 counts as 27 and the rest of the arrays is left alone; n of 0 or less writes
//   nothing.
//
// FractalCellFunction(v, iterations, lacunarity, n, dist, ids, grads, gradStep): the cell
//   function summed over octaves k = 0, 1, ...: octave k evaluates at v x 2^k and weighs
//   lacunarity^k; there are ceil(iterations) octaves (at least 1, at most 16), the last weighed by
//   the fraction of iterations it stands for. dist and grads are the weighted sums (each gradient
//   taken with respect to v, so octave k's carries the factor 2^k); ids are the first octave's.
//   With iterations 1 it is CellFunction itself.
//
// smoothstep(a, b, x): 0 at x <= a, 1 at x >= b, 3t^2 - 2t^3 with t = (x - a) / (b - a) between;
//   t is clamped to [0, 1] the way bias and gain clamp their arguments (a NaN counts as 0). With a = b
//   the step is sharp: 0 below a, 1 from a on.
#pragma once

#include "host/hostapi.h"
#include "host/point.h"

enum : int { kMaxCellDistances = 27 };

HOSTAPI float noise3(Point3 p);
HOSTAPI float noise4(Point3 p, float phase);
HOSTAPI void CellFunction(Point3 v, int n, float* dist, int* ids, Point3* grads, float gradStep);
HOSTAPI void FractalCellFunction(Point3 v, float iterations, float lacunarity, int n, float* dist, int* ids,
                                 Point3* grads, float gradStep);
HOSTAPI float smoothstep(float a, float b, float x);
