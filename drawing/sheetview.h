#pragma once
// The sheet of the drawing program's view in plain C++: the sheet coordinates every renderer
// uses, the zoom steps, and the renderers shared by the sheet parts (diameter marks, bending-shape
// figures) with the title frame and notes block, on a sheet painter and in DXF. The window
// (`CBarSheetsView` in the ui library) holds one and paints through a painter on a QPainter, so
// every figure here is tested on the recording painter.
//
// Sheet coordinates: an A3 landscape sheet of 420 x 297 mm in 0.1 mm logical units with y
// upwards. A point (x mm, y mm) lies at (m_SheetLeft + trunc(x u z), m_SheetBottom + trunc(y u z)),
// u = m_UnitsPerMm, z the zoom of the drawing; each product is truncated on its own. In DXF the
// sheet spans (500, 500) to (58900, 41500): a sheet point (x mm, y mm) lies at
// (500 + trunc(x kDxfPerMmX), 500 + trunc(y kDxfPerMmY)), for every part of the page alike.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/db/shapecatalog.h"
#include "drawing/dxfwriter.h"
#include "drawing/elevationtexts.h"
#include "drawing/sheetfont.h"
#include "drawing/sheetpainter.h"

class CBarSheetsDoc;
class CGirderCalcEngine;
struct CSpanSectionPart;

