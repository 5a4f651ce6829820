/*
 * Reads a project's detail lines, keeps those the search condition and the output mode let
 * through, and works out how they are printed. ReadDetailLines filters and sorts, and
 * PlanDetailSheet then cuts the sorted lines into pages and sheets that refer to them by index, so
 * the vector must stay unchanged while a plan is in use. DetailGeometry yields positions and the
 * rows a page holds, and DetailCellText gives the text of a cell. EmptyTakeoffText uses the same
 * reader to explain why a take-off holds no bars.
 */
#include "output/detailsheet.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <tuple>
#include <unordered_map>
#include <variant>

#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/procdata.h"
#include "common/db/recordset.h"
#include "common/db/searchcondition.h"
#include "common/db/takeoffsettings.h"
#include "common/db/startcheck.h"
#include "common/platform/text.h"

CSearchCondition LoadDetailCondition(const COutputApp& app, std::string* fault) {
  CSearchCondition condition;
  // Defaults go in first; the project's own condition is then loaded over them, and its fault text
  // goes straight to the caller.
  InitSearchCondition(&condition, kOutputFloors);
  LoadProjectCondition(app.ProjectFolder, app.Parts, &condition, fault);
  return condition;
}

std::string DetailLeftOutText(std::int64_t leftOut) {
  return ConditionLeftOutText(leftOut, "印刷", kConditionWhereTally);
}

// Goes from cause to cause: a condition with a fault, lines that could not be read, lines that
// pass the condition but are not in the take-off, lines the condition left out, and last no lines
// at all. The first that applies ends the text. When take-off rows are loaded the text is empty.
std::string EmptyTakeoffText(const COutputApp& app) {
  if (!app.AmountRows.empty()) return {};
  std::string text = "集計結果に鉄筋がありません。\n";
  std::string fault;
  const CSearchCondition condition = LoadDetailCondition(app, &fault);
  if (!fault.empty()) return text + fault;
  // Every member kind on any floor: the lines the condition passes are kept, the rest counted.
  CDetailOutputMode everyLine;
  for (CDetailPartMode& mode : everyLine.PartModes) {
    // The full integer range lets the mode pass even a floor index outside the floor table, such
    // as -1.
    mode.StartFloor = std::numeric_limits<std::int32_t>::min();
    mode.EndFloor = std::numeric_limits<std::int32_t>::max();
  }
  std::vector<CDetailLine> passed;
  std::int64_t leftOut = 0;
  std::string error;
  if (ReadDetailLines(app, condition, everyLine, passed, &error, &leftOut) != EDetailRead::Read)
    return text + "加工明細を読めませんでした。\n" + error;
  if (!passed.empty())
    return text + rbtext::Format(
                      "検索の条件に合う加工明細が %zu 件ありますが、集計されていません（集計の後に"
                      "入力されたか、集計できず除外されました）。集計メニューの「集計実行 (F12)」で"
                      "集計し直してください。除外した理由は集計の終了時に表示されます。",
                      passed.size());
  if (leftOut > 0)
    return text + ConditionLeftOutText(leftOut, "集計", kConditionWhereTally);
  return text + "この物件には加工明細がありません。部材を計算するか加工帳で入力してから"
                "集計してください。";
}

// A member kind without a mode entry is accepted on any floor. Otherwise both ends of the range
// belong to it: start 2 and end 4 accept floors 2, 3 and 4.
bool DetailModeAccepts(const COutputApp& app, const CDetailOutputMode& mode,
                       std::int32_t partCode, std::int32_t floorIndex) {
  const int index = app.FindPartIndex(partCode);
  if (index < 0 || index >= kDetailPartModes) return true;
  const CDetailPartMode& m = mode.PartModes[static_cast<std::size_t>(index)];
  return m.Print == 1 && m.StartFloor <= floorIndex && floorIndex <= m.EndFloor;
}

