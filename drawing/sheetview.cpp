#include "drawing/sheetview.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string_view>

#include "common/platform/text.h"
#include "drawing/barsheetsdoc.h"
#include "drawing/draw.h"
#include "drawing/shapesketch.h"

namespace rbdraw {

namespace {

// Which figure a mark code draws.
enum class EMark { None, Dot, Cross, CircleDiagonal, Filled, Circle, CircleDot, CircleCross, Double };

EMark MarkOf(int code) {
  switch (code) {
    case 10: case -1: return EMark::Dot;
    case 13: case -2: return EMark::Cross;
    case 16: case -3: return EMark::CircleDiagonal;
    case 19: case -4: return EMark::Filled;
    case 22: case -5: return EMark::Circle;
    case 25: case -6: return EMark::CircleDot;
    case 29: case -7: return EMark::CircleCross;
    case 32: case 35: case 38: case 41: case 51:
    case -8: case -9: case -10: case -11: case -12: return EMark::Double;
    default: return EMark::None;
  }
}

constexpr const char* kLayerNames[6] = {"-上筋　　", "-上中吊筋", "-上補強筋",
                                        "-下補強筋", "-下中吊筋", "-下筋　　"};
constexpr const char* kNoteLabels[7] = {"定    着", "余    長", "逃    げ", "圧    接",
                                        "重ね継手", "腹筋定着", "か ぶ り"};
constexpr double kRulingsY[6] = {14, 18, 22, 26, 30, 34};

// The boxes the title items are fitted to, sheet mm wide: each from its text's reference point
// to 1 mm short of the next line (the caption's right end too), or, for the drawing number
// centred in its box, 1 mm inside both lines.
constexpr double kCaptionRightMm = 359;
constexpr double kNameBoxMm = 359 - 241;     // 工事名称, 図面名称
constexpr double kBuilderBoxMm = 239 - 169;  // 施工会社
constexpr double kNoteBoxMm = 49 - 26;
constexpr double kDateBoxMm = 384 - 361;
constexpr double kFileNumberBoxMm = 407 - 361;
constexpr double kDrawingNoBoxMm = 409 - 386;

// The three names of the strip in their 4 mm font, left-base.
struct CTitleItem {
  double x, y;
  std::string text;
  double fontMm, boxMm;
};
std::array<CTitleItem, 3> TitleNames(const CTitleFrameData& data) {
  return {CTitleItem{241, 26, data.Construction, 4, kNameBoxMm},
          CTitleItem{241, 12, data.DrawingName, 4, kNameBoxMm},
          CTitleItem{169, 12, data.Builder, 4, kBuilderBoxMm}};
}

// The frame's lines in sheet mm, in drawing order after the border and the strip's top.
struct CMmLine {
  double x1, y1, x2, y2;
};
constexpr CMmLine kVerticals[] = {{50, 10, 50, 38},   {168, 10, 168, 38}, {240, 10, 240, 38},
                                  {360, 10, 360, 38}, {385, 20, 385, 38}, {204, 24, 204, 38}};
constexpr CMmLine kHorizontals[] = {{168, 24, 360, 24}, {360, 20, 410, 20}, {360, 29, 385, 29}};

// DXF drawing units of the sheet. The frame's own positions are measured from the frame corner
// or line they lie next to, each offset truncated on its own, so they are listed here; other
// positions are measured from the border's lower-left corner.
int DxfX(double mm) {
  const int x410 = 58900 - Trunc(10 * kDxfPerMmX);
  const int x360 = x410 - Trunc(50 * kDxfPerMmX);
  const int x240 = x360 - Trunc(120 * kDxfPerMmX);
  if (mm == 410) return x410;
  if (mm == 360) return x360;
  if (mm == 385) return x410 - Trunc(25 * kDxfPerMmX);
  if (mm == 240) return x240;
  if (mm == 204) return x240 - Trunc(36 * kDxfPerMmX);
  if (mm == 168) return x240 - Trunc(72 * kDxfPerMmX);
  if (mm == 0) return 500;
  if (mm == 420) return 58900;
  return 500 + Trunc(10 * kDxfPerMmX) + Trunc((mm - 10) * kDxfPerMmX);
}
// The end of the horizontal at 168 mm, measured from the 204 mm line.
int DxfX168FromRight() { return DxfX(204) - Trunc(36 * kDxfPerMmX); }

int DxfY(double mm) {
  const int y10 = 500 + Trunc(10 * kDxfPerMmY);
  const int y38 = y10 + Trunc(28 * kDxfPerMmY);
  if (mm == 0) return 500;
  if (mm == 297) return 41500;
  if (mm == 287) return 41500 - Trunc(10 * kDxfPerMmY);
  // Rows of the strip above its middle are measured down from its top line.
  if (mm == 22 || mm == 26 || mm == 30) return y38 - Trunc((38 - mm) * kDxfPerMmY);
  return y10 + Trunc((mm - 10) * kDxfPerMmY);
}

void DxfJoinedLine(CDxfWriter& w, int x1, int y1, int x2, int y2) {
  w.MoveToJoined(x1, y1);
  w.LineToJoined(x2, y2);
}

void DxfRect(CDxfWriter& w, int l, int b, int r, int t) {
  DxfJoinedLine(w, l, b, r, b);
  DxfJoinedLine(w, r, b, r, t);
  DxfJoinedLine(w, r, t, l, t);
  DxfJoinedLine(w, l, t, l, b);
}

}  // namespace

CTitleFrameData TitleFrameDataOf(const CBarSheetsDoc& doc) {
  CTitleFrameData d;
  // A sheet without a page (nothing chosen, a girder refused) is no drawing: no caption, no
  // scale.
  const bool drawing = doc.m_PageCount > 0;
  d.MemberKind = drawing ? doc.m_MemberKind : -1;
  d.ViewMode = doc.m_ViewMode;
  d.PageCount = doc.m_PageCount;
  d.ScaleDenominator = drawing ? doc.m_ScaleDenominator : 0;
  d.FileNumber = doc.m_TitleFileNumber;
  d.Construction = doc.m_TitleConstruction;
  d.Builder = doc.m_TitleBuilder;
  d.Date = doc.m_TitleDate;
  d.DrawingName = doc.m_TitleDrawingName;
  for (std::size_t i = 0; i < d.Notes.size(); ++i) d.Notes[i] = doc.m_TitleNotes[i];
  for (std::size_t i = 0; i < d.DrawingNo.size() && i < doc.m_TitleDrawingNo.size(); ++i)
    d.DrawingNo[i] = doc.m_TitleDrawingNo[i];
  return d;
}

CFittedText FitSheetText(std::string_view text, double fontMm, double boxMm) {
  CFittedText fit{std::string(text), fontMm};
  const std::size_t bytes = rbtext::Cp932ByteLength(text);
  if (bytes == 0 || SheetTextWidth(text, fontMm) <= boxMm) return fit;
  const double least = fontMm * kSheetFontLeast;
  const double needed = 2 * boxMm / static_cast<double>(bytes);
  if (needed >= least) {
    fit.fontMm = needed;
    return fit;
  }
  fit.fontMm = least;
  const double fits = boxMm > 0 ? std::floor(2 * boxMm / least + 1e-9) : 0;
  fit.text = rbtext::TruncateToCp932Bytes(text, static_cast<std::size_t>(fits));
  return fit;
}

CTitleFit FitTitleText(double width, int height, double box) {
  const rbtext::CTextFit fit = rbtext::FitTextScale(width, box, kTitleNarrowest);
  if (fit.across >= 1) return {height, 1};
  const int lowered = std::max(1, Trunc(height * fit.height));
  return {lowered, std::floor(fit.across * height / lowered * 1e6) / 1e6};
}

int DxfSheetTextHeight(double fontMm) { return Trunc(fontMm * kSheetFontCapital * kDxfPerMmY); }

void DxfSheetText(CDxfWriter& w, int x, int y, std::string_view text, ETextAlign align,
                  double fontMm, int angle) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return;
  const std::size_t last = text.find_last_not_of(' ');
  const std::string_view glyphs = text.substr(first, last + 1 - first);
  // Along the text, sheet mm from the reference point: the point of the glyphs the DXF justifies
  // by, where the print aligns the box by its left edge, middle or right edge; each blank is a
  // half-width character.
  const double half = fontMm / 2;
  const double before = static_cast<double>(first) * half;
  const double after = static_cast<double>(text.size() - 1 - last) * half;
  EDxfTextAlign justify = EDxfTextAlign::Left;
  double along = before;
  switch (align) {
    case ETextAlign::LeftTop:
    case ETextAlign::LeftBase:
    case ETextAlign::LeftBottom: break;
    case ETextAlign::CentreTop:
    case ETextAlign::CentreBottom:
      justify = EDxfTextAlign::Centre;
      along = (before - after) / 2;
      break;
    case ETextAlign::RightTop:
    case ETextAlign::RightBottom:
      justify = EDxfTextAlign::Right;
      along = -after;
      break;
  }
  // Across it: the baseline below the box's top, above its foot, or on the point.
  double across = 0;
  switch (align) {
    case ETextAlign::LeftTop:
    case ETextAlign::CentreTop:
    case ETextAlign::RightTop: across = -kSheetFontAscent * fontMm; break;
    case ETextAlign::LeftBottom:
    case ETextAlign::CentreBottom:
    case ETextAlign::RightBottom: across = kSheetFontDescent * fontMm; break;
    case ETextAlign::LeftBase: break;
  }
  // Turned on the sheet, then into the DXF's units, which are not quite as long along y as x.
  const double t = angle * std::numbers::pi / 1800;
  const double c = std::cos(t), s = std::sin(t);
  const int px = x + Trunc((along * c - across * s) * kDxfPerMmX);
  const int py = y + Trunc((along * s + across * c) * kDxfPerMmY);
  const double direction =
      angle == 0 ? 0.0 : std::atan2(s * kDxfPerMmY, c * kDxfPerMmX) * 180 / std::numbers::pi;
  const std::int32_t height = w.SetTextHeight(DxfSheetTextHeight(fontMm));
  w.Text(px, py, glyphs, justify, direction);
  w.SetTextHeight(height);
}

