/*
 * Holds the rules behind entering a girder run: working out support sizes and span lengths,
 * inserting and deleting the front span, and scrolling the visible rows. The functions keep no
 * state; they work on the values, tables and run passed to them. A size comes either from the
 * digits of a mark or from the section caches of CGirderApp. Grid references are resolved against
 * a CSpanTable through callbacks that check the bounds.
 */
#include "members/beam/girderspanentry.h"

#include <algorithm>
#include <cctype>

#include "members/beam/girderapp.h"
#include "members/beam/girdercalcinput.h"
#include "common/db/girderregistration.h"

// The side named by the placement is an input and stays as entered; the other takes the rest. Size
// 600 with first 200 gives second 400, and first 700 gives -100. Any other placement overwrites
// both with 300.
void SplitSize(std::int32_t size, int placement, std::int32_t& first, std::int32_t& second) {
  switch (placement) {
    case kPlaceFirst: second = size - first; break;
    case kPlaceSecond: first = size - second; break;
    default: first = second = size / 2; break;
  }
}

// No value means the mark is not a plain number and should be looked up as a section name. "0700"
// gives 700, while "C1" and an empty mark give no value.
std::optional<std::int32_t> SizeFromDigits(const std::string& mark) {
  if (mark.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : mark) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    // Capping at each digit keeps the 64-bit product from overflowing however long the mark is;
    // "99999999999" ends as INT32_MAX.
    value = std::min<std::int64_t>(value * 10 + (c - '0'), INT32_MAX);
  }
  return static_cast<std::int32_t>(value);
}

// Kinds 0 and 1 use their own floor, the others the one below, never lower than 1: kind 2 on floor
// 3 looks on floor 2, and on floor 1 stays on floor 1.
int SupportSectionFloor(int floor, int partIndex) {
  const int f = (partIndex == 0 || partIndex == 1) ? floor : floor - 1;
  return std::max(f, 1);
}

// The first match wins, so a mark registered both as a column and as a girder gives the column's
// size. For a column, Direction picks which of its two sides counts. A result of 0 means that no
// section was found.
std::int32_t LookupSupportSize(const CGirderApp& app, const CSingleGirderRecord& head,
                               const std::string& mark) {
  const int columnFloor = SupportSectionFloor(head.Floor, head.PartIndex);
  int i = app.FindReadSection(mark, columnFloor, kSectionColumn);
  if (i >= 0) {
    const CPartChainRecord& column = app.m_ColumnSections[i];
    return head.Direction == 0 ? column.SizeX : column.SizeY;
  }
  i = app.FindReadSection(mark, head.Floor, kSectionGirder);
  if (i >= 0) return app.m_GirderSections[i].SizeX[0];
  i = app.FindReadSection(mark, head.Floor, kSectionWall);
  if (i >= 0) return app.m_WallSections[i].Thickness;
  return 0;
}

std::int32_t LookupGirderSize(const CGirderApp& app, int floor, const std::string& mark,
                              int which) {
  const int i = app.FindReadSection(mark, std::max(floor, 1), kSectionGirder);
  if (i < 0) return 0;
  const CPartGirderRecord& girder = app.m_GirderSections[i];
  return which == 0 ? girder.SizeX[0] : girder.SizeY[0];
}

std::int32_t ColumnEndSize(const CGirderApp& app, const CSingleGirderRecord& head,
                           const std::string& mark) {
  if (mark.empty()) return 0;
  // Digits are taken before any lookup, so a section whose mark is a plain number cannot be
  // reached from a column end.
  if (auto digits = SizeFromDigits(mark)) return *digits;
  return LookupSupportSize(app, head, mark);
}

namespace {

// The grid-line number of a reference ("X12" -> 12), -1 for a text that is no reference.
long ReferenceNumber(const std::string& text) {
  if (text.size() < 2) return -1;
  const char c = text[0];
  if (c != 'X' && c != 'x' && c != 'Y' && c != 'y') return -1;
  long n = 0;
  for (std::size_t i = 1; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
       ++i) {
    n = std::min(n * 10 + (text[i] - '0'), 100000L);
  }
  return n;
}

bool SameDirection(const std::string& a, const std::string& b) {
  return std::toupper(static_cast<unsigned char>(a[0])) ==
         std::toupper(static_cast<unsigned char>(b[0]));
}

}  // namespace

// The callback answers with an empty name for positions outside the table, so a reference typed
// too high does not read past the array.
std::string ResolveGridName(const CSpanTable& spans, const std::string& text) {
  return ResolveSpanName(text, [&spans](int xy, int position) -> std::string {
    if (xy < 0 || xy > 1 || position < 0 || position >= kMaxGridLines) return {};
    return spans.Span[xy][position].SpanName;
  });
}

// No value, passed on from ComputeSpanLength, is distinct from 0, which is returned for references
// beyond the last grid line.
std::optional<std::int32_t> GridSpanLength(const CSpanTable& spans, const std::string& left,
                                           const std::string& right) {
  std::optional<std::int32_t> length =
      ComputeSpanLength(left, right, [&spans](int xy, int position) -> std::int32_t {
        if (xy < 0 || xy > 1 || position < 0 || position >= kMaxGridLines) return 0;
        return spans.Span[xy][position].SpanLength;
      });
  if (!length) return length;
  // A reference past the last grid line names no line: adding up to the end of the table would
  // give a length that belongs to no span.
  const long a = ReferenceNumber(left);
  const long b = ReferenceNumber(right);
  if (a > kMaxGridLines) return 0;
  // A right reference that is too high forces 0 only when both run in the same direction;
  // otherwise the length already computed is kept. The case of the letter does not matter, so "x1"
  // and "X3" count as the same direction.
  if (b > kMaxGridLines && SameDirection(left, right)) return 0;
  return length;
}

