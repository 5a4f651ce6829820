// ColumnSections' register window driven with Qt Test on the offscreen platform over a real
// project database: the selection complaint, several selected rows, the key guard, Enter on a
// focused button, new and copy numbering after the highest section, and copy and delete refused
// on a read-only project; PanelSections' and
// DeckSections' windows show a single section's row with only the bars it lays.
#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QPushButton>
#include <QTest>

#include "common/db/sectionops.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/readonlyproject.h"
#include "common/platform/uiservices.h"
#include "common/ui/dialogfit.h"
#include "common/ui/settinglistctrl.h"
#include "common/ui/tests/qtapp.h"
#include "common/rebar/singlelayer.h"
#include "sections/slabsectionkind.h"
#include "sections/slabsectiontexts.h"
#include "sections/ui/dlgsectionregister.h"
#include "sections/wallsection.h"

namespace {

class SectionRegisterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
  }
  void Store(std::int32_t n) {
    CCtrlDBPartChain rs;
    rs.m_strFolder = fx.ProjectFolder();
    CPartChainRecord s;
    s.Mark = "C" + std::to_string(n);
    s.Floor = -1;
    ASSERT_TRUE(SaveRecord(rs, n, &s));
  }
  CDlgSectionRegister& Open() {
    dialog = std::make_unique<CDlgSectionRegister>(
        app, ColumnSectionKind(), [this](std::int32_t n) {
          opened.push_back(n);
          return false;
        });
    dialog->SetKeyTimeClock(clock.Fn());
    dialog->show();
    dialog->activateWindow();
    QApplication::processEvents();
    dialog->List()->setFocus();
    return *dialog;
  }
  void Press(int key, int after = 200) {
    clock.Advance(after);
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : dialog.get();
    QTest::keyClick(target, static_cast<Qt::Key>(key));
  }
  void Select(std::initializer_list<std::int32_t> numbers) {
    auto* table = dialog->List();
    table->clearSelection();
    const auto& rows = dialog->RowNumbers();
    for (std::int32_t n : numbers) {
      auto at = std::find(rows.begin(), rows.end(), n);
      ASSERT_NE(at, rows.end()) << n;
      table->selectionModel()->select(table->model()->index(static_cast<int>(at - rows.begin()), 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& m : ui.messages) texts.push_back(m.text);
    return texts;
  }

  rbuitest::CAppReady ready;
  CProjectFixture fx;
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};
  rbuitest::CFakeClock clock;
  CSectionRegisterApp app{ESectionKind::Column};
  std::vector<std::int32_t> opened;
  std::unique_ptr<CDlgSectionRegister> dialog;
};

TEST_F(SectionRegisterTest, AnEmptyRegisterOffersNumberOneAndComplainsWithoutASelection) {
  Open();
  EXPECT_EQ(dialog->windowTitle(), "柱断面登録一覧");
  Press(Qt::Key_F3);
  EXPECT_EQ(opened, std::vector<std::int32_t>{1});
  for (int key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F8}) Press(key);
  EXPECT_EQ(Messages(), std::vector<std::string>(3, "選択が不十分です！"));
  for (const auto& m : ui.messages) EXPECT_EQ(m.caption, "エラー");
}

TEST_F(SectionRegisterTest, SeveralRowsEditNothingAndDeleteAsksOnce) {
  for (std::int32_t n : {1, 2, 5}) Store(n);
  Open();
  Select({1, 5});
  Press(Qt::Key_F5);
  EXPECT_TRUE(opened.empty());
  Select({1, 5});
  Press(Qt::Key_F6);  // copy asks once and numbers after the highest
  EXPECT_EQ(dialog->RowNumbers(), (std::vector<std::int32_t>{1, 2, 5, 6, 7}));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"複写しますか？", "[2]件　複写しました！"}));
  ui.messages.clear();
  Select({2, 6, 7});
  Press(Qt::Key_F8);
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(dialog->RowNumbers(), (std::vector<std::int32_t>{1, 5}));
  Press(Qt::Key_F3);  // the highest number deleted is given again
  EXPECT_EQ(opened, std::vector<std::int32_t>{6});
}

// 複写 and 削除 on a project made read-only are refused before their questions, naming the file,
// why and what to do; nothing is copied or deleted.
TEST_F(SectionRegisterTest, CopyAndDeleteOnAReadOnlyProjectAreRefusedBeforeTheirQuestions) {
  Store(1);
  for (const rbdbtest::CReadOnlyMode& mode : rbdbtest::kReadOnlyModes) {
    SCOPED_TRACE(mode.name);
    rbdbtest::CReadOnlyProject readOnly(fx.ProjectDb(), mode);
    const std::string before = readOnly.Bytes();
    Open();
    ui.messages.clear();
    for (int key : {Qt::Key_F6, Qt::Key_F8}) {
      Select({1});
      Press(key);
    }
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{readOnly.Refusal("複写"), readOnly.Refusal("削除")}));
    EXPECT_EQ(dialog->RowNumbers(), std::vector<std::int32_t>{1});
    EXPECT_EQ(readOnly.Bytes(), before);
    dialog.reset();
  }
}

