// The footing section's small dialogs on the offscreen platform, answered through their modal
// runners: the bar arrangement (used flag, refused diameter, leading-digit positions, the side
// button after OK and cancel), the skirt dialog (sides by shape, nothing kept on cancel), the
// anchorage of a new section, and the dimension check (rows by shape, the overlay cleared by an
// edit, what OK hands back, the refused outlines) with a screenshot of its figure.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/db/footingtables.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "common/ui/tests/qtapp.h"
#include "members/footing/footinglayouttable.h"
#include "sections/basedimcheck.h"
#include "sections/ui/dlgbaseanchor.h"
#include "sections/ui/dlgbasebararrangement.h"
#include "sections/ui/dlgbasedimcheck.h"
#include "sections/ui/dlgskirtbars.h"

namespace {

CPartBaseRecord NewSection(int typeIndex, std::int32_t a = 2400, std::int32_t b = 1200) {
  CCtrlDBPartBase rs;
  CPartBaseRecord r;
  rs.InitRecord(&r);
  r.Mark = "F1";
  r.TypeIndex = typeIndex;
  r.Size[0] = a;
  r.Size[1] = b;
  r.Size[2] = 1000;
  r.Size[3] = 600;
  r.Height = 800;
  CFootingOutline o;
  BuildFootingOutline(typeIndex, r.Size, &o);
  o.ToRecord(&r);
  return r;
}

class FootingSubDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override { rbuitest::App(); }

  // Runs every dialog through the answer for its kind, which fills it in and closes it (or
  // leaves it open); the result is the dialog's.
  BaseModalRunner Runner() {
    return [this](QDialog& dialog) {
      ++runs;
      if (auto* skirt = dynamic_cast<CDlgSkirtBars*>(&dialog); skirt && onSkirt)
        onSkirt(*skirt);
      else if (answer)
        answer(dialog);
      return dialog.result();
    };
  }
  static void Type(CDlgBaseSubDialog& d, int id, const char* text) {
    d.Edit(id)->setText(QString::fromUtf8(text));
  }
  static std::string Field(const CDlgBaseSubDialog& d, int id) {
    return d.Edit(id)->text().toStdString();
  }
  // Fills the first setting of a bar arrangement and confirms it with Yes.
  static void Confirm(QDialog& dialog, const char* size, const char* piece, const char* pitch) {
    auto& d = dynamic_cast<CDlgBaseBarArrangement&>(dialog);
    Type(d, 1001, size);
    Type(d, 2314, piece);
    Type(d, 2524, pitch);
    d.accept();
  }

  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};
  std::function<void(QDialog&)> answer;         // every dialog but the skirt dialog
  std::function<void(CDlgSkirtBars&)> onSkirt;  // the skirt dialog
  int runs = 0;
};

TEST_F(FootingSubDialogsTest, BarArrangementShowsTheEntryAndSetsTheUsedFlag) {
  CPartBaseDetailEntry entry;
  entry.StartPos0 = 100;
  entry.Pitch1 = 150;
  std::string kind, side, range;
  answer = [&](QDialog& dialog) {
    auto& d = dynamic_cast<CDlgBaseBarArrangement&>(dialog);
    kind = Field(d, 2518);
    side = Field(d, 2519);
    range = Field(d, 2515) + "/" + Field(d, 2520);
    EXPECT_EQ(Field(d, 2516), "100");
    EXPECT_EQ(Field(d, 2502), "150");
    Confirm(dialog, "13", "0", "200");
  };
  // D13, count 0, pitch 200 in side b's first setting: in use.
  EXPECT_TRUE(EditBaseSideEntry(entry, 0, 1, Runner(), nullptr));
  EXPECT_EQ(kind, "ベース筋");
  EXPECT_EQ(side, "Ｂ部");
  EXPECT_EQ(range, "0/0");
  EXPECT_EQ(entry.Used, 1);
  EXPECT_EQ(entry.Size0, 13);
  EXPECT_EQ(entry.Pitch0, 200);
  EXPECT_EQ(entry.StartPos0, 100);
  EXPECT_EQ(ui.messages.back().text, kMsgBaseRegisterAsk);

  // The diameter cleared: no longer in use.
  answer = [](QDialog& dialog) { Confirm(dialog, "0", "0", "200"); };
  EXPECT_TRUE(EditBaseSideEntry(entry, 1, 1, Runner(), nullptr));
  EXPECT_EQ(entry.Used, 0);
  EXPECT_EQ(entry.Pitch0, 200);

  // No to the question keeps the dialog open; cancelling then hands nothing back.
  answer = [this](QDialog& dialog) {
    ui.QueueAnswer(rbui::Answer::No);
    Confirm(dialog, "16", "4", "0");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    ui.QueueAnswer(rbui::Answer::Yes);
    dialog.reject();
  };
  const CPartBaseDetailEntry before = entry;
  EXPECT_FALSE(EditBaseSideEntry(entry, 2, 0, Runner(), nullptr));
  EXPECT_EQ(entry, before);
  EXPECT_EQ(ui.messages.back().text, kMsgBaseCancelAsk);
}

