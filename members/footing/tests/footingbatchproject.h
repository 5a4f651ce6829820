#pragma once
// The footings of the batch benchmarks, written into a project: every third registration a strip
// footing, one in fifty a mark without a section.
#include <string>

#include "common/db/database.h"
#include "common/db/footingtables.h"
#include "common/db/locations.h"
#include "members/footing/tests/footingproject.h"

namespace footingtest {

inline CSingleBaseRecord BenchRegistration(int n) {
  const char* mark = n % 50 == 0 ? "F9" : n % 3 == 0 ? "S1" : "F1";
  return Registration(n, mark, 1 + n % 5, n % 3 == 0 ? 3000 + n : 0);
}

// Writes the methods and sections of WriteFootingProject and registrations 1..`registrations`.
inline void WriteBenchFootings(const std::string& projectFolder, int registrations) {
  WriteFootingProject(projectFolder);
  auto db = CDbConnection::Get(projectFolder + "/" + kProjectDbFile);
  CTransaction tx(db);
  for (int n = 1; n <= registrations; ++n) {
    CSingleBaseRecord r = BenchRegistration(n);
    CCtrlDBSingleBase rs;
    rs.UseConnection(db);
    rs.SaveRecord(n, &r);
  }
  tx.Commit();
}

}  // namespace footingtest
