#pragma once
// Draws bending-shape figures with a QPainter, on a widget or a printer page.
#include <QPainter>

#include "common/rebar/shapefigure.h"

namespace rbui {

class CQtShapePainter : public IShapePainter {
 public:
  // Draws on `painter` in its current coordinates. `scale` is device units per 0.1 mm; 0 takes
  // it from the paint device's resolution. The painter's state is saved here and restored when
  // this object ends, so the figure leaves pen, brush, font and background mode as they were.
  explicit CQtShapePainter(QPainter& painter, double scale = 0.0);
  ~CQtShapePainter() override;
  CQtShapePainter(const CQtShapePainter&) = delete;
  CQtShapePainter& operator=(const CQtShapePainter&) = delete;

  double Scale() const override { return m_scale; }
  void SetPen(EPen pen, int width, EPenColour colour) override;
  void Line(CFigPoint from, CFigPoint to) override;
  void Arc(CFigRect box, CFigPoint from, CFigPoint to) override;
  void Ellipse(CFigRect box, EFill fill) override;
  void Text(const std::string& text, CFigPoint at, ELabelAnchor anchor, int height) override;
  // Labels are moved, never cut: one that would reach past `area` (painter coordinates) is
  // shifted inside it, as far as it fits. An empty area (the default) leaves labels where the
  // shape places them.
  void KeepLabelsIn(const QRectF& area) { m_labelArea = area; }

  // Start angle and counterclockwise span, in degrees, with which Qt draws the arc of `box`
  // running from the ray towards `from` to the ray towards `to` (a full turn when they meet).
  static void ArcAngles(CFigRect box, CFigPoint from, CFigPoint to, double* start, double* span);

 private:
  QPainter& m_painter;
  double m_scale;
  QRectF m_labelArea;
};

}  // namespace rbui
