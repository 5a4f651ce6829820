/*
 * Turns the laid-out bar table of a slab into fabrication lines. Main bars come first: pieces of
 * equal diameter are joined, then each piece gets its diameter, the data of its two ends, a bend
 * shape and its extensions, and is split when it is too long. Shoulder bars, edge reinforcement
 * and chairs or width stops follow from the same table, and a classified part code is written over
 * all the new lines last. A failure cuts the line list back to its length at the start, so a slab
 * is not left half generated.
 */
#include "members/slab/slablines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/db/memberkinds.h"
#include "common/rebar/plausible.h"
#include "common/rebar/rounding.h"
#include "members/footing/bargeometry.h"
#include "members/slab/slabbendshape.h"

namespace {

using Zero = CMasterStore::ELowerBoundZero;

const char* const kGroupNames[4] = {"主筋上", "主筋下", "配力上", "配力下"};
constexpr int kCentreJointLimit = 7500;  // centre bars longer than this are split

bool Upper(int g) { return g % 2 == 0; }
// The remainder of a negative number is negative or zero in C++, so it is shifted before the
// second step: -3 gives -1, then 1. The result can therefore be used as an index 0 or 1.
int Parity(int n) { return ((n % 2) + 2) % 2; }

// The values of the section type's set in "[MethodSlab]".
struct CTypeMethod {
  int UpperEst, LowerEst, UnderSpace, UpperSpace;
};

// Section type 1 has its own set of indices and spaces; all other types, negative ones included,
// share the second set.
CTypeMethod TypeMethod(const CMethodSlabBlock& m, int type) {
  if (type == 1)
    return {m[kSlabBaseUpperEstIndex], m[kSlabBaseLowerEstIndex], m[kSlabBaseUnderSpace],
            m[kSlabBaseUpperSpace]};
  return {m[kSlabUpperEstIndex], m[kSlabLowerEstIndex], m[kSlabUnderSpace], m[kSlabUpperSpace]};
}

// The anchorage class of a diameter: the grade (above 1003) and the floor's concrete class.
int AnchorClass(const CMasterStore& ms, int d, int floor) {
  const int index = ms.GetMatrialIndexForSize(d, Zero::NotInUse);
  if (index < 0 || index > 19) return 0;
  const int code = ms.GetMatrialCodeForSize(d, 0, Zero::NotInUse);
  const int concrete = floor >= 0 && floor < kMaxFloors ? ms.m_Floors.ConcreteIndex[floor] : 0;
  // The class runs from 0 to 3 and picks a column in the anchorage tables. Code 1004 with concrete
  // index 0 gives 2 + 1 = 3. A floor out of range counts as concrete index 0.
  return (code > 1003 ? 2 : 0) + (concrete < 1 ? 1 : 0);
}

// The coordinates are widened before subtracting so that far apart values cannot overflow. The
// length is cut, not rounded: offsets of 3000 and 4001 give 5000.8, stored as 5000.
std::int32_t PieceLength(const std::int32_t* seg) {
  const double dx = double(seg[2]) - seg[0], dy = double(seg[3]) - seg[1];
  return TruncToInt32(std::sqrt(dx * dx + dy * dy));
}

// A line of this slab with the fields every slab line shares.
CProcDataRecord SlabLine(const CStructSlabRecord& reg, std::int32_t partCode) {
  CProcDataRecord line;
  line.PartCode = partCode;
  line.FloorIndex = reg.Floor;
  line.Mark = reg.Mark;
  line.Group = reg.GroupInfo;
  line.Piece = 1;
  line.Multiple = reg.Multiple;
  line.SumPiece = reg.Multiple;
  line.SubMultiple = 1;
  line.StandardLengthCode = -1;
  return line;
}

// Takes the line by value because the callers go on using theirs, as the pattern for the next
// split piece or for the dowels.
void Add(CProcDataRecord line, CProcDataArray& lines) {
  MergeFabLine(std::move(line), lines, EEmptyLine::Drop);
}

// Splits a bar at joints; false when it cannot be split. out[100] holds the piece count.
bool Split(const CStructSlabRecord& reg, const CSlabLineSettings& st, int s, int g, int kind,
           int e1, int e2, int stagger, int sizeIndex, std::int32_t out[kSplitMaxPieces + 1]) {
  // Without stock flags no split is possible. For a main bar that is too long this makes the whole
  // slab end in SplitFailed.
  if (!st.StockFlags) return false;
  const int lap = st.Masters->m_MethodAll[kMethodAllS100];
  return CBarGeometry::SplitBarLength(s, 0, g, kind, reg.ShortLength, reg.LongLength, lap, e1,
                                      e2, stagger, sizeIndex, st.StockFlags, out) != 0;
}

// The diameters of a piece (step a and b of the generation); 0 when it has none.
int PieceDiameter(const CPartSlabRecord& section, int g, int kind, int barNo,
                  bool groupHasEndOrCentre) {
  // d[0] and d[1] are the diameters of the even and odd bars in the first row, d[2] and d[3] those
  // in the second. End pieces take theirs from the first pair, centre pieces from the second.
  const int direction = g / 2, layer = g % 2;
  const auto& bars = section.Bar[direction][layer];
  int d[4] = {bars[0][0], bars[0][1], bars[1][0], bars[1][1]};
  // A strip with diameters of its own uses them in both pairs, so that the comparisons of end and
  // centre below find them equal.
  if (kind == CSlabBarTable::kStrip && (bars[2][0] != 0 || bars[2][1] != 0)) {
    d[0] = d[2] = bars[2][0];
    d[1] = d[3] = bars[2][1];
  }
  // A value below 10 counts as not given and is taken from its partner, so one entry serves even
  // and odd bars alike. The pairs do not fill each other.
  if (d[0] < 10) d[0] = d[1];
  if (d[1] < 10) d[1] = d[0];
  if (d[2] < 10) d[2] = d[3];
  if (d[3] < 10) d[3] = d[2];
  if (d[0] < 10 && d[1] < 10 && d[2] < 10 && d[3] < 10) return 0;
  const int par = Parity(barNo);
  if (!groupHasEndOrCentre) return d[par];
  switch (kind) {
    case CSlabBarTable::kFull:
      // A bar runs full where its end and centre diameters agree, so the agreeing diameter is used
      // for both parities. With 13/10 at the ends and 13/16 in the centre, 13 agrees and d[1]
      // becomes 13 as well.
      if (d[0] == d[2]) d[1] = d[0];
      if (d[1] == d[3]) d[0] = d[1];
      return d[par];
    case CSlabBarTable::kEnd:
      // An end piece exists where the diameters differ, so the differing one is taken for both
      // parities. Ends 16/13 over centres 13/13 make every end piece 16.
      if (d[0] != d[2] && d[2] != 0) d[1] = d[0];
      if (d[1] != d[3] && d[3] != 0) d[0] = d[1];
      return d[par];
    case CSlabBarTable::kCentre:
      // The mirror image of the end case: centres 16/13 with ends 13/13 make every centre piece
      // 16.
      if (d[2] != d[0] && d[0] != 0) d[3] = d[2];
      if (d[3] != d[1] && d[1] != 0) d[2] = d[3];
      return d[2 + par];
    default:
      if (d[0] == d[2]) d[1] = d[0];
      if (d[1] == d[3]) d[0] = d[1];
      return d[0];
  }
}

bool HasEndOrCentre(const CSlabBarTable& t, int g) {
  const int n = std::clamp(t.Counts[g], 0, CSlabBarTable::kSegments);
  for (int k = 0; k < n; ++k)
    if (t.Kinds[g][k] == CSlabBarTable::kEnd || t.Kinds[g][k] == CSlabBarTable::kCentre)
      return true;
  return false;
}

// One end of a piece: its anchorage type, support part and anchorage candidate.
struct CEnd {
  bool OnEdge = false;
  int Edge = -1;
  int Type = 0;
  int Support = 0;
  int Anchor = 0;
};

// Works out one end of a piece. An end that lies on no outline edge keeps type 0 and support 0,
// but still receives the anchorage of its layer, as it may have to anchor inside the slab.
CEnd EndData(const CStructSlabRecord& reg, const CPartSlabRecord& section, int g, int edge, int d,
             int c, int lu, int ll, int outerSpace, const CMethodAllBlock& all) {
  CEnd e;
  const bool upper = Upper(g);
  int w = 0, fixed = 0;
  if (edge >= 0 && edge < kSlabEdges) {
    const CSlabEdgeEntry& est = reg.EstData[edge];
    e.OnEdge = true;
    e.Edge = edge;
    e.Type = upper ? est.EstTypeUpperIndex : est.EstTypeLowerIndex;
    w = est.GirderName.empty() ? 0 : est.StdLength;
    // A fixed anchorage keeps the full support width; the others lose the outer space, down to 0
    // at the least. A width of 300 with an outer space of 30 leaves 270. An edge without a girder
    // name has no width.
    e.Support = e.Type == kSlabAnchorFixed ? w : std::max(w - outerSpace, 0);
    if (e.Type == kSlabAnchorFixed)
      fixed = SlabFixedAnchorage(upper ? est.EstValueUpperStr : est.EstValueLowerStr, d);
  }
  // The entered value is added to the support width: "35d" at diameter 13 with a 300 support gives
  // 455 + 300 = 755.
  if (e.Type == kSlabAnchorFixed)
    e.Anchor = ClampToInt32((long long)fixed + w);
  else if (upper)
    e.Anchor = lu;
  else if (g == 1 && section.Type >= 3 && section.Type <= 5)
    e.Anchor = ClampToInt32((long long)all[9 + c] * d);
  else
    e.Anchor = ll;
  return e;
}

}  // namespace

