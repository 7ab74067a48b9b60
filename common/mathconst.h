// The suite's mathematical constants and angle conversions, in one place so that every module
// rounds them the same way.
#pragma once

#include <numbers>

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;
inline constexpr float kTwoPi = std::numbers::pi_v<float> * 2.0f;
inline constexpr float kInvPi = std::numbers::inv_pi_v<float>;

inline constexpr float DegToRad(float degrees) { return degrees * (kPi / 180.0f); }
inline constexpr float RadToDeg(float radians) { return radians * (180.0f / kPi); }
inline constexpr double DegToRad(double degrees) { return degrees * (std::numbers::pi / 180.0); }
inline constexpr double RadToDeg(double radians) { return radians * (180.0 / std::numbers::pi); }
