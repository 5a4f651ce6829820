// A footing section entered the way the user enters it, in FootingSections' editor and its
// dialogs (四角形 2400 x 1200, side a D13 @200, the normal anchorage 20 d), a footing
// registered with its mark in FootingLayout's registration dialog, then "FootingLayout.EXE 1"
// run as a process: the base bars of side a come out in "[ProcData]" as 3002 lines with anchors
// of 20 x 13 = 260 mm at both ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <chrono>
#include <filesystem>
#include <thread>

#include "common/db/ctrltables.h"
#include "common/db/footingtables.h"
#include "common/db/procdata.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/process.h"
#include "common/platform/uiservices.h"
#include "common/ui/tests/qtapp.h"
#include "members/footing/footingapp.h"
#include "members/footing/ui/dlgfootingregister.h"
#include "sections/sectionapp.h"
#include "sections/ui/dlgbaseanchor.h"
#include "sections/ui/dlgbasebararrangement.h"
#include "sections/ui/dlgbasesection.h"
#include "common/db/testing/filledcolumns.h"

namespace {

class FootingSectionEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rbuitest::App();
    CCtrlDBWorkFolder workFolder;
    workFolder.m_strFolder = fx.ProgramFolder();
    ASSERT_TRUE(workFolder.StoreFolder(fx.ProjectFolder()));
    // The footing method and the hook allowances the calculation reads.
    auto db = CDbConnection::Get(fx.ProjectDb());
    db->Exec("INSERT INTO [MethodBase] ([ProcessType], [UpperSpace], [UnderSpace], "
             "[SkirtSideJoint]) VALUES (0, 50, 50, 40)");
    dbtest::FillEveryTableAsWritten(*db);
    db->Exec("INSERT INTO [MethodAll] ([Rem1600]) SELECT 0 WHERE NOT EXISTS "
             "(SELECT 1 FROM [MethodAll])");
    dbtest::FillEveryTableAsWritten(*db);
    db->Exec("UPDATE [MethodAll] SET [Rem1600] = 4, [Rem1601] = 6, [Rem1602] = 8, "
             "[Rem1900] = 5, [Rem1901] = 7, [Rem1902] = 9");
    // The general specification as zeros and no stock length in use (a row of unknown codes):
    // the settings the expected lines were reviewed with. A table without a row stops the batch.
    db->Exec("INSERT INTO [MethodGeneral] ([MethodTypeIndex]) VALUES (0)");
    dbtest::FillEveryTableAsWritten(*db);
    db->Exec("INSERT INTO [StockList] ([MatrialCode], [SizeCode], [Length], [Flag]) "
             "VALUES (0, 0, 0, 0)");
    dbtest::FillEveryTableAsWritten(*db);
  }

  // Starts "FootingLayout.EXE 1" in the program folder and waits for it to end.
  void RunBatch() {
    std::filesystem::copy_file(RB_FOOTINGLAYOUT, fx.ProgramFolder() + "/FootingLayout.EXE",
                               std::filesystem::copy_options::overwrite_existing);
    CDbConnection::ReleaseAll();
    int error = 0;
    rbproc::ChildHandle child =
        rbproc::StartProgram(fx.ProgramFolder(), "FootingLayout.EXE", {"1"}, &error);
    ASSERT_NE(child.pid, 0) << "start failed, errno " << error;
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (rbproc::IsRunning(child) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_FALSE(rbproc::IsRunning(child)) << "the batch did not end";
  }

  static void Type(QLineEdit* edit, const char* text) { edit->setText(QString::fromUtf8(text)); }

  CProjectFixture fx;
  CCurrentDirectory cwd{fx.ProgramFolder()};
  rbui::CRecordingUi ui;  // every question answered Yes
  rbui::CScopedUi scoped{ui};
};

TEST_F(FootingSectionEndToEndTest, ASectionEnteredThroughTheEditorIsLaidOutByTheBatch) {
  // FootingSections: the section through the editor, side a and the anchorage through their
  // dialogs.
  CSectionRegisterApp sections(ESectionKind::Footing);
  ASSERT_TRUE(sections.InitInstance());
  {
    CDlgBaseSection editor(sections, 1);
    editor.SetSubDialogs(FootingSectionSubDialogs());
    std::string anchorage;
    editor.SetModalRunner([&](QDialog& dialog) {
      if (auto* bars = dynamic_cast<CDlgBaseBarArrangement*>(&dialog)) {
        Type(bars->Edit(1001), "13");
        Type(bars->Edit(2524), "200");
        bars->accept();
      } else if (auto* anchor = dynamic_cast<CDlgBaseAnchor*>(&dialog)) {
        for (int id : {1006, 1007}) anchorage += anchor->Edit(id)->text().toStdString() + " ";
        anchor->accept();
      }
      return dialog.result();
    });
    Type(editor.Edit(1001), "F1");
    Type(editor.Edit(1002), "*");
    editor.ShapeBox()->setCurrentIndex(1);
    Type(editor.Edit(1015), "2400");
    Type(editor.Edit(1090), "1200");
    Type(editor.Edit(1588), "500");
    editor.Redraw();
    editor.SideButton(0, 0)->click();
    EXPECT_TRUE(editor.SideButton(0, 0)->isChecked());
    editor.Button(1004)->click();
    EXPECT_EQ(anchorage, "20 0 ");
    editor.OnOK();
    ASSERT_TRUE(editor.Saved());
  }
  CPartBaseRecord stored;
  ASSERT_TRUE(LoadPartBase(fx.ProjectFolder(), 1, &stored));
  EXPECT_EQ(stored.Mark, "F1");
  EXPECT_EQ(stored.Details[0][0].Used, 1);
  EXPECT_EQ(stored.Details[0][0].Size0, 13);
  EXPECT_EQ(stored.Details[0][0].Pitch0, 200);
  EXPECT_EQ(stored.Points[4], 2400);  // the outline the layout reads
  EXPECT_EQ(stored.Points[5], 1200);

  // FootingLayout: the registration with its mark.
  {
    CFootingApp app;
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.LoadMastersAndSettings();
    CDlgFootingRegister reg(app, 1);
    Type(reg.Edit(1002), "2");
    Type(reg.Edit(1001), "F1");
    Type(reg.Edit(1137), "1");
    reg.OnRegister();
    ASSERT_TRUE(reg.Saved());
  }

  RunBatch();
  CCtrlDBProcData rs;
  rs.m_strFolder = fx.ProjectFolder();
  rs.m_strSort = "[RcdNo]";
  CRecordsetOpen<CCtrlDBProcData> open(rs);
  int baseBars = 0, pieces = 0;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    if (rs.m_PartName != "ベース筋") continue;
    ++baseBars;
    EXPECT_EQ(rs.m_Mark, "F1");
    EXPECT_EQ(rs.m_FloorIndex, 2);
    EXPECT_EQ(rs.m_TypeCode, 3002) << rs.m_RcdNo;
    EXPECT_EQ(rs.m_PartLength[1], 260) << rs.m_RcdNo;
    EXPECT_EQ(rs.m_PartLength[2], 260) << rs.m_RcdNo;
    // Across the 1200 mm depth, 60 mm inside the outline at both ends; D13 is size code 1001.
    EXPECT_EQ(rs.m_PartLength[0], 1080) << rs.m_RcdNo;
    EXPECT_EQ(rs.m_SizeCode, 1001) << rs.m_RcdNo;
    pieces += rs.m_SumPiece;
  }
  EXPECT_GT(baseBars, 0);
  // Along the 2400 mm side at 200 mm: 13 bars.
  EXPECT_EQ(pieces, 13);
}

}  // namespace
