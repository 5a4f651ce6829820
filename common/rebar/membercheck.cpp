#include "common/rebar/membercheck.h"

#include <initializer_list>

#include "common/rebar/plausible.h"

namespace {

// Collects the first message; later checks are passed over once one failed.
class CFieldCheck {
 public:
  void Need(const std::string& field, double value, EPlausible kind) {
    if (m_why.empty()) m_why = CheckPlausible(field, value, kind);
  }
  // A field that may stay empty (0).
  void Optional(const std::string& field, double value, EPlausible kind) {
    if (value != 0) Need(field, value, kind);
  }
  std::string Why() const { return m_why; }

 private:
  std::string m_why;
};

std::string Indexed(const char* field, int i) {
  return std::string(field) + "(" + std::to_string(i + 1) + ")";
}

}  // namespace

std::string CheckFootingRegistration(const CSingleBaseRecord& reg) {
  CFieldCheck c;
  c.Need("[Multiple]", reg.Multiple, EPlausible::Count);
  c.Optional("[Length]", reg.Length, EPlausible::Length);
  return c.Why();
}

std::string CheckFootingSection(const CPartBaseRecord& s) {
  CFieldCheck c;
  for (int i = 0; i < 8; ++i) c.Optional(Indexed("[Size]", i), s.Size[i], EPlausible::SectionSize);
  c.Optional("[Height]", s.Height, EPlausible::SectionSize);
  c.Optional("[SubHeight]", s.SubHeight, EPlausible::SectionSize);
  c.Optional("[CenterSize]", s.CenterSize, EPlausible::SectionSize);
  c.Need("[CenterPitch]", s.CenterPitch, EPlausible::Pitch);
  c.Optional("[DiaSize]", s.DiaSize, EPlausible::SectionSize);
  c.Need("[DiaPiece]", s.DiaPiece, EPlausible::BarCount);
  c.Optional("[SideSize]", s.SideSize, EPlausible::SectionSize);
  c.Need("[SidePiece]", s.SidePiece, EPlausible::BarCount);
  c.Need("[SidePitch]", s.SidePitch, EPlausible::Pitch);
  c.Optional("[SkirtSize]", s.SkirtSize, EPlausible::SectionSize);
  c.Need("[SkirtPitch]", s.SkirtPitch, EPlausible::Pitch);
  for (int g = 0; g < 4; ++g)
    for (int e = 0; e < 8; ++e) {
      const CPartBaseDetailEntry& d = s.Details[g][e];
      if (!d.Used) continue;
      c.Need("[StartPos0]", d.StartPos0, EPlausible::Offset);
      c.Need("[EndPos0]", d.EndPos0, EPlausible::Offset);
      c.Optional("[Size0]", d.Size0, EPlausible::SectionSize);
      c.Need("[Piece0]", d.Piece0, EPlausible::BarCount);
      c.Need("[Pitch0]", d.Pitch0, EPlausible::Pitch);
      c.Need("[StartPos1]", d.StartPos1, EPlausible::Offset);
      c.Need("[EndPos1]", d.EndPos1, EPlausible::Offset);
      c.Optional("[Size1]", d.Size1, EPlausible::SectionSize);
      c.Need("[Piece1]", d.Piece1, EPlausible::BarCount);
      c.Need("[Pitch1]", d.Pitch1, EPlausible::Pitch);
    }
  for (int i = 0; i < 8; ++i) {
    if (!s.PointFlags[i]) continue;
    const std::string n = std::to_string(i);
    c.Need("[Point" + n + "0]", s.Points[2 * i], EPlausible::OutlinePoint);
    c.Need("[Point" + n + "1]", s.Points[2 * i + 1], EPlausible::OutlinePoint);
  }
  // Multiplied by a bar diameter: factors and lengths both stay within 100,000.
  c.Need("[AnchStdType0]", s.AnchStdType0, EPlausible::Clearance);
  c.Need("[AnchStdType1]", s.AnchStdType1, EPlausible::Offset);
  c.Need("[AnchPartialType0]", s.AnchPartialType0, EPlausible::Clearance);
  c.Need("[AnchPartialType1]", s.AnchPartialType1, EPlausible::Offset);
  c.Need("[SkirtEdgeLength0]", s.SkirtEdgeLength0, EPlausible::Clearance);
  c.Need("[SkirtEdgeLength1]", s.SkirtEdgeLength1, EPlausible::Offset);
  return c.Why();
}

