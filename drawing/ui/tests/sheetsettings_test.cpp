// The sheet settings dialogs with Qt Test on the offscreen platform, over the five-span girder of
// the drawing project: the line-segment editor (IDD 138) stepping through the engine's segments
// and writing a segment back (drawn by the next paint), the rounding settings (IDD 142) and the
// special settings (IDD 144).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "common/ui/dialogfit.h"
#include "common/ui/fieldcheck.h"
#include "drawing/recordingpainter.h"
#include "drawing/sheetview.h"
#include "drawing/ui/dlgsheetsettings.h"
#include "drawing/ui/tests/sheetfixture.h"

namespace {

using drawingtest::CSheetTest;

// Works on the engine held by the fixture's document, so a value the dialog writes is read back
// from the engine's own segment and not from the dialog's fields.
class LineSegmentTest : public CSheetTest {
 protected:
  CGirderCalcEngine& Engine() { return doc->m_Engine; }
  // The first chain head with a following segment.
  int ChainHead() {
    // Both tests are needed: position 0 marks a head, and a next index of -1 would leave nothing
    // to step to. Null segments are skipped. The result is -1 when no segment qualifies, so it
    // must be checked before it is used as an index.
    for (int i = 0; i < Engine().GetSegmentCount(); ++i) {
      const CBarSegment* s = Engine().GetSegment(i);
      if (s && s->m_nChainPos == 0 && s->m_nNext != -1) return i;
    }
    return -1;
  }
};

TEST_F(LineSegmentTest, SpinStaysWithinTheTable) {
  CDlgLineSegment dialog(*doc);
  dialog.SetEngine(&Engine());
  dialog.LoadSegment(0);
  const int count = Engine().GetSegmentCount();
  // The walk from the low end visits 0, 1 and 2, so it needs three segments at least.
  ASSERT_GT(count, 2);
  EXPECT_EQ(dialog.ShownIndex(), 0);
  EXPECT_EQ(dialog.m_editIndex->text(), "0");
  dialog.OnSpin(1);  // below the first: stays
  EXPECT_EQ(dialog.ShownIndex(), 0);
  // The sign runs against the index: OnSpin(-1) goes from 0 to 1 and OnSpin(1) goes back by one,
  // while stepBy(1) on the spin box itself raises the index.
  dialog.OnSpin(-1);
  EXPECT_EQ(dialog.ShownIndex(), 1);
  dialog.m_spin->stepBy(1);  // the up arrow: the next higher
  EXPECT_EQ(dialog.ShownIndex(), 2);

  dialog.LoadSegment(count - 1);
  dialog.OnSpin(-1);  // past the last segment: the last stays shown
  EXPECT_EQ(dialog.ShownIndex(), count - 1);
  // An index beyond the table leaves the last segment shown, and the next step counts from there,
  // from count - 1 to count - 2.
  dialog.LoadSegment(count + 10);
  EXPECT_EQ(dialog.ShownIndex(), count - 1);
  dialog.OnSpin(1);
  EXPECT_EQ(dialog.ShownIndex(), count - 2);

  // The shown fields are those of the segment, with their names.
  const CBarSegment& s = *Engine().GetSegment(count - 2);
  // The expected texts come from the segment and the name functions, so a reworded name needs no
  // change here.
  EXPECT_EQ(dialog.Edit(1002)->text().toInt(), s.m_nSpan);
  EXPECT_EQ(dialog.Edit(1004)->text().toStdString(), SegmentKindName(s.m_nKind));
  EXPECT_EQ(dialog.Edit(1006)->text().toStdString(), PlacementZoneName(s.m_nPosition));
  EXPECT_EQ(dialog.Edit(1036)->text().toStdString(), ChainPositionName(s.m_nChainPos));
  // Compared without a tolerance, so the field's text has to carry every digit of x.
  EXPECT_EQ(dialog.m_editStart[0]->text().toDouble(), s.m_Start.x);
  // Steps and loads past either end are absorbed silently; none of them raises a message.
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LineSegmentTest, SelectModeMovesTheRedSegmentAlongTheChain) {
  CDlgLineSegment dialog(*doc);
  dialog.SetEngine(&Engine());
  const int head = ChainHead();
  ASSERT_GE(head, 0);
  dialog.LoadSegment(head);
  dialog.m_checkSelectMode->click();
  // Switching the mode on highlights the segment already shown, before any step is made.
  EXPECT_EQ(doc->m_HighlightedChain, head);
  const int next = Engine().GetSegment(head)->m_nNext;
  const int before = redraws;
  dialog.Button(1043)->click();  // 後方読出
  EXPECT_EQ(dialog.ShownIndex(), next);
  EXPECT_EQ(doc->m_HighlightedChain, next);
  // Only an increase is asked for, because the number of redraws per step is not part of the rule.
  EXPECT_GT(redraws, before);
  dialog.Button(1041)->click();  // 前方読出
  EXPECT_EQ(doc->m_HighlightedChain, head);
  dialog.Button(1041)->click();  // a head has no previous segment: nothing moves
  EXPECT_EQ(dialog.ShownIndex(), head);
  dialog.m_checkSelectMode->click();
  // -1 means that no segment is highlighted; leaving the mode clears the mark but does not change
  // the shown segment.
  EXPECT_EQ(doc->m_HighlightedChain, -1);
  // 描画位置探査 and the zoom buttons act on the document.
  dialog.Button(1042)->click();
  EXPECT_EQ(doc->m_SelectionRedraw, 1);
  const double zoom = doc->m_ZoomFactor;
  dialog.Button(1071)->click();
  // A quarter has an exact binary form, so for ordinary zoom factors one step in and one step out
  // give back the same double and need no tolerance.
  EXPECT_EQ(doc->m_ZoomFactor, zoom + 0.25);
  dialog.Button(1072)->click();
  EXPECT_EQ(doc->m_ZoomFactor, zoom);
}

TEST_F(LineSegmentTest, ApplyAsksAndWritesOnlyPointsAndJoints) {
  CDlgLineSegment dialog(*doc);
  dialog.SetEngine(&Engine());
  const int head = ChainHead();
  dialog.LoadSegment(head);
  // A copy and not a reference: it has to keep the old values after the apply has written to the
  // segment.
  const CBarSegment before = *Engine().GetSegment(head);
  // These edits stay in the fields through the No and the refusals below, and they are what the
  // final Yes writes. 12345.5 is exact in binary, so it can be compared exactly later.
  dialog.m_editStart[0]->setText("12345.5");
  dialog.m_editMark[1][2]->setText("-7");
  dialog.m_editMarkCount->setText("2");
  dialog.m_checkJoint->setChecked(true);
  dialog.m_radioJointType[1]->setChecked(true);

  // No: nothing changes and the dialog stays.
  ui.QueueAnswer(rbui::Answer::No);
  dialog.OnApply();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "入力を適用していいですか？");
  EXPECT_EQ(ui.messages[0].caption, "確認");
  EXPECT_EQ(Engine().GetSegment(head)->m_Start.x, before.m_Start.x);
  EXPECT_EQ(dialog.result(), 0);

