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
// run, a leg, a hook), a line of an end mark or a joint mark, a lap's tick or dotted line;
// `width` is its pen's (its ink reaches half of it either side of the line and past its ends).
struct CBarLine {
  double x1, y1, x2, y2;
  double width = 0;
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
  // A label standing on the lines of lane `lane` of `ArrangeTexts` (its bar's pieces, its laps'
  // ticks and dotted lines, its joints' marks), its reference point on its bar at (`barX`,
  // `barY`): wherever it slides it stands on the highest of them under it (`LabelLift`). A
  // sloped label slides along its sloped piece, the bar's point under it anywhere from x
  // `slideFrom` to `slideTo`.
  int lane = -1;
  int barX = 0, barY = 0;
  // A text that finds no free place by its piece stands off it, level, with a thin leader (the
  // thin pen, kLeaderPen of the font's size) from its piece at (`leaderX1`, `leaderY1`) to just
  // short of its glyph box at (`leaderX2`, `leaderY2`).
  bool leader = false;
  int leaderX1 = 0, leaderY1 = 0, leaderX2 = 0, leaderY2 = 0;
  // The plan's chain (its head) whose piece, lap or leg the text tells of; -1 for another text.
  // The arrangement does not read it.
  int chain = -1;
};

// How far a label set centred on its foot at (x, y), `width` long and `height` high, turned
// `angle` tenths of a degree, is to be moved off its bar (perpendicular to itself, away from the
// bar) so that no piece of the bar runs through its box: 0 where none does. The label stands on
// its bar at its point; a piece beside the label's ends does not count, nor one that does not
// rise above the label's foot. Where the bar bends under the label (a haunch's slope meeting its
// level part), or a lap's tick and dotted line or a joint's mark stands on the bar under it, the
// label is lifted until it stands on the highest piece that would cross it.
double LabelLift(const std::vector<CBarLine>& bar, double x, double y, double width,
                 double height, int angle);

// The least gap the arrangement keeps between a text it may move and every other text, in
// shares of the font's size: a quarter, 0.75 mm of the elevation's 3 mm font (half a blank), so
// that two texts never read as one ("3120(760)").
inline constexpr double kTextGap = 0.25;
// The least gap the arrangement keeps between a stroke's ink (its pen's width about its line) and
// a text's glyphs, in shares of the font's size: a thirtieth, 0.1 mm of the 3 mm font, so that a
// stroke never touches a figure or a bracket wherever an output rounds it to its own units.
inline constexpr double kStrokeGap = 1.0 / 30;
// A label's leader's pen, in shares of the font's size: the thin pen's 0.2 mm of the 3 mm font.
inline constexpr double kLeaderPen = 1.0 / 15;

// The room a drawing's texts may be moved in, in the output's units: a text the arrangement moves
// stands with its glyph box inside it, out of its kept-out band. Unbounded unless given.
struct CTextRoom {
  double left = -1e300, foot = -1e300, right = 1e300, top = 1e300;
  // A band across the room that a text the arrangement moves, and a leader, keeps out of (a
  // sheet's span band): none where the two are equal.
  double keepOutFoot = 0, keepOutTop = 0;
};

// Arranges a drawing's texts in the font of `size` (the output's units) among the bar strokes
// `lines` and the lines of its lanes (`lanes`: a lane's bar pieces, laps' ticks and dotted lines
// and joints' marks, strokes as well, which the lane's labels stand on). A stroke runs through a
// text where its ink, with kStrokeGap of the size about it, reaches the text's glyph cells between
// the feet and the tops of its brackets (kSheetFontInkFoot, kSheetFontInkTop of sheetview.h). A
// leg's or a lap's length (`movable`, level) that stands nearer another text than kTextGap of the
// size, or that a stroke runs through, stands elsewhere: on the other side of its bar, else as
// little along it as frees it (its own side first, at most twice its width away), where it keeps
// that gap to every other text and no stroke runs through it; where there is no such place it
// stays. A level label that may slide (`slideFrom` < `slideTo`) and that a stroke runs through
// slides along its piece, on its side of the bar and standing on the lines of its lane where it has
// one (`LabelLift`), as little as frees it in the same way, else hangs under its bar clear of its
// lane's lines there; a label along a sloped piece slides along it the same way, over it then
// under it; once every length and crossed label has its place, a level label still nearer another
// text than the gap slides so too. A label or length that may move and still finds no free place
// (a haunch's bars of several layers crossing the other layers' level bars, another lane's sloped
// bars across a level label) stands off what it tells of at the end: level, at the free place
// whose leader to its piece (a length's: where the walk put it) is shortest and runs through no
// text (`CWalkText::leader`); one still without such a place stands off farther, else has the
// texts its leader would run through (two at most, that may move or that stand off already)
// move off its way or stand off in turn, near their pieces or farther (again, elsewhere near
// their pieces, for those standing off), else, a label, takes a place along its piece where the
// texts it would crowd (two at most) do so; no leader crosses the room's kept-out band. Every
// other text stays where the walk put it, so a label that may not slide or that finds no free
// place can still stand nearer another text. A text still crossed or crowded after that makes
// room among its neighbours: it stands at its nearest place no stroke runs through where each
// text it would crowd (a label or length that may move and that no stroke crosses) finds a free
// place of its own, pushing its own neighbours one step further where it has none, and two steps
// where one does not hold (a packed row at 1:300: a label clear of an end mark, the lap's length
// after it and the next label each moving on); where they do not, every text it moved goes back.
// Where no push holds, the row is shifted along in its order: the text takes one of its nearest
// places no stroke runs through, and the texts it crowds shift on away from it, each to its
// nearest place that way, pushing the next in turn (a packed row of 49 spans at 1:300, where the
// room lies several texts away); where one finds no place, they all go back. A text still
// crossed or crowded once every text had its turns to stand off, and without a leader, shifts
// its row along so from more of its nearest places (a packed row by a girder's end, whose
// nearest places all lie towards the end and the room the other way). A text is moved
// only to a place inside `room` and out of its kept-out band (a sloped label slid up a steep
// haunch stays under the span band's rows). Each place is compared only with the texts and strokes
// near it (cells of the font's size, kept only where an item lies): the time and memory grow with
// the number of texts, not with its square nor with how far apart they stand. It returns the
// count of texts a stroke still runs through or that still stand nearer another text than the
// gap once arranged: 0 where every text stands clear.
int ArrangeTexts(std::vector<CWalkText>& texts, const std::vector<CBarLine>& lines, double size,
                 const std::vector<std::vector<CBarLine>>& lanes = {},
                 const CTextRoom& room = {});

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
