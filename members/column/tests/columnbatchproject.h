#pragma once
// The column runs of the batch benchmarks: the methods and sections of BuildRun and numbered runs
// of ten floors (C1 below, C2 above), written into a project.
#include <string>

#include "common/db/database.h"
#include "common/db/locations.h"
#include "members/column/tests/columnfixture.h"
#include "members/column/tests/columnproject.h"

namespace coltest {

inline constexpr int kBenchRunFloors = 10;

// Writes the methods, two sections (numbered `firstSection` and the next) and runs 1..`runs`.
inline void WriteBenchRuns(const std::string& projectFolder, int runs, int firstSection = 1) {
  CColumnRunEngine e;
  CColumnRunInput three;
  BuildRun(e, three);
  WriteColumnMethods(projectFolder, e);
  WritePartChain(projectFolder, firstSection, PartChainOf(e.Sections[0], -1, 0));
  WritePartChain(projectFolder, firstSection + 1, PartChainOf(e.Sections[4], -1, 0));
  auto db = CDbConnection::Get(projectFolder + "/" + kProjectDbFile);
  CTransaction tx(db);
  for (int n = 1; n <= runs; ++n) {
    CColumnRunInput in = MakeRun(kBenchRunFloors);
    in.RcdNo = n;
    in.Multiple = 1 + n % 3;
    for (int f = 0; f < kBenchRunFloors; ++f) {
      in.ChainMark[static_cast<std::size_t>(f)] = f < kBenchRunFloors / 2 ? "C1" : "C2";
      in.ChainHeight[static_cast<std::size_t>(f)] = 3000 + (n % 10) * 50;
    }
    WriteRun(projectFolder, in);
  }
  tx.Commit();
}

}  // namespace coltest