TEST_F(SectionRegisterTest, KeysWithinTheGuardDoNothingAndEnterPressesDelete) {
  Store(1);
  Open();
  Press(Qt::Key_F3);
  Press(Qt::Key_F3, 100);  // too early after the last accepted key
  EXPECT_EQ(opened.size(), 1u);

  Select({1});
  dialog->Button(1002)->setFocus();
  ui.QueueAnswer(rbui::Answer::No);
  Press(Qt::Key_Return);
  EXPECT_EQ(Messages().back(),
            "一旦、削除すると元に戻せません。\n誤って作業をした場合、もう一度、登録して下さい。\n"
            "削除しますか？");

  // In the list Enter moves the focus on.
  dialog->List()->setFocus();
  Press(Qt::Key_Return);
  EXPECT_NE(QApplication::focusWidget(), dialog->List());
}

// The register windows of walls and slabs: a single section stored with an inner face (wall)
// or lower bars (slab) shows those groups empty, as the calculation lays none of them; a
// double section of the same bars shows them.
TEST(SingleSectionRegisterRows, ShowOnlyTheBarsASingleSectionLays) {
  rbuitest::CAppReady ready;
  CProjectFixture fx;
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};
  for (int sw : {0, kSectionSingleLayer}) {
    CPartWallRecord wall;
    InitRecord(&wall);
    wall.Mark = "W18";
    wall.SW = sw;
    wall.VerHorType[0][0][0] = 10;  // outer vertical D10@200
    wall.VerHorType[0][0][2] = 200;
    wall.VerHorType[0][1][0] = 13;  // inner vertical D13,10@200
    wall.VerHorType[0][1][1] = 10;
    wall.VerHorType[0][1][2] = 200;
    CCtrlDBPartWall walls;
    walls.m_strFolder = fx.ProjectFolder();
    ASSERT_TRUE(SaveRecord(walls, 1, &wall));
    CPartSlabRecord slab;
    InitRecord(&slab);
    slab.Mark = "S1";
    slab.Floor = "*";
    slab.SW = sw;
    slab.Bar[0][0][0][0] = 10;  // short upper end D10-0@200
    slab.Bar[0][0][0][2] = 200;
    slab.Bar[0][1][0][0] = 13;  // short lower end D13-0@250
    slab.Bar[0][1][0][2] = 250;
    ASSERT_TRUE(SaveSlabSection(fx.ProjectFolder(), 1, slab));

    const struct {
      ESectionKind kind;
      const ISectionKind& rows;
      const char* kept;    // column 5: the outer vertical group; the short upper group
      const char* stored;  // column 6: the inner vertical group; the short lower group
      const char* single;  // column 6 of a single section
    } registers[] = {{ESectionKind::Wall, WallSectionKind(), "D10@200", "D13,10@200", ""},
                     {ESectionKind::Slab, SlabSectionKind(), "D10-0@200", "D13-0@250", ""}};
    for (const auto& r : registers) {
      SCOPED_TRACE(std::string(r.rows.Caption()) + (sw == 0 ? " double" : " single"));
      CSectionRegisterApp app{r.kind};
      app.m_strProgramFolder = fx.ProgramFolder();
      app.m_strProjectFolder = fx.ProjectFolder();
      CDlgSectionRegister dialog(app, r.rows);
      dialog.show();
      QApplication::processEvents();
      ASSERT_EQ(dialog.List()->rowCount(), 1);
      EXPECT_EQ(dialog.List()->GetItemText(0, 5), r.kept);
      EXPECT_EQ(dialog.List()->GetItemText(0, 6), sw == 0 ? r.stored : r.single);
    }
  }
}

// DeckSections' list shows each slab type and layer kind whole: a section of every type fills
// the list, and the type and layer columns are as wide as Qt's own measure of their cells.
TEST(SlabSectionRegisterRows, ShowEveryTypeWhole) {
  rbuitest::CAppReady ready;
  CProjectFixture fx;
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};
  for (int type = 0; type < kSlabTypeCount; ++type) {
    CPartSlabRecord slab;
    InitRecord(&slab);
    slab.Mark = "S" + std::to_string(type + 1);
    slab.Floor = "*";
    slab.Type = type;
    slab.SW = type % 2;
    ASSERT_TRUE(SaveSlabSection(fx.ProjectFolder(), type + 1, slab));
  }
  CSectionRegisterApp app{ESectionKind::Slab};
  app.m_strProgramFolder = fx.ProgramFolder();
  app.m_strProjectFolder = fx.ProjectFolder();
  CDlgSectionRegister dialog(app, SlabSectionKind());
  dialog.show();
  QApplication::processEvents();
  rbui::CSettingListCtrl& list = *dialog.List();
  const QAbstractItemView& view = list;  // Qt's own measure of cells is public on the base
  ASSERT_EQ(list.rowCount(), kSlabTypeCount);
  EXPECT_EQ(list.GetItemText(4, 3), "ベランダ");
  EXPECT_GT(rbui::ListCellWidth(list, QStringLiteral("ベランダ")), 50) << "the kind's 50 px cut it";
  for (int column : {3, 4}) {
    SCOPED_TRACE(column);
    EXPECT_GE(list.columnWidth(column), view.sizeHintForColumn(column));
    for (int row = 0; row < list.rowCount(); ++row)
      EXPECT_GE(list.columnWidth(column),
                rbui::ListCellWidth(list, QString::fromStdString(list.GetItemText(row, column))));
  }
}

}  // namespace
