// The slab registration dialog on the offscreen platform over the slab fixture project: the
// rectangle of a side entry, the range checks, continuous entry (登録 with its failure, 前へ,
// 後へ, 前回読出), the keys, the outline, anchorage and drawing-mode dialogs on their copies,
// 計算 with its report-once section error, and, end to end, a slab registered through the
// dialogs whose 計算 lists and 保存 writes the very lines the program's batch run writes for it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <optional>
#include <utility>

#include "common/db/ctrltables.h"
#include "common/db/procdata.h"
#include "common/db/procdataowner.h"
#include "common/db/sectionops.h"
#include "common/platform/text.h"
#include "common/ui/dlgprocdatacheck.h"
#include "common/ui/tests/qtapp.h"
#include "members/common/memberreglist.h"
#include "members/common/testing/memberapptest.h"
#include "members/common/testing/memberprocesstest.h"
#include "members/slab/slabbatch.h"
#include "members/slab/tests/slabproject.h"
#include "members/slab/ui/dlgslabregister.h"
#include "members/slab/ui/dlgslabsubdialogs.h"

namespace {
using namespace membertest;
using namespace slabtest;

class SlabRegisterTest : public CMemberAppTest {
 protected:
  void SetUp() override {
    rbuitest::App();
    WriteSlabProject(fx.ProjectFolder(), fx.ProgramFolder());
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.LoadMastersAndSettings();
  }

  std::unique_ptr<CDlgSlabRegister> Open(std::int32_t number) {
    auto d = std::make_unique<CDlgSlabRegister>(app, number);
    d->SetKeyClock(clock.Fn());
    d->SetModalRunner([this](QDialog& dialog) {
      ++modals;
      if (auto* check = dynamic_cast<rbui::CDlgProcDataCheck*>(&dialog)) {
        listed = check->Lines().size();
        if (saveLines) check->OnSave();
        return int(QDialog::Rejected);
      }
      if (answer) return answer(dialog);
      return int(QDialog::Rejected);
    });
    return d;
  }
  static void Type(CDlgSlabRegister& d, int id, const char* text) {
    d.Edit(id)->setText(QString::fromUtf8(text));
  }
  static std::string Field(CDlgSlabRegister& d, int id) { return d.Edit(id)->text().toStdString(); }
  static void Show(QDialog& d) {
    if (d.isVisible()) return;
    d.show();
    d.activateWindow();
    QApplication::processEvents();
  }
  // Types into a field the way the user does: the focus comes in, the text is typed and the
  // focus moves on to the group field (or to the mark when the group is typed).
  static void Enter(CDlgSlabRegister& d, int id, const char* text) {
    Show(d);
    d.Edit(id)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    Type(d, id, text);
    d.Edit(id == 1003 ? 1001 : 1003)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }
  CStructSlabRecord Stored(std::int32_t number) {
    CCtrlDBStructSlab rs;
    rs.m_strFolder = fx.ProjectFolder();
    CStructSlabRecord r;
    EXPECT_TRUE(rs.LoadRecord(number, &r)) << number;
    return r;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& m : ui.messages) t.push_back(m.text);
    return t;
  }

  CSlabApp app;
  rbuitest::CFakeClock clock;
  int modals = 0;
  size_t listed = 0;
  bool saveLines = false;
  std::function<int(QDialog&)> answer;
};

TEST_F(SlabRegisterTest, SidesGiveTheRectangleAndFieldsAreChecked) {
  auto d = Open(5);
  EXPECT_EQ(d->windowTitle(), "床版構造登録");
  EXPECT_EQ(Field(*d, 1000), "5");
  EXPECT_EQ(Field(*d, 1002), "1");
  EXPECT_EQ(Field(*d, 1137), "1");
  for (int id : {3, 4}) EXPECT_FALSE(d->Button(id)->isEnabled()) << id;
  for (int k = 0; k < 8; ++k) EXPECT_FALSE(d->BaseEdge(k)->isEnabled()) << k;

  Enter(*d, 1572, "3000");  // the long side still 0: no outline
  EXPECT_EQ(d->Registration().EnableNumber, 0);
  Enter(*d, 1574, "5000");
  const CStructSlabRecord& r = d->Registration();
  const std::int32_t rectangle[16] = {0, 0, 3000, 0, 3000, 5000, 0, 5000};
  EXPECT_TRUE(std::equal(rectangle, rectangle + 16, r.Points));
  EXPECT_EQ(r.EnableNumber, 4);
  EXPECT_EQ(r.Basis, 1);
  EXPECT_TRUE(d->BaseEdge(1)->isChecked());
  for (int k = 0; k < 8; ++k) EXPECT_EQ(d->BaseEdge(k)->isEnabled(), k < 4) << k;
  // The same value again changes nothing.
  d->BaseEdge(2)->setChecked(true);
  Enter(*d, 1574, "5000");
  EXPECT_TRUE(d->BaseEdge(2)->isChecked());
  EXPECT_EQ(d->Registration().EnableNumber, 4);

  // Ranges: floor 0..50; both sides and the multiple by the plausible ranges, refused with the
  // field's label (a short side of 99,999,999 mm among them).
  struct Case {
    int id;
    const char* text;
    const char* refused;  // the message's beginning; empty: accepted
  };
  const Case cases[] = {{1002, "51", "登録階層：0 から 50"},
                        {1002, "50", ""},
                        {1574, "100001", "長辺 100001: 寸法は 0～100,000 mm"},
                        {1574, "100000", ""},
                        {1572, "99999999", "短辺 99999999: 寸法は 0～100,000 mm"},
                        {1572, "-5", "短辺 -5:"},
                        {1572, "abc", "短辺：整数を入力してください"},
                        {1137, "0", "倍数 0: 個数は 1～9,999"},
                        {1137, "10000", "倍数 10000:"},
                        {1137, "9999", ""}};
  for (const Case& c : cases) {
    const size_t shown = ui.messages.size();
    Type(*d, c.id, c.text);
    const bool refused = *c.refused != 0;
    EXPECT_EQ(d->StoreFields(), !refused) << c.id << " " << c.text;
    EXPECT_EQ(ui.messages.size(), shown + (refused ? 1 : 0));
    if (refused) {
      EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionInputError);
      EXPECT_EQ(ui.messages.back().text.rfind(c.refused, 0), 0u) << ui.messages.back().text;
      Type(*d, c.id, "1");
    }
  }
  // A side entered while the other is 0 clears the outline; 登録 then refuses.
  Type(*d, 1001, "S1");
  Enter(*d, 1572, "0");
  EXPECT_EQ(d->Registration().EnableNumber, 0);
  d->OnRegister();
  EXPECT_EQ(ui.messages.back().text, kMsgSlabNoOutline);
  EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionInputError);
  EXPECT_FALSE(d->Saved());
  // An empty mark comes first, with the focus to the mark.
  Enter(*d, 1001, "");
  d->OnRegister();
  EXPECT_EQ(ui.messages.back().text, kMsgSlabNoMark);
  QApplication::processEvents();
  EXPECT_EQ(d->focusWidget(), d->Control(1001));
  d->hide();
}

