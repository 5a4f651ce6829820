#include "members/beam/girderruncheck.h"

#include <algorithm>
#include <cstdint>

#include "common/platform/text.h"
#include "common/rebar/plausible.h"

namespace {

// A field by its column name and the range it may hold, in the words of every program's checks.
std::string OutOfRange(const char* column, std::int32_t value, std::int32_t lo, std::int32_t hi) {
  return CheckWithin(std::string("[") + column + "]", value, lo, hi);
}

std::string Implausible(const char* column, std::int32_t value, EPlausible kind) {
  return CheckPlausible(std::string("[") + column + "]", value, kind);
}

}  // namespace

std::string CheckGirderRun(const CGirderRegistration& run) {
  const auto& head = run.Head;
  for (std::string why : {OutOfRange("Floor", head.Floor, 1, 50),
                          OutOfRange("Multiple", head.Multiple, 1, 999),
                          OutOfRange("Continuous", head.Continuous, 0, kMaxGirderSpans)})
    if (!why.empty()) return why;

  constexpr EPlausible kLength = EPlausible::Length, kOffset = EPlausible::Offset;
  const int spans = std::clamp(head.Continuous, 0, kMaxGirderSpans);
  for (int s = 0; s < spans; ++s) {
    const CGirderSpanRecord& span = run.Spans[static_cast<size_t>(s)];
    for (std::string why : {Implausible("SpanLength", span.SpanLength, kLength),
                            Implausible("GposL", span.GposL, kOffset),
                            Implausible("GposR", span.GposR, kOffset),
                            Implausible("GirderLevel", span.GirderLevel, kOffset)})
      if (!why.empty()) return rbtext::Format("スパン %d: %s", s + 1, why.c_str());
    for (const CGirderAddEntry& add : span.Addition)
      for (int k = 0; k < 4; ++k)
        for (std::string why : {Implausible("Level", add.Level[k], kOffset),
                                Implausible("Wide", add.Wide[k], kOffset),
                                Implausible("Length", add.Length[k][0], kOffset),
                                Implausible("Length", add.Length[k][1], kOffset)})
          if (!why.empty())
            return rbtext::Format("スパン %d の増打ち: %s", s + 1, why.c_str());
  }
  for (int i = 0; i <= spans && i < kMaxGirderColumnEnds; ++i) {
    const CGirderChainRecord& end = run.ColumnEnds[static_cast<size_t>(i)];
    for (std::string why : {Implausible("CposL", end.CposL, kOffset),
                            Implausible("CposR", end.CposR, kOffset),
                            Implausible("ChainSize", end.ChainSize, EPlausible::Clearance)})
      if (!why.empty()) return rbtext::Format("柱端 %d: %s", i + 1, why.c_str());
  }
  return {};
}
