#pragma once
// The fixture project of the take-off tests: thirty detail lines and the "[AmountResult]" and
// "[LogData]" rows of a run over them with the default modes and search condition, worked out
// by hand. The engine test and the program test both compare against these.
#include <string>
#include <vector>

#include "takeoff/takeoffrun.h"
#include "takeoff/testing/takeofffixture.h"

namespace takeofftest {

// Thirty detail lines in table order (record numbers 1..30).
//   part, floor, yy, mm, dd, hh, any, mat, mti, size, type, L, segments,
//   sum, stock, cut, press, weld
inline const std::vector<CLineSpec> kLines = {
    // 1-4: one D13 bar of beams on floor 2; 1 and 2 are equal, 3 is of the next day, 4 of the
    // next hour.
    {kBeam, 2, 24, 5, 10, 9, 0, kSD345, 0, kD13, kStraight, 2550, {2550}, 6, -1, 6, 0, 0},
    {kBeam, 2, 24, 5, 10, 9, 0, kSD345, 0, kD13, kStraight, 2550, {2550}, 4, -1, 4, 1, 0},
    {kBeam, 2, 24, 5, 11, 9, 0, kSD345, 0, kD13, kStraight, 2550, {2550}, 3, -1, 3, 0, 0},
    {kBeam, 2, 24, 5, 10, 10, 0, kSD345, 0, kD13, kStraight, 2550, {2550}, 2, -1, 2, 0, 0},
    // 5: a bent D25 bar.
    {kBeam, 2, 24, 5, 10, 9, 0, kSD345, 0, kD25, 3001, 5200, {200, 4800, 200}, 24, -1, 24, 2, 1},
    // 6-7: the alias shape folds onto its base shape and the two lines merge.
    {kBeam, 2, 24, 5, 10, 9, 0, kSD345, 0, kD13, kSameAlias, 3000, {3000}, 5, -1, 5, 0, 0},
    {kBeam, 2, 24, 5, 10, 9, 0, kSD345, 0, kD13, kSameBase, 3000, {3000}, 7, -1, 7, 0, 0},
    // 8-9: columns (counted one floor lower): floor 3 is stored as 2, floor 0 stays 0.
    {kColumn, 3, 24, 5, 10, 9, 0, kSD345, 0, kD25, kStraight, 6500, {6500}, 8, -1, 8, 8, 0},
    {kColumn, 0, 24, 5, 10, 9, 0, kSD345, 0, kD25, kStraight, 6500, {6500}, 4, -1, 4, 4, 0},
    // 10: a line without a stock code; line 13 below, the same bar with the preset code 3
    // (5000 mm), merges into its row and gives the row its code.
    {kBeam, 4, 24, 5, 10, 9, 0, kSD345, 0, kD13, kStraight, 1600, {1600}, 2, -1, 2, 0, 0},
    // 11: a preset code outside the stock-length table: reported, then the ordinary choice.
    {kBeam, 4, 24, 5, 10, 9, 0, kSD345, 0, kD13, kStraight, 1800, {1800}, 5, 40, 5, 0, 0},
    // 12: a preset code whose use flag is off is used all the same (3500 mm).
    {kBeam, 4, 24, 5, 10, 9, 0, kSD345, 0, kD13, kStraight, 2000, {2000}, 4, 0, 4, 0, 0},
    // 13: see 10.
    {kBeam, 4, 24, 5, 10, 9, 0, kSD345, 0, kD13, kStraight, 1600, {1600}, 10, 3, 10, 0, 0},
    // 14-17: no stock length: special steel, special size, spiral shapes.
    {kBeam, 5, 24, 5, 10, 9, 0, kSD345, 1, kD13, kStraight, 3000, {3000}, 4, -1, 4, 0, 0},
    {kBeam, 5, 24, 5, 10, 9, 0, kSD345, 0, kS7, kStraight, 3000, {3000}, 10, -1, 10, 0, 0},
    {kBeam, 5, 24, 5, 10, 9, 0, kSD345, 0, kD13, 1101, 3000, {3000}, 2, -1, 2, 0, 0},
    {kBeam, 5, 24, 5, 10, 9, 0, kSD295A, 0, kD10, 9971, 1000, {1000}, 3, -1, 3, 0, 0},
    // 18: longer than the longest stock length (12,000 mm).
    {kBeam, 6, 24, 5, 10, 9, 0, kSD345, 0, kD25, kStraight, 15000, {15000}, 2, -1, 2, 0, 0},
    // 19-20: sizes that are not loaded, an ordinary code and a special one.
    {kBeam, 6, 24, 5, 10, 9, 0, kSD345, 0, 1500, kStraight, 3000, {3000}, 2, -1, 2, 0, 0},
    {kBeam, 6, 24, 5, 10, 9, 0, kSD345, 0, 2999, kStraight, 3000, {3000}, 1, -1, 1, 0, 0},
    // 21: a grade without stock use for its size.
    {kBeam, 6, 24, 5, 10, 9, 0, kSD390, 0, kD13, kStraight, 3000, {3000}, 1, -1, 1, 0, 0},
    // 22: the top floor, index 50, is taken off.
    {kBeam, 50, 24, 5, 10, 9, 0, kSD345, 0, kD13, kStraight, 3000, {3000}, 2, -1, 2, 0, 0},
    // 23-25: floors outside 0..50 are reported (even where the search condition would pass
    // them over: outside the merged mode no condition could take them off), and so is a member
    // kind that is not loaded, which the condition passes.
    {kBeam, 51, 24, 5, 10, 9, 0, kSD345, 0, kD13, kStraight, 3000, {3000}, 2, -1, 2, 0, 0},
    {kBeam, -1, 24, 5, 10, 9, 0, kSD345, 0, kD13, kStraight, 3000, {3000}, 2, -1, 2, 0, 0},
    {1500, 1, 24, 5, 10, 9, 0, kSD345, 0, kD13, kStraight, 3000, {3000}, 2, -1, 2, 0, 0},
    // 26: outside the search condition (arbitrary code 1000): not taken off, not logged, counted.
    {kBeam, 2, 24, 5, 10, 9, 1000, kSD345, 0, kD13, kStraight, 2550, {2550}, 9, -1, 9, 0, 0},
    // 27-28: slabs.
    {kSlab, 1, 24, 5, 10, 9, 0, kSD295A, 0, kD10, kStraight, 4000, {4000}, 20, -1, 20, 0, 0},
    {kSlab, 1, 24, 5, 10, 9, 0, kSD295A, 0, kD10, kStraight, 900, {900}, 30, -1, 30, 0, 0},
    // 29: the bar of line 1 with another arbitrary code.
    {kBeam, 2, 24, 5, 10, 9, 5, kSD345, 0, kD13, kStraight, 2550, {2550}, 1, -1, 1, 0, 0},
    // 30: the bar of line 1 with a different second segment.
    {kBeam, 2, 24, 5, 10, 9, 0, kSD345, 0, kD13, kStraight, 2550, {2550, 10}, 1, -1, 1, 0, 0},
};

// Worked out by hand. Weights: kg/m x m rounded to three digits, x pieces, half to even
// (D13 0.995: 2550 -> 2.54 kg, 3000 -> 2.98 (2.985 is a tie), 1600 -> 1.59, 1800 -> 1.79,
// 2000 -> 1.99; D25 3.98: 5200 -> 20.7, 6500 -> 25.9, 15000 -> 59.7; D10 0.56: 4000 -> 2.24,
// 900 -> 0.504, 1000 -> 0.56; S7 0.302: 3000 -> 0.906). Stock codes: 3500 mm = 0, +500 mm each.
inline const std::vector<std::string> kExpectedResults = {
    // Columns, floor index 0 (cell of floor 0) then the floor-3 lines stored as floor 2.
    // 6500 mm: only 7000 mm (code 7) of 5500/6000/7000 holds a piece.
    "1 1004 0 24/05/10/09 0 | 1003 0 1005 1001 6500 6500 | 4 | 7 1 4 | -1 0 0 | 4 4 0 | 104",
    "2 1004 2 24/05/10/09 0 | 1003 0 1005 1001 6500 6500 | 8 | 7 1 8 | -1 0 0 | 8 8 0 | 207",
    // Beams, floor 2 in order of first appearance. 2550 x 10: 5500 mm, 2 a bar, 5 bars.
    "3 1007 2 24/05/10/09 0 | 1003 0 1001 1001 2550 2550 | 10 | 4 2 5 | -1 0 0 | 10 1 0 | 25",
    "4 1007 2 24/05/11/09 0 | 1003 0 1001 1001 2550 2550 | 3 | 4 2 2 | -1 0 0 | 3 0 0 | 8",
    "5 1007 2 24/05/10/10 0 | 1003 0 1001 1001 2550 2550 | 2 | 4 2 1 | -1 0 0 | 2 0 0 | 5",
    // 5200 x 24: losses 5500 7200, 6000 19200, 7000 43200.
    "6 1007 2 24/05/10/09 0 | 1003 0 1005 3001 5200 200,4800,200 | 24 | 4 1 24 | -1 0 0 | "
    "24 2 1 | 497",
    // 3000 x 12 under the base shape: 6000 mm holds two, no loss.
    "7 1007 2 24/05/10/09 0 | 1003 0 1001 7701 3000 3000 | 12 | 5 2 6 | -1 0 0 | 12 0 0 | 36",
    "8 1007 2 24/05/10/09 5 | 1003 0 1001 1001 2550 2550 | 1 | 2 1 1 | -1 0 0 | 1 0 0 | 3",
    "9 1007 2 24/05/10/09 0 | 1003 0 1001 1001 2550 2550,10 | 1 | 2 1 1 | -1 0 0 | 1 0 0 | 3",
    // Floor 4: lines 10 and 13, cut from code 3 (5000 mm) that line 13 carries: 3 a bar.
    "10 1007 4 24/05/10/09 0 | 1003 0 1001 1001 1600 1600 | 12 | 3 3 4 | -1 0 0 | 12 0 0 | 19",
    // Code 40 has no length: ordinary choice, 5500 mm holds 3 of 1800, 2 bars.
    "11 1007 4 24/05/10/09 0 | 1003 0 1001 1001 1800 1800 | 5 | 4 3 2 | -1 0 0 | 5 0 0 | 9",
    "12 1007 4 24/05/10/09 0 | 1003 0 1001 1001 2000 2000 | 4 | 0 1 4 | -1 0 0 | 4 0 0 | 8",
    // Floor 5: no stock lengths.
    "13 1007 5 24/05/10/09 0 | 1003 1 1001 1001 3000 3000 | 4 | -1 0 0 | -1 0 0 | 4 0 0 | 12",
    "14 1007 5 24/05/10/09 0 | 1003 0 2001 1001 3000 3000 | 10 | -1 0 0 | -1 0 0 | 10 0 0 | 9",
    "15 1007 5 24/05/10/09 0 | 1003 0 1001 1101 3000 3000 | 2 | -1 0 0 | -1 0 0 | 2 0 0 | 6",
    "16 1007 5 24/05/10/09 0 | 1001 0 1000 9971 1000 1000 | 3 | -1 0 0 | -1 0 0 | 3 0 0 | 2",
    // Floor 6: the refused and failed choices keep the stock fields of the merge.
    "17 1007 6 24/05/10/09 0 | 1003 0 1005 1001 15000 15000 | 2 | -1 -1 -1 | -1 -1 -1 | "
    "2 0 0 | 119",
    "18 1007 6 24/05/10/09 0 | 1003 0 1500 1001 3000 3000 | 2 | -1 -1 -1 | -1 -1 -1 | 2 0 0 | 0",
    "19 1007 6 24/05/10/09 0 | 1003 0 2999 1001 3000 3000 | 1 | -1 0 0 | -1 0 0 | 1 0 0 | 0",
    "20 1007 6 24/05/10/09 0 | 1004 0 1001 1001 3000 3000 | 1 | -1 -1 -1 | -1 -1 -1 | 1 0 0 | 3",
    // Floor 50.
    "21 1007 50 24/05/10/09 0 | 1003 0 1001 1001 3000 3000 | 2 | 5 2 1 | -1 0 0 | 2 0 0 | 6",
    // Slabs, floor 1: 4000 x 20 from 4000 mm; 900 x 30: 4000 mm holds 4 (loss 5000 < 8000).
    "22 1009 1 24/05/10/09 0 | 1001 0 1000 1001 4000 4000 | 20 | 1 1 20 | -1 0 0 | 20 0 0 | 45",
    "23 1009 1 24/05/10/09 0 | 1001 0 1000 1001 900 900 | 30 | 1 4 8 | -1 0 0 | 30 0 0 | 15",
};

inline const std::vector<std::string> kExpectedLogs = {
    "1000 -1 1000 集計開始",
    "1000 -1 1000 集計結果初期化開始",
    "1000 -1 1000 集計対象確認",
    "1002 51 1007 集計対象外（階層異常）[登録番号 000023]",
    "1002 -1 1007 集計対象外（階層異常）[登録番号 000024]",
    "1002 1 1014 集計対象外（部位異常）[登録番号 000025]",
    "1000 0 1004 定尺の設定",
    "1000 2 1004 定尺の設定",
    "1000 2 1007 定尺の設定",
    "1000 4 1007 定尺の設定",
    "1002 4 1007 定尺コード異常（40）[集計結果 No.11 長さ 1800 SD345 D13]",
    "1000 5 1007 定尺の設定",
    "1000 6 1007 定尺の設定",
    "1002 6 1007 定尺設定不良（定尺超過）[集計結果 No.17 長さ 15000 SD345 D25 は最長 12000 mm より長い]",
    "1000 6 1007 実重量(1500)(単重   0.0000)-[3000-2]",
    "1002 6 1007 定尺設定不良（在庫認識）[集計結果 No.18 長さ 3000 SD345 径 1500 はマスタにありません]",
    "1002 6 1007 実重量異常(2999)(単重   0.0000)-[3000-1]",
    "1002 6 1007 定尺設定不良（在庫認識）[集計結果 No.20 長さ 3000 SD390 D13 に使用する定尺がありません]",
    "1000 50 1007 定尺の設定",
    "1000 1 1009 定尺の設定",
    "1000 -1 1000 集計後処理",
    "1000 -1 1000 正常終了",
};

// What the run over the fixture tells at its end: line 26 outside the condition; lines 23 and 24
// (floors) and 25 (kind 1500, which no member program writes) left out; result 19 (a special
// size that is not loaded) kept at 0 kg as an error; result 11 given another stock length than
// its line names; result 17 (15,000 mm) longer than the longest stock length, result 18 of a
// size that is not in the masters, result 20 of a grade and size without stock lengths in use.
inline const CTakeoffEndCounts kExpectedEndCounts{.ConditionLeftOutLines = 1,
                                                  .NoKindLines = 1,
                                                  .NoFloorLines = 2,
                                                  .UnweighableRows = 0,
                                                  .ZeroWeightRows = 1,
                                                  .BadStockCodeRows = 1,
                                                  .NoStockLengthRows = 3,
                                                  .NoStockUseRows = 1,
                                                  .UnknownSizeRows = 1,
                                                  .OverlongRows = 1,
                                                  .LongestStock = 12000};

}  // namespace takeofftest
