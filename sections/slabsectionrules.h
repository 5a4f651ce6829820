#pragma once
// The rules of the slab section editor (CDlgSlabSection) that do not need a window: which bar
// fields are open for a single or double slab with or without a column strip, the F1 copy of a
// line's end group, the pitch and diameter checks of a registration. Bar lines are addressed as
// in CPartSlabRecord::Bar: direction 0 short / 1 long, face 0 top / 1 bottom, position 0 end /
// 1 middle / 2 column strip, item 0 first diameter / 1 second diameter / 2 pitch.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/db/sectiontables.h"

// The editor's bar fields by [direction][face][position][item].
inline constexpr int kSlabBarControls[2][2][3][3] = {
    {{{1012, 1013, 1014}, {1015, 1016, 1017}, {1018, 1019, 1022}},
     {{1056, 1057, 1058}, {1059, 1061, 1062}, {1063, 1064, 1065}}},
    {{{1020, 1021, 1023}, {1024, 1025, 1026}, {1027, 1028, 1029}},
     {{1068, 1072, 1073}, {1074, 1075, 1076}, {1077, 1078, 1079}}}};
// The bottom end-reinforcement fields of both sets: diameters and counts.
inline constexpr int kSlabBottomReinforcementControls[4] = {1067, 1070, 1081, 1083};

inline constexpr char kMsgSlabMarkMissing[] = "符号が入力されていません！";
inline constexpr char kMsgSlabRegisterAsk[] = "登録しますか？";
inline constexpr char kMsgSlabCancelAsk[] = "中断しますか？";
inline constexpr char kMsgSlabSaveFailed[] = "保存に失敗しました！";

// What the enabling rule leaves open. A single slab (SW 1) has no bottom bars and no bottom end
// reinforcement; "全段割付（柱列帯なし）" (Vend set) closes the column-strip fields.
struct CSlabEnabling {
  bool ColumnStripTop = true;
  bool Bottom = true;             // bottom bars at the end and middle positions
  bool ColumnStripBottom = true;  // bottom bars at the column strip
  bool BottomReinforcement = true;
  bool operator==(const CSlabEnabling&) const = default;
};
CSlabEnabling SlabEnabling(int sw, int vend);
// Whether the bar field of a line and position is open under the rule.
bool SlabBarFieldEnabled(const CSlabEnabling& open, int face, int position);

// The texts of one bar line as typed: [position][item].
using CSlabLineTexts = std::array<std::array<std::string, 3>, 3>;
// F1 on a line's end pitch: each end text that is not empty is copied into the middle position
// and, without "全段割付", into the column strip; empty end texts overwrite nothing.
void CopySlabEndPosition(CSlabLineTexts& line, bool noColumnStrip);
// The line (direction, face) whose end pitch field is `control`, if it is one.
std::optional<std::pair<int, int>> SlabEndPitchLine(int control);
// Where the focus goes after the copy: the next line's first field (single slabs skip the
// bottom lines).
int SlabRowCopyNextControl(int direction, int face, bool single);

// Whether every one of the twelve bar pitches lies in the pitch window.
bool SlabPitchesAccepted(const CPartSlabRecord& s);
// The message of the first diameter the size master does not offer, empty when all are offered:
// per position and diameter the short top, short bottom, long top and long bottom bars, then per
// reinforcement set the shoulder bar, the end reinforcement and the chair bar (first set) or
// width tie (second set).
std::string SlabDiameterFault(const CPartSlabRecord& s, const std::function<bool(int)>& isSize);
