// The bar tables of a column run (faces, stagger codes, links between parts), the small
// operations and the emitter of main-bar lines that merges equal lines.
#include "members/column/columnrunengine.h"

#include <algorithm>
#include <utility>

#include "common/db/memberkinds.h"

namespace {

// Faces of the bars of one part, in bar order; false when more than `limit` bars.
bool FaceList(const CColumnBarSection& s, const CMainBarGroup& g, int k, int limit, std::vector<int>& faces) {
  faces.clear();
  int counts[4] = {0, 0, 0, 0};
  if (s.Circular == 0) {
    // Faces 0 and 2 keep their full counts and faces 1 and 3 give up k bars, the corners they
    // share. With k = 2, counts of 5, 4, 5 and 4 give 5 + 2 + 5 + 2 = 14 bars.
    counts[0] = g.CountX;
    counts[1] = g.CountYY - k;
    counts[2] = g.CountXX;
    counts[3] = g.CountY - k;
  } else {
    // A circular section reads CountX alone and ignores k. 16 bars give q = 8, m = 3 and faces of
    // 5, 3, 5, 3; an odd count puts its extra bar on face 3, so 9 bars give 3, 1, 3, 2.
    const int n = g.CountX;
    const int q = n >= 0 ? n / 2 : -((-n + 1) / 2);  // floor(n x 0.5)
    const int m = q > 2 ? (q - 2) / 2 : 0;
    counts[0] = q - m;
    counts[1] = m;
    counts[2] = q - m;
    counts[3] = m + (n - 2 * q);
  }
  // A negative count, as when k exceeds a face's bars, adds no bar. The limit is tested before the
  // list is filled, so a refused part leaves `faces` empty.
  int total = 0;
  for (int c : counts) total += std::max(c, 0);
  if (total > limit) return false;
  for (int face = 0; face < 4; ++face)
    for (int i = 0; i < counts[face]; ++i) faces.push_back(face);
  return true;
}

// Bar numbers of each face of a table.
void BarsByFace(const CColumnBarTable& t, std::vector<int> (&out)[4]) {
  for (auto& v : out) v.clear();
  for (int i = 0; i < t.Count; ++i)
    if (t.Face[i] >= 0 && t.Face[i] < 4) out[t.Face[i]].push_back(i);
}

// Links the bars of `below` with those of `above`, face by face.
void LinkParts(CColumnBarTable& below, CColumnBarTable& above, bool nextFloor) {
  std::vector<int> lo[4], hi[4];
  BarsByFace(below, lo);
  BarsByFace(above, hi);
  for (int face = 0; face < 4; ++face) {
    const int n = static_cast<int>(lo[face].size());
    const int m = static_cast<int>(hi[face].size());
    for (int i = 0; i < n; ++i) {
      const int b = lo[face][static_cast<std::size_t>(i)];
      int to = -1;
      // Nothing above can take these bars. Only a step to the next floor marks the face as ended
      // (2); between the two halves of one floor the bar just ends (0).
      if (m == 0) {
        below.Up[b] = -1;
        below.Cont[b] = static_cast<std::int16_t>(nextFloor ? 2 : 0);
        continue;
      }
      if (face == 0 || face == 2) {
        // The corner bars keep to the corners; the bars between follow in order.
        if (i == 0) {
          to = 0;
        } else if (i == n - 1) {
          // With 5 bars below and 4 above, bars 0, 1 and 2 go to 0, 1 and 2, bar 4 goes to 3, and
          // bar 3 ends. A single bar above is already taken by bar 0, so the last bar gets none.
          to = m >= 2 ? m - 1 : -1;
        } else if (i < m - 1) {
          to = i;
        }
      } else if (i < m) {
        to = i;
      }
      if (to >= 0) {
        below.Up[b] = static_cast<std::int16_t>(hi[face][static_cast<std::size_t>(to)]);
        below.Cont[b] = 1;
      } else {
        below.Up[b] = -1;
        below.Cont[b] = 0;
      }
    }
  }
  // Down is rebuilt as the inverse of Up. Clearing it first leaves -1 on the bars that start in
  // the upper part.
  for (int j = 0; j < above.Count; ++j) above.Down[j] = -1;
  for (int i = 0; i < below.Count; ++i)
    if (below.Cont[i] == 1 && below.Up[i] >= 0 && below.Up[i] < above.Count) above.Down[below.Up[i]] = static_cast<std::int16_t>(i);
}

}  // namespace

