// The recordset base: open/close, navigation, editing, filters with bound values, the
// transaction guard and failures of the database file.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/db/dbfault.h"
#include "common/db/footingtables.h"
#include "common/db/girdertables.h"
#include "common/db/procdata.h"
#include "common/db/programfolder.h"
#include "common/db/projectheader.h"
#include "common/db/spirallimits.h"
#include "common/db/takeofftables.h"
#include "common/db/rowappender.h"
#include "common/db/settingsdefaults.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/filledcolumns.h"
#include "common/platform/testing/openfiles.h"
#include "common/platform/text.h"

namespace {

class RecordsetTest : public ::testing::Test {
 protected:
  CProjectFixture fx;

  void AddLog(const std::string& doc, int floor) {
    CCtrlDBLogControl rs;
    rs.m_strFolder = fx.ProjectFolder();
    rs.Open();
    rs.AddNew();
    rs.m_Document = doc;
    rs.m_Floor = floor;
    rs.m_LogNo = ++m_logs;  // a log row's number, given from 1
    rs.Update();
  }
  std::int32_t m_logs = 0;

  // `table` emptied and given three whole rows as its class writes them.
  void WriteThreeWholeRows(CDbConnection& db, const std::string& table, CRecordset& rs) {
    db.Exec("DELETE FROM " + table);
    rs.m_strFolder = fx.ProjectFolder();
    rs.Open();
    for (int k = 0; k < 3; ++k) {
      rs.AddNew();
      rs.Update();
    }
    rs.Close();
    // A number that names something is 1 or more: each row's its row id.
    for (const CFieldDef& d : rs.Describe())
      if (d.least) db.Exec("UPDATE " + table + " SET " + d.name + " = rowid");
  }
};

// A stored value is read only when it is of its column's kind. SQLite keeps what another
// program wrote as it was given where the column's affinity cannot convert it ("abc" or a blob in
// a number column, 1.5 or 1e300 in an integer column): such a value is damage, raised by Open and
// ScanRows naming the table, the column and the row, never read as 0. A text that numeric
// affinity stores as a number reads as that number; NULL reads as 0 or an empty text; a whole
// number beyond its member's range (32 bits) is damage too, never held at the range's end.
TEST_F(RecordsetTest, AValueNotOfItsColumnsKindIsDamageNeverReadAsZero) {
  struct Case {
    const char* name;
    const char* table;
    const char* column;
    const char* stored;  // an SQL literal
    const char* reads;   // the member as read; nullptr: damage
  };
  const Case cases[] = {
      {"text in an integer column", "[LogData]", "[Floor]", "'abc'", nullptr},
      {"blob in an integer column", "[LogData]", "[Floor]", "x'0102'", nullptr},
      {"fraction in an integer column", "[LogData]", "[Floor]", "12.75", nullptr},
      {"1e300 in an integer column", "[LogData]", "[Floor]", "1e300", nullptr},
      {"digits stored as an integer", "[LogData]", "[Floor]", "'40'", "40"},
      {"NULL in an integer column", "[LogData]", "[Floor]", "NULL", nullptr},
      {"2^40 in an integer column", "[LogData]", "[Floor]", "1099511627776", nullptr},
      {"-2^40 in an integer column", "[LogData]", "[Floor]", "-1099511627776", nullptr},
      {"the least of 32 bits", "[LogData]", "[Floor]", "-2147483648", "-2147483648"},
      {"blob in a text column", "[LogData]", "[Document]", "x'0102'", nullptr},
      {"number given to a text column", "[LogData]", "[Document]", "12", "12"},
      {"NULL in a text column", "[LogData]", "[Document]", "NULL", ""},
      {"text in a number column", "[MethodSPR]", "[AddRollcoefficient]", "'abc'", nullptr},
      {"blob in a number column", "[MethodSPR]", "[AddRollcoefficient]", "x'00'", nullptr},
      {"digits in a number column", "[MethodSPR]", "[AddRollcoefficient]", "'1.5'", "1.5"},
      {"integer in a number column", "[MethodSPR]", "[AddRollcoefficient]", "2", "2"},
  };
  auto db = CDbConnection::Get(fx.ProjectDb());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string table = c.table;
    db->Exec("DELETE FROM " + table);
    // Two sound rows as a writer stores them, the second then given the value.
    db->Exec("INSERT INTO " + table + " (" + c.column + ") VALUES (1), (1)");
    dbtest::FillEveryTableAsWritten(*db);
    const auto row = std::get<std::int64_t>(db->QueryValue("SELECT MAX(rowid) FROM " + table));
    db->Exec("UPDATE " + table + " SET " + c.column + " = " + c.stored + " WHERE rowid = ?", {row});
    std::vector<std::string> read;
    auto readAll = [&](auto& rs, auto member) {
      rs.m_strFolder = fx.ProjectFolder();
      rs.Open();
      for (; !rs.IsEOF(); rs.MoveNext()) read.push_back(member(rs));
      rs.Close();
      std::size_t scanned = 0;
      rs.ScanRows([&] { ++scanned; });
      EXPECT_EQ(scanned, read.size());
    };
    auto number = [](double v) {
      std::ostringstream out;
      out << v;
      return out.str();
    };
    try {
      if (table == "[LogData]") {
        CCtrlDBLogControl rs;
        readAll(rs, [&](CCtrlDBLogControl& r) {
          return std::string(c.column) == "[Floor]" ? std::to_string(r.m_Floor) : r.m_Document;
        });
      } else {
        CCtrlDBMethodSPR rs;
        readAll(rs, [&](CCtrlDBMethodSPR& r) { return number(r.m_Limit.AddRollcoefficient); });
      }
      ASSERT_NE(c.reads, nullptr) << "damage read as " << (read.empty() ? "" : read.back());
      ASSERT_EQ(read.size(), 2u);
      EXPECT_EQ(read[1], c.reads);
    } catch (const CDamagedDataException& e) {
      EXPECT_EQ(c.reads, nullptr) << e.what();
      EXPECT_EQ(e.m_damage, CDamagedDataException::EDamage::Value);
      EXPECT_EQ(e.m_strTable, table);
      EXPECT_EQ(e.m_strColumn, c.column);
      EXPECT_EQ(e.m_nRow, row);
      EXPECT_EQ(e.m_strFile, fx.ProjectDb());
    }
    // A reader of its own query over the column (CColumnReader) reads it as the recordset does.
    std::vector<std::string> readOwn;
    auto readColumn = [&](CRecordset& rs) {
      const CColumnReader r(rs, *db, {c.column});
      CStatement& st = db->Prepare(r.Select() + " ORDER BY rowid");
      CStatementReset reset(st);
      while (st.Step())
        readOwn.push_back(std::string(c.column) == "[Floor]"      ? std::to_string(r.Int(st, 0))
                          : std::string(c.column) == "[Document]" ? r.Text(st, 0)
                                                                  : number(r.Double(st, 0)));
    };
    try {
      CCtrlDBLogControl log;
      CCtrlDBMethodSPR limits;
      readColumn(table == "[LogData]" ? static_cast<CRecordset&>(log) : limits);
      ASSERT_NE(c.reads, nullptr) << "damage read as " << (readOwn.empty() ? "" : readOwn.back());
      ASSERT_EQ(readOwn.size(), 2u);
      EXPECT_EQ(readOwn[1], c.reads);
    } catch (const CDamagedDataException& e) {
      EXPECT_EQ(c.reads, nullptr) << e.what();
      EXPECT_EQ(e.m_strTable, table);
      EXPECT_EQ(e.m_strColumn, c.column);
      EXPECT_EQ(e.m_nRow, row);
      EXPECT_EQ(e.m_strFile, fx.ProjectDb());
    }
  }
}