int SlabStockAvailable(int diameter, int length) {
  return length <= 6500 || (diameter >= 19 && length <= 8500) ? 1 : 0;
}

// Column j stands for the length 3500 + 500 j, so the flags reach from 3500 to 18000. Diameters
// below 19 are set up to j = 6 (6500), larger ones up to j = 10 (8500). A row without a size has
// diameter 0 and follows the first rule.
void MakeSlabStockFlags(const CMasterStore& masters, std::int32_t flags[30][30]) {
  for (int s = 0; s < 30; ++s) {
    const int diameter = s < masters.m_nSizeCount && s < kMaxSizes ? masters.m_Sizes[s].Value : 0;
    for (int j = 0; j < 30; ++j) flags[s][j] = SlabStockAvailable(diameter, 3500 + 500 * j);
  }
}

std::int32_t SlabPartCode(std::int32_t sectionType, int group, bool splitUpperLower) {
  return SlabKind(sectionType, Upper(group), splitUpperLower);
}

std::optional<std::int32_t> SlabClassifiedKind(const CMasterStore& masters, bool classifyOn,
                                               std::int32_t classKind, std::int32_t classFrom,
                                               std::int32_t classTo, std::int32_t rcdNo) {
  // Both ends of the record range belong to it. Outside the range, or with a kind that is no row
  // of the part table, the caller keeps the codes it has.
  if (classifyOn && classKind >= 0 && classKind < masters.m_nPartCount && classKind < kMaxParts &&
      rcdNo >= classFrom && rcdNo <= classTo)
    return masters.m_Parts[classKind].Code;
  return std::nullopt;
}

