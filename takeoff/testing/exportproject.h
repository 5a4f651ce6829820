#pragma once
// Test support: a project whose take-off rows exercise the export files: a screw kind grouped
// under its girder kind, an extra-thickness kind, a member kind and a bar size missing from the
// masters, a refused stock choice (code -1), a second stock length, and a Japanese construction
// name. The export program and the quantity output write the same two files from it.
#include <string>
#include <vector>

#include "common/db/database.h"
#include "common/db/projectheader.h"
#include "common/db/settingstables.h"
#include "common/db/takeofftables.h"
#include "common/db/testing/dbfixture.h"

namespace exporttest {

struct CExportRowSpec {
  int part, floor, size, mat, weight, total, sum, codeA, piecesA, codeB, piecesB;
};

// Seeded stock lengths are 3500..12000 mm in 500 mm steps: code = (length - 3500) / 500.
inline const std::vector<CExportRowSpec>& ExportRows() {
  static const std::vector<CExportRowSpec> rows = {
      {1005, 1, 1001, 1003, 120, 5800, 40, 5, 40, -1, 0},  // D13 SD345, 6000 mm
      {1905, 1, 1005, 1004, 300, 7200, 12, 8, 12, 2, 3},   // screw kind, 7500 + 4500 mm
      {2005, 2, 1000, 1001, 15, 2400, 30, -1, -1, -1, 0},  // refused stock choice
      {7777, 0, 4444, 1003, 7, 900, 5, 0, 2, -1, 0},       // kind and size not in the masters
  };
  return rows;
}

class CExportProject {
 public:
  CExportProject() {
    {
      CCtrlDBFloorInfo rs;
      rs.m_strFolder = fx.ProjectFolder();
      CRecordsetOpen<CCtrlDBFloorInfo> open(rs);
      const char* names[] = {"基礎", "１階", "２階"};
      for (int i = 0; i < 3; ++i) {
        rs.AddNew();
        rs.m_Index = i;
        rs.m_FloorName = names[i];
        rs.Update();
      }
    }
    auto project = CDbConnection::Get(fx.ProjectDb());
    project->Exec(
        "UPDATE [Information] SET [ConstructionName] = ?, [ConstructionAddress] = ?, "
        "[CustomerName] = ?, [BuildName] = ?",
        {std::string("（仮称）港南ビル新築工事"), std::string("東京都港区港南１－２－３"),
         std::string("港南不動産"), std::string("ABC建設")});
    CCtrlDBAmountData rs;
    rs.m_strFolder = fx.ProjectFolder();
    CTransaction tx(rs.Connection());
    CRecordsetOpen<CCtrlDBAmountData> open(rs);
    int next = 0;
    for (const CExportRowSpec& s : ExportRows()) {
      CAmountDataRecord r;
      r.PartCode = s.part;
      r.FloorIndex = s.floor;
      r.SizeCode = s.size;
      r.MatrialCode = s.mat;
      r.RealWeight = s.weight;
      r.TotalLength = s.total;
      r.SumPiece = s.sum;
      r.StandardLengthCodeA = s.codeA;
      r.StandardPieceA = s.piecesA;
      r.StandardLengthCodeB = s.codeB;
      r.StandardPieceB = s.piecesB;
      rs.AddNew();
      rs.Exchange(&r, 1);
      rs.m_RcdNo = ++next;
      rs.Update();
    }
    tx.Commit();
  }
  const std::string& ProgramFolder() const { return fx.ProgramFolder(); }
  const std::string& ProjectFolder() const { return fx.ProjectFolder(); }

  CProjectFixture fx;
};

// Where the reviewed files live, relative to the source root.
inline constexpr char kExpectedFolder[] = "takeoff/tests/expected";

}  // namespace exporttest
