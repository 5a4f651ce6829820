#include "common/platform/childstarter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "launcher/tests/launcherfixture.h"

namespace rblaunch {
namespace {

using rblaunchtest::CLauncherFixture;
using V = EStartVariant;

class ChildStarterTest : public CLauncherFixture {
 protected:
  EStartOutcome Start(const std::string& program, V variant,
                      std::optional<std::string> tail = std::nullopt) {
    // The empty last member means no field check; a test that needs one builds its own request.
    // Without a tail the child's log line has no bracketed argument.
    return StartChildProgram(slot, {app.m_strProgramFolder, program, tail, variant, {}});
  }
  CChildSlot slot;
};

struct VariantCase {
  V variant;
  std::vector<std::string> missing;  // events when the executable is missing
  std::vector<std::string> started;  // events of a successful start
};

TEST_F(ChildStarterTest, EachVariantBeepsAndWaitsAsItShould) {
  const std::string notFound = "message:システムエラー:プログラム [TallyRun.EXE] が見つかりません。";
  // Variants differ only in feedback: D reports a missing program without a beep, G reports
  // nothing yet still returns Missing, and C beeps a second time once the start was tried.
  const VariantCase cases[] = {
      {V::A, {"beep", notFound}, {"beep", "wait+", "wait-"}},
      {V::B, {"beep", notFound}, {"beep"}},
      {V::C, {"beep", notFound}, {"beep", "beep"}},
      {V::D, {notFound}, {"beep"}},
      {V::G, {}, {"beep", "wait+", "wait-"}},
      {V::H, {"beep", notFound}, {"beep", "wait+", "wait-"}},
  };
  for (const VariantCase& c : cases) {
    std::filesystem::remove(Program("TallyRun.EXE"));
    ui.events.clear();
    EXPECT_EQ(Start("TallyRun", c.variant), EStartOutcome::Missing);
    EXPECT_EQ(ui.events, c.missing) << "variant " << int(c.variant);
    EXPECT_FALSE(slot.Started());

    InstallStandIn("TallyRun");
    ui.events.clear();
    EXPECT_EQ(Start("TallyRun", c.variant), EStartOutcome::Started);
    EXPECT_EQ(ui.events, c.started) << "variant " << int(c.variant);
    // The next row needs an idle slot, or its first start would return Busy instead of Missing.
    ASSERT_TRUE(WaitIdle(slot));
  }
}

TEST_F(ChildStarterTest, QuestionVariantStartsOnlyOnYes) {
  InstallStandIn("FabBook");
  ui.QueueAnswer(rbui::Answer::No);
  EXPECT_EQ(Start("FabBook", V::F), EStartOutcome::Declined);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "加工帳入力を開始しますか？");
  EXPECT_EQ(ui.messages[0].caption, "登録編集メニュー");
  EXPECT_EQ(ui.beeps, 0);
  // No answer is queued this time, so the recorder's default has to count as consent.
  EXPECT_EQ(Start("FabBook", V::F), EStartOutcome::Started);
  EXPECT_EQ(ui.beeps, 0);
  ASSERT_TRUE(WaitIdle(slot));
  EXPECT_EQ(Log(), (std::vector<std::string>{"start FabBook.EXE", "end FabBook.EXE"}));
}

TEST_F(ChildStarterTest, FailedFieldCheckStopsBeforeAnything) {
  InstallStandIn("TallyPrint");
  CStartRequest request{app.m_strProgramFolder, "TallyPrint", std::nullopt, V::H,
                        [] { return false; }};
  EXPECT_EQ(StartChildProgram(slot, request), EStartOutcome::Declined);
  // A start that went ahead with H would have recorded a beep and both wait events.
  EXPECT_TRUE(ui.events.empty());
}

// The project folder reaches the child as one argument whatever it holds, never split at its
// blanks.
TEST_F(ChildStarterTest, TailReachesTheChildAsOneArgument) {
  InstallStandIn("SiteProfile");
  const std::string folder = "/data/現場 A/Folder 001 \"x\"";
  EXPECT_EQ(Start("SiteProfile", V::B, folder), EStartOutcome::Started);
  ASSERT_TRUE(WaitIdle(slot));
  EXPECT_EQ(Log(), (std::vector<std::string>{"start SiteProfile.EXE [" + folder + "]",
                                             "end SiteProfile.EXE"}));
}

TEST_F(ChildStarterTest, SecondClickWhileChildRunsDoesNothingThenStartsAgain) {
  InstallStandIn("TallyRun");
  SetSleep(400);
  EXPECT_EQ(Start("TallyRun", V::A), EStartOutcome::Started);
  ui.events.clear();
  EXPECT_EQ(Start("TallyRun", V::A), EStartOutcome::Busy);
  // This test installs no ProjectShift, so Busy rather than Missing shows the slot is checked
  // before the executable.
  EXPECT_EQ(Start("ProjectShift", V::C), EStartOutcome::Busy) << "any start of the same menu";
  EXPECT_TRUE(ui.events.empty()) << "ignored without beep or message";
  ASSERT_TRUE(WaitIdle(slot));
  EXPECT_EQ(Start("TallyRun", V::A), EStartOutcome::Started);
  ASSERT_TRUE(WaitIdle(slot));
  // Each run logs a start and an end, 2 x 2 = 4; the two Busy calls add nothing.
  EXPECT_EQ(Log().size(), 4u) << "two complete runs";
}

TEST_F(ChildStarterTest, FileThatIsNoProgramReportsTheStartFailure) {
  InstallBroken("ShapeEditor");
  EXPECT_EQ(Start("ShapeEditor", V::C), EStartOutcome::Failed);
  // The file exists, so the message differs from the missing one, and C's second beep follows even
  // a failed start.
  EXPECT_EQ(ui.events,
            (std::vector<std::string>{
                "beep", "message:システムエラー:モジュール [ShapeEditor.EXE] の起動に失敗しました。",
                "beep"}));
  // A slot left busy here would make the menu ignore every later start.
  EXPECT_FALSE(slot.IsBusy());
}

}  // namespace
}  // namespace rblaunch
