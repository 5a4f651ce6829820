// The project-information program's windows on a fixture project, the tables read back
// afterwards, and its printed forms on the recording document and in a PDF file. Edge cases
// shown: a register that fails part-way leaves the header, the comment and the structure
// types as they were and keeps the dialog open; the preview shows the selections and the date
// typed in the print selection, as the print does.
#include "settings/ui/dlgprojectinfo.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <typeinfo>

#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "common/print/testing/pdfdestination.h"
#include "common/print/testing/pdftools.h"
#include "common/print/testing/qtapp.h"
#include "common/print/testing/recordingdocument.h"
#include "common/ui/dlgchargename.h"
#include "common/ui/fieldcheck.h"
#include "common/db/testing/nofault.h"

namespace rbsettings {
namespace {

// The dialogs read the fixture's clock and its recording user interface, so a test decides both
// the time between two keys and the answers to questions.
class ProjectInfoDialogTest : public ::testing::Test {
 protected:
  // Runs before a test body builds its dialog: Qt widgets need an application object first, and
  // the dialog takes its project folder from the started app.
  void SetUp() override {
    rbprinttest::TestApp();
    app.StartUp({fx.ProjectFolder()}, fx.ProgramFolder());
  }
  // Gives the dialog the fixture's clock and brings it to the front, so that focus and keys work
  // as on screen. The clock moves on one second first, far beyond the 150 ms within which two
  // Enters count as a pair. The lambda reads the fixture's member, so the dialog must not outlive
  // the fixture.
  void Settle(rbui::CSuiteDialog& dialog) {
    dialog.SetKeyClock([this] { return now; });
    now += std::chrono::seconds(1);
    dialog.show();
    dialog.activateWindow();
  }
  // The key goes to the child that has the focus, as a typed key would, and to the dialog itself
  // when no child has it.
  static void Key(QWidget& dialog, Qt::Key key) {
    QWidget* target = dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog;
    QTest::keyClick(target, key);
  }
  // The table name is pasted into the statement as it stands, so callers pass it with its
  // brackets. COUNT yields an integer; a value of another type would make std::get throw.
  std::int64_t Count(const std::string& table) {
    return std::get<std::int64_t>(
        CDbConnection::Get(fx.ProjectDb())->QueryValue("SELECT COUNT(*) FROM " + table));
  }
  // Every field filled with a text of its own, the comment and two structure types.
  static void Fill(CDlgProjectInfo& dlg) {
    // Fields 10 to 12 are the floor counts and get "1", "2" and "3", short enough for their two
    // bytes; field 7, for example, gets "テキスト7". Different texts reveal two fields stored in each
    // other's place.
    for (int i = 0; i < 13; ++i)
      dlg.m_fields[static_cast<size_t>(i)]->setText(i >= 10 ? QString::number(i - 9)
                                                            : QString("テキスト%1").arg(i));
    // Replaces the "テキスト4" set by the loop; the preview caption and the printed pages are searched
    // for this name.
    dlg.m_fields[4]->setText(QStringLiteral("○○ビル新築工事"));
    // The empty middle line checks that a blank line is stored as a row of its own and not
    // dropped.
    dlg.m_editComment->setPlainText(QStringLiteral("一行目\n\n三行目"));
    dlg.m_checkTypes[0]->setChecked(true);
    dlg.m_checkTypes[3]->setChecked(true);
  }

