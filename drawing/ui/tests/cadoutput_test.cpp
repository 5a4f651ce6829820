// The CAD data command and its dialog IDD 147 with Qt Test on the offscreen platform: the name
// and folder checks and questions, the focus in the name at opening and the folder box plainly
// read-only (a click on it keeps the focus there, where keys change nothing), the key guard of
// F12 after Enter, the program folder at every run, what the command needs said on a plan and
// before a member is chosen, the files written (read back by ezdxf of the system's python3:
// frame, band, list and elevation in that order; the five-span page equal to the reviewed file),
// and a written file and a failed write told with the file's path.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "common/db/testing/dbfixture.h"
#include "common/platform/testing/expectedfile.h"
#include "common/print/testing/pdftools.h"
#include "drawing/cadoutput.h"
#include "drawing/tests/dxftest.h"
#include "drawing/ui/dlgselectsavecadfolder.h"
#include "drawing/ui/mainframe.h"
#include "drawing/ui/tests/sheetfixture.h"

namespace {

namespace fs = std::filesystem;

// Taken before any fixture moves the working folder into its program folder.
const fs::path kSourceDir = rbtest::SourceDir();

// What ezdxf reads from a DXF file: "ok" after an audit without errors, then the layers of the
// entities in file order (each once, where it first appears) and every text.
std::string ReadDxf(const std::string& path) {
  const char* script =
      "import sys, ezdxf\n"
      "d = ezdxf.readfile(sys.argv[1])\n"
      "a = d.audit()\n"
      "print('ok' if not a.has_errors else 'errors')\n"
      "layers = []\n"
      "for e in d.modelspace():\n"
      "    if e.dxf.layer not in layers: layers.append(e.dxf.layer)\n"
      "print(' '.join(layers))\n"
      "for e in d.modelspace().query('TEXT'): print(e.dxf.text)\n";
  return rbprinttest::RunCommand("/usr/bin/python3 -c " + rbprinttest::ShellQuote(script) + " " +
                                 rbprinttest::ShellQuote(path) + " 2>&1");
}

class CadOutputTest : public drawingtest::CSheetTest {
 protected:
  CTempFolder out;
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& m : ui.messages) texts.push_back(m.text);
    return texts;
  }
  // Runs the command; `fill` sets the dialog up and presses its buttons; the dialog's result (-1
  // when no dialog was shown).
  int Run(const std::function<void(CSelectSaveCadFolder&)>& fill) {
    int result = -1;
    RunCadOutput(app, *doc,
                 [&](QDialog& d) {
                   auto& dialog = dynamic_cast<CSelectSaveCadFolder&>(d);
                   fill(dialog);
                   result = dialog.result();
                   return result;
                 },
                 nullptr);
    return result;
  }
};

