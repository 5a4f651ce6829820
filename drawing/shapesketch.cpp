/*
 * Draws one bar shape figure through the shared `DrawShapeFigure`, either on a sheet painter whose
 * pen and brush are restored afterwards, or through an adapter that turns its primitives into DXF
 * writer calls.
 */
#include "drawing/shapesketch.h"

namespace rbdraw {

void DrawShapeSketch(const CShapeRecord* shape,
                     const std::array<std::string, kShapeFieldCount>* labels, bool drawLabels,
                     ISheetPainter* painter, int penWidth, int left, int top, int right,
                     int bottom) {
  if (painter == nullptr || shape == nullptr) return;
  // Copies, not references: `CurrentPen` and `CurrentBrush` may return the painter's own members,
  // which change with each selection made while the figure is drawn.
  const CSheetPen pen = painter->CurrentPen();
  const CSheetBrush brush = painter->CurrentBrush();
  DrawShapeFigure(shape, labels, drawLabels, painter, penWidth, left, top, right, bottom,
                  EFigureYAxis::Up);
  painter->SelectPen(pen);
  painter->SelectBrush(brush);
}

void CDxfShapePainter::Line(CFigPoint from, CFigPoint to) {
  m_writer.MoveToJoined(from.x, from.y);
  m_writer.LineToJoined(to.x, to.y);
}

void CDxfShapePainter::Arc(CFigRect box, CFigPoint from, CFigPoint to) {
  m_writer.Arc(box.left, box.top, box.right, box.bottom, from.x, from.y, to.x, to.y);
}

// The fill is dropped, so filled and hollow ellipses come out as the same outline.
void CDxfShapePainter::Ellipse(CFigRect box, EFill) {
  m_writer.Ellipse(box.left, box.top, box.right, box.bottom);
}

void DxfShapeSketch(const CShapeRecord* shape,
                    const std::array<std::string, kShapeFieldCount>*, bool, CDxfWriter& writer,
                    int, int left, int top, int right, int bottom) {
  CDxfShapePainter painter(writer);
  // Null labels and width 0 lose nothing here, as this painter's `Text` and `SetPen` are empty.
  DrawShapeFigure(shape, nullptr, false, &painter, 0, left, top, right, bottom, EFigureYAxis::Up);
}

}  // namespace rbdraw