  // Members are built from top to bottom and destroyed in reverse. `installed` refers to `ui` and
  // therefore has to stay below it.
  CProjectFixture fx;
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed{ui};
  CProjectInfoApp app;
  // Moves only when a test adds to it, so the double Enter check does not depend on the speed of
  // the machine.
  rbtime::CKeyGuard::Clock::time_point now{std::chrono::hours(1)};
};

TEST_F(ProjectInfoDialogTest, RegisterWritesTheThreeTablesAndReopeningShowsThem) {
  {
    CDlgProjectInfo dlg(app);
    EXPECT_EQ(dlg.m_editFolder->text().toStdString(), fx.ProjectFolder());
    Fill(dlg);
    // One answer is queued for two calls: the first OnRegister takes the No, and the second goes
    // through on the recorder's own reply.
    ui.QueueAnswer(rbui::Answer::No);
    dlg.OnRegister();
    EXPECT_NE(dlg.result(), QDialog::Accepted) << "No keeps the dialog open";
    dlg.OnRegister();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // One question per attempt and nothing else: a successful register shows no further message.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].text, rbui::kMsgRegisterAsk);
    EXPECT_EQ(ui.messages[1].caption, rbui::kCaptionConfirm);
  }
  EXPECT_EQ(Count("[Information]"), 1);
  // Three lines of comment, the blank one included, make three rows.
  EXPECT_EQ(Count("[Comment]"), 3);
  const CProjectInfo stored = LoadProjectInfo(fx.ProjectFolder(), dbtest::NoFault());
  EXPECT_EQ(stored.Texts.AdditionalName, "テキスト0");
  EXPECT_EQ(stored.Texts.ConstructionName, "○○ビル新築工事");
  EXPECT_EQ(stored.Texts.UnderFloor, "3");
  EXPECT_EQ(stored.Types, (CStructTypes{1, 0, 0, 1}));

  CDlgProjectInfo again(app);
  for (int i = 0; i < 13; ++i) EXPECT_FALSE(again.m_fields[static_cast<size_t>(i)]->text().isEmpty());
  EXPECT_EQ(again.m_fields[4]->text(), QStringLiteral("○○ビル新築工事"));
  // The reloaded comment ends with a line break that the typed text did not have; a comparison
  // with the typed text would fail.
  EXPECT_EQ(again.m_editComment->toPlainText(), QStringLiteral("一行目\n\n三行目\n"));
  EXPECT_TRUE(again.m_checkTypes[3]->isChecked());
  EXPECT_FALSE(again.m_checkTypes[1]->isChecked());
}

TEST_F(ProjectInfoDialogTest, AFieldTooLongOrAFailedWriteKeepsTheDialogAndTheTables) {
  // The limits count bytes in a double-byte encoding. The second text has just 26 characters, so a
  // check that counted characters against 50 would let it pass.
  const std::vector<std::pair<int, QString>> tooLong = {
      {4, QString(51, 'x')},          // the site name over 50 bytes
      {2, QString(26, QChar(0x6F22))},  // 26 double-byte characters, 52 bytes
      {11, QStringLiteral("100")},    // a floor count over 2 bytes
  };
  for (const auto& [field, text] : tooLong) {
    // Cleared in each round, so that indexes 0 and 1 below belong to this round's dialog.
    ui.messages.clear();
    CDlgProjectInfo dlg(app);
    Fill(dlg);
    dlg.m_fields[static_cast<size_t>(field)]->setText(text);
    dlg.OnRegister();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    // The two messages are the input error and the refusal. The register question is not among
    // them, so the check comes before it.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].caption, rbui::kCaptionInputError);
    EXPECT_EQ(ui.messages[1].text, kMsgInvalidData);
    EXPECT_EQ(ui.messages[1].caption, rbui::kCaptionError);
  }
  // A floor count of two bytes, digits or not, is taken.
  {
    CDlgProjectInfo dlg(app);
    Fill(dlg);
    dlg.m_fields[10]->setText(QStringLiteral("R1"));
    dlg.OnRegister();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
  }
  // The state after the one successful register, used below to compare the tables after the
  // refused write.
  const CProjectInfo before = LoadProjectInfo(fx.ProjectFolder(), dbtest::NoFault());
  EXPECT_EQ(before.Texts.PhFloor, "R1");

  // The comment is written after the header: a refused comment row takes the header back.
  CDbConnection::Get(fx.ProjectDb())
      ->Exec("CREATE TRIGGER refuse BEFORE INSERT ON [Comment] "
             "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  ui.messages.clear();
  CDlgProjectInfo dlg(app);
  // The header and the types are both changed, so a save that kept either would differ from
  // `before`. The comment loaded from the earlier register still has lines; saving it inserts rows
  // and fires the trigger.
  dlg.m_fields[4]->setText(QStringLiteral("別の名前"));
  dlg.m_checkTypes[1]->setChecked(true);
  dlg.OnRegister();
  EXPECT_NE(dlg.result(), QDialog::Accepted) << "the dialog stays open";
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].text, kMsgSaveFailed);
  EXPECT_EQ(ui.messages[1].caption, rbui::kCaptionError);
  EXPECT_EQ(LoadProjectInfo(fx.ProjectFolder(), dbtest::NoFault()), before);
  EXPECT_EQ(dlg.m_fields[4]->text(), QStringLiteral("別の名前")) << "the edits are kept";
}

TEST_F(ProjectInfoDialogTest, KeysOfTheMainDialog) {
  CDlgProjectInfo dlg(app);
  std::vector<std::string> opened;
  // Stands in for running a dialog modally: it notes the type and returns at once, so no window
  // waits for a user.
  dlg.SetModalRunner([&](QDialog& d) {
    opened.push_back(typeid(d).name());
    return static_cast<int>(QDialog::Rejected);
  });
  Settle(dlg);
  Key(dlg, Qt::Key_F1);
  Key(dlg, Qt::Key_F9);
  Key(dlg, Qt::Key_F11);
  // Three keys were pressed but two dialogs are expected, in this order.
  EXPECT_EQ(opened, (std::vector<std::string>{typeid(rbui::CDlgChargeName).name(),
                                              typeid(CDlgPrintSelect).name()}));
  EXPECT_TRUE(ui.messages.empty());

  // Enter moves on; a second Enter within 150 ms asks to register.
  dlg.m_fields[4]->setFocus();
  // Puts the next Enter well apart from the keys before it, so that it counts as a first one and
  // moves the focus from field 4 to field 5.
  now += std::chrono::seconds(1);
  Key(dlg, Qt::Key_Return);
  EXPECT_EQ(dlg.focusWidget(), dlg.m_fields[5]);
  // 100 ms is inside the 150 ms limit, so this Enter forms a pair with the last one. The queued No
  // keeps the dialog open for the steps below.
  now += std::chrono::milliseconds(100);
  ui.QueueAnswer(rbui::Answer::No);
  Key(dlg, Qt::Key_Return);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, rbui::kMsgRegisterAsk);
  EXPECT_NE(dlg.result(), QDialog::Accepted);

