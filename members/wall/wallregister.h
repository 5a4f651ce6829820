#pragma once
// The rules of the wall registration dialog as plain functions, so the window only routes the
// user's actions: the marks offered for a floor, the section check of a mark, the thickness of
// the member above or below the wall (a number, or a girder or slab mark), the floor name, the
// opening list's cells as numbers, loading a registration and the one shown after a save, and
// the wall picture as plain primitives. Marks reach SQL only as bound values.
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/sectiontables.h"
#include "common/db/walltables.h"
#include "common/rebar/planpicture.h"
#include "common/rebar/plausible.h"

class CMasterStore;
struct CWallBarTables;

inline constexpr int kWallLowestFloor = kLowestFloor, kWallHighestFloor = kHighestFloor;

// What a message names when the marks offered or a member's thickness cannot be read.
inline constexpr char kWallMarkSuggestions[] = "壁符号の候補（[PartWall]）";
inline constexpr char kWallSectionName[] = "壁断面（[PartWall]）";
inline constexpr char kUpperThicknessName[] = "上部構造の厚さ";
inline constexpr char kLowerThicknessName[] = "下部構造の厚さ";

// The marks of "[PartWall]" for floor `floor` and for every floor, in mark order, each once
// (marks that differ only in letter case count as one). Empty when the table cannot be read:
// `fault` then gets kMsgSettingUnreadable (kWallMarkSuggestions, the file, why); it
// is left as it is otherwise.
std::vector<std::string> WallMarksOfFloor(const std::string& projectFolder, std::int32_t floor,
                                          std::string* fault);

// The section of `mark` on any floor, the one of the highest floor index first. False for an
// empty mark, a mark without a row or a table that cannot be read (section untouched); for the
// last `fault` gets kMsgSettingUnreadable (kWallSectionName, the file, why).
bool FindSectionByMark(const std::string& projectFolder, const std::string& mark,
                       CPartWallRecord* section, std::string* fault);

// The thickness of the member above (floor = wall's floor + 1) or below (the wall's floor):
// digits only give the number itself (Numeric); otherwise 0, then the "[SizeY0]" of the girder
// of the mark when the text holds a 'B' or 'G', then, winning over it, the "[Thickness]" of the
// slab of the mark when it holds an 'S'. A lookup that finds nothing leaves the value as it was;
// one that cannot read its table leaves it too and sets Fault (kMsgSettingUnreadable naming
// `what`, kUpperThicknessName or kLowerThicknessName, with the table, the file and why): the
// value is then no member's thickness and must not be stored.
struct CMemberThickness {
  std::int32_t Thickness = 0;
  bool Numeric = false;
  std::string Fault;
};
CMemberThickness MemberThickness(const std::string& projectFolder, const std::string& text,
                                 std::int32_t floor, const char* what = kUpperThicknessName);

// The name beside the floor: "各階共通" for -1 when `allFloorsName` (the dialog opening on a
// stored row), "不明" outside 0..50, else the floor's name.
std::string WallFloorName(const CMasterStore& masters, std::int32_t floor, bool allFloorsName);

// An opening cell read as a number: its leading digits (after blanks and a sign); 0 without any.
std::int32_t LeadingNumber(const std::string& text);

// One row of the opening list as shown: width, height, horizontal and vertical position, mode.
struct CWallOpeningRow {
  std::string Width, Height, Horiz, Vert, Type;
  bool operator==(const CWallOpeningRow&) const = default;
};
// The rows of a registration: its first "[OpenCount]" openings, never more than 20.
std::vector<CWallOpeningRow> WallOpeningRows(const CSingleWallRecord& wall);
// The rows into the registration: the count (at most 20) and the cells as numbers; the entries
// past the count are zeroed.
void CollectWallOpenings(const std::vector<CWallOpeningRow>& rows, CSingleWallRecord& wall);

// Registration `number`: the stored row with its openings, else the defaults under that number.
// `found` tells which. Raises CDBException when the registration cannot be read.
CSingleWallRecord LoadWallRegistration(const std::string& projectFolder, std::int32_t number,
                                       bool* found = nullptr);
// The registration shown after `saved` was saved: the next number's row, else the defaults
// under the next number with the floor and group of the saved one.
CSingleWallRecord NextWallRegistration(const std::string& projectFolder,
                                       const CSingleWallRecord& saved, bool* found = nullptr);

// The pens of the wall picture.
inline constexpr CPlanPen kWallFramePen{1, 255, 255, 255, false};
inline constexpr CPlanPen kWallBodyPen{1, 0, 0, 255, false};
inline constexpr CPlanPen kWallMemberPen{2, 0, 0, 0, false};
inline constexpr CPlanPen kWallLevelPen{1, 0, 0, 0, true};
inline constexpr CPlanPen kWallOpeningPen{1, 128, 0, 0, false};
inline constexpr CPlanPen kWallBarPen{1, 0, 128, 0, false};
inline constexpr CPlanPen kWallReinforcingPen{1, 190, 0, 0, false};
inline constexpr CPlanPen kWallWidthStopPen{1, 190, 128, 0, false};

// The bar layers the picture shows, as chosen in the drawing-mode dialog.
struct CWallDrawFlags {
  bool VerInner = false, VerOuter = false, HorInner = false, HorOuter = false,
       Reinforcing = false;
  bool operator==(const CWallDrawFlags&) const = default;
};

struct CWallPictureInput {
  // The picture frame's rectangle (right and bottom exclusive).
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  const CSingleWallRecord* Wall = nullptr;
  const CWallBarTables* Tables = nullptr;  // null: no bars
  CWallDrawFlags Flags;
};

// The wall picture: the frame shrunk by 5 pixels and cleared white; for a span above 0 the wall
// body in blue, the side members and the upper and lower members (solid) with their levels
// (dotted), the openings in dark red with their diagonals, and the bar layers whose flags are
// set: main and top bars in green, the opening reinforcement in red and the width stops as
// short orange strokes. The wall, its side members and its upper and lower members fill four
// fifths of the frame across or down, whichever fits. Scale is millimetres per pixel (0 without
// a span).
CPlanPicture WallPicturePrimitives(const CWallPictureInput& in);
