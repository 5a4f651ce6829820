/*
 * Builds, checks and applies the condition that selects detail lines. InitSearchCondition sets the
 * defaults, ReadSavedRcdRange widens an old stored range, and CheckSearchDates tests the date
 * fields against their ranges. The reference form of MatchSearchCondition holds the real test:
 * floor, date, code, record number and member kind in turn, where the first failing test rejects
 * the line. The pointer form and TallySearchCondition both go through it, and the count the latter
 * gathers feeds ConditionLeftOutText.
 */
#include "common/db/searchcondition.h"

#include "common/platform/text.h"

namespace {

// The pivot gives the span 1951 to 2050: 50 becomes 2050 and 51 becomes 1951. The open date window
// in MatchSearchCondition uses these same two years, so both must change together.
std::int64_t FourDigitYear(std::int64_t yy) { return yy <= 50 ? 2000 + yy : 1900 + yy; }

struct CDateParts {
  std::int64_t year, month, day, hour;
};

}  // namespace

void InitSearchCondition(CSearchCondition* c, int floorCount) {
  if (!c) return;
  *c = CSearchCondition{};
  c->FloorStartIdx = 0;
  c->FloorEndIdx = floorCount - 1;
  c->FloorEx = 0;
  // Zero would not mean "not given" here, since year 0 reads as 2000.
  c->DateYYStart = c->DateMMStart = c->DateDDStart = c->DateHHStart = -1;
  c->DateYYEnd = c->DateMMEnd = c->DateDDEnd = c->DateHHEnd = -1;
  c->AnyCodeStart = -1;
  c->AnyCodeEnd = -1;
  c->AnyCodeEx = 0;
  // The reset above leaves each slot at 0, which the match would take as an inclusion of kind 0;
  // -1 makes it skip the slot.
  for (int i = 0; i < kSearchPartSlots; ++i) {
    c->PartCode[i] = -1;
    c->PartIndexEx[i] = 0;
  }
  c->StartRcdNo = kSearchFirstRcdNo;
  c->EndRcdNo = kSearchLastRcdNo;
}

void ReadSavedRcdRange(CSearchCondition& c) {
  // Only the exact old default is widened; an end of 500000, say, stays a real limit.
  if (c.EndRcdNo == kSixDigitLastRcdNo) c.EndRcdNo = kSearchLastRcdNo;
}

int CheckSearchDates(const CSearchCondition& c) {
  const std::int32_t fields[8] = {c.DateYYStart, c.DateMMStart, c.DateDDStart, c.DateHHStart,
                                  c.DateYYEnd,   c.DateMMEnd,   c.DateDDEnd,   c.DateHHEnd};
  for (int i = 0; i < 8; ++i) {
    const CDateFieldRange& r = kSearchDateRanges[i % 4];
    // The fields alternate in the order of the range table, so i % 4 finds the range of either
    // half. A bad DateMMEnd is at i = 5, uses the month range and returns 9.
    if (fields[i] != -1 && (fields[i] < r.low || fields[i] > r.high)) return 4 + i;
  }
  return 0;
}

std::int64_t SearchDateKey(std::int64_t year4, std::int64_t month, std::int64_t day,
                           std::int64_t hour) {
  // Each part below the year has two decimal digits, so keys compare in time order: 2024, 4, 10, 8
  // gives 2024041008.
  return year4 * 1000000 + month * 10000 + day * 100 + hour;
}

