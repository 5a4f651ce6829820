// The girder page below the elevation: the span band (axes, span and face dimensions, parts,
// connectors), the section list with its section figures and bar texts, and the page as the
// view draws it on screen. Screen forms draw on a sheet painter in this view's logical units;
// DXF forms write through the writer in drawing units: the sheet's mm mapping, the girder's
// positions at the page's scale as on paper (`PageScaleOf`).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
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
  vline(X(32, z), 40, 95);
  positions[0] = X(32, z);

  const int half = small.lfHeight / 2;
  for (const CListLabel& l : kListLabels)
    p->TextOut(X(22.5, z), Y(l.y, z) - (l.middle ? half : 0), l.text);

  const int w = ColumnWidthMm(columnCount, 40);
  const int columnUnits = Trunc(w * u * z);
  const CPageSpans spans = PageSpans(doc, page);
  CGirderCalcEngine& engine = *doc.m_EngineRef;
  int i = 1;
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
        const int x = X(32, z) + Trunc(static_cast<double>(w) * i * u * z);
        vline(x, 40, 90);
        positions[4 * j + s + 1] = x;
        ++i;
      }
      const int partIndex = std::clamp(work->Zone(s)[kZPart], 0, 2);
      DrawSectionFigure(p, xs, Y(87, z), xs + columnUnits / 2, Y(58, z),
                        section->Parts[partIndex], z);
      DrawSectionTexts(p, doc, xs, w, engine, k, s, z);
    }
    p->SelectPen(thick);
    const int right = X(32, z) + Trunc(static_cast<double>(w) * i * u * z);
    vline(right, 40, 95);
    positions[4 * j + 3] = right;
    if (j + 1 < kPageSlots) positions[4 * (j + 1)] = right;
    lastRight = right;
    ++i;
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
  hline(40, X(32, z), lastRight);
  hline(95, X(32, z), lastRight);
  p->SelectPen(thin);
  for (double y : {46.0, 52.0, 58.0, 87.0, 90.0}) hline(y, X(32, z), lastRight);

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
  vline(X(32), 40, 95);
  positions[0] = X(32);

  // The print sets a middle label's foot half its font's size, in whole print units, below y.
  const double half = Trunc(kListFontMm * 10) / 2 / 10.0;
  for (const CListLabel& l : kListLabels)
    DxfSheetText(w, X(22.5), Y(l.y - (l.middle ? half : 0)), l.text, ETextAlign::CentreBottom,
                 kListFontMm * z);

  const int width = ColumnWidthMm(columnCount, 40);
  const int columnUnits = Trunc(width * kDxfPerMmX * z);
  auto columnX = [&](int i) { return X(32) + Trunc(static_cast<double>(width) * i * kDxfPerMmX * z); };
  const CPageSpans spans = PageSpans(doc, page);
  CGirderCalcEngine& engine = *doc.m_EngineRef;
  int i = 1;
  int lastRight = positions[0];
  for (int j = 0; j < spans.count; ++j) {
    const int k = spans.first + j;
    const CSpanWork* work = engine.GetSpanWork(k);
    const CSpanSection* section = engine.IsSectionLoaded(k) ? engine.GetSpanSection(k) : nullptr;
    const int n = section ? PositionCount(work) : 0;
    for (int s = 0; s < n; ++s) {
      const int xs = positions[4 * j + s];
      if (s < n - 1) {
        const int x = columnX(i);
        vline(x, 40, 90);
        positions[4 * j + s + 1] = x;
        ++i;
      }
      const int partIndex = std::clamp(work->Zone(s)[kZPart], 0, 2);
      DxfSectionFigure(xs, Y(87), xs + columnUnits / 2, Y(58), section->Parts[partIndex], z, w);
      DxfSectionTexts(doc, xs, width, engine, k, s, z, w);
    }
    const int right = columnX(i);
    vline(right, 40, 95);
    positions[4 * j + 3] = right;
    if (j + 1 < kPageSlots) positions[4 * (j + 1)] = right;
    lastRight = right;
    ++i;
    const CFittedText mark = ListMark(doc, k, std::max(n, 1) * width);
    DxfSheetText(w, (positions[4 * j] + right) / 2, Y(90), mark.text, ETextAlign::CentreBottom,
                 mark.fontMm * z);
  }
  hline(40, X(32), lastRight);
  hline(95, X(32), lastRight);
  for (double y : {46.0, 52.0, 58.0, 87.0, 90.0}) hline(y, X(32), lastRight);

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
      const int from = A[j] - C[j] + W[j];
      if (valid[j + 1]) dimension(from, A[j + 1] - C[j + 1], 0, work[4]);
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
// The band's figures, depth and width texts are set in the 3 mm font.
constexpr double kBandFontMm = 3;
// How far a figure set beyond its dimension's end stands from it (`PlaceDimensionText`).
constexpr double kBeyondMm = 0.8 * kBandFontMm;

