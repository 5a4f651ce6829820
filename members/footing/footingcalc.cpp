/*
 * Turns one footing registration into fabrication lines. The lookup fills m_Section, the layout
 * fills m_Layout with bar end points, and the five passes read both to measure, shape, split and
 * merge bars into the caller's array. One working line travels through the passes, so each sets
 * its role name, floor and series before looking a diameter up. That lookup also refreshes the
 * stock-flag row which the splitting reads afterwards. Refused merges and unknown diameters are
 * collected on the object, to be checked before the lines are stored.
 */
#include "members/footing/footingcalc.h"

#include "common/rebar/plausible.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "common/db/dbexception.h"
#include "common/rebar/rounding.h"
#include "members/footing/bargeometry.h"

// Details rows 0 and 1 hold the base bars and rows 2 and 3 the skirt bars; the passes index the
// same rows again through the layout's group number, so this order must stay in step with them. A
// null group is ignored.
void BuildFootingBarGroup(CPartBaseRecord section, CFootingBarGroup* group) {
  if (!group) return;
  CFootingBarGroup& g = *group;
  g.RcdNo = section.RcdNo;
  g.Mark = section.Mark;
  g.TypeIndex = section.TypeIndex;
  for (int k = 0; k < 8; ++k) g.Size[k] = section.Size[k];
  g.Height = section.Height;
  g.SubHeight = section.SubHeight;
  g.SkirtType = section.SkirtType;
  g.SkirtSize = section.SkirtSize;
  g.SkirtPitch = section.SkirtPitch;
  g.SideSize = section.SideSize;
  g.SidePitch = section.SidePitch;
  g.SidePiece = section.SidePiece;
  g.CenterSize = section.CenterSize;
  g.CenterPitch = section.CenterPitch;
  g.DiaSize = section.DiaSize;
  g.DiaPiece = section.DiaPiece;
  g.AnchTypeIndex = section.AnchTypeIndex;
  g.AnchStdType0 = section.AnchStdType0;
  g.AnchStdType1 = section.AnchStdType1;
  g.AnchPartialType0 = section.AnchPartialType0;
  g.AnchPartialType1 = section.AnchPartialType1;
  g.SkirtEdgeLength0 = section.SkirtEdgeLength0;
  g.SkirtEdgeLength1 = section.SkirtEdgeLength1;
  for (int k = 0; k < 8; ++k) g.PointFlags[k] = section.PointFlags[k];
  for (int k = 0; k < 16; ++k) g.Points[k] = section.Points[k];
  for (int e = 0; e < 8; ++e) {
    MakeEdgeBarRow(section.Details[0][e], &g.grp0[e]);
    MakeEdgeBarRow(section.Details[1][e], &g.grp1[e]);
    MakeEdgeBarRow(section.Details[2][e], &g.grp2[e]);
    MakeEdgeBarRow(section.Details[3][e], &g.grp3[e]);
  }
}

// Copies only what is listed, including the eight anchor flags by edge; other fields keep what the
// caller's object already holds. Null labels are ignored.
void MakeFootingLabels(CSingleBaseRecord reg, CFootingLabels* labels) {
  if (!labels) return;
  labels->RcdNo = reg.RcdNo;
  labels->Floor = reg.Floor;
  labels->Mark = reg.Mark;
  labels->Number = 0;
  labels->Multiple = reg.Multiple;
  labels->Length = reg.Length;
  for (int k = 0; k < 8; ++k) labels->Anchor[k] = reg.Anchor[k];
}

CFootingCalc::CFootingCalc(const CMasterStore& masters, const CBaseMethodRecord& baseMethod,
                           const CCalcTargetSettings& target, std::string projectFolder)
    : m_Layout(std::make_unique<CFootingLayoutTable>()),
      m_masters(masters),
      m_baseMethod(baseMethod),
      m_target(target),
      m_projectFolder(std::move(projectFolder)) {
  // Section and layout start in their reset state, so they can be read before the first
  // calculation.
  CCtrlDBPartBase head;
  head.InitRecord(&m_Section);
  CBarGeometry::ClearLayout(m_Layout.get());
}