namespace rbdraw {

// What the title frame shows of the document.
struct CTitleFrameData {
  int MemberKind = -1;  // 0 girder (with the caption), 1 column, -1 nothing chosen
  int ViewMode = -1;    // -1 elevation, 0..5 a plan layer
  int PageCount = 0;
  int ScaleDenominator = 100;  // 0: no scale shown (a sheet without a page)
  std::string FileNumber, Construction, Builder, Date, DrawingName;
  std::array<std::string, 7> Notes;
  std::array<std::string, 13> DrawingNo;  // one per page
};
CTitleFrameData TitleFrameDataOf(const CBarSheetsDoc& doc);

// The zoom grid of the view: 0.25 .. 5.0 in steps of 0.25.
double ZoomIn(double zoom);        // + 0.25 while below 4.8
double ZoomOut(double zoom);       // - 0.25 while above 0.3
inline constexpr double kStandardZoom = 1.0;
// The scrolled area of the sheet at this zoom, logical units: trunc(4200 z) x trunc(2970 z).
struct CScrollSize {
  int cx = 0, cy = 0;
};
CScrollSize SheetScrollSize(double zoom);

// The caption of a girder sheet (view name, layer, page suffix); empty for other sheets. The
// page suffix "( p/ n)" is given for every page inside the sheet, none for a page outside it.
std::string TitleCaption(const CTitleFrameData& data, int page);
// "1:%3d" at zoom 1.0 (within 0.001), else "1:%3d(%4.1f%%)".
std::string ScaleText(int scaleDenominator, double zoom);

// The two dimensions at a column end's faces in the span band: from the left face xl, the axis
// and the right face xr (band units), C the axis's distance from the left face and W the
// column's width; each dimension runs from a to b and shows t. The face-to-face width stands in
// for a face-to-axis length the face does not reach (C > W, C < 0); a dimension whose length
// runs backwards has its ends swapped.
struct CBandFaceDims {
  int a1, b1, t1;
  int a2, b2, t2;
};
CBandFaceDims BandFaceDims(int xl, int axis, int xr, int C, int W);

// The span band's dimension dots: their ink reaches kBandDotMm from a dimension's end every
// way (a 1 mm disc). A figure whose digits would come nearer a dot than a quarter of the band's
// 3 mm font (kTextGap) stands kBandFigureLiftMm over its dimension line: its digits' feet that
// far above its row's dots, and a tenth of a millimetre for an output's rounding. A figure set
// in a smaller font (`fontMm`, a short span's crowded figures) stands BandFigureLiftMm(fontMm)
// over it, its feet as far clear.
inline constexpr double kBandDotMm = 0.5;
constexpr double BandFigureLiftMm(double fontMm) {
  return kBandDotMm + kTextGap * 3 + 0.1 + (kSheetFontFigureFoot - kSheetFontDescent) * fontMm;
}
inline constexpr double kBandFigureLiftMm = BandFigureLiftMm(3);

// The span band's dimension rows with their figures and dots (sheet mm): a girder view's text
// that the arrangement moves keeps out of them. Their foot keeps a quarter of the 3 mm font
// (kTextGap) and a tenth of a millimetre for an output's rounding under the ink of the lowest
// row's dots (225 mm, kBandDotMm), as the band's own figures keep clear of them.
inline constexpr double kBandRowsFootMm = 225 - kBandDotMm - kTextGap * 3 - 0.1,
                        kBandRowsTopMm = 245;

// Whether the span band of `page` holds its figures and texts clear at the sheet's scale: every
// dimension's figure over its middle where it fits, else beyond an end with a leader or over its
// middle with the thin lines broken behind it, a quarter of the font's size clear of the other
// figures, of the lines it is not drawn over and of the dimensions' dots (lifted off them by
// kBandFigureLiftMm where that keeps it clear), figures crowded in the band's 3 mm font set
// smaller, down to 1.8 mm, then stood off above their row with a leader rising to them, and
// last, on the lowest row, hung below it with a leader falling to them, clear of the page's girder
// view;
// each span's depth and width texts between its
// axes, as they stand, without their spacing blanks, or smaller down to kSheetFontLeast of
// their size, else beside the span past one of the page's axes, with a leader from the span's
// middle, else above the markers, all those there smaller where they meet in the band's font.
// False where some find no such place.
bool SpanBandHolds(const CBarSheetsDoc& doc, int page);

// Where the view is to scroll after a drawing: the top left of the visible part in the page's
// logical units (x from the window's left edge, at least 0; y upwards from its top edge, at most
// 0). Only a drawing after the segment editor's locate request, with a segment highlighted,
// asks for it.
struct CScrollRequest {
  bool wanted = false;
  int x = 0, y = 0;
};

// DXF drawing units per sheet mm, along x and along y: `kDxfPerMmX`, `kDxfPerMmY` (dxfwriter.h).
// A sheet position (mm from the sheet's lower-left corner) in DXF drawing units.
inline int DxfSheetX(double mm) { return 500 + Trunc(mm * kDxfPerMmX); }
inline int DxfSheetY(double mm) { return 500 + Trunc(mm * kDxfPerMmY); }

// A text fitted to a box `boxMm` wide in the sheet font of `fontMm` mm: as it stands where its
// printed width fits; else in a smaller font, down to kSheetFontLeast of the size, and cut
// between characters to what that font fits. The screen, the print and the DXF show the same
// fitted text, so a long name never runs out of its box or cell (nor a DXF point off the sheet).
inline constexpr double kSheetFontLeast = 0.6;
struct CFittedText {
  std::string text;
  double fontMm = 0;
  // Across, the glyphs' share of their width in the font of `fontMm` (1: as drawn).
  double widthFactor = 1;
};
CFittedText FitSheetText(std::string_view text, double fontMm, double boxMm);
// A title item fitted whole to its box, as the lists' cells are fitted (`rbtext::FitTextScale`),
// in an output's whole units of height: `width` is the item's width in the font `height` units
// high as it stands, `box` the room, in the same units. As it stands where it fits, else narrowed
// down to kTitleNarrowest of its width and then made lower for the rest, never cut: the lowered
// height in whole units (at least one) and the width factor that makes the glyphs at that height
// as wide as the rule has them (a millionth less, so a factor written to six places never widens
// it). The screen and the print fit an item so in their units (the font's height and the
// painter's width factor), the DXF in its drawing units (the TEXT's height and group 41), so the
// print's item ends where the DXF's does at any fraction of the print's unit, and the screen
// shows it whole at every zoom.
inline constexpr double kTitleNarrowest = 0.5;
struct CTitleFit {
  int height = 0;
  double widthFactor = 1;
};
CTitleFit FitTitleText(double width, int height, double box);
// The DXF height of a text printed in the sheet font of `fontMm` mm: a DXF text's height is that
// of its capitals, kSheetFontCapital of the printed font's size (dxfwriter.h; 300 units for the
// 3 mm font, 500 for the 5 mm one). Every DXF text is measured by `DxfTextWidth` (dxfwriter.h),
// by which `DxfSheetText` places the band's, the list's and the elevation's texts and the title
// frame fits its items.
int DxfSheetTextHeight(double fontMm);
// A text where the print has its glyphs. The print sets it in the sheet font of `fontMm` mm with
// its reference point at the DXF point (x, y), aligned there by `align` (its box's left edge,
// middle or right edge; its top, foot or baseline) and turned `angle` tenths of a degree
// counterclockwise on the sheet about that point. The DXF writes it without its leading and
// trailing blanks, justified as printed (left, centred or right) on the same point of the
// printed glyphs, its baseline on the printed one, as high as the printed font's capitals (the
// writer's text height is put back) and running the printed direction as the DXF's sheet maps
// it. A text of blanks only writes nothing.
void DxfSheetText(CDxfWriter& writer, int x, int y, std::string_view text, ETextAlign align,
                  double fontMm, int angle = 0);

// Where the girder of one page lies on the sheet, the same on screen, on paper and in DXF: the
// page's first column axis `FirstAxisMm` mm from the sheet's left edge (30 mm on the first page,
// 50 on every later one, plus the first column end's left part at the sheet scale in whole mm
// when it is positive), and a model length A along the girder from that axis A / N mm further
// right at the sheet's scale 1:N. In DXF a model length A lies at DxfX(A) and a model height y
// spans DxfHeight(y) units, so that the page's DXF is its printed page.
struct CPageScale {
  int N = 100;            // the sheet's scale 1:N (at least 1)
  int K = 0;              // model x of the page's first axis
  int FirstAxisMm = 30;
  int DxfX(double A) const { return DxfSheetX(FirstAxisMm) + Trunc(A * kDxfPerMmX / N); }
  int DxfHeight(double y) const { return Trunc(y * kDxfPerMmY / N); }
};
// The scale of `page` of a calculated girder sheet (K 0 when the engine has no span there).
CPageScale PageScaleOf(const CBarSheetsDoc& doc, int page);

// The frame's border (mm from the sheet's lower-left corner) and its pen: a girder view stays
// inside its ink.
inline constexpr double kFrameLeftMm = 10, kFrameRightMm = 410, kFrameFootMm = 10,
                        kFrameTopMm = 287;
inline constexpr double kFramePenMm = 0.7;

// The section list's top edge above the sheet's lower edge (mm): the page's girder views stay
// above it.
inline constexpr double kSectionListTopMm = 95;
// The span band's foot (mm): its axes and zone lines stand on it, and the connectors run from it
// down to the section list's top.
inline constexpr double kBandFootMm = 110;
// The plan's band: the line of the girder's z = zmin kPlanNearMm above the sheet's lower edge,
// its far side kPlanBandMm lower, 7 mm above the band's foot: room below the far side for a text
// hung below a bar (3.2 mm in the 3 mm font) and for the end-on circle of a vertical piece
// (60 model mm: 6 mm at 1:10), so no lane and no label of the plan reaches the connectors or
// the list. Above the near side the same room stays below the band's dimension rows (225 mm).
inline constexpr double kPlanNearMm = 197;
inline constexpr double kPlanBandMm = 80;
static_assert(kPlanNearMm - kPlanBandMm >= kBandFootMm + 7);

// The joint marks of the girder view, in sheet mm at every scale, on screen, on paper and in
// DXF. A lap's tick stands kLapTickMm above its bar's centre line and its dotted line runs
// between the ticks' tops; the lap's length hangs as far below the centre line, its box clear of
// the bar's pen. A weld's dot has a radius of kJointMarkMm (its outline drawn with the bar's
// 0.5 mm pen), a mechanical joint's box reaches as far across its bar and twice as far along it,
// and the bar's pieces stop short of the mark by as much: the dot's and the box's ink stays
// below the labels standing on the bar (their baseline 0.59 mm above it in the 3 mm font).
inline constexpr double kLapTickMm = 0.5;
inline constexpr double kJointMarkMm = 0.2;

class CSheetView;

// The girder view of one page (the elevation or the plan of one layer) laid out once on the
// sheet's own paper (A3 landscape, 0.1 mm from the sheet's lower-left corner: the units of the
// print on A3 and of the screen at zoom 1): its bars, joint and end marks, and its texts as
// `ArrangeTexts` places them. Every output draws this one layout (`CSheetView::DrawGirderView`,
// `DxfGirderView`), so the texts stand in one arrangement on screen at every zoom, on every
// paper and in the DXF, and the span band breaks its thin lines behind the same texts. Made by
// `CSheetView::LayOutGirderView`; empty where there is no girder view to draw.
class CGirderViewLayout {
 public:
  CGirderViewLayout();
  ~CGirderViewLayout();
  CGirderViewLayout(CGirderViewLayout&&) noexcept;
  CGirderViewLayout& operator=(CGirderViewLayout&&) noexcept;
  // The glyph boxes of its texts where they stand, on the sheet of `view` at `zoom` in that
  // view's units, or in DXF drawing units (the elevation's; a plan writes no DXF), a unit wider
  // each way.
  std::vector<CTextExtent> TextBoxes(const CSheetView& view, double zoom) const;
  std::vector<CTextExtent> DxfTextBoxes() const;
  // What the view inks on the sheet (sheet mm): each text's glyph box and each stroke's, mark's
  // or circle's extent with its pen's half width about it.
  std::vector<CTextExtent> SheetInk() const;
  // Whether everything of the view lies inside the frame's border and above the span band's
  // foot (`kBandFootMm`), its bars out of the band's rows (kBandRowsFootMm, kBandRowsTopMm):
  // false where the lanes of the page cannot stand one under the other in that room at the
  // sheet's scale. An empty layout fits.
  bool FitsSheet() const;
  // Its steps, defined where the view is laid out (sheetelevation.cpp).
  struct CData;

