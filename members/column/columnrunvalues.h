#pragma once
// Shared by the column run engine's sources: 64-bit working values and their clamp back to the
// 32-bit fields of a line.
#include <cstdint>

#include "members/column/columnrunengine.h"

namespace colrun {

using I64 = std::int64_t;

inline int C32(I64 v) { return CColumnBarEngine::Clamp32(v); }

}  // namespace colrun
