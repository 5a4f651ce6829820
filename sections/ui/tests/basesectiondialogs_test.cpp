// The footing section editor with its real dialogs (FootingSectionSubDialogs), answered through
// the editor's modal runner: the side buttons after OK and cancel, the rows a registration then
// writes, the skirt dialog's sides by the shape in the fields, the anchorage of a new section
// under F7, and the dimension check under F3 handing its outline to the section.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/db/database.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "common/ui/tests/qtapp.h"
#include "sections/basedimcheck.h"
#include "sections/ui/dlgbaseanchor.h"
#include "sections/ui/dlgbasebararrangement.h"
#include "sections/ui/dlgbasedimcheck.h"
#include "sections/ui/dlgbasesection.h"
#include "sections/ui/dlgskirtbars.h"

namespace {

// Drives the footing editor without a blocking dialog loop. Open builds the editor over a project
// on disk and gives it a runner that calls a test's callback instead of executing the dialog, so a
// click or key press returns only once the dialog has been answered. The callbacks type into the
// dialog's fields and accept or reject it; the tests then look at the editor's record, its buttons
// or the database rows. A callback must therefore be set before the click or key that opens its
// dialog.
class BaseSectionDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
  }
  CDlgBaseSection& Open(std::int32_t number) {
    editor = std::make_unique<CDlgBaseSection>(app, number);
    editor->SetKeyClock(clock.Fn());
    editor->SetSubDialogs(FootingSectionSubDialogs());
    editor->SetModalRunner([this](QDialog& dialog) {
      ++runs;
      // While onSkirt is empty, a skirt dialog falls through to answer, which the test of the
      // shapes relies on.
      if (auto* skirt = dynamic_cast<CDlgSkirtBars*>(&dialog); skirt && onSkirt)
        onSkirt(*skirt);
      else if (answer)
        answer(dialog);
      // accept() and reject() set this result; a dialog no callback answered still has 0, which is
      // QDialog::Rejected.
      return dialog.result();
    });
    return *editor;
  }
  void Type(int id, const char* text) { editor->Edit(id)->setText(QString::fromUtf8(text)); }
  static void Type(CDlgBaseSubDialog& d, int id, const char* text) {
    d.Edit(id)->setText(QString::fromUtf8(text));
  }
  // A bar arrangement answered with its first setting and OK.
  static std::function<void(QDialog&)> Bars(const char* size, const char* piece,
                                            const char* pitch, const char* start = nullptr) {
    // The copy capture keeps the pointers, not the characters, so the texts must outlive the
    // callback; string literals do.
    return [=](QDialog& dialog) {
      // A cast to a reference throws std::bad_cast if another kind of dialog opens, so the wrong
      // dialog fails the test.
      auto& d = dynamic_cast<CDlgBaseBarArrangement&>(dialog);
      Type(d, 1001, size);
      Type(d, 2314, piece);
      Type(d, 2524, pitch);
      if (start) Type(d, 2516, start);
      d.accept();
    };
  }
  // Shows the editor on first use so that it can have a focus widget, then sends the key there, or
  // to the editor itself when no field has the focus.
  void Press(Qt::Key key) {
    if (!editor->isVisible()) {
      editor->show();
      editor->activateWindow();
      QApplication::processEvents();
    }
    clock.Advance(200);
    QWidget* target = editor->focusWidget() ? editor->focusWidget() : editor.get();
    QTest::keyClick(target, key);
  }

  rbuitest::CAppReady ready;
  CProjectFixture fx;
  rbui::CRecordingUi ui;  // unscripted questions are answered Yes
  rbui::CScopedUi scoped{ui};
  rbuitest::CFakeClock clock;
  CSectionRegisterApp app{ESectionKind::Footing};
  // Members are destroyed in reverse order, so the editor goes before the app, the clock and the
  // project it was opened on.
  std::unique_ptr<CDlgBaseSection> editor;
  std::function<void(QDialog&)> answer;         // every dialog but the skirt dialog
  std::function<void(CDlgSkirtBars&)> onSkirt;  // the skirt dialog
  int runs = 0;
};