// "[LogData]" as a class that declares "[LogNo]" after LaterColumns: a later column is read as
// NULL where a project lacks it, so it is never always filled.
class CLaterLog : public CProjectRecordset {
 public:
  std::string GetDefaultSQL() const override { return "[LogData]"; }
  void DoFieldExchange(CFieldExchange& fx) override {
    fx.Text("[Document]", m_Document);
    fx.LaterColumns();
    fx.Long("[LogNo]", m_LogNo);
  }
  std::string m_Document;
  std::int32_t m_LogNo = 0;
};

// Every number column is always filled, save the later ones, in the tables another program
// writes too: NULL there (a NaN bound is stored as NULL, a row written by something else) is
// damage on every path that reads it (a snapshot, a scan, a scan past damage, a reader of its own
// query, the check of a received file, the check of a column read by a condition), told as a text
// there is, never read as 0; NULL in a text or a later column reads as 0 or empty.
TEST_F(RecordsetTest, NullInANumberColumnIsDamageSaveInALaterOne) {
  struct Case {
    const char* table;
    const char* column;
    bool damage;
  };
  const Case cases[] = {
      {"[ProcData]", "[TotalLength]", true},
      {"[ProcData]", "[PartLength20]", true},
      {"[ProcData]", "[RcdNo]", true},
      {"[ProcData]", "[Mark]", false},
      {"[AmountResult]", "[RealWeight]", true},
      {"[SingleBase]", "[Floor]", true},
      {"[SingleBase]", "[Multiple]", true},
      {"[SingleSlab]", "[Floor]", true},
      {"[SingleWall]", "[Height]", true},
      {"[SingleBaseChain]", "[Height]", true},
      {"[MethodWall]", "[VertEstIndex]", true},
      {"[MethodBase]", "[UpperSpace]", true},
      {"[MethodAll]", "[S100]", true},
      {"[MethodGirder]", "[BBLD0]", true},
      {"[ProcDataOwner]", "[Program]", true},
      {"[ProcDataNumber]", "[LastRcdNo]", true},
      {"[LogData]", "[Floor]", true},
      {"[LogData]", "[LogNo]", false},  // CLaterLog
      {"[AmountMultiValue]", "[Value]", true},
      {"[AmountMultiValue]", "[PartCode]", false},  // a later column
      {"[MultiHead]", "[PartIndex]", true},         // another program's
  };
  auto make = [](const std::string& table, const std::string& column) -> std::unique_ptr<CRecordset> {
    if (table == "[LogData]" && column == "[LogNo]") return std::make_unique<CLaterLog>();
    return MakeProjectRecordset(table);
  };
  auto db = CDbConnection::Get(fx.ProjectDb());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.table) + c.column);
    const std::string table = c.table;
    std::unique_ptr<CRecordset> rs = make(table, c.column);
    ASSERT_TRUE(rs);
    // Three whole rows as the class writes them, the second then given NULL.
    WriteThreeWholeRows(*db, table, *rs);
    db->Exec("UPDATE " + table + " SET " + c.column + " = NULL WHERE rowid = 2");
    const CFieldDef def = [&] {
      for (const CFieldDef& d : rs->Describe())
        if (d.name == c.column) return d;
      return CFieldDef{};
    }();
    ASSERT_EQ(def.name, c.column);

    auto damaged = [&](const std::function<void()>& read, const char* path) {
      try {
        read();
      } catch (const CDamagedDataException& e) {
        EXPECT_TRUE(c.damage) << path << ": " << e.what();
        EXPECT_EQ(e.m_damage, CDamagedDataException::EDamage::Value) << path;
        EXPECT_EQ(e.m_strTable, table) << path;
        EXPECT_EQ(e.m_strColumn, c.column) << path;
        EXPECT_EQ(e.m_nRow, 2) << path;
        return;
      }
      EXPECT_FALSE(c.damage) << path << ": NULL read as 0";
    };
    damaged([&] { rs->Open(); }, "Open");
    rs->Close();
    damaged([&] { rs->ScanRows([] {}); }, "ScanRows");
    damaged(
        [&] {
          const CColumnReader r(*rs, *db, {c.column});
          CStatement& st = db->Prepare(r.Select() + " ORDER BY rowid");
          CStatementReset reset(st);
          while (st.Step()) {
            if (def.kind == EFieldKind::Text) {
              EXPECT_EQ(r.Text(st, 0), "");
            } else if (def.kind == EFieldKind::Double) {
              EXPECT_EQ(r.Double(st, 0), 0.0);
            } else {
              // NULL as 0, a sound row as written (a number that names something: its row id).
              const std::int64_t written = st.ColumnType(1) == SQLITE_NULL ? 0 : st.ColumnInt(1);
              EXPECT_EQ(r.Int(st, 0), written);
              EXPECT_EQ(r.Int64(st, 0), written);
            }
          }
        },
        "CColumnReader");
    damaged(
        [&] {
          const CColumnReader r(*rs, *db);
          CStatement& st = db->Prepare(r.Select() + " ORDER BY rowid");
          CStatementReset reset(st);
          while (st.Step()) r.Load(st, *rs);
        },
        "CColumnReader::Load");
    damaged(
        [&] {
          std::int64_t after = 0;
          while (!rs->CheckStoredValues(after, 2)) {
          }
        },
        "CheckStoredValues");
    damaged([&] { RaiseIfColumnsDamaged(*rs, *db, {c.column}); }, "RaiseIfColumnsDamaged");

    // A scan past damage hands the row over and reads on.
    int sound = 0;
    std::vector<std::int64_t> told;
    rs->ScanRows([&] { ++sound; }, {},
                 [&](const CDamagedDataException& e) {
                   EXPECT_EQ(e.m_strColumn, c.column);
                   told.push_back(e.m_nRow);
                 });
    EXPECT_EQ(sound, c.damage ? 2 : 3);
    EXPECT_EQ(told, c.damage ? std::vector<std::int64_t>{2} : std::vector<std::int64_t>{});

    // Told naming the file, the table, the row and the column as a text in the number column is,
    // the value as empty.
    if (!c.damage) continue;
    auto text = [&] {
      try {
        rs->Open();
      } catch (const CDBException& e) {
        return rbdb::DatabaseFaultText(e, rbdb::EDatabaseFile::Project);
      }
      rs->Close();
      return std::string();
    };
    const std::string ofNull = text();
    db->Exec("UPDATE " + table + " SET " + c.column + " = 'abc' WHERE rowid = 2");
    const std::string ofText = text();
    const std::string damagedWords = "の値が壊れています";
    ASSERT_NE(ofNull.find(damagedWords), std::string::npos) << ofNull;
    EXPECT_EQ(ofNull.substr(0, ofNull.find(damagedWords)),
              ofText.substr(0, ofText.find(damagedWords)));
    EXPECT_NE(ofNull.find(damagedWords + "（空です）。"), std::string::npos) << ofNull;
  }
}

