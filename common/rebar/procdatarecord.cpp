/*
 * Resets, completes, collects and copies fabrication lines in memory. A line enters a list in one
 * of two ways: AddFabLine appends it after adjusting its size code, while MergeFabLine first looks
 * for an equal line and adds the counts to that. Both fill in a total of 0 from the segments
 * before they decide anything. A single column list serves both directions between a line and a
 * database row.
 */
#include "common/rebar/procdatarecord.h"

#include <algorithm>
#include <cstdint>

#include "common/db/procdata.h"
#include "common/db/recordops.h"
#include "common/rebar/rounding.h"

// The constructor relies on this to give the numbers their first values, so a number added to the
// record must be set here too.
void CProcDataRecord::Clear() {
  RcdNo = DateYY = DateMM = DateDD = DateHH = AnyCode = PartCode = FloorIndex = 0;
  TypeCode = MatrialCode = MatrialTypeIndex = SizeCode = TotalLength = 0;
  std::fill(std::begin(PartLength), std::end(PartLength), 0);
  Piece = Multiple = SubMultiple = SumPiece = 0;
  StandardLengthCode = -1;
  StandardCut = CutCount = PressJointCount = WeldCount = 0;
  Mark.clear();
  PartName.clear();
  Group.clear();
}

namespace {

// The sum of the segments, held at the int32 range's ends (a save then refuses the line).
std::int32_t SegmentSum(const CProcDataRecord& line) {
  // Twenty int32 lengths cannot overflow 64 bits, so the clamp sees the true sum.
  std::int64_t sum = 0;
  for (std::int32_t length : line.PartLength) sum += length;
  return ClampToInt32(sum);
}

// a + b when it fits an int32.
bool AddChecked(std::int32_t a, std::int32_t b, std::int32_t& sum) {
  const std::int64_t s = std::int64_t{a} + b;
  if (s < INT32_MIN || s > INT32_MAX) return false;
  sum = static_cast<std::int32_t>(s);
  return true;
}

}  // namespace

bool AddFabLine(CProcDataRecord line, CProcDataArray& lines) {
  bool noSegments = true;
  if (line.TotalLength == 0) line.TotalLength = SegmentSum(line);
  for (std::int32_t length : line.PartLength) noSegments = noSegments && length == 0;
  // A total of 500 made up of segments, say 200 + 300, is kept; only a bare 500 is dropped, and
  // the result is true then as well.
  if (line.TotalLength == 500 && noSegments) return true;
  if (line.MatrialCode != 0) {
    // The limits keep a code already in its series from moving again: 1010 becomes 2011 in the
    // second series and 3011 in the third.
    if (line.MatrialTypeIndex == 1 && line.SizeCode < 2000)
      line.SizeCode += 1001;
    else if (line.MatrialTypeIndex == 2 && line.SizeCode < 3000)
      line.SizeCode += 2001;
  }
  lines.push_back(std::move(line));
  return true;
}

namespace {

// Counts, dates, Multiple and RcdNo are not compared, so lines that differ only there still merge.
bool SameBar(const CProcDataRecord& a, const CProcDataRecord& b) {
  return a.SizeCode == b.SizeCode && a.MatrialCode == b.MatrialCode &&
         a.MatrialTypeIndex == b.MatrialTypeIndex && a.TotalLength == b.TotalLength &&
         std::equal(std::begin(a.PartLength), std::end(a.PartLength), std::begin(b.PartLength)) &&
         a.PartName == b.PartName && a.FloorIndex == b.FloorIndex && a.PartCode == b.PartCode &&
         a.Group == b.Group && a.Mark == b.Mark && a.TypeCode == b.TypeCode;
}

}  // namespace

bool MergeFabLine(CProcDataRecord line, CProcDataArray& lines, EEmptyLine empty) {
  if (line.TotalLength == 0) line.TotalLength = SegmentSum(line);
  if (empty == EEmptyLine::Drop && line.TotalLength <= 0) return true;
  for (CProcDataRecord& equal : lines) {
    if (!SameBar(equal, line)) continue;
    // The sums go into a copy that replaces the line only when all five fit; otherwise a failure
    // at the fourth would leave three counts already raised.
    CProcDataRecord merged = equal;
    if (!AddChecked(equal.Piece, line.Piece, merged.Piece) ||
        !AddChecked(equal.SumPiece, line.SumPiece, merged.SumPiece) ||
        !AddChecked(equal.CutCount, line.CutCount, merged.CutCount) ||
        !AddChecked(equal.PressJointCount, line.PressJointCount, merged.PressJointCount) ||
        !AddChecked(equal.WeldCount, line.WeldCount, merged.WeldCount))
      return false;
    equal = std::move(merged);
    return true;
  }
  lines.push_back(std::move(line));
  return true;
}

namespace {

// The columns of a "[ProcData]" row, listed once for both directions: the record into the row's
// members when toRow is set, the members into the record otherwise.
void TransferProcDataRow(bool toRow, CCtrlDBProcData& rs, CProcDataRecord& line) {
  using rbdb::Copy;
  Copy(toRow, rs.m_RcdNo, line.RcdNo);
  Copy(toRow, rs.m_DateYY, line.DateYY);
  Copy(toRow, rs.m_DateMM, line.DateMM);
  Copy(toRow, rs.m_DateDD, line.DateDD);
  Copy(toRow, rs.m_DateHH, line.DateHH);
  Copy(toRow, rs.m_AnyCode, line.AnyCode);
  Copy(toRow, rs.m_PartCode, line.PartCode);
  Copy(toRow, rs.m_FloorIndex, line.FloorIndex);
  Copy(toRow, rs.m_Mark, line.Mark);
  Copy(toRow, rs.m_PartName, line.PartName);
  Copy(toRow, rs.m_TypeCode, line.TypeCode);
  Copy(toRow, rs.m_MatrialCode, line.MatrialCode);
  Copy(toRow, rs.m_MatrialTypeIndex, line.MatrialTypeIndex);
  Copy(toRow, rs.m_SizeCode, line.SizeCode);
  Copy(toRow, rs.m_TotalLength, line.TotalLength);
  // This one call carries the 20 segment columns, which with the 25 single ones makes 45.
  Copy(toRow, rs.m_PartLength, line.PartLength);
  Copy(toRow, rs.m_Piece, line.Piece);
  Copy(toRow, rs.m_Multiple, line.Multiple);
  Copy(toRow, rs.m_SubMultiple, line.SubMultiple);
  Copy(toRow, rs.m_SumPiece, line.SumPiece);
  Copy(toRow, rs.m_StandardLengthCode, line.StandardLengthCode);
  Copy(toRow, rs.m_StandardCut, line.StandardCut);
  Copy(toRow, rs.m_CutCount, line.CutCount);
  Copy(toRow, rs.m_PressJointCount, line.PressJointCount);
  Copy(toRow, rs.m_WeldCount, line.WeldCount);
  Copy(toRow, rs.m_Group, line.Group);
}

}  // namespace

void SetProcDataRow(CCtrlDBProcData& rs, const CProcDataRecord& line) {
  // The shared helper takes both sides as non-const because either may be the target; with toRow
  // set the line is only read.
  TransferProcDataRow(true, rs, const_cast<CProcDataRecord&>(line));
}

void GetProcDataRow(const CCtrlDBProcData& rs, CProcDataRecord& line) {
  TransferProcDataRow(false, const_cast<CCtrlDBProcData&>(rs), line);
}
