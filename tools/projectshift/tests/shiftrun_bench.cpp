// Transferring 100,000 fabrication lines and 100,000 take-off rows from one project into another
// through the step machine, every step run as the window runs them (target: under 10 s in all),
// and 100,000 lines of 3,000 members with the members, with and without the records of their
// saves.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "common/db/database.h"
#include "common/db/testing/dbfixture.h"
#include "tools/projectshift/shiftrun.h"
#include "tools/projectshift/tests/shiftprojects.h"

namespace {

constexpr std::int32_t kRows = 100000;

void BM_TransferLinesAndResults(benchmark::State& state) {
  CProjectFixture fx(2);
  shifttest::AddProcData(fx.ProjectFolder(0), 1, kRows);
  shifttest::AddAmount(fx.ProjectFolder(0), 1, kRows);
  rbshift::CShiftFlags flags{};
  flags[rbshift::kGroupProcData] = true;
  flags[rbshift::kGroupAmount] = true;
  for (auto _ : state) {
    rbshift::CShiftRun run(fx.ProjectFolder(0), fx.ProjectFolder(1), flags);
    long steps = 0;
    double longestMs = 0;  // the longest single step: how long a window's tick can block
    for (;;) {
      const auto start = std::chrono::steady_clock::now();
      const bool more = run.Step();
      const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
      longestMs = std::max(longestMs, took.count());
      if (!more) break;
      ++steps;
    }
    state.counters["longest_step_ms"] = longestMs;
    if (run.Outcome() != rbshift::EShiftOutcome::Done) state.SkipWithError("transfer failed");
    state.counters["steps"] = static_cast<double>(steps);
  }
  if (shifttest::CountRows(fx.ProjectFolder(1), "[ProcData]") < kRows)
    state.SkipWithError("lines missing");
}
BENCHMARK(BM_TransferLinesAndResults)->Unit(benchmark::kMillisecond)->Iterations(1);

// 100,000 lines of 3,000 footings (33 lines each, the rest no member's) and the footings, with
// the records of their saves (argument 1: the copies are recorded under the footings' copies)
// or without them (0: older lines, copied unrecorded).
void BM_TransferMembersLines(benchmark::State& state) {
  constexpr std::int32_t kMembers = 3000, kLinesEach = 33;
  CProjectFixture fx(2);
  const std::string& src = fx.ProjectFolder(0);
  shifttest::AddProcData(src, 1, kRows);
  auto db = CDbConnection::Get(fx.ProjectDb(0));
  db->Exec("UPDATE [ProcData] SET [RcdNo] = rowid");
  {
    CTransaction tx(db);
    for (std::int32_t n = 1; n <= kMembers; ++n) shifttest::AddSingleBase(src, n);
    tx.Commit();
  }
  if (state.range(0) != 0)
    db->Exec(
        "WITH RECURSIVE m(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM m WHERE n < ?) "
        "INSERT INTO [ProcDataOwner] ([Program], [Member], [Owner], [FirstRcdNo], [LastRcdNo], "
        "[FirstRow], [LastRow]) SELECT 0, n, 'F' || n, (n - 1) * ? + 1, n * ?, (n - 1) * ? + 1, "
        "n * ? FROM m",
        {std::int64_t{kMembers}, std::int64_t{kLinesEach}, std::int64_t{kLinesEach},
         std::int64_t{kLinesEach}, std::int64_t{kLinesEach}});
  rbshift::CShiftFlags flags{};
  flags[rbshift::kGroupSingleBase] = true;
  flags[rbshift::kGroupProcData] = true;
  for (auto _ : state) {
    rbshift::CShiftRun run(src, fx.ProjectFolder(1), flags);
    double longestMs = 0;
    for (;;) {
      const auto start = std::chrono::steady_clock::now();
      const bool more = run.Step();
      const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
      longestMs = std::max(longestMs, took.count());
      if (!more) break;
    }
    state.counters["longest_step_ms"] = longestMs;
    if (run.Outcome() != rbshift::EShiftOutcome::Done) state.SkipWithError("transfer failed");
  }
  const auto records = CDbConnection::Get(fx.ProjectDb(1))->QueryValue(
      "SELECT COUNT(*) FROM [ProcDataOwner]");
  state.counters["records"] = static_cast<double>(std::get<std::int64_t>(records));
}
BENCHMARK(BM_TransferMembersLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
