// The slab batch over a project: a slab with its section is saved with its "計算終了" row; a
// mark without a section logs "断面登録不良[n]mark", a slab without a line (also one whose bars
// cannot be split) "明細生成不良[n]mark" with nothing saved; the calculation range chooses, the
// classification gives the log rows and lines its member kind, the numbering continues after
// rows other programs added; settings without a row and registrations that cannot be read are
// reported, never calculated from zeros; a line the fabrication book moves to another slab is
// that slab's.
#include <gtest/gtest.h>

#include "common/db/testing/filledcolumns.h"
#include "common/rebar/memberlines.h"
#include "fabbook/fabbooklines.h"
#include "members/common/memberreglist.h"
#include "members/common/testing/memberbatchtest.h"
#include "members/slab/slabbatch.h"
#include "members/slab/tests/slabproject.h"

namespace {
using namespace membertest;
using namespace slabtest;

class SlabBatchTest : public CMemberBatchTest<CSlabApp, RunSlabBatch> {
 protected:
  void SetUp() override {
    WriteSlabProject(fx.ProjectFolder(), fx.ProgramFolder());
    AddEarlierLine();
    LoadApp();
  }
};

TEST_F(SlabBatchTest, EachSlabIsSavedOrLogged) {
  const CMemberBatchResult r = RunSlabBatch(app, true);
  EXPECT_TRUE(r.MembersRead);
  EXPECT_EQ(r.Calculated, 1);
  EXPECT_EQ(r.PassedOver, 1);
  EXPECT_EQ(r.WithoutLines, 2);
  const std::vector<LogRow> want = {
      {2002, 3002, 1000, 2, 1009, "計算終了[1]"},
      {2002, 3002, 1002, 2, 1009, "断面登録不良[2]S'9"},
      {2002, 3002, 1002, 2, 1009, std::string("明細生成不良[3]S0") + kMemberNoLinesReason},
      {2002, 3002, 1002, 2, 1009, std::string("明細生成不良[4]SL") + kSlabNoLinesNotSplit},
  };
  EXPECT_EQ(Log(), want);
  const CProcDataArray saved = Saved("S1");
  ASSERT_FALSE(saved.empty());
  EXPECT_TRUE(Saved("SL").empty());
  // Numbered on from the earlier line, without a gap.
  const std::vector<std::int64_t> numbers = Numbers("S1");
  for (std::size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], 41 + std::int64_t(i));
  for (const CProcDataRecord& l : saved) {
    EXPECT_EQ(l.FloorIndex, 2);
    EXPECT_EQ(l.PartCode, 1009);
  }
}

TEST_F(SlabBatchTest, RangeAndClassification) {
  for (int n : {5, 10, 20, 21}) WriteSlabRegistration(fx.ProjectFolder(), SlabRegistration(n, "S1", 2));
  // A range from 2 to 4: only those are calculated and logged.
  app.m_Ext.RangeOn = 1;
  app.m_Ext.RangeFrom = 2;
  app.m_Ext.RangeTo = 4;
  EXPECT_EQ(RunSlabBatch(app, true).Calculated, 0);
  std::vector<LogRow> log = Log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(std::get<5>(log[0]), "断面登録不良[2]S'9");
  EXPECT_EQ(std::get<5>(log[2]), std::string("明細生成不良[4]SL") + kSlabNoLinesNotSplit);
  Project()->Exec("DELETE FROM [LogData]");

  // Numbers 10 to 20 classified as the third member kind; 21 keeps 1009.
  app.m_Ext.RangeFrom = 10;
  app.m_Ext.RangeTo = 21;
  app.m_Ext.ClassifyOn = 1;
  app.m_Ext.ClassFrom = 10;
  app.m_Ext.ClassTo = 20;
  app.m_Ext.ClassKind = 2;
  const std::int32_t kind = app.m_Parts[2].Code;
  ASSERT_NE(kind, 1009);
  EXPECT_EQ(RunSlabBatch(app, true).Calculated, 3);
  const std::vector<LogRow> want = {
      {2002, 3002, 1000, 2, kind, "計算終了[10]"},
      {2002, 3002, 1000, 2, kind, "計算終了[20]"},
      {2002, 3002, 1000, 2, 1009, "計算終了[21]"},
  };
  EXPECT_EQ(Log(), want);
  int classified = 0, plain = 0;
  for (const CProcDataRecord& l : Saved("S1")) (l.PartCode == kind ? classified : plain) += 1;
  EXPECT_GT(classified, 0);
  EXPECT_EQ(classified, 2 * plain);
}

