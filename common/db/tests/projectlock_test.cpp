// The project's lock files: who waits for whom under the calculation marker, a marker held by a
// process killed with SIGKILL, a folder where no lock file can be made, the wait with its
// message, cancel and limit, the write turn that lets an announced writer go first, and the tags
// a process holds until it ends them or is killed.
#include "common/db/projectlock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "common/db/testing/dbfixture.h"
#include "common/platform/testing/refusedlocks.h"

namespace {

using namespace rbdb;
using namespace std::chrono_literals;

class ProjectLockTest : public ::testing::Test {
 protected:
  CTempFolder folder;
  CCalcMarker Batch(const std::string& program = "BeamLayout") {
    return CCalcMarker::ForBatch(folder.Path(), program);
  }
  CCalcMarker Takeoff() { return CCalcMarker::ForTakeoff(folder.Path()); }
};

TEST_F(ProjectLockTest, WhoWaitsForWhom) {
  struct Case {
    const char* name;
    bool firstIsBatch;
    const char* firstProgram;
    bool secondIsBatch;
    const char* secondProgram;
    bool secondHolds;
  } cases[] = {
      {"same program's batch waits", true, "BeamLayout", true, "BeamLayout", false},
      {"another program's batch runs beside it", true, "BeamLayout", true, "ColumnLayout", true},
      {"take-off waits for a batch", true, "BeamLayout", false, "", false},
      {"batch started during a take-off runs", false, "", true, "BeamLayout", true},
      {"second take-off waits for the first", false, "", false, "", false},
  };
  for (const Case& c : cases) {
    CCalcMarker first = c.firstIsBatch ? Batch(c.firstProgram) : Takeoff();
    CCalcMarker second = c.secondIsBatch ? Batch(c.secondProgram) : Takeoff();
    ASSERT_TRUE(first.TryHold()) << c.name;
    EXPECT_EQ(second.TryHold(), c.secondHolds) << c.name;
    first.Release();
    // Once the first has let go, the second always gets it.
    EXPECT_TRUE(second.TryHold()) << c.name;
    second.Release();
  }
}

TEST_F(ProjectLockTest, ATakeoffWaitsUntilTheLastBatchEnds) {
  CCalcMarker beam = Batch("BeamLayout"), column = Batch("ColumnLayout");
  ASSERT_TRUE(beam.TryHold());
  ASSERT_TRUE(column.TryHold());
  CCalcMarker takeoff = Takeoff();
  EXPECT_FALSE(takeoff.TryHold());
  beam.Release();
  EXPECT_FALSE(takeoff.TryHold());
  column.Release();
  EXPECT_TRUE(takeoff.TryHold());
  // A batch of the program that failed before does not get the program's file by accident.
  CCalcMarker again = Batch("BeamLayout");
  EXPECT_TRUE(again.TryHold());
}

// A marker file with a stale flag would lose the lock: a batch killed with SIGKILL while it
// holds the marker does not keep the next batch waiting.
TEST_F(ProjectLockTest, AKilledHolderLetsTheNextOneStartAtOnce) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CCalcMarker held = Batch();
    const char ok = held.TryHold() ? 'y' : 'n';
    (void)!::write(ready[1], &ok, 1);
    for (;;) ::pause();
  }
  char ok = 0;
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');
  CCalcMarker next = Batch();
  EXPECT_FALSE(next.TryHold());
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(WaitForMarker(next, 1s, nullptr, nullptr), EMarkerWait::Held);
  // At its first try: far below the 1 s a lock left held would keep it waiting (a loaded
  // machine can take a few milliseconds for the try itself).
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 250ms);
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST_F(ProjectLockTest, AFolderWithoutLockFilesIsNotMarked) {
  // No lock file can be made where the folder is gone (or read-only): nothing to wait for, the
  // program goes on as it would without the marker.
  const std::string gone = folder / "gone";
  CCalcMarker a = CCalcMarker::ForBatch(gone, "BeamLayout");
  CCalcMarker b = CCalcMarker::ForBatch(gone, "BeamLayout");
  CCalcMarker t = CCalcMarker::ForTakeoff(gone);
  EXPECT_TRUE(a.TryHold());
  EXPECT_TRUE(b.TryHold());
  EXPECT_TRUE(t.TryHold());
}