// One dimension of the band in the order the band draws them, its ends in sheet mm from the
// sheet's left edge: from (point 1) to (point 2), on the row at `row` mm; `side` the end its
// figure goes beyond where it does not fit between them (1 point 1, 2 point 2, 0 none: set
// over its middle).
struct CBandDim {
  double from = 0, to = 0, row = 0;
  int value = 0, side = 0;
};

// Where a dimension's figure stands: `mode` as `PlaceDimensionText` has it (0 at the middle, 1
// beyond point 1, 2 beyond point 2, each with its leader), or 3 with its box's left edge at
// `left` (sheet mm) and a leader along the dimension line from `leaderFrom` to `leaderTo`.
// `breaks`: a figure wider than its dimension over its middle, behind which the band's thin
// lines are broken; its box runs from `left` to `right` on the row.
struct CFigurePlace {
  int mode = 0;
  double left = 0, right = 0, row = 0;
  double leaderFrom = 0, leaderTo = 0;
  bool breaks = false;
};

// A span's depth and width texts as the band sets them, in a font of `fontMm`.
struct CSpanTexts {
  std::string depth, width;
  double fontMm = kBandFontMm;
};

// The band's figures and span texts of a page, arranged on the sheet (mm) alike for every
// output (each output arranges them as it lays out the page's view); `holds` is false where some cannot stand clear of one another and of the band's
// lines.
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

// Whether a figure of `width` mm fits between its dimension's ends, a quarter of a millimetre
// clear of each (the lines' pens, and an output's rounding to its units at 50 %).
bool FigureFits(const CBandDim& d, double width) {
  return width + 2 * 0.25 <= std::abs(d.to - d.from);
}

