/*
 * Turns a slab record into the cells of the register list and the placed texts of a printed row.
 * Both start from a copy passed through ClearSingleSlabFields, so the stored record stays as it is
 * and list and print agree on single slabs. The floor text is interpreted in SlabFloorIndex, on
 * which the floor name and the printed number both rest.
 */
#include "sections/slabsectiontexts.h"

#include <charconv>

#include "common/platform/text.h"
#include "common/rebar/singlelayer.h"

namespace {

// The result is a view into the caller's text and lives no longer than it; a text of blanks only
// gives an empty view.
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The number a printed row shows for a floor text: its leading whole number, 0 without one.
int LeadingNumber(std::string_view text) {
  text = Trimmed(text);
  // std::from_chars accepts a minus sign but no plus, so a leading plus is taken off first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  // The result is not checked: "12F" gives 12, and a text without a leading number, or with one
  // too large for int, leaves 0.
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

std::string SlabAttributeWord(int type) {
  static const char* const kWords[] = {"一般", "耐圧", "土間", "廊下", "ベランダ", "片持"};
  // kSlabTypeCount guards the index, so the word table must have at least that many entries.
  return type >= 0 && type < kSlabTypeCount ? kWords[type] : "不明";
}

std::string SlabLayerWord(int sw) {
  if (sw == 0) return "ﾀﾞﾌﾞﾙ";
  if (sw == 1) return "ｼﾝｸﾞﾙ";
  return "不明";
}

std::optional<int> SlabFloorIndex(std::string_view text) {
  text = Trimmed(text);
  // Tested before the number, and a typed "-1" fails the range check below, so -1 can only mean
  // "*".
  if (text == "*") return -1;
  if (text.empty()) return std::nullopt;
  if (text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must use up the whole text. A lone "+" leaves nothing to parse and is refused here
  // as well.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < 0 || value >= kMaxFloors) return std::nullopt;
  return value;
}

std::string SlabFloorName(std::string_view text, const CFloorTable& floors) {
  const std::optional<int> floor = SlabFloorIndex(text);
  if (!floor) return "不明";
  if (*floor == -1) return "各階共通";
  return floors.FloorName[static_cast<size_t>(*floor)];
}

std::vector<std::string> SlabSectionCells(const CPartSlabRecord& stored,
                                          const CFloorTable& floors) {
  using rbtext::Format;
  // A single slab shows what the calculation lays: its lower bars blank, whatever is stored.
  CPartSlabRecord s = stored;
  ClearSingleSlabFields(s);
  auto bars = [&s](int direction, int face) {
    // Returns an empty text, because the cleared fields would otherwise show as "D0-0@0".
    if (face == 1 && !LaysSecondLayer(s.SW)) return std::string();
    const std::int32_t* b = s.Bar[direction][face][0];
    return Format("D%d-%d@%d", static_cast<int>(b[0]), static_cast<int>(b[1]),
                  static_cast<int>(b[2]));
  };
  return {Format("%06d", static_cast<int>(s.RcdNo)),
          s.Mark,
          SlabFloorName(s.Floor, floors),
          SlabAttributeWord(s.Type),
          SlabLayerWord(s.SW),
          bars(0, 0),
          bars(0, 1),
          bars(1, 0),
          bars(1, 1)};
}

std::vector<CSectionPrintText> SlabSectionPrintTexts(const CPartSlabRecord& stored,
                                                     const CFloorTable& floors) {
  using rbtext::Format;
  // A single slab prints what the calculation lays: its lower bars and lower end reinforcement
  // are left blank, whatever is stored.
  CPartSlabRecord s = stored;
  ClearSingleSlabFields(s);
  const bool second = LaysSecondLayer(s.SW);
  auto i = [](std::int32_t v) { return static_cast<int>(v); };
  std::vector<CSectionPrintText> t;
  // Adds one text at its offset in the row; the font is 40 unless given, and the mark alone is
  // printed at 80.
  auto add = [&t](int x, int y, std::string text, int font = 40) {
    t.push_back({x, y, font, std::move(text)});
  };

  const std::optional<int> floor = SlabFloorIndex(s.Floor);
  std::string number;
  // Section 12 on floor 3 prints "00012 ( 3)" and the floor's name. A floor text "51" has no
  // index, so its leading number is still printed, as "(51)", followed by "不明".
  if (floor && *floor == -1)
    number = Format("%05d ( *)", i(s.RcdNo)) + "各階共通";
  else
    number = Format("%05d (%2d)", i(s.RcdNo), floor ? *floor : LeadingNumber(s.Floor)) +
             SlabFloorName(s.Floor, floors);
  add(0, 60, number);
  add(0, 100, s.Mark, 80);

  add(460, 40, "属性: " + SlabAttributeWord(s.Type));
  add(460, 80, "種別: " + SlabLayerWord(s.SW));
  if (s.Vend != 0) add(460, 120, "全段割付");
  add(460, 160, Format("床厚: %4d", i(s.Thickness)));

  add(760, 20, "短");
  add(760, 60, "辺");
  add(760, 140, "長");
  add(760, 180, "辺");

  // The end, middle and column-strip groups in the columns "端部", "中央" and "柱列".
  const int columns[3] = {800, 1140, 1480};
  // The groups start at x 820, 1160 and 1480 + 20 = 1500. Their y values match the labels at the
  // left: 20 and 60 for the short side, 140 and 180 for the long side.
  for (int z = 0; z < 3; ++z) {
    auto line = [&](const char* label, int direction, int face) {
      const std::int32_t* b = s.Bar[direction][face][z];
      return std::string(label) + Format(": D%2d-%2d @%3d", i(b[0]), i(b[1]), i(b[2]));
    };
    const int x = columns[z] + 20;
    add(x, 20, line("上", 0, 0));
    // A single slab leaves this line out without moving the others up, so the long-side texts stay
    // beside their label.
    if (second) add(x, 60, line("下", 0, 1));
    add(x, 140, line("上", 1, 0));
    if (second) add(x, 180, line("下", 1, 1));
  }

  // Each set takes three lines of 40. The second starts at 120, so its last line is at 200 and
  // ends at 240, the full height of the row.
  const struct {
    int top;
    std::int32_t shoulder, upperSize, upperPiece, lowerSize, lowerPiece;
  } sets[2] = {{0, s.Force0SholderSize, s.Force0UpperSize, s.Force0UpperPiece, s.Force0LowerSize,
                s.Force0LowerPiece},
               {120, s.Force1SholderSize, s.Force1UpperSize, s.Force1UpperPiece,
                s.Force1LowerSize, s.Force1LowerPiece}};
  for (const auto& f : sets) {
    add(1840, f.top, Format("肩筋: D%2d", i(f.shoulder)));
    add(1840, f.top + 40, Format("端部補: D%2d %2d本", i(f.upperSize), i(f.upperPiece)));
    if (second)
      add(1840, f.top + 80, Format("        D%2d %2d本", i(f.lowerSize), i(f.lowerPiece)));
  }
  return t;
}
