// The drawing program's object and document over real databases: the start-up loads in their
// order, the stock tables of 50 lengths, the pages and scale of a sheet, the span-name
// references, and the girder and column sheets of the drawing project.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/db/locations.h"
#include "common/db/startcheck.h"
#include "common/db/takeoffsettings.h"
#include "common/db/testing/damagedtable.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/girderproject.h"
#include "common/platform/files.h"
#include "common/platform/uiservices.h"
#include "drawing/barsheetsapp.h"
#include "drawing/barsheetsdoc.h"
#include "drawing/recordingpainter.h"
#include "drawing/sheetview.h"
#include "drawing/tests/dxftest.h"
#include "members/beam/girderruncalc.h"
#include "members/common/testing/memberapptest.h"

namespace {

using girdertest::InFolder;

class BarSheetsTest : public membertest::CMemberAppTest {
 protected:
  void SetUp() override { app.m_strSharedBlockName = membertest::CCountingApp<CMemberApp>::NoBlock(); }
  // Starts the program; true when its window ran.
  bool Start() {
    int windows = 0;
    app.m_RunWindow = [&windows] { return ++windows, 0; };
    app.InitInstance();
    // Only what comes after the start-up counts (the tests run without the shared block).
    startup = ui.messages;
    ui.messages.clear();
    ui.beeps = 0;
    return windows == 1;
  }
  void DrawingProject() {
    girdertest::WriteDrawingProject(fx.ProjectFolder());
    ChooseProject();
  }
  CBarSheetsApp app;
  std::vector<rbui::CRecordingUi::Message> startup;
};

std::vector<std::string> Messages(const rbui::CRecordingUi& ui) {
  std::vector<std::string> texts;
  for (const auto& m : ui.messages) texts.push_back(m.text);
  return texts;
}

TEST_F(BarSheetsTest, StartUpLoadsInItsOrderBehindThePopup) {
  DrawingProject();
  CInformationRecord header;
  header.ConstructionName = "本館";
  header.ConstructionNameSub = "新築工事";
  header.BuildName = "施工社";
  ASSERT_TRUE(InFolder<CCtrlDBInfomation>(fx.ProjectFolder()).DeleteAll());
  ASSERT_TRUE(InFolder<CCtrlDBInfomation>(fx.ProjectFolder()).StoreTexts(&header));
  ASSERT_TRUE(Start());
  ASSERT_FALSE(ui.progresses.empty());
  EXPECT_EQ(ui.progresses[0].titles, std::vector<std::string>{"zizoz"});
  const std::vector<std::string> steps = {
      "起動中．．．工事概要のロード中", "起動中．．．部位情報のロード中",
      "起動中．．．階層情報のロード中", "起動中．．．スパン情報のロード中",
      "起動中．．．材質情報のロード中", "起動中．．．標準材料のロード中",
      "起動中．．．径情報のロード中",   "起動中．．．一般仕様のロード中"};
  EXPECT_EQ(ui.progresses[0].messages, steps);
  EXPECT_TRUE(ui.progresses[0].closed);
  EXPECT_EQ(app.m_Header.BuildName, "施工社");
  CBarSheetsDoc doc(app);
  EXPECT_EQ(doc.m_TitleConstruction, "本館新築工事");
  EXPECT_EQ(doc.m_TitleBuilder, "施工社");
  EXPECT_EQ(app.m_Spans.Span[1][5].SpanName, "X6");
  EXPECT_EQ(app.m_FloorNames[2], "3F");
  EXPECT_EQ(app.m_MethodGeneral[2], 22);
  EXPECT_EQ(app.m_MethodAll[5], 35);
  EXPECT_EQ(app.m_GirderMethod.G[0][GirderMethodPos::GSS0], 40);
  EXPECT_TRUE(app.m_MissingSettings.empty());
  // The ten sheet shapes of the control database.
  for (int i = 0; i < kSheetShapeCount; ++i)
    EXPECT_EQ(app.m_SheetShapes[static_cast<size_t>(i)].CustomCode, 4001 + i) << i;
  EXPECT_EQ(app.StockCapacity(), 50);
}

TEST_F(BarSheetsTest, WithoutAProjectNoWindowOpens) {
  EXPECT_FALSE(Start());
  ASSERT_FALSE(startup.empty());
  EXPECT_EQ(startup.back().text, "Not Found Database!");
  EXPECT_EQ(startup.back().caption, "zizoz");
  EXPECT_TRUE(ui.progresses.empty());
}

TEST_F(BarSheetsTest, MissingTablesReadEmpty) {
  ChooseProject();
  for (const char* table : {"[MethodGirder]", "[CalcMethodGirder]", "[StockList]", "[SpanInfo]",
                            "[Information]", "[FloorInfo]", "[MethodAll]"})
    Project()->Exec(std::string("DROP TABLE ") + table);
  CDbConnection::ReleaseAll();
  ASSERT_TRUE(Start());
  EXPECT_EQ(app.m_Spans.Span[1][0].SpanName, "");
  EXPECT_EQ(app.m_FloorNames[0], "");
  EXPECT_EQ((std::vector<std::string>{"[MethodGirder]", "[CalcMethodGirder]"}),
            app.m_MissingSettings);
  // A girder selection on such a project tells why nothing is drawn.
  CBarSheetsDoc doc(app);
  EXPECT_FALSE(doc.SelectGirder(1));
  EXPECT_EQ(doc.m_MemberKind, -1);
}

// Sheet shapes that cannot be read are the setting not read: told at start, naming the table and
// the file, and no girder is drawn with blank sketches.
TEST_F(BarSheetsTest, SheetShapesThatCannotBeReadAreToldAndNothingDrawn) {
  DrawingProject();
  Control()->Exec("UPDATE [TYPE] SET [Comment] = X'FF00' WHERE [CustomCode] = 4003");
  ASSERT_TRUE(Start());
  const std::string head =
      std::string(kSettingShapes) + "を読めません。\n" + fx.ControlDb();
  EXPECT_EQ(app.m_UnreadableSetting.rfind(head, 0), 0u) << app.m_UnreadableSetting;
  EXPECT_NE(app.m_UnreadableSetting.find("[TYPE]"), std::string::npos);
  EXPECT_TRUE(std::any_of(startup.begin(), startup.end(),
                          [&](const auto& m) { return m.text == app.m_UnreadableSetting; }));
  CBarSheetsDoc doc(app);
  doc.SelectGirder(girdertest::kDrawingGirderRun);
  EXPECT_FALSE(doc.m_bCalculated);
  EXPECT_EQ(doc.m_PageCount, 0);
  EXPECT_NE(doc.Refusal().find(app.m_UnreadableSetting), std::string::npos) << doc.Refusal();
}

// Site texts that cannot be read are a setting not read: told at start, naming the column and the
// file, never drawn as empty texts on the sheets.
TEST_F(BarSheetsTest, SiteTextsThatCannotBeReadAreTheSettingNotRead) {
  DrawingProject();
  Project()->Exec("UPDATE [Information] SET [ConstructionName] = X'FF00'");
  ASSERT_TRUE(Start());
  const std::string head =
      std::string(kSettingSiteTexts) + "を読めません。\n" + fx.ProjectDb();
  EXPECT_EQ(app.m_UnreadableSetting.rfind(head, 0), 0u) << app.m_UnreadableSetting;
  EXPECT_NE(app.m_UnreadableSetting.find("[ConstructionName]"), std::string::npos);
}

// The shape catalogue ("QVTYPE.mdb") that cannot be read is told once at start, naming the table
// and the file; the program runs on with its pictures blank.
TEST_F(BarSheetsTest, AShapeCatalogueThatCannotBeReadIsToldOnceAtStart) {
  DrawingProject();
  const std::string path = fx.ProgramFolder() + "/" + kShapeDbFile;
  CDbConnection::Get(path)->Exec("DROP TABLE [TYPE-SUB]");
  ASSERT_TRUE(Start());
  EXPECT_TRUE(app.m_UnreadableSetting.empty()) << app.m_UnreadableSetting;
  EXPECT_EQ(app.m_Catalogue.m_nShapeCount, 0);
  const std::string head = std::string(kSettingShapes) + "を読めません。\n" + path;
  EXPECT_EQ(std::count_if(startup.begin(), startup.end(),
                          [&](const auto& m) { return m.text.rfind(head, 0) == 0; }),
            1);
}

// "[StockMaster]" with 60 flagged lengths (and unflagged ones between), sizes up to position 29.
class BarSheetsStockTest : public BarSheetsTest {
 protected:
  void SetUp() override {
    BarSheetsTest::SetUp();
    DrawingProject();
    Control()->Exec("DELETE FROM [StockMaster]");
    {
      InFolder<CCtrlDBStdStock> rs(fx.ProgramFolder());
      CRecordsetOpen<CCtrlDBStdStock> open(rs);
      // Written longest first: the load orders by length.
      for (int i = 60; i >= 1; --i) {
        rs.AddNew();
        rs.m_Length = Length(i);
        rs.m_Flag = 1;
        rs.Update();
        rs.AddNew();
        rs.m_Length = Length(i) + 50;
        rs.m_Flag = 0;
        rs.Update();
      }
    }
    {
      InFolder<CCtrlDBSizeInfo> rs(fx.ProgramFolder());
      CRecordsetOpen<CCtrlDBSizeInfo> open(rs);
      for (int k = 0; k < 8; ++k) {
        rs.AddNew();
        rs.m_Code = 3101 + k;
        rs.m_Name = "S" + std::to_string(60 + k);
        rs.m_Value = 60 + k;
        rs.m_UsingFlag = rs.m_StockFlag = 1;
        rs.m_SpiralFlag = 0;
        rs.m_WeightPerMeter = 1.0;
        rs.Update();
      }
    }
    Project()->Exec("DELETE FROM [StockList]");
    struct Row {
      int grade, size, length, flag;
    };
    const Row rows[] = {
        {1003, 1005, Length(45), 1},       // D25: only the 45th length
        {1003, 1005, Length(3), 1},        // and the 3rd, taken back by the next row
        {1003, 1005, Length(3), 0},        //   (of two equal rows the later wins)
        {1003, 1005, Length(55), 1},       // the 55th length is not kept: ignored
        {1003, 1005, Length(4) + 50, 1},   // not a flagged standard length: ignored
        {9999, 1005, Length(5), 1},        // unknown grade: ignored
        {1003, 9999, Length(6), 1},        // unknown size: ignored
        {1003, 3106, Length(31), 1},       // size at position 27
    };
    InFolder<CCtrlDBUsingStock> rs(fx.ProjectFolder());
    CRecordsetOpen<CCtrlDBUsingStock> open(rs);
    for (const Row& r : rows) {
      rs.AddNew();
      rs.m_MatrialCode = r.grade;
      rs.m_SizeCode = r.size;
      rs.m_Length = r.length;
      rs.m_Flag = r.flag;
      rs.Update();
    }
  }
  static int Length(int i) { return 1000 + 200 * i; }  // the i-th shortest flagged length
};

TEST_F(BarSheetsStockTest, FiftyLengthsAndTheirFlags) {
  ASSERT_TRUE(Start());
  ASSERT_EQ(app.m_nStockLengthCount, 50);
  EXPECT_EQ(app.m_StockLengths[0], Length(1));
  EXPECT_EQ(app.m_StockLengths[49], Length(50));
  EXPECT_EQ(app.FindStockLengthIndex(Length(51)), -1);

  const int d25 = app.FindSizeIndex(1005);
  std::int32_t flags[60];
  std::fill(std::begin(flags), std::end(flags), 7);
  EXPECT_EQ(app.GetStockFlags(flags, 60, 1003, d25), 50);
  std::vector<int> set;
  for (int k = 0; k < 60; ++k)
    if (flags[k] != 0) set.push_back(k);
  EXPECT_EQ(set, std::vector<int>{44});  // the 51st..60th cleared, rows ignored as they should

  const int s27 = app.FindSizeIndex(3106);
  EXPECT_EQ(s27, 27);
  std::fill(std::begin(flags), std::end(flags), 0);
  EXPECT_EQ(app.GetStockFlags(flags, 50, 1003, s27), 50);
  EXPECT_EQ(flags[30], 1);

  // The engine of the document chooses among all 50: the 45th length is the longest usable.
  CBarSheetsDoc doc(app);
  EXPECT_EQ(doc.m_Engine.LongestStock(1003, 25), Length(45));
  EXPECT_EQ(doc.m_Engine.LongestStock(1003, 65), Length(31));
}

TEST_F(BarSheetsStockTest, GradeByDiameterRange) {
  ASSERT_TRUE(Start());
  // Range 0 (10, 16) of grade position 0, range 1 (19, open) of grade position 2.
  app.m_MethodGeneral[3] = 10, app.m_MethodGeneral[4] = 16, app.m_MethodGeneral[11] = 0;
  app.m_MethodGeneral[5] = 19, app.m_MethodGeneral[6] = 0, app.m_MethodGeneral[12] = 2;
  struct Case {
    int diameter, grade;
  };
  for (const Case& c : {Case{13, app.m_Materials[0].Code}, Case{18, 0}, Case{51, 1003},
                        Case{8, 0}})
    EXPECT_EQ(app.GetMatrialCodeForSizeD(c.diameter), c.grade) << c.diameter;
}

// ---------------------------------------------------------------------------------------------

CGirderCalcInput SpansOf(const std::vector<int>& lengths, int size = 600, int left = 300) {
  CGirderCalcInput input;
  for (size_t i = 0; i <= lengths.size() && i < CGirderCalcInput::kColumnSlots; ++i) {
    input.ColumnEnds[i].Size = size;
    input.ColumnEnds[i].LeftPart = left;
    if (i < lengths.size()) input.ColumnLines[i].SpanLength = lengths[i];
  }
  return input;
}

TEST(SheetPagesTest, PagesOfFourSpansAndTheirScale) {
  const CSheetPages five = PaginateSpans(SpansOf({6000, 7000, 6000, 5000, 6500}), 5);
  EXPECT_EQ(five.PageCount, 2);
  EXPECT_EQ(five.FirstSpan[0], 0);
  EXPECT_EQ(five.SpanCount[0], 4);
  EXPECT_EQ(five.FirstSpan[1], 4);
  EXPECT_EQ(five.SpanCount[1], 1);
  EXPECT_EQ(five.Available[0], 340);
  EXPECT_EQ(five.Available[1], 340);
  EXPECT_DOUBLE_EQ(five.Width[0], 300 + 24000 + 300);
  EXPECT_EQ(five.ScaleDenominator, 75);  // 24,600 / 340 -> 73

  struct Case {
    const char* what;
    int width, scale;
  };
  for (const Case& c : {Case{"3,500 mm", 3500, 10}, Case{"7,300 mm", 7300, 25}}) {
    const CSheetPages one = PaginateSpans(SpansOf({c.width}, 0, 0), 1);
    EXPECT_EQ(one.Available[0], 360) << c.what;
    EXPECT_EQ(one.ScaleDenominator, c.scale) << c.what;
  }
  for (const auto& [ratio, scale] : {std::pair{0, 10}, {10, 10}, {11, 20}, {150, 150},
                                     {151, 200}, {1000, 1000}})
    EXPECT_EQ(ScaleDenominatorForRatio(ratio), scale) << ratio;
  // The series walked the other way, and the pages' widths against the frame's 400 mm.
  for (const auto& [scale, larger] : {std::pair{10, 0}, {20, 10}, {100, 75}, {150, 100},
                                      {200, 150}, {300, 200}, {1000, 900}})
    EXPECT_EQ(LargerScaleDenominator(scale), larger) << scale;
  EXPECT_TRUE(PagesWithinTheFrame(five, 75));
  EXPECT_TRUE(PagesWithinTheFrame(five, 62));  // 24,600 / 62 = 396.8 mm
  EXPECT_FALSE(PagesWithinTheFrame(five, 61));

  // Middle pages are measured against 320.
  const CSheetPages nine = PaginateSpans(SpansOf(std::vector<int>(9, 1000)), 9);
  EXPECT_EQ(nine.PageCount, 3);
  EXPECT_EQ(nine.Available[1], 320);
  EXPECT_EQ(PaginateSpans(SpansOf({}), 0).PageCount, 0);
}

TEST(SheetPagesTest, AllSpansTheEngineCalculatesFitTheTables) {
  // 49 spans: 13 pages, the last with one span; more spans than the engine calculates are not
  // placed, and nothing is written past the tables.
  for (int spans : {41, 49, 50}) {
    const CSheetPages pages = PaginateSpans(SpansOf(std::vector<int>(50, 3000)), spans);
    const int placed = std::min(spans, 49);
    EXPECT_EQ(pages.PageCount, (placed + 3) / 4) << spans;
    int total = 0;
    for (int p = 0; p < pages.PageCount; ++p) total += pages.SpanCount[p];
    EXPECT_EQ(total, placed) << spans;
  }
}

TEST(SpanNameByRefTest, References) {
  CSpanTable spans;
  spans.Clear();
  for (int i = 0; i < kMaxGridLines; ++i) {
    spans.Span[1][i].SpanName = "X-" + std::to_string(i + 1);
    spans.Span[0][i].SpanName = "Y-" + std::to_string(i + 1);
  }
  struct Case {
    const char* text;
    const char* name;
  };
  const Case cases[] = {
      {"A1", ""},      {"x3", "X-3"},  {"X3", "X-3"},  {"Y 2", "Y-2"}, {"y12b", "Y-12"},
      {"X0", ""},      {"X", ""},      {"x-1", ""},    {"X51", "X-51"}, {"X52", ""},
      {"X999999999999", ""},           {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(GetSpanNameByRef(spans, c.text), c.name) << c.text;
}

// ---------------------------------------------------------------------------------------------

TEST_F(BarSheetsTest, GirderAndColumnSheets) {
  DrawingProject();
  ASSERT_TRUE(Start());
  CBarSheetsDoc doc(app);
  int redraws = 0;
  doc.m_OnRedraw = [&redraws] { ++redraws; };
  EXPECT_EQ(doc.Title(), "(部位)-未選択");
  // The drawing numbers come with the member.
  for (const std::string& number : doc.m_TitleDrawingNo) EXPECT_EQ(number, "");
  EXPECT_EQ(doc.TitleItems().DrawingNo, "");

  ASSERT_TRUE(doc.SelectGirder(girdertest::kDrawingGirderRun));
  EXPECT_TRUE(ui.messages.empty()) << Messages(ui).front();
  EXPECT_TRUE(doc.m_bCalculated);
  EXPECT_EQ(doc.Title(), "[No.5] (梁)-3F:[R5]:G5:<5連>");
  EXPECT_EQ(doc.m_MemberKind, 0);
  EXPECT_EQ(doc.m_SheetReady, 1);
  EXPECT_EQ(doc.m_SpanCount, 5);
  EXPECT_EQ(doc.m_PageCount, 2);
  EXPECT_EQ(doc.m_ScaleDenominator, 75);
  EXPECT_EQ(doc.m_PageFirstSpan[1], 4);
  EXPECT_EQ(doc.m_TitleDrawingNo[0], "S01");
  EXPECT_EQ(doc.m_TitleDrawingNo[1], "S02");
  EXPECT_EQ(doc.m_TitleDrawingNo[12], "S13");
  EXPECT_EQ(doc.m_TitleDrawingName, "(梁)-[R5]:<5連配筋図> [3F]");
  const std::array<std::string, 7> notes = {"35 d",  "20 d : 15 d", "50 mm", "D22 以上",
                                            "40 d",  "10 d",        "40 mm"};
  EXPECT_EQ(doc.m_TitleNotes, notes);
  EXPECT_EQ(doc.m_CalcInput.ColumnLines[5].GridName, "X6");
  EXPECT_EQ(doc.m_TitleDate.substr(0, 1), " ");
  EXPECT_EQ(redraws, 1);

  // Pages and view modes.
  doc.NextPage();
  doc.NextPage();  // on the last page: only the beep and the redraw
  EXPECT_EQ(doc.m_CurrentPage, 1);
  doc.PreviousPage();
  doc.PreviousPage();
  EXPECT_EQ(doc.m_CurrentPage, 0);
  EXPECT_EQ(ui.beeps, 4);
  doc.ShowPlanLayer(CBarSheetsDoc::kBottomBars);
  doc.ShowPlanLayer(CBarSheetsDoc::kBottomBars);  // the same layer twice: nothing
  EXPECT_EQ(ui.beeps, 5);
  doc.ShowElevation();
  doc.ShowElevation();
  EXPECT_EQ(ui.beeps, 6);
  EXPECT_EQ(doc.m_ViewMode, -1);

  // A number without its row: the girder, the engine's result and the sheet stay.
  EXPECT_FALSE(doc.SelectGirder(99));
  EXPECT_EQ(doc.m_SelectedGirderNo, 99);
  EXPECT_EQ(doc.m_Girder.Head.RcdNo, 5);
  EXPECT_EQ(doc.m_Girder.Head.GroupInfo, "R5");
  EXPECT_EQ(doc.m_PageCount, 2);
  EXPECT_EQ(doc.m_Engine.GetSpanCount(), 5);
  EXPECT_EQ(doc.m_MemberKind, 0);

  // A column names itself in the window title (not the girder chosen before it); only its title
  // frame is drawn.
  doc.SelectColumn(girdertest::kDrawingColumnRun);
  EXPECT_EQ(doc.m_MemberKind, 1);
  EXPECT_EQ(doc.Title(), "[No.1] (柱)-2F:[X1-Y1]:C1:<3連>");
  EXPECT_EQ(doc.CalculatedGirderTitle(), "[No.5] (梁)-3F:[R5]:G5:<5連>");
  EXPECT_EQ(doc.m_TitleDrawingName, "(柱) X1-Y1 [立上 C1 - 3 連]");
  EXPECT_EQ(doc.m_PageCount, 1);
  EXPECT_EQ(doc.m_SpanCount, 0);
  EXPECT_EQ(doc.m_Engine.GetSpanCount(), 5);  // the last girder's result stays for later use
  // A column run without its row: an empty column sheet.
  doc.SelectColumn(42);
  EXPECT_EQ(doc.m_Column.Floor, 1);
  EXPECT_EQ(doc.m_TitleDrawingName, "(柱)  [立上  - 1 連]");
  EXPECT_EQ(doc.Title(), "[No.42] (柱)-2F:[]::<1連>");

  doc.NewDocument();
  EXPECT_EQ(doc.Title(), "(部位)-未選択");
  doc.SetTitle("無題");
  EXPECT_EQ(doc.Title(), "(部位)-未選択");
}

// The texts a frame shows on screen, in drawing order.
std::vector<std::string> ScreenTexts(CBarSheetsDoc& doc) {
  rbdraw::CRecordingPainter painter;
  rbdraw::CSheetView view;
  view.OnDraw(&painter, &doc, 0, 0);
  std::vector<std::string> texts;
  for (const std::string& call : painter.calls)
    if (call.rfind("text ", 0) == 0) texts.push_back(call.substr(call.find('\'')));
  return texts;
}

// A run that cannot be drawn is told why, every reason in one form (the lead sentence, the
// reason on the next line), and is not presented as a drawing: its sheet has no page and its
// frame on screen is the frame before any member is chosen (no drawing name, caption, page
// numbers, scale, drawing number, date or notes; no span band, list or girder view); it gives no
// fabrication lines. Its empty frame is drawn under its title before the refusal is told. The
// refusal stays with the sheet for printing and the CAD data (their commands tell it:
// drawing/ui tests). A run the girder batch refuses (spans of 6,000 / 0 /
// 6,000 mm) is told with the batch's reason.
TEST_F(BarSheetsTest, ARunThatCannotBeDrawnIsRefusedInOneFormAndNotPresented) {
  DrawingProject();
  SaveGirderRun(fx.ProjectFolder(),
                girdertest::MakeRegistration(6, "R6", 2, 1, 2, {"G5", "G9"}, {6000, 6000}));
  CGirderRegistration noSpan = girdertest::MakeRegistration(7, "R7", 2, 1, 2, {"G5"});
  noSpan.Head.Continuous = 0;
  SaveGirderRun(fx.ProjectFolder(), noSpan);
  SaveGirderRun(fx.ProjectFolder(), girdertest::MakeRegistration(9, "R9", 2, 1, 2,
                                                                 {"G5", "G5", "G5"},
                                                                 {6000, 0, 6000}));
  ASSERT_TRUE(Start());
  CBarSheetsDoc doc(app);
  // The frame before any member is chosen: the construction and builder names and the frame's
  // own labels, nothing of a drawing.
  CBarSheetsDoc nothingChosen(app);
  const std::vector<std::string> emptyFrame = ScreenTexts(nothingChosen);
  for (const std::string& text : emptyFrame) EXPECT_EQ(text.find("1:"), std::string::npos);
  struct Case {
    std::int32_t run;
    std::string reason, title;
  };
  const Case cases[] = {
      {6, "符号 G9、階 3F の断面が登録されていません。", "[No.6] (梁)-3F:[R6]:G5:<2連>"},
      {9, "スパン 2: スパン長 0: 高さ・長さは 1～100,000 mm の範囲で入力してください",
       "[No.9] (梁)-3F:[R9]:G5:<3連>"},
      {7, kMsgNoSpanToCalculate, "[No.7] (梁)-3F:[R7]:G5:<0連>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run);
    // The girder shown before is replaced by this one, which is not drawn.
    ASSERT_TRUE(doc.SelectGirder(girdertest::kDrawingGirderRun));
    ASSERT_TRUE(doc.ShowsGirderBars());
    ASSERT_NE(ScreenTexts(doc), emptyFrame);
    ui.messages.clear();
    ui.events.clear();
    // The sheet is redrawn empty under the girder's title before the refusal is told, not told
    // over the girder shown before.
    doc.m_OnRedraw = [&] {
      ui.events.push_back("redraw " + std::to_string(doc.m_PageCount) + " " + doc.Title());
    };

    ASSERT_TRUE(doc.SelectGirder(c.run));
    doc.m_OnRedraw = nullptr;
    const std::string message = "この梁は作図できません。\n" + c.reason;
    ASSERT_EQ(Messages(ui), std::vector<std::string>{message});
    const auto told = std::find(ui.events.begin(), ui.events.end(), "message:zizoz:" + message);
    ASSERT_NE(told, ui.events.end());
    ASSERT_NE(told, ui.events.begin());
    EXPECT_EQ(*(told - 1), "redraw 0 " + c.title);
    EXPECT_EQ(ui.messages[0].caption, "zizoz");
    EXPECT_EQ(ui.messages[0].icon, rbui::Icon::Warning);
    EXPECT_EQ(doc.Refusal(), message);
    EXPECT_EQ(doc.Title(), c.title);
    EXPECT_EQ(doc.m_MemberKind, 0);
    EXPECT_FALSE(doc.m_bCalculated);
    EXPECT_FALSE(doc.ShowsGirderBars());
    EXPECT_EQ(doc.m_SpanCount, 0);
    EXPECT_EQ(doc.m_PageCount, 0);
    EXPECT_EQ(ScreenTexts(doc), emptyFrame);
    app.m_FabLines.resize(3);
    doc.GenerateFabLines(doc.m_Girder, doc.m_Engine);
    EXPECT_TRUE(app.m_FabLines.empty());
  }

  // The sections are read at each selection: once G9 exists, run 6 calculates and is drawn.
  ui.messages.clear();
  girdertest::WriteSection(fx.ProjectFolder(), 2, "G9", -1, 2, 400, 700, 3, 3, 22);
  ASSERT_TRUE(doc.SelectGirder(6));
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(doc.Refusal().empty());
  EXPECT_EQ(doc.m_SpanCount, 2);
  EXPECT_EQ(doc.m_PageCount, 1);
  const std::vector<std::string> drawn = ScreenTexts(doc);
  for (const char* shown : {"'(梁)-[R6]:<2連配筋図> [3F]'", "'S01'"})
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), shown), drawn.end()) << shown;
  EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(),
                          [](const std::string& t) { return t.rfind("'1:", 0) == 0; }));
  doc.GenerateFabLines(doc.m_Girder, doc.m_Engine);
  EXPECT_FALSE(app.m_FabLines.empty());
}

