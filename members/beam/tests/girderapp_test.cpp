// The girder program's context: command line, project folder, start-up loads and lookups.
#include <gtest/gtest.h>

#include <unistd.h>

#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "members/beam/girderapp.h"
#include "common/db/testing/filledcolumns.h"

namespace {

// A line is a batch as soon as one argument is not a switch; arguments beginning with "/" or "-"
// are switches and never make it one, whatever their text. So {"-x", "/y"} stays interactive,
// while {"-x", "abc"} is a batch although a switch comes first. An empty string has no switch
// prefix and counts as a parameter.
TEST(GirderCommandLineTest, FirstPlainParameterMeansBatch) {
  struct Case {
    std::vector<std::string> args;
    bool batch;
  };
  const Case cases[] = {
      {{}, false},          {{"1"}, true},         {{"/batch"}, false},
      {{"-x", "/y"}, false}, {{"-x", "abc"}, true}, {{""}, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseGirderCommandLine(c.args).IsBatch(), c.batch)
        << (c.args.empty() ? "(none)" : c.args[0]);
  // Both lists keep the order typed and switches keep their prefix. A switch takes no value: "7"
  // after "-b" is still a plain parameter.
  auto line = ParseGirderCommandLine({"/a", "-b", "7", "8"});
  EXPECT_EQ(line.Switches, (std::vector<std::string>{"/a", "-b"}));
  EXPECT_EQ(line.Parameters, (std::vector<std::string>{"7", "8"}));
}

// A context whose batch and list only record that they ran and what the context held: the
// batch before and after it reads what its members need (as the batch's step does once it has
// chosen a run).
class CTestGirderApp : public CGirderApp {
 public:
  int batches = 0, lists = 0;
  // The first count of each pair is what start-up alone had loaded, the second what
  // ReadMemberContext added to it. They are copies because the section caches no longer hold
  // anything once InitInstance has returned.
  size_t girderSectionsSeen = 0, girderSectionsForMembers = 0;
  int stockLengthsSeen = 0, stockLengthsForMembers = 0;

 protected:
  // Seen() has to run before ReadMemberContext; the other way round both counts would agree and
  // the test could no longer show that the batch reads these tables late.
  int RunBatch() override {
    ++batches;
    Seen();
    ReadMemberContext();
    girderSectionsForMembers = m_GirderSections.size();
    stockLengthsForMembers = m_nStockLengthCount;
    return 0;
  }
  // ReadMemberContext is not called here, so whatever Seen() records was loaded by start-up
  // itself.
  int RunList() override {
    ++lists;
    Seen();
    return 0;
  }

 private:
  void Seen() {
    girderSectionsSeen = m_GirderSections.size();
    stockLengthsSeen = m_nStockLengthCount;
  }
};

// The order of the members matters, as they are built from the top and destroyed in reverse: cwd
// takes its folder from fx, and scoped refers to ui.
class GirderAppTest : public ::testing::Test {
 protected:
  CProjectFixture fx;
  CCurrentDirectory cwd{fx.ProgramFolder()};
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};

  std::shared_ptr<CDbConnection> Project() { return CDbConnection::Get(fx.ProjectDb()); }
  std::shared_ptr<CDbConnection> Control() { return CDbConnection::Get(fx.ControlDb()); }
  // Start-up finds its project through this row. A test that leaves the call out gets the case
  // without a project, as the first test below does.
  void ChooseProject() {
    Control()->Exec("INSERT INTO [WorkFolder] ([Folder]) VALUES (?)",
                    {std::string(fx.ProjectFolder())});
    dbtest::FillEveryTableAsWritten(*Control());
  }
  // The shared block of another name, which does not exist: the program runs standalone.
  static std::string NoBlock() { return "rbtest_no_block_" + std::to_string(::getpid()); }
};

// With no project both modes show the message and run neither RunBatch nor RunList, but only the
// batch returns a failure status; the list returns 0.
TEST_F(GirderAppTest, NoProjectEndsWithAMessageAndABatchFailure) {
  CTestGirderApp batch;
  batch.m_strSharedBlockName = NoBlock();
  EXPECT_NE(batch.InitInstance({"1"}), 0);
  CTestGirderApp list;
  list.m_strSharedBlockName = NoBlock();
  EXPECT_EQ(list.InitInstance({}), 0);

  EXPECT_EQ(batch.batches + list.lists, 0);
  int notFound = 0;
  // The comparison adds 1 for each matching message; the expected 2 is one from each program
  // object, since both report to the same ui.
  for (const auto& m : ui.messages) notFound += m.text == kMsgNotFoundDatabase;
  EXPECT_EQ(notFound, 2);
  EXPECT_TRUE(ui.progresses.empty());
}

// Each table gets a recognisable value that is looked for again after start-up, so a column read
// into the wrong field shows up as a wrong number.
TEST_F(GirderAppTest, StartUpLoadsTheProjectOnceAndRunsTheBatch) {
  ChooseProject();
  auto db = Project();
  db->Exec("INSERT INTO [FloorInfo] VALUES (2, '2F', 4000, 1)");
  db->Exec("INSERT INTO [SpanInfo] VALUES (1, 1, 'X2', 6000)");
  // The three hook values differ on purpose: 12 must arrive in StpHook180 and 7 in StpHook90, so
  // taking 9 from [Rem1601] for either would fail.
  db->Exec("INSERT INTO [MethodAll] ([Rem1600], [Rem1601], [Rem1602], [S100]) "
           "VALUES (12, 9, 7, 45)");
  dbtest::FillEveryTableAsWritten(*db);
  db->Exec("INSERT INTO [MethodGirder] ([Index], [GJUI0]) VALUES (0, 3)");
  dbtest::FillEveryTableAsWritten(*db);
  db->Exec("INSERT INTO [CalcMethodGirder] ([JointFromChain]) VALUES (150)");
  dbtest::FillEveryTableAsWritten(*db);
  db->Exec("INSERT INTO [PartGirder] ([RcdNo], [Mark], [Floor], [Type]) VALUES (1, 'G1', -1, 2)");
  dbtest::FillEveryTableAsWritten(*db);
  db->Exec("INSERT INTO [PartChain] ([RcdNo], [Mark], [Floor]) VALUES (1, 'C1', -1)");
  dbtest::FillEveryTableAsWritten(*db);
  db->Exec("INSERT INTO [PartWall] ([RcdNo], [Mark], [FloorIndex]) VALUES (1, 'W1', -1)");
  dbtest::FillEveryTableAsWritten(*db);
  db->Exec("INSERT INTO [PartSlab] ([RcdNo], [Mark], [Floor]) VALUES (1, 'S1', '*')");
  dbtest::FillEveryTableAsWritten(*db);

  CTestGirderApp app;
  app.m_strSharedBlockName = NoBlock();
  EXPECT_EQ(app.InitInstance({"1"}), 0);
  EXPECT_EQ(app.batches, 1);
  EXPECT_EQ(app.lists, 0);
  EXPECT_EQ(app.m_strProjectFolder, fx.ProjectFolder());
  EXPECT_EQ(app.m_nSizeCount, 22);
  EXPECT_EQ(app.m_nMaterialCount, 9);
  EXPECT_EQ(app.m_nPartCount, 34);
  // The stock and the section caches, which only a run's calculation uses, are read once the
  // batch has a run to calculate; a batch without one never reads them.
  EXPECT_EQ(app.stockLengthsSeen, 0);
  EXPECT_EQ(app.girderSectionsSeen, 0u);
  EXPECT_EQ(app.stockLengthsForMembers, 18);
  EXPECT_EQ(app.girderSectionsForMembers, 1u);
  EXPECT_EQ(app.m_FloorNames[2], "2F");
  // Only one floor was inserted, so Count is not the number of rows this test wrote.
  EXPECT_EQ(app.m_Floors.Count, 51);
  EXPECT_EQ(app.m_Spans.Span[1][1].SpanLength, 6000);
  EXPECT_EQ(app.m_GirderMethod.G[0][kGirderG_GJUI0], 3);
  EXPECT_EQ(app.m_CalcMethodGirder[2], 150);
  EXPECT_EQ(app.m_ExtOptions.StpHook180, 12);
  EXPECT_EQ(app.m_ExtOptions.StpHook90, 7);
  EXPECT_EQ(app.m_ExtOptions.StpJointLength, 45);
  // No insert above supplies 3500 or 35.
  EXPECT_EQ(app.m_ExtOptions.SingleSpanJointLength, 3500);
  EXPECT_EQ(app.m_ExtOptions.AddAnchorD, 35);
  // The caches are emptied when start-up returns.
  EXPECT_TRUE(app.m_GirderSections.empty());
  EXPECT_EQ(ui.beeps, 1);

  // Without an argument (or with a lone switch) the list runs, everything read at start-up.
  ui.progresses.clear();
  CTestGirderApp list;
  list.m_strSharedBlockName = NoBlock();
  // "/s" is a switch, not a parameter, so the list is chosen. The popups were cleared beforehand
  // so that index 0 below belongs to this start and not to the batch's.
  list.InitInstance({"/s"});
  EXPECT_EQ(list.lists, 1);
  EXPECT_EQ(list.stockLengthsSeen, 18);
  EXPECT_EQ(list.girderSectionsSeen, 1u);
  // The start-up popup comes first and is closed before the catalogue exchange opens its own.
  ASSERT_GE(ui.progresses.size(), 1u);
  const auto& steps = ui.progresses[0].messages;
  EXPECT_EQ(steps.front(), "起動中．．．径情報のロード中");
  EXPECT_EQ(steps.back(), "起動中．．．在庫データロード中");
  EXPECT_EQ(ui.progresses[0].titles.at(0), "梁構造登録機能");
  EXPECT_TRUE(ui.progresses[0].closed);
  EXPECT_EQ(list.batches, 0);
}

// The 40 flagged lengths run from 500 to 20000 in steps of 500, and the 30 shortest are kept in
// ascending order: entry i holds (i + 1) * 500, so entry 29 is 15000 and 15500 is dropped.
TEST_F(GirderAppTest, StockTableAndRules) {
  ChooseProject();
  auto control = Control();
  control->Exec("DELETE FROM [StockMaster]");
  // Storing the longest first shows that the ascending order comes from loading and not from the
  // order of the rows.
  for (int i = 40; i >= 1; --i)  // 40 flagged lengths, stored longest first
    control->Exec("INSERT INTO [StockMaster] ([Length], [Flag]) VALUES (?, 1)",
                  {std::int64_t{i * 500}});
  dbtest::FillEveryTableAsWritten(*control);
  // This length is not flagged. If it were loaded it would be the shortest and take entry 0, where
  // 500 is expected.
  control->Exec("INSERT INTO [StockMaster] ([Length], [Flag]) VALUES (250, 0)");
  dbtest::FillEveryTableAsWritten(*control);
  auto db = Project();
  // Grade 1003 (SD345) and size 1003 (D19); a length beyond the 30 kept, an unknown grade.
  db->Exec("INSERT INTO [StockList] VALUES (1003, 1003, 4000, 1)");
  db->Exec("INSERT INTO [StockList] VALUES (1003, 1003, 15000, 1)");
  db->Exec("INSERT INTO [StockList] VALUES (1003, 1003, 15500, 1)");
  db->Exec("INSERT INTO [StockList] VALUES (4711, 1003, 4000, 1)");
  // 250 is not among the loaded lengths, so this row can set no flag; 15500 above is lost in the
  // same way. Only 4000 (entry 7) and 15000 (entry 29) remain for this grade and size.
  db->Exec("INSERT INTO [StockList] VALUES (1003, 1003, 250, 1)");
  for (auto [index, estD] : {std::pair{4, 30}, std::pair{4, 40}, std::pair{12, 99}})
    db->Exec("INSERT INTO [MethodGirderAddition] ([PartIdx], [EstD]) VALUES (?, ?)",
             {std::int64_t{index}, std::int64_t{estD}});
  dbtest::FillEveryTableAsWritten(*db);

  CGirderApp app;
  app.m_strProgramFolder = fx.ProgramFolder();
  // The program folder must be set before this call and the project found before anything is
  // loaded, hence the ASSERT.
  ASSERT_TRUE(app.FindProjectFolder());
  app.LoadMastersAndSettings();
  ASSERT_EQ(app.m_nStockLengthCount, 30);
  EXPECT_EQ(app.m_StockLengths[0], 500);
  EXPECT_EQ(app.m_StockLengths[29], 15000);

  const int sizeIndex = app.FindSizeIndex(1003);
  ASSERT_EQ(sizeIndex, 3);
  std::int32_t flags[40];
  std::fill(std::begin(flags), std::end(flags), 9);
  // The grade is passed as its code but the size as its index in the size table. The result is the
  // number of stock lengths, not of flags set. The buffer starts at 9, so the 0 expected at entry
  // 30 proves that entries past the last length are cleared too.
  EXPECT_EQ(app.GetStockFlags(flags, 40, 1003, sizeIndex), 30);
  EXPECT_EQ(flags[app.FindStockLengthIndex(4000)], 1);
  EXPECT_EQ(flags[29], 1);  // 15000
  EXPECT_EQ(flags[30], 0);
  EXPECT_EQ(std::count(flags, flags + 40, 1), 2);
  // A grade that is not in the grade table gives 0 even though [StockList] has a row for it.
  EXPECT_EQ(app.GetStockFlags(flags, 40, 4711, sizeIndex), 0);
  EXPECT_EQ(app.FindStockLengthIndex(0), -1);

  EXPECT_EQ(app.m_AddRules[1][1].EstD, 40);  // rule 4: the later row wins
  EXPECT_EQ(app.m_AddRules[0][0].EstD, 0);
}

TEST_F(GirderAppTest, Lookups) {
  CGirderApp app;
  CPartGirderRecord g;
  // The positions matter for the results below: G1 for every floor (-1) is at 0 and 4, G1 on floor
  // 3 at 1 and 3, and G2 at 2.
  for (auto [mark, floor] : {std::pair{"G1", -1}, std::pair{"G1", 3}, std::pair{"G2", 3},
                             std::pair{"G1", 3}, std::pair{"G1", -1}}) {
    g.Mark = mark;
    g.Floor = floor;
    app.m_GirderSections.push_back(g);
  }
  CPartSlabRecord s;
  for (const char* floor : {"*", "2", "x"}) {
    s.Mark = "S1";
    s.Floor = floor;
    app.m_SlabSections.push_back(s);
  }
  struct Find {
    const char* mark;
    int floor, kind, index;
  };
  // A section of the exact floor beats one for every floor. Among exact matches the last wins (G1
  // on 3 gives 3, not 1), among the general ones the first (G1 on 4 gives 0, not 4). Marks are
  // case-sensitive. Slab floors are text: "*" is every floor, and "x" is found as floor 0.
  for (const auto& f : {Find{"G1", 3, kSectionGirder, 3}, Find{"G1", 4, kSectionGirder, 0},
                        Find{"g1", 3, kSectionGirder, -1}, Find{"G2", 4, kSectionGirder, -1},
                        Find{"S1", 2, kSectionSlab, 1}, Find{"S1", 5, kSectionSlab, 0},
                        Find{"S1", 0, kSectionSlab, 2}, Find{"G1", 3, kSectionWall, -1}})
    EXPECT_EQ(app.FindSection(f.mark, f.floor, f.kind), f.index) << f.mark << " " << f.floor;

  // Sizes coded 13 and 2013 of the same diameter.
  app.m_nSizeCount = 3;
  app.m_Sizes[0] = {13, "D13", 0.995, 13, 1, 1, 0};
  app.m_Sizes[1] = {1003, "D19", 2.25, 19, 1, 1, 0};
  app.m_Sizes[2] = {2013, "S13", 1.04, 13, 1, 1, 1};
  EXPECT_EQ(app.GetSizeCodeInSeries(13, 1), 2013);
  EXPECT_EQ(app.GetSizeCodeInSeries(13, 0), 13);
  EXPECT_EQ(app.GetSizeCodeInSeries(13, 2), -1);
  // GetSizeCode goes from diameter to code and GetSizeValue from code to diameter. A miss gives -1
  // for a code but 0 for a diameter.
  EXPECT_EQ(app.GetSizeCode(19), 1003);
  EXPECT_EQ(app.GetSizeCode(-1), -1);  // unused entries never match
  EXPECT_EQ(app.GetSizeValue(2013), 13);
  EXPECT_EQ(app.GetSizeValue(7), 0);
  EXPECT_EQ(app.GetSizeName(1003), "D19");
  app.m_nMaterialCount = 2;
  app.m_Materials[0] = {1001, "SD295A", 0};
  app.m_Materials[1] = {1003, "SD345", 0};
  app.m_nPartCount = 1;
  app.m_Parts[0] = {1007, "梁", 1007, 1, 0};
  EXPECT_EQ(app.GetMaterialName(1003), "SD345");
  EXPECT_EQ(app.GetPartName(1007), "梁");
  EXPECT_EQ(app.GetPartName(1), "");

  // Grade by diameter: the first fitting range decides.
  auto setRange = [&](int r, int lower, int upper, int grade) {
    // Limits lie in pairs and grades singly: range 1 has its lower limit at offset 2, its upper at
    // 3 and its grade at offset 1 of the grade block. The grade is a position in m_Materials, not
    // a code.
    app.m_MethodGeneral[kMethodGeneralSizeRange0 + 2 * r] = lower;
    app.m_MethodGeneral[kMethodGeneralSizeRange0 + 2 * r + 1] = upper;
    app.m_MethodGeneral[kMethodGeneralGradeIndex0 + r] = grade;
  };
  setRange(0, 10, 16, 0);
  setRange(1, 19, 0, 1);
  setRange(2, 0, 0, -1);  // a cleared range
  // This range would give diameter 8 the grade 1003 if the search went on past the cleared range;
  // the 0 expected below shows that it stops there.
  setRange(3, 0, 0, 1);
  EXPECT_EQ(app.GetMatrialCodeForSize(13, 0), 1001);
  EXPECT_EQ(app.GetMatrialCodeForSize(25, 0), 1003);  // upper 0: no upper limit
  EXPECT_EQ(app.GetMatrialCodeForSize(8, 0), 0);      // the cleared range fits first
  EXPECT_EQ(app.GetMatrialIndexForSize(8), -1);
  // The second argument shifts the code by 1000 for each step: 1001 becomes 2001 and then 3001.
  EXPECT_EQ(app.GetMatrialCodeForSize(13, 1), 2001);
  EXPECT_EQ(app.GetMatrialCodeForSize(13, 2), 3001);
  setRange(2, 0, 0, 5);  // a grade index past the loaded grades
  EXPECT_EQ(app.GetMatrialCodeForSize(8, 0), 0);
  setRange(2, 0, 0, 0);  // (0, 0) with a valid grade holds every diameter
  EXPECT_EQ(app.GetMatrialCodeForSizeD(8), 1001);
}

// ApplyExtOptionRules changes the options in place and returns which fields take input. Cleared
// numbers become 0, but SortAsPart goes back to -1, its initial value.
TEST(GirderExtOptionsTest, RulesClearWhatIsOutOfForce) {
  CGirderExtOptions o;
  EXPECT_EQ(o.SortAsPart, -1);
  o.RangeFrom = 3;
  o.RangeTo = 9;
  o.SortAsFrom = 2;
  o.SortAsPart = 4;
  o.ScrewBars = 1;
  o.ButtSize = 22;
  o.AddPressWeldSize = 25;
  o.AnchorSize = 19;
  o.TopMode = 1;
  auto states = ApplyExtOptionRules(o);
  EXPECT_EQ(o.RangeFrom + o.RangeTo, 0);
  EXPECT_EQ(o.SortAsPart, -1);
  EXPECT_EQ(o.SortAsFrom, 2);  // the numbers are kept
  EXPECT_EQ(o.ScrewBars + o.ButtSize + o.AddPressWeldSize + o.AnchorSize, 0);
  EXPECT_FALSE(states.ScrewBars);
  EXPECT_TRUE(states.TopValues);
  EXPECT_FALSE(states.SingleSpanJointLength);

  o.MainJointMode = 2;
  // The sizes are set again because the first call cleared them. Joint mode 2 keeps both ButtSize
  // and ScrewBars; mode 1 further down keeps only ScrewBars.
  o.ButtSize = 22;
  o.ScrewBars = 1;
  o.AnchorMode = 2;
  o.AnchorSize = 19;
  states = ApplyExtOptionRules(o);
  EXPECT_EQ(o.ButtSize, 22);
  EXPECT_EQ(o.AnchorSize, 19);
  EXPECT_TRUE(states.ButtSize && states.ScrewBars && states.AnchorSize);
  o.MainJointMode = 1;
  ApplyExtOptionRules(o);
  EXPECT_EQ(o.ButtSize, 0);
  EXPECT_EQ(o.ScrewBars, 1);

  CGirderMethodBlock method;
  method.B[0][kGirderB_BCTRLD0] = 21;
  method.B[0][kGirderB_BSTRD0] = 16;
  method.G[0][kGirderG_GCTRD0] = 22;
  method.G[0][kGirderG_GSTRD0] = 17;
  // Only block 0 supplies the standard values; 99 in block 1 would show up if the wrong block were
  // read.
  method.B[1][kGirderB_BCTRLD0] = 99;
  SetStandardTopValues(o, method);
  EXPECT_EQ(o.TopFoundationCentre, 21);
  EXPECT_EQ(o.TopFoundationEnd, 16);
  EXPECT_EQ(o.TopGirderCentre, 22);
  EXPECT_EQ(o.TopGirderEnd, 17);
}

}  // namespace
