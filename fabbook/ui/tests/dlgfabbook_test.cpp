// The fabrication book's main dialog on the offscreen platform with scripted message-box
// answers, on a generated project: the opening query and list, registering new lines and an
// edit end to end against hand-reviewed "[ProcData]" rows, the refused lines, the keys and the
// reload after the exchange program. Edge cases shown: a listed line keeps its record
// number through a query and writes only its own row; a listed line another program replaced or
// changed is refused and the list read afresh; a new line after another program's
// append takes a fresh number; an unknown member kind gives no choice and is refused; a mark
// over 99 bytes is refused, not cut; part names offered that cannot be read are told and none
// are offered, the line is still registered.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QtTest/QTest>
#include <optional>

#include "common/db/database.h"
#include "common/db/dbfault.h"
#include "common/db/takeoffsettings.h"
#include "common/db/testing/tablefault.h"
#include "common/db/testing/readonlyproject.h"
#include "common/db/testing/olderkinds.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "common/ui/dialogfit.h"
#include "common/ui/dlgprocdatacheck.h"
#include "common/ui/dlgprocdataedit.h"
#include "common/ui/fieldcheck.h"
#include "common/ui/tests/qtapp.h"
#include "fabbook/fabbooklines.h"
#include "fabbook/tests/fabbookfixture.h"
#include "fabbook/ui/dlgfabbook.h"
#include "fabbook/ui/dlgshapeselect.h"
#include "fabbook/ui/fablinemodel.h"
#include "common/db/testing/nofault.h"
#include "common/db/testing/filledcolumns.h"

namespace {

using namespace fabtest;
using rbfab::CDlgFabBook;
using rbfab::CShapeSelectValues;

class DlgFabBookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(app.StartUp(t.fx.ProgramFolder(), "FabBook", nullptr, "rbtest_no_block"),
              CFabBookApp::EStart::kReady);
    ui.messages.clear();
  }

  std::unique_ptr<CDlgFabBook> OpenDialog() {
    auto d = std::make_unique<CDlgFabBook>(app);
    d->SetKeyClock(clock.Fn());
    return d;
  }
  static QLineEdit* Edit(CDlgFabBook& d, int id) { return static_cast<QLineEdit*>(d.Control(id)); }
  static QComboBox* Combo(CDlgFabBook& d, int id) { return static_cast<QComboBox*>(d.Control(id)); }

  // Types a line into the entry fields.
  void Type(CDlgFabBook& d, int floor, int part, const char* mark, int diameter, int grade,
            const char* shape, int length, int piece) {
    Combo(d, 1010)->setCurrentIndex(floor);
    Combo(d, 1015)->setCurrentIndex(app.GetPartIndex(part));
    Edit(d, 1016)->setText(QString::fromUtf8(mark));
    Combo(d, 1017)->setEditText(QStringLiteral("主筋"));
    Edit(d, 1004)->setText(QStringLiteral("X1"));
    Edit(d, 1005)->setText(QStringLiteral("26"));
    Edit(d, 1006)->setText(QStringLiteral("12"));
    Edit(d, 1007)->setText(QStringLiteral("1"));
    Edit(d, 1008)->setText(QStringLiteral("9"));
    Edit(d, 1013)->setText(QString::number(diameter));
    Combo(d, 1011)->setCurrentIndex(app.GetMaterialIndex(grade));
    Edit(d, 1014)->setText(QString::fromUtf8(shape));
    Edit(d, 1018)->setText(QString::number(length));
    Edit(d, 1019)->setText(QString::number(piece));
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& m : ui.messages) out.push_back(m.caption + ":" + m.text);
    return out;
  }
  void DoubleClickRow(CDlgFabBook& d, int row) {
    d.List()->selectRow(row);
    d.OnListDoubleClicked();
  }

  rbuitest::CAppReady ready;
  CFabFixture t;
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed{ui};
  rbuitest::CFakeClock clock;
  CFabBookApp app;
};

TEST_F(DlgFabBookTest, OpensOnTheLinesTheConditionPasses) {
  t.AddRows({[] { auto l = CFabFixture::Line(kBeam, 1, "G1", 5000); l.RcdNo = 1; return l; }(),
             [] { auto l = CFabFixture::Line(kBeam, 0, "F1", 2000); l.RcdNo = 2; return l; }(),
             [] { auto l = CFabFixture::Line(kColumn, 2, "C1", 3000); l.RcdNo = 3; return l; }(),
             [] { auto l = CFabFixture::Line(kBeam, 4, "G4", 4000); l.RcdNo = 4; return l; }(),
             [] { auto l = CFabFixture::Line(kColumn, 3, "C3", 3500); l.RcdNo = 5; return l; }()});
  CSearchCondition c;
  InitSearchCondition(&c, 51);
  c.FloorStartIdx = 1;
  c.FloorEndIdx = 3;
  {
    CCtrlDBSerachMode rs;
    rs.m_strFolder = t.fx.ProjectFolder();
    ASSERT_TRUE(rs.SaveCondition(&c, app.Parts));
  }
  app.LoadSearchCondition(dbtest::NoFault());
  auto d = OpenDialog();
  QAbstractItemModel* model = d->List()->model();
  ASSERT_EQ(model->rowCount(), 3);
  EXPECT_EQ(model->columnCount(), 19);
  EXPECT_EQ(model->headerData(17, Qt::Horizontal).toString(), QStringLiteral("取合材料"));
  EXPECT_EQ(model->index(2, 0).data().toString(), QStringLiteral("00005"));
  EXPECT_EQ(model->index(2, 2).data().toString(), QStringLiteral("3F"));
  EXPECT_EQ(model->index(2, 3).data().toString(), QStringLiteral("柱"));
  EXPECT_EQ(d->RecordBase(), 5);
  EXPECT_EQ(Combo(*d, 1010)->count(), 51);
  EXPECT_EQ(Combo(*d, 1010)->itemText(5), QStringLiteral("05:RF"));
  EXPECT_EQ(Combo(*d, 1010)->itemText(50), QStringLiteral("50:"));
  EXPECT_EQ(Edit(*d, 1009)->text(), QStringLiteral("新　規"));
  EXPECT_EQ(Edit(*d, 1003)->text(), QStringLiteral("001"));
  EXPECT_EQ(Edit(*d, 1012)->text(), QStringLiteral("Ｄ"));
  EXPECT_EQ(Edit(*d, 1020)->text(), QStringLiteral("1"));
  EXPECT_EQ(ui.progresses.back().messages, std::vector<std::string>{"データを検索中です。"});
  for (int id : {3, 4, 5, 6, 7, 8, 1024, 1025}) EXPECT_TRUE(d->Control(id)->isEnabled()) << id;
}

// Lines numbered past six digits are listed under the condition an older program saved (record
// numbers 1 to 999,999, no kind codes), their numbers read whole in the list and the line's field; at the
// largest number a line can hold, 登録 of a new line says what to do and keeps the fields.
TEST_F(DlgFabBookTest, NumbersPastSixDigitsAreListedWholeUpToTheLargest) {
  auto numbered = [](int n, const char* mark) {
    CFabBookLine l = CFabFixture::Line(kBeam, 1, mark, 5000);
    l.RcdNo = n;
    return l;
  };
  t.AddRows({numbered(5, "G1"), numbered(1000005, "G2"), numbered(kLargestRcdNo - 1, "G3")});
  CSearchCondition older;
  InitSearchCondition(&older, 51);
  older.EndRcdNo = 999999;
  {
    CCtrlDBSerachMode rs;
    rs.m_strFolder = t.fx.ProjectFolder();
    ASSERT_TRUE(rs.SaveCondition(&older, app.Parts));
  }
  dbtest::ForgetKindCodes(t.fx.ProjectDb());
  app.LoadSearchCondition(dbtest::NoFault());
  auto d = OpenDialog();
  QTableView& list = *d->List();
  ASSERT_EQ(list.model()->rowCount(), 3);
  EXPECT_EQ(list.model()->index(1, 0).data().toString(), QStringLiteral("1000005"));
  // The number column is wide enough for the largest number given, the cell's margins besides.
  const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
  EXPECT_GE(list.columnWidth(0),
            list.fontMetrics().horizontalAdvance(QStringLiteral("2147483646")) + 2 * margin);
  DoubleClickRow(*d, 2);
  EXPECT_EQ(Edit(*d, 1009)->text(), QStringLiteral("2147483646"));

  d->OnNewLine();
  Type(*d, 1, kBeam, "G4", 13, kSD345, "1001", 5000, 2);
  d->OnOK();
  ASSERT_EQ(list.model()->rowCount(), 4);
  EXPECT_EQ(list.model()->index(3, 0).data().toString(), QStringLiteral("2147483647"));
  Edit(*d, 1018)->setText(QStringLiteral("4000"));
  Edit(*d, 1019)->setText(QStringLiteral("3"));
  ui.messages.clear();
  d->OnOK();
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "確認:登録しますか？",
                         std::string("エラー:") + rbui::kMsgSaveProcDataFailed + "\n" +
                             RcdNoUsedUpText()}));
  EXPECT_EQ(list.model()->rowCount(), 4);
  EXPECT_EQ(Edit(*d, 1019)->text(), QStringLiteral("3"));  // the fields keep their values
}