// The refused-merge count and LinesFault describe this registration only after Calculated or
// TooManyBars. The other results return before LayOutAndGenerate and leave both as the previous
// run left them.
EFootingCalc CFootingCalc::CalculateFooting(const CSingleBaseRecord& reg, CProcDataArray& lines) {
  bool found = false;
  try {
    // A lookup that throws may have changed m_Section partly, which is why the handler resets the
    // record before it returns.
    found = FindPartBaseForFloor(m_projectFolder, reg.Mark, reg.Floor, &m_Section,
                                 &m_bCaseDifferentPassed);
  } catch (const CDBException&) {
    CCtrlDBPartBase head;
    head.InitRecord(&m_Section);
    return EFootingCalc::DatabaseError;
  }
  // A strip footing's corners follow the registration's length, so the dialog's drawing agrees
  // with it; the layout builds its own rectangle and the passes do not read the corners.
  if (m_Section.TypeIndex == 8) {
    // The length comes from m_StripLength and not from reg, so the owner sets it before the call.
    // This step precedes the two refusals below, so the corners are also rebuilt when the method
    // is missing.
    const std::int32_t dims[8] = {m_Section.Size[0], m_StripLength, 0, 0, 0, 0, 0, 0};
    CFootingOutline outline;
    BuildFootingOutline(8, dims, &outline);
    outline.ToRecord(&m_Section);
  }
  // A missing section is reported ahead of a missing method when both apply.
  if (!found) return EFootingCalc::NoSection;
  if (m_bMethodMissing) return EFootingCalc::NoMethod;
  LayOutAndGenerate(reg, lines);
  if (m_Layout->Full) return EFootingCalc::TooManyBars;
  return EFootingCalc::Calculated;
}

// Both fault records are emptied first because they accumulate bar by bar and must cover this run
// alone. The layout must be complete before any pass runs, as the passes only read it.
void CFootingCalc::LayOutAndGenerate(const CSingleBaseRecord& reg, CProcDataArray& lines) {
  m_nRefusedMerges = 0;
  m_unknownSizes.clear();
  CBarGeometry geometry;
  CBarGeometry::ClearLayout(m_Layout.get());
  CFootingLabels labels;
  MakeFootingLabels(reg, &labels);
  CFootingBarGroup group;
  BuildFootingBarGroup(m_Section, &group);
  geometry.LayOutFootingBars(labels, group, m_Layout.get());
  if (m_Layout->Full) return;  // an incomplete layout gives no line
  GenerateFootingBars(reg, m_Section, lines);
  // Runs over the whole array, so lines of another registration already in it would change kind as
  // well.
  ApplyMemberKind(reg.RcdNo, lines);
}

// Empty unless the choice is switched on, the selected index lies within the loaded kinds and the
// number is in range. Both bounds count: with 10 to 20, numbers 10 and 20 get the chosen kind and
// 21 does not.
std::optional<std::int32_t> CFootingCalc::ChosenMemberKind(std::int32_t rcdNo) const {
  const CCalcTargetSettings& t = m_target;
  if (t.PartChoice != 1) return std::nullopt;
  if (t.PartSelection < 0 || t.PartSelection >= m_masters.m_nPartCount) return std::nullopt;
  if (rcdNo < t.PartFrom || rcdNo > t.PartTo) return std::nullopt;
  return m_masters.m_Parts[t.PartSelection].Code;
}

std::int32_t CFootingCalc::MemberKind(std::int32_t rcdNo) const {
  return ChosenMemberKind(rcdNo).value_or(kFootingPartCode);
}

// Without a chosen kind the codes stay as GenerateFootingBars set them.
void CFootingCalc::ApplyMemberKind(std::int32_t rcdNo, CProcDataArray& lines) const {
  const std::optional<std::int32_t> code = ChosenMemberKind(rcdNo);
  if (!code) return;
  for (CProcDataRecord& l : lines) l.PartCode = *code;
}

