/*
 * Turns one pedestal registration into rebar lines. FindSectionRecord picks the column section
 * row, BuildBarSection narrows it to the engine's 16-bit form, and Calculate passes it with the
 * registration to the engine's generators. The lines gather in a local array and reach the caller
 * only on success. Until CompleteCodes runs, SizeCode holds a bar diameter; that call swaps it for
 * the size code, so it follows Calculate and runs once per line. The engine and its settings are
 * loaded in the constructor and reused for each calculation of the object.
 */
#include "members/pier/pedestalcalc.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

#include "common/db/database.h"
#include "common/db/loggedmembers.h"
#include "common/db/membermethods.h"
#include "common/db/recordops.h"
#include "common/rebar/membercheck.h"
#include "members/pier/pedestalapp.h"

namespace {

// A stored 32-bit value in the engine's 16-bit fields, held at the range ends.
std::int16_t Short(std::int32_t v) {
  // 40000 becomes 32767 and -40000 becomes -32768. A bare cast would wrap 40000 to -25536, turning
  // a large value into a negative one.
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(
      v, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

CHoopSpec HoopOf(std::int32_t grade, std::int32_t series, std::int32_t size, std::int32_t pitch,
                 std::int32_t subPitch, std::int32_t hookType, std::int32_t subGrade,
                 std::int32_t subSeries, std::int32_t subSize, std::int32_t subHoopPitch,
                 std::int32_t countX, std::int32_t countY) {
  CHoopSpec h;
  h.Grade = Short(grade);
  h.Series = Short(series);
  h.Size = Short(size);
  h.SecondSize = 0;
  h.Pitch = Short(pitch);
  h.SubPitch = Short(subPitch);
  h.HookType = Short(hookType);
  h.SubGrade = Short(subGrade);
  h.SubSeries = Short(subSeries);
  h.SubSize = Short(subSize);
  h.SubHoopPitch = Short(subHoopPitch);
  h.CountX = Short(countX);
  h.CountY = Short(countY);
  return h;
}

CMainBarGroup GroupOf(std::int32_t size, std::int32_t x, std::int32_t y, std::int32_t xx,
                      std::int32_t yy, std::int64_t total) {
  CMainBarGroup g;
  g.Size = Short(size);
  g.CountX = Short(x);
  g.CountY = Short(y);
  g.CountXX = Short(xx);
  g.CountYY = Short(yy);
  // The total is 64-bit because a sum of four 32-bit counts can exceed 32 bits. It is clamped to
  // 32 bits before the cast and to 16 bits by Short, so it stops at 32767 instead of wrapping to a
  // small number.
  g.Count = Short(static_cast<std::int32_t>(std::clamp<std::int64_t>(
      total, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
  return g;
}

}  // namespace

std::string PedestalCalcFailureText(EPedestalCalc result, const CSingleBaseChainRecord& row,
                                    const CMasterStore& masters) {
  // The mark as names are shown: one line, fitted, whatever the registration holds.
  const std::string where = "\n符号: " + ShownName(row.Mark) + "  階: " + masters.FloorDisplayName(row.Floor) +
                            "  No." + std::to_string(row.RcdNo);
  switch (result) {
    case EPedestalCalc::Calculated:
      return {};
    case EPedestalCalc::NoSection:
      return "柱断面が登録されていません！" + where;
    case EPedestalCalc::NoChainMethod:
      // No mark, floor or number is added here: the missing method concerns the whole project, not
      // this registration.
      return "柱の一般仕様が登録されていません！";
    case EPedestalCalc::NoLength:
      return "帯筋の加工形状（3011・3014）は長さを計算できません！" + where;
  }
  return {};
}

CPedestalCalc::CPedestalCalc(const CPedestalApp& app) : CPedestalCalc(app, nullptr) {}

CPedestalCalc::CPedestalCalc(const CPedestalApp& app, std::shared_ptr<CDbConnection> projectDb)
    : m_app(app), m_projectDb(std::move(projectDb)) {
  LoadChainMethod();
  // A copy, so a later change to the program's m_MethodAll does not reach a calculator that
  // already exists.
  m_engine.Settings.All = app.m_MethodAll;
}

void CPedestalCalc::LoadChainMethod() {
  // Without a row, or read in vain, the block keeps its zero values.
  m_bChainMethod = ReadChainMethod(m_app.m_strProjectFolder, m_projectDb, &m_engine.Settings.Chain,
                                   &m_strChainMethodFault);
}

std::string CPedestalCalc::FailureText(EPedestalCalc result,
                                       const CSingleBaseChainRecord& row) const {
  // A method row that could not be read and one that does not exist both end as NoChainMethod; the
  // stored fault text tells them apart.
  if (result == EPedestalCalc::NoChainMethod && !m_strChainMethodFault.empty())
    return m_strChainMethodFault;
  return PedestalCalcFailureText(result, row, m_app);
}

// `section` may be null when the caller only wants to know whether a section exists.
bool CPedestalCalc::FindSection(const std::string& mark, int floor, CColumnBarSection* section) {
  CPartChainRecord record;
  if (!FindSectionRecord(mark, floor, &record)) return false;
  if (section) BuildBarSection(record, section);
  return true;
}

std::string CPedestalCalc::CheckInput(const CSingleBaseChainRecord& row) {
  // The registration is checked before the section, so its message wins when both have a value out
  // of range.
  std::string why = CheckPedestalRegistration(row, EFieldNames::Labels);
  if (!why.empty()) return why;
  CPartChainRecord record;
  if (!FindSectionRecord(row.Mark, row.Floor, &record)) return {};
  return CheckColumnSection(record, EFieldNames::Labels, ColumnSectionTypedIn());
}

bool CPedestalCalc::FindSectionRecord(const std::string& mark, int floor,
                                      CPartChainRecord* record) {
  CCtrlDBPartChain rs;
  rs.m_strFolder = m_app.m_strProjectFolder;
  // A batch shares its one connection; without it the recordset works from the project folder set
  // above.
  if (m_projectDb) rs.UseConnection(m_projectDb);
  // Floor -1 marks a section valid on every floor. Rows of a type other than 0 and 1 are not
  // considered.
  rs.SetFilter("[Mark] = ? AND ([Floor] = ? OR [Floor] = -1) AND ([Type] = 1 OR [Type] = 0)",
               {mark, std::int64_t{floor}});
  // Only the first row is read, so the sort decides. For floor 3, descending order puts 3 before
  // -1, and the type counts only within the same floor: a type 0 row of floor 3 beats a type 1 row
  // of floor -1.
  rs.m_strSort = "[Floor] DESC , [Type] DESC";
  if (!rs.Open()) return false;
  rbdb::CCloseOnExit close(rs);
  if (rs.IsEOF()) return false;
  rs.GetRecord(*record);
  return true;
}

void CPedestalCalc::BuildBarSection(const CPartChainRecord& r, CColumnBarSection* section) {
  if (!section) return;
  CColumnBarSection& s = *section;
  // Clears the target first, so a section object used again keeps nothing of an earlier row.
  s = CColumnBarSection{};
  s.SectionNo = r.RcdNo;
  s.Mark = r.Mark;
  s.FloorText = r.Floor == -1 ? std::string("*") : std::to_string(r.Floor);
  s.Circular = Short(r.Circle);
  s.SizeX = r.SizeX;
  s.SizeXX = r.SizeXX;
  s.SizeY = r.SizeY;
  s.SizeYY = r.SizeYY;
  s.Kind = Short(r.Type);
  s.MainGrade = r.MainMatrialYIndex;
  // The corner bars are counted on two sides each: the body's total takes them once.
  s.Main[0] = GroupOf(r.MainSizeX, r.MainPieceX, r.MainPieceY, r.MainPieceXX, r.MainPieceYY,
                      std::int64_t{r.MainPieceX} + r.MainPieceY + r.MainPieceXX + r.MainPieceYY - 4);
  s.Main[1] = CMainBarGroup{};
  // Unlike the body's total, this one is the plain sum: counts of 4, 4, 0 and 0 give 8 here, where
  // the body formula gives 4.
  s.Main[2] = GroupOf(r.FMainSizeX, r.FMainPieceX, r.FMainPieceY, r.FMainPieceXX, r.FMainPieceYY,
                      std::int64_t{r.FMainPieceX} + r.FMainPieceY + r.FMainPieceXX + r.FMainPieceYY);
  s.Hoop[0] = HoopOf(r.HoopMainMatrialIndex, r.HoopMainTypeIndex, r.HoopMainSize, r.HoopMainPitch,
                     r.HoopMainPitchSub, r.HoopTypeListMainIndex, r.HoopMainMatrialSubIndex,
                     r.HoopMainTypeSubIndex, r.HoopMainSizeSub, r.HoopMainPitchSub,
                     r.HoopMainPieceX, r.HoopMainPieceY);
  s.Hoop[1] = HoopOf(r.HoopMainMatrialPIndex, r.HoopMainTypePIndex, r.HoopMainSizeP,
                     r.HoopMainPitchP, r.HoopMainPitchSubP, r.HoopTypeListMainPIndex,
                     r.HoopMainMatrialSubPIndex, r.HoopMainTypeSubPIndex, r.HoopMainSizeSubP,
                     r.HoopMainPitchSubP, r.HoopMainPieceXP, r.HoopMainPieceYP);
  // This block is given 0 as SubPitch; the two blocks above pass their sub pitch twice, as
  // SubPitch and as SubHoopPitch.
  s.Hoop[2] = HoopOf(r.HoopMainMatrialFIndex, r.HoopMainTypeFIndex, r.HoopMainSizeF,
                     r.HoopMainPitchF, 0, r.HoopTypeListMainFIndex, r.HoopMainMatrialSubFIndex,
                     r.HoopMainTypeSubFIndex, r.HoopMainSizeSubF, r.HoopMainPitchSubF,
                     r.HoopMainPieceXF, r.HoopMainPieceYF);
  s.SubKind = Short(r.SubTypeIndex);
  s.SubSize = Short(r.SubSize);
  s.SubPitch = Short(r.SubPitch);
  s.SubCountX = Short(r.SubPieceX);
  s.SubCountY = Short(r.SubPieceY);
  s.SubHookType = Short(r.SubHoopTypeListIndex);
  s.DiaGrade = Short(r.DiaMatrialIndex);
  s.DiaKind = Short(r.DiaTypeIndex);
  s.DiaSize = Short(r.DiaSize);
  s.DiaPitch = Short(r.DiaPitch);
  s.DiaHookType = Short(r.DiaHoopTypeListIndex);
}

std::int32_t CPedestalCalc::PartCodeFor(std::int32_t rcdNo) const {
  const CCalcTargetSettings& t = m_app.m_CalcTarget;
  // Selection 0 is "標準"; selection k names the k-th loaded member kind.
  const int k = t.PartSelection;
  // Selections count from 1 and m_Parts from 0, so selection 2 means m_Parts[1]. A selection
  // outside the loaded kinds falls back to the pedestal kind, which also keeps the index in range.
  if (k < 1 || k > m_app.m_nPartCount) return kPedestalPartCode;
  // PartChoice 0 applies the kind to all registrations; otherwise both ends count. With 3 to 5,
  // number 5 gets the chosen kind and number 6 the pedestal kind.
  const bool chosen = t.PartChoice == 0 || (rcdNo >= t.PartFrom && rcdNo <= t.PartTo);
  return chosen ? m_app.m_Parts[k - 1].Code : kPedestalPartCode;
}

EPedestalCalc CPedestalCalc::Calculate(const CSingleBaseChainRecord& row, CProcDataArray& lines) {
  CPedestalInput in;
  in.RcdNo = row.RcdNo;
  in.StandardPos = row.StandardPos;
  in.Mark = row.Mark;
  in.Floor = Short(row.Floor);
  in.Multiple = row.Multiple;
  in.Height = row.Height;
  in.AnchorM = row.AnchorM;
  in.AnchorD = row.AnchorD;
  in.TopSize = row.TopSize;
  in.TopPiece = row.TopPiece;
  in.UpperSpace = row.UpperSpace;
  in.LowerSpace = row.LowerSpace;
  in.UpperHookType = row.UpperHookType;
  in.LowerAnchorType = row.LowerAnchorType;

  CColumnBarSection section;
  // Tested before the general method, so a registration that lacks both is reported as having no
  // section.
  if (!FindSection(row.Mark, row.Floor, &section)) return EPedestalCalc::NoSection;
  if (!m_bChainMethod) return EPedestalCalc::NoChainMethod;

  CProcDataArray result;
  // The engine writes through this pointer into a local array, so it is set back to null below
  // before the array goes away.
  m_engine.ResultLines = &result;
  // The engine serves many registrations; a refusal left from an earlier one would make this one
  // fail with NoLength.
  m_engine.ClearRefusedLines();

  CColumnBarLine t;
  t.Clear();
  t.MemberText = "基礎柱";
  t.FloorIndex = in.Floor;
  t.Group = in.StandardPos;
  t.Mark = in.Mark;
  char note[64];
  // The height is padded to six places: mark C1 with height 900 gives "(C1)-立上[   900 mm]".
  std::snprintf(note, sizeof note, "-立上[%6ld mm]", static_cast<long>(in.Height));
  t.Note = "(" + in.Mark + ")" + note;
  t.Multiple = in.Multiple;

  // Subtracted in 64 bits so that extreme stored values cannot overflow, then clamped. Height 1200
  // with spaces of 50 and 100 leaves 1050.
  const std::int64_t net64 = std::int64_t{in.Height} - in.LowerSpace - in.UpperSpace;
  const int net = CColumnBarEngine::Clamp32(net64);
  // A circular section has no corners to deduct, and CountY alone is its number of bars. With
  // CountY 12 and the other counts 0, the total built earlier is 8 and becomes 12 here.
  if (section.Circular != 0 && section.Main[0].Count != section.Main[0].CountY)
    section.Main[0].Count = section.Main[0].CountY;

  // Group 1 was left empty by BuildBarSection; groups 0 and 2 carry the bars of the row.
  for (int group = 0; group < 3; ++group) m_engine.GenerateMainBars(section, in, t, group);
  m_engine.GenerateHoops(section, t, net, 2);
  m_engine.GenerateRestraintBars(section, t, net, 2);
  m_engine.GenerateTopHoops(section, t, 2, in.TopSize, in.TopPiece);
  m_engine.ResultLines = nullptr;
  // One refused line fails the whole registration: the lines already generated are dropped with
  // `result`.
  if (m_engine.RefusedLines() > 0) return EPedestalCalc::NoLength;

  const std::int32_t partCode = PartCodeFor(row.RcdNo);
  for (CProcDataRecord& r : result) {
    // The size code still holds the diameter here. A line the generators left without a grade
    // (the top hoops, under a hoop block of any series) takes the grade of its diameter from the
    // general method's ranges: it is a "D" bar then, and its size is found by "D<diameter>".
    if (r.MatrialCode == -1) {
      // A code still -1 after this lookup sends the line through the first branch of
      // CompleteCodes, which finds the size by diameter alone.
      r.MatrialCode = m_app.GetMatrialCodeForSize(r.SizeCode, 0);
      r.MatrialTypeIndex = 0;
    }
    r.PartCode = partCode;
  }
  lines.insert(lines.end(), std::make_move_iterator(result.begin()),
               std::make_move_iterator(result.end()));
  return EPedestalCalc::Calculated;
}

void CPedestalCalc::CompleteCodes(CProcDataArray& lines) const {
  for (CProcDataRecord& r : lines) {
    // Read before either branch overwrites SizeCode. A second pass over the same lines would look
    // up size codes as if they were diameters.
    const int diameter = r.SizeCode;
    if (r.MatrialCode == -1) {
      r.MatrialCode = m_app.GetMatrialCodeForSize(diameter, r.MatrialTypeIndex);
      r.SizeCode = m_app.GetSizeCode(diameter);
    } else {
      r.SizeCode = m_app.GetSizeCodeForMatrial(diameter, r.MatrialCode);
    }
  }
}
