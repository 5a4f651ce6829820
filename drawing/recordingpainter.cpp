/*
 * Turns drawing calls into lines of text appended to `calls` in the order they are made. Selecting
 * a tool, setting the alignment or width factor, and MoveTo add no line; they change state that
 * later calls may print, measure with or start from.
 */
#include "drawing/recordingpainter.h"

#include "drawing/draw.h"

namespace rbdraw {

namespace {

std::string Pt(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

}  // namespace

// TextOut and TextWidth read the font's height even where no font was ever selected, so it is
// filled here.
CRecordingPainter::CRecordingPainter() { CDraw::InitLogFont(m_font); }

// Hands back the pen held until now, so a caller restores it by selecting that again; the recorded
// strokes do not name their pen.
CSheetPen CRecordingPainter::SelectPen(const CSheetPen& pen) {
  CSheetPen previous = m_pen;
  m_pen = pen;
  return previous;
}

CSheetBrush CRecordingPainter::SelectBrush(const CSheetBrush& brush) {
  CSheetBrush previous = m_brush;
  m_brush = brush;
  return previous;
}

CLogFont CRecordingPainter::SelectFont(const CLogFont& font) {
  CLogFont previous = m_font;
  m_font = font;
  return previous;
}

ETextAlign CRecordingPainter::SetTextAlign(ETextAlign align) {
  const ETextAlign previous = m_align;
  m_align = align;
  return previous;
}

// A factor of zero or below is stored as 1, so TextWidth never scales a width to nothing or below
// by it.
double CRecordingPainter::SetTextWidthFactor(double factor) {
  const double previous = m_widthFactor;
  m_widthFactor = factor > 0 ? factor : 1;
  return previous;
}

void CRecordingPainter::MoveTo(int x, int y) {
  m_x = x;
  m_y = y;
}

void CRecordingPainter::LineTo(int x, int y) {
  calls.push_back("line " + Pt(m_x, m_y) + " " + Pt(x, y));
  m_x = x;
  m_y = y;
}

void CRecordingPainter::TextOut(int x, int y, std::string_view text) {
  calls.push_back("text " + Pt(x, y) + " align=" + std::to_string(static_cast<int>(m_align)) +
                  " h=" + std::to_string(m_font.lfHeight) +
                  " esc=" + std::to_string(m_font.lfEscapement) + " '" + std::string(text) + "'");
}

// Counts half the font's height for each byte, not each character, and drops fractions twice: 3
// bytes at height 5 give 7, and a factor of 0.5 makes that 3.
int CRecordingPainter::TextWidth(std::string_view text) {
  const int width = static_cast<int>(text.size()) * m_font.lfHeight / 2;
  return m_widthFactor == 1 ? width : static_cast<int>(width * m_widthFactor);
}

void CRecordingPainter::Ellipse(int left, int top, int right, int bottom) {
  calls.push_back("ellipse " + Pt(left, top) + "," + Pt(right, bottom) +
                  " brush=" + std::to_string(static_cast<int>(m_brush.kind)));
}

void CRecordingPainter::Rectangle(int left, int top, int right, int bottom) {
  calls.push_back("rect " + Pt(left, top) + "," + Pt(right, bottom));
}

void CRecordingPainter::RoundRect(int left, int top, int right, int bottom, int cornerWidth,
                                  int cornerHeight) {
  calls.push_back("roundrect " + Pt(left, top) + "," + Pt(right, bottom) + " " +
                  Pt(cornerWidth, cornerHeight));
}

void CRecordingPainter::Arc(int left, int top, int right, int bottom, int x3, int y3, int x4,
                            int y4) {
  calls.push_back("arc " + Pt(left, top) + "," + Pt(right, bottom) + " " + Pt(x3, y3) + " " +
                  Pt(x4, y4));
}

}  // namespace rbdraw
