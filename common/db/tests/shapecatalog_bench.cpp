// The catalogue step of a program's start-up with a full catalogue of 1000 shapes: the first
// program loads it from the database and publishes it, every later one copies it from the block.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "common/db/shapecatalog.h"
#include "common/db/testing/dbfixture.h"

namespace {

// 1000 shapes of 8 fields each, with Japanese names, in a generated program folder.
struct CFullCatalogue {
  CProjectFixture fx;
  CFullCatalogue() {
    auto db = CDbConnection::Get(fx.ProgramFolder() + "/" + kShapeDbFile);
    CTransaction tx(db);
    db->Exec("DELETE FROM [TYPE]");
    db->Exec("DELETE FROM [TYPE-SUB]");
    for (std::int64_t i = 0; i < kMaxShapes; ++i) {
      db->Exec("INSERT INTO [TYPE] VALUES (?, ?, ?, 8, 0, '', ?)",
               {i, 1000 + i, 1000 + i, std::string("閉鎖型（135°フック）")});
      for (std::int64_t k = 0; k < 8; ++k)
        db->Exec("INSERT INTO [TYPE-SUB] VALUES (?, ?, 1, '20-15-80-15', 1, 50, 10, 3, 5, '@', 1)",
                 {i, k});
    }
    tx.Commit();
  }
};

void BM_LoadAndPublish(benchmark::State& state) {
  CFullCatalogue data;
  CCurrentDirectory cwd(data.fx.ProgramFolder());
  auto block = std::make_unique<SharedShapeTable>();
  for (auto _ : state) {
    block->ShapeCount = 0;
    CShapeCatalogue c;
    c.SetSharedView(block.get());
    c.Exchange();
    benchmark::DoNotOptimize(c.m_nShapeCount);
  }
}
BENCHMARK(BM_LoadAndPublish)->Unit(benchmark::kMillisecond);

void BM_CopyFromBlock(benchmark::State& state) {
  CFullCatalogue data;
  CCurrentDirectory cwd(data.fx.ProgramFolder());
  auto block = std::make_unique<SharedShapeTable>();
  block->ShapeCount = 0;
  {
    CShapeCatalogue first;
    first.SetSharedView(block.get());
    first.Exchange();
  }
  for (auto _ : state) {
    CShapeCatalogue c;
    c.SetSharedView(block.get());
    c.Exchange();
    benchmark::DoNotOptimize(c.m_nShapeCount);
  }
}
BENCHMARK(BM_CopyFromBlock)->Unit(benchmark::kMillisecond);

}  // namespace
