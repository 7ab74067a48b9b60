// What the Parts fix of the basic material's legacy block: per index its id, type, animatable
// flag, name, reset value and dimension. Written from the parameter table, not from the module.
#pragma once

#include "host/color.h"
#include "host/iparamb.h"

// One row of the table below. It is a plain aggregate filled by position, so adding or moving a
// field means editing all the rows. The array has a fixed size of 80: an extra row does not
// compile, but a missing one does, and leaves a zeroed row at the end with a null name and a null
// dimension. As an example, the row for index 13 reads: id 10, a float, animatable, "Index of
// Refraction", reset to 1.55, with PercentDimension.
struct ExpectedParam {
    // Position in the block, the number that FloatAt, IntAt and ColorAt hand to GetValue. It runs
    // from 0 to 79 without gaps and equals the row's own place in the array, so
    // kExpectedParams[i].index == i. A row inserted in the middle would need all the later indices
    // renumbered to keep that.
    int index;
    // A second number for the same parameter, unrelated to its position: index 1 has id 88 and
    // index 3 has id 1. Ids are unique across the table but not contiguous; 6, 7 and 65 are among
    // those not used, and the highest is 95, beyond the last index. An id must therefore not be
    // used to subscript the table, nor an index be passed where an id is wanted.
    DWORD id;
    // One of four types in this table: TYPE_RGBA, TYPE_FLOAT, TYPE_INT and TYPE_BOOL. It decides
    // which field holds the reset value: color for TYPE_RGBA, value for the other three. The name
    // is no guide to it: "Reflect Color On" at index 6 is an integer, while "Ambient Color On",
    // "Luminosity Color On" and "Transparency Color On" are booleans.
    ParamType2 type;
    // Independent of type and of reset. Among the booleans, index 24 is animatable and index 2 is
    // not. Among the rows without a reset value, index 51 is animatable and the other eight are
    // not. Rows 69 to 76 have reset values yet cannot be animated, so neither field can be worked
    // out from the other.
    bool animatable;
    // Not a key: four names occur twice, at indices 23 and 28, 29 and 34, 37 and 38, and 39 and
    // 40. In each pair the later row is not animatable and has no reset value, so a search by name
    // that stops at the first match never reaches it. Spacing is part of the text: the names at
    // indices 61 to 68 have two spaces after "Options:".
    const char* name;
    // Says whether the row states a reset value at all. With kSet it is in value or color,
    // depending on type. With kNone, as in nine rows such as 28, 45 and 51, both fields are mere
    // filler and the 0.0f there is no expectation. Check this before reading either, because 0.0f
    // is also a genuine reset value, for example at index 1. kNone comes first and so is zero,
    // which is what a row left out would hold.
    enum Reset { kNone, kSet } reset;
    // Integers and switches are kept as floats too: index 53 holds 32.0f for an integer, index 2
    // holds 1.0f for a switch that is on. Whole numbers this small are exact in a float, so
    // converting them back loses nothing. Fractions such as 0.6666f at index 72 are rounded to
    // float, so compare them as floats; the double 0.6666 is a different number. Colour rows carry
    // 0.0f here as filler.
    float value; // numbers and switches
    // Meaningful only for TYPE_RGBA rows with kSet; elsewhere Color() just fills the position so
    // that dimension can follow. Components are fractions from 0 to 1, although these rows use
    // Color255Dimension: the grey at index 3 is 0.5 in each channel. Indices 14 and 23 reset to
    // white, the remaining colours with a reset value to black.
    Color color; // colours
    // A pointer to the function that returns the dimension, not the dimension itself, so filling
    // the table calls nothing in the host; a test has to call it to get the object to compare.
    // Colours have Color255Dimension throughout, but for other types it must be read from the row:
    // the boolean at index 2 has PercentDimension and the one at index 24 DefaultDimension, while
    // floats occur with PercentDimension, WorldDimension and DefaultDimension.
    ParamDimension* (*dimension)();
};

