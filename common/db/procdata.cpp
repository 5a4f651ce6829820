#include "common/db/procdata.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <variant>

#include <sqlite3.h>

#include "common/db/dbexception.h"
#include "common/db/memberkinds.h"
#include "common/db/procdataowner.h"

void CCtrlDBProcData::DoFieldExchange(CFieldExchange& fx) {
  fx.Int("[AnyCode]", m_AnyCode);
  fx.Long("[CutCount]", m_CutCount);
  fx.Int("[DateDD]", m_DateDD);
  fx.Int("[DateHH]", m_DateHH);
  fx.Int("[DateMM]", m_DateMM);
  fx.Int("[DateYY]", m_DateYY);
  fx.Int("[FloorIndex]", m_FloorIndex);
  fx.Text("[Group]", m_Group);
  fx.Text("[Mark]", m_Mark);
  fx.Int("[MatrialCode]", m_MatrialCode);
  fx.Int("[MatrialTypeIndex]", m_MatrialTypeIndex);
  fx.Long("[Multiple]", m_Multiple);
  fx.Int("[PartCode]", m_PartCode);
  // The names are made once: every row read or written passes through here.
  static const std::array<std::string, 20> kLengthNames = [] {
    std::array<std::string, 20> names;
    char name[24];
    for (int k = 0; k < 20; ++k) {
      std::snprintf(name, sizeof name, "[PartLength%02d]", k + 1);
      names[static_cast<size_t>(k)] = name;
    }
    return names;
  }();
  for (int k = 0; k < 20; ++k)
    fx.Long(kLengthNames[static_cast<size_t>(k)].c_str(), m_PartLength[k]);
  fx.Text("[PartName]", m_PartName);
  fx.Long("[Piece]", m_Piece);
  fx.Long("[PressJointCount]", m_PressJointCount);
  fx.Long("[RcdNo]", m_RcdNo);
  fx.Int("[SizeCode]", m_SizeCode);
  fx.Long("[StandardCut]", m_StandardCut);
  fx.Int("[StandardLengthCode]", m_StandardLengthCode);
  fx.Long("[SubMultiple]", m_SubMultiple);
  fx.Long("[SumPiece]", m_SumPiece);
  fx.Long("[TotalLength]", m_TotalLength);
  fx.Int("[TypeCode]", m_TypeCode);
  fx.Long("[WeldCount]", m_WeldCount);
}

std::vector<CRecordset::CIndexDef> CCtrlDBProcData::OtherIndexes() const {
  return {{kProcDataFamilyIndex, KindFamilySql() + ", [RcdNo]"}};
}

namespace {

// SQLite's order of values, as MAX() takes it: none, then numbers by value, then texts.
bool Before(const CDbValue& a, const CDbValue& b) {
  auto rank = [](const CDbValue& v) {
    return std::holds_alternative<std::monostate>(v) ? 0 : std::holds_alternative<std::string>(v) ? 2 : 1;
  };
  if (rank(a) != rank(b)) return rank(a) < rank(b);
  if (rank(a) == 1) {
    auto number = [](const CDbValue& v) {
      if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<long double>(*i);
      return static_cast<long double>(std::get<double>(v));
    };
    return number(a) < number(b);
  }
  return rank(a) == 2 && std::get<std::string>(a) < std::get<std::string>(b);
}

}  // namespace

bool ForEachLineFamily(CDbConnection& db, const std::function<void(const CDbValue&)>& visit) {
  static const std::string kFamily = KindFamilySql();
  static const std::string kFirst = "SELECT MIN(" + kFamily + ") FROM [ProcData]";
  static const std::string kNext =
      "SELECT MIN(" + kFamily + ") FROM [ProcData] WHERE " + kFamily + " > ?";
  // Only numbers are bound back, and each seek finds a larger one: the walk ends. Texts and
  // blobs sort after every number.
  for (CDbValue f = db.QueryValue(kFirst); !std::holds_alternative<std::monostate>(f);
       f = db.QueryValue(kNext, {f})) {
    if (std::holds_alternative<std::string>(f)) return true;
    visit(f);
  }
  return false;
}

CDbValue LastProcDataRcdNo(CDbConnection& db) {
  static const std::string kFamily = KindFamilySql();
  static const std::string kMaxWithout =
      "SELECT MAX([RcdNo]) FROM [ProcData] WHERE " + kFamily + " IS NULL";
  static const std::string kMaxOf = "SELECT MAX([RcdNo]) FROM [ProcData] WHERE " + kFamily + " = ?";
  // The lines whose kind is a text or a blob (their family the kind itself) in one range of the
  // index: a blob cannot be bound back to seek past it.
  static const std::string kMaxOfNoNumber =
      "SELECT MAX([RcdNo]) FROM [ProcData] WHERE " + kFamily + " >= ''";
  CDbValue last = db.QueryValue(kMaxWithout);
  auto take = [&](const CDbValue& v) {
    if (Before(last, v)) last = v;
  };
  if (ForEachLineFamily(db, [&](const CDbValue& family) { take(db.QueryValue(kMaxOf, {family})); }))
    take(db.QueryValue(kMaxOfNoNumber));
  return last;
}

