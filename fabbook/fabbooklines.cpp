#include "fabbook/fabbooklines.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <map>
#include <set>
#include <variant>

#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/memberkinds.h"
#include "common/db/procdata.h"
#include "common/db/procdataowner.h"
#include "common/db/recordset.h"
#include "common/db/startcheck.h"
#include "common/platform/text.h"
#include "common/rebar/procdatasave.h"

// ---- query ----

// The rows are read with one statement of their own instead of a snapshot, so a table of a
// hundred thousand rows is not copied into memory whole; each row still goes through the
// recordset's own column declaration and the one row-to-line mapping.
bool QueryFabBookLines(CFabBookApp& app, std::int32_t& base, std::string* error) {
  try {
    CCtrlDBProcData rs;
    rs.m_strFolder = app.ProjectFolder;
    const std::string path = rs.GetDefaultConnect();
    if (path.empty()) throw CDBException("no project folder");
    auto conn = CDbConnection::Get(path);
    const std::vector<CFieldDef> defs = rs.Describe();
    // Every value read is checked as the recordset checks it: a damaged one fails the list,
    // named, never shown as 0.
    const CColumnReader reader(rs, *conn);
    std::string sql = reader.Select() + " ORDER BY ";
    sql += app.PartFloorSort ? "[PartCode], [FloorIndex], [Group], [Mark], [PartName], rowid"
                             : "[RcdNo], rowid";

    // The base is the number new lines continue after: the largest number the project has
    // given, which counts every row (also the hidden ones and those after the 30,000th line) and
    // the numbers of lines deleted since.
    const auto highest =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(LastGivenRcdNo(*conn), 0, INT32_MAX));

    // The values the search condition tests are read first; only a passing row is read whole.
    const char* const keyNames[] = {"[RcdNo]",  "[DateYY]",  "[DateMM]",   "[DateDD]",
                                    "[DateHH]", "[AnyCode]", "[PartCode]", "[FloorIndex]"};
    int keyAt[8];
    for (int k = 0; k < 8; ++k) {
      keyAt[k] = -1;
      for (std::size_t c = 0; c < defs.size(); ++c)
        if (defs[c].name == keyNames[k]) keyAt[k] = static_cast<int>(c);
      if (keyAt[k] < 0) throw CDBException(std::string("column not declared: ") + keyNames[k]);
    }

    std::vector<CFabBookLine> lines;
    std::int64_t leftOut = 0;
    const CSearchScope scope = app.SearchScope();
    CStatement& st = conn->Prepare(sql);
    CFabBookLine line;
    try {
      while (static_cast<int>(lines.size()) < kFabMaxLines && st.Step()) {
        auto at = [&](int k) { return reader.Int(st, keyAt[k]); };
        const CSearchLine key{at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7)};
        if (!TallySearchCondition(key, app.Condition, scope, leftOut)) continue;
        reader.Load(st, rs);
        GetProcDataRow(rs, line);
        lines.push_back(line);
      }
      if (static_cast<int>(lines.size()) >= kFabMaxLines) {
        // A filled list leaves rows unread: the lines the condition leaves out are counted
        // over the whole table by their key columns alone (in the statement's snapshot, still
        // open), far cheaper than stepping the sorted rows with every column.
        const CColumnReader keyReader(rs, *conn,
                                      std::vector<std::string>(std::begin(keyNames),
                                                               std::end(keyNames)));
        CStatement& keys = conn->Prepare(keyReader.Select());
        CStatementReset resetKeys(keys);
        leftOut = 0;
        while (keys.Step()) {
          auto at = [&](int k) { return keyReader.Int(keys, k); };
          TallySearchCondition({at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7)},
                               app.Condition, scope, leftOut);
        }
      }
    } catch (...) {
      st.Reset();
      throw;
    }
    st.Reset();
    app.Lines = std::move(lines);
    app.LeftOutLines = leftOut;
    app.LinesFault.clear();
    base = highest;
    return true;
  } catch (const CDBException& e) {
    app.LinesFault = rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Project);
    if (error) *error = app.LinesFault;
    return false;
  }
}

