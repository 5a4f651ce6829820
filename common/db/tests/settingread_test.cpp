// The one read of a stored setting (ReadSettingOf): a read that fails is told naming the
// setting and the database file, with why and what to do for the kind of its fault; a table
// without a row is no fault, and its caller's defaults stand.
#include "common/db/settingread.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>

#include "common/db/dbfault.h"
#include "common/db/settingstables.h"
#include "common/db/takeoffsettings.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/tablefault.h"

namespace {

template <class Rs>
struct ReadAt : Rs {
  explicit ReadAt(const std::string& folder) { this->m_strFolder = folder; }
};

TEST(SettingRead, AFailedReadIsToldWithWhyAndWhatToDoForItsKind) {
  CProjectFixture fx;
  dbtest::CMadeDatabases made{{fx.ControlDb(), fx.ProjectDb()}};
  // A fault the file system or the disk gives rather than the table.
  enum class EFile { None, Gone, ReadError };
  const struct {
    const char* name;
    std::optional<dbtest::ETableFault> table;
    EFile file;
    bool control;  // the control database's table rather than the project's
    const char* column;
    const char* reason;  // a part of why (empty: no fault)
    const char* advice;
  } cases[] = {
      {"no row", dbtest::ETableFault::NoRow, EFile::None, false, "[Mode]", "", ""},
      {"a damaged value", dbtest::ETableFault::DamagedValue, EFile::None, false, "[Mode]",
       "の列 [Mode] の値が壊れています", kAdviceRestoreProject},
      {"a damaged value of the control database", dbtest::ETableFault::DamagedValue, EFile::None,
       true, "[Length]", "の列 [Length] の値が壊れています", kAdviceRestoreControl},
      {"a lost column", dbtest::ETableFault::LostColumn, EFile::None, false, "[SelectMode]",
       "[SelectMode]", kAdviceRestoreProject},
      {"a lost table", dbtest::ETableFault::DroppedTable, EFile::None, false, "[Mode]",
       "表 [AmountMode] がありません", kAdviceRestoreProject},
      {"another program's lock", dbtest::ETableFault::Lock, EFile::None, false, "[Mode]",
       kReasonBusy, kAdviceBusy},
      {"a read error of the disk", std::nullopt, EFile::ReadError, false, "[Mode]",
       kReasonReadFault, kAdviceCheckDisk},
      {"the file gone", std::nullopt, EFile::Gone, false, "[Mode]", kReasonNoFile,
       kAdviceWritable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    made.Reset();
    const std::string path = c.control ? fx.ControlDb() : fx.ProjectDb();
    const char* table = c.control ? "[StockMaster]" : "[AmountMode]";
    // The project's table check has run before the table is spoiled.
    ReadAt<CCtrlDBAmountMode>(fx.ProjectFolder()).Connection();
    std::optional<dbtest::CTableFault> fault;
    if (c.table) fault.emplace(*c.table, path, table, c.column);
    if (c.file == EFile::Gone) {
      CDbConnection::ReleaseAll();
      std::filesystem::remove(path);
    }
    std::string told;
    bool read = false;
    if (c.control) {
      ReadAt<CCtrlDBStdStock> rs(fx.ProgramFolder());
      read = ReadSettingOf(rs, kSettingStockLengths, &told, [&] {
        CRecordsetOpen<CCtrlDBStdStock> open(rs);
        for (; open && !rs.IsEOF(); rs.MoveNext()) {
        }
        return true;
      });
    } else {
      ReadAt<CCtrlDBAmountMode> rs(fx.ProjectFolder());
      read = ReadSettingOf(rs, kSettingAmountModes, &told, [&] {
        if (c.file == EFile::ReadError)
          throw CDBException("disk I/O error", SQLITE_IOERR_READ, path);
        CRecordsetOpen<CCtrlDBAmountMode> open(rs);
        return open && !rs.IsEOF();
      });
    }
    if (fault) fault->Release();
    EXPECT_FALSE(read);
    if (*c.reason == '\0') {
      EXPECT_EQ(told, "");
      continue;
    }
    const char* setting = c.control ? kSettingStockLengths : kSettingAmountModes;
    EXPECT_EQ(told.rfind(dbtest::UnreadableHead(setting, path), 0), 0u) << told;
    EXPECT_EQ(told.find(path, 1), told.find(path)) << "the file is named once: " << told;
    EXPECT_NE(told.find(c.reason), std::string::npos) << told;
    EXPECT_EQ(told.substr(told.rfind('\n') + 1), c.advice) << told;
  }
}

}  // namespace