// The dirty range starts out covering all tables, so this first reset puts the -1 markers
// everywhere; a zero would read as bar 0 or face 0.
CColumnRunEngine::CColumnRunEngine() : m_Tables(2 * kTableSlots) { ResetBarTables(); }

void CColumnRunEngine::ApplySettings(const CColumnExtSettings& ext) {
  Ext = ext;
  HairpinMode = Ext.HoopShape;
  FixedHookFactor[0] = Ext.SpecialHook180;
  FixedHookFactor[1] = Ext.SpecialHook135;
  FixedHookFactor[2] = Ext.SpecialHook90;
  // These two come from Settings, not from `ext`, so Settings.Chain must be filled before this
  // call.
  TaperLimitIndex = Settings.Chain.ForceTypeLimitIndex;
  SpiralEndFactor = Settings.Chain.SpiralEnd;
  // The floor flags have to be set after this call, or the passes find no floor to work on.
  FloorFlag.fill(0);
}

void CColumnRunEngine::ResetBarTables() {
  // Tables not handed out for writing since the last reset are still clear.
  const std::size_t to = std::min(m_DirtyTo, m_Tables.size());
  for (std::size_t i = m_DirtyFrom; i < to; ++i) {
    CColumnBarTable& t = m_Tables[i];
    t.Count = 0;
    std::fill(std::begin(t.Up), std::end(t.Up), -1);
    std::fill(std::begin(t.Down), std::end(t.Down), -1);
    std::fill(std::begin(t.Cont), std::end(t.Cont), -1);
    std::fill(std::begin(t.Stagger), std::end(t.Stagger), -1);
    std::fill(std::begin(t.Face), std::end(t.Face), -1);
    std::fill(std::begin(t.Size), std::end(t.Size), 0);
    std::fill(std::begin(t.JointHeight), std::end(t.JointHeight), -1);
  }
  // An empty range, start past the end: the min and max in the writable Table() then shrink it to
  // exactly the span handed out next.
  m_DirtyFrom = m_Tables.size();
  m_DirtyTo = 0;
}

bool CColumnRunEngine::AssignBarFaces(const CColumnRunInput& input, int pass) {
  if (pass < 0 || pass > 2) return false;
  // Only pass 0 takes the two shared corner bars off faces 1 and 3; the other passes count every
  // bar of each face.
  const int k = pass == 0 ? 2 : 0;
  bool ok = true;
  std::vector<int> faces;
  faces.reserve(CColumnBarTable::kMaxBars);
  // Unflagged floors are skipped here, while LinkBarsUpward stops at the first one. Only the first
  // Count entries of a table are written, so ResetBarTables belongs before each pass to clear what
  // an earlier one left.
  for (int f = std::max(input.HeadFloor - 1, 0); f < kFloorSlots; ++f) {
    if (FloorFlag[static_cast<std::size_t>(f)] == 0) continue;
    for (int h = 0; h < 2; ++h) {
      const CColumnBarSection& s = Sections[static_cast<std::size_t>(2 * f + h)];
      const CMainBarGroup& g = s.Main[pass];
      CColumnBarTable& t = Table(f, h);
      // A part with more bars than its table holds cannot be calculated: it stays empty and the
      // pass fails rather than losing bars unseen.
      if (!FaceList(s, g, k, CColumnBarTable::kMaxBars, faces)) {
        t.Count = 0;
        ok = false;
        continue;
      }
      const int n = static_cast<int>(faces.size());
      t.Count = static_cast<std::int16_t>(n);
      for (int i = 0; i < n; ++i) {
        t.Face[i] = static_cast<std::int16_t>(faces[static_cast<std::size_t>(i)]);
        t.Size[i] = g.Size;
        // Codes alternate 1, 0, 1, 0 so that neighbouring bars are not jointed at one height. The
        // last bar takes 2 where it would repeat the 1 of bar 0: five bars give 1, 0, 1, 0, 2 and
        // four give 1, 0, 1, 0.
        if (i == 0) {
          t.Stagger[i] = 1;
        } else if (i < n - 1) {
          t.Stagger[i] = static_cast<std::int16_t>(t.Stagger[i - 1] == 0 ? 1 : 0);
        } else {
          t.Stagger[i] = static_cast<std::int16_t>(t.Stagger[i - 1] == 0 ? 2 : 0);
        }
      }
    }
  }
  return ok;
}

