#pragma once
// The search condition, its defaults and the row test that selects fabrication-detail lines by
// floor range, date window, arbitrary-code range, record-number range and member kinds. Its row
// of the project database is read and written by takeoffsettings.h.
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/procdata.h"

inline constexpr int kSearchPartSlots = 8;  // member-kind selections

struct CSearchCondition {
  std::int32_t FloorStartIdx = 0;
  std::int32_t FloorEndIdx = 0;
  std::int32_t FloorEx = 0;
  std::int32_t DateYYStart = 0, DateMMStart = 0, DateDDStart = 0, DateHHStart = 0;
  std::int32_t DateYYEnd = 0, DateMMEnd = 0, DateDDEnd = 0, DateHHEnd = 0;
  std::int32_t AnyCodeStart = 0;
  std::int32_t AnyCodeEnd = 0;
  std::int32_t AnyCodeEx = 0;
  // The member kinds chosen, by code ("[PartInfo]" Code); -1 for none.
  std::int32_t PartCode[kSearchPartSlots] = {};
  std::int32_t PartIndexEx[kSearchPartSlots] = {};
  std::int32_t StartRcdNo = 0;
  std::int32_t EndRcdNo = 0;
  bool operator==(const CSearchCondition&) const = default;
};

inline constexpr int kFloorCount = 51;  // floor indexes 0..50

// The record numbers a condition without a number restriction reads (a blank field of the
// search window): every number a line can hold, 1 to kLargestRcdNo.
inline constexpr std::int32_t kSearchFirstRcdNo = 1;
inline constexpr std::int32_t kSearchLastRcdNo = kLargestRcdNo;

// The defaults: every floor of the floor table (0 .. floorCount-1), any date, any code, every
// record number (kSearchFirstRcdNo .. kSearchLastRcdNo), no member kinds. Nothing for a null
// condition.
void InitSearchCondition(CSearchCondition* condition, int floorCount = kFloorCount);

// The end number every condition was saved with before lines were numbered past six digits:
// the default, and the most the search window's six-character field took. A saved condition
// ending there reaches every number (`ReadSavedRcdRange`, applied by
// `CCtrlDBSerachMode::LoadCondition`), so no line is left out for the size of its number; the
// stored row stays as it is until the condition is registered again.
inline constexpr std::int32_t kSixDigitLastRcdNo = 999999;
void ReadSavedRcdRange(CSearchCondition& condition);

// The values a date field may hold besides -1 (not given): year, month, day, hour.
struct CDateFieldRange {
  std::int32_t low, high;
};
inline constexpr CDateFieldRange kSearchDateRanges[4] = {{0, 99}, {1, 12}, {1, 31}, {0, 23}};

// The date fields of a condition hold -1 (not given) or a two-digit year 0..99, a month 1..12, a
// day 1..31 and an hour 0..23. Returns the first field that breaks the rule as its number 4..11
// in the table order (DateYYStart = 4 .. DateHHEnd = 11), 0 when all are valid.
int CheckSearchDates(const CSearchCondition& condition);

// Year, month, day and hour as a single number, year first (two-digit years 0..50 are 20xx,
// larger ones 19xx). 64 bits, so no field value can overflow it.
std::int64_t SearchDateKey(std::int64_t year4, std::int64_t month, std::int64_t day,
                           std::int64_t hour);

// The values of a detail line that the test reads.
struct CSearchLine {
  std::int32_t RcdNo = 0;
  std::int32_t DateYY = 0, DateMM = 0, DateDD = 0, DateHH = 0;
  std::int32_t AnyCode = 0;
  std::int32_t PartCode = 0;
  std::int32_t FloorIndex = 0;
};

// What the program brings to a condition: the floor-table count the test reads, and the loaded
// member kinds in order of Code, in which a stored condition's member kinds count
// (CCtrlDBSerachMode).
struct CSearchScope {
  int FloorCount = kFloorCount;
  const std::vector<CPartInfoEntry>* Parts = nullptr;
};

// True when the line passes every test of the condition. A negative start floor means no lower
// bound (floor 0 included), a negative end floor the floor-table count.
bool MatchSearchCondition(const CSearchLine& line, const CSearchCondition& condition,
                          const CSearchScope& scope);
bool MatchSearchCondition(const CSearchLine* line, const CSearchCondition* condition,
                          const CSearchScope& scope);

// MatchSearchCondition that adds 1 to `leftOut` for a line the condition leaves out: the count
// of left-out lines each program that applies the condition takes while it tests its lines, so
// telling it costs no second read (ConditionLeftOutText).
bool TallySearchCondition(const CSearchLine& line, const CSearchCondition& condition,
                          const CSearchScope& scope, std::int64_t& leftOut);

// What a program tells of the lines its condition left out, in the one wording: "検索の条件に合わず
// <act>しなかった加工明細が n 件あります。すべての加工明細を<act>するには、<where>で条件を見直して
// ください。", `act` what the program does with a line ("集計", "印刷", "転送"), `where` the window
// the condition is set in (kConditionWhereTally, ...). Empty when no line was left out.
std::string ConditionLeftOutText(std::int64_t leftOut, const char* act, const char* where);
// The windows the condition is set in: the tally menu's and the fabrication book's 検索 (F 3).
inline constexpr char kConditionWhereTally[] = "集計メニューの「検索 (F 3)」";
inline constexpr char kConditionWhereFabBook[] = "加工帳の「検索 (F 3)」";
