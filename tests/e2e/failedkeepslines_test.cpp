// A member whose batch fails keeps its lines and its record, whatever part of it is damaged, and
// another registration of the same key (group, marks, floor) is replaced as usual. Each member
// program's batch form ("X.EXE 1") runs as a process on a small project of its kind with a second
// registration of one member's key; after the first run one value of that registration is
// spoiled (a column its key is read from, or another of its values), and the second run must
// leave the spoiled member's lines and record as they were and replace the other's. Where no
// record names the lines (a project older than its records, lines a transfer carried), the failed
// member keeps them all the same, the other registration of its key keeps its own with them, and
// a run after the repair replaces them once; where only the other's lines are unrecorded, a
// failed member whose key cannot be read keeps what its record names and the other is replaced.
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
#include "members/common/memberbatch.h"
#include "members/common/testing/memberprocesstest.h"
#include "tests/e2e/batchforms.h"

namespace {

struct CFailedCase {
  const char* name;
  const char* exe;  // the batch form (`e2etest::BatchForms`)
  EMemberProgram program;
  int other;   // the registration whose key `failed` shares
  int failed;  // written by `share`, spoiled after the first run
  std::function<void(const std::string& project)> share;
  // The spoiled value: `column` of `table` on the rows `where` names set to `value` (SQL).
  std::string table, column, where, value;
  std::string told;  // what the run log says of the failed member
  // Whether the spoiled value is one the member's key is made of: its key cannot be read.
  bool keyUnread;

