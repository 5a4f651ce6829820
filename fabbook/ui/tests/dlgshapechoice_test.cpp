// The shape list with its catalogue print and the shape selection, on catalogues built in
// memory, offscreen. Edge cases shown: a typed code matches its catalogue item by
// number ("12" is 0012, never 1201); the catalogue print reports a document that fails and
// starts none for an empty catalogue.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QtTest/QTest>
#include <filesystem>

#include "common/db/shapedata.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "common/print/printerchooser.h"
#include "common/print/testing/pdftools.h"
#include "common/print/testing/recordingdocument.h"
#include "common/ui/dlgprocdataedit.h"
#include "common/ui/tests/qtapp.h"
#include "fabbook/tests/shapefixture.h"
#include "fabbook/ui/dlgshapelist.h"
#include "fabbook/ui/dlgshapeselect.h"

namespace {

using rbfab::CDlgShapeList;
using rbfab::CDlgShapeSelect;
using rbfab::CShapeListPrintJob;
using rbfab::CShapeSelectValues;

// Checks the shape list, its catalogue print and the shape selection dialog by driving real
// widgets with key presses and clicks. A test first fills `shapes`, then builds a dialog on it,
// passes it the fake clock where repeat timing matters, shows it and sends keys to whichever
// widget has the focus. Message boxes go to the recorder `ui`, so their texts can be compared and
// nothing waits for a user. The dialogs read the catalogue they are given, so it has to be filled
// before they are built.
class ShapeChoiceTest : public ::testing::Test {
 protected:
  // Qt delivers focus events to the active window, and the tests send their keys to
  // `d.focusWidget()`. The dialog is therefore activated and the pending events are run before any
  // key is sent; without this the focus checks would depend on timing.
  void Show(QDialog& d) {
    d.show();
    d.activateWindow();
    QApplication::setActiveWindow(&d);
    QCoreApplication::processEvents();
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& m : ui.messages) out.push_back(m.caption + ":" + m.text);
    return out;
  }

  // The order of these members matters: the application object has to exist before any widget, and
  // `ui` before `installed`, which takes a reference to it. Destruction runs the other way round,
  // so the recorder outlives its installation.
  rbuitest::CAppReady ready;
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed{ui};
  // Stands in for real time in the 150 ms Enter filter. Tests step it with `Advance`, so a repeat
  // is dropped or taken regardless of how fast the machine is.
  rbuitest::CFakeClock clock;
  CShapeCatalogue shapes;
};

// ---- the shape list ----

TEST_F(ShapeChoiceTest, ListPagesThroughSixteenShapes) {
  // Sixteen shapes numbered 101 to 116 on pages of 15 slots: page 1 ends with 115 in slot 14, and
  // page 2 holds 116 alone in slot 0.
  fabtest::FillCatalogue(shapes, 16, 101);
  CDlgShapeList d(shapes);
  d.SetKeyClock(clock.Fn());
  Show(d);
  EXPECT_EQ(d.PageCount(), 2);
  EXPECT_EQ(d.Page(), 1);
  EXPECT_EQ(d.SlotCode(0), 101);
  EXPECT_EQ(d.SlotCode(14), 115);
  EXPECT_NE(d.SlotFigure(14)->Shape(), nullptr);

  QTest::keyClick(d.focusWidget(), Qt::Key_PageDown);
  EXPECT_EQ(d.Page(), 2);
  EXPECT_EQ(d.PageEdit()->text(), "2");
  EXPECT_EQ(d.SlotCode(0), 116);
  // Compared by address: the figure points into the catalogue itself, at index 15 = (2 - 1) * 15 +
  // 0. The catalogue must therefore stay in place while the dialog shows it.
  EXPECT_EQ(d.SlotFigure(0)->Shape(), &shapes.m_Shapes[15]);
  for (int k = 1; k < kShapeListSlots; ++k) {
    EXPECT_EQ(d.SlotCode(k), 0) << k;
    EXPECT_EQ(d.SlotFigure(k)->Shape(), nullptr) << k;
  }
  QTest::keyClick(d.focusWidget(), Qt::Key_PageDown);
  EXPECT_EQ(d.Page(), 2) << "次頁 on the last page stays";
  // Two presses from page 2: the first reaches page 1, the second tries to go below it.
  QTest::keyClick(d.focusWidget(), Qt::Key_PageUp);
  QTest::keyClick(d.focusWidget(), Qt::Key_PageUp);
  EXPECT_EQ(d.Page(), 1) << "前頁 on the first page stays";
  EXPECT_EQ(d.SlotCode(0), 101);
}

