#pragma once
// A quantity-output project with fabrication-detail lines for the estimate detail sheet: lines
// are added with explicit record numbers, member kinds, floors and groups in one transaction.
#include <string>
#include <vector>

#include "common/db/database.h"
#include "common/db/procdata.h"
#include "common/rebar/procdatarecord.h"
#include "output/tests/outputfixture.h"

namespace outputtest {

struct CDetailSpec {
  int rcd, part, floor;
  const char* group = "X1";
  int type = 0, size = kD13, length = 1000, any = 0;
};

inline void AddDetailLines(const std::string& projectFolder, const std::vector<CDetailSpec>& lines) {
  CCtrlDBProcData rs;
  rs.m_strFolder = projectFolder;
  CTransaction tx(rs.Connection());
  rs.SetFilter("0");
  CRecordsetOpen<CCtrlDBProcData> open(rs);
  for (const CDetailSpec& s : lines) {
    CProcDataRecord r;
    r.RcdNo = s.rcd;
    r.PartCode = s.part;
    r.FloorIndex = s.floor;
    r.Group = s.group;
    r.PartName = "上筋";
    r.TypeCode = s.type;
    r.MatrialCode = 1003;
    r.SizeCode = s.size;
    r.TotalLength = s.length;
    r.AnyCode = s.any;
    r.Piece = 2;
    r.Multiple = 3;
    r.SumPiece = 6;
    r.CutCount = 1;
    r.PressJointCount = 4;
    r.WeldCount = 5;
    rs.AddNew();
    SetProcDataRow(rs, r);
    rs.Update();
  }
  tx.Commit();
}

}  // namespace outputtest
