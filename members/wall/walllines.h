#pragma once
// The wall's bars as fabrication data: the work area's bars joined with their tails and grouped
// into bar sets (CollectWallBars), and the sets, width stops and caps as fabrication-detail
// lines (GenerateWallFabLines). Plain C++ over the masters and settings the caller hands in.
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/memberkinds.h"
#include "common/db/membermethods.h"
#include "common/db/settingstables.h"
#include "common/rebar/masterstore.h"
#include "common/rebar/procdatarecord.h"
#include "members/wall/wallbartables.h"
#include "members/wall/wallinput.h"

// The member-kind code of wall lines.
inline constexpr std::int32_t kWallPartCode = kWallKind;

// The name ("[PartName]") of the lines of a wall's vertical dowels (of its main-bar groups and end
// zones), and what the name of a top bar's line adds. A vertical dowel reaching down into the
// member below is booked on the floor below.
inline constexpr char kWallDowelName[] = "さし筋";
inline constexpr char kWallTopSuffix[] = "[Top]";
// The names of the vertical dowels' lines: kWallDowelName, and with kWallTopSuffix.
const std::vector<std::string>& WallDowelNames();

// One set of equal bars at a regular spacing. Kind: 1..4 main-bar groups 0..3, 11..14 top-bar
// groups 0..3, 5 opening reinforcement, 6 left and 7 right end zone.
struct CWallBarRecord {
  std::int32_t Kind = 0;
  std::int32_t First[4] = {};  // the set's first segment
  std::int32_t Seg[4] = {};    // the shape
  std::int32_t Position = 0;
  std::int32_t PieceKind = 0;  // 0 bar, 1 dowel; kind 5: direction 0 vertical, 1 horizontal,
                               // 2 diagonal
  std::int32_t Size = 0;
  std::int32_t MatrialCode = 0;
  std::int32_t TailLength[2] = {};  // at the start and the end point; 0: no tail
  std::int32_t TailEnd[2][2] = {};
  std::int32_t Spacing = 0;    // between the first two bars; 0 while the set holds one
  std::int32_t Last[4] = {};   // the set's last segment
  std::int32_t Count = 0;

  // Kind, the ends along the bar (y when vertical, else x), piece kind, diameter, grade and
  // both tail lengths agree.
  bool IsSameShape(const CWallBarRecord& other, bool vertical) const;
  bool operator==(const CWallBarRecord&) const = default;
};

using CWallBarList = std::vector<CWallBarRecord>;

// The length of a segment rounded up to a whole millimetre; 0 when its square is at most 0.1.
std::int32_t WallSegmentLength(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                               std::int32_t y2);

// Refills `list` from the work area: main and top bars with their tails, grouped by shape and
// spacing; the opening reinforcement; the two end zones (grade of the end detail when its index
// names a loaded grade, else the grade of the diameter).
void CollectWallBars(const CWallBarTables& tables, const CWallSectionInput& section,
                     const CWallInput& wall, const CMasterStore& masters, CWallBarList* list);

// Refills `lines` from the bar sets, the width stops and the caps. Lines of shape 1001 or 1002
// at least as long as the joint lengths of "[CalcMethodWall]" are cut into stock lengths of
// 3,500 to 6,500 mm with a lap of 40 d; each piece keeps its own part of the segments.
void GenerateWallFabLines(const CWallInput& wall, const CWallSectionInput& section,
                          const CWallBarTables& tables, const CWallBarList& bars,
                          const CMasterStore& masters, const CMethodWallBlock& method,
                          const CCalcMethodWallBlock& calc, CProcDataArray* lines);
