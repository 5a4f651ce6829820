// The wall registration dialog on the offscreen platform over the wall fixture project: a new
// number's defaults, 登録 with its question, its failure and the move on, 前へ / 後へ, 前回読出,
// the mark and member checks, the floor field, the opening list with its editor (at most 20),
// the end details, 描画確認 with its drawing modes, 計算 into the check list (the lines the
// batch writes), the three small dialogs' keys, and a screenshot of the picture with its bars.
// Mark suggestions, sections and member thicknesses that cannot be read are told; a thickness
// not read is never registered.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

#include "common/db/dbfault.h"
#include "common/db/procdata.h"
#include "common/db/takeoffsettings.h"
#include "common/db/testing/tablefault.h"
#include "common/platform/text.h"
#include "common/rebar/procdatarecord.h"
#include "common/ui/dlgprocdatacheck.h"
#include "common/ui/tests/qtapp.h"
#include "members/common/testing/memberapptest.h"
#include "members/wall/tests/wallproject.h"
#include "members/wall/ui/dlgwallregister.h"
#include "members/wall/ui/dlgwallsmall.h"
#include "members/common/settingscheck.h"
#include "members/wall/wallbatch.h"
#include "common/db/testing/filledcolumns.h"

namespace {
using namespace membertest;

class WallRegisterDialogTest : public CMemberAppTest {
 protected:
  void SetUp() override {
    rbuitest::App();
    walltest::WriteWallProject(fx.ProjectFolder(), fx.ControlDb());
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.LoadMastersAndSettings();
  }

  std::unique_ptr<CDlgWallRegister> Open(std::int32_t number) {
    auto d = std::make_unique<CDlgWallRegister>(app, number);
    d->SetKeyClock(clock.Fn());
    d->SetModalRunner([this](QDialog& dialog) {
      ++modals;
      if (auto* check = dynamic_cast<rbui::CDlgProcDataCheck*>(&dialog)) {
        listed = check->Lines();
        if (saveList) {
          ui.QueueAnswer(rbui::Answer::Yes);
          check->OnSave();
        }
        return int(QDialog::Rejected);
      }
      if (auto* mode = dynamic_cast<CDlgWallDrawMode*>(&dialog)) {
        modeShown = mode->Flags();
        if (!answerMode) return int(QDialog::Rejected);
        mode->SetFlags(*answerMode);
        mode->OnOK();
        return mode->result();
      }
      if (auto* opening = dynamic_cast<CDlgWallOpening*>(&dialog)) {
        openingShown = opening->Values();
        if (!answerOpening) return int(QDialog::Rejected);
        opening->SetValues(*answerOpening);
        ui.QueueAnswer(rbui::Answer::Yes);
        opening->OnOK();
        return opening->result();
      }
      if (auto* detail = dynamic_cast<CDlgWallDetail*>(&dialog)) {
        detailShown = detail->Materials()->currentIndex();
        if (!answerDetail) return int(QDialog::Rejected);
        answerDetail(*detail);
        detail->OnOK();
        return detail->result();
      }
      return int(QDialog::Rejected);
    });
    return d;
  }
  static void Type(CDlgWallRegister& d, int id, const char* text) {
    if (id == 1007)
      d.MarkCombo()->setEditText(QString::fromUtf8(text));
    else
      d.Edit(id)->setText(QString::fromUtf8(text));
  }
  static std::string Field(CDlgWallRegister& d, int id) {
    if (id == 1007) return d.MarkCombo()->currentText().toStdString();
    return d.Edit(id)->text().toStdString();
  }
  static void Show(QDialog& d) {
    if (d.isVisible()) return;
    d.show();
    d.activateWindow();
    QApplication::processEvents();
  }
  CSingleWallRecord Stored(std::int32_t number, bool expectRow = true) {
    CSingleWallRecord r;
    CCtrlDBSingleWall().InitRecord(&r);
    EXPECT_EQ(LoadSingleWall(fx.ProjectFolder(), number, &r), expectRow) << number;
    return r;
  }
  // Registration 1 opened on the project as `kept` holds it, nothing told yet.
  std::unique_ptr<CDlgWallRegister> OpenAfresh(const dbtest::CMadeDatabases& kept) {
    kept.Reset();
    auto d = Open(1);
    ui.messages.clear();
    return d;
  }
  std::string LastMessage() const { return ui.messages.empty() ? "" : ui.messages.back().text; }
  int Rows(CDlgWallRegister& d) { return d.Openings()->rowCount(); }

