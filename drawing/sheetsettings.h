#pragma once
// What the sheet settings dialogs show and store, apart from their windows: the names of a
// segment's kind, placement zone and chain position in the line-segment editor, the reading of
// a rounding step, and the special settings as the dialog edits them, taken from and given back
// to the program object.
#include <cstdint>
#include <string>

#include "drawing/barsheetsapp.h"

// 0 "上筋" .. 6 "腹筋"; empty for any other kind.
std::string SegmentKindName(int kind);
// -1 "前方パネルゾーン", 0 and 2 "端部", 1 "中央", 3 "後方パネルゾーン"; empty otherwise.
std::string PlacementZoneName(int zone);
// -1 "連続", 0 "開始線分", 1 "終了線分"; empty otherwise.
std::string ChainPositionName(int chainPosition);

// A rounding step as typed (whole millimetres): the leading number of the text, blanks before
// it skipped; an empty text, a text without a leading number and a negative number give 0.
int ParseRoundingText(const std::string& text);

// The special settings of the drawing program as the special-settings dialog edits them.
struct CSpecialSettings {
  std::int32_t CalcScope = 0;                // 0 標準, 1 主筋のみ計算, 2 主筋以外計算
  std::int32_t MainBarJointMode = 0;         // 0 標準, 1 イモ継ぎ手（全て）, 2 （径指定）
  std::int32_t MainBarJointMinDiameter = 0;  // mm, used with mode 2
  std::int32_t EndAnchorMode = 0;            // 0 標準, 1 アンカー無（全て）, 2 （径指定）
  std::int32_t EndAnchorMinDiameter = 0;     // mm, used with mode 2
  std::int32_t AnchorExceptFoundationGirders = 0;
  std::int32_t AnchorExceptTopFloor = 0;
  std::int32_t AnchorExceptInnerEnds = 0;
  bool operator==(const CSpecialSettings&) const = default;
};
CSpecialSettings SpecialSettingsOf(const CBarSheetsApp& app);
// Stores all eight values; the engine's other options are left as they are.
void StoreSpecialSettings(CBarSheetsApp& app, const CSpecialSettings& settings);
