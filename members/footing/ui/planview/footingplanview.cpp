/*
 * Each repaint asks the callback for a fresh plan at the current size, so nothing is cached here,
 * and draws the items in list order, later ones over earlier ones.
 */
#include "members/footing/ui/planview/footingplanview.h"

#include <QPainter>
#include <utility>

CFootingPlanView::CFootingPlanView(int id, QSize minimum, PlanFn plan, QWidget* parent)
    : QWidget(parent), m_plan(std::move(plan)) {
  setObjectName(QStringLiteral("static%1").arg(id));
  setMinimumSize(minimum);
}

void CFootingPlanView::paintEvent(QPaintEvent*) {
  const CFootingPlan plan = m_plan(0, 0, width(), height());
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // A QRect built from two points includes both corners, while the clip's right and bottom are
  // exclusive: 0 to 300 covers pixels 0 to 299.
  painter.setClipRect(QRect(QPoint(plan.ClipLeft, plan.ClipTop),
                            QPoint(plan.ClipRight - 1, plan.ClipBottom - 1)));
  for (const CPlanPrimitive& p : plan.Items) {
    painter.setPen(QPen(QColor(p.Pen.R, p.Pen.G, p.Pen.B), p.Pen.Width,
                        p.Pen.Dotted ? Qt::DotLine : Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    const QRect box(QPoint(p.X1, p.Y1), QPoint(p.X2, p.Y2));
    switch (p.Shape) {
      case EPlanShape::Fill:
        // The white is given here because the brush is off; drawRect then adds just the border in
        // the item's pen.
        painter.fillRect(box, Qt::white);
        painter.drawRect(box);
        break;
      case EPlanShape::Line:
        painter.drawLine(p.X1, p.Y1, p.X2, p.Y2);
        break;
      case EPlanShape::Ellipse:
        painter.drawEllipse(box);
        break;
    }
  }
}