// 短辺 and 長辺 say beside them that they are clear spans, and a note says that 定着設定 adds
// the supports' widths at the edges (the bars are laid inside the outline of the sides and
// anchored by the support width at each edge).
TEST_F(SlabRegisterTest, TheSidesSayTheyAreClearSpans) {
  auto d = Open(1);
  Show(*d);
  const auto labels = d->findChildren<QLabel*>();
  for (int id : {1572, 1574}) {
    const QRect field = d->Edit(id)->geometry();
    const QLabel* beside = nullptr;
    for (const QLabel* label : labels)
      if (label->geometry().left() >= field.right() &&
          label->geometry().center().y() > field.top() &&
          label->geometry().center().y() < field.bottom() &&
          (beside == nullptr || label->geometry().left() < beside->geometry().left()))
        beside = label;
    ASSERT_NE(beside, nullptr) << id;
    EXPECT_EQ(beside->text(), "mm（内法）") << id;
  }
  bool noted = false;
  for (const QLabel* label : labels)
    noted = noted || (label->text().contains("短辺・長辺は梁・壁の内法寸法") &&
                      label->text().contains("定着設定で両端に加わります"));
  EXPECT_TRUE(noted);
  d->hide();
}

TEST_F(SlabRegisterTest, ContinuousEntry) {
  CStructSlabRecord seven = SlabRegistration(7, "S1", 3);
  WriteSlabRegistration(fx.ProjectFolder(), seven);
  auto d = Open(7);
  // 前回読出 before any save.
  d->OnLoadPrevious();
  EXPECT_EQ(Texts(), std::vector<std::string>{kMsgSlabNoPrevious});

  // No to the question: nothing written.
  ui.QueueAnswer(rbui::Answer::No);
  Type(*d, 1003, "Y1-Y2");
  d->OnRegister();
  EXPECT_FALSE(d->Saved());
  EXPECT_EQ(Stored(7).GroupInfo, "X1-X2");
  d->OnRegister();
  EXPECT_TRUE(d->Saved());
  EXPECT_TRUE(d->HasPrevious());
  seven.GroupInfo = "Y1-Y2";
  EXPECT_EQ(Stored(7), seven);  // every column as it was, the group changed
  // Next: a new 8 on the floor of 7 with multiple 1.
  EXPECT_EQ(Field(*d, 1000), "8");
  EXPECT_EQ(Field(*d, 1002), "3");
  EXPECT_EQ(Field(*d, 1137), "1");
  EXPECT_EQ(Field(*d, 1001), "");
  EXPECT_EQ(d->Registration().EnableNumber, 0);
  // 前回読出 copies the saved one under the shown number.
  ui.messages.clear();
  d->OnLoadPrevious();
  EXPECT_EQ(Texts(), std::vector<std::string>{kMsgSlabLoadPreviousAsk});
  EXPECT_EQ(Field(*d, 1000), "8");
  EXPECT_EQ(Field(*d, 1001), "S1");
  EXPECT_EQ(d->Registration().EnableNumber, 4);
  EXPECT_EQ(d->Registration().EstData[0].GirderName, "G1");

  // 前へ and 後へ drop the shown edits; 前へ on 1 does nothing, not even a beep.
  d->OnPrev();
  EXPECT_EQ(d->Number(), 7);
  d->OnNext();
  EXPECT_EQ(Field(*d, 1001), "");
  auto first = Open(1);
  const int beeps = ui.beeps;
  first->OnPrev();
  EXPECT_EQ(first->Number(), 1);
  EXPECT_EQ(ui.beeps, beeps);
  d->hide();
}

// A save that fails is told, and the registration stays with both flags unset.
TEST_F(SlabRegisterTest, AFailedSaveIsToldAndKeepsTheRegistration) {
  auto d = Open(1);
  Project()->Exec("PRAGMA query_only = ON");
  d->OnRegister();
  Project()->Exec("PRAGMA query_only = OFF");
  EXPECT_EQ(ui.messages.back().text, kMsgSlabSaveFailed);
  EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionError);
  EXPECT_FALSE(d->Saved());
  EXPECT_FALSE(d->HasPrevious());
  EXPECT_EQ(d->Number(), 1);
  EXPECT_EQ(Field(*d, 1001), "S1");
}

