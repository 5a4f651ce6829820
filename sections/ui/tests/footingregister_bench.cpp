// The footing register window filling its list from 2,000 footing sections, each with six bar
// rows (read of the sections and of side a's base bars, cell texts and the list control), on
// the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "common/db/database.h"
#include "common/db/testing/dbfixture.h"
#include "common/print/testing/qtapp.h"
#include "sections/footingsectionkind.h"
#include "sections/ui/dlgsectionregister.h"

namespace {

void BM_FootingRegisterWindowFill(benchmark::State& state) {
  rbprinttest::OffscreenApp();
  CProjectFixture fx;
  {
    CTransaction tx(CDbConnection::Get(fx.ProjectDb()));
    for (std::int32_t n = 1; n <= 2000; ++n) {
      CPartBaseRecord s;
      CCtrlDBPartBase().InitRecord(&s);
      s.Mark = "F" + std::to_string(n % 40);
      s.FloorIndex = n % 12;
      s.Size[0] = 2400, s.Size[1] = 1200;
      s.Height = 900;
      s.SkirtSize = 13, s.SkirtPitch = 200;
      s.SideSize = 10, s.SidePiece = 2;
      for (int g = 0; g < 2; ++g)
        for (int e = 0; e < 3; ++e) s.Details[g][e] = {1, 50, 50, 13, 0, 200, 0, 0, 0, 0, 0};
      SavePartBase(fx.ProjectFolder(), n, &s);
    }
    tx.Commit();
  }
  CSectionRegisterApp app(ESectionKind::Footing);
  app.m_strProjectFolder = fx.ProjectFolder();
  CDlgSectionRegister dialog(app, FootingSectionKind());
  for (auto _ : state) dialog.FillList();
}
BENCHMARK(BM_FootingRegisterWindowFill)->Unit(benchmark::kMillisecond);

}  // namespace