// The note beside the list tells how many lines the condition left out: a registered 終了番号
// 999,999 with every line numbered above it leaves the list empty and says so, and so does 印刷;
// a condition that leaves some out tells those; one that leaves none out says nothing.
TEST_F(DlgFabBookTest, TheNoteTellsTheLinesTheConditionLeftOut) {
  auto numbered = [](int n, int floor) {
    CFabBookLine l = CFabFixture::Line(kBeam, floor, "G", 5000);
    l.RcdNo = n;
    return l;
  };
  t.AddRows({numbered(1000001, 1), numbered(1000002, 1), numbered(1000003, 2)});
  const struct {
    const char* name;
    std::int32_t endRcdNo, endFloor;
    int rows;
    std::string note;
  } cases[] = {
      {"every line above the registered end", 999999, 50, 0,
       "検索の条件に合わず一覧に表示しなかった加工明細が 3 件あります。すべての加工明細を一覧に"
       "表示するには、加工帳の「検索 (F 3)」で条件を見直してください。"},
      {"the 2F line outside the floors", kLargestRcdNo, 1, 2,
       "検索の条件に合わず一覧に表示しなかった加工明細が 1 件あります。すべての加工明細を一覧に"
       "表示するには、加工帳の「検索 (F 3)」で条件を見直してください。"},
      {"the defaults", kLargestRcdNo, 50, 3, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CSearchCondition condition;
    InitSearchCondition(&condition, 51);
    condition.EndRcdNo = c.endRcdNo;
    condition.FloorEndIdx = c.endFloor;
    {
      CCtrlDBSerachMode rs;
      rs.m_strFolder = t.fx.ProjectFolder();
      ASSERT_TRUE(rs.SaveCondition(&condition, app.Parts));
    }
    ASSERT_TRUE(app.LoadSearchCondition(dbtest::NoFault()));
    ASSERT_EQ(app.Condition.EndRcdNo, c.endRcdNo) << "a registered end stays as it is";
    auto d = OpenDialog();
    EXPECT_EQ(d->List()->model()->rowCount(), c.rows);
    EXPECT_EQ(d->LeftOutNote()->Note().toStdString(), c.note);
    if (c.rows == 0) {
      ui.messages.clear();
      d->PrintDetailSheets(ESheetMode::Normal);
      EXPECT_EQ(Texts(), std::vector<std::string>{std::string(kFabBookTitle) +
                                                  ":印刷する項目がありません。\n" + c.note});
    }
  }
}

// A book opened on damaged lines lists none, says so at the opening, and keeps saying so beside
// the list with why (the file, the table, the line and the column); 印刷 says the lines could not
// be read, never that there is nothing to print.
TEST_F(DlgFabBookTest, DamagedLinesAreToldBesideTheListAndByThePrint) {
  CFabBookLine first = CFabFixture::Line(kBeam, 1, "G1", 5000);
  CFabBookLine second = CFabFixture::Line(kBeam, 1, "G2", 4000);
  first.RcdNo = 1;
  second.RcdNo = 2;
  t.AddRows({first, second});
  CDbConnection::Get(t.fx.ProjectDb())
      ->Exec("UPDATE [ProcData] SET [SizeCode] = 'abc' WHERE rowid = 2");
  const std::string why = t.fx.ProjectDb() +
                          " の表 [ProcData]（登録番号 000002）の列 [SizeCode] の値が壊れています"
                          "（整数ではありません）。";
  auto d = OpenDialog();
  EXPECT_EQ(d->List()->model()->rowCount(), 0);
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_NE(Texts().front().find(why), std::string::npos) << Texts().front();
  EXPECT_EQ(d->LeftOutNote()->Note().toStdString(), std::string(kFabLinesUnreadNote) + "\n" + why);
  ui.messages.clear();
  d->PrintDetailSheets(ESheetMode::Normal);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0].rfind(std::string(kFabBookTitle) + ":" + kFabLinesUnreadPrint + "\n", 0),
            0u)
      << Texts()[0];
  EXPECT_NE(Texts()[0].find(why), std::string::npos) << Texts()[0];
}

// The member kind's column shows every kind of the master whole: lines of the balcony's kinds
// and of the kind with the widest name take no more room than the column gives them.
TEST_F(DlgFabBookTest, TheKindColumnShowsEveryKindWhole) {
  const CPartInfoEntry* widest = nullptr;
  {
    auto d = OpenDialog();
    auto width = [&](const CPartInfoEntry& part) {
      return rbui::ListCellWidth(*d->List(), QString::fromStdString(part.PartName));
    };
    for (const CPartInfoEntry& part : app.Parts)
      if (widest == nullptr || width(part) > width(*widest)) widest = &part;
  }
  ASSERT_NE(widest, nullptr);
  ASSERT_GE(app.GetPartIndex(1303), 0);
  std::vector<CFabBookLine> lines;
  for (const int part : {1301, 1303, 1304, static_cast<int>(widest->Code)}) {
    lines.push_back(CFabFixture::Line(part, 1, "S1", 3000));
    lines.back().RcdNo = static_cast<std::int32_t>(lines.size());
  }
  t.AddRows(lines);
  auto d = OpenDialog();
  d->show();
  QApplication::processEvents();
  QTableView& list = *d->List();
  ASSERT_EQ(list.model()->rowCount(), 4);
  EXPECT_EQ(list.model()->index(1, kFabPartColumn).data().toString(), QStringLiteral("ベランダ上筋"));
  EXPECT_GT(rbui::ListCellWidth(list, QStringLiteral("ベランダ上筋")), kFabColumns[kFabPartColumn].Width)
      << "the column's own width cut it";
  // Qt's own measure of the column's cells (public on the view's base).
  const QAbstractItemView& view = list;
  EXPECT_GE(list.columnWidth(kFabPartColumn), view.sizeHintForColumn(kFabPartColumn));
}