// Girder tables that cannot be read are told as an unusable project (the file, the table and the
// reason), never taken for a project without girders or a girder without sections. A girder
// whose own row reads but whose other tables, sections or section texts ("[PartGirderStr]", read
// for a section of StatusType 6 as the engine meets it) do not is refused as any girder that
// cannot be drawn, in the same words with the unusable project as the reason: the window names
// it over its empty frame and the refusal stays with the sheet. A girder whose own row cannot be
// read is refused in the same words and the sheet stays as it was.
struct CDamagedCase {
  const char* table;
  bool listed;    // the girder list still reads
  bool selected;  // the run's own row reads: the window names it
};
class DamagedGirderTablesTest : public BarSheetsTest,
                                public ::testing::WithParamInterface<CDamagedCase> {};

TEST_P(DamagedGirderTablesTest, AreRefusedInTheRefusedGirdersWords) {
  const CDamagedCase& c = GetParam();
  DrawingProject();
  Project()->Exec("UPDATE [PartGirder] SET [StatusType] = 6");
  ASSERT_TRUE(dbtest::DamageTable(fx.ProjectDb(), c.table));
  ASSERT_TRUE(Start());
  CBarSheetsDoc doc(app);

  std::vector<CGirderChoice> choices;
  EXPECT_EQ(doc.ReadGirderChoices(choices), c.listed);
  EXPECT_EQ(choices.size(), c.listed ? 1u : 0u);
  EXPECT_EQ(doc.SelectGirder(girdertest::kDrawingGirderRun), c.selected);
  // The file once, by its folder and name, at the head of the reason that names its table.
  const std::string unusable = "登録データを使用できません。\n" +
                               rbfs::ResolveCaseInsensitive(fx.ProjectFolder(), kProjectDbFile) +
                               " の表 [" + c.table + "] が壊れています。\n" +
                               kAdviceRestoreProject;
  const std::string refusal = std::string(kMsgRunNotDrawable) + "\n" + unusable;
  std::vector<std::string> told;
  if (!c.listed) told.push_back(unusable);
  told.push_back(refusal);
  EXPECT_EQ(Messages(ui), told);
  for (const auto& m : ui.messages) EXPECT_EQ(m.icon, rbui::Icon::Error);
  EXPECT_EQ(doc.Title(), c.selected ? "[No.5] (梁)-3F:[R5]:G5:<5連>" : kUntitledSheet);
  EXPECT_EQ(doc.m_MemberKind, c.selected ? 0 : -1);
  EXPECT_EQ(doc.Refusal(), c.selected ? refusal : "");
  EXPECT_EQ(doc.CalculatedGirderRefusal(), c.selected ? refusal : "");
  EXPECT_EQ(doc.m_PageCount, 0);
  EXPECT_FALSE(doc.ShowsGirderBars());
}