double ZoomIn(double zoom) { return zoom < 4.8 ? zoom + 0.25 : zoom; }
double ZoomOut(double zoom) { return zoom > 0.3 ? zoom - 0.25 : zoom; }

CScrollSize SheetScrollSize(double zoom) { return {Trunc(4200 * zoom), Trunc(2970 * zoom)}; }

std::string TitleCaption(const CTitleFrameData& data, int page) {
  if (data.MemberKind != 0) return {};
  std::string caption;
  if (data.ViewMode < 0 || data.ViewMode > 5)
    caption = "(立面) 　　　　";
  else
    caption = std::string("(平面)") + kLayerNames[data.ViewMode];
  const int maxPages = static_cast<int>(CTitleFrameData{}.DrawingNo.size());
  if (data.PageCount >= 1 && data.PageCount <= maxPages && page >= 0 && page < data.PageCount) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "(%2d/%2d)", page + 1, data.PageCount);
    caption += suffix;
  }
  return caption;
}

std::string ScaleText(int scaleDenominator, double zoom) {
  char text[64];
  if (zoom >= 0.999 && zoom <= 1.001)
    std::snprintf(text, sizeof text, "1:%3d", scaleDenominator);
  else
    std::snprintf(text, sizeof text, "1:%3d(%4.1f%%)", scaleDenominator, zoom * 100);
  return text;
}