std::string FabLeftOutText(const CFabBookApp& app) {
  return ConditionLeftOutText(app.LeftOutLines, "一覧に表示", kConditionWhereFabBook);
}

std::string FabListNote(const CFabBookApp& app) {
  if (app.LinesFault.empty()) return FabLeftOutText(app);
  return std::string(app.Lines.empty() ? kFabLinesUnreadNote : kFabLinesUnreadListedNote) + "\n" +
         app.LinesFault.substr(0, app.LinesFault.find('\n'));
}

// ---- list ----

const CFabColumn kFabColumns[kFabColumnCount] = {
    {"番号", 50},     {"任意ｺｰﾄﾞ", 70}, {"登録階層", 90}, {"部位名称", 80}, {"符号", 80},
    {"部材名称", 80}, {"形状", 45},     {"材質", 65},     {"径", 40},       {"長さ", 60},
    {"本数", 45},     {"倍数", 45},     {"補助倍数", 70}, {"総本数", 60},   {"圧接個所", 70},
    {"切断個所", 70}, {"溶接個所", 70}, {"取合材料", 70}, {"位置", 120},
};

std::string FabNumberText(std::int32_t rcdNo) {
  return LineNumberText(rcdNo, kListLineNumberDigits);
}

std::string FabColumnText(const CFabBookApp& app, const CFabBookLine& l, int column) {
  using rbtext::Format;
  switch (column) {
    case 0: return FabNumberText(l.RcdNo);
    case 1: return Format("%03d", l.AnyCode);
    case 2: return app.FloorName(l.FloorIndex);
    case kFabPartColumn: return app.GetPartName(l.PartCode);
    case 4: return l.Mark;
    case 5: return l.PartName;
    case 6: return std::to_string(l.TypeCode);
    case 7: return app.GetMaterialName(l.MatrialCode);
    case 8: return app.GetSizeName(l.SizeCode);
    case 9: return std::to_string(l.TotalLength);
    case 10: return std::to_string(l.Piece);
    case 11: return std::to_string(l.Multiple);
    case 12: return std::to_string(l.SubMultiple);
    case 13: return std::to_string(l.SumPiece);
    case 14: return std::to_string(l.PressJointCount);
    case 15: return std::to_string(l.CutCount);
    case 16: return std::to_string(l.WeldCount);
    case 17:
      if (l.StandardLengthCode == -1) return "指定無";
      // A slot outside the 30 stock lengths names no length.
      if (l.StandardLengthCode < 0 || l.StandardLengthCode >= kFabStockSlots) return {};
      return Format("%5.2f m", app.StockLengths[l.StandardLengthCode].Length * 0.001);
    case 18: return l.Group;
    default: return {};
  }
}

// ---- entry reactions ----

const char* SeriesLetterOfType(std::int32_t type) {
  if (type == 1) return "Ｕ";
  if (type == 2) return "Ｓ";
  return "Ｄ";
}

int GradeForDiameter(const CFabBookApp& app, std::int32_t d, int current) {
  if (d <= 0) return -1;
  for (int i = 0; i < 4; ++i) {
    const std::int32_t low = app.General[kMethodGeneralSizeRange0 + 2 * i];
    const std::int32_t high = app.General[kMethodGeneralSizeRange0 + 2 * i + 1];
    if (low == 0 || d < low || (high != 0 && d > high)) continue;
    const std::int32_t grade = app.General[kMethodGeneralGradeIndex0 + i];
    if (grade >= 0 && grade < app.MaterialCount) return grade;
    return current;
  }
  return current;
}

std::int32_t FabSumPiece(std::int32_t piece, std::int32_t multiple, std::int32_t subMultiple) {
  const long long total = static_cast<long long>(subMultiple) * piece * multiple;
  return static_cast<std::int32_t>(
      std::clamp<long long>(total, std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int32_t>::max()));
}