// Rows belong to a size, not to a grade, so a later call for the same size replaces the row.
// Callers must split a bar before looking up another grade of that size.
int CFootingCalc::LoadStockRow(int gradeCode, int sizeCode) {
  const int si = sizeCode > 0 ? m_masters.FindSizeIndex(sizeCode) : -1;
  // The row is emptied first, so a size whose grade is unknown never keeps what another bar
  // put there.
  if (si >= 0 && si < 30)
    for (int k = 0; k < 30; ++k) m_StockFlags[si][k] = 0;
  if (gradeCode <= 0 || sizeCode <= 0) return 0;
  const int mi = m_masters.FindMaterialIndex(gradeCode);
  if (mi < 0 || mi >= kMaxMaterials || si < 0 || si >= 30 || si >= kMaxSizes) return 0;
  const CStockCell& cell = m_masters.m_StockTable[mi][si];
  int longest = 0;
  for (int k = 0; k < m_masters.m_nStockLengthCount && k < kMaxStockLengths; ++k) {
    if (!cell.Flags[k]) continue;
    // A length of 5500 sets flag (5500 - 3500) / 500 = 4, and 18000 sets the last one, 29. A
    // length off this grid, such as 5750, sets no flag but still counts for the returned maximum.
    const int length = m_masters.m_StockLengths[k];
    // The split reads flag k of a row as the stock length 3500 + 500 k.
    if (length >= 3500 && (length - 3500) % 500 == 0 && (length - 3500) / 500 < 30)
      m_StockFlags[si][(length - 3500) / 500] = 1;
    if (length > longest) longest = length;
  }
  return longest;
}

// PartName must be set before the call, because an unknown diameter is recorded under it. The
// result is the longest stock length, 0 when nothing is in stock.
int CFootingCalc::LookUpBar(int d, CProcDataRecord& line) {
  line.SizeCode = m_masters.GetSizeCode(d);
  if (line.SizeCode == -1) m_unknownSizes.emplace_back(line.PartName, d);
  line.MatrialCode = m_masters.GetMatrialCodeForSize(d, 0);
  return LoadStockRow(line.MatrialCode, line.SizeCode);
}

// Matches by role name alone and gives the first unknown diameter met for that role; 0 means the
// role had none.
std::string CFootingCalc::LinesFault(const CProcDataArray& lines) const {
  return CheckFabLinesNamingSizes(lines, [this](const CProcDataRecord& line, std::size_t) {
    for (const auto& [role, diameter] : m_unknownSizes)
      if (role == line.PartName) return diameter;
    return 0;
  });
}

// The allowance is a factor times the diameter, with one factor set up to 16 and another above it.
// A factor of 12 gives 156 for diameter 13.
int CFootingCalc::HookAllowance(int d, int which) const {
  const int base = d <= 16 ? kMethodAllRem1600 : kMethodAllRem1900;
  return d * m_masters.m_MethodAll[base + which];
}

namespace {

// Takes four numbers, x and y of the start and then of the end. They are widened to double before
// subtracting, so distant coordinates cannot overflow; offsets of 300 and 400 give 500.
double BarLength(const std::int32_t* bar) {
  const double dx = static_cast<double>(bar[2]) - bar[0];
  const double dy = static_cast<double>(bar[3]) - bar[1];
  if (dx == 0 && dy == 0) return 0;
  return std::sqrt(dx * dx + dy * dy);
}

void ClearLengths(CProcDataRecord& line) {
  line.TotalLength = 0;
  for (std::int32_t& p : line.PartLength) p = 0;
}

// Sets the shape and the leading segment lengths of the working line.
void SetShape(CProcDataRecord& line, int code, std::initializer_list<int> lengths) {
  // The working line is reused from bar to bar. Without clearing, a straight bar following a
  // five-length shape would keep four stale lengths.
  ClearLengths(line);
  line.TypeCode = code;
  int k = 0;
  for (int v : lengths) line.PartLength[k++] = v;
}

// False when the line's counts could not be added to an equal line's (they would not fit).
bool Emit(CProcDataRecord& line, int multiple, CProcDataArray& lines) {
  // A multiple of zero or less adds no line yet returns true, so it is not counted as a refused
  // merge.
  line.Piece = 1;
  line.SumPiece = multiple;
  return multiple <= 0 || MergeFabLine(line, lines);
}

// Rows are the anchorage mode: 0 none, 1 the same at both ends, 2 different ends. Columns are the
// section's hook type, 0 for no hook.
constexpr int kShapeByMode[3][4] = {
    {1001, 3002, 3071, 3051},
    {3002, 5001, 5101, 5021},
    {3043, 5011, 5031, 5031},
};

}  // namespace