// A number that names a registration, a line, a record's member or a line's kind is damage below
// 1, the last number given below 0, told with that least value; a negative number elsewhere is a
// value. A whole number beyond 32 bits is damage in every integer column, told with the range,
// never held at its end. A reader of rows by a condition or a MAX (RaiseIfColumnsDamaged,
// LargestStoredNumber) finds the damage those pass over: NULL, a fraction below the largest (the
// pass alone), a number out of range.
TEST_F(RecordsetTest, ANumberOutOfItsRangeIsDamageAndAConditionPassesNoDamageOver) {
  struct Case {
    const char* table;
    const char* column;
    const char* value;  // as SQL writes it, given to the first of three rows numbered 1..3
    const char* words;  // what the column holds, as told; none: no damage
  };
  constexpr const char* kFromOne = "（1 以上の整数ではありません）";
  const Case cases[] = {
      {"[LogData]", "[LogNo]", "-5", kFromOne},
      {"[LogData]", "[LogNo]", "1.5", kFromOne},
      {"[LogData]", "[LogNo]", "NULL", "（空です）"},
      {"[ProcData]", "[RcdNo]", "-5", kFromOne},
      {"[ProcData]", "[RcdNo]", "0", kFromOne},
      {"[ProcData]", "[RcdNo]", "1.000001", kFromOne},
      {"[ProcData]", "[RcdNo]", "4294967297", "（1 から 2147483647 までの整数ではありません）"},
      {"[ProcData]", "[PartCode]", "-1001", "（0 以上の整数ではありません）"},
      {"[ProcDataOwner]", "[FirstRow]", "-1", kFromOne},
      {"[ProcDataOwner]", "[Member]", "-5", kFromOne},
      {"[SingleWall]", "[RcdNo]", "-1", kFromOne},
      {"[ProcDataNumber]", "[LastRcdNo]", "-5", "（0 以上の整数ではありません）"},
      {"[LogData]", "[Floor]", "-4294967296",
       "（-2147483648 から 2147483647 までの整数ではありません）"},
      {"[LogData]", "[Floor]", "-5", nullptr},
      {"[ProcData]", "[TotalLength]", "-5", nullptr},
      {"[ProcData]", "[TotalLength]", "-2147483648", nullptr},
      {"[ProcDataNumber]", "[LastRcdNo]", "0", nullptr},
  };
  auto db = CDbConnection::Get(fx.ProjectDb());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table) + c.column + " " + c.value);
    const std::string table = c.table;
    std::unique_ptr<CRecordset> rs = MakeProjectRecordset(table);
    ASSERT_TRUE(rs);
    WriteThreeWholeRows(*db, table, *rs);
    db->Exec("UPDATE " + table + " SET " + c.column + " = rowid");
    db->Exec("UPDATE " + table + " SET " + c.column + " = " + c.value + " WHERE rowid = 1");
    const bool damage = c.words != nullptr;
    const std::string words = damage ? c.words : "";
    auto told = [&](const std::function<void()>& read, const char* path) {
      try {
        read();
      } catch (const CDamagedDataException& e) {
        EXPECT_TRUE(damage) << path << ": " << e.what();
        EXPECT_EQ(e.m_strColumn, c.column) << path;
        EXPECT_EQ(e.m_nRow, 1) << path;
        EXPECT_NE(rbdb::DatabaseFaultText(e, rbdb::EDatabaseFile::Project).find(words),
                  std::string::npos)
            << path;
        return;
      }
      EXPECT_FALSE(damage) << path << ": read as a value";
    };
    told([&] { rs->Open(); }, "Open");
    rs->Close();
    told(
        [&] {
          const CColumnReader r(*rs, *db, {c.column});
          CStatement& st = db->Prepare(r.Select() + " ORDER BY rowid");
          CStatementReset reset(st);
          while (st.Step()) r.Int(st, 0);
        },
        "CColumnReader::Int");
    told(
        [&] {
          const CColumnReader r(*rs, *db, {c.column});
          CStatement& st = db->Prepare(r.Select() + " ORDER BY rowid");
          CStatementReset reset(st);
          while (st.Step()) r.Int64(st, 0);
        },
        "CColumnReader::Int64");
    // A condition on the column ("> 1") and a MAX meet only the sound rows 2 and 3.
    told([&] { RaiseIfColumnsDamaged(*rs, *db, {c.column}); }, "RaiseIfColumnsDamaged");
    // Its seeks find NULL and a number out of range; a fraction below the largest is left to
    // the pass.
    if (std::string(c.value).find('.') == std::string::npos)
      told([&] { EXPECT_EQ(LargestStoredNumber(*rs, *db, c.column), 3); }, "LargestStoredNumber");
  }
}