// ---- check ----

std::string ValidateFabLine(const CFabBookApp& app, const CFabBookLine& l) {
  if (l.AnyCode < 0 || l.AnyCode > 999) return "任意コードの指定に誤りがあります。";
  if (app.GetPartName(l.PartCode).empty()) return "部位の指定に誤りがあります。";
  if (l.FloorIndex < 0 || l.FloorIndex >= app.Floors.Count)
    return "登録階層の指定に誤りがあります。";
  if (app.Shapes.FindShape(l.TypeCode) == nullptr) return "形状の指定に誤りがあります。";
  if (app.GetMaterialName(l.MatrialCode).empty()) return "規格の指定に誤りがあります。";
  if (app.GetSizeValue(l.SizeCode) == 0) return "径の指定に誤りがあります。";
  if (l.TotalLength <= 0) return "合計長の指定に誤りがあります。";
  if (l.SumPiece <= 0) return "本数、倍数、補助の指定に誤りがあります。";
  if (l.PressJointCount < 0) return "圧接箇所数の指定に誤りがあります。";
  if (l.CutCount < 0) return "切断箇所数の指定に誤りがあります。";
  if (l.WeldCount < 0) return "溶接箇所数の指定に誤りがあります。";
  return {};
}

// ---- save ----

bool FindListedRows(CDbConnection& db, const std::vector<CFabBookLine>& lines,
                    std::vector<std::int64_t>& rowids) {
  rowids.clear();
  if (lines.empty()) return true;
  CCtrlDBProcData rs;
  const std::string table = rs.GetDefaultSQL();
  // The rows under each listed line's number among the lines of its kind's family, through the
  // lines' index by kind family and number (`KindFamilySql`): each look-up reads only the rows
  // holding that number in that family, never the whole table. A line of kind 0 may also stand
  // for a row without a kind (read as 0), whose family is none.
  static const std::string kFamily = KindFamilySql();
  CStatement& inFamily = db.Prepare("SELECT rowid FROM " + table + " WHERE " + kFamily +
                                    " = ? AND [RcdNo] = ? ORDER BY rowid");
  CStatement& withoutKind = db.Prepare("SELECT rowid FROM " + table + " WHERE " + kFamily +
                                       " IS NULL AND [RcdNo] = ? ORDER BY rowid");
  auto rowsIn = [](CStatement& st, std::vector<std::int64_t>& out) {
    CStatementReset reset(st);
    while (st.Step()) out.push_back(st.ColumnInt(0));
  };
  // By kind family and number, in table order.
  std::map<std::pair<std::int32_t, std::int32_t>, std::vector<std::int64_t>> rowsOf;
  auto rowsOfLine = [&](const CFabBookLine& l) -> const std::vector<std::int64_t>& {
    const std::pair<std::int32_t, std::int32_t> key{KindFamily(l.PartCode), l.RcdNo};
    auto at = rowsOf.find(key);
    if (at != rowsOf.end()) return at->second;
    std::vector<std::int64_t> found;
    inFamily.BindInt(1, key.first);
    inFamily.BindInt(2, key.second);
    rowsIn(inFamily, found);
    if (l.PartCode == 0) {
      withoutKind.BindInt(1, key.second);
      rowsIn(withoutKind, found);
      std::sort(found.begin(), found.end());
    }
    return rowsOf.emplace(key, std::move(found)).first->second;
  };

  // A row is read whole, through the recordset's columns and the one row-to-line mapping, only
  // when a listed line is compared with it, and only once.
  const CColumnReader reader(rs, db);
  CStatement& st = db.Prepare(reader.Select() + " WHERE rowid = ?");
  std::map<std::int64_t, CFabBookLine> stored;
  auto storedLine = [&](std::int64_t rowid) -> const CFabBookLine& {
    auto at = stored.find(rowid);
    if (at != stored.end()) return at->second;
    CStatementReset reset(st);
    st.BindInt(1, rowid);
    if (!st.Step()) throw CDBException("a [ProcData] row went while it was read");
    reader.Load(st, rs);
    CFabBookLine line;
    GetProcDataRow(rs, line);
    return stored.emplace(rowid, std::move(line)).first->second;
  };

  std::set<std::int64_t> taken;
  for (const CFabBookLine& l : lines) {
    bool found = false;
    for (const std::int64_t rowid : rowsOfLine(l)) {
      if (taken.count(rowid) != 0 || !(storedLine(rowid) == l)) continue;
      taken.insert(rowid);
      rowids.push_back(rowid);
      found = true;
      break;
    }
    if (!found) {
      rowids.clear();
      return false;
    }
  }
  return true;
}