// Reads the leading digits, and a final "d" multiplies them by the diameter: "35d" at 13 gives
// 455, "400" stays 400. Text without a leading digit gives 0.
std::int32_t SlabFixedAnchorage(const std::string& text, int d) {
  size_t i = 0;
  long long value = 0;
  // Stopping once the value reaches 1000000000 keeps it to ten digits, so the product with the
  // diameter still fits 64 bits before it is clamped.
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 1000000000)
    value = value * 10 + (text[i++] - '0');
  if (!text.empty() && text.back() == 'd') value *= d;
  return ClampToInt32(value);
}

std::int32_t SlabAnchorLength(const CMethodAllBlock& all, int index, int c, int d,
                              int fallbackD) {
  c = std::clamp(c, 0, 3);
  const long long dd = d;
  switch (index) {
    case 0: return ClampToInt32(all[1 + c] * dd);
    case 1: return ClampToInt32(all[5 + c] * dd);
    case 2: return ClampToInt32(all[9 + c] * dd);
    // Here the table holds pairs of a diameter factor and a minimum in mm, and the larger length
    // counts. Class 2 reads entries 17 and 18: a factor of 20 at diameter 13 gives 260, so a
    // minimum of 300 would win.
    case 3: return ClampToInt32(std::max<long long>(all[13 + 2 * c] * dd, all[14 + 2 * c]));
    default: return ClampToInt32(fallbackD * dd);
  }
}

