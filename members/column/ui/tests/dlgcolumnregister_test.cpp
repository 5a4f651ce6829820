// The column registration dialog on the offscreen platform over a project built through the
// recordset classes: the lists of a rise floor, the automatic registration, the girder editor's
// size from digits or from the girder section, its focus and its note on an unknown mark,
// 前回複写, 登録 with the next number, a floor without height named before saving, a failed
// save, and 計算 with and without sections.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "common/db/sectionops.h"
#include "common/db/takeoffsettings.h"
#include "common/db/testing/tablefault.h"
#include "common/platform/text.h"
#include "common/db/sectiontables.h"
#include "common/ui/dlgprocdatacheck.h"
#include "common/ui/dlgprocdataedit.h"
#include "common/ui/settinglistctrl.h"
#include "common/ui/tests/qtapp.h"
#include "members/column/tests/columnproject.h"
#include "members/column/ui/dlgcolumneditors.h"
#include "members/column/ui/dlgcolumnregister.h"
#include "members/common/testing/memberapptest.h"

namespace {
using namespace membertest;
using namespace coltest;

class ColumnRegisterTest : public CMemberAppTest {
 protected:
  void SetUp() override {
    rbuitest::App();
    WriteThreeFloorProject(fx.ProjectFolder());
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.LoadMastersAndSettings();
  }
  std::unique_ptr<CDlgColumnRegister> Open(std::int32_t number) {
    auto d = std::make_unique<CDlgColumnRegister>(app, number);
    d->SetKeyClock(clock.Fn());
    d->SetModalRunner([this](QDialog& dialog) -> int {
      ++modals;
      if (auto* check = dynamic_cast<rbui::CDlgProcDataCheck*>(&dialog)) {
        checked = static_cast<int>(app.m_FabLines.size());
        // The line editor opens in the girder form: with the series letter field.
        check->m_runEditor = [this](rbui::CDlgProcDataEdit& editor) {
          editorHasSeries = editor.findChild<QLineEdit*>(QStringLiteral("edit1035")) != nullptr;
          return false;
        };
        check->OnNew();
        return QDialog::Rejected;
      }
      return onEditor ? onEditor(dialog) : QDialog::Rejected;
    });
    return d;
  }
  static void Type(CDlgColumnRegister& d, int id, const char* text) {
    d.Edit(id)->setText(QString::fromUtf8(text));
  }
  static std::string Field(CDlgColumnRegister& d, int id) { return d.Edit(id)->text().toStdString(); }
  void WriteGirderSection(int number, const std::string& mark, int floor, int depth) {
    CPartGirderRecord r;
    CCtrlDBPartGirder::InitRecord(&r);
    r.Mark = mark;
    r.Floor = floor;
    r.SizeY[0] = depth;
    CCtrlDBPartGirder rs;
    rs.m_strFolder = fx.ProjectFolder();
    SaveRecord(rs, number, &r);
  }

