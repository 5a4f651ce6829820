// A girder section entered through BeamSections' editor is the section the girder program
// calculates: two projects hold the same runs, one with G1 written by the girder fixture, the
// other with G1 typed into the editor; "BeamLayout.EXE 1" run as a process on each writes the
// same fabrication lines.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <thread>

#include "common/db/procdata.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/girderproject.h"
#include "common/platform/process.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "common/ui/tests/qtapp.h"
#include "sections/sectionapp.h"
#include "sections/ui/dlggirdersection.h"

namespace {

using namespace girdertest;

// The fixture's project without its sections: settings, then G2 and the four runs.
void WriteRunsAndG2(const std::string& project) {
  WriteSettings(project);
  WriteSection(project, 2, "G2", 2, 0, 500, 900, 3, 5, 22);
  SaveGirderRun(project, MakeRegistration(1, "R1", 2, 2, 2, {"G1"}));
  CGirderRegistration two = MakeRegistration(2, "R2", 2, 1, 5, {"G1", "G2"});
  two.Spans[0].Addition[0].Status[0] = 1;
  two.Spans[0].Addition[0].Wide[0] = 300;
  two.Spans[0].Addition[0].Level[0] = 100;
  SaveGirderRun(project, two);
}

class GirderSectionEntryTest : public ::testing::Test {
 protected:
  // "BeamLayout.EXE 1" on the current project, waited for (at most a minute).
  void RunBeamLayout(const std::string& project) {
    InFolder<CCtrlDBWorkFolder>(fx.ProgramFolder()).StoreFolder(project);
    std::filesystem::copy_file(RB_BEAMLAYOUT, fx.ProgramFolder() + "/BeamLayout.EXE",
                               std::filesystem::copy_options::overwrite_existing);
    CDbConnection::ReleaseAll();
    int error = 0;
    rbproc::ChildHandle child =
        rbproc::StartProgram(fx.ProgramFolder(), "BeamLayout.EXE", {"1"}, &error);
    ASSERT_NE(child.pid, 0) << "start failed, errno " << error;
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (rbproc::IsRunning(child) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_FALSE(rbproc::IsRunning(child)) << "the batch did not end";
  }
  // Every line with all its columns but the date.
  static std::vector<std::string> Lines(const std::string& project) {
    std::vector<std::string> lines;
    CCtrlDBProcData rs;
    rs.m_strFolder = project;
    rs.m_strSort = "[RcdNo]";
    CRecordsetOpen<CCtrlDBProcData> open(rs);
    for (; open && !rs.IsEOF(); rs.MoveNext()) {
      std::string line = rbtext::Format(
          "%d %s %s f%d m%d/%d x%d/%d p%d %s n%d/%d j%d s%d cut%d/%d/%d t%d w%d a%d:",
          static_cast<int>(rs.m_RcdNo), rs.m_Group.c_str(), rs.m_Mark.c_str(),
          static_cast<int>(rs.m_FloorIndex), static_cast<int>(rs.m_MatrialCode),
          static_cast<int>(rs.m_MatrialTypeIndex), static_cast<int>(rs.m_Multiple),
          static_cast<int>(rs.m_SubMultiple), static_cast<int>(rs.m_PartCode),
          rs.m_PartName.c_str(), static_cast<int>(rs.m_Piece), static_cast<int>(rs.m_SumPiece),
          static_cast<int>(rs.m_PressJointCount), static_cast<int>(rs.m_SizeCode),
          static_cast<int>(rs.m_CutCount), static_cast<int>(rs.m_StandardCut),
          static_cast<int>(rs.m_StandardLengthCode), static_cast<int>(rs.m_TypeCode),
          static_cast<int>(rs.m_WeldCount), static_cast<int>(rs.m_AnyCode));
      for (int k = 0; k < 20; ++k) line += " " + std::to_string(rs.m_PartLength[k]);
      line += " =" + std::to_string(rs.m_TotalLength);
      lines.push_back(line);
    }
    return lines;
  }

  rbuitest::CAppReady ready;
  CProjectFixture fx{2};
  CCurrentDirectory cwd{fx.ProgramFolder()};
};

TEST_F(GirderSectionEntryTest, EditorSectionGivesTheFixtureLines) {
  const std::string written = fx.ProjectFolder(0);
  const std::string entered = fx.ProjectFolder(1);
  WriteRunsAndG2(written);
  WriteSection(written, 1, "G1", -1, 2, 400, 700, 4, 4, 25);
  WriteRunsAndG2(entered);

  {
    // G1 as a user types it: every floor, 梁, "全断面" 400 x 700, 4 + 4 D25, D10 @200, two
    // web bars D10, width ties as a new section offers them.
    rbui::CRecordingUi ui;
    rbui::CScopedUi scoped(ui);
    InFolder<CCtrlDBWorkFolder>(fx.ProgramFolder()).StoreFolder(entered);
    CSectionRegisterApp app(ESectionKind::Girder);
    ASSERT_TRUE(app.InitInstance());
    CDlgGirderSection dialog(app, 1);
    dialog.show();
    QApplication::processEvents();
    auto type = [&](int id, const char* text) { dialog.Edit(id)->setText(QString::fromUtf8(text)); };
    type(1005, "G1");
    type(1007, "*");
    qobject_cast<QRadioButton*>(dialog.Control(1011))->setChecked(true);  // 梁
    type(1021, "400");
    type(1022, "700");
    type(1024, "25");
    type(1025, "4");
    type(1030, "25");
    type(1031, "4");
    type(1039, "10");
    type(1047, "200");
    type(1056, "10");
    type(1057, "2");
    QTest::mouseClick(dialog.Button(1113), Qt::LeftButton);
    ASSERT_EQ(ui.messages.size(), 1u);  // "登録しますか？" only
    ASSERT_TRUE(dialog.Saved());
  }

  ASSERT_NO_FATAL_FAILURE(RunBeamLayout(written));
  ASSERT_NO_FATAL_FAILURE(RunBeamLayout(entered));
  const std::vector<std::string> expected = Lines(written);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(Lines(entered), expected);
}

}  // namespace