// Undoes the cuts between end, centre and strip pieces where the bar has the same diameter on both
// sides. It changes the caller's table in place but leaves the counts and the order of the entries
// alone.
void JoinSlabTopPieces(const CPartSlabRecord& section, CSlabBarTable* t) {
  for (int g = 0; g < CSlabBarTable::kGroups; ++g) {
    if (!HasEndOrCentre(*t, g)) continue;
    const int count = std::clamp(t->Counts[g], 0, CSlabBarTable::kSegments);
    const auto& bars = section.Bar[g / 2][g % 2];
    int d[4] = {bars[0][0], bars[0][1], bars[1][0], bars[1][1]};
    if (d[0] < 10) d[0] = d[1];
    if (d[1] < 10) d[1] = d[0];
    if (d[2] < 10) d[2] = d[3];
    if (d[3] < 10) d[3] = d[2];
    for (int n = 0; n + 1 < count; ++n) {
      const int kind = t->Kinds[g][n];
      if (kind < 0 || kind > 3) continue;
      const int par = Parity(t->BarNos[g][n]);
      // Compares the end and centre diameter for this bar's parity; where they differ the cut is a
      // real change of bar and stays.
      if (d[par] != d[2 + par]) continue;
      std::int32_t* a = t->Segments[g][n];
      std::int32_t* ea = t->EndEdges[g][n];
      // The joined piece is stored in the later entry m, so that the outer loop meets it again.
      // For pieces 0-1000, 1000-3000 and 3000-4000, the first pass makes 0-3000 in the second
      // entry and the next makes 0-4000 in the third. Storing it in n would stop after one join.
      for (int m = n + 1; m < count; ++m) {
        const int other = t->Kinds[g][m];
        if (other < 0 || other > 3) continue;
        std::int32_t* b = t->Segments[g][m];
        std::int32_t* eb = t->EndEdges[g][m];
        const int cut = CSlabBarTable::kStripCut;
        // Pieces belong together when their points are equal to the mm and both ends there are
        // strip cuts. Ends that merely touch at an outline edge stay apart.
        if (b[2] == a[0] && b[3] == a[1] && eb[1] == cut && ea[0] == cut) {
          // m ends where n starts: m runs on to n's end.
          b[2] = a[2], b[3] = a[3], eb[1] = ea[1];
        } else if (b[0] == a[2] && b[1] == a[3] && eb[0] == cut && ea[1] == cut) {
          // m starts where n ends: m begins at n's start.
          b[0] = a[0], b[1] = a[1], eb[0] = ea[0];
        } else {
          continue;
        }
        t->Kinds[g][m] = CSlabBarTable::kFull;
        // The kind -1 marks the entry as used up. The later loops pass over it by its kind, so the
        // array needs no closing up.
        t->Kinds[g][n] = -1;
        break;
      }
    }
  }
}