// Builds the fields shared by all bars once; the passes fill in the rest. A multiple of zero or
// less yields no line at all.
int CFootingCalc::GenerateFootingBars(CSingleBaseRecord reg, CPartBaseRecord section,
                                      CProcDataArray& lines) {
  CProcDataRecord line;
  line.Clear();
  line.PartCode = kFootingPartCode;
  line.FloorIndex = reg.Floor;
  line.Mark = reg.Mark;
  line.Group = reg.BaseInfo;
  line.Multiple = reg.Multiple;
  line.SubMultiple = 1;
  line.StandardLengthCode = -1;
  if (reg.Multiple <= 0) return 0;
  BaseBarPass(reg, section, line, lines);
  SkirtPass(reg, section, line, lines);
  ErectionPass(reg, section, line, lines);
  DiagonalPass(reg, section, line, lines);
  HairpinPass(reg, section, line, lines);
  return 0;
}

// Visits the layout's base bar groups, where c selects the first or second size of an edge's
// detail entry. Every bar is emitted singly, and merging gathers equal ones into one line.
void CFootingCalc::BaseBarPass(const CSingleBaseRecord& reg, const CPartBaseRecord& section,
                               CProcDataRecord& line, CProcDataArray& lines) {
  const CFootingLayoutTable& t = *m_Layout;
  for (int a = 0; a < 2; ++a)
    for (int e = 0; e < 8; ++e)
      for (int c = 0; c < 2; ++c) {
        const int g = CFootingLayoutTable::Group(a, e, 0, c);
        const CPartBaseDetailEntry& entry = section.Details[a][e];
        const int d = c == 0 ? entry.Size0 : entry.Size1;
        for (int i = 0; i < t.Counts[g] && i < CFootingLayoutTable::kBarsPerGroup; ++i) {
          line.PartName = "ベース筋";
          line.FloorIndex = reg.Floor;
          line.MatrialTypeIndex = 0;
          const int S = LookUpBar(d, line);
          const double L = BarLength(t.Bars[g][i]);
          // c0 is the whole-number run used for shapes and splitting, while L keeps the exact
          // length for the anchorage share passed to the split.
          const int c0 = TruncToInt32(L);
          const int hook = section.AnchTypeIndex >= 1 && section.AnchTypeIndex <= 3
                               ? section.AnchTypeIndex
                               : 0;
          // Anchorage is a multiple of the diameter plus a fixed length: factor 10 and addition 50
          // give 210 for diameter 16. The partial values form ecc in the same way.
          int anchor = section.AnchStdType0 * d + section.AnchStdType1;
          const int ecc = section.AnchPartialType0 * d + section.AnchPartialType1;
          int mode = section.AnchStdType0 != 0 || section.AnchStdType1 != 0 ? 1 : 0;
          const int e1 = t.BarEdges[g][i][0], e2 = t.BarEdges[g][i][1];
          // A bar whose edge numbers fall outside 0 to 7 has no registration flag to consult and
          // keeps the section's standard anchorage.
          if (e1 >= 0 && e1 < 8 && e2 >= 0 && e2 < 8) {
            const bool s1 = reg.Anchor[e1] != 0, s2 = reg.Anchor[e2] != 0;
            if (s1 && s2) {
              // With both end edges flagged, the partial anchorage replaces the standard one at
              // both ends.
              anchor = ecc;
              if (ecc > 0) mode = 1;
            } else if (s1 != s2) {
              // With one edge flagged the ends differ. Shapes of this mode put ecc before anchor
              // whichever edge carries the flag.
              mode = 2;
            }
          }
          const int a90 = HookAllowance(d, 2), a135 = HookAllowance(d, 1),
                    a180 = HookAllowance(d, 0);
          int code = kShapeByMode[mode][hook];
          switch (code) {
            case 1001: SetShape(line, code, {c0}); break;
            case 3002: {
              const int hookLen = hook == 1 ? a90 : hook == 2 ? a135 : hook == 3 ? a180 : 0;
              // This shape serves both a bar with hooks only and one with anchorage only, so a
              // nonzero anchorage takes precedence over the hook length.
              const int leg = anchor == 0 ? hookLen : anchor;
              SetShape(line, code, {c0, leg, leg});
              break;
            }
            case 3043:
              // When one of the two anchorages is zero, the bar becomes 2013, with the anchorage
              // ahead of the run. The code variable is changed too, because the split below
              // selects its piece shapes by it.
              if (anchor == 0)
                SetShape(line, code = 2013, {ecc, c0});
              else if (ecc == 0)
                SetShape(line, code = 2013, {anchor, c0});
              else
                SetShape(line, code, {ecc, c0, anchor});
              break;
            case 3051: SetShape(line, code, {c0, a180, a180}); break;
            case 3071: SetShape(line, code, {c0, a135, a135}); break;
            case 5001: SetShape(line, code, {c0, anchor, anchor, a90, a90}); break;
            case 5011: SetShape(line, code, {c0, ecc, anchor, a90, a90}); break;
            case 5021: SetShape(line, code, {c0, anchor, anchor, a180, a180}); break;
            case 5031: SetShape(line, code, {c0, ecc, anchor, a180, a180}); break;
            case 5101: SetShape(line, code, {anchor, c0, anchor, a135, a135}); break;
          }
          int total = 0;
          for (int k = 0; k < 5; ++k) total += line.PartLength[k];
          // Only types 7 and 8 are ever split; other types stay whole even when longer than the
          // stock.
          if (total <= S || (section.TypeIndex != 7 && section.TypeIndex != 8)) {
            if (!Emit(line, reg.Multiple, lines)) ++m_nRefusedMerges;
            continue;
          }
          std::int32_t out[kSplitMaxPieces + 1];
          const int si = m_masters.GetSizeIndex(d);
          // The split receives the run and, separately, what anchorage and hooks add to it: a
          // total of 13000 over a run of 12000 passes 1000. Piece lengths come back in out, with
          // their number in its last element.
          CBarGeometry::SplitBarLength(c0, 0, 0, 2, 0, 0, 40, TruncToInt32(total - L), 0, 0, si,
                                       m_StockFlags, out);
          const int n = out[kSplitMaxPieces];
          // A bar the stock cannot split stays whole with its own shape.
          if (n <= 0) {
            if (!Emit(line, reg.Multiple, lines)) ++m_nRefusedMerges;
            continue;
          }
          const int first = line.PartLength[0];  // for 2013 the anchor before the run
          // Copying the line keeps its role, codes and mark for every piece, while the original
          // stays intact.
          CProcDataRecord piece = line;
          for (int j = 0; j < n; ++j) {
            const int p = out[j];
            const bool isLast = j == n - 1;
            // A single piece is handled as the last one, not the first.
            const bool isFirst = j == 0 && n != 1;
            if (!isFirst && !isLast) {
              SetShape(piece, 1001, {p});
            } else {
              // In shapes with different ends, the first piece carries ecc and the last carries
              // anchor.
              auto end = [&](int x) { return isFirst ? x : anchor; };
              switch (code) {
                case 3002: SetShape(piece, 1001, {p - anchor, anchor}); break;
                case 3043: SetShape(piece, 1001, {p - end(ecc), end(ecc)}); break;
                case 3051: SetShape(piece, 1001, {p - a180, a180}); break;
                case 3071: SetShape(piece, 1001, {p - a135, a135}); break;
                // Anchorage and hook are taken out of the piece, so its lengths still add up to p:
                // 6000 with anchorage 500 and hook 160 becomes 5340, 500 and 160.
                case 5001: SetShape(piece, 1001, {p - a90 - anchor, anchor, a90}); break;
                case 5011: SetShape(piece, 1001, {p - a90 - end(ecc), end(ecc), a90}); break;
                case 5021: SetShape(piece, 1001, {p - a180 - anchor, anchor, a180}); break;
                case 5031: SetShape(piece, 1001, {p - a180 - end(ecc), end(ecc), a180}); break;
                case 5101: SetShape(piece, 1001, {p - a135 - anchor, anchor, a135}); break;
                case 2013:
                  // The anchor sits on the first piece; the last piece is straight.
                  if (isFirst)
                    SetShape(piece, 1001, {p - first, first});
                  else
                    SetShape(piece, 1001, {p});
                  break;
                default: SetShape(piece, 1001, {p}); break;
              }
            }
            if (!Emit(piece, reg.Multiple, lines)) ++m_nRefusedMerges;
          }
        }
      }
}

