/*
 * Turns the registered members of a project into spacer counts, then lists and stores them.
 * RunSpacerTakeoff scans the tables of one member type and passes each record to a CSpacerTakeoff,
 * which finds the section by mark and floor, applies the pitches of the conditions and appends
 * result rows through NewRow. Members whose section is not in the given rows are skipped.
 * TakeoffList formats the finished rows, and SaveTakeoffRows writes them to the results table,
 * replacing the rows of chosen part codes. Counts come from truncating integer divisions with
 * minimums, saturated at the int32 range.
 */
#include "spacer/spacertakeoff.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>

#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/girdertables.h"
#include "common/db/locations.h"
#include "common/db/spacertables.h"
#include "common/db/startcheck.h"
#include "common/platform/files.h"
#include "common/rebar/rounding.h"
#include "spacer/spacertexts.h"

namespace {

using spacertext::Dec;
using spacertext::kTimes;

using i64 = std::int64_t;

// Every intermediate value is held at the int32 range, so a product of two never overflows.
i64 Sat(i64 v) {
  return std::clamp<i64>(v, std::numeric_limits<std::int32_t>::min(),
                         std::numeric_limits<std::int32_t>::max());
}
// A zero pitch from the conditions gives 0 instead of a division fault; the callers' minimums then
// decide the count.
i64 Div(i64 a, i64 b) { return b == 0 ? 0 : Sat(a / b); }
// The raw product fits int64 because both factors are within int32: 65536 × 65536 = 4294967296 is
// computed exactly and then held at 2147483647.
i64 Mul(i64 a, i64 b) { return Sat(a * b); }
i64 Add(i64 a, i64 b) { return Sat(a + b); }


std::string PadLeft(const std::string& text, size_t width) {
  // The width is a minimum: "600" becomes " 600" at width 4, while a longer text stays uncut.
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string Number04(std::int32_t v) {
  char text[16];
  // Four digits are a minimum too: 7 prints as "0007" and 12345 keeps its five digits.
  std::snprintf(text, sizeof text, "%04ld", static_cast<long>(v));
  return text;
}

const std::string& Col(const CSectionRow& row, int column) {
  // Static, because the function returns a reference that must outlive the call when the row is
  // too short.
  static const std::string kEmpty;
  return static_cast<size_t>(column) < row.size() ? row[static_cast<size_t>(column)] : kEmpty;
}
i64 ColNumber(const CSectionRow& row, int column) {
  // A missing column reads as an empty text and therefore as 0.
  return ReadLeadingNumber(Col(row, column));
}

// Rows of doughnuts up a height h: one when h is below the lowest row, else one per pitch above
// it (at least one) and one more.
i64 DonutLevels(i64 h, i64 lower, i64 pitch) {
  // With the default 1200 and 1500, h = 1000 gives 1 row; h = 3000 gives 1800 / 1500 = 1, plus 1,
  // so 2 rows.
  return h < lower ? 1 : Add(std::max<i64>(1, Div(Sat(h - lower), pitch)), 1);
}

// Part entries of the application's part table.
constexpr int kEntryBase = 0, kEntryColumn = 1, kEntryGirder = 2, kEntrySlab = 3, kEntryWall = 4,
              kEntryPressureSlab = 5, kEntryPedestal = 6, kEntryFootingGirder = 7,
              kEntryFootingBeam = 8, kEntryBeam = 9, kEntryCantilever = 10;

}  // namespace

// Each list has to cover every part entry that the Add methods of that member type can write. If a
// code were absent here, replacing by these codes would leave its old rows beside the new ones. An
// unknown type gives an empty list, which the count and save functions below accept.
std::vector<std::int32_t> TakeoffPartCodes(const CSpacerApp& app, int partType) {
  std::vector<int> entries;
  switch (partType) {
    case kSpacerTypeBase: entries = {kEntryBase}; break;
    case kSpacerTypeColumn: entries = {kEntryColumn, kEntryPedestal}; break;
    case kSpacerTypeGirder:
      entries = {kEntryGirder, kEntryFootingGirder, kEntryFootingBeam, kEntryBeam};
      break;
    case kSpacerTypeSlab: entries = {kEntrySlab, kEntryPressureSlab, kEntryCantilever}; break;
    case kSpacerTypeWall: entries = {kEntryWall}; break;
    default: break;
  }
  std::vector<std::int32_t> codes;
  for (int e : entries) codes.push_back(app.m_nPartCode[static_cast<size_t>(e)]);
  return codes;
}

CSpacerTakeoff::CSpacerTakeoff(const CSpacerApp& app, const std::vector<CSectionRow>& sections)
    : m_app(app), m_cond(app.m_Conditions), m_sections(sections) {
  // Floors are parsed once here, and row indexes are grouped by mark in list order, so a lookup
  // only walks the rows of one mark. m_sectionFloor stays parallel to the section rows.
  m_sectionFloor.reserve(sections.size());
  for (size_t i = 0; i < sections.size(); ++i) {
    m_sectionFloor.push_back(ReadLeadingNumber(Col(sections[i], sectioncol::kFloor)));
    m_byMark[Col(sections[i], sectioncol::kMark)].push_back(static_cast<int>(i));
  }
}

int CSpacerTakeoff::FindSectionRow(const std::string& mark, std::int32_t floor) const {
  const auto found = m_byMark.find(mark);
  if (found == m_byMark.end()) return -1;
  for (int i : found->second) {
    const std::int32_t f = m_sectionFloor[static_cast<size_t>(i)];
    // The first match wins, so a row for every floor (-1) must come after the rows of single
    // floors. The list order, floor descending, ensures this: with floors 5, 3 and -1, floor 3
    // finds its own row and floor 4 falls through to -1.
    if (f == floor || f == -1) return i;
  }
  return -1;
}

const CSectionRow* CSpacerTakeoff::Section(const std::string& mark, std::int32_t floor) const {
  const int i = FindSectionRow(mark, floor);
  // Null tells the Add methods to skip the member, which is how a section row deleted from the
  // list drops out of the count.
  return i < 0 ? nullptr : &m_sections[static_cast<size_t>(i)];
}

CExtractRow& CSpacerTakeoff::NewRow(std::int32_t rcdNo, int partEntry, std::int32_t floor,
                                    const std::string& mark, int kind, std::string format,
                                    std::int32_t multiple, i64 count, i64 thickness) {
  // The returned reference is only good until the next row is appended, since growth may move the
  // rows.
  CExtractRow& r = m_rows.emplace_back();
  r.RcdNo = rcdNo;
  r.PartCode = m_app.m_nPartCode[static_cast<size_t>(partEntry)];
  r.PartName = m_app.m_strPartName[static_cast<size_t>(partEntry)];
  r.FloorValue = floor;
  // The name is empty for an index outside the floor table, such as the -1 a column joint below
  // floor 0 gets.
  r.FloorName = m_app.FloorName(floor);
  r.Mark = mark;
  r.Type = kind;
  r.TypeName = m_app.m_strKindName[static_cast<size_t>(kind)];
  r.Format = std::move(format);
  r.Multiple = multiple;
  r.Piece = static_cast<std::int32_t>(Sat(count));
  // The total is built from the already limited piece count, so the two printed columns agree, and
  // it saturates as well.
  r.PieceSum = SaturatingMul(r.Piece, multiple);
  r.ThickNess = static_cast<std::int32_t>(Sat(thickness));
  return r;
}

// Writes one row for the bottom spacers of a footing and a second one for its sides when the
// section has a skirt. The size text reuses the section's own texts, while the numbers are read
// from them.
void CSpacerTakeoff::AddBase(const CSingleBaseRecord& b) {
  const CSectionRow* sec = Section(b.Mark, b.Floor);
  if (!sec) return;
  const std::string& x = Col(*sec, sectioncol::kBaseX);
  std::string y = Col(*sec, sectioncol::kBaseY);
  // A strip footing's section gives no Y: its length comes from the registration.
  if (ReadLeadingNumber(y) == 0 && b.Length != 0) y = Dec(b.Length);
  const i64 X = ReadLeadingNumber(x), Y = ReadLeadingNumber(y);

  int kind = kSpacerConcreteBlock;
  i64 pitch = m_cond.m_nBaseBlockPitch, thickness = m_cond.m_nBaseCover;
  if (ColNumber(*sec, sectioncol::kBasePile) == 1) {
    // The pile depth raises the bars above the cover: 70 + 100 = 170 mm still takes blocks, 70 +
    // 130 = 200 mm already takes chair bars. The chair pitch applies in both cases once there is a
    // pile.
    thickness = Add(m_cond.m_nBaseCover, ColNumber(*sec, sectioncol::kBasePileDepth));
    kind = thickness < 200 ? kSpacerConcreteBlock : kSpacerChairBar;
    pitch = m_cond.m_nBaseChairPitch;
  }
  // A footing of 2000 × 1500 at pitch 900 gives 2 × 1 + 4 = 6. The outer minimum of 4 also holds
  // for negative dimensions.
  const i64 count = std::max<i64>(4, Add(Mul(Div(X, pitch), Div(Y, pitch)), 4));
  NewRow(b.RcdNo, kEntryBase, b.Floor, b.Mark, kind, x + kTimes + y, b.Multiple, count,
         thickness);

  if (ColNumber(*sec, sectioncol::kBaseSkirt) != 1) return;
  const std::string& h = Col(*sec, sectioncol::kBaseHeight);
  const i64 H = ReadLeadingNumber(h), p = m_cond.m_nBaseSkirtPitch;
  // Each of the two side directions counts at least 4, and the sum is doubled for the opposite
  // sides. For 6000 × 2400 × 1200 at pitch 1200 this is 2 × (5 × 1 + max(4, 2 × 1)) = 18.
  const i64 side = Mul(2, Add(std::max<i64>(4, Mul(Div(X, p), Div(H, p))),
                              std::max<i64>(4, Mul(Div(Y, p), Div(H, p)))));
  NewRow(b.RcdNo, kEntryBase, b.Floor, b.Mark, kSpacerPolyDonut, x + kTimes + y + kTimes + h,
         b.Multiple, side, m_cond.m_nBaseSkirtCover);
}

// Doughnuts around a column of sides X, Y over the height H.
i64 CSpacerTakeoff::ColumnCount(const std::string& x, const std::string& y, i64 h) const {
  const auto across = [this](i64 side) {
    const i64 n = Div(side, m_cond.m_nColumnDonutPitch);
    // A real side gets at least two doughnuts; a side of 0 adds none, so an absent dimension does
    // not inflate the count.
    return side != 0 && n < 2 ? 2 : n;
  };
  const i64 nx = across(ReadLeadingNumber(x)), ny = across(ReadLeadingNumber(y));
  const i64 levels = DonutLevels(h, m_cond.m_nColumnLevelLower, m_cond.m_nColumnLevelPitch);
  // A 600 × 600 column 3000 high with the defaults gives (2 + 2) × 2 levels × 2 = 16.
  return Mul(Mul(Add(nx, ny), levels), 2);
}

// These members use the column section list like the column runs do, but book under their own part
// entry and take the whole registered height, with no girder deducted.
void CSpacerTakeoff::AddBaseChain(const CSingleBaseChainRecord& p) {
  const CSectionRow* sec = Section(p.Mark, p.Floor);
  if (!sec) return;
  const std::string& x = Col(*sec, sectioncol::kColumnX);
  const std::string& y = Col(*sec, sectioncol::kColumnY);
  NewRow(p.RcdNo, kEntryPedestal, p.Floor, p.Mark, kSpacerPolyDonut,
         x + kTimes + y + kTimes + Dec(p.Height), p.Multiple, ColumnCount(x, y, p.Height),
         m_cond.m_nColumnCover);
}

void CSpacerTakeoff::AddChainRun(const CSingleChainRecord& run) {
  // The registered number of columns is limited to the array size, so a larger stored value cannot
  // read past it.
  const int columns = std::min(run.Continuous, kSingleChainColumns);
  for (int k = 0; k < columns; ++k) {
    // Column k stands k floors above the run's start floor, and its section is looked up for that
    // floor.
    const auto floor = static_cast<std::int32_t>(Add(run.Floor, k));
    const CSingleChainChainEntry& column = run.Chains[k];
    const CSectionRow* sec = Section(column.ChainMark, floor);
    if (!sec) continue;
    const std::string& x = Col(*sec, sectioncol::kColumnX);
    const std::string& y = Col(*sec, sectioncol::kColumnY);
    if (k == 0) {
      // The joint of the run's first column with the footing below.
      const std::int32_t below = run.Girders[0].GirderHeight;
      // The joint is booked one floor lower than the column and uses the depth of girder 0 as its
      // height.
      NewRow(run.RcdNo, kEntryColumn, static_cast<std::int32_t>(Add(floor, -1)),
             column.ChainMark, kSpacerPolyDonut, x + kTimes + y + kTimes + Dec(below),
             run.Multiple, ColumnCount(x, y, below), m_cond.m_nColumnCover);
    }
    // Girder k + 1 is the one at the top of column k. Its depth is taken off the height for the
    // count: 3500 - 700 = 2800 mm. The size text shows both figures, as "3500(700)".
    const std::int32_t girder = run.Girders[k + 1].GirderHeight;
    NewRow(run.RcdNo, kEntryColumn, floor, column.ChainMark, kSpacerPolyDonut,
           x + kTimes + y + kTimes + Dec(column.ChainHeight) + "(" + Dec(girder) + ")",
           run.Multiple, ColumnCount(x, y, Sat(i64{column.ChainHeight} - girder)),
           m_cond.m_nColumnCover);
  }
}

void CSpacerTakeoff::AddGirderRun(const CGirderRegistration& run) {
  const CSingleGirderRecord& head = run.Head;
  const int spans = std::min(head.Continuous, kMaxGirderSpans);
  // The passes are the outer loop so that the rows of one run come out grouped by spacer kind:
  // blocks for all spans, then doughnuts, then W chairs.
  for (int pass = 0; pass < 3; ++pass) {
    for (int k = 0; k < spans; ++k) {
      const CGirderSpanRecord& span = run.Spans[static_cast<size_t>(k)];
      const CSectionRow* sec = Section(span.GirderMark, head.Floor);
      if (!sec) continue;
      // W chairs are only counted where the section has a second layer; the other two passes
      // ignore that column.
      if (pass == 2 && ColNumber(*sec, sectioncol::kGirderSecondLayer) == 0) continue;
      const std::string& w = Col(*sec, sectioncol::kGirderWidth);
      const std::string& d = Col(*sec, sectioncol::kGirderDepth);
      int entry = kEntryGirder;
      // The section's type column picks the part entry; 2 and unlisted values stay with the plain
      // girder.
      switch (ColNumber(*sec, sectioncol::kGirderType)) {
        case 0: entry = kEntryFootingGirder; break;
        case 1: entry = kEntryFootingBeam; break;
        case 3: entry = kEntryBeam; break;
        default: break;
      }
      std::string format =
          PadLeft(w, 4) + kTimes + PadLeft(d, 4) + kTimes + PadLeft(Dec(span.SpanLength), 5);
      const i64 L = span.SpanLength;
      int kind = kSpacerConcreteBlock;
      i64 count = 0, thickness = m_cond.m_nGirderCover;
      if (pass == 0) {
        // Two lines of blocks with at least one block each: a 6000 mm span at pitch 1500 gives 2 ×
        // 4 = 8.
        count = Mul(2, std::max<i64>(1, Div(L, m_cond.m_nGirderRailPitch)));
      } else if (pass == 1) {
        kind = kSpacerPolyDonut;
        const i64 n = std::max<i64>(2, Div(L, m_cond.m_nGirderDonutPitch));
        // The rows up the girder's depth follow the column level settings. A 6000 mm span, 800
        // deep, gives max(2, 6) × 1 = 6 with the defaults.
        count = Mul(n, DonutLevels(ReadLeadingNumber(d), m_cond.m_nColumnLevelLower,
                                   m_cond.m_nColumnLevelPitch));
      } else {
        kind = kSpacerGirderWChair;
        // There is one chair across the width plus one more per full 300 mm: width 400 and span
        // 6000 at pitch 1200 give 5 × 2 = 10. No minimum applies, so a span shorter than the pitch
        // gives a row with count 0.
        count = Mul(Div(L, m_cond.m_nGirderWChairPitch), Add(Div(ReadLeadingNumber(w), 300), 1));
        thickness = m_cond.m_nGirderWChairSize;
      }
      NewRow(head.RcdNo, entry, head.Floor, span.GirderMark, kind, std::move(format),
             head.Multiple, count, thickness);
    }
  }
}

void CSpacerTakeoff::AddSlab(const CStructSlabRecord& s) {
  const CSectionRow* sec = Section(s.Mark, s.Floor);
  if (!sec) return;
  const i64 T = ColNumber(*sec, sectioncol::kSlabThickness);
  // A section without a readable thickness yields no rows at all, rather than rows with wrong
  // heights.
  if (T == 0) return;
  const i64 type = ColNumber(*sec, sectioncol::kSlabType);
  // The lengths are ordered here because the registration may hold them either way round; the
  // cantilever rule below relies on B being the longer one.
  const i64 A = std::min(s.ShortLength, s.LongLength), B = std::max(s.ShortLength, s.LongLength);
  const std::string format =
      PadLeft(Dec(A), 5) + kTimes + PadLeft(Dec(B), 5) + kTimes + Dec(T);
  // Section type 1 is booked as pressure slab, 3 to 5 as cantilever, and every other value as
  // ordinary slab.
  const bool pressure = type == 1, cantilever = type == 3 || type == 4 || type == 5;
  const int entry = pressure ? kEntryPressureSlab : cantilever ? kEntryCantilever : kEntrySlab;
  const auto grid = [A, B](i64 p) {
    // Each direction counts at least 1, so a narrow strip still gets a line: 600 × 4500 at pitch
    // 900 gives 1 × 5, and a zero pitch gives 1.
    return Mul(std::max<i64>(1, Div(A, p)), std::max<i64>(1, Div(B, p)));
  };

  NewRow(s.RcdNo, entry, s.Floor, s.Mark, kSpacerPatentLower, format, s.Multiple,
         grid(m_cond.m_nSlabLowerPatentPitch),
         pressure ? m_cond.m_nSlabMatCover : m_cond.m_nSlabCover);

  // Upper bars need their own spacers only where the section has two layers (ダブル).
  if (ColNumber(*sec, sectioncol::kSlabSW) == 0) {
    const bool thick = pressure && T > 200;
    // Chair bars are reserved for pressure slabs of sufficient thickness. With T = 250 and a mat
    // cover of 50, the chair is 200 mm high and the chair pitch applies; an ordinary slab always
    // takes patent spacers here.
    const int kind = pressure && T >= 200 ? kSpacerChairBar : kSpacerPatentUpper;
    const i64 thickness = !pressure ? i64{m_cond.m_nSlabCover}
                          : thick   ? Sat(T - m_cond.m_nSlabMatCover)
                                    : i64{m_cond.m_nSlabMatCover};
    NewRow(s.RcdNo, entry, s.Floor, s.Mark, kind, format, s.Multiple,
           grid(thick ? m_cond.m_nSlabMatChairPitch : m_cond.m_nSlabUpperPatentPitch), thickness);
  }

  if (cantilever) {
    const i64 p = m_cond.m_nSlabCsBarPitch;
    const i64 whole = Div(B, p);
    // A remainder adds one more support: 4500 mm at pitch 900 gives 5, 4600 mm gives 6. The test
    // for a zero pitch is needed because Div returns 0 then, and the remainder rule would still
    // count 1.
    const i64 count = p == 0 ? 0 : Add(whole, B > Mul(whole, p) ? 1 : 0);
    NewRow(s.RcdNo, entry, s.Floor, s.Mark, kSpacerCsEndSupport, format, s.Multiple, count,
           Sat(T - m_cond.m_nSlabCover));
  }
}

void CSpacerTakeoff::AddWall(const CSingleWallRecord& w) {
  const CSectionRow* sec = Section(w.Mark, w.Floor);
  if (!sec) return;
  const i64 T = ColNumber(*sec, sectioncol::kWallThickness);
  // As with slabs, an unreadable or zero thickness drops the wall.
  if (T == 0) return;
  const i64 sw = ColNumber(*sec, sectioncol::kWallSW);
  std::string format = PadLeft(Dec(w.SpanLength), 5) + kTimes + PadLeft(Dec(w.Height), 5) + "(" +
                       PadLeft(Dec(w.UpperThickness), 4) + ")" + kTimes + Dec(T) + "(" + Dec(sw) +
                       ")";
  const i64 n = std::max<i64>(2, Div(w.SpanLength, m_cond.m_nWallDonutPitch));
  // The lowest row and the upper thickness are taken off before dividing: 3000 - 200 - 1200 =
  // 1600, over 1500 gives 1, plus 1 makes 2 levels. A negative remainder for a low wall still ends
  // at 2 through the minimum.
  const i64 clear = Sat(i64{w.Height} - w.UpperThickness - m_cond.m_nWallLevelLower);
  const i64 levels = Add(std::max<i64>(1, Div(clear, m_cond.m_nWallLevelPitch)), 1);
  i64 count = Mul(n, levels);
  // A wall 4800 long with 2 levels gives 4 × 2 = 8, or 16 when this code is 0.
  if (sw == 0) count = Mul(count, 2);
  const i64 thickness =
      Add(m_cond.m_nWallCover, ColNumber(*sec, sectioncol::kWallType) == 1 ? 10 : 0);
  NewRow(w.RcdNo, kEntryWall, w.Floor, w.Mark, kSpacerPolyDonut, std::move(format), w.Multiple,
         count, thickness);
}

namespace {

// The column and girder entries of the column runs, read with one scan of each child table and
// handed out per run in table order (a later row of the same position wins, as a load per run
// does).
struct CChainChild {
  std::int32_t RcdNo, No;
  std::string Mark;
  std::int32_t Height;
};

// `take` reads the recordset's current row, so it must be called inside the scan.
std::vector<CChainChild> ScanChildren(CRecordset& rs, const std::function<CChainChild()>& take) {
  std::vector<CChainChild> rows;
  rs.ScanRows([&] { rows.push_back(take()); });
  // The sort must be stable: rows of one run keep their table order, which lets the later of two
  // rows for the same position overwrite the earlier one.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const CChainChild& a, const CChainChild& b) { return a.RcdNo < b.RcdNo; });
  return rows;
}

template <class Fn>
void ForRunRows(const std::vector<CChainChild>& rows, std::int32_t rcdNo, Fn fn) {
  // The binary search depends on the order by RcdNo that ScanChildren leaves; a run without child
  // rows makes no calls.
  auto it = std::lower_bound(rows.begin(), rows.end(), rcdNo,
                             [](const CChainChild& c, std::int32_t n) { return c.RcdNo < n; });
  for (; it != rows.end() && it->RcdNo == rcdNo; ++it) fn(*it);
}

// Every registered record of the table in number order, each read into a reset record and
// handed to `add`.
template <class Rs, class Rec, class Add>
void ScanRecords(const std::string& folder, Add add) {
  Rs rs;
  rs.m_strFolder = folder;
  // The sort fixes the order of the result rows, since each record appends its rows as it is read.
  rs.m_strSort = "[RcdNo]";
  Rec record;
  rs.ScanRows([&] {
    // Resetting before every read keeps values of the previous record out of the next one.
    rs.InitRecord(&record);
    rs.GetRecord(&record);
    add(record);
  });
}

// Both child tables are loaded completely before the runs are scanned, so each run costs two
// searches in memory instead of two more queries.
void TakeOffColumnRuns(const std::string& folder, CSpacerTakeoff& takeoff) {
  CCtrlDBSingleChainChain chains;
  chains.m_strFolder = folder;
  const auto columnRows = ScanChildren(chains, [&] {
    return CChainChild{chains.m_RcdNo, chains.m_ChainNo, chains.m_ChainMark,
                       chains.m_ChainHeight};
  });
  CCtrlDBSingleChainGirder girders;
  girders.m_strFolder = folder;
  const auto girderRows = ScanChildren(girders, [&] {
    return CChainChild{girders.m_RcdNo, girders.m_GirderNo, girders.m_GirderMark,
                       girders.m_GirderHeight};
  });

  CCtrlDBSingleChain heads;
  heads.m_strFolder = folder;
  heads.m_strSort = "[RcdNo]";
  // One record on the heap serves all runs; it is refilled per run, and AddChainRun finishes with
  // it before the next.
  auto run = std::make_unique<CSingleChainRecord>();
  heads.ScanRows([&] {
    // The column and girder entries are reset too, because positions without a child row would
    // otherwise keep the marks and heights of the previous run.
    chains.InitRecords(run.get());
    girders.InitRecords(run.get());
    heads.InitRecord(run.get());
    heads.GetRecord(run.get());
    ForRunRows(columnRows, run->RcdNo, [&](const CChainChild& c) {
      // A stored position outside the array is ignored; writing it would run past the record.
      if (c.No < 0 || c.No >= kSingleChainColumns) return;
      run->Chains[c.No].ChainMark = c.Mark;
      run->Chains[c.No].ChainHeight = c.Height;
    });
    ForRunRows(girderRows, run->RcdNo, [&](const CChainChild& c) {
      if (c.No < 0 || c.No >= kSingleChainGirders) return;
      run->Girders[c.No].GirderMark = c.Mark;
      run->Girders[c.No].GirderHeight = c.Height;
    });
    takeoff.AddChainRun(*run);
  });
}

}  // namespace

bool RunSpacerTakeoff(const CSpacerApp& app, int partType,
                      const std::vector<CSectionRow>& sections, std::vector<CExtractRow>* rows,
                      std::string* error) {
  // Cleared first, so a failure leaves the caller with no rows; results are handed over only after
  // the whole scan has succeeded.
  rows->clear();
  if (error) error->clear();
  const std::string& folder = app.m_strWorkFolder;
  // Having no project or no database is not an error: the caller gets an empty result and true,
  // and no recordset is opened.
  if (folder.empty() || !rbfs::Exists(rbfs::ResolveCaseInsensitive(folder, kProjectDbFile)))
    return true;
  CSpacerTakeoff takeoff(app, sections);
  try {
    switch (partType) {
      case kSpacerTypeBase:
        ScanRecords<CCtrlDBSingleBase, CSingleBaseRecord>(
            folder, [&](const CSingleBaseRecord& r) { takeoff.AddBase(r); });
        break;
      case kSpacerTypeColumn:
        ScanRecords<CCtrlDBSingleBaseChain, CSingleBaseChainRecord>(
            folder, [&](const CSingleBaseChainRecord& r) { takeoff.AddBaseChain(r); });
        // Pedestals come before the column runs in the result, since both append to the same
        // take-off.
        TakeOffColumnRuns(folder, takeoff);
        break;
      case kSpacerTypeGirder: {
        CCtrlDBSingleGirder rs;
        rs.m_strFolder = folder;
        const CGirderRunStore store(rs.Connection());
        auto run = std::make_unique<CGirderRegistration>();
        // Each run is loaded whole, head and spans together, because AddGirderRun passes over the
        // spans three times.
        for (std::int32_t n : store.RunNumbers()) {
          store.Load(n, *run);
          takeoff.AddGirderRun(*run);
        }
        break;
      }
      case kSpacerTypeSlab:
        ScanRecords<CCtrlDBStructSlab, CStructSlabRecord>(
            folder, [&](const CStructSlabRecord& r) { takeoff.AddSlab(r); });
        break;
      case kSpacerTypeWall:
        ScanRecords<CCtrlDBSingleWall, CSingleWallRecord>(
            folder, [&](const CSingleWallRecord& r) { takeoff.AddWall(r); });
        break;
      default:
        break;
    }
  } catch (const CDBException& e) {
    // Only database exceptions become an error text; others leave the function.
    if (error) *error = rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Project);
    return false;
  }
  *rows = std::move(takeoff.m_rows);
  return true;
}

