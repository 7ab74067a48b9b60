/*
 * Divides the count by 1024 per unit step, then prints the scaled number with its unit.
 */
#include "byte_count.h"

#include <cstdio>

std::string FormatByteCount(int64_t count, int precision) {
    static const char* const kUnits[] = {" bytes", " KB", " MB", " GB", " TB"};
    double x = double(count);
    size_t unit = 0;
    // 1001 already moves up a unit: "0.98 KB" at precision 2.
    while (x > 1000.0) {
        x *= 0.0009765625;
        ++unit;
    }
    char text[512];
    snprintf(text, sizeof text, "%.*f", precision, x);
    std::string result = text;
    if (unit < sizeof kUnits / sizeof kUnits[0]) result += kUnits[unit];
    return result;
}
