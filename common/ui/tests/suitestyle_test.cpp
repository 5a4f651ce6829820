// A scroll bar in the suite's style shows where the view is: its thumb is the one dark stretch of
// the bar, at the start, the middle or the end as the view is, across and down.
#include "common/ui/suitestyle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/ui/qtui.h"
#include "common/ui/tests/qtapp.h"

namespace rbui {
namespace {

// The stretches of the groove, along the bar's middle line, darker than halfway between its
// lightest and darkest pixels: each as [first, last] pixel along the bar. A line drawn across
// the bar (an edge, 1 or 2 pixels) is no stretch.
std::vector<std::pair<int, int>> DarkStretches(QScrollBar& bar, const QRect& groove) {
  const QImage image = bar.grab().toImage();
  const bool across = bar.orientation() == Qt::Horizontal;
  std::vector<int> grey;
  const int from = across ? groove.left() : groove.top();
  const int to = across ? groove.right() : groove.bottom();
  for (int k = from; k <= to; ++k)
    grey.push_back(qGray(across ? image.pixel(k, image.height() / 2)
                                : image.pixel(image.width() / 2, k)));
  const auto [lightest, darkest] = std::minmax_element(grey.begin(), grey.end(),
                                                       [](int a, int b) { return a > b; });
  const int half = (*lightest + *darkest) / 2;
  std::vector<std::pair<int, int>> stretches;
  for (int k = 0; k < static_cast<int>(grey.size()); ++k) {
    if (grey[static_cast<size_t>(k)] >= half) continue;
    if (!stretches.empty() && stretches.back().second == from + k - 1)
      stretches.back().second = from + k;
    else
      stretches.emplace_back(from + k, from + k);
  }
  std::erase_if(stretches, [](const auto& s) { return s.second - s.first < 2; });
  return stretches;
}

TEST(SuiteStyle, TheThumbIsTheOneDarkStretchWhereTheViewIs) {
  rbuitest::App();
  CSuiteStyle style;
  for (Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal})
    for (int value : {0, 50, 100}) {
      SCOPED_TRACE(testing::Message() << (orientation == Qt::Vertical ? "down" : "across")
                                      << ", value " << value);
      QScrollBar bar(orientation);
      bar.setStyle(&style);
      bar.resize(orientation == Qt::Vertical ? QSize(14, 300) : QSize(300, 14));
      bar.setRange(0, 100);
      bar.setPageStep(30);
      bar.setValue(value);
      QStyleOptionSlider option;
      option.initFrom(&bar);
      option.orientation = orientation;
      option.minimum = bar.minimum();
      option.maximum = bar.maximum();
      option.sliderPosition = option.sliderValue = bar.value();
      option.pageStep = bar.pageStep();
      option.singleStep = bar.singleStep();
      const QRect groove =
          style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, &bar);
      const QRect slider =
          style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
      const bool across = orientation == Qt::Horizontal;
      const int start = across ? slider.left() : slider.top();
      const int end = across ? slider.right() : slider.bottom();

      const std::vector<std::pair<int, int>> dark = DarkStretches(bar, groove);
      std::string seen;  // the dark stretches, for a failure's message
      for (const auto& [first, last] : dark)
        seen += std::to_string(first) + ".." + std::to_string(last) + " ";
      ASSERT_EQ(dark.size(), 1u) << seen << "where the thumb is " << start << ".." << end;
      EXPECT_GE(dark[0].first, start);
      EXPECT_LE(dark[0].second, end);
      EXPECT_GE(dark[0].second - dark[0].first, (end - start) * 3 / 4) << "most of the thumb";
    }
}

TEST(SuiteStyle, TheUiServicesGiveTheApplicationTheSuitesStyleOnce) {
  rbuitest::App();
  CQtUi first;
  QStyle* installed = QApplication::style();
  EXPECT_NE(dynamic_cast<CSuiteStyle*>(installed), nullptr);
  CQtUi second;
  EXPECT_EQ(QApplication::style(), installed);
}

}  // namespace
}  // namespace rbui
