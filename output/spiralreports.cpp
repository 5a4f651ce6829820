/*
 * Supplies the titles, page counts, row selections and line values of the spiral and special-steel
 * reports. There are two sources: SummaryRows picks and orders take-off rows already held in
 * memory, valued by TakeoffRowValues, while ReadDetailLines fetches single lines from the project
 * database, valued by DetailLineValues. Both are narrowed by the same kind filter, as a test on
 * each row in memory and as the SQL condition from DetailSelection for the database. The page
 * functions only count, and give 0 when there is no weight to print.
 */
#include "output/spiralreports.h"

#include <algorithm>
#include <cstdio>

#include "common/db/dbexception.h"
#include "common/db/procdata.h"
#include "common/db/recordset.h"
#include "common/db/startcheck.h"
#include "takeoff/amountweight.h"

// The filter value is the index into the texts, so their order must follow the filter constants. A
// value outside 0 to 4 gives an empty text.
std::string SpiralKindText(int kindFilter) {
  static const char* const kTexts[] = {"全件", "スパイラル", "特殊鋼", "中子のみ", "中子以外"};
  return kindFilter >= 0 && kindFilter < 5 ? kTexts[kindFilter] : "";
}

std::string SpiralGroupingText(int grouping) {
  static const char* const kTexts[] = {"階・部位別", "階別", "部位別"};
  return grouping >= 0 && grouping < 3 ? kTexts[grouping] : "";
}

std::string SpiralJobName(int titleChoice, int printType) {
  static const char* const kReports[] = {"重量一覧", "集計明細", "個別明細一覧"};
  if (printType < 0 || printType > 2) return {};
  // Title choice 0 names spirals and special steel; every other value names special steel alone.
  return std::string(titleChoice == 0 ? "スパイラル・特殊鋼 " : "特殊鋼 ") + kReports[printType];
}

std::string SpiralPageTitle(int titleChoice, int printType, int kindFilter, int grouping,
                            bool lossInForce) {
  const std::string job = SpiralJobName(titleChoice, printType);
  // An unknown print type gives an empty job name, and the title stays empty too instead of
  // showing a bare bracket.
  if (job.empty()) return {};
  // The individual list has no grouping, so only the kind is bracketed. The loss marks further
  // down are for the weight list alone.
  if (printType == kPrintIndividual) return job + " - [" + SpiralKindText(kindFilter) + "]";
  const std::string title =
      job + " - [" + SpiralKindText(kindFilter) + " " + SpiralGroupingText(grouping) + "]";
  if (printType == kPrintWeightList && lossInForce) return "＊ " + title + " ＊";
  return title;
}

int WeightListBands(int columnCount) {
  // Rounds up, so one column more than a page holds opens a second band. With no columns there is
  // still one band, which keeps the page product in WeightListPages from becoming 0.
  return std::max(1, (columnCount + kWeightListColumnsPerPage - 1) / kWeightListColumnsPerPage);
}

int WeightListPages(int groupCount, int columnCount, std::int64_t weightSum) {
  if (weightSum <= 0 || groupCount <= 0) return 0;
  const int groupPages = (groupCount + kWeightListGroupsPerPage - 1) / kWeightListGroupsPerPage;
  // Every block of groups is printed once per band: 3 group pages with 2 bands make 6 pages.
  return groupPages * WeightListBands(columnCount);
}

int SpiralListPages(std::size_t lines, std::int64_t weightSum) {
  if (weightSum <= 0) return 0;
  return static_cast<int>((lines + kSpiralListRowsPerPage - 1) / kSpiralListRowsPerPage);
}

// Returns positions in app.AmountRows, not copies, so the result holds only until those rows are
// loaded again.
std::vector<std::size_t> SummaryRows(const COutputApp& app, const CSpiralSpecialList& list,
                                     int kindFilter, int grouping) {
  std::vector<std::size_t> rows;
  auto take = [&](const std::vector<std::size_t>& from) {
    for (std::size_t i : from)
      if (PassesShapeFilter(kindFilter, app.AmountRows[i].TypeCode)) rows.push_back(i);
  };
  // Spirals go in before special steel. The stable sorts below keep that order, and the order
  // within each list, for rows of the same floor or part. Any other grouping leaves the rows as
  // collected here.
  if (ShowsSpirals(kindFilter)) take(list.SpiralRows);
  if (ShowsSpecial(kindFilter)) take(list.SpecialRows);
  if (grouping == kGroupFloor)
    std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
      return app.AmountRows[a].FloorIndex < app.AmountRows[b].FloorIndex;
    });
  else if (grouping == kGroupPart)
    std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
      return app.AmountRows[a].PartCode < app.AmountRows[b].PartCode;
    });
  return rows;
}

