// The spacer summary over a large "[Extract]" (read, group, list) and the workbook of a long
// all-rows list.
#include <benchmark/benchmark.h>

#include <random>

#include "spacer/spacerexcelwriter.h"
#include "spacer/tests/spacerfixture.h"

namespace {

// `count` rows over all 51 floors, the 11 part codes and kinds -1..7.
std::vector<CExtractRow> Generate(int count) {
  // The seed is fixed, so one build gets the same rows on every run and its timings can be
  // compared.
  std::mt19937 random(7);
  const int parts[] = {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011};
  std::vector<CExtractRow> rows;
  rows.reserve(static_cast<size_t>(count));
  // For the kind, the cast to int comes before the minus 1: a remainder of 0 must become -1, where
  // the generator's unsigned result would wrap round.
  for (int i = 0; i < count; ++i)
    rows.push_back(spacertest::Row(static_cast<int>(random() % 51), parts[random() % 11],
                                   static_cast<int>(random() % 9) - 1,
                                   static_cast<int>(random() % 400)));
  return rows;
}

void BM_SpacerSummary(benchmark::State& state) {
  spacertest::CSpacerFixture f;
  f.AddRows(Generate(static_cast<int>(state.range(0))));
  const CSpacerApp app;
  // The rows are stored before the loop, so a pass times the read, the grouping and the list,
  // starting from an empty summary.
  for (auto _ : state) {
    CSpacerSummary summary;
    std::string error;
    LoadExtractSummary(f.ProgramFolder(), &summary, &error);
    CListTable list = SummaryList(summary, app);
    benchmark::DoNotOptimize(list);
  }
}
BENCHMARK(BM_SpacerSummary)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_AllRowsWorkbook(benchmark::State& state) {
  CTempFolder out;
  // The list is built once up front, so the loop times the workbook writing alone, to the same
  // path on each pass.
  const CListTable list = AllRowsList(Generate(static_cast<int>(state.range(0))));
  CSpacerExcelWriter writer;
  writer.m_strSiteName = "現場";
  writer.m_strTitle = kAllRowsTitle;
  for (auto _ : state) benchmark::DoNotOptimize(writer.WriteList(&list, out / "all.xlsx"));
}
BENCHMARK(BM_AllRowsWorkbook)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