  CWallApp app;
  rbuitest::CFakeClock clock;
  int modals = 0;
  CProcDataArray listed;
  bool saveList = false;
  CWallDrawFlags modeShown;
  std::optional<CWallDrawFlags> answerMode;
  CWallOpeningRow openingShown;
  std::optional<CWallOpeningRow> answerOpening;
  int detailShown = -2;
  std::function<void(CDlgWallDetail&)> answerDetail;
};

TEST_F(WallRegisterDialogTest, ANewNumberShowsTheDefaults) {
  auto d = Open(3);
  const std::pair<int, std::string> fields[] = {
      {1002, "3"}, {1003, "1"}, {1005, app.m_FloorNames[1]}, {1008, "1"}, {1007, ""},
      {1019, "0"}, {1033, "0"},  {1029, "0"}};
  for (const auto& [id, text] : fields) EXPECT_EQ(Field(*d, id), text) << id;
  EXPECT_EQ(d->Anchorage(1010)->currentText().toStdString(), "さし筋形式");
  for (int id : {1009, 1012, 1013})
    EXPECT_EQ(d->Anchorage(id)->currentText().toStdString(), "定着形式") << id;
  EXPECT_EQ(d->Registration().Detail[0].MatrialIndex, -1);
  EXPECT_EQ(d->Registration().Detail[1].MatrialIndex, -1);
  EXPECT_EQ(Rows(*d), 0);
  EXPECT_EQ(d->MarkCombo()->count(), 0);
  EXPECT_FALSE(d->Button(3)->isEnabled());
  EXPECT_FALSE(d->Button(4)->isEnabled());
  // Only the cleared frame: no span yet.
  EXPECT_EQ(d->Picture(0, 0, 300, 300).Items.size(), 1u);
  // A stored row shows its own values and openings.
  auto e = Open(1);
  EXPECT_EQ(Field(*e, 1007), "W18");
  EXPECT_EQ(Field(*e, 1005), app.m_FloorNames[2]);
  ASSERT_EQ(Rows(*e), 1);
  EXPECT_EQ(e->Openings()->item(0, 0)->text().toStdString(), "1200");
  EXPECT_EQ(e->Openings()->item(0, 4)->text().toStdString(), "0");
}

TEST_F(WallRegisterDialogTest, RegisterSavesMovesOnAndPreviousCopiesIt) {
  auto d = Open(1);
  Show(*d);
  // 前へ on 1 does nothing, not even a beep; 前回読出 before any 登録 tells so.
  const int beeps = ui.beeps;
  d->OnPrev();
  EXPECT_EQ(d->Number(), 1);
  EXPECT_EQ(ui.beeps, beeps);
  d->OnLoadPrevious();
  EXPECT_EQ(LastMessage(), kMsgWallNoPrevious);
  EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionConfirm);

  // 登録 on 1 shows the stored 2 next.
  Type(*d, 1004, "Y1-Y2");
  ui.QueueAnswer(rbui::Answer::No);
  d->OnOK();
  EXPECT_EQ(d->Number(), 1);
  EXPECT_FALSE(d->Saved());
  EXPECT_EQ(Stored(1).GroupInfo, "X1-X2");
  ui.QueueAnswer(rbui::Answer::Yes);
  d->OnOK();
  EXPECT_EQ(LastMessage(), kMsgWallRegisterAsk);
  EXPECT_TRUE(d->Saved());
  EXPECT_EQ(Stored(1).GroupInfo, "Y1-Y2");
  EXPECT_EQ(Stored(1).OpenCount, 1);
  EXPECT_EQ(d->Number(), 2);
  EXPECT_EQ(Field(*d, 1007), "W'9");
  EXPECT_EQ(Field(*d, 1003), "3");
  EXPECT_EQ(d->focusWidget(), d->Control(1003));

  // 登録 on the highest number: the next number with the same floor and group, else defaults.
  ui.QueueAnswer(rbui::Answer::Yes);
  d->OnOK();
  EXPECT_EQ(d->Number(), 3);
  EXPECT_EQ(Field(*d, 1003), "3");
  EXPECT_EQ(Field(*d, 1004), "X1-X2");
  EXPECT_EQ(Field(*d, 1007), "");
  EXPECT_EQ(Field(*d, 1008), "1");
  EXPECT_EQ(Rows(*d), 0);

  // 前回読出 copies the wall saved last (2) under the current number; nothing is saved.
  ui.QueueAnswer(rbui::Answer::No);
  d->OnLoadPrevious();
  EXPECT_EQ(Field(*d, 1007), "");
  ui.QueueAnswer(rbui::Answer::Yes);
  d->OnLoadPrevious();
  EXPECT_EQ(LastMessage(), kMsgWallLoadPrevious);
  EXPECT_EQ(Field(*d, 1007), "W'9");
  EXPECT_EQ(Field(*d, 1002), "3");
  CSingleWallRecord want = Stored(2);
  want.RcdNo = 3;
  EXPECT_EQ(d->Registration(), want);
  Stored(3, false);

  // 前へ / 後へ drop what is unsaved and show the stored rows or the defaults.
  d->OnPrev();
  EXPECT_EQ(d->Number(), 2);
  d->OnNext();
  d->OnNext();
  EXPECT_EQ(d->Number(), 4);
  EXPECT_EQ(Field(*d, 1003), "1");
  EXPECT_EQ(Field(*d, 1007), "");
  // The mark list holds the marks of the floor shown before the move (3).
  EXPECT_EQ(d->MarkCombo()->count(), 1);

  // Only 中断 closes, after its question.
  ui.QueueAnswer(rbui::Answer::No);
  d->reject();
  EXPECT_TRUE(d->isVisible());
  ui.QueueAnswer(rbui::Answer::Yes);
  d->reject();
  EXPECT_EQ(LastMessage(), kMsgWallCancelAsk);
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(d->result(), QDialog::Rejected);
}

// A save that fails is told, and the wall stays shown, neither saved nor kept
// for 前回読出.
TEST_F(WallRegisterDialogTest, AFailedSaveIsToldAndKeepsTheWall) {
  auto d = Open(1);
  Type(*d, 1004, "changed");
  Project()->Exec("PRAGMA query_only = ON");
  ui.QueueAnswer(rbui::Answer::Yes);
  d->OnOK();
  Project()->Exec("PRAGMA query_only = OFF");
  EXPECT_EQ(LastMessage(), kMsgWallSaveFailed);
  EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionError);
  EXPECT_EQ(d->Number(), 1);
  EXPECT_EQ(Field(*d, 1004), "changed");
  EXPECT_FALSE(d->Saved());
  EXPECT_EQ(Stored(1), walltest::WindowWall());
  d->OnLoadPrevious();
  EXPECT_EQ(LastMessage(), kMsgWallNoPrevious);
}