  CColumnApp app;
  rbuitest::CFakeClock clock;
  int modals = 0;
  int checked = -1;
  bool editorHasSeries = false;
  std::function<int(QDialog&)> onEditor;
};

TEST_F(ColumnRegisterTest, RiseFloorFiftyGivesOneFloorRowAndTwoGirderRows) {
  auto d = Open(5);
  EXPECT_EQ(Field(*d, 1000), "5");
  EXPECT_EQ(d->FloorList()->GetItemCount(), 50);
  EXPECT_EQ(d->GirderList()->GetItemCount(), 51);
  Type(*d, 1002, "50");
  ui.QueueAnswer(rbui::Answer::Yes);  // the entries are reset for the new rise floor
  d->OnRiseFloorLeft();
  EXPECT_EQ(ui.messages.back().text, kMsgColumnFloorResetAsk);
  EXPECT_EQ(d->Record().Floor, 50);
  EXPECT_EQ(d->FloorList()->GetItemCount(), 1);
  EXPECT_EQ(d->GirderList()->GetItemCount(), 2);
  EXPECT_EQ(d->FloorList()->GetItemText(0, 0), "01");
  EXPECT_EQ(d->GirderList()->GetItemText(1, 0), "01");
  EXPECT_EQ(d->FloorList()->GetItemText(0, 4), "無効");
}

TEST_F(ColumnRegisterTest, AutomaticRegistrationFillsTheFirstFloors) {
  auto d = Open(1);
  ASSERT_EQ(d->Record().Chains[2].ChainMark, "C2");
  Type(*d, 1001, "K7");
  Type(*d, 1003, "2");
  ui.QueueAnswer(rbui::Answer::Yes);
  d->OnContinuousLeft();
  Type(*d, 1003, "3");
  ui.QueueAnswer(rbui::Answer::Yes);
  d->OnContinuousLeft();
  for (int i = 0; i < 50; ++i) {
    const std::string want = i < 3 ? "K7" : "";
    EXPECT_EQ(d->Record().Chains[i].ChainMark, want) << i;
    EXPECT_EQ(d->FloorList()->GetItemText(i, 3), want) << i;
  }
  // No: nothing changes.
  Type(*d, 1003, "1");
  ui.QueueAnswer(rbui::Answer::No);
  d->OnContinuousLeft();
  EXPECT_EQ(d->Record().Chains[2].ChainMark, "K7");
}

TEST_F(ColumnRegisterTest, GirderEditorTakesItsSizeFromDigitsOrTheSection) {
  WriteGirderSection(1, "G'1", -1, 850);
  WriteGirderSection(2, "g'1", 2, 999);  // other letter case: not this mark
  struct Case {
    const char* mark;
    std::string wantMark;
    int wantSize;
  } cases[] = {{"600", "600", 600}, {"G'1", "G'1", 850}, {"GX", "", 0}, {"", "", 0}};
  for (const Case& c : cases) {
    CSingleChainGirderEntry entry;
    entry.GirderHeight = 123;
    CDlgColumnGirderEdit editor(entry, 1, 2, fx.ProjectFolder());
    editor.Edit(1014)->setText(QString::fromUtf8(c.mark));
    const bool known = editor.OnMarkLeft();
    EXPECT_EQ(editor.Entry().GirderMark, c.wantMark) << c.mark;
    EXPECT_EQ(editor.Entry().GirderHeight, c.wantSize) << c.mark;
    EXPECT_EQ(editor.Edit(1016)->text().toInt(), c.wantSize) << c.mark;
    // A mark no section has gives an entry without mark, stays in its field and is named
    // under it.
    const bool refused = c.wantMark.empty() && *c.mark != '\0';
    EXPECT_EQ(known, !refused) << c.mark;
    EXPECT_EQ(editor.Edit(1014)->text().toStdString(), c.mark);
    EXPECT_EQ(editor.MarkNote().toStdString(),
              refused ? rbtext::Format(kMsgColumnGirderNoSection, c.mark) : "")
        << c.mark;
  }
}

// Girder sections that cannot be read refuse the mark as a missing section does (no mark, size
// 0) but name why in the note: the table, the file and the reason. Without sections the mark is
// named as one no section has.
TEST_F(ColumnRegisterTest, GirderSectionsThatCannotBeReadAreNamedInTheNote) {
  WriteGirderSection(1, "G'1", -1, 850);
  const dbtest::CMadeDatabases kept({fx.ProjectDb()});
  for (const dbtest::CTableFaultCase& c : dbtest::kTableFaults) {
    SCOPED_TRACE(c.name);
    kept.Reset();  // each case starts from the same file
    {
      CCtrlDBPartGirder rs;  // its table check, before the spoiling
      rs.m_strFolder = fx.ProjectFolder();
      rs.Connection();
    }
    CSingleChainGirderEntry entry;
    CDlgColumnGirderEdit editor(entry, 1, 2, fx.ProjectFolder());
    editor.Edit(1014)->setText(QStringLiteral("G'1"));
    bool known = true;
    {
      dbtest::CTableFault spoiled(c.fault, fx.ProjectDb(), "[PartGirder]", "[SizeY0]");
      known = editor.OnMarkLeft();
    }
    EXPECT_FALSE(known);
    EXPECT_EQ(editor.Entry().GirderMark, "");
    EXPECT_EQ(editor.Entry().GirderHeight, 0);
    const std::string note = editor.MarkNote().toStdString();
    if (c.says == nullptr) {
      EXPECT_EQ(note, rbtext::Format(kMsgColumnGirderNoSection, "G'1"));
      continue;
    }
    EXPECT_EQ(note.rfind(dbtest::UnreadableHead(kColumnGirderSectionName, fx.ProjectDb()),
                         0),
              0u)
        << note;
    EXPECT_NE(note.find(c.says), std::string::npos) << note;
  }
}

// The girder editor shown as the user meets it. Tab from the mark leaves the mark (looked up)
// and passes 寸法, which only shows the size, by to ﾚﾍﾞﾙ. A click on 寸法 leaves the mark too and
// puts the cursor there: each key of "700" typed next beeps and changes no value, neither the
// mark nor the level nor the size. The line under 寸法 says where it comes from. The level is
// typed in ﾚﾍﾞﾙ.
TEST_F(ColumnRegisterTest, TheSizeKeepsTheKeysOutAndSaysWhereItComesFrom) {
  WriteGirderSection(1, "G1", -1, 850);
  for (const bool byTab : {false, true}) {
    SCOPED_TRACE(byTab ? "Tab" : "a click on 寸法");
    ui.beeps = 0;
    CSingleChainGirderEntry entry;
    entry.GirderLevel = 50;
    CDlgColumnGirderEdit editor(entry, 1, 2, fx.ProjectFolder());
    editor.SetKeyClock(clock.Fn());
    editor.show();
    QApplication::setActiveWindow(&editor);
    QApplication::processEvents();
    QLineEdit* size = editor.Edit(1016);
    EXPECT_TRUE(size->isReadOnly());
    EXPECT_EQ(size->palette().color(QPalette::Base), size->palette().color(QPalette::Window))
        << "drawn as a shown value, not as an input field";
    auto* note =
        dynamic_cast<rbui::CNoteLabel*>(editor.findChild<QLabel*>(QStringLiteral("note1016")));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->Note().toStdString(), kMsgColumnGirderSizeSource);
    EXPECT_TRUE(note->isVisible());

    editor.Edit(1014)->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), "G1");
    if (byTab) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), editor.Edit(1015)) << "Tab passes 寸法 by";
      EXPECT_EQ(size->text(), "850") << "the mark was looked up";
    } else {
      QTest::mouseClick(size, Qt::LeftButton);
      EXPECT_EQ(QApplication::focusWidget(), size) << "the cursor is in 寸法";
      EXPECT_EQ(size->text(), "850") << "the mark was looked up";
      const int before = ui.beeps;
      QTest::keyClicks(QApplication::focusWidget(), "700");
      EXPECT_EQ(ui.beeps - before, 3) << "each key typed in 寸法 beeps";
      EXPECT_EQ(editor.Edit(1014)->text(), "G1");
      EXPECT_EQ(size->text(), "850");
      EXPECT_EQ(editor.Edit(1015)->text(), "50") << "the level is not typed into";
      // The level is typed where it is asked for.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), editor.Edit(1015));
    }
    editor.Edit(1015)->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), "700");
    EXPECT_EQ(editor.Edit(1015)->text(), "700");
    clock.Advance(200);
    ui.QueueAnswer(rbui::Answer::Yes);
    QTest::keyClick(editor.Edit(1015), Qt::Key_F12);
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(editor.Entry().GirderMark, "G1");
    EXPECT_EQ(editor.Entry().GirderHeight, 850);
    EXPECT_EQ(editor.Entry().GirderLevel, 700);
  }
}