TEST_F(ShapeChoiceTest, ListJumpsToTheTypedPageClamped) {
  fabtest::FillCatalogue(shapes, 75);  // 5 pages
  CDlgShapeList d(shapes);
  d.SetKeyClock(clock.Fn());
  Show(d);
  struct Case {
    const char* typed;
    int page;
  };
  // The cases share one dialog, so each jump starts from the page the case before it reached. The
  // edit field must show the clamped page too, not the number typed. The last case leaves page 5,
  // which the check after the loop relies on.
  for (const Case& c : {Case{"3", 3}, Case{"0", 1}, Case{"-4", 1}, Case{"99", 5}}) {
    d.PageEdit()->setText(QString::fromUtf8(c.typed));
    QTest::keyClick(d.focusWidget(), Qt::Key_F3);
    EXPECT_EQ(d.Page(), c.page) << c.typed;
    EXPECT_EQ(d.PageEdit()->text().toInt(), c.page) << c.typed;
  }
  d.PageEdit()->setText(QStringLiteral("x"));
  d.OnJumpPage();
  EXPECT_EQ(d.Page(), 5) << "no jump on a page that is not a number";
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, rbui::kCaptionInputError);
}

TEST_F(ShapeChoiceTest, ListChoosesBySelectButtonAndEnterMovesOn) {
  fabtest::FillCatalogue(shapes, 16, 101);
  {
    CDlgShapeList d(shapes);
    d.SetKeyClock(clock.Fn());
    Show(d);
    d.SlotButton(3)->setFocus();
    // Moves past the 150 ms window so that the first Enter is taken. The second Enter follows with
    // no advance and so counts as a repeat.
    clock.Advance(200);
    QTest::keyClick(d.SlotButton(3), Qt::Key_Return);
    EXPECT_TRUE(d.isVisible()) << "Enter on 選択 does not choose";
    EXPECT_NE(d.focusWidget(), d.SlotButton(3));
    QWidget* moved = d.focusWidget();
    QTest::keyClick(moved, Qt::Key_Return);  // within 150 ms: dropped
    EXPECT_EQ(d.focusWidget(), moved);

    d.OnNextPage();
    d.SlotButton(0)->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Slot 0 of page 2 is the sixteenth shape, 101 + 15 = 116.
    EXPECT_EQ(d.ChosenCode(), 116);
  }
  {
    CDlgShapeList d(shapes);
    Show(d);
    d.OnNextPage();
    d.SlotButton(5)->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // An empty slot still closes the dialog as accepted, so a caller has to look at the code as
    // well as the result: 0 means no shape was chosen.
    EXPECT_EQ(d.ChosenCode(), 0) << "an empty slot";
  }
  {
    CDlgShapeList d(shapes);
    d.SetKeyClock(clock.Fn());
    Show(d);
    d.CancelButton()->setFocus();
    // In this dialog Enter on the cancel button closes it, whereas on a 選択 button it just moves
    // the focus. The selection dialog treats its own cancel button differently.
    QTest::keyClick(d.CancelButton(), Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(d.ChosenCode(), 0);
  }
}

// ---- the catalogue print ----

TEST_F(ShapeChoiceTest, PrintPutsSixtyFiguresOnAPageWithTitleAndGrid) {
  // The codes run from 1001 to 1061, one shape more than a page of 60 takes, so the second page
  // has to be started for a single figure.
  fabtest::FillCatalogue(shapes, 61);
  CShapeListPrintJob job(shapes);
  rbprinttest::CRecordingPrintDocument doc(job.m_page, 600);
  ASSERT_EQ(job.PrintDocument(doc), EPrintOutcome::Printed);
  EXPECT_EQ(doc.Name(), "形状一覧");
  ASSERT_EQ(doc.pages.size(), 2u);
  const CShapeSheetGrid grid = ShapeSheetGrid(job.m_dScale);
  for (std::size_t p = 0; p < 2; ++p) {
    const auto& page = doc.pages[p];
    int gridLines = 0;
    // Grid lines are told from the strokes of the figures by their pen width of 3. Both pages must
    // have all 24, so the grid is drawn in full even on page 2 with its one shape.
    for (const auto& l : page.lines) gridLines += l.penWidth == 3;
    EXPECT_EQ(gridLines, 11 + 7 + 6) << "page " << p + 1;
    const auto texts = page.Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], kShapeSheetTitle);
    int codes = 0;
    // `rfind` with position 0 is a prefix test, and each match adds 1 to the count.
    for (const auto& t : texts) codes += t.rfind("Code = ", 0) == 0;
    EXPECT_EQ(codes, p == 0 ? 60 : 1) << "page " << p + 1;
  }
  const auto first = doc.pages[0].Texts();
  EXPECT_NE(std::find(first.begin(), first.end(), "Code = 1001"), first.end());
  EXPECT_NE(std::find(first.begin(), first.end(), "Code = 1060"), first.end());
  // Shape 61 in the top-left cell of page 2, its code in the band above its figure.
  const auto& code61 = *std::find_if(doc.pages[1].texts.begin(), doc.pages[1].texts.end(),
                                     [](const auto& t) { return t.text.rfind("Code", 0) == 0; });
  EXPECT_EQ(code61.text, "Code = 1061");
  EXPECT_GE(code61.pos.x(), grid.margin);
  EXPECT_LT(code61.pos.x(), grid.margin + grid.cellWidth);
  EXPECT_GT(code61.pos.y(), grid.margin);
  EXPECT_LE(code61.pos.y(), grid.margin + grid.band + 1);
}

