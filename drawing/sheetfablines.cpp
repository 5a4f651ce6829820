/*
 * Turns a calculated girder group into fabrication lines of cut lengths, bend parts and piece
 * counts. Linked bar segments are walked first, chain by chain, and cut into pieces at their joint
 * points; a second stage makes stirrup and tie lines from each span's zone table and is skipped
 * when CalcScope is 1. Both stages copy one template record, fill it in and hand it to Emit, which
 * looks up the size code and passes it on to AddFabLine. The chain walk also keeps the bend state
 * of the current piece in m_sigma, which goes back to -1 after each line it emits.
 */
#include "drawing/sheetfablines.h"

#include <algorithm>
#include <cmath>

#include "common/db/memberkinds.h"
#include "common/rebar/rounding.h"

namespace {

// The member kind of a span's girder kind; a kind outside the girder kinds books as 基礎梁.
int PartCodeOfKind(int girderKind) {
  return ::GirderKind(girderKind >= 0 && girderKind < kGirderKinds ? girderKind : 0);
}

// Whether a line's member kind is a foundation girder's (基礎梁, 基礎小梁).
bool FoundationPartCode(int partCode) {
  return partCode == ::GirderKind(0) || partCode == ::GirderKind(1);
}

int TruncClamped(double v) { return ClampToInt(v); }

double Length(const CPoint3& p) { return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z); }