void CFootingCalc::SkirtPass(const CSingleBaseRecord& reg, const CPartBaseRecord& section,
                             CProcDataRecord& line, CProcDataArray& lines) {
  const CFootingLayoutTable& t = *m_Layout;
  const int type = m_baseMethod.ProcessType;
  // The process type decides how a skirt bar is divided into pieces; a value outside 0 to 4
  // produces no skirt bars.
  if (type < 0 || type > 4) return;
  for (int a = 0; a < 2; ++a)
    for (int e = 0; e < 8; ++e)
      for (int c = 0; c < 2; ++c) {
        const int g = CFootingLayoutTable::Group(a, e, 1, c);
        const CPartBaseDetailEntry& entry = section.Details[2 + a][e];
        // Skirt type 0 uses one common size for all edges; other types take the size from the
        // edge's own detail entry.
        const int d = section.SkirtType == 0 ? section.SkirtSize
                                             : (c == 0 ? entry.Size0 : entry.Size1);
        for (int i = 0; i < t.Counts[g] && i < CFootingLayoutTable::kBarsPerGroup; ++i) {
          line.PartName = "袴筋";
          line.FloorIndex = reg.Floor;
          line.MatrialTypeIndex = 0;
          const int S = LookUpBar(d, line);
          // The upright leg is the height less both covers: 800 with 50 and 70 gives 680.
          const int leg = section.Height - m_baseMethod.UpperSpace - m_baseMethod.UnderSpace;
          const int extra = section.SkirtEdgeLength0 * d + section.SkirtEdgeLength1;
          const double L = BarLength(t.Bars[g][i]);
          const int c0 = TruncToInt32(L);
          // Half the run plus half a lap of 40 diameters. For diameter 16 and a run of 6000 this
          // is 320 + 3000 = 3320, so two halves overlap by 640.
          const int half = 20 * d - TruncToInt32(-0.5 * L);
          const int d40 = 40 * d, d20 = 20 * d, d10 = 10 * d;
          auto emit = [&](int code, std::initializer_list<int> lengths) {
            SetShape(line, code, lengths);
            if (!Emit(line, reg.Multiple, lines)) ++m_nRefusedMerges;
          };
          // A straight run of c0: split into stock pieces, or whole when `whole` or when the
          // split gives no piece.
          auto run = [&](bool whole) {
            if (!whole) {
              std::int32_t out[kSplitMaxPieces + 1];
              CBarGeometry::SplitBarLength(c0, 0, 0, 2, 0, 0, 40, 0, 0, 0,
                                           m_masters.GetSizeIndex(d), m_StockFlags, out);
              const int n = out[kSplitMaxPieces];
              if (n > 0) {
                for (int j = 0; j < n; ++j) emit(1001, {out[j]});
                return;
              }
            }
            emit(1001, {c0});
          };
          switch (type) {
            // The one type that ignores the stock length and always emits a single whole bar.
            case 0: emit(5002, {c0, leg, leg, extra, extra}); break;
            case 1:
              // Tests the length of one half including its leg and end. With half 3320, leg 680
              // and end 160 that is 4160, which must be below S; at exactly 4160 the bar becomes
              // two end pieces with the run between them.
              if ((2 * (extra + leg) + d40 + c0) / 2 < S) {
                emit(3047, {half, leg, extra});
                emit(3045, {half, leg, extra});
              } else {
                emit(3047, {d40, leg, extra});
                run(c0 < S);
                emit(3045, {d40, leg, extra});
              }
              break;
            case 2:
              // One bar takes the full run with a single leg if it fits the stock, and a separate
              // end piece with a 40-diameter lap closes the other side.
              if (extra + leg + c0 <= S) {
                emit(3047, {c0, leg, extra});
                emit(3045, {d40, leg, extra});
              } else {
                emit(3047, {d40, leg, extra});
                run(c0 < S);
                emit(3045, {d40, leg, extra});
              }
              break;
            case 3:
              if (c0 + d40 <= S) {
                emit(3001, {c0, d20, d20});
              } else if ((c0 + d40) / 2 < S) {
                // Moves the joint 500 away from the middle while the sum is unchanged: 3320 twice
                // becomes 3820 and 2820.
                emit(2001, {half + 500, d20});
                emit(2002, {half - 500, d20});
              } else {
                emit(2011, {d40, d20});
                run(c0 < S);
                emit(2012, {d40, d20});
              }
              // The upright end pieces are separate in this type, so they follow whichever way the
              // horizontal bar was made.
              emit(3103, {leg, extra, d10});
              emit(3104, {leg, extra, d10});
              break;
            case 4:
              run(c0 <= S);
              emit(3045, {d40, leg, extra});
              emit(3047, {d40, leg, extra});
              break;
          }
        }
      }
}