TEST_F(ShapeChoiceTest, PrintToPdfAndItsFailures) {
  // The blocks below share this folder, the message recorder and `shapes`. The catalogue filled in
  // the first block is still full for the failing and the cancelled print.
  CTempFolder out;
  {
    fabtest::FillCatalogue(shapes, 61);
    rbprint::CPdfPrinterChooser chooser(out.Path());
    chooser.m_userSettings = [](QPrinter& printer) {
      printer.setPageOrientation(QPageLayout::Portrait);  // the print forces landscape A4
    };
    rbprint::CScopedPrinterChooser scoped(chooser);
    CDlgShapeList d(shapes);
    d.OnPrint();
    EXPECT_EQ(d.LastPrint(), EPrintOutcome::Printed);
    ASSERT_EQ(chooser.m_files.size(), 1u);
    const std::string pdf = chooser.m_files[0];
    EXPECT_EQ(rbprinttest::PdfPageCount(pdf), 2);
    // A4 landscape in points: 297 mm / 25.4 * 72 is 841.9 and 210 mm gives 595.3. Portrait, as set
    // through the chooser, would swap the two.
    const auto size = rbprinttest::PdfFirstPageSize(pdf);
    EXPECT_NEAR(size.width, 841.9, 1.0);
    EXPECT_NEAR(size.height, 595.3, 1.0);
    const std::string text = rbprinttest::PdfText(pdf);
    EXPECT_NE(text.find("形状登録一覧（付加情報除く）"), std::string::npos);
    EXPECT_NE(text.find("Code = 1001"), std::string::npos);
    EXPECT_NE(rbprinttest::PdfText(pdf, 2, 2).find("Code = 1061"), std::string::npos);
    // No end notice, but a print to PDF names its file.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"確認:印刷が終了しました。\nFILE : [ " + pdf + " ]"}));
    ui.messages.clear();
  }
  {
    CShapeCatalogue empty;
    rbprint::CPdfPrinterChooser chooser(out.Path() + "/empty");
    // A subfolder of its own, because `out` already holds the PDF of the first block and the check
    // for an empty folder would fail there.
    std::filesystem::create_directories(out.Path() + "/empty");
    rbprint::CScopedPrinterChooser scoped(chooser);
    CDlgShapeList d(empty);
    EXPECT_EQ(d.PageCount(), 0);
    for (int k = 0; k < kShapeListSlots; ++k) EXPECT_EQ(d.SlotCode(k), 0);
    d.OnPrint();
    EXPECT_EQ(d.LastPrint(), EPrintOutcome::Empty);
    EXPECT_TRUE(std::filesystem::is_empty(out.Path() + "/empty")) << "no file for no shapes";
    EXPECT_TRUE(ui.messages.empty());
  }
  {
    rbprint::CPdfPrinterChooser chooser(out.Path());
    chooser.m_userSettings = [](QPrinter& printer) {
      // The folder of this path does not exist, so the file cannot be created; the outcome is
      // Failed and the message names the path.
      printer.setOutputFileName("/nonexistent-folder/print.pdf");
    };
    rbprint::CScopedPrinterChooser scoped(chooser);
    CDlgShapeList d(shapes);
    d.OnPrint();
    EXPECT_EQ(d.LastPrint(), EPrintOutcome::Failed);
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "確認:印刷できませんでした。\nファイルに書き込めませんでした。\n"
                           "/nonexistent-folder/print.pdf"}));
  }
  {
    rbprint::CPdfPrinterChooser chooser(out.Path());
    chooser.m_bCancel = true;
    rbprint::CScopedPrinterChooser scoped(chooser);
    // Drops the failure message of the block before, so that the check below proves a cancelled
    // print says nothing.
    ui.messages.clear();
    CDlgShapeList d(shapes);
    d.OnPrint();
    EXPECT_EQ(d.LastPrint(), EPrintOutcome::Cancelled);
    EXPECT_TRUE(ui.messages.empty());
  }
}

