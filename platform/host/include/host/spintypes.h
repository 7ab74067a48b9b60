// How a spinner and its linked edit show and parse their value.
#pragma once

enum EditSpinnerType : int {
    EDITTYPE_INT = 1,      // whole numbers; typed and dragged values are rounded
    EDITTYPE_FLOAT = 2,    // plain numbers
    EDITTYPE_UNIVERSE = 3, // world distances, shown in the scene's generic units
};

// A spinner scale of this value asks for a step that follows the value's size.
constexpr float SPIN_AUTOSCALE = -1.0f;
