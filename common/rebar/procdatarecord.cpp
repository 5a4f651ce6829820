#include "common/rebar/procdatarecord.h"

#include <algorithm>

#include "common/db/procdata.h"

void CProcDataRecord::Clear() {
  RcdNo = DateYY = DateMM = DateDD = DateHH = AnyCode = PartCode = FloorIndex = 0;
  TypeCode = MatrialCode = MatrialTypeIndex = SizeCode = TotalLength = 0;
  std::fill(std::begin(PartLength), std::end(PartLength), 0);
  Piece = Multiple = SubMultiple = SumPiece = 0;
  StandardLengthCode = -1;
  StandardCut = CutCount = PressJointCount = WeldCount = 0;
  Mark.clear();
  PartName.clear();
  Group.clear();
}

void SetProcDataRow(CCtrlDBProcData& rs, const CProcDataRecord& line) {
  rs.m_RcdNo = line.RcdNo;
  rs.m_DateYY = line.DateYY;
  rs.m_DateMM = line.DateMM;
  rs.m_DateDD = line.DateDD;
  rs.m_DateHH = line.DateHH;
  rs.m_AnyCode = line.AnyCode;
  rs.m_PartCode = line.PartCode;
  rs.m_FloorIndex = line.FloorIndex;
  rs.m_Mark = line.Mark;
  rs.m_PartName = line.PartName;
  rs.m_TypeCode = line.TypeCode;
  rs.m_MatrialCode = line.MatrialCode;
  rs.m_MatrialTypeIndex = line.MatrialTypeIndex;
  rs.m_SizeCode = line.SizeCode;
  rs.m_TotalLength = line.TotalLength;
  std::copy(std::begin(line.PartLength), std::end(line.PartLength), rs.m_PartLength);
  rs.m_Piece = line.Piece;
  rs.m_Multiple = line.Multiple;
  rs.m_SubMultiple = line.SubMultiple;
  rs.m_SumPiece = line.SumPiece;
  rs.m_StandardLengthCode = line.StandardLengthCode;
  rs.m_StandardCut = line.StandardCut;
  rs.m_CutCount = line.CutCount;
  rs.m_PressJointCount = line.PressJointCount;
  rs.m_WeldCount = line.WeldCount;
  rs.m_Group = line.Group;
}

void GetProcDataRow(const CCtrlDBProcData& rs, CProcDataRecord& line) {
  line.RcdNo = rs.m_RcdNo;
  line.DateYY = rs.m_DateYY;
  line.DateMM = rs.m_DateMM;
  line.DateDD = rs.m_DateDD;
  line.DateHH = rs.m_DateHH;
  line.AnyCode = rs.m_AnyCode;
  line.PartCode = rs.m_PartCode;
  line.FloorIndex = rs.m_FloorIndex;
  line.Mark = rs.m_Mark;
  line.PartName = rs.m_PartName;
  line.TypeCode = rs.m_TypeCode;
  line.MatrialCode = rs.m_MatrialCode;
  line.MatrialTypeIndex = rs.m_MatrialTypeIndex;
  line.SizeCode = rs.m_SizeCode;
  line.TotalLength = rs.m_TotalLength;
  std::copy(std::begin(rs.m_PartLength), std::end(rs.m_PartLength), line.PartLength);
  line.Piece = rs.m_Piece;
  line.Multiple = rs.m_Multiple;
  line.SubMultiple = rs.m_SubMultiple;
  line.SumPiece = rs.m_SumPiece;
  line.StandardLengthCode = rs.m_StandardLengthCode;
  line.StandardCut = rs.m_StandardCut;
  line.CutCount = rs.m_CutCount;
  line.PressJointCount = rs.m_PressJointCount;
  line.WeldCount = rs.m_WeldCount;
  line.Group = rs.m_Group;
}