namespace {

// The columns read, in the order of the reader; each must be declared by the recordset.
const char* const kReadColumns[] = {
    "[RcdNo]",    "[DateYY]",      "[DateMM]",       "[DateDD]",   "[DateHH]",
    "[AnyCode]",  "[PartCode]",    "[FloorIndex]",   "[PartName]", "[Group]",
    "[TypeCode]", "[MatrialCode]", "[SizeCode]",     "[TotalLength]", "[Piece]",
    "[Multiple]", "[SumPiece]",    "[CutCount]",     "[PressJointCount]", "[WeldCount]"};

}  // namespace

EDetailRead ReadDetailLines(const COutputApp& app, const CSearchCondition& condition,
                            const CDetailOutputMode& mode, std::vector<CDetailLine>& lines,
                            std::string* error, std::int64_t* leftOut) {
  lines.clear();
  std::int64_t conditionLeftOut = 0;
  try {
    CCtrlDBProcData rs;
    rs.m_strFolder = app.ProjectFolder;
    const std::string path = rs.GetDefaultConnect();
    // Thrown inside the outer try, so a missing folder ends as CannotOpen with a reason, like any
    // other database error.
    if (path.empty()) throw CDBException("no project folder");
    auto conn = CDbConnection::Get(path);
    // Each value is checked as the recordset checks it: a damaged one fails the read, named,
    // never printed as 0.
    const CColumnReader reader(rs, *conn,
                               std::vector<std::string>(std::begin(kReadColumns),
                                                        std::end(kReadColumns)));
    // Rows are sorted here rather than by the database: sorting the kept lines in memory is far
    // quicker than a database sort of every row with all its columns.
    const std::string sql = reader.Select() + " ORDER BY rowid";

    const CSearchScope scope{kOutputFloors, &app.Parts};
    const CDbValue total = conn->QueryValue("SELECT COUNT(*) FROM " + rs.GetDefaultSQL());
    // The count covers the whole table, so it is an upper bound and the vector need not grow while
    // reading.
    if (const auto* n = std::get_if<std::int64_t>(&total)) lines.reserve(static_cast<std::size_t>(*n));
    CStatement& st = conn->Prepare(sql);
    // The member kind's index is looked up once per kind code.
    std::unordered_map<std::int32_t, int> kindIndex;
    try {
      while (st.Step()) {
        auto at = [&](int k) { return reader.Int(st, k); };
        // The eight key values are read first, so a line that is filtered out costs no text reads.
        // The numbers are positions in kReadColumns; a change in that list must be followed here
        // and in the fields below.
        const CSearchLine key{at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7)};
        // The condition first, so every line it leaves out is counted, whatever the mode.
        if (!TallySearchCondition(key, condition, scope, conditionLeftOut)) continue;
        auto found = kindIndex.find(key.PartCode);
        if (found == kindIndex.end())
          found = kindIndex.emplace(key.PartCode, app.FindPartIndex(key.PartCode)).first;
        const int lastIndex = found->second;
        // The same rule as DetailModeAccepts, written out to use the cached index; the two must
        // stay in step.
        if (lastIndex >= 0 && lastIndex < kDetailPartModes) {
          const CDetailPartMode& m = mode.PartModes[static_cast<std::size_t>(lastIndex)];
          if (m.Print != 1 || key.FloorIndex < m.StartFloor || key.FloorIndex > m.EndFloor)
            continue;
        }
        CDetailLine& l = lines.emplace_back();
        l.RcdNo = key.RcdNo;
        l.PartCode = key.PartCode;
        l.FloorIndex = key.FloorIndex;
        l.PartName = reader.Text(st, 8);
        l.Group = reader.Text(st, 9);
        l.TypeCode = at(10);
        l.MatrialCode = at(11);
        l.SizeCode = at(12);
        l.TotalLength = at(13);
        l.Piece = at(14);
        l.Multiple = at(15);
        l.SumPiece = at(16);
        l.CutCount = at(17);
        l.PressJointCount = at(18);
        l.WeldCount = at(19);
      }
    } catch (...) {
      // The statement is held by reference and outlives this call, so it is reset before the error
      // goes on and is not left half stepped.
      st.Reset();
      throw;
    }
    st.Reset();
    // The keys are sorted (table order breaks ties), then the lines are moved into that order.
    struct CKey {
      std::int32_t part, floor, rcd;
      std::uint32_t at;
      bool operator<(const CKey& o) const {
        return std::tie(part, floor, rcd, at) < std::tie(o.part, o.floor, o.rcd, o.at);
      }
    };
    std::vector<CKey> keys(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
      keys[i] = {lines[i].PartCode, lines[i].FloorIndex, lines[i].RcdNo,
                 static_cast<std::uint32_t>(i)};
    // Lines already in order are left where they are. Otherwise each position occurs once among
    // the keys, so no line is moved from twice.
    if (!std::is_sorted(keys.begin(), keys.end())) {
      std::sort(keys.begin(), keys.end());
      std::vector<CDetailLine> sorted;
      sorted.reserve(lines.size());
      for (const CKey& k : keys) sorted.push_back(std::move(lines[k.at]));
      lines = std::move(sorted);
    }
    // Set only on success; after a failed read the caller's value is unchanged.
    if (leftOut) *leftOut = conditionLeftOut;
    return EDetailRead::Read;
  } catch (const CDBException& e) {
    lines.clear();
    if (error) *error = rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Project);
    return EDetailRead::CannotOpen;
  }
}