EFabWrite SaveFabLine(const std::string& projectFolder, CFabBookLine& line,
                      const CFabBookLine& listed, std::int32_t& base, std::string* error) {
  if (line.RcdNo == 0) {
    // A new line is numbered inside the write, after every number the project has given, and
    // marked as entered by hand: no member's recalculation takes it for its own.
    std::int32_t last = base;
    if (!SaveHandLines(projectFolder, CProcDataArray{line}, last, error)) return EFabWrite::Failed;
    line.RcdNo = last;
    base = last;
    return EFabWrite::Done;
  }
  try {
    CCtrlDBProcData rs;
    rs.m_strFolder = projectFolder;
    if (rs.GetDefaultConnect().empty()) throw CDBException("no project folder");
    // Through the recordset's connection, so an older project gets its missing tables first.
    const auto conn = rs.Connection();
    CTransaction tx(conn);
    // The row is looked for inside the write, so no other program changes it between the look
    // and the write: a line another program replaced or changed is refused, never written over
    // the row that now holds its number, nor added again.
    std::vector<std::int64_t> rowids;
    if (listed.RcdNo != line.RcdNo || !FindListedRows(*conn, {listed}, rowids))
      return EFabWrite::Changed;
    rs.SetFilter("rowid = ?", {rowids.front()});
    CRecordsetOpen<CCtrlDBProcData> open(rs);
    if (!rs.CanUpdate()) {
      if (error)
        *error = rbdb::ProjectUnwritableReason(conn->Path(), "[ProcData] cannot be written");
      return EFabWrite::Failed;
    }
    if (!open || rs.IsEOF()) throw CDBException("[ProcData] cannot be written");
    rs.Edit();
    SetProcDataRow(rs, line);
    if (!rs.Update()) throw CDBException("a [ProcData] row was not written");
    // Booked under another floor, group, mark or kind, the line names another member: it leaves
    // the record of the save that wrote it and is found by key, as the member it now names.
    if (line.FloorIndex != listed.FloorIndex || line.Group != listed.Group ||
        line.Mark != listed.Mark || line.PartCode != listed.PartCode)
      LeaveLineRecord(*conn, rowids.front(), line.RcdNo);
    tx.Commit();
    return EFabWrite::Done;
  } catch (const CDBException& e) {
    if (error) *error = rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Project);
    return EFabWrite::Failed;
  }
}

CFabBookLine NextFabLine(const CFabBookLine& s, std::int32_t systemAnyCode) {
  CFabBookLine next;
  next.DateYY = s.DateYY;
  next.DateMM = s.DateMM;
  next.DateDD = s.DateDD;
  next.DateHH = s.DateHH;
  next.FloorIndex = s.FloorIndex;
  next.PartCode = s.PartCode;
  next.Mark = s.Mark;
  next.PartName = s.PartName;
  next.TypeCode = s.TypeCode;
  next.MatrialCode = s.MatrialCode;
  next.MatrialTypeIndex = s.MatrialTypeIndex;
  next.SizeCode = s.SizeCode;
  next.Group = s.Group;
  next.AnyCode = systemAnyCode;
  next.Multiple = 1;
  next.SubMultiple = 1;
  return next;
}