void CSheetView::SetScreenSheet(double zoom) {
  m_UnitsPerMm = 10;
  m_SheetWidth = Trunc(4200 * zoom);
  m_SheetHeight = Trunc(2970 * zoom);
  m_SheetLeft = 0;
  m_SheetBottom = -m_SheetHeight;
}

void CSheetView::SetPrintSheet(double paperFactor) {
  m_Printing = 1;
  m_UnitsPerMm = 10;
  m_SheetWidth = Trunc(4200 * paperFactor);
  m_SheetHeight = Trunc(2970 * paperFactor);
  m_SheetLeft = -50;
  m_SheetBottom = 50 - m_SheetHeight;
}

bool CSheetView::FindShapeIndex(const CShapeCatalogue* catalogue, std::int32_t mainCode,
                                int& index) {
  if (!catalogue) return false;
  const int i = catalogue->FindMainCode(mainCode);
  if (i < 0) return false;
  index = i;
  return true;
}

void CSheetView::DrawBarShape(ISheetPainter* painter, const CShapeRecord* shape, int left,
                              int top, int right, int bottom) {
  if (!painter || !shape) return;
  const ETextAlign align = painter->SetTextAlign(ETextAlign::LeftTop);
  painter->SetTextAlign(align);
  DrawShapeSketch(shape, nullptr, true, painter, 1, left, top, right, bottom);
  painter->SetTextAlign(align);
}

