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

// A label the shape places at the box's edge is moved inside the area it is kept in, whole:
// "300" right-anchored at the left edge keeps its first digits, a top-anchored "B" above a top
// leg its upper half. Without an area the label stays where the shape puts it.
TEST(QtShapePainter, LabelsAtTheEdgeAreMovedInsideTheirArea) {
  rbuitest::App();
  const struct {
    const char* name;
    const char* text;
    CFigPoint at;
    ELabelAnchor anchor;
  } cases[] = {
      {"left of the box", "300", {2, 50}, ELabelAnchor::TopRight},
      {"above the box", "B", {100, 4}, ELabelAnchor::BottomCentre},
      {"right of the box", "1200", {198, 50}, ELabelAnchor::TopLeft},
      {"below the box", "C", {100, 98}, ELabelAnchor::TopCentre},
  };
  // The dark pixels' bounding box on a white image.
  const auto inked = [](const QImage& image) {
    QRect r;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 128) r = r.united(QRect(x, y, 1, 1));
    return r;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QRect drawn[2];
    for (int keep = 0; keep < 2; ++keep) {
      // The label drawn on a large page, offset so the whole text lands on it, and on the
      // 200 x 100 box itself.
      QImage image(200, 100, QImage::Format_RGB32);
      image.fill(Qt::white);
      QPainter painter(&image);
      {
        CQtShapePainter qt(painter, 1.0);
        if (keep) qt.KeepLabelsIn(QRectF(0, 0, 200, 100));
        qt.Text(c.text, c.at, c.anchor, 20);
      }
      painter.end();
      drawn[keep] = inked(image);
    }
    QImage whole(600, 300, QImage::Format_RGB32);
    whole.fill(Qt::white);
    {
      QPainter painter(&whole);
      CQtShapePainter qt(painter, 1.0);
      qt.Text(c.text, {c.at.x + 200, c.at.y + 100}, c.anchor, 20);
    }
    const QRect full = inked(whole);
    ASSERT_FALSE(full.isEmpty());
    // Cut where the box ends without an area; whole and inside it with one.
    EXPECT_TRUE(drawn[0].width() < full.width() || drawn[0].height() < full.height());
    EXPECT_EQ(drawn[1].size(), full.size());
    EXPECT_TRUE(QRect(0, 0, 200, 100).contains(drawn[1]));
  }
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
