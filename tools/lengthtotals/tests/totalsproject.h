#pragma once
// Test support: a project of girder runs of three spans each, every span on one of `sections`
// girder sections ("G0", "G1", ...; the odd ones for floor 3 only), written through the girder
// registration.
#include <string>
#include <vector>

#include "common/db/database.h"
#include "common/db/girderregistration.h"
#include "tools/lengthtotals/sectiontotals.h"

namespace totalstest {

inline std::vector<rbtotals::CTotalsSection> GirderSections(int sections) {
  std::vector<rbtotals::CTotalsSection> out;
  for (int i = 0; i < sections; ++i) out.push_back({"G" + std::to_string(i), i % 2 ? 3 : -1});
  return out;
}

inline void WriteGirderRuns(const std::string& projectFolder, const std::string& projectDb,
                            int runs, int sections) {
  auto conn = CDbConnection::Get(projectDb);
  CTransaction tx(conn);
  for (int n = 1; n <= runs; ++n) {
    CGirderRegistration run;
    ClearGirderRegistration(run);
    run.Head.RcdNo = n;
    run.Head.Floor = 1 + n % 5;
    run.Head.Multiple = 1;
    run.Head.Continuous = 3;
    for (int d = 0; d < 3; ++d) {
      run.Spans[static_cast<size_t>(d)].GirderMark = "G" + std::to_string((n + d) % sections);
      run.Spans[static_cast<size_t>(d)].SpanLength = 6000;
    }
    SaveGirderRun(projectFolder, run);
  }
  tx.Commit();
}

// The engine run to its end without a window; gives the grand total.
inline double TotalWithoutWindow(const std::string& projectFolder,
                                 const std::vector<rbtotals::CTotalsSection>& sections) {
  rbtotals::CSectionTotals totals(rbtotals::ETotalsMode::Girder, sections);
  auto source = rbtotals::MakeDatabaseSource(projectFolder, rbtotals::ETotalsMode::Girder);
  rbtotals::CTotalsRun run(totals, *source);
  run.Start();
  while (run.Step()) {
  }
  return totals.GrandTotal();
}

}  // namespace totalstest
