#pragma once
// The rules of span and column-end entry in the girder registration dialog, kept out of the
// window so that they are the same wherever a run is edited: the split of a support or girder
// size about its grid line, the sizes looked up in the loaded section registers, grid references
// turned into grid-line names and span lengths, the lowered-girder rule, the removal and
// insertion of the first span, and which rows of the eight-span window take input.
// Lengths are millimetres.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "common/db/girdertables.h"
#include "common/db/settingstables.h"

class CGirderApp;
struct CGirderRegistration;

// Placement of a support about its grid line (radios "中央" / "左" / "右") or of a girder about
// its girder line ("中央" / "上" / "下").
inline constexpr int kPlaceCentre = 0;
inline constexpr int kPlaceFirst = 1;   // left, upper: the first part is typed, the second follows
inline constexpr int kPlaceSecond = 2;  // right, lower: the second part is typed

// The two parts of `size` about the line. Centred: both size / 2 (rounded toward zero, so 601
// gives 300 and 300); placed by the first side: second = size - first; by the second side:
// first = size - second.
void SplitSize(std::int32_t size, int placement, std::int32_t& first, std::int32_t& second);

// A mark typed as digits only is itself the support size (its value); nullopt for any other
// mark. Values beyond 32 bits saturate.
std::optional<std::int32_t> SizeFromDigits(const std::string& mark);

// The floor whose column sections carry a run's supports: the run's floor for foundation girders
// (member kinds 0 "基礎梁" and 1 "基礎小梁"), the floor below for every other kind, at least 1.
int SupportSectionFloor(int floor, int partIndex);

// The width along the run of the support `mark`: a column section on the support floor (its
// [SizeX] along X, [SizeY] along Y), else a girder section on the run's floor ([SizeX0]), else a
// wall section ([Thickness]), else 0. These look-ups raise CSettingUnreadable for a section
// table that could not be read or a damaged section (CSectionCaches::FindReadSection).
std::int32_t LookupSupportSize(const CGirderApp& app, const CSingleGirderRecord& head,
                               const std::string& mark);
// The girder section `mark` on `floor` (at least 1): which 0 its width [SizeX0], 1 its depth
// [SizeY0]; 0 when there is none.
std::int32_t LookupGirderSize(const CGirderApp& app, int floor, const std::string& mark,
                              int which);
// The size of a column end as its mark gives it: empty 0, digits their value, else the lookup.
std::int32_t ColumnEndSize(const CGirderApp& app, const CSingleGirderRecord& head,
                           const std::string& mark);

// The grid-line name a reference such as "X3" stands for in the span table, or the text itself.
std::string ResolveGridName(const CSpanTable& spans, const std::string& text);
// The span length between the references of a span's left and right column ends; nullopt when
// the length is to stay as it is. A reference to a grid line past the 51st gives 0.
std::optional<std::int32_t> GridSpanLength(const CSpanTable& spans, const std::string& left,
                                           const std::string& right);

// The clear span of a span between the faces of its supports.
inline std::int32_t ClearSpan(std::int32_t spanLength, std::int32_t leftEndCposR,
                              std::int32_t rightEndCposL) {
  return spanLength - leftEndCposR - rightEndCposL;
}

// A level of -100 or lower marks a lowered girder: item 0 (whole span) of the top extra-thickness
// entry is switched on with the lowered depth as its level, the girder width and the clear span;
// any other level switches these four values off again.
inline constexpr std::int32_t kLoweredGirderLevel = -100;
void ApplyLoweredGirderRule(CGirderSpanRecord& span, std::int32_t level, std::int32_t clearSpan,
                            std::int32_t width);

// "前方削除": removes span 0 and column end 0, moving the others down. False (run unchanged)
// when the run has one span or fewer.
bool DeleteFrontSpan(CGirderRegistration& run);
// "前方挿入": inserts an empty span and column end in front. False (run unchanged) when the run
// already has 50 spans.
bool InsertFrontSpan(CGirderRegistration& run);

// "前へ": the number before `number`, nullopt below 2. "後へ" has no limit: number + 1.
std::optional<std::int32_t> PreviousRunNumber(std::int32_t number);

// The eight-span window: span row r shows span top + r, end row e column end top + e.
inline constexpr int kVisibleSpanRows = 8;
inline constexpr int kVisibleEndRows = 9;
inline constexpr int kMaxTopRow = kMaxGirderSpans - kVisibleSpanRows + 1;  // 43

// Scroll actions of the span window's bar.
enum class EScroll { LineLeft, LineRight, PageLeft, PageRight, Thumb, LeftEnd, RightEnd };
int ScrollTopRow(int top, EScroll action, int thumb = 0);

// Which rows of the window take input for a run of `spanCount` spans shown from `top`: a span
// row's length, mark, level and extra-thickness button; an end row's grid reference and mark.
// Rows past span 49 or end 50 show nothing and are disabled.
struct CRowStates {
  std::array<bool, kVisibleSpanRows> Span{};
  std::array<bool, kVisibleEndRows> End{};
};
CRowStates ComputeRowStates(int top, int spanCount, const CRowStates& previous);

// The input state of a placement's two part fields: centred none, first side the first only,
// second side the second only.
inline bool FirstPartEnabled(int placement) { return placement == kPlaceFirst; }
inline bool SecondPartEnabled(int placement) { return placement == kPlaceSecond; }
