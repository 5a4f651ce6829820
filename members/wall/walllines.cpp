/*
 * Turns the work area's bars into fabrication lines in two stages. CollectWallBars joins bars with
 * their tails and groups them into sets; GenerateWallFabLines then names each set, gives it a
 * shape code and lengths, and cuts long straight runs into stock lengths. The set list is the only
 * link between the stages, so it has to be collected from the same tables and wall before lines
 * are generated. Width stops and caps bypass the sets and are read straight from the tables and
 * the section.
 */
#include "members/wall/walllines.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/rebar/rounding.h"
#include "members/wall/wallenginesteps.h"

namespace {

using wallsteps::kBar;
using wallsteps::kDowel;
using wallsteps::kTail;

// The first tail of a list that starts at (x, y); -1 when none.
template <class Entry>
int FindTail(const Entry* entries, int count, std::int32_t x, std::int32_t y) {
  // The match is exact to the millimetre, so a tail belongs to a bar only if its first point
  // equals the bar's end point.
  for (int k = 0; k < count; ++k)
    if (entries[k].Kind == kTail && entries[k].Seg[0] == x && entries[k].Seg[1] == y) return k;
  return -1;
}

// The tails at both ends of a bar or dowel of the list.
template <class Entry>
void AttachTails(const Entry* entries, int count, CWallBarRecord* r) {
  for (int end = 0; end < 2; ++end) {
    // End 0 looks up the start point Seg[0..1], end 1 the end point Seg[2..3]. An end without a
    // tail keeps length 0, which later code reads as "no tail".
    const int k = FindTail(entries, count, r->Seg[2 * end], r->Seg[2 * end + 1]);
    if (k < 0) continue;
    const std::int32_t* t = entries[k].Seg;
    r->TailLength[end] = WallSegmentLength(t[0], t[1], t[2], t[3]);
    r->TailEnd[end][0] = t[2];
    r->TailEnd[end][1] = t[3];
  }
}

void StartSet(CWallBarRecord* r, const std::int32_t* seg) {
  std::memcpy(r->Seg, seg, sizeof r->Seg);
  std::memcpy(r->First, seg, sizeof r->First);
  std::memcpy(r->Last, seg, sizeof r->Last);
  // Spacing 0 means that no distance has been fixed yet; CollectGroup settles it when the next bar
  // joins.
  r->Spacing = 0;
  r->Count = 1;
}

// Holds a stored count to the array size, so that the loops cannot read past the table.
int Shown(std::int32_t count) { return std::clamp<int>(count, 0, CWallBarTables::kBars); }

// Main or top bars of one group into sets of equal shape at one spacing.
void CollectGroup(const CWallBarEntry* entries, int count, int kind, bool vertical,
                  long long reach, const CMasterStore& masters, CWallBarList& list) {
  bool first = true;
  for (int k = 0; k < count; ++k) {
    const CWallBarEntry& e = entries[k];
    // Tails are not sets of their own; they reach the output through AttachTails on the bar they
    // start from.
    if (e.Kind == kTail) continue;
    CWallBarRecord r;
    r.Kind = kind;
    StartSet(&r, e.Seg);
    r.Position = e.Position;
    r.PieceKind = e.Kind;
    r.Size = e.Size;
    r.MatrialCode = masters.GetMatrialCodeForSize(e.Size, 0);
    AttachTails(entries, count, &r);
    // Each group is collected under its own kind, so its first bar can have no matching set and
    // the search is skipped.
    if (first) {
      list.push_back(r);
      first = false;
      continue;
    }
    bool taken = false;
    for (CWallBarRecord& set : list) {
      if (!set.IsSameShape(r, vertical)) continue;
      // The distance runs from the start of the set's last bar to the start of this one. With a
      // reach of 200, bars at x = 0, 200 and 400 form one set of three with spacing 200; a further
      // bar at 700 is 300 away and opens a new set.
      const std::int32_t d = WallSegmentLength(set.Last[0], set.Last[1], e.Seg[0], e.Seg[1]);
      // The second bar fixes the spacing if it lies within reach; from then on the distance must
      // match exactly. A coincident bar has distance 0, joins, and leaves the spacing open.
      if (set.Spacing == 0 && d <= reach) {
        set.Spacing = d;
      } else if (d != set.Spacing) {
        // Another set of the same shape may still fit, so the search goes on; the first fitting
        // set in list order takes the bar.
        continue;
      }
      ++set.Count;
      std::memcpy(set.Last, e.Seg, sizeof set.Last);
      taken = true;
      break;
    }
    if (!taken) list.push_back(r);
  }
}

}  // namespace

