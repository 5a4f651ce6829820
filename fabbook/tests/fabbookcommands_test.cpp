// The fabrication book's commands on several lines: copy, delete, the system arbitrary code and
// the joint-material choice. Edge cases shown: copies are saved in one transaction (a
// failed row leaves none of them); the deletes of one command are one transaction, each line
// deletes the row that holds it as listed, and a line another program deleted, replaced or
// changed since it was listed refuses the whole delete; the joint material is a
// stock-length slot, also when unflagged slots come before the chosen one.
#include "fabbook/fabbookcommands.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/db/testing/triggerrefusal.h"
#include "common/db/database.h"
#include "common/db/dbfault.h"
#include "common/db/startcheck.h"
#include "common/platform/uiservices.h"
#include "fabbook/fabbooklines.h"
#include "fabbook/tests/fabbookfixture.h"

namespace {

using namespace fabtest;

class FabBookCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(app.StartUp(t.fx.ProgramFolder(), "FabBook", nullptr, "rbtest_no_block"),
              CFabBookApp::EStart::kReady);
  }
  // Rows 1, 2, 3 (G1 floor 1, C1 floor 2, F1 floor 0) and row 120, queried.
  void FourRows() {
    t.AddRows({Numbered(1, CFabFixture::Line(kBeam, 1, "G1", 5000)),
               Numbered(2, CFabFixture::Line(kColumn, 2, "C1", 3000)),
               Numbered(3, CFabFixture::Line(kFooting, 0, "F1", 2000)),
               Numbered(120, CFabFixture::Line(kBeam, 3, "G9", 4000))});
    ASSERT_TRUE(QueryFabBookLines(app, base));
  }
  static CFabBookLine Numbered(int rcdNo, CFabBookLine l) {
    l.RcdNo = rcdNo;
    return l;
  }
  std::vector<std::string> Summary() const {
    std::vector<std::string> out;
    for (const auto& l : app.Lines)
      out.push_back(std::to_string(l.RcdNo) + " " + l.Mark + " " + std::to_string(l.FloorIndex) +
                    " " + std::to_string(l.PartCode));
    return out;
  }
  // A trigger that refuses writes of the mark `mark`, as a failing disk or a locked row would.
  void RefuseMark(const char* what, const char* mark) {
    CDbConnection::Get(t.fx.ProjectDb())
        ->Exec(std::string("CREATE TRIGGER refuse BEFORE ") + what + " ON [ProcData] WHEN " +
               (std::string(what) == "DELETE" ? "OLD" : "NEW") + ".[Mark] = '" + mark +
               "' BEGIN SELECT RAISE(ABORT, 'refused'); END");
  }

  CFabFixture t;
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed{ui};
  CFabBookApp app;
  std::int32_t base = 0;
};

TEST_F(FabBookCommands, CopiesAreNumberedAfterTheBaseAndAppended) {
  FourRows();
  ASSERT_EQ(base, 120);
  int copied = 0;
  // Rows are taken in list order, whatever order they were selected in.
  ASSERT_TRUE(CopyFabBookLines(app, {2, 0, 1}, CCopyTarget{false, 5, 0}, base, &copied));
  EXPECT_EQ(copied, 3);
  EXPECT_EQ(base, 123);
  EXPECT_EQ(Summary(), (std::vector<std::string>{"1 G1 1 1007", "2 C1 2 1004", "3 F1 0 1001",
                                                 "120 G9 3 1007", "121 G1 1 1007", "122 C1 2 1004",
                                                 "123 F1 0 1001"}));
  const auto rows = t.Rows();
  ASSERT_EQ(rows.size(), 7u);
  // Everything but the number is the source's: date, code, counts, joint material, position.
  EXPECT_EQ(rows[4], "121 26 12 1 9 1 1007 1 G1 主筋 1001 1003 0 1001 5000 2 1 1 2 -1 X1");
  EXPECT_EQ(rows[6].substr(0, 4), "123 ");
}