TEST_F(SlabRegisterTest, EveryFloorRegistrationCannotBeSaved) {
  CStructSlabRecord every = SlabRegistration(6, "S1", -1);
  WriteSlabRegistration(fx.ProjectFolder(), every);
  auto d = Open(6);
  EXPECT_EQ(Field(*d, 1378), "各階共通");
  d->OnRegister();
  EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionInputError);
  EXPECT_FALSE(d->Saved());
  EXPECT_EQ(Stored(6).Floor, -1);
}

TEST_F(SlabRegisterTest, KeysAndKeypad) {
  auto d = Open(2);
  Show(*d);
  d->Edit(1001)->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(d->MarkKind(), kSlabMarkKind);
  d->Edit(1001)->clear();
  QTest::keyClick(d->Edit(1001), Qt::Key_Asterisk, Qt::KeypadModifier);
  QTest::keyClick(d->Edit(1001), Qt::Key_1);
  EXPECT_EQ(Field(*d, 1001), "F1");
  d->Edit(1003)->setFocus(Qt::TabFocusReason);
  d->Edit(1003)->clear();
  QTest::keyClick(d->Edit(1003), Qt::Key_Asterisk, Qt::KeypadModifier);
  EXPECT_EQ(Field(*d, 1003), "*");

  // F5 / F6 step, F3 / F8 / F11 open their dialogs, F1 tells there is no previous one.
  QTest::keyClick(d->focusWidget(), Qt::Key_F5);
  EXPECT_EQ(d->Number(), 1);
  QTest::keyClick(d->focusWidget(), Qt::Key_F6);
  EXPECT_EQ(d->Number(), 2);
  std::vector<std::string> opened;
  answer = [&](QDialog& dialog) {
    opened.push_back(dialog.windowTitle().toStdString());
    return int(QDialog::Rejected);
  };
  for (Qt::Key key : {Qt::Key_F3, Qt::Key_F8, Qt::Key_F11})
    QTest::keyClick(d->focusWidget(), key);
  EXPECT_EQ(opened, (std::vector<std::string>{"描画モードの設定", "形状変更", " 定 着 設 定"}));
  ui.messages.clear();
  QTest::keyClick(d->focusWidget(), Qt::Key_F1);
  EXPECT_EQ(Texts(), std::vector<std::string>{kMsgSlabNoPrevious});
  // ESC asks; No keeps the dialog.
  ui.QueueAnswer(rbui::Answer::No);
  QTest::keyClick(d->focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(ui.messages.back().text, kMsgSlabCancelAsk);
  EXPECT_TRUE(d->isVisible());
  d->hide();
}

TEST_F(SlabRegisterTest, AnchorageDialogWorksOnACopy) {
  CPartGirderRecord g;
  CCtrlDBPartGirder::InitRecord(&g);
  g.Mark = "G1";
  g.SizeX[0] = 400;
  ASSERT_TRUE(SaveGirderSection(fx.ProjectFolder(), 1, &g));
  g.Floor = 2;
  g.SizeX[0] = 450;
  ASSERT_TRUE(SaveGirderSection(fx.ProjectFolder(), 2, &g));
  auto d = Open(1);  // four edges on "G1".."G4", floor 2
  int queries = 0;
  const SlabGirderWidthFn project = ProjectGirderWidth(fx.ProjectFolder());
  d->SetGirderWidth([&](const std::string& mark, std::int32_t floor) {
    ++queries;
    return project(mark, floor);
  });
  answer = [&](QDialog& dialog) {
    auto* a = dynamic_cast<CDlgSlabAnchor*>(&dialog);
    if (!a) return int(QDialog::Rejected);
    Show(*a);
    EXPECT_EQ(a->windowTitle(), " 定 着 設 定");
    for (int k = 0; k < 8; ++k) {
      EXPECT_EQ(a->Edit(1006 + 3 * k)->isEnabled(), k < 4) << k;
      EXPECT_EQ(a->TopKind(k)->isEnabled(), k < 4) << k;
    }
    // 固定値 on top of Ａ sets its bottom too; フック at the bottom disables only that field.
    a->TopKind(0)->setCurrentIndex(kSlabAnchorFixed);
    a->OnTopKind(0);
    EXPECT_EQ(a->BottomKind(0)->currentIndex(), kSlabAnchorFixed);
    EXPECT_TRUE(a->Edit(1031)->isEnabled());
    EXPECT_TRUE(a->Edit(1047)->isEnabled());
    a->BottomKind(0)->setCurrentIndex(2);
    a->OnBottomKind(0);
    EXPECT_TRUE(a->Edit(1031)->isEnabled());
    EXPECT_FALSE(a->Edit(1047)->isEnabled());
    a->Edit(1031)->setText("12d");
    // Marks: digits, the floor's own G1, an unknown mark, an unchanged one.
    struct Case {
      int k;
      const char* mark;
      const char* shown;
      const char* width;
      int queries;
    };
    // Digits of a width beyond 100,000 mm are refused, the edge as it was.
    const Case cases[] = {{1, "250", "250", "250", 0},
                          {1, "200000", "250", "250", 0},
                          {2, "G1", "G1", "450", 1},
                          {3, "G9", "", "0", 1},
                          {0, "G1", "G1", "400", 0}};  // as opened
    for (const Case& c : cases) {
      queries = 0;
      a->Edit(1006 + 3 * c.k)->setText(QString::fromUtf8(c.mark));
      a->OnMarkLeft(c.k);
      EXPECT_EQ(a->Edit(1006 + 3 * c.k)->text().toStdString(), c.shown) << c.mark;
      EXPECT_EQ(a->Edit(1007 + 3 * c.k)->text().toStdString(), c.width) << c.mark;
      EXPECT_EQ(queries, c.queries) << c.mark;
      if (std::string(c.mark) == "200000") {
        EXPECT_EQ(ui.messages.back().text.rfind("定着Ｂ部 幅 200000: 寸法は 0～100,000 mm", 0), 0u)
            << ui.messages.back().text;
      }
    }
    // 中断 asks; No stays.
    ui.QueueAnswer(rbui::Answer::No);
    a->reject();
    EXPECT_EQ(ui.messages.back().text, "中断しますか？");
    EXPECT_TRUE(a->isVisible());
    a->OnRegister();
    EXPECT_EQ(ui.messages.back().text, "登録しますか？");
    return a->result();
  };
  d->OnAnchorage();
  const CStructSlabRecord& r = d->Registration();
  EXPECT_EQ(r.EstData[0].EstTypeUpperIndex, kSlabAnchorFixed);
  EXPECT_EQ(r.EstData[0].EstTypeLowerIndex, 2);
  EXPECT_EQ(r.EstData[0].EstValueUpperStr, "12d");
  EXPECT_EQ(r.EstData[1].StdLength, 250);
  EXPECT_EQ(r.EstData[2].StdLength, 450);
  EXPECT_EQ(r.EstData[3].GirderName, "");

  // 中断 after Yes: nothing taken back.
  answer = [&](QDialog& dialog) {
    auto* a = dynamic_cast<CDlgSlabAnchor*>(&dialog);
    a->Edit(1006)->setText("W1");
    a->reject();
    return a->result();
  };
  d->OnAnchorage();
  EXPECT_EQ(d->Registration().EstData[0].GirderName, "G1");
}

TEST_F(SlabRegisterTest, OutlineDialogSetsThePoints) {
  auto d = Open(1);  // 4,000 x 3,000
  answer = [&](QDialog& dialog) {
    auto* o = dynamic_cast<CDlgSlabOutline*>(&dialog);
    if (!o) return int(QDialog::Rejected);
    EXPECT_EQ(o->windowTitle(), "形状変更");
    // Point 6 of 4: six valid, the fields of 5 and 6 enabled.
    o->PointBox(5)->setChecked(true);
    o->OnPointBox(5);
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(o->PointBox(i)->isChecked(), i < 6) << i;
      EXPECT_EQ(o->Edit(2598 + 2 * i)->isEnabled(), i < 6) << i;
    }
    o->Edit(2598 + 8)->setText("-500");
    // Unticking 2: one valid point, 2..8 at (0, 0).
    o->PointBox(1)->setChecked(false);
    o->OnPointBox(1);
    for (int i = 1; i < 8; ++i) {
      EXPECT_FALSE(o->PointBox(i)->isChecked()) << i;
      EXPECT_EQ(o->Edit(2598 + 2 * i)->text(), "0") << i;
    }
    o->PointBox(2)->setChecked(true);
    o->OnPointBox(2);
    o->Edit(2598 + 2)->setText("2000");
    o->Edit(2599 + 4)->setText("1500");
    o->OnRegister();
    return o->result();
  };
  d->OnShapeChange();
  const std::int32_t triangle[16] = {0, 0, 2000, 0, 0, 1500};
  EXPECT_TRUE(std::equal(triangle, triangle + 16, d->Registration().Points));
  EXPECT_EQ(d->Registration().EnableNumber, 3);
  EXPECT_FALSE(d->BaseEdge(3)->isEnabled());
  // 中断 closes at once, without a question, keeping the outline.
  const size_t shown = ui.messages.size();
  answer = [&](QDialog& dialog) {
    auto* o = dynamic_cast<CDlgSlabOutline*>(&dialog);
    o->PointBox(7)->setChecked(true);
    o->OnPointBox(7);
    o->reject();
    return o->result();
  };
  d->OnShapeChange();
  EXPECT_EQ(ui.messages.size(), shown);
  EXPECT_EQ(d->Registration().EnableNumber, 3);
}

