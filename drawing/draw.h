#pragma once
// The small drawing kit of the sheet renderers: the sheet's default font, the one-dot chain line
// and the screen form of the dimension figure (whose DXF form is `CDxfWriter::DimensionLine`).
// No state: every operation uses only its arguments.
#include "common/db/ctrltables.h"
#include "drawing/dxfwriter.h"
#include "drawing/sheetpainter.h"

namespace rbdraw {

class CDraw {
 public:
  // The sheet font: height 40, weight 150, character set 128 (Shift-JIS), draft quality, fixed
  // pitch, face "ＭＳ ゴシック". Renderers change the height (and the weight) and select it.
  static void InitLogFont(CLogFont& font);
  static void InitDimension(CDimensionSpec& spec);
  // A one-dot chain line with the painter's current pen: dashes of 0.7 pitch, a dot of 0.1 pitch
  // between them, clipped at point 2. Nothing for a null painter, a zero length, a pitch of 0 or
  // less, or a pitch too small to advance a whole unit per step.
  static void DrawChainLine(ISheetPainter* painter, int x1, int y1, int x2, int y2, int pitch);
  // A dashed line with the painter's current pen: dashes of half a pitch, one every pitch from
  // point 1, the last cut at point 2 (`rbprint::DrawDashedLine`); nothing below a pitch of 1.
  static void DrawDashedLine(ISheetPainter* painter, int x1, int y1, int x2, int y2, int pitch);
  // The dimension figure with the painter's current pen, brush and font (h = the font height);
  // the text runs along the dimension line. The font is put back; the text alignment set for
  // the text is not (callers set their own before drawing text).
  static void DrawDimension(ISheetPainter* painter, CDimensionSpec spec);
};

}  // namespace rbdraw