TEST_F(FootingSubDialogsTest, BarArrangementRefusesOutOfRangeNumbersAndReadsPositions) {
  CPartBaseDetailEntry entry;
  struct Case {
    int id;
    const char* text;
  };
  // Diameters 0..99, counts and pitches 0..9999, whole numbers only.
  const Case refused[] = {{1001, "100"}, {1002, "-1"}, {2314, "10000"}, {2502, "abc"},
                          {2315, "1.5"}};
  for (const Case& c : refused) {
    answer = [&](QDialog& dialog) {
      auto& d = dynamic_cast<CDlgBaseBarArrangement&>(dialog);
      Type(d, c.id, c.text);
      const size_t shown = ui.messages.size();
      d.accept();
      ASSERT_EQ(ui.messages.size(), shown + 1) << c.id;
      EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionInputError) << c.id;
      EXPECT_EQ(dialog.result(), QDialog::Rejected) << c.id;
    };
    EditBaseSideEntry(entry, 0, 0, Runner(), nullptr);
    EXPECT_EQ(entry, CPartBaseDetailEntry{}) << c.id;
  }

  answer = [](QDialog& dialog) {
    auto& d = dynamic_cast<CDlgBaseBarArrangement&>(dialog);
    Type(d, 2516, "150abc");
    Type(d, 2517, "end");
    Type(d, 2521, "75");
    Confirm(dialog, "99", "999", "0");
  };
  EditBaseSideEntry(entry, 0, 0, Runner(), nullptr);
  EXPECT_EQ(entry.StartPos0, 150);
  EXPECT_EQ(entry.EndPos0, 0);
  EXPECT_EQ(entry.StartPos1, 75);
  EXPECT_EQ(entry.Size0, 99);
  EXPECT_EQ(entry.Piece0, 999);
}

// A side's bars that the editor's 登録 would refuse (a pitch below their diameter laying each bar
// through the next, a count or a position out of range) are refused by the bar dialog's own
// 登録, before its question, with the message the editor gives, the field named as the editor
// names it and given the focus; the dialog stays open with what was typed and hands nothing
// back. Bars spread by a count of two or more take no pitch, an unused setting none at all.
TEST_F(FootingSubDialogsTest, BarArrangementRefusesAtOkWhatTheEditorWouldRefuse) {
  struct Case {
    int group, side;
    std::vector<std::pair<int, const char*>> fields;
    int refused;           // the field given the focus; 0: accepted
    const char* message;   // as the editor's 登録 shows it
  };
  const Case cases[] = {
      {0, 1, {{1001, "13"}, {2314, "0"}, {2524, "5"}}, 2524,
       "ベース筋 Ｂ部 ＠ 5: ピッチは鉄筋の径 13 mm 以上で入力してください"},
      {3, 2, {{1002, "16"}, {2315, "1"}, {2502, "15"}}, 2502,
       "袴筋 Ｃ部直交 ＠(2) 15: ピッチは鉄筋の径 16 mm 以上で入力してください"},
      {1, 0, {{1001, "13"}, {2314, "1000"}, {2524, "0"}}, 2314,
       "ベース筋 Ａ部直交 本 1000: 本数は 0～999 の範囲で入力してください"},
      {2, 7, {{1001, "13"}, {2524, "200"}, {2516, "200000"}}, 2516,
       "袴筋 Ｈ部 開始位置 200000: 位置は -100,000～100,000 mm の範囲で入力してください"},
      {0, 0, {{1001, "13"}, {2524, "13"}}, 0, ""},
      {0, 0, {{1001, "13"}, {2314, "4"}, {2524, "5"}}, 0, ""},
      {0, 0, {{1001, "0"}, {2524, "5"}}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    CPartBaseDetailEntry entry;
    entry.Pitch0 = 300;
    const CPartBaseDetailEntry before = entry;
    answer = [&](QDialog& dialog) {
      auto& d = dynamic_cast<CDlgBaseBarArrangement&>(dialog);
      d.show();
      QApplication::processEvents();
      for (const auto& [id, text] : c.fields) Type(d, id, text);
      ui.messages.clear();
      if (c.refused == 0) ui.QueueAnswer(rbui::Answer::Yes);
      d.accept();
      if (c.refused == 0) {
        EXPECT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        return;
      }
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].text, c.message);
      EXPECT_EQ(ui.messages[0].caption, rbui::kCaptionError);
      EXPECT_EQ(dialog.result(), QDialog::Rejected);
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(d.focusWidget(), d.Edit(c.refused));
      for (const auto& [id, text] : c.fields) EXPECT_EQ(Field(d, id), text) << id;
      ui.QueueAnswer(rbui::Answer::Yes);
      d.reject();
    };
    EXPECT_EQ(EditBaseSideEntry(entry, c.group, c.side, Runner(), nullptr), c.refused == 0);
    if (c.refused != 0) {
      EXPECT_EQ(entry, before);
    }
  }
}