  std::string Spoil() const {
    return "UPDATE " + table + " SET " + column + " = " + value + " WHERE " + where;
  }
  // The value as the first run left it, put back by Repair.
  CDbValue Stored(CDbConnection& db) const {
    return db.QueryValue("SELECT " + column + " FROM " + table + " WHERE " + where);
  }
  void Repair(CDbConnection& db, const CDbValue& stored) const {
    db.Exec("UPDATE " + table + " SET " + column + " = ? WHERE " + where, {stored});
  }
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
  auto pedestal = [](const std::string& p) {
    piertest::WriteRegistration(p, piertest::Registration(4, "P1", 2));
  };
  auto column = [](const std::string& p) { coltest::WriteThreeFloorProject(p, 2, 0, false); };
  static const std::vector<CFailedCase> cases = {
      {"footing floor as text", "FootingLayout.EXE", EMemberProgram::Footing, 1, 4, footing,
       "[SingleBase]", "[Floor]", "[RcdNo] = 4", "'abc'", "列 [Floor] の値が壊れています", true},
      {"footing group as a blob", "FootingLayout.EXE", EMemberProgram::Footing, 1, 4, footing,
       "[SingleBase]", "[BaseInfo]", "[RcdNo] = 4", "x'01'", "列 [BaseInfo] の値が壊れています",
        true},
       // NULL where every writer stores a number is damage, never floor 0 nor a multiple of 0.
       {"footing floor NULL", "FootingLayout.EXE", EMemberProgram::Footing, 1, 4, footing,
        "[SingleBase]", "[Floor]", "[RcdNo] = 4", "NULL", "列 [Floor] の値が壊れています", true},
       {"footing multiple NULL", "FootingLayout.EXE", EMemberProgram::Footing, 1, 4, footing,
        "[SingleBase]", "[Multiple]", "[RcdNo] = 4", "NULL", "列 [Multiple] の値が壊れています",
        false},
      // Not damaged: a multiple the batch refuses fails the member all the same.
      {"footing multiple -3", "FootingLayout.EXE", EMemberProgram::Footing, 1, 4, footing,
       "[SingleBase]", "[Multiple]", "[RcdNo] = 4", "-3", "倍数", false},
      {"pedestal floor as text", "PierLayout.EXE", EMemberProgram::Pedestal, 1, 4, pedestal,
       "[SingleBaseChain]", "[Floor]", "[RcdNo] = 4", "'abc'", "列 [Floor] の値が壊れています",
       true},
      // NULL where every writer stores a number is damage, never a height of 0.
      {"pedestal height NULL", "PierLayout.EXE", EMemberProgram::Pedestal, 1, 4, pedestal,
       "[SingleBaseChain]", "[Height]", "[RcdNo] = 4", "NULL", "列 [Height] の値が壊れています",
       false},
      {"column entry mark as a blob", "ColumnLayout.EXE", EMemberProgram::Column, 1, 2, column,
       "[SingleChainChain]", "[ChainMark]",
       "rowid = (SELECT MIN(rowid) FROM [SingleChainChain] WHERE [RcdNo] = 2)", "x'01'",
       "列 [ChainMark] の値が壊れています", true},
      {"column group as a blob", "ColumnLayout.EXE", EMemberProgram::Column, 1, 2, column,
       "[SingleChain]", "[HeadGroupInfo]", "[RcdNo] = 2", "x'01'",
       "列 [HeadGroupInfo] の値が壊れています", true},
      {"girder multiple as text", "BeamLayout.EXE", EMemberProgram::Girder, 1, 5, girder,
       "[SingleGirder]", "[Multiple]", "[RcdNo] = 5", "'zz'", "列 [Multiple] の値が壊れています",
       false},
      {"girder span length as text", "BeamLayout.EXE", EMemberProgram::Girder, 1, 5, girder,
       "[SingleGirderGirder]", "[SpanLength]", "[RcdNo] = 5", "'x'",
       "列 [SpanLength] の値が壊れています", false},
      {"girder column end as a blob", "BeamLayout.EXE", EMemberProgram::Girder, 1, 5, girder,
       "[SingleGirderChain]", "[CposL]", "[m_RcdNo] = 5", "x'01'",
       "列 [CposL] の値が壊れています", false},
      {"girder span mark as a blob", "BeamLayout.EXE", EMemberProgram::Girder, 1, 5, girder,
       "[SingleGirderGirder]", "[GirderMark]", "[RcdNo] = 5", "x'01'",
       "列 [GirderMark] の値が壊れています", true},
      {"girder floor as text", "BeamLayout.EXE", EMemberProgram::Girder, 1, 5, girder,
       "[SingleGirder]", "[Floor]", "[RcdNo] = 5", "'abc'", "列 [Floor] の値が壊れています", true},
      {"slab floor as text", "DeckLayout.EXE", EMemberProgram::Slab, 1, 5,
       [](const std::string& p) {
         slabtest::WriteSlabRegistration(p, slabtest::SlabRegistration(5, "S1", 2));
       },
       "[SingleSlab]", "[Floor]", "[RcdNo] = 5", "'abc'", "列 [Floor] の値が壊れています", true},
       {"slab floor NULL", "DeckLayout.EXE", EMemberProgram::Slab, 1, 5,
        [](const std::string& p) {
          slabtest::WriteSlabRegistration(p, slabtest::SlabRegistration(5, "S1", 2));
        },
        "[SingleSlab]", "[Floor]", "[RcdNo] = 5", "NULL", "列 [Floor] の値が壊れています", true},
       {"wall height NULL", "PanelLayout.EXE", EMemberProgram::Wall, 1, 3,
        [](const std::string& p) {
          CSingleWallRecord w = walltest::WindowWall(3, 2);
          ASSERT_TRUE(SaveSingleWall(p, 3, &w));
        },
        "[SingleWall]", "[Height]", "[RcdNo] = 3", "NULL", "列 [Height] の値が壊れています", false},
      {"wall end type as text", "PanelLayout.EXE", EMemberProgram::Wall, 1, 3,
       [](const std::string& p) {
         CSingleWallRecord w = walltest::WindowWall(3, 2);
         ASSERT_TRUE(SaveSingleWall(p, 3, &w));
       },
       "[SingleWall]", "[UpperEstTypeIndex]", "[RcdNo] = 3", "'x'",
       "列 [UpperEstTypeIndex] の値が壊れています", true},
  };
  return cases;
}

// The first line of the run log naming `what` ("計算失敗[4]"); empty when none does.
std::string LogLine(const std::string& log, const std::string& what) {
  const std::size_t at = log.find(what);
  if (at == std::string::npos) return {};
  const std::size_t begin = log.rfind('\n', at);
  return log.substr(begin == std::string::npos ? 0 : begin + 1,
                    log.find('\n', at) - (begin == std::string::npos ? 0 : begin + 1));
}

// The first row of the run log that tells of registration n's failure ("計算失敗[n] ..."); empty
// when none does.
std::string FailureOf(const std::string& log, int n) {
  return LogLine(log, "計算失敗[" + std::to_string(n) + "]");
}

// A case's project after the first run: the two registrations' records and lines.
struct CFirstRun {
  CProjectFixture fx;
  std::function<void()> run;  // runs the case's batch form again
  std::vector<CNumbers> failedRecords, otherRecords;
  std::vector<std::string> failedLines, otherLines;
  int lines = 0;
};

// Which records are dropped after the first run: none, every one, or the other registration's.
enum class EDropped { None, Every, Other };

// Writes the case's project, runs its batch form once and reads what the two registrations
// saved; then spoils the value (the records `dropped` dropped first) and runs it again, which
// tells the failed member as the case says. `log`: the run log then; `stored`: the value as the
// first run left it.
void RunSpoiled(const CFailedCase& c, EDropped dropped, CFirstRun& first, std::string& log,
                CDbValue& stored) {
  const e2etest::CBatchForm& form = FormOf(c.exe);
  ASSERT_TRUE(e2etest::WriteBatchFormProject(form, first.fx));
  c.share(first.fx.ProjectFolder());
  first.run = [&first, &form, &c] {
    membertest::RunProgram(first.fx.ProgramFolder(), form.built, c.exe, {"1"});
  };
  ASSERT_NO_FATAL_FAILURE(first.run());
  auto db = CDbConnection::Get(first.fx.ProjectDb());
  first.failedRecords = RecordsOf(*db, c.program, c.failed);
  first.otherRecords = RecordsOf(*db, c.program, c.other);
  first.failedLines = LinesOf(first.fx.ProjectFolder(), first.failedRecords);
  first.otherLines = LinesOf(first.fx.ProjectFolder(), first.otherRecords);
  ASSERT_FALSE(first.failedLines.empty());
  ASSERT_FALSE(first.otherLines.empty());
  ASSERT_EQ(Unnumbered(first.failedLines), Unnumbered(first.otherLines)) << "the keys differ";
  first.lines = LineCount(*db);

  if (dropped == EDropped::Every) db->Exec("DELETE FROM [ProcDataOwner]");
  if (dropped == EDropped::Other)
    db->Exec("DELETE FROM [ProcDataOwner] WHERE [Program] = ? AND [Member] = ?",
             {std::int64_t{static_cast<int>(c.program)}, std::int64_t{c.other}});
  stored = c.Stored(*db);
  db->Exec(c.Spoil());
  ASSERT_NO_FATAL_FAILURE(first.run());
  db = CDbConnection::Get(first.fx.ProjectDb());
  log = membertest::LogDataText(db);
  ASSERT_FALSE(c.told.empty());
  EXPECT_NE(FailureOf(log, c.failed).find(c.told), std::string::npos) << log;
}

TEST(FailedMemberKeepsLines, WhileAnotherRegistrationOfItsKeyIsReplaced) {
  for (const CFailedCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    CFirstRun first;
    std::string log;
    CDbValue stored;
    ASSERT_NO_FATAL_FAILURE(RunSpoiled(c, EDropped::None, first, log, stored));
    const std::string project = first.fx.ProjectFolder();
    auto db = CDbConnection::Get(first.fx.ProjectDb());
    // The failed member's lines and record as they were.
    EXPECT_EQ(RecordsOf(*db, c.program, c.failed), first.failedRecords);
    EXPECT_EQ(LinesOf(project, first.failedRecords), first.failedLines);
    // The other's replaced: its earlier lines gone, the same lines under new numbers.
    const auto replaced = RecordsOf(*db, c.program, c.other);
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_GT(replaced.front().first, first.otherRecords.back().second);
    EXPECT_EQ(LinesOf(project, first.otherRecords), std::vector<std::string>{});
    EXPECT_EQ(Unnumbered(LinesOf(project, replaced)), Unnumbered(first.otherLines));
    EXPECT_EQ(LineCount(*db), first.lines);
    db.reset();
    CDbConnection::ReleaseAll();
  }
}

// Lines no record names could be the failed member's whichever key they carry: none of them is
// taken by another member. Where the failed member's key cannot be read, the members whose lines
// no record names keep theirs, told why; where it can, the other registration of its key keeps
// them as a member sharing its lines. Repaired, one run replaces every one of them once.
TEST(FailedMemberKeepsLines, WhereNoRecordNamesTheLines) {
  for (const CFailedCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    CFirstRun first;
    std::string log;
    CDbValue stored;
    ASSERT_NO_FATAL_FAILURE(RunSpoiled(c, EDropped::Every, first, log, stored));
    const std::string project = first.fx.ProjectFolder();
    auto db = CDbConnection::Get(first.fx.ProjectDb());
    EXPECT_NE(FailureOf(log, c.other)
                  .find(std::string(c.keyUnread ? kMemberLogUnreadShares : kMemberLogUnitFailed) +
                        kMemberKeptLines),
              std::string::npos)
        << log;
    // Both registrations' lines stand as they were, under their numbers.
    EXPECT_EQ(LinesOf(project, first.failedRecords), first.failedLines);
    EXPECT_EQ(LinesOf(project, first.otherRecords), first.otherLines);
    EXPECT_EQ(RecordsOf(*db, c.program, c.failed), std::vector<CNumbers>{});
    EXPECT_EQ(RecordsOf(*db, c.program, c.other), std::vector<CNumbers>{});
    EXPECT_EQ(LineCount(*db), first.lines);

    c.Repair(*db, stored);
    ASSERT_NO_FATAL_FAILURE(first.run());
    db = CDbConnection::Get(first.fx.ProjectDb());
    const std::string repaired = membertest::LogDataText(db);
    ASSERT_EQ(repaired.compare(0, log.size(), log), 0) << "the log is appended to";
    for (const auto& [n, earlier] : {std::pair{c.failed, &first.failedRecords},
                                     std::pair{c.other, &first.otherRecords}}) {
      EXPECT_EQ(FailureOf(repaired.substr(log.size()), n), "");
      const auto records = RecordsOf(*db, c.program, n);
      ASSERT_EQ(records.size(), 1u) << "registration " << n;
      EXPECT_EQ(LinesOf(project, *earlier), std::vector<std::string>{}) << "registration " << n;
      EXPECT_EQ(Unnumbered(LinesOf(project, records)), Unnumbered(first.otherLines))
          << "registration " << n;
    }
    EXPECT_EQ(LineCount(*db), first.lines);
    db.reset();
    CDbConnection::ReleaseAll();
  }
}

// A failed member whose key cannot be read and whose record names its lines protects exactly
// those: the lines no record names (the other registration's of its key, that registration's
// record dropped, as when it was deleted in one window and registered again from another) are
// found by key as the other's, which is replaced as usual and not held back.
TEST(FailedMemberKeepsLines, WhereItsRecordNamesItsLinesAnotherUnrecordedMemberIsReplaced) {
  for (const CFailedCase& c : Cases()) {
    if (!c.keyUnread) continue;
    SCOPED_TRACE(c.name);
    CFirstRun first;
    std::string log;
    CDbValue stored;
    ASSERT_NO_FATAL_FAILURE(RunSpoiled(c, EDropped::Other, first, log, stored));
    const std::string project = first.fx.ProjectFolder();
    auto db = CDbConnection::Get(first.fx.ProjectDb());
    EXPECT_EQ(FailureOf(log, c.other), "") << log;
    EXPECT_EQ(RecordsOf(*db, c.program, c.failed), first.failedRecords);
    EXPECT_EQ(LinesOf(project, first.failedRecords), first.failedLines);
    const auto replaced = RecordsOf(*db, c.program, c.other);
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(LinesOf(project, first.otherRecords), std::vector<std::string>{});
    EXPECT_EQ(Unnumbered(LinesOf(project, replaced)), Unnumbered(first.otherLines));
    EXPECT_EQ(LineCount(*db), first.lines);
    db.reset();
    CDbConnection::ReleaseAll();
  }
}

}  // namespace