// Writes only item 0 of the top entry; the other items stay as they are. Where the rule applies, a
// level of -300 is stored as the positive 300. Where it does not, item 0 is cleared, including
// values entered by hand.
void ApplyLoweredGirderRule(CGirderSpanRecord& span, std::int32_t level, std::int32_t clearSpan,
                            std::int32_t width) {
  CGirderAddEntry& top = span.Addition[0];
  if (level <= kLoweredGirderLevel) {
    top.Status[0] = 1;
    top.Level[0] = level < 0 ? -level : level;
    top.Wide[0] = width;
    top.Length[0][0] = clearSpan;
  } else {
    top.Status[0] = 0;
    top.Level[0] = 0;
    top.Wide[0] = 0;
    top.Length[0][0] = 0;
  }
}

// The last remaining span cannot be deleted. With 3 spans, spans 1 and 2 move to 0 and 1 and ends
// 1 to 3 move to 0 to 2; then span 2 and end 3 are emptied and the count becomes 2.
bool DeleteFrontSpan(CGirderRegistration& run) {
  const int count = run.Head.Continuous;
  if (count <= 1) return false;
  std::move(run.Spans.begin() + 1, run.Spans.end(), run.Spans.begin());
  std::move(run.ColumnEnds.begin() + 1, run.ColumnEnds.end(), run.ColumnEnds.begin());
  // The slots freed at the end of the run are emptied; later slots were empty already.
  if (count - 1 < kMaxGirderSpans) run.Spans[count - 1] = CGirderSpanRecord{};
  run.Spans[kMaxGirderSpans - 1] = CGirderSpanRecord{};
  if (count < kMaxGirderColumnEnds) run.ColumnEnds[count] = CGirderChainRecord{};
  run.ColumnEnds[kMaxGirderColumnEnds - 1] = CGirderChainRecord{};
  run.Head.Continuous = count - 1;
  return true;
}

// With 3 spans, spans 0 to 2 move to 1 to 3 and ends 0 to 3 to 1 to 4, leaving span 0 and end 0
// blank. The former first end becomes the right end of the new span. A full run is refused, as its
// last span would be lost.
bool InsertFrontSpan(CGirderRegistration& run) {
  const int count = run.Head.Continuous;
  if (count >= kMaxGirderSpans) return false;
  const int spans = std::clamp(count, 0, kMaxGirderSpans - 1);
  // The ranges overlap and shift upwards, so the copy must run from the back; a forward move would
  // overwrite spans not yet moved.
  std::move_backward(run.Spans.begin(), run.Spans.begin() + spans,
                     run.Spans.begin() + spans + 1);
  run.Spans[0] = CGirderSpanRecord{};
  const int ends = std::clamp(count + 1, 0, kMaxGirderColumnEnds - 1);
  std::move_backward(run.ColumnEnds.begin(), run.ColumnEnds.begin() + ends,
                     run.ColumnEnds.begin() + ends + 1);
  run.ColumnEnds[0] = CGirderChainRecord{};
  run.Head.Continuous = count + 1;
  return true;
}

// Plain arithmetic on the number: 5 gives 4 and 1 gives none. Whether a run with that number
// exists is left to the caller.
std::optional<std::int32_t> PreviousRunNumber(std::int32_t number) {
  if (number < 2) return std::nullopt;
  return number - 1;
}

int ScrollTopRow(int top, EScroll action, int thumb) {
  switch (action) {
    case EScroll::LineLeft: top -= 1; break;
    case EScroll::LineRight: top += 1; break;
    case EScroll::PageLeft: top -= kVisibleSpanRows; break;
    case EScroll::PageRight: top += kVisibleSpanRows; break;
    case EScroll::Thumb: top = thumb; break;
    case EScroll::LeftEnd: top = 0; break;
    case EScroll::RightEnd: top = kMaxTopRow; break;
  }
  // The cases above may step past either end; this one clamp brings every action, including the
  // thumb position, back into range.
  return std::clamp(top, 0, kMaxTopRow);
}

// With top 0 and 2 spans, rows 0 and 1 and ends 0 to 2 are enabled; row 2 then disables itself and
// end 3 but leaves end 2 alone. If even the first visible row is past the run, End[0] keeps its
// value from the previous states.
CRowStates ComputeRowStates(int top, int spanCount, const CRowStates& previous) {
  CRowStates states = previous;
  for (int r = 0; r < kVisibleSpanRows; ++r) {
    const int s = top + r;
    if (s < kMaxGirderSpans && s < spanCount) {
      states.Span[r] = true;
      states.End[r] = true;
      states.End[r + 1] = true;
    } else {
      // Past the run (or past span 49) the span row and the end on its right take no input; the
      // end on its left is the right end of the previous span and keeps its state, so the 51st
      // column end of a full run stays editable.
      states.Span[r] = false;
      states.End[r + 1] = false;
    }
  }
  return states;
}