CListTable TakeoffList(const std::vector<CExtractRow>& rows) {
  CListTable list;
  // The headings, the cells below and the widths in TakeoffColumnWidths are matched by position,
  // 13 each, so a new column has to be added in all three places.
  list.Headings = {"番号", "コード", "部位名称", "階層", "階層名称", "符号", "型",
                   "型名称", "サイズ", "倍数", "個数", "総数", "厚み"};
  list.Rows.reserve(rows.size());
  for (const CExtractRow& r : rows)
    list.Rows.push_back({Number04(r.RcdNo), Number04(r.PartCode), r.PartName, Dec(r.FloorValue),
                         r.FloorName, r.Mark, Dec(r.Type), r.TypeName, r.Format,
                         Dec(r.Multiple), Dec(r.Piece), Dec(r.PieceSum), Dec(r.ThickNess)});
  return list;
}

std::vector<int> TakeoffColumnWidths() {
  return {50, 5, 100, 50, 100, 100, 5, 120, 220, 50, 50, 50, 50};
}

namespace {

// Appends one parameter per question mark in the same order, so `params` must not already hold
// values meant for later marks. An empty code list would produce "IN ()", which is why both
// callers check for it first.
std::string PartCodeCondition(const std::vector<std::int32_t>& codes,
                              std::vector<CDbValue>* params) {
  std::string in;
  for (std::int32_t c : codes) {
    in += in.empty() ? "?" : ",?";
    params->emplace_back(std::int64_t{c});
  }
  return "[PartCode] IN (" + in + ")";
}

}  // namespace

