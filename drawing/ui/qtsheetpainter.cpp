#include "drawing/ui/qtsheetpainter.h"

#include <QFontMetricsF>
#include <QString>
#include <algorithm>
#include <cmath>

#include "common/print/printjob.h"
#include "common/ui/suitefonts.h"
#include "drawing/draw.h"
#include "drawing/sheetview.h"

namespace rbdraw {

namespace {

QColor ToColor(Rgb rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

CQtSheetPainter::CQtSheetPainter(QPainter& painter, double scale, QPointF origin)
    : m_painter(painter), m_scale(scale > 0 ? scale : 1.0), m_origin(origin) {
  rbui::InstallFontSubstitutions();
  m_painter.save();
  CDraw::InitLogFont(m_font);
  SelectPen(m_pen);
  SelectBrush(m_brush);
}

CQtSheetPainter::~CQtSheetPainter() { m_painter.restore(); }

QPointF CQtSheetPainter::Map(int x, int y) const {
  return {m_origin.x() + x * m_scale, m_origin.y() - y * m_scale};
}

QRectF CQtSheetPainter::MapBox(int left, int top, int right, int bottom) const {
  return QRectF(Map(left, top), Map(right, bottom)).normalized();
}

CSheetPen CQtSheetPainter::SelectPen(const CSheetPen& pen) {
  const CSheetPen previous = m_pen;
  m_pen = pen;
  Qt::PenStyle style = Qt::SolidLine;
  switch (pen.style) {
    case EPenStyle::Solid: style = Qt::SolidLine; break;
    case EPenStyle::Dash: style = Qt::DashLine; break;
    case EPenStyle::Dot: style = Qt::DotLine; break;
    case EPenStyle::DashDot: style = Qt::DashDotLine; break;
    case EPenStyle::None: style = Qt::NoPen; break;
  }
  // Width 0 is the device's thinnest line, as on the original device contexts.
  m_painter.setPen(QPen(ToColor(pen.color), std::max(0.0, pen.width * m_scale), style,
                        Qt::RoundCap, Qt::RoundJoin));
  return previous;
}

CSheetBrush CQtSheetPainter::SelectBrush(const CSheetBrush& brush) {
  const CSheetBrush previous = m_brush;
  m_brush = brush;
  switch (brush.kind) {
    case EBrushKind::Solid: m_painter.setBrush(ToColor(brush.color)); break;
    case EBrushKind::Hollow: m_painter.setBrush(Qt::NoBrush); break;
    case EBrushKind::White: m_painter.setBrush(Qt::white); break;
  }
  return previous;
}

CLogFont CQtSheetPainter::SelectFont(const CLogFont& font) {
  CLogFont previous = m_font;
  m_font = font;
  return previous;
}

ETextAlign CQtSheetPainter::SetTextAlign(ETextAlign align) {
  const ETextAlign previous = m_align;
  m_align = align;
  return previous;
}

QFont CQtSheetPainter::DeviceFont() const {
  const int height = static_cast<int>(std::lround(std::abs(m_font.lfHeight) * m_scale));
  return ::MakePrintFont(m_font, std::max(1, height));
}

double CQtSheetPainter::SetTextWidthFactor(double factor) {
  const double previous = m_widthFactor;
  m_widthFactor = factor > 0 ? factor : 1;
  return previous;
}

void CQtSheetPainter::MoveTo(int x, int y) {
  m_x = x;
  m_y = y;
}

void CQtSheetPainter::LineTo(int x, int y) {
  m_painter.drawLine(Map(m_x, m_y), Map(x, y));
  m_x = x;
  m_y = y;
}

double CQtSheetPainter::SqueezeOf(const QFontMetricsF& metrics, std::string_view text,
                                  double* width) const {
  const double drawn = metrics.horizontalAdvance(ToQString(text));
  // A font given a width (`lfWidth`) sets each CP932 byte that wide, and the width factor
  // condenses the glyphs further: narrowed glyphs.
  const double measure =
      (m_font.lfWidth > 0
           ? static_cast<double>(rbtext::Cp932ByteLength(text)) * m_font.lfWidth
           : SheetTextWidth(text, std::abs(m_font.lfHeight))) *
      m_widthFactor * m_scale;
  if (drawn <= measure || drawn <= 0) {
    *width = drawn;
    return 1.0;
  }
  *width = measure;
  return measure / drawn;
}

void CQtSheetPainter::TextOut(int x, int y, std::string_view text) {
  const QFont font = DeviceFont();
  const QFontMetricsF metrics(font);
  const QString s = ToQString(text);
  double width = 0;
  const double squeeze = SqueezeOf(metrics, text, &width);
  double dx = 0, dy = 0;  // from the reference point to the baseline start, text frame, y down
  switch (m_align) {
    case ETextAlign::LeftTop: dy = metrics.ascent(); break;
    case ETextAlign::LeftBase: break;
    case ETextAlign::LeftBottom: dy = -metrics.descent(); break;
    case ETextAlign::RightTop: dx = -width, dy = metrics.ascent(); break;
    case ETextAlign::RightBottom: dx = -width, dy = -metrics.descent(); break;
    case ETextAlign::CentreTop: dx = -width / 2, dy = metrics.ascent(); break;
    case ETextAlign::CentreBottom: dx = -width / 2, dy = -metrics.descent(); break;
  }
  m_painter.save();
  m_painter.setFont(font);
  m_painter.translate(Map(x, y));
  // Escapement turns counterclockwise on the sheet; Qt turns clockwise on the y-down device.
  m_painter.rotate(-m_font.lfEscapement / 10.0);
  m_painter.translate(dx, dy);
  m_painter.scale(squeeze, 1.0);
  m_painter.drawText(QPointF(0, 0), s);
  m_painter.restore();
}

int CQtSheetPainter::TextWidth(std::string_view text) {
  double width = 0;
  SqueezeOf(QFontMetricsF(DeviceFont()), text, &width);
  return static_cast<int>(std::lround(width / m_scale));
}

void CQtSheetPainter::Ellipse(int left, int top, int right, int bottom) {
  m_painter.drawEllipse(MapBox(left, top, right, bottom));
}

void CQtSheetPainter::Rectangle(int left, int top, int right, int bottom) {
  m_painter.drawRect(MapBox(left, top, right, bottom));
}

void CQtSheetPainter::RoundRect(int left, int top, int right, int bottom, int cornerWidth,
                                int cornerHeight) {
  // The corners are quarters of an ellipse cornerWidth x cornerHeight.
  m_painter.drawRoundedRect(MapBox(left, top, right, bottom), std::abs(cornerWidth) * m_scale / 2,
                            std::abs(cornerHeight) * m_scale / 2);
}

void CQtSheetPainter::Arc(int left, int top, int right, int bottom, int x3, int y3, int x4,
                          int y4) {
  const QRectF box = MapBox(left, top, right, bottom);
  const double rx = std::max(box.width() / 2, 1e-9), ry = std::max(box.height() / 2, 1e-9);
  const QPointF c = box.center();
  // Qt places angle t on the ellipse at (rx cos t, ry sin t) from the centre, counterclockwise
  // on the device; the y-up sheet is upright there, so the sheet's counterclockwise is the
  // device's. The ray towards a point meets the ellipse at the t scaled by the two radii.
  auto angle = [&](QPointF p) {
    const double t = std::atan2((c.y() - p.y()) / ry, (p.x() - c.x()) / rx) * 180.0 / M_PI;
    return t < 0 ? t + 360.0 : t;
  };
  const double a = angle(Map(x3, y3)), b = angle(Map(x4, y4));
  double span = b - a;
  if (span <= 1e-9) span += 360.0;
  m_painter.drawArc(box, static_cast<int>(std::lround(a * 16)),
                    static_cast<int>(std::lround(span * 16)));
}

}  // namespace rbdraw
