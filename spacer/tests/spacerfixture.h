#pragma once
// Test support for the spacer program: a program folder with "SPACER.mdb", a current project with
// a site name and floors, and "[Extract]" rows written through the result table's append.
#include <memory>
#include <string>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/projectheader.h"
#include "common/db/settingstables.h"
#include "common/db/spacertables.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "spacer/extractresults.h"
#include "spacer/spacerapp.h"

namespace spacertest {

// A row of a given floor, part and kind with its "[PieceSum]"; names follow the code tables.
inline CExtractRow Row(int floor, int part, int kind, int pieceSum) {
  static const CSpacerApp names;
  CExtractRow r;
  r.PartCode = part;
  r.PartName = names.PartName(part);
  r.FloorValue = floor;
  r.FloorName = std::to_string(floor) + "F";
  r.Mark = "G1";
  r.Type = kind;
  r.TypeName = kind >= 0 && kind < kSpacerKindCount ? names.m_strKindName[kind] : "";
  r.Format = "600x900";
  r.Multiple = 1;
  r.Piece = pieceSum;
  r.PieceSum = pieceSum;
  r.ThickNess = 50;
  return r;
}

class CSpacerFixture {
 public:
  CSpacerFixture() { installed = std::make_unique<rbui::CScopedUi>(ui); }

  std::string ProgramFolder() const { return fx.ProgramFolder(); }
  std::string SpacerDb() const { return fx.ProgramFolder() + "/" + kSpacerDbFile; }

  void StoreWorkFolder(const std::string& folder) {
    CCtrlDBWorkFolder work;
    work.m_strFolder = fx.ProgramFolder();
    work.StoreFolder(folder);
  }
  void StoreSiteName(const std::string& name, const std::string& sub) {
    CCtrlDBInfomation info;
    info.m_strFolder = fx.ProjectFolder();
    CRecordsetOpen<CCtrlDBInfomation> open(info);
    if (info.IsEOF()) info.AddNew(); else info.Edit();
    info.m_Texts.ConstructionName = name;
    info.m_Texts.ConstructionNameSub = sub;
    info.Update();
  }
  void StoreFloor(int index, const std::string& name) {
    CCtrlDBFloorInfo rs;
    rs.m_strFolder = fx.ProjectFolder();
    CRecordsetOpen<CCtrlDBFloorInfo> open(rs);
    rs.AddNew();
    rs.m_Index = index;
    rs.m_FloorName = name;
    rs.Update();
  }
  void AddRows(const std::vector<CExtractRow>& rows) { AppendExtractRows(ProgramFolder(), rows); }
  long RowCount() {
    CCtrlDBExtract rs;
    rs.m_strFolder = ProgramFolder();
    CRecordsetOpen<CCtrlDBExtract> open(rs);
    return rs.GetRecordCount();
  }

  CProjectFixture fx;
  rbui::CRecordingUi ui;

 private:
  std::unique_ptr<rbui::CScopedUi> installed;
};

}  // namespace spacertest