TEST_F(FootingSubDialogsTest, SkirtSidesFollowTheShape) {
  const CPartBaseDetailEntry none[2][8] = {};
  struct Case {
    const char* name;
    int type, sides;
  };
  const Case cases[] = {{"三角形", 0, 3}, {"四角形", 1, 4}, {"五角形Ｂ", 3, 5},
                        {"六角形Ａ", 4, 6}, {"八角形", 6, 8}, {"円形", 7, 1}, {"布基礎", 8, 4}};
  for (const Case& c : cases) {
    CDlgSkirtBars d(c.type, none);
    for (int g = 2; g < 4; ++g)
      for (int s = 0; s < 8; ++s)
        EXPECT_EQ(d.SideButton(g, s)->isEnabled(), s < c.sides) << c.name << ' ' << g << s;
  }
}

TEST_F(FootingSubDialogsTest, ASideButtonShowsTheEntryAfterOkAndCancel) {
  CPartBaseDetailEntry entries[2][8] = {};
  entries[1][2].Used = 1;
  entries[1][2].Size0 = 10;
  entries[1][2].Pitch0 = 300;
  CDlgSkirtBars d(1, entries);
  d.SetModalRunner(Runner());
  EXPECT_TRUE(d.SideButton(3, 2)->isChecked());
  EXPECT_FALSE(d.SideButton(2, 1)->isChecked());

  // A click toggles the push-like button; OK with a setting leaves it pressed.
  std::string side;
  answer = [&](QDialog& dialog) {
    side = Field(dynamic_cast<CDlgBaseSubDialog&>(dialog), 2519);
    EXPECT_EQ(Field(dynamic_cast<CDlgBaseSubDialog&>(dialog), 2518), "袴筋");
    Confirm(dialog, "13", "0", "200");
  };
  d.SideButton(2, 1)->click();
  EXPECT_EQ(side, "Ｂ部");
  EXPECT_TRUE(d.SideButton(2, 1)->isChecked());
  EXPECT_EQ(d.Entries()[0][1].Used, 1);

  // Cancelled: the click's toggle is undone, pressed or not.
  answer = [](QDialog& dialog) { dialog.reject(); };
  d.SideButton(2, 1)->click();
  EXPECT_TRUE(d.SideButton(2, 1)->isChecked());
  d.SideButton(3, 0)->click();
  EXPECT_FALSE(d.SideButton(3, 0)->isChecked());

  // Confirmed without a diameter: released.
  answer = [&](QDialog& dialog) {
    side = Field(dynamic_cast<CDlgBaseSubDialog&>(dialog), 2519);
    Confirm(dialog, "0", "0", "300");
  };
  d.SideButton(3, 2)->click();
  EXPECT_EQ(side, "Ｃ部直交");
  EXPECT_FALSE(d.SideButton(3, 2)->isChecked());
  EXPECT_EQ(d.Entries()[1][2].Used, 0);
}