bool CWallBarRecord::IsSameShape(const CWallBarRecord& o, bool vertical) const {
  // Only the coordinates along the bar are compared. The one across it is left out because it is
  // what differs between neighbouring bars of a set.
  const int a = vertical ? 1 : 0;
  return Kind == o.Kind && Seg[a] == o.Seg[a] && Seg[a + 2] == o.Seg[a + 2] &&
         PieceKind == o.PieceKind && Size == o.Size && MatrialCode == o.MatrialCode &&
         TailLength[0] == o.TailLength[0] && TailLength[1] == o.TailLength[1];
}

std::int32_t WallSegmentLength(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                               std::int32_t y2) {
  // Differences are taken in double because two int32 coordinates can lie further apart than int32
  // can hold. The result is rounded up: (0, 0) to (1000, 1) gives 1001.
  const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
  const double square = dx * dx + dy * dy;
  if (square <= 0.1) return 0;
  return ClampToInt32(static_cast<long long>(std::ceil(std::sqrt(square))));
}

void CollectWallBars(const CWallBarTables& t, const CWallSectionInput& section,
                     const CWallInput& wall, const CMasterStore& masters, CWallBarList* list) {
  if (!list) return;
  list->clear();
  CWallBarList& out = *list;
  // The spacing a set may take at first: the layer's pitch, twice that when the layer
  // alternates two diameters.
  auto reach = [&](int g) {
    const CWallLayerInput& l = section.Layer(g);
    const bool two = l.Size0 != 0 && l.Size1 != 0 && l.Size0 != l.Size1;
    return static_cast<long long>(l.Pitch) * (two ? 2 : 1);
  };
  for (int g = 0; g < CWallBarTables::kGroups; ++g)
    CollectGroup(t.Main[g], Shown(t.MainCount[g]), g + 1, g < 2, reach(g), masters, out);
  // Top bars are grouped with the reach of the main layer of the same group; their kinds start at
  // 11 to keep them apart from the main bars.
  for (int g = 0; g < CWallBarTables::kGroups; ++g)
    CollectGroup(t.Top[g], Shown(t.TopCount[g]), g + 11, g < 2, reach(g), masters, out);

  // Opening reinforcement: equal bars counted together.
  bool first = true;
  for (int k = 0; k < std::clamp<int>(t.OpeningCount, 0, CWallBarTables::kBars); ++k) {
    const CWallOpeningBar& b = t.Opening[k];
    // Entries with a direction outside 0..2 are left out, since ShapeOf has names for these three
    // only.
    if (b.Direction < 0 || b.Direction > 2) continue;
    CWallBarRecord r;
    r.Kind = 5;
    StartSet(&r, b.Seg);
    r.PieceKind = b.Direction;
    r.Size = b.Size;
    r.MatrialCode = masters.GetMatrialCodeForSize(b.Size, 0);
    bool merged = false;
    if (!first) {
      for (CWallBarRecord& set : out) {
        // The whole segment must agree, so only bars at the same place are counted together.
        // Spacing therefore stays 0 and Last equals First.
        if (set.Kind != 5 || std::memcmp(set.Seg, r.Seg, sizeof r.Seg) != 0 ||
            set.PieceKind != r.PieceKind || set.Size != r.Size ||
            set.MatrialCode != r.MatrialCode || set.TailLength[0] != r.TailLength[0] ||
            set.TailLength[1] != r.TailLength[1])
          continue;
        ++set.Count;
        merged = true;
        break;
      }
    }
    if (!merged) out.push_back(r);
    first = false;
  }

  // End zones: the detail's grade when its index names a loaded grade.
  for (int z = 0; z < 2; ++z) {
    const int index = wall.Detail[z].MatrialIndex;
    // The index is checked against the loaded grades before it is used on m_Materials; otherwise
    // the grade follows from the diameter.
    const bool detailGrade = index >= 0 && index < masters.m_nMaterialCount;
    const int count = Shown(t.EndCount[z]);
    bool firstInZone = true;
    for (int k = 0; k < count; ++k) {
      const CWallEndBar& b = t.End[z][k];
      if (b.Kind == kTail) continue;
      CWallBarRecord r;
      r.Kind = 6 + z;
      StartSet(&r, b.Seg);
      r.PieceKind = b.Kind;
      r.Size = b.Size;
      r.MatrialCode = detailGrade ? masters.m_Materials[index].Code
                                  : masters.GetMatrialCodeForSize(b.Size, 0);
      AttachTails(t.End[z], count, &r);
      bool merged = false;
      if (!firstInZone) {
        for (CWallBarRecord& set : out) {
          // Only the y values of both ends are compared. Bars of a zone may stand at different x
          // and at uneven distances and still join, so Spacing stays 0 for these sets.
          if (set.Kind != r.Kind || set.Seg[1] != r.Seg[1] || set.Seg[3] != r.Seg[3] ||
              set.PieceKind != r.PieceKind || set.Size != r.Size ||
              set.MatrialCode != r.MatrialCode || set.TailLength[0] != r.TailLength[0] ||
              set.TailLength[1] != r.TailLength[1])
            continue;
          ++set.Count;
          std::memcpy(set.Last, r.Seg, sizeof set.Last);
          merged = true;
          break;
        }
      }
      if (!merged) out.push_back(r);
      firstInZone = false;
    }
  }
}

