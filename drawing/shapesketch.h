#pragma once
// The bending-shape sketch of the bar annotations: the shape figure drawn into a box in the
// sheet's y-up coordinates, on a sheet painter (screen and paper) or into the DXF writer. Both
// run the one element interpreter of `DrawShapeFigure`, with the vertical factor turned for
// y-up boxes (the percent grid runs down from the edge passed as `top`).
#include <array>
#include <string>

#include "common/rebar/shapefigure.h"
#include "drawing/dxfwriter.h"
#include "drawing/sheetpainter.h"

namespace rbdraw {

// The shape's elements in the box, then its labels when `drawLabels` is set and labels are given.
// The painter's pen and brush are put back afterwards.
void DrawShapeSketch(const CShapeRecord* shape,
                     const std::array<std::string, kShapeFieldCount>* labels, bool drawLabels,
                     ISheetPainter* painter, int penWidth, int left, int top, int right,
                     int bottom);

// The shape figure's primitives as DXF entities: lines through the joined-line calls, arcs by
// box and points, ellipses as circles of half the box width. Pens and labels are not written.
class CDxfShapePainter : public IShapePainter {
 public:
  explicit CDxfShapePainter(CDxfWriter& writer) : m_writer(writer) {}
  double Scale() const override { return 1.0; }
  void SetPen(EPen, int, EPenColour) override {}
  void Line(CFigPoint from, CFigPoint to) override;
  void Arc(CFigRect box, CFigPoint from, CFigPoint to) override;
  void Ellipse(CFigRect box, EFill fill) override;
  void Text(const std::string&, CFigPoint, ELabelAnchor, int) override {}

 private:
  CDxfWriter& m_writer;
};

// The sketch written into the DXF file; labels, the label flag and the pen width are ignored.
void DxfShapeSketch(const CShapeRecord* shape,
                    const std::array<std::string, kShapeFieldCount>* labels, bool drawLabels,
                    CDxfWriter& writer, int penWidth, int left, int top, int right, int bottom);

}  // namespace rbdraw
