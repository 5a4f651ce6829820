// The customize options screen: its lists and controls, its two saves through the buttons and
// the menu button that opens it.
#include "output/ui/dlgcustomizeoptions.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/platform/testing/expectedfile.h"
#include "common/platform/uiservices.h"
#include "common/print/testing/qtapp.h"
#include "output/ui/dlgoutputmenu.h"
#include "takeoff/testing/exportproject.h"

namespace {

namespace fs = std::filesystem;

// The file is read in binary, so line ends compare byte for byte. A file that cannot be opened
// gives an empty string, not a failure of its own.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The order of the members matters: `installed` refers to `ui`, so `ui` is declared first and
// outlives it. The tests build their dialog after the fixture, so the dialog is destroyed while
// the application data and the recording UI still exist.
struct CScreenFixture {
  exporttest::CExportProject project;
  CTempFolder out;
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed{ui};
  COutputApp app;

  CScreenFixture() {
    // The Qt application must exist before a test creates its first widget. The folders are set
    // before LoadProject, which reads the project.
    rbprinttest::TestApp();
    app.ProgramFolder = project.ProgramFolder();
    app.ProjectFolder = project.ProjectFolder();
    app.LoadProject();
  }
};

QString Cell(QTableView* view, int row, int column) {
  return view->model()->index(row, column).data().toString();
}
QString Title(QTableView* view, int column) {
  return view->model()->headerData(column, Qt::Horizontal).toString();
}

TEST(CustomizeOptionsScreen, ListsFollowFilterMergeAndView) {
  CScreenFixture fx;
  CDlgCustomizeOptions dlg(fx.app);
  EXPECT_EQ(dlg.windowTitle(), "カスタマイズオプション");
  EXPECT_EQ(dlg.m_listHeader->model()->rowCount(), 20);
  EXPECT_EQ(Cell(dlg.m_listHeader, 0, 0), "0001");
  EXPECT_EQ(Cell(dlg.m_listHeader, 0, 1), "（仮称）港南ビル新築工事");
  EXPECT_EQ(Cell(dlg.m_listHeader, 19, 0), "0020");
  EXPECT_EQ(dlg.m_listRecords->model()->columnCount(), 13);
  EXPECT_EQ(dlg.m_editCount->text(), "4");
  EXPECT_EQ(Title(dlg.m_listRecords, 7), "定尺寸法１(mm)");
  EXPECT_TRUE(dlg.m_radioFilter[0]->isChecked());
  EXPECT_TRUE(dlg.m_checkMerge->isChecked());
  EXPECT_TRUE(dlg.m_radioView[0]->isChecked());
  // Rows come in the order of the sort keys: member kind descending.
  EXPECT_EQ(Cell(dlg.m_listRecords, 0, 1), "その他");  // kind 7777 is not loaded
  EXPECT_EQ(Cell(dlg.m_listRecords, 1, 1), "増打基礎梁");
  EXPECT_EQ(Cell(dlg.m_listRecords, 2, 1), "基礎梁");  // screw kind 1905 under 1005
  EXPECT_EQ(Cell(dlg.m_listRecords, 2, 11), "1905");
  EXPECT_EQ(Cell(dlg.m_listRecords, 2, 12), "1005");
  // The alignment role can combine horizontal and vertical flags, so the right-align bit is masked
  // out instead of comparing the whole value.
  EXPECT_EQ(
      dlg.m_listRecords->model()->index(0, 6).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
      Qt::AlignRight);

  // The count is taken after the dialog is built, so the check below covers just the three clicks
  // that follow: filter, merge and view.
  const int beeps = fx.ui.beeps;
  dlg.m_radioFilter[2]->click();  // ネジのみ
  EXPECT_EQ(dlg.m_editCount->text(), "1");
  // The filter has left one row, so the screw kind now stands in row 0. Without the merge it shows
  // its own name "基礎梁(ネジ)" instead of the "基礎梁" it took from kind 1005.
  dlg.m_checkMerge->click();
  EXPECT_EQ(Cell(dlg.m_listRecords, 0, 1), "基礎梁(ネジ)");
  dlg.m_radioView[1]->click();
  EXPECT_EQ(Title(dlg.m_listRecords, 7), "切寸寸法(mm)");
  EXPECT_EQ(Title(dlg.m_listRecords, 9), "＊＊＊＊");
  EXPECT_EQ(Cell(dlg.m_listRecords, 0, 7), "7200");
  EXPECT_EQ(fx.ui.beeps, beeps + 3);
  EXPECT_EQ(dlg.Export().Options().ScrewFilter, kExportScrewsOnly);
  EXPECT_FALSE(dlg.Export().Options().MergeNames);
}

TEST(CustomizeOptionsScreen, SingleSaveThenBothFiles) {
  CScreenFixture fx;
  CDlgCustomizeOptions dlg(fx.app);
  std::string defaultName;
  // Stands in for the file dialog: it notes the name the screen proposes and answers with a path
  // in the temporary folder.
  dlg.m_chooseSaveFile = [&](const std::string& name, const std::string&) {
    defaultName = name;
    return fx.out.Path() + "/RES.DAT";
  };
  dlg.m_btnSaveOne->click();
  EXPECT_EQ(defaultName, "RES.DAT");
  EXPECT_EQ(fx.ui.messages.back().text, "保存しました！");
  // What is remembered is the folder of the chosen path with its closing slash, without the file
  // name.
  EXPECT_EQ(ReadAll(fx.project.ProgramFolder() + "/last.save"), fx.out.Path() + "/");

  // Saving both files leaves the screen in the second view, so the column titles change as well.
  // Each file must match the expected one byte for byte and lie identically in the chosen folder
  // and the project folder.
  dlg.m_btnSaveBoth->click();
  EXPECT_EQ(fx.ui.messages.back().text, "保存しました！");
  EXPECT_TRUE(dlg.m_radioView[1]->isChecked());
  EXPECT_EQ(Title(dlg.m_listRecords, 8), "切寸本数(本)");
  for (const char* name : {"RES.DAT", "PIECE.DAT"}) {
    rbtest::CompareWithExpected(exporttest::kExpectedFolder, name,
                                ReadAll(fx.out.Path() + "/" + name));
    EXPECT_EQ(ReadAll(fx.project.ProjectFolder() + "/" + name),
              ReadAll(fx.out.Path() + "/" + name));
  }
}

TEST(CustomizeOptionsScreen, CancelAsksFirst) {
  CScreenFixture fx;
  CDlgCustomizeOptions dlg(fx.app);
  QSignalSpy closed(&dlg, &QDialog::rejected);
  // The answer is queued before the click because the question is asked and answered within it.
  // After No the dialog stays open, so the same button can be clicked again.
  fx.ui.QueueAnswer(rbui::Answer::No);
  dlg.m_btnCancel->click();
  EXPECT_EQ(closed.count(), 0);
  fx.ui.QueueAnswer(rbui::Answer::Yes);
  dlg.m_btnCancel->click();
  EXPECT_EQ(closed.count(), 1);
  EXPECT_EQ(fx.ui.messages.back().text, "中断しますか？");
}

TEST(CustomizeOptionsScreen, MenuButtonOpensIt) {
  CScreenFixture fx;
  CDlgOutputMenu menu(fx.app);
  int opened = 0;
  // The callback replaces the opening of the real screen, so the test can count calls without a
  // modal dialog blocking it.
  menu.m_openOptions = [&] { ++opened; };
  for (int kind : {kWeightReal, kWeightStock}) {
    menu.SetWeightKind(kind);
    EXPECT_TRUE(menu.m_btnOptions->isEnabled());
  }
  const int beeps = fx.ui.beeps;
  menu.m_btnOptions->click();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(fx.ui.beeps, beeps + 1);
}

}  // namespace