 private:
  friend class CSheetView;
  std::unique_ptr<CData> m_data;
};

class CSheetView {
 public:
  int m_SheetWidth = 0;
  int m_SheetHeight = 0;
  int m_SheetLeft = 0;
  int m_SheetBottom = 0;
  int m_Printing = 0;
  int m_UnitsPerMm = 10;

  // The screen layout of the sheet at zoom z: the sheet's size, left 0, bottom -height.
  void SetScreenSheet(double zoom);
  // The printed layout at the paper factor f: printing flag set, the sheet's size, the sheet 5 mm
  // left of and above the printable area (left -50, bottom 50 - height).
  void SetPrintSheet(double paperFactor);

  // Index of the first shape of the catalogue with this main code; false when none (or no
  // catalogue).
  static bool FindShapeIndex(const CShapeCatalogue* catalogue, std::int32_t mainCode, int& index);
  // The shape's sketch in the box without labels, pen width 1; the text alignment is put back.
  // Nothing for a null shape.
  static void DrawBarShape(ISheetPainter* painter, const CShapeRecord* shape, int left, int top,
                           int right, int bottom);
  // A diameter mark: a bar diameter in mm or a legend index -1 .. -12; any other code draws
  // nothing. The brush is put back.
  static void DrawJointMark(ISheetPainter* painter, int x, int y, int size, int code);
  static void DxfJointMark(int x, int y, int size, int code, CDxfWriter& writer);