// The order is tied to the column numbers in DetailCellText. The widths add up to 1935, so with
// the left edge at 15 the last column ends at 1950, in the units that T scales.
const CDetailColumn kDetailColumnTable[kDetailColumns] = {
    {"番号", 115}, {"部分名称", 175}, {"材種", 175}, {"径", 100},    {"長さ", 175},
    {"本数", 100}, {"倍数", 100},     {"合計", 100}, {"圧接", 100},  {"溶接", 100},
    {"切断", 100}, {"形状", 245},     {"定尺材1", 175}, {"定尺材2", 175},
};

// Scale is set before the first T call. If T returns its argument at a scale of 1, the row height
// is 61 (61.25 cut), Y4 is 251, and (2770 - 251) / 61 gives 41, less one makes 40 rows, so YEnd is
// 2691.
CDetailGeometry DetailGeometry(double unitsPer01mm) {
  CDetailGeometry g;
  g.Scale = unitsPer01mm;
  g.RowHeight = static_cast<int>(unitsPer01mm * 35 * 1.75);
  g.TextOffset = (g.RowHeight - g.T(35)) / 2;
  g.X[0] = g.T(15);
  for (int c = 0; c < kDetailColumns; ++c) g.X[c + 1] = g.X[c] + g.T(kDetailColumnTable[c].Width);
  g.Y0 = g.T(30);
  g.Y1 = g.Y0 + g.T(60);
  g.Y2 = g.Y1 + g.T(50);
  g.Y3 = g.Y2 + g.T(50);
  g.Y4 = g.Y3 + g.RowHeight;
  // A scale so small that the row height is cut to 0 gives no rows instead of a division by zero.
  g.Rows = g.RowHeight > 0 ? (g.T(2770) - g.Y4) / g.RowHeight - 1 : 0;
  g.YEnd = g.Y4 + g.Rows * g.RowHeight;
  g.PenWidth = std::max(1, static_cast<int>(unitsPer01mm));
  return g;
}

std::string DetailFloorName(const COutputApp& app, std::int32_t floorIndex) {
  if (floorIndex < 0 || floorIndex >= kOutputFloors) return {};
  return app.Floors.FloorName[static_cast<std::size_t>(floorIndex)];
}

