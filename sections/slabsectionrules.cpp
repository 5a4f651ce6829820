/*
 * Decides which bar fields of the slab editor are open, copies a line's end group to its other
 * positions, and checks pitches and diameters before registration. The functions work on plain
 * values and records without a window and keep no state; kSlabBarControls ties a control number to
 * its bar line.
 */
#include "sections/slabsectionrules.h"

#include "sections/sectionpitch.h"

CSlabEnabling SlabEnabling(int sw, int vend) {
  CSlabEnabling open;
  // Only 1 closes the bottom fields; any other value is treated as a double slab.
  const bool single = sw == 1;
  const bool noColumnStrip = vend != 0;
  open.ColumnStripTop = !noColumnStrip;
  open.Bottom = !single;
  open.ColumnStripBottom = !single && !noColumnStrip;
  open.BottomReinforcement = !single;
  return open;
}

bool SlabBarFieldEnabled(const CSlabEnabling& open, int face, int position) {
  if (face == 0) return position != 2 || open.ColumnStripTop;
  return position != 2 ? open.Bottom : open.ColumnStripBottom;
}

void CopySlabEndPosition(CSlabLineTexts& line, bool noColumnStrip) {
  for (int item = 0; item < 3; ++item) {
    const std::string& text = line[0][static_cast<size_t>(item)];
    if (text.empty()) continue;
    line[1][static_cast<size_t>(item)] = text;
    if (!noColumnStrip) line[2][static_cast<size_t>(item)] = text;
  }
}

// Compares with the pitch of position 0 in each line, so 1058 gives direction 0, face 1, while the
// middle pitch 1017 gives nothing.
std::optional<std::pair<int, int>> SlabEndPitchLine(int control) {
  for (int d = 0; d < 2; ++d)
    for (int f = 0; f < 2; ++f)
      if (kSlabBarControls[d][f][0][2] == control) return std::pair{d, f};
  return std::nullopt;
}

// 1056, 1020 and 1068 are the first fields of the short bottom, long top and long bottom lines.
// After the last line in use the focus goes to that line's own last pitch, 1029 or 1079.
int SlabRowCopyNextControl(int direction, int face, bool single) {
  if (direction == 0 && face == 0) return single ? 1020 : 1056;
  if (direction == 0) return 1020;
  if (face == 0) return single ? 1029 : 1068;
  return 1079;
}

bool SlabPitchesAccepted(const CPartSlabRecord& s) {
  for (const auto& direction : s.Bar)
    for (const auto& face : direction)
      for (const auto& position : face)
        if (!IsPitchAccepted(position[2])) return false;
  return true;
}

std::string SlabDiameterFault(const CPartSlabRecord& s, const std::function<bool(int)>& isSize) {
  static const char* const kLineFault[2][2] = {
      {"径入力ミス！(短辺上筋)", "径入力ミス！(短辺下筋)"},
      {"径入力ミス！(長辺上筋)", "径入力ミス！(長辺下筋)"}};
  // Direction and face vary fastest: a wrong first diameter in the long bottom line is reported
  // before a wrong second diameter in the short top line of the same position.
  for (int position = 0; position < 3; ++position)
    for (int item = 0; item < 2; ++item)
      for (int d = 0; d < 2; ++d)
        for (int f = 0; f < 2; ++f)
          if (!isSize(s.Bar[d][f][position][item])) return kLineFault[d][f];
  const struct {
    std::int32_t shoulder, upper, lower, restraint;
  } sets[2] = {{s.Force0SholderSize, s.Force0UpperSize, s.Force0LowerSize, s.Size0},
               {s.Force1SholderSize, s.Force1UpperSize, s.Force1LowerSize, s.Size1}};
  for (const auto& set : sets) {
    if (!isSize(set.shoulder)) return "径入力ミス！(肩筋)";
    if (!isSize(set.upper) || !isSize(set.lower)) return "径入力ミス！(補強筋)";
    if (!isSize(set.restraint)) return "径入力ミス！(拘束、段取筋)";
  }
  return {};
}
