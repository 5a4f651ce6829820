#pragma once
// The sheet painter on a QPainter (screen views and printer pages). Logical units are 0.1 mm
// with y upwards; the mapping to device pixels is done here point by point rather than by a
// mirrored transform, so texts stay upright and readable. Fonts come from `CLogFont` through
// `MakePrintFont`, with the Windows face names substituted by the IPA fonts. A text is never
// wider than the sheet font's measure (`SheetTextWidth`) by which the sheet fits its texts to
// their boxes: where the device font comes out wider (a pixel size rounded up, glyph advances
// rounded to whole pixels on a small screen font) it is drawn narrower to that width, and
// `TextWidth` gives that width.
#include <QFontMetricsF>
#include <QPainter>
#include <QPointF>
#include <string_view>

#include "drawing/sheetpainter.h"

namespace rbdraw {

class CQtSheetPainter : public ISheetPainter {
 public:
  // Logical (x, y) lands on device (origin.x + x * scale, origin.y - y * scale); `scale` is
  // device units per logical unit. The painter's state is saved here and restored when this
  // object ends.
  CQtSheetPainter(QPainter& painter, double scale, QPointF origin);
  ~CQtSheetPainter() override;
  CQtSheetPainter(const CQtSheetPainter&) = delete;
  CQtSheetPainter& operator=(const CQtSheetPainter&) = delete;

  CSheetPen SelectPen(const CSheetPen& pen) override;
  const CSheetPen& CurrentPen() const override { return m_pen; }
  CSheetBrush SelectBrush(const CSheetBrush& brush) override;
  const CSheetBrush& CurrentBrush() const override { return m_brush; }
  CLogFont SelectFont(const CLogFont& font) override;
  const CLogFont& CurrentFont() const override { return m_font; }
  ETextAlign SetTextAlign(ETextAlign align) override;
  double SetTextWidthFactor(double factor) override;
  double TextWidthFactor() const override { return m_widthFactor; }
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void TextOut(int x, int y, std::string_view text) override;
  int TextWidth(std::string_view text) override;
  void Ellipse(int left, int top, int right, int bottom) override;
  void Rectangle(int left, int top, int right, int bottom) override;
  void RoundRect(int left, int top, int right, int bottom, int cornerWidth,
                 int cornerHeight) override;
  void Arc(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4) override;
  double PixelUnits() const override { return 1 / m_scale; }
  using ISheetPainter::Arc;
  using ISheetPainter::Ellipse;

  QPointF Map(int x, int y) const;

 private:
  QRectF MapBox(int left, int top, int right, int bottom) const;
  QFont DeviceFont() const;
  // The horizontal scale of `text` in the device font of `metrics` (1, or below 1 where it is
  // wider than the sheet font's measure) and its drawn width in device units.
  double SqueezeOf(const QFontMetricsF& metrics, std::string_view text, double* width) const;

  QPainter& m_painter;
  double m_scale;
  QPointF m_origin;
  CSheetPen m_pen;
  CSheetBrush m_brush;
  CLogFont m_font;
  ETextAlign m_align = ETextAlign::LeftTop;
  double m_widthFactor = 1;
  int m_x = 0, m_y = 0;
};

}  // namespace rbdraw
