// Loading 1,000,000 take-off rows of a project and counting their joints.
#include <benchmark/benchmark.h>

#include "common/db/database.h"
#include "common/db/testing/dbfixture.h"
#include "tools/weldaudit/weldaudit.h"

namespace {

constexpr int kRows = 1000000;

// Seeds a project with sixteen rows through the recordset, then grows the table by SQL alone,
// which spares a million separate record updates.
class CBigProject {
 public:
  CBigProject() {
    // StartUp is given only the program folder, so the project folder has to be stored there
    // first.
    CCtrlDBWorkFolder work;
    work.m_strFolder = fx.ProgramFolder();
    work.StoreFolder(fx.ProjectFolder());
    {
      CCtrlDBAmountData rs;
      rs.m_strFolder = fx.ProjectFolder();
      CRecordsetOpen<CCtrlDBAmountData> open(rs);
      for (int i = 0; i < 16; ++i) {
        CAmountDataRecord r;
        r.PartCode = i % 4 == 0 ? 1007 : 1004;
        r.FloorIndex = i % 8;
        r.MatrialCode = 1003 + i % 2;
        r.SizeCode = 1003 + i % 7;
        r.TypeCode = 1001;
        // Lengths run from 3000 to 7500, so rows can fall below, inside and above a range such as
        // 5000 to 6500.
        r.TotalLength = 3000 + 300 * i;
        r.PressJoiuntCount = 1 + i % 3;
        rs.AddNew();
        rs.Exchange(&r, 1);
        rs.m_RcdNo = i + 1;
        rs.Update();
      }
    }
    auto db = CDbConnection::Get(fx.ProjectDb());
    CTransaction t(db);
    // Each pass doubles the table until LIMIT trims the last one: fifteen passes give 524,288 rows
    // and the sixteenth adds 475,712. At least one seed row is needed, as copying an empty table
    // would never end the loop.
    while (std::get<std::int64_t>(db->QueryValue("SELECT COUNT(*) FROM [AmountResult]")) < kRows)
      db->Exec("INSERT INTO [AmountResult] SELECT * FROM [AmountResult] LIMIT " +
               std::to_string(kRows) + " - (SELECT COUNT(*) FROM [AmountResult])");
    t.Commit();
  }
  CProjectFixture fx;
};

CBigProject& Project() {
  static CBigProject project;
  return project;
}

void BM_LoadAndCount(benchmark::State& state) {
  // Fetched before the timed loop, so building the project stays out of the measurement.
  CBigProject& p = Project();
  for (auto _ : state) {
    CWeldSpliceAuditApp app;
    app.StartUp(p.fx.ProgramFolder());
    CJointCount count;
    count.BuildGroups(app.Rows);
    count.Count(app.Rows, DefaultJointConditions(),
                [&](std::int32_t code) { return app.SizeValue(code); });
    benchmark::DoNotOptimize(count.Total.Within);
    state.counters["rows"] = static_cast<double>(app.Rows.size());
  }
}
BENCHMARK(BM_LoadAndCount)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
