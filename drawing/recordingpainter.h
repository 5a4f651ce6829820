#pragma once
// A sheet painter that records what it is asked to draw, one line of text per call, for tests of
// renderers. Text widths are a fixed share of the font height per byte of UTF-8 (so tests can
// predict them); the current pen, brush, font and alignment are kept like a real painter's.
#include <string>
#include <vector>

#include "drawing/sheetpainter.h"

namespace rbdraw {

class CRecordingPainter : public ISheetPainter {
 public:
  CRecordingPainter();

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
  // Half the font height per byte, times the width factor.
  int TextWidth(std::string_view text) override;
  void Ellipse(int left, int top, int right, int bottom) override;
  void Rectangle(int left, int top, int right, int bottom) override;
  void RoundRect(int left, int top, int right, int bottom, int cornerWidth,
                 int cornerHeight) override;
  void Arc(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4) override;
  using ISheetPainter::Arc;
  using ISheetPainter::Ellipse;

  ETextAlign Align() const { return m_align; }

  // "line x1,y1 x2,y2", "text x,y align=N h=H esc=E 'text'", "ellipse l,t,r,b brush=K",
  // "rect l,t,r,b", "roundrect l,t,r,b w,h", "arc l,t,r,b x3,y3 x4,y4"; selections are not
  // recorded.
  std::vector<std::string> calls;

 private:
  CSheetPen m_pen;
  CSheetBrush m_brush;
  CLogFont m_font;
  ETextAlign m_align = ETextAlign::LeftTop;
  double m_widthFactor = 1;
  int m_x = 0, m_y = 0;
};

}  // namespace rbdraw