// ---- the shape selection ----

CShapeRecord ThreeFields(std::int32_t customCode) {
  // Builds a shape with three fields in use. Fields 1 and 2 are copied from field 0 before their
  // own values are set; the other way round the copy would overwrite `Detail` and `CalcFlag`.
  CShapeRecord s = fabtest::LineShape(customCode);
  s.AvailablePoint = 3;
  s.Fields[1] = s.Fields[0];
  s.Fields[1].Detail = "10-10-90-10";
  s.Fields[2] = s.Fields[0];
  s.Fields[2].Detail = "10-90-90-90";
  s.Fields[2].CalcFlag = 1;
  return s;
}

// The length texts cover the ways a field can read: a plain number, a number with trailing letters
// ("12ab" reads as 12), no number at all, and a value in a field that `ThreeFields` leaves unused.
// Count 3, multiple 2 and auxiliary 4 give the total count of 24 that a later test expects.
CShapeSelectValues Given(const char* code) {
  CShapeSelectValues v;
  v.codeText = code;
  v.lengths[0] = "100";
  v.lengths[1] = "12ab";
  v.lengths[2] = "abc";
  v.lengths[3] = "777";  // a field the shape does not use
  v.totalLength = 1000;
  v.count = 3;
  v.multiple = 2;
  v.auxiliary = 4;
  return v;
}

TEST_F(ShapeChoiceTest, SelectEnablesTheFieldsOfTheShapeAndLabelsTheFigure) {
  fabtest::PutShape(shapes, 0, ThreeFields(12));
  CDlgShapeSelect d(shapes, Given("0012"));
  for (int i = 0; i < kShapeFieldCount; ++i)
    EXPECT_EQ(d.LengthEdit(i)->isEnabled(), i < 3) << i;
  EXPECT_EQ(d.LengthEdit(3)->text(), "") << "a disabled field is emptied";
  // 100 from A plus the leading 12 of "12ab" is 112.
  EXPECT_EQ(d.Edit(1019)->text(), "112") << "A + B, C does not count";
  EXPECT_EQ(d.Labels()[0], "100");
  EXPECT_EQ(d.Labels()[1], "12");
  // "abc" has no leading number, so the figure keeps the field's letter instead of a length.
  EXPECT_EQ(d.Labels()[2], "C");
  EXPECT_EQ(d.Preview()->Shape()->CustomCode, 12);
  EXPECT_EQ(d.CodeBox()->count(), 1);
  EXPECT_EQ(d.CodeBox()->itemText(0), "0012");
}

