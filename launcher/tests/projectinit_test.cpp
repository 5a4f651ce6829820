// Project initialisation: which tables each group empties, the full replacement from the
// template, and what is reported when something cannot be done.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/db/loggedmembers.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "launcher/projectinit.h"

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

// Emptying the registrations (構造初期化) without the lines releases the records naming their
// lines: the lines stay, found by key, and the registrations made next, numbered from 1 again,
// take none of them.
TEST_F(ProjectInitTest, EmptiedRegistrationsLeaveNoRecordOfTheirLines) {
  auto conn = CDbConnection::Get(fx.ProjectDb());
  for (const EMemberProgram program : {EMemberProgram::Footing, EMemberProgram::Slab,
                                       EMemberProgram::Wall}) {
    conn->Exec("INSERT INTO [ProcData] ([RcdNo], [Mark]) VALUES (?, 'M')",
               {std::int64_t{static_cast<int>(program) + 1}});
    conn->Exec("INSERT INTO [ProcDataOwner] ([Program], [Member], [Owner], [FirstRcdNo], "
               "[LastRcdNo], [FirstRow], [LastRow]) VALUES (?, 1, 'M', ?, ?, ?, ?)",
               {std::int64_t{static_cast<int>(program)}, conn->LastInsertRowId(),
                conn->LastInsertRowId(), conn->LastInsertRowId(), conn->LastInsertRowId()});
  }
  ui.QueueAnswer(rbui::Answer::Yes);
  ASSERT_EQ(rbinit::RunProjectInitialize(fx.ProgramFolder(), fx.ProjectFolder(),
                                         rbinit::kInitPartial, Targets{0, 1, 0, 0, 0}),
            EInitResult::Completed);
  auto counts = RowCounts(fx.ProjectDb());
  EXPECT_EQ(counts["ProcDataOwner"], 0u);
  EXPECT_EQ(counts["ProcData"], 3u);
}

TEST_F(ProjectInitTest, PartialInitialisationNamesTheTableItCouldNotEmpty) {
  FillProject();
  CDbConnection::Get(fx.ProjectDb())->Exec("DROP TABLE [SingleChainGirder]");
  ui.QueueAnswer(rbui::Answer::Yes);
  EXPECT_EQ(rbinit::RunProjectInitialize(fx.ProgramFolder(), fx.ProjectFolder(),
                                         rbinit::kInitPartial, Targets{0, 1, 0, 0, 0}),
            EInitResult::Failed);
  EXPECT_EQ(ui.messages.back().text, "初期化に失敗しました。\n[SingleChainGirder]");
  EXPECT_EQ(ui.messages.back().caption, "エラー");
  // The other structure tables were still emptied.
  auto counts = RowCounts(fx.ProjectDb());
  EXPECT_EQ(counts["SingleChainChain"], 0u);
  EXPECT_EQ(counts["MultiData"], 0u);
  EXPECT_EQ(counts["PartBase"], 2u);
}

}  // namespace
