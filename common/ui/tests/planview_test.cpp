// The picture view paints what the picture lists, clipped to the picture's area, with texts
// centred on their point.
#include "common/ui/planview.h"

#include <gtest/gtest.h>

#include <QImage>

#include "common/ui/tests/qtapp.h"

namespace {

bool HasColour(const QImage& image, const QRect& area, QColor colour) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixelColor(x, y) == colour) return true;
  return false;
}

TEST(PlanView, PaintsTheListClippedToItsAreaWithCentredText) {
  rbuitest::App();
  const CPlanPen red{1, 255, 0, 0, false}, blue{2, 0, 0, 255, false};
  CPlanView view(1032, QSize(200, 100), [&](int l, int t, int r, int b) {
    CPlanPicture p;
    p.ClipLeft = l + 5, p.ClipTop = t + 5, p.ClipRight = r - 5, p.ClipBottom = b - 5;
    p.Items.push_back(PlanShape(EPlanShape::Fill, p.ClipLeft, p.ClipTop, p.ClipRight - 1,
                                p.ClipBottom - 1, {1, 255, 255, 255, false}));
    // Runs past the area on both sides: only the part inside is painted.
    p.Items.push_back(PlanShape(EPlanShape::Line, l - 50, 20, r + 50, 20, blue));
    p.Items.push_back(PlanText(100, 60, "WWW", red, false));
    return p;
  }, nullptr);
  view.resize(200, 100);
  const QImage image = view.grab().toImage();

  EXPECT_TRUE(HasColour(image, QRect(5, 19, 190, 3), Qt::blue));
  EXPECT_FALSE(HasColour(image, QRect(0, 0, 5, 100), Qt::blue)) << "outside the clip";
  EXPECT_FALSE(HasColour(image, QRect(195, 0, 5, 100), Qt::blue)) << "outside the clip";
  // The text straddles its point: red on both sides of x = 100 and of y = 60.
  EXPECT_TRUE(HasColour(image, QRect(70, 45, 30, 30), Qt::red));
  EXPECT_TRUE(HasColour(image, QRect(101, 45, 30, 30), Qt::red));
  EXPECT_TRUE(HasColour(image, QRect(70, 40, 60, 20), Qt::red));
  EXPECT_TRUE(HasColour(image, QRect(70, 61, 60, 20), Qt::red));
}

}  // namespace