// However the mark field is left (Tab, a click on ﾚﾍﾞﾙ or on 寸法, F12, a click on 登録), a mark
// no girder section has stays in the field for correction and is named in the note under it,
// with the dialog's size unchanged; 登録 stops in the mark without its question. Mended, the
// mark loses its note and registers.
TEST_F(ColumnRegisterTest, AnUnknownMarkIsKeptAndNamedHoweverItIsLeft) {
  WriteGirderSection(1, "G1", -1, 850);
  enum class EWay { Tab, ClickLevel, ClickSize, F12, ClickRegister };
  const struct {
    const char* name;
    EWay way;
    bool registers;  // a way through 登録: the editor stays in the mark
  } ways[] = {{"Tab", EWay::Tab, false},
              {"a click on ﾚﾍﾞﾙ", EWay::ClickLevel, false},
              {"a click on 寸法", EWay::ClickSize, false},
              {"F12 in the mark field", EWay::F12, true},
              {"a click on 登録", EWay::ClickRegister, true}};
  const std::string note = rbtext::Format(kMsgColumnGirderNoSection, "GZ");
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    CSingleChainGirderEntry entry;
    entry.GirderMark = "G1";
    entry.GirderHeight = 850;
    CDlgColumnGirderEdit editor(entry, 1, 2, fx.ProjectFolder());
    editor.SetKeyClock(clock.Fn());
    editor.show();
    QApplication::setActiveWindow(&editor);
    QApplication::processEvents();
    const QSize opened = editor.size();
    auto* noteLabel = editor.findChild<QLabel*>(QStringLiteral("note1014"));
    ASSERT_NE(noteLabel, nullptr);

    QLineEdit* mark = editor.Edit(1014);
    mark->setFocus();
    mark->selectAll();
    QTest::keyClicks(mark, "GZ");
    clock.Advance(200);
    ui.messages.clear();
    switch (way.way) {
      case EWay::Tab: QTest::keyClick(mark, Qt::Key_Tab); break;
      case EWay::ClickLevel: QTest::mouseClick(editor.Edit(1015), Qt::LeftButton); break;
      case EWay::ClickSize: QTest::mouseClick(editor.Edit(1016), Qt::LeftButton); break;
      case EWay::F12: QTest::keyClick(mark, Qt::Key_F12); break;
      case EWay::ClickRegister: QTest::mouseClick(editor.Button(1), Qt::LeftButton); break;
    }
    QApplication::processEvents();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(ui.messages.empty()) << "no 登録 question";
    EXPECT_EQ(mark->text(), "GZ") << "kept for correction";
    EXPECT_EQ(editor.MarkNote().toStdString(), note);
    EXPECT_TRUE(noteLabel->isVisible());
    EXPECT_EQ(editor.Edit(1016)->text(), "0");
    EXPECT_EQ(editor.size(), opened) << "the note takes its kept line";
    QWidget* const left = way.registers                  ? mark
                          : way.way == EWay::ClickSize ? static_cast<QWidget*>(editor.Edit(1016))
                                                       : editor.Edit(1015);
    EXPECT_EQ(QApplication::focusWidget(), left);

    // Leaving the field again, or 登録, keeps the note and the mark.
    clock.Advance(200);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(editor.MarkNote().toStdString(), note);
    EXPECT_EQ(QApplication::focusWidget(), mark);
    EXPECT_EQ(mark->selectedText(), "GZ") << "selected, to be typed over";

    // Mended, the note goes and the mark registers with its section's size.
    QTest::keyClicks(mark, "G1");
    EXPECT_TRUE(editor.MarkNote().isEmpty());
    EXPECT_EQ(editor.size(), opened);
    clock.Advance(200);
    ui.QueueAnswer(rbui::Answer::Yes);
    QTest::keyClick(mark, Qt::Key_F12);
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().text, kMsgColumnRegisterAsk);
    EXPECT_EQ(editor.Entry().GirderMark, "G1");
    EXPECT_EQ(editor.Entry().GirderHeight, 850);
  }
}

