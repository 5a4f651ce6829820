// DeckLayout's registration list driven with Qt Test on the offscreen platform over the slab
// project (four slabs on floor 2): its rows, the copy to other floors that changes only the
// floor, a delete that passes a number already gone, and the extension dialog whose range the
// next batch uses. The extension dialog's rules are checked as a table beside them.
#include <gtest/gtest.h>

#include <QLabel>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "common/print/testing/qtapp.h"
#include "common/ui/dlgcopytarget.h"
#include "common/ui/settinglistctrl.h"
#include "common/ui/tests/qtapp.h"
#include "members/common/ui/testing/reglisttest.h"
#include "members/common/testing/memberprocesstest.h"
#include "members/slab/slabbatch.h"
#include "members/slab/slabextrules.h"
#include "members/slab/tests/slabproject.h"
#include "members/slab/ui/dlgslaboption.h"
#include "members/slab/ui/dlgslabreglist.h"

namespace {

TEST(SlabExtRules, StatesAndClearing) {
  struct Case {
    CSlabExtSettings in;
    CSlabExtStates states;
    CSlabExtSettings cleared;
  };
  // The rows isolate which field drives which state. The fourth differs from the third just in its
  // second number, 0 to 1, and that alone keeps 3 and 7, so the range follows the second field and
  // not the first or third. The sixth number does the same for 2, 5 and 1.
  const Case cases[] = {
      // Everything off: range and classification cleared to 0, 0 and 0, 0, -1.
      {{0, 0, 0, 3, 7, 0, 2, 5, 1}, {false, false}, {0, 0, 0, 0, 0, 0, 0, 0, -1}},
      // Range on keeps its numbers; the top-bar and upper/lower choices are never touched.
      {{1, 1, 1, 3, 7, 0, 2, 5, 1}, {true, false}, {1, 1, 1, 3, 7, 0, 0, 0, -1}},
      // Classification on keeps its fields.
      {{0, 0, 0, 3, 7, 1, 2, 5, 1}, {false, true}, {0, 0, 0, 0, 0, 1, 2, 5, 1}},
      {{0, 1, 0, 3, 7, 1, 2, 5, 1}, {true, true}, {0, 1, 0, 3, 7, 1, 2, 5, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SlabExtStates(c.in), c.states);
    // Clearing works in place and the table is const, so each row is cleared on a copy.
    CSlabExtSettings ext = c.in;
    ClearSlabExtOutOfForce(ext);
    EXPECT_EQ(ext, c.cleared);
  }
}

class SlabListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs its application object before the first widget is constructed, so this precedes
    // Open.
    rbprinttest::TestApp();
    slabtest::WriteSlabProject(fx.ProjectFolder(), fx.ProgramFolder());
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    // The load takes no arguments, so the project must be written and both folders set before it.
    app.LoadMastersAndSettings();
    app.m_FloorNames[2] = "2FL";
  }
  void Open() {
    CMemberListHooks hooks;
    // The batch runs in this process on the same app the dialog was given, so settings the
    // extension dialog stores there reach the next batch.
    hooks.RunBatch = [this] { RunSlabBatch(app, false); };
    list = std::make_unique<CDlgSlabRegList>(app, std::move(hooks));
    reglisttest::ShowList(*list, clock);
  }
  void Press(int key) { reglisttest::PressKey(list.get(), clock, key); }
  void Select(std::initializer_list<std::int32_t> numbers) {
    reglisttest::SelectNumbers(*list, numbers);
  }
  std::vector<std::string> Messages() const { return reglisttest::MessageTexts(ui); }
  std::int64_t Count(const std::string& sql) {
    // std::get throws unless the query yields an integer, so pass only queries such as COUNT.
    return std::get<std::int64_t>(CDbConnection::Get(fx.ProjectDb())->QueryValue(sql));
  }
  CStructSlabRecord Load(std::int32_t n) {
    CCtrlDBStructSlab rs;
    rs.m_strFolder = fx.ProjectFolder();
    CStructSlabRecord r;
    // A failed load does not stop the test: the record comes back as constructed and later
    // comparisons fail too.
    EXPECT_TRUE(rs.LoadRecord(n, &r)) << n;
    return r;
  }

  // Declaration order matters: cwd takes its folder from fx and scoped takes ui. Destruction runs
  // in reverse, so list goes before the app it was built on.
  CProjectFixture fx;
  CCurrentDirectory cwd{fx.ProgramFolder()};
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};
  rbuitest::CFakeClock clock;
  CSlabApp app;
  std::unique_ptr<CDlgSlabRegList> list;
};

