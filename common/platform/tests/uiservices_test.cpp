/*
 * Exercises the replaceable user interface services: code calls rbui::Ui(), and a CScopedUi
 * decides for its lifetime which object answers. The recording implementation keeps messages,
 * progress popups and an ordered event log that the tests compare afterwards. The batch
 * implementation answers without a user and writes its messages to a stream.
 */
#include "common/platform/uiservices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

using rbui::Answer;
using rbui::Buttons;
using rbui::Icon;

TEST(UiServices, ScopedOverrideNestsAndRestores) {
  // Taken before any override, so the last check can prove that the same object is back.
  rbui::IUiServices* fallback = &rbui::Ui();
  rbui::CRecordingUi outer, inner;
  {
    rbui::CScopedUi useOuter(outer);
    {
      rbui::CScopedUi useInner(inner);
      rbui::Ui().Beep();
    }
    // The inner scope has ended, so these two beeps must reach outer again.
    rbui::Ui().Beep();
    rbui::Ui().Beep();
  }
  EXPECT_EQ(inner.beeps, 1);
  EXPECT_EQ(outer.beeps, 2);
  EXPECT_EQ(&rbui::Ui(), fallback);
}

// Scripted answers first, then Yes to questions and Ok to notices; everything in call order.
TEST(RecordingUi, AnswersFromScriptAndRecordsInOrder) {
  rbui::CRecordingUi ui;
  rbui::CScopedUi use(ui);
  // One answer is queued and the first message uses it up; the later ones get the defaults.
  ui.QueueAnswer(Answer::No);
  rbui::Ui().Beep();
  EXPECT_EQ(rbui::Ui().MessageBox("計算を開始しますか？", rbui::kCaptionConfirm, Buttons::YesNo,
                                  Icon::Question),
            Answer::No);
  EXPECT_EQ(rbui::Ui().MessageBox("q", rbui::kCaptionConfirm, Buttons::YesNoCancel), Answer::Yes);
  EXPECT_EQ(rbui::Ui().MessageBox(rbui::kMsgSelectionIncomplete, rbui::kCaptionError), Answer::Ok);
  EXPECT_EQ(rbui::Ui().MessageBox("c", "t", Buttons::OkCancel), Answer::Ok);
  {
    rbui::CWaitCursor wait;
    rbui::CWaitCursor nested;
    // Wait cursors nest by counting: two live objects give 2, and the depth is back at 0 once both
    // are destroyed.
    EXPECT_EQ(ui.waitDepth, 2);
    rbui::Ui().WarningSound();
  }
  EXPECT_EQ(ui.waitDepth, 0);

  ASSERT_EQ(ui.messages.size(), 4u);
  EXPECT_EQ(ui.messages[0].text, "計算を開始しますか？");
  EXPECT_EQ(ui.messages[0].caption, "確認");
  EXPECT_EQ(ui.messages[0].buttons, Buttons::YesNo);
  EXPECT_EQ(ui.messages[0].icon, Icon::Question);
  EXPECT_EQ(ui.messages[0].answer, Answer::No);
  // That call passed no icon, so this checks the default.
  EXPECT_EQ(ui.messages[2].icon, Icon::Information);
  // A message is logged as "message:caption:text", in one sequence with beeps and wait cursor
  // changes, so order across kinds of call is checked too.
  const std::vector<std::string> events = {
      "beep", "message:確認:計算を開始しますか？", "message:確認:q",
      "message:エラー:選択が不十分です！", "message:t:c", "wait+", "wait+", "warning",
      "wait-", "wait-"};
  EXPECT_EQ(ui.events, events);
}

TEST(RecordingUi, ProgressRecordsItsTextsAndClosesOnce) {
  rbui::CRecordingUi ui;
  {
    auto progress = ui.CreateProgress();
    ASSERT_NE(progress, nullptr);
    progress->SetTitle("梁構造計算");
    progress->SetCaption(" 計 算 中");
    progress->SetMessage("計算中．．．[0001] 読み込み中");
    progress->SetMessage("計算中．．．[0001] 構造計算中");
    // The returned handle is discarded, so it is destroyed at the end of this statement, which
    // closes the second entry while the first popup stays open.
    ui.CreateProgress();  // a second popup; its own entry (closed at once here)
    progress->Close();
    progress->SetMessage("after close");  // ignored
  }
  ASSERT_EQ(ui.progresses.size(), 2u);
  // The handle is gone by now; the record belongs to ui and outlives it.
  const auto& p = ui.progresses[0];
  EXPECT_EQ(p.titles, std::vector<std::string>{"梁構造計算"});
  EXPECT_EQ(p.captions, std::vector<std::string>{" 計 算 中"});
  EXPECT_EQ(p.messages, (std::vector<std::string>{"計算中．．．[0001] 読み込み中",
                                                  "計算中．．．[0001] 構造計算中"}));
  EXPECT_TRUE(p.closed);
  EXPECT_TRUE(ui.progresses[1].closed);
  // One event per popup: the first is closed explicitly and then destroyed, yet that must not log
  // a second close.
  EXPECT_EQ(std::count(ui.events.begin(), ui.events.end(), "progress:close"), 2);
}

// Unattended, nothing destructive: questions are declined, notices acknowledged, and every
// message is written out with its caption.
TEST(BatchUi, DeclinesQuestionsAndWritesMessages) {
  std::ostringstream out;
  rbui::CBatchUi ui(out);
  const std::pair<Buttons, Answer> cases[] = {
      {Buttons::Ok, Answer::Ok},
      {Buttons::OkCancel, Answer::Cancel},
      {Buttons::YesNo, Answer::No},
      {Buttons::YesNoCancel, Answer::Cancel},
  };
  for (const auto& [buttons, expected] : cases) {
    EXPECT_EQ(ui.MessageBox("text", "確認", buttons, Icon::Question), expected);
  }
  // Compared before the progress popup is created, so nothing the popup may write is covered here.
  EXPECT_EQ(out.str(), "[確認] text\n[確認] text\n[確認] text\n[確認] text\n");
  auto progress = ui.CreateProgress();
  ASSERT_NE(progress, nullptr);
  progress->SetMessage("step");
  progress->Close();
}

}  // namespace
