#pragma once
// The suite's look over the platform's own style: a scroll bar's thumb is drawn darker than its
// groove, framed, so the bar shows where the view is. The platform style's thumb is lighter than
// its groove, and the darker groove reads as the thumb: at the bottom of a list that shows its
// first rows, on both sides of a sheet scrolled to its middle.
#include <QProxyStyle>

namespace rbui {

class CSuiteStyle : public QProxyStyle {
 public:
  // Over `base`, or over the application's default style for none (the proxy takes it over).
  explicit CSuiteStyle(QStyle* base = nullptr);

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget = nullptr) const override;
};

// Makes the application's style a CSuiteStyle over the style it has, once per application.
// Call after the QApplication exists; CQtUi's constructor calls it.
void InstallSuiteStyle();

}  // namespace rbui
