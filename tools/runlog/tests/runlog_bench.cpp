// Listing a long log: 100,000 rows read and their list texts formed with all filters on.
#include <benchmark/benchmark.h>

#include "common/db/database.h"
#include "common/db/testing/dbfixture.h"
#include "tools/runlog/runlog.h"

namespace {

// The rows are inserted once, before the timed loop, in a single transaction.
void BM_ListLog(benchmark::State& state) {
  CProjectFixture fx;
  {
    auto conn = CDbConnection::Get(fx.ProjectDb());
    CTransaction tx(conn);
    for (int i = 1; i <= 100000; ++i) {
      // Movement and status both follow i % 3, so 2002 always comes with status 1001. No row is a
      // failed calculation, and the lookup of marks is therefore not part of the measured time.
      // Floors run from -1 to 8 and kinds from 1000 to 1020.
      conn->Exec("INSERT INTO [LogData] ([LogNo], [Time], [Movement], [ObjectIndex], "
                 "[StatusCode], [Floor], [PartIndex], [Document]) VALUES (?, '10:00:00', ?, "
                 "3002, ?, ?, ?, 'G1 計算')",
                 {CDbValue(std::int64_t{i}), CDbValue(std::int64_t{2001 + i % 3}),
                  CDbValue(std::int64_t{1000 + i % 3}), CDbValue(std::int64_t{i % 10 - 1}),
                  CDbValue(std::int64_t{1000 + i % 21})});
    }
    tx.Commit();
  }
  const rblog::CMemberKindNames names;
  for (auto _ : state) {
    std::vector<rblog::CLogRowData> rows;
    std::string fault;
    rblog::ReadLogRows(fx.ProjectFolder(), &rows, &fault);
    if (!fault.empty()) state.SkipWithError(fault.c_str());
    auto shown = rblog::FilterLogRows(rows, rblog::CLogFilter(), names);
    // The default filter hides nothing, so a smaller count means that rows were lost and the time
    // would be meaningless.
    if (shown.size() != 100000) state.SkipWithError("wrong rows");
    benchmark::DoNotOptimize(shown.data());
  }
}
BENCHMARK(BM_ListLog)->Unit(benchmark::kMillisecond);

}  // namespace
