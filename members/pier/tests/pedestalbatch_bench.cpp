// The footing-column batch over 1,000 registrations (calculation, save, log rows) against the
// calculation alone on the same registrations (and against it in one iteration: ratio), on a
// fixture project; the batch on 1,000 registrations against 4,000; and the replacing batch of
// 10,000 registrations beside 440,000 lines of other kinds against it on a project without them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>

#include "common/db/testing/dbfixture.h"
#include "common/rebar/procdatasave.h"
#include "members/common/testing/memberbatchbench.h"
#include "members/pier/pedestalbatch.h"
#include "members/pier/pedestalcalc.h"
#include "members/pier/tests/pedestalbatchproject.h"
#include "members/pier/tests/pedestalproject.h"

namespace {
using namespace piertest;

using piertest::CBatchProject;
using piertest::kRegistrations;

void BM_PedestalBatch(benchmark::State& state) {
  CBatchProject p;
  membertest::TimeBatch(state, p, RunPedestalBatch, "members", kRegistrations);
}
BENCHMARK(BM_PedestalBatch)->Unit(benchmark::kMillisecond);

// The calculation alone: the registrations read beforehand.
struct CCalculationAlone {
  explicit CCalculationAlone(CBatchProject& p) : calc(p.app) {
    CCtrlDBSingleBaseChain rs;
    rs.m_strFolder = p.fx.ProjectFolder();
    rs.m_strSort = "[RcdNo]";
    rs.ScanRows([&] {
      rows.emplace_back();
      rs.GetRecord(&rows.back());
    });
  }
  void Run() {
    for (const auto& row : rows) {
      lines.clear();
      calc.Calculate(row, lines);
      calc.CompleteCodes(lines);
    }
    benchmark::DoNotOptimize(lines.data());
  }
  std::vector<CSingleBaseChainRecord> rows;
  CPedestalCalc calc;
  CProcDataArray lines;
};

void BM_PedestalCalculationAlone(benchmark::State& state) {
  CBatchProject p;
  CCalculationAlone alone(p);
  for (auto _ : state) alone.Run();
}
BENCHMARK(BM_PedestalCalculationAlone)->Unit(benchmark::kMillisecond);

void BM_PedestalBatchAgainstCalculation(benchmark::State& state) {
  CBatchProject p;
  CCalculationAlone alone(p);
  membertest::TimeAgainstAlone(state, p, RunPedestalBatch, kRegistrations, [&] { alone.Run(); },
                               "not every registration was calculated");
}
BENCHMARK(BM_PedestalBatchAgainstCalculation)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

void BM_PedestalBatchScaling(benchmark::State& state) {
  CBatchProject small(1000), large(4000);
  membertest::TimeScaling(state, small, 1000, large, 4000, RunPedestalBatch);
}
BENCHMARK(BM_PedestalBatchScaling)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

// The replacing batch against the first one on the same 1,000 footing columns.
void BM_PedestalReplacingAgainstFirst(benchmark::State& state) {
  CBatchProject p;
  membertest::TimeReplacingAgainstFirst(
      state, kRegistrations, [&] { return RunPedestalBatch(p.app, true); }, [&] { membertest::EmptyResults(p); });
}
BENCHMARK(BM_PedestalReplacingAgainstFirst)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// 一括計算 answered Yes to its questions: it starts and replaces the stored lines. Nothing is
// shown.
class CReplacingUi : public rbui::CBatchUi {
 public:
  CReplacingUi() : CBatchUi(m_sink) {}
  rbui::Answer MessageBox(const std::string& text, const std::string& caption,
                          rbui::Buttons buttons, rbui::Icon icon) override {
    if (buttons == rbui::Buttons::YesNo) return rbui::Answer::Yes;
    return CBatchUi::MessageBox(text, caption, buttons, icon);
  }

 private:
  std::ostringstream m_sink;
};

constexpr int kReplaced = 10000;

// kReplaced registrations, each at its own position, whose lines a batch stored; with
// `otherLines`, as many lines of the other member programs' kinds besides, half stored before
// the pedestals' lines and half after.
struct CReplacingProject : CBatchProject {
  explicit CReplacingProject(int otherLines) : CBatchProject(kReplaced, true) {
    StoreOtherLines(otherLines / 2);
    if (RunPedestalBatch(app, true).Calculated != kReplaced)
      throw std::runtime_error("not every registration was calculated");
    StoreOtherLines(otherLines - otherLines / 2);
  }
  // Lines of girders, columns, footings, slabs and walls, 20 to a member.
  void StoreOtherLines(int count) {
    static constexpr std::int32_t kKinds[] = {1005, 1007, 1605, 1004, 1001, 1009, 1011};
    auto db = CDbConnection::Get(fx.ProjectDb());
    CTransaction tx(db);
    CProcDataNumbering numbering;
    CProcDataArray lines(20);
    for (int member = 0; member * 20 < count; ++member) {
      lines.resize(static_cast<std::size_t>(std::min(20, count - member * 20)));
      for (std::size_t i = 0; i < lines.size(); ++i) {
        CProcDataRecord& l = lines[i];
        l.PartCode = kKinds[member % 7];
        l.FloorIndex = 1 + member % 9;
        l.Group = "X" + std::to_string(member % 40);
        l.Mark = "M" + std::to_string(member % 300);
        l.PartName = "主筋";
        l.TypeCode = 1001;
        l.SizeCode = 1003;
        l.MatrialTypeIndex = 1;
        l.TotalLength = l.PartLength[0] = 3000 + static_cast<std::int32_t>(i) * 10;
        l.Piece = l.SumPiece = l.Multiple = 4;
      }
      if (!SaveToProcData(db, lines, numbering)) throw std::runtime_error("lines not stored");
    }
    tx.Commit();
  }
};

// Each iteration replaces the pedestals' lines on both projects. Counters (RatioCounters):
// s_empty, s_beside and their ratio (at most 1.1), and their processor-time twins.
void BM_PedestalReplacingBesideOtherKinds(benchmark::State& state) {
  CReplacingProject empty(0), beside(440000);
  CReplacingUi ui;
  rbui::CScopedUi scoped(ui);
  membertest::CTimes emptyTimes, besideTimes;
  for (auto _ : state) {
    CMemberBatchResult a, b;
    const membertest::CTimes te = membertest::Timed([&] { a = RunPedestalBatch(empty.app, false); });
    const membertest::CTimes tb = membertest::Timed([&] { b = RunPedestalBatch(beside.app, false); });
    if (a.Calculated != kReplaced || b.Calculated != kReplaced || a.ReplacedLines == 0 ||
        a.ReplacedLines != b.ReplacedLines)
      state.SkipWithError("the lines were not replaced alike");
    emptyTimes += te;
    besideTimes += tb;
    state.SetIterationTime(te.Wall + tb.Wall);
  }
  state.counters["members"] = kReplaced;
  membertest::RatioCounters(state, "ratio", "empty", emptyTimes, "beside", besideTimes);
}
BENCHMARK(BM_PedestalReplacingBesideOtherKinds)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace
