#pragma once
// Test support: the list window run over a project to its end as the user starts it ("集計開始",
// answered Yes), and the time it takes against the engine run without a window.
#include <QCoreApplication>

#include <algorithm>
#include <chrono>

#include "common/platform/uiservices.h"
#include "tools/lengthtotals/tests/totalsproject.h"
#include "tools/lengthtotals/ui/dlgsectiontotals.h"

namespace totalstest {

inline double TotalInWindow(const std::string& projectFolder,
                            const std::vector<rbtotals::CTotalsSection>& sections,
                            rbui::CRecordingUi& ui) {
  rbtotals::CDlgSectionTotals d(
      rbtotals::ETotalsMode::Girder, sections,
      rbtotals::MakeDatabaseSource(projectFolder, rbtotals::ETotalsMode::Girder),
      CInformationRecord{});
  d.show();
  ui.QueueAnswer(rbui::Answer::Yes);
  d.OnStart();
  while (d.Pacer().IsRunning()) QCoreApplication::processEvents(QEventLoop::AllEvents);
  return d.m_totals.GrandTotal();
}

struct CWindowTimes {
  double engineSeconds = 0, windowSeconds = 0;  // the quickest of the runs of each
  bool sameTotals = true;
};

// `rounds` runs of the engine and the window in turn.
inline CWindowTimes TimeWindowAgainstEngine(const std::string& projectFolder,
                                            const std::vector<rbtotals::CTotalsSection>& sections,
                                            rbui::CRecordingUi& ui, int rounds) {
  using Clock = std::chrono::steady_clock;
  CWindowTimes t;
  t.engineSeconds = t.windowSeconds = 1e9;
  for (int i = 0; i < rounds; ++i) {
    const auto t0 = Clock::now();
    const double engine = TotalWithoutWindow(projectFolder, sections);
    const auto t1 = Clock::now();
    const double window = TotalInWindow(projectFolder, sections, ui);
    const auto t2 = Clock::now();
    t.sameTotals = t.sameTotals && engine == window && engine > 0;
    t.engineSeconds = std::min(t.engineSeconds, std::chrono::duration<double>(t1 - t0).count());
    t.windowSeconds = std::min(t.windowSeconds, std::chrono::duration<double>(t2 - t1).count());
  }
  return t;
}

}  // namespace totalstest
