#pragma once
// The fabrication lines of one floor slab from its bar table: the main (short-direction) and
// distribution (long-direction) bars of both layers with their bending shapes, end extensions
// into the supports, joints of long bars and dowels; then the shoulder and reinforcement bars,
// their dowels, and the chairs or width stops. Plain functions over the masters and settings
// the caller hands in; they load nothing.
//
// Every line goes through MergeFabLine with empty lines dropped, so equal bars fold into one
// line with the counts summed.
#include <cstdint>
#include <optional>
#include <string>

#include "common/db/membermethods.h"
#include "common/db/sectiontables.h"
#include "common/db/settingstables.h"
#include "common/db/walltables.h"
#include "common/rebar/masterstore.h"
#include "common/rebar/procdatarecord.h"
#include "members/slab/slabbartable.h"

// Stock-length availability of the slab program: for bar-size slot s and length 3500 + 500 j
// mm (j 0..29), 1 up to 6,500 mm, and up to 8,500 mm for a diameter of 19 mm or more.
int SlabStockAvailable(int diameter, int length);
void MakeSlabStockFlags(const CMasterStore& masters, std::int32_t flags[30][30]);

// What the line generation reads besides the registration, its section and the bar table.
struct CSlabLineSettings {
  const CMasterStore* Masters = nullptr;  // sizes, grades, member kinds, floors, general methods
  CMethodSlabBlock Method{};
  CCalcMethodSlabBlock Calc{};  // "[AnchorLimitD]" .. "[SubJointLength]"
  const std::int32_t (*StockFlags)[30] = nullptr;  // 30 size slots x 30 lengths
  bool NoTopJoin = false;        // 強制的にトップを繋げない
  bool SplitUpperLower = false;  // 上下筋の仕訳有効
  // 仕訳有効: registrations RcdNo in [ClassFrom, ClassTo] carry member kind ClassKind (an index
  // into the loaded member kinds).
  bool ClassifyOn = false;
  std::int32_t ClassFrom = 0, ClassTo = 0, ClassKind = -1;
};

// Positions in CCalcMethodSlabBlock.
enum : int {
  kSlabCalcAnchorLimitD = 0,
  kSlabCalcAnchorLimitM = 1,
  kSlabCalcMainJointLength = 2,
  kSlabCalcMergin = 3,
  kSlabCalcOuterSpace = 4,
  kSlabCalcSubJointLength = 5,
};

// The member-kind code of a section type (SlabKind), of the layer of bar group `group` when the
// upper and lower layers are booked apart.
std::int32_t SlabPartCode(std::int32_t sectionType, int group, bool splitUpperLower);

// The kind "仕訳有効" books slab registration `rcdNo` under: the loaded kind at position
// `classKind` when the classification is on and `rcdNo` lies in [classFrom, classTo]; none
// otherwise (a position outside the loaded kinds included), and the slab's lines keep the kinds
// of their section type. The one decision for the lines and for the slab's key and log rows.
std::optional<std::int32_t> SlabClassifiedKind(const CMasterStore& masters, bool classifyOn,
                                               std::int32_t classKind, std::int32_t classFrom,
                                               std::int32_t classTo, std::int32_t rcdNo);

// The fixed anchorage of a "固定値" text: its leading number, times d when the text ends in "d".
std::int32_t SlabFixedAnchorage(const std::string& text, int d);

// The anchorage length of est index `index` (0..3) and class c (0..3) for diameter d; any other
// index `fallbackD` x d.
std::int32_t SlabAnchorLength(const CMethodAllBlock& all, int index, int c, int d, int fallbackD);

// Joins an end piece and a centre piece of one diameter that meet at a strip cut into one full
// bar: the later piece takes the earlier one's far end and becomes kind 0, the earlier one is
// removed (kind -1).
void JoinSlabTopPieces(const CPartSlabRecord& section, CSlabBarTable* table);

enum class ESlabLines {
  Generated,    // the lines of every piece are in the array
  SplitFailed,  // a bar could not be split at joints: the slab gives no line
  UnknownSize,  // a bar's diameter has no "[SizeInfo]" row: the slab gives no line
};

// The reason of ESlabLines::UnknownSize, naming the line and the diameter:
// "部位名称「主筋上[ST]」: 径 999 の径コードがありません".
std::string SlabUnknownSizeText(const std::string& partName, int diameter);

// Appends the lines of one slab to `lines` (through MergeFabLine, dropping empty lines). A failed
// split or a diameter without a size row leaves `lines` as it was on entry; for the latter
// `fault` (when given) receives SlabUnknownSizeText. Without the no-join option the bar table's
// end and centre pieces are joined first (the table changes).
ESlabLines GenerateSlabFabLines(const CStructSlabRecord& reg, const CPartSlabRecord& section,
                                const CSlabLineSettings& settings, CSlabBarTable* table,
                                CProcDataArray& lines, std::string* fault = nullptr);

// The shoulder and reinforcement bars with their dowels, then the chairs or width stops.
// ESlabLines::UnknownSize, with its reason in `fault`, as soon as one of them has a diameter
// without a size row (the lines appended so far stay; the caller drops them).
ESlabLines GenerateSlabSecondaryLines(const CStructSlabRecord& reg, const CPartSlabRecord& section,
                                      const CSlabLineSettings& settings,
                                      const CSlabBarTable& table, CProcDataArray& lines,
                                      std::string* fault = nullptr);