// 形状選択 hands the line in hand over and takes the values back only with 登録.
TEST_F(DlgFabBookTest, ShapeSelectionTakesTheLineAndGivesItBack) {
  auto d = OpenDialog();
  Type(*d, 1, kBeam, "G1", 13, kSD345, "1001", 5000, 2);
  CShapeSelectValues given;
  auto answer = [&](int result, const char* code) {
    d->SetShapeSelectRunner([&, result, code](rbfab::CDlgShapeSelect& s) {
      given = s.Values();
      s.CodeBox()->setEditText(QString::fromUtf8(code));
      s.LengthEdit(0)->setText(QStringLiteral("4500"));
      s.Edit(1020)->setText(QStringLiteral("3"));
      s.Edit(1024)->setText(QStringLiteral("6"));
      if (result == QDialog::Accepted) s.OnOK();
      return result;
    });
  };
  answer(QDialog::Rejected, "1001");
  d->OnShapeSelect();
  EXPECT_EQ(given.codeText, "1001");
  EXPECT_EQ(given.totalLength, 5000);
  EXPECT_EQ(given.count, 2);
  EXPECT_EQ(Edit(*d, 1019)->text(), QStringLiteral("2")) << "中断 keeps the line";

  answer(QDialog::Accepted, "1001");
  d->OnShapeSelect();
  EXPECT_EQ(Edit(*d, 1014)->text(), QStringLiteral("1001"));
  EXPECT_EQ(Edit(*d, 1019)->text(), QStringLiteral("3"));  // 本数
  EXPECT_EQ(Edit(*d, 1022)->text(), QStringLiteral("6"));  // 合計本数
  EXPECT_EQ(d->LineInHand().PartLength[0], 4500);
  EXPECT_NE(d->Preview()->Shape(), nullptr);
}

// The part names offered ("[PartNameList]" of the control database) are only suggestions: names
// that cannot be read (a damaged value, a lost table, another program's lock) are told once as
// the dialog opens, naming the table, the file and why; the box offers none and a line with a
// typed name is still registered. A table without rows offers none and says nothing.
TEST_F(DlgFabBookTest, PartNamesThatCannotBeReadAreToldAndTheEntryGoesOn) {
  auto control = CDbConnection::Get(t.fx.ControlDb());
  control->Exec("DELETE FROM [PartNameList]");
  control->Exec("INSERT INTO [PartNameList] ([Code], [PartName]) VALUES (1, '上端筋'), (2, '下端筋')");
  dbtest::FillEveryTableAsWritten(*control);
  {
    auto d = OpenDialog();
    EXPECT_EQ(Combo(*d, 1017)->count(), 2);
    EXPECT_TRUE(ui.messages.empty());
  }
  // Each fault is undone after its case; the empty table comes last.
  const struct {
    const char* name;
    const char* spoil;
    const char* undo;
    const char* says;
  } cases[] = {
      {"a damaged value", "UPDATE [PartNameList] SET [Code] = 'x' || [Code]",
       "UPDATE [PartNameList] SET [Code] = CAST(substr([Code], 2) AS INTEGER)", "の値が壊れています"},
      {"a lost table", "ALTER TABLE [PartNameList] RENAME TO [PartNameListAway]",
       "ALTER TABLE [PartNameListAway] RENAME TO [PartNameList]", "がありません"},
      {"another program's lock", nullptr, nullptr, kReasonBusy},
      {"no row", "DELETE FROM [PartNameList]", nullptr, nullptr},
  };
  int registered = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui.messages.clear();
    std::optional<dbtest::CTableFault> locked;
    if (c.spoil)
      control->Exec(c.spoil);
    else
      locked.emplace(dbtest::ETableFault::Lock, t.fx.ControlDb(), "[PartNameList]");
    auto d = OpenDialog();
    locked.reset();
    if (c.undo) control->Exec(c.undo);
    EXPECT_EQ(Combo(*d, 1017)->count(), 0);
    if (c.says == nullptr) {
      EXPECT_TRUE(ui.messages.empty()) << Texts().front();
    } else {
      ASSERT_EQ(ui.messages.size(), 1u);
      const std::string& told = ui.messages[0].text;
      EXPECT_EQ(told.rfind(dbtest::UnreadableHead(rbfab::kPartNameSuggestions, t.fx.ControlDb()),
                           0),
                0u)
          << told;
      EXPECT_NE(told.find("[PartNameList]"), std::string::npos) << told;
      EXPECT_NE(told.find(c.says), std::string::npos) << told;
    }
    ui.messages.clear();
    Type(*d, 1, kBeam, "G1", 13, kSD345, "1001", 5000, 2);
    d->OnOK();
    EXPECT_EQ(Texts(), std::vector<std::string>{"確認:登録しますか？"});
    EXPECT_EQ(t.Rows().size(), static_cast<std::size_t>(++registered));
  }
}

