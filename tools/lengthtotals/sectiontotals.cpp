/*
 * Sums registered girders, walls or slabs, one kind per run, into a table with one row per section
 * and a running grand total. LoadSections reads the sections, and CSectionTotals lays them out as
 * rows; that order fixes the indexes FindSectionRow and FloorRow hand to the Add methods.
 * CTotalsRun fetches members by number through an IMemberSource, here the project database, which
 * passes each record it finds to AddGirder, AddWall or AddSlab. The work is cut into steps: Start
 * comes first, then Step is called until it returns false. A read failure during the run wipes the
 * sums, so a partial result does not stay in the table.
 */
#include "tools/lengthtotals/sectiontotals.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>

#include <sqlite3.h>

#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/girderregistration.h"
#include "common/db/locations.h"
#include "common/platform/files.h"
#include "common/db/sectiontables.h"
#include "common/db/settingstables.h"
#include "common/db/takeoffsettings.h"

namespace rbtotals {
namespace {

// kMsgSettingUnreadable for `what` of `table` in the project database of `folder`.
std::string UnreadableIn(const char* what, const std::string& folder, const char* table,
                         const CDBException& e) {
  return TableUnreadableMessage(what, rbfs::ResolveCaseInsensitive(folder, kProjectDbFile), e,
                                table);
}

// The format must consume exactly one long; a result longer than 31 characters would be cut off by
// snprintf.
std::string Format(const char* format, long value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

std::string FloorText(std::int32_t floor) { return floor == -1 ? "共通" : Format("%ld", floor); }

// Girder columns: 台数 3, 延べ働き長 4, 増打延長(上) 5, 増打延長(他) 6.
// Wall: 台数 5, 延べ面積 6, 延べ開口 7, 延長 8. Slab: 台数 5, 延べ面積 6.
constexpr int kGirderCount = 3, kGirderLength = 4, kGirderTop = 5, kGirderOther = 6;
constexpr int kWallCount = 5, kWallArea = 6, kWallOpening = 7, kWallRun = 8;

// Top (entry 0) or other (entries 1 and 2) extra length of a span.
double ExtraLength(const CGirderAddEntry& e, double working) {
  // The four flags are independent and their amounts add up. With flags 1 and 3 set and lengths of
  // 1200, 800 and 900, the result is 2900; with flag 0 alone it is the whole working length.
  double sum = 0;
  if (e.Status[0]) sum += working;
  if (e.Status[1]) sum += e.Length[1][0];
  if (e.Status[2]) sum += e.Length[2][0];
  if (e.Status[3]) sum += e.Length[3][0] + e.Length[3][1];
  return sum;
}

}  // namespace

// Returns the sections in table order, which later becomes the row order. An empty result can mean
// no sections or a failed read; only a filled `fault` tells them apart, so a caller that passes
// null cannot distinguish the two.
std::vector<CTotalsSection> LoadSections(const std::string& projectFolder, ETotalsMode mode,
                                         std::string* fault) {
  std::vector<CTotalsSection> sections;
  const char* table = mode == ETotalsMode::Girder ? "[PartGirder]"
                      : mode == ETotalsMode::Wall ? "[PartWall]"
                                                  : "[PartSlab]";
  try {
    if (mode == ETotalsMode::Girder) {
      CCtrlDBPartGirder rs;
      rs.m_strFolder = projectFolder;
      rs.m_strSort = "[Type],[Mark],[Floor]";
      CRecordsetOpen open(rs);
      // The totals hold a row for every floor from the lowest section's to the highest's: a
      // floor that is none of the project's (-1, common to all, or 0..50) is damage, never
      // walked to (2,000 million rows, or no end past the largest number).
      {
        // Only girders get this check, because only their table is given a row per floor in
        // CSectionTotals::Reset. It comes before the records are read, so a bad floor stops the
        // load before it can become a loop bound.
        const auto conn = rs.Connection();
        static const std::string kNotAFloor = "SELECT rowid FROM [PartGirder] WHERE [Floor] "
                                              "NOT BETWEEN -1 AND " +
                                              std::to_string(kMaxFloors - 1) + " LIMIT 1";
        const CDbValue row = conn->QueryValue(kNotAFloor);
        // A row number comes back only if some row breaks the range; any other kind of value means
        // that none was found.
        if (const auto* n = std::get_if<std::int64_t>(&row))
          throw CDamagedDataException(CDamagedDataException::EDamage::Value, table, "[Floor]", *n,
                                      "-1 から " + std::to_string(kMaxFloors - 1) + " の整数",
                                      SQLITE_CORRUPT, conn->Path());
      }
      CPartGirderRecord record;
      for (; !rs.IsEOF(); rs.MoveNext()) {
        rs.GetRecord(record);
        // Girder sections have no thickness or S/W column, so both are stored as 0 and Reset
        // leaves them out of the texts.
        sections.push_back({record.Mark, record.Floor, 0, 0});
      }
    } else if (mode == ETotalsMode::Wall) {
      CCtrlDBPartWall rs;
      rs.m_strFolder = projectFolder;
      rs.m_strSort = "[RcdNo]";
      CRecordsetOpen open(rs);
      CPartWallRecord record;
      for (; !rs.IsEOF(); rs.MoveNext()) {
        rs.GetRecord(record);
        sections.push_back({record.Mark, record.FloorIndex, record.Thickness, record.SW});
      }
    } else {
      CCtrlDBPartSlab rs;
      rs.m_strFolder = projectFolder;
      rs.m_strSort = "[RcdNo]";
      CRecordsetOpen open(rs);
      CPartSlabRecord record;
      for (; !rs.IsEOF(); rs.MoveNext()) {
        rs.GetRecord(record);
        // Slab floors are stored as text, with "*" for common to all. It maps to -1 so that
        // FindSectionRow and FloorText treat it like the common floor of the other kinds.
        const std::int32_t floor =
            record.Floor == "*" ? -1 : static_cast<std::int32_t>(std::atoi(record.Floor.c_str()));
        sections.push_back({record.Mark, floor, record.Thickness, record.SW});
      }
    }
  } catch (const CDBException& e) {
    // Rows read before the failure are dropped, so a caller never gets a shortened list.
    sections.clear();
    if (fault) *fault = UnreadableIn("断面", projectFolder, table, e);
  }
  return sections;
}

CSectionTotals::CSectionTotals(ETotalsMode mode, std::vector<CTotalsSection> sections)
    : m_mode(mode), m_sections(std::move(sections)) {
  // Index of the first numeric column: girders have three text columns before it, walls and slabs
  // five, with thickness and S/W added. It must be set before Reset, which sizes the rows by it.
  m_firstValue = mode == ETotalsMode::Girder ? 3 : 5;
  Reset();
}

std::vector<std::string> CSectionTotals::ColumnTitles(ETotalsMode mode) {
  if (mode == ETotalsMode::Girder) {
    return {"番 号", "符号", "階層", "台数", "延べ働き長", "増打延長(上)", "増打延長(他)"};
  }
  std::vector<std::string> titles = {"番 号", "符号", "階層", "厚さ", "S/W", "台数", "延べ面積"};
  if (mode == ETotalsMode::Wall) {
    titles.push_back("延べ開口");
    titles.push_back("延長");
  }
  return titles;
}

// Must stay in step with ColumnTitles, entry for entry: seven columns for girders and slabs, nine
// for walls.
std::vector<int> CSectionTotals::ColumnWidths(ETotalsMode mode) {
  if (mode == ETotalsMode::Girder) return {60, 100, 100, 60, 120, 120, 120};
  std::vector<int> widths = {60, 80, 60, 60, 80, 60, 100};
  if (mode == ETotalsMode::Wall) {
    widths.push_back(100);
    widths.push_back(100);
  }
  return widths;
}

// Rebuilds every row from the section list and drops all sums. Section rows come first, in list
// order, so a section's index is also its row index; girder tables then get a separator and the
// floor rows.
void CSectionTotals::Reset() {
  m_rows.clear();
  m_floorValues.clear();
  m_grandTotal = 0.0;
  const int values = Columns() - m_firstValue;
  for (size_t i = 0; i < m_sections.size(); ++i) {
    const CTotalsSection& s = m_sections[i];
    CRow row;
    row.texts = {Format("%05ld", static_cast<long>(i + 1)), s.Mark, FloorText(s.Floor)};
    if (m_mode != ETotalsMode::Girder) {
      row.texts.push_back(Format("%ld mm", s.Thickness));
      row.texts.push_back(s.SW == 1 ? "シングル" : "ダブル");
    }
    row.values.resize(static_cast<size_t>(values));
    m_rows.push_back(std::move(row));
  }
  if (m_mode == ETotalsMode::Girder) {
    // Per-floor rows for every floor value from the lowest to the highest section floor; they
    // grow with the sections (no fixed limit).
    std::int32_t lowest = -1, highest = -1;
    // Both bounds start at -1, so the common row exists even with no common section. Sections on
    // floors 2 and 4 give six rows: -1, 0, 1, 2, 3 and 4.
    for (const CTotalsSection& s : m_sections) {
      lowest = std::min(lowest, s.Floor);
      highest = std::max(highest, s.Floor);
    }
    CRow separator;
    separator.texts = {"-----", "--------", ""};
    separator.values.resize(static_cast<size_t>(values));
    m_rows.push_back(std::move(separator));
    for (std::int32_t f = lowest; f <= highest; ++f) {
      m_floorValues.push_back(f);
      CRow row;
      row.texts = {"*****", "階別集計", FloorText(f)};
      row.values.resize(static_cast<size_t>(values));
      m_rows.push_back(std::move(row));
    }
  }
  // The last cells of each row start at zero and the ones before them stay blank until something
  // is added. For girders the two extra lengths start at zero, for walls all but the count, and
  // for slabs both cells.
  const int zeroed = m_mode == ETotalsMode::Wall ? 3 : 2;
  for (CRow& row : m_rows) {
    for (int k = values - zeroed; k < values; ++k) row.values[static_cast<size_t>(k)].value = 0.0;
  }
}

// Skips the section rows and the separator: with 3 sections and floors starting at -1, floor 2 is
// at position 3 and so in row 3 + 1 + 3 = 7. Walls and slabs have no floor rows and get -1.
int CSectionTotals::FloorRow(std::int32_t floor) const {
  auto it = std::find(m_floorValues.begin(), m_floorValues.end(), floor);
  if (it == m_floorValues.end()) return -1;
  return static_cast<int>(m_sections.size()) + 1 + static_cast<int>(it - m_floorValues.begin());
}

std::string CSectionTotals::CellText(int row, int column) const {
  const CRow& r = m_rows[static_cast<size_t>(row)];
  // Text columns are answered from the row's texts, and a row with fewer texts than columns shows
  // blanks.
  if (column < m_firstValue) {
    return column < static_cast<int>(r.texts.size()) ? r.texts[static_cast<size_t>(column)] : "";
  }
  const CCell& cell = r.values[static_cast<size_t>(ValueColumn(column))];
  if (!cell.value) return "";
  // The count is shown as a whole number, while the other values have three decimals.
  if (column == m_firstValue) return Format("%ld", static_cast<long>(*cell.value));
  // The reset value is shown as "0" until the first addition.
  return cell.added ? FormatTotal(*cell.value) : "0";
}

// Takes only value columns; unlike CellText it has no branch for the text columns.
std::optional<double> CSectionTotals::Value(int row, int column) const {
  return m_rows[static_cast<size_t>(row)].values[static_cast<size_t>(ValueColumn(column))].value;
}

std::string CSectionTotals::FormatTotal(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%10.3lf", value);
  return buffer;
}

// The first addition turns a blank cell into a number and sets `added`, which switches CellText
// from the plain "0" to the decimal format, even if the amount is 0.
void CSectionTotals::Add(int row, int column, double amount) {
  CCell& cell = m_rows[static_cast<size_t>(row)].values[static_cast<size_t>(ValueColumn(column))];
  cell.value = cell.value.value_or(0.0) + amount;
  cell.added = true;
}

// A section on the member's own floor wins over a common one (-1), wherever they stand in the
// list. Among several on the same floor the last wins; among several common ones, the first. For
// mark G1 with rows common, 3, common, a member on floor 3 gets row 1 and one on floor 5 gets row
// 0. Without a match the result is -1.
int CSectionTotals::FindSectionRow(const std::string& mark, std::int32_t floor) const {
  int result = -1;
  for (size_t i = 0; i < m_sections.size(); ++i) {
    const CTotalsSection& s = m_sections[i];
    if (s.Mark != mark) continue;
    const bool common = s.Floor == -1;
    if (!common && s.Floor != floor) continue;
    if (result == -1 || !common) result = static_cast<int>(i);
  }
  return result;
}

void CSectionTotals::AddGirder(const CGirderRegistration& run) {
  // The span count comes from the record, so it is clamped to the array size before it is used as
  // an index.
  const int spans = std::clamp(run.Head.Continuous, 0, kMaxGirderSpans);
  for (int d = 0; d < spans; ++d) {
    const CGirderSpanRecord& span = run.Spans[static_cast<size_t>(d)];
    const int row = FindSectionRow(span.GirderMark, run.Head.Floor);
    // A span whose mark has no section is left out of the grand total as well as the rows.
    if (row < 0) continue;
    // Span d lies between column ends d and d + 1, and the parts inside both columns are taken
    // off. A span of 6000 with 300 at each end and a multiple of 2 gives (6000 - 300 - 300) * 2 =
    // 10800.
    const long working = static_cast<long>(span.SpanLength - run.ColumnEnds[static_cast<size_t>(d)].CposR -
                                           run.ColumnEnds[static_cast<size_t>(d + 1)].CposL) *
                         run.Head.Multiple;
    Add(row, kGirderCount, run.Head.Multiple);
    m_grandTotal += static_cast<double>(working);
    Add(row, kGirderLength, static_cast<double>(working));
    // The floor is the matched section's, not the run's, so extra lengths booked on a common
    // section go to the common floor row. Only the two extra lengths are summed per floor.
    const int floorRow = FloorRow(m_sections[static_cast<size_t>(row)].Floor);
    const double top = ExtraLength(span.Addition[0], static_cast<double>(working));
    // Sums below 1 are not added, so an untouched cell keeps showing "0".
    if (top >= 1) {
      Add(row, kGirderTop, top);
      if (floorRow >= 0) Add(floorRow, kGirderTop, top);
    }
    const double other = ExtraLength(span.Addition[1], static_cast<double>(working)) +
                         ExtraLength(span.Addition[2], static_cast<double>(working));
    if (other >= 1) {
      Add(row, kGirderOther, other);
      if (floorRow >= 0) Add(floorRow, kGirderOther, other);
    }
  }
}

void CSectionTotals::AddWall(const CSingleWallRecord& wall) {
  const int row = FindSectionRow(wall.Mark, wall.Floor);
  if (row < 0) return;
  // Clear height: the upper level raises it, while the slab thickness above and the lower level
  // reduce it. Height 3000 with thickness 150 and both levels 0 gives 2850; at length 6000 and
  // multiple 2 the area is 2.85 * 6.0 * 2 = 34.2.
  const long height = static_cast<long>(wall.Height) + wall.UpperLevel - wall.UpperThickness - wall.LowerLevel;
  const double area = (height * 0.001) * (wall.SpanLength * 0.001) * wall.Multiple;
  m_grandTotal += area;
  Add(row, kWallArea, area);
  double openings = 0.0;
  const int count = std::clamp(wall.OpenCount, 0, kWallOpenings);
  for (int k = 0; k < count; ++k) {
    const CWallOpeningEntry& o = wall.Openings[k];
    // The product is formed in 64 bits before scaling, so large sizes cannot overflow an int. An
    // opening of 900 by 2100 counts 1.89.
    openings += static_cast<double>(static_cast<long long>(o.Width) * o.Height) * 0.000001;
  }
  openings *= wall.Multiple;
  // Openings reduce only the grand total; the row keeps the gross area beside them. With area 34.2
  // and openings 3.78, the grand total grows by 30.42.
  m_grandTotal -= openings;
  Add(row, kWallOpening, openings);
  Add(row, kWallCount, wall.Multiple);
  Add(row, kWallRun, wall.SpanLength * 0.001 * wall.Multiple);
}

void CSectionTotals::AddSlab(const CStructSlabRecord& slab) {
  const int row = FindSectionRow(slab.Mark, slab.Floor);
  if (row < 0) return;
  const double area = (slab.LongLength * 0.001) * (slab.ShortLength * 0.001) * slab.Multiple;
  m_grandTotal += area;
  // Slab tables have their count and area in the same columns as walls, so the wall constants
  // serve here too.
  Add(row, kWallArea, area);
  Add(row, kWallCount, slab.Multiple);
}

namespace {

// Last number: the "[RcdNo]" of the last row of the registration table sorted by "[RcdNo]".
// Raises CDBException when the table cannot be read.
template <class T>
std::int32_t LastRcdNo(const std::string& projectFolder) {
  T rs;
  rs.m_strFolder = projectFolder;
  rs.m_strSort = "[RcdNo]";
  CRecordsetOpen open(rs);
  // An empty table gives 0, which makes the run end without asking for a member; MoveLast needs at
  // least one row.
  if (rs.GetRecordCount() == 0) return 0;
  rs.MoveLast();
  return rs.m_RcdNo;
}

// Serves one kind of member for its whole life. Database errors leave it as CSettingUnreadable,
// the type CTotalsRun::Step catches.
class CDatabaseSource : public IMemberSource {
 public:
  CDatabaseSource(std::string projectFolder, ETotalsMode mode)
      : m_folder(std::move(projectFolder)), m_mode(mode) {}