// The figures of one row arranged: every figure that fits stands over its middle; each of the
// others takes the first place, in its order of preference, that keeps it a quarter of the
// font's size (kTextGap) clear of the row's other figures and of the thin lines crossing the
// row (`lines`), keeps the figures in their dimensions' order, whose leader runs under no other
// figure and that no other leader runs under:
// beyond the end it goes beyond (`side`), over its middle with the thin lines broken behind it,
// beyond the other end, then stepped out half a character at a time on either side. Figures
// that can reach one another are placed together, trying every choice of places in that order
// (a few thousand at most); false where they find none.
bool ArrangeRow(const std::vector<CBandDim>& dims, const std::vector<std::size_t>& row,
                const std::vector<double>& lines, std::vector<CFigurePlace>& places) {
  const double h = kBandFontMm, gap = kTextGap * h, step = h / 2;
  // A leader may run under less than a character of another figure: under the end of a figure
  // set over the middle of the dimension next to its own.
  const double underTolerance = 0.4 * h;
  constexpr int kSteps = 10;
  constexpr long kTries = 20000;
  const double roomLeft = kFrameLeftMm + kFramePenMm / 2 + gap;
  const double roomRight = kFrameRightMm - kFramePenMm / 2 - gap;
  struct CPlaced {
    double left, right, leaderLo, leaderHi;
    double middle;  // of its dimension
  };
  std::vector<CPlaced> placed;
  auto width = [&](std::size_t i) {
    return SheetTextWidth(std::to_string(dims[i].value), h);
  };
  auto overlap = [](double a1, double a2, double b1, double b2) {
    return std::min(a2, b2) - std::max(a1, b1);
  };
  // A candidate place of the figure of a dimension whose middle is `middle` is clear of what
  // stands already, and the figures stand in their dimensions' order.
  auto clear = [&](const CFigurePlace& c, bool crossable, double middle) {
    if (c.left < roomLeft || c.right > roomRight) return false;
    const double lo = std::min(c.leaderFrom, c.leaderTo), hi = std::max(c.leaderFrom, c.leaderTo);
    if (!crossable)
      for (const double x : lines)
        if (x > c.left - gap && x < c.right + gap) return false;
    for (const CPlaced& p : placed) {
      if (p.middle != middle && (p.middle < middle) != (p.left + p.right < c.left + c.right))
        return false;
      if (overlap(c.left - gap, c.right + gap, p.left, p.right) > 0) return false;
      if (hi > lo && overlap(lo, hi, p.left, p.right) > underTolerance) return false;
      if (p.leaderHi > p.leaderLo && overlap(p.leaderLo, p.leaderHi, c.left, c.right) > underTolerance)
        return false;
    }
    return true;
  };
  auto push = [&](const CFigurePlace& c, double middle) {
    placed.push_back({c.left, c.right, std::min(c.leaderFrom, c.leaderTo),
                      std::max(c.leaderFrom, c.leaderTo), middle});
  };
  auto middleOf = [&](std::size_t i) { return (dims[i].from + dims[i].to) / 2; };
  // The places of a figure that does not fit, in its order of preference.
  auto candidates = [&](std::size_t i) {
    const CBandDim& d = dims[i];
    const double w = width(i), lo = std::min(d.from, d.to), hi = std::max(d.from, d.to);
    const bool forward = d.to >= d.from;
    std::vector<std::pair<CFigurePlace, bool>> out;  // the place, whether lines may cross it
    auto beyond = [&](bool left, int k) {
      CFigurePlace c;
      c.row = d.row;
      const double end = left ? lo : hi;
      if (k == 0) {
        // As `PlaceDimensionText` sets it, its leader 1.5 widths long from the end.
        c.mode = left == forward ? 1 : 2;
        c.left = left ? end - kBeyondMm - w : end + kBeyondMm;
        c.leaderFrom = end, c.leaderTo = left ? end - 1.5 * w : end + 1.5 * w;
      } else {
        c.mode = 3;
        c.left = left ? end - kBeyondMm - k * step - w : end + kBeyondMm + k * step;
        c.leaderFrom = end, c.leaderTo = left ? c.left : c.left + w;
      }
      c.right = c.left + w;
      out.push_back({c, false});
    };
    auto middle = [&] {
      CFigurePlace c;
      c.row = d.row;
      c.left = (lo + hi) / 2 - w / 2, c.right = c.left + w;
      c.breaks = true;
      out.push_back({c, true});
    };
    const bool firstLeft = d.side == 0 ? true : (d.side == 1) == forward;
    if (d.side != 0) beyond(firstLeft, 0);
    middle();
    if (d.side == 0) beyond(true, 0);
    beyond(!firstLeft, 0);
    for (int k = 1; k <= kSteps; ++k) {
      beyond(firstLeft, k);
      beyond(!firstLeft, k);
    }
    return out;
  };

  // The figures that fit stand over their middles.
  std::vector<std::size_t> loose;
  for (const std::size_t i : row) {
    const CBandDim& d = dims[i];
    const double w = width(i);
    if (!FigureFits(d, w)) {
      loose.push_back(i);
      continue;
    }
    CFigurePlace& c = places[i];
    c.row = d.row;
    c.left = (d.from + d.to) / 2 - w / 2, c.right = c.left + w;
    push(c, middleOf(i));
  }
  std::sort(loose.begin(), loose.end(), [&](std::size_t a, std::size_t b) {
    return dims[a].from + dims[a].to < dims[b].from + dims[b].to;
  });
  // Groups of figures whose places can reach one another, placed together.
  const double reach = kBeyondMm + kSteps * step + gap;
  std::size_t g = 0;
  while (g < loose.size()) {
    std::size_t e = g + 1;
    auto hiOf = [&](std::size_t i) {
      return std::max(dims[i].from, dims[i].to) + reach + width(i);
    };
    double hiEnd = hiOf(loose[g]);
    while (e < loose.size() &&
           std::min(dims[loose[e]].from, dims[loose[e]].to) - reach - width(loose[e]) < hiEnd) {
      hiEnd = std::max(hiEnd, hiOf(loose[e]));
      ++e;
    }
    std::vector<std::vector<std::pair<CFigurePlace, bool>>> choices;
    for (std::size_t k = g; k < e; ++k) choices.push_back(candidates(loose[k]));
    long tries = 0;
    std::function<bool(std::size_t)> place = [&](std::size_t k) {
      if (k == choices.size()) return true;
      for (const auto& [c, crossable] : choices[k]) {
        if (++tries > kTries) return false;
        if (!clear(c, crossable, middleOf(loose[g + k]))) continue;
        push(c, middleOf(loose[g + k]));
        places[loose[g + k]] = c;
        if (place(k + 1)) return true;
        placed.pop_back();
      }
      return false;
    };
    if (!place(0)) return false;
    g = e;
  }
  return true;
}

