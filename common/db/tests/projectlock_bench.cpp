// What the calculation marker costs a program start: open the lock files, lock, unlock, close.
#include <benchmark/benchmark.h>

#include "common/db/projectlock.h"
#include "common/db/testing/dbfixture.h"

namespace {

void BM_BatchMarkerHoldAndRelease(benchmark::State& state) {
  CTempFolder folder;
  for (auto _ : state) {
    rbdb::CCalcMarker marker = rbdb::CCalcMarker::ForBatch(folder.Path(), "BeamLayout");
    if (!marker.TryHold()) state.SkipWithError("marker not held");
  }
}
BENCHMARK(BM_BatchMarkerHoldAndRelease)->Unit(benchmark::kMicrosecond);

void BM_TakeoffMarkerHoldAndRelease(benchmark::State& state) {
  CTempFolder folder;
  for (auto _ : state) {
    rbdb::CCalcMarker marker = rbdb::CCalcMarker::ForTakeoff(folder.Path());
    if (!marker.TryHold()) state.SkipWithError("marker not held");
  }
}
BENCHMARK(BM_TakeoffMarkerHoldAndRelease)->Unit(benchmark::kMicrosecond);

// A batch looks at the write turn before each group.
void BM_WriteTurnLook(benchmark::State& state) {
  CTempFolder folder;
  rbdb::CWriteTurn turn(folder / "QVCONST.MDB");
  for (auto _ : state) turn.WaitForOthers();
}
BENCHMARK(BM_WriteTurnLook)->Unit(benchmark::kMicrosecond);

}  // namespace