  std::int32_t LastNumber() override {
    try {
      switch (m_mode) {
        case ETotalsMode::Girder: {
          CCtrlDBSingleGirder rs;
          rs.m_strFolder = m_folder;
          return rs.GetLastRcdNo();
        }
        case ETotalsMode::Wall: return LastRcdNo<CCtrlDBSingleWall>(m_folder);
        case ETotalsMode::Slab: return LastRcdNo<CCtrlDBStructSlab>(m_folder);
      }
    } catch (const CDBException& e) {
      throw CSettingUnreadable(UnreadableIn("登録データ", m_folder, HeadTable(), e));
    }
    return 0;
  }

  bool AddMember(std::int32_t n, CSectionTotals& totals) override {
    try {
      switch (m_mode) {
        case ETotalsMode::Girder: {
          // The four girder tables are read once, at the first member, instead of four
          // filtered queries per member.
          if (!m_girders)
            m_girders.emplace(CDbConnection::Get(
                rbfs::ResolveCaseInsensitive(m_folder, kProjectDbFile)));
          m_girders->Load(n, m_run);
          // Numbers may have gaps. m_run is reused between calls, so its number is compared with
          // the one asked for before anything is added.
          if (m_run.Head.RcdNo != n) return false;
          totals.AddGirder(m_run);
          return true;
        }
        case ETotalsMode::Wall: {
          CCtrlDBSingleWall rs;
          rs.m_strFolder = m_folder;
          // A fresh record keeps values of the previous wall, its openings included, out of this
          // one.
          m_wall = CSingleWallRecord();
          if (!rs.LoadRecord(n, &m_wall)) return false;
          // At most 20 openings; the count is taken as the number of valid entries.
          m_wall.OpenCount = std::clamp(m_wall.OpenCount, 0, kWallOpenings);
          CCtrlDBWallOpening openings;
          openings.m_strFolder = m_folder;
          openings.LoadByRcdNo(n, m_wall.Openings, m_wall.OpenCount);
          totals.AddWall(m_wall);
          return true;
        }
        case ETotalsMode::Slab: {
          CCtrlDBStructSlab rs;
          rs.m_strFolder = m_folder;
          m_slab = CStructSlabRecord();
          if (!rs.LoadRecord(n, &m_slab)) return false;
          totals.AddSlab(m_slab);
          return true;
        }
      }
    } catch (const CDBException& e) {
      // Never a total that leaves out a member it could not read.
      throw CSettingUnreadable(UnreadableIn("登録データ", m_folder, HeadTable(), e));
    }
    return false;
  }