TEST_F(ColumnRegisterTest, GirderRowEditorWritesBackOnRegister) {
  WriteGirderSection(1, "G1", -1, 850);
  auto d = Open(1);
  d->GirderList()->selectRow(2);
  onEditor = [this](QDialog& dialog) {
    auto& editor = dynamic_cast<CDlgColumnGirderEdit&>(dialog);
    editor.Edit(1014)->setText(QStringLiteral("640"));
    editor.OnMarkLeft();
    editor.Edit(1015)->setText(QStringLiteral("-50"));
    ui.QueueAnswer(rbui::Answer::Yes);
    editor.accept();
    return editor.result();
  };
  d->OnGirderRow();
  EXPECT_EQ(d->Record().Girders[2].GirderMark, "640");
  EXPECT_EQ(d->Record().Girders[2].GirderHeight, 640);
  EXPECT_EQ(d->Record().Girders[2].GirderLevel, -50);
  EXPECT_EQ(d->GirderList()->GetItemText(2, 3), "-50");
  // Without a selected row.
  d->GirderList()->clearSelection();
  d->OnGirderRow();
  EXPECT_EQ(ui.messages.back().text, kMsgColumnSelect);
}

TEST_F(ColumnRegisterTest, CopyBeforeAnySaveAndRegisterShowsTheNextNumber) {
  auto d = Open(1);
  d->OnCopyPrevious();
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().text, kMsgColumnNoPrevious);

  Type(*d, 2525, "X2-Y3");
  d->show();
  d->Edit(1137)->setFocus();
  ui.QueueAnswer(rbui::Answer::Yes);
  d->OnRegister();
  EXPECT_EQ(Field(*d, 1000), "2");
  EXPECT_TRUE(d->Saved());
  EXPECT_EQ(d->focusWidget(), d->Edit(2525));
  CSingleChainRecord stored;
  ASSERT_TRUE(LoadSingleChain(fx.ProjectFolder(), 1, &stored));
  EXPECT_EQ(stored.GroupInfo, "X2-Y3");
  EXPECT_EQ(stored.Chains[2].ChainMark, "C2");

  // 前回複写 now brings run 1's values under number 2.
  ui.QueueAnswer(rbui::Answer::Yes);
  d->OnCopyPrevious();
  EXPECT_EQ(d->Record().RcdNo, 2);
  EXPECT_EQ(Field(*d, 2525), "X2-Y3");
  EXPECT_EQ(d->Record().Chains[1].ChainHeight, stored.Chains[1].ChainHeight);
  d->hide();
}

