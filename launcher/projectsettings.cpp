/*
 * Builds the text cells of the floor and span lists and checks or resets the values behind them,
 * using only the tables passed in. The checks share one convention: an empty string means the
 * value fits, and anything else is the message to show. The table checks go through the slots in
 * order and stop at the first message, naming the slot with the label function that the row texts
 * use.
 */
#include "launcher/projectsettings.h"

#include <cstdlib>

#include "common/platform/text.h"
#include "common/rebar/plausible.h"

namespace rblaunch {
namespace {

constexpr const char* kConcreteClasses[kConcreteClassCount] = {"普通210未満", "普通270未満",
                                                               "普通270以上"};
}  // namespace

// ---- floors ----

std::string ConcreteClassText(int index) {
  return index >= 0 && index < kConcreteClassCount ? kConcreteClasses[index] : "";
}

std::string FloorSlotLabel(int slot) {
  return slot == 0 ? std::string(" GL ±") : rbtext::Format("%5d", slot);
}

std::vector<std::string> FloorRowTexts(const CFloorTable& table, int slot) {
  return {FloorSlotLabel(slot), table.FloorName[slot],
          rbtext::Format("%6ld mm", static_cast<long>(table.FloorLevel[slot])),
          ConcreteClassText(table.ConcreteIndex[slot])};
}

// A slot outside the table is ignored. Class 1 is the middle entry of kConcreteClasses, so a
// cleared floor still shows a class text.
void ClearFloor(CFloorTable& table, int slot) {
  if (slot < 0 || slot >= kMaxFloors) return;
  table.FloorName[slot].clear();
  table.FloorLevel[slot] = 0;
  table.ConcreteIndex[slot] = 1;
}

std::string CheckFloorLevel(const std::string& label, std::int32_t level) {
  // The reference slot is recognised by its label text, so callers must pass FloorSlotLabel's
  // result unchanged; any other spelling would be checked as a storey height.
  if (label == FloorSlotLabel(0)) return CheckPlausible("基準(GL ±)", level, EPlausible::Offset);
  // Drops the padding of the label: slot 3 arrives as "    3" and is named 階高(3).
  const std::size_t digits = label.find_first_not_of(' ');
  return CheckPlausible("階高(" + (digits == std::string::npos ? label : label.substr(digits)) + ")",
                        level, EPlausible::Clearance);
}

std::string CheckFloorTable(const CFloorTable& table) {
  for (int slot = 0; slot < table.Count && slot < kMaxFloors; ++slot)
    if (std::string why = CheckFloorLevel(FloorSlotLabel(slot), table.FloorLevel[slot]);
        !why.empty())
      return why;
  return {};
}

std::int32_t LeadingInt(const std::string& text) {
  return static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

// ---- spans ----

std::string SpanLabel(int direction, int position) {
  return rbtext::Format(direction == kDirectionX ? "X%02d" : "Y%02d", position + 1);
}

std::vector<std::string> SpanRowTexts(const CSpanTable& table, int direction, int position) {
  const CSpanEntry& entry = table.Span[direction][position];
  return {SpanLabel(direction, position), entry.SpanName,
          position == 0 ? std::string("開始位置")
                        : rbtext::Format("%6ld mm", static_cast<long>(entry.SpanLength))};
}

std::string CheckSpanLength(const std::string& label, std::int32_t length) {
  return CheckPlausible("ｽﾊﾟﾝ長(" + label + ")", length, EPlausible::Clearance);
}

std::string CheckSpanTable(const CSpanTable& table) {
  for (int direction : {kDirectionX, kDirectionY})
    for (int position = 1; position < kMaxGridLines; ++position) {
      std::string why = CheckSpanLength(SpanLabel(direction, position),
                                        table.Span[direction][position].SpanLength);
      if (!why.empty()) return why;
    }
  return {};
}

// ---- general specification ----

void ClearGradeOfEmptyRange(CMethodGeneralBlock& block, int range) {
  if (range < 0 || range >= kSizeRangeCount) return;
  // Each range has two neighbouring diameters but one grade: range 1 reads the entries at offsets
  // 2 and 3 and resets the grade at offset 1.
  const int lower = kMethodGeneralSizeRange0 + 2 * range;
  if (block[lower] == 0 && block[lower + 1] == 0) block[kMethodGeneralGradeIndex0 + range] = -1;
}

}  // namespace rblaunch