// A batch's scan reading past damage: the row holding a damaged value is handed over with its
// other values read and the damaged one cleared, and the rows after it are read as usual; a
// damaged key column, which tells whose row it is, is raised.
TEST_F(RecordsetTest, AScanPastDamageHandsOverTheDamagedRowAndGoesOn) {
  auto db = CDbConnection::Get(fx.ProjectDb());
  db->Exec("INSERT INTO [LogData] ([Document], [Floor], [LogNo]) VALUES "
           "('a', 1, 10), ('b', 'abc', 20), ('c', 3, 30)");
  dbtest::FillEveryTableAsWritten(*db);
  CCtrlDBLogControl rs;
  rs.m_strFolder = fx.ProjectFolder();
  std::vector<std::string> read, damaged;
  rs.ScanRows([&] { read.push_back(rs.m_Document + std::to_string(rs.m_Floor)); }, {"[LogNo]"},
              [&](const CDamagedDataException& e) {
                damaged.push_back(rs.m_Document + std::to_string(rs.m_Floor) + " " +
                                  std::to_string(rs.m_LogNo) + " " + e.m_strColumn + " " +
                                  std::to_string(e.m_nRow));
              });
  EXPECT_EQ(read, (std::vector<std::string>{"a1", "c3"}));
  EXPECT_EQ(damaged, (std::vector<std::string>{"b0 20 [Floor] 2"}));

  read.clear();
  try {
    rs.ScanRows([&] { read.push_back(rs.m_Document); }, {"[Floor]"},
                [&](const CDamagedDataException&) { FAIL() << "a damaged key handed over"; });
    FAIL() << "a damaged key read past";
  } catch (const CDamagedDataException& e) {
    EXPECT_EQ(e.m_strColumn, "[Floor]");
    EXPECT_EQ(e.m_nRow, 2);
  }
  EXPECT_EQ(read, std::vector<std::string>{"a"});
  db->Exec("INSERT INTO [LogData] ([Document]) VALUES ('d')");  // the table is not left locked
}