void CSheetView::DrawJointMark(ISheetPainter* p, int x, int y, int size, int code) {
  const EMark mark = MarkOf(code);
  if (!p || mark == EMark::None) return;
  const int s = std::abs(size);
  const int h = s / 2;
  const int d = s / 6;
  const int t = s / 3;
  const CSheetBrush filled{EBrushKind::Solid, kBlack};
  const CSheetBrush hollow{EBrushKind::Hollow, kBlack};
  const CSheetBrush old = p->SelectBrush(hollow);
  auto circle = [&] { p->Ellipse(x - h, y - h, x + h + 1, y + h + 1); };
  auto dot = [&] {
    p->SelectBrush(filled);
    p->Ellipse(x - d, y - d, x + d + 1, y + d + 1);
    p->SelectBrush(hollow);
  };
  auto line = [&](int x1, int y1, int x2, int y2) {
    p->MoveTo(x1, y1);
    p->LineTo(x2, y2);
  };
  switch (mark) {
    case EMark::Dot: dot(); break;
    case EMark::Cross:
      line(x - h, y - h, x + h + 1, y + h + 1);
      line(x - h, y + h, x + h + 1, y - h - 1);
      break;
    case EMark::CircleDiagonal:
      circle();
      line(x - h, y - h, x + h + 1, y + h + 1);
      break;
    case EMark::Filled:
      p->SelectBrush(filled);
      circle();
      break;
    case EMark::Circle: circle(); break;
    case EMark::CircleDot:
      circle();
      dot();
      break;
    case EMark::CircleCross:
      circle();
      line(x - h, y - h, x + h + 1, y + h + 2);
      line(x - h, y + h, x + h + 1, y - h - 1);
      break;
    case EMark::Double:
      circle();
      p->Ellipse(x - t, y - t, x + t + 1, y + t + 1);
      break;
    case EMark::None: break;
  }
  p->SelectBrush(old);
}

void CSheetView::DxfJointMark(int x, int y, int size, int code, CDxfWriter& w) {
  const EMark mark = MarkOf(code);
  if (mark == EMark::None) return;
  const int s = std::abs(size);
  const int h = s / 2;
  auto circle = [&] { w.Ellipse(x - h, y - h, x + h + 1, y + h + 1); };
  auto inner = [&](int r) { w.Ellipse(x - r, y - r, x + r + 1, y + r + 1); };
  switch (mark) {
    case EMark::Dot: inner(s / 6); break;
    case EMark::Cross:
      DxfJoinedLine(w, x - h, y - h, x + h + 1, y + h + 1);
      DxfJoinedLine(w, x - h, y + h, x + h + 1, y - h - 1);
      break;
    case EMark::CircleDiagonal:
      circle();
      DxfJoinedLine(w, x - h, y - h, x + h + 1, y + h + 1);
      break;
    case EMark::Filled:
    case EMark::Circle: circle(); break;
    case EMark::CircleDot:
      circle();
      inner(s / 6);
      break;
    case EMark::CircleCross:
      circle();
      DxfJoinedLine(w, x - h, y - h, x + h + 1, y + h + 1);
      DxfJoinedLine(w, x - h, y + h, x + h + 1, y - h - 1);
      break;
    case EMark::Double:
      circle();
      inner(s / 3);
      break;
    case EMark::None: break;
  }
}

