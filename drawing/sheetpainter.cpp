/*
 * Translates the shape figure's calls, made with points, boxes and enums, into the integer
 * primitives a concrete painter supplies. Coordinates pass through unscaled. Text and the filled
 * ellipse put back the state they change, whereas the pen stays selected for the lines and arcs
 * that follow.
 */
#include "drawing/sheetpainter.h"

#include "drawing/draw.h"

namespace rbdraw {

// Any style but Dotted gives a solid pen, and any colour but Red gives black.
void ISheetPainter::SetPen(EPen pen, int width, EPenColour colour) {
  SelectPen({pen == EPen::Dotted ? EPenStyle::Dot : EPenStyle::Solid, width,
             colour == EPenColour::Red ? MakeRgb(255, 0, 0) : kBlack});
}

void ISheetPainter::Line(CFigPoint from, CFigPoint to) {
  MoveTo(from.x, from.y);
  LineTo(to.x, to.y);
}

void ISheetPainter::Arc(CFigRect box, CFigPoint from, CFigPoint to) {
  Arc(box.left, box.top, box.right, box.bottom, from.x, from.y, to.x, to.y);
}

void ISheetPainter::Ellipse(CFigRect box, EFill fill) {
  if (fill == EFill::SolidBlack) {
    const CSheetBrush previous = SelectBrush({EBrushKind::Solid, kBlack});
    Ellipse(box.left, box.top, box.right, box.bottom);
    SelectBrush(previous);
  } else {
    // The interior follows whatever brush is current, so a solid one left selected fills this
    // ellipse too.
    Ellipse(box.left, box.top, box.right, box.bottom);
  }
}

void ISheetPainter::Text(const std::string& text, CFigPoint at, ELabelAnchor anchor, int height) {
  CLogFont font;
  // Start from the sheet's common font so that only the height differs.
  CDraw::InitLogFont(font);
  font.lfHeight = height;
  const CLogFont previousFont = SelectFont(font);
  ETextAlign align = ETextAlign::LeftTop;
  switch (anchor) {
    case ELabelAnchor::TopLeft: align = ETextAlign::LeftTop; break;
    case ELabelAnchor::BottomLeft: align = ETextAlign::LeftBottom; break;
    case ELabelAnchor::TopCentre: align = ETextAlign::CentreTop; break;
    case ELabelAnchor::BottomCentre: align = ETextAlign::CentreBottom; break;
    case ELabelAnchor::TopRight: align = ETextAlign::RightTop; break;
    case ELabelAnchor::BottomRight: align = ETextAlign::RightBottom; break;
  }
  const ETextAlign previousAlign = SetTextAlign(align);
  TextOut(at.x, at.y, text);
  SetTextAlign(previousAlign);
  SelectFont(previousFont);
}

}  // namespace rbdraw
