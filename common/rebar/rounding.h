#pragma once
// Numeric rules shared by every program that cuts bars, so the same bar is cut the same way
// everywhere: rounding half to even, snapping lengths onto the 250 mm grid, the digits-only test
// of an input text and the split of a long bar run into stock-length pieces.
#include <cstdint>
#include <string>

// `value` rounded to a multiple of 10^n; a fraction within 1e-8 of one half goes to the even
// neighbour.
double RoundHalfEven(double value, double n);
// RoundHalfEven to a whole number, clamped to the int range (ClampToInt).
int RoundHalfEvenInt(double value);

// A real as an int: the range's ends for values beyond it, 0 for NaN; the fraction is cut.
int ClampToInt(double value);
// A wide integer as an int32, held at the range's ends.
std::int32_t ClampToInt32(long long value);
// Sum and product of counts, lengths and weights, held at the int32 range's ends instead of
// wrapping around.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b);
std::int32_t SaturatingMul(std::int32_t a, std::int32_t b);

// A length within 2 mm of a multiple of 250 mm moves onto it; other lengths stay.
int SnapTo250Grid(int length);
// The smallest multiple of `step` that is not below `length` (held at the int range's end); a
// step of 0 or less leaves the length as it is.
int RoundUpToStep(int length, int step);

// True when every character is one of "0".."9"; an empty text is true.
bool IsDigitString(std::string text);

inline constexpr int kSplitMaxPieces = 100;  // out[0..99] pieces, out[100] their count

// Splits a run of `run` mm (plus start and end allowances) into pieces of one stock length
// joined with `lap` mm laps. Flag k of row `sizeIndex` of the availability table stands for the
// stock length 3500 + 500 k mm (at most 12000). Lengths that alone cover the run, or exceed a
// non-zero `maximum`, are not used; of the others the one leaving the longest last piece wins
// (the shorter on a tie). Writes out[0] = stock - start allowance, out[1..r-2] = stock,
// out[r-1] = last piece - end allowance and out[100] = r, and returns 1; 0 when no length fits.
int SplitRunIntoStockLengths(const std::int32_t (*flags)[30], int sizeIndex, int lap, int run,
                             int maximum, int startAllowance, int endAllowance,
                             std::int32_t out[kSplitMaxPieces + 1]);
