/*
 * Checks the time-of-day arithmetic, the local date and time texts, and the key guard that drops
 * keys arriving too soon after the last accepted one. The system clock can't be set here, so its
 * value is bracketed between two readings. The guard takes its clock as a function, which lets
 * most of its tests step through exact milliseconds without waiting.
 */
#include "common/platform/timeofday.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;
using rbtime::CKeyGuard;

TEST(TimeOfDay, ArithmeticFromClockFields) {
  // 12 * 3600000 + 34 * 60000 + 56 * 1000 + 789 = 45296789.
  EXPECT_EQ(rbtime::TimeOfDayMs(12, 34, 56, 789), 45296789);
  EXPECT_EQ(rbtime::TimeOfDayMs(0, 0, 0, 0), 0);
  EXPECT_EQ(rbtime::TimeOfDayMs(23, 59, 59, 999), 86399999);
}

// The system value lies between two readings of the UTC clock taken around it.
TEST(TimeOfDay, FollowsTheUtcSystemClock) {
  auto msOfDay = [] {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    // A UTC day has 86400000 ms, so the remainder is the time since midnight and fits an int.
    return static_cast<int>(ms % 86400000);
  };
  int before = msOfDay();
  int value = rbtime::GetTimeOfDayMs();
  int stored = -1;
  rbtime::StoreTimeOfDayMs(&stored);
  int after = msOfDay();
  rbtime::StoreTimeOfDayMs(nullptr);  // must not crash
  // Across midnight the later reading is the smaller one, and the range checks would fail for
  // correct values.
  if (before <= after) {  // no midnight in between
    EXPECT_GE(value, before);
    EXPECT_LE(value, stored);
    EXPECT_LE(stored, after);
  }
}

TEST(LocalTimeTexts, FormatFields) {
  rbtime::LocalDateTime t;
  t.year = 2024;
  t.month = 3;
  t.day = 5;
  t.hour = 7;
  t.minute = 8;
  t.second = 9;
  EXPECT_EQ(rbtime::TimeText(t), "07:08:09");
  EXPECT_EQ(rbtime::DateText(t), "2024/03/05");
  EXPECT_EQ(rbtime::DateNumber(t), 20240305);
  EXPECT_EQ(rbtime::LocalTimeText().size(), 8u);
  EXPECT_EQ(rbtime::LocalDateText().size(), 10u);
}

// A test clock whose time the test sets, in milliseconds.
struct FakeClock {
  long long ms = 0;
  CKeyGuard::NowFn Fn() {
    // The function reads ms through this at each call, so the FakeClock must outlive the guard and
    // stay at its address.
    return [this] { return CKeyGuard::Clock::time_point(std::chrono::milliseconds(ms)); };
  }
};

struct GuardCase {
  const char* name;
  long long constructedAt;
  std::vector<std::pair<long long, bool>> keys;  // key time (ms) -> accepted?
};

TEST(KeyGuard, DropsKeysWithin150msOfTheLastAcceptedOne) {
  const GuardCase cases[] = {
      {"100 ms apart: second dropped", 0, {{1000, true}, {1100, false}}},
      {"200 ms apart: both accepted", 0, {{1000, true}, {1200, true}}},
      {"exactly 150 ms is too early, 151 is not", 0, {{1000, true}, {1150, false}, {1151, true}}},
      {"a dropped key does not extend the wait", 0, {{1000, true}, {1100, false}, {1160, true}}},
      {"key right after construction dropped", 0, {{50, false}, {151, true}}},
      // A clock that steps back (the time of day does at midnight) must not lock the keys.
      {"clock stepping back: accepted", 86399900, {{86399950, false}, {86400100, true}, {50, true},
                                                   {100, false}, {300, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeClock clock;
    // Set before the guard is built, because construction itself starts the first wait.
    clock.ms = c.constructedAt;
    CKeyGuard guard(clock.Fn());
    for (const auto& [at, accepted] : c.keys) {
      clock.ms = at;
      EXPECT_EQ(guard.Accept(), accepted) << "key at " << at;
    }
  }
}

TEST(KeyGuard, StampRestartsTheWait) {
  FakeClock clock;
  CKeyGuard guard(clock.Fn());
  clock.ms = 1000;
  guard.Stamp();
  clock.ms = 1100;
  // Without the stamp at 1000 this key would pass, being 1100 ms after construction.
  EXPECT_FALSE(guard.Accept());
  clock.ms = 1151;
  EXPECT_TRUE(guard.Accept());
}

TEST(KeyGuard, RealClock) {
  CKeyGuard guard;
  EXPECT_FALSE(guard.Accept());
  // Leaves 20 ms beyond the 150 ms limit; sleep_for may take longer but not less.
  std::this_thread::sleep_for(170ms);
  EXPECT_TRUE(guard.Accept());
  EXPECT_FALSE(guard.Accept());
}

}  // namespace
