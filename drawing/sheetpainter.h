#pragma once
// What the sheet renderers draw with on screen and on paper: a painter in the sheet's logical
// units (0.1 mm, y upwards) with pens, brushes, fonts described by a `CLogFont`, the text
// alignments of the sheet and the few figures the sheet needs. Renderers select a pen, brush,
// font or alignment, draw, and put the previous one back (each Select returns what it replaced).
//
// A sheet painter also serves as the shape figure's `IShapePainter`, so the bending-shape
// sketches on a sheet run through the one element interpreter of `DrawShapeFigure`. In that role
// its "device units" are its logical units: `Scale()` is 1 and widths and heights are 0.1 mm.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/db/ctrltables.h"
#include "common/rebar/shapefigure.h"

namespace rbdraw {

// A colour as 0xRRGGBB.
using Rgb = std::uint32_t;
inline constexpr Rgb kBlack = 0x000000;
inline constexpr Rgb kWhite = 0xFFFFFF;
constexpr Rgb MakeRgb(int r, int g, int b) {
  return (static_cast<Rgb>(r & 0xFF) << 16) | (static_cast<Rgb>(g & 0xFF) << 8) |
         static_cast<Rgb>(b & 0xFF);
}

enum class EPenStyle { Solid, Dash, Dot, DashDot, None };

struct CSheetPen {
  EPenStyle style = EPenStyle::Solid;
  int width = 0;  // logical units; 0 is the thinnest line the device draws
  Rgb color = kBlack;
  bool operator==(const CSheetPen&) const = default;
};

enum class EBrushKind { Solid, Hollow, White };

struct CSheetBrush {
  EBrushKind kind = EBrushKind::Hollow;
  Rgb color = kBlack;  // of a solid brush
  bool operator==(const CSheetBrush&) const = default;
};

// Which point of a text lies on its reference point: left, right or centre, and top, baseline
// or bottom of the text cell.
enum class ETextAlign { LeftTop, LeftBase, LeftBottom, RightTop, RightBottom, CentreTop, CentreBottom };

class ISheetPainter : public IShapePainter {
 public:
  ~ISheetPainter() override = default;

  virtual CSheetPen SelectPen(const CSheetPen& pen) = 0;
  virtual const CSheetPen& CurrentPen() const = 0;
  virtual CSheetBrush SelectBrush(const CSheetBrush& brush) = 0;
  virtual const CSheetBrush& CurrentBrush() const = 0;
  // lfHeight is the cell height in logical units, lfEscapement the text direction in tenths of
  // a degree counterclockwise, lfWeight 0..1000.
  virtual CLogFont SelectFont(const CLogFont& font) = 0;
  virtual const CLogFont& CurrentFont() const = 0;
  virtual ETextAlign SetTextAlign(ETextAlign align) = 0;
  // The share of its font's width a text is drawn at (its glyphs condensed across, their height
  // kept; 1 as the font stands), returning the previous one. A title item narrowed to its box is
  // drawn so, at any fraction of the device's unit.
  virtual double SetTextWidthFactor(double factor) = 0;
  virtual double TextWidthFactor() const = 0;

  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y) = 0;
  // A text at (x, y) in the current font, placed by the current alignment and turned by the
  // font's escapement around that point. Texts are never mirrored by the y-up mapping.
  virtual void TextOut(int x, int y, std::string_view text) = 0;
  // Width of the text in the current font, logical units.
  virtual int TextWidth(std::string_view text) = 0;
  // Outlined with the current pen and filled with the current brush.
  virtual void Ellipse(int left, int top, int right, int bottom) = 0;
  virtual void Rectangle(int left, int top, int right, int bottom) = 0;
  virtual void RoundRect(int left, int top, int right, int bottom, int cornerWidth,
                         int cornerHeight) = 0;
  // The arc of the ellipse inscribed in the box, counterclockwise from the ray towards
  // (x3, y3) to the ray towards (x4, y4); a full ellipse when the rays coincide.
  virtual void Arc(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4) = 0;
  // The logical units one device pixel spans; 0 for an output finer than its logical units (a
  // recording). A line kept clear of a text by a sub-pixel gap still tints the text's pixels on
  // a coarse device: the screen at a small zoom.
  virtual double PixelUnits() const { return 0; }

  // IShapePainter, carried out with the primitives above. The pen and brush the shape figure
  // selects are the painter's own: callers put theirs back afterwards.
  double Scale() const override { return 1.0; }
  void SetPen(EPen pen, int width, EPenColour colour) override;
  void Line(CFigPoint from, CFigPoint to) override;
  void Arc(CFigRect box, CFigPoint from, CFigPoint to) override;
  void Ellipse(CFigRect box, EFill fill) override;
  void Text(const std::string& text, CFigPoint at, ELabelAnchor anchor, int height) override;
};

}  // namespace rbdraw
