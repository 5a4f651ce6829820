#pragma once
// The plausible-range checks (`common/rebar/plausible.h`) of a slab registration and the shape
// of a slab outline; a slab section's are `CheckSlabSection` (`common/rebar/membercheck.h`).
// Each gives the message of the first value that cannot be a slab, naming the field by the
// registration dialog's label ("倍数 10000: 個数は 1～9,999 の範囲で入力してください"), empty when
// every value fits. The registration dialog refuses such a value with the message; the batch
// and the dialog's 計算 fail the slab with it and lay out nothing.
#include <cstdint>
#include <string>

#include "common/db/sectiontables.h"
#include "common/db/walltables.h"
#include "common/rebar/membercheck.h"

// An outline of `count` points (x, y pairs in `points`): 3..8 points ("有効辺数"), each
// within +-1,000,000 mm ("点3 ｘ"), no edge of length 0, a non-zero area and no two edges
// that cross or touch (edges named by their letters Ａ..Ｈ).
std::string CheckSlabOutline(const std::int32_t points[16], std::int32_t count);

// A registration: floor 0..50, multiple 1..9,999, both sides 0..100,000 mm, the outline as
// above, the base edge one of the outline's edges (Ａ..Ｄ of a 4-point outline), and for every
// edge of the outline a support width of 0..100,000 mm and anchorage kinds of the six offered
// (0..5).
std::string CheckSlabRegistration(const CStructSlabRecord& reg);

// A section: CheckSlabSection (common/rebar/membercheck.h, shared with the section editor).

// The registration dialog's fields that are checked as the user leaves them, with their labels.
enum class ESlabField {
  Short,     // 短辺 (mm)
  Long,      // 長辺 (mm)
  Multiple,  // 倍数
};
// "短辺 -5: 寸法は 0～100,000 mm の範囲で入力してください"; empty when the value fits.
std::string CheckSlabField(ESlabField field, std::int32_t value);
// The outline dialog's coordinate of point `point` (0..7), x (`axis` 0) or y (1): "点3 ｙ".
std::string CheckSlabPointField(int point, int axis, std::int32_t value);
// The anchorage dialog's support width of edge `edge` (0..7): "定着Ｂ部 幅".
std::string CheckSlabEdgeWidth(int edge, std::int32_t value);