TEST_F(ColumnRegisterTest, AFloorWithoutHeightIsNamedBeforeSaving) {
  auto d = Open(1);
  CSingleChainRecord run = d->Record();
  onEditor = [this](QDialog& dialog) {
    auto& editor = dynamic_cast<CDlgColumnEntryEdit&>(dialog);
    editor.Edit(1013)->setText(QStringLiteral("0"));
    ui.QueueAnswer(rbui::Answer::Yes);
    editor.accept();
    return editor.result();
  };
  d->FloorList()->selectRow(1);
  d->OnFloorRow();
  EXPECT_EQ(d->Record().Chains[1].ChainHeight, 0);
  ui.QueueAnswer(rbui::Answer::Yes);  // 登録しますか？
  ui.QueueAnswer(rbui::Answer::No);   // the floor without height: stop
  d->OnRegister();
  ASSERT_GE(ui.messages.size(), 2u);
  const std::string asked = ui.messages.back().text;
  EXPECT_NE(asked.find("C1"), std::string::npos) << asked;
  EXPECT_NE(asked.find("02"), std::string::npos) << asked;
  EXPECT_EQ(d->Record().RcdNo, 1);
  CSingleChainRecord stored;
  ASSERT_TRUE(LoadSingleChain(fx.ProjectFolder(), 1, &stored));
  EXPECT_EQ(stored.Chains[1].ChainHeight, run.Chains[1].ChainHeight);
}

TEST_F(ColumnRegisterTest, AFailedSaveKeepsTheRun) {
  auto d = Open(1);
  Type(*d, 2525, "changed");
  Project()->Exec("PRAGMA query_only = ON");  // a project that cannot be written
  ui.QueueAnswer(rbui::Answer::Yes);
  d->OnRegister();
  Project()->Exec("PRAGMA query_only = OFF");
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().text, kMsgColumnSaveFailed);
  EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionError);
  EXPECT_EQ(Field(*d, 1000), "1");
  EXPECT_EQ(Field(*d, 2525), "changed");
  EXPECT_FALSE(d->Saved());
  CSingleChainRecord stored;
  ASSERT_TRUE(LoadSingleChain(fx.ProjectFolder(), 1, &stored));
  EXPECT_NE(stored.GroupInfo, "changed");
  EXPECT_EQ(stored.Chains[2].ChainMark, "C2");
}

