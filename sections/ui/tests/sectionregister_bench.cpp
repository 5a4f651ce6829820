// The register window filling its list from 5,000 column sections (read, cell texts and the
// list control), on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "common/db/database.h"
#include "common/db/sectionops.h"
#include "common/db/testing/dbfixture.h"
#include "common/print/testing/qtapp.h"
#include "sections/ui/dlgsectionregister.h"

namespace {

// Times FillList alone: the Qt application, the stored sections and the dialog are set up once
// before the loop, so each pass refills the same window from the same rows. The application comes
// first because Qt widgets cannot be created without it.
void BM_RegisterWindowFill(benchmark::State& state) {
  rbprinttest::OffscreenApp();
  CProjectFixture fx;
  {
    CCtrlDBPartChain rs;
    rs.m_strFolder = fx.ProjectFolder();
    // One transaction spans all 5,000 saves, sparing a commit for each row.
    CTransaction tx(rs.Connection());
    for (std::int32_t n = 1; n <= 5000; ++n) {
      CPartChainRecord s;
      // Marks and floors repeat across sections: n = 5000 gives C0 on floor 8.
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
  CDlgSectionRegister dialog(app, ColumnSectionKind());
  for (auto _ : state) dialog.FillList();
}
BENCHMARK(BM_RegisterWindowFill)->Unit(benchmark::kMillisecond);

}  // namespace