TEST_F(WallRegisterDialogTest, FloorFieldNameHeightAndRange) {
  CSingleWallRecord all = walltest::WindowWall(5, -1);
  ASSERT_TRUE(SaveSingleWall(fx.ProjectFolder(), 5, &all));
  auto d = Open(5);
  EXPECT_EQ(Field(*d, 1005), "各階共通");
  // It cannot be saved with floor -1: the range message, nothing written.
  ui.QueueAnswer(rbui::Answer::Yes);
  d->OnOK();
  EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionInputError);
  EXPECT_EQ(d->Number(), 5);
  d->OnNext();
  d->OnPrev();
  EXPECT_EQ(Field(*d, 1005), "不明");

  auto e = Open(7);
  Type(*e, 1003, "51");
  e->OnFloorKillFocus();
  EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionInputError);
  EXPECT_EQ(Field(*e, 1005), "不明");
  EXPECT_EQ(e->Registration().Floor, 1);
  // A storey height of 0 takes the floor's level; a positive one is kept.
  Type(*e, 1003, "3");
  e->OnFloorKillFocus();
  EXPECT_EQ(Field(*e, 1005), app.m_FloorNames[3]);
  EXPECT_EQ(Field(*e, 1018), std::to_string(app.m_Floors.FloorLevel[3]));
  EXPECT_EQ(e->MarkCombo()->count(), 1);  // "W18" of every floor
  Type(*e, 1018, "2500");
  Type(*e, 1003, "2");
  e->OnFloorKillFocus();
  EXPECT_EQ(Field(*e, 1018), "2500");
}

TEST_F(WallRegisterDialogTest, MarkAndMemberChecks) {
  Project()->Exec("INSERT INTO [PartWall] ([RcdNo], [Mark], [FloorIndex], [Thickness]) "
                  "VALUES (7, ?, 5, 180)", {std::string("W'9")});
  dbtest::FillEveryTableAsWritten(*Project());
  Project()->Exec("INSERT INTO [PartGirder] ([RcdNo], [Mark], [Floor], [SizeY0]) "
                  "VALUES (1, 'GS1', 3, 700)");
  dbtest::FillEveryTableAsWritten(*Project());
  Project()->Exec("INSERT INTO [PartSlab] ([RcdNo], [Mark], [Floor], [Thickness]) "
                  "VALUES (1, 'GS1', '2F', 200)");
  dbtest::FillEveryTableAsWritten(*Project());
  auto d = Open(6);
  Type(*d, 1003, "2");
  const struct {
    const char* mark;
    bool found;
  } marks[] = {{"", false}, {"W9", false}, {"W'9", true}, {"W18", true}};
  for (const auto& m : marks) {
    ui.messages.clear();
    Type(*d, 1007, m.mark);
    d->OnMarkKillFocus();
    EXPECT_EQ(d->SectionFound(), m.found) << m.mark;
    if (m.found) {
      EXPECT_TRUE(ui.messages.empty()) << m.mark;
      EXPECT_EQ(Field(*d, 1007), m.mark);
      EXPECT_EQ(d->Section().Mark, m.mark);
    } else {
      EXPECT_EQ(LastMessage(), kMsgWallNoSection) << m.mark;
      EXPECT_EQ(Field(*d, 1007), "");
      EXPECT_EQ(d->Registration().Mark, "");
    }
  }
  // The upper member is looked up on floor 3, the lower on floor 2.
  const struct {
    int markId, thicknessId;
    const char* text;
    const char* thickness;
  } members[] = {{1016, 1019, "300", "300"}, {1016, 1019, "GS1", "700"},
                 {1020, 1033, "GS1", "200"}, {1020, 1033, "B99", "0"}};
  for (const auto& m : members) {
    Type(*d, m.markId, m.text);
    if (m.markId == 1016)
      d->OnUpperMarkKillFocus();
    else
      d->OnLowerMarkKillFocus();
    EXPECT_EQ(Field(*d, m.thicknessId), m.thickness) << m.text;
  }
  EXPECT_EQ(d->Registration().UpperThickness, 700);
  EXPECT_EQ(d->Registration().LowerThickness, 0);
}

using dbtest::CTableFault;
using dbtest::ETableFault;

using dbtest::kTableFaults;
using dbtest::CTableFaultCase;

// The marks offered for a floor are only suggestions: marks that cannot be read are told once,
// naming the table, the file and why, the list stays empty and the wall is still registered. A
// project without wall sections offers none and says nothing.
TEST_F(WallRegisterDialogTest, MarkSuggestionsThatCannotBeReadAreToldOnceAndTheEntryGoesOn) {
  const dbtest::CMadeDatabases kept({fx.ProjectDb()});
  for (const CTableFaultCase& c : kTableFaults) {
    SCOPED_TRACE(c.name);
    auto d = OpenAfresh(kept);
    CTableFault spoiled(c.fault, fx.ProjectDb(), "[PartWall]", "[Thickness]");
    for (const char* floor : {"3", "2"}) {
      Type(*d, 1003, floor);
      d->OnFloorKillFocus();
    }
    spoiled.Release();
    EXPECT_EQ(d->MarkCombo()->count(), 0);
    if (c.fault == ETableFault::NoRow) {
      EXPECT_TRUE(ui.messages.empty()) << LastMessage();
    } else {
      ASSERT_EQ(ui.messages.size(), 1u);  // once, for both floors
      const std::string& told = ui.messages[0].text;
      EXPECT_EQ(told.rfind(dbtest::UnreadableHead(kWallMarkSuggestions, fx.ProjectDb()),
                           0),
                0u)
          << told;
      EXPECT_NE(told.find("[PartWall]"), std::string::npos) << told;
      EXPECT_NE(told.find(c.says), std::string::npos) << told;
    }
    Type(*d, 1004, "typed without suggestions");
    ui.QueueAnswer(rbui::Answer::Yes);
    d->OnOK();
    EXPECT_TRUE(d->Saved()) << LastMessage();
    EXPECT_EQ(Stored(1).GroupInfo, "typed without suggestions");
  }
}