TEST_F(FootingSubDialogsTest, TheSkirtDialogHandsItsSidesBackOnlyOnOk) {
  CPartBaseRecord section = NewSection(0);
  section.Details[2][0].Used = 1;
  section.Details[2][0].Size0 = 10;
  section.Details[2][0].Piece0 = 3;
  const CPartBaseRecord before = section;
  // In the skirt dialog side c gets a setting and side a loses its own; then the skirt dialog
  // is cancelled, or confirmed.
  bool confirm = false;
  onSkirt = [&](CDlgSkirtBars& skirt) {
    EXPECT_FALSE(skirt.SideButton(2, 3)->isEnabled());  // a triangle has sides a..c
    answer = [](QDialog& bars) { Confirm(bars, "13", "0", "200"); };
    skirt.OnSideButton(2, 2);
    answer = [](QDialog& bars) { Confirm(bars, "0", "0", "0"); };
    skirt.OnSideButton(2, 0);
    EXPECT_TRUE(skirt.SideButton(2, 2)->isChecked());
    EXPECT_FALSE(skirt.SideButton(2, 0)->isChecked());
    if (confirm)
      skirt.accept();
    else
      skirt.reject();
  };
  EditSkirtBars(section, section.TypeIndex, Runner(), nullptr);
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(section, before);

  confirm = true;
  EditSkirtBars(section, section.TypeIndex, Runner(), nullptr);
  EXPECT_EQ(section.Details[2][2].Used, 1);
  EXPECT_EQ(section.Details[2][2].Pitch0, 200);
  EXPECT_EQ(section.Details[2][0].Used, 0);
  // Groups 0, 1 and 3 and everything else stay as they were.
  CPartBaseRecord rest = section;
  rest.Details[2][0] = before.Details[2][0];
  rest.Details[2][2] = before.Details[2][2];
  EXPECT_EQ(rest, before);
}

TEST_F(FootingSubDialogsTest, AnchorageOfANewSectionAndItsEdit) {
  CPartBaseRecord section = NewSection(1);
  std::string texts;
  answer = [&](QDialog& dialog) {
    auto& d = dynamic_cast<CDlgBaseAnchor&>(dialog);
    for (int id : {1006, 1007, 1009, 1010, 1012, 1013}) texts += Field(d, id) + ",";
    texts += d.Hook()->currentText().toStdString();
    Type(d, 1006, "25");
    Type(d, 1013, "-5");  // no range check
    d.Hook()->setCurrentIndex(3);
    d.accept();
  };
  EditBaseAnchor(section, Runner(), nullptr);
  EXPECT_EQ(texts, "20,0,40,0,15,0,無し");
  EXPECT_EQ(section.AnchStdType0, 25);
  EXPECT_EQ(section.SkirtEdgeLength1, -5);
  EXPECT_EQ(section.AnchTypeIndex, 3);
  EXPECT_EQ(section.AnchPartialType0, 40);

  // A refused number keeps the dialog open; cancelling hands nothing back.
  const CPartBaseRecord before = section;
  answer = [&](QDialog& dialog) {
    auto& d = dynamic_cast<CDlgBaseAnchor&>(dialog);
    Type(d, 1009, "x");
    d.accept();
    EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionInputError);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    Type(d, 1009, "50");
    d.reject();
  };
  EditBaseAnchor(section, Runner(), nullptr);
  EXPECT_EQ(section, before);
  // Unscripted, the dialog shows its own values.
  CDlgBaseAnchor fresh;
  EXPECT_EQ(Field(fresh, 1009), "20");
  EXPECT_EQ(fresh.Hook()->count(), 4);
  EXPECT_EQ(fresh.Hook()->itemText(1).toStdString(), " 90°");
}