  // In the comment Enter starts a new line.
  dlg.m_editComment->setFocus();
  dlg.m_editComment->setPlainText(QStringLiteral("a"));
  // setPlainText leaves the cursor at the start; without this move the new line would come before
  // the "a".
  dlg.m_editComment->moveCursor(QTextCursor::End);
  now += std::chrono::seconds(1);
  Key(dlg, Qt::Key_Return);
  QTest::keyClicks(dlg.m_editComment, "b");
  EXPECT_EQ(dlg.m_editComment->toPlainText(), QStringLiteral("a\nb"));
  EXPECT_EQ(dlg.focusWidget(), dlg.m_editComment);

  // The floor counts take no input method; the texts do.
  EXPECT_FALSE(dlg.m_fields[10]->testAttribute(Qt::WA_InputMethodEnabled));
  EXPECT_TRUE(dlg.m_fields[4]->testAttribute(Qt::WA_InputMethodEnabled));

  // Escape ends without a question and writes nothing.
  ui.messages.clear();
  // Taken before Escape, so that the comparison below shows what closing did to the table.
  const std::int64_t comments = Count("[Comment]");
  Key(dlg, Qt::Key_Escape);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(Count("[Comment]"), comments);
  // Nothing was registered in this test, so the stored texts are still those of an empty record.
  EXPECT_EQ(LoadProjectInfo(fx.ProjectFolder(), dbtest::NoFault()).Texts, CInformationRecord{});
}

TEST_F(ProjectInfoDialogTest, PrintSelectionKeysAndPreview) {
  CDlgProjectInfo dlg(app);
  Fill(dlg);
  int previews = 0;
  int pages = 0;
  // Plays the user inside the print selection while OnPrintCommand waits for the result. The cast
  // to a reference throws if some other dialog is opened.
  dlg.SetModalRunner([&](QDialog& d) {
    auto& select = dynamic_cast<CDlgPrintSelect&>(d);
    const QDate today = QDate::currentDate();
    // The state on opening, checked before the steps below change it: today's year, no cover, the
    // summary ticked and the preview button disabled.
    EXPECT_EQ(select.m_editYear->text(), QString::number(today.year()));
    EXPECT_FALSE(select.m_checkCover->isChecked());
    EXPECT_TRUE(select.m_checkSummary->isChecked());
    EXPECT_FALSE(select.m_btnPreview->isEnabled());
    Settle(select);
    select.m_checkCover->setChecked(true);
    select.m_editYear->setText("2031");
    Key(select, Qt::Key_F10);
    // Without a preview the block is skipped, and the count of 0 fails the check after
    // OnPrintCommand.
    if (rbprint::CViewPrintPreview* preview = select.Preview()) {
      ++previews;
      EXPECT_TRUE(preview->windowTitle().endsWith(QString::fromUtf8(kPreviewCaptionTail)));
      EXPECT_TRUE(preview->windowTitle().startsWith(QStringLiteral("○○ビル新築工事")));
      preview->UpdatePreview();
      pages = preview->PageCount();
      EXPECT_EQ(dlg.Job().m_source.Year, 2031) << "the preview takes the typed date";
      Key(select, Qt::Key_F10);
      EXPECT_EQ(select.Preview(), preview) << "F10 again raises the open preview";
      preview->close();
    }
    Key(select, Qt::Key_Escape);
    return select.result();
  });
  dlg.OnPrintCommand();
  // Both counters start at 0, so a runner that was not called fails here as well.
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(pages, 2) << "cover and summary";
}