// A mark whose sections cannot be read is told as that, not as a mark without a section, both
// when the mark is left and at 計算, which then lists nothing. Another program's lock stops every
// read of the file: 計算, which reads its settings again first, tells that read.
TEST_F(WallRegisterDialogTest, SectionsThatCannotBeReadAreNotToldAsAMissingSection) {
  const dbtest::CMadeDatabases kept({fx.ProjectDb()});
  for (const CTableFaultCase& c : kTableFaults) {
    SCOPED_TRACE(c.name);
    auto d = OpenAfresh(kept);
    CTableFault spoiled(c.fault, fx.ProjectDb(), "[PartWall]", "[Thickness]");
    const int modalsBefore = modals;
    Type(*d, 1007, "W18");
    d->OnMarkKillFocus();
    Type(*d, 1007, "W18");
    d->OnCalc();
    spoiled.Release();
    EXPECT_FALSE(d->SectionFound());
    EXPECT_EQ(modals, modalsBefore);  // no check list
    ASSERT_EQ(ui.messages.size(), 2u);  // the mark left, then 計算
    for (const auto& message : ui.messages) {
      if (c.fault == ETableFault::NoRow) {
        EXPECT_TRUE(message.text == kMsgWallNoSection || message.text == kMsgWallCalcNoSection)
            << message.text;
        continue;
      }
      const bool settingsFirst = c.fault == ETableFault::Lock && &message == &ui.messages.back();
      EXPECT_EQ(message.text.rfind(dbtest::UnreadableHead(
                                       settingsFirst ? kSettingGeneralSpec : kWallSectionName,
                                       fx.ProjectDb()),
                                   0),
                0u)
          << message.text;
      EXPECT_NE(message.text.find(c.says), std::string::npos) << message.text;
    }
  }
}

// The upper member's thickness comes from its girder or slab and is registered with the wall:
// one that cannot be read is told, and 登録 and 計算 tell it again and store nothing until the
// member is looked up again and read. A mark without a girder gives 0 and says nothing.
TEST_F(WallRegisterDialogTest, AThicknessThatCannotBeReadIsToldAndNeverRegistered) {
  Project()->Exec("INSERT INTO [PartGirder] ([RcdNo], [Mark], [Floor], [SizeY0]) "
                  "VALUES (1, 'GS1', -1, 700)");
  dbtest::FillEveryTableAsWritten(*Project());
  const dbtest::CMadeDatabases kept({fx.ProjectDb()});
  for (const CTableFaultCase& c : kTableFaults) {
    SCOPED_TRACE(c.name);
    auto d = OpenAfresh(kept);
    const CSingleWallRecord before = Stored(1);
    CTableFault spoiled(c.fault, fx.ProjectDb(), "[PartGirder]", "[SizeY0]");
    Type(*d, 1016, "GS1");
    d->OnUpperMarkKillFocus();
    spoiled.Release();
    EXPECT_EQ(Field(*d, 1019), "0");
    if (c.fault == ETableFault::NoRow) {
      EXPECT_TRUE(ui.messages.empty()) << LastMessage();
      ui.QueueAnswer(rbui::Answer::Yes);
      d->OnOK();
      EXPECT_TRUE(d->Saved()) << LastMessage();
      continue;
    }
    ASSERT_EQ(ui.messages.size(), 1u);
    const std::string told = ui.messages[0].text;
    const std::string what = std::string(kUpperThicknessName) + "（[PartGirder]）";
    EXPECT_EQ(told.rfind(dbtest::UnreadableHead(what.c_str(), fx.ProjectDb()),
                         0),
              0u)
        << told;
    EXPECT_NE(told.find("[PartGirder]"), std::string::npos) << told;
    EXPECT_NE(told.find(c.says), std::string::npos) << told;
    const int modalsBefore = modals;
    d->OnCalc();
    d->OnOK();
    EXPECT_EQ(modals, modalsBefore);  // no check list opened
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[1].text, told);
    EXPECT_EQ(ui.messages[2].text, told);
    EXPECT_FALSE(d->Saved());
    EXPECT_EQ(Stored(1), before);
    // Typed as a number, the thickness is read: 登録 goes on.
    Type(*d, 1016, "300");
    d->OnUpperMarkKillFocus();
    ui.QueueAnswer(rbui::Answer::Yes);
    d->OnOK();
    EXPECT_TRUE(d->Saved()) << LastMessage();
    EXPECT_EQ(Stored(1).UpperThickness, 300);
  }
}