TEST_F(BaseSectionDialogsTest, ASideButtonShowsWhetherTheSideHasASetting) {
  CDlgBaseSection& d = Open(1);
  QPushButton* b = d.SideButton(0, 1);
  answer = Bars("13", "0", "200");
  b->click();
  EXPECT_TRUE(b->isChecked());
  EXPECT_EQ(d.Record().Details[0][1].Used, 1);
  EXPECT_EQ(d.Record().Details[0][1].Pitch0, 200);

  // Cancelled: the click's toggle is undone.
  answer = [](QDialog& dialog) { dialog.reject(); };
  b->click();
  EXPECT_TRUE(b->isChecked());

  // The diameter cleared: the side is no longer in use, the button released.
  answer = Bars("0", "0", "200");
  b->click();
  EXPECT_FALSE(b->isChecked());
  EXPECT_EQ(d.Record().Details[0][1].Used, 0);
  // The same cancel from the released state: the click checks the button, and the cancel has to
  // release it again.
  answer = [](QDialog& dialog) { dialog.reject(); };
  b->click();
  EXPECT_FALSE(b->isChecked());

  // Across side a: its own kind and side name.
  std::string texts;
  answer = [&](QDialog& dialog) {
    auto& bars = dynamic_cast<CDlgBaseBarArrangement&>(dialog);
    texts = bars.Edit(2518)->text().toStdString() + " " + bars.Edit(2519)->text().toStdString();
    dialog.reject();
  };
  d.SideButton(1, 0)->click();
  EXPECT_EQ(texts, "ベース筋 Ａ部直交");
}

TEST_F(BaseSectionDialogsTest, RegisteringWritesTheRowsOfTheSidesSet) {
  CDlgBaseSection& d = Open(3);
  Type(1001, "F3");
  Type(1015, "2400");
  Type(1090, "1200");
  Type(1588, "900");
  // Base bars across side b through the editor, skirt bars along side c through the skirt
  // dialog.
  answer = Bars("13", "0", "200", "150abc");
  // The start is typed as "150abc" and the stored row expects 150: the digits in front count and
  // the rest is dropped.
  d.SideButton(1, 1)->click();
  d.SkirtRadio(1)->click();
  onSkirt = [this](CDlgSkirtBars& skirt) {
    // The bar dialog opens inside the skirt dialog's callback and goes through the same runner, so
    // its answer is replaced before the click.
    answer = Bars("10", "4", "0");
    skirt.SideButton(2, 2)->click();
    skirt.accept();
  };
  d.Button(2502)->click();
  // The base bars, the skirt dialog and the bar dialog nested in it make three.
  EXPECT_EQ(runs, 3);
  d.OnOK();
  ASSERT_TRUE(d.Saved());

  auto& st = CDbConnection::Get(fx.ProjectDb())
                 ->Prepare("SELECT [PartIndex], [PosIndex], [Status], [StartPos0], [EndPos0], "
                           "[Size0], [Piece0], [Pitch0], [StartPos1], [EndPos1], [Size1], "
                           "[Piece1], [Pitch1] FROM [PartBaseDetail] WHERE [RcdNo] = 3 "
                           "ORDER BY [PartIndex], [PosIndex]");
  std::vector<std::vector<int>> rows;
  while (st.Step()) {
    std::vector<int> row;
    for (int c = 0; c < 13; ++c) row.push_back(st.ColumnInt(c));
    rows.push_back(row);
  }
  st.Reset();
  // In the order of the SELECT: part 1, side 1 starts at 150 with size 13, no pieces and pitch
  // 200; part 2, side 2 has size 10 and 4 pieces. The second setting stays 0, and a side never set
  // has no row, since an extra row would fail the comparison.
  const std::vector<std::vector<int>> expected = {
      {1, 1, 1, 150, 0, 13, 0, 200, 0, 0, 0, 0, 0},
      {2, 2, 1, 0, 0, 10, 4, 0, 0, 0, 0, 0, 0},
  };
  EXPECT_EQ(rows, expected);
}