TEST_F(FabBookCommands, CopyTargets) {
  const CFabBookLine source = CFabFixture::Line(kBeam, 3, "G1", 5000);
  const int column = app.GetPartIndex(kColumn);
  const struct {
    const char* name;
    CCopyTarget target;
    int floor;
    int kind;
  } cases[] = {
      {"指定あり, floor 00 chosen", {true, 0, -1}, 0, kBeam},
      {"指定あり, nothing chosen", {true, -1, -1}, 3, kBeam},
      {"指定あり, kind chosen", {true, -1, column}, 3, kColumn},
      {"指定あり, both", {true, 5, column}, 5, kColumn},
      {"指定なし keeps both", {false, 5, column}, 3, kBeam},
  };
  for (const auto& c : cases) {
    const CFabBookLine copy = CopyOfLine(app, source, c.target);
    EXPECT_EQ(copy.FloorIndex, c.floor) << c.name;
    EXPECT_EQ(copy.PartCode, c.kind) << c.name;
    EXPECT_EQ(copy.RcdNo, 0) << c.name;
  }
}

TEST_F(FabBookCommands, AFailedCopyLeavesNothing) {
  FourRows();
  RefuseMark("INSERT", "F1");
  std::string error;
  EXPECT_FALSE(CopyFabBookLines(app, {0, 1, 2}, CCopyTarget{}, base, nullptr, &error));
  EXPECT_EQ(error, dbtest::ProjectTriggerRefusal(t.fx.ProjectDb(), "[ProcData]", "refused"));
  EXPECT_EQ(t.Rows().size(), 4u);
  EXPECT_EQ(app.Lines.size(), 4u);
  EXPECT_EQ(base, 120);
}

TEST_F(FabBookCommands, DeleteTakesTheChosenRowsInOneStepAndCountsThem) {
  FourRows();
  int deleted = -1;
  ASSERT_EQ(DeleteFabBookLines(app, {1, 3, 0}, &deleted), EFabWrite::Done);
  EXPECT_EQ(deleted, 3);
  EXPECT_EQ(Summary(), std::vector<std::string>{"3 F1 0 1001"});
  const auto rows = t.Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].substr(0, 2), "3 ");
}