TEST_F(WallRegisterDialogTest, OpeningListAtMostTwentyAndStoredOnlyBy登録) {
  auto d = Open(1);
  // Edit and delete without a selection.
  d->Openings()->clearSelection();
  d->OnEditOpening();
  EXPECT_EQ(LastMessage(), kMsgWallNoSelection);
  d->OnDeleteOpening();
  EXPECT_EQ(LastMessage(), kMsgWallNoSelection);

  // A new opening confirmed empty: empty cells, mode 0, stored as zeros; "12a" as 12.
  answerOpening = CWallOpeningRow{"", "", "", "", "0"};
  d->OnNewOpening();
  EXPECT_EQ(openingShown, (CWallOpeningRow{"", "", "", "", "0"}));
  ASSERT_EQ(Rows(*d), 2);
  EXPECT_EQ(d->Openings()->item(1, 0)->text().toStdString(), "");
  EXPECT_EQ(d->Openings()->item(1, 4)->text().toStdString(), "0");
  answerOpening = CWallOpeningRow{"12a", "300", "x", "100", "1"};
  d->OnNewOpening();
  // Editing the selected row shows its cells.
  d->Openings()->selectRow(0);
  answerOpening = CWallOpeningRow{"1000", "800", "500", "600", "1"};
  d->OnEditOpening();
  EXPECT_EQ(openingShown, (CWallOpeningRow{"1200", "900", "1400", "900", "0"}));
  ui.QueueAnswer(rbui::Answer::Yes);
  d->OnOK();
  const CSingleWallRecord r = Stored(1);
  ASSERT_EQ(r.OpenCount, 3);
  EXPECT_EQ(r.Openings[0], (CWallOpeningEntry{1000, 800, 500, 600, 1}));
  EXPECT_EQ(r.Openings[1], CWallOpeningEntry{});
  EXPECT_EQ(r.Openings[2], (CWallOpeningEntry{12, 300, 0, 100, 1}));

  // Deleting an opening and leaving with 中断 leaves the database as it was.
  auto e = Open(1);
  e->Openings()->selectRow(1);
  ui.QueueAnswer(rbui::Answer::Yes);
  e->OnDeleteOpening();
  EXPECT_EQ(LastMessage(), kMsgWallDeleteOpening);
  EXPECT_EQ(Rows(*e), 2);
  EXPECT_EQ(e->Registration().OpenCount, 2);
  ui.QueueAnswer(rbui::Answer::Yes);
  e->reject();
  EXPECT_EQ(Stored(1), r);

  // A stored count of 25 shows 20 rows and is saved back as 20; a 21st is refused.
  Project()->Exec("UPDATE [SingleWall] SET [OpenCount] = 25 WHERE [RcdNo] = 2");
  CWallOpeningEntry many[25];
  for (int i = 0; i < 25; ++i) many[i] = {100 + i, 100, 0, 0, 0};
  CCtrlDBWallOpening openings;
  openings.m_strFolder = fx.ProjectFolder();
  ASSERT_TRUE(openings.AppendByRcdNo(2, many, 25));
  auto f = Open(2);
  EXPECT_EQ(Rows(*f), 20);
  const int asked = modals;
  f->OnNewOpening();
  EXPECT_EQ(LastMessage(), "開口が 20 件数を超えるため新規に登録できません！");
  EXPECT_EQ(modals, asked);
  EXPECT_EQ(Rows(*f), 20);
  ui.QueueAnswer(rbui::Answer::Yes);
  f->OnOK();
  EXPECT_EQ(Stored(2).OpenCount, 20);
  EXPECT_EQ(Stored(2).Openings[19].Width, 119);
}

TEST_F(WallRegisterDialogTest, EndDetailsTakeTheMaterialByPosition) {
  auto d = Open(3);
  // "仕様準拠" is shown for -1; the first grade is stored as 0.
  answerDetail = [](CDlgWallDetail& detail) {
    detail.Materials()->setCurrentIndex(1);
    detail.Edit(1040)->setText("250");
    detail.Edit(1041)->setText("3");
    detail.Edit(1042)->setText("13");
    detail.Edit(1043)->setText("150");
  };
  d->OnLeftDetail();
  EXPECT_EQ(detailShown, 0);
  EXPECT_EQ(d->Registration().Detail[0], (CWallDetailEntry{250, 0, 13, 3, 150}));
  answerDetail = [](CDlgWallDetail& detail) { detail.Materials()->setCurrentIndex(0); };
  d->OnRightDetail();
  EXPECT_EQ(d->Registration().Detail[1].MatrialIndex, -1);
  // Cancelled: unchanged.
  answerDetail = nullptr;
  d->OnLeftDetail();
  EXPECT_EQ(detailShown, 1);
  EXPECT_EQ(d->Registration().Detail[0].MatrialIndex, 0);
  // A refused number keeps the dialog open.
  answerDetail = [](CDlgWallDetail& detail) { detail.Edit(1041)->setText("x"); };
  d->OnLeftDetail();
  EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionInputError);
  EXPECT_EQ(d->Registration().Detail[0].Piece, 3);
}

int Green(const CPlanPicture& p);

// Values out of their plausible ranges are refused where they are entered: the field left,
// named by its label with its range, gets the focus back; 登録 refuses the wall as stored; 描画確認
// and 計算 refuse a section the wall engine cannot use, and nothing reaches the check list.
TEST_F(WallRegisterDialogTest, ValuesOutOfRangeAreRefusedWhereTheyAreEntered) {
  auto d = Open(1);
  Show(*d);
  const struct {
    int id;
    const char* text;
    const char* message;
  } fields[] = {
      {1018, "-3000", "階高 -3000: 高さ・長さは 1～100,000 mm の範囲で入力してください"},
      {1018, "0", "階高 0: 高さ・長さは 1～100,000 mm の範囲で入力してください"},
      {1029, "0", "スパン 0: 高さ・長さは 1～100,000 mm の範囲で入力してください"},
      {1008, "10000", "倍数 10000: 個数は 1～9,999 の範囲で入力してください"},
      {1017, "200000", "上部構造のレベル 200000: 位置は -100,000～100,000 mm の範囲で入力してください"},
      {1026, "-100001", "下部構造のレベル -100001: 位置は -100,000～100,000 mm の範囲で入力してください"},
      {1016, "30000", "上部構造の厚さ 30000: 断面寸法は 1～20,000 mm の範囲で入力してください"},
      {1020, "20001", "下部構造の厚さ 20001: 断面寸法は 1～20,000 mm の範囲で入力してください"},
  };
  for (const auto& f : fields) {
    SCOPED_TRACE(f.text);
    const std::string before = Field(*d, f.id);
    ui.messages.clear();
    Type(*d, f.id, f.text);
    if (f.id == 1016)
      d->OnUpperMarkKillFocus();
    else if (f.id == 1020)
      d->OnLowerMarkKillFocus();
    else
      d->OnValueKillFocus(f.id);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(LastMessage(), f.message);
    EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionInputError);
    EXPECT_EQ(d->focusWidget(), d->Control(f.id));
    // 登録 refuses the wall as it stands: nothing is saved.
    d->OnOK();
    EXPECT_EQ(LastMessage(), f.message);
    EXPECT_EQ(d->Number(), 1);
    EXPECT_EQ(Stored(1), walltest::WindowWall());
    Type(*d, f.id, before.c_str());
    if (f.id == 1016 || f.id == 1020) {
      (f.id == 1016 ? d->OnUpperMarkKillFocus() : d->OnLowerMarkKillFocus());
    } else {
      d->OnValueKillFocus(f.id);
    }
  }
  ui.messages.clear();

  // Two refused fields do not hand the focus to each other: leaving one refuses it once.
  Type(*d, 1018, "-1");
  Type(*d, 1029, "0");
  d->Edit(1018)->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  d->Edit(1029)->setFocus(Qt::TabFocusReason);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(LastMessage().rfind("階高 -1:", 0), 0u);
  EXPECT_EQ(d->focusWidget(), d->Control(1018));
  Type(*d, 1018, "3000");
  Type(*d, 1029, "4000");
  d->hide();
}