  // The title frame and notes block of `page`, with the grey sheet edge when `drawEdge` is set.
  void DrawTitleFrame(ISheetPainter* painter, const CTitleFrameData& data, double zoom,
                      bool drawEdge, int page) const;
  // The same frame in DXF (zoom 1.0, edge always written): layer "FRAME", colour 4; the writer's
  // layer, colour and line type are put back, the text height is left at 500. The items and the
  // caption are fitted to the boxes the print fits them to, their heights lowered where their
  // width (`DxfTextWidth`) would pass the box; the file number and the caption end where the
  // print right-aligns them.
  static void DxfTitleFrame(const CTitleFrameData& data, int page, CDxfWriter& writer);

  // The current page of the document on screen: the sheet laid out at the document's zoom and,
  // where the window (logical units) is larger than the sheet, centred in it with its edge
  // drawn; then the title frame and, for a calculated girder sheet, the span band with its
  // section list and the girder view, laid out once for both. Nothing without a document. The
  // girder view's scroll request is handed back.
  CScrollRequest OnDraw(ISheetPainter* painter, CBarSheetsDoc* doc, int windowWidth,
                        int windowHeight);

  // The girder view of `page` laid out on the sheet's own paper (`CGirderViewLayout`): the
  // elevation or the plan of the layer the document shows (its view mode -1 or 0..5; nothing
  // for another mode or a girder not calculated). The elevation: one lane per distinct chain
  // (the web and bottom lanes dropped a lane's pitch below the lanes above them where they would
  // stand nearer), identical chains once with their count, pieces labelled with diameter, count and length (a
  // label turned with its bar and lifted off a bar line, a lap's tick or dotted line of its lane
  // that would cross it), laps (a tick kLapTickMm above the bar at each end, a dotted line
  // between their tops, the lap's length hung as far below the bar), welds, mechanical joints,
  // legs and end marks. The plan of the bars of one kind seen from above: x as in the
  // elevation, the girder's width stretched to the band of kPlanBandMm whose line z = zmin lies
  // kPlanNearMm above the sheet's lower edge; every chain of the layer drawn (identical ones
  // too), labelled "D%2d %ld" with unrounded last pieces; a vertical piece is a white circle of
  // 60 model mm (all of the plan's smaller where two would cross) that the next line leaves at
  // its right edge. The texts are arranged (`ArrangeTexts`) inside the frame and above the
  // section list (`FitsSheet`). The engine's chain-head marks are rebuilt by the walk; nothing
  // else of the document changes.
  static CGirderViewLayout LayOutGirderView(CBarSheetsDoc& doc, int page);
  // The same in view mode `mode` (`CBarSheetsDoc::kElevation`, or a layer's plan), whichever the
  // document shows.
  static CGirderViewLayout LayOutGirderView(CBarSheetsDoc& doc, int page, int mode);
  // Whether page `page`'s girder view, laid out so, lies inside the frame and above the section
  // list (`CGirderViewLayout::FitsSheet`), told without arranging its texts wherever the walk
  // alone tells it: the choice of a girder's scale asks it of every page at every scale it tries.
  static bool GirderViewFits(CBarSheetsDoc& doc, int page);
  // Whether every girder view of page `page` (its elevation and each layer's plan, whichever the
  // document shows; with `everyView` false its elevation alone), laid out and its texts arranged
  // as it is drawn, lies so and has no text a stroke runs through or nearer another text than a
  // quarter of the font (kTextGap): the choice asks it of every page at the scale it would draw
  // at, with the lanes as first stood, reused or closer (`CBarSheetsDoc::ChooseGirderScale`), so
  // a girder is drawn clear in every view wherever some scale and lanes hold it so.
  static bool GirderViewClear(CBarSheetsDoc& doc, int page, bool everyView = true);
  // The same of page `page`'s plans alone.
  static bool GirderPlansClear(CBarSheetsDoc& doc, int page);
  // The laid-out view on this view's sheet at `zoom` (on paper: the paper factor), every point
  // of the layout scaled from the sheet's own paper, the pens and the font in this view's units.
  // The document's one-shot locate flag is consumed: with a highlighted segment the view is
  // asked to scroll to its start (elevation: 400 left, 300 above; plan: 100 and 100). Nothing
  // without a document or a layout.
  CScrollRequest DrawGirderView(ISheetPainter* painter, CBarSheetsDoc* doc, double zoom,
                                const CGirderViewLayout& layout);
  // The laid-out elevation in DXF, layer "ADD_LINE" and colour 7 (the writer's layer and colour
  // put back): every point through the sheet's DXF mapping, so its bars, marks and texts lie
  // where the A3 print has them; the joint and end marks in the DXF's own forms at their printed
  // sizes; the texts after the lines, where the print has their glyphs and turned as printed
  // (`DxfSheetText`). A plan writes nothing.
  static void DxfGirderView(const CGirderViewLayout& layout, CDxfWriter& writer);

