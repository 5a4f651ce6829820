#pragma once
// A column project for the driver and batch tests, written through the recordset classes: the
// settings of a prepared engine as "[MethodChain]", "[MethodAll]" and "[MethodGeneral]" rows,
// column sections as "[PartChain]" rows and runs as "[SingleChain]" registrations.
#include <string>

#include "common/db/columntables.h"
#include "common/db/database.h"
#include "common/db/locations.h"
#include "common/db/membermethods.h"
#include "common/db/sectionops.h"
#include "common/db/sectiontables.h"
#include "common/db/settingstables.h"
#include "members/column/columnrunengine.h"
#include "members/column/tests/columnfixture.h"

namespace coltest {

inline void WriteColumnMethods(const std::string& projectFolder, const CColumnRunEngine& e) {
  {
    CCtrlDBChainMethod rs;
    rs.m_strFolder = projectFolder;
    rs.SetFilter("0");
    rs.Open();
    rs.AddNew();
    CMethodChainBlock block = e.Settings.Chain;
    rs.Transfer(&block, false);
    rs.Update();
    rs.Close();
  }
  {
    CCtrlDBMethodAll rs;
    rs.m_strFolder = projectFolder;
    rs.SetFilter("0");
    rs.Open();
    rs.AddNew();
    rs.m_Values = e.Settings.All;
    rs.Update();
    rs.Close();
  }
  CCtrlDBMethodGeneral general;
  general.m_strFolder = projectFolder;
  general.SaveSettings(e.General);
}

// The "[PartChain]" row that the driver reads back as `s` (the values the engine reads).
inline CPartChainRecord PartChainOf(const CColumnBarSection& s, int floor, int type) {
  CPartChainRecord r;
  InitRecord(&r);
  r.Mark = s.Mark;
  r.Floor = floor;
  r.Type = type;
  r.Circle = s.Circular;
  r.SizeX = s.SizeX;
  r.SizeXX = s.SizeXX;
  r.SizeY = s.SizeY;
  r.SizeYY = s.SizeYY;
  r.MainMatrialYIndex = s.MainGrade;
  r.MainSizeX = s.Main[0].Size;
  r.MainPieceX = s.Main[0].CountX;
  r.MainPieceY = s.Main[0].CountY;
  r.MainPieceXX = s.Main[0].CountXX;
  r.MainPieceYY = s.Main[0].CountYY;
  r.FMainSizeX = s.Main[2].Size;
  r.FMainPieceX = s.Main[2].CountX;
  r.FMainPieceY = s.Main[2].CountY;
  r.FMainPieceXX = s.Main[2].CountXX;
  r.FMainPieceYY = s.Main[2].CountYY;
  const CHoopSpec& h0 = s.Hoop[0];
  r.HoopMainMatrialIndex = h0.Grade;
  r.HoopMainTypeIndex = h0.Series;
  r.HoopMainSize = h0.Size;
  r.HoopMainPitch = h0.Pitch;
  r.HoopTypeListMainIndex = h0.HookType;
  r.HoopMainMatrialSubIndex = h0.SubGrade;
  r.HoopMainTypeSubIndex = h0.SubSeries;
  r.HoopMainSizeSub = h0.SubSize;
  r.HoopMainPitchSub = h0.SubHoopPitch;
  r.HoopMainPieceX = h0.CountX;
  r.HoopMainPieceY = h0.CountY;
  const CHoopSpec& h1 = s.Hoop[1];
  r.HoopMainMatrialPIndex = h1.Grade;
  r.HoopMainTypePIndex = h1.Series;
  r.HoopMainSizeP = h1.Size;
  r.HoopMainPitchP = h1.Pitch;
  r.HoopTypeListMainPIndex = h1.HookType;
  r.HoopMainMatrialSubPIndex = h1.SubGrade;
  r.HoopMainTypeSubPIndex = h1.SubSeries;
  r.HoopMainSizeSubP = h1.SubSize;
  r.HoopMainPitchSubP = h1.SubHoopPitch;
  r.HoopMainPieceXP = h1.CountX;
  r.HoopMainPieceYP = h1.CountY;
  const CHoopSpec& h2 = s.Hoop[2];
  r.HoopMainMatrialFIndex = h2.Grade;
  r.HoopMainTypeFIndex = h2.Series;
  r.HoopMainSizeF = h2.Size;
  r.HoopMainPitchF = h2.Pitch;
  r.HoopTypeListMainFIndex = h2.HookType;
  r.HoopMainMatrialSubFIndex = h2.SubGrade;
  r.HoopMainTypeSubFIndex = h2.SubSeries;
  r.HoopMainSizeSubF = h2.SubSize;
  r.HoopMainPitchSubF = h2.SubHoopPitch;
  r.HoopMainPieceXF = h2.CountX;
  r.HoopMainPieceYF = h2.CountY;
  r.SubMatrialIndex = s.SubSpareA;
  r.SubTypeIndex = s.SubKind;
  r.SubSize = s.SubSize;
  r.SubPitch = s.SubPitch;
  r.SubPieceX = s.SubCountX;
  r.SubPieceY = s.SubCountY;
  r.SubHoopTypeListIndex = s.SubHookType;
  r.DiaHoopTypeListIndex = s.DiaGrade;
  r.DiaMatrialIndex = s.DiaKind;
  r.DiaSize = s.DiaSize;
  r.DiaPitch = s.DiaPitch;
  r.DiaTypeIndex = s.DiaHookType;
  return r;
}

inline void WritePartChain(const std::string& projectFolder, int number, CPartChainRecord record) {
  CCtrlDBPartChain rs;
  rs.m_strFolder = projectFolder;
  SaveRecord(rs, number, &record);
}

// The registration whose calculation input is `in` (every entry with a mark and height kept).
inline CSingleChainRecord RegistrationOf(const CColumnRunInput& in) {
  CSingleChainRecord r;
  r.RcdNo = in.RcdNo;
  r.Floor = in.HeadFloor;
  r.GroupInfo = in.GroupInfo;
  r.Multiple = in.Multiple;
  r.UnderAddLength = in.UnderAddLength;
  r.StdMark = in.ChainMark[0];
  r.Continuous = 1;
  for (int k = 1; k < kSingleChainColumns && !in.ChainMark[static_cast<std::size_t>(k)].empty(); ++k)
    r.Continuous = k + 1;
  for (int k = 0; k + in.HeadFloor - 1 < CColumnRunInput::kFloors && k < kSingleChainColumns; ++k) {
    const auto i = static_cast<std::size_t>(k + in.HeadFloor - 1);
    r.Chains[k].ChainMark = in.ChainMark[i];
    r.Chains[k].ChainHeight = in.ChainHeight[i];
  }
  for (int k = 0; k + in.HeadFloor - 1 <= CColumnRunInput::kFloors && k < kSingleChainGirders; ++k) {
    const auto i = static_cast<std::size_t>(k + in.HeadFloor - 1);
    r.Girders[k].GirderMark = in.GirderMark[i];
    r.Girders[k].GirderHeight = in.GirderHeight[i];
    r.Girders[k].GirderLevel = in.GirderLevel[i];
  }
  return r;
}

inline void WriteRun(const std::string& projectFolder, const CColumnRunInput& in) {
  CSingleChainRecord r = RegistrationOf(in);
  SaveSingleChain(projectFolder, r.RcdNo, &r);
}

// The methods of FillSettings and the three-floor run of BuildRun as run `number`: the rise
// section for every floor (-1, Type 0), floor 2's foot and head sections (Type 1 and 2), the
// top section for every floor. Section rows are numbered from `firstSection`.
inline CColumnRunInput WriteThreeFloorProject(const std::string& projectFolder, int number = 1,
                                              int firstSection = 1, bool methods = true) {
  CColumnRunEngine e;
  CColumnRunInput in;
  BuildRun(e, in);
  in.RcdNo = number;
  if (methods) WriteColumnMethods(projectFolder, e);
  if (firstSection > 0) {
    WritePartChain(projectFolder, firstSection, PartChainOf(e.Sections[0], -1, 0));
    WritePartChain(projectFolder, firstSection + 1, PartChainOf(e.Sections[2], 2, 1));
    WritePartChain(projectFolder, firstSection + 2, PartChainOf(e.Sections[3], 2, 2));
    WritePartChain(projectFolder, firstSection + 3, PartChainOf(e.Sections[4], -1, 0));
  }
  WriteRun(projectFolder, in);
  return in;
}

// The engine's own lines of the three-floor run (as the reviewed dump has them), with the
// extension settings `ext` copied in.
inline CProcDataArray EngineLinesOfThreeFloorRun(const CColumnExtSettings& ext) {
  CColumnRunEngine e;
  CColumnRunInput in;
  BuildRun(e, in);
  e.ApplySettings(ext);
  CProcDataArray out;
  e.ResultLines = &out;
  FlagFloors(e, in);
  RunColumn(e, in);
  e.ResultLines = nullptr;
  return out;
}

}  // namespace coltest
