// Appending fabrication lines to "[ProcData]" the way a batch does: 1,000 saves of 18 lines each
// (17,600 rows or so, as a girder batch of 1,000 runs writes), each save a savepoint of one open
// transaction on a connection opened once. Each iteration starts from an empty table.
#include <benchmark/benchmark.h>

#include "common/db/procdata.h"
#include "common/db/testing/dbfixture.h"
#include "common/rebar/procdatasave.h"

namespace {

void BM_SaveThousandMembers(benchmark::State& state) {
  CProjectFixture fx;
  auto db = CDbConnection::Get(fx.ProjectDb());
  CProcDataArray lines(18, CProcDataRecord{});
  for (size_t i = 0; i < lines.size(); ++i) {
    CProcDataRecord& line = lines[i];
    line.PartName = "上端筋";
    line.Group = "R";
    line.Mark = "G1";
    line.PartCode = 1607;
    line.FloorIndex = 3;
    line.TypeCode = 3002;
    line.SizeCode = 25;
    line.TotalLength = 4000 + static_cast<int>(i);
    line.PartLength[0] = 300;
    line.PartLength[1] = 3400;
    line.PartLength[2] = 300;
    line.Piece = 4;
    line.SumPiece = 8;
    line.MatrialTypeIndex = 1;
  }
  for (auto _ : state) {
    state.PauseTiming();
    db->Exec("DELETE FROM [ProcData]");
    state.ResumeTiming();
    CProcDataNumbering numbering;
    CTransaction tx(db);
    for (int member = 0; member < 1000; ++member) {
      CTransaction savepoint(db);
      if (!SaveToProcData(db, lines, numbering)) state.SkipWithError("a save failed");
      savepoint.Commit();
    }
    tx.Commit();
  }
  state.counters["rows"] = 18000;
}
BENCHMARK(BM_SaveThousandMembers)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