TEST_F(WallRegisterDialogTest, StoredValuesOutOfRangeAreRefusedBy登録AndTheCalculation) {
  const struct {
    const char* name;
    const char* sql;
    const char* message;  // its start
    int focus;
  } cases[] = {
      {"opening larger than the wall", "UPDATE [SingleWallOpening] SET [Width] = 10000",
       "開口1 水平位置＋開口1 開口幅 11400: 0～4,000 の範囲で入力してください", 1021},
      {"end bars -3", "UPDATE [SingleWall] SET [Detail0Piece] = -3",
       "左定着基準の詳細設定 本数 -3: 本数は 0～999", 1028},
      {"anchorage kind 9", "UPDATE [SingleWall] SET [UpperEstTypeIndex] = 9",
       "上部定着基準 -1: 0～4", 1009},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CSingleWallRecord w = walltest::WindowWall();
    ASSERT_TRUE(SaveSingleWall(fx.ProjectFolder(), 1, &w));
    Project()->Exec(std::string(c.sql) + " WHERE [RcdNo] = 1");
    const CSingleWallRecord stored = Stored(1);
    auto d = Open(1);
    Show(*d);
    modals = 0;
    for (auto run : {&CDlgWallRegister::OnOK, &CDlgWallRegister::OnCalc}) {
      ui.messages.clear();
      ((*d).*run)();
      ASSERT_FALSE(ui.messages.empty());
      EXPECT_EQ(ui.messages.front().text.rfind(c.message, 0), 0u) << ui.messages.front().text;
      EXPECT_EQ(d->focusWidget(), d->Control(c.focus));
    }
    EXPECT_EQ(modals, 0);
    EXPECT_EQ(d->Number(), 1);
    EXPECT_EQ(Stored(1), stored);
    d->hide();
  }

  // A section the engine cannot use: 描画確認 and 計算 name its field by the section editor's
  // label; nothing is listed.
  CSingleWallRecord w = walltest::WindowWall();
  ASSERT_TRUE(SaveSingleWall(fx.ProjectFolder(), 1, &w));
  const struct {
    const char* set;
    const char* message;  // its start
  } sections[] = {
      {"[VerHorType00Pitch] = 1", "縦筋 外 ピッチ 1: ピッチは鉄筋の径 13 mm 以上"},
      {"[VerHorType00Size0] = 0, [VerHorType00Size1] = 0, [VerHorType00Pitch] = 1",
       "縦筋 外 ピッチ 1: 4,000 mm を 1 mm ピッチで配筋すると"},
      {"[VerHorType00Size0] = -3", "縦筋 外 径 -3: 断面寸法は"},
      {"[RestFPitchH] = 1", "開口部(かぶせ) 横 ピッチ 1: ピッチは鉄筋の径 10 mm 以上"},
  };
  for (const auto& c : sections) {
    SCOPED_TRACE(c.set);
    CCtrlDBPartWall rs;
    rs.m_strFolder = fx.ProjectFolder();
    CPartWallRecord section = walltest::W18Section();
    ASSERT_TRUE(SaveRecord(rs, 1, &section));
    Project()->Exec(std::string("UPDATE [PartWall] SET ") + c.set);
    auto d = Open(1);
    modals = 0;
    answerMode = CWallDrawFlags{true, true, true, true, true};
    d->OnDrawCheck();
    EXPECT_EQ(LastMessage().rfind(c.message, 0), 0u) << LastMessage();
    EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionError);
    EXPECT_EQ(d->DrawFlags(), CWallDrawFlags{});
    EXPECT_EQ(Green(d->Picture(0, 0, 400, 400)), 0);
    ui.messages.clear();
    d->OnCalc();
    EXPECT_EQ(LastMessage().rfind(c.message, 0), 0u) << LastMessage();
    EXPECT_EQ(modals, 1);  // the drawing mode only: no check list
    EXPECT_TRUE(app.m_FabLines.empty());
  }
}

// With a wall settings table without a row, 計算 tells so, as the slab program's does, and
// calculates nothing from zeros.
TEST_F(WallRegisterDialogTest, CalculationWithoutTheWallSettingsTellsSo) {
  Project()->Exec("DELETE FROM [MethodWall]");
  app.LoadMastersAndSettings();
  app.m_EmptySettings = FindEmptySettings(fx.ProjectFolder(), app.NeededSettings());
  ASSERT_FALSE(app.m_EmptySettings.empty());
  auto d = Open(1);
  d->OnCalc();
  EXPECT_EQ(LastMessage(), EmptySettingsMessage(app.m_EmptySettings));
  EXPECT_EQ(modals, 0);
  EXPECT_TRUE(app.m_FabLines.empty());
}