  // The span band of `page` with its axes, dimensions, the section list below it and the
  // connectors between the two. Screen units of this view; in DXF the printed band: x at the
  // page's scale as on paper (`PageScaleOf`), its rows and circles at their printed heights in
  // the sheet's mm mapping, its texts where the print has their glyphs (`DxfSheetText`: centred
  // on them, on the printed baselines, as high as the printed font's capitals), a face
  // dimension's figure beyond its end where its printed width does not fit. Its axis lines and
  // its face and zone lines are broken behind the texts of the page's laid-out girder view
  // (`view`), a quarter of the view's font size (`kTextGap`) clear of their glyph boxes each way.
  void DrawSpanBand(ISheetPainter* painter, const CBarSheetsDoc& doc, double zoom, int page,
                    const CGirderViewLayout& view);
  void DxfSpanBand(int unused, double zoom, const CBarSheetsDoc& doc, int page,
                   const CGirderViewLayout& view, CDxfWriter& writer);
  // The span band's connectors to the section list of `page` as the screen or paper draws them
  // at `zoom`: the x of each on the band's foot (kBandFootMm) and on the list's top
  // (kSectionListTopMm), in this view's units; none for a page without its band.
  std::vector<std::pair<int, int>> SpanBandConnectors(const CBarSheetsDoc& doc, int page,
                                                      double zoom) const;
  // The marker of column end `columnEnd` at x: a 10 mm circle at the top of the axis line with
  // the axis name (blanks left out, at most 7 CP932 bytes, never half a character) centred in
  // it, in the current font, made 8 mm wide when it would be wider than 6 mm; the foot of its
  // box half the font's size below the centre. In DXF centred on (x, y) in the band's 5 mm font,
  // the name centred on x on the printed baseline.
  void DrawGridMarker(ISheetPainter* painter, const CBarSheetsDoc& doc, double zoom,
                      int columnEnd, int x);
  static void DxfGridMarker(const CBarSheetsDoc& doc, double zoom, int columnEnd, int x, int y,
                            CDxfWriter& writer);