std::int64_t LastGivenRcdNo(CDbConnection& db) {
  static const char kKey = 0;
  std::int64_t given = 0;
  CCtrlDBProcDataNumber numberRow;
  std::optional<CColumnReader> reader;
  CStatement* st = nullptr;
  try {
    reader.emplace(numberRow, db, std::vector<std::string>{"[LastRcdNo]"});
    st = &db.Prepare(&kKey, reader->Select());
  } catch (const CDamagedDataException&) {
    throw;
  } catch (const CDBException&) {
    // An older project without the table (one opened read-only is never given it) has only
    // its lines; any other failure is the caller's.
    if (db.TableExists("ProcDataNumber")) throw;
  }
  if (st) {
    // Every row is read checked: a number that is not one (a text, a blob, a fraction) or none
    // where a writer always stores one (NULL, the column being always filled) is damage, never
    // read as 0, which would give the numbers given before again.
    CStatementReset reset(*st);
    while (st->Step()) given = std::max(given, reader->Int64(*st, 0));
  }
  // Lines numbered past the row (written by a program that did not raise it) count as well. A
  // line whose number is not a whole number (a text or a blob sorts after every number) is
  // damage: read through the checked read, which names it.
  const CDbValue last = LastProcDataRcdNo(db);
  if (const auto* n = std::get_if<std::int64_t>(&last)) return std::max(given, *n);
  if (std::holds_alternative<std::monostate>(last)) return given;
  CCtrlDBProcData lines;
  return std::max(given, LargestStoredNumber(lines, db, "[RcdNo]"));
}

CRowNumbering CCtrlDBProcData::RowNumbering() { return {"[RcdNo]", kLineNumberDigits}; }

std::string LineNumberText(std::int32_t rcdNo, int digits) {
  char text[24];
  std::snprintf(text, sizeof text, "%0*ld", digits, static_cast<long>(rcdNo));
  return text;
}

std::string RcdNoUsedUpReason() {
  return "加工明細の番号が上限の " + std::to_string(kLargestRcdNo) + " を超えます。";
}

std::string RcdNoUsedUpText() { return RcdNoUsedUpReason() + "\n" + kMsgRcdNoStartAgain; }

void SetLastGivenRcdNo(CDbConnection& db, std::int64_t last) {
  static const char kUpdate = 0, kInsert = 0;
  {
    auto& st = db.Prepare(&kUpdate, "UPDATE [ProcDataNumber] SET [LastRcdNo] = ?");
    CStatementReset reset(st);
    st.BindInt(1, last);
    st.Step();
  }
  if (sqlite3_changes(db.Handle()) > 0) return;
  auto& st = db.Prepare(&kInsert, "INSERT INTO [ProcDataNumber] ([LastRcdNo]) VALUES (?)");
  CStatementReset reset(st);
  st.BindInt(1, last);
  st.Step();
}

void MarkHandEntered(CDbConnection& db, std::int64_t first, std::int64_t last) {
  static const char kKey = 0;
  auto& st = db.Prepare(&kKey, "INSERT INTO [ProcDataHand] ([RcdNo]) VALUES (?)");
  for (std::int64_t n = first; n <= last; ++n) {
    CStatementReset reset(st);
    st.BindInt(1, n);
    st.Step();
  }
}

std::string NotHandEnteredSql(CDbConnection& db, const std::string& column) {
  if (!db.TableExists("ProcDataHand")) return {};
  return " AND " + column + " NOT IN (SELECT [RcdNo] FROM [ProcDataHand])";
}

void DeleteHandMarks(CDbConnection& db, const std::vector<std::int64_t>& numbers) {
  if (numbers.empty() || !db.TableExists("ProcDataHand")) return;
  static const char kKey = 0;
  auto& st = db.Prepare(&kKey, "DELETE FROM [ProcDataHand] WHERE [RcdNo] = ?");
  for (const std::int64_t n : numbers) {
    CStatementReset reset(st);
    st.BindInt(1, n);
    st.Step();
  }
}

void DeleteEveryLine(CDbConnection& db) {
  db.Exec("DELETE FROM [ProcData]");
  if (db.TableExists("ProcDataNumber")) db.Exec("DELETE FROM [ProcDataNumber]");
  if (db.TableExists("ProcDataHand")) db.Exec("DELETE FROM [ProcDataHand]");
  DeleteEveryLineRecord(db);
}

bool CCtrlDBAnyCode::LoadCode(std::int32_t* code) {
  CRecordsetOpen<CCtrlDBAnyCode> open(*this);
  if (!open || IsEOF()) return false;
  if (code) *code = m_AnyCode;
  return true;
}