int CSheetView::X(double mm, double zoom) const {
  return m_SheetLeft + Trunc(mm * m_UnitsPerMm * zoom);
}
int CSheetView::Y(double mm, double zoom) const {
  return m_SheetBottom + Trunc(mm * m_UnitsPerMm * zoom);
}

void CSheetView::DrawTitleFrame(ISheetPainter* p, const CTitleFrameData& data, double z,
                                bool drawEdge, int page) const {
  if (!p) return;
  const double u = m_UnitsPerMm;
  const ETextAlign oldAlign = p->SetTextAlign(ETextAlign::LeftBase);
  const CSheetPen thin{EPenStyle::Solid, Trunc(0.3 * u * z), kBlack};
  const CSheetPen grey{EPenStyle::Solid, Trunc(0.5 * u * z), MakeRgb(63, 63, 63)};
  const CSheetPen thick{EPenStyle::Solid, Trunc(kFramePenMm * u * z), kBlack};
  CLogFont font5, font4, font28;
  CDraw::InitLogFont(font5);
  font4 = font28 = font5;
  font5.lfHeight = Trunc(5 * u * z);
  font4.lfHeight = Trunc(4 * u * z);
  font28.lfHeight = Trunc(2.8 * u * z);
  const CSheetPen oldPen = p->SelectPen(grey);
  const CLogFont oldFont = p->SelectFont(font4);

  auto line = [&](double x1, double y1, double x2, double y2) {
    p->MoveTo(X(x1, z), Y(y1, z));
    p->LineTo(X(x2, z), Y(y2, z));
  };
  auto rect = [&](double l, double b, double r, double t) {
    line(l, b, r, b);
    line(r, b, r, t);
    line(r, t, l, t);
    line(l, t, l, b);
  };
  auto text = [&](double x, double y, const std::string& s) {
    if (!s.empty()) p->TextOut(X(x, z), Y(y, z), s);
  };
  // A title item in the current font of `fontMm`, fitted whole to its box `boxMm` wide in the
  // output's units: lowered to whole units, narrowed by the painter's width factor.
  auto item = [&](double x, double y, const std::string& s, double fontMm, double boxMm) {
    if (s.empty()) return;
    const int height = Trunc(fontMm * u * z);
    const CTitleFit fit = FitTitleText(SheetTextWidth(s, height), height, boxMm * u * z);
    if (fit.height == height && fit.widthFactor == 1) return text(x, y, s);
    CLogFont smaller = p->CurrentFont();
    smaller.lfHeight = fit.height;
    const CLogFont current = p->SelectFont(smaller);
    const double factor = p->SetTextWidthFactor(fit.widthFactor);
    text(x, y, s);
    p->SetTextWidthFactor(factor);
    p->SelectFont(current);
  };

  if (drawEdge) rect(0, 0, 420, 297);
  p->SelectPen(thick);
  rect(kFrameLeftMm, kFrameFootMm, kFrameRightMm, kFrameTopMm);
  line(10, 38, 410, 38);
  p->SelectPen(thin);
  for (double y : kRulingsY)
    CDraw::DrawDashedLine(p, X(50, z), Y(y, z), X(168, z), Y(y, z), Trunc(3 * u * z));
  for (double y : kRulingsY) line(10, y, 50, y);
  p->SelectPen(thick);
  for (const CMmLine& l : kVerticals) line(l.x1, l.y1, l.x2, l.y2);
  for (const CMmLine& l : kHorizontals) line(l.x1, l.y1, l.x2, l.y2);

  for (const CTitleItem& t : TitleNames(data)) item(t.x, t.y, t.text, t.fontMm, t.boxMm);

  p->SelectFont(font28);
  p->SetTextAlign(ETextAlign::RightTop);
  text(kCaptionRightMm, 22, TitleCaption(data, page));

  p->SelectPen(thin);
  p->SetTextAlign(ETextAlign::LeftTop);
  text(60, 37, "縦方向は縮尺が異なります。");
  text(50, 13.5, "   D10    D13    D16    D19    D22    D25    D29    D32～");
  const int w = p->TextWidth("D10    ");
  for (int k = 0; k < 8; ++k)
    DrawJointMark(p, X(52, z) + k * w, Y(12, z), Trunc(2.4 * u * z), -(k + 1));
  for (int i = 0; i < 7; ++i) {
    const double top = 37 - 4 * i;
    text(12, top, kNoteLabels[i]);
    item(26, top, data.Notes[static_cast<std::size_t>(i)], 2.8, kNoteBoxMm);
  }
  text(51, 37, "備考");
  text(169, 37, "検査");
  text(205, 37, "承認");
  text(241, 37, "工事名称");
  text(241, 23, "図面名称");
  text(169, 23, "施工会社");
  text(361, 37, "縮尺");
  text(361, 28, "日付");
  text(361, 19, "整理番号");
  text(386, 37, "図面番号");
  item(361, 23.2, data.Date, 2.8, kDateBoxMm);

  p->SelectFont(font5);
  p->SetTextAlign(ETextAlign::RightBottom);
  item(407, 11, data.FileNumber, 5, kFileNumberBoxMm);
  if (page >= 0 && page < static_cast<int>(data.DrawingNo.size())) {
    p->SetTextAlign(ETextAlign::CentreTop);
    item(397.5, 29, data.DrawingNo[static_cast<std::size_t>(page)], 5, kDrawingNoBoxMm);
  }

  const bool shortForm = z >= 0.999 && z <= 1.001;
  CLogFont scaleFont = font5;
  scaleFont.lfHeight = Trunc(z * u * (shortForm ? 4.5 : 3.2));
  p->SelectFont(scaleFont);
  p->SetTextAlign(ETextAlign::LeftBottom);
  if (data.ScaleDenominator > 0)
    p->TextOut(X(360, z) + Trunc(0.8 * scaleFont.lfHeight), Y(29, z),
               ScaleText(data.ScaleDenominator, z));

  p->SelectPen(oldPen);
  p->SelectFont(oldFont);
  p->SetTextAlign(oldAlign);
}