INSTANTIATE_TEST_SUITE_P(Tables, DamagedGirderTablesTest,
                         ::testing::Values(CDamagedCase{"SingleGirder", false, false},
                                           CDamagedCase{"SingleGirderAddition", false, true},
                                           CDamagedCase{"SingleGirderChain", true, true},
                                           CDamagedCase{"SingleGirderGirder", true, true},
                                           CDamagedCase{"PartGirder", true, true},
                                           CDamagedCase{"PartGirderStr", true, true}),
                         [](const auto& info) { return std::string(info.param.table); });

TEST_F(BarSheetsTest, AProjectWithoutGirdersSaysSo) {
  ChooseProject();
  ASSERT_TRUE(Start());
  CBarSheetsDoc doc(app);
  std::vector<CGirderChoice> choices;
  EXPECT_FALSE(doc.ReadGirderChoices(choices));
  EXPECT_EQ(Messages(ui), std::vector<std::string>{kMsgNoGirders});
  EXPECT_TRUE(choices.empty());
  EXPECT_EQ(doc.Title(), kUntitledSheet);
}

TEST_F(BarSheetsTest, FortyNineSpansGiveThirteenPages) {
  DrawingProject();
  CGirderRegistration run = girdertest::MakeRegistration(8, "R8", 2, 1, 2, {"G5"});
  run.Head.Continuous = 49;
  for (int i = 0; i < 49; ++i) {
    run.Spans[static_cast<size_t>(i)].GirderMark = "G5";
    run.Spans[static_cast<size_t>(i)].SpanLength = 4000;
    run.Spans[static_cast<size_t>(i)].GposL = 200;
  }
  for (int c = 0; c <= 49; ++c) {
    run.ColumnEnds[static_cast<size_t>(c)] = run.ColumnEnds[0];
    run.ColumnEnds[static_cast<size_t>(c)].SpanName = "X" + std::to_string(c + 1);
  }
  SaveGirderRun(fx.ProjectFolder(), run);
  ASSERT_TRUE(Start());
  CBarSheetsDoc doc(app);
  ASSERT_TRUE(doc.SelectGirder(8));
  ASSERT_TRUE(ui.messages.empty()) << Messages(ui).front();
  EXPECT_EQ(doc.m_SpanCount, 49);
  EXPECT_EQ(doc.m_PageCount, 13);
  EXPECT_EQ(doc.m_PageFirstSpan[12], 48);
  EXPECT_EQ(doc.m_PageSpanCount[12], 1);
  EXPECT_EQ(doc.m_TitleDrawingNo[10], "S11");
  EXPECT_EQ(doc.m_TitleDrawingNo[12], "S13");
  for (int i = 0; i < 12; ++i) doc.NextPage();
  doc.NextPage();
  EXPECT_EQ(doc.m_CurrentPage, 12);
}

}  // namespace
