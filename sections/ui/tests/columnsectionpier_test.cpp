// End to end: a column section entered through the column section editor and the same section
// written by the footing-column fixture give "PierLayout.EXE 1" the same fabrication lines.
// Two projects in one program folder; the real footing-column program runs once on each.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <thread>

#include "common/db/ctrltables.h"
#include "common/db/database.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/process.h"
#include "common/platform/uiservices.h"
#include "common/ui/tests/qtapp.h"
#include "members/pier/tests/pedestalproject.h"
#include "sections/ui/dlgcolumnsection.h"
#include "sections/ui/dlgcolumnsubdialogs.h"

namespace {

using namespace piertest;

// Gives both projects the same method and registration, so the column section is the only input
// that can differ between them. The test stores that section in project 1 directly and in project
// 0 through the dialog. PierLines then points the shared program folder at one project at a time,
// runs the program to its end and reads the resulting rows back as text. The two runs must follow
// each other, because they share the one stored work folder.
class ColumnSectionPierTest : public ::testing::Test {
 protected:
  ColumnSectionPierTest() {
    for (int p = 0; p < 2; ++p) {
      WriteChainMethod(fx.ProjectFolder(p));
      WriteRegistration(fx.ProjectFolder(p), Registration(1, "P1", 2));
    }
    std::filesystem::copy_file(RB_PIERLAYOUT, fx.ProgramFolder() + "/PierLayout.EXE");
  }

  // The lines "PierLayout.EXE 1" writes for project p, without their dates.
  std::vector<std::string> PierLines(int p) {
    CCtrlDBWorkFolder work;
    work.m_strFolder = fx.ProgramFolder();
    // The child gets no project on its command line, only "1", so the project folder has to be
    // stored before it starts.
    EXPECT_TRUE(work.StoreFolder(fx.ProjectFolder(p)));
    // Drops this process's database connections before the child opens the same files; Get below
    // then connects anew and reads what the child wrote.
    CDbConnection::ReleaseAll();
    rbproc::ChildHandle child = rbproc::StartProgram(fx.ProgramFolder(), "PierLayout.EXE", {"1"});
    EXPECT_NE(child.pid, 0);
    // The one-minute limit turns a hung child into a failed expectation instead of a test that
    // never ends.
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (rbproc::IsRunning(child) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(rbproc::IsRunning(child)) << "PierLayout did not end";
    auto db = CDbConnection::Get(fx.ProjectDb(p));
    auto& st = db->Prepare(
        "SELECT [PartCode], [FloorIndex], [Mark], [PartName], [TypeCode], [MatrialCode], "
        "[SizeCode], [TotalLength], [PartLength01], [PartLength02], [PartLength03], "
        "[PartLength04], [Piece], [Multiple], [SumPiece] FROM [ProcData] ORDER BY [RcdNo]");
    std::vector<std::string> lines;
    while (st.Step()) {
      std::string line;
      for (int i = 0; i < st.ColumnCount(); ++i) line += st.ColumnText(i) + ' ';
      lines.push_back(line);
    }
    st.Reset();
    return lines;
  }

  rbuitest::CAppReady ready;
  CProjectFixture fx{2};
  rbui::CRecordingUi ui;
  // Declared after ui because it holds a reference to it: members are destroyed in reverse order,
  // so the scope ends while ui still exists.
  rbui::CScopedUi scoped{ui};
};

TEST_F(ColumnSectionPierTest, AnEnteredSectionGivesTheFixturesLines) {
  WriteSection(fx.ProjectFolder(1), 1, ColumnSection("P1", -1, 0, 22));

  CSectionRegisterApp app(ESectionKind::Column);
  app.m_strProgramFolder = fx.ProgramFolder();
  app.m_strProjectFolder = fx.ProjectFolder(0);
  app.LoadSizes(fx.ProgramFolder());
  app.LoadMaterials(fx.ProgramFolder());
  {
    CDlgColumnSection d(app, 1);
    d.show();
    d.activateWindow();
    QApplication::processEvents();
    // Types as a user does: focus, text, then Tab, so the field loses focus and the editor's
    // reaction to leaving it runs before the next entry.
    const auto enter = [&](int id, const char* text) {
      d.Edit(id)->setFocus();
      QApplication::processEvents();
      d.Edit(id)->setText(QString::fromUtf8(text));
      QTest::keyClick(d.Edit(id), Qt::Key_Tab);
      QApplication::processEvents();
    };
    d.Edit(1005)->setText("P1");
    enter(1021, "600");
    enter(1022, "600");
    d.Combo(1031)->setCurrentIndex(3);
    enter(1016, "22");
    enter(1036, "4");
    enter(1017, "4");
    // Stands in for the user in the sub-dialog; the reference cast throws if a different dialog is
    // opened.
    d.SetModalRunner([](QDialog& sub) {
      auto& beam = dynamic_cast<CDlgInFoundationBeam&>(sub);
      beam.Combo(1049)->setCurrentIndex(1);
      beam.Edit(1052)->setText("13");
      beam.Edit(1053)->setText("100");
      beam.Combo(1054)->setCurrentIndex(1);
      beam.Edit(1055)->setText("10");
      beam.Edit(1056)->setText("100");
      beam.Edit(1057)->setText("2");
      beam.Edit(1058)->setText("2");
      beam.accept();
      return beam.result();
    });
    d.OnInFoundationBeam();
    d.OnRegister();
    ASSERT_TRUE(d.Registered());
  }
  EXPECT_EQ(ui.messages.size(), 2u);  // the two questions "登録しますか？"

  const auto entered = PierLines(0);
  const auto written = PierLines(1);
  // Two empty lists would compare equal, so this keeps a run without output from passing.
  EXPECT_FALSE(written.empty());
  EXPECT_EQ(entered, written);
}

}  // namespace