TEST_F(CadOutputTest, NameAndFolderChecksAndQuestions) {
  CSelectSaveCadFolder dialog(fx.ProgramFolder());
  EXPECT_EQ(dialog.Folder(), fx.ProgramFolder());
  EXPECT_TRUE(dialog.JoinMainBars());
  EXPECT_TRUE(dialog.m_editFolder->isReadOnly());
  struct Case {
    const char* name;
    std::string folder;
    std::vector<rbui::Answer> answers;
    std::vector<std::string> messages;
    bool accepted;
  } cases[] = {
      {"", out.Path(), {}, {kMsgBadCadFileName}, false},
      // A name of blanks is refused, never written as "   .DXF".
      {"   ", out.Path(), {}, {kMsgBadCadFileName}, false},
      {" 　\t", out.Path(), {}, {kMsgBadCadFileName}, false},
      {"../G1", out.Path(), {}, {kMsgBadCadFileName}, false},
      {"G1", "", {}, {"保存先フォルダが存在しないか、書き込みできません！\nFOLDER : [  ]"}, false},
      {"G1", out / "missing", {}, {"保存先フォルダが存在しないか、書き込みできません！\nFOLDER : [ " + (out / "missing") + " ]"}, false},
      {"G1", out.Path(), {rbui::Answer::No}, {kMsgConfirmCadOutput}, false},
      {"OLD", out.Path(), {rbui::Answer::Yes, rbui::Answer::No},
       {kMsgConfirmCadOutput, "FILE : [ " + (out / "OLD.DXF") + " ]\n同一ファイルが存在します。\n上書き保存しますか？"}, false},
      {"OLD", out.Path(), {rbui::Answer::Yes, rbui::Answer::Yes}, {kMsgConfirmCadOutput, ""}, true},
      {"NEW", out.Path(), {rbui::Answer::Yes}, {kMsgConfirmCadOutput}, true},
  };
  std::FILE* old = std::fopen((out / "OLD.DXF").c_str(), "w");
  std::fclose(old);
  for (const Case& c : cases) {
    CSelectSaveCadFolder d(fx.ProgramFolder());
    d.m_editFolder->setText(QString::fromStdString(c.folder));
    d.m_editName->setText(c.name);
    ui.messages.clear();
    for (rbui::Answer a : c.answers) ui.QueueAnswer(a);
    d.OnGenerate();
    ASSERT_EQ(ui.messages.size(), c.messages.size()) << c.name << " " << c.folder;
    for (size_t i = 0; i < c.messages.size(); ++i) {
      if (!c.messages[i].empty()) {
        EXPECT_EQ(ui.messages[i].text, c.messages[i]) << c.name;
      }
    }
    if (!c.messages.empty() && c.messages[0] == kMsgBadCadFileName) {
      EXPECT_EQ(ui.messages[0].caption, "エラー");
    }
    EXPECT_EQ(d.result() == QDialog::Accepted, c.accepted) << c.name << " " << c.folder;
  }
  EXPECT_EQ(rbdraw::CadFileName("G1"), "G1.DXF");
  EXPECT_EQ(rbdraw::CadFileName("G1.dxf"), "G1.dxf");
  EXPECT_EQ(rbdraw::CadFileName("G1.Dxf"), "G1.Dxf");
  EXPECT_EQ(rbdraw::CadFileName("dxf"), "dxf.DXF");

  // 中　　断 and Escape ask first.
  CSelectSaveCadFolder d(fx.ProgramFolder());
  ui.messages.clear();
  ui.QueueAnswer(rbui::Answer::No);
  d.reject();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"中断しますか？"}));
  EXPECT_EQ(d.result(), 0);
  ui.QueueAnswer(rbui::Answer::Yes);
  d.m_btnAbort->click();
  EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST_F(CadOutputTest, F12RightAfterAnAcceptedEnterDoesNothing) {
  CSelectSaveCadFolder dialog(fx.ProgramFolder());
  dialog.SetKeyClock(clock.Fn());
  dialog.m_editName->setText("G1");
  dialog.show();
  QApplication::processEvents();
  dialog.m_editName->setFocus();
  clock.Advance(200);
  QTest::keyClick(dialog.m_editName, Qt::Key_Return);  // accepted: the focus moves on
  clock.Advance(100);
  QTest::keyClick(dialog.focusWidget(), Qt::Key_F12);
  EXPECT_TRUE(ui.messages.empty());
  clock.Advance(100);
  ui.QueueAnswer(rbui::Answer::No);
  QTest::keyClick(dialog.focusWidget(), Qt::Key_F12);
  EXPECT_EQ(Texts(), (std::vector<std::string>{kMsgConfirmCadOutput}));
}

