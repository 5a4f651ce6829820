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
// sheet spans (500, 500) to (58900, 41500).
#include <array>
#include <cstdint>
#include <string>

#include "common/db/shapecatalog.h"
#include "drawing/dxfwriter.h"
#include "drawing/sheetpainter.h"

class CBarSheetsDoc;

namespace rbdraw {

// What the title frame shows of the document.
struct CTitleFrameData {
  int MemberKind = -1;  // 0 girder (with the caption), 1 column, -1 nothing chosen
  int ViewMode = -1;    // -1 elevation, 0..5 a plan layer
  int PageCount = 0;
  int ScaleDenominator = 100;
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
  // layer, colour and line type are put back, the text height is left at 500.
  static void DxfTitleFrame(const CTitleFrameData& data, int page, CDxfWriter& writer);

 private:
  int X(double mm, double zoom) const;
  int Y(double mm, double zoom) const;
};

}  // namespace rbdraw