CPoint3 Minus(const CPoint3& a, const CPoint3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
CPoint3 Plus(const CPoint3& a, const CPoint3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

class CGenerator {
 public:
  // The engine, settings, masters and output array are held by reference, so they must outlive the
  // generator. With no engine input, floor and multiple stay 0.
  CGenerator(CGirderCalcEngine& engine, const std::string& group, const CSheetFabSettings& s,
             const CMasterStore& masters, CProcDataArray& lines)
      : m_engine(engine), m_settings(s), m_masters(masters), m_lines(lines) {
    m_template.Clear();
    m_template.PartCode = PartCodeOfKind(0);
    m_template.SubMultiple = 1;
    m_template.Group = group;
    const CGirderCalcInput* input = engine.GetInput();
    if (input) {
      m_floor = input->Floor;
      m_multiple = input->Multiple;
    }
  }

  void Run() {
    Chains();
    if (m_settings.CalcScope == 1) return;
    Stirrups();
    InnerTies();
    WidthTies(false);
    WidthTies(true);
  }

 private:
  // Returns -1 for a missing or out-of-range span, which PartCodeOfKind then books as kind 0.
  int SpanGirderKind(int span) {
    const CSpanWork* work = m_engine.GetSpanWork(span);
    return work && span >= 0 && span < m_engine.GetSpanCount() ? (*work)[13] : -1;
  }
  std::string SpanMark(int span) const {
    const CGirderCalcInput* input = m_engine.GetInput();
    if (!input || span < 0 || span >= CGirderCalcInput::kSpanSlots) return {};
    return input->Spans[static_cast<size_t>(span)].GirderMark;
  }
  void Emit(CProcDataRecord& line, int d) {
    line.SizeCode = m_masters.GetSizeCode(d);
    AddFabLine(line, m_lines);
  }

  void Chains();
  void WalkChain(int head, int n);
  void Stirrups();
  void InnerTies();
  void WidthTies(bool hangers);
  template <class Fn>
  void ForEachZone(const char* partName, Fn bar);

  CGirderCalcEngine& m_engine;
  const CSheetFabSettings& m_settings;
  const CMasterStore& m_masters;
  CProcDataArray& m_lines;
  CProcDataRecord m_template;
  int m_floor = 0;
  int m_multiple = 0;
  int m_sigma = -1;  // piece state: -1 nothing yet, 0 straight, 1 one leg, 2 two legs, 3 leg at end
};

// Takes one unhandled head at a time until no marked segment is left. WalkChain clears no marks
// and may return early for a kind outside the scope, so the head's mark has to be cleared here for
// the search to move on. Identical chains become one walk with a piece count of n.
void CGenerator::Chains() {
  m_sigma = -1;
  m_engine.MarkAllSegments();
  for (int h = m_engine.FindFirstUsedItem(); h >= 0; h = m_engine.FindFirstUsedItem()) {
    const int n = m_engine.CountSameChains(h);
    m_engine.ClearSegmentMark(h);
    WalkChain(h, n);
  }
}

void CGenerator::WalkChain(int h, int n) {
  const CBarSegment* head = m_engine.GetSegment(h);
  if (!head) return;
  const int kind = head->m_nKind;
  static const char* const kRoles[] = {"上筋", "上中吊筋", "上中吊筋", "下中吊筋",
                                       "下中吊筋", "下筋", "腹筋"};
  if (kind >= 0 && kind <= 5 && m_settings.CalcScope == 2) return;
  if (kind == 6 && m_settings.CalcScope == 1) return;

  CProcDataRecord line = m_template;
  if (kind >= 0 && kind <= 6) line.PartName = kRoles[kind];
  line.PartCode = PartCodeOfKind(SpanGirderKind(head->m_nSpan));
  line.FloorIndex = m_floor;
  const int d = head->m_nDiameter;
  line.MatrialCode = m_masters.GetMatrialCodeForSizeD(d);
  line.Piece = n;
  line.MatrialTypeIndex = 0;
  line.Multiple = m_multiple;
  line.SumPiece = SaturatingMul(m_multiple, n);
  line.TypeCode = 1001;
  // Lower bars (kinds 3 to 5) in foundation girders use their own bend codes: 2001 becomes 2003,
  // 2002 becomes 2004 and 3001 becomes 3002.
  const bool lowerFoundation = FoundationPartCode(line.PartCode) && kind >= 3 && kind <= 5;
  bool weld = false;     // F: a pressure weld met
  bool openEnd = false;  // A: an open end met
  std::int64_t run = 0;  // R
  auto clearParts = [&line] { std::fill(line.PartLength, line.PartLength + 8, 0); };
  // Derives the body length from the total when a joint ends the piece: the whole total for a
  // straight one, the total less the leg for a one-leg one. Other states leave part 0 alone.
  auto setFirst = [&] {
    if (m_sigma == 0) {
      line.PartLength[0] = line.TotalLength;
      line.TypeCode = 1001;
    } else if (m_sigma == 1) {
      line.PartLength[0] = line.TotalLength - line.PartLength[1];
    }
  };

  int s = h;
  // The step limit keeps a circular link from looping forever.
  for (int steps = 0; steps <= CGirderCalcEngine::kMaxSegments; ++steps) {
    const CBarSegment* seg = m_engine.GetSegment(s);
    if (!seg) break;
    // Refreshed per segment, so a piece running over several spans carries the mark of the span
    // where it ends.
    line.Mark = SpanMark(seg->m_nSpan);
    // Vertical means equal x and different y; z is not looked at, and a zero-length segment counts
    // as not vertical.
    const bool vertical = seg->m_Start.x == seg->m_End.x && seg->m_Start.y != seg->m_End.y;
    // The first vertical segment makes a one-leg piece and the second a two-leg piece. Horizontal
    // segments after a leg leave the state as it is.
    if (vertical) {
      if (m_sigma == -1 || m_sigma == 0) {
        line.TypeCode = 2001;
        m_sigma = 1;
      } else if (m_sigma == 1) {
        line.TypeCode = 3001;
        m_sigma = 2;
      }
    } else if (m_sigma == -1 || m_sigma == 0) {
      line.TypeCode = 1001;
      m_sigma = 0;
    }
    if (lowerFoundation) {
      if (line.TypeCode == 2001) line.TypeCode = 2003;
      if (line.TypeCode == 3001) line.TypeCode = 3002;
    }
    const int ell = TruncClamped(Distance3D(seg->m_Start, seg->m_End));
    if (vertical) {
      if (m_sigma == 1) line.PartLength[1] = ell;
      if (m_sigma == 2) line.PartLength[2] = ell;
    }

    // Open ends: a piece ending in a panel zone (outside zones 0..2) without a link.
    const bool panel = seg->m_nPosition < 0 || seg->m_nPosition > 2;
    // Once an open end is found it stays set until a joint emits the piece, so a later closed
    // segment cannot zero the weld count again. EndAnchorMode 0 and kind 6 never set it.
    if (!openEnd) {
      if (m_settings.EndAnchorMode == 0 || seg->m_nKind == 6) {
        line.WeldCount = 0;
      } else if ((seg->m_nPrev < 0 || seg->m_nNext < 0) && panel) {
        openEnd = true;
        if (line.TypeCode == 1001) line.WeldCount = SaturatingAdd(line.WeldCount, line.SumPiece);
      } else {
        line.WeldCount = 0;
      }
    } else if (seg->m_nNext < 0 && panel && line.TypeCode == 1001) {
      line.WeldCount = SaturatingAdd(line.WeldCount, line.SumPiece);
    }

    if (!seg->m_bHasMarks) {
      run += ell;
    } else {
      // At most the four joint points a piece holds.
      const int count = std::min(seg->m_nMarkCount, 4);
      int sum = 0;  // S
      CPoint3 q{};
      for (int k = 0; k < count; ++k) {
        const CPoint3& p = seg->m_Marks[k];
        // Marks are offsets from the segment start. Even ones are measured from that start, odd
        // ones from the mark before.
        const int dk = k % 2 == 0 ? TruncClamped(Length(p)) : TruncClamped(Length(Minus(p, seg->m_Marks[k - 1])));
        // Tag 0 takes marks in pairs: the even one ends a piece, the odd one is where the next
        // piece begins, so the two may overlap. With a run of 4000 and marks at 3000 and 2500 on a
        // 6000 segment, a length of 7000 goes to the grid rounding and 3500 carries on into the
        // next segment.
        if (seg->m_nMarkTag == 0) {
          if (k % 2 == 0) {
            run += dk;
            line.TotalLength = SnapTo250Grid(ClampToInt32(run));
            setFirst();
            line.PressJointCount = 0;
            Emit(line, d);
            openEnd = false;
            line.WeldCount = 0;
            clearParts();
            m_sigma = -1;
          } else {
            q = Plus(seg->m_Start, p);
          }
          if (count == 2) {
            run = k == 0 ? 0 : TruncClamped(Distance3D(seg->m_End, q));
          } else if (k == 0 || k == 2) {
            run = 0;
          } else if (k == 1) {
            const int back = TruncClamped(Distance3D(seg->m_Start, q));
            // The run goes negative on purpose, because the next even mark is measured from the
            // segment start. With marks 1000, 750, 5000 and 4750 on a 6000 segment, run becomes
            // -750, the middle piece is -750 + 5000 = 4250, and 1250 is left after the last mark.
            run = q.x < seg->m_Start.x ? run + back : run - back;
          } else {
            run = TruncClamped(Distance3D(seg->m_End, q));
          }
        } else {
          // Other tags join end to end without overlap. With a run of 1000 and marks at 3000 and
          // 7000 on a 9000 segment, both pieces are 4000 long and 9000 - 7000 = 2000 is carried
          // on.
          sum += dk;
          line.TotalLength = SnapTo250Grid(ClampToInt32(run + dk));
          setFirst();
          // The joint is counted on the piece before it; the last piece of the chain gets 0, so no
          // joint is counted twice.
          line.PressJointCount = line.SumPiece;
          // Stays set for the rest of the chain and gives the final piece its cut count.
          if (seg->m_nMarkTag == 1) weld = true;
          line.CutCount = 0;
          Emit(line, d);
          line.WeldCount = 0;
          clearParts();
          openEnd = false;
          m_sigma = -1;
          if (count == 1)
            run = ell - dk;
          else
            run = k == count - 1 ? ell - sum : 0;
        }
      }
    }

    // The tail ends the chain; so does a missing next link (the piece so far is the last one).
    const int next = m_engine.GetNextIndex(s);
    if (m_engine.IsChainTail(s) || next < 0 || !m_engine.GetSegment(next)) {
      // A vertical last segment still in state 1 is itself the single leg, since an earlier leg
      // would have made the state 2. This separates a leg at the end (2002) from one at the start
      // (2001).
      if (vertical && m_sigma == 1) m_sigma = 3;
      // Nothing is left over, as when an end-to-end joint falls exactly on the segment end.
      if (run == 0) return;
      const bool web = kind == 6;
      const int mode = web ? m_settings.WebBarEndMode : m_settings.MainBarEndMode;
      const int step = web ? m_settings.WebBarEndRounding : m_settings.MainBarEndRounding;
      int total = ClampToInt32(run);
      // Mode 0 keeps the exact length. Rounding comes before the split below, so the body absorbs
      // the difference and the legs keep their measured lengths.
      if (mode != 0) total = RoundUpToStep(total, step);
      line.TotalLength = total;
      switch (m_sigma) {
        case 0: line.PartLength[0] = total; break;
        case 1: line.PartLength[0] = total - line.PartLength[1]; break;
        // For example, a total of 7500 with legs of 500 and 400 leaves a body of 6600.
        case 2: line.PartLength[0] = total - line.PartLength[2] - line.PartLength[1]; break;
        case 3:
          line.PartLength[0] = total - line.PartLength[1];
          line.TypeCode = 2002;
          break;
        default: break;
      }
      // Mapped again here because 2002 is assigned only in the switch just above.
      if (lowerFoundation) {
        if (line.TypeCode == 2001) line.TypeCode = 2003;
        else if (line.TypeCode == 2002) line.TypeCode = 2004;
        else if (line.TypeCode == 3001) line.TypeCode = 3002;
      }
      if (line.TypeCode == 3001 || line.TypeCode == 3002)
        line.PartLength[0] = total - line.PartLength[2] - line.PartLength[1];
      // Sets the count afresh instead of adding to what the walk gathered; a bent last piece gets
      // 0.
      if (openEnd) line.WeldCount = line.TypeCode == 1001 ? line.SumPiece : 0;
      line.PressJointCount = 0;
      line.CutCount = weld ? line.SumPiece : 0;
      Emit(line, d);
      line.WeldCount = 0;
      clearParts();
      m_sigma = -1;
      return;
    }
    s = next;
  }
}

// Calls bar with a fresh line for each usable zone, so nothing carries over between zones. Zones
// whose part index is outside 0 to 2 are skipped. Zone 0 passes the first width and height, later
// zones the second; emitting is left to bar.
template <class Fn>
void CGenerator::ForEachZone(const char* partName, Fn bar) {
  for (int s = 0; s < m_engine.GetSpanCount(); ++s) {
    const CSpanWork* work = m_engine.GetSpanWork(s);
    const CSpanSection* section = m_engine.GetSpanSection(s);
    if (!work || !section) continue;
    const int zones = std::clamp((*work)[8], 0, 3);
    for (int z = 0; z < zones; ++z) {
      const std::int32_t* zb = work->Zone(z);
      const int p = zb[kZPart];
      if (p < 0 || p > 2) continue;
      CProcDataRecord line = m_template;
      line.PartName = partName;
      line.FloorIndex = m_floor;
      line.MatrialTypeIndex = 0;
      line.Multiple = m_multiple;
      line.Mark = SpanMark(s);
      line.PartCode = PartCodeOfKind((*work)[13]);
      line.TypeCode = 1001;
      const int w = z == 0 ? zb[kZWidth1] : zb[kZWidth2];
      const int h = z == 0 ? zb[kZHeight1] : zb[kZHeight2];
      bar(*section, section->Parts[p], zb, w, h, line);
    }
  }
}

// One zone line: nothing for no pieces, and nothing for a total of 0.
void SetPieces(CProcDataRecord& line, int piece, int multiple) {
  line.Piece = piece;
  line.SumPiece = SaturatingMul(piece, multiple);
}

void CGenerator::Stirrups() {
  ForEachZone("スタラップ", [this](const CSpanSection& section, const CSpanSectionPart& part,
                                   const std::int32_t* zb, int w, int h, CProcDataRecord& line) {
    const int d = part.StirrupSize;
    line.MatrialCode = m_masters.GetMatrialCodeForSizeD(d);
    SetPieces(line, zb[kZStirrups], line.Multiple);
    if (line.SumPiece <= 0) return;
    auto emit = [&](int code, std::initializer_list<int> parts, int total) {
      // Works on a copy, so shapes that emit two lines start both from the same base without
      // leftover part lengths.
      CProcDataRecord l = line;
      l.TypeCode = code;
      int i = 0;
      for (int v : parts) l.PartLength[i++] = v;
      l.TotalLength = total;
      if (total != 0) Emit(l, d);
    };
    switch (section.StirrupShape) {
      // Two widths, two heights and two 6d hooks: w 400, h 700 and d 13 give 800 + 1400 + 156 =
      // 2356.
      case 0: emit(6001, {w, h, h, w, 6 * d, 6 * d}, 2 * w + 2 * h + 12 * d); break;
      case 1: emit(6001, {w, h, h, w, 8 * d, 6 * d}, 2 * w + 2 * h + 14 * d); break;
      case 2:
      case 3:
        // These shapes are made of two bars, a width bar with hooks and a three-sided one, each on
        // its own line with the same piece count. Shape 3 differs from shape 2 only in one shorter
        // hook on the width bar.
        if (section.StirrupShape == 2) {
          if (w + 16 * d > 0) emit(3001, {w, 8 * d, 8 * d}, w + 16 * d);
        } else if (w + 14 * d > 0) {
          emit(3081, {w, 8 * d, 6 * d}, w + 14 * d);
        }
        emit(5111, {h, w, h, 6 * d, 6 * d}, 2 * h + w + 12 * d);
        break;
      case 4:
      case 5:
        // Each set needs two L-shaped bars, so both counts double: 10 pieces with a multiple of 3
        // become 20 and 60.
        line.Piece = SaturatingMul(line.Piece, 2);
        line.SumPiece = SaturatingMul(line.SumPiece, 2);
        emit(4021, {w, h, 8 * d, section.StirrupShape == 4 ? 6 * d : 8 * d},
             w + h + (section.StirrupShape == 4 ? 14 : 16) * d);
        break;
      case 7: emit(5051, {w, h, h, w}, 2 * w + 2 * h); break;
      default: break;  // spiral, construction-joint shapes and unknown slots: no line
    }
  });
}

// The length is the zone's first height plus 8d and 6d hooks, in later zones too, so 700 with d 10
// gives 840. A zero size, pitch or count means no ties.
void CGenerator::InnerTies() {
  ForEachZone("中子", [this](const CSpanSection&, const CSpanSectionPart& part,
                             const std::int32_t* zb, int, int, CProcDataRecord& line) {
    const int d = part.TieSize;
    if (d == 0 || part.TiePitch == 0 || part.TieCount == 0) return;
    line.MatrialCode = m_masters.GetMatrialCodeForSizeD(d);
    SetPieces(line, zb[kZInnerTies], line.Multiple);
    if (line.SumPiece <= 0) return;
    line.TypeCode = 3084;
    line.PartLength[0] = zb[kZHeight1];
    line.PartLength[1] = 8 * d;
    line.PartLength[2] = 6 * d;
    line.TotalLength = zb[kZHeight1] + 14 * d;
    if (line.TotalLength != 0) Emit(line, d);
  });
}

// Serves both width ties and hanger supports, which share size, shape code and the belly-bar
// condition; they differ in piece count and hook lengths. Width ties use 8d and 6d, so width 400
// with d 10 gives 400 + 80 + 60 = 540.
void CGenerator::WidthTies(bool hangers) {
  const CMethodAllBlock& all = m_masters.m_MethodAll;
  ForEachZone(hangers ? "中吊受" : "巾止め",
              [&](const CSpanSection& section, const CSpanSectionPart& part,
                  const std::int32_t* zb, int, int, CProcDataRecord& line) {
    const int d = section.WidthTieSize;
    if (part.BellyCount == 0 || section.WidthTiePitch == 0 || d == 0) return;
    line.MatrialCode = m_masters.GetMatrialCodeForSizeD(d);
    const int piece = hangers ? SaturatingAdd(zb[kZHangersUpper], zb[kZHangersLower])
                              : zb[kZWidthTies];
    SetPieces(line, piece, line.Multiple);
    if (line.SumPiece <= 0) return;
    int a = 8, b = 6;
    if (hangers) {
      // Hanger hook factors come from the master table, split at diameter 19. The raise of 2 for
      // material codes from 2001 up applies only below that diameter.
      if (d < 19) {
        const int raise = line.MatrialCode >= 2001 ? 2 : 0;
        a = all[kMethodAllRem1600 + 2] + raise;  // "[Rem1602]"
        b = all[kMethodAllRem1600 + 1] + raise;  // "[Rem1601]"
      } else {
        a = all[kMethodAllRem1900 + 2];  // "[Rem1902]"
        b = all[kMethodAllRem1900 + 1];  // "[Rem1901]"
      }
    }
    line.TypeCode = 3081;
    line.PartLength[0] = zb[kZWidth1];
    line.PartLength[1] = a * d;
    line.PartLength[2] = b * d;
    line.TotalLength = line.PartLength[0] + line.PartLength[1] + line.PartLength[2];
    if (line.TotalLength != 0) Emit(line, d);
  });
}

}  // namespace

// The generator lives just for this call, which keeps its references valid. The function itself
// does not empty lines beforehand.
void GenerateSheetFabLines(CGirderCalcEngine& engine, const std::string& group,
                           const CSheetFabSettings& settings, const CMasterStore& masters,
                           CProcDataArray& lines) {
  CGenerator(engine, group, settings, masters, lines).Run();
}