// The shipped shape 2001 (a run with one leg): A and B are lengths of the bar and are summed;
// the typed total length comes back.
TEST_F(ShapeChoiceTest, SelectSumsTheLengthsOfAShippedShape) {
  const auto shipped = BuiltInShapes(EShapeDataSet::kBarShapes);
  for (std::size_t i = 0; i < shipped.size(); ++i)
    fabtest::PutShape(shapes, static_cast<int>(i), shipped[i]);
  CShapeSelectValues given;
  given.codeText = "2001";
  given.lengths[0] = "12ab";
  given.lengths[1] = "300";
  CDlgShapeSelect d(shapes, given);
  d.SetKeyClock(clock.Fn());
  Show(d);
  EXPECT_TRUE(d.LengthEdit(1)->isEnabled());
  EXPECT_FALSE(d.LengthEdit(2)->isEnabled());
  // The leading 12 of "12ab" plus 300.
  EXPECT_EQ(d.Edit(1019)->text(), "312");
  d.Edit(1018)->setText("312");
  clock.Advance(200);
  QTest::keyClick(d.focusWidget(), Qt::Key_F12);
  // Stops the test here if F12 did not accept, since the values checked below are those of an
  // accepted dialog.
  ASSERT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.Values().ShapeCode(), 2001);
  EXPECT_EQ(d.Values().totalLength, 312);
  EXPECT_EQ(d.Values().Length(1), 300);
}

TEST_F(ShapeChoiceTest, SelectHighlightsTheFocusedDimension) {
  fabtest::PutShape(shapes, 0, ThreeFields(12));
  CDlgShapeSelect d(shapes, Given("0012"));
  d.SetKeyClock(clock.Fn());
  Show(d);
  d.LengthEdit(1)->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(d.Highlight(), 1);
  EXPECT_EQ(d.Preview()->Highlight(), 1);
  EXPECT_EQ(d.Preview()->PenWidth(), 10);
  // Renders the preview and counts clearly red pixels. The loose colour limits let blended edge
  // pixels through, and asking for more than 20 keeps a few stray ones from passing the test.
  const QImage image = d.Preview()->grab().toImage();
  int red = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      red += qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80;
    }
  EXPECT_GT(red, 20) << "the element of B in red";

  // The total length is not a dimension of the figure, so moving there must clear the highlight
  // (-1) and bring the thin pen back.
  d.Edit(1018)->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(d.Highlight(), -1);
  EXPECT_EQ(d.Preview()->Highlight(), -1);
  EXPECT_EQ(d.Preview()->PenWidth(), 5);

  // Leaving an empty length field goes on to the total length.
  d.LengthEdit(0)->clear();
  // The focus has to enter the emptied field first, because the redirect happens on leaving it.
  // The move to B then ends on the total length, and the sum falls from 112 to 12 as A counts as
  // 0.
  d.LengthEdit(0)->setFocus();
  QCoreApplication::processEvents();
  d.LengthEdit(1)->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(d.focusWidget(), d.Edit(1018));
  EXPECT_EQ(d.Edit(1019)->text(), "12");
}

TEST_F(ShapeChoiceTest, SelectTotalCountAndKeys) {
  fabtest::PutShape(shapes, 0, ThreeFields(12));
  CShapeSelectValues given = Given("0012");
  given.totalCount = 0;
  CDlgShapeSelect d(shapes, given);
  d.SetKeyClock(clock.Fn());
  Show(d);
  // Enters field 1021 and leaves it again, after which the total count must read 3 * 2 * 4 = 24 in
  // place of the 0 given.
  d.Edit(1021)->setFocus();
  QCoreApplication::processEvents();
  d.Edit(1018)->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(d.Edit(1024)->text(), "24");

  // These keys must neither close the dialog nor move the focus.
  for (int key : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3}) {
    QTest::keyClick(d.focusWidget(), static_cast<Qt::Key>(key));
    EXPECT_TRUE(d.isVisible());
  }
  EXPECT_EQ(d.focusWidget(), d.Edit(1018));
  clock.Advance(200);
  QTest::keyClick(d.focusWidget(), Qt::Key_F12);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  const CShapeSelectValues& v = d.Values();
  EXPECT_EQ(v.ShapeCode(), 12);
  EXPECT_EQ(v.Length(0), 100);
  EXPECT_EQ(v.Length(1), 12);
  // The 777 given for this unused field was emptied when the shape was set, so it does not come
  // back to the caller.
  EXPECT_EQ(v.Length(3), 0);
  EXPECT_EQ(v.totalCount, 24);
  EXPECT_EQ(v.totalLength, 1000);
}

