// The frame's menu on the drawing project drives the sheet commands: the three settings dialogs,
// the CAD data of the page on screen into the program folder, and the print of every page (menu
// item, Ctrl+P and the direct print) into PDF files.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <typeinfo>

#include "common/db/dbfault.h"
#include "common/db/printerselect.h"
#include "common/db/startcheck.h"
#include "common/db/testing/tablefault.h"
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

// Column runs ("[SingleChain]") that cannot be read (a damaged value, a dropped table, another
// program's lock) are told as an unusable project naming the table and why: the column command
// opens no list, and a chosen run leaves the girder sheet, its title and the member as they
// were, never an empty column sheet. A project without column runs is no fault: the list opens
// empty and says nothing.
TEST_F(SheetCommandsTest, ColumnRunsThatCannotBeReadAreToldNeverListedOrDrawnEmpty) {
  using dbtest::ETableFault;
  const dbtest::CMadeDatabases kept({fx.ProjectDb()});
  for (const dbtest::CTableFaultCase& c : dbtest::kTableFaults) {
    SCOPED_TRACE(c.name);
    kept.Reset();  // each case starts from the same file
    auto db = Project();
    {
      // The project's table check runs here, before the spoiling: it adds no dropped table back.
      CCtrlDBSingleChain rs;
      rs.m_strFolder = fx.ProjectFolder();
      rs.Connection();
    }
    dbtest::CTableFault spoiled(c.fault, fx.ProjectDb(), "[SingleChain]", "[HeadContinuous]");
    const std::string title = doc->Title();
    Forget();
    CMainFrame frame(app, *doc);
    int runs = 0, rows = -1;
    frame.SetModalRunner([&](QDialog& d) {
      rows = dynamic_cast<CDlgSelectColumn&>(d).List()->GetItemCount();
      ++runs;
      return int(QDialog::Rejected);
    });
    frame.RunCommand(kCmdColumn);
    const bool chosen = doc->SelectColumn(girdertest::kDrawingColumnRun);
    spoiled.Release();
    if (c.fault == ETableFault::NoRow) {
      EXPECT_EQ(runs, 1);
      EXPECT_EQ(rows, 0);
      EXPECT_TRUE(ui.messages.empty());
      EXPECT_TRUE(chosen);  // a number without a row: its empty head, as ever
      EXPECT_EQ(doc->m_MemberKind, 1);
      continue;
    }
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(chosen);
    ASSERT_EQ(ui.messages.size(), 2u);  // the list, then the chosen run
    // The file on its own line, or at the head of the reason that names its table.
    const std::string head = rbtext::Format(kMsgProjectUnusable, fx.ProjectDb().c_str());
    for (const auto& message : ui.messages) {
      EXPECT_EQ(message.text.rfind(head, 0), 0u) << message.text;
      EXPECT_NE(message.text.find(c.says), std::string::npos) << message.text;
      if (c.fault != ETableFault::Lock) {
        EXPECT_NE(message.text.find("[SingleChain]"), std::string::npos) << message.text;
      }
    }
    EXPECT_EQ(doc->m_MemberKind, 0);
    EXPECT_EQ(doc->Title(), title);
    EXPECT_TRUE(doc->ShowsGirderBars());
  }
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