bool CColumnRunEngine::LinkBarsUpward(const CColumnRunInput& input, int pass) {
  if (pass < 0 || pass > 2) return false;
  if (input.HeadFloor < 1) return true;
  // Needs the faces AssignBarFaces has laid out. Above the last flagged floor the next table is
  // empty after a reset, so the bars there get Cont 2; for slot 49 that is the spare slot 50.
  for (int f = input.HeadFloor - 1; f < kFloorSlots && FloorFlag[static_cast<std::size_t>(f)] != 0; ++f) {
    LinkParts(Table(f, 0), Table(f, 1), false);
    LinkParts(Table(f, 1), Table(f + 1, 0), true);
  }
  return true;
}

int CColumnRunEngine::AnchorLength(int d) const {
  return Clamp32(std::max(static_cast<std::int64_t>(d) * Settings.Chain.AnchorLengthD,
                          static_cast<std::int64_t>(Settings.Chain.AnchorLengthM)));
}

int CColumnRunEngine::JointBaseHeight(int f) const {
  if (f < 0 || f >= kFloorSlots) return -1;
  // The floor slot is only checked for its range; the height itself is the same for every floor.
  return Ext.JointMethod == 1 ? Ext.JointLowerLimit : Settings.Chain.UnderJointLength;
}

int CColumnRunEngine::RoundUp(int v, int step) {
  if (v <= 0 || step <= 0) return 0;
  if (v % step == 0) return v;
  // 1230 with a step of 100 gives (12 + 1) x 100 = 1300, while 1200 has already returned
  // unchanged. The 64-bit product keeps a value near the 32-bit limit from overflowing before it
  // is clamped.
  return Clamp32((static_cast<std::int64_t>(v) / step + 1) * step);
}

bool CColumnRunEngine::ContainsIndex(const std::int16_t (&list)[CColumnBarTable::kMaxBars], int v) {
  // All 200 entries are searched, not just the bars in use, so looking for -1 also matches unset
  // entries.
  return std::find(std::begin(list), std::end(list), v) != std::end(list);
}

int CColumnRunEngine::AddMainBarLine(CColumnBarLine line, int materialCode) {
  // The 0 returned here is also the index of a real first line, so it does not tell a caller that
  // nothing was added.
  if (ResultLines == nullptr) return 0;
  CProcDataRecord r =
      ToProcDataRecord(line, line.MemberText == "ネジ" ? kColumnThreadedKind : kColumnKind,
                       materialCode);
  CProcDataArray& out = *ResultLines;
  // Searches the whole result array from the front, and the first line equal in every compared
  // field takes the counts. A line of 4 pieces that meets an equal one of 8 becomes 12, and the
  // array does not grow.
  for (std::size_t i = 0; i < out.size(); ++i) {
    CProcDataRecord& e = out[i];
    if (e.SizeCode != r.SizeCode || e.MatrialCode != r.MatrialCode || e.MatrialTypeIndex != r.MatrialTypeIndex ||
        e.TotalLength != r.TotalLength || e.FloorIndex != r.FloorIndex || e.PartCode != r.PartCode ||
        e.TypeCode != r.TypeCode || !std::equal(std::begin(e.PartLength), std::end(e.PartLength), std::begin(r.PartLength)) ||
        e.PartName != r.PartName || e.Group != r.Group || e.Mark != r.Mark)
      continue;
    // The first line keeps its Multiple; the counts add up.
    e.Piece = Clamp32(static_cast<std::int64_t>(e.Piece) + r.Piece);
    e.SumPiece = Clamp32(static_cast<std::int64_t>(e.SumPiece) + r.SumPiece);
    e.CutCount = Clamp32(static_cast<std::int64_t>(e.CutCount) + r.CutCount);
    e.WeldCount = Clamp32(static_cast<std::int64_t>(e.WeldCount) + r.WeldCount);
    e.PressJointCount = Clamp32(static_cast<std::int64_t>(e.PressJointCount) + r.PressJointCount);
    return static_cast<int>(i);
  }
  out.push_back(std::move(r));
  return static_cast<int>(out.size() - 1);
}

// Slot 50 is refused here although Table() accepts it, so callers must handle null when they look
// above the top floor.
const CColumnBarTable* CColumnRunEngine::Part(int f, int h) const {
  if (f < 0 || f >= kFloorSlots || h < 0 || h > 1) return nullptr;
  return &Table(f, h);
}

// Goes through the writable Table(), which marks the part for clearing at the next reset.
CColumnBarTable* CColumnRunEngine::Part(int f, int h) {
  if (f < 0 || f >= kFloorSlots || h < 0 || h > 1) return nullptr;
  return &Table(f, h);
}
