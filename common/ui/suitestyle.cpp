/*
 * Lets the base style paint a complex control whole, then, for a scroll bar alone, paints a framed
 * thumb over the one already there. Position and colours come from the style option and the
 * style's own geometry, so the thumb stays where the base style places it. InstallSuiteStyle puts
 * the class in force application-wide.
 */
#include "common/ui/suitestyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionSlider>

namespace rbui {

CSuiteStyle::CSuiteStyle(QStyle* base) : QProxyStyle(base) {}

void CSuiteStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const {
  QProxyStyle::drawComplexControl(control, option, painter, widget);
  const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
  // Sliders and dials share QStyleOptionSlider, so the cast alone does not prove a scroll bar.
  if (control != CC_ScrollBar || bar == nullptr || !(bar->subControls & SC_ScrollBarSlider))
    return;
  const QRect slider = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
  if (slider.isEmpty()) return;
  // The thumb over the base style's own, a pixel inside it along the bar and two across, so the
  // groove shows around it; darker still while it is pointed at or dragged.
  const bool across = bar->orientation == Qt::Horizontal;
  // The half pixels centre the one-pixel frame on whole pixels: a vertical 16 by 40 slider at 0,0
  // gives x 2.5 to 13.5, y 1.5 to 38.5.
  const QRectF thumb =
      QRectF(slider).adjusted(across ? 1.5 : 2.5, across ? 2.5 : 1.5, across ? -1.5 : -2.5,
                              across ? -2.5 : -1.5);
  const bool enabled = (bar->state & State_Enabled) != 0;
  const bool touched = (bar->activeSubControls & SC_ScrollBarSlider) != 0 &&
                       (bar->state & (State_MouseOver | State_Sunken)) != 0;
  const QPalette::ColorGroup group = enabled ? QPalette::Active : QPalette::Disabled;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(bar->palette.color(group, QPalette::Dark));
  painter->setBrush(bar->palette.color(group, touched ? QPalette::Dark : QPalette::Mid));
  painter->drawRoundedRect(thumb, 2, 2);
  painter->restore();
}

void InstallSuiteStyle() {
  if (QApplication::instance() == nullptr) return;
  // A second call stops here, so styles never stack.
  if (dynamic_cast<CSuiteStyle*>(QApplication::style()) != nullptr) return;
  QApplication::setStyle(new CSuiteStyle);
}

}  // namespace rbui
