/*
 * Asks the owner's function for a fresh picture at every paint and draws its items in list order,
 * so later ones cover earlier ones. Nothing is kept between paints: after its data changes the
 * owner only has to call update(), but whatever the function refers to must live as long as the
 * widget can paint.
 */
#include "common/ui/planview.h"

#include <QFontMetrics>
#include <QPainter>
#include <utility>

CPlanView::CPlanView(int id, QSize minimum, PictureFn picture, QWidget* parent)
    : QWidget(parent), m_picture(std::move(picture)) {
  setObjectName(QStringLiteral("static%1").arg(id));
  setMinimumSize(minimum);
}

void CPlanView::paintEvent(QPaintEvent*) {
  const CPlanPicture picture = Picture();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // A QRect made from two points includes both corners, hence the -1 on the exclusive edges: 0 to
  // 200 covers pixels 0 to 199.
  painter.setClipRect(QRect(QPoint(picture.ClipLeft, picture.ClipTop),
                            QPoint(picture.ClipRight - 1, picture.ClipBottom - 1)));
  const QFont normal = painter.font();
  QFont small = normal;
  // A font set in pixels reports a point size of -1, so its pixel size is scaled instead: 12
  // becomes 9, and never less than 1.
  if (normal.pointSizeF() > 0)
    small.setPointSizeF(normal.pointSizeF() * 0.75);
  else
    small.setPixelSize(std::max(1, normal.pixelSize() * 3 / 4));
  for (const CPlanPrimitive& p : picture.Items) {
    painter.setPen(QPen(QColor(p.Pen.R, p.Pen.G, p.Pen.B), p.Pen.Width,
                        p.Pen.Dotted ? Qt::DotLine : Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    const QRect box(QPoint(p.X1, p.Y1), QPoint(p.X2, p.Y2));
    switch (p.Shape) {
      case EPlanShape::Fill:
        // The white area hides what earlier items drew there; the outline goes on top of it.
        painter.fillRect(box, Qt::white);
        painter.drawRect(box);
        break;
      case EPlanShape::Line:
        painter.drawLine(p.X1, p.Y1, p.X2, p.Y2);
        break;
      case EPlanShape::Ellipse:
        painter.drawEllipse(box);
        break;
      case EPlanShape::Text: {
        painter.setFont(p.Small ? small : normal);
        const QString text = QString::fromStdString(p.Text);
        const QRect size = QFontMetrics(painter.font()).boundingRect(text);
        // Centres the text on the point, though drawText wants the left end of the baseline. A
        // text 40 wide and 12 high with descent 3, at (100, 50), starts at x 80 with its baseline
        // at 53.
        painter.drawText(p.X1 - size.width() / 2, p.Y1 + size.height() / 2 -
                         QFontMetrics(painter.font()).descent(), text);
        break;
      }
    }
  }
}