// A base edge on a point the shrunk outline does not have is not kept with its button disabled
// (the bars would be laid from a cleared point): the choice moves to the outline's last edge.
TEST_F(SlabRegisterTest, AChosenBaseEdgeMovesOntoTheShrunkOutline) {
  auto d = Open(1);  // 4,000 x 3,000, four points
  d->BaseEdge(3)->click();
  EXPECT_EQ(d->Registration().Basis, 3);
  answer = [&](QDialog& dialog) {
    auto* o = dynamic_cast<CDlgSlabOutline*>(&dialog);
    if (!o) return int(QDialog::Rejected);
    o->PointBox(3)->setChecked(false);
    o->OnPointBox(3);
    o->OnRegister();
    return o->result();
  };
  d->OnShapeChange();
  ASSERT_EQ(d->Registration().EnableNumber, 3);
  EXPECT_EQ(d->Registration().Basis, 2);
  EXPECT_TRUE(d->BaseEdge(2)->isChecked());
  EXPECT_FALSE(d->BaseEdge(3)->isEnabled());
  // A choice the outline still has stays.
  d->BaseEdge(0)->click();
  d->OnShapeChange();
  EXPECT_EQ(d->Registration().Basis, 0);
  EXPECT_TRUE(d->BaseEdge(0)->isChecked());
}