CSpiralLineValues TakeoffRowValues(const COutputApp& app, const CAmountDataRecord& row,
                                   int weightKind) {
  CSpiralLineValues v;
  // A row whose member kind has no master column returns with default values, so it adds nothing
  // where its kind has no column. DetailLineValues applies the same rule.
  if (app.FindMasterPartPosition(row.PartCode) < 0) return v;
  if (SteelKindOf(row) == ESteelKind::Spiral) {
    // The weight kind matters only for spirals, which are weighed through their cutting. Other
    // rows take the weight stored with them.
    const CSpiralWeight w = SpiralWeightOf(app, weightKind, row);
    v.Spiral = true;
    v.Weight = w.Weight;
    v.Cut = w.Result;
    return v;
  }
  v.Weight = row.RealWeight;
  return v;
}

CSpiralLineValues DetailLineValues(const COutputApp& app, const CSpiralDetailLine& line,
                                   int weightKind) {
  CSpiralLineValues v;
  if (app.FindMasterPartPosition(line.PartCode) < 0) return v;
  switch (SteelKindOf(line.TypeCode, line.MatrialTypeIndex, line.SizeCode)) {
    case ESteelKind::Spiral: {
      const CSpiralWeight w =
          SpiralWeightOf(app, weightKind, line.TypeCode, line.SizeCode, line.MatrialTypeIndex,
                         line.TotalLength, line.PartLength, line.SumPiece);
      v.Spiral = true;
      v.Weight = w.Weight;
      v.Cut = w.Result;
      break;
    }
    case ESteelKind::Special:
      // Special steel is weighed afresh from its length and pieces, as a detail line brings no
      // stored weight. A size that is not loaded has 0 kg/m.
      v.Weight = CalcWeight(app.GetWeightPerMeter(line.SizeCode), line.TotalLength, line.SumPiece);
      break;
    case ESteelKind::Ordinary:
      break;
  }
  return v;
}

std::string ProcessSizeText(std::int32_t typeCode, std::int32_t a, std::int32_t b,
                            bool individualList) {
  char text[48];
  // Shape 3084 shows a single dimension only in the individual list; elsewhere it prints both.
  // With 300 and 200 the text is " 300" or " 300× 200", each number padded to four places.
  const bool single = typeCode == kShapeCore || (individualList && typeCode == 3084);
  if (single)
    std::snprintf(text, sizeof text, "%4d", a);
  else
    std::snprintf(text, sizeof text, "%4d×%4d", a, b);
  return text;
}

// Builds the condition and its values side by side. Each bind call must follow the order of the
// question marks, because the values are matched by position alone.
CSpiralSelection DetailSelection(int kindFilter) {
  CSpiralSelection s;
  auto bind = [&s](std::int64_t code) {
    s.Params.emplace_back(std::in_place_type<std::int64_t>, code);
  };
  if (ShowsSpirals(kindFilter)) {
    s.Filter = "([TypeCode] = ? OR [TypeCode] = ?)";
    bind(kShapeSpiralRect);
    bind(kShapeSpiralRound);
  }
  if (ShowsSpecial(kindFilter)) {
    if (!s.Filter.empty()) s.Filter += " OR ";
    // The size condition stands beside the shape codes, so a line of size code 2001 or above is
    // taken whatever its shape. A line meeting several conditions is still selected once.
    s.Filter += "([TypeCode] = ? OR [TypeCode] = ?) OR [SizeCode] >= ?";
    bind(kShapeSpecialA);
    bind(kShapeSpecialB);
    bind(2001);
  }
  if (kindFilter == kCoreOnly || kindFilter == kAllButCore) {
    // The brackets are needed because AND binds tighter than OR; without them the core test would
    // apply to the last alternative only. One of the two blocks above must have run for these
    // filters, or the brackets would be empty.
    s.Filter = "(" + s.Filter + ") AND " +
               (kindFilter == kCoreOnly ? "( [TypeCode] = ? )" : "( [TypeCode] != ? )");
    bind(kShapeCore);
  }
  return s;
}

