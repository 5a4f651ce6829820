/*
 * Turns the take-off rows into a numbered sequence of tags with a page and slot for each.
 * PlanTagRun selects and numbers the records, applies the range from TagRangeOf and fills slots
 * according to the form's page size. The page queries on the finished plan rely on Tags being in
 * that filling order.
 */
#include "output/fabtagplan.h"

#include <cctype>
#include <climits>
#include <cstdio>

ETagForm TagFormOfType(std::int32_t type) {
  // Only the units digit counts: 110 is form A, 111 form B and 112 the single sheet.
  switch (type % 10) {
    case 0: return kTagFormContinuousA;
    case 1: return kTagFormContinuousB;
    default: break;
  }
  return kTagFormSingleSheet;
}

// The result is never 0, so PlanTagRun can divide by it.
int TagSlotsPerPage(ETagForm form) {
  switch (form) {
    case kTagFormContinuousA: return 3;
    case kTagFormContinuousB: return 9;
    default: break;
  }
  return 8;
}

bool TagFramesPrinted(std::int32_t type) { return type >= 10; }

namespace {

// A decimal number as the confirmation's texts are read: leading blanks, an optional sign,
// digits up to the first other character; no digits give 0; held to the range of long.
long ReadRangeNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int digit = text[i] - '0';
    // Tested before multiplying, so the value cannot overflow; with a 32-bit long, 2147483648 is
    // held at 2147483647.
    if (value > (LONG_MAX - digit) / 10) {
      value = LONG_MAX;
      break;
    }
    value = value * 10 + digit;
  }
  return negative ? -value : value;
}

}  // namespace

CTagRange TagRangeOf(bool rangeMode, const std::string& fromText, const std::string& toText) {
  if (!rangeMode) return {};
  return {ReadRangeNumber(fromText), ReadRangeNumber(toText)};
}

int CTagRunPlan::FirstSerialOfPage(int page) const {
  const size_t index = static_cast<size_t>(page - 1) * static_cast<size_t>(TagSlotsPerPage(Form));
  // Page 0 would wrap the index, so the page is tested before the index is used.
  if (page < 1 || index >= Tags.size()) return 0;
  return Tags[index].Serial;
}

int CTagRunPlan::EmptySlotsOnLastPage() const {
  if (Tags.empty()) return 0;
  // Ten tags on sheets of 8 end in slot 1 of page 2, which leaves 6.
  return TagSlotsPerPage(Form) - 1 - Tags.back().Slot;
}

CTagRunPlan PlanTagRun(const COutputApp& app, bool all, CFabTagSelection selection,
                       CTagRange range, ETagForm form) {
  CTagRunPlan plan;
  plan.Form = form;
  const int slots = TagSlotsPerPage(form);
  int next = 0;  // tags placed so far
  auto place = [&](int row, int serial, bool first) {
    // The ninth tag of a sheet run has next = 8, giving page 2, slot 0.
    plan.Tags.push_back({row, serial, first, next / slots + 1, next % slots});
    ++next;
  };
  const int n = static_cast<int>(app.AmountRows.size());
  plan.Tags.reserve(static_cast<size_t>(n) + static_cast<size_t>(n) / 4);
  int serial = 0;
  for (int i = 0; i < n; ++i) {
    const CAmountDataRecord& record = app.AmountRows[static_cast<size_t>(i)];
    // The same test as the screen's list: floor first (cheap), then the member kind.
    if (!all && (static_cast<std::int16_t>(record.FloorIndex) != selection.FloorIndex ||
                 static_cast<std::int16_t>(app.FindPartIndex(record.PartCode)) !=
                     selection.PartIndex))
      continue;
    // Counted before the range is applied, so a record keeps its number whatever range is printed.
    ++serial;
    if (range.From != 0 && serial < range.From) continue;
    // Serials only rise, so nothing later can fit. A negative To stops at the first record and
    // leaves the plan empty.
    if (range.To != 0 && serial > range.To) break;
    place(i, serial, true);
    // A negative code means no second stock length. The pair may straddle two pages, so a page can
    // begin with the serial that ended the previous one.
    if (static_cast<std::int16_t>(record.StandardLengthCodeB) >= 0) place(i, serial, false);
  }
  // Rounds up: 10 tags in 8 slots make 2 pages, and no tags make 0.
  plan.Pages = (next + slots - 1) / slots;
  return plan;
}

std::string TagDocumentName(int page, int firstSerial) {
  char text[64];
  std::snprintf(text, sizeof text, "加工絵符出力[Page %03d :No.%03d - ]", page, firstSerial);
  return text;
}