TEST_F(SlabRegisterTest, DrawModeAndBaseEdgeLayTheBarsOut) {
  auto d = Open(1);
  auto count = [&](const CPlanPen& pen) {
    int n = 0;
    for (const CPlanPrimitive& p : d->Picture(0, 0, 400, 320).Items) n += p.Pen == pen;
    return n;
  };
  EXPECT_EQ(count(kSlabBarPen), 0);
  answer = [&](QDialog& dialog) {
    auto* m = dynamic_cast<CDlgSlabDrawMode*>(&dialog);
    if (!m) return int(QDialog::Rejected);
    EXPECT_FALSE(m->Box(0)->isChecked());
    m->Box(0)->setChecked(true);
    m->Box(3)->setChecked(true);
    m->OnRegister();
    return m->result();
  };
  d->OnDrawMode();
  EXPECT_TRUE(d->DrawGroup(0));
  EXPECT_FALSE(d->DrawGroup(1));
  EXPECT_TRUE(d->DrawGroup(3));
  const int bars = count(kSlabBarPen);
  EXPECT_GT(bars, 0);
  EXPECT_GT(count(kSlabChairPen), 0);
  EXPECT_TRUE(app.m_FabLines.empty());  // laid out for the picture only
  // Another base edge lays out again.
  d->BaseEdge(0)->click();
  EXPECT_EQ(d->Registration().Basis, 0);
  EXPECT_GT(count(kSlabBarPen), 0);
  // Moving on empties the layout.
  d->OnNext();
  EXPECT_EQ(count(kSlabBarPen), 0);
}

// Leaving a changed mark redraws the picture with the new mark at once.
TEST_F(SlabRegisterTest, ThePictureShowsTheMarkTyped) {
  auto d = Open(1);
  auto marks = [&] {
    std::vector<std::string> texts;
    for (const CPlanPrimitive& p : d->Picture(0, 0, 400, 320).Items)
      if (p.Shape == EPlanShape::Text && p.Pen == kSlabMarkPen) texts.push_back(p.Text);
    return texts;
  };
  EXPECT_EQ(marks(), std::vector<std::string>{"S1"});
  Enter(*d, 1001, "S2");
  EXPECT_EQ(marks(), std::vector<std::string>{"S2"});
  Enter(*d, 1001, "");
  EXPECT_TRUE(marks().empty());
}

TEST_F(SlabRegisterTest, MissingSectionIsToldOnceAndKeepsTheMark) {
  auto d = Open(2);  // "S'9": no section
  d->OnCalc();
  d->OnCalc();
  EXPECT_EQ(Texts(), std::vector<std::string>{kMsgSlabNoSection});
  EXPECT_EQ(modals, 0);
  EXPECT_EQ(Field(*d, 1001), "S'9");
  EXPECT_EQ(d->Registration().Mark, "S'9");
}

// 計算 on a spoiled slab (a thickness of 0, a pitch of 1 mm that would reach the table's size,
// bars of a diameter without a size row) says why and lists no line.
TEST_F(SlabRegisterTest, CalcRefusesASpoiledSlabWithTheReason) {
  struct Case {
    const char* name;
    const char* sql;
    const char* reason;
    const char* outline = "";  // a further change of the registration
  };
  const Case cases[] = {
      {"thickness 0", "UPDATE [PartSlab] SET [Thickness] = 0", "床厚 0:"},
      // A pitch below its bars' diameter (D13 and D10 alternating) cannot be laid.
      {"pitch 1 mm",
       "UPDATE [PartSlab] SET [LongLower0Pitch] = 1, [LongLower1Pitch] = 1, [LongLower2Pitch] = 1",
       "長辺 下端筋 端部 ピッチ 1: ピッチは鉄筋の径 13 mm 以上"},
      // Across 70,000 mm at 13 mm: more bars than the layout's 5,000.
      {"pitch 13 mm across 70 m",
       "UPDATE [PartSlab] SET [LongLower0Pitch] = 13, [LongLower1Pitch] = 13, "
       "[LongLower2Pitch] = 13",
       "配力下: 鉄筋が 5000 本を超える",
       "UPDATE [SingleSlab] SET [Point21] = 70000, [Point31] = 70000"},
      {"diameter 999", "UPDATE [PartSlab] SET [Force0UpperSize] = 999",
       "部位名称「補強筋」: 径 999 の径コードがありません"},
      {"anchorage kind 7", "UPDATE [SingleSlab] SET [EstData2EstTypeLowerIndex] = 7",
       "定着Ｃ部 下筋定着タイプ 7:"},
  };
  auto d = Open(1);
  d->OnCalc();
  ASSERT_EQ(modals, 1);  // the unspoiled slab lists its lines
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Project()->Exec("SAVEPOINT spoil");
    Project()->Exec(c.sql);
    if (*c.outline) Project()->Exec(c.outline);
    auto spoiled = Open(1);
    ui.messages.clear();
    modals = 0;
    spoiled->OnCalc();
    Project()->Exec("ROLLBACK TO spoil");
    Project()->Exec("RELEASE spoil");
    EXPECT_EQ(modals, 0);
    EXPECT_TRUE(app.m_FabLines.empty());
    ASSERT_EQ(ui.messages.size(), 1u);
    // A registration value (the anchorage dialog's) is refused before the calculation, as at
    // 登録; the rest by 計算.
    if (std::string(c.reason).rfind("定着", 0) != 0) {
      EXPECT_EQ(ui.messages.back().text.rfind(kMsgSlabRefused, 0), 0u);
    }
    EXPECT_NE(ui.messages.back().text.find(c.reason), std::string::npos)
        << ui.messages.back().text;
  }
}