TEST_F(DlgFabBookTest, RegisterTwoEditOneAndClose) {
  auto d = OpenDialog();
  Type(*d, 1, kBeam, "G1", 13, kSD345, "1001", 5000, 2);
  Edit(*d, 1021)->setText(QStringLiteral("3"));
  d->OnOK();
  ASSERT_EQ(Texts(), std::vector<std::string>{"確認:登録しますか？"});
  EXPECT_EQ(d->Model()->rowCount(), 1);
  EXPECT_EQ(Edit(*d, 1022)->text(), QStringLiteral("0"));  // the next line: counts cleared
  EXPECT_EQ(Edit(*d, 1016)->text(), QStringLiteral("G1"));  // header kept
  EXPECT_EQ(Edit(*d, 1009)->text(), QStringLiteral("新　規"));
  EXPECT_EQ(Edit(*d, 1014)->text(), QStringLiteral("1001"));
  EXPECT_EQ(Combo(*d, 1010)->currentIndex(), 1);

  // The second line: another size, typed over the kept header.
  Edit(*d, 1016)->setText(QStringLiteral("G2"));
  Edit(*d, 1013)->setText(QStringLiteral("16"));
  Edit(*d, 1018)->setText(QStringLiteral("3200"));
  Edit(*d, 1019)->setText(QStringLiteral("4"));
  d->OnOK();
  ASSERT_EQ(d->Model()->rowCount(), 2);
  EXPECT_EQ(d->Model()->index(1, 0).data().toString(), QStringLiteral("00002"));
  EXPECT_EQ(d->Model()->index(1, 8).data().toString(), QStringLiteral("D16"));

  // Edit the first: longer.
  DoubleClickRow(*d, 0);
  EXPECT_EQ(Edit(*d, 1009)->text(), QStringLiteral("000001"));
  EXPECT_EQ(Edit(*d, 1013)->text(), QStringLiteral("13"));
  EXPECT_EQ(Edit(*d, 1022)->text(), QStringLiteral("6"));
  Edit(*d, 1018)->setText(QStringLiteral("5100"));
  d->OnOK();
  EXPECT_EQ(d->Model()->index(0, 9).data().toString(), QStringLiteral("5100"));
  EXPECT_EQ(d->Model()->rowCount(), 2);

  ui.QueueAnswer(rbui::Answer::Yes);
  d->OnCancel();
  EXPECT_EQ(d->result(), QDialog::Rejected);
  EXPECT_TRUE(app.Lines.empty());
  EXPECT_EQ(ui.progresses.back().captions, std::vector<std::string>{"終了処理"});

  // Reviewed by hand: number, date, code, kind, floor, mark, name, shape, grade, series, size,
  // length, count, multiple, auxiliary, total, joint material, position.
  const std::vector<std::string> expected = {
      "1 26 12 1 9 1 1007 1 G1 主筋 1001 1003 0 1001 5100 2 1 3 6 -1 X1",
      "2 26 12 1 9 1 1007 1 G2 主筋 1001 1003 0 1002 3200 4 1 1 4 -1 X1",
  };
  EXPECT_EQ(t.Rows(), expected);
}

// 登録, 明細複写 and 削除 on a project made read-only are refused before their questions (the
// copy's target included), naming the file, why and what to do: nothing is written, and the
// fields and the list stay as they were.
TEST_F(DlgFabBookTest, RegisterCopyAndDeleteOnAReadOnlyProjectAreRefusedBeforeTheirQuestions) {
  t.AddRows({[] { auto l = CFabFixture::Line(kBeam, 1, "G1", 5000); l.RcdNo = 1; return l; }()});
  for (const rbdbtest::CReadOnlyMode& mode : rbdbtest::kReadOnlyModes) {
    SCOPED_TRACE(mode.name);
    rbdbtest::CReadOnlyProject readOnly(t.fx.ProjectDb(), mode);
    const std::string before = readOnly.Bytes();
    auto d = OpenDialog();
    bool asked = false;
    d->SetModalRunner([&](QDialog&) {
      asked = true;
      return int(QDialog::Rejected);
    });
    ui.messages.clear();
    Type(*d, 1, kBeam, "G2", 13, kSD345, "1001", 3200, 2);
    d->OnOK();
    d->List()->selectRow(0);
    d->OnCopyLines();
    d->List()->selectRow(0);
    d->OnDeleteLines();
    EXPECT_FALSE(asked) << "the copy's target is not asked";
    EXPECT_EQ(Texts(), (std::vector<std::string>{"エラー:" + readOnly.Refusal("登録"),
                                                 "エラー:" + readOnly.Refusal("複写"),
                                                 "エラー:" + readOnly.Refusal("削除")}));
    EXPECT_EQ(d->Model()->rowCount(), 1);
    EXPECT_EQ(Edit(*d, 1016)->text(), QStringLiteral("G2"));
    EXPECT_EQ(Edit(*d, 1009)->text(), QStringLiteral("新　規"));
    EXPECT_EQ(readOnly.Bytes(), before);
  }
}