// The damage as the user is told it: the file by its folder and name, the table, the row as the
// user finds it (a line by its number as the take-off shows it, a member's registration and the
// rows that belong to it by its number, a take-off result by its number among the results, a row
// of any other table, or one whose own number is the damage, by its place), the column and what
// it holds or that it is empty, and how to get the project back; whichever way the row is read.
TEST_F(RecordsetTest, DamageIsToldNamingTheFileTheTableTheRowAndTheColumn) {
  const auto make = [](auto sample) {
    return std::function<std::unique_ptr<CRecordset>()>(
        [] { return std::make_unique<decltype(sample)>(); });
  };
  const struct {
    const char* name;
    const char* sql;
    std::function<std::unique_ptr<CRecordset>()> recordset;
    const char* told;  // "%s": the project's file by its folder and name
    // Run once the rows are completed as a writer stores them (dbtest::FillAsWritten).
    const char* afterFill = nullptr;
  } cases[] = {
      {"a line by its number",
       "INSERT INTO [ProcData] ([RcdNo], [TotalLength]) VALUES (111, 1), (112, 'x'), (113, 3)",
       make(CCtrlDBProcData{}),
       "%s の表 [ProcData]（登録番号 000112）の列 [TotalLength] の値が壊れています"
       "（整数ではありません）。"},
      {"a line's own number damaged",
       "INSERT INTO [ProcData] ([RcdNo], [TotalLength]) VALUES (111, 1), ('x', 2)",
       make(CCtrlDBProcData{}),
       "%s の表 [ProcData]（行番号 2）の列 [RcdNo] の値が壊れています"
       "（1 以上の整数ではありません）。"},
      {"a line without a number: the missing number is the damage, told as empty",
       "INSERT INTO [ProcData] ([RcdNo], [Mark]) VALUES (111, 'G1'), (112, 'G2')",
       make(CCtrlDBProcData{}),
       "%s の表 [ProcData]（行番号 2）の列 [RcdNo] の値が壊れています（空です）。",
       "UPDATE [ProcData] SET [RcdNo] = NULL WHERE [RcdNo] = 112"},
      {"a number of blanks alone, told as empty",
       "INSERT INTO [ProcData] ([RcdNo], [Mark]) VALUES (111, 'G1'), (112, 'G2')",
       make(CCtrlDBProcData{}),
       "%s の表 [ProcData]（登録番号 000112）の列 [SumPiece] の値が壊れています（空です）。",
       "UPDATE [ProcData] SET [SumPiece] = ' ' WHERE [RcdNo] = 112"},
      {"a girder's registration by its number",
       "INSERT INTO [SingleGirder] ([RcdNo], [Floor]) VALUES (3, 1), (7, 'abc')",
       make(CCtrlDBSingleGirder{}),
       "%s の表 [SingleGirder]（登録番号 7）の列 [Floor] の値が壊れています"
       "（整数ではありません）。"},
      {"a girder's end row by its girder's number, held in [m_RcdNo]",
       "INSERT INTO [SingleGirderChain] ([m_RcdNo], [Index], [Cpos]) VALUES (9, 0, 1), (9, 1, 'x')",
       make(CCtrlDBSingleGirderChain{}),
       "%s の表 [SingleGirderChain]（登録番号 9）の列 [Cpos] の値が壊れています"
       "（整数ではありません）。"},
      {"a log row by its place", "INSERT INTO [LogData] ([Floor]) VALUES (1), (2), ('abc')",
       make(CCtrlDBLogControl{}),
       "%s の表 [LogData]（行番号 3）の列 [Floor] の値が壊れています"
       "（整数ではありません）。"},
      {"a result row by its number among the results",
       "INSERT INTO [AmountResult] ([RcdNo], [CutCount]) VALUES (111, 1), (112, x'01')",
       make(CCtrlDBAmountData{}),
       "%s の表 [AmountResult]（集計結果 No.112）の列 [CutCount] の値が壊れています"
       "（整数ではありません）。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CProjectFixture f;
    auto db = CDbConnection::Get(f.ProjectDb());
    db->Exec(c.sql);
    const std::string told =
        rbtext::Format(c.told, f.ProjectDb().c_str()) + "\n" + kAdviceRestoreProject;
    const auto rs = c.recordset();
    dbtest::FillAsWritten(*db, *rs);
    if (c.afterFill != nullptr) db->Exec(c.afterFill);
    rs->m_strFolder = f.ProjectFolder();
    try {
      rs->Open();
      ADD_FAILURE() << "a damaged value read by Open";
    } catch (const CDBException& e) {
      EXPECT_EQ(rbdb::DatabaseFaultText(e, rbdb::EDatabaseFile::Project), told);
    }
    std::vector<std::string> handed;
    rs->ScanRows([] {}, {},
                 [&](const CDamagedDataException& e) {
                   handed.push_back(rbdb::DatabaseFaultText(e, rbdb::EDatabaseFile::Project));
                 });
    EXPECT_EQ(handed, std::vector<std::string>{told});
    try {
      const CColumnReader reader(*rs, *db);
      CStatement st(db->Handle(), reader.Select());
      while (st.Step())
        for (int k = 0; k < reader.Columns(); ++k) reader.Value(st, k);
      ADD_FAILURE() << "a damaged value read by a reader";
    } catch (const CDBException& e) {
      EXPECT_EQ(rbdb::DatabaseFaultText(e, rbdb::EDatabaseFile::Project), told);
    }
  }

  // A column of the table's first layout that a statement meets missing (the check ran before
  // it went) is named with its table and the file.
  auto db = CDbConnection::Get(fx.ProjectDb());
  CCtrlDBLogControl rs;
  rs.m_strFolder = fx.ProjectFolder();
  rs.Open();
  rs.Close();
  db->Exec("ALTER TABLE [LogData] DROP COLUMN [Floor]");
  try {
    rs.Open();
    FAIL() << "a table without its column read";
  } catch (const CDBException& e) {
    EXPECT_EQ(rbdb::DatabaseFaultText(e, rbdb::EDatabaseFile::Project),
              fx.ProjectDb() + " の表 [LogData] に列 [Floor] がありません。\n" +
                  kAdviceRestoreProject);
  }
}

// A column a statement met missing, or a table the engine found damaged, is named with the file
// by its folder and name where the failure says which file it met, and as the file's where it
// does not.
TEST(DatabaseFaultWords, AMissingColumnOrADamagedTableNamesTheFile) {
  const struct {
    const char* name;
    std::shared_ptr<const CDBException> fault;
    const char* told;
  } cases[] = {
      {"a column of a named table",
       std::make_shared<CDBException>("table LogData has no column named Floor", SQLITE_ERROR,
                                      "/p/QVCONST.MDB"),
       "/p/QVCONST.MDB の表 [LogData] に列 [Floor] がありません。"},
      {"a column the statement's table lacks",
       std::make_shared<CDBException>(
           "no such column: Floor [SELECT rowid, [Floor] FROM [LogData]]", SQLITE_ERROR,
           "/p/QVCONST.MDB"),
       "/p/QVCONST.MDB の表 [LogData] に列 [Floor] がありません。"},
      {"a column of no named table",
       std::make_shared<CDBException>("no such column: Floor", SQLITE_ERROR, "/p/QVCONST.MDB"),
       "/p/QVCONST.MDB の表に列 [Floor] がありません。"},
      {"a column of no named file",
       std::make_shared<CDBException>("no such column: Floor", SQLITE_ERROR),
       "ファイルの表に列 [Floor] がありません。"},
      {"a damaged table of the control file",
       std::make_shared<CDBException>("database disk image is malformed [SELECT * FROM [SizeInfo]]",
                                      SQLITE_CORRUPT, "/prog/CTRLMAIN.mdb"),
       "/prog/CTRLMAIN.mdb の表 [SizeInfo] が壊れています。"},
      {"a damaged value of no named file",
       std::make_shared<CDamagedDataException>(CDamagedDataException::EDamage::Value, "[ProcData]",
                                               "[Piece]", 4, "整数", SQLITE_CORRUPT, std::string(),
                                               "登録番号 000009"),
       "ファイルの表 [ProcData]（登録番号 000009）の列 [Piece] "
       "の値が壊れています（整数ではありません）。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rbdb::DatabaseFaultBrief(*c.fault), c.told);
  }
}

// A table another program made without column types keeps texts and reals as they were given:
// those that read wholly as a number of the column's kind are read so, others are damage; a
// number in a text column (a key such as a group or a mark) is damage, never read as its digits.
TEST_F(RecordsetTest, ATableWithoutColumnTypesReadsNumbersGivenAsText) {
  auto db = CDbConnection::Get(fx.ProjectDb());
  db->Exec("DROP TABLE [LogData]");
  db->Exec("CREATE TABLE [LogData] ([Document], [Floor], [LogNo], [Movement], [ObjectIndex], "
           "[PartIndex], [StatusCode], [Time])");
  db->Exec("INSERT INTO [LogData] ([Document], [Floor], [LogNo]) VALUES ('7', '40', 2.0)");
  dbtest::FillEveryTableAsWritten(*db);
  CCtrlDBLogControl rs;
  rs.m_strFolder = fx.ProjectFolder();
  {
    CRecordsetOpen<CCtrlDBLogControl> open(rs);
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.m_Document, "7");
    EXPECT_EQ(rs.m_Floor, 40);
    EXPECT_EQ(rs.m_LogNo, 2);
  }
  for (const char* spoil : {"UPDATE [LogData] SET [Floor] = '40x'",
                            "UPDATE [LogData] SET [Floor] = 40, [Document] = 7",
                            "UPDATE [LogData] SET [Document] = 7.5"}) {
    SCOPED_TRACE(spoil);
    db->Exec(spoil);
    EXPECT_THROW(rs.Open(), CDamagedDataException);
    const CColumnReader r(rs, *db, {"[Document]", "[Floor]"});
    CStatement& st = db->Prepare(r.Select());
    CStatementReset reset(st);
    ASSERT_TRUE(st.Step());
    EXPECT_THROW((r.Text(st, 0), r.Int(st, 1)), CDamagedDataException);
  }
}

// The largest stored number of a column, from which the next number of a count is given: a value
// that is not a whole number (a text, a blob, a fraction) is damage named by its row, never taken
// for none, so a count never starts again at 1.
TEST_F(RecordsetTest, TheLargestNumberOfAColumnIsReadCheckedNeverTakenForNone) {
  struct Case {
    const char* name;
    const char* values;  // SQL literals of [LogNo], in row order
    std::int64_t largest;
    std::int64_t damagedRow;  // 0: none
  };
  const Case cases[] = {
      {"empty", "", 0, 0},
      {"integers", "3, 12, 7", 12, 0},
      {"NULL, which MAX passes over", "3, NULL", 0, 2},
      // Left to a pass over the column (RaiseIfColumnsDamaged): the seeks do not find it.
      {"a fraction below the largest", "3, 1.5, 12", 12, 0},
      {"a negative number", "-5, 12", 0, 1},
      {"a whole real above the integers", "3, 40.0", 40, 0},
      {"a text", "3, 12, 'x'", 0, 3},
      {"a blob", "3, x'01', 12", 0, 2},
      {"a fraction", "3, 12.5", 0, 2},
      {"a real past 64 bits", "3, 1e300", 0, 2},
  };
  auto db = CDbConnection::Get(fx.ProjectDb());
  CCtrlDBLogControl rs;
  rs.m_strFolder = fx.ProjectFolder();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db->Exec("DELETE FROM [LogData]");
    std::string values = c.values;
    for (std::size_t at = 0; !values.empty();) {
      const std::size_t comma = values.find(", ", at);
      db->Exec("INSERT INTO [LogData] ([LogNo]) VALUES (" + values.substr(at, comma - at) + ")");
      if (comma == std::string::npos) break;
      at = comma + 2;
    }
    const std::int64_t first =
        std::get<std::int64_t>(db->QueryValue("SELECT IFNULL(MIN(rowid), 1) FROM [LogData]"));
    try {
      EXPECT_EQ(LargestStoredNumber(rs, *db, "[LogNo]"), c.largest);
      EXPECT_EQ(c.damagedRow, 0) << "damage taken for a number";
    } catch (const CDamagedDataException& e) {
      EXPECT_EQ(e.m_strTable, "[LogData]");
      EXPECT_EQ(e.m_strColumn, "[LogNo]");
      EXPECT_EQ(e.m_nRow, first - 1 + c.damagedRow);
      EXPECT_EQ(e.m_strFile, fx.ProjectDb());
    }
  }
  // A condition limits the rows: damage outside it is not this count's.
  db->Exec("DELETE FROM [LogData]");
  db->Exec("INSERT INTO [LogData] ([LogNo], [Floor]) VALUES (5, 1), ('x', 2), (9, 1)");
  EXPECT_EQ(LargestStoredNumber(rs, *db, "[LogNo]", "[Floor] = ?", {std::int64_t{1}}), 9);
  EXPECT_THROW(LargestStoredNumber(rs, *db, "[LogNo]"), CDamagedDataException);
  // A table without column types keeps a text of digits, which is a number.
  db->Exec("DROP TABLE [LogData]");
  db->Exec("CREATE TABLE [LogData] ([Document], [Floor], [LogNo], [Movement], [ObjectIndex], "
           "[PartIndex], [StatusCode], [Time])");
  db->Exec("INSERT INTO [LogData] ([LogNo]) VALUES (12), ('40'), (7)");
  EXPECT_EQ(LargestStoredNumber(rs, *db, "[LogNo]"), 40);
}