namespace {

int CompareNoCase(const std::string& a, const std::string& b) {
  // As the text columns' collation (NOCASE) compares: bytes with only A-Z folded to a-z, then
  // the shorter text first.
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Compared as unsigned, so bytes above 127, as in Japanese text, come after ASCII rather than
    // before it.
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Part and floor lead because ShowsDetailPart and ShowsDetailFloor compare neighbouring lines. The
// record number settles the remaining ties, which std::sort would otherwise leave in no fixed
// order.
bool DetailLineBefore(const CSpiralDetailLine& a, const CSpiralDetailLine& b) {
  if (a.PartCode != b.PartCode) return a.PartCode < b.PartCode;
  if (a.FloorIndex != b.FloorIndex) return a.FloorIndex < b.FloorIndex;
  if (const int c = CompareNoCase(a.Mark, b.Mark)) return c < 0;
  if (const int c = CompareNoCase(a.Group, b.Group)) return c < 0;
  return a.RcdNo < b.RcdNo;
}

}  // namespace

// On a database fault the list is empty, the reason goes to `error` if one is given, and the
// result is false. A good read does not touch `error`, so go by the return value.
bool ReadDetailLines(const std::string& projectFolder, int kindFilter,
                     std::vector<CSpiralDetailLine>* lines, std::string* error) {
  lines->clear();
  // Only the columns the list prints are read: a project holds up to a million lines, and
  // reading every field of each row takes most of the time.
  CSpiralSelection s = DetailSelection(kindFilter);
  // The lines are sorted here rather than by the database: its sorter copies every selected row
  // once more, which took about half the read of a million lines.
  try {
    CCtrlDBProcData rs;
    rs.m_strFolder = projectFolder;
    // Held for the whole read and declared ahead of the statements, so it is released after them.
    const std::shared_ptr<CDbConnection> db = rs.Connection();
    // Each value is checked as the recordset checks it: a damaged one fails the list, named,
    // never printed as 0.
    const CColumnReader r(rs, *db,
                          {"[RcdNo]", "[PartCode]", "[FloorIndex]", "[Mark]", "[Group]",
                           "[MatrialCode]", "[MatrialTypeIndex]", "[SizeCode]", "[TypeCode]",
                           "[TotalLength]", "[SumPiece]", "[PartLength01]", "[PartLength02]",
                           "[PartLength03]", "[PartLength04]"});
    std::string sql = r.Select();
    // With an empty filter there is no WHERE, and every line of the table is read.
    if (!s.Filter.empty()) sql += " WHERE " + s.Filter;
    // Room for every row up front: growing the list a million lines long copied it over and over.
    {
      // The highest row id only estimates the row count, as gaps and the filter make the real
      // number smaller. It is capped at 1,048,576 so that one large id cannot reserve excessive
      // memory; a longer list still grows.
      CStatement last(db->Handle(), "SELECT max(rowid) FROM [ProcData]");
      if (last.Step()) lines->reserve(static_cast<std::size_t>(std::clamp<std::int64_t>(
                           last.ColumnInt(0), 0, std::int64_t{1} << 20)));
    }
    CStatement st(db->Handle(), sql);
    st.BindAll(s.Params);
    while (st.Step()) {
      CSpiralDetailLine d;
      // The numbers are positions in the column list given to the reader above, so a column
      // inserted there shifts all that follow. The four part lengths are read together from
      // position 11.
      d.RcdNo = r.Int(st, 0);
      d.PartCode = r.Int(st, 1);
      d.FloorIndex = r.Int(st, 2);
      d.Mark = r.Text(st, 3);
      d.Group = r.Text(st, 4);
      d.MatrialCode = r.Int(st, 5);
      d.MatrialTypeIndex = r.Int(st, 6);
      d.SizeCode = r.Int(st, 7);
      d.TypeCode = r.Int(st, 8);
      d.TotalLength = r.Int(st, 9);
      d.SumPiece = r.Int(st, 10);
      r.Ints(st, 11, 4, d.PartLength);
      lines->push_back(std::move(d));
    }
  } catch (const CDBException& e) {
    // Lines read before the fault are removed, so a partial list cannot be printed as a full one.
    lines->clear();
    if (error) *error = rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Project);
    return false;
  }
  std::sort(lines->begin(), lines->end(), DetailLineBefore);
  return true;
}

bool ShowsDetailPart(const std::vector<CSpiralDetailLine>& lines, std::size_t index) {
  // The part is printed where it changes and again at the top of each page. The page test also
  // covers index 0 and must stay first, as there is no line before it to compare.
  return index % kSpiralListRowsPerPage == 0 || lines[index].PartCode != lines[index - 1].PartCode;
}

bool ShowsDetailFloor(const std::vector<CSpiralDetailLine>& lines, std::size_t index) {
  // Same order of tests as for the part. Only the floor is compared, so a new part on the same
  // floor does not repeat it.
  return index % kSpiralListRowsPerPage == 0 ||
         lines[index].FloorIndex != lines[index - 1].FloorIndex;
}