// clang-format off
inline const ExpectedParam kExpectedParams[80] = {
    // index id type        anim.  name                                        reset                                   dimension
    { 0,  0, TYPE_RGBA,  true,  "Ambient",                                   ExpectedParam::kSet, 0.0f, Color(0.0f, 0.0f, 0.0f),   Color255Dimension},
    { 1, 88, TYPE_FLOAT, true,  "Ambient Amount",                            ExpectedParam::kSet, 0.0f, Color(),                   PercentDimension},
    { 2, 89, TYPE_BOOL,  false, "Ambient Color On",                          ExpectedParam::kSet, 1.0f, Color(),                   PercentDimension},
    { 3,  1, TYPE_RGBA,  true,  "Diffuse",                                   ExpectedParam::kSet, 0.0f, Color(0.5f, 0.5f, 0.5f),   Color255Dimension},
    { 4, 16, TYPE_RGBA,  true,  "Reflect",                                   ExpectedParam::kSet, 0.0f, Color(0.0f, 0.0f, 0.0f),   Color255Dimension},
    { 5, 90, TYPE_FLOAT, true,  "Reflect amount",                            ExpectedParam::kSet, 0.0f, Color(),                   PercentDimension},
    { 6, 91, TYPE_INT,   false, "Reflect Color On",                          ExpectedParam::kSet, 1.0f, Color(),                   PercentDimension},
    { 7,  5, TYPE_RGBA,  true,  "Luminosity",                                ExpectedParam::kSet, 0.0f, Color(0.0f, 0.0f, 0.0f),   Color255Dimension},
    { 8, 92, TYPE_FLOAT, true,  "Self-Illum Amount",                         ExpectedParam::kSet, 0.0f, Color(),                   PercentDimension},
    { 9, 93, TYPE_BOOL,  false, "Luminosity Color On",                       ExpectedParam::kSet, 1.0f, Color(),                   PercentDimension},
    {10,  8, TYPE_RGBA,  true,  "Transparecy",                               ExpectedParam::kSet, 0.0f, Color(0.0f, 0.0f, 0.0f),   Color255Dimension},
    {11, 94, TYPE_FLOAT, true,  "Transparency Amount",                       ExpectedParam::kSet, 0.0f, Color(),                   PercentDimension},
    {12, 95, TYPE_BOOL,  false, "Transparency Color On",                     ExpectedParam::kSet, 1.0f, Color(),                   PercentDimension},
    {13, 10, TYPE_FLOAT, true,  "Index of Refraction",                       ExpectedParam::kSet, 1.55f, Color(),                  PercentDimension},
    {14,  2, TYPE_RGBA,  true,  "Spec. Color",                               ExpectedParam::kSet, 0.0f, Color(1.0f, 1.0f, 1.0f),   Color255Dimension},
    {15,  3, TYPE_FLOAT, true,  "Glossiness",                                ExpectedParam::kSet, 0.4f, Color(),                   PercentDimension},
    {16,  4, TYPE_FLOAT, true,  "Specular Level",                            ExpectedParam::kSet, 0.5f, Color(),                   PercentDimension},
    {17, 25, TYPE_FLOAT, true,  "Soften",                                    ExpectedParam::kSet, 0.1f, Color(),                   DefaultDimension},
    {18, 18, TYPE_RGBA,  true,  "Extra Lighting",                            ExpectedParam::kSet, 0.0f, Color(0.0f, 0.0f, 0.0f),   Color255Dimension},
    {19, 17, TYPE_RGBA,  true,  "Translucency",                              ExpectedParam::kSet, 0.0f, Color(0.0f, 0.0f, 0.0f),   Color255Dimension},
    {20, 19, TYPE_RGBA,  true,  "Fluorescence",                              ExpectedParam::kSet, 0.0f, Color(0.0f, 0.0f, 0.0f),   Color255Dimension},
    {21, 24, TYPE_FLOAT, true,  "Fluorescence Bias",                         ExpectedParam::kSet, 0.7f, Color(),                   PercentDimension},
    {22,  9, TYPE_FLOAT, true,  "Wire Size",                                 ExpectedParam::kSet, 1.0f, Color(),                   PercentDimension},
    {23, 20, TYPE_RGBA,  true,  "Color Density Color",                       ExpectedParam::kSet, 0.0f, Color(1.0f, 1.0f, 1.0f),   Color255Dimension},
    {24, 60, TYPE_BOOL,  true,  "Color Density Enable",                      ExpectedParam::kSet, 0.0f, Color(),                   DefaultDimension},
    {25, 61, TYPE_FLOAT, true,  "Color Density Start",                       ExpectedParam::kSet, 0.0f, Color(),                   WorldDimension},
    {26, 62, TYPE_FLOAT, true,  "Color Density End",                         ExpectedParam::kSet, 25.0f, Color(),                  WorldDimension},
    {27, 63, TYPE_FLOAT, true,  "Color Density Amount",                      ExpectedParam::kSet, 1.0f, Color(),                   DefaultDimension},
    {28, 64, TYPE_RGBA,  false, "Color Density Color",                       ExpectedParam::kNone, 0.0f, Color(),                  Color255Dimension},
    {29, 21, TYPE_RGBA,  true,  "Fog Color",                                 ExpectedParam::kSet, 0.0f, Color(0.0f, 0.0f, 0.0f),   Color255Dimension},
    {30, 66, TYPE_BOOL,  true,  "Fog Enable",                                ExpectedParam::kSet, 0.0f, Color(),                   DefaultDimension},
    {31, 67, TYPE_FLOAT, true,  "Fog Start",                                 ExpectedParam::kSet, 0.0f, Color(),                   WorldDimension},
    {32, 68, TYPE_FLOAT, true,  "Fog End",                                   ExpectedParam::kSet, 25.0f, Color(),                  WorldDimension},
    {33, 69, TYPE_FLOAT, true,  "Fog Amount",                                ExpectedParam::kSet, 1.0f, Color(),                   DefaultDimension},
    {34, 70, TYPE_RGBA,  false, "Fog Color",                                 ExpectedParam::kNone, 0.0f, Color(),                  Color255Dimension},
    {35, 85, TYPE_INT,   true,  "Reflection Type",                           ExpectedParam::kSet, 0.0f, Color(),                   DefaultDimension},
    {36, 86, TYPE_FLOAT, true,  "Reflection Gain",                           ExpectedParam::kSet, 0.5f, Color(),                   DefaultDimension},
    {37, 80, TYPE_BOOL,  true,  "Enable Raytraced Reflections",              ExpectedParam::kSet, 1.0f, Color(),                   DefaultDimension},
    {38, 44, TYPE_BOOL,  false, "Enable Raytraced Reflections",              ExpectedParam::kNone, 0.0f, Color(),                  DefaultDimension},
    {39, 81, TYPE_BOOL,  true,  "Enable Raytraced Refractions",              ExpectedParam::kSet, 1.0f, Color(),                   DefaultDimension},
    {40, 45, TYPE_BOOL,  false, "Enable Raytraced Refractions",              ExpectedParam::kNone, 0.0f, Color(),                  DefaultDimension},
    {41, 50, TYPE_INT,   true,  "Reflection Falloff Mode",                   ExpectedParam::kSet, 0.0f, Color(),                   DefaultDimension},
    {42, 52, TYPE_FLOAT, true,  "Reflection Falloff End Distance",           ExpectedParam::kSet, 100.0f, Color(),                 WorldDimension},
    {43, 82, TYPE_INT,   true,  "Refraction Falloff Mode",                   ExpectedParam::kSet, 0.0f, Color(),                   DefaultDimension},
    {44, 83, TYPE_FLOAT, true,  "Refraction Falloff End Distance",           ExpectedParam::kSet, 100.0f, Color(),                 WorldDimension},
    {45, 46, TYPE_BOOL,  false, "Enable Reflection Falloff",                 ExpectedParam::kNone, 0.0f, Color(),                  DefaultDimension},
    {46, 47, TYPE_FLOAT, false, "Reflection Falloff Distance",               ExpectedParam::kNone, 0.0f, Color(),                  WorldDimension},
    {47, 48, TYPE_BOOL,  false, "Enable Refraction Falloff",                 ExpectedParam::kNone, 0.0f, Color(),                  DefaultDimension},
    {48, 49, TYPE_FLOAT, false, "Refraction Falloff Distance",               ExpectedParam::kNone, 0.0f, Color(),                  WorldDimension},
    {49, 87, TYPE_FLOAT, true,  "Bump Map Effect",                           ExpectedParam::kSet, 1.0f, Color(),                   DefaultDimension},
    {50, 26, TYPE_BOOL,  true,  "Override Global Antialiasing Settings",     ExpectedParam::kSet, 0.0f, Color(),                   DefaultDimension},
    {51, 27, TYPE_BOOL,  true,  "Adaptive Antialiasing On",                  ExpectedParam::kNone, 0.0f, Color(),                  DefaultDimension},
    {52, 28, TYPE_INT,   true,  "Local Min. Rays",                           ExpectedParam::kSet, 4.0f, Color(),                   DefaultDimension},
    {53, 29, TYPE_INT,   true,  "Local Max. Rays",                           ExpectedParam::kSet, 32.0f, Color(),                  DefaultDimension},
    {54, 30, TYPE_FLOAT, true,  "Local Threshold",                           ExpectedParam::kSet, 0.1f, Color(),                   DefaultDimension},
    {55, 31, TYPE_FLOAT, true,  "Local Blur Offset",                         ExpectedParam::kSet, 0.0f, Color(),                   DefaultDimension},
    {56, 32, TYPE_FLOAT, true,  "Local Blur Aspect",                         ExpectedParam::kSet, 1.0f, Color(),                   DefaultDimension},
    {57, 33, TYPE_FLOAT, true,  "Local Defocus",                             ExpectedParam::kSet, 0.0f, Color(),                   DefaultDimension},
    {58, 34, TYPE_FLOAT, true,  "Local Defocus Aspect",                      ExpectedParam::kSet, 1.0f, Color(),                   DefaultDimension},
    {59, 35, TYPE_BOOL,  false, "Blur Map",                                  ExpectedParam::kSet, 0.0f, Color(),                   DefaultDimension},
    {60, 36, TYPE_BOOL,  false, "Defocus Map",                               ExpectedParam::kSet, 0.0f, Color(),                   DefaultDimension},
    {61, 37, TYPE_BOOL,  true,  "Options:  Raytracer Enable",                ExpectedParam::kSet, 1.0f, Color(),                   DefaultDimension},
    {62, 38, TYPE_BOOL,  true,  "Options:  Antialiasing Enable",             ExpectedParam::kSet, 1.0f, Color(),                   DefaultDimension},
    {63, 39, TYPE_BOOL,  true,  "Options:  Self Reflect/Refract",            ExpectedParam::kSet, 1.0f, Color(),                   DefaultDimension},
    {64, 40, TYPE_BOOL,  true,  "Options:  Raytrace Atmospherics",           ExpectedParam::kSet, 1.0f, Color(),                   DefaultDimension},
    {65, 84, TYPE_BOOL,  true,  "Options:  Reflect/Refract Material ID's",   ExpectedParam::kSet, 1.0f, Color(),                   DefaultDimension},
    {66, 41, TYPE_BOOL,  true,  "Options:  Raytrace Objects in Glass",       ExpectedParam::kSet, 1.0f, Color(),                   DefaultDimension},
    {67, 42, TYPE_BOOL,  true,  "Options:  Raytrace Atmospherics in Glass",  ExpectedParam::kSet, 1.0f, Color(),                   DefaultDimension},
    {68, 43, TYPE_BOOL,  true,  "Options:  Color Density / Fog Enable",      ExpectedParam::kSet, 1.0f, Color(),                   DefaultDimension},
    {69, 51, TYPE_FLOAT, false, "Attenuation Start",                         ExpectedParam::kSet, 0.0f, Color(),                   WorldDimension},
    {70, 53, TYPE_FLOAT, false, "Attenuation Exponent",                      ExpectedParam::kSet, 2.0f, Color(),                   DefaultDimension},
    {71, 54, TYPE_FLOAT, false, "Attenuation Near",                          ExpectedParam::kSet, 1.0f, Color(),                   WorldDimension},
    {72, 55, TYPE_FLOAT, false, "Attenuation Control 1",                     ExpectedParam::kSet, 0.6666f, Color(),                DefaultDimension},
    {73, 56, TYPE_FLOAT, false, "Attenuation Control 2",                     ExpectedParam::kSet, 0.3333f, Color(),                DefaultDimension},
    {74, 57, TYPE_FLOAT, false, "Attenuation Far",                           ExpectedParam::kSet, 0.0f, Color(),                   WorldDimension},
    {75, 58, TYPE_INT,   false, "Attenuation Color Mode",                    ExpectedParam::kSet, 0.0f, Color(),                   DefaultDimension},
    {76, 59, TYPE_RGBA,  false, "Attenuation Color",                         ExpectedParam::kSet, 0.0f, Color(0.0f, 0.0f, 0.0f),   Color255Dimension},
    {77, 11, TYPE_FLOAT, true,  "Bounce Coefficient",                        ExpectedParam::kSet, 1.0f, Color(),                   DefaultDimension},
    {78, 12, TYPE_FLOAT, true,  "Static Friction",                           ExpectedParam::kSet, 0.0f, Color(),                   DefaultDimension},
    {79, 13, TYPE_FLOAT, true,  "Sliding Friction",                          ExpectedParam::kSet, 0.0f, Color(),                   DefaultDimension},
};
// clang-format on
