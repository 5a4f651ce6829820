// Segment store, chain primitives, comparisons and geometry of the girder engine, with the
// engine's construction and the processing values it reads.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/platform/text.h"
#include "members/beam/girdercalcengine.h"
#include "members/beam/girdertolerance.h"

namespace {
using girdercalc::kEps;
// Least step counts for walks along chains: the first for searches and length sums, the second for
// comparing two chains, the third for copying marks. WalkBound raises them when the store holds
// more segments.
constexpr int kChainWalkLimit = 1000;
constexpr int kCompareDepthLimit = 152;
constexpr int kCopyPairLimit = 252;
// The steps a walk along a chain may take: a chain without a cycle holds each segment of the
// store at most once, so a walk longer than the store's segments has met a cycle. The fixed
// limits stand for the least; a long girder's chains (31 spans and more hold over 152 pieces)
// are walked to their tails, so equal chains are found equal whatever the span count.
int WalkBound(int least, int segments) { return std::max(least, segments + 1); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// Processing values.

CGirderProcessValues::CGirderProcessValues() : CGirderProcessValues(CProcessFerro{}) {}

// Takes a copy of the process values, so the engine no longer depends on the source object.
// Columns are stored as read, and Deduct5 is applied by the getters when a value is asked for.
CGirderProcessValues::CGirderProcessValues(const CProcessFerro& from) {
  std::copy(std::begin(from.m_nMode), std::end(from.m_nMode), Mode.begin());
  // Categories 0..3 read their own column without the deduction.
  for (int c = 0; c < 4; ++c) {
    Main[c] = from.GetMainValue(c);
    for (int k = 0; k < 5; ++k) Item[k][c] = from.GetItemValue(c, k);
  }
  Deduct5 = from.m_bDeduct5;
}

int CGirderProcessValues::GetCategory(int code, int mode) const {
  return CProcessFerro::GetCategory(code, mode);
}

int CGirderProcessValues::GetMode(int index, int kind) const {
  return Mode[CProcessFerro::ModeEntry(index, kind)];
}

// The category is first mapped to a stored column and the deduction applied on top. This form
// indexes Main directly and so relies on the mapping giving a valid column; the strict form below
// answers 0 when there is none.
int CGirderProcessValues::GetMainValue(int category) const {
  const CProcessFerro::CValueSource source = CProcessFerro::MainSource(category);
  return source.Apply(Main[source.Column], Deduct5);
}

int CGirderProcessValues::GetMainValueStrict(int category) const {
  const CProcessFerro::CValueSource source = CProcessFerro::MainSourceStrict(category);
  return source.Column < 0 ? 0 : source.Apply(Main[source.Column], Deduct5);
}

// Item must lie in 0 to 4, the rows filled by the constructor; a category without a column for it
// gives 0.
int CGirderProcessValues::GetItemValue(int category, int item) const {
  const CProcessFerro::CValueSource source = CProcessFerro::ItemSource(category, item);
  return source.Column < 0 ? 0 : source.Apply(Item[item][source.Column], Deduct5);
}

// ---------------------------------------------------------------------------------------------
// Records.

int CBarSegment::AddMarkPoint(double x, double y, double z, int tag) {
  // A segment holds at most four points, all with the tag of the first; a point that breaks either
  // rule is refused with 0 and changes nothing.
  if (m_nMarkCount >= 4) return 0;
  if (m_nMarkCount > 0 && m_nMarkTag != tag) return 0;
  // A second point that coincides with the first counts as added but is not stored, so the count
  // stays 1. Later points are not compared.
  if (m_nMarkCount == 1 && std::fabs(m_Marks[0].x - x) < kEps && std::fabs(m_Marks[0].y - y) < kEps &&
      std::fabs(m_Marks[0].z - z) < kEps)
    return 1;
  m_Marks[m_nMarkCount++] = CPoint3{x, y, z};
  m_bHasMarks = 1;
  m_nMarkTag = tag;
  return 1;
}

// The coordinates are zeroed along with the count because SameMarkPoints compares all four places,
// used or not; leftovers would make equal segments differ.
void CBarSegment::ClearMarks() {
  m_bHasMarks = 0;
  m_nMarkTag = -1;
  m_nMarkCount = 0;
  for (auto& m : m_Marks) m = CPoint3{};
}

void CSpanWork::Clear() {
  std::memset(v, 0, sizeof(v));
  // Part 0 is a real part, so an unassigned zone needs -1 rather than the zero left by memset.
  for (int k = 0; k < 3; ++k) Zone(k)[kZPart] = -1;
}

std::string CSpanWork::ZoneText(int k) const {
  // The word lies in the integer record itself as code-page bytes, hence the cast; SetZoneText
  // must use the same width of 32.
  return rbtext::ReadCp932Slot(reinterpret_cast<const char*>(Zone(k) + kZText), 32);
}

void CSpanWork::SetZoneText(int k, const std::string& text) {
  // The word is kept as its 32-byte code-page slot, as the line builder reads it.
  rbtext::WriteCp932Slot(reinterpret_cast<char*>(Zone(k) + kZText), 32, text);
}

// An entry for the very floor wins wherever it stands in the list; otherwise the first entry with
// floor -1 serves. For floor 3, a list holding -1 and then 3 gives the second. Without a match,
// out is left as it was.
bool CGirderSectionList::FindGirderSection(const std::string& mark, int floor, CGirderSectionData& out) {
  const CGirderSectionData* any = nullptr;
  for (const auto& s : Sections) {
    if (s.Mark != mark) continue;
    if (s.Floor == floor) {
      out = s;
      return true;
    }
    if (s.Floor == -1 && !any) any = &s;
  }
  if (!any) return false;
  out = *any;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Engine construction.

CGirderCalcEngine::CGirderCalcEngine(const CGirderEngineSetup& setup, IGirderSectionSource* sections,
                                     const CGirderCalcTables* tables)
    : m_pSections(sections), m_pTables(tables) {
  using namespace GirderMethodPos;
  std::memset(m_GirderSettings, 0, sizeof(m_GirderSettings));
  std::memset(m_FoundationSettings, 0, sizeof(m_FoundationSettings));
  std::memset(m_AddParams, 0, sizeof(m_AddParams));
  std::memset(m_GeneralSettings, 0, sizeof(m_GeneralSettings));
  // Room for the full table is taken at once, so adding segments does not move the earlier ones
  // and pointers from GetSegment and NewSegment stay usable while a chain is being built.
  m_Segments.reserve(kMaxSegments);
  ResetCaches();

  const auto& g = setup.GirderMethod;
  // Lists the source positions in the order of the engine's own settings, which follow one another
  // from kGJUI0: the second entry, GJLI0, lands at kGJUI0 + 1. An entry moved here without its
  // constant would shift the meaning of the settings.
  const int gOrder[] = {GJUI0, GJLI0, GUAI0, GSU0, GGEUI0, GGELI0, GBLD0, GBLM0, GSALD0, GSALM0,
                        GLTI0, GCTTI0, GCTRD0, GSTTI0, GSTRD0, GSTL0, GSRL0, GUS0, GLS0, GSS0,
                        GOS0, GMJMTI0, GFTI0, GFUI0};
  m_GirderSettings[kGWeldSwitch] = 0;
  m_GirderSettings[kGWeldSize] = 32;
  for (int i = 0; i < 24; ++i) m_GirderSettings[kGJUI0 + i] = g[gOrder[i]];

  const auto& b = setup.FoundationMethod;
  // Same scheme for the foundation group, with 29 entries from kBJSNo1I0 on; the loop count has to
  // match the list.
  const int bOrder[] = {BJSNo1I0, BJSNo2I0, BSU0, BGUI0, BASI0, BUEIT10, BABI0, BUEIT20, BSUAD0,
                        BSUAM0, BSLAD0, BSLAM0, BST0, BLTI0, BCTTI0, BCTRLD0, BSTTI0, BSTRD0,
                        BSTLM0, BSRL0, BUS0, BLS0, BSS0, BOS0, BMJTI0, BFTI0, BFUI0, BBLD0, BBLM0};
  m_FoundationSettings[kBWeldSwitch] = 0;
  m_FoundationSettings[kBWeldSize] = 32;
  for (int i = 0; i < 29; ++i) m_FoundationSettings[kBJSNo1I0 + i] = b[bOrder[i]];

  for (int i = 0; i < 6; ++i) m_CalcMethod[i] = setup.CalcMethod[i];
  m_Options = setup.Options;
  // Must follow the copying above, which would otherwise overwrite these four values again.
  if (m_Options.TopMode == 1) {
    m_FoundationSettings[kBCTRLD0] = m_Options.TopFoundationCentre;
    m_FoundationSettings[kBSTRD0] = m_Options.TopFoundationEnd;
    m_GirderSettings[kGCTRD0] = m_Options.TopGirderCentre;
    m_GirderSettings[kGSTRD0] = m_Options.TopGirderEnd;
  }
}

CGirderCalcEngine::~CGirderCalcEngine() { FreeRun(); }

// Takes over the general settings and derives from them whether welded joints apply to each girder
// group. It can be called again: both groups return to their defaults first, so nothing stays
// switched on from an earlier call.
void CGirderCalcEngine::PrepareGeneralSettings(const std::array<std::int32_t, 22>& general) {
  for (int i = 0; i < kGeneralSize; ++i) m_GeneralSettings[i] = general[i];
  m_FoundationSettings[kBWeldSwitch] = 0;
  m_FoundationSettings[kBWeldSize] = 32;
  m_GirderSettings[kGWeldSwitch] = 0;
  m_GirderSettings[kGWeldSize] = 32;
  ResetCaches();
  // Joint status 0 leaves both switches off whatever the part flags say; the general values
  // themselves have been stored by then.
  if (general[kJointStatus] == 0) return;
  if (general[kJointPart00 + 1] != 0) {  // foundation-girder main bars
    m_FoundationSettings[kBWeldSwitch] = 1;
    m_FoundationSettings[kBWeldSize] = general[kJointSize];
  }
  if (general[kJointPart00 + 3] != 0) {  // girder main bars
    m_GirderSettings[kGWeldSwitch] = 1;
    m_GirderSettings[kGWeldSize] = general[kJointSize];
  }
}

// Drops everything that belongs to one run and keeps the settings and options. The failure fields
// are not touched; Calculate resets them itself. Pointers handed out by GetSpanWork and
// GetSpanSection are invalid afterwards.
void CGirderCalcEngine::FreeRun() {
  FreeSegments();
  m_SpanSections.clear();
  m_SpanWork.clear();
  std::memset(m_SectionLoaded, 0, sizeof(m_SectionLoaded));
  m_nRecursionDepth = 0;
  m_nSpanCount = 0;
  m_bOverflow = false;
  m_Buckets.clear();
  ResetCaches();
}

CSpanWork* CGirderCalcEngine::GetSpanWork(int i) {
  // The record after the last span is reachable too, since Calculate makes one more than there are
  // spans.
  if (i < 0 || i >= static_cast<int>(m_SpanWork.size())) return nullptr;
  return &m_SpanWork[i];
}

CSpanSection* CGirderCalcEngine::GetSpanSection(int i) {
  if (i < 0 || i >= static_cast<int>(m_SpanSections.size())) return nullptr;
  return m_SpanSections[i].get();
}

// ---------------------------------------------------------------------------------------------
// Segment table.

CBarSegment* CGirderCalcEngine::GetSegment(int i) {
  // Checked against the used count, not the vector's size, because the vector keeps entries of
  // earlier runs. An index of -1, meaning no neighbour, gives null, which lets the chain walks
  // pass links on untested.
  if (i < 0 || i >= m_nSegmentCount) return nullptr;
  return &m_Segments[i];
}

const CBarSegment* CGirderCalcEngine::GetSegment(int i) const {
  if (i < 0 || i >= m_nSegmentCount) return nullptr;
  return &m_Segments[i];
}

int CGirderCalcEngine::GetNextIndex(int i) const {
  const CBarSegment* s = GetSegment(i);
  return s ? s->m_nNext : -1;
}

int CGirderCalcEngine::GetPrevIndex(int i) const {
  const CBarSegment* s = GetSegment(i);
  return s ? s->m_nPrev : -1;
}

// The chain position is 0 for the head, 1 for the tail and -1 for pieces between. A chain of one
// piece has 0, so it is a head but not a tail.
bool CGirderCalcEngine::IsChainHead(int i) const {
  const CBarSegment* s = GetSegment(i);
  return s && s->m_nChainPos == 0;
}

bool CGirderCalcEngine::IsChainTail(int i) const {
  const CBarSegment* s = GetSegment(i);
  return s && s->m_nChainPos == 1;
}

// Follows the next links until a piece is marked as tail. A lone piece never is, so the result for
// it is -1, as for a broken or cyclic chain.
int CGirderCalcEngine::FindChainTail(int i) const {
  for (int n = 0, bound = WalkBound(kChainWalkLimit, m_nSegmentCount); n < bound; ++n) {
    const CBarSegment* s = GetSegment(i);
    if (!s) return -1;
    if (s->m_nChainPos == 1) return i;
    i = s->m_nNext;
  }
  return -1;
}

int CGirderCalcEngine::FindChainHead(int i) const {
  for (int n = 0, bound = WalkBound(kChainWalkLimit, m_nSegmentCount); n < bound; ++n) {
    const CBarSegment* s = GetSegment(i);
    if (!s) return -1;
    if (s->m_nChainPos == 0) return i;
    i = s->m_nPrev;
  }
  return -1;
}

// Searches from segment i onwards, itself included, and returns the first piece with this span and
// position; earlier pieces of the chain are not looked at.
CBarSegment* CGirderCalcEngine::FindFollowingPiece(int i, int span, int position) {
  for (int n = 0, bound = WalkBound(kChainWalkLimit, m_nSegmentCount); n < bound; ++n) {
    CBarSegment* s = GetSegment(i);
    if (!s) return nullptr;
    if (s->m_nSpan == span && s->m_nPosition == position) return s;
    i = s->m_nNext;
  }
  return nullptr;
}

CBarSegment* CGirderCalcEngine::NewSegment() {
  if (m_nSegmentCount >= kMaxSegments) {
    // The flag stays set until FreeRun, so Calculate notices the lost segment even if the step
    // that asked for it returns success.
    m_bOverflow = true;
    return nullptr;
  }
  // Entries left from an earlier run are used again, and the vector grows only past them. The
  // entry is therefore reset below before it gets its index.
  if (static_cast<int>(m_Segments.size()) <= m_nSegmentCount) m_Segments.emplace_back();
  CBarSegment& s = m_Segments[m_nSegmentCount];
  s = CBarSegment{};
  s.m_nIndex = m_nSegmentCount++;
  return &s;
}

void CGirderCalcEngine::FreeSegments() {
  // Only the count is reset, the entries stay for the next run. The marks are indexed by segment
  // and have to go at the same time.
  m_nSegmentCount = 0;
  ClearMarks();
}

// Makes a chain of n pieces from 2 * n points, start and end of each in turn, and returns the
// index of its head. Three pieces get the positions 0, -1, 1. With n of 0 or a full table it
// returns -1.
int CGirderCalcEngine::AddChain(int n, const CPoint3* pairs, int kind) {
  int first = -1, prev = -1;
  for (int j = 0; j < n; ++j) {
    CBarSegment* s = NewSegment();
    if (!s) {
      // The pieces made so far stay in the store. The last one is closed as a tail so that walks
      // over them end properly; if it is the head, it keeps position 0.
      if (prev >= 0) {
        CBarSegment* p = GetSegment(prev);
        p->m_nNext = -1;
        if (prev != first) p->m_nChainPos = 1;
      }
      return -1;
    }
    s->m_Start = pairs[2 * j];
    s->m_End = pairs[2 * j + 1];
    s->m_nKind = static_cast<std::int16_t>(kind);
    s->m_nPrev = prev;
    s->m_nChainPos = j == 0 ? 0 : (j == n - 1 ? 1 : -1);
    if (prev >= 0) GetSegment(prev)->m_nNext = s->m_nIndex;
    if (j == 0) first = s->m_nIndex;
    prev = s->m_nIndex;
  }
  return first;
}

// Appends the chain headed by b to the end of the chain holding a. The caller must pass the head
// of a different chain as b, since its previous link is overwritten and only a == b is refused.
int CGirderCalcEngine::LinkChains(int a, int b) {
  if (a == b) return 0;
  CBarSegment* sa = GetSegment(a);
  CBarSegment* sb = GetSegment(b);
  if (!sa || !sb) return 0;
  // A piece without a follower is taken as the end directly, because FindChainTail would return -1
  // for a lone head.
  int t = sa->m_nNext < 0 ? a : FindChainTail(a);
  if (t < 0) return 0;
  CBarSegment* st = GetSegment(t);
  // The old tail becomes a middle piece, also when `a` is that tail itself; a lone head keeps
  // heading the chain.
  if (st->m_nChainPos != 0) st->m_nChainPos = -1;
  st->m_nNext = b;
  sb->m_nPrev = t;
  // The old head of b becomes a middle piece, or the tail if it stood alone: two lone pieces end
  // up with positions 0 and 1.
  sb->m_nChainPos = sb->m_nNext < 0 ? 1 : -1;
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Marks.

void CGirderCalcEngine::ClearMarks() {
  // Only the stretch last marked can hold nonzero values, so only that much is cleared.
  if (m_nMarkHigh > 0) std::memset(m_Marks.data(), 0, sizeof(std::int32_t) * m_nMarkHigh);
  m_nMarkHigh = 0;
}

void CGirderCalcEngine::ClearSegmentMark(int i) {
  if (i >= 0 && i < static_cast<int>(m_Marks.size())) m_Marks[i] = 0;
}

// Marks the heads only, so each chain is represented once; all other segments get 0.
void CGirderCalcEngine::MarkAllSegments() {
  ClearMarks();
  // The marks grow with the segments used (a run uses a few hundred of the table's entries).
  if (static_cast<int>(m_Marks.size()) < m_nSegmentCount)
    m_Marks.resize(static_cast<std::size_t>(m_nSegmentCount), 0);
  for (int i = 0; i < m_nSegmentCount; ++i) m_Marks[i] = m_Segments[i].m_nChainPos == 0 ? 1 : 0;
  m_nMarkHigh = m_nSegmentCount;
}

// Returns the lowest chain head not yet counted, or -1 when all are done. Each call starts from
// the front, so the caller must clear the mark it was given, as CountSameChains does.
int CGirderCalcEngine::FindFirstUsedItem() const {
  for (int i = 0; i < m_nMarkHigh; ++i)
    if (m_Marks[i]) return i;
  return -1;
}

// ---------------------------------------------------------------------------------------------
// Comparison.

bool CGirderCalcEngine::SameSegmentShape(int s, int t) const {
  const CBarSegment* a = GetSegment(s);
  const CBarSegment* b = GetSegment(t);
  if (!a || !b) return false;
  // The z values are not compared here, so bars lying side by side count as the same shape.
  if (std::fabs(a->m_Start.x - b->m_Start.x) >= kEps || std::fabs(a->m_Start.y - b->m_Start.y) >= kEps ||
      std::fabs(a->m_End.x - b->m_End.x) >= kEps || std::fabs(a->m_End.y - b->m_End.y) >= kEps)
    return false;
  // The length in space catches a different slant in z: with equal x and y over 1000, a piece that
  // also runs 100 in z is about 1005 long and differs from a straight one.
  return std::fabs(Distance3D(a->m_Start, a->m_End) - Distance3D(b->m_Start, b->m_End)) < kEps;
}

bool CGirderCalcEngine::SameMarkPoints(int s, int t) const {
  const CBarSegment* a = GetSegment(s);
  const CBarSegment* b = GetSegment(t);
  if (!a || !b) return false;
  if (a->m_bHasMarks != b->m_bHasMarks || a->m_nMarkTag != b->m_nMarkTag || a->m_nMarkCount != b->m_nMarkCount)
    return false;
  // All four places are compared whatever the count, which relies on unused ones being zero.
  for (int k = 0; k < 4; ++k) {
    if (std::fabs(a->m_Marks[k].x - b->m_Marks[k].x) >= kEps || std::fabs(a->m_Marks[k].y - b->m_Marks[k].y) >= kEps ||
        std::fabs(a->m_Marks[k].z - b->m_Marks[k].z) >= kEps)
      return false;
  }
  return true;
}

// Two chains are the same if their pieces agree in turn in diameter and shape and both end at the
// same step. Mode 1 also asks for equal marks, mode 0 for bar numbers that are both even or both
// odd; any other mode compares nothing more.
bool CGirderCalcEngine::SameChain(int a, int b, int mode) {
  // Walked pair by pair; the depth counter bounds the walk on a broken or cyclic chain.
  m_nRecursionDepth = 0;
  bool result = false;
  for (;;) {
    if (++m_nRecursionDepth > WalkBound(kCompareDepthLimit, m_nSegmentCount)) break;
    const CBarSegment* sa = GetSegment(a);
    const CBarSegment* sb = GetSegment(b);
    if (!sa || !sb || sa->m_nDiameter != sb->m_nDiameter || !SameSegmentShape(a, b)) break;
    if (mode == 1) {
      if (!SameMarkPoints(a, b)) break;
    } else if (mode == 0) {
      // Adding 2 before the second remainder makes negative numbers work: -3 gives 1, like 3.
      // Diameters above 50 are exempt from this test.
      if ((sa->m_nBarNumber % 2 + 2) % 2 != (sb->m_nBarNumber % 2 + 2) % 2 && sa->m_nDiameter <= 50) break;
    }
    const bool ta = sa->m_nChainPos == 1, tb = sb->m_nChainPos == 1;
    if (ta && tb) {
      result = true;
      break;
    }
    // Only one chain ends here, so they differ in length.
    if (ta || tb) break;
    a = sa->m_nNext;
    b = sb->m_nNext;
  }
  m_nRecursionDepth = 0;
  return result;
}

// Needs the marks set by MarkAllSegments. It clears the mark of a and of each equal chain after it
// and returns how many there are, a included. If heads 0 and 6 are equal and 3 is not, the answer
// for 0 is 2 and 3 stays marked.
int CGirderCalcEngine::CountSameChains(int a) {
  ClearSegmentMark(a);
  int cleared = 0;
  for (int i = a + 1; i < m_nSegmentCount && i < m_nMarkHigh; ++i) {
    if (m_Marks[i] && SameChain(a, i, 1)) {
      m_Marks[i] = 0;
      ++cleared;
    }
  }
  return 1 + cleared;
}

std::vector<std::pair<int, int>> CGirderCalcEngine::ChainGroups(bool grouped) {
  // The same groups as asking FindFirstUsedItem and CountSameChains in turn, without comparing
  // every pair of chains (a 49-span run holds thousands): identical chains start at one x, so a
  // head is compared only with the heads after it whose start lies within kEps of its own, found
  // among the heads sorted by their start.
  MarkAllSegments();
  std::vector<std::pair<double, int>> starts;
  for (int i = 0; i < m_nMarkHigh; ++i)
    if (m_Marks[i] && GetSegment(i)) starts.emplace_back(GetSegment(i)->m_Start.x, i);
  std::sort(starts.begin(), starts.end());
  std::vector<std::pair<int, int>> groups;
  for (int h = 0, guard = 0; h < m_nMarkHigh && guard < kMaxSegments; ++h) {
    if (!m_Marks[h]) continue;
    ++guard;
    // Cleared before the search so that the head is not counted again; chains put into a group
    // lose their mark in the same way and are passed over when h reaches them.
    m_Marks[h] = 0;
    int n = 1;
    const CBarSegment* head = GetSegment(h);
    if (grouped && head) {
      const double x = head->m_Start.x;
      // The window is twice the tolerance so that rounding cannot hide a candidate; SameChain
      // still decides. The -1 sorts before every real index, so entries exactly at the lower limit
      // are included.
      auto k = std::lower_bound(starts.begin(), starts.end(), std::make_pair(x - 2 * kEps, -1));
      for (; k != starts.end() && k->first <= x + 2 * kEps; ++k)
        if (k->second > h && m_Marks[k->second] && SameChain(h, k->second, 1)) {
          m_Marks[k->second] = 0;
          ++n;
        }
    }
    // Without grouping, each chain is returned on its own with a count of 1.
    groups.emplace_back(h, n);
  }
  return groups;
}

// Copies the marks of chain a piece by piece onto chain b and returns true only if both reach
// their tails together. On false, the pieces already passed keep the copied marks.
bool CGirderCalcEngine::CopyChainMarks(int a, int b) {
  for (int n = 0, bound = WalkBound(kCopyPairLimit, m_nSegmentCount); n < bound; ++n) {
    const CBarSegment* sa = GetSegment(a);
    CBarSegment* sb = GetSegment(b);
    if (!sa || !sb) return false;
    sb->m_bHasMarks = sa->m_bHasMarks;
    sb->m_nMarkTag = sa->m_nMarkTag;
    sb->m_nMarkCount = sa->m_nMarkCount;
    for (int k = 0; k < 4; ++k) sb->m_Marks[k] = sa->m_Marks[k];
    const bool ta = sa->m_nChainPos == 1, tb = sb->m_nChainPos == 1;
    if (ta && tb) return true;
    if (ta || tb) return false;
    a = sa->m_nNext;
    b = sb->m_nNext;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Geometry.

double Distance3D(const CPoint3& p, const CPoint3& q) {
  const double dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

CPoint3 CGirderCalcEngine::UnitVector(const CPoint3& p, const CPoint3& q) {
  const double d = Distance3D(p, q);
  // Points that practically coincide have no direction. The zero vector avoids a division by zero
  // and makes PointAlong return its starting point.
  if (d <= kEps) return CPoint3{};
  return CPoint3{(q.x - p.x) / d, (q.y - p.y) / d, (q.z - p.z) / d};
}

// The distance may exceed the length of the line or be negative. From (0,0,0) towards (300,400,0),
// a distance of 100 gives (60,80,0).
CPoint3 CGirderCalcEngine::PointAlong(const CPoint3& p, const CPoint3& q, double d) {
  const CPoint3 u = UnitVector(p, q);
  return CPoint3{p.x + d * u.x, p.y + d * u.y, p.z + d * u.z};
}

// Gives the offset, not a point, that belongs to a step dx in x along the segment's slope: on a
// line rising 100 over 1000, dx = 200 gives (200,20,0).
CPoint3 CGirderCalcEngine::OffsetAlongLine(const CBarSegment& s, double dx) {
  const CPoint3 u = UnitVector(s.m_Start, s.m_End);
  // A line without extent in x cannot be scaled by dx, so y and z stay 0 instead of being divided
  // by almost nothing.
  if (std::fabs(u.x) < kEps) return CPoint3{dx, 0, 0};
  return CPoint3{dx, dx * u.y / u.x, dx * u.z / u.x};
}

namespace {
double VectorLength(const CPoint3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
}  // namespace

// Length from the end of piece i to the first mark after it, or to the chain's end if none
// follows. The piece's own length is not included.
double CGirderCalcEngine::LengthToMark(int i) const {
  const CBarSegment* s = GetSegment(i);
  if (!s || s->m_nNext < 0) return 0;
  double sum = 0;
  int j = s->m_nNext;
  for (int n = 0, bound = WalkBound(kChainWalkLimit, m_nSegmentCount); n < bound; ++n) {
    const CBarSegment* t = GetSegment(j);
    if (!t) break;
    // Marks are offsets from the start of their piece, so the vector's length is the distance
    // still to add. After a whole piece of 500.7, a mark at 200 gives 700.
    if (t->m_bHasMarks && t->m_nMarkCount > 0) return sum + VectorLength(t->m_Marks[0]);
    // Whole pieces count with their decimals cut off, piece by piece, so the result can lie
    // slightly below the exact length.
    sum += std::trunc(Distance3D(t->m_Start, t->m_End));
    j = t->m_nNext;
  }
  return sum;
}

// The mirror of LengthToMark: walks backwards from the piece before i to the nearest mark, or to
// the head of the chain if there is none.
double CGirderCalcEngine::LengthFromPreviousMark(int i) const {
  const CBarSegment* s = GetSegment(i);
  if (!s || s->m_nPrev < 0) return 0;
  double sum = 0;
  int j = s->m_nPrev;
  for (int n = 0, bound = WalkBound(kChainWalkLimit, m_nSegmentCount); n < bound; ++n) {
    const CBarSegment* t = GetSegment(j);
    if (!t) break;
    if (t->m_bHasMarks && t->m_nMarkCount > 0) {
      // Coming from behind, the last mark of the piece is the nearest, and what counts is the rest
      // up to the piece's end. On a piece of 1000 with marks at 200 and 800 this adds 200.
      const CPoint3& m = t->m_Marks[t->m_nMarkCount - 1];
      const CPoint3 p{t->m_Start.x + m.x, t->m_Start.y + m.y, t->m_Start.z + m.z};
      return sum + Distance3D(p, t->m_End);
    }
    sum += std::trunc(Distance3D(t->m_Start, t->m_End));
    j = t->m_nPrev;
  }
  return sum;
}