// The anchorage dialog refuses at its own 登録, before its question, a factor or a length the
// editor's 登録 refuses, with the editor's message, the field named as the check names it and
// given the focus and what was typed kept; nothing is handed back until values in range are
// confirmed.
TEST_F(FootingSubDialogsTest, AnchorageRefusesAtOkWhatTheEditorWouldRefuse) {
  const struct {
    int field;
    const char* text;
    const char* message;  // "": taken
  } cases[] = {
      {1006, "-1", "定着 標準 倍数 -1: 寸法は 0～100,000 mm の範囲で入力してください"},
      {1007, "100001", "定着 標準 長さ 100001: 位置は -100,000～100,000 mm の範囲で入力してください"},
      {1009, "100001", "定着 部分 倍数 100001: 寸法は 0～100,000 mm の範囲で入力してください"},
      {1010, "-100001",
       "定着 部分 長さ -100001: 位置は -100,000～100,000 mm の範囲で入力してください"},
      {1012, "-15", "袴筋 端部 倍数 -15: 寸法は 0～100,000 mm の範囲で入力してください"},
      {1013, "200000", "袴筋 端部 長さ 200000: 位置は -100,000～100,000 mm の範囲で入力してください"},
      {1012, "100000", ""},
      {1013, "-100000", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    CPartBaseRecord section = NewSection(1);
    const CPartBaseRecord before = section;
    const bool taken = *c.message == '\0';
    answer = [&](QDialog& dialog) {
      auto& d = dynamic_cast<CDlgBaseAnchor&>(dialog);
      d.show();
      QApplication::processEvents();
      Type(d, c.field, c.text);
      ui.messages.clear();
      if (taken) ui.QueueAnswer(rbui::Answer::Yes);
      d.accept();
      if (taken) {
        EXPECT_EQ(ui.messages.size(), 1u);  // the question
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        return;
      }
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].text, c.message);
      EXPECT_EQ(ui.messages[0].caption, rbui::kCaptionError);
      EXPECT_EQ(dialog.result(), QDialog::Rejected);
      EXPECT_EQ(d.focusWidget(), d.Edit(c.field));
      EXPECT_EQ(Field(d, c.field), c.text);
      ui.QueueAnswer(rbui::Answer::Yes);
      d.reject();
    };
    EXPECT_EQ(EditBaseAnchor(section, Runner(), nullptr), taken);
    if (!taken) { EXPECT_EQ(section, before); }
  }
}

// The skirt dialog refuses at its own 登録 a side's setting the editor's 登録 refuses, also one
// stored so and never opened here, with the editor's message naming the side's field and that
// side's button given the focus; its settings stay as they were. Mended through the side's
// bar dialog, the skirt dialog hands them back.
TEST_F(FootingSubDialogsTest, TheSkirtDialogRefusesAtOkWhatTheEditorWouldRefuse) {
  struct Case {
    int group, side;
    CPartBaseDetailEntry entry;
    const char* message;  // "": taken
  };
  auto entry = [](std::int32_t size, std::int32_t piece, std::int32_t pitch) {
    CPartBaseDetailEntry e;
    e.Used = 1;
    e.Size0 = size, e.Piece0 = piece, e.Pitch0 = pitch;
    return e;
  };
  const Case cases[] = {
      {2, 1, entry(13, 0, 5), "袴筋 Ｂ部 ＠ 5: ピッチは鉄筋の径 13 mm 以上で入力してください"},
      {3, 3, entry(13, 1000, 0), "袴筋 Ｄ部直交 本 1000: 本数は 0～999 の範囲で入力してください"},
      {2, 0, entry(13, 4, 5), ""},  // spread by the count: no pitch
      {2, 0, entry(13, 0, 13), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    CPartBaseRecord section = NewSection(1);  // sides a..d
    section.Details[c.group][c.side] = c.entry;
    const CPartBaseRecord before = section;
    const bool taken = *c.message == '\0';
    onSkirt = [&](CDlgSkirtBars& skirt) {
      skirt.show();
      QApplication::processEvents();
      ui.messages.clear();
      if (taken) ui.QueueAnswer(rbui::Answer::Yes);
      skirt.accept();
      if (taken) {
        EXPECT_EQ(skirt.result(), QDialog::Accepted);
        return;
      }
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].text, c.message);
      EXPECT_EQ(ui.messages[0].caption, rbui::kCaptionError);
      EXPECT_EQ(skirt.result(), QDialog::Rejected);
      EXPECT_EQ(skirt.focusWidget(), skirt.SideButton(c.group, c.side));
      EXPECT_EQ(skirt.Entries()[c.group - 2][c.side], c.entry);
      EXPECT_TRUE(skirt.SideButton(c.group, c.side)->isChecked());
      // Mended in the side's bar dialog, the setting is taken.
      answer = [](QDialog& bars) { Confirm(bars, "13", "0", "200"); };
      skirt.SideButton(c.group, c.side)->click();
      ui.QueueAnswer(rbui::Answer::Yes);
      skirt.accept();
      EXPECT_EQ(skirt.result(), QDialog::Accepted);
    };
    EXPECT_TRUE(EditSkirtBars(section, section.TypeIndex, Runner(), nullptr));
    if (taken) {
      EXPECT_EQ(section, before);
    } else {
      EXPECT_EQ(section.Details[c.group][c.side].Pitch0, 200);
      EXPECT_EQ(section.Details[c.group][c.side].Piece0, 0);
    }
  }
}