// The depth and width texts of a span from `xa` to `xb` (sheet mm): as they stand, with their
// blanks, where their glyphs keep clear of the axes' chain lines and of the markers' circles
// above them; else without the blanks that space them out; else that in a smaller font (down
// to kSheetFontLeast of its size). Empty where even that does not fit (never cut).
CSpanTexts SpanTexts(const CGirderCalcSpan& span, double xa, double xb, bool& holds) {
  CSpanTexts t{DepthText(span), WidthText(span), kBandFontMm};
  const double gap = kTextGap * kBandFontMm;
  // The depth text's top stands half a millimetre below the markers' circles (10 mm across, on
  // the axes): its glyphs keep that far from the axis, the width text's a gap from the chain
  // line.
  const double depthRoom = xb - xa - 2 * 2.3, widthRoom = xb - xa - 2 * gap;
  auto fitsCentred = [&](const std::string& text, double fontMm, double room) {
    const auto [l, r] = CentredGlyphs(text, fontMm);
    return -l <= room / 2 && r <= room / 2;
  };
  if (fitsCentred(t.depth, kBandFontMm, depthRoom) && fitsCentred(t.width, kBandFontMm, widthRoom))
    return t;
  auto compact = [](const std::string& text) {
    std::string out;
    for (const char c : text)
      if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    // No blank inside the brackets: "( 200/ 200 )" reads "(200/200)".
    std::string tight;
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (out[i] == ' ' && i > 0 && (out[i - 1] == '(' || out[i - 1] == '/')) continue;
      if (out[i] == ' ' && i + 1 < out.size() && (out[i + 1] == ')' || out[i + 1] == '/'))
        continue;
      tight += out[i];
    }
    return tight;
  };
  t.depth = compact(t.depth), t.width = compact(t.width);
  const CFittedText depth = FitSheetText(t.depth, kBandFontMm, depthRoom);
  const CFittedText width = FitSheetText(t.width, kBandFontMm, widthRoom);
  t.fontMm = std::min(depth.fontMm, width.fontMm);
  if (depth.text != t.depth || width.text != t.width || depthRoom <= 0 || widthRoom <= 0) {
    holds = false;
    t.depth.clear(), t.width.clear();
  }
  return t;
}

