#pragma once
// The texts of an elevation or plan walk and their arrangement: where a leg's or a lap's length
// that would crowd another text or have a bar line through it stands instead. Plain C++ in the
// output's own units; the sheet's drawing (`sheetelevation.cpp`) collects a page's texts and bar
// lines, arranges them and then draws them.
#include <string>
#include <vector>

#include "drawing/sheetpainter.h"

namespace rbdraw {

// A piece of a chain's drawn line, in the output's units.
struct CBarLine {
  double x1, y1, x2, y2;
};

// A text of the walk as it goes to the output. A leg's or a lap's length (`movable`) may stand
// on the other side of its bar, `otherY` the reference point's y there.
struct CWalkText {
  int x = 0, y = 0;
  std::string text;
  ETextAlign align = ETextAlign::CentreBottom;
  int angle = 0;
  bool movable = false;
  int otherY = 0;
};

// The least gap the arrangement keeps between a text it may move and every other text, in
// shares of the font's size: a quarter, 0.75 mm of the elevation's 3 mm font (half a blank), so
// that two texts never read as one ("3120(760)").
inline constexpr double kTextGap = 0.25;

// Arranges a drawing's texts in the font of `size` (the output's units). A leg's or a lap's
// length (`movable`, level) that stands nearer another text than kTextGap of the size stands
// elsewhere: on the other side of its bar, else as little along it as frees it (its own side
// first), where it keeps that gap to every other text and no bar line runs through it (its box
// drawn in by the font's descent); where there is no such place it stays. Every other text stays
// where the walk put it, so two texts the arrangement may not move (piece labels) can still
// stand nearer each other, or overlap. Each place is compared only with the texts and lines
// near it (a grid of cells): the time grows with the number of texts, not with its square.
void ArrangeTexts(std::vector<CWalkText>& texts, const std::vector<CBarLine>& lines, double size);

}  // namespace rbdraw