TEST_F(SlabListTest, RowsCopyToOtherFloorsAndDelete) {
  Open();
  EXPECT_EQ(list->windowTitle(), " 床 版 構 造 登 録 一 覧");
  ASSERT_EQ(list->List()->GetItemCount(), 4);
  ASSERT_NE(list->Button(1041), nullptr);
  EXPECT_EQ(list->Button(1041)->text(), "拡張");
  const std::string first = list->List()->GetItemText(0, 0);
  EXPECT_EQ(first, "000001");

  // Slab 1 to floors 3..4: only the floor changes.
  list->SetModalRunner([&](QDialog& dialog) {
    // Any other dialog gives null here and is answered as rejected.
    auto* target = dynamic_cast<rbui::CDlgCopyTarget*>(&dialog);
    if (!target) return int(QDialog::Rejected);
    EXPECT_EQ(target->KeepHeightBox(), nullptr);
    target->GivenFloorsButton()->click();
    target->FromEdit()->setText("3");
    target->ToEdit()->setText("4");
    target->OkButton()->click();
    return target->result();
  });
  Select({1});
  Press(Qt::Key_F6);
  EXPECT_EQ(Messages(), std::vector<std::string>{"複写しました！"});
  // Two target floors add two records, numbered on from the last one, 4: 5 for floor 3 and 6 for
  // floor 4.
  EXPECT_EQ(list->RowNumbers(), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}));
  const CStructSlabRecord original = Load(1);
  for (auto [n, floor] : {std::pair{5, 3}, std::pair{6, 4}}) {
    CStructSlabRecord copy = Load(n);
    EXPECT_EQ(copy.Floor, floor);
    // Floor and number are set back to the original's so that comparing whole records covers every
    // other field.
    copy.Floor = original.Floor;
    copy.RcdNo = original.RcdNo;
    EXPECT_EQ(copy, original) << n;
  }

  // Delete 2 and 3 while 2 is gone meanwhile: 3 still goes.
  Select({2, 3});
  // Removed behind the list's back, after the selection was made, so the delete still passes 2.
  CDbConnection::Get(fx.ProjectDb())->Exec("DELETE FROM [SingleSlab] WHERE [RcdNo] = 2", {});
  ui.messages.clear();
  Press(Qt::Key_F8);
  // Searching backwards from position 0 matches only at the start, so the rest of the message is
  // left open.
  EXPECT_EQ(Messages().at(0).rfind("一旦、削除すると元に戻せません。", 0), 0u);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [SingleSlab] WHERE [RcdNo] IN (2, 3)"), 0);
  EXPECT_EQ(list->RowNumbers(), (std::vector<std::int32_t>{1, 4, 5, 6}));
}

TEST_F(SlabListTest, ExtensionRangeChoosesTheNextBatch) {
  Open();
  // 中断 asks and stores nothing.
  list->SetModalRunner([&](QDialog& dialog) {
    auto* ext = dynamic_cast<COption*>(&dialog);
    if (!ext) return int(QDialog::Rejected);
    // With fresh settings both switches are off, so the range and classification inputs start
    // disabled.
    for (const char* name : {"edit1049", "edit1050", "edit1045", "edit1046", "combo1047"})
      EXPECT_FALSE(ext->findChild<QWidget*>(name)->isEnabled()) << name;
    ext->findChild<QCheckBox*>("check1048")->click();
    ext->findChild<QLineEdit*>("edit1049")->setText("1");
    ext->findChild<QPushButton*>("button2")->click();
    return ext->result();
  });
  ui.messages.clear();
  list->Button(1041)->click();
  EXPECT_EQ(Messages(), std::vector<std::string>{"中断しますか？"});
  // The ticked box and the typed 1 stayed in the dialog; the app still holds default settings.
  EXPECT_EQ(app.m_Ext, CSlabExtSettings{});

  // 登録: slabs 1 to 1 only.
  list->SetModalRunner([&](QDialog& dialog) {
    auto* ext = dynamic_cast<COption*>(&dialog);
    if (!ext) return int(QDialog::Rejected);
    // A click toggles, so this relies on the box opening unticked. Had the abandoned tick been
    // kept, the click would turn the range off and the next check would fail.
    ext->findChild<QCheckBox*>("check1048")->click();
    EXPECT_TRUE(ext->findChild<QWidget*>("edit1049")->isEnabled());
    ext->findChild<QLineEdit*>("edit1049")->setText("1");
    ext->findChild<QLineEdit*>("edit1050")->setText("1");
    ext->findChild<QPushButton*>("button1")->click();
    return ext->result();
  });
  list->Button(1041)->click();
  EXPECT_EQ(app.m_Ext.RangeOn, 1);
  EXPECT_EQ(app.m_Ext.RangeFrom, 1);
  EXPECT_EQ(app.m_Ext.RangeTo, 1);

  ui.messages.clear();
  Press(Qt::Key_F7);
  // The question names the range; the list shows it under its rows.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"一括計算しますか？\n計算範囲（拡張機能）：登録番号 1 ～ 1",
                                                  "計算は終了しました。"}));
  EXPECT_TRUE(list->ListNote()->isVisible());
  // Four slabs are registered but the range is 1 to 1, and the log holds a single line.
  EXPECT_EQ(membertest::LogDataText(CDbConnection::Get(fx.ProjectDb())),
            "1 2002 3002 1000 2 1009 計算終了[1]\n");
  EXPECT_GT(Count("SELECT COUNT(*) FROM [ProcData]"), 0);
}

}  // namespace
