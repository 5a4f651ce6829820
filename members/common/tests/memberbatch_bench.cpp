// How long the shared batch loop takes to stop on a full disk: 900 members of two lines each
// (six when the batch replaces them) on a project that has room for a few pages more. The batch
// stops at the first save that fails for lack of room instead of trying every member left; its
// test (MemberBatchReplaceTest.AFullDiskStopsTheBatchAndSaysSo) checks what it wrote, this one how
// long the stop takes. "BM_BatchStopsOnAFullDisk/0" adds, "/1" replaces.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "common/db/database.h"
#include "common/db/dbfault.h"
#include "common/db/procdata.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "members/common/memberbatch.h"

namespace {

constexpr std::int32_t kMembers = 900;

// Members 1..kMembers on floors 1..kMembers, marks "M1".."M<n>", one group "X1", each writing
// `linesPerMember` lines named after `generation`.
class CFullDiskStep : public IMemberBatchStep {
 public:
  int generation = 1;
  int linesPerMember = 2;

  std::vector<std::int32_t> ChooseMembers(const std::shared_ptr<CDbConnection>&) override {
    std::vector<std::int32_t> all;
    for (std::int32_t n = 1; n <= kMembers; ++n) all.push_back(n);
    return all;
  }
  std::map<std::int32_t, CMemberLinesKey> LinesKeys(
      const std::shared_ptr<CDbConnection>&) override {
    std::map<std::int32_t, CMemberLinesKey> keys;
    for (std::int32_t n = 1; n <= kMembers; ++n)
      keys[n] = CMemberLinesKey{{1001}, "X1", {"M" + std::to_string(n)}, n};
    return keys;
  }
  void Load(const std::shared_ptr<CDbConnection>&, std::int32_t n) override { m_n = n; }
  std::int32_t LogFloor() const override { return m_n; }
  std::int32_t LogPartCode() const override { return 1001; }
  bool Calculate(const std::shared_ptr<CDbConnection>&, CProcDataArray& lines,
                 std::string&) override {
    for (int i = 0; i < linesPerMember; ++i) {
      CProcDataRecord line;
      line.PartCode = 1001;
      line.FloorIndex = m_n;
      line.Group = "X1";
      line.Mark = "M" + std::to_string(m_n);
      line.PartName = "G" + std::to_string(generation);
      line.TotalLength = 1000 * m_n + i;
      line.Piece = line.SumPiece = line.Multiple = 1;
      lines.push_back(line);
    }
    return true;
  }

 private:
  std::int32_t m_n = 0;
};

void BM_BatchStopsOnAFullDisk(benchmark::State& state) {
  const bool replacing = state.range(0) != 0;
  CProjectFixture fx;
  std::ostringstream sink;
  rbui::CBatchUi ui{sink};
  rbui::CScopedUi scoped{ui};
  CFullDiskStep step;
  CMemberBatchTexts texts;
  texts.Program = "Fake.EXE";
  texts.Title = "試験計算";
  auto run = [&] {
    CProcDataArray lines;
    return RunMemberBatch(fx.ProjectFolder(), step, texts, lines, true);
  };
  auto db = CDbConnection::Get(fx.ProjectDb());
  int notCalculated = 0;
  for (auto _ : state) {
    state.PauseTiming();
    db->Exec("PRAGMA max_page_count = 1073741823");
    DeleteEveryLine(*db);
    db->Exec("DELETE FROM [LogData]");
    db->Exec("VACUUM");
    step.generation = 1;
    step.linesPerMember = 2;
    if (replacing) {
      run();
      step.generation = 2;
      step.linesPerMember = 6;
    }
    const std::int64_t pages = std::get<std::int64_t>(db->QueryValue("PRAGMA page_count"));
    db->Exec("PRAGMA max_page_count = " + std::to_string(pages + 4));
    state.ResumeTiming();
    const CMemberBatchResult r = run();
    notCalculated = r.NotCalculated;
    if (r.StopReason != kReasonDiskFull)
      state.SkipWithError("the batch did not stop on the full disk");
  }
  db->Exec("PRAGMA max_page_count = 1073741823");
  state.counters["members"] = kMembers;
  state.counters["not_calculated"] = notCalculated;
}
BENCHMARK(BM_BatchStopsOnAFullDisk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
