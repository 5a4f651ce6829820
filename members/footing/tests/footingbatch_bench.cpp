// The footing batch over 1,000 registrations (section lookup, calculation, save, log rows) on a
// fixture project: every third one a strip footing, one in fifty a mark without a section; against
// the layout and lines alone on the same registrations (ratio), and on 1,000 against 4,000.
#include <benchmark/benchmark.h>

#include <map>
#include <utility>

#include "common/db/testing/dbfixture.h"
#include "members/common/testing/memberbatchbench.h"
#include "members/footing/footingbatch.h"
#include "members/footing/footingcalc.h"
#include "members/footing/tests/footingbatchproject.h"

namespace {
using namespace footingtest;

constexpr int kRegistrations = 1000;

struct CBatchProject : membertest::CBatchBenchProject<CFootingApp> {
  explicit CBatchProject(int registrations = kRegistrations) {
    WriteBenchFootings(fx.ProjectFolder(), registrations);
    LoadApp();
  }
};

void BM_FootingBatch(benchmark::State& state) {
  CBatchProject p;
  membertest::TimeBatch(state, p, RunFootingBatch, "members", kRegistrations);
}
BENCHMARK(BM_FootingBatch)->Unit(benchmark::kMillisecond);

// The layout and lines alone: the registrations and their sections read beforehand, those
// without a section left out as the batch passes over them.
struct CLayoutAlone {
  explicit CLayoutAlone(CBatchProject& p)
      : calc(p.app, p.app.m_BaseMethod, p.app.m_CalcTarget, p.app.m_strProjectFolder) {
    std::map<std::pair<std::string, int>, CPartBaseRecord> sections;
    for (int n = 1; n <= kRegistrations; ++n) {
      const CSingleBaseRecord r = BenchRegistration(n);
      const auto key = std::make_pair(r.Mark, static_cast<int>(r.Floor));
      auto known = sections.find(key);
      if (known == sections.end()) {
        CPartBaseRecord section;
        if (!FindPartBaseForFloor(p.app.m_strProjectFolder, r.Mark, r.Floor, &section)) continue;
        known = sections.emplace(key, section).first;
      }
      members.emplace_back(r, known->second);
    }
  }
  void Run() {
    for (const auto& [reg, section] : members) {
      lines.clear();
      calc.m_Section = section;
      calc.LayOutAndGenerate(reg, lines);
    }
    benchmark::DoNotOptimize(lines.data());
  }
  CFootingCalc calc;
  std::vector<std::pair<CSingleBaseRecord, CPartBaseRecord>> members;
  CProcDataArray lines;
};

void BM_FootingBatchAgainstLayout(benchmark::State& state) {
  CBatchProject p;
  CLayoutAlone alone(p);
  membertest::TimeAgainstAlone(state, p, RunFootingBatch, kRegistrations, [&] { alone.Run(); });
}
BENCHMARK(BM_FootingBatchAgainstLayout)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

void BM_FootingBatchScaling(benchmark::State& state) {
  CBatchProject small(1000), large(4000);
  membertest::TimeScaling(state, small, 1000, large, 4000, RunFootingBatch);
}
BENCHMARK(BM_FootingBatchScaling)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

// The replacing batch against the first one on the same 1,000 footings.
void BM_FootingReplacingAgainstFirst(benchmark::State& state) {
  CBatchProject p;
  membertest::TimeReplacingAgainstFirst(
      state, kRegistrations, [&] { return RunFootingBatch(p.app, true); }, [&] { membertest::EmptyResults(p); });
}
BENCHMARK(BM_FootingReplacingAgainstFirst)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace
