// Project initialisation: which tables each group empties, the full replacement from the
// template, and what is reported when something cannot be done.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/db/testing/triggerrefusal.h"
#include "common/db/loggedmembers.h"
#include "common/db/startcheck.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/faultvfs.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "launcher/projectinit.h"
#include "common/db/testing/filledcolumns.h"

namespace {

using rbinit::EInitResult;
using Rows = std::vector<std::vector<CDbValue>>;
using Targets = std::array<int, rbinit::kGroupCount>;

std::vector<std::string> TableNames(CDbConnection& conn) {
  std::vector<std::string> names;
  CStatement& st =
      conn.Prepare("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
  while (st.Step()) names.push_back(st.ColumnText(0));
  st.Reset();
  return names;
}

// Every table with its rows in table order.
std::map<std::string, Rows> Dump(const std::string& path) {
  auto conn = CDbConnection::Get(path);
  std::map<std::string, Rows> out;
  for (const auto& name : TableNames(*conn)) {
    Rows rows;
    CStatement& st = conn->Prepare("SELECT * FROM [" + name + "] ORDER BY rowid");
    while (st.Step()) {
      std::vector<CDbValue> row;
      for (int i = 0; i < st.ColumnCount(); ++i) row.push_back(st.Column(i));
      rows.push_back(std::move(row));
    }
    st.Reset();
    out[name] = std::move(rows);
  }
  return out;
}

std::map<std::string, size_t> RowCounts(const std::string& path) {
  std::map<std::string, size_t> counts;
  for (const auto& [name, rows] : Dump(path)) counts[name] = rows.size();
  return counts;
}

class ProjectInitTest : public ::testing::Test {
 protected:
  ProjectInitTest() : scoped(ui) {}

  // Two rows in every table of the project database.
  void FillProject() {
    auto conn = CDbConnection::Get(fx.ProjectDb());
    for (const auto& name : TableNames(*conn))
      for (int i = 0; i < 2; ++i) conn->Exec("INSERT INTO [" + name + "] DEFAULT VALUES");
  }
  std::string TemplateDb() const { return fx.ProgramFolder() + "/MDB/" + kProjectDbFile; }

  CProjectFixture fx;
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped;
};

// ---------------------------------------------------------------------------------------------

struct GroupCase {
  const char* name;
  int group;
  std::set<std::string> emptied;
  std::vector<std::string> messages;
};

void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

class PartialGroup : public ProjectInitTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(PartialGroup, EmptiesItsTablesAndNoOther) {
  const auto& c = GetParam();
  FillProject();
  auto before = RowCounts(fx.ProjectDb());
  Targets targets{};
  targets[static_cast<size_t>(c.group)] = 1;
  ui.QueueAnswer(rbui::Answer::Yes);
  EXPECT_EQ(rbinit::RunProjectInitialize(fx.ProgramFolder(), fx.ProjectFolder(),
                                         rbinit::kInitPartial, targets),
            EInitResult::Completed);

  auto after = RowCounts(fx.ProjectDb());
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [table, count] : after) {
    if (c.emptied.count(table)) {
      EXPECT_EQ(count, 0u) << table;
    } else {
      EXPECT_EQ(count, before[table]) << table;
    }
  }
  for (const auto& table : c.emptied) EXPECT_TRUE(after.count(table)) << table;

  ASSERT_EQ(ui.progresses.size(), 1u);
  EXPECT_EQ(ui.progresses[0].titles, std::vector<std::string>{"初期化機能"});
  EXPECT_EQ(ui.progresses[0].captions, std::vector<std::string>{" 初 期 化"});
  EXPECT_EQ(ui.progresses[0].messages, c.messages);
  EXPECT_TRUE(ui.progresses[0].closed);
  EXPECT_EQ(ui.waitDepth, 0);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].text, "初期化が終了しました。");
  EXPECT_EQ(ui.messages[1].caption, "確認");
  EXPECT_EQ(ui.beeps, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Groups, PartialGroup,
    ::testing::Values(
        GroupCase{"Section",
                  rbinit::kGroupSection,
                  {"PartBase", "PartBaseDetail", "PartChain", "PartGirder", "PartGirderStr",
                   "PartSlab", "PartSlabSub", "PartWall"},
                  {"初期化中．．．断面データ", "初期化中．．．断面データ（基礎）",
                   "初期化中．．．断面データ（柱）", "初期化中．．．断面データ（梁）",
                   "初期化中．．．断面データ（床）", "初期化中．．．断面データ（壁）"}},
        GroupCase{"Structure",
                  rbinit::kGroupStructure,
                  {"SingleBase", "SingleBaseChain", "SingleChain", "SingleChainChain",
                   "SingleChainGirder", "SingleGirder", "SingleGirderGirder",
                   "SingleGirderChain", "SingleGirderAddition", "SingleSlab", "SingleWall",
                   "SingleWallOpening", "MultiHead", "MultiPara", "MultiData"},
                  {"初期化中．．．構造データ", "初期化中．．．構造データ（基礎柱）",
                   "初期化中．．．構造データ（柱）", "初期化中．．．構造データ（梁）",
                   "初期化中．．．構造データ（床）", "初期化中．．．構造データ（壁）",
                   "初期化中．．．構造データ（拡張）"}},
        // The lines go with their numbering, hand marks and records: nothing is left for a line.
        GroupCase{"CalcResult", rbinit::kGroupCalcResult,
                  {"ProcData", "ProcDataNumber", "ProcDataHand", "ProcDataOwner"},
                  {"初期化中．．．計算結果データ"}},
        GroupCase{"TakeOff", rbinit::kGroupTakeOff, {"AmountResult"},
                  {"初期化中．．．集計結果データ"}},
        GroupCase{"Log", rbinit::kGroupLog, {"LogData"}, {"初期化中．．．動作記録データ"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------

TEST_F(ProjectInitTest, NothingHappensWithoutAChoiceOrAYes) {
  FillProject();
  auto before = Dump(fx.ProjectDb());
  EXPECT_EQ(rbinit::RunProjectInitialize(fx.ProgramFolder(), fx.ProjectFolder(),
                                         rbinit::kInitPartial, Targets{}),
            EInitResult::NotRun);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "選択が不十分です。");
  EXPECT_EQ(ui.messages[0].caption, "エラー");

  for (int mode : {rbinit::kInitFull, rbinit::kInitPartial}) {
    ui.QueueAnswer(rbui::Answer::No);
    EXPECT_EQ(rbinit::RunProjectInitialize(fx.ProgramFolder(), fx.ProjectFolder(), mode,
                                           Targets{1, 1, 1, 1, 1}),
              EInitResult::NotRun);
    EXPECT_EQ(ui.messages.back().text, "初期化を実行しますか？");
  }
  EXPECT_EQ(Dump(fx.ProjectDb()), before);
  EXPECT_TRUE(ui.progresses.empty());
}

TEST_F(ProjectInitTest, FullInitialisationMakesTheProjectEqualTheTemplate) {
  // The template carries a header of its own; the project has rows everywhere and an extra
  // table that the template lacks.
  CDbConnection::Get(TemplateDb())
      ->Exec("UPDATE [Information] SET [ConstructionName] = ?", {std::string("雛形")});
  FillProject();
  auto project = CDbConnection::Get(fx.ProjectDb());  // kept open, as another program would
  project->Exec("CREATE TABLE [Scratch] ([A] INTEGER)");
  ASSERT_NE(Dump(fx.ProjectDb()), Dump(TemplateDb()));

  ui.QueueAnswer(rbui::Answer::Yes);
  EXPECT_EQ(rbinit::RunProjectInitialize(fx.ProgramFolder(), fx.ProjectFolder(),
                                         rbinit::kInitFull, Targets{1, 0, 0, 0, 0}),
            EInitResult::Completed);
  EXPECT_EQ(ui.messages.back().text, "初期化が終了しました。");
  EXPECT_EQ(ui.messages.back().caption, "確認");
  EXPECT_EQ(ui.waitDepth, 0);
  EXPECT_GT(ui.waitBegins, 0);
  EXPECT_TRUE(ui.progresses.empty());  // the ticks are ignored

  auto expected = Dump(TemplateDb());
  auto actual = Dump(fx.ProjectDb());
  EXPECT_EQ(actual.size(), expected.size());
  for (const auto& [table, rows] : expected) EXPECT_EQ(actual[table], rows) << table;
  EXPECT_FALSE(actual.count("Scratch"));
  // The connection that stayed open reads the new content.
  EXPECT_EQ(std::get<std::string>(project->QueryValue("SELECT [ConstructionName] FROM "
                                                      "[Information]")),
            "雛形");
}

TEST_F(ProjectInitTest, FullInitialisationFailsWithoutChangingTheProject) {
  FillProject();
  auto before = Dump(fx.ProjectDb());

  // Another program is in the middle of reading the project database.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2(fx.ProjectDb().c_str(), &other, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN; SELECT count(*) FROM [LogData];", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  ui.QueueAnswer(rbui::Answer::Yes);
  EXPECT_EQ(rbinit::RunProjectInitialize(fx.ProgramFolder(), fx.ProjectFolder(),
                                         rbinit::kInitFull, Targets{}),
            EInitResult::Failed);
  EXPECT_EQ(ui.messages.back().text, "初期化に失敗しました。");
  EXPECT_EQ(ui.messages.back().caption, "エラー");
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close_v2(other);
  EXPECT_EQ(Dump(fx.ProjectDb()), before);

  // The template is missing.
  std::filesystem::remove(TemplateDb());
  CDbConnection::ReleaseAll();
  EXPECT_FALSE(rbinit::InitializeFull(fx.ProgramFolder(), fx.ProjectFolder()));
  EXPECT_EQ(Dump(fx.ProjectDb()), before);
}

// A full initialisation of a project database no one may write, whoever runs, is refused before
// its question, naming the file and why; the database keeps its bytes.
TEST_F(ProjectInitTest, FullInitialisationOfAReadOnlyProjectIsRefusedBeforeTheQuestion) {
  FillProject();
  const auto before = Dump(fx.ProjectDb());
  CDbConnection::ReleaseAll();
  ::chmod(fx.ProjectDb().c_str(), 0444);
  EXPECT_EQ(rbinit::RunProjectInitialize(fx.ProgramFolder(), fx.ProjectFolder(),
                                         rbinit::kInitFull, Targets{}),
            EInitResult::Failed);
  ASSERT_EQ(ui.messages.size(), 1u) << "no question first";
  EXPECT_EQ(ui.messages.back().text,
            rbtext::Format(kMsgFileNotReplaceable, "初期化", fx.ProjectDb().c_str(),
                           kReasonFileNotWritable));
  EXPECT_EQ(ui.messages.back().caption, "エラー");
  EXPECT_EQ(Dump(fx.ProjectDb()), before);
  ::chmod(fx.ProjectDb().c_str(), 0644);
}

// Emptying the registrations (構造初期化) without the lines releases the records naming their
// lines: the lines stay, found by key, and the registrations made next, numbered from 1 again,
// take none of them.
TEST_F(ProjectInitTest, EmptiedRegistrationsLeaveNoRecordOfTheirLines) {
  auto conn = CDbConnection::Get(fx.ProjectDb());
  for (const EMemberProgram program : {EMemberProgram::Footing, EMemberProgram::Slab,
                                       EMemberProgram::Wall}) {
    conn->Exec("INSERT INTO [ProcData] ([RcdNo], [Mark]) VALUES (?, 'M')",
               {std::int64_t{static_cast<int>(program) + 1}});
    dbtest::FillEveryTableAsWritten(*conn);
    conn->Exec("INSERT INTO [ProcDataOwner] ([Program], [Member], [Owner], [FirstRcdNo], "
               "[LastRcdNo], [FirstRow], [LastRow]) VALUES (?, 1, 'M', ?, ?, ?, ?)",
               {std::int64_t{static_cast<int>(program)}, conn->LastInsertRowId(),
                conn->LastInsertRowId(), conn->LastInsertRowId(), conn->LastInsertRowId()});
    dbtest::FillEveryTableAsWritten(*conn);
  }
  ui.QueueAnswer(rbui::Answer::Yes);
  ASSERT_EQ(rbinit::RunProjectInitialize(fx.ProgramFolder(), fx.ProjectFolder(),
                                         rbinit::kInitPartial, Targets{0, 1, 0, 0, 0}),
            EInitResult::Completed);
  auto counts = RowCounts(fx.ProjectDb());
  EXPECT_EQ(counts["ProcDataOwner"], 0u);
  EXPECT_EQ(counts["ProcData"], 3u);
}

// 構造初期化 with the disk full for one write at a statement of a member program's step (the
// emptying of each of its tables, the release of its records, its commit): SQLite takes the
// step's whole transaction back, so every table of the step keeps its rows and is named, the
// statement's table told as the one that failed, and the program's records stay with the
// registrations they belong to. The other programs' steps are emptied with their records released.
TEST_F(ProjectInitTest, AFullDiskInAProgramsStepKeepsTheWholeStepWithItsRecords) {
  struct Case {
    std::size_t step;    // the program's step in the structure group
    std::string target;  // the start of the statement the write fails in
  };
  const std::vector<rbinit::CInitStep>& steps = rbinit::InitGroupSteps(rbinit::kGroupStructure);
  std::vector<Case> cases;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (!steps[i].program) continue;
    for (const auto& make : steps[i].tables)
      cases.push_back({i, "DELETE FROM " + make()->GetDefaultSQL()});
    cases.push_back({i, "DELETE FROM [ProcDataOwner]"});
    cases.push_back({i, "COMMIT"});
  }
  const auto tablesOf = [](const rbinit::CInitStep& step) {
    std::vector<std::string> names;
    for (const auto& make : step.tables) names.push_back(make()->GetDefaultSQL());
    return names;
  };
  for (const Case& c : cases) {
    const rbinit::CInitStep& faulted = steps[c.step];
    SCOPED_TRACE(c.target + " in the step of " + tablesOf(faulted).front());
    CDbConnection::ReleaseAll();
    rbdbtest::CFaultVfs vfs;
    {
      auto conn = CDbConnection::Get(fx.ProjectDb());
      {
        // Two rows in every table, a record of each program's lines.
        CTransaction fill(conn);
        for (const auto& name : TableNames(*conn)) {
          conn->Exec("DELETE FROM [" + name + "]");
          if (name == "ProcDataOwner") continue;
          for (int i = 0; i < 2; ++i) conn->Exec("INSERT INTO [" + name + "] DEFAULT VALUES");
        }
        for (const auto& step : steps)
          if (step.program)
            conn->Exec("INSERT INTO [ProcDataOwner] ([Program], [Member], [Owner], [FirstRcdNo], "
                       "[LastRcdNo], [FirstRow], [LastRow]) VALUES (?, 1, 'M', 1, 1, 1, 1)",
                       {std::int64_t{static_cast<int>(*step.program)}});
        dbtest::FillEveryTableAsWritten(*conn);
        fill.Commit();
      }
      // The write fails once the faulted step has begun and reaches the statement.
      struct CTrigger {
        rbdbtest::CFaultVfs* vfs;
        std::string stepStart, target;
        bool inStep = false, fired = false;
      } trigger{&vfs, "DELETE FROM " + tablesOf(faulted).front(), c.target};
      sqlite3_trace_v2(
          conn->Handle(), SQLITE_TRACE_STMT,
          [](unsigned, void* context, void*, void* sql) {
            auto& t = *static_cast<CTrigger*>(context);
            const std::string text = static_cast<const char*>(sql);
            if (text.rfind(t.stepStart, 0) == 0) t.inStep = true;
            if (t.inStep && !t.fired && text.rfind(t.target, 0) == 0) {
              t.fired = true;
              t.vfs->Set(rbdbtest::EFileFault::DiskFull, 1);
            }
            return 0;
          },
          &trigger);
      const std::vector<rbinit::CInitFailure> failed =
          rbinit::InitializePartial(fx.ProjectFolder(), Targets{0, 1, 0, 0, 0}, false);
      sqlite3_trace_v2(conn->Handle(), 0, nullptr, nullptr);
      ASSERT_TRUE(trigger.fired);
      EXPECT_EQ(vfs.Failures(), 1);
      ASSERT_EQ(failed.size(), 1u);
      EXPECT_EQ(failed[0].tables, tablesOf(faulted));
      EXPECT_NE(failed[0].reason.find(kReasonDiskFull), std::string::npos) << failed[0].reason;
      // Named by the table whose emptying failed, the records' table where their release did;
      // the commit belongs to no table.
      const std::string table = c.target.rfind("DELETE FROM ", 0) == 0 ? c.target.substr(12) : "";
      EXPECT_EQ(failed[0].reason.rfind(table.empty() ? std::string(kReasonDiskFull)
                                                     : table + " を空にできません：",
                                       0),
                0u)
          << failed[0].reason;
      auto counts = RowCounts(fx.ProjectDb());
      for (const auto& step : steps) {
        const bool kept = &step == &faulted;
        for (const auto& name : tablesOf(step))
          EXPECT_EQ(counts[name.substr(1, name.size() - 2)], kept ? 2u : 0u) << name;
        if (step.program) {
          EXPECT_EQ(std::get<std::int64_t>(conn->QueryValue(
                        "SELECT COUNT(*) FROM [ProcDataOwner] WHERE [Program] = ?",
                        {std::int64_t{static_cast<int>(*step.program)}})),
                    kept ? 1 : 0)
              << "the records of " << tablesOf(step).front();
        }
      }
    }
    CDbConnection::ReleaseAll();
  }
}

// A statement of a step that the database refuses (a trigger standing for any failure: a table
// damaged, a constraint, a lock) or a table of it missing leaves that whole step as it was: its
// registrations, their entries, the records of their lines and the lines themselves. The
// message names every table of the step, the table that failed and why; every other step of
// the group is emptied.
TEST_F(ProjectInitTest, AFailingTableKeepsItsWholeStepAndIsNamedWithWhy) {
  struct Case {
    int group;
    std::size_t step;
    std::string table;  // "[SingleGirderChain]"
    bool dropped;       // the table is missing rather than refusing its emptying
  };
  std::vector<Case> cases;
  for (int group : {rbinit::kGroupSection, rbinit::kGroupStructure}) {
    const auto& steps = rbinit::InitGroupSteps(group);
    for (std::size_t i = 0; i < steps.size(); ++i)
      for (const auto& make : steps[i].tables)
        cases.push_back({group, i, make()->GetDefaultSQL(), false});
  }
  cases.push_back({rbinit::kGroupStructure, 2, "[SingleChainGirder]", true});  // the last
  const auto tablesOf = [](const rbinit::CInitStep& step) {
    std::vector<std::string> names;
    for (const auto& make : step.tables) names.push_back(make()->GetDefaultSQL());
    return names;
  };
  const auto bare = [](const std::string& name) { return name.substr(1, name.size() - 2); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table + (c.dropped ? " dropped" : " refusing"));
    const auto& steps = rbinit::InitGroupSteps(c.group);
    const rbinit::CInitStep& faulted = steps[c.step];
    auto conn = CDbConnection::Get(fx.ProjectDb());
    {
      // Two rows in every table, a record of each program's lines.
      CTransaction fill(conn);
      for (const auto& name : TableNames(*conn)) {
        conn->Exec("DELETE FROM [" + name + "]");
        if (name == "ProcDataOwner") continue;
        for (int i = 0; i < 2; ++i) conn->Exec("INSERT INTO [" + name + "] DEFAULT VALUES");
      }
      for (int p = 0; p < kMemberPrograms; ++p)
        conn->Exec("INSERT INTO [ProcDataOwner] ([Program], [Member], [Owner], [FirstRcdNo], "
                   "[LastRcdNo], [FirstRow], [LastRow]) VALUES (?, 1, 'M', 1, 1, 1, 1)",
                   {std::int64_t{p}});
      dbtest::FillEveryTableAsWritten(*conn);
      fill.Commit();
    }
    if (c.dropped)
      conn->Exec("DROP TABLE " + c.table);
    else
      conn->Exec("CREATE TRIGGER [refuse] BEFORE DELETE ON " + c.table +
                 " BEGIN SELECT RAISE(ABORT, 'x'); END");
    const auto before = Dump(fx.ProjectDb());
    Targets targets{};
    targets[static_cast<std::size_t>(c.group)] = 1;
    ui.messages.clear();
    ui.QueueAnswer(rbui::Answer::Yes);
    EXPECT_EQ(rbinit::RunProjectInitialize(fx.ProgramFolder(), fx.ProjectFolder(),
                                           rbinit::kInitPartial, targets),
              EInitResult::Failed);
    std::string kept;
    for (const auto& name : tablesOf(faulted)) kept += (kept.empty() ? "" : "、") + name;
    const std::string why = c.dropped ? rbtext::Format(kReasonMissingTable, c.table.c_str()) +
                                            "\n" + kAdviceRestoreProject
                                      : dbtest::ProjectTriggerRefusal(fx.ProjectDb(), c.table, "x");
    EXPECT_EQ(ui.messages.back().text,
              "初期化に失敗しました。\n" + rbtext::Format(rbinit::kMsgInitKept, kept.c_str()) +
                  "\n" +
                  rbtext::Format(rbinit::kMsgInitTableFault, c.table.c_str(), why.c_str()));
    EXPECT_EQ(ui.messages.back().caption, "エラー");

    const auto after = Dump(fx.ProjectDb());
    for (const auto& step : steps) {
      const bool isFaulted = &step == &faulted;
      for (const auto& name : tablesOf(step)) {
        if (c.dropped && name == c.table) continue;
        if (isFaulted) {
          EXPECT_EQ(after.at(bare(name)), before.at(bare(name))) << name;
        } else {
          EXPECT_TRUE(after.at(bare(name)).empty()) << name;
        }
      }
      if (step.program) {
        EXPECT_EQ(std::get<std::int64_t>(conn->QueryValue(
                      "SELECT COUNT(*) FROM [ProcDataOwner] WHERE [Program] = ?",
                      {std::int64_t{static_cast<int>(*step.program)}})),
                  isFaulted ? 1 : 0)
            << "the records of " << tablesOf(step).front();
      }
    }
    EXPECT_EQ(after.at("ProcData"), before.at("ProcData")) << "the lines stay";
    if (!c.dropped) conn->Exec("DROP TRIGGER [refuse]");
  }
}

}  // namespace
