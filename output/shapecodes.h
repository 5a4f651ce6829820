#pragma once
// The bending shapes the outputs treat apart: spiral bars and the special steel shapes.
#include <cstdint>

inline constexpr std::int32_t kShapeSpiralRect = 9971;
inline constexpr std::int32_t kShapeSpiralRound = 9981;
inline constexpr std::int32_t kShapeSpecialA = 5071;
inline constexpr std::int32_t kShapeSpecialB = 1101;
