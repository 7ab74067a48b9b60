// The engine stand-in behind support/lowdiscrepancy.h and support/osestimator.h: the exact values
// of its Halton sequences and mappings, and the stopping rule of its estimator. Every module that
// samples with them (the shadow generator, the cloth shader) relies on these and nothing else.
//
// LowDiscrepancyGenerator
// - GenerateHalton(out, n, dim, start, flags): out[k] = 2 * H_b(start + k) - 1 for k = 0 .. n-1,
//   where H_b(i) is the radical inverse of the index i in base b (the digits of i in base b
//   mirrored about the point: H_2(1) = 0.5, H_2(2) = 0.25, H_2(3) = 0.75, H_3(1) = 1/3, ...),
//   b = 2 for dimension 1 and b = 3 for dimension 2. Index 0 gives -1; the values lie in [-1, 1).
//   Any other dimension fills 0. Nothing for n <= 0 or a null array; a negative start counts
//   from 0. The flags are accepted and change nothing.
// - MapDiscConcentric(x, y, n, offset, flags): the concentric map of the square [-1, 1]^2 onto the
//   unit disc, which keeps areas in proportion and squares' rings as the disc's rings: for
//   |x| > |y| the radius is x and the angle (pi / 4) (y / x), otherwise the radius is y and the
//   angle pi / 2 - (pi / 4) (x / y); (0, 0) stays. The point becomes (r cos a, r sin a). The
//   offset and the flags are accepted and change nothing.
// - MapSphere(x, y, z, n, flags): z = y, phi = pi x, (x, y) = sqrt(1 - z^2) (cos phi, sin phi):
//   the square's points spread uniformly over the unit sphere's area. The flags change nothing.
// - GenerateValueHalton(i, dim, flags) = 2 * H_b(i) - 1 with b = 2, 3 and 5 for dimensions 1, 2
//   and 3; 0 for any other dimension; a negative i counts as 0. The flags change nothing. Each
//   value is computed from its arguments alone.
//
// OsEstimatorMinMaxColor
// - SetLimits(min, min2, step, max, maxError) keeps its five values: max becomes the sample limit
//   (the largest int when above it); min, min2 and step are stored as given, and only min takes
//   part in the rule below. Init forgets every sample.
// - AddSample(colour) adds the colour to the mean and to each channel's lowest and highest value,
//   then answers 1 when the count has reached the limit (IsOverrun), or when at least min samples
//   were taken and in every channel the highest and lowest sample lie at most maxError apart (all
//   samples agree); else 0. So a fully lit or fully shadowed point costs min samples and a
//   penumbra point runs to the limit.
// - AddSampleAccum(colour) adds the colour as AddSample does and answers IsOverrun() only.
// - FirstSample(colour) forgets every sample and adds this one.
// - GetLastValue(out) writes the mean of the samples, black when there is none.
#pragma once

#include "support/lowdiscrepancy.h"
#include "support/osestimator.h"
