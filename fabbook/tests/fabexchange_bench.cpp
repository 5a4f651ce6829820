// Sending and receiving 100,000 lines through the transfer database, each one transaction.
#include <benchmark/benchmark.h>

#include "common/db/database.h"
#include "fabbook/fabexchange.h"
#include "fabbook/tests/fabbookfixture.h"

namespace {

// Besides sizing the data, this is the count a run must report: a send, receive or check that
// drops even one line is marked as an error.
constexpr int kLines = 100000;

// Floors cycle through 0 to 5 and numbers run from 1, inside the default condition's floors 0 to
// 50, so no line is filtered out and the expected count is exactly kLines.
void AddLines(fabtest::CFabFixture& t) {
  std::vector<CFabBookLine> rows;
  rows.reserve(kLines);
  for (int i = 1; i <= kLines; ++i) {
    CFabBookLine l = fabtest::CFabFixture::Line(fabtest::kBeam, i % 6, "G" + std::to_string(i), 1000 + i);
    l.RcdNo = i;
    rows.push_back(l);
  }
  t.AddRows(rows);
}

void BM_Send100k(benchmark::State& state) {
  fabtest::CFabFixture t;
  AddLines(t);
  const std::string transfer = rbfabx::TransferFolder(t.fx.ProgramFolder());
  // Nothing is reset between iterations: from the second on, the send also has to delete the lines
  // the one before left.
  for (auto _ : state) {
    rbfabx::CExchangeResult r = rbfabx::SendToTransfer(t.fx.ProjectFolder(), transfer, {});
    if (!r.Ok || r.Lines != kLines) state.SkipWithError("send failed");
  }
}
BENCHMARK(BM_Send100k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Receive100k(benchmark::State& state) {
  fabtest::CFabFixture t;
  AddLines(t);
  const std::string transfer = rbfabx::TransferFolder(t.fx.ProgramFolder());
  if (!rbfabx::SendToTransfer(t.fx.ProjectFolder(), transfer, {}).Ok) {
    state.SkipWithError("send failed");
    // SkipWithError does not leave the function, so the return is needed.
    return;
  }
  CFloorTable floors;
  CSearchCondition condition;
  InitSearchCondition(&condition);
  auto conn = CDbConnection::Get(t.fx.ProjectDb());
  for (auto _ : state) {
    // A receive appends after the project's existing lines. Without this delete the third
    // iteration would start on 300,000 rows instead of none; the pause keeps the delete out of the
    // measured time.
    state.PauseTiming();
    conn->Exec("DELETE FROM [ProcData]");
    state.ResumeTiming();
    // The empty items take the default, lines alone, so site, floors and condition are not
    // received.
    rbfabx::CExchangeResult r = rbfabx::ReceiveFromTransfer(t.fx.ProjectFolder(), transfer, {},
                                                            floors, condition, {});
    if (!r.Ok || r.Lines != kLines) state.SkipWithError("receive failed");
  }
}
BENCHMARK(BM_Receive100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// The content check: the transfer database's site texts and the count of its matching lines.
void BM_ContentCheck100k(benchmark::State& state) {
  fabtest::CFabFixture t;
  AddLines(t);
  const std::string transfer = rbfabx::TransferFolder(t.fx.ProgramFolder());
  if (!rbfabx::SendToTransfer(t.fx.ProjectFolder(), transfer, {}).Ok) {
    state.SkipWithError("send failed");
    return;
  }
  CSearchCondition condition;
  InitSearchCondition(&condition);
  // The check only reads the transfer database, so one send serves all three iterations.
  for (auto _ : state) {
    rbfabx::CTransferContents c = rbfabx::ReadTransferContents(transfer, condition, {});
    if (!c.Ok || c.Lines != kLines) state.SkipWithError("content check failed");
  }
}
BENCHMARK(BM_ContentCheck100k)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