TEST_F(RecordsetTest, OpenAndCloseAreIdempotent) {
  CCtrlDBLogControl rs;
  rs.m_strFolder = fx.ProjectFolder();
  EXPECT_TRUE(rs.Open());
  EXPECT_TRUE(rs.Open());
  EXPECT_TRUE(rs.IsOpen());
  rs.Close();
  rs.Close();
  EXPECT_FALSE(rs.IsOpen());
}

TEST_F(RecordsetTest, EmptyTableIsBothBofAndEof) {
  CCtrlDBLogControl rs;
  rs.m_strFolder = fx.ProjectFolder();
  rs.Open();
  EXPECT_TRUE(rs.IsBOF());
  EXPECT_TRUE(rs.IsEOF());
  EXPECT_EQ(rs.GetRecordCount(), 0);
}

TEST_F(RecordsetTest, NavigatesEditsAndDeletesRows) {
  AddLog("a", 1);
  AddLog("b", 2);
  AddLog("c", 3);
  CCtrlDBLogControl rs;
  rs.m_strFolder = fx.ProjectFolder();
  rs.m_strSort = "[Floor] DESC";
  rs.Open();
  EXPECT_EQ(rs.m_Document, "c");
  rs.MoveLast();
  EXPECT_EQ(rs.m_Document, "a");
  rs.MovePrev();
  EXPECT_EQ(rs.m_Document, "b");
  rs.Edit();
  rs.m_Document = "B";
  rs.Update();
  rs.MoveFirst();
  rs.Delete();
  rs.MoveNext();
  EXPECT_EQ(rs.m_Document, "B");
  rs.Close();

  rs.m_strSort = "[Floor]";
  rs.Open();
  std::vector<std::string> docs;
  for (; !rs.IsEOF(); rs.MoveNext()) docs.push_back(rs.m_Document);
  EXPECT_EQ(docs, (std::vector<std::string>{"a", "B"}));
}

// Marks and folder names with apostrophes, blanks and Japanese text reach SQL only as bound
// values and are found exactly; the filter set after the open does not change that open.
TEST_F(RecordsetTest, FilterBindsOutsideTextExactly) {
  for (const char* doc : {"G1'", "G1", "大梁 G1", "x' OR '1'='1"}) AddLog(doc, 0);
  for (const char* wanted : {"G1'", "大梁 G1", "x' OR '1'='1", "g1"}) {
    CCtrlDBLogControl rs;
    rs.m_strFolder = fx.ProjectFolder();
    rs.SetFilter("[Document] = ?", {std::string(wanted)});
    rs.Open();
    ASSERT_EQ(rs.GetRecordCount(), 1) << wanted;
    // Text compares without regard to letter case, as the original engine did.
    EXPECT_TRUE(strcasecmp(rs.m_Document.c_str(), wanted) == 0);
    rs.SetFilter("[Document] = ?", {std::string("nothing")});
    EXPECT_EQ(rs.GetRecordCount(), 1);
  }
}

TEST_F(RecordsetTest, TransactionRollsBackUnlessCommitted) {
  auto conn = CDbConnection::Get(fx.ProjectDb());
  {
    CTransaction tx(conn);
    AddLog("lost", 0);
  }
  {
    CTransaction tx(conn);
    AddLog("kept", 0);
    {
      CTransaction inner(conn);
      AddLog("inner lost", 0);
    }
    tx.Commit();
  }
  try {
    CTransaction tx(conn);
    AddLog("lost on exception", 0);
    throw std::runtime_error("boom");
  } catch (const std::runtime_error&) {
  }
  CCtrlDBLogControl rs;
  rs.m_strFolder = fx.ProjectFolder();
  rs.Open();
  ASSERT_EQ(rs.GetRecordCount(), 1);
  EXPECT_EQ(rs.m_Document, "kept");
}

