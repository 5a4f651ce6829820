// Member-kind choices stored by position: a search condition stored with its kinds' codes names
// the same kinds however the member-kind master grows, and a slot an older program changed since
// is read in the master as it is. Choices an older program stored by positions alone are read in
// the master they show they were saved under (the one before 廊下 and ベランダ, or the completed
// one), stored again with their codes once, and every such reading is told in the log; where
// nothing tells, they are read in the older master and the log asks the user to check.
#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "common/db/dbfault.h"
#include "common/db/kindchoice.h"
#include "common/db/schema.h"
#include "common/db/searchcondition.h"
#include "common/db/takeoffsettings.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/olderkinds.h"
#include "common/db/testing/nofault.h"

namespace {

constexpr std::int32_t kColumn = 1004, kThreadedColumn = 1904, kCorridor = 1302,
                       kGirderOnWalls = 1607;  // 桁梁
// The log row of 柱 read from its position (slot 3 of SaveAsAnOlderProgram's condition): the
// same kind in both masters.
const std::string kColumnRead = "1000 1004 検索条件の部位3「柱」：部位マスタの番号から読みました";

std::set<int> Range(int from, int to) {
  std::set<int> positions;
  for (int p = from; p <= to; ++p) positions.insert(p);
  return positions;
}

// The shipped master and the one an older installation held.
class KindOrderTest : public ::testing::Test {
 protected:
  KindOrderTest() : grown(dbtest::LoadedMaster(fx.ProgramFolder())) {
    dbtest::MakeOlderMaster(fx.ControlDb());
    older = dbtest::LoadedMaster(fx.ProgramFolder());
  }
  CProjectFixture fx;
  std::vector<CPartInfoEntry> grown, older;
};

TEST_F(KindOrderTest, TheOlderMasterLacksTheInsertedKindsAndEveryKindAboveThemMoves) {
  ASSERT_EQ(grown.size(), older.size() + InsertedMasterKinds().size());
  EXPECT_EQ(InsertedMasterKinds(), (std::vector<std::int32_t>{1301, 1302, 1303, 1304, 1305, 1306}));
  const CKindOrder order(grown);
  EXPECT_EQ(order.OlderSize(), static_cast<int>(older.size()));
  for (int p = 0; p < static_cast<int>(grown.size()); ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(order.CodeAt(p), grown[static_cast<size_t>(p)].Code);
    EXPECT_EQ(order.OlderCodeAt(p),
              p < order.OlderSize() ? older[static_cast<size_t>(p)].Code : -1);
    EXPECT_EQ(order.Moved(p), grown[static_cast<size_t>(p)].Code > 1014);
  }
  EXPECT_EQ(order.PositionOf(kGirderOnWalls), 21);
  EXPECT_EQ(order.OlderCodeAt(15), kGirderOnWalls);
  EXPECT_EQ(order.CodeAt(15), kCorridor);
  EXPECT_EQ(order.PositionOf(9999), -1);
  EXPECT_EQ(order.NameOf(kGirderOnWalls), "桁梁");
  // A master that was never completed reads every position as it stands.
  const CKindOrder notCompleted(older);
  for (int p = 0; p < 40; ++p) EXPECT_FALSE(notCompleted.Moved(p)) << p;
}

TEST_F(KindOrderTest, LabourRatesShowTheMasterOfTheirSaveByTheirPositions) {
  const CKindOrder order(grown);
  std::set<int> olderWithGarbage = Range(0, 27);
  olderWithGarbage.insert(99);
  const struct {
    const char* name;
    std::set<int> positions;
    ELegacyRead expected;
  } cases[] = {
      {"no rows", {}, ELegacyRead::AsStored},
      {"kinds below the inserted ones", {0, 3, 13}, ELegacyRead::AsStored},
      {"a whole table of the older master", Range(0, 27), ELegacyRead::Older},
      {"a whole table of a master older still", Range(0, 19), ELegacyRead::Older},
      {"a position no master names beside", olderWithGarbage, ELegacyRead::Older},
      {"a whole table of the completed master", Range(0, 33), ELegacyRead::AsStored},
      {"a position only the completed master has", {5, 15, 30}, ELegacyRead::AsStored},
      {"rows that are no save's whole table", {15, 20}, ELegacyRead::Undecided},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadLegacyRates(order, c.positions), c.expected);
  }
  EXPECT_EQ(ReadLegacyRates(CKindOrder(older), Range(0, 27)), ELegacyRead::AsStored);
}

