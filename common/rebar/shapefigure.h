#pragma once
// The figure of a bending shape: the bent bar drawn from the elements that the shape's fields
// describe (lines, arcs, ellipses, hooks, dots, crosses, spiral symbols), with the letters or
// values of its segments written at fixed places. All geometry is worked out here; a painter
// only carries the primitives out, so screens, printers and tests share one drawing.
#include <array>
#include <string>

#include "common/db/shapetables.h"

struct CFigPoint {
  int x = 0;
  int y = 0;
  bool operator==(const CFigPoint&) const = default;
};

// A box by its edges, y growing downwards.
struct CFigRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const CFigRect&) const = default;
};

// Which point of a label's text lies on its reference point.
enum class ELabelAnchor { TopLeft, BottomLeft, TopCentre, BottomCentre, TopRight, BottomRight };

class IShapePainter {
 public:
  enum class EPen { Solid, Dotted };
  // Black for every element, pure red (255, 0, 0) for the one highlighted element.
  enum class EPenColour { Black, Red };
  enum class EFill { CurrentBrush, SolidBlack };

  virtual ~IShapePainter() = default;
  // Device units per tenth of a millimetre (pen widths and label sizes are given in 0.1 mm).
  virtual double Scale() const = 0;
  // The pen for the following elements; `width` in device units.
  virtual void SetPen(EPen pen, int width, EPenColour colour) = 0;
  virtual void Line(CFigPoint from, CFigPoint to) = 0;
  // Part of the ellipse inscribed in `box`, counterclockwise on the screen from where the ray
  // from the box centre towards `from` meets it to where the ray towards `to` meets it; the
  // whole ellipse when both rays coincide.
  virtual void Arc(CFigRect box, CFigPoint from, CFigPoint to) = 0;
  // The ellipse inscribed in `box`, outlined with the pen and filled.
  virtual void Ellipse(CFigRect box, EFill fill) = 0;
  // A label in a fixed-pitch gothic face, `height` device units high.
  virtual void Text(const std::string& text, CFigPoint at, ELabelAnchor anchor, int height) = 0;
};

// Which way the box's percent grid runs vertically: down from `top` on a y-down device, or, for a
// box in y-up coordinates (the sheets' 0.1 mm mapping), down from the edge passed as `top` by a
// vertical factor of -0.01 x |bottom - top|, so the figure is not mirrored.
enum class EFigureYAxis { Down, Up };

// Draws `shape` into `box`. `labels` holds the label text of fields 0..19 (the edit dialog
// passes "A" to "T"); with `drawLabels` false or no labels only the figure is drawn. `penWidth`
// is the width of the solid pen in tenths of a millimetre. Nothing happens without a painter or
// a shape. Element kinds (the field's Status) and their Detail:
//   1, 10  x1-y1-x2-y2               line
//   2      x1-y1-x2-y2-x3-y3-x4-y4   arc of the ellipse in the box (x1,y1)-(x2,y2)
//   3      x1-y1-x2-y2               ellipse filled with the painter's current brush
//   4      x-y-r                     dot filled black
//   5      x1-y1-x2-y2               dotted line of width 1
//   6      x-y-r                     cross
//   7      x-y-r                     circle outline (two arcs)
//   8      x-y-r-x3-y3-x4-y4         arc of the circle (x, y, r)
//   9      x-y-r-c                   half-ellipse hook; c = direction (tens) and side (units)
//   11     n                         spiral symbol, 0 square, 1 circular
// Numbers are percentages of the box; missing numbers read as -1, so such an element is not
// drawn when its test needs the number.
// `highlight` is the field whose element is drawn in red (the shape selection shows with it which
// part of the bar the focused length measures); -1, or a field the shape does not use, draws
// every element black. Labels are never highlighted.
// `labelScale` multiplies every label's size factor: the fabrication tags draw their shapes with
// labels twice as high (2) in the same box and with the same lines.
void DrawShapeFigure(const CShapeRecord* shape, const std::array<std::string, kShapeFieldCount>* labels,
                     bool drawLabels, IShapePainter* painter, int penWidth, int left, int top,
                     int right, int bottom, EFigureYAxis yAxis = EFigureYAxis::Down,
                     int highlight = -1, int labelScale = 1);

// The height in device units of a label of size factor `textSize` in a box `boxHeight` device
// units high: the unit is 2 % of the box height in tenths of a millimetre, at least 7.
int LabelFontHeight(int textSize, int boxHeight, double scale);

// The label text of a field: the caller's label with the field's comment before it
// (TextCommnetPos 1) or after it (any other value).
std::string LabelText(const CShapeFieldRecord& field, const std::string& label);