TEST_F(SlabRegisterTest, OutlineDialogRefusesAnOutlineThatIsNoSlab) {
  auto d = Open(1);  // 4,000 x 3,000
  std::vector<std::string> refused;
  answer = [&](QDialog& dialog) {
    auto* o = dynamic_cast<CDlgSlabOutline*>(&dialog);
    if (!o) return int(QDialog::Rejected);
    // Point 3 beyond the range, then on the line of points 1 and 2 folding back, then right.
    for (const char* x3 : {"1000001", "2000", "4000"}) {
      o->Edit(2598 + 4)->setText(x3);
      o->Edit(2599 + 4)->setText(std::string(x3) == "2000" ? "0" : "3000");
      const size_t shown = ui.messages.size();
      o->OnRegister();
      if (ui.messages.size() > shown) refused.push_back(ui.messages.back().text);
    }
    return o->result();
  };
  d->OnShapeChange();
  ASSERT_EQ(refused.size(), 2u);
  EXPECT_EQ(refused[0].rfind("点3 ｘ 1000001: 座標は", 0), 0u) << refused[0];
  EXPECT_NE(refused[1].find("辺 Ａ と辺 Ｂ が交差しています"), std::string::npos) << refused[1];
  const std::int32_t rectangle[16] = {0, 0, 4000, 0, 4000, 3000, 0, 3000};
  EXPECT_TRUE(std::equal(rectangle, rectangle + 16, d->Registration().Points));
}

// End to end: a slab registered through the dialogs; 計算 lists exactly the lines the program's
// batch run writes for it, and 保存 appends them.
TEST_F(SlabRegisterTest, CalculationListsTheBatchLines) {
  auto d = Open(5);
  Show(*d);
  Enter(*d, 1002, "2");
  Enter(*d, 1003, "X3-X4");
  Enter(*d, 1001, "S2");
  Enter(*d, 1572, "3600");
  Enter(*d, 1574, "5400");
  answer = [&](QDialog& dialog) {
    if (auto* o = dynamic_cast<CDlgSlabOutline*>(&dialog)) {
      // An L shape: the corner (3600, 5400) cut back.
      const int pts[12] = {0, 0, 3600, 0, 3600, 3000, 2000, 3000, 2000, 5400, 0, 5400};
      o->PointBox(5)->setChecked(true);
      o->OnPointBox(5);
      for (int i = 0; i < 12; ++i) o->Edit(2598 + i)->setText(QString::number(pts[i]));
      o->OnRegister();
      return o->result();
    }
    if (auto* a = dynamic_cast<CDlgSlabAnchor*>(&dialog)) {
      for (int k = 0; k < 6; ++k) {
        a->Edit(1006 + 3 * k)->setText("300");
        a->OnMarkLeft(k);
        a->BottomKind(k)->setCurrentIndex(1);
        a->OnBottomKind(k);
      }
      a->OnRegister();
      return a->result();
    }
    return int(QDialog::Rejected);
  };
  d->OnShapeChange();
  d->OnAnchorage();
  EXPECT_EQ(d->Registration().EnableNumber, 6);
  d->OnRegister();
  ASSERT_TRUE(d->Saved());
  d->OnPrev();
  ASSERT_EQ(d->Number(), 5);
  saveLines = true;
  d->OnCalc();
  ASSERT_EQ(modals, 3);
  ASSERT_GT(listed, 0u);
  d->hide();

  auto rows = [&] {
    std::vector<std::string> texts;
    CCtrlDBProcData rs;
    rs.m_strFolder = fx.ProjectFolder();
    rs.SetFilter("[Mark] = ?", {std::string("S2")});
    rs.m_strSort = "[RcdNo]";
    rs.ScanRows([&] {
      const std::string row = ProcDataRowText(rs);
      texts.push_back(row.substr(row.find(' ')));  // without the number
    });
    return texts;
  };
  const std::vector<std::string> saved = rows();
  ASSERT_EQ(saved.size(), listed);
  CCtrlDBWorkFolder workFolder;
  workFolder.m_strFolder = fx.ProgramFolder();
  ASSERT_TRUE(workFolder.StoreFolder(fx.ProjectFolder()));
  RunProgram(fx.ProgramFolder(), RB_DECKLAYOUT, "DeckLayout.EXE", {"1"});
  // The batch form replaces them with the same lines.
  EXPECT_EQ(rows(), saved);
}

// A slab whose mark changes leaves lines under the old mark that no recalculation takes again:
// once the new mark has a section, the floor's slab steel would be counted twice. 登録 tells the
// lines no registration claims and deletes them when asked.
TEST_F(SlabRegisterTest, AChangedMarkOffersToDeleteTheOldMarksLines) {
  struct Case {
    const char* name;
    rbui::Answer answer;
    bool kept;
  } cases[] = {{"deleted", rbui::Answer::Yes, false}, {"kept", rbui::Answer::No, true}};
  WriteSlabSection(fx.ProjectFolder(), 6, BarSection("S9", "*"));
  auto db = CDbConnection::Get(fx.ProjectDb());
  auto count = [&](const char* mark, int floor) {
    return std::get<std::int64_t>(db->QueryValue(
        "SELECT COUNT(*) FROM [ProcData] WHERE [Group] = 'Y1-Y2' AND [Mark] = ? AND "
        "[FloorIndex] = ?",
        {std::string(mark), std::int64_t{floor}}));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db->Exec("DELETE FROM [ProcData]");
    // S1 on three floors in group Y1-Y2.
    for (int floor = 1; floor <= 3; ++floor) {
      CStructSlabRecord r = SlabRegistration(4 + floor, "S1", floor);
      r.GroupInfo = "Y1-Y2";
      WriteSlabRegistration(fx.ProjectFolder(), r);
    }
    RunSlabBatch(app, false);
    const std::int64_t third = count("S1", 3), second = count("S1", 2);
    ASSERT_GT(third, 0);

    auto d = Open(7);
    Show(*d);
    Enter(*d, 1001, "S9");
    ui.messages.clear();
    ui.QueueAnswer(rbui::Answer::Yes);  // 登録しますか？
    ui.QueueAnswer(c.answer);
    d->OnRegister();
    ASSERT_TRUE(d->Saved());
    d->hide();
    EXPECT_EQ(Stored(7).Mark, "S9");
    ASSERT_EQ(Texts().size(), 2u);
    EXPECT_EQ(Texts()[1], rbtext::Format(kMsgKeyChangedLinesAsk, static_cast<int>(third)));
    EXPECT_EQ(count("S1", 3), c.kept ? third : 0);
    EXPECT_EQ(count("S1", 2), second);

    // Recalculated with replace twice: S9's lines once, S1's as the save left them.
    RunSlabBatch(app, false);
    const std::int64_t s9 = count("S9", 3);
    EXPECT_GT(s9, 0);
    RunSlabBatch(app, false);
    EXPECT_EQ(count("S9", 3), s9);
    EXPECT_EQ(count("S1", 3), c.kept ? third : 0);
    EXPECT_EQ(count("S1", 2), second);
  }
}

