// PierLayout's list 一括計算 (the batch with its questions answered Yes, its progress popup
// painted offscreen) against the batch form on the same project of 10,000 footing-column
// registrations whose lines are stored: each iteration runs both, each replacing every member's
// lines. Counters (RatioCounters): s_batch, s_list, their ratio and their processor-time twins.
#include <benchmark/benchmark.h>

#include "common/print/testing/qtapp.h"
#include "common/ui/qtui.h"
#include "members/pier/pedestalbatch.h"
#include "members/pier/tests/pedestalbatchproject.h"

namespace {

constexpr int kMembers = 10000;

// The suite's windows, with every question answered Yes and every notice taken as read.
class CAnsweringQtUi : public rbui::CQtUi {
 public:
  rbui::Answer MessageBox(const std::string&, const std::string&, rbui::Buttons buttons,
                          rbui::Icon) override {
    return buttons == rbui::Buttons::Ok ? rbui::Answer::Ok : rbui::Answer::Yes;
  }
};

void BM_PedestalListBatchAgainstBatchForm(benchmark::State& state) {
  rbprinttest::OffscreenApp();
  piertest::CBatchProject p(kMembers, true);
  if (RunPedestalBatch(p.app, true).Calculated != kMembers)
    return state.SkipWithError("not every registration was calculated");
  membertest::CTimes batchTimes, listTimes;
  for (auto _ : state) {
    CMemberBatchResult batch, list;
    batchTimes += membertest::Timed([&] { batch = RunPedestalBatch(p.app, true); });
    CAnsweringQtUi qt;
    rbui::CScopedUi scoped(qt);
    const membertest::CTimes t = membertest::Timed([&] { list = RunPedestalBatch(p.app, false); });
    listTimes += t;
    state.SetIterationTime(t.Wall);
    if (batch.Calculated != kMembers || list.Calculated != kMembers ||
        batch.ReplacedLines != list.ReplacedLines || list.ReplacedLines == 0)
      state.SkipWithError("the lines were not replaced alike");
  }
  state.counters["members"] = kMembers;
  membertest::RatioCounters(state, "ratio", "batch", batchTimes, "list", listTimes);
}
BENCHMARK(BM_PedestalListBatchAgainstBatchForm)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace
