#pragma once
// A small picture as plain primitives: the registration dialogs (footing, wall, slab) and the
// footing section's dimension check build their pictures as a list of these, and one view
// (common/ui/planview.h) paints any list. Keeping the picture as data lets the scale rules, the
// pens and the choice of what is drawn be tested without a window.
#include <string>
#include <utility>
#include <vector>

struct CPlanPen {
  int Width = 1;
  int R = 0, G = 0, B = 0;
  bool Dotted = false;
  bool operator==(const CPlanPen&) const = default;
};

enum class EPlanShape {
  Fill,     // the rectangle X1, Y1 .. X2, Y2 (inclusive) filled white, its border in the pen
  Line,     // from X1, Y1 to X2, Y2
  Ellipse,  // inside the rectangle X1, Y1 .. X2, Y2, not filled
  Text,     // Text centred on X1, Y1 in the pen's colour (Small: three quarters of the font)
};

struct CPlanPrimitive {
  EPlanShape Shape = EPlanShape::Line;
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // pixels
  CPlanPen Pen;
  std::string Text;  // UTF-8, only for Text
  bool Small = false;
  bool operator==(const CPlanPrimitive&) const = default;
};

inline CPlanPrimitive PlanShape(EPlanShape shape, int x1, int y1, int x2, int y2,
                                const CPlanPen& pen) {
  CPlanPrimitive p;
  p.Shape = shape;
  p.X1 = x1, p.Y1 = y1, p.X2 = x2, p.Y2 = y2;
  p.Pen = pen;
  return p;
}
inline CPlanPrimitive PlanText(int x, int y, std::string text, const CPlanPen& pen, bool small) {
  CPlanPrimitive p = PlanShape(EPlanShape::Text, x, y, x, y, pen);
  p.Text = std::move(text);
  p.Small = small;
  return p;
}

// A finished picture: the area it is drawn into (everything is clipped to it; right and bottom
// exclusive), the scale it used and the primitives in painting order.
struct CPlanPicture {
  int ClipLeft = 0, ClipTop = 0, ClipRight = 0, ClipBottom = 0;
  double Scale = 0;
  std::vector<CPlanPrimitive> Items;
};