// The dialog opens with the focus in the name, so a name typed at once lands there and F12
// writes the file; the folder box is plainly read-only (the window's colour, never focused):
// only 参照 changes it, and Enter and Tab pass it by.
TEST_F(CadOutputTest, OpensOnTheNameWithTheFolderPlainlyReadOnly) {
  int shown = 0;
  EXPECT_EQ(Run([&](CSelectSaveCadFolder& d) {
              d.SetKeyClock(clock.Fn());
              d.show();
              d.activateWindow();
              QApplication::processEvents();
              ++shown;
              EXPECT_EQ(QApplication::focusWidget(), d.m_editName);
              EXPECT_TRUE(d.m_editFolder->isReadOnly());
              EXPECT_EQ(d.m_editFolder->focusPolicy(), Qt::ClickFocus);
              EXPECT_EQ(d.m_editFolder->palette().color(QPalette::Base),
                        d.m_editFolder->palette().color(QPalette::Window));
              // Shift+Tab and Shift+Enter from the name go back to 参照, past nothing typed in.
              QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
              EXPECT_EQ(QApplication::focusWidget(), d.m_btnBrowse);
              clock.Advance(200);
              QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
              ASSERT_EQ(QApplication::focusWidget(), d.m_editName);
              clock.Advance(200);
              QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ShiftModifier);
              EXPECT_NE(QApplication::focusWidget(), d.m_editFolder);
              d.m_editName->setFocus();

              // After a click on the folder box the focus is there, and keys typed change
              // nothing (not the name, unseen).
              d.m_editName->setText("G7");
              QTest::mouseClick(d.m_editFolder, Qt::LeftButton);
              EXPECT_EQ(QApplication::focusWidget(), d.m_editFolder);
              QTest::keyClicks(QApplication::focusWidget(), "xy");
              QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
              EXPECT_EQ(d.FileName(), "G7");
              EXPECT_EQ(d.Folder(), app.m_strProgramFolder);
              // Enter from there goes on to a control that takes input, the name after 参照.
              clock.Advance(200);
              QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
              EXPECT_EQ(QApplication::focusWidget(), d.m_btnBrowse);
              d.m_editName->clear();
              d.m_editName->setFocus();

              QTest::keyClicks(QApplication::focusWidget(), "G7");
              EXPECT_EQ(d.FileName(), "G7");
              clock.Advance(200);
              ui.QueueAnswer(rbui::Answer::Yes);
              QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
            }),
            QDialog::Accepted);
  EXPECT_EQ(shown, 1);
  const std::string written = app.m_strProgramFolder + "/G7.DXF";
  EXPECT_TRUE(fs::exists(written));
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         kMsgConfirmCadOutput,
                         "ＣＡＤデータを生成しました。\nFILE : [ " + written + " ]"}));
  fs::remove(written);
}

TEST_F(CadOutputTest, EachRunStartsAtTheProgramFolderAndNotOnAPlan) {
  Run([&](CSelectSaveCadFolder& d) {
    EXPECT_EQ(d.Folder(), app.m_strProgramFolder);
    d.m_browseFolder = [&](const std::string& start) {
      EXPECT_EQ(start, app.m_strProgramFolder);
      return out.Path();
    };
    d.m_btnBrowse->click();
    EXPECT_EQ(d.Folder(), out.Path());
    d.m_browseFolder = [](const std::string&) { return std::string(); };  // cancelled
    d.m_btnBrowse->click();
    EXPECT_EQ(d.Folder(), out.Path());
    ui.QueueAnswer(rbui::Answer::Yes);
    d.m_btnAbort->click();
  });
  int runs = 0;
  Run([&](CSelectSaveCadFolder& d) {
    ++runs;
    EXPECT_EQ(d.Folder(), app.m_strProgramFolder);
    ui.QueueAnswer(rbui::Answer::Yes);
    d.m_btnAbort->click();
  });
  EXPECT_EQ(runs, 1);
  // On a plan the command says that the elevation is needed, and shows no dialog.
  doc->m_ViewMode = CBarSheetsDoc::kTopBars;
  ui.beeps = 0;
  ui.messages.clear();
  Run([&](CSelectSaveCadFolder&) { ++runs; });
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{kMsgCadNeedsElevation}));
  EXPECT_EQ(ui.messages[0].caption, "確認");
}