TEST_F(DlgFabBookTest, ListedLineKeepsItsNumberThroughAQuery) {
  t.AddRows({[] { auto l = CFabFixture::Line(kColumn, 1, "C1", 3000); l.RcdNo = 1; return l; }(),
             [] { auto l = CFabFixture::Line(kBeam, 1, "G1", 5000); l.RcdNo = 2; return l; }()});
  auto d = OpenDialog();
  DoubleClickRow(*d, 1);  // record 2, "G1"
  // Another program adds a footing line; by kind and floor it comes first, so "G1" moves to
  // row 2 and row 1 now holds "C1".
  t.AddRows({[] { auto l = CFabFixture::Line(kFooting, 1, "F1", 2000); l.RcdNo = 3; return l; }()});
  app.PartFloorSort = true;
  ASSERT_TRUE(d->QueryLines());
  d->RefreshList();
  ASSERT_EQ(app.Lines[2].Mark, "G1");
  Edit(*d, 1018)->setText(QStringLiteral("5200"));
  d->OnOK();
  const auto rows = t.Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].rfind("1 26 12 1 9 1 1004 1 C1 主筋 ", 0), 0u) << rows[0];
  EXPECT_NE(rows[1].find(" G1 主筋 1001 1003 0 1001 5200 "), std::string::npos) << rows[1];
  EXPECT_NE(rows[2].find(" F1 "), std::string::npos) << rows[2];
  EXPECT_EQ(d->Model()->index(2, 9).data().toString(), QStringLiteral("5200"));

  // A new line after another program appended row 9: it gets 10, not the base of the query.
  t.AddRows({[] { auto l = CFabFixture::Line(kBeam, 2, "G9", 1000); l.RcdNo = 9; return l; }()});
  Edit(*d, 1018)->setText(QStringLiteral("1500"));
  Edit(*d, 1019)->setText(QStringLiteral("1"));
  d->OnOK();
  EXPECT_EQ(app.Lines.back().RcdNo, 10);
  EXPECT_EQ(t.Rows().back().substr(0, 3), "10 ");
}

// A listed line another program replaced (a member's recalculation: its row deleted, a new
// line stored under a new number) is not saved from the list: the book says so, writes nothing,
// brings no row back and lists afresh. The line in hand stays refused until it is taken afresh
// or made a new line.
TEST_F(DlgFabBookTest, AnEditOfALineAnotherProgramReplacedIsRefusedAndListedAfresh) {
  t.AddRows({[] { auto l = CFabFixture::Line(kBeam, 1, "G1", 5000); l.RcdNo = 1; return l; }(),
             [] { auto l = CFabFixture::Line(kBeam, 1, "G2", 4000); l.RcdNo = 2; return l; }()});
  auto d = OpenDialog();
  DoubleClickRow(*d, 1);  // record 2, "G2"
  ASSERT_EQ(t.Replace(2, CFabFixture::Line(kBeam, 1, "G2", 4400)), 3);
  const auto stored = t.Rows();
  Edit(*d, 1018)->setText(QStringLiteral("4100"));
  d->OnOK();
  const std::string changed =
      "確認:他のプログラムで変更または削除された明細があります。一覧を読み直します。";
  EXPECT_EQ(Texts(), (std::vector<std::string>{"確認:登録しますか？", changed}));
  EXPECT_EQ(t.Rows(), stored);
  ASSERT_EQ(d->Model()->rowCount(), 2);
  EXPECT_EQ(d->Model()->index(1, 0).data().toString(), QStringLiteral("00003"));
  EXPECT_EQ(d->Model()->index(1, 9).data().toString(), QStringLiteral("4400"));
  EXPECT_EQ(d->RecordBase(), 3);
  EXPECT_EQ(Edit(*d, 1009)->text(), QStringLiteral("000002"));
  EXPECT_EQ(Edit(*d, 1018)->text(), QStringLiteral("4100")) << "the typed values stay";

  ui.messages.clear();
  d->OnOK();
  EXPECT_EQ(Texts().back(), changed);
  EXPECT_EQ(t.Rows(), stored);

  // Taken afresh from the list, the line saves into its new row.
  DoubleClickRow(*d, 1);
  Edit(*d, 1018)->setText(QStringLiteral("4100"));
  ui.messages.clear();
  d->OnOK();
  EXPECT_EQ(Texts(), std::vector<std::string>{"確認:登録しますか？"});
  const auto rows = t.Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].rfind("3 26 12 1 9 1 1007 1 G2 主筋 1001 1003 0 1001 4100 ", 0), 0u) << rows[1];
  EXPECT_EQ(d->Model()->index(1, 9).data().toString(), QStringLiteral("4100"));
}

// Two books on one project list the same line; the second saves it first. The first's save is
// refused and its list shows the second's line.
TEST_F(DlgFabBookTest, ALineAnotherBookSavedIsRefusedByTheFirst) {
  t.AddRows({[] { auto l = CFabFixture::Line(kBeam, 1, "G1", 5000); l.RcdNo = 1; return l; }()});
  auto d = OpenDialog();
  CFabBookApp otherApp;
  ASSERT_EQ(otherApp.StartUp(t.fx.ProgramFolder(), "FabBook", nullptr, "rbtest_no_block"),
            CFabBookApp::EStart::kReady);
  CDlgFabBook other(otherApp);
  DoubleClickRow(*d, 0);
  other.List()->selectRow(0);
  other.OnListDoubleClicked();
  Edit(other, 1019)->setText(QStringLiteral("5"));
  other.OnOK();
  ASSERT_NE(t.Rows()[0].find(" 5000 5 1 1 5 "), std::string::npos) << t.Rows()[0];

  ui.messages.clear();
  Edit(*d, 1018)->setText(QStringLiteral("5100"));
  d->OnOK();
  EXPECT_EQ(Texts().back(),
            "確認:他のプログラムで変更または削除された明細があります。一覧を読み直します。");
  const auto rows = t.Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NE(rows[0].find(" 5000 5 1 1 5 "), std::string::npos) << rows[0];
  EXPECT_EQ(d->Model()->index(0, 10).data().toString(), QStringLiteral("5"));
}