// Three slabs calculated, then the last (X3-X4) deleted by the list's 削除, or deleted with its
// records left, as an older project keeps them; what DeckLayout does next takes none of its
// lines.
class SlabDeletedLastTest : public SlabRegisterTest {
 protected:
  void Calculated(bool byList) {
    auto db = CDbConnection::Get(fx.ProjectDb());
    db->Exec("DELETE FROM [SingleSlab]");
    const char* groups[] = {"X1-X2", "X2-X3", "X3-X4"};
    for (int n = 1; n <= 3; ++n) {
      CStructSlabRecord r = SlabRegistration(n, "S1", 2);
      r.GroupInfo = groups[n - 1];
      WriteSlabRegistration(fx.ProjectFolder(), r);
    }
    ASSERT_EQ(RunSlabBatch(app, true).Calculated, 3);
    second = Lines("X2-X3");
    deleted = Lines("X3-X4");
    ASSERT_GT(deleted, 0);
    if (byList)
      DeleteMemberRegistrations(EMemberList::Slab, fx.ProjectFolder(), {3});
    else
      db->Exec("DELETE FROM [SingleSlab] WHERE [RcdNo] = 3");
  }
  std::int64_t Lines(const char* group, const char* mark = "S1") {
    return std::get<std::int64_t>(CDbConnection::Get(fx.ProjectDb())
                                      ->QueryValue("SELECT COUNT(*) FROM [ProcData] WHERE "
                                                   "[Group] = ? AND [Mark] = ?",
                                                   {std::string(group), std::string(mark)}));
  }
  std::int64_t second = 0, deleted = 0;
};

// 新規登録 gives the deleted slab's number to a new slab; the batch then keeps the deleted
// slab's lines.
TEST_F(SlabDeletedLastTest, ANewSlabTakingItsNumberTakesNoneOfItsLines) {
  for (const bool byList : {true, false}) {
    SCOPED_TRACE(byList ? "deleted by the list" : "deleted in an older project");
    Calculated(byList);
    ASSERT_EQ(NextMemberRcdNo(EMemberList::Slab, fx.ProjectFolder()), 3);
    auto d = Open(3);
    Show(*d);
    Enter(*d, 1002, "2");
    Enter(*d, 1003, "X5-X6");
    Enter(*d, 1001, "S1");
    Enter(*d, 1572, "4000");
    Enter(*d, 1574, "3000");
    ui.messages.clear();
    ui.QueueAnswer(rbui::Answer::Yes);  // 登録しますか？
    d->OnRegister();
    ASSERT_TRUE(d->Saved()) << (Texts().empty() ? "" : Texts().back());
    d->hide();
    EXPECT_EQ(Texts().size(), 1u) << "nothing asked about lines";
    ASSERT_EQ(RunSlabBatch(app, true).Calculated, 3);
    EXPECT_EQ(Lines("X3-X4"), deleted);
    EXPECT_GT(Lines("X5-X6"), 0);
  }
}

// Slab 2's mark changed in its window after the last slab was deleted: the check list's 保存
// counts slab 2's lines alone as the old mark's and replaces them, and 登録 with はい finds no
// line left; the deleted slab's lines stay.
TEST_F(SlabDeletedLastTest, AChangedMarkTakesOnlyItsOwnLines) {
  WriteSlabSection(fx.ProjectFolder(), 6, BarSection("S9", "*"));
  for (const bool byList : {true, false}) {
    SCOPED_TRACE(byList ? "deleted by the list" : "deleted in an older project");
    Calculated(byList);
    auto d = Open(2);
    Show(*d);
    Enter(*d, 1001, "S9");
    ui.messages.clear();
    ui.QueueAnswer(rbui::Answer::Yes);  // 保存しますか？
    ui.QueueAnswer(rbui::Answer::Yes);  // replace
    saveLines = true;
    d->OnCalc();
    saveLines = false;
    ASSERT_GE(Texts().size(), 2u);
    const std::string asked = Texts()[1];
    const std::string counted = rbtext::Format(kMsgReplaceLinesAsk, static_cast<int>(second));
    EXPECT_EQ(asked.substr(0, asked.find('\n')), counted.substr(0, counted.find('\n')));
    EXPECT_NE(asked.find("いずれも、変更前の符号「S1」で計算された明細です。"), std::string::npos)
        << asked;
    EXPECT_EQ(Lines("X2-X3"), 0) << "the old mark's lines replaced";
    const std::int64_t s9 = Lines("X2-X3", "S9");
    EXPECT_GT(s9, 0);
    EXPECT_EQ(Lines("X3-X4"), deleted);

    ui.messages.clear();
    ui.QueueAnswer(rbui::Answer::Yes);  // 登録しますか？
    ui.QueueAnswer(rbui::Answer::Yes);  // delete the lines left, were it asked
    d->OnRegister();
    ASSERT_TRUE(d->Saved());
    d->hide();
    EXPECT_EQ(Texts().size(), 1u) << "no line is left by the change";
    EXPECT_EQ(Lines("X3-X4"), deleted);
    ASSERT_EQ(RunSlabBatch(app, true).Calculated, 2);
    EXPECT_EQ(Lines("X2-X3", "S9"), s9);
    EXPECT_EQ(Lines("X3-X4"), deleted);
  }
}

