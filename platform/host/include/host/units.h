// Units of length: the system unit (how long one unit of the scene is) and the units that
// Interface::GetMasterScale converts it into.
#pragma once

enum : int {
    UNITS_INCHES = 0,
    UNITS_FEET = 1,
    UNITS_MILES = 2,
    UNITS_MILLIMETERS = 3,
    UNITS_CENTIMETERS = 4,
    UNITS_METERS = 5,
    UNITS_KILOMETERS = 6,
};
