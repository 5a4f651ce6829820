#pragma once
// The girder runs of the batch benchmarks, written into a project: alternately one span and two
// spans, every fifth with extra thickness.
#include <string>

#include "common/db/database.h"
#include "common/db/locations.h"
#include "common/db/testing/girderproject.h"

namespace girdertest {

// Writes the settings of a plain project, sections G1 and G2 and runs 1..`count`.
inline void WriteBenchGirderRuns(const std::string& project, int count) {
  WriteSettings(project);
  WriteSection(project, 1, "G1", -1, 2, 400, 700, 4, 4, 25);
  WriteSection(project, 2, "G2", -1, 0, 500, 900, 3, 5, 22);
  CTransaction tx(CDbConnection::Get(project + "/" + kProjectDbFile));
  for (int n = 1; n <= count; ++n) {
    CGirderRegistration run = n % 2 ? MakeRegistration(n, "R", 2, 1, 2, {"G1"})
                                     : MakeRegistration(n, "R", 2, 1, 0, {"G1", "G2"});
    if (n % 5 == 0) {
      run.Spans[0].Addition[0].Status[0] = 1;
      run.Spans[0].Addition[0].Wide[0] = 300;
      run.Spans[0].Addition[0].Level[0] = 100;
    }
    SaveGirderRun(project, run);
  }
  tx.Commit();
}

}  // namespace girdertest
