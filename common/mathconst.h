// The suite's mathematical constants and angle conversions, in one place so that every module
// rounds them the same way.
#pragma once

#include <numbers>

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;
inline constexpr float kTwoPi = std::numbers::pi_v<float> * 2.0f;
inline constexpr float kInvPi = std::numbers::inv_pi_v<float>;

// The float factors are the exact ratios rounded once; 180 / kPi would round twice and land one
// unit in the last place off.
inline constexpr float DegToRad(float degrees) { return degrees * float(std::numbers::pi / 180.0); }
inline constexpr float RadToDeg(float radians) { return radians * float(180.0 / std::numbers::pi); }
inline constexpr double DegToRad(double degrees) { return degrees * (std::numbers::pi / 180.0); }
inline constexpr double RadToDeg(double radians) { return radians * (180.0 / std::numbers::pi); }