void CSheetView::DxfTitleFrame(const CTitleFrameData& data, int page, CDxfWriter& w) {
  const std::string oldLayer = w.SetLayer("FRAME");
  const std::int32_t oldColor = w.SetColor(4);
  const std::string oldLineType = w.SetLineType("CONTINUOUS");
  auto line = [&](double x1, double y1, double x2, double y2) {
    DxfJoinedLine(w, DxfX(x1), DxfY(y1), DxfX(x2), DxfY(y2));
  };
  auto text = [&](double x, double y, const std::string& s) {
    if (!s.empty()) w.Text(DxfX(x), DxfY(y), s);
  };

  DxfRect(w, DxfX(0), DxfY(0), DxfX(420), DxfY(297));
  DxfRect(w, DxfX(10), DxfY(10), DxfX(410), DxfY(287));
  line(10, 38, 410, 38);
  // The legend's texts stand on their baseline at 13.5 mm (on paper they hang below it): the
  // first remark line, which runs through their glyphs, is broken behind the legend's row, a
  // quarter of the font's size clear of their ink, as the span band breaks its lines behind
  // its texts; the line above passes clear of them.
  static constexpr const char* kLegend[8] = {"D10", "D13", "D16", "D19",
                                             "D22", "D25", "D29", "D32-"};
  constexpr std::int32_t kLegendHeight = 400;
  const double legendSize = kLegendHeight / kSheetFontCapital, baseline = DxfY(13.5);
  // The row's ink with x and y swapped, as a box across the horizontal lines.
  const std::vector<CTextExtent> legendAcross = {
      {baseline - kSheetFontInkFoot * legendSize, baseline + kSheetFontInkTop * legendSize,
       static_cast<double>(DxfX(50)),
       DxfX(50 + 8 * 7) + DxfTextWidth(kLegend[7], kLegendHeight) * kDxfLevelTextFactor}};
  w.SetLineType("DASHED1");
  for (double y : kRulingsY)
    for (const auto& [x1, x2] :
         ClearRuns(DxfY(y), DxfX(50), DxfX(168), legendAcross, kTextGap * legendSize))
      DxfJoinedLine(w, x1, DxfY(y), x2, DxfY(y));
  w.SetLineType("CONTINUOUS");
  for (double y : kRulingsY) line(10, y, 50, y);
  for (const CMmLine& l : kVerticals) line(l.x1, l.y1, l.x2, l.y2);
  DxfJoinedLine(w, DxfX168FromRight(), DxfY(24), DxfX(360), DxfY(24));
  line(360, 20, 410, 20);
  line(360, 29, 385, 29);

  // A title item whole, fitted as printed (`FitTitleText`) at its own `height`: where its width
  // (`DxfTextWidth`) would run past the box's right end it is narrowed, then made lower; with
  // `right` it ends on x. The DXF's own box may be narrower where it places the item elsewhere
  // (`dxfBoxMm`).
  auto item = [&](double x, double y, const std::string& s, double boxMm, std::int32_t height,
                  bool right = false, double dxfBoxMm = 0) {
    if (s.empty()) return;
    const double box = dxfBoxMm > 0 ? dxfBoxMm : boxMm;
    const double boxUnits = right ? DxfX(x) - DxfX(x - box) : DxfX(x + box) - DxfX(x);
    const CTitleFit fit =
        FitTitleText(DxfTextWidth(s, height) * kDxfLevelTextFactor, height, boxUnits);
    const std::int32_t h = w.SetTextHeight(fit.height);
    const double factor = w.SetTextWidthFactor(fit.widthFactor);
    const int width = right ? static_cast<int>(std::ceil(DxfTextWidth(s, fit.height) *
                                                         fit.widthFactor * kDxfLevelTextFactor))
                            : 0;
    w.Text(DxfX(x) - width, DxfY(y), s);
    w.SetTextWidthFactor(factor);
    w.SetTextHeight(h);
  };
  for (const CTitleItem& t : TitleNames(data)) item(t.x, t.y, t.text, t.boxMm, 800);
  // The caption ends where the print right-aligns it, short of the 縮尺/日付 line.
  item(kCaptionRightMm, 20, TitleCaption(data, page), kCaptionRightMm - 241, 400, true);
  w.SetTextHeight(kLegendHeight);
  for (int k = 0; k < 8; ++k) {
    text(50 + 8 * k, 13.5, kLegend[k]);
    DxfJointMark(DxfX(52 + 8 * k), DxfY(12), 333, -(k + 1), w);
  }
  for (int i = 0; i < 7; ++i) {
    const double base = 34 - 4 * i;
    text(12, base, kNoteLabels[i]);
    item(28, base, data.Notes[static_cast<std::size_t>(i)], kNoteBoxMm, 400, false, 49 - 28);
  }
  text(51, 34, "備考");
  text(169, 34, "検査");
  text(205, 34, "承認");
  text(241, 34, "工事名称");
  text(361, 34, "縮尺");
  text(386, 34, "図面番号");
  text(241, 20, "図面名称");
  text(169, 20, "施工会社");
  text(361, 25, "日付");
  text(361, 16, "整理番号");
  item(361, 20.2, data.Date, kDateBoxMm, 400);
  // Right-aligned in its box: its width is taken off the right end.
  item(407, 11, data.FileNumber, kFileNumberBoxMm, 500, true);
  if (page >= 0 && page < static_cast<int>(data.DrawingNo.size()))
    item(390, 22, data.DrawingNo[static_cast<std::size_t>(page)], kDrawingNoBoxMm, 1000, false,
         409 - 390);
  w.SetTextHeight(500);
  if (data.ScaleDenominator > 0) text(361, 29, ScaleText(data.ScaleDenominator, 1.0));

  w.SetLineType(oldLineType);
  w.SetColor(oldColor);
  w.SetLayer(oldLayer);
}

}  // namespace rbdraw