TEST_F(ProjectLockTest, TheWaitSaysSoOnceAndEndsByCancelOrLimit) {
  CCalcMarker holder = Batch();
  ASSERT_TRUE(holder.TryHold());
  CCalcMarker waiter = Batch();
  int told = 0, asked = 0;
  EXPECT_EQ(WaitForMarker(waiter, 10s, [&] { ++told; }, [&] { return ++asked == 3; }),
            EMarkerWait::Cancelled);
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(waiter.Held());
  told = 0;
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(WaitForMarker(waiter, 60ms, [&] { ++told; }, nullptr), EMarkerWait::TimedOut);
  EXPECT_GE(std::chrono::steady_clock::now() - t0, 60ms);
  EXPECT_EQ(told, 1);
  // Released meanwhile: the waiter goes on.
  std::thread release([&] {
    std::this_thread::sleep_for(50ms);
    holder.Release();
  });
  told = 0;
  EXPECT_EQ(WaitForMarker(waiter, 10s, [&] { ++told; }, nullptr), EMarkerWait::Held);
  release.join();
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(waiter.Held());
  // Free at once: no message.
  waiter.Release();
  told = 0;
  EXPECT_EQ(WaitForMarker(waiter, 10s, [&] { ++told; }, nullptr), EMarkerWait::Held);
  EXPECT_EQ(told, 0);
}

TEST_F(ProjectLockTest, AnAnnouncedWriterGoesFirst) {
  const std::string db = folder / "QVCONST.MDB";
  CWriteTurn batch(db), takeoff(db), other(db);
  // Nobody announced: no wait.
  auto t0 = std::chrono::steady_clock::now();
  batch.WaitForOthers(1s);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 250ms);

  ASSERT_TRUE(takeoff.Announce());
  EXPECT_FALSE(other.Announce());  // one announcement at a time; the other still waits
  // The batch's wait ends only once the announcer has withdrawn (told by the flag set just
  // before), however the threads are scheduled.
  std::atomic<bool> withdrawing{false};
  std::thread done([&] {
    std::this_thread::sleep_for(60ms);
    withdrawing = true;
    takeoff.Withdraw();
  });
  batch.WaitForOthers(10s);
  EXPECT_TRUE(withdrawing.load());
  done.join();

  // A writer stuck with its announcement holds the others up only for the limit.
  ASSERT_TRUE(takeoff.Announce());
  t0 = std::chrono::steady_clock::now();
  batch.WaitForOthers(40ms);
  const auto waited = std::chrono::steady_clock::now() - t0;
  EXPECT_GE(waited, 40ms);
  EXPECT_LT(waited, 1s);
  // The announcer itself never waits for its own turn.
  t0 = std::chrono::steady_clock::now();
  takeoff.WaitForOthers(1s);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 250ms);
}

// A window's tag is held while the process holding it runs and has not ended it, whichever
// process asks; a tag whose holder was killed, or ended it, is held by none.
TEST_F(ProjectLockTest, ATagIsHeldUntilItsHolderEndsItOrIsKilled) {
  EXPECT_FALSE(CTagHolds(folder.Path()).Held("a")) << "no tag file: no tag is held";
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const char ok = HoldTag(folder.Path(), "child") ? 'y' : 'n';
    (void)!::write(ready[1], &ok, 1);
    for (;;) ::pause();
  }
  char ok = 0;
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');
  ASSERT_TRUE(HoldTag(folder.Path(), "own"));
  ASSERT_TRUE(HoldTag(folder.Path(), "own"));  // a second save under the tag holds it once
  ASSERT_TRUE(HoldTag(folder.Path(), "ended"));
  EndTagHold(folder.Path(), "ended");
  EndTagHold(folder.Path(), "never held");
  struct Case {
    const char* tag;
    bool held;
  } cases[] = {{"child", true}, {"own", true}, {"ended", false}, {"never held", false}};
  {
    const CTagHolds holds(folder.Path());
    for (const Case& c : cases) EXPECT_EQ(holds.Held(c.tag), c.held) << c.tag;
  }
  // Where the tag file takes no lock, or answers no test, a tag nobody holds is taken for held.
  for (const rbfs::ByteLockCall refuse : {&rbtest::RefuseSettingLocks, &rbtest::RefuseEveryLock}) {
    const rbtest::CRefusedLocks refused(refuse);
    EXPECT_FALSE(HoldTag(folder.Path(), "refused"));
    const CTagHolds holds(folder.Path());
    for (const Case& c : cases) EXPECT_TRUE(holds.Held(c.tag)) << c.tag;
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_FALSE(CTagHolds(folder.Path()).Held("child")) << "its holder was killed";
  EndTagHold(folder.Path(), "own");
  EXPECT_FALSE(CTagHolds(folder.Path()).Held("own")) << "ended once, however often held";
  ::close(ready[0]);
  ::close(ready[1]);
}

}  // namespace