namespace {

// Segments L0, T1, T2 (those present) and the shape of a bar set.
struct CLineShape {
  // Stays null for an unknown kind, which makes GenerateWallFabLines skip the set.
  const char* name = nullptr;
  bool top = false;
  std::int32_t type = 0;
};

CLineShape ShapeOf(const CWallBarRecord& r) {
  CLineShape s;
  const bool t1 = r.TailLength[0] != 0, t2 = r.TailLength[1] != 0;
  switch (r.Kind) {
    case 1: case 2: case 11: case 12:
      s.name = r.PieceKind == kDowel ? kWallDowelName : "縦筋";
      s.top = r.Kind > 10;
      // The code tells which ends have a tail: both 3004, start only 2008, end only 2006, none
      // 1002. Since AddLine cuts only 1001 and 1002, a main or top vertical bar with a tail stays
      // whole.
      s.type = t1 && t2 ? 3004 : t1 ? 2008 : t2 ? 2006 : 1002;
      break;
    case 3: case 4: case 13: case 14:
      s.name = r.PieceKind == kDowel ? "さし筋（横）" : "横筋";
      s.top = r.Kind > 10;
      // Horizontal bars keep 1001 with or without tails, so they can be cut even when tails are
      // present; AddLine then shares the tails out among the pieces.
      s.type = 1001;
      break;
    case 5:
      s.name = r.PieceKind == 0 ? "補強筋（縦）" : r.PieceKind == 1 ? "補強筋（横）" : "補強筋（斜）";
      s.type = r.PieceKind == 0 ? 1002 : r.PieceKind == 1 ? 1001 : 1003;
      break;
    case 6: case 7:
      s.name = r.PieceKind == kDowel ? kWallDowelName : "曲げ補強筋";
      s.type = 1002;
      break;
    default: break;
  }
  return s;
}

std::int32_t TotalOf(const CProcDataRecord& line) {
  std::int32_t total = 0;
  // The parts are added with saturation, so an extreme length stays at the int32 limit instead of
  // wrapping.
  for (std::int32_t v : line.PartLength) total = SaturatingAdd(total, v);
  return total;
}

// The stock lengths 3,500 .. 6,500 mm offered to the split.
const std::int32_t (*OfferedStock())[30] {
  static const std::int32_t rows[1][30] = {{1, 1, 1, 1, 1, 1, 1}};
  return rows;
}

// Appends a line, cut into stock lengths when it is a straight run at least as long as its
// joint length. Each piece keeps its own part of the segments: the first the start tail, the
// last the end tail, the straight part the rest, so its segments add up to its length.
void AddLine(CProcDataRecord line, std::int32_t tail1, std::int32_t tail2, std::int32_t d,
             const CCalcMethodWallBlock& calc, CProcDataArray& lines) {
  line.TotalLength = TotalOf(line);
  // A wall multiple of 0 or a bar without length produces no line at all.
  if (line.SumPiece <= 0 || line.TotalLength <= 0) return;
  const bool horizontal = line.TypeCode == 1001 && line.TotalLength >= calc[0];
  const bool vertical = line.TypeCode == 1002 && line.TotalLength >= calc[2];
  std::int32_t pieces[kSplitMaxPieces + 1];
  // The split is tried only for runs that reach their joint length. If it fails or yields no
  // pieces, the line is passed on uncut below. The last slot of the array holds the number of
  // pieces.
  if ((horizontal || vertical) &&
      SplitRunIntoStockLengths(OfferedStock(), 0, SaturatingMul(40, d), line.TotalLength, 0, 0,
                               0, pieces) &&
      pieces[kSplitMaxPieces] > 0) {
    const int n = pieces[kSplitMaxPieces];
    for (int i = 0; i < n; ++i) {
      CProcDataRecord piece = line;
      std::fill(std::begin(piece.PartLength), std::end(piece.PartLength), 0);
      // With a single piece both conditions hold, and it carries both tails.
      const std::int32_t start = i == 0 ? tail1 : 0, end = i == n - 1 ? tail2 : 0;
      int k = 0;
      // The tails are taken out of the piece's length: a first piece of 5000 with a start tail of
      // 300 gets the parts 4700 and 300. The straight part is held at 0 if the tails are longer
      // than the piece.
      piece.PartLength[k++] = std::max(pieces[i] - start - end, 0);
      if (start) piece.PartLength[k++] = start;
      if (end) piece.PartLength[k++] = end;
      piece.TotalLength = TotalOf(piece);
      MergeFabLine(piece, lines);
    }
    return;
  }
  MergeFabLine(line, lines);
}

}  // namespace

