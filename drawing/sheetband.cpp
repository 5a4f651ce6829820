// The girder page below the elevation: the span band (axes, span and face dimensions, parts,
// connectors), the section list with its section figures and bar texts, and the page as the
// view draws it on screen. Screen forms draw on a sheet painter in this view's logical units;
// DXF forms write through the writer in drawing units: the sheet's mm mapping, the girder's
// positions at the page's scale as on paper (`PageScaleOf`).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/platform/text.h"
#include "drawing/barsheetsdoc.h"
#include "drawing/draw.h"
#include "drawing/shapesketch.h"
#include "drawing/sheetview.h"
#include "members/beam/girdercalcengine.h"

namespace rbdraw {

namespace {

int DxfMmX(double mm, double z = 1.0) { return 500 + Trunc(mm * kDxfPerMmX * z); }
int DxfMmY(double mm, double z = 1.0) { return 500 + Trunc(mm * kDxfPerMmY * z); }

constexpr int kShapeTie = 3084;
constexpr int kShapeWidthTie = 3081;
constexpr int kSpiralSlot = 6;

// The sheet's girder spans are at most four a page: four position slots each.
constexpr int kPageSlots = 4;
// The section list's first column line, right of its row labels (sheet mm).
constexpr double kListFirstLineMm = 32;

CSheetPen Pen(int width) { return CSheetPen{EPenStyle::Solid, width, kBlack}; }

CLogFont SheetFont(int height) {
  CLogFont f;
  CDraw::InitLogFont(f);
  f.lfHeight = height;
  return f;
}

void Line(ISheetPainter* p, int x1, int y1, int x2, int y2) {
  p->MoveTo(x1, y1);
  p->LineTo(x2, y2);
}

void DxfLine(CDxfWriter& w, int x1, int y1, int x2, int y2) {
  w.MoveTo(x1, y1);
  w.LineTo(x2, y2);
}

// The column width of the list: 372 mm shared by the columns, at most `cap`; 0 below one column.
int ColumnWidthMm(int columnCount, int cap) {
  return columnCount < 1 ? 0 : std::min(cap, 372 / columnCount);
}

// The span's number of section positions as the list and band use it: never above the three
// a span's slots hold, never negative.
int PositionCount(const CSpanWork* work) { return work ? std::clamp((*work)[8], 0, 3) : 0; }

char MaterialLetter(int kind) { return kind == 0 ? 'D' : kind == 1 ? 'S' : 'U'; }

// The page's spans: first span and count, both 0 for a page outside the sheet.
struct CPageSpans {
  int first = 0, count = 0;
};
CPageSpans PageSpans(const CBarSheetsDoc& doc, int page) {
  if (page < 0 || page >= kMaxSheetPages) return {};
  CPageSpans s{doc.m_PageFirstSpan[static_cast<std::size_t>(page)],
               std::clamp(doc.m_PageSpanCount[static_cast<std::size_t>(page)], 0, kPageSlots)};
  if (s.first < 0) s.count = 0;
  return s;
}

// The texts of one list column, the same on screen and in DXF.
struct CColumnTexts {
  std::string layers[6];  // top 1..3, bottom 1..3
  std::string web;
  bool stirrup = false, tie = false, widthTie = false;
  std::string stirrupText, stirrupCount, tieText, tieCount, widthTieText, widthTieCount;
  int stirrupShape = -1;
  std::string name;
};

CColumnTexts ColumnTextsOf(const CSpanSection& section, const CSpanWork& work, int position) {
  CColumnTexts t;
  const std::int32_t* zb = work.Zone(position);
  const int partIndex = std::clamp(zb[kZPart], 0, 2);
  const CSpanSectionPart& part = section.Parts[partIndex];
  auto bars = [](int d, int n) {
    return d != 0 && n != 0 ? rbtext::Format("D%2d-%3d", d, n) : std::string();
  };
  for (int l = 0; l < 3; ++l) {
    t.layers[l] = bars(part.TopSize[l], part.TopCount[l]);
    t.layers[3 + l] = bars(part.BottomSize[l], part.BottomCount[l]);
  }
  t.web = bars(part.BellySize, part.BellyCount);
  const long b1 = zb[kZWidth1], b2 = zb[kZWidth2], h1 = zb[kZHeight1], h2 = zb[kZHeight2];

  const bool kindOk = part.StirrupSpecial >= 0 && part.StirrupSpecial <= 2;
  if (part.StirrupSize != 0 && part.StirrupPitch != 0 && kindOk && zb[kZStirrups] > 0) {
    t.stirrup = true;
    t.stirrupShape = section.StirrupShape;
    t.stirrupText = rbtext::Format("  %c%2d-@%4d", MaterialLetter(part.StirrupSpecial),
                                   part.StirrupSize, part.StirrupPitch);
    const long count = zb[kZStirrups];
    const bool spiral = section.StirrupShape == kSpiralSlot;
    const char* unit = spiral ? "巻" : "本";
    // A spiral keeps the start of the zone; ordinary stirrups after the span's first position
    // show its end.
    const long b = spiral || position == 0 ? b1 : b2;
    const long h = spiral || position == 0 ? h1 : h2;
    if (b1 == b2 && h1 == h2)
      t.stirrupCount = rbtext::Format("  %ld×%ld %ld %s", b1, h1, count, unit);
    else if (b1 == b2)
      t.stirrupCount = rbtext::Format("  %ld×(%ld) %ld %s", b1, h, count, unit);
    else if (h1 == h2)
      t.stirrupCount = rbtext::Format("  (%ld)×%ld %ld %s", b, h1, count, unit);
    else
      t.stirrupCount = rbtext::Format("  (%ld)×(%ld) %ld %s", b, h, count, unit);
  }

  const bool tieKindOk = part.TieSpecial >= 0 && part.TieSpecial <= 2;
  if (part.TieSize != 0 && part.TiePitch != 0 && part.TieCount != 0 && tieKindOk &&
      zb[kZInnerTies] > 0) {
    t.tie = true;
    t.tieText = rbtext::Format("  %c%2d-%2d @%4d", MaterialLetter(part.TieSpecial), part.TieSize,
                               part.TieCount, part.TiePitch);
    const long count = zb[kZInnerTies];
    t.tieCount = h1 == h2 ? rbtext::Format("  %ld %ld 本", h1, count)
                          : rbtext::Format("  (%ld-%ld) %ld 本", h1, h2, count);
  }

  if (part.BellyCount != 0 && section.WidthTieSize != 0 && section.WidthTiePitch != 0 &&
      zb[kZWidthTies] > 0) {
    t.widthTie = true;
    t.widthTieText = rbtext::Format("  D%2d-%2d @%4d", section.WidthTieSize, part.BellyCount / 2,
                                    section.WidthTiePitch);
    const long count = zb[kZWidthTies];
    t.widthTieCount = b1 == b2 ? rbtext::Format("  %ld %ld 本", b1, count)
                               : rbtext::Format("  (%ld-%ld) %ld 本", b1, b2, count);
  }
  t.name = work.ZoneText(position);
  return t;
}

const CShapeRecord* CatalogueShape(const CBarSheetsDoc& doc, int mainCode) {
  int index = -1;
  const CShapeCatalogue& catalogue = doc.m_App.m_Catalogue;
  if (!CSheetView::FindShapeIndex(&catalogue, mainCode, index)) return nullptr;
  if (index < 0 || index >= static_cast<int>(catalogue.m_Shapes.size())) return nullptr;
  return &catalogue.m_Shapes[static_cast<std::size_t>(index)];
}

const CShapeRecord* SheetShape(const CBarSheetsDoc& doc, int slot) {
  if (slot < 0 || slot >= kSheetShapeCount) return nullptr;
  return &doc.m_App.m_SheetShapes[static_cast<std::size_t>(slot)];
}

// The section figure's layout in one set of units: the outline, the mark size and the x and y
// of every mark, tie line and width-tie line. `mmX` and `mmY` convert mm into the units along
// x and y.
struct CFigureLayout {
  int left = 0, bottom = 0, B = 0, H = 0, K = 0;
  struct CMark {
    int x, y, code;
  };
  std::vector<CMark> marks;
  struct CSeg {
    int x1, y1, x2, y2;
  };
  std::vector<CSeg> ties;
  std::vector<CSeg> widthTies;
};

CFigureLayout LayoutFigure(int boxLeft, int boxTop, int boxRight, int boxBottom,
                           const CSpanSectionPart& part, double mmX, double mmY) {
  CFigureLayout f;
  const int bw = boxRight - boxLeft, bh = boxTop - boxBottom;
  const int mx = Trunc(2 * mmX), my = Trunc(2 * mmY);
  int H = bh - my, B = bw - mx;
  if (2 * bw - 2 * mx < H) H = 2 * bw - 2 * mx;
  if (2 * H < 3 * B) B = 2 * H / 3;
  f.B = B;
  f.H = H;
  f.left = boxLeft + (bw - B) / 2;
  f.bottom = boxBottom + (bh - H) / 2;
  const int top = f.bottom + H, right = f.left + B;
  int K = B / 10 - Trunc(0.5 * mmX);
  K = std::min(K, Trunc(2 * mmX));
  K = std::max(K, Trunc(1 * mmX));
  f.K = K;
  const int k = K / 2;
  const int gapX = Trunc(0.2 * mmX);
  const int Q = gapX + K > 0 ? std::max(0, B / (gapX + K)) : 0;
  const int edgeX = Trunc(0.3 * mmX), edgeY = Trunc(0.3 * mmY);
  const int layerStep = K + Trunc(0.5 * mmY);
  const int inner = B - Trunc(0.6 * mmX) - K;

  const int topY = top - edgeY - k;
  const int bottomY = f.bottom + edgeY + k;
  const int layerY[6] = {topY, topY - layerStep, topY - 2 * layerStep,
                         bottomY, bottomY + layerStep, bottomY + 2 * layerStep};
  const int sizes[6] = {part.TopSize[0], part.TopSize[1], part.TopSize[2],
                        part.BottomSize[0], part.BottomSize[1], part.BottomSize[2]};
  const int counts[6] = {part.TopCount[0], part.TopCount[1], part.TopCount[2],
                         part.BottomCount[0], part.BottomCount[1], part.BottomCount[2]};
  const int x0 = f.left + edgeX + k;
  int N = 0;
  for (int l = 0; l < 6; ++l) {
    const int n = std::min(counts[l], Q);
    if (n <= 0) continue;
    N = std::max(N, n);
    const double step = n > 1 ? static_cast<double>(inner) / (n - 1) : 0.0;
    for (int t = 0; t < n; ++t) f.marks.push_back({Trunc(x0 + t * step), layerY[l], sizes[l]});
  }

  const int T = part.TieCount;
  if (N >= 3 && T >= 1) {
    const int L = std::min(T, N - 2);
    const int middle = (N + 1) / 2 - 1;
    for (int t = 0; t < L; ++t) {
      const int sign = (N + 1 + t) % 2 == 0 ? 1 : -1;
      const int b = middle + sign * ((t + 1) / 2);
      const int x = x0 + Trunc(b * static_cast<double>(inner) / (N - 1)) + k;
      f.ties.push_back({x, topY, x, bottomY});
    }
  }

  const int C = part.BellyCount;
  if (C > 0 && layerStep > 0) {
    const int F = H - 6 * layerStep;
    const int rows = std::min((C + 1) / 2, F > 0 ? F / layerStep : 0);
    const double step = static_cast<double>(F) / (rows + 1);
    const int xl = f.left + k + Trunc(0.5 * mmX), xr = right - k - Trunc(0.5 * mmX);
    for (int j = 1; j <= rows; ++j) {
      const int y = Trunc(top - 3 * layerStep - j * step);
      f.marks.push_back({xl, y, part.BellySize});
      f.marks.push_back({xr, y, part.BellySize});
      f.widthTies.push_back({xl, y + k, xr, y + k});
    }
  }
  return f;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Section list.

void CSheetView::DrawSectionFigure(ISheetPainter* p, int left, int top, int right, int bottom,
                                   CSpanSectionPart part, double z) {
  if (!p) return;
  const double u = m_UnitsPerMm;
  const CFigureLayout f = LayoutFigure(left, top, right, bottom, part, u * z, u * z);
  const CSheetPen old = p->SelectPen(Pen(Trunc(0.3 * u * z)));
  const CSheetBrush oldBrush = p->SelectBrush(CSheetBrush{EBrushKind::Hollow, kBlack});
  p->Rectangle(f.left, f.bottom + f.H, f.left + f.B, f.bottom);
  p->SelectBrush(oldBrush);
  p->SelectPen(Pen(Trunc(0.1 * u * z)));
  for (const auto& m : f.marks) DrawJointMark(p, m.x, m.y, f.K, m.code);
  for (const auto& t : f.ties) Line(p, t.x1, t.y1, t.x2, t.y2);
  for (const auto& t : f.widthTies) CDraw::DrawDashedLine(p, t.x1, t.y1, t.x2, t.y2, Trunc(u * z));
  p->SelectPen(old);
}

void CSheetView::DxfSectionFigure(int left, int top, int right, int bottom, CSpanSectionPart part,
                                  double z, CDxfWriter& w) {
  const CFigureLayout f = LayoutFigure(left, top, right, bottom, part, kDxfPerMmX * z,
                                       kDxfPerMmY * z);
  w.Rectangle(f.left, f.bottom + f.H, f.left + f.B, f.bottom);
  for (const auto& m : f.marks) DxfJointMark(m.x, m.y, f.K, m.code, w);
  for (const auto& t : f.ties) DxfLine(w, t.x1, t.y1, t.x2, t.y2);
  for (const auto& t : f.widthTies) {
    w.SetLineType("DASHED1");
    DxfLine(w, t.x1, t.y1, t.x2, t.y2);
    w.SetLineType("CONTINUOUS");
  }
}

namespace {

// One text of a list column as printed: x `xMm` mm from the column's left edge, its reference
// point at y mm, aligned and in the font (mm) the print sets it in. The screen and the DXF place
// the column's texts through this one table.
struct CListText {
  double xMm, y;
  ETextAlign align;
  double fontMm;
  std::string text;
};

// The sketch of a stirrup, tie or width-tie row: the shape and the top of its 4 mm box (mm), its
// left edge `shiftMm` left of the column's first quarter.
struct CListSketch {
  const CShapeRecord* shape;
  double top;
  double shiftMm;
};

struct CListColumn {
  std::vector<CListText> texts;
  std::vector<CListSketch> sketches;
};

constexpr double kListFontMm = 2.5;
constexpr double kListMarkFontMm = 5;
// The sketch's box, and how far a sketch stands from its row's texts (their glyphs, as printed)
// and the texts and sketches from the column's lines.
constexpr double kSketchMm = 4;
constexpr double kSketchGapMm = 0.5;
constexpr double kColumnClearMm = 0.5;

// Where the glyphs of a text centred on 0 in a font of `fontMm` lie, its blanks left out.
std::pair<double, double> CentredGlyphs(const std::string& text, double fontMm) {
  const double half = fontMm / 2;
  const double bytes = static_cast<double>(rbtext::Cp932ByteLength(text));
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {0, 0};
  const double after = static_cast<double>(text.size() - 1 - text.find_last_not_of(' '));
  const double left = -bytes * half / 2;
  return {left + static_cast<double>(first) * half, left + (bytes - after) * half};
}

// A row of bar texts with its sketch (none where the shape is missing): the sketch stands from
// 4.5 mm left of the column's first quarter (1.25 mm inside a 23 mm column, 5.5 mm inside a
// 40 mm one), the texts centred in the column, their leading blanks leaving the sketch its room.
// Where a text's glyphs would come nearer the sketch than kSketchGapMm, the sketch moves left,
// no nearer than kColumnClearMm to the column's line; a text still too near, or running past
// the column, stands without its blanks centred in the room right of the sketch, in a smaller
// font where its width needs it (`FitSheetText`).
void AddSketchRow(CListColumn& column, int widthMm, const CShapeRecord* shape, double top,
                  std::initializer_list<std::pair<double, std::string>> texts) {
  const double centre = 0.5 * widthMm, quarter = 0.25 * widthMm;
  double glyphsLeft = 1e300;
  for (const auto& [y, text] : texts)
    if (!text.empty())
      glyphsLeft = std::min(glyphsLeft, centre + CentredGlyphs(text, kListFontMm).first);
  double shift = 4.5;
  if (shape && glyphsLeft < quarter - shift + kSketchMm + kSketchGapMm) {
    const double right = std::max(glyphsLeft - kSketchGapMm, kColumnClearMm + kSketchMm);
    shift = quarter - (right - kSketchMm);
  }
  if (shape) column.sketches.push_back({shape, top, shift});
  const double roomLeft =
      shape ? quarter - shift + kSketchMm + kSketchGapMm : kColumnClearMm;
  const double roomRight = widthMm - kColumnClearMm;
  for (const auto& [y, text] : texts) {
    if (text.empty()) continue;
    const auto [left, right] = CentredGlyphs(text, kListFontMm);
    // A hundredth of a millimetre is no crowding.
    if (centre + left >= roomLeft - 0.01 && centre + right <= roomRight + 0.01) {
      column.texts.push_back({centre, y, ETextAlign::CentreTop, kListFontMm, text});
      continue;
    }
    const std::size_t first = text.find_first_not_of(' ');
    const std::string glyphs =
        first == std::string::npos ? std::string()
                                   : text.substr(first, text.find_last_not_of(' ') + 1 - first);
    const CFittedText fit = FitSheetText(glyphs, kListFontMm, roomRight - roomLeft);
    column.texts.push_back(
        {(roomLeft + roomRight) / 2, y, ETextAlign::CentreTop, fit.fontMm, fit.text});
  }
}

// The texts and sketches of a list column `widthMm` wide.
CListColumn ListColumnLayout(const CBarSheetsDoc& doc, const CColumnTexts& t, int widthMm) {
  CListColumn column;
  auto add = [&](double share, double y, const std::string& s, double fontMm = kListFontMm,
                 ETextAlign align = ETextAlign::CentreTop) {
    if (!s.empty()) column.texts.push_back({share * widthMm, y, align, fontMm, s});
  };
  static constexpr double kLayerY[6] = {86.5, 84, 81.5, 61, 63.5, 66};
  for (int l = 0; l < 6; ++l) add(0.75, kLayerY[l], t.layers[l]);
  add(0.75, 73.7, t.web);
  if (t.stirrup)
    AddSketchRow(column, widthMm, SheetShape(doc, t.stirrupShape), 57,
                 {{57.5, t.stirrupText}, {55.5, t.stirrupCount}});
  if (t.tie)
    AddSketchRow(column, widthMm, CatalogueShape(doc, kShapeTie), 51,
                 {{51.5, t.tieText}, {49.5, t.tieCount}});
  if (t.widthTie)
    AddSketchRow(column, widthMm, CatalogueShape(doc, kShapeWidthTie), 45,
                 {{45.5, t.widthTieText}, {43.5, t.widthTieCount}});
  // The position's name in its cell, 0.5 mm clear of the column's lines.
  const CFittedText name = FitSheetText(t.name, 3, widthMm - 2 * kColumnClearMm);
  add(0.5, 87, name.text, name.fontMm, ETextAlign::CentreBottom);
  return column;
}

// The list's row labels in the header column, centred on 22.5 mm: the foot of the box at y
// mm, or, for a label set in the middle of its row, half the font's size below y.
struct CListLabel {
  double y;
  const char* text;
  bool middle;
};
constexpr CListLabel kListLabels[] = {
    {92.5, "符　号", true},      {87, "部　位", false},     {55, "スタラップ", true},
    {49, "拘束筋", true},        {43, "巾止め", true},      {84, "上　筋", false},
    {81.5, "上中吊り筋", false}, {79, "上補助筋", false},   {72.5, "腹　筋", true},
    {63.5, "下補助筋", false},   {61, "下中吊り筋", false}, {58.5, "下　筋", false}};
// The span's girder mark as the list prints it: in its 5 mm font, fitted to the span's columns
// 0.5 mm clear of their edges.
CFittedText ListMark(const CBarSheetsDoc& doc, int span, double widthMm) {
  const CGirderCalcInput* input = doc.m_CalcInputRef;
  if (!input || span < 0 || span >= CGirderCalcInput::kSpanSlots) return {};
  return FitSheetText(input->Spans[static_cast<std::size_t>(span)].GirderMark, kListMarkFontMm,
                      widthMm - 1);
}

}  // namespace

void CSheetView::DrawSectionTexts(ISheetPainter* p, const CBarSheetsDoc& doc, int x0, int width,
                                  CGirderCalcEngine& engine, int span, int position, double z) {
  if (!p || !engine.IsSectionLoaded(span)) return;
  const CSpanWork* work = engine.GetSpanWork(span);
  const CSpanSection* sectionPtr = engine.GetSpanSection(span);
  if (!work || !sectionPtr || position < 0 || position > 2) return;
  const CSpanSection section = *sectionPtr;
  const CColumnTexts t = ColumnTextsOf(section, *work, position);
  const double u = m_UnitsPerMm;
  const CLogFont oldFont = p->SelectFont(SheetFont(Trunc(kListFontMm * u * z)));
  const ETextAlign oldAlign = p->SetTextAlign(ETextAlign::CentreTop);
  const CListColumn column = ListColumnLayout(doc, t, width);
  for (const CListText& l : column.texts) {
    p->SelectFont(SheetFont(Trunc(l.fontMm * u * z)));
    p->SetTextAlign(l.align);
    p->TextOut(x0 + Trunc(l.xMm * u * z), Y(l.y, z), l.text);
  }
  const int xq = x0 + Trunc(0.25 * width * u * z);
  for (const CListSketch& k : column.sketches)
    DrawBarShape(p, k.shape, xq - Trunc(k.shiftMm * u * z), Y(k.top, z),
                 xq - Trunc((k.shiftMm - kSketchMm) * u * z), Y(k.top + kSketchMm, z));
  p->SetTextAlign(oldAlign);
  p->SelectFont(oldFont);
}

void CSheetView::DxfSectionTexts(const CBarSheetsDoc& doc, int x0, int width,
                                 CGirderCalcEngine& engine, int span, int position, double z,
                                 CDxfWriter& w) {
  if (!engine.IsSectionLoaded(span)) return;
  const CSpanWork* work = engine.GetSpanWork(span);
  const CSpanSection* sectionPtr = engine.GetSpanSection(span);
  if (!work || !sectionPtr || position < 0 || position > 2) return;
  const CSpanSection section = *sectionPtr;
  const CColumnTexts t = ColumnTextsOf(section, *work, position);
  const CListColumn column = ListColumnLayout(doc, t, width);
  for (const CListText& l : column.texts)
    DxfSheetText(w, x0 + Trunc(l.xMm * kDxfPerMmX * z), DxfMmY(l.y, z), l.text, l.align,
                 l.fontMm * z);
  const int xq = x0 + Trunc(width * kDxfPerMmX * z / 4);
  for (const CListSketch& k : column.sketches)
    DxfShapeSketch(k.shape, nullptr, true, w, 1, xq - Trunc(k.shiftMm * kDxfPerMmX * z),
                   DxfMmY(k.top, z), xq - Trunc((k.shiftMm - kSketchMm) * kDxfPerMmX * z),
                   DxfMmY(k.top + kSketchMm, z));
}

namespace {

// The section list's column lines of a page's spans, each as the number of column widths it
// stands right of the list's first column line (kListFirstLineMm), in `slots`: per span four,
// its left line, the lines between its positions and (slot 3) its right line; a span takes a
// column for each position of its section, one when its section is not loaded. The next span's
// left line is this one's right line.
struct CListLines {
  int slots[16] = {};
};

CListLines ListLines(const CBarSheetsDoc& doc, int page) {
  CListLines lines;
  const CPageSpans spans = PageSpans(doc, page);
  CGirderCalcEngine& engine = *doc.m_EngineRef;
  int i = 1;
  for (int j = 0; j < spans.count; ++j) {
    const int k = spans.first + j;
    const bool loaded = engine.IsSectionLoaded(k) && engine.GetSpanSection(k);
    const int n = loaded ? PositionCount(engine.GetSpanWork(k)) : 0;
    for (int s = 0; s + 1 < n; ++s) lines.slots[4 * j + s + 1] = i++;
    lines.slots[4 * j + 3] = i;
    if (j + 1 < kPageSlots) lines.slots[4 * (j + 1)] = i;
    ++i;
  }
  return lines;
}

}  // namespace

void CSheetView::DrawSectionList(ISheetPainter* p, const CBarSheetsDoc& doc, double z,
                                 int columnCount, int positions[16], int page) {
  if (!p || !positions) return;
  const double u = m_UnitsPerMm;
  const ETextAlign oldAlign = p->SetTextAlign(ETextAlign::CentreBottom);
  const CSheetBrush oldBrush = p->SelectBrush(CSheetBrush{EBrushKind::Solid, kBlack});
  const CSheetPen thin = Pen(Trunc(0.2 * u * z)), thick = Pen(Trunc(0.5 * u * z));
  const CLogFont small = SheetFont(Trunc(2.5 * u * z)), large = SheetFont(Trunc(5 * u * z));
  const CSheetPen oldPen = p->SelectPen(thin);
  const CLogFont oldFont = p->SelectFont(small);
  auto hline = [&](double y, int x1, int x2) { Line(p, x1, Y(y, z), x2, Y(y, z)); };
  auto vline = [&](int x, double y1, double y2) { Line(p, x, Y(y1, z), x, Y(y2, z)); };

  for (double y : {90.0, 87.0, 58.0, 52.0, 46.0}) hline(y, X(16, z), X(32, z));
  p->SelectPen(thick);
  hline(40, X(16, z), X(32, z));
  hline(95, X(16, z), X(32, z));
  vline(X(16, z), 40, 95);
  vline(X(kListFirstLineMm, z), 40, 95);
  positions[0] = X(kListFirstLineMm, z);

  const int half = small.lfHeight / 2;
  for (const CListLabel& l : kListLabels)
    p->TextOut(X(22.5, z), Y(l.y, z) - (l.middle ? half : 0), l.text);

  const int w = ColumnWidthMm(columnCount, 40);
  const int columnUnits = Trunc(w * u * z);
  const CListLines lines = ListLines(doc, page);
  auto columnX = [&](int slot) {
    return X(kListFirstLineMm, z) + Trunc(static_cast<double>(w) * lines.slots[slot] * u * z);
  };
  const CPageSpans spans = PageSpans(doc, page);
  CGirderCalcEngine& engine = *doc.m_EngineRef;
  int lastRight = positions[0];
  for (int j = 0; j < spans.count; ++j) {
    const int k = spans.first + j;
    const CSpanWork* work = engine.GetSpanWork(k);
    const bool loaded = engine.IsSectionLoaded(k);
    const CSpanSection* section = loaded ? engine.GetSpanSection(k) : nullptr;
    const int n = section ? PositionCount(work) : 0;
    for (int s = 0; s < n; ++s) {
      const int xs = positions[4 * j + s];
      if (s < n - 1) {
        p->SelectPen(thin);
        const int x = columnX(4 * j + s + 1);
        vline(x, 40, 90);
        positions[4 * j + s + 1] = x;
      }
      const int partIndex = std::clamp(work->Zone(s)[kZPart], 0, 2);
      DrawSectionFigure(p, xs, Y(87, z), xs + columnUnits / 2, Y(58, z),
                        section->Parts[partIndex], z);
      DrawSectionTexts(p, doc, xs, w, engine, k, s, z);
    }
    p->SelectPen(thick);
    const int right = columnX(4 * j + 3);
    vline(right, 40, 95);
    positions[4 * j + 3] = right;
    if (j + 1 < kPageSlots) positions[4 * (j + 1)] = right;
    lastRight = right;
    const CFittedText mark = ListMark(doc, k, std::max(n, 1) * w);
    if (!mark.text.empty()) {
      CLogFont font = large;
      font.lfHeight = Trunc(mark.fontMm * u * z);
      p->SelectFont(font);
      p->SetTextAlign(ETextAlign::CentreBottom);
      p->TextOut((positions[4 * j] + right) / 2, Y(90, z), mark.text);
      p->SelectFont(small);
    }
  }

  p->SelectPen(thick);
  hline(40, X(kListFirstLineMm, z), lastRight);
  hline(95, X(kListFirstLineMm, z), lastRight);
  p->SelectPen(thin);
  for (double y : {46.0, 52.0, 58.0, 87.0, 90.0}) hline(y, X(kListFirstLineMm, z), lastRight);

  p->SelectPen(oldPen);
  p->SelectFont(oldFont);
  p->SelectBrush(oldBrush);
  p->SetTextAlign(oldAlign);
}

void CSheetView::DxfSectionList(double z, int columnCount, int positions[16],
                                const CBarSheetsDoc& doc, int page, CDxfWriter& w) {
  if (!positions) return;
  // The printed list (`DrawSectionList` on the sheet's own paper) in the sheet's mm mapping:
  // its columns as wide as printed, its texts where the print has their glyphs.
  const std::string oldLayer = w.SetLayer("LIST");
  const std::int32_t oldColor = w.SetColor(3);
  const std::int32_t oldHeight = w.SetTextHeight(DxfSheetTextHeight(kListFontMm));
  auto X = [&](double mm) { return DxfMmX(mm, z); };
  auto Y = [&](double mm) { return DxfMmY(mm, z); };
  auto hline = [&](double y, int x1, int x2) { DxfLine(w, x1, Y(y), x2, Y(y)); };
  auto vline = [&](int x, double y1, double y2) { DxfLine(w, x, Y(y1), x, Y(y2)); };

  for (double y : {90.0, 87.0, 58.0, 52.0, 46.0}) hline(y, X(16), X(32));
  hline(40, X(16), X(32));
  hline(95, X(16), X(32));
  vline(X(16), 40, 95);
  vline(X(kListFirstLineMm), 40, 95);
  positions[0] = X(kListFirstLineMm);

  // The print sets a middle label's foot half its font's size, in whole print units, below y.
  const double half = Trunc(kListFontMm * 10) / 2 / 10.0;
  for (const CListLabel& l : kListLabels)
    DxfSheetText(w, X(22.5), Y(l.y - (l.middle ? half : 0)), l.text, ETextAlign::CentreBottom,
                 kListFontMm * z);

  const int width = ColumnWidthMm(columnCount, 40);
  const int columnUnits = Trunc(width * kDxfPerMmX * z);
  const CListLines lines = ListLines(doc, page);
  auto columnX = [&](int slot) {
    return X(kListFirstLineMm) +
           Trunc(static_cast<double>(width) * lines.slots[slot] * kDxfPerMmX * z);
  };
  const CPageSpans spans = PageSpans(doc, page);
  CGirderCalcEngine& engine = *doc.m_EngineRef;
  int lastRight = positions[0];
  for (int j = 0; j < spans.count; ++j) {
    const int k = spans.first + j;
    const CSpanWork* work = engine.GetSpanWork(k);
    const CSpanSection* section = engine.IsSectionLoaded(k) ? engine.GetSpanSection(k) : nullptr;
    const int n = section ? PositionCount(work) : 0;
    for (int s = 0; s < n; ++s) {
      const int xs = positions[4 * j + s];
      if (s < n - 1) {
        const int x = columnX(4 * j + s + 1);
        vline(x, 40, 90);
        positions[4 * j + s + 1] = x;
      }
      const int partIndex = std::clamp(work->Zone(s)[kZPart], 0, 2);
      DxfSectionFigure(xs, Y(87), xs + columnUnits / 2, Y(58), section->Parts[partIndex], z, w);
      DxfSectionTexts(doc, xs, width, engine, k, s, z, w);
    }
    const int right = columnX(4 * j + 3);
    vline(right, 40, 95);
    positions[4 * j + 3] = right;
    if (j + 1 < kPageSlots) positions[4 * (j + 1)] = right;
    lastRight = right;
    const CFittedText mark = ListMark(doc, k, std::max(n, 1) * width);
    DxfSheetText(w, (positions[4 * j] + right) / 2, Y(90), mark.text, ETextAlign::CentreBottom,
                 mark.fontMm * z);
  }
  hline(40, X(kListFirstLineMm), lastRight);
  hline(95, X(kListFirstLineMm), lastRight);
  for (double y : {46.0, 52.0, 58.0, 87.0, 90.0}) hline(y, X(kListFirstLineMm), lastRight);

  w.SetTextHeight(oldHeight);
  w.SetColor(oldColor);
  w.SetLayer(oldLayer);
}

// ---------------------------------------------------------------------------------------------
// Span band.

namespace {

// The axis name of a column end as the marker shows it.
std::string MarkerName(const CBarSheetsDoc& doc, int columnEnd) {
  const CGirderCalcInput* input = doc.m_CalcInputRef;
  if (!input || columnEnd < 0 || columnEnd >= CGirderCalcInput::kColumnSlots) return {};
  const CGirderColumnLine& line = input->ColumnLines[static_cast<std::size_t>(columnEnd)];
  const std::string& name = line.GridName.empty() ? line.GridRef : line.GridName;
  std::string out;
  for (std::size_t i = 0; i < name.size();) {
    if (name[i] == ' ') {
      ++i;
    } else if (name.compare(i, 3, "　") == 0) {
      i += 3;
    } else {
      out += name[i++];
    }
  }
  return rbtext::TruncateToCp932Bytes(out, 7);
}

// What the band reads of one page: the spans' work records and the column ends' faces, in
// model mm relative to the page's first axis.
struct CBandSpan {
  int k = -1;
  const CSpanWork* work = nullptr;
  int n = 0;
};

struct CBandPage {
  int first = 0, count = 0;
  int S0 = 0;
  CBandSpan spans[kPageSlots];
  // Column end j of the page: axis A_j, left offset C and width W.
  int A[kPageSlots + 1] = {}, C[kPageSlots + 1] = {}, W[kPageSlots + 1] = {};
  bool valid[kPageSlots + 1] = {};

  // Girder positions (model mm from the page's first axis): the line between span j's parts s
  // and s + 1, column end j's left and right faces.
  int PartLine(int j, int s) const { return (*spans[j].work)[0] + (*spans[j].work)[10 + s] - S0; }
  int LeftFace(int j) const { return A[j] - C[j]; }
  int RightFace(int j) const { return A[j] - C[j] + W[j]; }

  // The columns of the section list: one per span and one per part position.
  int ListColumns() const {
    int columns = 0;
    for (int j = 0; j < count; ++j) columns += 1 + spans[j].n;
    return columns;
  }

  // The band's lower dimensions in model mm, in drawing order: per span the clear length from
  // the face to the next support (level 0, only when that support is valid), then each part of
  // the span from the face on (level 1).
  template <class Fn>
  void ForEachSpanDimension(Fn dimension) const {
    for (int j = 0; j < count; ++j) {
      const CSpanWork& work = *spans[j].work;
      const int from = RightFace(j);
      if (valid[j + 1]) dimension(from, LeftFace(j + 1), 0, work[4]);
      int prev = from;
      for (int s = 0; s < spans[j].n; ++s) {
        const int x = A[j] + work[10 + s];
        dimension(prev, x, 1, work[5 + s]);
        prev = x;
      }
    }
  }
};

CBandPage BandPage(const CBarSheetsDoc& doc, int page) {
  CBandPage b;
  const CPageSpans ps = PageSpans(doc, page);
  b.first = ps.first;
  CGirderCalcEngine& engine = *doc.m_EngineRef;
  const CGirderCalcInput* input = doc.m_CalcInputRef;
  const CSpanWork* firstWork = engine.GetSpanWork(ps.first);
  if (!firstWork || !input) return b;
  b.S0 = (*firstWork)[0];
  for (int j = 0; j < ps.count; ++j) {
    const CSpanWork* work = engine.GetSpanWork(ps.first + j);
    if (!work) break;
    // A span without its section has no positions: its band has no part boundaries.
    const int n = engine.IsSectionLoaded(ps.first + j) ? PositionCount(work) : 0;
    b.spans[j] = {ps.first + j, work, n};
    b.count = j + 1;
  }
  for (int j = 0; j <= b.count; ++j) {
    const int i = b.first + j;
    if (i < 0 || i >= CGirderCalcInput::kColumnSlots) continue;
    b.valid[j] = true;
    if (j < b.count)
      b.A[j] = (*b.spans[j].work)[0] - b.S0;
    else if (b.count > 0)
      b.A[j] = (*b.spans[j - 1].work)[0] + (*b.spans[j - 1].work)[1] - b.S0;
    const CGirderColumnEnd& end = input->ColumnEnds[static_cast<std::size_t>(i)];
    b.C[j] = end.LeftPart;
    b.W[j] = end.Size;
  }
  return b;
}

std::string DepthText(const CGirderCalcSpan& s) {
  if (s.Level == 0) return rbtext::Format("   高さ  %4d (±   0 )    ", s.Depth);
  if (s.Level > 0) return rbtext::Format("   高さ  %4d ( +%4d )    ", s.Depth, s.Level);
  return rbtext::Format("   高さ  %4d ( -%4d )    ", s.Depth, -s.Level);
}

std::string WidthText(const CGirderCalcSpan& s) {
  return rbtext::Format("   幅    %4d ( %4d/%4d )", s.Width, s.SideOffset,
                        s.Width - s.SideOffset);
}

// The box of a dimension figure printed in the sheet font of `fontMm`, in drawing units.
CDimensionTextBox DxfDimensionBox(const std::string& text, double fontMm) {
  return {fontMm * kDxfPerMmY, SheetTextWidth(text, fontMm) * kDxfPerMmX,
          kSheetFontDescent * fontMm * kDxfPerMmY};
}

// The span's girder mark as the band prints it: centred between the span's axes in the 5 mm
// font, fitted between their 10 mm markers (0.5 mm clear of each) at the sheet's scale 1:N.
CFittedText BandMark(const CGirderCalcSpan& span, int spanLength, int N) {
  return FitSheetText(span.GirderMark, 5, static_cast<double>(spanLength) / N - 11);
}

CDimensionSpec BandDimension(int markSize) {
  CDimensionSpec d;
  CDraw::InitDimension(d);
  d.extension1 = d.extension2 = 0;
  d.endMark1 = d.endMark2 = 0;
  d.markSize1 = d.markSize2 = markSize;
  d.offset = 0;
  d.extraAngle = 0;
  return d;
}

// The band's rows (sheet mm): its dimension lines, from the span's axis-to-axis length down to
// its parts, and the tops of its thin lines: the axes' chain lines, the faces' and the parts'
// dashed lines.
constexpr double kSpanRowMm = 240, kFaceRowMm = 235, kClearRowMm = 230, kPartRowMm = 225;
constexpr double kAxisTopMm = 250, kFaceTopMm = 237, kPartTopMm = 227;
static_assert(kPartRowMm - kBandDotMm - kTextGap * 3 - 0.1 >= kBandRowsFootMm &&
              kSpanRowMm + kBandFigureLiftMm + 3 * (kSheetFontAscent + kSheetFontDescent) <=
                  kBandRowsTopMm);
// The band's figures, depth and width texts are set in the 3 mm font, a quarter of its size
// (kTextGap) clear of one another, of the lines they are not drawn over and of the dots.
constexpr double kBandFontMm = 3;
constexpr double kBandGapMm = kTextGap * kBandFontMm;
// How far a figure set beyond its dimension's end stands from it (`PlaceDimensionText`).
constexpr double kBeyondMm = 0.8 * kBandFontMm;
// The dimensions' dots: their ink reaches kDotMm from a dimension's end every way: the DXF's
// circle, the print's smaller disc with its pen's half width round it.
constexpr double kDotMm = kBandDotMm, kBandPenMm = 0.2;
// A figure's digits in the printed font: their ink from a twentieth of its size in from its
// cell's ends, from kSheetFontFigureFoot of its size below the baseline up to
// kSheetFontFigureTop above it, the baseline kSheetFontDescent above the foot of its box.
// Lifted (kBandFigureLiftMm), their tops keep as clear of the dots of the row above.
constexpr double kFigureInkSide = 1.0 / 20;
// The figure sizes, largest first: the band's font, then smaller where a short span's figures
// find no room in it, down to kSheetFontLeast of it (1.8 mm, the least the sheet prints a text
// in).
constexpr double kLeastFigureMm = kSheetFontLeast * kBandFontMm;
constexpr double kFigureFontsMm[] = {kBandFontMm, 0.8 * kBandFontMm, kLeastFigureMm};
// A figure that finds no place on its row even in the least font (the middle one of a short
// span's parts, whose neighbours' leaders would run under it) stands off above the row: its
// digits' tops kBandGapMm under the dots of the row above, a tenth of a millimetre more for an
// output's rounding. It stands a band gap higher than a figure lifted off its dots, so a
// neighbour's leader on the row runs over 2 mm under its digits and reads as no dimension line
// of it; its own leader rises from its dimension's middle.
constexpr double kRowPitchMm = kSpanRowMm - kFaceRowMm;
static_assert(kFaceRowMm - kClearRowMm == kRowPitchMm && kClearRowMm - kPartRowMm == kRowPitchMm);
constexpr double StandOffLiftMm(double fontMm) {
  return kRowPitchMm - kDotMm - kBandGapMm - 0.1 -
         (kSheetFontDescent + kSheetFontFigureTop) * fontMm;
}
static_assert(StandOffLiftMm(kLeastFigureMm) - BandFigureLiftMm(kLeastFigureMm) >= kBandGapMm);
// A figure of the lowest row that finds no place on it or above it hangs below it
// (`EFreedom::Below`): its digits' tops kBandGapMm and a tenth of a millimetre under the ink of
// its row's dots, at the foot of the band's rows (kBandRowsFootMm), over the view's top lane
// where the view leaves room.
constexpr double HangLiftMm(double fontMm) {
  return -(kDotMm + kBandGapMm + 0.1) - (kSheetFontDescent + kSheetFontFigureTop) * fontMm;
}
static_assert(kPartRowMm + HangLiftMm(kLeastFigureMm) +
                      (kSheetFontDescent + kSheetFontFigureTop) * kLeastFigureMm <
                  kBandRowsFootMm + 1e-9);
static_assert(BandFigureLiftMm(kBandFontMm) == kBandFigureLiftMm);
static_assert(kBandFigureLiftMm + (kSheetFontDescent + kSheetFontFigureTop) * kBandFontMm +
                      kBandGapMm + kDotMm <=
                  kSpanRowMm - kFaceRowMm,
              "a lifted figure keeps clear of the dots of the row above it");
// A span's depth and width texts, set beside it where they do not fit between its axes, stand
// their glyphs kAxisClearMm from an axis (under the markers' circles, 10 mm across on the axes)
// and take a leader from their span's middle along kSpanLeaderMm, between the two texts' ink.
constexpr double kAxisClearMm = 2.3;
constexpr double kSpanLeaderMm = 247.25;
// The tops of a span's depth and width texts in the band, and above the markers' circles (their
// tops at 260 mm) for the texts of a span that find no room in the band.
constexpr double kDepthTopMm = 250.5, kWidthTopMm = 247;
constexpr double kAboveDepthTopMm = 268, kAboveWidthTopMm = 264.5;

// One dimension of the band in the order the band draws them, its ends in sheet mm from the
// sheet's left edge: from (point 1) to (point 2), on the row at `row` mm; `side` the end its
// figure goes beyond where it does not fit between them (1 point 1, 2 point 2, 0 none: set
// over its middle).
struct CBandDim {
  double from = 0, to = 0, row = 0;
  int value = 0, side = 0;
};

// Where a dimension's figure stands: `mode` as `PlaceDimensionText` has it (0 at the middle, 1
// beyond point 1, 2 beyond point 2, each with its leader, in the band's font), or 3 set by the
// band: its box's left edge at `left` (sheet mm), its foot `lift` mm over its row, in the font
// of `fontMm`, with a leader along the dimension line from `leaderFrom` to `leaderTo` where
// those differ. `breaks`: a figure wider than its dimension over its middle, behind which the
// band's thin lines are broken; its box runs from `left` to `right`. `standsOff`: a crowded
// figure stood off above its row (`StandOffLiftMm`), over a point `riserX` of its dimension (its
// middle, else an eighth of its length off it, `EFreedom::OffMiddle`), from which a leader rises
// from the row to its box's foot; where `riserX` lies beside the box (a
// figure stood off beside its dimension, `EFreedom::Aside`), the leader bends at the box's foot
// and runs level along it to the box's near edge.
struct CFigurePlace {
  int mode = 0;
  double left = 0, right = 0, row = 0, lift = 0;
  double fontMm = kBandFontMm;
  double leaderFrom = 0, leaderTo = 0;
  bool breaks = false;
  bool standsOff = false;
  double riserX = 0;
};

// A span's depth and width texts as the band sets them, in a font of `fontMm`, their tops at
// `depthTop` and `widthTop`: centred between its axes, or (`beside`) centred on `x` (sheet mm):
// beside them with a leader along kSpanLeaderMm from `leaderFrom` (the span's middle) to
// `leaderTo`, or above the markers without one (the two equal).
struct CSpanTexts {
  std::string depth, width;
  double fontMm = kBandFontMm;
  double depthTop = kDepthTopMm, widthTop = kWidthTopMm;
  bool beside = false;
  double x = 0, leaderFrom = 0, leaderTo = 0;
};

// The band's figures and span texts of a page, arranged on the sheet (mm) alike for every
// output (each output arranges them as it lays out the page's view); `holds` is false where
// some cannot stand clear of one another and of the band's lines and dots.
struct CBandArrangement {
  std::vector<CFigurePlace> figures;  // in the order of `BandDims`
  std::vector<CSpanTexts> spans;      // one a span of the page
  bool holds = true;
};

// The page's dimensions in the order the band draws them: each span's axis-to-axis length, the
// face dimensions of every column end, and per span its clear length and its parts
// (`ForEachSpanDimension`).
std::vector<CBandDim> BandDims(const CBandPage& b, const CPageScale& scale) {
  auto mm = [&](double A) { return scale.FirstAxisMm + A / scale.N; };
  std::vector<CBandDim> dims;
  double xa = 0;
  for (int j = 0; j < b.count; ++j) {
    const CSpanWork& work = *b.spans[j].work;
    const double xb = work[0] + work[1] - b.S0;
    dims.push_back({mm(xa), mm(xb), kSpanRowMm, work[1], 0});
    xa = xb;
  }
  for (int j = 0; j <= b.count; ++j) {
    if (!b.valid[j]) continue;
    const CBandFaceDims d =
        BandFaceDims(b.A[j] - b.C[j], b.A[j], b.A[j] - b.C[j] + b.W[j], b.C[j], b.W[j]);
    dims.push_back({mm(d.a1), mm(d.b1), kFaceRowMm, d.t1, 1});
    dims.push_back({mm(d.a2), mm(d.b2), kFaceRowMm, d.t2, 2});
  }
  b.ForEachSpanDimension([&](int from, int to, int level, int value) {
    dims.push_back({mm(from), mm(to), level == 0 ? kClearRowMm : kPartRowMm, value, 0});
  });
  return dims;
}

double FigureWidth(const CBandDim& d, double fontMm = kBandFontMm) {
  return SheetTextWidth(std::to_string(d.value), fontMm);
}
double MiddleOf(const CBandDim& d) { return (d.from + d.to) / 2; }

// Whether a figure of `width` mm fits between its dimension's ends, a quarter of a millimetre
// clear of each (the lines' pens, and an output's rounding to its units at 50 %).
bool FigureFits(const CBandDim& d, double width) {
  return width + 2 * 0.25 <= std::abs(d.to - d.from);
}

// ---------------------------------------------------------------------------------------------
// Where a figure may stand.

// The figure over its dimension's middle, on its line, in the font of `fontMm` (set by the band
// in a font smaller than the band's).
CFigurePlace MiddlePlace(const CBandDim& d, double fontMm = kBandFontMm) {
  CFigurePlace c;
  c.row = d.row;
  c.fontMm = fontMm;
  if (fontMm < kBandFontMm) c.mode = 3;
  const double w = FigureWidth(d, fontMm);
  c.left = MiddleOf(d) - w / 2, c.right = c.left + w;
  return c;
}

// How many half characters a figure may be stepped out beyond an end.
constexpr int kSteps = 10;
// The least distance between the risers of two figures stood off beside their dimensions that
// turn away from each other at them (the left one's box left of its riser, the right one's
// right of its own): half a band gap, 0.375 mm, the two lines parting at once above the row so
// that neither reads as the other's. Every other reach keeps a full band gap from the next
// (`CRowFigures::Clear`).
constexpr double kRisersApartMm = kBandGapMm / 2;

// How far from its dimension's middle, in shares of the dimension's length, the leader of a
// figure stood off or hung beside it may rise or fall (`EFreedom::OffMiddle`): an eighth, so
// that it stays three eighths of the dimension inside its ends, apart from the thin lines
// standing there, and reads as the dimension's own.
constexpr double kRiserShare = 1.0 / 8;

// A place a figure may take, and whether the row's thin lines may cross it (they are then
// broken behind it).
struct CFigureCandidate {
  CFigurePlace place;
  bool crossable = false;
};

// How freely a crowded figure may stand: over its middle only as it is or with the thin lines
// broken behind it (`Centred`); also shifted over it (`Shifted`); also, in the least font,
// stood off above its row (`StoodOff`); also stood off above its row beside its dimension's
// middle (`Aside`); also, on the lowest row, hung below it beside its dimension's middle
// (`Below`); also stood off or hung so with its leader rising or falling from a point of its
// dimension nearer the figure than its middle (`OffMiddle`). Each is tried only where the one
// before finds no place.
enum class EFreedom { Centred, Shifted, StoodOff, Aside, Below, OffMiddle };

// The places of a figure in the font of `fontMm`, on its line, in its order of preference: over
// its middle where it fits there (a figure placed with a crowded group); beyond the end it goes
// beyond (`side`), over its middle with the thin lines broken behind it, beyond the other end,
// then stepped out half a character at a time on either side. Beyond an end in the band's font
// it stands as `PlaceDimensionText` sets it; in a smaller one, and stepped out, the band sets
// it, its leader running from the end under it to its far edge. `Shifted` (and `StoodOff`):
// over its middle it may also stand shifted a quarter, then two fifths, of its width either
// way, still over its dimension's middle, to leave its neighbours' figures and leaders room.
// `StoodOff`, in the least font, below the span row: last, it may stand off above its row
// (`StandOffLiftMm`) over its dimension's middle, centred, then shifted as above, the thin lines
// broken behind it and a leader rising to it from its dimension's middle. `Aside`, last of all:
// stood off so beside its dimension's middle, its near edge a band gap past it, then stepped out
// half a character at a time, right then left, its leader rising from that middle to its foot
// and bending there to its near edge. `Below`, on the lowest row, after those: hung below its
// row (`HangLiftMm`) beside its dimension's middle in the same places, its leader falling from
// that middle to its foot and bending there to its near edge. `OffMiddle`, after those: stood
// off, then on the lowest row hung, in the same places beside a point of its dimension an eighth
// of its length from its middle towards the figure (`kRiserShare`), its leader rising or falling
// from that point: two figures turning away from each other over a short dimension and its
// neighbour part their risers by kRisersApartMm, each riser still well inside its own
// dimension.
std::vector<CFigureCandidate> FigureCandidates(const CBandDim& d, double fontMm,
                                               EFreedom freedom) {
  const double w = FigureWidth(d, fontMm), lo = std::min(d.from, d.to);
  const double hi = std::max(d.from, d.to);
  const double step = fontMm / 2, beyondMm = 0.8 * fontMm;
  const bool forward = d.to >= d.from, full = fontMm >= kBandFontMm;
  std::vector<CFigureCandidate> out;
  if (FigureFits(d, w)) out.push_back({MiddlePlace(d, fontMm), false});
  auto beyond = [&](bool left, int k) {
    CFigurePlace c;
    c.row = d.row;
    c.fontMm = fontMm;
    const double end = left ? lo : hi;
    if (k == 0 && full) {
      // As `PlaceDimensionText` sets it, its leader 1.5 widths long from the end.
      c.mode = left == forward ? 1 : 2;
      c.left = left ? end - kBeyondMm - w : end + kBeyondMm;
      c.leaderFrom = end, c.leaderTo = left ? end - 1.5 * w : end + 1.5 * w;
    } else {
      c.mode = 3;
      c.left = left ? end - beyondMm - k * step - w : end + beyondMm + k * step;
      c.leaderFrom = end, c.leaderTo = left ? c.left : c.left + w;
    }
    c.right = c.left + w;
    out.push_back({c, false});
  };
  const bool firstLeft = d.side == 0 ? true : (d.side == 1) == forward;
  if (d.side != 0) beyond(firstLeft, 0);
  CFigurePlace middle = MiddlePlace(d, fontMm);
  middle.breaks = true;
  out.push_back({middle, true});
  auto shiftedOver = [&](const CFigurePlace& over) {
    for (const double share : {0.25, 0.4})
      for (const double sign : {-1.0, 1.0}) {
        CFigurePlace c = over;
        c.mode = 3;
        c.left += sign * share * w, c.right += sign * share * w;
        out.push_back({c, true});
      }
  };
  if (freedom != EFreedom::Centred) shiftedOver(middle);
  if (d.side == 0) beyond(true, 0);
  beyond(!firstLeft, 0);
  for (int k = 1; k <= kSteps; ++k) {
    beyond(firstLeft, k);
    beyond(!firstLeft, k);
  }
  if (freedom == EFreedom::StoodOff && fontMm == kLeastFigureMm && d.row < kSpanRowMm) {
    CFigurePlace off = middle;
    off.mode = 3;
    off.lift = StandOffLiftMm(fontMm);
    off.standsOff = true;
    off.riserX = MiddleOf(d);
    out.push_back({off, true});
    shiftedOver(off);
  }
  // Beside the point `shift` mm from its dimension's middle towards the figure.
  auto beside = [&](double lift, double shift) {
    for (int k = 0; k <= kSteps; ++k)
      for (const double sign : {1.0, -1.0}) {
        CFigurePlace off = middle;
        off.mode = 3;
        off.lift = lift;
        off.standsOff = true;
        off.riserX = MiddleOf(d) + sign * shift;
        const double near = off.riserX + sign * (kBandGapMm + k * step);
        off.left = sign > 0 ? near : near - w, off.right = off.left + w;
        out.push_back({off, true});
      }
  };
  const bool least = fontMm == kLeastFigureMm;
  if (freedom >= EFreedom::Aside && least && d.row < kSpanRowMm) beside(StandOffLiftMm(fontMm), 0);
  if (freedom >= EFreedom::Below && least && d.row == kPartRowMm) beside(HangLiftMm(fontMm), 0);
  if (freedom == EFreedom::OffMiddle && least && d.row < kSpanRowMm && hi > lo) {
    beside(StandOffLiftMm(fontMm), kRiserShare * (hi - lo));
    if (d.row == kPartRowMm) beside(HangLiftMm(fontMm), kRiserShare * (hi - lo));
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// What a figure keeps clear of.

// A dimension's dot: its end on its row (sheet mm).
struct CDot {
  double x, row;
};
// Every dimension's dots, in order along the band (a figure asks only those beside it).
std::vector<CDot> BandDots(const std::vector<CBandDim>& dims) {
  std::vector<CDot> dots;
  for (const CBandDim& d : dims) dots.insert(dots.end(), {{d.from, d.row}, {d.to, d.row}});
  std::sort(dots.begin(), dots.end(), [](const CDot& a, const CDot& b) { return a.x < b.x; });
  return dots;
}

// Whether the digits of a figure at `c` keep kBandGapMm from the ink of every dot.
bool ClearOfDots(const CFigurePlace& c, const std::vector<CDot>& dots) {
  const double h = c.fontMm;
  const double base = c.row + c.lift + kSheetFontDescent * h;
  const double left = c.left + kFigureInkSide * h - kBandGapMm;
  const double right = c.right - kFigureInkSide * h + kBandGapMm;
  const double foot = base - kSheetFontFigureFoot * h - kBandGapMm;
  const double top = base + kSheetFontFigureTop * h + kBandGapMm;
  // From the first dot whose ink reaches past the digits' left to the last that starts before
  // their right (`BandDots` in order).
  auto d = std::partition_point(dots.begin(), dots.end(),
                                [left](const CDot& dot) { return !(dot.x + kDotMm > left); });
  for (; d != dots.end() && d->x - kDotMm < right; ++d)
    if (d->row + kDotMm > foot && d->row - kDotMm < top) return false;
  return true;
}

// The place `c` as it stands clear of the dots: on its line, else lifted by `BandFigureLiftMm` (set
// by the band then: `PlaceDimensionText` sets a figure on its line); a stood-off figure where it
// stands. False where none is.
bool KeepClearOfDots(CFigurePlace& c, const std::vector<CDot>& dots) {
  if (ClearOfDots(c, dots)) return true;
  if (c.standsOff) return false;
  c.lift = BandFigureLiftMm(c.fontMm);
  c.mode = 3;
  return ClearOfDots(c, dots);
}

// Whether a figure hangs below its row (`EFreedom::Below`).
bool Hangs(const CFigurePlace& c) { return c.standsOff && c.lift < 0; }

// What the page's girder views ink on the sheet (sheet mm), which a figure hung below the band
// keeps clear of, laid out the first time it is asked for; null where the page draws no view.
using CViewInk = std::function<const std::vector<CTextExtent>*()>;

// The figures of a row placed so far, each with its leader's extent and its dimension's middle;
// `view`, where given, the ink a figure hung below the row keeps clear of, asked for only where
// such a figure is clear of all else.
class CRowFigures {
 public:
  explicit CRowFigures(const CViewInk* view = nullptr) : m_view(view) {}

  // Whether `c`, the figure of a dimension whose middle is `middle`, stands inside the frame,
  // kBandGapMm clear of the row's thin lines `lines` (unless they may cross it) and of the
  // figures placed, in its dimensions' order among them, with its leader under none of them
  // and none of their leaders under it. A leader may run under less than a character of
  // another figure: under the end of a figure set over the middle of the dimension next to its
  // own; and under a stood-off figure, whose digits stand over 2 mm above it, but not past the
  // foot of its rising leader. A figure stood off beside its dimension keeps its rising and bent
  // leader as clear of the other figures as its box (`Reach`), but for two such figures that
  // turn away from each other at their risers (`TurnAway`): their risers keep kRisersApartMm.
  // A figure hung below the row keeps its box, its leader and a band gap about them clear of the
  // view's ink, and meets the figures above the row only at the row: neither's riser on the
  // other's leader, and its riser a band gap from theirs.
  // `lines` in order along the row: the nearest past the figure's left is the one to ask.
  bool Clear(const CFigureCandidate& candidate, double middle,
             const std::vector<double>& lines) const {
    const CFigurePlace& c = candidate.place;
    const double gap = kBandGapMm;
    const auto [reachLo, reachHi] = Reach(c.left, c.right, c.standsOff, c.riserX);
    if (c.left < kFrameLeftMm + kFramePenMm / 2 + gap) return false;
    if (c.right > kFrameRightMm - kFramePenMm / 2 - gap) return false;
    if (!candidate.crossable) {
      const auto past = std::upper_bound(lines.begin(), lines.end(), c.left - gap);
      if (past != lines.end() && *past < c.right + gap) return false;
    }
    const double lo = std::min(c.leaderFrom, c.leaderTo), hi = std::max(c.leaderFrom, c.leaderTo);
    const bool hangs = Hangs(c);
    for (const CPlaced& p : m_placed) {
      if (p.hangs != hangs) {
        if (p.standsOff && p.riserX > lo && p.riserX < hi) return false;
        if (c.standsOff && c.riserX > p.leaderLo && c.riserX < p.leaderHi) return false;
        if (c.standsOff && p.standsOff && std::abs(c.riserX - p.riserX) < gap) return false;
        continue;
      }
      if (p.middle != middle && (p.middle < middle) != (p.left + p.right < c.left + c.right))
        return false;
      const auto [lo2, hi2] = Reach(p.left, p.right, p.standsOff, p.riserX);
      const double apart = TurnAway(c, p) ? kRisersApartMm : gap;
      if (Overlap(reachLo - apart, reachHi + apart, lo2, hi2) > 0) return false;
      if (!p.standsOff && hi > lo && Overlap(lo, hi, p.left, p.right) > 0.4 * p.fontMm)
        return false;
      if (!c.standsOff && Overlap(p.leaderLo, p.leaderHi, c.left, c.right) > 0.4 * c.fontMm)
        return false;
      if (p.standsOff && p.riserX > lo && p.riserX < hi) return false;
      if (c.standsOff && c.riserX > p.leaderLo && c.riserX < p.leaderHi) return false;
    }
    return !hangs || ClearOfView(c);
  }
  void Push(const CFigurePlace& c, double middle) {
    m_placed.push_back({c.left, c.right, std::min(c.leaderFrom, c.leaderTo),
                        std::max(c.leaderFrom, c.leaderTo), middle, c.fontMm, c.standsOff,
                        c.riserX, Hangs(c)});
  }
  void Pop() { m_placed.pop_back(); }

  // Whether a figure hung below the row keeps clear of a view (else it finds no place).
  bool KeepsClearOfView() const { return m_view != nullptr; }
  // Mixes into `h` every figure placed: all a search of this row asks of it but the view.
  template <class Hash>
  void Fingerprint(Hash& h) const {
    h.Add(m_placed.size());
    for (const CPlaced& p : m_placed)
      h.Add(p.left, p.right, p.leaderLo, p.leaderHi, p.middle, p.fontMm, p.standsOff, p.riserX,
            p.hangs);
  }

 private:
  struct CPlaced {
    double left, right, leaderLo, leaderHi;
    double middle;  // of its dimension
    double fontMm;
    bool standsOff;
    double riserX;
    bool hangs;
  };
  // Whether the box of a hung figure `c`, its leader falling from its row and a band gap about
  // them, keep clear of the view's ink.
  bool ClearOfView(const CFigurePlace& c) const {
    const std::vector<CTextExtent>* ink = m_view ? (*m_view)() : nullptr;
    if (!ink) return false;
    const double lo = std::min(c.left, c.riserX) - kBandGapMm;
    const double hi = std::max(c.right, c.riserX) + kBandGapMm;
    const double foot = c.row + c.lift - kBandGapMm;
    for (const CTextExtent& e : *ink)
      if (e.left < hi && e.right > lo && e.top > foot && e.foot < c.row) return false;
    return true;
  }
  const CViewInk* m_view;
  static double Overlap(double a1, double a2, double b1, double b2) {
    return std::min(a2, b2) - std::max(a1, b1);
  }
  // Whether `c` and `p`, both stood off beside their dimensions, turn away from each other at
  // their risers: the left one's box left of its riser, the right one's right of its own.
  static bool TurnAway(const CFigurePlace& c, const CPlaced& p) {
    if (!c.standsOff || !p.standsOff) return false;
    if (c.riserX < p.riserX) return c.riserX >= c.right && p.riserX <= p.left;
    return p.riserX >= p.right && c.riserX <= c.left;
  }
  // What a figure takes along its row: its box, and a stood-off figure's leader beside it.
  static std::pair<double, double> Reach(double left, double right, bool standsOff,
                                         double riserX) {
    if (!standsOff) return {left, right};
    return {std::min(left, riserX), std::max(right, riserX)};
  }
  std::vector<CPlaced> m_placed;
};

// ---------------------------------------------------------------------------------------------
// Which place wins.

// The figures of `row` that fit stand over their middles, lifted where their dots need it;
// the others (those whose middle the dots leave no room at, and those `crowded`) are returned,
// in their order along the row.
std::vector<std::size_t> PlaceFittingFigures(const std::vector<CBandDim>& dims,
                                             const std::vector<std::size_t>& row,
                                             const std::vector<CDot>& dots,
                                             const std::vector<bool>& crowded, CRowFigures& placed,
                                             std::vector<CFigurePlace>& places) {
  std::vector<std::size_t> loose;
  for (const std::size_t i : row) {
    CFigurePlace c = MiddlePlace(dims[i]);
    if (crowded[i] || !FigureFits(dims[i], FigureWidth(dims[i])) || !KeepClearOfDots(c, dots)) {
      loose.push_back(i);
      continue;
    }
    places[i] = c;
    placed.Push(c, MiddleOf(dims[i]));
  }
  std::sort(loose.begin(), loose.end(),
            [&](std::size_t a, std::size_t b) { return MiddleOf(dims[a]) < MiddleOf(dims[b]); });
  return loose;
}

// How far from its dimension's ends a figure set beyond one may reach.
constexpr double kFigureReachMm = kBeyondMm + kSteps * kBandFontMm / 2 + kBandGapMm;

// The loose figures in groups whose places can reach one another: [first, end) of `loose`.
std::vector<std::pair<std::size_t, std::size_t>> FigureGroups(
    const std::vector<CBandDim>& dims, const std::vector<std::size_t>& loose) {
  const double reach = kFigureReachMm;
  auto lo = [&](std::size_t i) {
    return std::min(dims[i].from, dims[i].to) - reach - FigureWidth(dims[i]);
  };
  auto hi = [&](std::size_t i) {
    return std::max(dims[i].from, dims[i].to) + reach + FigureWidth(dims[i]);
  };
  std::vector<std::pair<std::size_t, std::size_t>> groups;
  for (std::size_t g = 0; g < loose.size();) {
    std::size_t e = g + 1;
    double end = hi(loose[g]);
    for (; e < loose.size() && lo(loose[e]) < end; ++e) end = std::max(end, hi(loose[e]));
    groups.emplace_back(g, e);
    g = e;
  }
  return groups;
}

// The ink of page `page`'s elevation and of each layer's plan on the sheet (sheet mm): what a
// figure hung below the band keeps clear of in every view mode.
std::vector<CTextExtent> EveryViewsInk(CBarSheetsDoc& doc, int page) {
  std::vector<CTextExtent> ink;
  for (int mode = CBarSheetsDoc::kElevation; mode <= CBarSheetsDoc::kBottomBars; ++mode) {
    const std::vector<CTextExtent> of = CSheetView::LayOutGirderView(doc, page, mode).SheetInk();
    ink.insert(ink.end(), of.begin(), of.end());
  }
  return ink;
}

// A 128-bit hash of a sequence of numbers: two lanes of 64 bits mixed apart.
class CSearchHash {
 public:
  template <class... T>
  void Add(T... values) {
    (Word(Bits(values)), ...);
  }
  std::pair<std::uint64_t, std::uint64_t> Value() const { return {m_a, m_b}; }

 private:
  static std::uint64_t Bits(double v) {
    std::uint64_t u = 0;
    std::memcpy(&u, &v, sizeof u);
    return u;
  }
  static std::uint64_t Bits(std::size_t v) { return v; }
  static std::uint64_t Bits(int v) { return static_cast<std::uint64_t>(v); }
  static std::uint64_t Bits(bool v) { return v ? 1 : 0; }
  static std::uint64_t Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  void Word(std::uint64_t w) {
    m_a = Mix(m_a ^ w) + 0x9e3779b97f4a7c15ULL;
    m_b = Mix(m_b + w * 0xff51afd7ed558ccdULL) ^ 0xc4ceb9fe1a85ec53ULL;
  }
  std::uint64_t m_a = 0x243f6a8885a308d3ULL, m_b = 0x13198a2e03707344ULL;
};

// The searches (`PlaceGroup`) made for one page's band, each kept by what it was asked: its
// figures, font and freedom and the figures already placed on their row (with the row's lines,
// the page's dots and view fixed for the page, nothing else decides it). A row arranged again
// more freely (`ArrangeRow`, `ArrangeRowAs`) asks the same searches again before its new ones;
// each is made once.
class CGroupSearches {
 public:
  // What a search left: whether its figures stand clear, and the places it last gave the
  // first `places.size()` of them (the places they stand at, where they do).
  struct COutcome {
    bool holds = false;
    std::vector<CFigurePlace> places;
  };
  using CKey = std::pair<std::uint64_t, std::uint64_t>;
  const COutcome* Find(const CKey& key) const {
    const auto it = m_outcomes.find(key);
    return it == m_outcomes.end() ? nullptr : &it->second;
  }
  void Keep(const CKey& key, COutcome outcome) { m_outcomes.emplace(key, std::move(outcome)); }

 private:
  std::map<CKey, COutcome> m_outcomes;
};

// The figures `figures` placed together in the font of `fontMm`, as freely as `freedom` lets
// them: every choice of their places (clear of the dots, on their lines or lifted) in their
// order of preference, the first whose figures all stand clear (`CRowFigures::Clear`) winning;
// false where none does within a few thousand tries. `reached`: how many of them, in their
// order, it gave a place to.
bool PlaceGroup(const std::vector<CBandDim>& dims, const std::vector<std::size_t>& figures,
                double fontMm, EFreedom freedom, const std::vector<double>& lines,
                const std::vector<CDot>& dots, CRowFigures& placed,
                std::vector<CFigurePlace>& places, std::size_t& reached) {
  constexpr long kTries = 20000;
  std::vector<std::vector<CFigureCandidate>> choices;
  for (const std::size_t i : figures) {
    choices.emplace_back();
    for (CFigureCandidate c : FigureCandidates(dims[i], fontMm, freedom))
      if (KeepClearOfDots(c.place, dots)) choices.back().push_back(c);
  }
  long tries = 0;
  std::vector<double> ordered = lines;
  std::sort(ordered.begin(), ordered.end());
  std::function<bool(std::size_t)> place = [&](std::size_t k) {
    if (k == choices.size()) return true;
    const double middle = MiddleOf(dims[figures[k]]);
    for (const CFigureCandidate& c : choices[k]) {
      if (++tries > kTries) return false;
      if (!placed.Clear(c, middle, ordered)) continue;
      placed.Push(c.place, middle);
      places[figures[k]] = c.place;
      reached = std::max(reached, k + 1);
      if (place(k + 1)) return true;
      placed.Pop();
    }
    return false;
  };
  return place(0);
}

// `PlaceGroup`, made once a page for what it is asked (`searches`): a search asked again gives
// its figures the places and the outcome it gave them the first time.
bool PlaceGroupOnce(const std::vector<CBandDim>& dims, const std::vector<std::size_t>& figures,
                    double fontMm, EFreedom freedom, const std::vector<double>& lines,
                    const std::vector<CDot>& dots, CRowFigures& placed,
                    std::vector<CFigurePlace>& places, CGroupSearches& searches) {
  CSearchHash h;
  h.Add(figures.size());
  for (const std::size_t i : figures) h.Add(i);
  // Only a figure hung below its row asks for the view.
  h.Add(fontMm, static_cast<int>(freedom), freedom >= EFreedom::Below && placed.KeepsClearOfView());
  placed.Fingerprint(h);
  const CGroupSearches::CKey key = h.Value();
  if (const CGroupSearches::COutcome* known = searches.Find(key)) {
    for (std::size_t k = 0; k < known->places.size(); ++k) {
      places[figures[k]] = known->places[k];
      if (known->holds) placed.Push(known->places[k], MiddleOf(dims[figures[k]]));
    }
    return known->holds;
  }
  // A search gives places to its figures in their order: those it never reaches keep theirs,
  // so the outcome keeps only the places of the ones it reached.
  CGroupSearches::COutcome outcome;
  std::size_t reached = 0;
  outcome.holds =
      PlaceGroup(dims, figures, fontMm, freedom, lines, dots, placed, places, reached);
  for (std::size_t k = 0; k < reached; ++k) outcome.places.push_back(places[figures[k]]);
  searches.Keep(key, std::move(outcome));
  return searches.Find(key)->holds;
}

// The figures of one row placed once: every figure that fits and is not `crowded` stands over
// its middle (lifted off its dots where they would reach its digits); the others take, group by
// group, the first choice of places that keeps each clear (`PlaceGroup`), in the band's font,
// else in the largest smaller one where that finds one; in each font centred, then as much more
// freely as `freedom` lets them, one step at a time (standing off only in the least font). The
// first group that finds none in any (empty where every group found one).
std::vector<std::size_t> PlaceRow(const std::vector<CBandDim>& dims,
                                  const std::vector<std::size_t>& row, EFreedom freedom,
                                  const std::vector<double>& lines, const std::vector<CDot>& dots,
                                  const std::vector<bool>& crowded,
                                  std::vector<CFigurePlace>& places, const CViewInk* view,
                                  CGroupSearches& searches) {
  CRowFigures placed(view);
  const std::vector<std::size_t> loose =
      PlaceFittingFigures(dims, row, dots, crowded, placed, places);
  for (const auto& [first, end] : FigureGroups(dims, loose)) {
    const std::vector<std::size_t> group(loose.begin() + static_cast<std::ptrdiff_t>(first),
                                         loose.begin() + static_cast<std::ptrdiff_t>(end));
    bool holds = false;
    for (const double fontMm : kFigureFontsMm)
      for (const EFreedom f : {EFreedom::Centred, EFreedom::Shifted, EFreedom::StoodOff,
                               EFreedom::Aside, EFreedom::Below, EFreedom::OffMiddle})
        if (!holds && f <= freedom && (f < EFreedom::StoodOff || fontMm == kLeastFigureMm) &&
            (f != EFreedom::Below || dims[group.front()].row == kPartRowMm))
          holds = PlaceGroupOnce(dims, group, fontMm, f, lines, dots, placed, places, searches);
    if (!holds) return group;
  }
  return {};
}

// The figures of one row arranged (`PlaceRow`); where a group finds no place, the figures that
// fit around it (whose dimensions come within a character, then within a figure's reach, of
// the group's) are placed with it, over their middles where they still fit, smaller as the
// group needs (a short span's crowded part and face figures among its neighbours'), as freely
// as `freedom` lets them. False where even that finds none.
bool ArrangeRowAs(EFreedom freedom, const std::vector<CBandDim>& dims,
                  const std::vector<std::size_t>& row, const std::vector<double>& lines,
                  const std::vector<CDot>& dots, std::vector<CFigurePlace>& places,
                  const CViewInk* view, CGroupSearches& searches) {
  std::vector<bool> crowded(dims.size(), false);
  std::vector<std::size_t> failed =
      PlaceRow(dims, row, freedom, lines, dots, crowded, places, view, searches);
  for (const double widen : {kBandFontMm, kFigureReachMm}) {
    if (failed.empty()) return true;
    // The failed group's extent along the row.
    double lo = dims[failed[0]].from, hi = lo;
    for (const std::size_t i : failed) {
      lo = std::min({lo, dims[i].from, dims[i].to});
      hi = std::max({hi, dims[i].from, dims[i].to});
    }
    for (const std::size_t i : row)
      if (std::max(dims[i].from, dims[i].to) > lo - widen &&
          std::min(dims[i].from, dims[i].to) < hi + widen)
        crowded[i] = true;
    failed = PlaceRow(dims, row, freedom, lines, dots, crowded, places, view, searches);
  }
  return failed.empty();
}

// The figures of one row arranged (`ArrangeRowAs`); where they find no places, arranged again
// with the crowded figures wider than their dimensions free to stand off centre over their
// middles, as a drafter sets the face figures of a short span's columns whose faces nearly meet
// (the four 「300」 of 600 mm columns 0.2 m or less apart, within 6 to 8 mm), each still over
// its dimension and leaving its neighbours room beside it or for their leaders; where that
// finds none either, arranged once more with a figure free to stand off above its row in the
// least font, a leader rising to it from its dimension's middle, as a drafter sets the middle
// one of a short span's parts whose faces nearly meet (「50」「100」「50」 over 1 mm at 1:200:
// the outer ones beyond the faces, their leaders running under the middle one stood off); where
// that finds none either, arranged last with a figure free to stand off above its row beside its
// dimension's middle, its leader rising from that middle and bent at its foot to its near edge,
// as a drafter sets the parts' figures of two short spans side by side, whose inner figures
// cannot pass each other on the row beside the column between them (15,000 / 800 / 800 / 15,000
// at 1:100: those figures and the middle ones stood off away from one another; 700 / 700, their
// parts of 0.25, 0.5 and 0.25 mm, the same with each span's middle and inner figures turning
// away from each other at risers 0.375 mm apart); where that finds none either, the lowest row
// is arranged once more with a figure free to hang below it beside its dimension's middle,
// clear of the girder view's ink (`EFreedom::Below`), as a drafter sets the parts' figures of a
// run of short spans over the free room above the view's top lane (15,000 / 800 / 800 / 800 /
// 15,000 at 1:100: the middle figures of each span and the inner ones beside the columns hung
// below, where the neighbours' figures leave the middle span none above its row); where that
// finds none either, any row below the span row is arranged last with a figure free to stand off
// or hang so beside a point of its dimension an eighth of its length off its middle, towards
// the figure (`EFreedom::OffMiddle`), as a drafter parts two risers that would stand too close
// (15,000 / 690 / 690 / 15,000 at 1:100: parts of 0.22, 0.46 and 0.22 mm, whose middle and inner
// figures turn away from each other at risers 0.34 mm apart from their dimensions' middles, the
// 「46」's rising off its middle to stand 0.4 mm from the 「22」's).
bool ArrangeRow(const std::vector<CBandDim>& dims, const std::vector<std::size_t>& row,
                const std::vector<double>& lines, const std::vector<CDot>& dots,
                std::vector<CFigurePlace>& places, const CViewInk& view,
                CGroupSearches& searches) {
  // The span row's figures never stand off: its passes end with the shifted one. Only the
  // lowest row's hang below it, where the page has a view to keep clear of.
  const bool spanRow = !row.empty() && dims[row.front()].row >= kSpanRowMm;
  const bool lowest = !row.empty() && dims[row.front()].row == kPartRowMm;
  for (const EFreedom freedom : {EFreedom::Centred, EFreedom::Shifted, EFreedom::StoodOff,
                                 EFreedom::Aside, EFreedom::Below, EFreedom::OffMiddle}) {
    if (spanRow && freedom > EFreedom::Shifted) break;
    if (freedom == EFreedom::Below && !lowest) continue;
    const CViewInk* ink = freedom >= EFreedom::Below && lowest ? &view : nullptr;
    if (ArrangeRowAs(freedom, dims, row, lines, dots, places, ink, searches)) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// The spans' depth and width texts.

// A text without the blanks that space it out: "( 200/ 200 )" reads "(200/200)".
std::string CompactText(const std::string& text) {
  std::string out;
  for (const char c : text)
    if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
  while (!out.empty() && out.back() == ' ') out.pop_back();
  std::string tight;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == ' ' && i > 0 && (out[i - 1] == '(' || out[i - 1] == '/')) continue;
    if (out[i] == ' ' && i + 1 < out.size() && (out[i + 1] == ')' || out[i + 1] == '/')) continue;
    tight += out[i];
  }
  return tight;
}

// The depth and width texts of a span from `xa` to `xb` (sheet mm) between its axes: as they
// stand, with their blanks, where their glyphs keep clear of the axes' chain lines and of the
// markers' circles above them; else without the blanks that space them out; else that in a
// smaller font (down to kSheetFontLeast of its size). False where even that does not fit.
bool SpanTextsBetween(const CGirderCalcSpan& span, double xa, double xb, CSpanTexts& t) {
  t = CSpanTexts{DepthText(span), WidthText(span)};
  // The depth text's top stands half a millimetre below the markers' circles: its glyphs keep
  // kAxisClearMm from the axis, the width text's a gap from the chain line.
  const double depthRoom = xb - xa - 2 * kAxisClearMm, widthRoom = xb - xa - 2 * kBandGapMm;
  auto fitsCentred = [&](const std::string& text, double fontMm, double room) {
    const auto [l, r] = CentredGlyphs(text, fontMm);
    return -l <= room / 2 && r <= room / 2;
  };
  if (fitsCentred(t.depth, kBandFontMm, depthRoom) && fitsCentred(t.width, kBandFontMm, widthRoom))
    return true;
  t.depth = CompactText(t.depth), t.width = CompactText(t.width);
  const CFittedText depth = FitSheetText(t.depth, kBandFontMm, depthRoom);
  const CFittedText width = FitSheetText(t.width, kBandFontMm, widthRoom);
  t.fontMm = std::min(depth.fontMm, width.fontMm);
  return depth.text == t.depth && width.text == t.width && depthRoom > 0 && widthRoom > 0;
}

// The glyphs of a span's texts along the band (sheet mm), from the left of the wider to its right.
struct CTextsExtent {
  double left, right;
};
CTextsExtent SpanTextsExtent(const CSpanTexts& t, double x) {
  const auto [dl, dr] = CentredGlyphs(t.depth, t.fontMm);
  const auto [wl, wr] = CentredGlyphs(t.width, t.fontMm);
  return {x + std::min(dl, wl), x + std::max(dr, wr)};
}

// What the texts of the spans set so far take along the band: their glyphs and their leaders.
struct CSpanTextsRoom {
  std::vector<CTextsExtent> texts, leaders;

  // Whether glyphs from `e.left` to `e.right` with a leader from `lo` to `hi` keep clear of the
  // page's axes (kAxisClearMm), of the frame, and of the texts and leaders set (kBandGapMm);
  // the leader crosses no other texts.
  bool Clear(const CTextsExtent& e, double lo, double hi, const std::vector<double>& axes) const {
    const double gap = kBandGapMm;
    if (e.left < kFrameLeftMm + kFramePenMm / 2 + gap) return false;
    if (e.right > kFrameRightMm - kFramePenMm / 2 - gap) return false;
    for (const double x : axes)
      if (x > e.left - kAxisClearMm && x < e.right + kAxisClearMm) return false;
    for (const CTextsExtent& t : texts)
      if (t.left < e.right + gap && t.right > e.left - gap) return false;
    for (const CTextsExtent& t : texts)
      if (t.left < hi && t.right > lo) return false;
    for (const CTextsExtent& l : leaders)
      if (l.left < hi + gap && l.right > lo - gap) return false;
    return true;
  }
};

// The texts of span `j` (between axes `j` and `j + 1`), which do not fit between its axes,
// beside it: without their spacing blanks in the band's font (else smaller, down to
// kSheetFontLeast of its size), their glyphs kAxisClearMm past an axis, right of its right
// axis, left of its left one, then past the next axis on either side; a leader from the span's
// middle to a gap before their glyphs. The first place clear of what is set
// (`CSpanTextsRoom::Clear`) wins; false where none is.
bool PlaceTextsBeside(const CGirderCalcSpan& span, const std::vector<double>& axes,
                      std::size_t j, CSpanTextsRoom& room, CSpanTexts& t) {
  const double middle = (axes[j] + axes[j + 1]) / 2;
  for (const double share : {1.0, 0.8, kSheetFontLeast}) {
    t = CSpanTexts{CompactText(DepthText(span)), CompactText(WidthText(span)),
                   share * kBandFontMm};
    const CTextsExtent centred = SpanTextsExtent(t, 0);
    const double width = centred.right - centred.left;
    for (const std::ptrdiff_t step : {1, 0, 2, -1}) {
      const std::ptrdiff_t a = static_cast<std::ptrdiff_t>(j) + step;
      if (a < 0 || a >= static_cast<std::ptrdiff_t>(axes.size())) continue;
      const double axis = axes[static_cast<std::size_t>(a)];
      const bool right = axis > middle;
      const double left = right ? axis + kAxisClearMm : axis - kAxisClearMm - width;
      const CTextsExtent e{left, left + width};
      const double near = right ? e.left - kBandGapMm : e.right + kBandGapMm;
      if (!room.Clear(e, std::min(middle, near), std::max(middle, near), axes)) continue;
      t.beside = true;
      t.x = left - centred.left;
      t.leaderFrom = middle, t.leaderTo = near;
      room.texts.push_back(e);
      room.leaders.push_back({std::min(middle, near), std::max(middle, near)});
      return true;
    }
  }
  return false;
}

// The texts of span `j` that find no room in the band above its markers' circles, without their
// spacing blanks in the band's font (in `share` of it where given), centred over the span's
// middle (at the frame's edge where that is nearer), kBandGapMm clear of the other spans' texts
// set there (`above`); false where they are not.
bool PlaceTextsAbove(const CGirderCalcSpan& span, const std::vector<double>& axes,
                     std::size_t j, std::vector<CTextsExtent>& above, CSpanTexts& t,
                     double share = 1) {
  t = CSpanTexts{CompactText(DepthText(span)), CompactText(WidthText(span)), share * kBandFontMm,
                 kAboveDepthTopMm, kAboveWidthTopMm};
  const CTextsExtent centred = SpanTextsExtent(t, 0);
  const double lo = kFrameLeftMm + kFramePenMm / 2 + kBandGapMm - centred.left;
  const double hi = kFrameRightMm - kFramePenMm / 2 - kBandGapMm - centred.right;
  if (lo > hi) return false;
  const double x = std::clamp((axes[j] + axes[j + 1]) / 2, lo, hi);
  const CTextsExtent e = SpanTextsExtent(t, x);
  for (const CTextsExtent& o : above)
    if (o.left < e.right + kBandGapMm && o.right > e.left - kBandGapMm) return false;
  t.beside = true;
  t.x = t.leaderFrom = t.leaderTo = x;
  above.push_back(e);
  return true;
}

// The spans' texts: between their axes where they fit, the others beside them, else above the
// markers, in the spans' order; where some find no place there, all those above the markers set
// again together in a smaller font (0.8, then kSheetFontLeast, of the band's), as a drafter
// writes the texts of a run of short spans over their markers: 20 spans of 0.7 to 1.2 m at 1:40,
// whose neighbours' texts of 14 to 20 mm in the band's font meet over spans 17.5 mm apart. False
// where even that finds none.
bool ArrangeSpanTexts(const CGirderCalcInput& input, const CBandPage& b,
                      const std::vector<double>& axes, std::vector<CSpanTexts>& spans) {
  spans.assign(static_cast<std::size_t>(b.count), CSpanTexts{});
  CSpanTextsRoom room;
  std::vector<std::size_t> beside;
  for (std::size_t j = 0; j < spans.size(); ++j) {
    const CGirderCalcSpan& span = input.Spans[static_cast<std::size_t>(b.spans[j].k)];
    if (SpanTextsBetween(span, axes[j], axes[j + 1], spans[j]))
      room.texts.push_back(SpanTextsExtent(spans[j], (axes[j] + axes[j + 1]) / 2));
    else
      beside.push_back(j);
  }
  std::vector<std::size_t> high;  // the spans whose texts find no place beside them
  for (const std::size_t j : beside)
    if (!PlaceTextsBeside(input.Spans[static_cast<std::size_t>(b.spans[j].k)], axes, j, room,
                          spans[j]))
      high.push_back(j);
  // Those texts set above the markers in `share` of the band's font; where `drop`, a span's that
  // find no place there are left out. Whether every one finds a place.
  auto placeAbove = [&](double share, bool drop) {
    std::vector<CTextsExtent> above;
    bool all = true;
    for (const std::size_t j : high)
      if (!PlaceTextsAbove(input.Spans[static_cast<std::size_t>(b.spans[j].k)], axes, j, above,
                           spans[j], share)) {
        all = false;
        if (drop) spans[j].depth.clear(), spans[j].width.clear();
      }
    return all;
  };
  for (const double share : {1.0, 0.8, kSheetFontLeast})
    if (placeAbove(share, false)) return true;
  // None holds: those above the markers stand as the band's font sets them, the ones that find
  // no place there left out.
  placeAbove(1.0, true);
  return false;
}

// The band of page `page` arranged; with `whole` false, only until it is found not to hold (as
// a check of it needs).
CBandArrangement ArrangeBand(const CBarSheetsDoc& doc, int page, const CBandPage& b,
                             bool whole = true) {
  CBandArrangement a;
  const CGirderCalcInput* input = doc.m_CalcInputRef;
  const CPageScale scale = PageScaleOf(doc, page);
  if (!input || scale.N <= 0 || b.count == 0) return a;
  auto mm = [&](double A) { return scale.FirstAxisMm + A / scale.N; };
  const std::vector<CBandDim> dims = BandDims(b, scale);
  const std::vector<CDot> dots = BandDots(dims);
  a.figures.resize(dims.size());
  std::vector<double> axes{mm(0)}, faces, parts;
  for (int j = 0; j < b.count; ++j) {
    const CSpanWork& work = *b.spans[j].work;
    axes.push_back(mm(work[0] + work[1] - b.S0));
    for (int s = 0; s < b.spans[j].n; ++s) parts.push_back(mm(work[0] + work[10 + s] - b.S0));
  }
  for (int j = 0; j <= b.count; ++j)
    if (b.valid[j]) faces.insert(faces.end(), {mm(b.A[j] - b.C[j]), mm(b.A[j] - b.C[j] + b.W[j])});
  // The ink of every view the page draws under the band (the elevation and each layer's plan),
  // laid out only for a page whose lowest row asks for it, so that the band is arranged alike
  // whichever view is shown; none where the page draws no view.
  std::optional<std::vector<CTextExtent>> viewInk;
  const CViewInk view = [&]() -> const std::vector<CTextExtent>* {
    if (!viewInk) viewInk = EveryViewsInk(const_cast<CBarSheetsDoc&>(doc), page);
    return viewInk->empty() ? nullptr : &*viewInk;
  };
  CGroupSearches searches;
  if (!whole && !ArrangeSpanTexts(*input, b, axes, a.spans)) a.holds = false;
  for (const double row : {kSpanRowMm, kFaceRowMm, kClearRowMm, kPartRowMm}) {
    if (!a.holds && !whole) break;
    // The thin lines reaching into the row's figures.
    std::vector<double> lines = axes;
    if (row < kFaceTopMm) lines.insert(lines.end(), faces.begin(), faces.end());
    if (row < kPartTopMm) lines.insert(lines.end(), parts.begin(), parts.end());
    std::vector<std::size_t> figures;
    for (std::size_t i = 0; i < dims.size(); ++i)
      if (dims[i].row == row) figures.push_back(i);
    if (!ArrangeRow(dims, figures, lines, dots, a.figures, view, searches)) a.holds = false;
  }
  if (whole && !ArrangeSpanTexts(*input, b, axes, a.spans)) a.holds = false;
  return a;
}

// The glyph boxes of the figures over dimensions shorter than they are (`breaks`), in an
// output's units through `x` and `y` (sheet mm to units): the band's thin lines are broken
// behind them.
template <class MmX, class MmY>
std::vector<CTextExtent> FigureBoxes(const CBandArrangement& a, MmX x, MmY y) {
  std::vector<CTextExtent> boxes;
  for (const CFigurePlace& f : a.figures)
    if (f.breaks) {
      const double foot = f.row + f.lift;
      boxes.push_back({static_cast<double>(x(f.left)), static_cast<double>(x(f.right)),
                       static_cast<double>(y(foot)),
                       static_cast<double>(
                           y(foot + (kSheetFontAscent + kSheetFontDescent) * f.fontMm))});
    }
  return boxes;
}

}  // namespace

CBandFaceDims BandFaceDims(int xl, int axis, int xr, int C, int W) {
  CBandFaceDims d{};
  if (C > W) {
    d.a1 = xl, d.b1 = xr, d.t1 = W;
  } else {
    d.a1 = xl, d.b1 = axis, d.t1 = std::abs(C);
    if (C < 0) std::swap(d.a1, d.b1);
  }
  if (C < 0) {
    d.a2 = xl, d.b2 = xr, d.t2 = W;
  } else {
    d.a2 = axis, d.b2 = xr, d.t2 = std::abs(W - C);
    if (W < C) std::swap(d.a2, d.b2);
  }
  return d;
}

bool SpanBandHolds(const CBarSheetsDoc& doc, int page) {
  if (!doc.m_EngineRef) return true;
  return ArrangeBand(doc, page, BandPage(doc, page), false).holds;
}

void CSheetView::DrawGridMarker(ISheetPainter* p, const CBarSheetsDoc& doc, double z,
                                int columnEnd, int x) {
  if (!p) return;
  const double u = m_UnitsPerMm;
  const std::string name = MarkerName(doc, columnEnd);
  const CSheetBrush oldBrush = p->SelectBrush(CSheetBrush{EBrushKind::Hollow, kBlack});
  CLogFont font = p->CurrentFont();
  const int width = name.empty() ? 0 : p->TextWidth(name);
  if (width > Trunc(6 * u * z)) font.lfHeight = Trunc(8 * u * z / width * font.lfHeight);
  const int r = Trunc(5 * u * z);
  p->Ellipse(x - r, Y(260, z), x + r, Y(250, z));
  const ETextAlign oldAlign = p->SetTextAlign(ETextAlign::CentreBottom);
  const CLogFont oldFont = p->SelectFont(font);
  if (!name.empty()) p->TextOut(x, m_SheetBottom + Trunc(255 * u * z) - font.lfHeight / 2, name);
  p->SelectFont(oldFont);
  p->SetTextAlign(oldAlign);
  p->SelectBrush(oldBrush);
}

void CSheetView::DxfGridMarker(const CBarSheetsDoc& doc, double, int columnEnd, int x, int y,
                               CDxfWriter& w) {
  // The printed 10 mm circle and its name as printed: in the band's 5 mm font, made 8 mm wide
  // when wider than 6 mm, the foot of its box half the font's size below the centre.
  const int r = Trunc(5 * kDxfPerMmY);
  w.Ellipse(x - r, y - r, x + r, y + r);
  const std::string name = MarkerName(doc, columnEnd);
  if (name.empty()) return;
  double fontMm = 5;
  const double width = SheetTextWidth(name, fontMm);
  if (width > 6) fontMm *= 8 / width;
  DxfSheetText(w, x, y - Trunc(fontMm / 2 * kDxfPerMmY), name, ETextAlign::CentreBottom, fontMm);
}

namespace {

// Where the bent leader of a figure stood off beside its dimension ends: at its box's edge
// nearer its riser (sheet mm); none for any other figure.
std::optional<double> ShoulderEnd(const CFigurePlace& place) {
  if (!place.standsOff) return std::nullopt;
  if (place.riserX < place.left) return place.left;
  if (place.riserX > place.right) return place.right;
  return std::nullopt;
}

// One output of the span band, the screen or paper or the DXF: the elements of the band in its
// units, as `WalkBand` gives them.
class CBandOutput {
 public:
  virtual ~CBandOutput() = default;
  // The output's x of a girder position `A` (mm from the page's first axis).
  virtual int X(int A) const = 0;
  virtual void Axis(int x) = 0;
  virtual void Marker(int columnEnd, int x) = 0;
  // A face's or a part's dashed line from the band's foot up to `topMm`.
  virtual void Dashed(int x, double topMm) = 0;
  // A dimension from `xa` to `xb` on the row at `rowMm`, its figure where `place` puts it.
  virtual void Dimension(int xa, int xb, double rowMm, int value, const CFigurePlace& place) = 0;
  // A span's depth and width texts and its girder mark, the span from `xa` to `xb`.
  virtual void SpanTexts(int xa, int xb, const CSpanTexts& t, const CFittedText& mark) = 0;
};

// The band of a page drawn on `out`, in the order of `BandDims`: the axes with their span
// dimensions, texts, marks and markers; the parts' dashed lines; the faces' dashed lines and
// dimensions; the clear lengths and parts.
void WalkBand(const CBandPage& b, const CGirderCalcInput& input, const CPageScale& scale,
              const CBandArrangement& arranged, CBandOutput& out) {
  std::size_t figure = 0;
  auto dimension = [&](int xa, int xb, double row, int value) {
    const CFigurePlace place =
        figure < arranged.figures.size() ? arranged.figures[figure] : CFigurePlace{};
    ++figure;
    out.Dimension(xa, xb, row, value, place);
  };
  out.Axis(out.X(0));
  out.Marker(b.first, out.X(0));
  int xa = out.X(0);
  for (int j = 0; j < b.count; ++j) {
    const CSpanWork& work = *b.spans[j].work;
    const int xb = out.X(work[0] + work[1] - b.S0);
    out.Axis(xb);
    dimension(xa, xb, kSpanRowMm, work[1]);
    const CGirderCalcSpan& span = input.Spans[static_cast<std::size_t>(b.spans[j].k)];
    const std::size_t texts = static_cast<std::size_t>(j);
    out.SpanTexts(xa, xb, texts < arranged.spans.size() ? arranged.spans[texts] : CSpanTexts{},
                  BandMark(span, work[1], scale.N));
    out.Marker(b.spans[j].k + 1, xb);
    xa = xb;
  }
  for (int j = 0; j < b.count; ++j)
    for (int s = 0; s < b.spans[j].n; ++s) out.Dashed(out.X(b.PartLine(j, s)), kPartTopMm);
  for (int j = 0; j <= b.count; ++j) {
    if (!b.valid[j]) continue;
    const int xl = out.X(b.LeftFace(j)), xr = out.X(b.RightFace(j));
    out.Dashed(xl, kFaceTopMm);
    const CBandFaceDims d = BandFaceDims(xl, out.X(b.A[j]), xr, b.C[j], b.W[j]);
    out.Dashed(xr, kFaceTopMm);
    dimension(d.a1, d.b1, kFaceRowMm, d.t1);
    dimension(d.a2, d.b2, kFaceRowMm, d.t2);
  }
  b.ForEachSpanDimension([&](int from, int to, int level, int value) {
    dimension(out.X(from), out.X(to), level == 0 ? kClearRowMm : kPartRowMm, value);
  });
}

// The connectors of a page's span band to its section list, in the order they are drawn: per
// span from the column face at its left end, from each line between two of its parts and from
// the column face at its right end (a girder position, `A`) down to the list's line of that slot
// (`listMm`, sheet mm right of the list's first column line, `ListLines`). None for a page the
// band does not draw.
struct CBandConnector {
  int A = 0;
  double listMm = 0;
};

std::vector<CBandConnector> BandConnectors(const CBarSheetsDoc& doc, int page) {
  std::vector<CBandConnector> connectors;
  if (!doc.m_EngineRef || !doc.m_CalcInputRef) return connectors;
  const CBandPage b = BandPage(doc, page);
  if (b.first < 0) return connectors;
  int top[16] = {};
  for (int j = 0; j < b.count; ++j)
    for (int s = 0; s + 1 < b.spans[j].n; ++s) top[4 * j + s + 1] = b.PartLine(j, s);
  for (int j = 0; j <= b.count; ++j) {
    if (!b.valid[j]) continue;
    if (j > 0) top[4 * (j - 1) + 3] = b.LeftFace(j);
    if (j < b.count) top[4 * j] = b.RightFace(j);
  }
  const CListLines list = ListLines(doc, page);
  const int w = ColumnWidthMm(b.ListColumns(), 40);
  auto connector = [&](int slot) {
    connectors.push_back({top[slot], static_cast<double>(w) * list.slots[slot]});
  };
  for (int j = 0; j < b.count; ++j) {
    for (int s = 0; s < b.spans[j].n; ++s) connector(4 * j + s);
    connector(4 * j + 3);
  }
  return connectors;
}

// The x of girder position `A` (model mm from the page's first axis) on `view`'s sheet at zoom
// `z`: the page's first axis through the sheet's mm, `A` at the page's scale 1:N from it.
int BandSheetX(const CSheetView& view, const CPageScale& scale, int A, double z) {
  const double u = view.m_UnitsPerMm;
  return view.m_SheetLeft + Trunc(scale.FirstAxisMm * u * z) + Trunc(A * u * z / scale.N);
}

// The device pixels a thin line of the band stops short of a text at least.
constexpr double kLeastPixelsClear = 1.5;

// The band on a sheet painter (the screen or paper) at zoom `z`, its sheet mm through `sheetX`
// and `sheetY`: the thin lines broken behind `breaks` (the view's texts and the figures over
// their dimensions), a quarter of the 3 mm font clear of them.
class CPaintedBand : public CBandOutput {
 public:
  CPaintedBand(CSheetView& view, ISheetPainter* p, const CBarSheetsDoc& doc, double z,
               const CPageScale& scale, std::function<int(double)> sheetX,
               std::function<int(double)> sheetY, std::vector<CTextExtent> breaks)
      : m_view(view), m_p(p), m_doc(doc), m_z(z), m_u(view.m_UnitsPerMm), m_scale(scale),
        m_sheetX(std::move(sheetX)), m_sheetY(std::move(sheetY)), m_breaks(std::move(breaks)),
        m_dim(BandDimension(Trunc((kDotMm - kBandPenMm / 2) * view.m_UnitsPerMm * z))) {}

  int X(int A) const override { return BandSheetX(m_view, m_scale, A, m_z); }
  void Axis(int x) override {
    for (const auto& [from, to] : Runs(x, kAxisTopMm))
      CDraw::DrawChainLine(m_p, x, from, x, to, Trunc(20 * m_u * m_z));
  }
  void Marker(int columnEnd, int x) override {
    m_p->SelectFont(Font(5));
    m_view.DrawGridMarker(m_p, m_doc, m_z, columnEnd, x);
  }
  void Dashed(int x, double topMm) override {
    for (const auto& [from, to] : Runs(x, topMm))
      CDraw::DrawDashedLine(m_p, x, from, x, to, Trunc(2 * m_u * m_z));
  }
  void Dimension(int xa, int xb, double rowMm, int value, const CFigurePlace& place) override {
    m_p->SelectFont(Font(kBandFontMm));
    m_dim.x1 = xa, m_dim.y1 = m_sheetY(rowMm), m_dim.x2 = xb, m_dim.y2 = m_sheetY(rowMm);
    m_dim.text = std::to_string(value);
    m_dim.textMode = place.mode;
    CDraw::DrawDimension(m_p, m_dim);
    if (place.mode != 3) return;
    const ETextAlign align = m_p->SetTextAlign(ETextAlign::LeftBottom);
    if (place.fontMm != kBandFontMm) m_p->SelectFont(Font(place.fontMm));
    m_p->TextOut(m_sheetX(place.left), m_sheetY(rowMm + place.lift), m_dim.text);
    m_p->SetTextAlign(align);
    if (place.leaderFrom != place.leaderTo)
      Line(m_p, m_sheetX(place.leaderFrom), m_sheetY(rowMm), m_sheetX(place.leaderTo),
           m_sheetY(rowMm));
    if (place.standsOff)
      Line(m_p, m_sheetX(place.riserX), m_sheetY(rowMm), m_sheetX(place.riserX),
           m_sheetY(rowMm + place.lift));
    if (const std::optional<double> near = ShoulderEnd(place))
      Line(m_p, m_sheetX(place.riserX), m_sheetY(rowMm + place.lift), m_sheetX(*near),
           m_sheetY(rowMm + place.lift));
  }
  void SpanTexts(int xa, int xb, const CSpanTexts& t, const CFittedText& mark) override {
    const int xm = (xa + xb) / 2;
    const int x = t.beside ? m_sheetX(t.x) : xm;
    m_p->SetTextAlign(ETextAlign::CentreTop);
    m_p->SelectFont(Font(t.fontMm));
    if (!t.depth.empty()) m_p->TextOut(x, m_sheetY(t.depthTop), t.depth);
    if (!t.width.empty()) m_p->TextOut(x, m_sheetY(t.widthTop), t.width);
    if (t.leaderFrom != t.leaderTo)
      Line(m_p, m_sheetX(t.leaderFrom), m_sheetY(kSpanLeaderMm), m_sheetX(t.leaderTo),
           m_sheetY(kSpanLeaderMm));
    m_p->SelectFont(Font(mark.fontMm));
    m_p->SetTextAlign(ETextAlign::CentreBottom);
    if (!mark.text.empty()) m_p->TextOut(xm, m_sheetY(250.5), mark.text);
  }

 private:
  CLogFont Font(double mm) const { return SheetFont(Trunc(mm * m_u * m_z)); }
  // The parts of a thin line that keep a quarter of the 3 mm font clear of the texts, and on a
  // device where that is less than a pixel and a half (the screen at 25 % and 50 %) a pixel and
  // a half: the line's antialiased end, its round cap half a pixel on, then leaves the pixels
  // at a text's edge untouched, and no scrap of the line between two texts stacked a lane apart
  // is drawn into them.
  std::vector<std::pair<int, int>> Runs(int x, double topMm) const {
    const double margin =
        std::max(kTextGap * Trunc(3 * m_u * m_z), kLeastPixelsClear * m_p->PixelUnits());
    return ClearRuns(x, m_sheetY(kBandFootMm), m_sheetY(topMm), m_breaks, margin);
  }

  CSheetView& m_view;
  ISheetPainter* m_p;
  const CBarSheetsDoc& m_doc;
  double m_z, m_u;
  CPageScale m_scale;
  std::function<int(double)> m_sheetX, m_sheetY;
  std::vector<CTextExtent> m_breaks;
  CDimensionSpec m_dim;
};

// The band in DXF, in the writer's current layer and colour: x at the page's scale as on
// paper, its rows in the sheet's mm mapping (the same numbers as the print); the thin lines
// broken behind `breaks` as printed.
class CDxfBand : public CBandOutput {
 public:
  CDxfBand(CDxfWriter& w, const CBarSheetsDoc& doc, double z, const CPageScale& scale,
           std::vector<CTextExtent> breaks)
      : m_w(w), m_doc(doc), m_z(z), m_scale(scale), m_breaks(std::move(breaks)),
        m_dim(BandDimension(Trunc(kDotMm * kDxfPerMmY))) {}

  int X(int A) const override { return m_scale.DxfX(A); }
  void Axis(int x) override { Line("CENTER1", x, kAxisTopMm); }
  void Marker(int columnEnd, int x) override {
    CSheetView::DxfGridMarker(m_doc, m_z, columnEnd, x, DxfSheetY(255), m_w);
  }
  void Dashed(int x, double topMm) override { Line("DASHED1", x, topMm); }
  void Dimension(int xa, int xb, double rowMm, int value, const CFigurePlace& place) override {
    const int y = DxfSheetY(rowMm);
    m_dim.x1 = xa, m_dim.y1 = y, m_dim.x2 = xb, m_dim.y2 = y;
    m_dim.text = std::to_string(value);
    m_dim.textMode = place.mode;
    // The figures as printed in the 3 mm font.
    m_w.DimensionLine(m_dim, DxfDimensionBox(m_dim.text, kBandFontMm));
    if (place.mode != 3) return;
    DxfSheetText(m_w, DxfSheetX(place.left), DxfSheetY(rowMm + place.lift), m_dim.text,
                 ETextAlign::LeftBottom, place.fontMm);
    if (place.leaderFrom != place.leaderTo)
      DxfLine(m_w, DxfSheetX(place.leaderFrom), y, DxfSheetX(place.leaderTo), y);
    if (place.standsOff)
      DxfLine(m_w, DxfSheetX(place.riserX), y, DxfSheetX(place.riserX),
              DxfSheetY(rowMm + place.lift));
    if (const std::optional<double> near = ShoulderEnd(place))
      DxfLine(m_w, DxfSheetX(place.riserX), DxfSheetY(rowMm + place.lift), DxfSheetX(*near),
              DxfSheetY(rowMm + place.lift));
  }
  void SpanTexts(int xa, int xb, const CSpanTexts& t, const CFittedText& mark) override {
    const int xm = (xa + xb) / 2;
    const int x = t.beside ? DxfSheetX(t.x) : xm;
    DxfSheetText(m_w, x, DxfSheetY(t.depthTop), t.depth, ETextAlign::CentreTop, t.fontMm);
    DxfSheetText(m_w, x, DxfSheetY(t.widthTop), t.width, ETextAlign::CentreTop, t.fontMm);
    if (t.leaderFrom != t.leaderTo)
      DxfLine(m_w, DxfSheetX(t.leaderFrom), DxfSheetY(kSpanLeaderMm), DxfSheetX(t.leaderTo),
              DxfSheetY(kSpanLeaderMm));
    DxfSheetText(m_w, xm, DxfSheetY(250.5), mark.text, ETextAlign::CentreBottom, mark.fontMm);
  }

 private:
  void Line(const char* type, int x, double topMm) {
    m_w.SetLineType(type);
    for (const auto& [from, to] : ClearRuns(x, DxfSheetY(kBandFootMm), DxfSheetY(topMm),
                                            m_breaks, kTextGap * 3 * kDxfPerMmY))
      DxfLine(m_w, x, from, x, to);
    m_w.SetLineType("CONTINUOUS");
  }

  CDxfWriter& m_w;
  const CBarSheetsDoc& m_doc;
  double m_z;
  CPageScale m_scale;
  std::vector<CTextExtent> m_breaks;
  CDimensionSpec m_dim;
};

}  // namespace

void CSheetView::DrawSpanBand(ISheetPainter* p, const CBarSheetsDoc& doc, double z, int page,
                              const CGirderViewLayout& view) {
  if (!p || !doc.m_EngineRef) return;
  const CBandPage b = BandPage(doc, page);
  const CGirderCalcInput* input = doc.m_CalcInputRef;
  if (!input || b.first < 0) return;
  const double u = m_UnitsPerMm;
  auto sheetX = [this, u, z](double mm) { return m_SheetLeft + Trunc(mm * u * z); };
  auto sheetY = [this, z](double mm) { return Y(mm, z); };
  const CBandArrangement arranged = ArrangeBand(doc, page, b);
  // The thin lines are broken behind the girder view's texts and the band's figures wider than
  // their dimensions.
  std::vector<CTextExtent> breaks = view.TextBoxes(*this, z);
  for (const CTextExtent& box : FigureBoxes(arranged, sheetX, sheetY)) breaks.push_back(box);

  const ETextAlign oldAlign = p->SetTextAlign(ETextAlign::CentreBottom);
  const CSheetBrush oldBrush = p->SelectBrush(CSheetBrush{EBrushKind::Solid, kBlack});
  const CSheetPen pen = Pen(Trunc(kBandPenMm * u * z));
  const CSheetPen oldPen = p->SelectPen(pen);
  const CLogFont oldFont = p->SelectFont(SheetFont(Trunc(5 * u * z)));
  CPaintedBand band(*this, p, doc, z, PageScaleOf(doc, page), sheetX, sheetY, std::move(breaks));
  WalkBand(b, *input, PageScaleOf(doc, page), arranged, band);

  p->SelectFont(SheetFont(Trunc(3 * u * z)));
  int list[16] = {};
  DrawSectionList(p, doc, z, b.ListColumns(), list, page);
  p->SelectPen(pen);
  for (const auto& [top, foot] : SpanBandConnectors(doc, page, z))
    Line(p, top, Y(kBandFootMm, z), foot, Y(kSectionListTopMm, z));

  p->SelectBrush(oldBrush);
  p->SelectFont(oldFont);
  p->SelectPen(oldPen);
  p->SetTextAlign(oldAlign);
}

std::vector<std::pair<int, int>> CSheetView::SpanBandConnectors(const CBarSheetsDoc& doc,
                                                                 int page, double z) const {
  const CPageScale scale = PageScaleOf(doc, page);
  std::vector<std::pair<int, int>> ends;
  for (const CBandConnector& c : BandConnectors(doc, page))
    ends.emplace_back(BandSheetX(*this, scale, c.A, z),
                      X(kListFirstLineMm, z) + Trunc(c.listMm * m_UnitsPerMm * z));
  return ends;
}

void CSheetView::DxfSpanBand(int, double z, const CBarSheetsDoc& doc, int page,
                             const CGirderViewLayout& view, CDxfWriter& w) {
  if (!doc.m_EngineRef) return;
  const CBandPage b = BandPage(doc, page);
  const CGirderCalcInput* input = doc.m_CalcInputRef;
  if (!input || b.first < 0) return;
  const std::string oldLayer = w.SetLayer("SPAN");
  const std::int32_t oldColor = w.SetColor(6);
  const std::string oldType = w.SetLineType("CONTINUOUS");
  // The dimension figures in the writer's height: the printed 3 mm font's capitals.
  const std::int32_t oldHeight = w.SetTextHeight(DxfSheetTextHeight(kBandFontMm));

  const CBandArrangement arranged = ArrangeBand(doc, page, b);
  // The thin lines broken behind the elevation's texts and the band's figures wider than their
  // dimensions, as printed.
  std::vector<CTextExtent> breaks = view.DxfTextBoxes();
  for (const CTextExtent& box : FigureBoxes(arranged, DxfSheetX, DxfSheetY))
    breaks.push_back(box);
  const CPageScale scale = PageScaleOf(doc, page);
  CDxfBand band(w, doc, z, scale, std::move(breaks));
  WalkBand(b, *input, scale, arranged, band);

  int list[16] = {};
  DxfSectionList(z, b.ListColumns(), list, doc, page, w);

  w.SetLayer("LIST");
  w.SetColor(3);
  w.SetLineType("DASHED1");
  const int yTop = DxfMmY(kBandFootMm, z), yBottom = DxfMmY(kSectionListTopMm, z);
  for (const CBandConnector& c : BandConnectors(doc, page)) {
    w.MoveToJoined(scale.DxfX(c.A), yTop);
    w.LineToJoined(DxfMmX(kListFirstLineMm, z) + Trunc(c.listMm * kDxfPerMmX * z), yBottom);
  }

  w.SetTextHeight(oldHeight);
  w.SetLineType(oldType);
  w.SetColor(oldColor);
  w.SetLayer(oldLayer);
}

// ---------------------------------------------------------------------------------------------
// The page.

CScrollRequest CSheetView::OnDraw(ISheetPainter* p, CBarSheetsDoc* doc, int windowWidth,
                                  int windowHeight) {
  if (!p || !doc) return {};
  const double z = doc->m_ZoomFactor;
  SetScreenSheet(z);
  bool edge = false;
  if (windowHeight > m_SheetHeight) {
    m_SheetBottom -= (windowHeight - m_SheetHeight) / 2;
    edge = true;
  }
  if (windowWidth > m_SheetWidth) {
    m_SheetLeft += (windowWidth - m_SheetWidth) / 2;
    edge = true;
  }
  DrawTitleFrame(p, TitleFrameDataOf(*doc), z, edge, doc->m_CurrentPage);
  // A girder the engine could not calculate shows its title frame only (its failure was told).
  if (doc->ShowsGirderBars()) {
    const CGirderViewLayout view = LayOutGirderView(*doc, doc->m_CurrentPage);
    DrawSpanBand(p, *doc, z, doc->m_CurrentPage, view);
    return DrawGirderView(p, doc, z, view);
  }
  return {};
}

}  // namespace rbdraw
