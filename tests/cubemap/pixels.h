// 64-bit pixels for the cube tests: made from their channels and compared channel by channel.
#pragma once

#include "host/bitmap.h"

inline BMM_Color_64 Pixel(WORD r, WORD g = 0, WORD b = 0, WORD a = 0) {
    BMM_Color_64 p;
    p.r = r;
    p.g = g;
    p.b = b;
    p.a = a;
    return p;
}

inline bool Same(const BMM_Color_64& a, const BMM_Color_64& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