 private:
  const char* HeadTable() const {
    return m_mode == ETotalsMode::Girder ? "[SingleGirder]"
           : m_mode == ETotalsMode::Wall ? "[SingleWall]"
                                         : "[StructSlab]";
  }

  std::string m_folder;
  ETotalsMode m_mode;
  CGirderRegistration m_run;
  std::optional<CGirderRunStore> m_girders;
  CSingleWallRecord m_wall;
  CStructSlabRecord m_slab;
};

}  // namespace

std::unique_ptr<IMemberSource> MakeDatabaseSource(const std::string& projectFolder,
                                                  ETotalsMode mode) {
  return std::make_unique<CDatabaseSource>(projectFolder, mode);
}

// Only arms the run; the database is first read in Step. Section rows keep their amounts, since a
// start zeroes just the grand total, so summing again into the same table needs a Reset first.
void CTotalsRun::Start() {
  m_strFault.clear();
  m_nState = 0;
  m_bRunning = true;
  m_nProgressStep = 1;
}

bool CTotalsRun::Step() {
  if (!m_bRunning) return false;
  try {
    return StepOnce();
  } catch (const CSettingUnreadable& e) {
    m_strFault = e.what();
    // The reset comes before the total is formatted, so the text shows zero and not the sum
    // reached before the failure.
    m_totals.Reset();
    m_bRunning = false;
    m_strTotal = CSectionTotals::FormatTotal(m_totals.GrandTotal());
    return false;
  }
}

// One small piece of work per call: state 0 reads the last number, state 1 handles one member,
// state 2 ends the run. With two members that is five calls: set-up, member 1, member 2, the
// change to state 2, and the end, which returns false.
bool CTotalsRun::StepOnce() {
  if (m_nState == 0) {
    m_nLast = m_source.LastNumber();
    // With no members the whole range is one step, which also avoids dividing by zero. Otherwise
    // the division drops the remainder.
    m_nProgressStep = m_nLast < 1 ? kProgressRange : kProgressRange / m_nLast;
    m_totals.SetGrandTotal(0.0);
    m_nCurrent = 1;
    m_nState = 1;
  } else if (m_nState == 1) {
    if (m_nCurrent > m_nLast) {
      m_nState = 2;
    } else {
      // The result is ignored on purpose of the numbering: a number without a member adds nothing
      // and the run moves on to the next.
      m_source.AddMember(m_nCurrent, m_totals);
    }
    ++m_nCurrent;
    m_strTotal = CSectionTotals::FormatTotal(m_totals.GrandTotal());
  } else {
    m_bRunning = false;
    m_strTotal = CSectionTotals::FormatTotal(m_totals.GrandTotal());
  }
  return m_bRunning;
}

}  // namespace rbtotals