ESlabLines GenerateSlabFabLines(const CStructSlabRecord& reg, const CPartSlabRecord& section,
                                const CSlabLineSettings& st, CSlabBarTable* table,
                                CProcDataArray& lines, std::string* fault) {
  if (!st.Masters || !table) return ESlabLines::Generated;
  const CMasterStore& ms = *st.Masters;
  // Everything from this index on belongs to this slab: failures cut the list back to it, and the
  // classification at the end starts from it.
  const std::size_t first = lines.size();
  // Joining has to come before the loop, since it changes the kinds, the lengths and the answer of
  // HasEndOrCentre, on which the choice of diameter rests.
  if (!st.NoTopJoin) JoinSlabTopPieces(section, table);
  const CTypeMethod tm = TypeMethod(st.Method, section.Type);
  const CSlabMethodValues methodValues = MakeSlabMethodValues(st.Method);
  const CSlabMethodSet& method = methodValues.ForType(section.Type);
  const int outerSpace = st.Calc[kSlabCalcOuterSpace];
  const int s100 = ms.m_MethodAll[kMethodAllS100];

  for (int g = 0; g < CSlabBarTable::kGroups; ++g) {
    const bool endOrCentre = HasEndOrCentre(*table, g);
    const int count = std::clamp(table->Counts[g], 0, CSlabBarTable::kSegments);
    for (int k = 0; k < count; ++k) {
      const int kind = table->Kinds[g][k];
      // Joined entries (-1) drop out here, as do shoulder and outline entries, which
      // GenerateSlabSecondaryLines handles.
      if (kind < CSlabBarTable::kFull || kind > CSlabBarTable::kStrip) continue;
      const int barNo = table->BarNos[g][k];
      const int d = PieceDiameter(section, g, kind, barNo, endOrCentre);
      if (d <= 0) continue;
      std::string name = kGroupNames[g];
      if (kind == CSlabBarTable::kEnd) name += "[ST]";
      if (kind == CSlabBarTable::kCentre) name += "[CT]";
      const int sizeCode = ms.GetSizeCode(d);
      const int matCode = ms.GetMatrialCodeForSize(d, 0, Zero::NotInUse);
      // A bar of a diameter without a size row is no bar that can be left out unnoticed.
      if (sizeCode <= 0) {
        if (fault) *fault = SlabUnknownSizeText(name, d);
        lines.resize(first);
        return ESlabLines::UnknownSize;
      }
      if (matCode < 0) continue;
      const std::int32_t s = PieceLength(table->Segments[g][k]);
      const int c = AnchorClass(ms, d, reg.Floor);
      const int lu = SlabAnchorLength(ms.m_MethodAll, tm.UpperEst, c, d, 35);
      const int ll = SlabAnchorLength(ms.m_MethodAll, tm.LowerEst, c, d, 35);
      // The limit is a multiple of the diameter but not less than a length in mm: a factor of 20
      // at diameter 13 with a minimum of 300 gives 300, at diameter 16 it gives 320. Type 1 can
      // raise it further.
      int lim = std::max(ClampToInt32((long long)st.Calc[kSlabCalcAnchorLimitD] * d),
                         st.Calc[kSlabCalcAnchorLimitM]);
      if (section.Type == 1 && st.Method[kSlabAnchorFlag] != 0)
        lim = std::max(lim, ClampToInt32((long long)st.Method[kSlabAnchorD] * d));

      const CEnd e1 = EndData(reg, section, g, table->EndEdges[g][k][0], d, c, lu, ll,
                              outerSpace, ms.m_MethodAll);
      const CEnd e2 = EndData(reg, section, g, table->EndEdges[g][k][1], d, c, lu, ll,
                              outerSpace, ms.m_MethodAll);
      const CEnd& outer = e1.Edge >= 0 ? e1 : e2;  // the outline end of an end bar
      CSlabPieceEnds piece;
      piece.Kind = kind;
      piece.Group = g;
      piece.T1 = e1.Type, piece.T2 = e2.Type, piece.T3 = outer.Type;
      piece.A1 = e1.Support, piece.A2 = e2.Support, piece.A3 = outer.Support;
      piece.D = d;
      piece.Anchor1 = e1.Anchor, piece.Anchor2 = e2.Anchor;
      piece.UpperAnchor = lu;
      piece.LayerAnchor = Upper(g) ? lu : ll;
      piece.Limit = lim;
      // The shape code comes first because the extensions depend on it. The total that decides
      // about splitting then includes both extensions.
      const int code = SlabBendShapeCode(kind, g, piece.T1, piece.T2, piece.T3, piece.A1,
                                         piece.A2, piece.A3);
      const CSlabExtensions ext = SlabPieceExtensions(code, piece, method);
      const long long total = (long long)ext.E1 + ext.E2 + s;

      CProcDataRecord line = SlabLine(reg, SlabPartCode(section.Type, g, st.SplitUpperLower));
      line.PartName = name;
      line.SizeCode = sizeCode;
      line.MatrialCode = matCode;

      bool split = false;
      // End pieces are not split. Centre pieces have the fixed limit, and full and strip pieces
      // the joint length of their direction.
      if (kind == CSlabBarTable::kCentre)
        split = total > kCentreJointLimit;
      else if (kind != CSlabBarTable::kEnd)
        split = total > st.Calc[g < 2 ? kSlabCalcMainJointLength : kSlabCalcSubJointLength];
      // The setting is the same one that Split passes on as the lap. At 0, sizes from code 1006 up
      // get joints counted on the pieces instead of a lap.
      const bool pressWelded = s100 == 0 && sizeCode >= 1006;
      if (split) {
        std::int32_t out[kSplitMaxPieces + 1];
        // Lapped joints of odd bars are shifted by 500 so that neighbouring bars are not joined at
        // the same place; welded ones are not shifted.
        const int stagger = pressWelded ? 0 : Parity(barNo) * 500;
        const int splitKind = kind == CSlabBarTable::kCentre ? 2 : section.Type;
        if (!Split(reg, st, s, g, splitKind, ext.E1, ext.E2, stagger, ms.GetSizeIndex(d), out)) {
          lines.resize(first);
          return ESlabLines::SplitFailed;
        }
        const int n = std::clamp<int>(out[kSplitMaxPieces], 0, kSplitMaxPieces);
        for (int i = 0; i < n && reg.Multiple > 0; ++i) {
          CProcDataRecord piece = line;
          std::int32_t abc[3];
          piece.TypeCode = SlabSplitPieceSegments(code, i, n, out[i], ext, abc);
          std::copy(abc, abc + 3, piece.PartLength);
          // A joint is counted with the piece before it, so the last piece has none: three pieces
          // give two joints for each slab.
          if (pressWelded && i + 1 < n) piece.PressJointCount = reg.Multiple;
          Add(piece, lines);
        }
      } else if (reg.Multiple > 0) {
        line.TypeCode = code;
        std::int32_t abc[3];
        SlabBarSegments(code, kind, s, ext, lim, abc);
        std::copy(abc, abc + 3, line.PartLength);
        Add(line, lines);
      }
      (void)total;

      // Dowels at the ends worked as さし筋加工.
      if (reg.Multiple > 0) {
        // The dowel is copied from the bar's line, so it keeps size, material and multiple.
        // Lengths are cleared because an unsplit bar has already filled them; 75 d at diameter 13
        // is 975.
        CProcDataRecord dowel = line;
        dowel.PartName = "差し筋";
        dowel.TypeCode = 1001;
        std::fill(std::begin(dowel.PartLength), std::end(dowel.PartLength), 0);
        dowel.PartLength[0] = ClampToInt32(75LL * d);
        dowel.PressJointCount = 0;
        // An end piece has one end at the outline and so at most one dowel; full and strip pieces
        // can have one at each end, centre pieces get none.
        if (kind == CSlabBarTable::kEnd) {
          if (outer.OnEdge && outer.Type == kSlabAnchorDowel) Add(dowel, lines);
        } else if (kind != CSlabBarTable::kCentre) {
          for (const CEnd* e : {&e1, &e2})
            if (e->OnEdge && e->Type == kSlabAnchorDowel) Add(dowel, lines);
        }
      }
    }
  }

  if (GenerateSlabSecondaryLines(reg, section, st, *table, lines, fault) !=
      ESlabLines::Generated) {
    lines.resize(first);
    return ESlabLines::UnknownSize;
  }

  // Done last so that the code also replaces those of the secondary lines.
  if (const std::optional<std::int32_t> kind = SlabClassifiedKind(
          ms, st.ClassifyOn, st.ClassKind, st.ClassFrom, st.ClassTo, reg.RcdNo))
    for (std::size_t i = first; i < lines.size(); ++i) lines[i].PartCode = *kind;
  return ESlabLines::Generated;
}

