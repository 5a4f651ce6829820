#pragma once
// The printed sheet font, as the print sets the sheet's texts (a fixed-pitch Gothic stands in
// for the sheet font's face), in shares of the font's size (`lfHeight`): the one home of its
// metrics, by which the sheet places, fits and arranges its texts on screen, on paper and in
// DXF, the DXF writer measures its texts (`DxfTextWidth`) and the screen narrows a device font
// that comes out wider (`CQtSheetPainter`). The metrics are checked against the print's font in
// `qtsheetpainter_test.cpp`.
#include <string_view>

#include "common/platform/text.h"

namespace rbdraw {

// A half-width character (one CP932 byte) is half the size wide and a full-width one the size:
// the printed width of a text in a font of `size` (any unit).
inline double SheetTextWidth(std::string_view utf8, double size) {
  return static_cast<double>(rbtext::Cp932ByteLength(utf8)) * size / 2;
}
// The printed glyphs of a text along it, from its box's start, in a font of `size`: its leading
// and trailing blanks stand in the box (`SheetTextWidth`) but hold no glyph.
struct CSheetGlyphs {
  double from = 0, to = 0;  // the glyphs' extent; equal for a text of blanks only
};
inline CSheetGlyphs SheetTextGlyphs(std::string_view utf8, double size) {
  const std::size_t first = utf8.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    const double width = SheetTextWidth(utf8, size);
    return {width, width};
  }
  const std::size_t last = utf8.find_last_not_of(' ');
  return {SheetTextWidth(utf8.substr(0, first), size),
          SheetTextWidth(utf8.substr(0, last + 1), size)};
}
// The box by whose top or foot the print places a text reaches kSheetFontAscent of the size
// above the baseline and kSheetFontDescent below it (1802 and 401 of the face's 2048 units).
// The DXF stands its texts on the printed baselines and decides by the printed widths where a
// text fits.
inline constexpr double kSheetFontAscent = 0.880;
inline constexpr double kSheetFontDescent = 0.196;
// The ink of the girder view's texts (figures, letters, brackets) in the printed font: from
// kSheetFontInkFoot of its size below the baseline (the brackets' feet) up to kSheetFontInkTop
// above it (their tops; the figures reach 0.77). Strokes keep clear of it (`ArrangeTexts`).
inline constexpr double kSheetFontInkFoot = 0.07;
inline constexpr double kSheetFontInkTop = 0.83;
// The ink of a figure's digits: from kSheetFontFigureFoot of its size below the baseline up to
// kSheetFontFigureTop above it. The span band's figures keep it clear of their dimensions' dots.
inline constexpr double kSheetFontFigureFoot = 0.01;
inline constexpr double kSheetFontFigureTop = 0.775;
// A DXF text's height is that of its capitals: kSheetFontCapital of the printed sheet font's size.
inline constexpr double kSheetFontCapital = 0.725;

}  // namespace rbdraw
