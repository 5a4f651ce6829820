#pragma once
// What a member registration, a section and a fabrication line may plausibly hold. A value out of
// these ranges comes from a slip of the keypad, an import or a damaged project, never from a real
// member: the registration dialogs and section editors refuse it with a message naming the field,
// the batches log the member as failed with the reason and write no line of it, and no save
// stores a line whose count or length is out of range. One table, so every program refuses the
// same values with the same words.
#include <cstdint>
#include <string>
#include <type_traits>

#include "common/db/settingstables.h"
#include "common/rebar/procdatarecord.h"

enum class EPlausible {
  Count,         // multiples and piece counts of a member: 1..9,999
  Length,        // storey heights and member lengths: 1..100,000 mm
  Clearance,     // spaces, anchorages, covers and other lengths that may be 0: 0..100,000 mm
  Offset,        // levels and positions against a reference line: -100,000..100,000 mm
  SectionSize,   // widths, depths and diameters of a section: 1..20,000 mm (0 = not used,
                 // where the field may stay empty)
  BarCount,      // bars across a section (0 = none): 0..999
  Pitch,         // bar pitches (0 = none): 0..20,000 mm, and not below the bar's diameter
                 // (CheckPitchOfBar)
  OutlinePoint,  // plan coordinates of an outline: -1,000,000..1,000,000 mm
};

struct CPlausibleRange {
  std::int64_t Min;
  std::int64_t Max;
  const char* Reason;  // the rule, as shown to the user
};

const CPlausibleRange& PlausibleRange(EPlausible kind);

// True when `value` (a real: a text or a huge number read from a column is refused as well;
// NaN never fits) lies within the kind's range.
bool IsPlausible(double value, EPlausible kind);
// Empty when the value fits, else the message naming the field: "<field> <value>: <reason>".
std::string CheckPlausible(const std::string& field, double value, EPlausible kind);

// A field's name given as a text or as a callable giving it: checks of every member of a batch
// name a field through a callable, called only when its value fails.
template <class Name>
std::string FieldNameOf(const Name& field) {
  if constexpr (std::is_invocable_v<const Name&>)
    return field();
  else
    return std::string(field);
}
// The same for a value with a range of its own (a floor, a choice of a list, a count of
// entries): empty when `value` lies within minimum..maximum, else
// "<field> <value>: <minimum>～<maximum> の範囲で入力してください".
std::string CheckWithin(const std::string& field, double value, std::int64_t minimum,
                        std::int64_t maximum);

// The floor of a registration: one of the kMaxFloors floors the start-up reads (0..50). A floor
// beyond them has no level, name or concrete, and its lines would be booked on no floor.
inline constexpr std::int32_t kLowestFloor = 0, kHighestFloor = kMaxFloors - 1;
// Empty when `floor` lies within kLowestFloor..kHighestFloor, else CheckWithin's message.
std::string CheckFloor(const std::string& field, double floor);

// A pitch that lays bars of `diameter` (0 or less: no diameter given): a pitch below the bar's
// diameter would lay each bar through the next, so no bar could be placed as stored. A pitch of
// 0 lays none and fits any diameter. A diameter above every bar size's (`CMatrials`, 51 mm) is
// no bar's: its fault is its own, told by the check of its size code ("径 999 の径コードが
// ありません"), not by its pitch. True when `pitch` may lay such bars. Where a pitch of 0 lays
// bars as well (`zeroLaysNone` false: bars standing in one place), 0 is a pitch like another.
bool IsLayablePitch(double pitch, double diameter, bool zeroLaysNone = true);
// Empty when the pitch fits (IsLayablePitch), else the message naming the pitch field:
// "<field> <pitch>: ピッチは鉄筋の径 <diameter> mm 以上で入力してください".
std::string CheckPitchOfBar(const std::string& field, double pitch, double diameter);
// That message, whatever the pitch.
std::string PitchBelowBarText(const std::string& field, double pitch, double diameter);

// A whole number with thousands separators, as the reasons write their bounds ("9,999").
std::string GroupedNumber(std::int64_t value);

// The longest line a save stores: a line of 1,000 m or more is no bar.
inline constexpr std::int32_t kFabLineMaxLength = 999'999;  // mm

// Empty when `text` fits its text column (kTextColumnMaxBytes CP932 bytes), else the message
// naming the field, the text's bytes and the limit.
std::string CheckTextFits(const std::string& field, const std::string& text);

// A fabrication line as the messages name it: by its bar role (the line's PartName), under the
// title of the column that shows it in the list of a member's lines (部位名称), never by its
// place among the member's lines, which no window shows: "部位名称「巾止め」", or
// "部位名称のない鉄筋" for a line without one.
std::string FabLineName(const std::string& partName);
// Empty when a fabrication line may be stored: a material and a size code (not -1), a total
// length of 1..kFabLineMaxLength mm, a positive SumPiece, no negative count and a mark and a
// group name that fit their columns (CheckTextFits). Otherwise the reason, naming the line
// (FabLineName).
std::string CheckFabLine(const CProcDataRecord& line);
// The diameter a line was made of (mm; 0 or less: none) and the label of the field it is typed
// in (empty: not known).
struct CLineDiameter {
  CLineDiameter(int diameter = 0, std::string field = {})
      : Diameter(diameter), Field(std::move(field)) {}
  int Diameter;
  std::string Field;
};
// A line whose diameter has no "[SizeInfo]" row, naming the diameter's field where it is known:
// "部位名称「巾止め」: 巾止 径 999 の径コードがありません".
std::string UnknownSizeText(const CProcDataRecord& line, const CLineDiameter& diameter);
// The reason of the first line that may not be stored; empty when all may.
std::string CheckFabLines(const CProcDataArray& lines);
// As CheckFabLines, but a line left without a size code (-1: no "[SizeInfo]" row for its
// diameter) is named with the diameter it was made of and its field, as `diameterOf(line,
// index)` gives them (a CLineDiameter, or the diameter alone): "部位名称「縦筋」: 径 999 の径コードが
// ありません"; a diameter of 0 or less in a known field is asked for there ("部位名称「巾止め」:
// 巾止 径 0: 径を入力してください"); otherwise the line is told as CheckFabLine tells it.
template <class DiameterOf>
std::string CheckFabLinesNamingSizes(const CProcDataArray& lines, DiameterOf diameterOf) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string why = CheckFabLine(lines[i]);
    if (why.empty()) continue;
    if (lines[i].MatrialCode != -1 && lines[i].SizeCode == -1) {
      const CLineDiameter diameter = diameterOf(lines[i], i);
      if (diameter.Diameter > 0 || !diameter.Field.empty())
        return UnknownSizeText(lines[i], diameter);
    }
    return why;
  }
  return {};
}
