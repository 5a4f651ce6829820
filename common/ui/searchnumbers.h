#pragma once
// The number fields "開始番号" and "終了番号" of the search window read as typed: plain C++ the
// dialog calls (CDlgSearchSetting), tested without windows.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/ui/fieldcheck.h"

namespace rbtakeoff {

// A start above the end: the range every refusal of the fields names, 1 .. 2147483647, and the
// end ("%d"s: the first and the last number a line can hold, the end). The dialog puts the
// start's label before it.
inline constexpr char kMsgRcdStartAboveEnd[] =
    "%d から %d までの整数で、終了番号（%d）以下の数を入力してください。";

// The numbers read, and a refusal for each field (an empty message: accepted).
struct CSearchRcdFields {
  std::int32_t Start = 0;
  std::int32_t End = 0;
  rbui::CFieldResult StartResult;
  rbui::CFieldResult EndResult;
  bool Ok() const { return StartResult.Ok() && EndResult.Ok(); }
};

// Each field blank (no restriction: the first or the last number a line can hold,
// kSearchFirstRcdNo, kSearchLastRcdNo) or a number a line can hold, 1 .. 2147483647; anything
// else ("abc", "1x", 0, -5, a number past the largest) is refused with the standard message that
// names that range. Two accepted numbers with the start above the end refuse the start
// (kMsgRcdStartAboveEnd).
CSearchRcdFields ReadSearchRcdFields(std::string_view start, std::string_view end);

}  // namespace rbtakeoff