// The opening editor and the detail dialog refuse at their 登録, naming their own field, and
// ask nothing further.
TEST_F(WallRegisterDialogTest, TheOpeningAndDetailDialogsRefuseValuesOutOfRange) {
  const struct {
    CWallOpeningRow row;
    const char* message;
    int focus;
  } openings[] = {
      {{"-100", "900", "0", "0", "0"}, "開口幅 -100: 寸法は 0～100,000 mm", 1033},
      {{"1200", "900", "3000", "0", "0"}, "水平＋開口幅 4200: 0～4,000 の範囲で入力してください",
       1035},
      {{"1200", "900", "0", "1600", "0"}, "垂直＋開口高さ 2500: 0～2,400", 1036},
      {{"1200", "999999", "0", "0", "1"}, "開口高さ 999999", 1018},
  };
  for (const auto& o : openings) {
    SCOPED_TRACE(o.message);
    CDlgWallOpening editor;
    editor.SetWall(4000, 2400);
    editor.SetValues(o.row);
    Show(editor);
    ui.messages.clear();
    editor.OnOK();
    ASSERT_EQ(ui.messages.size(), 1u);  // not asked "登録しますか？"
    EXPECT_EQ(LastMessage().rfind(o.message, 0), 0u) << LastMessage();
    EXPECT_EQ(editor.focusWidget(), editor.Edit(o.focus));
    EXPECT_TRUE(editor.isVisible());
    editor.hide();
  }
  // In the registration: a refused opening adds no row.
  auto d = Open(1);
  answerOpening = CWallOpeningRow{"5000", "900", "0", "0", "0"};
  d->OnNewOpening();
  EXPECT_EQ(Rows(*d), 1);

  for (const char* piece : {"-3", "2147483647", "1000"}) {
    answerDetail = [piece](CDlgWallDetail& detail) { detail.Edit(1041)->setText(piece); };
    d->OnLeftDetail();
    EXPECT_EQ(LastMessage(), std::string("本数 ") + piece + ": 本数は 0～999 の範囲で入力してください");
    EXPECT_EQ(d->Registration().Detail[0], walltest::WindowWall().Detail[0]);
  }
  answerDetail = [](CDlgWallDetail& detail) { detail.Edit(1043)->setText("-200"); };
  d->OnRightDetail();
  EXPECT_EQ(LastMessage().rfind("ピッチ -200: ピッチは 0～20,000 mm", 0), 0u);

  // The pairs of end bars stand a pitch apart: a pitch below their diameter cannot be laid.
  for (const char* pitch : {"15", "0"}) {
    answerDetail = [pitch](CDlgWallDetail& detail) {
      detail.Edit(1042)->setText("16");
      detail.Edit(1041)->setText("4");
      detail.Edit(1043)->setText(pitch);
    };
    d->OnRightDetail();
    EXPECT_EQ(LastMessage(),
              std::string("ピッチ ") + pitch + ": ピッチは鉄筋の径 16 mm 以上で入力してください");
    EXPECT_EQ(d->Registration().Detail[1], walltest::WindowWall().Detail[1]);
  }
}

int Green(const CPlanPicture& p) {
  return static_cast<int>(std::count_if(p.Items.begin(), p.Items.end(),
                                        [](const CPlanPrimitive& i) { return i.Pen == kWallBarPen; }));
}

TEST_F(WallRegisterDialogTest, DrawCheckDrawsTheChosenLayers) {
  auto d = Open(2);  // W'9: no section
  answerMode = CWallDrawFlags{false, true, false, false, false};
  d->OnDrawCheck();
  EXPECT_EQ(modeShown, CWallDrawFlags{});
  EXPECT_EQ(LastMessage(), kMsgWallCalcNoSection);
  EXPECT_EQ(d->DrawFlags(), CWallDrawFlags{});

  d->OnPrev();  // 1: W18 with a window
  answerMode.reset();
  d->OnDrawCheck();  // cancelled: nothing
  EXPECT_EQ(Green(d->Picture(0, 0, 400, 400)), 0);
  answerMode = CWallDrawFlags{false, true, false, false, false};  // 縦筋外
  d->OnDrawCheck();
  EXPECT_EQ(d->DrawFlags(), *answerMode);
  const CPlanPicture p = d->Picture(0, 0, 400, 400);
  EXPECT_EQ(p.Items[1].Pen, kWallBodyPen);
  EXPECT_EQ(Green(p), d->Calc().m_Tables->MainCount[0] + d->Calc().m_Tables->TopCount[0]);
  EXPECT_GT(Green(p), 0);
  EXPECT_TRUE(app.m_FabLines.empty());
  // The next drawing check starts from the flags taken over.
  answerMode.reset();
  d->OnDrawCheck();
  EXPECT_EQ(modeShown, (CWallDrawFlags{false, true, false, false, false}));
  // A move empties the work area.
  d->OnNext();
  d->OnPrev();
  EXPECT_EQ(Green(d->Picture(0, 0, 400, 400)), 0);
}