TEST_F(DlgFabBookTest, NewLineFromAListedOneLeavesTheListedRow) {
  t.AddRows({[] { auto l = CFabFixture::Line(kBeam, 1, "G1", 5000); l.RcdNo = 3; return l; }()});
  auto d = OpenDialog();
  DoubleClickRow(*d, 0);
  EXPECT_EQ(Edit(*d, 1009)->text(), QStringLiteral("000003"));
  d->OnNewLine();
  EXPECT_EQ(Texts().back(), "確認:新規登録扱いにしますか？");
  EXPECT_EQ(Edit(*d, 1009)->text(), QStringLiteral("新　規"));
  EXPECT_EQ(Edit(*d, 1018)->text(), QStringLiteral("5000"));  // the fields stay
  Edit(*d, 1016)->setText(QStringLiteral("G2"));
  d->OnOK();
  ASSERT_EQ(d->Model()->rowCount(), 2);
  EXPECT_EQ(d->Model()->index(1, 0).data().toString(), QStringLiteral("00004"));
  const auto rows = t.Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].rfind("3 26 12 1 9 1 1007 1 G1 ", 0), 0u) << rows[0];
  EXPECT_EQ(rows[1].rfind("4 26 12 1 9 1 1007 1 G2 ", 0), 0u) << rows[1];

  // A double click without a selected row.
  d->List()->clearSelection();
  d->OnListDoubleClicked();
  EXPECT_EQ(Texts().back(), "エラー:選択が不十分です！");
}

TEST_F(DlgFabBookTest, RefusedLinesAreNotSaved) {
  auto d = OpenDialog();
  // A mark of 100 bytes (50 full-width characters) is refused with the field focused.
  d->show();
  Type(*d, 1, kBeam, "G1", 13, kSD345, "1001", 5000, 2);
  Edit(*d, 1016)->setText(QString(50, QChar(0x7B4B)));
  d->OnOK();
  EXPECT_EQ(Texts(), std::vector<std::string>{"入力エラー:符号：" + rbui::TooLongMessage(99)});
  EXPECT_EQ(d->focusWidget(), Edit(*d, 1016));
  ui.messages.clear();

  // A diameter of 0 leaves no grade: refused after the kind and floor tests.
  Edit(*d, 1016)->setText(QStringLiteral("G1"));
  Edit(*d, 1013)->setText(QStringLiteral("0"));
  d->OnDiameterLeft();
  EXPECT_EQ(Combo(*d, 1011)->currentIndex(), -1);
  d->OnOK();
  EXPECT_EQ(Texts(), std::vector<std::string>{"入力エラー:規格の指定に誤りがあります。"})
      << "refused before 登録しますか？ is asked";
  ui.messages.clear();

  // Count 0: total 0 and refused, before the question as every field is.
  Edit(*d, 1013)->setText(QStringLiteral("13"));
  Combo(*d, 1011)->setCurrentIndex(app.GetMaterialIndex(kSD345));
  Edit(*d, 1019)->setText(QStringLiteral("0"));
  d->OnOK();
  EXPECT_EQ(Edit(*d, 1022)->text(), QStringLiteral("0"));
  EXPECT_EQ(Texts(),
            std::vector<std::string>{"入力エラー:本数、倍数、補助の指定に誤りがあります。"});
  ui.messages.clear();

  // A grade of the "U" series with 13 mm finds "U13"; with 16 mm no size is so named.
  Edit(*d, 1019)->setText(QStringLiteral("2"));
  Combo(*d, 1011)->setCurrentIndex(app.GetMaterialIndex(kShear));
  EXPECT_EQ(Edit(*d, 1012)->text(), QStringLiteral("Ｕ"));
  Edit(*d, 1013)->setText(QStringLiteral("16"));
  d->OnOK();
  EXPECT_EQ(Texts().back(), "入力エラー:径の指定に誤りがあります。");
  EXPECT_TRUE(t.Rows().empty());
}

TEST_F(DlgFabBookTest, UnknownKindOfAListedLineIsNoChoice) {
  t.AddRows({[] { auto l = CFabFixture::Line(1600, 1, "X", 3000); l.RcdNo = 1; return l; }()});
  auto d = OpenDialog();
  DoubleClickRow(*d, 0);
  EXPECT_EQ(Combo(*d, 1015)->currentIndex(), -1);
  d->OnOK();
  EXPECT_EQ(Texts().back(), "入力エラー:部位の指定に誤りがあります。");
}

