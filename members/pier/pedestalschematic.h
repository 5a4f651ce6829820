#pragma once
// The schematic of a footing column in the registration dialog: the outline of column and
// footing, the main bar with its bottom anchor or hook and its top hook, the extension lines
// and the height dimension. Plain C++: a list of drawing primitives in window pixels that the
// dialog paints, so the figure's geometry is tested without a window.
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/footingtables.h"

struct CSchematicPoint {
  int x = 0, y = 0;
  bool operator==(const CSchematicPoint&) const = default;
};

struct CSchematicItem {
  enum class EKind {
    FillRect,  // Points[0]..Points[1] filled with Colour, edged with the pen
    Polyline,  // Points in order; Closed joins the last to the first
    Arc,       // half of the ellipse in the box Points[0]..Points[1]; Upper or lower half
    Text,      // Text centred on Points[0] (Centred) or starting there
  };
  EKind Kind = EKind::Polyline;
  std::vector<CSchematicPoint> Points;
  int PenWidth = 1;            // pixels
  std::uint32_t Colour = 0;    // 0x00BBGGRR, as the colour values of the suite are given
  bool Dotted = false;
  bool Closed = false;
  bool Upper = true;           // arcs
  bool Centred = false;        // texts
  std::string Text;
  bool operator==(const CSchematicItem&) const = default;
};

inline constexpr std::uint32_t kSchematicWhite = 0x00FFFFFF;
inline constexpr std::uint32_t kSchematicBlack = 0;
inline constexpr std::uint32_t kSchematicOutline = 16715792;    // blue 255, green 16, red 16
inline constexpr std::uint32_t kSchematicDimension = 4227136;   // blue 64, green 128, red 64

// The primitives for the drawing area (left, top, right, bottom), already taken 5 pixels in
// from the control's edge, for the registration `row` (its height and its bottom anchor type).
std::vector<CSchematicItem> PedestalSchematic(int left, int top, int right, int bottom,
                                              const CSingleBaseChainRecord& row);

// The height as the figure writes it: "%5ld mm".
std::string SchematicHeightText(std::int32_t height);