// Number 3 is held by no registration, but its lines are stored: recorded under it by the slab
// deleted by the last version (which left its records), or saved from the check list of a new
// slab whose window was closed without 登録 (the window's record ends with it: its lines stay,
// found by key). 新規登録 gives the number to a slab of another
// mark: its check list's 保存 asks about no stored line and deletes none of the other mark's; a
// second 保存 replaces the first one's lines; 登録 keeps the record those saves made as the new
// slab's, and the batch replaces its lines once.
TEST_F(SlabDeletedLastTest, ANewSlabTakesNoLineOfARecordNamingItsNumber) {
  WriteSlabSection(fx.ProjectFolder(), 6, BarSection("S9", "*"));
  auto db = CDbConnection::Get(fx.ProjectDb());
  // The records naming number 3, with the lines each still names.
  auto recordsOf3 = [&] {
    std::vector<int> named;
    for (const CLineRecord& r : ReadMemberRecords(*db, EMemberProgram::Slab))
      if (r.Member == 3) named.push_back(CountRecordedLines(*db, r));
    return named;
  };
  auto newSlab = [&](const char* mark) {
    auto d = Open(3);
    Show(*d);
    Enter(*d, 1002, "2");
    Enter(*d, 1003, "X3-X4");
    Enter(*d, 1001, mark);
    Enter(*d, 1572, "4000");
    Enter(*d, 1574, "3000");
    return d;
  };
  for (const bool abandoned : {false, true}) {
    SCOPED_TRACE(abandoned ? "saved from a window closed before 登録"
                           : "deleted by the last version");
    Calculated(/*byList=*/abandoned);
    if (abandoned) {
      auto closed = newSlab("S1");
      saveLines = true;
      closed->OnCalc();
      saveLines = false;
      closed->hide();
    }
    ASSERT_EQ(NextMemberRcdNo(EMemberList::Slab, fx.ProjectFolder()), 3);
    const std::int64_t other = Lines("X3-X4");
    ASSERT_GT(other, 0);
    ASSERT_EQ(recordsOf3(),
              abandoned ? std::vector<int>{} : std::vector<int>{static_cast<int>(other)});

    auto d = newSlab("S9");
    ui.messages.clear();
    saveLines = true;
    d->OnCalc();  // 計算, then the check list's 保存 with はい to every question
    saveLines = false;
    EXPECT_EQ(Texts(), std::vector<std::string>{rbui::kMsgSaveProcData})
        << "asked about stored lines";
    EXPECT_EQ(Lines("X3-X4"), other);
    const std::int64_t s9 = Lines("X3-X4", "S9");
    ASSERT_GT(s9, 0);
    EXPECT_EQ(s9, static_cast<std::int64_t>(listed));
    // Calculated and saved again before 登録: what its own save made is its own.
    ui.messages.clear();
    saveLines = true;
    d->OnCalc();
    saveLines = false;
    ASSERT_EQ(Texts().size(), 2u);
    EXPECT_EQ(Texts()[1], rbtext::Format(kMsgReplaceLinesAsk, static_cast<int>(s9)));
    EXPECT_EQ(Lines("X3-X4", "S9"), s9);
    EXPECT_EQ(Lines("X3-X4"), other);

    d->OnRegister();
    ASSERT_TRUE(d->Saved());
    d->hide();
    EXPECT_EQ(recordsOf3(), std::vector<int>{static_cast<int>(s9)})
        << "the check list's record is the new slab's";
    EXPECT_EQ(Lines("X3-X4"), other);

    ASSERT_EQ(RunSlabBatch(app, true).Calculated, 3);
    EXPECT_EQ(Lines("X3-X4", "S9"), s9);
    EXPECT_EQ(Lines("X3-X4"), other);
    EXPECT_EQ(recordsOf3(), std::vector<int>{static_cast<int>(s9)});
  }
}

// The dialog with a laid-out slab, kept in build/screenshots for a look by eye.
TEST_F(SlabRegisterTest, Screenshot) {
  auto d = Open(1);
  answer = [&](QDialog& dialog) {
    auto* m = dynamic_cast<CDlgSlabDrawMode*>(&dialog);
    if (!m) return int(QDialog::Rejected);
    for (int g = 0; g < 4; ++g) m->Box(g)->setChecked(true);
    m->OnRegister();
    return m->result();
  };
  d->OnDrawMode();
  d->show();
  d->adjustSize();
  QApplication::processEvents();
  QImage image = d->grab().toImage();
  ASSERT_FALSE(image.isNull());
  const QRect area = d->Control(1983)->geometry();
  int red = 0, green = 0, navy = 0;
  for (int y = area.top(); y < area.bottom(); ++y)
    for (int x = area.left(); x < area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      red += c.red() == 255 && c.green() == 0 && c.blue() == 0;
      green += c.red() == 0 && c.green() == 128 && c.blue() == 0;
      navy += c.red() == 0 && c.green() == 0 && c.blue() == 128;
    }
  EXPECT_GT(red, 50);
  EXPECT_GT(green, 100);
  EXPECT_GT(navy, 20);
  QDir().mkpath(RB_SCREENSHOT_DIR);
  EXPECT_TRUE(image.save(QStringLiteral(RB_SCREENSHOT_DIR "/slabregister.png")));
  d->hide();
}

}  // namespace
