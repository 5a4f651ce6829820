#pragma once
// The tolerance the girder engine allows when it compares computed lengths and ratios.
namespace girdercalc {

inline constexpr double kEps = 1e-6;

}  // namespace girdercalc
