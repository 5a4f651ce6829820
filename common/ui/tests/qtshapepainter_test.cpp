// The QPainter side of the shape figure: arc angles from rays, and a figure on an image.
#include "common/ui/qtshapepainter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "common/ui/tests/qtapp.h"

namespace rbui {
namespace {

struct ArcCase {
  const char* name;
  CFigRect box;
  CFigPoint from, to;
  double start, span;  // degrees, counterclockwise
};

TEST(QtShapePainter, ArcsRunCounterclockwiseBetweenTheRays) {
  const ArcCase cases[] = {
      {"upper half of a circle", {0, 0, 100, 100}, {100, 50}, {0, 50}, 0, 180},
      {"lower half of a circle", {0, 0, 100, 100}, {0, 50}, {100, 50}, 180, 180},
      {"right half, bottom to top", {0, 0, 100, 100}, {50, 100}, {50, 0}, 270, 180},
      {"a corner ray of a flat ellipse meets it at 45 degrees", {0, 0, 200, 100}, {200, 0},
       {0, 50}, 45, 135},
      {"the same ray twice is the whole ellipse", {0, 0, 200, 100}, {150, 50}, {190, 50}, 0, 360},
      {"a box given right to left", {100, 100, 0, 0}, {100, 50}, {0, 50}, 0, 180},
  };
  for (const auto& c : cases) {
    double start = -1, span = -1;
    CQtShapePainter::ArcAngles(c.box, c.from, c.to, &start, &span);
    EXPECT_NEAR(start, c.start, 1e-6) << c.name;
    EXPECT_NEAR(span, c.span, 1e-6) << c.name;
  }
}

TEST(QtShapePainter, DrawsAFigureWithItsLabelAndLeavesThePainterAsItWas) {
  rbuitest::App();
  QImage image(200, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  const QPen before(Qt::red, 3);
  painter.setPen(before);

  CShapeRecord shape;
  shape.AvailablePoint = 2;
  shape.Fields[0] = {1, "10-50-90-50", 1, 50, 45, 3, 5, "", 0};  // "A" above the middle
  shape.Fields[1] = {4, "90-20-3", 0, 0, 0, 0, 0, "", 0};        // a dot
  std::array<std::string, kShapeFieldCount> labels;
  labels[0] = "A";
  {
    CQtShapePainter qt(painter, 1.0);
    DrawShapeFigure(&shape, &labels, true, &qt, 2, 0, 0, 200, 100);
  }
  EXPECT_EQ(painter.pen(), before);
  painter.end();

  auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
  EXPECT_TRUE(dark(100, 50)) << "the line";
  EXPECT_TRUE(dark(180, 20)) << "the dot";
  EXPECT_FALSE(dark(100, 80)) << "nothing below the line";
  int labelPixels = 0;
  for (int y = 30; y < 45; ++y)
    for (int x = 90; x < 110; ++x) labelPixels += dark(x, y);
  EXPECT_GT(labelPixels, 5) << "the label above the line";
}

TEST(QtShapePainter, TheHighlightedElementIsPureRed) {
  rbuitest::App();
  QImage image(200, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  CShapeRecord shape;
  shape.AvailablePoint = 3;
  shape.Fields[0] = {1, "10-20-90-20", 0, 0, 0, 0, 0, "", 0};
  shape.Fields[1] = {5, "10-50-90-50", 0, 0, 0, 0, 0, "", 0};
  shape.Fields[2] = {1, "10-80-90-80", 0, 0, 0, 0, 0, "", 0};
  {
    QPainter painter(&image);
    CQtShapePainter qt(painter, 1.0);
    DrawShapeFigure(&shape, nullptr, false, &qt, 4, 0, 0, 200, 100, EFigureYAxis::Down, 2);
  }
  EXPECT_EQ(image.pixel(100, 80), qRgb(255, 0, 0)) << "the highlighted line";
  EXPECT_EQ(image.pixel(100, 20), qRgb(0, 0, 0)) << "another line";
  int red = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) {
      const QRgb c = image.pixel(x, y);
      red += qRed(c) > 200 && qGreen(c) < 60 && y < 70;
    }
  EXPECT_EQ(red, 0) << "nothing else is red";
}

}  // namespace
}  // namespace rbui
