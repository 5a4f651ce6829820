// The settings list: columns, fills and selection, the list-focus flag and the Enter rule of the
// list dialogs.
#include "common/ui/settinglistctrl.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QTest>
#include <QVBoxLayout>

#include "common/ui/tests/qtapp.h"

namespace rbui {
namespace {

TEST(SettingListCtrl, ColumnsFillAndSelection) {
  rbuitest::App();
  CSettingListCtrl list;
  list.InsertColumns({{"通番", 40}, {"Index", 50, Qt::AlignRight}, {"名称", 200}});
  ASSERT_EQ(list.columnCount(), 3);
  EXPECT_EQ(list.horizontalHeaderItem(1)->text(), QStringLiteral("Index"));
  EXPECT_EQ(list.columnWidth(2), 200);

  // A width narrower than the header text is widened to it (the check list's "圧接個所数").
  CSettingListCtrl counts;
  counts.InsertColumns({{"圧接個所数", 60}});
  const int needed =
      counts.horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("圧接個所数"));
  EXPECT_GT(counts.columnWidth(0), needed);

  list.Fill({{"0001", "7", "駅前ビル"}, {"0002"}});
  ASSERT_EQ(list.GetItemCount(), 2);
  EXPECT_EQ(list.GetItemText(0, 2), "駅前ビル");
  EXPECT_EQ(list.GetItemText(1, 2), "");
  EXPECT_TRUE(list.item(0, 1)->textAlignment() & Qt::AlignRight);
  list.SetItemText(5, 0, "ignored");  // outside the rows: nothing happens
  EXPECT_EQ(list.InsertItem(1, "0009"), 1);
  EXPECT_EQ(list.GetItemText(1, 0), "0009");
  EXPECT_EQ(list.GetItemCount(), 3);

  EXPECT_EQ(list.GetSelectedCount(), 0);
  list.selectRow(2);
  list.selectionModel()->select(list.model()->index(0, 0),
                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
  EXPECT_EQ(list.SelectedRows(), (std::vector<int>{0, 2}));

  list.SetSingleSelection(true);
  list.clearSelection();
  list.selectRow(0);
  list.selectRow(2);
  EXPECT_EQ(list.SelectedRows(), std::vector<int>{2});

  list.Fill({});
  EXPECT_EQ(list.GetItemCount(), 0);
  EXPECT_EQ(list.GetSelectedCount(), 0);
}

// A dialog-like window: the list, a field and two buttons, "登録" watched and "削除" not.
class ListEnterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    list = new CSettingListCtrl(&window);
    field = new QLineEdit(&window);
    watched = new QPushButton(QStringLiteral("登録"), &window);
    other = new QPushButton(QStringLiteral("削除"), &window);
    for (QWidget* w : {static_cast<QWidget*>(list), static_cast<QWidget*>(field),
                       static_cast<QWidget*>(watched), static_cast<QWidget*>(other)})
      layout->addWidget(w);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  // Presses Enter with the focus on `focus`; returns what happened.
  std::string Enter(QWidget* focus, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    focus->setFocus();
    QKeyEvent event(QEvent::KeyPress, Qt::Key_Return, mods);
    std::string what;
    bool consumed = HandleListEnter(
        &event, *list, guard, {watched}, [&] { what = "edit"; },
        [&](bool next) { what = next ? "next" : "previous"; });
    if (!consumed) return "pass";
    return what.empty() ? "dropped" : what;
  }

  rbuitest::CAppReady ready;
  rbuitest::CFakeClock clock;
  rbtime::CKeyGuard guard{clock.Fn()};
  QWidget window;
  CSettingListCtrl* list = nullptr;
  QLineEdit* field = nullptr;
  QPushButton* watched = nullptr;
  QPushButton* other = nullptr;
};

TEST_F(ListEnterTest, EditOnTheListMoveElsewhereDropRepeats) {
  EXPECT_TRUE(list->ListFocus());  // true before the list ever had the focus
  enum Target { kList, kField, kOther, kWatched };
  struct Step {
    Target target;
    int advanceMs;
    Qt::KeyboardModifiers mods;
    const char* expected;
  };
  const Step steps[] = {
      {kList, 100, Qt::NoModifier, "dropped"},  // within 150 ms of the stamp
      {kList, 200, Qt::NoModifier, "edit"},
      {kList, 150, Qt::NoModifier, "dropped"},  // exactly 150 ms: still too soon
      {kList, 1, Qt::NoModifier, "edit"},
      {kField, 200, Qt::NoModifier, "next"},
      {kField, 200, Qt::ShiftModifier, "previous"},
      {kOther, 200, Qt::NoModifier, "next"},  // an unwatched button
      {kWatched, 0, Qt::NoModifier, "pass"},  // pressed as usual
      {kField, 200, Qt::ControlModifier, "pass"},
  };
  QWidget* targets[] = {list, field, other, watched};
  int i = 0;
  for (const auto& s : steps) {
    clock.Advance(s.advanceMs);
    EXPECT_EQ(Enter(targets[s.target], s.mods), s.expected) << "step " << i;
    ++i;
  }
  field->setFocus();
  EXPECT_FALSE(list->ListFocus());
}

TEST_F(ListEnterTest, DoubleClickAnywhereIsReported) {
  list->InsertColumns({{"A", 60}});
  int clicks = 0;
  QObject::connect(list, &CSettingListCtrl::DoubleClicked, [&] { ++clicks; });
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace rbui
