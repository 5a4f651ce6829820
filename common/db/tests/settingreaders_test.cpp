// The settings readers that fall back to defaults tell a row they could not read apart from a
// table without a row. Each reader, on its table with a damaged value, dropped, or held by
// another program past the wait, gives its defaults (or leaves what it was given) and a fault
// naming the setting, the database file and why (kMsgSettingUnreadable); on the table emptied it
// gives the same defaults and no fault.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/db/dbfault.h"
#include "common/db/fabtagtables.h"
#include "common/db/girderaddrules.h"
#include "common/db/membermethods.h"
#include "common/db/projectsettings.h"
#include "common/db/takeoffsettings.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/tablefault.h"
#include "common/platform/text.h"
#include "common/db/testing/filledcolumns.h"

namespace {

// One reader: what it gives when it read no row, compared with what it gives now (`fault`
// filled as the reader fills it).
struct CReader {
  const char* name;
  const char* setting;
  bool control;         // a table of the control database
  const char* table;    // "[MethodChain]"
  const char* damage;   // SQL leaving one row whose value is not of its column's kind
  const char* column;   // that column
  // True when the reader gave its defaults (or left its argument as it was).
  std::function<bool(const CProjectFixture&, std::string* fault)> readsDefaults;
};

template <class Rs>
struct AtFolder : Rs {
  explicit AtFolder(const std::string& folder) { this->m_strFolder = folder; }
};

const std::vector<CReader>& Readers() {
  static const std::vector<CReader> readers = {
      {"column method", kSettingColumnMethod, false, "[MethodChain]",
       "INSERT INTO [MethodChain] ([HookRemain]) VALUES ('abc')", "[HookRemain]",
       [](const CProjectFixture& fx, std::string* fault) {
         CMethodChainBlock block;
         block.StdSpace = 45;
         auto rs = AtFolder<CCtrlDBChainMethod>(fx.ProjectFolder());
         return !rs.LoadSettings(&block, fault) && block.StdSpace == 45;
       }},
      {"column method, the calculation's read", kSettingColumnMethod, false, "[MethodChain]",
       "INSERT INTO [MethodChain] ([StdSpace]) VALUES (40), ('abc')", "[StdSpace]",
       [](const CProjectFixture& fx, std::string* fault) {
         CMethodChainBlock block;
         block.StdSpace = 45;
         return !ReadChainMethod(fx.ProjectFolder(), nullptr, &block, fault) &&
                block == CMethodChainBlock{};
       }},
      {"footing method", kSettingFootingMethod, false, "[MethodBase]",
       "INSERT INTO [MethodBase] ([ProcessType]) VALUES (X'00FF')", "[ProcessType]",
       [](const CProjectFixture& fx, std::string* fault) {
         CBaseMethodRecord block;
         block.UpperSpace = 60;
         auto rs = AtFolder<CCtrlDBBaseMethod>(fx.ProjectFolder());
         return !rs.LoadSettings(&block, fault) && block.UpperSpace == 60;
       }},
      {"wall method", kSettingWallMethod, false, "[MethodWall]",
       "INSERT INTO [MethodWall] ([VertEstIndex]) VALUES (1), (2.5)", "[VertEstIndex]",
       [](const CProjectFixture& fx, std::string* fault) {
         CMethodWallBlock block{};
         block[kWallInnerSpace] = 30;
         return !ReadWallMethod(fx.ProjectFolder(), nullptr, &block, fault) &&
                block[kWallInnerSpace] == 30 && block[kWallVertEstIndex] == 0;
       }},
      {"slab method", kSettingSlabMethod, false, "[MethodSlab]",
       "INSERT INTO [MethodSlab] ([AnchorD]) VALUES ('abc')", "[AnchorD]",
       [](const CProjectFixture& fx, std::string* fault) {
         CMethodSlabBlock block{};
         block[kSlabAnchorD] = 35;
         return !ReadSlabMethod(fx.ProjectFolder(), nullptr, &block, fault) &&
                block[kSlabAnchorD] == 35;
       }},
      {"extra-thickness rules", kSettingGirderAddRules, false, "[MethodGirderAddition]",
       "INSERT INTO [MethodGirderAddition] ([PartIdx], [MainSize]) VALUES (0, 22), (1, 'abc')",
       "[MainSize]",
       [](const CProjectFixture& fx, std::string* fault) {
         CGirderAddRuleTable defaults;
         defaults.fill(DefaultGirderAddRule());
         return LoadGirderAddRules(fx.ProjectFolder(), fault) == defaults;
       }},
      {"person in charge", kSettingChargeName, false, "[ChargeName]",
       "DELETE FROM [ChargeName]; INSERT INTO [ChargeName] VALUES (X'FF00')", "[ChargeName]",
       [](const CProjectFixture& fx, std::string* fault) {
         return AtFolder<CCtrlDBChargeName>(fx.ProjectFolder()).GetChargeName(fault).empty();
       }},
      {"tag colours", kSettingTagColors, false, "[PrintMarkRGB]",
       "DELETE FROM [PrintMarkRGB]; INSERT INTO [PrintMarkRGB] ([SizeIndex00]) VALUES ('abc')",
       "[SizeIndex00]",
       [](const CProjectFixture& fx, std::string* fault) {
         CTagColorSet colors{};
         auto rs = AtFolder<CCtrlDBProcPRColor>(fx.ProjectFolder());
         // An empty table gives every entry 0: read, not a fault.
         const bool read = rs.LoadColors(&colors, fault);
         return colors == CTagColorSet{} && read == fault->empty();
       }},
      {"tag print setting", kSettingTagPrint, true, "[PrintMarkDetail]",
       "DELETE FROM [PrintMarkDetail]; INSERT INTO [PrintMarkDetail] ([Type]) VALUES ('abc')",
       "[Type]",
       [](const CProjectFixture& fx, std::string* fault) {
         CTagPrintSetting setting{12, 3, 4, 1};
         auto rs = AtFolder<CCtrlDBPrintSetting>(fx.ProgramFolder());
         return !rs.LoadSettings(&setting, fault) && setting == CTagPrintSetting{12, 3, 4, 1};
       }},
      {"print font", kSettingPrintFont, true, "[FontInfoA]",
       "DELETE FROM [FontInfoA]; INSERT INTO [FontInfoA] ([lfHeight]) VALUES ('abc')",
       "[lfHeight]",
       [](const CProjectFixture& fx, std::string* fault) {
         return LoadPrintFont(fx.ProgramFolder(), fault) == DefaultPrintFont();
       }},
      {"grade names", kSettingGrades, true, "[Matrial]",
       "UPDATE [Matrial] SET [MatrialName] = X'FF00' WHERE rowid = 3", "[MatrialName]",
       [](const CProjectFixture& fx, std::string* fault) {
         return LoadGradeNames(fx.ProgramFolder(), fault).empty();
       }},
      {"stock choices", kSettingStockLengths, true, "[StockMaster]",
       "UPDATE [StockMaster] SET [Length] = 'abc' WHERE rowid = 2", "[Length]",
       [](const CProjectFixture& fx, std::string* fault) {
         return LoadStockChoices(fx.ProgramFolder(), fault).Lengths.empty();
       }},
  };
  return readers;
}

// How a table cannot be read, and what the fault must say of it.
enum class EFault { DamagedValue, DroppedTable, Lock };

// One fixture whose two databases are put back as they were made before each case.
class SettingReaders : public ::testing::Test {
 protected:
  void Reset() { made.Reset(); }
  CProjectFixture fx;
  dbtest::CMadeDatabases made{{fx.ControlDb(), fx.ProjectDb()}};
};

TEST_F(SettingReaders, AFailedReadIsToldAndNoRowIsNot) {
  const std::pair<EFault, const char*> faults[] = {{EFault::DamagedValue, "a damaged value"},
                                                   {EFault::DroppedTable, "a dropped table"},
                                                   {EFault::Lock, "another program's lock"}};
  for (const CReader& r : Readers()) {
    for (const auto& [kind, name] : faults) {
      SCOPED_TRACE(std::string(r.name) + ", " + name);
      Reset();
      const std::string path = r.control ? fx.ControlDb() : fx.ProjectDb();
      // Held open once the project's table check has run, which then adds no dropped table back.
      auto db = CDbConnection::Get(path);
      AtFolder<CCtrlDBChainMethod>(fx.ProjectFolder()).Connection();
      std::vector<std::string> says;  // parts of the fault besides its head
      sqlite3* other = nullptr;
      switch (kind) {
        case EFault::DamagedValue:
          db->Exec(r.damage);
          dbtest::FillEveryTableAsWritten(*db);
          says = {rbdb::TableOfFileWords(path, r.table) + "（行番号 ",
                  "の列 " + std::string(r.column) + " の値が壊れています",
                  r.control ? kAdviceRestoreControl : kAdviceRestoreProject};
          break;
        case EFault::DroppedTable:
          db->Exec(std::string("DROP TABLE ") + r.table);
          says = {rbtext::Format(kReasonMissingTable, r.table),
                  r.control ? kAdviceRestoreControl : kAdviceRestoreProject};
          break;
        case EFault::Lock:
          db->SetBusyTimeout(50);
          ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
          ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
          says = {kReasonBusy, kAdviceBusy};
          break;
      }
      std::string fault;
      EXPECT_TRUE(r.readsDefaults(fx, &fault));
      if (other) {
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        db->SetBusyTimeout(CDbConnection::kBusyTimeoutMs);
      }
      EXPECT_EQ(fault.rfind(dbtest::UnreadableHead(r.setting, path), 0), 0u) << fault;
      EXPECT_EQ(fault.find(path, 1), fault.find(path)) << "the file is named once: " << fault;
      for (const std::string& part : says) EXPECT_NE(fault.find(part), std::string::npos) << fault;
    }
    SCOPED_TRACE(std::string(r.name) + ", no row");
    Reset();
    CDbConnection::Get(r.control ? fx.ControlDb() : fx.ProjectDb())
        ->Exec(std::string("DELETE FROM ") + r.table);
    std::string fault;
    EXPECT_TRUE(r.readsDefaults(fx, &fault));
    EXPECT_EQ(fault, "");
  }
}

}  // namespace