// A transaction that takes its nested ones in (a batch's member save): nested commits keep
// their rows with it, a nested one ended without its commit fails the enclosing commit and
// every row of it goes, and transactions begun afterwards are savepoints of their own again.
TEST_F(RecordsetTest, JoinedTransactionIsKeptOrLostWhole) {
  auto conn = CDbConnection::Get(fx.ProjectDb());
  CTransaction outer(conn);
  {
    CTransaction member(conn, CTransaction::ENested::Joined);
    AddLog("member kept", 0);  // the recordset's own transaction joins
    {
      CTransaction lines(conn);
      AddLog("part kept", 0);
      lines.Commit();
    }
    member.Commit();
  }
  {
    CTransaction member(conn, CTransaction::ENested::Joined);
    AddLog("member lost", 0);
    {
      CTransaction lines(conn);
      AddLog("part lost", 0);
      {
        CTransaction deeper(conn);
        AddLog("deeper lost", 0);
      }  // ended without its commit
      lines.Commit();
    }
    EXPECT_THROW(member.Commit(), CDBException);
  }
  {
    CTransaction member(conn, CTransaction::ENested::Joined);
    AddLog("next member kept", 0);
    member.Commit();
  }
  {
    CTransaction later(conn);
    AddLog("kept after", 0);
    {
      CTransaction inner(conn);
      AddLog("inner lost after", 0);
    }
    later.Commit();
  }
  outer.Commit();
  EXPECT_FALSE(conn->InTransaction());
  std::vector<std::string> docs;
  CCtrlDBLogControl rs;
  rs.m_strFolder = fx.ProjectFolder();
  rs.Open();
  for (; !rs.IsEOF(); rs.MoveNext()) docs.push_back(rs.m_Document);
  EXPECT_EQ(docs, (std::vector<std::string>{"member kept", "part kept", "next member kept",
                                            "kept after"}));
}

// Appended rows go through the one insert the connection keeps for the class: it must neither
// keep a rolled-back row nor write into the wrong columns once the table was rebuilt, and a
// dropped table fails the append instead of losing the row unseen.
TEST_F(RecordsetTest, AppendedRowsSurviveRollbacksAndRebuiltTables) {
  auto conn = CDbConnection::Get(fx.ProjectDb());
  CCtrlDBLogControl writer;
  auto append = [&](const std::string& doc, int floor) {
    writer.m_Document = doc;
    writer.m_Floor = floor;
    writer.m_LogNo = floor;  // a log row's number, from 1
    CRowAppender(writer, *conn).Append();
  };
  auto rows = [&] {
    std::vector<std::pair<std::string, int>> out;
    CCtrlDBLogControl rs;
    rs.m_strFolder = fx.ProjectFolder();
    CRecordsetOpen<CCtrlDBLogControl> open(rs);
    for (; !rs.IsEOF(); rs.MoveNext()) out.emplace_back(rs.m_Document, rs.m_Floor);
    return out;
  };
  using Rows = std::vector<std::pair<std::string, int>>;
  {
    CTransaction tx(conn);
    append("rolled back", 1);
  }
  append("kept", 2);
  EXPECT_EQ(rows(), (Rows{{"kept", 2}}));

  // The table rebuilt with its columns in reverse order behind a new first column.
  const std::vector<CFieldDef> defs = writer.Describe();
  std::string columns = "[Extra] INTEGER";
  for (auto d = defs.rbegin(); d != defs.rend(); ++d) columns += ", " + CRecordset::ColumnSQL(*d);
  conn->Exec("DROP TABLE [LogData]");
  EXPECT_THROW(append("no table", 3), CDBException);
  conn->Exec("CREATE TABLE [LogData] (" + columns + ")");
  append("rebuilt", 4);
  EXPECT_EQ(rows(), (Rows{{"rebuilt", 4}}));
}

TEST_F(RecordsetTest, MissingOrBrokenDatabaseFailsClearly) {
  CTempFolder empty;
  CCtrlDBLogControl missing;
  missing.m_strFolder = empty.Path();
  EXPECT_THROW(missing.Open(), CDBException);
  EXPECT_FALSE(missing.IsOpen());
  // Opening never creates the file.
  EXPECT_FALSE(std::filesystem::exists(empty / kProjectDbFile));

  std::ofstream(empty / "QVCONST.MDB") << "this is not a database, just some text that is long "
                                          "enough to be taken for a header of a file";
  CCtrlDBLogControl broken;
  broken.m_strFolder = empty.Path();
  try {
    broken.Open();
    FAIL() << "a text file opened as a database";
  } catch (const CDBException& e) {
    EXPECT_NE(std::string(e.what()).find("not a database"), std::string::npos) << e.what();
  }

  CCtrlDBLogControl noFolder;
  EXPECT_THROW(noFolder.Open(), CDBException);
}

TEST_F(RecordsetTest, FileNameCaseIsIgnored) {
  CTempFolder folder;
  std::filesystem::copy_file(fx.ProjectDb(), folder / "qvconst.mdb");
  CCtrlDBInfomation rs;  // names the file "QVCONST.mdb"
  rs.m_strFolder = folder.Path();
  EXPECT_TRUE(rs.Open());
}

TEST_F(RecordsetTest, ReplacedFileIsReopened) {
  AddLog("old", 0);
  CTempFolder other;
  CProjectFixture fresh;
  // A restore that puts a new file in place of the open one: the next open sees the new file.
  std::filesystem::rename(fx.ProjectDb(), other / "moved");
  std::filesystem::copy_file(fresh.ProjectDb(), fx.ProjectDb());
  CCtrlDBLogControl rs;
  rs.m_strFolder = fx.ProjectFolder();
  rs.Open();
  EXPECT_EQ(rs.GetRecordCount(), 0);
}

// A connection let go when unused closes its file; one in use (a caller's pointer, an open
// recordset, a transaction) stays cached and open, and the next Get returns it.
TEST_F(RecordsetTest, OnlyAnUnusedConnectionIsLetGo) {
  const std::string path = fx.ProjectDb();
  CDbConnection::ReleaseAll();
  ASSERT_EQ(rbtest::OpenDescriptorsOf(path), 0);
  auto held = CDbConnection::Get(path);
  CDbConnection* const first = held.get();
  EXPECT_GE(rbtest::OpenDescriptorsOf(path), 1);
  EXPECT_FALSE(CDbConnection::ReleaseIfUnused(path)) << "a caller holds it";
  EXPECT_EQ(CDbConnection::Get(path).get(), first);
  held.reset();
  {
    CCtrlDBLogControl rs;
    rs.m_strFolder = fx.ProjectFolder();
    CRecordsetOpen<CCtrlDBLogControl> open(rs);
    EXPECT_FALSE(CDbConnection::ReleaseIfUnused(path)) << "a recordset is open on it";
  }
  {
    CTransaction tx(path);
    EXPECT_FALSE(CDbConnection::ReleaseIfUnused(path)) << "a transaction holds it";
    EXPECT_EQ(CDbConnection::Get(path).get(), first);
  }
  EXPECT_TRUE(CDbConnection::ReleaseIfUnused(path));
  EXPECT_EQ(rbtest::OpenDescriptorsOf(path), 0);
  EXPECT_TRUE(CDbConnection::ReleaseIfUnused(path)) << "nothing cached: nothing to keep";
  // Opened again on the next use.
  AddLog("after", 0);
  EXPECT_GE(rbtest::OpenDescriptorsOf(path), 1);
}