TEST_F(ColumnRegisterTest, CalculateShowsTheCheckListOrNamesTheMissingSection) {
  auto d = Open(1);
  d->OnCalc();
  EXPECT_EQ(modals, 1);
  EXPECT_GT(checked, 0);
  EXPECT_TRUE(editorHasSeries);

  // A floor whose mark has no section: a message naming mark and floor, no check list.
  ui.messages.clear();
  CSingleChainRecord run = d->Record();
  onEditor = [this](QDialog& dialog) {
    auto& editor = dynamic_cast<CDlgColumnEntryEdit&>(dialog);
    editor.Edit(2531)->setText(QStringLiteral("C9"));
    ui.QueueAnswer(rbui::Answer::Yes);
    editor.accept();
    return editor.result();
  };
  d->FloorList()->selectRow(1);
  d->OnFloorRow();
  EXPECT_EQ(d->FloorList()->GetItemText(1, 3), "C9");
  d->OnCalc();
  EXPECT_EQ(modals, 2);  // the editor only
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_NE(ui.messages.back().text.find("C9"), std::string::npos);
  EXPECT_TRUE(app.m_FabLines.empty());
}

TEST_F(ColumnRegisterTest, PrevAndNextStepThroughTheNumbers) {
  auto d = Open(2);
  d->OnPrev();
  EXPECT_EQ(d->Record().RcdNo, 1);
  EXPECT_EQ(d->Record().Chains[2].ChainMark, "C2");
  d->OnPrev();
  EXPECT_EQ(d->Record().RcdNo, 1);
  d->OnNext();
  d->OnNext();
  EXPECT_EQ(d->Record().RcdNo, 3);
  EXPECT_EQ(d->Record().Floor, 1);
  EXPECT_EQ(d->Record().Multiple, 1);
  EXPECT_TRUE(d->Record().Chains[0].ChainMark.empty());
}

}  // namespace