// Two slabs of one batch take consecutive numbers after the table's largest; a row another
// program appends between two batches is never numbered over (the second batch's lines replace
// the first's after it).
TEST_F(SlabBatchTest, NumberingContinuesAfterRowsAddedBetweenSaves) {
  WriteSlabRegistration(fx.ProjectFolder(), SlabRegistration(5, "S2", 2));
  RunSlabBatch(app, true);
  const std::vector<std::int64_t> first = Numbers("S1"), second = Numbers("S2");
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(first.front(), 41);
  EXPECT_EQ(second.front(), first.back() + 1);
  Project()->Exec("INSERT INTO [ProcData] ([RcdNo], [Mark]) VALUES (?, 'OTHER')",
                  {std::int64_t{second.back() + 100}});
  dbtest::FillAsWritten<CCtrlDBProcData>(*Project());
  RunSlabBatch(app, true);
  const std::vector<std::int64_t> again = Numbers("S1");
  ASSERT_EQ(again.size(), first.size());
  EXPECT_EQ(again.front(), second.back() + 101);
}

// A project whose slab settings have no row: one log row names them, and no slab is calculated.
TEST_F(SlabBatchTest, SettingsWithoutARowAreLoggedOnceAndNothingIsCalculated) {
  Project()->Exec("DELETE FROM [MethodSlab]");
  app.m_EmptySettings = FindEmptySettings(fx.ProjectFolder(), app.NeededSettings());
  ASSERT_EQ(app.m_EmptySettings.size(), 1u);
  const CMemberBatchResult r = RunSlabBatch(app, true);
  EXPECT_EQ(r.Calculated, 0);
  const std::vector<LogRow> log = Log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), LogRow(2002, 3002, 1002, 0, 0,
                                EmptySettingsLogText({settingstables::kMethodSlab})));
  EXPECT_TRUE(Saved("S1").empty());
}

// "[SingleSlab]" that cannot be read: the run says so, and a batch run fails.
TEST_F(SlabBatchTest, UnreadableRegistrationsAreReported) {
  Project()->Exec("DROP TABLE [SingleSlab]");
  ui.QueueAnswer(rbui::Answer::Yes);
  const CMemberBatchResult r = RunSlabBatch(app, false);
  EXPECT_FALSE(r.MembersRead);
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_NE(ui.messages.back().text, kMsgBatchDone);
  EXPECT_NE(MemberBatchExitStatus(app.ProgramName(), RunSlabBatch(app, true)), 0);
}

TEST_F(SlabBatchTest, AsksAndTellsTheEnd) { ExpectAsksAndTellsTheEnd(); }

// Three slabs calculated; the last deleted, by the list's 削除 or (a project of the last
// version) with its records left; the list's 複写 gives its number to a copy of slab 2; the batch
// again: the deleted slab's lines all stay (no registration claims them), the copy and slab 2
// share their lines' key and have theirs once each.
TEST_F(SlabBatchTest, ADeletedSlabsLinesStayWhenItsNumberIsGivenAgain) {
  const struct {
    const char* name;
    bool byList;      // false: the row alone deleted, its records left
    bool slabsCopy;   // false: the copy of the other lists
  } cases[] = {{"list's delete, slab list's copy", true, true},
               {"list's delete, the other lists' copy", true, false},
               {"records left, slab list's copy", false, true},
               {"records left, the other lists' copy", false, false}};
  auto db = Project();
  auto lines = [&](const char* group) {
    return std::get<std::int64_t>(
        db->QueryValue("SELECT COUNT(*) FROM [ProcData] WHERE [Group] = ?", {std::string(group)}));
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      CTransaction tx(db);
      DeleteEveryLine(*db);
      db->Exec("DELETE FROM [SingleSlab]");
      tx.Commit();
    }
    const char* groups[] = {"X1-X2", "X2-X3", "X3-X4"};
    for (int n = 1; n <= 3; ++n) {
      CStructSlabRecord r = SlabRegistration(n, "S1", 2);
      r.GroupInfo = groups[n - 1];
      WriteSlabRegistration(fx.ProjectFolder(), r);
    }
    ASSERT_EQ(RunSlabBatch(app, true).Calculated, 3);
    const std::int64_t first = lines("X1-X2"), second = lines("X2-X3"), deleted = lines("X3-X4");
    ASSERT_GT(deleted, 0);
    ASSERT_EQ(ReadMemberRecords(*db, EMemberProgram::Slab).size(), 3u);

    if (c.byList)
      DeleteMemberRegistrations(EMemberList::Slab, fx.ProjectFolder(), {3});
    else
      db->Exec("DELETE FROM [SingleSlab] WHERE [RcdNo] = 3");
    const CMemberCopyResult copy =
        c.slabsCopy
            ? CopySlabRegistrations(fx.ProjectFolder(), {2}, CCopyTarget{kCopyToSameFloor, 0, 0})
            : CopyMemberRegistrations(EMemberList::Slab, fx.ProjectFolder(), {2});
    ASSERT_EQ(copy.Created, std::vector<std::int32_t>{3});
    ASSERT_EQ(RunSlabBatch(app, true).Calculated, 3);
    EXPECT_EQ(lines("X3-X4"), deleted) << "the deleted slab's lines";
    EXPECT_EQ(lines("X1-X2"), first);
    EXPECT_EQ(lines("X2-X3"), 2 * second) << "slab 2's and its copy's";
    ASSERT_EQ(RunSlabBatch(app, true).Calculated, 3);
    EXPECT_EQ(lines("X3-X4"), deleted);
    EXPECT_EQ(lines("X2-X3"), 2 * second);
  }
}

