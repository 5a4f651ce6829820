#pragma once
// The plan sketch of the footing section editor as plain primitives: a fixed picture per plan
// shape (not to scale) with its outline, the dotted dimension lines carrying "A:<value>" ..
// "G:<value>", the extension lines and the side names "ａ部" ... The window paints the list; the
// positions are tested without it.
#include <cstdint>
#include <string>
#include <vector>

struct CSketchPen {
  int Width = 1;
  int R = 0, G = 0, B = 0;
  bool Dotted = false;
  bool operator==(const CSketchPen&) const = default;
};

inline constexpr CSketchPen kSketchFramePen{1, 255, 255, 255, false};
inline constexpr CSketchPen kSketchOutlinePen{2, 0, 0, 255, false};
inline constexpr CSketchPen kSketchOpenEdgePen{1, 0, 0, 255, true};  // a strip footing's end
inline constexpr CSketchPen kSketchDimensionPen{1, 0, 0, 0, true};
inline constexpr CSketchPen kSketchExtensionPen{1, 0, 0, 0, false};
// Text colours (the pen's colour is the text's).
inline constexpr CSketchPen kSketchValueColour{1, 255, 0, 0, false};
inline constexpr CSketchPen kSketchSideColour{1, 0, 128, 0, false};

enum class ESketchItem {
  Frame,    // the rectangle X1, Y1 .. X2, Y2 filled white, its border in the pen
  Line,     // from X1, Y1 to X2, Y2
  Ellipse,  // inside the rectangle X1, Y1 .. X2, Y2, not filled
  Text,     // Text placed at the point X1, Y1
};

// Where a text lies against its point: centred on it; above it (bottom 1 pixel above, centred
// across); below it (top 1 pixel below); left of it (ending 1 pixel left, centred vertically);
// right of it (starting 1 pixel right).
enum class ESketchPlace { Centre, Above, Below, Left, Right };

struct CSketchItem {
  ESketchItem Kind = ESketchItem::Line;
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // pixels
  CSketchPen Pen;
  std::string Text;
  ESketchPlace Place = ESketchPlace::Centre;
  bool SmallFont = false;  // the value labels: three quarters of the label font's height
  bool operator==(const CSketchItem&) const = default;
};

struct CFootingSketch {
  // The box drawn into: the frame shrunk by 3 pixels on every side; everything is clipped to it.
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  std::vector<CSketchItem> Items;  // in painting order
};

// The sketch of plan shape `shape` (0..8; any other draws the cleared box only) with the values
// `sizes` (Ａ..Ｈ) for a frame of the given rectangle (pixels, right and bottom exclusive).
CFootingSketch FootingSketchPrimitives(int shape, const std::int32_t* sizes, int frameLeft,
                                       int frameTop, int frameRight, int frameBottom);