bool MatchSearchCondition(const CSearchLine& line, const CSearchCondition& c,
                          const CSearchScope& scope) {
  // Floors. An empty start floor (nothing chosen in the dialog) is no restriction, floor 0
  // included.
  const std::int64_t lower = c.FloorStartIdx < 0 ? 0 : c.FloorStartIdx;
  const std::int64_t upper = c.FloorEndIdx < 0 ? scope.FloorCount : c.FloorEndIdx;
  const bool inFloors = lower <= line.FloorIndex && line.FloorIndex <= upper;
  // Rejects when being inside equals wanting to exclude: a line inside an excluded range, or
  // outside an included one. The code test below works the same way.
  if (inFloors == (c.FloorEx != 0)) return false;

  // Date window, both ends inclusive; a missing part of the line's date takes the start's.
  const CDateParts start{c.DateYYStart < 0 ? 1951 : FourDigitYear(c.DateYYStart),
                         c.DateMMStart > 0 ? c.DateMMStart : 1,
                         c.DateDDStart > 0 ? c.DateDDStart : 1,
                         c.DateHHStart > 0 ? c.DateHHStart : 0};
  const CDateParts end{c.DateYYEnd < 0 ? 2050 : FourDigitYear(c.DateYYEnd),
                       c.DateMMEnd > 0 ? c.DateMMEnd : 12, c.DateDDEnd > 0 ? c.DateDDEnd : 31,
                       c.DateHHEnd > 0 ? c.DateHHEnd : 23};
  // With a start of 2024-04-10 hour 0, a line dated 2024-06 without day or hour gets the key
  // 2024061000.
  const CDateParts own{line.DateYY < 0 ? start.year : FourDigitYear(line.DateYY),
                       line.DateMM > 0 ? line.DateMM : start.month,
                       line.DateDD > 0 ? line.DateDD : start.day,
                       line.DateHH > 0 ? line.DateHH : start.hour};
  const std::int64_t startKey = SearchDateKey(start.year, start.month, start.day, start.hour);
  const std::int64_t endKey = SearchDateKey(end.year, end.month, end.day, end.hour);
  const std::int64_t key = SearchDateKey(own.year, own.month, own.day, own.hour);
  if (key < startKey || key > endKey) return false;

  // Arbitrary code.
  const std::int32_t codeLow = c.AnyCodeStart > 0 ? c.AnyCodeStart : 0;
  const std::int32_t codeHigh = c.AnyCodeEnd > 0 ? c.AnyCodeEnd : 999;
  const bool inCodes = codeLow <= line.AnyCode && line.AnyCode <= codeHigh;
  if (inCodes == (c.AnyCodeEx != 0)) return false;

  // Record number.
  if (line.RcdNo < c.StartRcdNo || line.RcdNo > c.EndRcdNo) return false;

  // Member kinds: a matching inclusion accepts at once, a matching exclusion rejects at once;
  // otherwise the last non-matching selection decides (an inclusion that did not match rejects).
  bool rejected = false;
  // Slot order matters. With "include 3" then "exclude 5", kind 7 ends accepted; with the two
  // swapped it ends rejected. With no slot filled, every kind passes.
  for (int i = 0; i < kSearchPartSlots; ++i) {
    const std::int32_t code = c.PartCode[i];
    if (code == -1) continue;
    if (c.PartIndexEx[i] != 0) {
      if (code == line.PartCode) return false;
      rejected = false;
    } else {
      if (code == line.PartCode) return true;
      rejected = true;
    }
  }
  return !rejected;
}

bool MatchSearchCondition(const CSearchLine* line, const CSearchCondition* condition,
                          const CSearchScope& scope) {
  if (!line || !condition) return false;
  return MatchSearchCondition(*line, *condition, scope);
}

bool TallySearchCondition(const CSearchLine& line, const CSearchCondition& condition,
                          const CSearchScope& scope, std::int64_t& leftOut) {
  if (MatchSearchCondition(line, condition, scope)) return true;
  // The count is only added to, so the caller sets it to 0 before its first line.
  ++leftOut;
  return false;
}

std::string ConditionLeftOutText(std::int64_t leftOut, const char* act, const char* where) {
  if (leftOut <= 0) return {};
  // `act` is passed twice because the text names the action in both sentences; the arguments must
  // keep the order of the placeholders.
  return rbtext::Format("検索の条件に合わず%sしなかった加工明細が %lld 件あります。すべての加工明細を"
                        "%sするには、%sで条件を見直してください。",
                        act, static_cast<long long>(leftOut), act, where);
}
