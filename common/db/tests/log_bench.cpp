// Writing and reading log rows through the recordset API in one transaction.
#include <benchmark/benchmark.h>

#include "common/db/projectheader.h"
#include "common/db/testing/dbfixture.h"

// Times appending the given number of rows to a fresh project and then scanning them back, with
// the project's creation kept off the clock.
static void BM_AppendLogRows(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    CProjectFixture fx;
    state.ResumeTiming();
    {
      CTransaction tx(CDbConnection::Get(fx.ProjectDb()));
      CCtrlDBLogControl rs;
      rs.m_strFolder = fx.ProjectFolder();
      rs.Open();
      for (int i = 1; i <= rows; ++i) {
        rs.AddNew();
        rs.m_LogNo = i;
        rs.m_Document = "計算終了[1234]";
        rs.m_Time = "12:34:56";
        rs.m_Movement = 2002;
        rs.Update();
      }
      tx.Commit();
    }
    CCtrlDBLogControl read;
    read.m_strFolder = fx.ProjectFolder();
    read.Open();
    long n = 0;
    // The comparison adds 1 for a number above 0; numbering starts at 1, so 100000 appended rows
    // add 100000.
    for (; !read.IsEOF(); read.MoveNext()) n += read.m_LogNo > 0;
    benchmark::DoNotOptimize(n);
  }
  // A row written and then read back counts as one item, not two.
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_AppendLogRows)->Arg(100000)->Unit(benchmark::kMillisecond);