TEST_F(DlgFabBookTest, DiameterChoosesGradeAndCountsGiveTheTotal) {
  CMethodGeneralBlock block{};
  block[kMethodGeneralSizeRange0] = 10;
  block[kMethodGeneralSizeRange0 + 1] = 16;
  block[kMethodGeneralGradeIndex0] = 0;  // SD295A
  block[kMethodGeneralSizeRange0 + 2] = 19;
  block[kMethodGeneralGradeIndex0 + 1] = 2;  // SD345, no upper bound
  app.General = block;
  auto d = OpenDialog();
  Edit(*d, 1013)->setText(QStringLiteral("13"));
  d->OnDiameterLeft();
  EXPECT_EQ(Combo(*d, 1011)->currentIndex(), 0);
  Edit(*d, 1013)->setText(QStringLiteral("25"));
  d->OnDiameterLeft();
  EXPECT_EQ(Combo(*d, 1011)->currentIndex(), 2);
  Edit(*d, 1019)->setText(QStringLiteral("4"));
  Edit(*d, 1020)->setText(QStringLiteral("2"));
  Edit(*d, 1021)->setText(QStringLiteral("3"));
  d->OnCountLeft();
  EXPECT_EQ(Edit(*d, 1022)->text(), QStringLiteral("24"));
  Edit(*d, 1014)->setText(QStringLiteral("1001"));
  d->OnShapeLeft();
  ASSERT_NE(d->Preview()->Shape(), nullptr);
  EXPECT_EQ(d->Preview()->Shape()->CustomCode, 1001);
  Edit(*d, 1014)->setText(QStringLiteral("9999"));
  d->OnShapeLeft();
  EXPECT_EQ(d->Preview()->Shape(), nullptr);
}

TEST_F(DlgFabBookTest, EnterTwiceWithin150msMovesTheFocusOnce) {
  auto d = OpenDialog();
  d->show();
  d->activateWindow();
  Edit(*d, 1016)->setFocus();
  clock.Advance(200);
  QTest::keyClick(d->focusWidget(), Qt::Key_Return);
  clock.Advance(100);
  QTest::keyClick(d->focusWidget(), Qt::Key_Return);
  auto focusIn = [&](QWidget* w) {
    QWidget* f = d->focusWidget();
    return f == w || (f != nullptr && w->isAncestorOf(f));
  };
  EXPECT_TRUE(focusIn(Combo(*d, 1017)));
  clock.Advance(200);
  QTest::keyClick(d->focusWidget(), Qt::Key_Return);
  EXPECT_TRUE(focusIn(Edit(*d, 1004)));
}

TEST_F(DlgFabBookTest, FunctionKeysAndEscape) {
  auto d = OpenDialog();
  d->show();
  d->activateWindow();
  Edit(*d, 1016)->setFocus();
  clock.Advance(200);
  // F12 registers: an empty line (no kind, shape 0) is refused before any question.
  QTest::keyClick(d->focusWidget(), Qt::Key_F12);
  ui.QueueAnswer(rbui::Answer::No);
  QTest::keyClick(d->focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"入力エラー:部位の指定に誤りがあります。",
                                               "確認:中断しますか？"}));
  EXPECT_TRUE(d->isVisible()) << "中断 answered No keeps the book open";
  // F3 opens the search dialog, F6 and F8 need a selection.
  std::vector<std::string> opened;
  d->SetModalRunner([&](QDialog& dialog) {
    opened.push_back(dialog.windowTitle().toStdString());
    return int(QDialog::Rejected);
  });
  clock.Advance(200);
  QTest::keyClick(d->focusWidget(), Qt::Key_F3);
  EXPECT_EQ(opened, std::vector<std::string>{" 検 索 設 定"});
  clock.Advance(200);
  QTest::keyClick(d->focusWidget(), Qt::Key_F6);
  clock.Advance(200);
  QTest::keyClick(d->focusWidget(), Qt::Key_F8);
  EXPECT_EQ(Texts().size(), 4u);
  EXPECT_EQ(Texts().back(), "エラー:選択が不十分です！");
}

TEST_F(DlgFabBookTest, ReloadsWhenTheExchangeProgramHasEnded) {
  auto d = OpenDialog();
  bool running = true;
  d->WatchExchangeProgram([&] { return running; });
  // The exchange program adds a line and renames a floor.
  t.AddRows({[] { auto l = CFabFixture::Line(kBeam, 1, "G1", 5000); l.RcdNo = 4; return l; }()});
  CDbConnection::Get(t.fx.ProjectDb())
      ->Exec("UPDATE [FloorInfo] SET [FloorName] = '一階' WHERE [Index] = 1");
  d->CheckExchangeEnded();
  EXPECT_EQ(d->Model()->rowCount(), 0);
  running = false;
  d->CheckExchangeEnded();
  EXPECT_EQ(d->Model()->rowCount(), 1);
  EXPECT_EQ(d->RecordBase(), 4);
  EXPECT_EQ(Combo(*d, 1010)->itemText(1), QStringLiteral("01:一階"));
}

}  // namespace