  // Refused fields: no question, nothing written.
  struct Case {
    QLineEdit* field;
    const char* text;
    // Empty where only the caption is compared, as for letters in a coordinate field.
    std::string message;
  } cases[] = {
      {dialog.m_editMarkCount, "5", "有効個所数：" + rbui::IntRangeMessage(0, 4)},
      {dialog.m_editMarkCount, "-1", "有効個所数：" + rbui::IntRangeMessage(0, 4)},
      {dialog.m_editEnd[1], "abc", ""},
  };
  // One field is spoilt at a time and then put back, so each refusal has a single cause and the
  // good edits survive for the final apply. 5 and -1 are the nearest whole numbers outside 0 to 4.
  for (const Case& c : cases) {
    ui.messages.clear();
    const QString kept = c.field->text();
    c.field->setText(c.text);
    dialog.OnApply();
    // Exactly one message, with the error caption, shows that the check comes before the
    // confirmation: a refused text never reaches the question.
    ASSERT_EQ(ui.messages.size(), 1u) << c.text;
    EXPECT_EQ(ui.messages[0].caption, "入力エラー") << c.text;
    if (!c.message.empty()) {
      EXPECT_EQ(ui.messages[0].text, c.message) << c.text;
    }
    EXPECT_EQ(Engine().GetSegment(head)->m_Start.x, before.m_Start.x) << c.text;
    c.field->setText(kept);
  }

