// The system unit, its conversion into other units, and its test control.
#include <cmath>
#include "host/interface.h"
#include "host/testing/units.h"

namespace {

// Metres per unit, by unit type.
constexpr double kMetresPer[] = {
    0.0254,   // inch
    0.3048,   // foot
    1609.344, // mile
    0.001,    // millimetre
    0.01,     // centimetre
    1.0,      // metre
    1000.0,   // kilometre
};
constexpr int kNumUnits = int(sizeof kMetresPer / sizeof kMetresPer[0]);

// The stand-in's choice; tests set their own.
constexpr double kDefaultUnitMetres = 0.0254;
double g_unitMetres = kDefaultUnitMetres;

bool KnownUnit(int type) { return type >= 0 && type < kNumUnits; }

} // namespace

double Interface::GetMasterScale(int type) {
    if (!KnownUnit(type)) return 1.0;
    return g_unitMetres / kMetresPer[type];
}

void SetSystemUnit(int type, double scale) {
    if (!KnownUnit(type) || !(scale > 0.0) || !std::isfinite(scale)) return;
    g_unitMetres = scale * kMetresPer[type];
}

void ResetSystemUnit() { g_unitMetres = kDefaultUnitMetres; }
