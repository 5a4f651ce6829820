// The log viewer over the rows the wall program writes when the launcher's calculation run starts
// it ("PanelLayout.EXE 1"): a wall refused for a pitch below its bars' diameter and a wall whose
// width stops have pitches but no diameter are told by the section editor's labels
// ("縦筋 外 ピッチ 5", "巾止 径 0"), never by the columns or codes of the tables, and the list's
// 説明 gives each row's whole text on hover.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableView>

#include <string>

#include "common/db/ctrltables.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "common/ui/tests/qtapp.h"
#include "members/common/testing/memberprocesstest.h"
#include "members/wall/tests/wallproject.h"
#include "tools/runlog/ui/dlgrunlogview.h"

namespace {

using namespace walltest;

TEST(RunLogWords, ARefusedWallIsToldByTheEditorsLabelsAndShownWholeOnHover) {
  rbuitest::CAppReady ready;
  CProjectFixture fx;
  CCtrlDBWorkFolder workFolder;
  workFolder.m_strFolder = fx.ProgramFolder();
  ASSERT_TRUE(workFolder.StoreFolder(fx.ProjectFolder()));
  WriteWallProject(fx.ProjectFolder(), fx.ControlDb());
  // Wall 1's section: the outer vertical bars (D13) at a pitch of 5.
  CDbConnection::Get(fx.ProjectDb())
      ->Exec("UPDATE [PartWall] SET [VerHorType00Pitch] = 5 WHERE [Mark] = 'W18'");
  // Wall 3: width stops at 900 with no diameter typed.
  CCtrlDBPartWall sections;
  sections.m_strFolder = fx.ProjectFolder();
  CPartWallRecord noTieSize = W18Section();
  noTieSize.Mark = "W20";
  noTieSize.RSize = 0;
  SaveRecord(sections, 2, &noTieSize);
  CSingleWallRecord wall = WindowWall(3, 2);
  wall.Mark = "W20";
  ASSERT_TRUE(SaveSingleWall(fx.ProjectFolder(), wall.RcdNo, &wall));

  membertest::RunProgram(fx.ProgramFolder(), RB_PANELLAYOUT, "PanelLayout.EXE", {"1"});

  CCurrentDirectory cwd{fx.ProgramFolder()};
  rblog::CRunLogViewApp app;
  ASSERT_TRUE(app.StartUp(fx.ProgramFolder()));
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed{ui};
  rblog::CRunLogViewDlg dialog(app);
  dialog.resize(960, 600);
  dialog.show();
  const rblog::CLogRowModel& model = dialog.m_model;
  auto descriptionOf = [&](const std::string& start) -> std::string {
    for (const rblog::CLogRowTexts& row : model.Rows())
      if (row[rblog::kLogDescription].rfind(start, 0) == 0) return row[rblog::kLogDescription];
    return {};
  };
  EXPECT_EQ(descriptionOf("符号 W18"),
            "符号 W18  計算失敗[1] 縦筋 外 ピッチ 5: ピッチは鉄筋の径 13 mm 以上で入力してください");
  const std::string tieRow = descriptionOf("符号 W20");
  // Named by the editor's labels, with how to lay no ties, as PanelSections' 登録 says it.
  EXPECT_EQ(tieRow,
            "符号 W20  計算失敗[3] 巾止 径 0: 巾止 横 ピッチ 900、巾止 縦 ピッチ 900で巾止めを配筋"
            "するため、径を入力してください。 巾止めを入れない場合は、巾止 横 ピッチと巾止 縦 "
            "ピッチを0にしてください。");
  for (int r = 0; r < model.rowCount(); ++r) {
    const QModelIndex cell = model.index(r, rblog::kLogDescription);
    const QString text = model.data(cell, Qt::DisplayRole).toString();
    EXPECT_FALSE(text.contains(QStringLiteral("[VerHorType"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("コードが -1"))) << text.toStdString();
    EXPECT_EQ(model.data(cell, Qt::ToolTipRole).toString(), text);
  }
  // The description takes the list's width beyond the other columns.
  const QTableView* list = dialog.m_list;
  int others = 0;
  for (int c = 0; c < rblog::kLogDescription; ++c) others += list->columnWidth(c);
  EXPECT_GE(list->columnWidth(rblog::kLogDescription) + others,
            list->viewport()->width() - 1);
}

}  // namespace
