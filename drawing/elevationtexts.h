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

// No two texts of the drawing overlap: a leg's or a lap's length whose box would overlap
// another text stands on the free side of its bar, else as little along it as frees it (its
// own side first), where it overlaps no other text and no bar line runs through it. Every other
// text stays where it stands. `size` is the texts' font size; boxes that only touch (within a
// thousandth of the size) do not overlap.
void ArrangeTexts(std::vector<CWalkText>& texts, const std::vector<CBarLine>& lines, double size);

}  // namespace rbdraw