  // Yes by F12: written, the views redrawn, the rest of the segment as it was.
  ui.messages.clear();
  // The dialog takes its time from the fixture's clock, so the advance before F12 sets the gap
  // between keys without real waiting.
  dialog.SetKeyClock(clock.Fn());
  dialog.show();
  EXPECT_LE(dialog.height(), rbui::kMaxDialogHeight);
  EXPECT_LE(dialog.width(), rbui::kMaxDialogWidth);
  dialog.activateWindow();
  // Activation arrives through the event loop, so the loop runs before the focus is set and the
  // key is sent.
  QApplication::processEvents();
  QApplication::processEvents();
  dialog.m_editStart[1]->setFocus();
  clock.Advance(200);
  const int redrawsBefore = redraws;
  // No answer is queued for this question; the written values below show that it then counts as
  // Yes.
  QTest::keyClick(dialog.m_editStart[1], Qt::Key_F12);
  ASSERT_EQ(ui.messages.size(), 1u);
  const CBarSegment& after = *Engine().GetSegment(head);
  EXPECT_EQ(after.m_Start.x, 12345.5);
  EXPECT_EQ(after.m_Marks[1].z, -7);
  // The count comes from its edit field, m_bHasMarks from the joint check box and m_nMarkTag from
  // the second joint type button. The chain link, kind and diameter have to come through
  // unchanged.
  EXPECT_EQ(after.m_nMarkCount, 2);
  EXPECT_EQ(after.m_bHasMarks, 1);
  EXPECT_EQ(after.m_nMarkTag, 1);
  EXPECT_EQ(after.m_nNext, before.m_nNext);
  EXPECT_EQ(after.m_nKind, before.m_nKind);
  EXPECT_EQ(after.m_nDiameter, before.m_nDiameter);
  EXPECT_GT(redraws, redrawsBefore);
  EXPECT_TRUE(dialog.isVisible());  // only 中断 closes it
}

// The sheet reads the engine at every paint: a segment applied in the editor is drawn by the next
// paint, and applying the first value back draws the sheet as it first stood.
TEST_F(LineSegmentTest, AnAppliedSegmentShowsOnTheNextPaint) {
  // Each paint uses a new view and a new recorder, so a difference between two results can come
  // only from the document and its engine.
  auto paint = [&] {
    rbdraw::CSheetView view;
    rbdraw::CRecordingPainter painter;
    view.OnDraw(&painter, doc.get(), 0, 0);
    return painter.calls;
  };
  CDlgLineSegment dialog(*doc);
  dialog.SetEngine(&Engine());
  const int head = ChainHead();
  ASSERT_GE(head, 0);
  dialog.LoadSegment(head);
  // Kept as text, so that the last apply enters exactly what the field first showed and the final
  // comparison can ask for identical calls.
  const QString startX = dialog.m_editStart[0]->text();
  auto apply = [&](const QString& x) {
    dialog.m_editStart[0]->setText(x);
    // Every apply asks once, so its answer is queued just before it.
    ui.QueueAnswer(rbui::Answer::Yes);
    const int before = redraws;
    dialog.OnApply();
    EXPECT_GT(redraws, before);
  };
  const auto before = paint();
  // QString::number keeps six significant digits, which is enough because the moved value only has
  // to differ from the first one.
  apply(QString::number(startX.toDouble() - 1000));
  const auto moved = paint();
  EXPECT_NE(moved, before);
  apply(startX);
  EXPECT_EQ(paint(), before);
}

TEST_F(LineSegmentTest, CommandPutsBackPageAndViewAndTheHighlight) {
  doc->m_CurrentPage = 1;
  doc->m_ViewMode = CBarSheetsDoc::kElevation;
  int shown = -1;
  // The callback takes the place of the modal loop: it gets the finished dialog, upsets the
  // document's page, view and highlight, and returns a rejection.
  EditLineSegments(*doc,
                   [&](QDialog& d) {
                     auto& dialog = dynamic_cast<CDlgLineSegment&>(d);
                     shown = dialog.ShownIndex();
                     doc->m_CurrentPage = 0;
                     doc->m_ViewMode = 3;
                     doc->m_HighlightedChain = 4;
                     return int(QDialog::Rejected);
                   },
                   nullptr);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(doc->m_CurrentPage, 1);
  EXPECT_EQ(doc->m_ViewMode, CBarSheetsDoc::kElevation);
  // Page and view return to their earlier values, but the highlight is cleared and not restored.
  // One redraw follows even though the dialog was rejected.
  EXPECT_EQ(doc->m_HighlightedChain, -1);
  EXPECT_EQ(redraws, 1);
}

