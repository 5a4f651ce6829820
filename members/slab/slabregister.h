#pragma once
// The rules of the slab registration dialog and of its outline, anchorage and drawing-mode
// dialogs as plain functions, so the windows only route the user's actions: the input ranges,
// the check before a save or a calculation, the rectangle a side entry gives, the valid point
// count of the outline dialog, which anchorage fields are in force, the width an edge's support
// mark gives, and the picture as plain primitives.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "common/db/walltables.h"
#include "common/rebar/planpicture.h"
#include "common/rebar/plausible.h"
#include "members/slab/slabbartable.h"
#include "members/slab/slabbendshape.h"

// Accepted range of the floor; the sides and the multiple follow the plausible ranges
// (`CheckSlabField`, slabcheck.h).
inline constexpr std::int32_t kSlabFloorMin = kLowestFloor, kSlabFloorMax = kHighestFloor;

inline constexpr char kMsgSlabNoMark[] = "断面符号の入力に誤りがあります！";
inline constexpr char kMsgSlabNoOutline[] = "構造の登録が不十分です！";
inline constexpr char kMsgSlabNoMultiple[] = "倍数の登録が不十分です！";

// Why a registration may not be saved or calculated: the message (empty when it may) and the id
// of the field that takes the focus (0: the focus stays). After the dialog's own three checks
// the whole registration goes through CheckSlabRegistration (slabcheck.h).
struct CSlabInputError {
  std::string Message;
  int FocusId = 0;
};
CSlabInputError CheckSlabInput(const CStructSlabRecord& reg);

// A side entry: when the short or the long side differs from the registration's, the outline is
// cleared and, with both sides non-zero, becomes the rectangle (0, 0), (S, 0), (S, L), (0, L)
// with four points; the base edge becomes Ｂ (1). Both sides are stored either way. Returns
// whether the outline was rebuilt. The anchorage of the edges is kept.
bool ApplySlabSides(CStructSlabRecord& reg, std::int32_t shortSide, std::int32_t longSide);

// The outline dialog's point boxes: ticking box k makes at least k + 1 points valid, clearing it
// at most k.
int SlabPointCountAfterBox(int count, int k, bool ticked);
// Points from `count` on become (0, 0).
void ClearSlabPointsFrom(std::int32_t points[16], int count);
// The base edge once the outline has `count` points: `basis` while it is one of the outline's
// edges, else the outline's last edge (the one nearest the points taken away); unchanged without
// an outline (`count` 0).
std::int32_t SlabBaseEdgeWithin(std::int32_t basis, int count);

// The texts of the anchorage kinds (ESlabAnchorType), top and bottom alike: 固定値
// (kSlabAnchorFixed) takes a fixed value.
inline constexpr const char* kSlabAnchorKinds[6] = {"上部定着",   "下部定着",   "フック",
                                                    "定着無し",   "さし筋加工", "固定値"};

// Which controls of edge row k are in force: the row up to the edge count, each fixed-value
// field only while its kind is 固定値.
struct CSlabAnchorRowStates {
  bool Row = false;
  bool TopValue = false;
  bool BottomValue = false;
  bool operator==(const CSlabAnchorRowStates&) const = default;
};
CSlabAnchorRowStates SlabAnchorRowStates(const CSlabEdgeEntry& edge, int k, int edgeCount);
// A top kind chosen sets the bottom kind of the same edge too; a bottom kind is its own.
void ChooseSlabTopKind(CSlabEdgeEntry& edge, int kind);

// The width of a girder or wall mark: its section's "[SizeX0]", nullopt when the mark has no
// section for the floor or every floor. Raises CDBException when the table cannot be read.
using SlabGirderWidthFn = std::function<std::optional<std::int32_t>(const std::string& mark,
                                                                    std::int32_t floor)>;
// The project's lookup: the girder section of exactly that mark (letter case included), the
// floor's own row before the all-floors row, the mark a bound value.
SlabGirderWidthFn ProjectGirderWidth(const std::string& projectFolder);

bool IsAllDigits(const std::string& text);
// Leaving the support mark of an edge. Nothing happens for an empty mark, or when mark and width
// are those the edge had when the dialog opened. Digits give the width they spell (0 when the
// number is too large); another mark its girder's width, or, without one, an emptied mark and
// width 0. A table that cannot be read leaves the mark as typed with width 0.
void LeaveSlabEdgeMark(CSlabEdgeEntry& edge, const CSlabEdgeEntry& opened, std::int32_t floor,
                       const SlabGirderWidthFn& girderWidth);

// Pens of the picture.
inline constexpr CPlanPen kSlabCrossPen{1, 0, 255, 0, true};
inline constexpr CPlanPen kSlabEdgePen{1, 0, 0, 128, false};
inline constexpr CPlanPen kSlabCentreBarPen{2, 255, 0, 0, false};
inline constexpr CPlanPen kSlabBarPen{1, 0, 128, 0, false};
inline constexpr CPlanPen kSlabChairPen{1, 190, 128, 0, false};
inline constexpr CPlanPen kSlabPointPen{1, 255, 0, 0, false};
inline constexpr CPlanPen kSlabWhitePen{1, 255, 255, 255, false};
inline constexpr CPlanPen kSlabMarkPen{1, 0, 0, 0, false};

inline constexpr const char* kSlabEdgeLetters[8] = {"Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ", "Ｆ", "Ｇ", "Ｈ"};

struct CSlabPictureInput {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;  // the drawing control (right, bottom exclusive)
  const CStructSlabRecord* Reg = nullptr;
  const CSlabBarTable* Table = nullptr;  // the last layout; null or empty draws no bar
  bool Groups[4] = {};                   // short top, short bottom, long top, long bottom
};
// The picture: the area 5 pixels inside the control filled white, a dotted green cross through
// its centre, the outline scaled so that it fills three quarters of the area across or down,
// whichever fits, with the letters of its edges, the bars of the chosen groups (centre bars in red) and the chair strokes
// when any group is chosen, a circle at every valid point and the mark at the centre.
CPlanPicture SlabPicturePrimitives(const CSlabPictureInput& in);