TEST_F(RecordsetTest, CreateTableFollowsTheColumnDeclaration) {
  CCtrlDBLogControl rs;
  EXPECT_EQ(rs.CreateTableSQL(),
            "CREATE TABLE IF NOT EXISTS [LogData] ([Document] VARCHAR(255) COLLATE NOCASE, "
            "[Floor] INTEGER, [LogNo] INTEGER, [Movement] INTEGER, [ObjectIndex] INTEGER, "
            "[PartIndex] INTEGER, [StatusCode] INTEGER, [Time] VARCHAR(255) COLLATE NOCASE)");
}

TEST_F(RecordsetTest, RebuildKeepsExistingData) {
  AddLog("survives", 0);
  EnsureProjectDatabase(fx.ProjectDb());
  EnsureProgramFolderDatabases(fx.ProgramFolder());
  CCtrlDBLogControl rs;
  rs.m_strFolder = fx.ProjectFolder();
  rs.Open();
  EXPECT_EQ(rs.GetRecordCount(), 1);
}

}  // namespace

namespace {

// The connection keeps its query_only setting between saves; each way a PRAGMA can reach the
// connection changes what it answers next, and a recordset refuses to write after it.
TEST_F(RecordsetTest, ReadOnlyFollowsEveryQueryOnlyPragma) {
  auto db = CDbConnection::Get(fx.ProjectDb());
  struct Step {
    const char* how;
    std::function<void()> run;
    bool readOnly;
  };
  const Step steps[] = {
      {"nothing set", [] {}, false},
      {"Exec", [&] { db->Exec("PRAGMA query_only = ON"); }, true},
      {"ExecCached", [&] { db->ExecCached("  pragma QUERY_ONLY = 0"); }, false},
      {"Exec, second statement", [&] { db->Exec("SELECT 1; PRAGMA query_only = 1"); }, true},
      {"QueryValue", [&] { db->QueryValue("PRAGMA query_only = OFF"); }, false},
      {"Exec with parameters", [&] { db->Exec("Pragma query_only = true", {}); }, true},
  };
  for (const Step& s : steps) {
    s.run();
    EXPECT_EQ(db->IsReadOnly(), s.readOnly) << s.how;
    EXPECT_EQ(db->IsReadOnly(), s.readOnly) << s.how << ", asked again";
    CCtrlDBLogControl rs;
    rs.m_strFolder = fx.ProjectFolder();
    rs.Open();
    EXPECT_EQ(rs.CanUpdate(), !s.readOnly) << s.how;
  }
  db->Exec("PRAGMA query_only = OFF");
}

// A number kept bound is skipped only while the statement still holds it: a reset, another
// bind at its place or a statement found by its text and bound by another caller make the next
// kept bind write it again.
TEST_F(RecordsetTest, KeptNumbersAreBoundAgainOnceAnythingElseTouchedThem) {
  auto db = CDbConnection::Get(fx.ProjectDb());
  db->Exec("CREATE TABLE [Kept] (a, b)");
  static const std::string kInsert = "INSERT INTO [Kept] (a, b) VALUES (?, ?)";
  auto insert = [&](const std::function<void(CStatement&)>& bind) {
    CStatement& st = db->Prepare(&kInsert, kInsert);
    bind(st);
    st.Step();
    st.Rewind();
  };
  insert([](CStatement& st) { st.BindIntKept(1, 5); st.BindIntKept(2, 6); });
  insert([](CStatement& st) { st.BindIntKept(1, 5); st.BindIntKept(2, 7); });
  db->Prepare(kInsert).Reset();  // the same statement, by its text: both unbound
  insert([](CStatement& st) { st.BindIntKept(1, 5); st.BindIntKept(2, 7); });
  insert([](CStatement& st) { st.BindInt(1, 9); st.BindNull(2); });
  insert([](CStatement& st) { st.BindIntKept(1, 5); st.BindIntKept(2, 7); });
  insert([](CStatement& st) { st.Bind(1, CDbValue(std::string("x"))); st.BindIntKept(2, 7); });
  insert([](CStatement& st) { st.BindIntKept(1, 5); st.BindIntKept(2, 7); });
  EXPECT_EQ(&db->Prepare(&kInsert, kInsert), &db->Prepare(kInsert));
  // The same for a statement's numbers kept all at once.
  static const std::int64_t k57[] = {5, 7}, k58[] = {5, 8};
  insert([](CStatement& st) { st.BindIntsKept(1, k57, 2); });
  insert([](CStatement& st) { st.BindNull(2); st.BindIntsKept(1, k57, 2); });
  insert([](CStatement& st) { st.BindIntsKept(1, k58, 2); });
  db->Prepare(kInsert).Reset();
  insert([](CStatement& st) { st.BindIntsKept(1, k58, 2); });
  insert([](CStatement& st) { st.BindInts(1, k57, 2); st.BindIntKept(2, 8); });

  std::vector<std::string> rows;
  auto& st = db->Prepare("SELECT quote(a) || ',' || quote(b) FROM [Kept] ORDER BY rowid");
  while (st.Step()) rows.push_back(st.ColumnText(0));
  st.Reset();
  EXPECT_EQ(rows, (std::vector<std::string>{"5,6", "5,7", "5,7", "9,NULL", "5,7", "'x',7", "5,7",
                                            "5,7", "5,7", "5,8", "5,8", "5,8"}));
}

// The serial tells a caller whether the transaction it last wrote in is still the open one.
TEST_F(RecordsetTest, TransactionSerialChangesAtEveryOutermostBeginAndEnd) {
  auto db = CDbConnection::Get(fx.ProjectDb());
  const std::uint64_t before = db->TransactionSerial();
  std::uint64_t inFirst = 0;
  {
    CTransaction outer(db);
    inFirst = db->TransactionSerial();
    EXPECT_NE(inFirst, before);
    {
      CTransaction nested(db);  // a savepoint
      EXPECT_EQ(db->TransactionSerial(), inFirst);
    }  // rolled back: still the same transaction
    EXPECT_EQ(db->TransactionSerial(), inFirst);
    outer.Commit();
  }
  const std::uint64_t afterCommit = db->TransactionSerial();
  EXPECT_NE(afterCommit, inFirst);
  {
    CTransaction rolledBack(db);
    EXPECT_NE(db->TransactionSerial(), afterCommit);
  }
  EXPECT_FALSE(db->InTransaction());
  EXPECT_NE(db->TransactionSerial(), afterCommit);
}

}  // namespace