std::int64_t CountExtractRowsOfParts(const std::string& programFolder,
                                     const std::vector<std::int32_t>& partCodes) {
  if (partCodes.empty()) return 0;
  CCtrlDBExtract rs;
  rs.m_strFolder = programFolder;
  std::vector<CDbValue> params;
  const std::string sql =
      "SELECT COUNT(*) FROM [Extract] WHERE " + PartCodeCondition(partCodes, &params);
  const CDbValue count = rs.Connection()->QueryValue(sql, params);
  // A result that is not an integer counts as 0.
  const auto* n = std::get_if<std::int64_t>(&count);
  return n ? *n : 0;
}

std::int64_t SaveTakeoffRows(const std::string& programFolder,
                             const std::vector<CExtractRow>& rows,
                             const std::vector<std::int32_t>& replaceParts) {
  CCtrlDBExtract rs;
  rs.m_strFolder = programFolder;
  CTransaction tx(rs.Connection());
  // With no part codes nothing is deleted and the rows are added to the existing ones. Otherwise
  // the deletion has to come before the append, because the new rows carry the same codes and
  // would be removed with the old.
  if (!replaceParts.empty()) {
    std::vector<CDbValue> params;
    tx.Connection().Exec("DELETE FROM [Extract] WHERE " + PartCodeCondition(replaceParts, &params),
                         params);
  }
  AppendExtractRows(programFolder, rows);
  tx.Commit();
  return static_cast<std::int64_t>(rows.size());
}
