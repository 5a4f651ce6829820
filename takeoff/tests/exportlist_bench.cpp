// The export list over 200,000 take-off rows and the writing of both files: the list of the
// stock view and RES.DAT, then the list of the cut view and PIECE.DAT.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "takeoff/exportlist.h"

namespace {

// Times the whole export: each pass builds the stock list and writes RES.DAT, then rebuilds the
// same list object for the cut view and writes PIECE.DAT. Masters, floors, header and rows are
// made once before the timed loop, so only building and writing count. The rows cycle through
// codes by remainders, which gives the same data on every run.
void BM_ExportBothFiles(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CTakeoffMasters masters;
  for (int i = 0; i < 60; ++i)
    masters.Parts.push_back({1001 + i * 17, "部位名称" + std::to_string(i), 1005, 1, 0});
  masters.Parts.push_back({1014, "その他", 1014, 1, 0});
  masters.IndexParts();
  for (int i = 0; i < 18; ++i)
    masters.Sizes.push_back({1000 + i, "D" + std::to_string(10 + 3 * i), 1.0, 10 + 3 * i, 1, 1, 0});
  for (int i = 0; i < 9; ++i)
    masters.Materials.push_back({1000 + i, "SD" + std::to_string(295 + i), 0});
  std::vector<std::pair<std::int32_t, std::int32_t>> stock;
  // 3500 to 12000 in steps of 500 gives 18 lengths, codes 0 to 17.
  for (int l = 3500; l <= 12000; l += 500) stock.emplace_back(l, 1);
  masters.Stock.Build(stock);
  CFloorTable floors;
  floors.Reset(kMaxFloors);
  for (int f = 0; f < kMaxFloors; ++f)
    floors.FloorName[static_cast<std::size_t>(f)] = std::to_string(f + 1) + "階";
  CInformationRecord header;
  header.ConstructionName = "ベンチマーク現場";
  std::vector<CAmountDataRecord> rows(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    CAmountDataRecord& r = rows[static_cast<std::size_t>(i)];
    // Remainders 60 to 69 give codes 2021 to 2174, which are not in the masters, so one row in
    // seven takes the path for unknown kinds.
    r.PartCode = 1001 + (i % 70) * 17;
    r.FloorIndex = i % 51;
    r.SizeCode = 1000 + i % 18;
    r.MatrialCode = 1000 + i % 9;
    r.TotalLength = 1000 + i % 9000;
    r.SumPiece = 1 + i % 500;
    // Runs from -1, no stock length, to 17, the 12000 mm one.
    r.StandardLengthCodeA = i % 19 - 1;
    r.StandardPieceA = 1 + i % 40;
    r.StandardLengthCodeB = i % 7 == 0 ? 3 : -1;
    r.StandardPieceB = 1;
    r.RealWeight = i % 100000;
  }
  const auto dir =
      std::filesystem::temp_directory_path() / ("exportbench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (auto _ : state) {
    CExportList list;
    list.Build({&rows, &masters, &floors, &header}, {kExportAllParts, false, kExportStockView});
    if (!list.WriteFile((dir / "RES.DAT").string())) state.SkipWithError("RES.DAT not written");
    list.Build({&rows, &masters, &floors, &header}, {kExportAllParts, false, kExportCutView});
    if (!list.WriteFile((dir / "PIECE.DAT").string())) state.SkipWithError("PIECE.DAT not written");
  }
  std::filesystem::remove_all(dir);
  // A row counts once per pass although it goes into both files.
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ExportBothFiles)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