std::string CheckPedestalRegistration(const CSingleBaseChainRecord& reg) {
  CFieldCheck c;
  c.Need("[Height]", reg.Height, EPlausible::Length);
  c.Need("[Multiple]", reg.Multiple, EPlausible::Count);
  c.Need("[UpperSpace]", reg.UpperSpace, EPlausible::Clearance);
  c.Need("[LowerSpace]", reg.LowerSpace, EPlausible::Clearance);
  c.Optional("[TopSize]", reg.TopSize, EPlausible::SectionSize);
  c.Need("[TopPiece]", reg.TopPiece, EPlausible::BarCount);
  c.Need("[AnchorD]", reg.AnchorD, EPlausible::Clearance);
  c.Need("[AnchorM]", reg.AnchorM, EPlausible::Clearance);
  return c.Why();
}

std::string CheckColumnRun(const CSingleChainRecord& run) {
  CFieldCheck c;
  c.Need("[HeadMultiple]", run.Multiple, EPlausible::Count);
  c.Need("[UnderAddLength]", run.UnderAddLength, EPlausible::Clearance);
  for (int k = 0; k < kSingleChainColumns; ++k) {
    const CSingleChainChainEntry& e = run.Chains[k];
    if (e.ChainMark.empty()) continue;
    c.Need(Indexed("[ChainHeight]", k), e.ChainHeight, EPlausible::Length);
    for (double v : {e.ChainStdPos0, e.ChainStdPos1, e.ChainPosXY00, e.ChainPosXY01,
                     e.ChainPosXY10, e.ChainPosXY11})
      c.Need(Indexed("[ChainPosXY]", k), v, EPlausible::Offset);
    for (const CChainAddEntry& a : e.Add) {
      if (!a.Status) continue;
      c.Need(Indexed("[AddLevel]", k), a.Level, EPlausible::Offset);
      c.Need(Indexed("[AddWidth]", k), a.Width, EPlausible::Clearance);
      c.Need(Indexed("[AddHeight]", k), a.Height, EPlausible::Clearance);
    }
  }
  for (int k = 0; k < kSingleChainGirders; ++k) {
    const CSingleChainGirderEntry& g = run.Girders[k];
    if (g.GirderMark.empty()) continue;
    c.Optional(Indexed("[GirderHeight]", k), g.GirderHeight, EPlausible::SectionSize);
    c.Need(Indexed("[GirderLevel]", k), g.GirderLevel, EPlausible::Offset);
  }
  return c.Why();
}

