// The register list's rows from a register of 5,000 column sections (read and cell texts).
#include <benchmark/benchmark.h>

#include "common/db/database.h"
#include "common/db/sectionops.h"
#include "common/db/testing/dbfixture.h"
#include "sections/sectionkind.h"

namespace {

// The project is filled once before the timed loop, so the measured part is LoadRows alone.
void BM_ColumnSectionRows(benchmark::State& state) {
  CProjectFixture fx;
  {
    CCtrlDBPartChain rs;
    rs.m_strFolder = fx.ProjectFolder();
    // One transaction spans all 5,000 saves, and its block ends before the reading starts.
    CTransaction tx(rs.Connection());
    for (std::int32_t n = 1; n <= 5000; ++n) {
      CPartChainRecord s;
      // Marks repeat every 40 records and floors every 12: n = 41 gives "C1" on floor 5.
      s.Mark = "C" + std::to_string(n % 40);
      s.Floor = n % 12;
      s.SizeX = s.SizeY = 800;
      s.MainSizeX = 25;
      s.MainPieceX = s.MainPieceY = 5;
      s.HoopMainSize = 13;
      s.HoopMainPitch = 100;
      SaveRecord(rs, n, &s);
    }
    tx.Commit();
  }
  CSectionRegisterApp app(ESectionKind::Column);
  app.m_strProjectFolder = fx.ProjectFolder();
  for (auto _ : state) {
    auto rows = ColumnSectionKind().LoadRows(app);
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_ColumnSectionRows)->Unit(benchmark::kMillisecond);

}  // namespace

