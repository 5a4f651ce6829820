/*
 * Checks the stored values of a girder run and returns the text for the first one out of range, or
 * an empty text if none is. CheckGirderRun goes through the head, then each span in use with its
 * extra thicknesses, then the column ends, and stops at the first complaint. The run itself is not
 * changed.
 */
#include "members/beam/girderruncheck.h"

#include <algorithm>
#include <cstdint>

#include "common/platform/text.h"
#include "common/rebar/plausible.h"

namespace {

// The fields are named by the labels of the registration dialog, as the batch's log rows and
// the dialog's 計算 name them.
std::string OutOfRange(const char* label, std::int32_t value, std::int32_t lo, std::int32_t hi) {
  return CheckWithin(label, value, lo, hi);
}

std::string Implausible(const std::string& label, std::int32_t value, EPlausible kind) {
  return CheckPlausible(label, value, kind);
}

// The titles of the extra-thickness dialog's groups, rows and columns.
const char* const kAddGroups[3] = {"上部増打", "下部増打", "側部増打"};
const char* const kAddItems[4] = {"全体", "端部", "中央", "両端"};

}  // namespace

std::string CheckGirderRun(const CGirderRegistration& run) {
  const auto& head = run.Head;
  // Floor 0 and the list's -1 for all floors are both refused here. The texts are tested in the
  // order written, so a bad floor is reported before a bad multiple.
  for (std::string why : {OutOfRange("登録階層", head.Floor, 1, 50),
                          OutOfRange("倍数", head.Multiple, 1, 999),
                          OutOfRange("連", head.Continuous, 0, kMaxGirderSpans)})
    if (!why.empty()) return why;

  constexpr EPlausible kLength = EPlausible::Length, kOffset = EPlausible::Offset;
  const int spans = std::clamp(head.Continuous, 0, kMaxGirderSpans);
  for (int s = 0; s < spans; ++s) {
    const CGirderSpanRecord& span = run.Spans[static_cast<size_t>(s)];
    for (std::string why : {Implausible("スパン長", span.SpanLength, kLength),
                            Implausible("梁 上", span.GposL, kOffset),
                            Implausible("梁 下", span.GposR, kOffset),
                            Implausible("レベル", span.GirderLevel, kOffset)})
      if (!why.empty()) return rbtext::Format("スパン %d: %s", s + 1, why.c_str());
    // Entry 2 is the side thickness, whose first two values carry other labels than those of top
    // and bottom: entry 2 with item 1 is reported as "側部増打 端部 出幅". Status is not looked at, so
    // values of items that are switched off are checked too.
    for (int e = 0; e < 3; ++e) {
      const CGirderAddEntry& add = span.Addition[static_cast<size_t>(e)];
      const bool side = e == 2;
      for (int k = 0; k < 4; ++k) {
        const std::string item = std::string(kAddGroups[e]) + " " + kAddItems[k] + " ";
        for (std::string why :
             {Implausible(item + (side ? "出幅" : "ﾚﾍﾞﾙ"), add.Level[k], kOffset),
              Implausible(item + (side ? "高さ" : "幅"), add.Wide[k], kOffset),
              Implausible(item + "範囲(1)", add.Length[k][0], kOffset),
              Implausible(item + "範囲(2)", add.Length[k][1], kOffset)})
          if (!why.empty()) return rbtext::Format("スパン %d: %s", s + 1, why.c_str());
      }
    }
  }
  // A run has one column end more than spans: 3 spans check ends 0 to 3, shown as 1 to 4. A run
  // with no spans still has end 0 checked.
  for (int i = 0; i <= spans && i < kMaxGirderColumnEnds; ++i) {
    const CGirderChainRecord& end = run.ColumnEnds[static_cast<size_t>(i)];
    for (std::string why : {Implausible("柱 左", end.CposL, kOffset),
                            Implausible("柱 右", end.CposR, kOffset),
                            Implausible("柱寸法", end.ChainSize, EPlausible::Clearance)})
      if (!why.empty()) return rbtext::Format("柱端 %d: %s", i + 1, why.c_str());
  }
  return {};
}