std::string CheckColumnSection(const CPartChainRecord& s) {
  CFieldCheck c;
  c.Optional("[SizeX]", s.SizeX, EPlausible::SectionSize);
  c.Optional("[SizeY]", s.SizeY, EPlausible::SectionSize);
  c.Optional("[SizeXX]", s.SizeXX, EPlausible::SectionSize);
  c.Optional("[SizeYY]", s.SizeYY, EPlausible::SectionSize);
  struct Size {
    const char* field;
    std::int32_t value;
  };
  for (const Size& v :
       {Size{"[MainSizeX]", s.MainSizeX}, {"[MainSizeY]", s.MainSizeY},
        {"[MainSizeXX]", s.MainSizeXX}, {"[MainSizeYY]", s.MainSizeYY},
        {"[FMainSizeX]", s.FMainSizeX}, {"[FMainSizeY]", s.FMainSizeY},
        {"[FMainSizeXX]", s.FMainSizeXX}, {"[FMainSizeYY]", s.FMainSizeYY},
        {"[HoopMainSize]", s.HoopMainSize}, {"[HoopMainSizeSub]", s.HoopMainSizeSub},
        {"[HoopMainSizeP]", s.HoopMainSizeP}, {"[HoopMainSizeSubP]", s.HoopMainSizeSubP},
        {"[HoopMainSizeF]", s.HoopMainSizeF}, {"[HoopMainSizeSubF]", s.HoopMainSizeSubF},
        {"[SubSize]", s.SubSize}, {"[DiaSize]", s.DiaSize}})
    c.Optional(v.field, v.value, EPlausible::SectionSize);
  for (const Size& v :
       {Size{"[MainPieceX]", s.MainPieceX}, {"[MainPieceY]", s.MainPieceY},
        {"[MainPieceXX]", s.MainPieceXX}, {"[MainPieceYY]", s.MainPieceYY},
        {"[FMainPieceX]", s.FMainPieceX}, {"[FMainPieceY]", s.FMainPieceY},
        {"[FMainPieceXX]", s.FMainPieceXX}, {"[FMainPieceYY]", s.FMainPieceYY},
        {"[HoopMainPieceX]", s.HoopMainPieceX}, {"[HoopMainPieceY]", s.HoopMainPieceY},
        {"[HoopMainPieceXP]", s.HoopMainPieceXP}, {"[HoopMainPieceYP]", s.HoopMainPieceYP},
        {"[HoopMainPieceXF]", s.HoopMainPieceXF}, {"[HoopMainPieceYF]", s.HoopMainPieceYF},
        {"[SubPieceX]", s.SubPieceX}, {"[SubPieceY]", s.SubPieceY},
        {"[DiaPieceX]", s.DiaPieceX}, {"[DiaPieceY]", s.DiaPieceY}})
    c.Need(v.field, v.value, EPlausible::BarCount);
  for (const Size& v :
       {Size{"[HoopMainPitch]", s.HoopMainPitch}, {"[HoopMainPitchSub]", s.HoopMainPitchSub},
        {"[HoopMainPitchP]", s.HoopMainPitchP}, {"[HoopMainPitchSubP]", s.HoopMainPitchSubP},
        {"[HoopMainPitchF]", s.HoopMainPitchF}, {"[HoopMainPitchSubF]", s.HoopMainPitchSubF},
        {"[SubPitch]", s.SubPitch}, {"[DiaPitch]", s.DiaPitch}})
    c.Need(v.field, v.value, EPlausible::Pitch);
  return c.Why();
}

std::string CheckGirderSection(const CPartGirderRecord& s) {
  CFieldCheck c;
  for (int p = 0; p < 3; ++p) {
    const std::string n = std::to_string(p);
    c.Optional("[SizeX" + n + "]", s.SizeX[p], EPlausible::SectionSize);
    c.Optional("[SizeY" + n + "]", s.SizeY[p], EPlausible::SectionSize);
    for (int l = 0; l < 3; ++l) {
      c.Optional(Indexed("[MainSizeU]", p), s.MainSizeUL[l][p], EPlausible::SectionSize);
      c.Optional(Indexed("[MainSizeD]", p), s.MainSizeDL[l][p], EPlausible::SectionSize);
      c.Need(Indexed("[MainPieceU]", p), s.MainPieceU[p][l], EPlausible::BarCount);
      c.Need(Indexed("[MainPieceD]", p), s.MainPieceD[p][l], EPlausible::BarCount);
    }
    c.Optional(Indexed("[STPSize]", p), s.STPSize[p], EPlausible::SectionSize);
    c.Need(Indexed("[STPPitch]", p), s.STPPitch[p], EPlausible::Pitch);
    c.Optional(Indexed("[STPSubSize]", p), s.STPSubSize[p], EPlausible::SectionSize);
    c.Need(Indexed("[STPSubPitch]", p), s.STPSubPitch[p], EPlausible::Pitch);
    c.Need(Indexed("[STPSubPiece]", p), s.STPSubPiece[p], EPlausible::BarCount);
    c.Optional(Indexed("[BerrySize]", p), s.BerrySize[p], EPlausible::SectionSize);
    c.Need(Indexed("[BerryPiece]", p), s.BerryPiece[p], EPlausible::BarCount);
    c.Need(Indexed("[BerryFPitch]", p), s.BerryFPitch[p], EPlausible::Pitch);
    c.Optional(Indexed("[BerryFSize]", p), s.BerryFSize[p], EPlausible::SectionSize);
  }
  return c.Why();
}