TEST_F(FootingSubDialogsTest, SubDialogKeys) {
  CPartBaseDetailEntry entry;
  CDlgBaseBarArrangement d(entry, 0, 0);
  rbuitest::CFakeClock clock;
  d.SetKeyClock(clock.Fn());
  d.show();
  d.activateWindow();
  QApplication::processEvents();
  d.Edit(2516)->setFocus();
  QApplication::processEvents();
  // F1..F3 are swallowed, Enter moves on, a second Enter within 150 ms is dropped.
  const size_t shown = ui.messages.size();
  for (Qt::Key key : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3})
    QTest::keyClick(QApplication::focusWidget(), key);
  EXPECT_EQ(ui.messages.size(), shown);
  clock.Advance(200);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), d.Edit(2517));
  clock.Advance(100);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), d.Edit(2517));
  // F12 asks to register at once; Escape asks to stop, with a beep before the question.
  ui.QueueAnswer(rbui::Answer::No);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
  ASSERT_EQ(ui.messages.size(), shown + 1);
  EXPECT_EQ(ui.messages.back().text, kMsgBaseRegisterAsk);
  ui.events.clear();
  ui.QueueAnswer(rbui::Answer::No);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  ASSERT_EQ(ui.events.size(), 2u);
  EXPECT_EQ(ui.events[0], "beep");
  EXPECT_TRUE(d.isVisible());
  d.hide();
}

// ---- the dimension check ----

class BaseDimCheckTest : public FootingSubDialogsTest {
 protected:
  // Opens the check on `section` as the editor does and answers it with `answer`; the outline
  // handed back goes into the section.
  bool Run(CPartBaseRecord& section) {
    CFootingOutline outline = CFootingOutline::FromRecord(section);
    if (!RunBaseDimCheck(section, outline, Runner(), nullptr)) return false;
    outline.ToRecord(&section);
    return true;
  }
  static void TypeXY(CDlgBaseDimCheck& d, int row, int k, const char* text) {
    QLineEdit* edit = k == 0 ? d.XField(row) : d.YField(row);
    edit->setFocus();
    edit->setText(QString::fromUtf8(text));
    edit->setModified(true);
    emit edit->editingFinished();
  }
};

TEST_F(BaseDimCheckTest, RowsFollowTheShape) {
  struct Case {
    const char* name;
    int type, rows;
  };
  const Case cases[] = {{"三角形", 0, 3}, {"四角形", 1, 4}, {"五角形Ａ", 2, 5},
                        {"八角形", 6, 8}, {"円形", 7, 2},   {"布基礎", 8, 0}};
  for (const Case& c : cases) {
    const CPartBaseRecord s = NewSection(c.type, 1501, 1200);
    CDlgBaseDimCheck d(s, s.TypeIndex, s.Mark, CFootingOutline::FromRecord(s));
    EXPECT_EQ(d.CoordinateCount(), c.rows) << c.name;
    EXPECT_EQ(Field(d, 1869), std::to_string(c.rows)) << c.name;
    EXPECT_EQ(Field(d, 1001), "F1");
    for (int r = 0; r < 8; ++r) {
      EXPECT_EQ(d.XField(r)->isEnabled(), r < c.rows) << c.name << r;
      EXPECT_EQ(d.YField(r)->isEnabled(), r < c.rows) << c.name << r;
    }
  }
  // The circle's rows hold the two ends of its diameter.
  const CPartBaseRecord circle = NewSection(7, 1501);
  CDlgBaseDimCheck d(circle, 7, circle.Mark, CFootingOutline::FromRecord(circle));
  EXPECT_EQ(d.XField(0)->text(), "-750");
  EXPECT_EQ(d.XField(1)->text(), "750");
}

