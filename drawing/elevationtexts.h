#pragma once
// The texts of an elevation or plan walk and their arrangement: where a leg's or a lap's length
// that would crowd another text or have a bar stroke through it stands instead, and where a
// piece's label that a bar stroke runs through slides along its piece. Plain C++ in the output's
// own units; the sheet's drawing (`sheetelevation.cpp`) collects a page's texts and bar strokes,
// arranges the texts and then draws them.
#include <string>
#include <utility>
#include <vector>

#include "drawing/sheetpainter.h"

namespace rbdraw {

// A stroke of the drawn bars, in the output's units: a piece of a chain's line (a level or sloped
// run, a leg, a hook) or a line of an end mark.
struct CBarLine {
  double x1, y1, x2, y2;
};

// A text of the walk as it goes to the output. A leg's or a lap's length (`movable`) may stand
// on the other side of its bar, `otherY` the reference point's y there. A piece's label may slide
// along its level piece, its reference point's x anywhere from `slideFrom` to `slideTo` (the
// piece's ends; equal ends: it stays).
struct CWalkText {
  int x = 0, y = 0;
  std::string text;
  ETextAlign align = ETextAlign::CentreBottom;
  int angle = 0;
  bool movable = false;
  int otherY = 0;
  int slideFrom = 0, slideTo = 0;
};

// The least gap the arrangement keeps between a text it may move and every other text, in
// shares of the font's size: a quarter, 0.75 mm of the elevation's 3 mm font (half a blank), so
// that two texts never read as one ("3120(760)").
inline constexpr double kTextGap = 0.25;

// Arranges a drawing's texts in the font of `size` (the output's units) among the bar strokes
// `lines`. A leg's or a lap's length (`movable`, level) that stands nearer another text than
// kTextGap of the size, or that a stroke runs through (its box drawn in by the font's descent),
// stands elsewhere: on the other side of its bar, else as little along it as frees it (its own
// side first, at most twice its width away), where it keeps that gap to every other text and no
// stroke runs through it; where there is no such place it stays. A level label that a stroke runs
// through slides along its piece, on its side of the bar, as little as frees it in the same way.
// Every other text stays where the walk put it, so two texts the arrangement may not move (piece
// labels) can still stand nearer each other, or overlap. Each place is compared only with the
// texts and strokes near it (cells of the font's size, kept only where an item lies): the time
// and memory grow with the number of texts, not with its square nor with how far apart they
// stand.
void ArrangeTexts(std::vector<CWalkText>& texts, const std::vector<CBarLine>& lines, double size);

// The extent of a text's glyph box (its blanks left out, from the font's descent below the
// baseline to its ascent above it) in the sheet font of `size`, turned about its reference point:
// the box's corners' extent.
struct CTextExtent {
  double left = 0, right = 0, foot = 0, top = 0;
};
CTextExtent TextExtent(const CWalkText& t, double size);

// The parts of the thin vertical line at `x` from `y1` to `y2` that keep clear of the texts'
// boxes, each widened by `margin` on every side: the line broken behind the texts, as a drafter
// breaks an axis or a face line behind a label. The parts run from `y1` towards `y2`, in that
// order; a line no box meets is one part, a line a box covers none.
std::vector<std::pair<int, int>> ClearRuns(int x, int y1, int y2,
                                           const std::vector<CTextExtent>& boxes, double margin);

}  // namespace rbdraw
