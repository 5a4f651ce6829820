// A rescan of 1,000,000 fabrication lines and the conversion of 100,000 listed lines.
#include <benchmark/benchmark.h>

#include "common/db/database.h"
#include "common/db/procdata.h"
#include "common/db/testing/dbfixture.h"
#include "tools/overlength/overlength.h"

namespace {

// Only the first of the longEvery seed lines is 10000 long, so about one line in longEvery ends up
// over length: 10 gives a tenth, 1 gives the whole table. longEvery must be at least 1, or the
// copying below would add nothing and not end.
void Fill(CProjectFixture& fx, int rows, int longEvery) {
  CCtrlDBWorkFolder work;
  work.m_strFolder = fx.ProgramFolder();
  work.StoreFolder(fx.ProjectFolder());
  {
    CCtrlDBProcData rs;
    rs.m_strFolder = fx.ProjectFolder();
    CRecordsetOpen<CCtrlDBProcData> open(rs);
    for (int i = 0; i < longEvery; ++i) {
      rs.AddNew();
      rs.m_RcdNo = i + 1;
      rs.m_PartCode = 1004;
      rs.m_Group = "G";
      rs.m_Mark = "C1";
      rs.m_SizeCode = 1002 + i % 6;
      rs.m_TotalLength = i == 0 ? 10000 : 3000;
      rs.m_SumPiece = 4;
      rs.m_SubMultiple = 1;
      rs.Update();
    }
  }
  auto db = CDbConnection::Get(fx.ProjectDb());
  CTransaction t(db);
  // Each pass copies the table onto itself and the LIMIT trims the last one: 10 seeds grow to
  // 655,360, then 344,640 more make 1,000,000.
  while (std::get<std::int64_t>(db->QueryValue("SELECT COUNT(*) FROM [ProcData]")) < rows)
    db->Exec("INSERT INTO [ProcData] SELECT * FROM [ProcData] LIMIT " + std::to_string(rows) +
             " - (SELECT COUNT(*) FROM [ProcData])");
  // Copies carry their seed's number; rowid makes the numbers unique again.
  db->Exec("UPDATE [ProcData] SET [RcdNo] = rowid");
  t.Commit();
}

void BM_Rescan1M(benchmark::State& state) {
  static CProjectFixture fx;
  // Filled once and kept, as the library may call this function more than once.
  static bool filled = (Fill(fx, 1000000, 10), true);
  (void)filled;
  COverlengthAudit audit;
  audit.StartUp(fx.ProgramFolder());
  for (auto _ : state) {
    audit.Rescan();
    state.counters["listed"] = static_cast<double>(audit.Rows.size());
  }
}
BENCHMARK(BM_Rescan1M)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Convert100k(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    // Converting changes the table, so an iteration needs a fresh project, built with the clock
    // stopped.
    CProjectFixture fx;
    Fill(fx, 100000, 1);  // every line over its limit
    COverlengthAudit audit;
    audit.StartUp(fx.ProgramFolder());
    audit.Rescan();
    state.ResumeTiming();
    const COverlengthAudit::CConvertResult r = audit.Convert();
    state.counters["changed"] = r.Changed;
  }
}
BENCHMARK(BM_Convert100k)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