TEST_F(WallRegisterDialogTest, CalculationListsTheBatchLinesAndOnlySaveWritesThem) {
  auto d = Open(2);
  d->OnCalc();
  EXPECT_EQ(LastMessage(), kMsgWallCalcNoSection);
  EXPECT_EQ(modals, 0);

  d->OnPrev();
  d->OnCalc();
  EXPECT_EQ(modals, 1);
  ASSERT_FALSE(listed.empty());
  auto saved = [&] {
    CProcDataArray lines;
    CCtrlDBProcData rs;
    rs.m_strFolder = fx.ProjectFolder();
    rs.m_strSort = "[RcdNo]";
    rs.ScanRows([&] {
      CProcDataRecord l;
      GetProcDataRow(rs, l);
      lines.push_back(l);
    });
    return lines;
  };
  EXPECT_TRUE(saved().empty());  // closed without 保存

  saveList = true;
  d->OnCalc();
  const CProcDataArray mine = saved();
  EXPECT_EQ(mine.size(), listed.size());
  // The batch over the same wall writes the same lines in their place.
  RunWallBatch(app, CWallBatchRange{true, 1, 1}, true);
  const CProcDataArray all = saved();
  ASSERT_EQ(all.size(), mine.size());
  for (size_t i = 0; i < mine.size(); ++i) {
    CProcDataRecord a = mine[i], b = all[i];
    a.RcdNo = b.RcdNo = 0;
    EXPECT_EQ(a, b) << i;
  }
}

TEST_F(WallRegisterDialogTest, KeysAndKeypadLetters) {
  auto d = Open(1);
  Show(*d);
  d->Edit(1003)->setFocus(Qt::TabFocusReason);
  clock.Advance(200);
  QTest::keyClick(d->Edit(1003), Qt::Key_F6);
  EXPECT_EQ(d->Number(), 2);
  QTest::keyClick(d->focusWidget(), Qt::Key_F5);  // within 150 ms: not acted on
  EXPECT_EQ(d->Number(), 2);
  clock.Advance(200);
  QTest::keyClick(d->focusWidget(), Qt::Key_F5);
  EXPECT_EQ(d->Number(), 1);

  d->MarkCombo()->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(d->MarkKind(), kWallMarkKind);
  d->MarkCombo()->setEditText("");
  QWidget* target = d->focusWidget();
  QTest::keyClick(target, Qt::Key_Slash, Qt::KeypadModifier);
  QTest::keyClick(target, Qt::Key_1);
  QTest::keyClick(target, Qt::Key_Minus, Qt::KeypadModifier);
  EXPECT_EQ(Field(*d, 1007), "W1K");
  d->Edit(1016)->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(d->MarkKind(), kMemberMarkKind);
  d->Edit(1016)->clear();
  QTest::keyClick(d->Edit(1016), Qt::Key_Minus, Qt::KeypadModifier);
  QTest::keyClick(d->Edit(1016), Qt::Key_Slash, Qt::KeypadModifier);
  EXPECT_EQ(Field(*d, 1016), "BG");
  d->hide();
}

TEST_F(WallRegisterDialogTest, TheSmallDialogsAskAndGuard) {
  // The opening editor: No keeps it open with its entries; Ctrl+Shift+F4 asks to close.
  CDlgWallOpening opening;
  Show(opening);
  opening.Edit(1033)->setText("700");
  ui.QueueAnswer(rbui::Answer::No);
  opening.OnOK();
  EXPECT_TRUE(opening.isVisible());
  EXPECT_EQ(opening.Edit(1033)->text().toStdString(), "700");
  ui.QueueAnswer(rbui::Answer::No);
  QTest::keyClick(opening.focusWidget() ? opening.focusWidget() : &opening, Qt::Key_F4,
                  Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(LastMessage(), kMsgWallCancelAsk);
  EXPECT_TRUE(opening.isVisible());
  ui.QueueAnswer(rbui::Answer::Yes);
  opening.reject();
  EXPECT_FALSE(opening.isVisible());

  // The detail dialog: F12 within 150 ms of an accepted Enter does not confirm it.
  CDlgWallDetail detail(app);
  EXPECT_EQ(detail.Materials()->currentIndex(), -1);
  EXPECT_EQ(detail.Materials()->itemText(0).toStdString(), "仕様準拠");
  detail.SetKeyClock(clock.Fn());
  Show(detail);
  detail.Edit(1040)->setFocus();
  clock.Advance(200);
  QTest::keyClick(detail.Edit(1040), Qt::Key_Return);
  QTest::keyClick(detail.focusWidget(), Qt::Key_F12);
  EXPECT_TRUE(detail.isVisible());
  clock.Advance(200);
  QTest::keyClick(detail.focusWidget(), Qt::Key_F12);
  EXPECT_FALSE(detail.isVisible());
  EXPECT_EQ(detail.result(), QDialog::Accepted);

  // The drawing mode starts with every layer off.
  CDlgWallDrawMode mode;
  for (int id = 1032; id <= 1036; ++id) EXPECT_FALSE(mode.Box(id)->isChecked()) << id;
  EXPECT_EQ(mode.Flags(), CWallDrawFlags{});
}

// The dialog with its wall, window and bars, kept in build/screenshots for a look by eye.
TEST_F(WallRegisterDialogTest, Screenshot) {
  auto d = Open(1);
  answerMode = CWallDrawFlags{true, true, true, true, true};
  d->OnDrawCheck();
  d->show();
  d->adjustSize();
  QApplication::processEvents();
  QImage image = d->grab().toImage();
  ASSERT_FALSE(image.isNull());
  QWidget* view = d->Control(1032);
  const QRect area(view->mapTo(d.get(), QPoint(0, 0)), view->size());
  int blue = 0, green = 0, darkRed = 0;
  for (int y = area.top(); y < area.bottom(); ++y)
    for (int x = area.left(); x < area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      blue += c.red() == 0 && c.green() == 0 && c.blue() == 255;
      green += c.red() == 0 && c.green() == 128 && c.blue() == 0;
      darkRed += c.red() == 128 && c.green() == 0 && c.blue() == 0;
    }
  EXPECT_GT(blue, 50);
  EXPECT_GT(green, 100);
  EXPECT_GT(darkRed, 20);
  QDir().mkpath(RB_SCREENSHOT_DIR);
  EXPECT_TRUE(image.save(QStringLiteral(RB_SCREENSHOT_DIR "/wallregister.png")));
  d->hide();
}

}  // namespace