TEST_F(BaseDimCheckTest, TheRectangleIsDrawnToScaleOnTheAxes) {
  const CPartBaseRecord s = NewSection(1);
  CDlgBaseDimCheck d(s, 1, s.Mark, CFootingOutline::FromRecord(s));
  const CFootingPlan fig = d.Figure(0, 0, 406, 306);
  ASSERT_EQ(fig.Items.size(), 7u);
  EXPECT_DOUBLE_EQ(fig.Scale, 2400.0 / 300 * 4 / 3);
  // Side a from (0, 0) to (2400, 0): 225 pixels wide, as far left of the vertical axis as right.
  const CPlanPrimitive& a = fig.Items[3];
  EXPECT_EQ(a.Pen, kPlanOutlinePen);
  EXPECT_NEAR(a.X2 - a.X1, 225, 1);
  EXPECT_NEAR(203 - a.X1, a.X2 - 203, 1);
}

TEST_F(BaseDimCheckTest, EditingACoordinateClearsTheOverlay) {
  CPartBaseRecord s = NewSection(1);
  s.Details[0][0].Used = 1;
  s.Details[0][0].Size0 = 13;
  s.Details[0][0].Pitch0 = 200;
  CDlgBaseDimCheck d(s, 1, s.Mark, CFootingOutline::FromRecord(s));
  auto count = [&](const CPlanPen& pen) {
    int n = 0;
    for (const CPlanPrimitive& p : d.Figure(0, 0, 406, 306).Items) n += p.Pen == pen;
    return n;
  };
  d.BaseBox()->click();
  ASSERT_TRUE(d.BaseBox()->isChecked());
  EXPECT_GT(count(kDimCheckBaseBarPen), 5);
  d.SkirtBox()->setChecked(true);

  TypeXY(d, 2, 0, "2600");
  EXPECT_FALSE(d.BaseBox()->isChecked());
  EXPECT_FALSE(d.SkirtBox()->isChecked());
  EXPECT_EQ(count(kDimCheckBaseBarPen), 0);
  EXPECT_EQ(d.Figure(0, 0, 406, 306).Items.size(), 7u);  // frame, axes, the outline only
  EXPECT_EQ(d.Outline().Points[4], 2600);

  // The overlay is laid out from the section as handed in, not from the edited rows.
  d.BaseBox()->click();
  std::int32_t right = 0;
  for (int g = 0; g < CFootingLayoutTable::kGroups; ++g)
    for (int i = 0; i < d.Layout().Counts[g]; ++i)
      right = std::max({right, d.Layout().Bars[g][i][0], d.Layout().Bars[g][i][2]});
  EXPECT_LE(right, 2400);
  EXPECT_GT(right, 0);

  // A coordinate that is not a whole number is refused and changes nothing.
  const CFootingOutline before = d.Outline();
  TypeXY(d, 1, 1, "1.5");
  EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionInputError);
  EXPECT_EQ(d.Outline(), before);
  EXPECT_TRUE(d.BaseBox()->isChecked());
}

TEST_F(BaseDimCheckTest, OkHandsTheEditedOutlineBack) {
  // 五角形Ａ: ｘ of row Ｃ edited; flags 1 for Ａ..Ｅ, 0 for the rest.
  CPartBaseRecord s = NewSection(2, 2000, 1600);
  const CPartBaseRecord before = s;
  answer = [](QDialog& dialog) {
    auto& d = dynamic_cast<CDlgBaseDimCheck&>(dialog);
    d.XField(2)->setText("2100");
    d.accept();
  };
  ASSERT_TRUE(Run(s));
  EXPECT_EQ(ui.messages.back().text, kMsgBaseRegisterAsk);
  EXPECT_EQ(s.Points[4], 2100);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(s.PointFlags[i], i < 5 ? 1 : 0) << i;
  CPartBaseRecord rest = s;
  rest.Points[4] = before.Points[4];
  EXPECT_EQ(rest, before);

  // 布基礎: no rows; OK stores eight cleared flags and keeps the vertices.
  CPartBaseRecord strip = NewSection(1);
  strip.TypeIndex = 8;
  answer = [](QDialog& dialog) { dialog.accept(); };
  ASSERT_TRUE(Run(strip));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(strip.PointFlags[i], 0) << i;
  EXPECT_EQ(strip.Points[2], 2400);

  // Cancelled: nothing handed back.
  CPartBaseRecord kept = NewSection(2, 2000, 1600);
  answer = [](QDialog& dialog) {
    auto& d = dynamic_cast<CDlgBaseDimCheck&>(dialog);
    d.XField(2)->setText("2100");
    d.reject();
  };
  EXPECT_FALSE(Run(kept));
  EXPECT_EQ(kept, before);
}

