#pragma once
// The column program's extension settings: 22 values copied into the column engine at every
// calculation. Held by the program object for the run only (set by the extension dialog, never
// stored); they start from the defaults below at every program start.
#include <cstdint>

struct CColumnExtSettings {
  std::int32_t JointMethod = 0;       // 0 "一般", 1 "ネジ式（イモ）"
  std::int32_t Scope = 0;             // 0 "標準", 1 main bars only, 2 all but main bars, 3 both
  std::int32_t PressWeldAt = 0;       // 0 "上部に集計", 1 "下部に集計"
  std::int32_t EndNumber = 0;         // "終了番号"
  std::int32_t StartNumber = 0;       // "開始番号"
  std::int32_t JointLowerLimit = 500; // "下限", mm
  std::int32_t HoopShape = 0;         // "フープ形状にする"
  std::int32_t AlignToLowerLimit = 0; // "下限に揃える"
  std::int32_t Classify = 0;          // 0 "仕訳無効", 1 "仕訳有効"
  std::int32_t ClassifyFrom = 0;
  std::int32_t ClassifyTo = 0;
  std::int32_t ClassifyPart = -1;     // index into the loaded member kinds
  std::int32_t ScrewBars = 0;         // "ネジ筋として計算"
  std::int32_t ScrewBarsFromSize = 0; // its diameter threshold, mm
  std::int32_t TopAnchorL2 = 0;       // "最上階を定着（L2）計算指定"
  std::int32_t TopPlate = 0;          // "最上階ﾌﾟﾚｰﾄ使用"
  std::int32_t MiddlePlate = 0;       // "中間階ﾌﾟﾚｰﾄ使用"
  std::int32_t PlateFromSize = 0;     // plate diameter threshold, mm
  std::int32_t PlateAsScrew = 0;      // "ネジ筋として仕分(ﾌﾟﾚｰﾄ時)"
  // Hook lengths of special-steel hoops in d at 180°, 135° and 90°; taken from "[MethodAll]"
  // ("[Rem1600]".."[Rem1602]") at start-up when the project has a row.
  std::int32_t SpecialHook180 = 8;
  std::int32_t SpecialHook135 = 6;
  std::int32_t SpecialHook90 = 4;
  bool operator==(const CColumnExtSettings&) const = default;
};
static_assert(sizeof(CColumnExtSettings) == 22 * sizeof(std::int32_t));