TEST_F(BaseSectionDialogsTest, TheSkirtDialogOffersTheSidesOfTheShapeInTheFields) {
  struct Case {
    const char* name;
    int shape, sides;
  };
  const Case cases[] = {{"三角形", 0, 3}, {"円形", 7, 1}, {"布基礎", 8, 4}};
  CDlgBaseSection& d = Open(1);
  d.SkirtRadio(1)->click();
  for (const Case& c : cases) {
    d.ShapeBox()->setCurrentIndex(c.shape);
    // Stays -1 if the dialog never opens, which a count of 0 enabled sides would not show.
    int enabled = -1;
    answer = [&](QDialog& dialog) {
      auto& skirt = dynamic_cast<CDlgSkirtBars&>(dialog);
      enabled = 0;
      for (int s = 0; s < 8; ++s) enabled += skirt.SideButton(2, s)->isEnabled();
      dialog.reject();
    };
    d.Button(2502)->click();
    EXPECT_EQ(enabled, c.sides) << c.name;
  }
}

TEST_F(BaseSectionDialogsTest, F7ShowsTheAnchorageOfANewSection) {
  CDlgBaseSection& d = Open(1);
  std::string shown;
  answer = [&](QDialog& dialog) {
    auto& anchor = dynamic_cast<CDlgBaseAnchor&>(dialog);
    // The fields are read before 1007 is changed, so its 0 is the second value in the expected
    // text and the 30 reaches only the record.
    for (int id : {1006, 1007, 1009, 1010, 1012, 1013})
      shown += anchor.Edit(id)->text().toStdString() + ",";
    shown += anchor.Hook()->currentText().toStdString();
    Type(anchor, 1007, "30");
    anchor.accept();
  };
  Press(Qt::Key_F7);
  EXPECT_EQ(shown, "20,0,40,0,15,0,無し");
  EXPECT_EQ(d.Record().AnchStdType1, 30);
  d.hide();
}

TEST_F(BaseSectionDialogsTest, F3HandsTheCheckedOutlineToTheSection) {
  CDlgBaseSection& d = Open(1);
  Type(1001, "F5");
  d.ShapeBox()->setCurrentIndex(2);  // 五角形Ａ
  // The first element names the pair type; the bare braces after it are converted to that type.
  for (auto [id, text] : {std::pair{1015, "2000"}, {1090, "1600"}, {1094, "1000"}, {1018, "600"}})
    Type(id, text);
  int rows = 0;
  std::int32_t x2 = 0;
  answer = [&](QDialog& dialog) {
    auto& check = dynamic_cast<CDlgBaseDimCheck&>(dialog);
    rows = check.CoordinateCount();
    // Moving the corner by 100 makes the value differ from the one the check opened with, so the
    // record can match only if the edit was handed back.
    x2 = check.XField(2)->text().toInt() + 100;
    check.XField(2)->setText(QString::number(x2));
    check.accept();
  };
  Press(Qt::Key_F3);
  EXPECT_EQ(rows, 5);
  // Points holds x and y in turn, so the x of corner 2 is at 2 * 2 = 4.
  EXPECT_EQ(d.Record().Points[4], x2);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(d.Record().PointFlags[i], i < 5 ? 1 : 0) << i;

  // A self-crossing outline is refused in the check and the section keeps its outline.
  const CPartBaseRecord before = d.Record();
  answer = [&](QDialog& dialog) {
    auto& check = dynamic_cast<CDlgBaseDimCheck&>(dialog);
    // The edge from (2000, 1000) to (1000, -500) crosses the base line y = 0 at about x = 1333,
    // and the next edge crosses it again at about x = 667.
    const int crossing[5][2] = {{0, 0}, {2000, 0}, {2000, 1000}, {1000, -500}, {0, 1000}};
    for (int r = 0; r < 5; ++r) {
      check.XField(r)->setText(QString::number(crossing[r][0]));
      check.YField(r)->setText(QString::number(crossing[r][1]));
    }
    check.accept();
    EXPECT_EQ(ui.messages.back().text, kMsgOutlineCrossing);
    // The refused accept leaves the dialog unanswered, so the callback cancels it to return to the
    // editor.
    check.reject();
  };
  Press(Qt::Key_F3);
  EXPECT_EQ(d.Record(), before);
  d.hide();
}

}  // namespace