TEST_F(ProjectInfoDialogTest, SummaryPageOnTheRecordingDocument) {
  CProjectSummaryPrintJob job;
  job.m_source.Texts.ConstructionName = "○○ビル新築工事";
  job.m_source.Year = 2030;
  job.m_source.Month = 12;
  job.m_source.Day = 24;
  job.m_selection = {true, true};
  // 600 dots per inch; the positions compared below are in these dots.
  rbprinttest::CRecordingPrintDocument doc(job.m_page, 600);
  ASSERT_EQ(job.PrintDocument(doc), EPrintOutcome::Printed);
  ASSERT_EQ(doc.pages.size(), 2u);
  const auto cover = doc.pages[0].Texts();
  EXPECT_NE(std::find(cover.begin(), cover.end(), "○○ビル新築工事"), cover.end());
  EXPECT_FALSE(doc.pages[0].lines.empty()) << "the rounded frame";
  const auto& summary = doc.pages[1];
  const auto texts = summary.Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "2030年12月24日"), texts.end());
  // The title centred on the page: the pieces on the title's baseline.
  const auto title = std::find_if(summary.texts.begin(), summary.texts.end(), [](const auto& t) {
    return t.text == "工" || t.text.rfind("工 ", 0) == 0;
  });
  ASSERT_NE(title, summary.texts.end());
  // Widened over the pieces within half a dot of the title's height, which gives the extent of the
  // whole line.
  double left = title->pos.x(), right = title->pos.x() + title->width;
  for (const auto& t : summary.texts) {
    if (std::abs(t.pos.y() - title->pos.y()) > 0.5) continue;
    left = std::min(left, t.pos.x());
    right = std::max(right, t.pos.x() + t.width);
  }
  // A4 landscape is 297 mm wide, about 7015.7 dots, so the middle is near 3507.9. The tolerance of
  // 6 dots is about a quarter of a millimetre.
  const double pageWidth = 297.0 / 25.4 * 600;
  EXPECT_NEAR((left + right) / 2, pageWidth / 2, 6.0);
}

TEST_F(ProjectInfoDialogTest, CoverAndSummaryPrintedToPdf) {
  CTempFolder out;
  const std::string pdf = out / "summary.pdf";
  rbprinttest::CPdfDestinationAnswers answers(pdf);
  CDlgProjectInfo dlg(app);
  Fill(dlg);
  dlg.SetModalRunner([&](QDialog& d) {
    auto& select = dynamic_cast<CDlgPrintSelect&>(d);
    // Ticking the cover is enough for two pages, since the summary is ticked when the dialog
    // opens.
    select.m_checkCover->setChecked(true);
    select.m_editYear->setText("2030");
    select.m_editMonth->setText("12");
    select.m_editDay->setText("24");
    select.OnPrint();
    return select.result();
  });
  dlg.OnPrintCommand();
  // No end notice, but a print to PDF names its file.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "印刷が終了しました。\nFILE : [ " + pdf + " ]");
  ASSERT_EQ(rbprinttest::PdfPageCount(pdf), 2);
  const auto size = rbprinttest::PdfFirstPageSize(pdf);
  // A4 landscape in points: 297 / 25.4 * 72 is 841.9 and 210 / 25.4 * 72 is 595.3.
  EXPECT_NEAR(size.width, 841.9, 1.0);
  EXPECT_NEAR(size.height, 595.3, 1.0);
  const std::string first = rbprinttest::PdfText(pdf, 1, 1);
  EXPECT_NE(first.find("○○ビル新築工事"), std::string::npos);
  EXPECT_EQ(first.find("2030年12月24日"), std::string::npos) << "the cover comes first";
  const std::string second = rbprinttest::PdfText(pdf, 2, 2);
  std::string packed;  // pdftotext gives runs of blanks as one
  // Blanks are dropped but line ends stay, so the search below finds the spaced title and the date
  // only when they come out on one line.
  for (char c : second)
    if (c != ' ') packed += c;
  EXPECT_NE(packed.find("工事概要2030年12月24日"), std::string::npos) << second;
  EXPECT_NE(second.find("○○ビル新築工事"), std::string::npos);
}

}  // namespace
}  // namespace rbsettings
