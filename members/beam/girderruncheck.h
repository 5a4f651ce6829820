#pragma once
// The check a girder run passes before the batch calculates it. The registration dialog accepts
// floors 1..50, multiples 1..999 and up to 50 spans; a run stored otherwise (an older program,
// an edited database) would give negative or overflowing piece counts and weights, so the batch
// logs it as failed instead. A run without spans passes: it gives no line and is reported so. Lengths are held to kMaxGirderRunLength, far beyond any girder, so
// that sums over a run's spans and products with its multiple stay inside 32 bits.
#include <cstdint>
#include <string>

#include "common/db/girderregistration.h"

inline constexpr std::int32_t kMaxGirderRunLength = 10000000;  // mm, 10 km

// Empty when the run may be calculated; otherwise why not, as the batch logs it
// ("[Multiple] -3: 1～999 の範囲で入力してください").
std::string CheckGirderRun(const CGirderRegistration& run);