TEST_F(ShapeChoiceTest, SelectEnterMovesOnOncePer150msAndAcceptsOnRegister) {
  fabtest::PutShape(shapes, 0, ThreeFields(12));
  CDlgShapeSelect d(shapes, Given("0012"));
  d.SetKeyClock(clock.Fn());
  Show(d);
  d.Edit(1018)->setFocus();
  clock.Advance(200);
  QTest::keyClick(d.focusWidget(), Qt::Key_Return);
  QWidget* moved = d.focusWidget();
  EXPECT_NE(moved, d.Edit(1018));
  QTest::keyClick(moved, Qt::Key_Return);  // within 150 ms: dropped
  EXPECT_EQ(d.focusWidget(), moved);

  d.CancelButton()->setFocus();
  // The window has passed, so this Enter is handled and not dropped as a repeat; that the dialog
  // stays open is then down to the button.
  clock.Advance(200);
  QTest::keyClick(d.CancelButton(), Qt::Key_Return);
  EXPECT_TRUE(d.isVisible()) << "Enter on 中断 moves the focus";
  EXPECT_NE(d.focusWidget(), d.CancelButton());

  d.OkButton()->setFocus();
  // The clock has not moved since the last Enter, yet this one is taken: the 150 ms filter holds
  // back focus moves, not the press of the register button.
  QTest::keyClick(d.OkButton(), Qt::Key_Return);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.Values().ShapeCode(), 12);
}

TEST_F(ShapeChoiceTest, SelectTakesTheCodeChosenInTheList) {
  fabtest::PutShape(shapes, 0, ThreeFields(12));
  fabtest::PutShape(shapes, 1, fabtest::LineShape(1201));
  fabtest::PutShape(shapes, 2, fabtest::LineShape(1234));
  struct Case {
    int slot;
    const char* text;
    int item;
  };
  for (const Case& c : {Case{0, "0012", 0}, Case{2, "1234", 2}}) {
    CDlgShapeSelect d(shapes, Given(""));
    // Replaces the modal run of the list: it picks a slot directly and returns the dialog's
    // result, so `OnShapeList` goes on as if a user had chosen.
    d.SetListRunner([&](CDlgShapeList& list) {
      list.OnChoose(c.slot);
      return list.result();
    });
    Show(d);
    d.OnShapeList();
    EXPECT_EQ(d.CodeBox()->currentText().toStdString(), c.text);
    EXPECT_EQ(d.CodeBox()->currentIndex(), c.item);
    // The box shows the code padded to four digits while the catalogue holds a number, so "0012"
    // is compared as 12.
    EXPECT_EQ(d.Preview()->Shape()->CustomCode, LeadingNumber(c.text));
    d.OnOK();
    EXPECT_EQ(d.Values().codeText, c.text);
  }
}

// "12" typed and accepted comes back as 12, not as 1201, the first item beginning with it.
TEST_F(ShapeChoiceTest, SelectMatchesATypedCodeByNumber) {
  fabtest::PutShape(shapes, 0, fabtest::LineShape(1201));
  fabtest::PutShape(shapes, 1, ThreeFields(12));
  struct Case {
    const char* typed;
    std::int32_t code;
  };
  // "120" is the start of 1201 but equals no code in the catalogue; the dialog still accepts and
  // gives 0.
  for (const Case& c : {Case{"12", 12}, Case{"0012", 12}, Case{"1201", 1201}, Case{"120", 0}}) {
    CDlgShapeSelect d(shapes, Given(c.typed));
    d.OnOK();
    EXPECT_EQ(d.result(), QDialog::Accepted) << c.typed;
    EXPECT_EQ(d.Values().ShapeCode(), c.code) << c.typed;
  }
}

TEST_F(ShapeChoiceTest, SelectOnAnEmptyCatalogue) {
  CDlgShapeSelect d(shapes, Given("0012"));
  EXPECT_EQ(d.CodeBox()->count(), 0);
  EXPECT_EQ(d.Preview()->Shape(), nullptr);
  // With no shape to say which fields are in use, the first length field alone stays enabled.
  for (int i = 0; i < kShapeFieldCount; ++i) EXPECT_EQ(d.LengthEdit(i)->isEnabled(), i == 0) << i;
  d.OnOK();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.Values().ShapeCode(), 0);
  // The given "0012" is not in the catalogue, so the accepted values carry no code text rather
  // than the one passed in.
  EXPECT_EQ(d.Values().codeText, "");
}

}  // namespace
