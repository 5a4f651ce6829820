/*
 * Turns database records into the small fixed-size records the plan layout reads, and resets the
 * table it fills. Outline, section bars and method values are each built apart, and the outline
 * and bar records start from defaults, so nothing of an earlier slab remains in them.
 */
#include "members/slab/slabbartable.h"

#include <algorithm>

#include "common/db/sectiontables.h"
#include "common/db/walltables.h"

void MakeSlabOutline(const CStructSlabRecord& registration, CSlabOutline* out) {
  if (!out) return;
  *out = CSlabOutline();
  // Keeps the loop inside the eight point slots: a count of 10 gives 8, and -1 gives no point.
  const int enabled = std::clamp(registration.EnableNumber, 0, 8);
  for (int i = 0; i < enabled; ++i) {
    out->Enabled[i] = 1;
    out->Points[i][0] = registration.Points[2 * i];
    out->Points[i][1] = registration.Points[2 * i + 1];
  }
  out->BaseEdge = registration.Basis;
}

void MakeSlabBarSpec(const CPartSlabRecord& section, CSlabBarSpec* out) {
  if (!out) return;
  *out = CSlabBarSpec();
  out->Type = section.Type;
  out->Vend = section.Vend;
  for (int direction = 0; direction < 2; ++direction)
    for (int layer = 0; layer < 2; ++layer)
      for (int zone = 0; zone < 3; ++zone) {
        const std::int32_t* bar = section.Bar[direction][layer][zone];
        // Direction 1 with layer 0 lands in group 2, the long upper bars. Zones fill entries 0 to
        // 2 only; entry 3 is set by `force` below.
        CSlabBarEntry& e = out->Bars[2 * direction + layer][zone];
        e.Size0 = static_cast<std::int16_t>(bar[0]);
        e.Size1 = static_cast<std::int16_t>(bar[1]);
        e.Pitch = bar[2];
      }
  auto force = [](CSlabBarEntry& e, std::int32_t shoulder, std::int32_t size,
                  std::int32_t piece) {
    e.Size0 = static_cast<std::int16_t>(shoulder);
    e.Size1 = static_cast<std::int16_t>(size);
    e.Pitch = piece;
  };
  // Shoulder bars belong to the upper layer only.
  force(out->Bars[0][3], section.Force0SholderSize, section.Force0UpperSize,
        section.Force0UpperPiece);
  force(out->Bars[1][3], 0, section.Force0LowerSize, section.Force0LowerPiece);
  force(out->Bars[2][3], section.Force1SholderSize, section.Force1UpperSize,
        section.Force1UpperPiece);
  force(out->Bars[3][3], 0, section.Force1LowerSize, section.Force1LowerPiece);
  // The numbering crosses over: width stops come from Size1 and the Pitch1x pair, chairs from
  // Size0 and the Pitch0x pair.
  out->ExtraB = {static_cast<std::int16_t>(section.Size1), section.Pitch10, section.Pitch11};
  out->ExtraA = {static_cast<std::int16_t>(section.Size0), section.Pitch00, section.Pitch01};
}

CSlabMethodValues MakeSlabMethodValues(const CMethodSlabBlock& b) {
  CSlabMethodValues v;
  // The values are matched by position to the fields of CSlabMethodSet. As they share one type, a
  // changed order would still compile and mix up widths and extensions.
  v.Plain = {b[kSlabShortAssIndex], b[kSlabLongAssIndex], b[kSlabShortAssLength],
             b[kSlabLongAssLength], b[kSlabCenterTopD],  b[kSlabCenterTopM],
             b[kSlabSideTopD],      b[kSlabSideTopM]};
  v.Base = {b[kSlabBaseShortAssIndex], b[kSlabBaseLongAssIndex], b[kSlabBaseShortAssLength],
            b[kSlabBaseLongAssLength], b[kSlabBaseCenterTopD],  b[kSlabBaseCenterTopM],
            b[kSlabBaseSideTopD],      b[kSlabBaseSideTopM]};
  return v;
}

// Stored segments stay in place, as do Written and Cleared, which tell a layout's own clear how
// far old entries reach.
void ClearSlabBarTable(CSlabBarTable* table) {
  if (!table) return;
  for (int g = 0; g < CSlabBarTable::kGroups; ++g) {
    table->Counts[g] = 0;
    table->Full[g] = false;
  }
  table->PointCount = 0;
  table->PointsFull = false;
}
