#pragma once
// Texts the section rows and the take-off both write: the times sign between a count and a
// size, and a whole number in decimal.
#include <cstdint>
#include <string>

namespace spacertext {

inline constexpr char kTimes[] = "×";

inline std::string Dec(std::int64_t value) { return std::to_string(value); }

}  // namespace spacertext
