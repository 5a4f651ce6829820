#pragma once
// Bar weight of a take-off result row: the piece weight rounded to three significant digits,
// times the piece count, rounded half to even to whole kilograms.
#include <cstdint>

// `x` rounded half to even to `digits` significant digits; 0 stays 0.
double RoundSignificant(double x, int digits);

// Weight in whole kg of `count` pieces of `length` mm of a bar weighing `unitWeight` kg/m.
// 0 for a length or count of 0 (and for a unit weight of 0, a size that is not loaded); -1 for
// a length below 0 or above 1,000,000 mm. A negative count gives a negative weight.
std::int32_t CalcWeight(double unitWeight, std::int32_t length, std::int32_t count);
// The same weight before it is held to the 32-bit range of "[RealWeight]": a caller that must
// not store a clamped weight refuses one outside that range (-1 for a length outside
// 0..1,000,000 mm, as above).
std::int64_t CalcWeightWide(double unitWeight, std::int32_t length, std::int32_t count);
