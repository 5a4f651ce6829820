#pragma once
// A footing-column project for the batch benchmarks: sections P1 and P2 and numbered
// registrations, with the program object loaded on it.
#include <string>

#include "common/db/database.h"
#include "common/db/locations.h"
#include "members/common/testing/memberbatchbench.h"
#include "members/pier/pedestalapp.h"
#include "members/pier/tests/pedestalproject.h"

namespace piertest {

inline constexpr int kRegistrations = 1000;

// Writes the method, sections P1 and P2 (numbered `firstSection` and the next) and registrations
// 1..`registrations`. `ownPositions`: each registration at a reference position of its own, so
// each is a member whose stored lines are its own alone (else ten keys are shared by all).
inline void WriteBenchPedestals(const std::string& projectFolder, int registrations,
                                bool ownPositions = false, int firstSection = 1) {
  WriteChainMethod(projectFolder);
  WriteSection(projectFolder, firstSection, ColumnSection("P1", -1, 0, 22));
  WriteSection(projectFolder, firstSection + 1, ColumnSection("P2", -1, 0, 25, 4));
  auto db = CDbConnection::Get(projectFolder + "/" + kProjectDbFile);
  CTransaction tx(db);
  for (int n = 1; n <= registrations; ++n) {
    CSingleBaseChainRecord r = Registration(n, n % 2 ? "P1" : "P2", 1 + n % 5);
    if (ownPositions) r.StandardPos = "X" + std::to_string(n % 100) + "-Y" + std::to_string(n / 100);
    r.Height = 1000 + (n % 40) * 25;
    r.UpperHookType = n % 2;
    CCtrlDBSingleBaseChain rs;
    rs.UseConnection(db);
    rs.SaveRecord(&r);
  }
  tx.Commit();
}

struct CBatchProject : membertest::CBatchBenchProject<CPedestalApp> {
  explicit CBatchProject(int registrations = kRegistrations, bool ownPositions = false) {
    WriteBenchPedestals(fx.ProjectFolder(), registrations, ownPositions);
    LoadApp();
  }
};

}  // namespace piertest