// The fabrication book books one of S1's lines under S2 and another as 雑 (1013): each slab's
// recalculation replaces its own lines alone, so S1's leaves the moved line to S2, S2's replaces
// it with its own, and neither takes the 雑 line; the calculation run's emptying by program
// leaves it too.
TEST_F(SlabBatchTest, LinesTheBookMovesBelongWhereTheyWereMoved) {
  WriteSlabRegistration(fx.ProjectFolder(), SlabRegistration(5, "S2", 2));
  RunSlabBatch(app, true);
  const std::size_t s1 = Saved("S1").size(), s2 = Saved("S2").size();
  ASSERT_GE(s1, 2u);
  ASSERT_GT(s2, 0u);
  // S1's first two lines as the book lists them, under their numbers.
  CProcDataArray listed;
  {
    CCtrlDBProcData rs;
    rs.m_strFolder = fx.ProjectFolder();
    rs.SetFilter("[Mark] = 'S1'");
    rs.m_strSort = "[RcdNo]";
    rs.ScanRows([&] {
      CProcDataRecord l;
      GetProcDataRow(rs, l);
      if (listed.size() < 2) listed.push_back(l);
    });
  }
  ASSERT_EQ(listed.size(), 2u);
  CProcDataRecord moved = listed[0], misc = listed[1];
  moved.Mark = "S2";
  misc.PartCode = 1013;
  std::int32_t base = 0;
  ASSERT_EQ(SaveFabLine(fx.ProjectFolder(), moved, listed[0], base), EFabWrite::Done);
  ASSERT_EQ(SaveFabLine(fx.ProjectFolder(), misc, listed[1], base), EFabWrite::Done);
  auto miscLines = [&] {
    return std::get<std::int64_t>(
        Project()->QueryValue("SELECT COUNT(*) FROM [ProcData] WHERE [PartCode] = 1013"));
  };

  app.m_Ext.RangeOn = 1;
  app.m_Ext.RangeFrom = app.m_Ext.RangeTo = 1;
  ASSERT_EQ(RunSlabBatch(app, true).Calculated, 1);
  EXPECT_EQ(Saved("S1").size(), s1 + 1) << "S1's lines, and the 雑 line";
  EXPECT_EQ(Saved("S2").size(), s2 + 1) << "S2's lines, and the line moved to it";
  app.m_Ext.RangeFrom = app.m_Ext.RangeTo = 5;
  ASSERT_EQ(RunSlabBatch(app, true).Calculated, 1);
  EXPECT_EQ(Saved("S2").size(), s2);
  app.m_Ext.RangeOn = 0;
  RunSlabBatch(app, true);
  EXPECT_EQ(Saved("S1").size(), s1 + 1);
  EXPECT_EQ(Saved("S2").size(), s2);
  EXPECT_EQ(miscLines(), 1);

  {
    CTransaction tx(Project());
    DeleteProgramLines(*Project(), {EMemberProgram::Slab});
    tx.Commit();
  }
  EXPECT_EQ(miscLines(), 1);
  EXPECT_EQ(Saved("S1").size(), 1u);
  EXPECT_TRUE(Saved("S2").empty());
}

}  // namespace
