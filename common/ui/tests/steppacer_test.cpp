// The step pacer: steps run back to back in slices of about 25 ms with the progress shown after
// each slice; a hold keeps every step back until Resume; a waiting machine is polled, not spun;
// a Stop from a message box inside a step ends the slice.
#include "common/ui/steppacer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <thread>

#include "common/ui/tests/qtapp.h"

namespace {

using rbui::CStepPacer;
using rbui::EStepResult;

class StepPacerTest : public ::testing::Test {
 protected:
  void SetUp() override { rbuitest::App(); }

  // A machine of `count` steps of about `stepUs` microseconds each.
  CStepPacer::CMachine Machine(int count, int stepUs) {
    return {[this, count, stepUs] {
              if (stepUs > 0) std::this_thread::sleep_for(std::chrono::microseconds(stepUs));
              return ++done >= count ? EStepResult::Over : EStepResult::Next;
            },
            [this] { ++shown; }, [this] { ++finished; }};
  }
  static bool WaitFor(const std::function<bool()>& until, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!until() && clock.elapsed() < ms) QTest::qWait(1);
    return until();
  }

  int done = 0, shown = 0, finished = 0;
};

TEST_F(StepPacerTest, RunsStepsInSlicesAndFinishesOnce) {
  // 400 steps of 0.5 ms: about 200 ms of work, so about eight slices of 25 ms.
  CStepPacer pacer(Machine(400, 500));
  pacer.Start();
  EXPECT_TRUE(pacer.IsArmed());
  EXPECT_EQ(done, 0) << "the first step waits for the event loop";
  ASSERT_TRUE(WaitFor([&] { return finished > 0; }));
  EXPECT_EQ(done, 400);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(shown, pacer.Slices()) << "the progress is shown once a slice";
  EXPECT_GE(pacer.Slices(), 4);
  EXPECT_LE(pacer.Slices(), 40) << "slices much shorter than their budget";
  EXPECT_FALSE(pacer.IsRunning());
  QTest::qWait(20);
  EXPECT_EQ(done, 400);
  EXPECT_EQ(finished, 1);
}

TEST_F(StepPacerTest, HoldKeepsEveryStepBackUntilResume) {
  CStepPacer pacer(Machine(1000000, 0));
  pacer.SetSliceMs(0);
  pacer.Start();
  ASSERT_TRUE(WaitFor([&] { return done >= 5; }));
  pacer.Hold();
  const int held = done;
  QTest::qWait(50);
  EXPECT_EQ(done, held);
  EXPECT_FALSE(pacer.IsArmed());
  EXPECT_TRUE(pacer.IsRunning());
  pacer.Resume();
  ASSERT_TRUE(WaitFor([&] { return done > held + 5; }));
  pacer.Stop();
  const int stopped = done;
  QTest::qWait(20);
  EXPECT_EQ(done, stopped);
  EXPECT_EQ(finished, 0);
}

TEST_F(StepPacerTest, AWaitingMachineIsPolledNotSpun) {
  int polls = 0;
  bool ready = false;
  CStepPacer pacer({[&] {
                      if (!ready) {
                        ++polls;
                        return EStepResult::Wait;
                      }
                      return EStepResult::Over;
                    },
                    {}, [&] { ++finished; }});
  pacer.Start();
  QTest::qWait(100);
  EXPECT_GE(polls, 2);
  EXPECT_LE(polls, 100 / CStepPacer::kWaitPollMs + 2);
  ready = true;
  ASSERT_TRUE(WaitFor([&] { return finished == 1; }));
}

// A step that opens a message box runs a nested event loop; a Stop given there (the window's
// Escape) ends the slice after that step, and a Hold and Resume there lets the slice go on.
TEST_F(StepPacerTest, StopAndHoldFromInsideAStep) {
  CStepPacer* self = nullptr;
  CStepPacer pacer({[&] {
                      ++done;
                      if (done == 3) {
                        self->Hold();
                        QTest::qWait(10);
                        self->Resume();
                      }
                      if (done == 6) {
                        QTest::qWait(10);
                        self->Stop();
                      }
                      return EStepResult::Next;
                    },
                    {}, [&] { ++finished; }});
  self = &pacer;
  // A long slice, so that only a tick run inside a step could split the six steps, never a
  // loaded machine's slow waits.
  pacer.SetSliceMs(5000);
  pacer.Start();
  ASSERT_TRUE(WaitFor([&] { return !pacer.IsRunning(); }));
  QTest::qWait(20);
  EXPECT_EQ(done, 6);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(pacer.Slices(), 1) << "no tick ran inside the slice";
}

}  // namespace
