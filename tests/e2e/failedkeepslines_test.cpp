// A member whose batch fails keeps its lines and its record, whatever part of it is damaged, and
// another registration of the same key (group, marks, floor) is replaced as usual. Each member
// program's batch form ("X.EXE 1") runs as a process on a small project of its kind with a second
// registration of one member's key; after the first run one value of that registration is
// spoiled (a column its key is read from, or another of its values), and the second run must
// leave the spoiled member's lines and record as they were and replace the other's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/db/database.h"
#include "common/db/girderregistration.h"
#include "common/db/memberkinds.h"
#include "common/db/procdata.h"
#include "common/db/walltables.h"
#include "members/common/testing/memberprocesstest.h"
#include "tests/e2e/batchforms.h"

namespace {

struct CFailedCase {
  const char* name;
  const char* exe;  // the batch form (`e2etest::BatchForms`)
  EMemberProgram program;
  int other;   // the registration whose key `failed` shares
  int failed;  // written by `share`, spoiled by `spoil` after the first run
  std::function<void(const std::string& project)> share;
  std::string spoil;
  std::string told;  // a part of the run log's text, where the case shows how it is told
};

const e2etest::CBatchForm& FormOf(const std::string& exe) {
  for (const e2etest::CBatchForm& form : e2etest::BatchForms())
    if (exe == form.exe) return form;
  throw std::invalid_argument(exe);
}

// The first and last numbers of a record.
using CNumbers = std::pair<std::int64_t, std::int64_t>;

// The records of one member's saves, in the order they were made.
std::vector<CNumbers> RecordsOf(CDbConnection& db, EMemberProgram program, int member) {
  std::vector<CNumbers> records;
  auto& st = db.Prepare(
      "SELECT [FirstRcdNo], [LastRcdNo] FROM [ProcDataOwner] WHERE [Program] = ? AND "
      "[Member] = ? ORDER BY rowid");
  CStatementReset reset(st);
  st.BindInt(1, static_cast<int>(program));
  st.BindInt(2, member);
  while (st.Step()) records.emplace_back(st.ColumnInt(0), st.ColumnInt(1));
  return records;
}

// The lines those records name, each as `ProcDataRowText` gives it, its number first.
std::vector<std::string> LinesOf(const std::string& projectFolder,
                                 const std::vector<CNumbers>& records) {
  std::vector<std::string> lines;
  for (const auto& [first, last] : records) {
    CCtrlDBProcData rs;
    rs.m_strFolder = projectFolder;
    rs.SetFilter("[RcdNo] BETWEEN ? AND ?", {first, last});
    rs.m_strSort = "[RcdNo]";
    rs.ScanRows([&] { lines.push_back(membertest::ProcDataRowText(rs)); });
  }
  return lines;
}

// The same lines without their numbers, sorted.
std::vector<std::string> Unnumbered(std::vector<std::string> lines) {
  for (std::string& line : lines) line.erase(0, line.find(' ') + 1);
  std::sort(lines.begin(), lines.end());
  return lines;
}

int LineCount(CDbConnection& db) {
  auto& st = db.Prepare("SELECT COUNT(*) FROM [ProcData]");
  CStatementReset reset(st);
  st.Step();
  return static_cast<int>(st.ColumnInt(0));
}

CGirderRegistration SharedGirderRun() {
  // Run 1 of the girder project under number 5.
  return girdertest::MakeRegistration(5, "R1", 2, 2, 2, {"G1"});
}

const std::vector<CFailedCase>& Cases() {
  auto footing = [](const std::string& p) {
    footingtest::WriteRegistration(p, footingtest::Registration(4, "F1", 2));
  };
  auto girder = [](const std::string& p) { SaveGirderRun(p, SharedGirderRun()); };
  static const std::vector<CFailedCase> cases = {
      {"footing floor as text", "FootingLayout.EXE", EMemberProgram::Footing, 1, 4, footing,
       "UPDATE [SingleBase] SET [Floor] = 'abc' WHERE [RcdNo] = 4"},
      {"footing group as a blob", "FootingLayout.EXE", EMemberProgram::Footing, 1, 4, footing,
       "UPDATE [SingleBase] SET [BaseInfo] = x'01' WHERE [RcdNo] = 4"},
      // NULL where every writer stores a number is damage, never floor 0 nor a multiple of 0.
      {"footing floor NULL", "FootingLayout.EXE", EMemberProgram::Footing, 1, 4, footing,
       "UPDATE [SingleBase] SET [Floor] = NULL WHERE [RcdNo] = 4", "列 [Floor] の値が壊れています"},
      {"footing multiple NULL", "FootingLayout.EXE", EMemberProgram::Footing, 1, 4, footing,
       "UPDATE [SingleBase] SET [Multiple] = NULL WHERE [RcdNo] = 4",
       "列 [Multiple] の値が壊れています"},
      // Not damaged: a multiple the batch refuses fails the member all the same.
      {"footing multiple -3", "FootingLayout.EXE", EMemberProgram::Footing, 1, 4, footing,
       "UPDATE [SingleBase] SET [Multiple] = -3 WHERE [RcdNo] = 4"},
      {"pedestal floor as text", "PierLayout.EXE", EMemberProgram::Pedestal, 1, 4,
       [](const std::string& p) {
         piertest::WriteRegistration(p, piertest::Registration(4, "P1", 2));
       },
       "UPDATE [SingleBaseChain] SET [Floor] = 'abc' WHERE [RcdNo] = 4"},
      // NULL where every writer stores a number is damage, never a height of 0.
      {"pedestal height NULL", "PierLayout.EXE", EMemberProgram::Pedestal, 1, 4,
       [](const std::string& p) {
         piertest::WriteRegistration(p, piertest::Registration(4, "P1", 2));
       },
       "UPDATE [SingleBaseChain] SET [Height] = NULL WHERE [RcdNo] = 4",
       "列 [Height] の値が壊れています"},
      {"column entry mark as a blob", "ColumnLayout.EXE", EMemberProgram::Column, 1, 2,
       [](const std::string& p) { coltest::WriteThreeFloorProject(p, 2, 0, false); },
       "UPDATE [SingleChainChain] SET [ChainMark] = x'01' WHERE rowid = "
       "(SELECT MIN(rowid) FROM [SingleChainChain] WHERE [RcdNo] = 2)"},
      {"column group as a blob", "ColumnLayout.EXE", EMemberProgram::Column, 1, 2,
       [](const std::string& p) { coltest::WriteThreeFloorProject(p, 2, 0, false); },
       "UPDATE [SingleChain] SET [HeadGroupInfo] = x'01' WHERE [RcdNo] = 2"},
      {"girder multiple as text", "BeamLayout.EXE", EMemberProgram::Girder, 1, 5, girder,
       "UPDATE [SingleGirder] SET [Multiple] = 'zz' WHERE [RcdNo] = 5"},
      {"girder span length as text", "BeamLayout.EXE", EMemberProgram::Girder, 1, 5, girder,
       "UPDATE [SingleGirderGirder] SET [SpanLength] = 'x' WHERE [RcdNo] = 5"},
      {"girder column end as a blob", "BeamLayout.EXE", EMemberProgram::Girder, 1, 5, girder,
       "UPDATE [SingleGirderChain] SET [CposL] = x'01' WHERE [m_RcdNo] = 5"},
      {"girder span mark as a blob", "BeamLayout.EXE", EMemberProgram::Girder, 1, 5, girder,
       "UPDATE [SingleGirderGirder] SET [GirderMark] = x'01' WHERE [RcdNo] = 5"},
      {"girder floor as text", "BeamLayout.EXE", EMemberProgram::Girder, 1, 5, girder,
       "UPDATE [SingleGirder] SET [Floor] = 'abc' WHERE [RcdNo] = 5"},
      {"slab floor as text", "DeckLayout.EXE", EMemberProgram::Slab, 1, 5,
       [](const std::string& p) {
         slabtest::WriteSlabRegistration(p, slabtest::SlabRegistration(5, "S1", 2));
       },
       "UPDATE [SingleSlab] SET [Floor] = 'abc' WHERE [RcdNo] = 5"},
      {"slab floor NULL", "DeckLayout.EXE", EMemberProgram::Slab, 1, 5,
       [](const std::string& p) {
         slabtest::WriteSlabRegistration(p, slabtest::SlabRegistration(5, "S1", 2));
       },
       "UPDATE [SingleSlab] SET [Floor] = NULL WHERE [RcdNo] = 5", "列 [Floor] の値が壊れています"},
      {"wall height NULL", "PanelLayout.EXE", EMemberProgram::Wall, 1, 3,
       [](const std::string& p) {
         CSingleWallRecord w = walltest::WindowWall(3, 2);
         ASSERT_TRUE(SaveSingleWall(p, 3, &w));
       },
       "UPDATE [SingleWall] SET [Height] = NULL WHERE [RcdNo] = 3", "列 [Height] の値が壊れています"},
      {"wall end type as text", "PanelLayout.EXE", EMemberProgram::Wall, 1, 3,
       [](const std::string& p) {
         CSingleWallRecord w = walltest::WindowWall(3, 2);
         ASSERT_TRUE(SaveSingleWall(p, 3, &w));
       },
       "UPDATE [SingleWall] SET [UpperEstTypeIndex] = 'x' WHERE [RcdNo] = 3"},
  };
  return cases;
}

TEST(FailedMemberKeepsLines, WhileAnotherRegistrationOfItsKeyIsReplaced) {
  for (const CFailedCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const e2etest::CBatchForm& form = FormOf(c.exe);
    CProjectFixture fx;
    ASSERT_TRUE(e2etest::WriteBatchFormProject(form, fx));
    c.share(fx.ProjectFolder());
    const std::string project = fx.ProjectFolder();
    auto run = [&] {
      membertest::RunProgram(fx.ProgramFolder(), form.built, c.exe, {"1"});
    };
    ASSERT_NO_FATAL_FAILURE(run());
    auto db = CDbConnection::Get(fx.ProjectDb());
    const auto failedRecords = RecordsOf(*db, c.program, c.failed);
    const auto otherRecords = RecordsOf(*db, c.program, c.other);
    const std::vector<std::string> failedLines = LinesOf(project, failedRecords);
    const std::vector<std::string> otherLines = LinesOf(project, otherRecords);
    ASSERT_FALSE(failedLines.empty());
    ASSERT_FALSE(otherLines.empty());
    ASSERT_EQ(Unnumbered(failedLines), Unnumbered(otherLines)) << "the keys differ";
    const int lines = LineCount(*db);

    db->Exec(c.spoil);
    ASSERT_NO_FATAL_FAILURE(run());
    db = CDbConnection::Get(fx.ProjectDb());
    const std::string log = membertest::LogDataText(db);
    EXPECT_NE(log.find("計算失敗[" + std::to_string(c.failed) + "]"), std::string::npos) << log;
    EXPECT_NE(log.find(c.told), std::string::npos) << log;
    // The failed member's lines and record as they were.
    EXPECT_EQ(RecordsOf(*db, c.program, c.failed), failedRecords);
    EXPECT_EQ(LinesOf(project, failedRecords), failedLines);
    // The other's replaced: its earlier lines gone, the same lines under new numbers.
    const auto replaced = RecordsOf(*db, c.program, c.other);
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_GT(replaced.front().first, otherRecords.back().second);
    EXPECT_EQ(LinesOf(project, otherRecords), std::vector<std::string>{});
    EXPECT_EQ(Unnumbered(LinesOf(project, replaced)), Unnumbered(otherLines));
    EXPECT_EQ(LineCount(*db), lines);
    db.reset();
    CDbConnection::ReleaseAll();
  }
}

}  // namespace