void CFootingCalc::ErectionPass(const CSingleBaseRecord& reg, const CPartBaseRecord& section,
                                CProcDataRecord& line, CProcDataArray& lines) {
  const CFootingLayoutTable& t = *m_Layout;
  const int d = section.SideSize;
  int layers = 0;
  // A given piece count takes precedence over the pitch. Otherwise the division drops the
  // remainder: height 800 at pitch 300 gives 2 + 1 = 3 layers. With neither set there are no
  // erection bars.
  if (section.SidePiece != 0)
    layers = section.SidePiece;
  else if (section.SidePitch != 0)
    layers = section.Height / section.SidePitch + 1;
  for (int k = 0; k < t.OutlineCount && k < CFootingLayoutTable::kOutlineEdges; ++k)
    for (int j = 0; j < layers; ++j) {
      const int c0 = TruncToInt32(BarLength(t.Outline[k]));
      line.PartName = "組立筋(袴)";
      line.FloorIndex = reg.Floor;
      line.MatrialTypeIndex = 0;
      const int S = LookUpBar(d, line);
      // The factor comes from the method settings, so despite the name it need not be 40.
      const int j40 = d * m_baseMethod.SkirtSideJoint;
      auto emit = [&](int code, std::initializer_list<int> lengths) {
        SetShape(line, code, lengths);
        if (!Emit(line, reg.Multiple, lines)) ++m_nRefusedMerges;
      };
      std::int32_t out[kSplitMaxPieces + 1];
      if (section.TypeIndex == 0) {
        static constexpr int kTriangle[3] = {3085, 3075, 3083};
        // The edge index picks one of three shapes in turn, and these bars stay whole whatever the
        // stock length.
        emit(kTriangle[k % 3], {c0, j40, j40});
      } else if (section.TypeIndex == 7) {
        if (c0 <= S) {
          emit(1111, {c0, j40});
          continue;
        }
        CBarGeometry::SplitBarLength(c0, 0, 0, 2, 0, 0, 40, 0, 0, 0, m_masters.GetSizeIndex(d),
                                     m_StockFlags, out);
        const int n = out[kSplitMaxPieces];
        if (n <= 0) emit(1111, {c0, j40});  // kept whole when the stock cannot split it
        // Does nothing when the split failed, so the whole bar emitted just above is not followed
        // by pieces.
        for (int p = 0; p < n; ++p) emit(1011, {out[p]});
      } else {
        // S is 0 when the size has no stock length; there is nothing to split into then, and the
        // bar stays whole.
        if (c0 + j40 <= S || S == 0) {
          emit(2001, {c0, j40});
          continue;
        }
        int n = 0;
        // The count in out is read only after a result of 1; otherwise n stays 0 and the bar is
        // kept whole.
        if (SplitRunIntoStockLengths(m_StockFlags, m_masters.GetSizeIndex(d), 40 * d, c0, S, j40,
                                     0, out) == 1)
          n = out[kSplitMaxPieces];
        if (n <= 0) emit(2001, {c0, j40});  // kept whole when the stock cannot split it
        for (int p = 0; p < n; ++p) {
          // The extra length j40 belongs to one end only, so the first piece carries it and the
          // others are straight.
          if (p == 0)
            emit(2001, {out[p], j40});
          else
            emit(1001, {out[p]});
        }
      }
    }
}