  // The section list of `page`: `columnCount` columns share the width (40 mm at most; 0 below
  // one column); `positions` receives four x per span: the span's first column, its other
  // columns, its right edge (logical units or drawing units). The DXF is the printed list: its
  // columns as wide, its texts where the print has their glyphs (`DxfSheetText`).
  void DrawSectionList(ISheetPainter* painter, const CBarSheetsDoc& doc, double zoom,
                       int columnCount, int positions[16], int page);
  void DxfSectionList(double zoom, int columnCount, int positions[16], const CBarSheetsDoc& doc,
                      int page, CDxfWriter& writer);
  // The schematic section of one position in the box (y up: top above bottom).
  void DrawSectionFigure(ISheetPainter* painter, int left, int top, int right, int bottom,
                         CSpanSectionPart part, double zoom);
  static void DxfSectionFigure(int left, int top, int right, int bottom, CSpanSectionPart part,
                               double zoom, CDxfWriter& writer);
  // The bar texts and sketches of position `position` of span `span` in the column whose left
  // edge is x0 and whose width is `width` mm.
  void DrawSectionTexts(ISheetPainter* painter, const CBarSheetsDoc& doc, int x0, int width,
                        CGirderCalcEngine& engine, int span, int position, double zoom);
  static void DxfSectionTexts(const CBarSheetsDoc& doc, int x0, int width,
                              CGirderCalcEngine& engine, int span, int position, double zoom,
                              CDxfWriter& writer);

 private:
  int X(double mm, double zoom) const;
  int Y(double mm, double zoom) const;
};

}  // namespace rbdraw
