#pragma once
// The slabs of the batch benchmarks, written into a project: 10 m x 10 m with eight-point outlines,
// beams on every edge, column strips, shoulder and reinforcement bars and chairs.
#include <algorithm>
#include <string>

#include "common/db/database.h"
#include "common/db/locations.h"
#include "members/slab/tests/slabproject.h"

namespace slabtest {

inline CStructSlabRecord BenchSlab(int n) {
  CStructSlabRecord r = SlabRegistration(n, "S1", 1 + n % 5);
  r.EnableNumber = 8;
  const int points[16] = {0, 0, 10000, 0, 10000, 6000, 8000, 6000,
                          8000, 10000, 2000, 10000, 2000, 8000, 0, 8000};
  std::copy(points, points + 16, r.Points);
  for (int e = 0; e < 8; ++e) {
    r.EstData[e].GirderName = "G1";
    r.EstData[e].StdLength = 400;
    r.EstData[e].EstTypeUpperIndex = e % 3;
    r.EstData[e].EstTypeLowerIndex = 1;
  }
  return r;
}

// Writes the settings of a new project (into the tables still empty), section S1 and slabs
// 1..`slabs`.
inline void WriteBenchSlabs(const std::string& projectFolder, const std::string& programFolder,
                            int slabs) {
  WriteDefaultSettings(projectFolder, programFolder);
  CPartSlabRecord section = BarSection("S1", "*");
  section.Pitch00 = section.Pitch01 = 900;
  WriteSlabSection(projectFolder, 1, section);
  auto db = CDbConnection::Get(projectFolder + "/" + kProjectDbFile);
  CTransaction tx(db);
  for (int n = 1; n <= slabs; ++n) WriteSlabRegistration(projectFolder, BenchSlab(n));
  tx.Commit();
}

}  // namespace slabtest