std::string SlabUnknownSizeText(const std::string& partName, int diameter) {
  return FabLineName(partName) + ": 径 " + std::to_string(diameter) + " の径コードがありません";
}

// Reads the shoulder, outline and point entries of the table and appends their lines. On an
// unknown size it leaves the lines added so far in place; cutting them back is up to the caller.
ESlabLines GenerateSlabSecondaryLines(const CStructSlabRecord& reg, const CPartSlabRecord& section,
                                      const CSlabLineSettings& st, const CSlabBarTable& table,
                                      CProcDataArray& lines, std::string* fault) {
  if (!st.Masters) return ESlabLines::Generated;
  auto unknown = [fault](const char* partName, int diameter) {
    if (fault) *fault = SlabUnknownSizeText(partName, diameter);
    return ESlabLines::UnknownSize;
  };
  const CMasterStore& ms = *st.Masters;
  const CTypeMethod tm = TypeMethod(st.Method, section.Type);
  const int mergin = st.Calc[kSlabCalcMergin];
  const std::int32_t partCode = SlabPartCode(section.Type, 0, false);

  // A negative section type skips the bars, but the chairs or width stops below are still made.
  for (int g = 0; g < CSlabBarTable::kGroups && section.Type >= 0; ++g) {
    const bool upper = Upper(g);
    const bool shortDir = g < 2;
    const int count = std::clamp(table.Counts[g], 0, CSlabBarTable::kSegments);
    for (int k = 0; k < count; ++k) {
      const int kind = table.Kinds[g][k];
      int d = 0, pieces = 1;
      if (kind == CSlabBarTable::kShoulder) {
        d = shortDir ? section.Force0SholderSize : section.Force1SholderSize;
      } else if (kind == CSlabBarTable::kOutline) {
        const int edge = table.EndEdges[g][k][0];
        // The outline is stored in all four groups, so each edge must be counted for one direction
        // alone. With base edge 0, edges 0 and 2 count in the short groups and edges 1 and 3 in
        // the long ones.
        const bool sameParity = Parity(edge) == Parity(reg.Basis);
        if (sameParity != shortDir) continue;
        if (shortDir) {
          d = upper ? section.Force0UpperSize : section.Force0LowerSize;
          pieces = upper ? section.Force0UpperPiece : section.Force0LowerPiece;
        } else {
          d = upper ? section.Force1UpperSize : section.Force1LowerSize;
          pieces = upper ? section.Force1UpperPiece : section.Force1LowerPiece;
        }
        if (pieces <= 0) continue;
      } else {
        continue;
      }
      const int sizeIndex = ms.GetSizeIndex(d);
      const int sizeCode = ms.GetSizeCode(d);
      const int matCode = ms.GetMatrialCodeForSize(d, 0, Zero::NotInUse);
      const std::int32_t plan = PieceLength(table.Segments[g][k]);
      // This test stands before the size check so that a reinforcement left at diameter 0 is
      // passed over and not reported as an unknown size.
      if (d <= 0 || matCode < 0 || plan == 0) continue;
      if (sizeIndex < 0 || sizeCode <= 0)
        return unknown(kind == CSlabBarTable::kShoulder ? "肩筋" : "補強筋", d);
      // The plan line gets the margin back at both ends: 4000 with a margin of 50 becomes 4100.
      const std::int32_t s = ClampToInt32((long long)plan + 2LL * mergin);
      const int c = AnchorClass(ms, d, reg.Floor);
      const int lu = SlabAnchorLength(ms.m_MethodAll, tm.UpperEst, c, d, 35);
      // Without a table index the lower anchorage falls back to 25 d here, against 35 d for the
      // main bars.
      const int ll = SlabAnchorLength(ms.m_MethodAll, tm.LowerEst, c, d, 25);
      // The upper anchorage type of the second end's edge, else of the first end's.
      int t = 0;
      for (int end : {1, 0}) {
        const int edge = table.EndEdges[g][k][end];
        if (edge >= 0 && edge < kSlabEdges) {
          t = reg.EstData[edge].EstTypeUpperIndex;
          break;
        }
      }
      // Shoulder bars end in the anchorage of their layer, edge reinforcement in a fixed 150.
      int e1 = kind == CSlabBarTable::kShoulder ? (upper ? lu : ll) : 150;
      const int e2 = e1;
      if (t == kSlabAnchorNone || t == kSlabAnchorDowel) e1 = 0;
      const long long total = (long long)e1 + e2 + s;

      CProcDataRecord line = SlabLine(reg, partCode);
      line.PartName = kind == CSlabBarTable::kShoulder ? "肩筋" : "補強筋";
      line.TypeCode = 1001;
      line.SizeCode = sizeCode;
      line.MatrialCode = matCode;
      line.Piece = pieces;
      line.SumPiece = SaturatingMul(pieces, reg.Multiple);
      const bool positive = line.SumPiece > 0;
      const int limit = st.Calc[shortDir ? kSlabCalcMainJointLength : kSlabCalcSubJointLength];
      if (total > limit) {
        std::int32_t out[kSplitMaxPieces + 1];
        if (positive && Split(reg, st, s, g, section.Type, e1, e2, 0, sizeIndex, out)) {
          const int n = std::clamp<int>(out[kSplitMaxPieces], 0, kSplitMaxPieces);
          for (int i = 0; i < n; ++i) {
            CProcDataRecord piece = line;
            long long a = out[i];
            if (i == 0) a += e1;
            else if (i == n - 1) a += e2;
            piece.PartLength[0] = ClampToInt32(a);
            Add(piece, lines);
          }
        }
      } else if (positive) {
        line.PartLength[0] = ClampToInt32(total);
        Add(line, lines);
      }
      if (t == kSlabAnchorDowel && positive) {
        CProcDataRecord dowel = line;
        dowel.PartName = "補強差筋";
        std::fill(std::begin(dowel.PartLength), std::end(dowel.PartLength), 0);
        dowel.PartLength[0] = ClampToInt32(75LL * d);
        Add(dowel, lines);
      }
    }
  }

  if (table.PointCount <= 0) return ESlabLines::Generated;
  const int check = section.Size0 >= 10 ? section.Size0 : section.Size1;
  const int checkIndex = ms.GetSizeIndex(check);
  // Chairs of a diameter without a size row become width stops; these must have one.
  const bool chairs = checkIndex >= 0 && section.Pitch00 > 0;
  if (!chairs && ms.GetSizeCode(section.Size1) <= 0) return unknown("巾止筋", section.Size1);
  CProcDataRecord line = SlabLine(reg, partCode);
  line.MatrialCode = ms.GetMatrialCodeForSize(check, 0, Zero::NotInUse);
  const long long h = (long long)tm.UnderSpace + tm.UpperSpace;
  // The height is what remains between the lower and upper spaces: a thickness of 200 with 30 on
  // each side gives 140.
  const std::int32_t height = ClampToInt32(section.Thickness - h);
  if (chairs) {
    line.PartName = "馬";
    line.TypeCode = 5121;
    line.SizeCode = ms.GetSizeCode(section.Size0);
    line.PartLength[0] = height;
    line.PartLength[1] = 150;
    line.PartLength[2] = height;
    line.PartLength[3] = line.PartLength[4] = ClampToInt32(8LL * section.Size0);
  } else {
    line.PartName = "巾止筋";
    line.TypeCode = 3054;
    line.SizeCode = ms.GetSizeCode(section.Size1);
    line.PartLength[0] = height;
    line.PartLength[1] = line.PartLength[2] = ClampToInt32(6LL * section.Size1);
  }
  // One line stands for all points, so the piece count is the number of points, multiplied by the
  // number of slabs with saturation.
  line.Piece = table.PointCount;
  line.SumPiece = SaturatingMul(table.PointCount, reg.Multiple);
  long long total = 0;
  // Unused lengths are 0, so one sum serves both shapes. A chair of height 140 and diameter 13
  // gives 140 + 150 + 140 + 104 + 104 = 638.
  for (int i = 0; i < 5; ++i) total += line.PartLength[i];
  line.TotalLength = ClampToInt32(total);
  if (line.SumPiece > 0) Add(line, lines);
  return ESlabLines::Generated;
}
