// The host's light-cone constraint and its test control.
#include "host/interface.h"
#include "host/testing/lightcone.h"

namespace {
// The stand-in's choice; tests set their own.
constexpr float kDefaultLightConeConstraint = 0.5f;
float g_lightConeConstraint = kDefaultLightConeConstraint;
} // namespace

float Interface::GetLightConeConstraint() { return g_lightConeConstraint; }

void SetLightConeConstraint(float degrees) { g_lightConeConstraint = degrees; }
void ResetLightConeConstraint() { g_lightConeConstraint = kDefaultLightConeConstraint; }