void CFootingCalc::DiagonalPass(const CSingleBaseRecord& reg, const CPartBaseRecord& section,
                                CProcDataRecord& line, CProcDataArray& lines) {
  if (section.DiaSize <= 0) return;
  const CFootingLayoutTable& t = *m_Layout;
  for (int k = 0; k < t.DiagonalCount && k < CFootingLayoutTable::kDiagonals; ++k) {
    line.PartName = "斜筋";
    line.FloorIndex = reg.Floor;
    line.MatrialTypeIndex = 0;
    // The returned stock length is not used: diagonals are never split. The call is needed for the
    // size and grade codes.
    LookUpBar(section.DiaSize, line);
    const int c0 = TruncToInt32(BarLength(t.Diagonals[k]));
    // Moves up to the next multiple of 5, always adding 1 to 5: 1412 becomes 1415, and so does
    // 1410.
    SetShape(line, 1003, {c0 + 5 - c0 % 5});
    if (!Emit(line, reg.Multiple, lines)) ++m_nRefusedMerges;
  }
}

// All hairpins are alike, so one line carries the layout's grid count instead of one line per bar.
void CFootingCalc::HairpinPass(const CSingleBaseRecord& reg, const CPartBaseRecord& section,
                               CProcDataRecord& line, CProcDataArray& lines) {
  const int n = m_Layout->GridCount;
  if (section.CenterPitch <= 0 || section.CenterSize <= 0 || n <= 0) return;
  const int d = section.CenterSize;
  line.PartName = "松葉筋";
  line.FloorIndex = reg.Floor;
  line.MatrialTypeIndex = 0;
  LookUpBar(d, line);
  const int l1 = section.Height - m_baseMethod.UnderSpace + m_baseMethod.UpperSpace;
  SetShape(line, 3084, {l1, HookAllowance(d, 2), HookAllowance(d, 0)});
  // Emit would set the piece count to 1, so this pass fills the counts and merges by itself.
  line.Piece = n;
  line.Multiple = reg.Multiple;
  // The product of multiple and grid count is limited instead of wrapping on overflow.
  line.SumPiece = SaturatingMul(reg.Multiple, n);
  if (line.SumPiece <= 0 || l1 <= 0) return;
  if (!MergeFabLine(line, lines)) ++m_nRefusedMerges;
}

std::string DumpFootingLines(const CProcDataArray& lines) {
  std::string out;
  char buf[64];
  for (const CProcDataRecord& l : lines) {
    out += l.PartName;
    std::snprintf(buf, sizeof buf, " %d size %d grade %d series %d |", l.TypeCode, l.SizeCode,
                  l.MatrialCode, l.MatrialTypeIndex);
    out += buf;
    int last = 0;
    // Finds the end of the used lengths, so trailing zeros are dropped but inner ones remain: 500,
    // 0, 300 prints all three.
    for (int k = 0; k < 20; ++k)
      if (l.PartLength[k] != 0) last = k + 1;
    for (int k = 0; k < last; ++k) {
      std::snprintf(buf, sizeof buf, " %d", l.PartLength[k]);
      out += buf;
    }
    std::snprintf(buf, sizeof buf, " | total %d piece %d x %d = %d kind %d\n", l.TotalLength,
                  l.Piece, l.Multiple, l.SumPiece, l.PartCode);
    out += buf;
  }
  return out;
}