TEST_F(CadOutputTest, GirderAndColumnFilesReadBack) {
  // Run 1's sheet (the five-span run here), name "G1" in the folder as shown: the program folder.
  EXPECT_EQ(Run([&](CSelectSaveCadFolder& d) {
              d.m_editName->setText("G1");
              ui.QueueAnswer(rbui::Answer::Yes);
              d.m_btnGenerate->click();
            }),
            QDialog::Accepted);
  const std::string g1 = app.m_strProgramFolder + "/G1.DXF";
  ASSERT_TRUE(fs::exists(g1));
  const std::string girder = ReadDxf(g1);
  EXPECT_EQ(girder.rfind("ok\nFRAME SPAN LIST ADD_LINE\n", 0), 0u) << girder;
  EXPECT_NE(girder.find("工事名称"), std::string::npos) << girder;
  EXPECT_NE(girder.find("G5"), std::string::npos) << girder;

  // Name "G5" in another folder: the reviewed file of the five-span page, byte for byte.
  doc->m_TitleDate = "2026.12.13";  // the sheet's date is today's otherwise
  Run([&](CSelectSaveCadFolder& d) {
    d.m_editFolder->setText(QString::fromStdString(out.Path()));
    d.m_editName->setText("G5");
    ui.QueueAnswer(rbui::Answer::Yes);
    d.m_btnGenerate->click();
  });
  EXPECT_EQ(rbdraw::testing::ReadBytes(out / "G5.DXF"),
            rbdraw::testing::ReadBytes((kSourceDir / "drawing/tests/expected/g5.dxf").string()));

  // A name typed with its extension gets none more.
  Run([&](CSelectSaveCadFolder& d) {
    d.m_editFolder->setText(QString::fromStdString(out.Path()));
    d.m_editName->setText("G6.dxf");
    ui.QueueAnswer(rbui::Answer::Yes);
    d.m_btnGenerate->click();
  });
  EXPECT_TRUE(fs::exists(out / "G6.dxf"));
  EXPECT_FALSE(fs::exists(out / "G6.dxf.DXF"));

  // A column sheet: header, tables, the frame and notes, the end.
  doc->SelectColumn(girdertest::kDrawingColumnRun);
  Run([&](CSelectSaveCadFolder& d) {
    d.m_editFolder->setText(QString::fromStdString(out.Path()));
    d.m_editName->setText("C1");
    ui.QueueAnswer(rbui::Answer::Yes);
    d.m_btnGenerate->click();
  });
  const std::string column = ReadDxf(out / "C1.DXF");
  EXPECT_EQ(column.rfind("ok\nFRAME\n", 0), 0u) << column;
}

// With no member chosen the command writes no file and, before its dialog, says that a member
// must be chosen (not printing's "印刷するページがありません。"), on a plan too. A written file
// is named.
TEST_F(CadOutputTest, NothingChosenIsRefusedAndAWrittenFileIsNamed) {
  for (int mode : {CBarSheetsDoc::kElevation, CBarSheetsDoc::kTopBars}) {
    CBarSheetsDoc empty(app);
    empty.m_ViewMode = mode;
    ui.messages.clear();
    ui.beeps = 0;
    int dialogs = 0;
    RunCadOutput(app, empty, [&](QDialog&) { return ++dialogs, int(QDialog::Accepted); },
                 nullptr);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(Texts(), (std::vector<std::string>{kMsgCadNeedsMember})) << mode;
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_TRUE(fs::is_empty(out.Path()));
  }

  ui.messages.clear();
  Run([&](CSelectSaveCadFolder& d) {
    d.m_editFolder->setText(QString::fromStdString(out.Path()));
    d.m_editName->setText("G1");
    ui.QueueAnswer(rbui::Answer::Yes);
    d.m_btnGenerate->click();
  });
  const std::string written = out / "G1.DXF";
  ASSERT_TRUE(fs::exists(written));
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         kMsgConfirmCadOutput,
                         "ＣＡＤデータを生成しました。\nFILE : [ " + written + " ]"}));
  EXPECT_EQ(ui.messages.back().caption, "確認");
}

// A girder that cannot be drawn (a span of 0 mm; a mark without its section) is refused with its
// reason, in the form its choice told it, before the dialog: no frame-only file.
TEST_F(CadOutputTest, AGirderThatCannotBeDrawnIsRefusedWithItsReason) {
  for (const auto& [run, reason] : drawingtest::SaveRefusedGirders(fx.ProjectFolder())) {
    SCOPED_TRACE(run);
    ASSERT_TRUE(doc->SelectGirder(run));
    Forget();
    int dialogs = 0;
    RunCadOutput(app, *doc, [&](QDialog&) { return ++dialogs, int(QDialog::Accepted); },
                 nullptr);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"この梁は作図できません。\n" + reason}));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].icon, rbui::Icon::Warning);
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_TRUE(fs::is_empty(out.Path()));
  }
}

// A folder that is gone when the file is written: the error names the file, and nothing is left.
TEST_F(CadOutputTest, AFailedWriteSaysWhereAndLeavesNoFile) {
  const std::string folder = out / "gone";
  fs::create_directories(folder);
  Run([&](CSelectSaveCadFolder& d) {
    d.m_editFolder->setText(QString::fromStdString(folder));
    d.m_editName->setText("G1");
    ui.QueueAnswer(rbui::Answer::Yes);
    d.m_btnGenerate->click();
    fs::remove_all(folder);
  });
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].text, "ＣＡＤデータを生成できませんでした。\nFILE : [ " + folder + "/G1.DXF ]");
  EXPECT_EQ(ui.messages[1].caption, "エラー");
  EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
