#pragma once
// Test support: the transfer run to its end by the engine alone and by the progress window (shown
// modally, offscreen), into one destination each, timed in turn.
#include <algorithm>
#include <chrono>
#include <string>

#include "tools/projectshift/shiftrun.h"
#include "tools/projectshift/ui/dlgprojectshift.h"

namespace shifttest {

struct CWindowTimes {
  double engineSeconds = 1e9, windowSeconds = 1e9;  // the quickest of the runs of each
  double longestStepMs = 0;                         // the engine's longest single step
  bool bothDone = true;
};

inline CWindowTimes TimeWindowAgainstEngine(const std::string& source,
                                            const std::string& engineDest,
                                            const std::string& windowDest,
                                            const rbshift::CShiftFlags& flags, int rounds) {
  using Clock = std::chrono::steady_clock;
  CWindowTimes t;
  for (int i = 0; i < rounds; ++i) {
    const auto t0 = Clock::now();
    {
      rbshift::CShiftRun run(source, engineDest, flags);
      for (;;) {
        const auto s = Clock::now();
        const bool more = run.Step();
        t.longestStepMs = std::max(
            t.longestStepMs, std::chrono::duration<double, std::milli>(Clock::now() - s).count());
        if (!more) break;
      }
      t.bothDone = t.bothDone && run.Outcome() == rbshift::EShiftOutcome::Done;
    }
    const auto t1 = Clock::now();
    {
      rbshift::CDlgShiftProgress window(source, windowDest, flags);
      t.bothDone = t.bothDone && window.exec() == rbshift::kShiftFinished;
    }
    const auto t2 = Clock::now();
    t.engineSeconds = std::min(t.engineSeconds, std::chrono::duration<double>(t1 - t0).count());
    t.windowSeconds = std::min(t.windowSeconds, std::chrono::duration<double>(t2 - t1).count());
  }
  return t;
}

}  // namespace shifttest
