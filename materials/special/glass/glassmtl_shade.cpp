// The glass material's answers to the engine's shading interface, and its shading entry.
#include "glassmtl.h"

namespace {

const Color kBlack(0.0f, 0.0f, 0.0f);
// What the engine may expect the glass to reflect and to let through.
const Color kCoefficient(0.6f, 0.6f, 0.65f);

} // namespace

// Host contexts other than the material editor's get nothing from the glass.
void GlassMtl::Shade(ShadeContext&) {}

void GlassMtl::ReflectiveCoefficient(Color& out, OstrelSContext&) { out = kCoefficient; }

void GlassMtl::RefractiveCoefficient(Color& out, OstrelSContext&) { out = kCoefficient; }

// One answer for the diffuse and the specular part: the glass has neither.
void GlassMtl::OsEvalDiffuse(OstrelSContext& sc) { sc.out.c = kBlack; }

void GlassMtl::OsEvalSpecular(OstrelSContext& sc) { sc.out.c = kBlack; }

void GlassMtl::OsQuickShade(OstrelSContext& sc) {
    sc.out.c = kBlack;
    sc.out.t = kBlack;
}