TEST_F(CSheetTest, RoundingTextsAreStoredAsWholeMillimetres) {
  struct Case {
    const char* main;
    const char* web;
    // Leading blanks are skipped and reading stops at the first character that is no digit: " 10"
    // gives 10 and "3mm" gives 3. "abc", an empty text and the negative "-5" all give 0; nothing
    // is refused.
    int mainValue, webValue;
  } cases[] = {{"abc", "-5", 0, 0}, {"25", "", 25, 0}, {" 10", "3mm", 10, 3}};
  for (const Case& c : cases) {
    EditSheetRounding(*doc,
                      [&](QDialog& d) {
                        auto& dialog = dynamic_cast<CDlgSheetRounding&>(d);
                        // Only the main bar mode is switched; the web bar mode has to stay 0,
                        // which shows that the two are stored separately.
                        dialog.m_radioMain[1]->setChecked(true);
                        dialog.m_editMain->setText(c.main);
                        dialog.m_editWeb->setText(c.web);
                        dialog.m_btnRegister->click();
                        return dialog.result();
                      },
                      nullptr);
    EXPECT_EQ(doc->m_MainBarEndMode, 1) << c.main;
    EXPECT_EQ(doc->m_MainBarEndRounding, c.mainValue) << c.main;
    EXPECT_EQ(doc->m_WebBarEndMode, 0) << c.web;
    EXPECT_EQ(doc->m_WebBarEndRounding, c.webValue) << c.web;
  }
  // 中断 stores nothing; the dialog starts with the document's values.
  const int redrawsBefore = redraws;
  EditSheetRounding(*doc,
                    [&](QDialog& d) {
                      auto& dialog = dynamic_cast<CDlgSheetRounding&>(d);
                      EXPECT_TRUE(dialog.m_radioMain[1]->isChecked());
                      // The 10 is what the last case of the loop stored.
                      EXPECT_EQ(dialog.m_editMain->text(), "10");
                      dialog.m_radioMain[0]->setChecked(true);
                      dialog.m_btnCancel->click();
                      return dialog.result();
                    },
                    nullptr);
  EXPECT_EQ(doc->m_MainBarEndMode, 1);
  EXPECT_EQ(redraws, redrawsBefore);
}

TEST_F(CSheetTest, SpecialSettingsDiameterFieldsFollowTheirChoice) {
  CDlgSpecialSettings dialog(app);
  EXPECT_FALSE(dialog.m_editAnchorSize->isEnabled());
  EXPECT_FALSE(dialog.m_editJointSize->isEnabled());
  dialog.m_radioAnchor[1]->click();  // アンカー無（全て）
  EXPECT_FALSE(dialog.m_editAnchorSize->isEnabled());
  // Choosing all diameters puts "0" into the field and keeps it locked; the choice by diameter
  // then unlocks it with that 0 still in it.
  EXPECT_EQ(dialog.m_editAnchorSize->text(), "0");
  dialog.m_radioAnchor[2]->click();  // アンカー無（径指定）
  EXPECT_TRUE(dialog.m_editAnchorSize->isEnabled());
  EXPECT_EQ(dialog.m_editAnchorSize->text(), "0");
  dialog.m_editAnchorSize->setText("25");
  dialog.m_radioJoint[2]->click();
  // Unlike the rounding fields, a diameter is refused when it is no number.
  dialog.m_editJointSize->setText("x19");
  dialog.m_radioScope[1]->setChecked(true);
  dialog.m_checkExcept[1]->setChecked(true);

  // A diameter that is not a number: the message, nothing stored.
  dialog.m_btnOK->click();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "入力エラー");
  // The valid anchor diameter 25 is not stored either: one bad field holds back the whole set.
  EXPECT_EQ(SpecialSettingsOf(app), CSpecialSettings{});
  // The refused dialog keeps its other entries, so correcting this one field is enough for the
  // second OK.
  dialog.m_editJointSize->setText("19");
  dialog.m_btnOK->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  CSpecialSettings expected;
  expected.CalcScope = 1;
  expected.MainBarJointMode = 2;
  expected.MainBarJointMinDiameter = 19;
  expected.EndAnchorMode = 2;
  expected.EndAnchorMinDiameter = 25;
  expected.AnchorExceptTopFloor = 1;
  EXPECT_EQ(SpecialSettingsOf(app), expected);
  // The same choices also reach the application's own options, under other member names.
  EXPECT_EQ(app.m_SpecialOptions.AnchorMode, 2);
  EXPECT_EQ(app.m_SpecialOptions.ButtSize, 19);

  // The next dialog shows them; 中　　断 keeps them.
  CDlgSpecialSettings again(app);
  EXPECT_TRUE(again.m_radioAnchor[2]->isChecked());
  EXPECT_TRUE(again.m_editAnchorSize->isEnabled());
  EXPECT_EQ(again.m_editAnchorSize->text(), "25");
  // Changed before the cancel, so that settings still equal to the expected ones prove the change
  // was dropped.
  again.m_radioAnchor[0]->click();
  again.m_btnCancel->click();
  EXPECT_EQ(SpecialSettingsOf(app), expected);
}

}  // namespace
