// The engine stand-in behind support/otshadepacket.h: how its shading packet works.
//
// - Beginning a shade (BeginOtShade, or the constructor from a host context) reads the sample:
//   P, N and I (the context's point, normal and view), the light count and the shadow pass (the
//   context's mode); from the material Cs = EvalCs, Os = EvalOs, Tx = 1 - Os, the absorption
//   colour GetAbsorptionColor, and the extra diffuse light = EvalExtraLight plus the context's
//   diffuse indirect light when it has one. Ci becomes black and Oi white. The values, the row
//   index table, the pass and the light bias stay as the material left them.
// - EndOtShade: out.c = Ci, out.t = 1 - Oi.
// - c(i), f(i): the value at (pass x 256 + row) with row = the row index table at
//   (pass x 256 + i); black and 0 for an id outside 0..255, an unmapped id or a pass other
//   than 0 and 1.
// - sl_illum(i, P, N, halfAngle): light i (the context's light-list entry when it has one, else
//   its host light) at P, which becomes the engine context's point; it reaches when the light
//   answers and N.L >= cos(halfAngle). Then L, Cl, NdotL (>= 0), NdotLRaw and the two light
//   weights (the entry's, else 1) describe it; otherwise Cl and the weights are cleared.
// - diffuse(N) = sum of Cl NdotL x diffuse weight, specular(N, V, roughness) = sum of Cl
//   (R.L)^(1/roughness) x specular weight with R the mirror of V (towards the eye) about N, both
//   over the lights that reach P; ambient() = the context's ambient light.
// - reflected_col and refracted_col trace one ray from P through the material's reflection or
//   refraction client (ostrelcore/services.h); the colour is not scaled by the weight.
//   refracted_col(V, ...) answers the refraction of the view ray whichever sign V comes with: a
//   V against I (the -I towards the eye that some shaders pass) is turned round first, so I and
//   -I trace the same ray, bent into the surface on a front face and out of it on a back face.
// - absorption(c, d) = c x A^d per channel (Beer's law with A the absorption colour, the part
//   that passes one unit of distance); absorption(c) takes d = the current hit's distance minus
//   the ray's start, 1 without a hit.
// - ray_probe: a probe ray; a hit between the two distances answers 1 with its point, distance
//   and id. fresnel(ior) is the dielectric Fresnel term of I about N.
// - set_baked_color(c) keeps c for the packet's shading point: the node of its context (NodeID,
//   -1 without a context) and P, exactly. baked_color() answers what was kept for that point,
//   from any packet, black when nothing was. The engine keeps the results until the render ends
//   (EndRender, ResetEngine); render threads may bake and read at once.
#pragma once

#include "support/otshadepacket.h"