// Labour rates read from their positions tell every kind so read, one log row each with the
// kind's code, and, where the two masters name different kinds at the position, the kind the
// other master names there ("なし" where it names none); a warning where nothing decided.
TEST_F(KindOrderTest, LabourRatesReadFromPositionsNameEachKind) {
  const CKindOrder order(grown);
  auto told = [&](ELegacyRead read, const std::set<int>& positions) {
    std::vector<std::string> rows;
    for (const CLogEntry& e : RatesReadingNotices(order, read, positions))
      rows.push_back(std::to_string(e.StatusCode) + " " + std::to_string(e.PartIndex) + " " +
                     e.Document);
    return rows;
  };
  const std::string girderOlder =
      "1000 1607 歩掛設定の部位「桁梁」：部位マスタに廊下・ベランダが加わる前の番号として読み替え"
      "ました。加わった後の番号なら「廊下」です。";
  const struct {
    const char* name;
    ELegacyRead read;
    std::set<int> positions;
    std::vector<std::string> rows;
  } cases[] = {
      {"kinds below the inserted ones",
       ELegacyRead::AsStored,
       {3},
       {"1000 1004 歩掛設定の部位「柱」：部位マスタの番号から読みました"}},
      {"the older master",
       ELegacyRead::Older,
       {3, 15},
       {"1000 1004 歩掛設定の部位「柱」：部位マスタの番号から読みました", girderOlder}},
      {"the completed master",
       ELegacyRead::AsStored,
       {15, 30},
       {"1000 1302 歩掛設定の部位「廊下」：部位マスタに廊下・ベランダが加わった後の番号として読み"
        "ました。加わる前の番号なら「桁梁」です。",
        "1000 " + std::to_string(order.CodeAt(30)) + " 歩掛設定の部位「" +
            order.NameOf(order.CodeAt(30)) +
            "」：部位マスタに廊下・ベランダが加わった後の番号として読みました。加わる前の番号なら"
            "「なし」です。"}},
      {"nothing decided",
       ELegacyRead::Undecided,
       {3, 15, 99},
       {"1000 1004 歩掛設定の部位「柱」：部位マスタの番号から読みました",
        "1001 1607 歩掛設定の部位「桁梁」：部位マスタに廊下・ベランダが加わる前の番号として読み"
        "ました。加わった後の保存なら「廊下」です。確認してください。"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(told(c.read, c.positions), c.rows);
  }
  // A whole table of the older master: each of its kinds.
  const std::vector<std::string> whole = told(ELegacyRead::Older, Range(0, 27));
  EXPECT_EQ(whole.size(), older.size());
  EXPECT_EQ(whole[15], girderOlder);
}

TEST_F(KindOrderTest, ASearchConditionShowsItsMasterByTheLinesItsInclusionsName) {
  const CKindOrder order(grown);
  const struct {
    const char* name;
    std::vector<CLegacySlot> slots;
    std::set<std::int32_t> lines;
    ELegacyRead expected;
  } cases[] = {
      {"kinds below the inserted ones", {{3, false}, {8, true}}, {kColumn}, ELegacyRead::AsStored},
      {"a position only the completed master has", {{15, false}, {30, false}}, {kGirderOnWalls},
       ELegacyRead::AsStored},
      {"lines of the older master's kind", {{15, false}}, {kGirderOnWalls}, ELegacyRead::Older},
      {"lines of the completed master's kind", {{15, false}}, {kCorridor}, ELegacyRead::AsStored},
      {"lines of both", {{15, false}}, {kGirderOnWalls, kCorridor}, ELegacyRead::Undecided},
      {"lines of neither", {{15, false}, {3, false}}, {kColumn}, ELegacyRead::Undecided},
      {"an exclusion tells nothing", {{15, true}}, {kGirderOnWalls}, ELegacyRead::Undecided},
      {"more inclusions name lines in the older master",
       {{15, false}, {19, false}},
       {kGirderOnWalls, kThreadedColumn},
       ELegacyRead::Older},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadLegacySelections(order, c.slots,
                                   [&](std::int32_t code) { return c.lines.count(code) > 0; }),
              c.expected);
  }
}

// A project whose condition is saved under the older master, then the master completed.
class StoredConditionTest : public KindOrderTest {
 protected:
  std::shared_ptr<CDbConnection> Project() { return CDbConnection::Get(fx.ProjectDb()); }

  void AddLines(std::initializer_list<std::int32_t> kinds) {
    for (const std::int32_t kind : kinds)
      Project()->Exec("INSERT INTO [ProcData] ([RcdNo], [PartCode], [FloorIndex]) VALUES (?, ?, 1)",
                      {std::int64_t{++m_lines}, std::int64_t{kind}});
  }

  // The condition as a program that stores no codes saves it under the older master: 桁梁 taken,
  // 柱 kept out.
  CSearchCondition SaveAsAnOlderProgram() {
    CSearchCondition c;
    InitSearchCondition(&c);
    c.PartCode[0] = kGirderOnWalls;
    c.PartCode[2] = kColumn;
    c.PartIndexEx[2] = 1;
    CCtrlDBSerachMode rs;
    rs.m_strFolder = fx.ProjectFolder();
    EXPECT_TRUE(rs.SaveCondition(&c, older));
    dbtest::ForgetKindCodes(fx.ProjectDb());
    EXPECT_TRUE(UpdateMemberKindMaster(fx.ProgramFolder()));
    EXPECT_EQ(dbtest::LoadedMaster(fx.ProgramFolder()), grown);
    return c;
  }

  CSearchModeParts Stored() {
    CCtrlDBSerachMode rs;
    rs.m_strFolder = fx.ProjectFolder();
    CSearchCondition ignored;
    EXPECT_TRUE(rs.LoadCondition(&ignored, grown, nullptr, dbtest::NoFault()));
    return rs.m_Parts;
  }

  // The log as "status code document".
  std::vector<std::string> Log() {
    std::vector<std::string> rows;
    CStatement& st = Project()->Prepare(
        "SELECT [Movement], [StatusCode], [PartIndex], [Document] FROM [LogData] ORDER BY [LogNo]");
    CStatementReset reset(st);
    while (st.Step()) {
      EXPECT_EQ(st.ColumnInt32(0), kLogMoveTakeOff);
      rows.push_back(std::to_string(st.ColumnInt32(1)) + " " + std::to_string(st.ColumnInt32(2)) +
                     " " + st.ColumnText(3));
    }
    return rows;
  }

 private:
  std::int64_t m_lines = 0;
};

TEST_F(StoredConditionTest, CodesNameTheirKindsHoweverTheMasterGrows) {
  CSearchCondition c;
  InitSearchCondition(&c);
  c.PartCode[0] = kGirderOnWalls;
  c.PartCode[1] = kThreadedColumn;
  c.PartIndexEx[1] = 1;
  c.PartCode[7] = 7777;  // a kind the master lacks stays chosen
  CCtrlDBSerachMode rs;
  rs.m_strFolder = fx.ProjectFolder();
  ASSERT_TRUE(rs.SaveCondition(&c, older));
  // Other programs read the positions in the master of the save.
  CSearchModeParts stored = Stored();
  EXPECT_EQ(stored.Index[0], 15);
  EXPECT_EQ(stored.Index[1], 19);
  EXPECT_EQ(stored.Index[7], -1);
  ASSERT_TRUE(UpdateMemberKindMaster(fx.ProgramFolder()));
  CSearchCondition loaded;
  ASSERT_TRUE(LoadProjectCondition(fx.ProjectFolder(), grown, &loaded, dbtest::NoFault()));
  EXPECT_EQ(loaded, c);
  EXPECT_TRUE(Log().empty());
  // Saved again, the positions are the completed master's.
  ASSERT_TRUE(rs.SaveCondition(&loaded, grown));
  stored = Stored();
  EXPECT_EQ(stored.Index[0], 21);
  EXPECT_EQ(stored.Index[1], 25);
}

TEST_F(StoredConditionTest, ASlotAnOlderProgramChangedSinceIsReadInTheMaster) {
  CSearchCondition c;
  InitSearchCondition(&c);
  c.PartCode[0] = kGirderOnWalls;
  c.PartCode[1] = kThreadedColumn;
  c.PartCode[2] = kCorridor;
  CCtrlDBSerachMode rs;
  rs.m_strFolder = fx.ProjectFolder();
  ASSERT_TRUE(rs.SaveCondition(&c, grown));
  // An older program of the same installation chooses 柱 in slot 0 and clears slot 2.
  Project()->Exec("UPDATE [SearchMode] SET [PartIndex0] = 3, [PartIndex2] = -1");
  CSearchCondition loaded;
  CChoiceReading read;
  ASSERT_TRUE(rs.LoadCondition(&loaded, grown, &read, dbtest::NoFault()));
  EXPECT_EQ(loaded.PartCode[0], kColumn);
  EXPECT_EQ(loaded.PartCode[1], kThreadedColumn);
  EXPECT_EQ(loaded.PartCode[2], -1);
  EXPECT_TRUE(read.FromPositions);
  // The slot read from its position is told; the cleared one names no kind.
  ASSERT_EQ(read.Notices.size(), 1u);
  EXPECT_EQ(read.Notices[0].StatusCode, kLogStatusNormal);
  EXPECT_EQ(read.Notices[0].PartIndex, kColumn);
  EXPECT_EQ(read.Notices[0].Document, "検索条件の部位1「柱」：部位マスタの番号から読みました");
}

TEST_F(StoredConditionTest, ARowSavedUnderTheOlderMasterIsReadAsSavedStoredOnceAndTold) {
  AddLines({kGirderOnWalls, kGirderOnWalls, kColumn});
  const CSearchCondition saved = SaveAsAnOlderProgram();
  CSearchCondition loaded;
  ASSERT_TRUE(LoadProjectCondition(fx.ProjectFolder(), grown, &loaded, dbtest::NoFault()));
  EXPECT_EQ(loaded, saved);
  // Every slot read from its position is told; the lines decided 桁梁: a warning.
  EXPECT_EQ(Log(), (std::vector<std::string>{
                       "1001 1607 検索条件の部位1「桁梁」：部位マスタに廊下・ベランダが加わる前の"
                       "番号として読み替えました。加わった後の番号なら「廊下」です。",
                       kColumnRead}));
  // Stored again with the codes and the completed master's positions.
  const CSearchModeParts stored = Stored();
  EXPECT_EQ(stored.Code[0], kGirderOnWalls);
  EXPECT_EQ(stored.Index[0], 21);
  EXPECT_EQ(stored.Code[2], kColumn);
  EXPECT_EQ(stored.Index[2], 3);
  EXPECT_EQ(stored.Code[1], -1);
  // Read once: the next program reads the codes and tells nothing.
  ASSERT_TRUE(LoadProjectCondition(fx.ProjectFolder(), grown, &loaded, dbtest::NoFault()));
  EXPECT_EQ(loaded, saved);
  EXPECT_EQ(Log().size(), 2u);
}

// The lines hold only the kind the completed master names at the position: read so, and told
// as a warning with the other reading.
TEST_F(StoredConditionTest, ARowTheLinesReadInTheCompletedMasterIsToldAsAWarning) {
  AddLines({kCorridor});
  SaveAsAnOlderProgram();
  CSearchCondition loaded;
  ASSERT_TRUE(LoadProjectCondition(fx.ProjectFolder(), grown, &loaded, dbtest::NoFault()));
  EXPECT_EQ(loaded.PartCode[0], kCorridor);
  EXPECT_EQ(Log(), (std::vector<std::string>{
                       "1001 1302 検索条件の部位1「廊下」：部位マスタに廊下・ベランダが加わった後"
                       "の番号として読みました。加わる前の番号なら「桁梁」です。",
                       kColumnRead}));
}

TEST_F(StoredConditionTest, ARowNothingTellsIsReadInTheOlderMasterAndTheLogAsksToCheck) {
  AddLines({kGirderOnWalls, kCorridor});
  const CSearchCondition saved = SaveAsAnOlderProgram();
  CSearchCondition loaded;
  ASSERT_TRUE(LoadProjectCondition(fx.ProjectFolder(), grown, &loaded, dbtest::NoFault()));
  EXPECT_EQ(loaded, saved);
  EXPECT_EQ(Log(), (std::vector<std::string>{
                       "1001 1607 検索条件の部位1「桁梁」：部位マスタに廊下・ベランダが加わる前の"
                       "番号として読みました。加わった後の保存なら「廊下」です。確認してください。",
                       kColumnRead}));
}

// A project no version keeping line records opened (it lacks "[ProcDataOwner]" when this
// version first completes its tables) was never opened after the master was completed: its
// condition counts in the older master, whatever lines it holds.
TEST_F(StoredConditionTest, AProjectNoVersionWithLineRecordsOpenedIsReadInTheOlderMaster) {
  AddLines({kGirderOnWalls, kCorridor});
  const CSearchCondition saved = SaveAsAnOlderProgram();
  auto project = Project();
  project->Exec("DROP TABLE [ProcDataOwner]");
  for (const char* column : {"PartCode", "PartCodeIndex"})
    for (int n = 0; n < kSearchPartSlots; ++n)
      project->Exec("ALTER TABLE [SearchMode] DROP COLUMN [" + std::string(column) +
                    std::to_string(n) + "]");
  project->Exec("ALTER TABLE [SearchMode] DROP COLUMN [PartIndexOlder]");
  ASSERT_TRUE(AddMissingProjectTables(project));
  CSearchCondition loaded;
  ASSERT_TRUE(LoadProjectCondition(fx.ProjectFolder(), grown, &loaded, dbtest::NoFault()));
  EXPECT_EQ(loaded, saved);
  // Decided by the project, not by the lines: normal.
  EXPECT_EQ(Log(), (std::vector<std::string>{
                       "1000 1607 検索条件の部位1「桁梁」：部位マスタに廊下・ベランダが加わる前の"
                       "番号として読み替えました。加わった後の番号なら「廊下」です。",
                       kColumnRead}));
}

TEST_F(StoredConditionTest, AProjectThatCannotBeWrittenIsReadTheSameAndKeptAsItIs) {
  AddLines({kGirderOnWalls});
  const CSearchCondition saved = SaveAsAnOlderProgram();
  Project()->Exec("PRAGMA query_only = ON");
  CSearchCondition loaded;
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(LoadProjectCondition(fx.ProjectFolder(), grown, &loaded, dbtest::NoFault()));
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(loaded, saved);
  Project()->Exec("PRAGMA query_only = OFF");
  EXPECT_EQ(Stored().Code[0], 0);
  EXPECT_TRUE(Log().empty());
  // Told where it could not be logged.
  EXPECT_NE(told.find("検索条件の部位1「桁梁」：部位マスタに廊下・ベランダが加わる前の番号として読み"
                      "替えました"),
            std::string::npos)
      << told;
}

// A stored row that cannot be read is told, naming the file and why; the condition is left as
// it was, never taken for the defaults in silence.
TEST_F(StoredConditionTest, ARowThatCannotBeReadIsToldAndTheConditionLeftAlone) {
  CSearchCondition c;
  InitSearchCondition(&c);
  c.PartCode[0] = kColumn;
  CCtrlDBSerachMode rs;
  rs.m_strFolder = fx.ProjectFolder();
  ASSERT_TRUE(rs.SaveCondition(&c, grown));
  // A column the class declares, gone from a project whose tables were found complete.
  Project()->Exec("ALTER TABLE [SearchMode] DROP COLUMN [EndRcdNo]");
  CSearchCondition loaded;
  InitSearchCondition(&loaded);
  loaded.StartRcdNo = 42;
  const CSearchCondition before = loaded;
  std::string fault;
  EXPECT_FALSE(LoadProjectCondition(fx.ProjectFolder(), grown, &loaded, &fault));
  EXPECT_EQ(loaded, before);
  EXPECT_EQ(fault.rfind("検索条件を読めません。\n" + fx.ProjectDb(), 0), 0u) << fault;
  // No row is no fault: the defaults are the project's condition then.
  Project()->Exec("ALTER TABLE [SearchMode] ADD COLUMN [EndRcdNo] INTEGER");
  Project()->Exec("DELETE FROM [SearchMode]");
  fault.clear();
  EXPECT_FALSE(LoadProjectCondition(fx.ProjectFolder(), grown, &loaded, &fault));
  EXPECT_EQ(fault, "");
}

// A row stored without codes whose reading the lines decide: lines that cannot be read are
// told as the row's fault, never taken for "no lines" and stored over the row so.
TEST_F(StoredConditionTest, ARowWhoseLinesCannotBeReadIsToldAndNotStoredOver) {
  AddLines({kGirderOnWalls, kGirderOnWalls, kColumn});
  SaveAsAnOlderProgram();
  const CSearchModeParts before = Stored();
  ASSERT_EQ(before.Code[0], 0);
  // The lines' table lost a column its check reads.
  Project()->Exec("ALTER TABLE [ProcData] RENAME COLUMN [PartCode] TO [PartCodeGone]");
  CSearchCondition loaded;
  InitSearchCondition(&loaded);
  const CSearchCondition untouched = loaded;
  std::string fault;
  EXPECT_FALSE(LoadProjectCondition(fx.ProjectFolder(), grown, &loaded, &fault));
  EXPECT_EQ(loaded, untouched);
  EXPECT_EQ(fault.rfind("検索条件を読めません。\n" + fx.ProjectDb(), 0), 0u) << fault;
  EXPECT_NE(fault.find("[PartCode]"), std::string::npos) << fault;
  EXPECT_NE(fault.find(kAdviceRestoreProject), std::string::npos) << fault;
  Project()->Exec("ALTER TABLE [ProcData] RENAME COLUMN [PartCodeGone] TO [PartCode]");
  const CSearchModeParts after = Stored();
  for (int n = 0; n < kSearchPartSlots; ++n) {
    EXPECT_EQ(after.Index[n], before.Index[n]) << n;
    EXPECT_EQ(after.Code[n], before.Code[n]) << n;
  }
  EXPECT_TRUE(Log().empty());
}

}  // namespace