namespace {

// Message boxes that take the focus as a real one does: a modal dialog is shown and closed
// before the answer is recorded. The focus leaves the dialog's field and comes back.
class CFocusTakingUi : public rbui::CRecordingUi {
 public:
  rbui::Answer MessageBox(const std::string& text, const std::string& caption,
                          rbui::Buttons buttons, rbui::Icon icon) override {
    QDialog box;
    QTimer::singleShot(0, &box, &QDialog::accept);
    box.exec();
    return rbui::CRecordingUi::MessageBox(text, caption, buttons, icon);
  }
};

// Keys typed after 連 was left, while its question is about to show, reach 倍数 and are not
// swallowed by the question's box: the question is asked once the keys typed by then have
// reached the field that took the focus.
TEST_F(ColumnRegisterTest, KeysTypedBeforeTheAutomaticQuestionShowsReachTheNextField) {
  auto d = Open(7);
  d->show();
  QApplication::setActiveWindow(d.get());
  QApplication::processEvents();
  CFocusTakingUi boxes;
  rbui::CScopedUi scoped(boxes);
  Type(*d, 1001, "K7");
  d->Edit(1003)->setFocus();
  QApplication::processEvents();
  Type(*d, 1003, "3");
  // "2" for 倍数, typed right after the Tab: it reaches the window through the window system,
  // which gives no key to a window a modal box blocks.
  QTimer::singleShot(0, d.get(), [&d] { QTest::keyClick(d->windowHandle(), Qt::Key_2); });
  boxes.QueueAnswer(rbui::Answer::Yes);
  QTest::keyClick(d->Edit(1003), Qt::Key_Tab);
  QApplication::processEvents();
  QTest::qWait(20);
  ASSERT_EQ(boxes.messages.size(), 1u);
  EXPECT_EQ(boxes.messages[0].text, kMsgColumnAutoAsk);
  EXPECT_FALSE(d->LeavingPending());
  EXPECT_EQ(Field(*d, 1137), "2");
  EXPECT_EQ(d->focusWidget(), d->Edit(1137));
  EXPECT_EQ(d->Record().Multiple, 2);
  EXPECT_EQ(d->Record().Chains[2].ChainMark, "K7");
  EXPECT_TRUE(d->Record().Chains[3].ChainMark.empty());

  // An action taken before the question came asks it first, for the run it was left in.
  d->activateWindow();
  QApplication::setActiveWindow(d.get());
  QApplication::processEvents();
  d->Edit(1003)->setFocus();
  QApplication::processEvents();
  Type(*d, 1003, "1");
  boxes.messages.clear();
  QTest::keyClick(d->Edit(1003), Qt::Key_Tab);
  ASSERT_TRUE(d->LeavingPending());
  boxes.QueueAnswer(rbui::Answer::Yes);  // 自動登録
  boxes.QueueAnswer(rbui::Answer::No);   // 中断
  d->reject();
  ASSERT_EQ(boxes.messages.size(), 2u);
  EXPECT_EQ(boxes.messages[0].text, kMsgColumnAutoAsk);
  EXPECT_EQ(boxes.messages[1].text, kMsgColumnCancelAsk);
  EXPECT_EQ(d->Record().Chains[0].ChainMark, "K7");
  EXPECT_TRUE(d->Record().Chains[1].ChainMark.empty());
  QTest::qWait(20);
  EXPECT_EQ(boxes.messages.size(), 2u) << "asked once";
  d->hide();
}

// A new run shows its storey heights at once, not 0 until 立上階層 is left again and its question
// answered Yes; and leaving 立上階層 or 連 by a click asks once.
TEST_F(ColumnRegisterTest, ANewRunShowsTheStoreyHeightsAndEachLeavingAsksOnce) {
  // The floor table: 基礎, 1F..3F with their storey heights.
  app.m_Floors.Count = 4;
  const int heights[4] = {1500, 4000, 3500, 3000};
  for (int f = 0; f < 4; ++f) app.m_Floors.FloorLevel[f] = heights[f];
  auto d = Open(7);  // not stored: a new run
  ASSERT_EQ(d->Record().Floor, 1);
  int shown = 0;
  for (int i = 0; i < 50; ++i) {
    const int floor = 1 + i;
    const int want = floor < app.m_Floors.Count ? app.m_Floors.FloorLevel[floor] : 0;
    EXPECT_EQ(d->Record().Chains[i].ChainHeight, want) << i;
    EXPECT_EQ(d->FloorList()->GetItemText(i, 2), std::to_string(want)) << i;
    if (want > 0) ++shown;
  }
  EXPECT_EQ(shown, 3);

  d->show();
  d->activateWindow();
  QApplication::setActiveWindow(d.get());
  QApplication::processEvents();
  CFocusTakingUi boxes;
  rbui::CScopedUi scoped(boxes);
  auto asked = [&boxes](const std::string& text) {
    return std::count_if(boxes.messages.begin(), boxes.messages.end(),
                         [&](const auto& m) { return m.text == text; });
  };
  struct Case {
    int field;
    const char* question;
    bool byClick;
  } cases[] = {{1002, kMsgColumnFloorResetAsk, true}, {1002, kMsgColumnFloorResetAsk, false},
               {1003, kMsgColumnAutoAsk, true},       {1003, kMsgColumnAutoAsk, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.field) + (c.byClick ? " left by a click" : " left by Tab"));
    boxes.messages.clear();
    boxes.QueueAnswer(rbui::Answer::No);
    d->activateWindow();
    QApplication::setActiveWindow(d.get());
    QApplication::processEvents();
    d->Edit(c.field)->setFocus();
    QApplication::processEvents();
    if (c.byClick)
      QTest::mouseClick(d->Edit(1137), Qt::LeftButton);
    else
      QTest::keyClick(d->Edit(c.field), Qt::Key_Tab);
    QApplication::processEvents();
    QTest::qWait(20);
    EXPECT_EQ(asked(c.question), 1);
    EXPECT_FALSE(d->Edit(c.field)->hasFocus());
  }
}

}  // namespace