// Another program touched one of the chosen lines since they were listed: the delete is
// refused as Changed, no chosen line is deleted (also not the untouched ones) and the list stays.
TEST_F(FabBookCommands, DeleteIsRefusedWhenAChosenLineWentOrChanged) {
  const struct {
    const char* name;
    std::function<void(CFabFixture&, CFabBookApp&)> otherWriter;  // on line 2, "C1"
  } cases[] = {
      {"deleted",
       [](CFabFixture& t, CFabBookApp&) {
         CDbConnection::Get(t.fx.ProjectDb())->Exec("DELETE FROM [ProcData] WHERE [RcdNo] = 2");
       }},
      {"replaced by a recalculation under a new number",
       [](CFabFixture& t, CFabBookApp&) {
         EXPECT_EQ(t.Replace(2, CFabFixture::Line(kColumn, 2, "C1", 3000)), 121);
       }},
      {"its number now holds another line",
       [](CFabFixture& t, CFabBookApp&) {
         CDbConnection::Get(t.fx.ProjectDb())->Exec("DELETE FROM [ProcData] WHERE [RcdNo] = 2");
         t.AddRows({Numbered(2, CFabFixture::Line(kBeam, 4, "G7", 7000))});
       }},
      {"changed by another fabrication-book save",
       [](CFabFixture&, CFabBookApp& app) {
         CFabBookLine other = app.Lines[1];
         other.Multiple = 3;
         std::int32_t otherBase = 0;
         EXPECT_EQ(SaveFabLine(app.ProjectFolder, other, app.Lines[1], otherBase),
                   EFabWrite::Done);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CFabFixture project;
    CFabBookApp listing;
    ASSERT_EQ(listing.StartUp(project.fx.ProgramFolder(), "FabBook", nullptr, "rbtest_no_block"),
              CFabBookApp::EStart::kReady);
    project.AddRows({Numbered(1, CFabFixture::Line(kBeam, 1, "G1", 5000)),
                     Numbered(2, CFabFixture::Line(kColumn, 2, "C1", 3000)),
                     Numbered(3, CFabFixture::Line(kFooting, 0, "F1", 2000)),
                     Numbered(120, CFabFixture::Line(kBeam, 3, "G9", 4000))});
    std::int32_t listedBase = 0;
    ASSERT_TRUE(QueryFabBookLines(listing, listedBase));
    const std::vector<CFabBookLine> listed = listing.Lines;
    c.otherWriter(project, listing);
    const auto before = project.Rows();
    int deleted = -1;
    std::string error;
    EXPECT_EQ(DeleteFabBookLines(listing, {0, 1, 2}, &deleted, &error), EFabWrite::Changed);
    EXPECT_EQ(deleted, 0);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(project.Rows(), before);
    EXPECT_EQ(listing.Lines, listed);
  }
}

// Lines under one number (an import or another program may store a number twice): each deleted
// line takes the row that holds it, one row each.
TEST_F(FabBookCommands, LinesSharingANumberDeleteTheirOwnRows) {
  t.AddRows({Numbered(7, CFabFixture::Line(kBeam, 1, "G1", 5000)),
             Numbered(7, CFabFixture::Line(kBeam, 1, "G2", 5000)),
             Numbered(7, CFabFixture::Line(kBeam, 1, "G3", 5000)),
             Numbered(8, CFabFixture::Line(kBeam, 1, "G4", 5000)),
             Numbered(9, CFabFixture::Line(kBeam, 1, "G5", 5000)),
             Numbered(9, CFabFixture::Line(kBeam, 1, "G5", 5000))});
  ASSERT_TRUE(QueryFabBookLines(app, base));
  int deleted = -1;
  ASSERT_EQ(DeleteFabBookLines(app, {1, 3, 2, 4, 5}, &deleted), EFabWrite::Done);
  EXPECT_EQ(deleted, 5);
  const auto rows = t.Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NE(rows[0].find(" G1 "), std::string::npos) << rows[0];
}

// A deleted line takes its hand mark with it, in the delete's transaction; the marks of the
// lines left stay. A delete refused or failed leaves the marks as they were.
TEST_F(FabBookCommands, DeletedLinesTakeTheirHandMarksWithThem) {
  std::int32_t last = 0;
  ASSERT_TRUE(SaveToProcData(t.fx.ProjectFolder(),
                             CProcDataArray{CFabFixture::Line(kBeam, 1, "G1", 5000)}, last));
  ASSERT_TRUE(SaveHandLines(t.fx.ProjectFolder(),
                            CProcDataArray{CFabFixture::Line(kBeam, 1, "H2", 5000),
                                           CFabFixture::Line(kColumn, 2, "H3", 3000),
                                           CFabFixture::Line(kFooting, 0, "H4", 2000)},
                            last));
  ASSERT_EQ(last, 4);
  auto conn = CDbConnection::Get(t.fx.ProjectDb());
  auto marks = [&] {
    std::vector<std::int64_t> out;
    CStatement& st = conn->Prepare("SELECT [RcdNo] FROM [ProcDataHand] ORDER BY [RcdNo]");
    while (st.Step()) out.push_back(st.ColumnInt(0));
    st.Reset();
    return out;
  };
  ASSERT_EQ(marks(), (std::vector<std::int64_t>{2, 3, 4}));
  ASSERT_TRUE(QueryFabBookLines(app, base));
  ASSERT_EQ(Summary(), (std::vector<std::string>{"1 G1 1 1007", "2 H2 1 1007", "3 H3 2 1004",
                                                 "4 H4 0 1001"}));

  RefuseMark("DELETE", "H4");
  EXPECT_EQ(DeleteFabBookLines(app, {1, 3}), EFabWrite::Failed);
  EXPECT_EQ(marks(), (std::vector<std::int64_t>{2, 3, 4}));
  conn->Exec("DROP TRIGGER refuse");

  int deleted = -1;
  ASSERT_EQ(DeleteFabBookLines(app, {0, 1, 3}, &deleted), EFabWrite::Done);
  EXPECT_EQ(deleted, 3);
  EXPECT_EQ(marks(), std::vector<std::int64_t>{3});
  // The number given stays: a new line never takes a deleted line's number.
  EXPECT_EQ(LastGivenRcdNo(*conn), 4);
  ASSERT_TRUE(QueryFabBookLines(app, base));
  EXPECT_EQ(base, 4);
}

TEST_F(FabBookCommands, AFailedDeleteLeavesEverything) {
  FourRows();
  RefuseMark("DELETE", "C1");
  std::string error;
  int deleted = -1;
  EXPECT_EQ(DeleteFabBookLines(app, {0, 1, 2}, &deleted, &error), EFabWrite::Failed);
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(error, dbtest::ProjectTriggerRefusal(t.fx.ProjectDb(), "[ProcData]", "refused"));
  EXPECT_EQ(t.Rows().size(), 4u);
  EXPECT_EQ(app.Lines.size(), 4u);
}

TEST_F(FabBookCommands, SystemArbitraryCode) {
  const struct {
    const char* text;
    int code;
  } cases[] = {{"7", 7}, {"007", 7}, {"999", 999}, {"abc", 0}, {"", 0}, {"12x", 12}};
  for (const auto& c : cases) EXPECT_EQ(AnyCodeOfText(c.text), c.code) << c.text;

  auto stored = [&] {
    std::vector<std::string> out;
    CStatement& st = CDbConnection::Get(t.fx.ProjectDb())->Prepare("SELECT [AnyCode] FROM [AnyCode]");
    while (st.Step()) out.push_back(st.ColumnText(0));
    st.Reset();
    return out;
  };
  CDbConnection::Get(t.fx.ProjectDb())->Exec("DELETE FROM [AnyCode]");
  ASSERT_TRUE(SaveSystemAnyCode(t.fx.ProjectFolder(), 7));
  EXPECT_EQ(stored(), std::vector<std::string>{"7"});
  ASSERT_TRUE(SaveSystemAnyCode(t.fx.ProjectFolder(), 0));
  EXPECT_EQ(stored(), std::vector<std::string>{"0"});
  std::string error;
  EXPECT_FALSE(SaveSystemAnyCode(t.fx.ProjectFolder() + "/missing", 3, &error));
  EXPECT_FALSE(error.empty());
  // A project that refuses writes is told as a file that cannot be written, with what to do.
  CDbConnection::Get(t.fx.ProjectDb())->Exec("PRAGMA query_only = ON");
  EXPECT_FALSE(SaveSystemAnyCode(t.fx.ProjectFolder(), 3, &error));
  CDbConnection::Get(t.fx.ProjectDb())->Exec("PRAGMA query_only = OFF");
  EXPECT_EQ(error, std::string(kReasonFileNotWritable) + "\n" + kAdviceFileWritable);
  EXPECT_EQ(stored(), std::vector<std::string>{"0"});
}

TEST_F(FabBookCommands, JointMaterialIsAStockSlot) {
  app.StockLengths.fill(CStockLengthEntry{});
  EXPECT_EQ(JointMaterialItems(app).size(), 1u) << "no flagged length: only 未指定";
  EXPECT_EQ(JointMaterialItems(app)[0].text, "未指定");

  app.StockLengths[0] = {3500, 0};
  app.StockLengths[1] = {4000, 1};
  app.StockLengths[2] = {4500, 0};
  app.StockLengths[3] = {6000, 1};
  const auto items = JointMaterialItems(app);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[1].text, " 4000 mm");
  EXPECT_EQ(items[1].slot, 1);
  EXPECT_EQ(items[2].text, " 6000 mm");
  EXPECT_EQ(items[2].slot, 3);  // the slot, not the position among flagged lengths (2)
  EXPECT_EQ(JointItemOfSlot(items, -1), 0);
  EXPECT_EQ(JointItemOfSlot(items, 3), 2);
  EXPECT_EQ(JointItemOfSlot(items, 2), -1) << "an unflagged slot has no item";
}

}  // namespace
