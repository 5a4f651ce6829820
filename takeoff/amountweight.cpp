#include "takeoff/amountweight.h"

#include <algorithm>
#include <cmath>

#include "common/rebar/rounding.h"

double RoundSignificant(double x, int digits) {
  if (x == 0.0) return 0.0;
  const double power = std::floor(std::log10(std::fabs(x))) - (digits - 1);
  return RoundHalfEven(x, power);
}

std::int64_t CalcWeightWide(double unitWeight, std::int32_t length, std::int32_t count) {
  if (length == 0 || count == 0) return 0;
  if (length < 0 || length > 1000000) return -1;
  // Short lengths are weighed a thousand times longer and scaled back afterwards, so that the
  // three significant digits of the piece weight are not lost on a tiny value.
  const bool scaled = length < 100;
  const double len = scaled ? length * 1000.0 : static_cast<double>(length);
  const double piece = RoundSignificant(unitWeight * len * 0.001, 3);
  double total = piece * count;
  if (scaled) total *= 0.001;
  const double rounded = RoundHalfEven(total, 0);
  if (std::isnan(rounded)) return 0;
  constexpr double kLimit = 9.2e18;  // inside the 64-bit range
  return static_cast<std::int64_t>(std::clamp(rounded, -kLimit, kLimit));
}

std::int32_t CalcWeight(double unitWeight, std::int32_t length, std::int32_t count) {
  return ClampToInt32(CalcWeightWide(unitWeight, length, count));
}
