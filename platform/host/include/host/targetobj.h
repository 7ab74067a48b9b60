// The host's target object: what a target node shows (the point a light or camera aims at). The
// host's class directory knows its class, so CreateInstance(GEOMOBJECT_CLASS_ID, TARGET_CLASS_ID)
// makes one.
#pragma once

#include "host/object.h"

constexpr SClass_ID GEOMOBJECT_CLASS_ID = 0x10;
constexpr Class_ID TARGET_CLASS_ID(0x1020, 0);