// A grade or size that is not loaded gives an empty cell, not its code. Columns from 11 on have no
// text here.
std::string DetailCellText(const COutputApp& app, const CDetailLine& line, int column) {
  char buffer[32];
  auto number = [&](std::int32_t v) {
    std::snprintf(buffer, sizeof buffer, "%d", v);
    return std::string(buffer);
  };
  switch (column) {
    case 0: return LineNumberText(line.RcdNo, kListLineNumberDigits);
    case 1: return line.PartName;
    case 2: {
      const int m = app.FindMaterialIndex(line.MatrialCode);
      return m >= 0 && m < kOutputMaxMaterials ? app.Materials[static_cast<std::size_t>(m)].MatrialName
                                               : std::string();
    }
    case 3: {
      const int s = app.FindSizeIndex(line.SizeCode);
      return s >= 0 && s < kOutputMaxSizes ? app.Sizes[static_cast<std::size_t>(s)].Name
                                           : std::string();
    }
    case 4: return number(line.TotalLength);
    case 5: return number(line.Piece);
    case 6: return number(line.Multiple);
    case 7: return number(line.SumPiece);
    case 8: return number(line.PressJointCount);
    case 9: return number(line.WeldCount);
    case 10: return number(line.CutCount);
    default: return {};
  }
}

// Lines must arrive in the order ReadDetailLines gives them, because only neighbours are compared:
// a kind or floor that came back later would start another page.
CDetailPlan PlanDetailSheet(const std::vector<CDetailLine>& lines, int rowsPerPage, bool twoUp,
                            std::int32_t startPage) {
  CDetailPlan plan;
  // A page must hold a group line and a detail line.
  const int rows = std::max(2, rowsPerPage);
  std::int32_t number = startPage;
  bool sheetOpen = false;
  std::int32_t sheet = -1;
  // Points into plan.Pages, which may move when it grows; beginPage sets it anew with every page
  // it adds.
  CDetailPage* page = nullptr;
  int used = 0;
  auto beginPage = [&](std::size_t i) {
    // The page number decides the pairing. Starting at 1, pages 1 and 2 share sheet 0 and page 3
    // opens sheet 1. Starting at 2, page 2 stands alone on the right half of sheet 0 and page 3
    // opens sheet 1.
    if (!twoUp || !sheetOpen) {
      ++sheet;
      sheetOpen = true;
    }
    CDetailPage& p = plan.Pages.emplace_back();
    p.Number = number;
    p.Sheet = sheet;
    p.RightHalf = twoUp && number % 2 == 0;
    p.PartCode = lines[i].PartCode;
    p.FloorIndex = lines[i].FloorIndex;
    // The sheet ends after an even page on A3, after every page on A4.
    if (!twoUp || number % 2 == 0) sheetOpen = false;
    ++number;
    page = &p;
    used = 0;
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const CDetailLine& l = lines[i];
    const auto index = static_cast<std::int32_t>(i);
    bool newPage = page == nullptr || used >= rows || l.PartCode != page->PartCode ||
                   l.FloorIndex != page->FloorIndex;
    // The first line always starts a page, so a previous line exists whenever this comparison
    // runs.
    if (!newPage && l.Group != lines[i - 1].Group) {
      // A change of group needs room for the group line and the detail line, else the line
      // begins the next page.
      if (used + 2 < rows) {
        // The separator takes no row of its own; only the group and detail lines add to used.
        page->Rows.push_back({CDetailRow::Separator, index});
        page->Rows.push_back({CDetailRow::Group, index});
        ++used;
      } else {
        newPage = true;
      }
    }
    if (newPage) {
      beginPage(i);
      // A new page repeats the group line even when the group merely continues from the page
      // before.
      page->Rows.push_back({CDetailRow::Group, index});
      ++used;
    }
    page->Rows.push_back({CDetailRow::Detail, index});
    ++used;
  }
  // The sheet index starts at -1, so no lines give no pages and 0 sheets.
  plan.Sheets = sheet + 1;
  return plan;
}
