// The frame's menu on the drawing project drives the sheet commands: the three settings dialogs,
// the CAD data of the page on screen into the program folder, and the print of every page (menu
// item, Ctrl+P and the direct print) into PDF files.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <typeinfo>

#include "common/db/printerselect.h"
#include "common/db/testing/dbfixture.h"
#include "common/print/printerchooser.h"
#include "common/print/testing/pdftools.h"
#include "drawing/ui/dlgselectmember.h"
#include "drawing/ui/dlgselectsavecadfolder.h"
#include "drawing/ui/dlgsheetsettings.h"
#include "drawing/ui/mainframe.h"
#include "drawing/ui/tests/sheetfixture.h"

namespace {

using SheetCommandsTest = drawingtest::CSheetTest;

// F12 in the column choice without a selection closes it with OK and no run: the column sheet is
// empty and the window says no column is chosen (not "[No.-1]"); a run chosen is named.
TEST_F(SheetCommandsTest, TheColumnChoiceClosedByF12WithoutARunShowsAnEmptyColumnSheet) {
  CMainFrame frame(app, *doc);
  Forget();
  int runs = 0;
  frame.SetModalRunner([&](QDialog& d) {
    auto& choice = dynamic_cast<CDlgSelectColumn&>(d);
    choice.List()->clearSelection();
    choice.CloseWithOk();
    ++runs;
    return d.result();
  });
  frame.RunCommand(kCmdColumn);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(doc->m_MemberKind, 1);
  EXPECT_EQ(doc->m_SelectedColumnNo, -1);
  EXPECT_EQ(doc->m_PageCount, 1);
  EXPECT_EQ(doc->Title(), "(柱)-未選択");
  doc->SelectColumn(girdertest::kDrawingColumnRun);
  EXPECT_EQ(doc->Title().rfind("[No." + std::to_string(girdertest::kDrawingColumnRun) + "] (柱)-", 0),
            0u)
      << doc->Title();
}

TEST_F(SheetCommandsTest, MenuCommandsReachTheSheetCommands) {
  CMainFrame frame(app, *doc);
  Forget();
  std::vector<std::string> opened;
  frame.SetModalRunner([&](QDialog& d) {
    opened.push_back(typeid(d).name());
    if (auto* cad = dynamic_cast<CSelectSaveCadFolder*>(&d)) {
      cad->m_editName->setText("G1");
      ui.QueueAnswer(rbui::Answer::Yes);
      cad->m_btnGenerate->click();
    }
    return d.result();
  });
  for (int command : {kCmdSegments, kCmdRounding, kCmdSpecial, kCmdCadData})
    frame.RunCommand(command);
  EXPECT_EQ(opened, (std::vector<std::string>{
                        typeid(CDlgLineSegment).name(), typeid(CDlgSheetRounding).name(),
                        typeid(CDlgSpecialSettings).name(), typeid(CSelectSaveCadFolder).name()}));
  EXPECT_TRUE(std::filesystem::exists(app.m_strProgramFolder + "/G1.DXF"));

  // Printing: the menu item and the direct print, into PDF files; the printer is not kept.
  ASSERT_TRUE(ForgetPrinterSelect(app.m_strProgramFolder));
  CTempFolder out;
  rbprint::CPdfPrinterChooser chooser(out.Path());
  rbprint::CScopedPrinterChooser scoped(chooser);
  ui.QueueAnswer(rbui::Answer::No);
  frame.RunCommand(kCmdPrint);
  ui.QueueAnswer(rbui::Answer::No);
  frame.Action(kCmdPrintDirect)->trigger();
  ASSERT_EQ(chooser.m_files.size(), 2u);
  for (const std::string& pdf : chooser.m_files) EXPECT_EQ(rbprinttest::PdfPageCount(pdf), 2);
}

}  // namespace
