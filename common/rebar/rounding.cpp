#include "common/rebar/rounding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "common/rebar/matrials.h"

namespace {

// 10 to the power n. The whole powers rounding asks for come from a table filled by pow itself,
// so they are the same to the last bit; a take-off weighs every result row with them.
double PowerOfTen(double n) {
  constexpr int kLow = -40, kHigh = 40;
  static const auto table = [] {
    std::array<double, kHigh - kLow + 1> t{};
    for (int k = kLow; k <= kHigh; ++k) t[static_cast<size_t>(k - kLow)] = std::pow(10.0, k);
    return t;
  }();
  if (n >= kLow && n <= kHigh) {
    const int k = static_cast<int>(n);
    if (k == n) return table[static_cast<size_t>(k - kLow)];
  }
  return std::pow(10.0, n);
}

}  // namespace

double RoundHalfEven(double value, double n) {
  // At n 0 the power is 1, and dividing and multiplying by it change nothing.
  const double b = n == 0 ? 1.0 : PowerOfTen(n);
  const double c = n == 0 ? value : value / b;
  double d = std::floor(c);
  const double fraction = c - d;
  if (std::fabs(fraction - 0.5) < 1e-8) {
    if (std::fmod(d, 2.0) != 0.0) d = std::ceil(c);
  } else if (fraction > 0.5) {
    d = std::ceil(c);
  }
  return n == 0 ? d : d * b;
}

int RoundHalfEvenInt(double value) { return ClampToInt(RoundHalfEven(value, 0)); }

int ClampToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

std::int32_t ClampToInt32(long long value) {
  return static_cast<std::int32_t>(
      std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int32_t>::max()));
}

std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  return ClampToInt32(static_cast<long long>(a) + b);
}

std::int32_t SaturatingMul(std::int32_t a, std::int32_t b) {
  return ClampToInt32(static_cast<long long>(a) * b);
}

int SnapTo250Grid(int length) {
  const int r = length % 250;  // keeps the sign of the length
  if (r == 0) return length;
  if (r > 125) return 250 - r < 3 ? length - r + 250 : length;
  return r < 3 ? length - r : length;
}

bool IsDigitString(std::string text) {
  for (char ch : text)
    if (ch < '0' || ch > '9') return false;
  return true;
}

int SplitRunIntoStockLengths(const std::int32_t (*flags)[30], int sizeIndex, int lap, int run,
                             int maximum, int startAllowance, int endAllowance,
                             std::int32_t out[kSplitMaxPieces + 1]) {
  if (!out) return 0;
  for (int i = 0; i <= kSplitMaxPieces; ++i) out[i] = 0;
  if (!flags || sizeIndex < 0) return 0;
  const std::int32_t* row = flags[sizeIndex];
  const long long needed = static_cast<long long>(run) + startAllowance + endAllowance;

  int bestStock = 0, bestPieces = 0;
  long long bestLast = 0;
  for (int k = 0; k < 30; ++k) {
    if (!row[k]) continue;
    // The flag's own length, so a row with gaps keeps its lengths.
    const int stock = CMatrials::GetStockLength(k, 500);
    const long long usable = static_cast<long long>(stock) - lap;
    if (stock >= needed) continue;                  // one bar suffices
    if (maximum != 0 && stock > maximum) continue;  // longer than allowed
    if (usable <= 0) continue;                      // the lap eats the bar
    const long long pieces = (needed - lap + usable - 1) / usable;
    if (pieces > kSplitMaxPieces) continue;  // more pieces than the output holds
    const long long last = needed - usable * (pieces - 1);
    if (bestPieces == 0 || last > bestLast) {
      bestStock = stock;
      bestPieces = static_cast<int>(pieces);
      bestLast = last;
    }
  }
  if (bestPieces == 0) return 0;
  out[0] = bestStock - startAllowance;
  for (int i = 1; i < bestPieces - 1; ++i) out[i] = bestStock;
  out[bestPieces - 1] = static_cast<std::int32_t>(bestLast - endAllowance);
  out[kSplitMaxPieces] = bestPieces;
  return 1;
}

int RoundUpToStep(int length, int step) {
  if (step <= 0) return length;
  const long long v = length;
  // Division truncates toward zero: up for negative lengths, so only positive remainders move.
  long long q = v / step;
  if (v % step > 0) ++q;
  return ClampToInt32(q * step);
}
