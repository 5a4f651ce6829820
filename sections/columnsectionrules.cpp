/*
 * Computes the derived values of a column section: bar totals, fields that follow another field,
 * joint pitches, material positions, diameter checks, the starting values of a next record, and
 * the shapes of its drawing. The Follow functions write into the record passed in; the others
 * leave it unchanged. Material positions count from 1, with 0 for the list's first item, and the
 * main bar list is a filtered one whose positions MainBarMaterialPosition converts. The drawing
 * starts at ColumnSectionDrawing, which picks the round or the rectangular path; both append to
 * one shape list.
 */
#include "sections/columnsectionrules.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "common/db/sectionops.h"

namespace {

// Counts are typed numbers: sums are taken in 64 bits and held at the 32-bit range.
int Held(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

int FourFaceTotal(int b, int d, int bb, int dd) {
  // Faces that meet share their corner bar, so counts of 5, 4, 5 and 4 sum to 18 and give 14. Each
  // pair, b with d and bb with dd, takes off 2 when both have at least two bars; sums up to 4 are
  // returned unreduced.
  const std::int64_t sum = std::int64_t{b} + d + bb + dd;
  if (sum <= 4) return Held(sum);
  int deduction = 0;
  if (b >= 2 && d >= 2) deduction += 2;
  if (bb >= 2 && dd >= 2) deduction += 2;
  return Held(sum - deduction);
}

int ColumnMainBarTotal(const CPartChainRecord& s) {
  // A round column has one ring of bars, counted in MainPieceX; the other face counts are not
  // added.
  if (s.Circle != 0) return s.MainPieceX;
  return FourFaceTotal(s.MainPieceX, s.MainPieceY, s.MainPieceXX, s.MainPieceYY);
}

int ColumnCoreBarTotal(const CPartChainRecord& s) {
  return Held(std::int64_t{s.FMainPieceX} + s.FMainPieceY + s.FMainPieceXX + s.FMainPieceYY);
}

void FollowColumnB(CPartChainRecord& s) {
  s.SizeXX = s.SizeX;
  if (s.Circle != 0) s.SizeY = s.SizeYY = s.SizeX;
}

void FollowColumnD(CPartChainRecord& s) { s.SizeYY = s.SizeY; }

void FollowColumnMainSize(CPartChainRecord& s) {
  s.MainSizeX = s.MainSizeXX = s.MainSizeYY = s.MainSizeY;
}

void FollowColumnBCount(CPartChainRecord& s) { s.MainPieceXX = s.MainPieceX; }

void FollowColumnDCount(CPartChainRecord& s) {
  s.MainPieceYY = s.MainPieceY;
  // For a round column the count flows from Y to X here, the field ColumnMainBarTotal and
  // RoundColumn read.
  if (s.Circle != 0) s.MainPieceX = s.MainPieceXX = s.MainPieceY;
}

int JointPartPitch(int generalPitch, double panelPitch) {
  // Fractions are dropped, not rounded: 75 x 1.5 = 112.5 gives 112.
  const double pitch = std::trunc(static_cast<double>(generalPitch) * panelPitch);
  // Held at the 32-bit range: the column stores a 32-bit number.
  return static_cast<int>(std::clamp(pitch, -2147483648.0, 2147483647.0));
}

bool FollowColumnGeneralPitch(CPartChainRecord& s, double panelPitch) {
  // Overwrites both joint pitches and sizes, typed values included. A factor that truncates the
  // pitch to 0 makes the result false: 1 x 0.5 gives 0, which ColumnJointPitchMissing reports.
  s.HoopMainPitchP = s.HoopMainPitchF = JointPartPitch(s.HoopMainPitch, panelPitch);
  s.HoopMainSizeP = s.HoopMainSizeF = s.HoopMainSize;
  return !ColumnJointPitchMissing(s);
}

bool ColumnJointPitchMissing(const CPartChainRecord& s) {
  return s.HoopMainPitch > 0 && (s.HoopMainPitchP <= 0 || s.HoopMainPitchF <= 0);
}

int SeriesOfMaterial(int position, const CMasterStore& masters) {
  // Positions count from 1. Both the stored count and the array size bound the index, and 0 stands
  // for no series.
  if (position <= 0 || position > masters.m_nMaterialCount || position > kMaxMaterials) return 0;
  const int type = masters.m_Materials[position - 1].Type;
  return type == 1 || type == 2 ? type : 0;
}

int MaterialOfSeries(int series, const CMasterStore& masters) {
  if (series != 1 && series != 2) return 0;
  for (int i = 0; i < masters.m_nMaterialCount && i < kMaxMaterials; ++i)
    if (masters.m_Materials[i].Type == series) return i + 1;
  return 0;
}

// Converts a position among the Type 0 materials into one among all of them: with types 1, 0, 2,
// 0, position 2 gives 4. 0 passes through as the first list item, and -1 means no such material.
int MainBarMaterialPosition(int mainPosition, const CMasterStore& masters) {
  if (mainPosition == 0) return 0;
  if (mainPosition < 0) return -1;
  int seen = 0;
  for (int i = 0; i < masters.m_nMaterialCount && i < kMaxMaterials; ++i)
    if (masters.m_Materials[i].Type == 0 && ++seen == mainPosition) return i + 1;
  return -1;
}

std::vector<std::string> ColumnMaterialList(const CMasterStore& masters) {
  // The leading item shifts the names by one, so item i is material position i, as
  // SeriesOfMaterial expects.
  std::vector<std::string> list{kMaterialBySpec};
  for (int i = 0; i < masters.m_nMaterialCount && i < kMaxMaterials; ++i)
    list.push_back(masters.m_Materials[i].MatrialName);
  return list;
}

std::vector<std::string> ColumnMainBarMaterialList(const CMasterStore& masters) {
  // The list is filtered, so an item's index here must go through MainBarMaterialPosition before
  // it is used as a material position.
  std::vector<std::string> list{kMaterialBySpec};
  for (int i = 0; i < masters.m_nMaterialCount && i < kMaxMaterials; ++i)
    if (masters.m_Materials[i].Type == 0) list.push_back(masters.m_Materials[i].MatrialName);
  return list;
}

std::string ColumnDiameterFault(const CPartChainRecord& s, const CSectionRegisterApp& app) {
  struct Group {
    const char* message;
    std::vector<std::pair<int, int>> pairs;  // material position, diameter
  };
  // Only MainMatrialYIndex is converted, as it counts in the main bar list; the other indexes are
  // passed as they are. The order of the groups decides which message is given when several
  // diameters are wrong.
  const Group groups[] = {
      {"径入力ミス！(主筋)",
       {{s.MainMatrialXIndex, s.MainSizeX},
        {MainBarMaterialPosition(s.MainMatrialYIndex, app), s.MainSizeY},
        {s.MainMatrialXXIndex, s.MainSizeXX},
        {s.MainMatrialYYIndex, s.MainSizeYY}}},
      {"径入力ミス！(主筋芯筋)",
       {{s.FMainMatrialXIndex, s.FMainSizeX},
        {s.FMainMatrialYIndex, s.FMainSizeY},
        {s.FMainMatrialXXIndex, s.FMainSizeXX},
        {s.FMainMatrialYYIndex, s.FMainSizeYY}}},
      {"径入力ミス！(フープ)",
       {{s.HoopMainMatrialIndex, s.HoopMainSize}, {s.HoopMainMatrialSubIndex, s.HoopMainSizeSub}}},
      {"径入力ミス！(フープ仕口部)",
       {{s.HoopMainMatrialPIndex, s.HoopMainSizeP},
        {s.HoopMainMatrialSubPIndex, s.HoopMainSizeSubP}}},
      {"径入力ミス！(フープ基礎仕口部)",
       {{s.HoopMainMatrialFIndex, s.HoopMainSizeF},
        {s.HoopMainMatrialSubFIndex, s.HoopMainSizeSubF}}},
      {"径入力ミス！(補助筋)", {{s.SubMatrialIndex, s.SubSize}}},
      // The diamond hoop's material is "[DiaHoopTypeListIndex]"; "[DiaMatrialIndex]" holds its
      // series.
      {"径入力ミス！(ダイヤ筋)", {{s.DiaHoopTypeListIndex, s.DiaSize}}},
  };
  for (const Group& g : groups)
    for (const auto& [material, diameter] : g.pairs)
      if (!app.IsSizeOfMaterial(material, diameter)) return g.message;
  return "";
}

CPartChainRecord CarriedOverSection(const CPartChainRecord& saved, std::int32_t number) {
  CPartChainRecord r;
  // Fields not copied below keep the values InitRecord gives, among them the sub hoops, main bars
  // and column sizes.
  InitRecord(&r);
  r.RcdNo = number;
  r.HoopMainMatrialIndex = saved.HoopMainMatrialIndex;
  r.HoopMainTypeIndex = saved.HoopMainTypeIndex;
  r.HoopMainSize = saved.HoopMainSize;
  r.HoopMainPitch = saved.HoopMainPitch;
  r.HoopMainMatrialPIndex = saved.HoopMainMatrialPIndex;
  r.HoopMainTypePIndex = saved.HoopMainTypePIndex;
  r.HoopMainSizeP = saved.HoopMainSizeP;
  r.HoopMainPitchP = saved.HoopMainPitchP;
  r.HoopMainMatrialFIndex = saved.HoopMainMatrialFIndex;
  r.HoopMainTypeFIndex = saved.HoopMainTypeFIndex;
  r.HoopMainSizeF = saved.HoopMainSizeF;
  r.HoopMainPitchF = saved.HoopMainPitchF;
  r.HoopTypeListMainIndex = saved.HoopTypeListMainIndex;
  r.HoopTypeListMainPIndex = saved.HoopTypeListMainPIndex;
  r.HoopTypeListMainFIndex = saved.HoopTypeListMainFIndex;
  return r;
}

std::string ColumnFloorName(int floor, const CFloorTable& floors) {
  // -1 must be caught first, since the range test below would call it unknown.
  if (floor == -1) return "各階共通";
  if (floor < 0 || floor >= kMaxFloors) return "不明";
  return floors.FloorName[floor];
}

std::array<std::int32_t, 40> ColumnShapeSlotCodes() {
  std::array<std::int32_t, 40> codes{};
  // The first two groups carry the same codes, 2001 to 2010. Slot 25 lies in the third: 2101 + 5 =
  // 2106.
  const std::int32_t bases[4] = {2001, 2001, 2101, 3001};
  for (int g = 0; g < 4; ++g)
    for (int j = 0; j < 10; ++j) codes[10 * g + j] = bases[g] + j;
  return codes;
}

int ColumnShapeSlot(int base, int choice) { return choice >= 0 && choice < 10 ? base + choice : -1; }

namespace {

using Shape = CColumnSectionShape;

Shape Make(Shape::EKind kind, int x1, int y1, int x2, int y2, std::uint32_t colour,
           Shape::EBrush brush = Shape::EBrush::None, bool dotted = false) {
  Shape s;
  s.Kind = kind;
  s.x1 = x1;
  s.y1 = y1;
  s.x2 = x2;
  s.y2 = y2;
  s.Colour = colour;
  s.Brush = brush;
  s.Dotted = dotted;
  return s;
}

Shape LineOf(int x1, int y1, int x2, int y2, std::uint32_t colour, bool dotted = false) {
  return Make(Shape::EKind::Line, x1, y1, x2, y2, colour, Shape::EBrush::None, dotted);
}

// Bars drawn on one face (or on the circle): more cannot be told apart in the frame, and a
// typed count in the millions would only stall the window.
constexpr std::int64_t kMaxDrawnBars = 1000;

// Adds in 64 bits so large counts cannot overflow; a negative sum draws nothing.
int DrawnCount(std::int64_t main, std::int64_t core) {
  return static_cast<int>(std::clamp<std::int64_t>(main + core, 0, kMaxDrawnBars));
}

// The offsets of the n bars along a face of usable length `span` (the face's length less 20):
// bar k at trunc(k x span / (n - 1)); a single bar at the face's start.
std::vector<int> BarOffsets(int n, int span) {
  std::vector<int> offsets;
  if (n <= 0) return offsets;
  // Five bars over a span of 90 step by 22.5 and stand at 0, 22, 45, 67 and 90. One bar would
  // divide by zero, so it takes step 0.
  const double step = n > 1 ? static_cast<double>(span) / (n - 1) : 0.0;
  for (int k = 0; k < n; ++k) offsets.push_back(static_cast<int>(std::trunc(k * step)));
  return offsets;
}

// The hoop legs and ties across one direction at the bar offsets of one face: m = legs + ties
// lines from the middle outwards, hoops and ties alternating while both last.
void HoopLines(std::vector<Shape>& out, const std::vector<int>& offsets, int legs, int ties,
               bool vertical, int L, int T, int R, int B) {
  const int n = static_cast<int>(offsets.size());
  // The m lines take consecutive bars about the middle: 7 bars and 3 lines start at (7 - 3 - 2) /
  // 2 + 1 = 2 and use bars 2 to 4.
  const std::int64_t m = static_cast<std::int64_t>(legs) + ties;
  if (m <= 0) return;
  // A negative start (more lines than the face has room for) begins at the first bar.
  int index = static_cast<int>(std::max<std::int64_t>((n - m - 2) / 2 + 1, 0));
  int hoops = 0;
  int tieLines = 0;
  for (std::int64_t i = 0; i < m && index < n; ++i, ++index) {
    // Even turns prefer a hoop, odd turns a tie, and either kind takes over when the other is used
    // up: 3 legs and 1 tie give hoop, tie, hoop, hoop.
    bool hoop;
    if (i % 2 == 0)
      hoop = hoops < legs;
    else
      hoop = !(tieLines < ties);
    if (hoop)
      ++hoops;
    else
      ++tieLines;
    const std::uint32_t colour = hoop ? kSectionBlue : kSectionGreen;
    if (vertical) {
      const int x = L + 5 + offsets[index];
      out.push_back(LineOf(x, T + 10, x, B - 10, colour, !hoop));
    } else {
      const int y = T + 5 + offsets[index];
      out.push_back(LineOf(L + 10, y, R - 10, y, colour, !hoop));
    }
  }
}

void RoundColumn(std::vector<Shape>& out, const CPartChainRecord& s, int L, int T, int W, int H) {
  const int e = std::min(W, H);
  out.push_back(Make(Shape::EKind::Ellipse, L, T, L + e, T + e, kSectionBlue, Shape::EBrush::White));
  const int u = std::min(W - 10, H - 10);
  out.push_back(Make(Shape::EKind::Ellipse, L + 5, T + 5, L + 5 + u, T + 5 + u, kSectionBlack,
                     Shape::EBrush::Grey));
  const int n = DrawnCount(s.MainPieceX, s.FMainPieceX);
  if (n <= 0) return;
  // Puts the bar centres 5 inside the grey circle, so the 10-pixel bars touch its edge from
  // within.
  const double radius = (u - 10) / 2;
  const double cx = L + 5 + u / 2;
  const double cy = T + 5 + u / 2;
  constexpr double kRadPerDegree = 0.01745328888888889;
  for (int k = 0; k < n; ++k) {
    const double angle = k * 360.0 / n * kRadPerDegree;
    // Bar 0 is at the right and the rest follow counter-clockwise, as y is subtracted: with 8
    // bars, bar 2 is at the top.
    const int x = static_cast<int>(cx + radius * std::cos(angle));
    const int y = static_cast<int>(cy - radius * std::sin(angle));
    out.push_back(
        Make(Shape::EKind::Ellipse, x - 5, y - 5, x + 5, y + 5, kSectionBarRed, Shape::EBrush::White));
    // The crossed bars stand for the core bars; they are numbers 1 to FMainPieceX, so bar 0 stays
    // plain.
    if (k >= 1 && k <= s.FMainPieceX) {
      out.push_back(LineOf(x + 5, y - 5, x - 5, y + 5, kSectionBarRed));
      out.push_back(LineOf(x + 5, y + 5, x - 5, y - 5, kSectionBarRed));
    }
  }
}

void RectangularColumn(std::vector<Shape>& out, const CPartChainRecord& s, int L, int T, int R,
                       int B) {
  const int W = R - L;
  const int H = B - T;
  out.push_back(Make(Shape::EKind::Rect, L, T, R, B, kSectionBlue, Shape::EBrush::White));
  out.push_back(Make(Shape::EKind::RoundRect, L + 5, T + 5, R - 5, B - 5, kSectionBlack,
                     Shape::EBrush::Grey));

  // A 5-pixel inset on both sides and the 10-pixel bar box make up the 20, so the last box ends at
  // R - 5. The X counts belong to the bottom and top, the Y counts to the left and right.
  const std::vector<int> bottom = BarOffsets(DrawnCount(s.MainPieceX, s.FMainPieceX), W - 20);
  const std::vector<int> top = BarOffsets(DrawnCount(s.MainPieceXX, s.FMainPieceXX), W - 20);
  const std::vector<int> left = BarOffsets(DrawnCount(s.MainPieceY, s.FMainPieceY), H - 20);
  const std::vector<int> right = BarOffsets(DrawnCount(s.MainPieceYY, s.FMainPieceYY), H - 20);
  // Each face: its offsets, the main and core counts, and where a bar's box starts.
  struct Face {
    const std::vector<int>& offsets;
    int main;
    int core;
    bool horizontal;
    int fixed;  // the box's left (vertical faces) or top (horizontal faces)
  };
  const Face faces[] = {{bottom, s.MainPieceX, s.FMainPieceX, true, B - 15},
                        {top, s.MainPieceXX, s.FMainPieceXX, true, T + 5},
                        {left, s.MainPieceY, s.FMainPieceY, false, L + 5},
                        {right, s.MainPieceYY, s.FMainPieceYY, false, R - 15}};
  for (const Face& f : faces) {
    for (int k = 0; k < static_cast<int>(f.offsets.size()); ++k) {
      const int x = f.horizontal ? L + 5 + f.offsets[k] : f.fixed;
      const int y = f.horizontal ? f.fixed : T + 5 + f.offsets[k];
      out.push_back(Make(Shape::EKind::Ellipse, x, y, x + 10, y + 10, kSectionBarRed,
                         Shape::EBrush::White));
      // Core bars stand in the middle of the row, after half the main bars: 4 main and 2 core mark
      // bars 2 and 3 with an inner circle. The 64-bit sum keeps a large core count from
      // overflowing.
      if (k >= f.main / 2 && k < static_cast<std::int64_t>(f.main / 2) + f.core)
        out.push_back(Make(Shape::EKind::Ellipse, x + 2, y + 2, x + 8, y + 8, kSectionBarRed,
                           Shape::EBrush::White));
    }
  }

  HoopLines(out, bottom, s.HoopMainPieceX, s.SubPieceX, true, L, T, R, B);
  HoopLines(out, left, s.HoopMainPieceY, s.SubPieceY, false, L, T, R, B);

  if (s.DiaSize > 0 && s.DiaPitch > 0) {
    // Type 0 draws two full diagonals. Other types draw a lozenge whose corners need a middle bar,
    // which a row has only when its count is odd.
    if (s.DiaTypeIndex == 0) {
      out.push_back(LineOf(L + 15, T + 10, R - 15, B - 10, kSectionDiamondRed, true));
      out.push_back(LineOf(R - 15, T + 10, L + 15, B - 10, kSectionDiamondRed, true));
    } else if (bottom.size() % 2 == 1 && left.size() % 2 == 1) {
      const int mx = L + 5 + (W - 10) / 2;
      const int my = T + 5 + (H - 10) / 2;
      out.push_back(LineOf(mx - 5, T + 10, L + 10, my - 5, kSectionDiamondRed, true));
      out.push_back(LineOf(mx + 5, T + 10, R - 10, my - 5, kSectionDiamondRed, true));
      out.push_back(LineOf(mx - 5, B - 10, L + 10, my + 5, kSectionDiamondRed, true));
      out.push_back(LineOf(mx + 5, B - 10, R - 10, my + 5, kSectionDiamondRed, true));
    }
  }
}

}  // namespace

std::vector<CColumnSectionShape> ColumnSectionDrawing(const CPartChainRecord& s, int L, int T,
                                                      int R, int B) {
  std::vector<Shape> out;
  // Goes in ahead of the column's own shapes, as a white ground reaching 5 pixels beyond the frame
  // on each side.
  out.push_back(Make(Shape::EKind::Rect, L - 5, T - 5, R + 5, B + 5, kSectionWhite,
                     Shape::EBrush::White));
  if (s.Circle != 0)
    RoundColumn(out, s, L, T, R - L, B - T);
  else
    RectangularColumn(out, s, L, T, R, B);
  return out;
}