CBandArrangement ArrangeBand(const CBarSheetsDoc& doc, int page, const CBandPage& b) {
  CBandArrangement a;
  const CGirderCalcInput* input = doc.m_CalcInputRef;
  const CPageScale scale = PageScaleOf(doc, page);
  if (!input || scale.N <= 0 || b.count == 0) return a;
  auto mm = [&](double A) { return scale.FirstAxisMm + A / scale.N; };
  const std::vector<CBandDim> dims = BandDims(b, scale);
  a.figures.resize(dims.size());
  std::vector<double> axes{mm(0)}, faces, parts;
  for (int j = 0; j < b.count; ++j) {
    const CSpanWork& work = *b.spans[j].work;
    axes.push_back(mm(work[0] + work[1] - b.S0));
    for (int s = 0; s < b.spans[j].n; ++s) parts.push_back(mm(work[0] + work[10 + s] - b.S0));
  }
  for (int j = 0; j <= b.count; ++j)
    if (b.valid[j]) faces.insert(faces.end(), {mm(b.A[j] - b.C[j]), mm(b.A[j] - b.C[j] + b.W[j])});
  for (const double row : {kSpanRowMm, kFaceRowMm, kClearRowMm, kPartRowMm}) {
    // The thin lines reaching into the row's figures.
    std::vector<double> lines = axes;
    if (row < kFaceTopMm) lines.insert(lines.end(), faces.begin(), faces.end());
    if (row < kPartTopMm) lines.insert(lines.end(), parts.begin(), parts.end());
    std::vector<std::size_t> figures;
    for (std::size_t i = 0; i < dims.size(); ++i)
      if (dims[i].row == row) figures.push_back(i);
    if (!ArrangeRow(dims, figures, lines, a.figures)) a.holds = false;
  }
  for (int j = 0; j < b.count; ++j)
    a.spans.push_back(SpanTexts(input->Spans[static_cast<std::size_t>(b.spans[j].k)],
                                axes[static_cast<std::size_t>(j)],
                                axes[static_cast<std::size_t>(j) + 1], a.holds));
  return a;
}

