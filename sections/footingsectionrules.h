#pragma once
// The rules of the footing section editor (" 基 礎 断 面 登 録") as plain functions: which
// fields and sides a plan shape offers, the plausibility questions asked before a section is
// registered, the copy of the editor's fields into the section, and the outline kept in step
// with the shape and its dimensions.
#include <cstdint>
#include <vector>

#include "common/db/footingtables.h"

inline constexpr char kMsgBaseSectionMarkMissing[] = "符号入力が不十分です。";
inline constexpr char kMsgBaseSectionRegisterAsk[] = "登録しますか？";
inline constexpr char kMsgBaseSectionSaveFailed[] = "保存に失敗しました！";
inline constexpr char kMsgBaseSectionCancelAsk[] = "中断しますか？";
inline constexpr char kMsgBaseSectionNoPrevious[] = "前回登録の情報がありません！";
inline constexpr char kMsgBaseSectionLoadPreviousAsk[] = "前回登録分のデータを読み出しますか？";
// The mark field's kind for the keypad letters (footing marks).
inline constexpr int kBaseSectionMarkKind = 1001;

// How many of the dimension fields Ａ..Ｈ plan shape `shape` uses (Ｈ never); 0 for an unknown
// shape.
int FootingShapeDimensionCount(int shape);
// How many sides (a..h) the shape has for its bar settings, those the layout lays bars along
// (`FootingSidesLaid`: the strip footing's rectangle has four); 0 for an unknown shape.
int FootingShapeSideCount(int shape);
// Whether the diagonal-bar fields are offered (rectangles only).
inline bool FootingShapeHasDiagonals(int shape) { return shape == 1; }

// The questions of the plausibility check, in the order they are asked: each value found odd
// gives its question ("...がおかしいです！\n中断しますか？"). Every entry of the four groups is
// checked, used or not. Empty when nothing is odd.
std::vector<const char*> FootingSectionQuestions(const CPartBaseRecord& section);

// Copies what the editor's fields hold from `fields` into `record`: number, mark, floor, shape,
// sizes, height, slope height, the hairpin, diagonal, erection and skirt values, and the used
// flags of the base-bar entries (groups 0 and 1). The entries' values, the skirt entries
// (groups 2 and 3), the outline and the anchorage stay as they were.
void ApplyFootingSectionFields(const CPartBaseRecord& fields, CPartBaseRecord* record);

// Keeps the outline of `record` in step with plan shape `shape` and sizes `sizes` (Ａ..Ｈ) as the
// editor shows them: recomputed when the shape or a size differs from the record's, or the record
// has no outline; otherwise kept, so vertices adjusted by hand survive. A strip footing keeps
// whatever outline the record holds; a needed size below 1 leaves no outline. Returns whether the
// outline was recomputed.
bool SyncFootingSectionOutline(int shape, const std::int32_t* sizes, CPartBaseRecord* record);