// An outline crossing itself, with a zero-length edge or running clockwise is refused: stored as
// entered, it would make the footing program lay its bars wrongly or not at all.
TEST_F(BaseDimCheckTest, AnOutlineTheLayoutCannotUseIsRefused) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> rows;
    const char* message;
  };
  const Case cases[] = {
      {"crossing", {{0, 0}, {2000, 0}, {2000, 1000}, {1000, -500}, {0, 1000}},
       kMsgOutlineCrossing},
      {"zero edge", {{0, 0}, {0, 0}, {2000, 1000}, {1000, 1600}, {0, 1000}}, kMsgOutlineZeroEdge},
      {"clockwise", {{0, 0}, {0, 1000}, {1000, 1600}, {2000, 1000}, {2000, 0}},
       kMsgOutlineClockwise},
  };
  for (const Case& c : cases) {
    CPartBaseRecord s = NewSection(2, 2000, 1600);
    const CPartBaseRecord before = s;
    answer = [&](QDialog& dialog) {
      auto& d = dynamic_cast<CDlgBaseDimCheck&>(dialog);
      for (int r = 0; r < 5; ++r) {
        d.XField(r)->setText(QString::number(c.rows[r].first));
        d.YField(r)->setText(QString::number(c.rows[r].second));
      }
      const size_t shown = ui.messages.size();
      d.accept();
      ASSERT_EQ(ui.messages.size(), shown + 1) << c.name;  // no question after the refusal
      EXPECT_EQ(ui.messages.back().text, c.message) << c.name;
      EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionInputError) << c.name;
      EXPECT_EQ(dialog.result(), QDialog::Rejected) << c.name;
    };
    EXPECT_FALSE(Run(s)) << c.name;
    EXPECT_EQ(s, before) << c.name;
  }
}

// The check with both kinds of bars, kept in build/screenshots for a look by eye.
TEST_F(BaseDimCheckTest, Screenshot) {
  CPartBaseRecord s = NewSection(1);
  for (int e = 0; e < 4; ++e) {
    s.Details[0][e].Used = 1;
    s.Details[0][e].Size0 = 13;
    s.Details[0][e].Pitch0 = 200;
  }
  // Skirt bars at another pitch, so that they do not cover the base bars.
  s.SkirtSize = 10;
  s.SkirtPitch = 450;
  CDlgBaseDimCheck d(s, 1, s.Mark, CFootingOutline::FromRecord(s));
  d.show();
  d.adjustSize();
  QApplication::processEvents();
  d.BaseBox()->click();
  d.SkirtBox()->click();
  QApplication::processEvents();
  QImage image = d.grab().toImage();
  ASSERT_FALSE(image.isNull());
  const QRect area = d.Control(2597)->geometry();
  int green = 0, navy = 0, brown = 0;
  for (int y = area.top(); y < area.bottom(); ++y)
    for (int x = area.left(); x < area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      green += c.red() == 128 && c.green() == 255 && c.blue() == 0;
      navy += c.red() == 0 && c.green() == 0 && c.blue() == 128;
      brown += c.red() == 191 && c.green() == 127 && c.blue() == 95;
    }
  EXPECT_GT(green, 100);
  EXPECT_GT(navy, 50);
  EXPECT_GT(brown, 20);
  QDir().mkpath(RB_SCREENSHOT_DIR);
  EXPECT_TRUE(image.save(QStringLiteral(RB_SCREENSHOT_DIR "/basedimcheck.png")));
  d.hide();
}

}  // namespace