// The glyph boxes of the figures over dimensions shorter than they are (`breaks`), in an
// output's units through `x` and `y` (sheet mm to units): the band's thin lines are broken
// behind them.
template <class MmX, class MmY>
std::vector<CTextExtent> FigureBoxes(const CBandArrangement& a, MmX x, MmY y) {
  std::vector<CTextExtent> boxes;
  for (const CFigurePlace& f : a.figures)
    if (f.breaks)
      boxes.push_back({static_cast<double>(x(f.left)), static_cast<double>(x(f.right)),
                       static_cast<double>(y(f.row)),
                       static_cast<double>(
                           y(f.row + (kSheetFontAscent + kSheetFontDescent) * kBandFontMm))});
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
  return ArrangeBand(doc, page, BandPage(doc, page)).holds;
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

void CSheetView::DrawSpanBand(ISheetPainter* p, const CBarSheetsDoc& doc, double z, int page,
                              const CGirderViewLayout& view) {
  if (!p || !doc.m_EngineRef) return;
  const CBandPage b = BandPage(doc, page);
  const CGirderCalcInput* input = doc.m_CalcInputRef;
  if (!input || b.first < 0) return;
  const double u = m_UnitsPerMm;
  const CPageScale scale = PageScaleOf(doc, page);
  const int N = scale.N;

  const ETextAlign oldAlign = p->SetTextAlign(ETextAlign::CentreBottom);
  const CSheetBrush oldBrush = p->SelectBrush(CSheetBrush{EBrushKind::Solid, kBlack});
  const CSheetPen pen = Pen(Trunc(0.2 * u * z));
  const CSheetPen oldPen = p->SelectPen(pen);
  const CLogFont font3 = SheetFont(Trunc(3 * u * z)), font5 = SheetFont(Trunc(5 * u * z));
  const CLogFont oldFont = p->SelectFont(font5);

  const int x0 = m_SheetLeft + Trunc(scale.FirstAxisMm * u * z);
  auto X = [&](double A) { return x0 + Trunc(A * u * z / N); };
  auto sheetX = [&](double mm) { return m_SheetLeft + Trunc(mm * u * z); };
  auto sheetY = [&](double mm) { return Y(mm, z); };
  const CBandArrangement arranged = ArrangeBand(doc, page, b);
  // The thin lines broken behind the girder view's texts and the band's figures wider than
  // their dimensions.
  std::vector<CTextExtent> texts = view.TextBoxes(*this, z);
  for (const CTextExtent& box : FigureBoxes(arranged, sheetX, sheetY)) texts.push_back(box);
  const double clear = kTextGap * Trunc(3 * u * z);
  auto axis = [&](int x) {
    for (const auto& [from, to] : ClearRuns(x, Y(kBandFootMm, z), Y(250, z), texts, clear))
      CDraw::DrawChainLine(p, x, from, x, to, Trunc(20 * u * z));
  };
  auto dashed = [&](int x, double top) {
    for (const auto& [from, to] : ClearRuns(x, Y(kBandFootMm, z), Y(top, z), texts, clear))
      CDraw::DrawDashedLine(p, x, from, x, to, Trunc(2 * u * z));
  };
  CDimensionSpec dim = BandDimension(Trunc(0.5 * u * z));
  // The dimensions in the order `BandDims` lists them, each figure where the arrangement puts
  // it.
  std::size_t figure = 0;
  auto dimension = [&](int xa, int xb, double y, int value) {
    const CFigurePlace place =
        figure < arranged.figures.size() ? arranged.figures[figure] : CFigurePlace{};
    ++figure;
    dim.x1 = xa, dim.y1 = Y(y, z), dim.x2 = xb, dim.y2 = Y(y, z);
    dim.text = std::to_string(value);
    dim.textMode = place.mode;
    CDraw::DrawDimension(p, dim);
    if (place.mode != 3) return;
    const ETextAlign align = p->SetTextAlign(ETextAlign::LeftBottom);
    p->TextOut(sheetX(place.left), Y(y, z), dim.text);
    p->SetTextAlign(align);
    Line(p, sheetX(place.leaderFrom), Y(y, z), sheetX(place.leaderTo), Y(y, z));
  };

  axis(X(0));
  DrawGridMarker(p, doc, z, b.first, X(0));
  int band[16] = {};
  int xa = X(0);
  for (int j = 0; j < b.count; ++j) {
    const int k = b.spans[j].k;
    const CSpanWork& work = *b.spans[j].work;
    const int xb = X(work[0] + work[1] - b.S0);
    axis(xb);
    p->SelectFont(font3);
    dimension(xa, xb, kSpanRowMm, work[1]);
    const CGirderCalcSpan& span = input->Spans[static_cast<std::size_t>(k)];
    const int xm = (xa + xb) / 2;
    p->SetTextAlign(ETextAlign::CentreTop);
    if (static_cast<std::size_t>(j) < arranged.spans.size()) {
      const CSpanTexts& t = arranged.spans[static_cast<std::size_t>(j)];
      p->SelectFont(SheetFont(Trunc(t.fontMm * u * z)));
      if (!t.depth.empty()) p->TextOut(xm, Y(250.5, z), t.depth);
      if (!t.width.empty()) p->TextOut(xm, Y(247, z), t.width);
    }
    const CFittedText mark = BandMark(span, work[1], N);
    CLogFont markFont = font5;
    markFont.lfHeight = Trunc(mark.fontMm * u * z);
    p->SelectFont(markFont);
    p->SetTextAlign(ETextAlign::CentreBottom);
    if (!mark.text.empty()) p->TextOut(xm, Y(250.5, z), mark.text);
    p->SelectFont(font5);
    DrawGridMarker(p, doc, z, k + 1, xb);
    xa = xb;
  }

  for (int j = 0; j < b.count; ++j) {
    const CSpanWork& work = *b.spans[j].work;
    for (int s = 0; s < b.spans[j].n; ++s) {
      const int x = X(work[0] + work[10 + s] - b.S0);
      dashed(x, kPartTopMm);
      if (s + 1 < kPageSlots) band[4 * j + s + 1] = x;
    }
  }

  p->SelectFont(font3);
  for (int j = 0; j <= b.count; ++j) {
    if (!b.valid[j]) continue;
    const int xl = X(b.A[j] - b.C[j]), xr = X(b.A[j] - b.C[j] + b.W[j]), xaxis = X(b.A[j]);
    dashed(xl, kFaceTopMm);
    if (j > 0) band[4 * (j - 1) + 3] = xl;
    const CBandFaceDims d = BandFaceDims(xl, xaxis, xr, b.C[j], b.W[j]);
    dashed(xr, kFaceTopMm);
    if (j < b.count) band[4 * j] = xr;
    dimension(d.a1, d.b1, kFaceRowMm, d.t1);
    dimension(d.a2, d.b2, kFaceRowMm, d.t2);
  }

  b.ForEachSpanDimension([&](int from, int to, int level, int value) {
    dimension(X(from), X(to), level == 0 ? kClearRowMm : kPartRowMm, value);
  });

  int list[16] = {};
  DrawSectionList(p, doc, z, b.ListColumns(), list, page);

  p->SelectPen(pen);
  for (int j = 0; j < b.count; ++j) {
    auto connect = [&](int slot) {
      Line(p, band[4 * j + slot], Y(kBandFootMm, z), list[4 * j + slot], Y(kSectionListTopMm, z));
    };
    for (int s = 0; s < b.spans[j].n; ++s) connect(s);
    connect(3);
  }

  p->SelectBrush(oldBrush);
  p->SelectFont(oldFont);
  p->SelectPen(oldPen);
  p->SetTextAlign(oldAlign);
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
  const std::int32_t oldHeight = w.SetTextHeight(DxfSheetTextHeight(3));

  // The printed band: x at the page's scale, its rows in the sheet's mm (the same numbers as
  // `DrawSpanBand`), both through the frame's mapping.
  const CPageScale scale = PageScaleOf(doc, page);
  auto X = [&](int A) { return scale.DxfX(A); };
  auto Y = [](double mm) { return DxfSheetY(mm); };
  const CBandArrangement arranged = ArrangeBand(doc, page, b);
  // The thin lines broken behind the elevation's texts and the band's figures wider than their
  // dimensions, as printed.
  std::vector<CTextExtent> texts = view.DxfTextBoxes();
  for (const CTextExtent& box : FigureBoxes(arranged, DxfSheetX, DxfSheetY))
    texts.push_back(box);
  const double clear = kTextGap * 3 * kDxfPerMmY;
  auto vline = [&](const char* type, int x, double top) {
    w.SetLineType(type);
    for (const auto& [from, to] : ClearRuns(x, Y(kBandFootMm), Y(top), texts, clear))
      DxfLine(w, x, from, x, to);
    w.SetLineType("CONTINUOUS");
  };
  // The dimensions' figures as printed in the 3 mm font.
  CDimensionSpec dim = BandDimension(Trunc(0.5 * kDxfPerMmY));
  std::size_t figure = 0;
  auto dimension = [&](int xa, int xb, double y, int value) {
    const CFigurePlace place =
        figure < arranged.figures.size() ? arranged.figures[figure] : CFigurePlace{};
    ++figure;
    dim.x1 = xa, dim.y1 = Y(y), dim.x2 = xb, dim.y2 = Y(y);
    dim.text = std::to_string(value);
    dim.textMode = place.mode;
    w.DimensionLine(dim, DxfDimensionBox(dim.text, 3));
    if (place.mode != 3) return;
    DxfSheetText(w, DxfSheetX(place.left), Y(y), dim.text, ETextAlign::LeftBottom, 3);
    DxfLine(w, DxfSheetX(place.leaderFrom), Y(y), DxfSheetX(place.leaderTo), Y(y));
  };

  vline("CENTER1", X(0), kAxisTopMm);
  DxfGridMarker(doc, z, b.first, X(0), Y(255), w);
  int band[16] = {};
  int xa = X(0);
  for (int j = 0; j < b.count; ++j) {
    const int k = b.spans[j].k;
    const CSpanWork& work = *b.spans[j].work;
    const int xb = X(work[0] + work[1] - b.S0);
    vline("CENTER1", xb, kAxisTopMm);
    dimension(xa, xb, kSpanRowMm, work[1]);
    const CGirderCalcSpan& span = input->Spans[static_cast<std::size_t>(k)];
    const int xm = (xa + xb) / 2;
    if (static_cast<std::size_t>(j) < arranged.spans.size()) {
      const CSpanTexts& t = arranged.spans[static_cast<std::size_t>(j)];
      DxfSheetText(w, xm, Y(250.5), t.depth, ETextAlign::CentreTop, t.fontMm);
      DxfSheetText(w, xm, Y(247), t.width, ETextAlign::CentreTop, t.fontMm);
    }
    const CFittedText mark = BandMark(span, work[1], scale.N);
    DxfSheetText(w, xm, Y(250.5), mark.text, ETextAlign::CentreBottom, mark.fontMm);
    DxfGridMarker(doc, z, k + 1, xb, Y(255), w);
    xa = xb;
  }

  for (int j = 0; j < b.count; ++j) {
    const CSpanWork& work = *b.spans[j].work;
    for (int s = 0; s < b.spans[j].n; ++s) {
      const int x = X(work[0] + work[10 + s] - b.S0);
      vline("DASHED1", x, kPartTopMm);
      if (s + 1 < kPageSlots) band[4 * j + s + 1] = x;
    }
  }

  for (int j = 0; j <= b.count; ++j) {
    if (!b.valid[j]) continue;
    const int xl = X(b.A[j] - b.C[j]), xr = X(b.A[j] - b.C[j] + b.W[j]), xaxis = X(b.A[j]);
    vline("DASHED1", xl, kFaceTopMm);
    if (j > 0) band[4 * (j - 1) + 3] = xl;
    const CBandFaceDims d = BandFaceDims(xl, xaxis, xr, b.C[j], b.W[j]);
    vline("DASHED1", xr, kFaceTopMm);
    if (j < b.count) band[4 * j] = xr;
    dimension(d.a1, d.b1, kFaceRowMm, d.t1);
    dimension(d.a2, d.b2, kFaceRowMm, d.t2);
  }

  b.ForEachSpanDimension([&](int from, int to, int level, int value) {
    dimension(X(from), X(to), level == 0 ? kClearRowMm : kPartRowMm, value);
  });

  int list[16] = {};
  DxfSectionList(z, b.ListColumns(), list, doc, page, w);

  w.SetLayer("LIST");
  w.SetColor(3);
  w.SetLineType("DASHED1");
  const int yTop = DxfMmY(kBandFootMm, z), yBottom = DxfMmY(95, z);
  for (int j = 0; j < b.count; ++j) {
    auto connect = [&](int slot) {
      w.MoveToJoined(band[4 * j + slot], yTop);
      w.LineToJoined(list[4 * j + slot], yBottom);
    };
    for (int s = 0; s < b.spans[j].n; ++s) connect(s);
    connect(3);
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