const std::vector<std::string>& WallDowelNames() {
  // Built once on the first call, so the returned reference stays valid for later callers.
  static const std::vector<std::string> kNames{kWallDowelName,
                                               std::string(kWallDowelName) + kWallTopSuffix};
  return kNames;
}

void GenerateWallFabLines(const CWallInput& wall, const CWallSectionInput& section,
                          const CWallBarTables& t, const CWallBarList& bars,
                          const CMasterStore& masters, const CMethodWallBlock& method,
                          const CCalcMethodWallBlock& calc, CProcDataArray* lines) {
  if (!lines) return;
  lines->clear();
  CProcDataRecord base;
  base.FloorIndex = wall.Floor;
  base.Group = wall.Group;
  base.Mark = wall.Mark;
  base.Multiple = wall.Multiple;
  base.SubMultiple = 1;
  base.PartCode = kWallPartCode;

  auto start = [&](std::int32_t rcdNo, std::int32_t d, std::int32_t count) {
    CProcDataRecord line = base;
    line.RcdNo = rcdNo;
    line.MatrialCode = masters.GetMatrialCodeForSize(d, 0);
    line.SizeCode = masters.GetSizeCode(d);
    line.Piece = count;
    // Piece counts one wall and SumPiece all its repetitions: 12 bars with a multiple of 3 give
    // 36.
    line.SumPiece = SaturatingMul(count, wall.Multiple);
    return line;
  };

  std::int32_t rcdNo = 0;
  for (const CWallBarRecord& r : bars) {
    const CLineShape shape = ShapeOf(r);
    // The number advances even for a skipped set, so it always equals the set's index in the list.
    // Pieces cut from one set share its number.
    const std::int32_t number = rcdNo++;
    if (!shape.name) continue;
    CProcDataRecord line = start(number, r.Size, r.Count);
    // Replaces the grade derived from the diameter, because an end-zone set may carry the grade of
    // its end detail.
    line.MatrialCode = r.MatrialCode;
    line.PartName = shape.name;
    if (shape.top) line.PartName += kWallTopSuffix;
    line.TypeCode = shape.type;
    const std::int32_t length = WallSegmentLength(r.Seg[0], r.Seg[1], r.Seg[2], r.Seg[3]);
    int k = 0;
    line.PartLength[k++] = length;
    std::int32_t tail1 = 0, tail2 = 0;
    if (r.Kind == 5) {
      if (r.PieceKind == 2) {
        const std::int32_t limit = method[kWallDiaForceLimitLength];
        // Absorbs the rounding of a diagonal's length: with a limit of 1000, lengths of 999 to
        // 1001 are written as 1000.
        if (std::llabs(static_cast<long long>(length) - limit) < 2) line.PartLength[0] = limit;
      }
    } else {
      tail1 = r.TailLength[0], tail2 = r.TailLength[1];
      if (tail1) line.PartLength[k++] = tail1;
      if (tail2) line.PartLength[k++] = tail2;
    }
    // A dowel reaching down into the member below is booked on the floor below.
    const bool dowelKind = r.Kind == 1 || r.Kind == 2 || r.Kind == 11 || r.Kind == 12 ||
                           r.Kind == 6 || r.Kind == 7;
    // One end at or below y = 0 is enough. A dowel from y = -400 to 600 on floor 3 is booked on
    // floor 2, while floor 0 stays 0. Horizontal dowels are excluded by kind.
    if (dowelKind && r.PieceKind == kDowel && (r.Seg[1] <= 0 || r.Seg[3] <= 0))
      line.FloorIndex = std::max(line.FloorIndex - 1, 0);
    AddLine(line, tail1, tail2, r.Size, calc, *lines);
  }

  // Covers across the wall for width stops and caps.
  const std::int32_t covers = section.Type == 0
                                  ? SaturatingAdd(method[kWallInnerSpace], method[kWallOuterSpace])
                                  : SaturatingAdd(method[kWallBaseInnerSpace],
                                                  method[kWallBaseOuterSpace]);
  // What remains between the covers: a thickness of 200 with covers of 30 and 30 gives 140.
  const std::int32_t across = SaturatingAdd(section.Thickness, -covers);
  const CMethodAllBlock& all = masters.m_MethodAll;

  // Unlike the bar sets, these lines use up a number only when they are written, and they are
  // never cut into stock lengths.
  auto write = [&](CProcDataRecord line) {
    line.TotalLength = TotalOf(line);
    if (line.SumPiece <= 0 || line.TotalLength <= 0) return;
    MergeFabLine(line, *lines);
    ++rcdNo;
  };

  if (t.WidthStopCount > 0) {
    const std::int32_t d = section.RSize;
    CProcDataRecord line = start(rcdNo, d, t.WidthStopCount);
    line.PartName = "巾止め";
    line.TypeCode = 3083;
    // Without room between the covers all parts stay 0, and write drops the line.
    if (across > 0) {
      // The hook lengths are multiples of d, taken from one settings group up to 16 mm and from
      // another above.
      const int hook = d <= 16 ? kMethodAllRem1600 : kMethodAllRem1900;
      line.PartLength[0] = across;
      line.PartLength[1] = SaturatingMul(d, all[hook + 1]);
      line.PartLength[2] = SaturatingMul(d, all[hook + 2]);
    }
    write(line);
  }

  if (t.CapCount > 0) {
    // Up to four diameters in order of appearance; caps of a fifth are left out.
    std::int32_t sizes[4] = {}, counts[4] = {};
    int classes = 0;
    for (int k = 0; k < std::clamp<int>(t.CapCount, 0, CWallBarTables::kBars); ++k) {
      const std::int32_t d = t.Caps[k].Size;
      int c = 0;
      while (c < classes && sizes[c] != d) ++c;
      if (c == classes) {
        // Only this cap is passed over; later caps of the four diameters already found are still
        // counted.
        if (classes == 4) continue;
        sizes[classes++] = d;
      }
      // Caps of 13, 10 and 13 give the sizes {13, 10} with the counts {2, 1}, and so two lines.
      ++counts[c];
    }
    for (int c = 0; c < classes; ++c) {
      CProcDataRecord line = start(rcdNo, sizes[c], counts[c]);
      line.PartName = "かぶせ";
      line.TypeCode = 3021;
      if (across > 0) {
        line.PartLength[0] = across;
        // Both legs take the embedment length of the section, whatever the diameter.
        line.PartLength[1] = section.RestFLength;
        line.PartLength[2] = section.RestFLength;
      }
      write(line);
    }
  }
}
