/*
 * Carries out a figure's drawing calls on a QPainter that it borrows. The constructor saves the
 * painter's state and the destructor restores it, so this object must end while the painter is
 * still active, and any save made in between must be restored first. The pen from SetPen stays in
 * force for the lines, arcs, outlines and label colour that follow, while Text sets its own font
 * at each call.
 */
#include "common/ui/qtshapepainter.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPen>
#include <cmath>

#include "common/ui/suitefonts.h"

namespace rbui {

namespace {

// Normalizing lets a box come with its corners swapped; width and height are then never negative.
QRectF ToRect(CFigRect box) {
  return QRectF(QPointF(box.left, box.top), QPointF(box.right, box.bottom)).normalized();
}

}  // namespace

CQtShapePainter::CQtShapePainter(QPainter& painter, double scale) : m_painter(painter) {
  m_scale = scale;
  // Written as a negation so that NaN takes this branch too. An inch has 254 tenths of a
  // millimetre, so 600 dpi gives about 2.36 units for each; without a usable resolution the scale
  // is 1.
  if (!(m_scale > 0)) {
    const QPaintDevice* device = painter.device();
    m_scale = device && device->logicalDpiX() > 0 ? device->logicalDpiX() / 254.0 : 1.0;
  }
  m_painter.save();
  // Keeps the gaps of dotted lines and the ground behind labels unpainted.
  m_painter.setBackgroundMode(Qt::TransparentMode);
  m_painter.setRenderHint(QPainter::Antialiasing, true);
}

CQtShapePainter::~CQtShapePainter() { m_painter.restore(); }

void CQtShapePainter::SetPen(EPen pen, int width, EPenColour colour) {
  QPen p(colour == EPenColour::Red ? QColor(255, 0, 0) : QColor(Qt::black));
  // Qt draws a pen of width 0 one pixel wide whatever the transformation; at least 1 makes every
  // line scale with the painter.
  p.setWidth(std::max(width, 1));
  p.setStyle(pen == EPen::Dotted ? Qt::DotLine : Qt::SolidLine);
  p.setCapStyle(Qt::RoundCap);
  p.setJoinStyle(Qt::RoundJoin);
  m_painter.setPen(p);
}

void CQtShapePainter::Line(CFigPoint from, CFigPoint to) {
  m_painter.drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
}

void CQtShapePainter::ArcAngles(CFigRect box, CFigPoint from, CFigPoint to, double* start,
                                double* span) {
  const QRectF r = ToRect(box);
  // The tiny least radius keeps a flat box from dividing by zero in the angle below.
  const double rx = std::max(r.width() / 2, 1e-9), ry = std::max(r.height() / 2, 1e-9);
  const QPointF c = r.center();
  // Qt places an angle on the ellipse as (rx cos t, ry sin t) from the centre (y up); the ray
  // towards a point meets the ellipse at the t whose tangent is scaled by the two radii.
  auto angle = [&](CFigPoint p) {
    // Device y grows downwards, so the y difference is taken from the centre to the point to get
    // angles that grow counterclockwise.
    double t = std::atan2((c.y() - p.y) / ry, (p.x - c.x()) / rx) * 180.0 / M_PI;
    return t < 0 ? t + 360.0 : t;
  };
  const double a = angle(from), b = angle(to);
  double s = b - a;
  // In the box (0,0)-(100,100), from (100,50) to (50,0) is 0 to 90 degrees, a span of 90. The
  // other way round gives -90, which becomes 270, and equal angles become a full 360.
  if (s <= 1e-9) s += 360.0;
  *start = a;
  *span = s;
}

void CQtShapePainter::Arc(CFigRect box, CFigPoint from, CFigPoint to) {
  double start = 0, span = 0;
  ArcAngles(box, from, to, &start, &span);
  // drawArc counts in sixteenths of a degree: 90 degrees are passed as 1440.
  m_painter.drawArc(ToRect(box), static_cast<int>(std::lround(start * 16)),
                    static_cast<int>(std::lround(span * 16)));
}

void CQtShapePainter::Ellipse(CFigRect box, EFill fill) {
  if (fill == EFill::SolidBlack) {
    // The old brush is put back after the fill, or the next ellipse without a fill would come out
    // black as well.
    const QBrush previous = m_painter.brush();
    m_painter.setBrush(Qt::black);
    m_painter.drawEllipse(ToRect(box));
    m_painter.setBrush(previous);
  } else {
    m_painter.drawEllipse(ToRect(box));
  }
}

void CQtShapePainter::Text(const std::string& text, CFigPoint at, ELabelAnchor anchor,
                           int height) {
  InstallFontSubstitutions();
  QFont font(QString::fromUtf8(kFontGothic));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setWeight(QFont::Normal);
  // A height of 0 or less leaves the font at its default size.
  if (height > 0) font.setPixelSize(height);
  m_painter.setFont(font);
  const QString s = QString::fromStdString(text);
  // Measured for the painter's own device, since a printer's resolution gives other widths than
  // the screen's.
  const QFontMetricsF fm(font, m_painter.device());
  double x = at.x;
  const double w = fm.horizontalAdvance(s);
  switch (anchor) {
    case ELabelAnchor::TopCentre:
    case ELabelAnchor::BottomCentre: x -= w / 2; break;
    case ELabelAnchor::TopRight:
    case ELabelAnchor::BottomRight: x -= w; break;
    default: break;
  }
  const bool bottom = anchor == ELabelAnchor::BottomLeft || anchor == ELabelAnchor::BottomCentre ||
                      anchor == ELabelAnchor::BottomRight;
  // drawText places the baseline, so the anchor's edge is converted: with ascent 9 and descent 3,
  // a label at y 50 has its baseline at 59 when anchored by its top and at 47 by its bottom.
  double baseline = bottom ? at.y - fm.descent() : at.y + fm.ascent();
  if (!m_labelArea.isEmpty()) {
    // Right and bottom first, so a label larger than the area keeps its start in view.
    if (x + w > m_labelArea.right()) x = m_labelArea.right() - w;
    // In an area from 0 to 100, a label 120 wide at x 10 is first moved to -20 and then back to 0,
    // so only its end runs over.
    if (x < m_labelArea.left()) x = m_labelArea.left();
    if (baseline + fm.descent() > m_labelArea.bottom())
      baseline = m_labelArea.bottom() - fm.descent();
    if (baseline - fm.ascent() < m_labelArea.top()) baseline = m_labelArea.top() + fm.ascent();
  }
  m_painter.drawText(QPointF(x, baseline), s);
}

}  // namespace rbui
