/*
 * Prints two A4 portrait lists of fabrication rows, a summary list and a tag list, on a shared
 * base that places text, lines and shape figures. Each job has its plan made in the constructor:
 * which row or heading stands on which page and line, and the weight sums. BeginPrinting takes the
 * page count from the plan, and PrintPage draws the frame and then the plan's entries for the
 * current page. The plan refers to rows by their index in m_app.AmountRows, so those rows must be
 * the same while printing as when the job was made. Layout positions are tenths of a millimetre
 * from the job's origin.
 */
#include "output/ui/fablistprint.h"

#include <QFontMetrics>
#include <QPainter>

#include <array>
#include <cmath>

#include "common/platform/text.h"
#include "common/rebar/matrials.h"
#include "common/ui/qtshapepainter.h"
#include "output/fabtagrows.h"

namespace {

// Cuts toward zero, so 35.9 becomes 35 and -0.5 becomes 0.
int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

std::string Thousands(std::int32_t value) { return COutputApp::FormatThousands(static_cast<long>(value)); }

// "%5.2f" of a stock length in metres.
std::string Metres(const COutputApp& app, int code, const char* format) {
  // Turns millimetres into metres: 5500 gives " 5.50" with "%5.2f" and " 5.5" with "%4.1f". The
  // format must take exactly one double.
  return rbtext::Format(format, StockLengthOfCode(app, code) * 0.001);
}

// `text` right-justified in `width` places counted as the print font sets them: a full-width
// character takes two places (its CP932 bytes).
std::string RightJustified(const std::string& text, std::size_t width) {
  // The strings are UTF-8, where a kana takes three bytes, so size() would count too many places.
  // Ten full-width characters use 20 places and get 30 spaces in a width of 50. A text that
  // already fills the width is returned as it is, which also keeps the unsigned subtraction from
  // wrapping round.
  const std::size_t used = rbtext::Cp932ByteLength(text);
  return used >= width ? text : std::string(width - used, ' ') + text;
}

}  // namespace

// ---- common ----

CFabListPrintJob::CFabListPrintJob(const COutputApp& app, std::vector<int> rows,
                                   rbtime::LocalDateTime date)
    : m_app(app), m_rows(std::move(rows)), m_date(date) {
  m_page = CPrintPage::A4(QPageLayout::Portrait);
}

// Fonts are cached at the scale they were first used with. Emptying the cache at the start and end
// of a run keeps a run at another scale from drawing with fonts of the wrong size.
void CFabListPrintJob::BeginPrinting(QPainter& dc, CPrintInfo& info) {
  COutputPrintJob::BeginPrinting(dc, info);
  m_fonts.clear();
}

void CFabListPrintJob::EndPrinting(QPainter& dc, CPrintInfo& info) {
  m_fonts.clear();
  COutputPrintJob::EndPrinting(dc, info);
}

// Origin and offset are cut separately, so the origin shifts every point by the same whole number
// of device units. With a scale of 2.366, origin 100 and x 15 give 236 + 35 = 271, while cutting
// the sum would give 272. Positions to be lined up with these must be computed the same way.
int CFabListPrintJob::DX(double x) const { return Trunc(m_originX * m_dScale) + Trunc(x * m_dScale); }
int CFabListPrintJob::DY(double y) const { return Trunc(m_originY * m_dScale) + Trunc(y * m_dScale); }

// x and y name the corner given by `align`; the text is measured and the rectangle moved so that
// this corner lands there. A text 120 units wide, right-aligned at device position 500, starts at
// 380. Leading spaces count in the width, which the padded formats of the callers rely on.
void CFabListPrintJob::Text(QPainter& dc, int size, double x, double y, const std::string& text,
                            EAlign align) {
  // The key is the size alone, so a second style of the same size would need a wider key. The
  // first use inserts an empty pointer, which is filled just below.
  auto& font = m_fonts[size];
  if (!font) {
    font = std::make_unique<CPrintFont>();
    CreateScaledFont(font.get(), m_dScale, size, 0, 0);
  }
  dc.setFont(font->Font());
  dc.setPen(Qt::black);
  const QString q = QString::fromStdString(text);
  // Measured for the painter's device, since a printer's resolution differs from the screen's and
  // screen metrics would misplace right and bottom aligned text.
  const QFontMetrics metrics(dc.font(), dc.device());
  const int width = metrics.horizontalAdvance(q);
  const int height = metrics.height();
  const bool right = align == EAlign::RightTop || align == EAlign::RightBottom;
  const bool bottom = align == EAlign::LeftBottom || align == EAlign::RightBottom;
  const int left = right ? DX(x) - width : DX(x);
  const int top = bottom ? DY(y) - height : DY(y);
  // drawText clips what doesn't fit its rectangle, hence one unit more than the measured width.
  dc.drawText(QRect(left, top, width + 1, height), Qt::AlignLeft | Qt::AlignTop, q);
}

void CFabListPrintJob::Line(QPainter& dc, int width, double x1, double y1, double x2, double y2) {
  // A thin line at a small scale would be cut to width 0, so at least one device unit is kept. The
  // flat cap ends a line exactly at its end point.
  dc.setPen(QPen(Qt::black, std::max(1, Trunc(width * m_dScale)), Qt::SolidLine, Qt::FlatCap));
  dc.drawLine(DX(x1), DY(y1), DX(x2), DY(y2));
}

void CFabListPrintJob::Figure(QPainter& dc, const CAmountDataRecord& record, int penWidth,
                              double left, double top, double right, double bottom) {
  // A type code without a shape record leaves the figure space empty; the rest of the row is still
  // printed.
  const CShapeRecord* shape = m_app.Shapes.FindShape(record.TypeCode);
  if (shape == nullptr) return;
  std::array<std::string, kShapeFieldCount> labels;
  // Only lengths above 0 get a label, so unused parts of the shape carry no "0".
  for (int i = 0; i < kShapeFieldCount; ++i)
    if (record.PartLength[i] > 0) labels[static_cast<size_t>(i)] = std::to_string(record.PartLength[i]);
  rbui::CQtShapePainter painter(dc, m_dScale);
  DrawShapeFigure(shape, &labels, true, &painter, penWidth, DX(left), DY(top), DX(right),
                  DY(bottom));
}

// ---- summary list ----

CSummaryListPrintJob::CSummaryListPrintJob(const COutputApp& app, std::vector<int> rows,
                                           std::string customerName, rbtime::LocalDateTime date)
    : CFabListPrintJob(app, std::move(rows), date), m_customerName(std::move(customerName)) {
  m_strJobName = "加工明細出力";
  m_originX = m_originY = 100;
  // Uses m_rows, not the parameter, which was moved into the base and no longer holds the rows.
  m_plan = PlanSummaryList(m_app, m_rows);
}

void CSummaryListPrintJob::BeginPrinting(QPainter& dc, CPrintInfo& info) {
  CFabListPrintJob::BeginPrinting(dc, info);
  info.m_nMaxPage = m_plan.Pages;  // no rows: no page, nothing printed
}

void CSummaryListPrintJob::PrintPage(QPainter& dc, CPrintInfo& info) {
  const int page = info.m_nCurPage;
  // Must come before front(), which is undefined on an empty vector.
  if (m_plan.Rows.empty()) return;
  // The header on each page names the part and floor of the plan's first row, not those of the
  // first row on that page.
  const CFabTagRow first =
      MakeTagRow(m_app, m_app.AmountRows[static_cast<size_t>(m_plan.Rows.front().Row)]);
  DrawHeader(dc, first, page);
  for (const CSummaryRowPlace& place : m_plan.Rows)
    if (place.Page == page) DrawRow(dc, place);
  if (m_plan.TotalPage == page) {
    // The same height as the weights in DrawRow: the line's top at 470 + 120 * line plus 45. The
    // right edges 1640 and 1790 match too, so the sums stand under their columns.
    const double y = 515 + 120 * m_plan.TotalLine;
    Text(dc, 30, 1490, y, "合計重量", EAlign::RightTop);
    Text(dc, 35, 1640, y, Thousands(m_plan.RealSum), EAlign::RightTop);
    Text(dc, 35, 1790, y, Thousands(m_plan.StockSum), EAlign::RightTop);
  }
}

void CSummaryListPrintJob::DrawHeader(QPainter& dc, const CFabTagRow& row, int page) {
  const EAlign lb = EAlign::LeftBottom;
  Text(dc, 70, 500, 70, "加　工　集　計　一　覧", lb);
  Line(dc, 5, 480, 80, 1280, 80);
  const double rules[][4] = {{0, 150, 1000, 150},    {0, 250, 1000, 250},    {0, 300, 1000, 300},
                             {1500, 100, 1800, 100}, {1500, 150, 1800, 150}, {1300, 250, 1800, 250},
                             {1300, 300, 1800, 300}};
  for (const auto& r : rules) Line(dc, 2, r[0], r[1], r[2], r[3]);
  Text(dc, 35, 0, 145, "得 意 先：", lb);
  Text(dc, 35, 200, 145, m_customerName, lb);
  Text(dc, 35, 0, 195, "現 場 名：", lb);
  Text(dc, 35, 200, 195, m_app.Information.ConstructionName, lb);
  Text(dc, 35, 200, 245, m_app.Information.ConstructionNameSub, lb);
  Text(dc, 35, 0, 295, "取付品目：", lb);
  // An index outside the table gives an empty name instead of a read past its end; with both names
  // missing the line reads "-()".
  const auto name = [](const auto& table, int i) {
    return i >= 0 && i < static_cast<int>(table.size()) ? table[static_cast<size_t>(i)] : std::string();
  };
  Text(dc, 35, 200, 295,
       name(m_app.PartNames, row.PartIndex) + "-(" + name(m_app.FloorNames, row.FloorIndex) + ")", lb);
  Text(dc, 35, 1500, 95, "ＮＯ．", lb);
  Text(dc, 35, 1690, 95, rbtext::Format("%6d", page), lb);
  Text(dc, 35, 1500, 145, EraDateText(m_date.year, m_date.month, m_date.day), lb);
  Text(dc, 35, 1300, 295, "取付担当：", lb);
  Line(dc, 5, 0, 350, 1800, 350);
  // The bottom edge is fixed at 2630, which leaves (2630 - 470) / 120 = 18 lines below the
  // headings. kFabListLines has to agree with that, or rows leave the frame.
  Line(dc, 5, 0, 2630, 1800, 2630);
  Line(dc, 5, 0, 350, 0, 2630);
  Line(dc, 5, 1800, 350, 1800, 2630);
  Line(dc, 3, 0, 470, 1800, 470);
  const struct {
    const char* text;
    double x, y;
    int size;
  } heads[] = {{"通番", 30, 395, 35},       {"任意コード", 30, 430, 35}, {"出庫日", 30, 465, 35},
               {"形状・寸法", 390, 430, 35}, {"規　格", 705, 412.5, 35}, {"　径　", 705, 447.5, 35},
               {"加工寸法", 840, 430, 35},   {"本　数", 1040, 430, 35},  {"定尺/本数", 1190, 430, 35},
               {"圧接", 1395, 395, 35},      {"切断", 1395, 430, 35},    {"溶接", 1395, 465, 35},
               {"実 重 量", 1510, 430, 30},  {"      kg", 1510, 465, 30}, {"定尺重量", 1660, 430, 30},
               {"      kg", 1660, 465, 30}};
  for (const auto& h : heads) Text(dc, h.size, h.x, h.y, h.text, lb);
  for (int x : {250, 700, 820, 1000, 1180, 1360, 1500, 1650}) Line(dc, 2, x, 350, x, 2630);
  for (int i = 1; i < kFabListLines; ++i) {
    const double y = 470 + 120 * i;
    Line(dc, 2, 0, y, 250, y);
    Line(dc, 2, 700, y, 1800, y);
  }
  Text(dc, 35, 1800, 2640, m_app.Information.BuildName, EAlign::RightTop);
}

void CSummaryListPrintJob::DrawRow(QPainter& dc, const CSummaryRowPlace& place) {
  const CAmountDataRecord& record = m_app.AmountRows[static_cast<size_t>(place.Row)];
  const CFabTagRow row = MakeTagRow(m_app, record);
  const double T = 470 + 120 * place.Line;
  Text(dc, 30, 15, T + 10, rbtext::Format("No.%06d", place.Serial));
  Text(dc, 30, 15, T + 45, rbtext::Format("Code:%03d", row.AnyCode));
  Text(dc, 30, 15, T + 80,
       rbtext::Format("%2d/%2d/%2d-%2d", row.DateYY, row.DateMM, row.DateDD, row.DateHH));
  // An index outside the material table prints "?" instead of reading past the table.
  const std::string grade = row.MatrialIndex >= 0 && row.MatrialIndex < kOutputMaxMaterials
                                ? m_app.Materials[static_cast<size_t>(row.MatrialIndex)].MatrialName
                                : std::string("?");
  Text(dc, 30, 710, T + 10, grade);
  // Diameter, length and piece count have different text sizes, so they are anchored at the bottom
  // to stand on one common edge at T + 105.
  Text(dc, 60, 810, T + 105, SeriesLetter(row.MatrialTypeIndex) + std::to_string(row.Diameter),
       EAlign::RightBottom);
  Text(dc, 55, 990, T + 105, Thousands(row.TotalLength), EAlign::RightBottom);
  Text(dc, 45, 1170, T + 105, Thousands(row.SumPiece), EAlign::RightBottom);
  // Code -1 means that no stock length is set, and the cell stays blank. The second stock length
  // is printed without a piece count.
  if (row.StandardLengthCodeA != -1) {
    Text(dc, 35, 1190, T + 10, Metres(m_app, row.StandardLengthCodeA, "%5.2f"));
    Text(dc, 35, 1190, T + 45, "  / " + Thousands(row.StandardPieceA));
  }
  if (row.StandardLengthCodeB != -1)
    Text(dc, 35, 1190, T + 80, Metres(m_app, row.StandardLengthCodeB, "%5.2f"));
  Text(dc, 30, 1480, T + 10, std::to_string(row.PressJoiuntCount), EAlign::RightTop);
  Text(dc, 30, 1480, T + 45, std::to_string(row.CutCount), EAlign::RightTop);
  Text(dc, 30, 1480, T + 80, std::to_string(row.WeldCount), EAlign::RightTop);
  Text(dc, 35, 1640, T + 45, Thousands(row.RealWeight), EAlign::RightTop);
  Text(dc, 35, 1790, T + 45, Thousands(place.StockWeight), EAlign::RightTop);
  Figure(dc, record, 5, 300, T + 10, 650, 470 + 120 * (place.Line + place.Lines) - 10);
}

// ---- tag list ----

CTagListPrintJob::CTagListPrintJob(const COutputApp& app, std::vector<int> rows, int mode,
                                   std::string customerName, std::string constructionFullName,
                                   rbtime::LocalDateTime date)
    : CFabListPrintJob(app, std::move(rows), date),
      m_mode(mode),
      m_customerName(std::move(customerName)),
      m_constructionFullName(std::move(constructionFullName)) {
  // Mode 0 prints the list without the stock columns; another value adds stock lengths, pieces and
  // stock weights. The plan is the same for both.
  m_strJobName = "加工絵符一覧出力";
  m_originX = 100;
  m_originY = 150;
  m_plan = PlanTagList(m_app, m_rows);
}

void CTagListPrintJob::BeginPrinting(QPainter& dc, CPrintInfo& info) {
  CFabListPrintJob::BeginPrinting(dc, info);
  info.m_nMaxPage = m_plan.Pages;
}

void CTagListPrintJob::PrintPage(QPainter& dc, CPrintInfo& info) {
  const int page = info.m_nCurPage;
  // The frame has to come first: headings and weight lines paint a white ground over its column
  // lines, which would otherwise run through their text.
  DrawFrame(dc, page);
  for (const CTagListEntry& e : m_plan.Entries)
    if (e.Page == page) DrawEntry(dc, e);
}

void CTagListPrintJob::DrawFrame(QPainter& dc, int page) {
  const bool stock = m_mode != 0;
  const double bottom = 325 + 125 * kFabListLines;
  Line(dc, 4, 700, 64, 1120, 64);
  Line(dc, 4, 0, 200, 1850, 200);
  Line(dc, 4, 0, 200, 0, bottom);
  Line(dc, 4, 1850, 200, 1850, bottom);
  Line(dc, 4, 0, bottom, 1850, bottom);
  Line(dc, 2, 0, 325, 1850, 325);
  for (int i = 2; i <= kFabListLines; ++i) {
    const double y = 200 + 125 * i;
    Line(dc, 2, 0, y, 100, y);
    Line(dc, 2, 550, y, 1850, y);
  }
  for (int y : {195, 145, 95}) Line(dc, 2, 1400, y, 1850, y);
  std::vector<int> columns = {100, 550, 750, 900, 1100};
  if (stock) columns.insert(columns.end(), {1250, 1350, 1550});
  for (int x : columns) Line(dc, 2, x, 200, x, bottom);

  Text(dc, 60, 700, 0, "加 工 集 計 表");
  Text(dc, 45, 0, 100, "得 意 先：" + m_customerName);
  Text(dc, 45, 0, 150, "現 場 名：" + m_constructionFullName);
  Text(dc, 40, 10, 220, "通番");
  Text(dc, 40, 10, 275, "形状");
  Text(dc, 40, 225, 245, "形状・寸法");
  Text(dc, 40, 570, 245, "長さ(mm)");
  Text(dc, 40, 765, 220, "合　計");
  Text(dc, 40, 765, 275, "本　数");
  Text(dc, 40, 920, 220, "実寸重量");
  Text(dc, 40, 920, 275, "    (kg)");
  if (stock) {
    Text(dc, 40, 1115, 220, "定尺１");
    Text(dc, 40, 1115, 275, "  (本)");
    Text(dc, 40, 1370, 220, "定尺重量");
    Text(dc, 40, 1370, 275, "    (kg)");
    Text(dc, 40, 1600, 245, "備      考");
    Text(dc, 35, 1285, 213, "定");
    Text(dc, 35, 1285, 248, "尺");
    Text(dc, 35, 1285, 283, "２");
  } else {
    Text(dc, 40, 1350, 245, "備        考");
  }
  Text(dc, 40, 1400, 53, rbtext::Format("Ｎｏ．%15d", page));
  Text(dc, 40, 1400, 103, rbtext::Format("日付：%4d年 %2d月 %2d日", m_date.year, m_date.month, m_date.day));
  Text(dc, 40, 1400, 153, "担当：");
  Text(dc, 40, 850, bottom + 2, RightJustified(m_app.BuildNameText, 50));
}

void CTagListPrintJob::DrawEntry(QPainter& dc, const CTagListEntry& e) {
  const double T = 325 + 125 * e.Line;
  const bool stock = m_mode != 0;
  if (e.Kind != CTagListEntry::RowLine) {
    // Headings and weight lines are written over the column lines on a white ground.
    dc.save();
    dc.setBackground(Qt::white);
    dc.setBackgroundMode(Qt::OpaqueMode);
  }
  // Undoes the save above on whichever return the switch takes. `active` repeats the condition of
  // the save; the two must stay the same, or the painter's save and restore calls no longer pair
  // up.
  struct CRestore {
    QPainter& dc;
    bool active;
    ~CRestore() {
      if (active) dc.restore();
    }
  } restore{dc, e.Kind != CTagListEntry::RowLine};
  switch (e.Kind) {
    case CTagListEntry::Heading:
      Text(dc, 100, 150, T + 25, "< " + TagGroupLabel(m_app, e.Group) + " >");
      return;
    case CTagListEntry::Subtotal:
    case CTagListEntry::Total: {
      // Only the subtotal names its group; the grand total covers them all and has a fixed label.
      const std::string label = e.Kind == CTagListEntry::Total
                                    ? std::string("< 総重量合計 >")
                                    : "< " + TagGroupLabel(m_app, e.Group) + " > 重量小計";
      Text(dc, 60, 50, T + 25, label);
      // c_str() is needed because the format takes C strings; the temporary lives until the call
      // is done. A six-character figure gets four leading spaces, which keeps the units aligned
      // below each other.
      Text(dc, 60, 800, T + 25, rbtext::Format("%10s kg", Thousands(e.RealWeight).c_str()));
      if (stock)
        Text(dc, 60, 1220, T + 25, rbtext::Format(" %10s kg", Thousands(e.StockWeight).c_str()));
      return;
    }
    case CTagListEntry::RowLine:
      break;
  }
  // From here on only row entries remain, drawn on the painter's unchanged background.
  const CAmountDataRecord& record = m_app.AmountRows[static_cast<size_t>(e.Row)];
  const CFabTagRow row = MakeTagRow(m_app, record);
  Text(dc, 40, 10, T + 20, rbtext::Format("%03d", e.Serial));
  Text(dc, 30, 30, T + 75, rbtext::Format("%03d", row.TypeCode));
  // Font, figure and unit belong together, so both texts below use the font of this one result;
  // the stock weight gets its own.
  const CTagWeightText real = TagWeightText(row.RealWeight);
  Text(dc, real.Font, 920, T + 35, real.Text);
  Text(dc, real.Font, 920, T + 75, real.Unit);
  Text(dc, 60, 560, T + 45, rbtext::Format("%6s", Thousands(row.TotalLength).c_str()));
  Text(dc, 45, 757, T + 60, rbtext::Format("%6s", Thousands(row.SumPiece).c_str()));
  if (stock) {
    if (row.StandardLengthCodeA >= 0) {
      Text(dc, 60, 1115, T + 10, rbtext::Format("%4s", Metres(m_app, row.StandardLengthCodeA, "%4.1f").c_str()));
      Text(dc, 40, 1120, T + 75, rbtext::Format("%6s", Thousands(row.StandardPieceA).c_str()));
    }
    if (row.StandardLengthCodeB >= 0)
      Text(dc, 40, 1260, T + 65, rbtext::Format("%4s", Metres(m_app, row.StandardLengthCodeB, "%4.1f").c_str()));
    const CTagWeightText weight = TagWeightText(e.StockWeight);
    Text(dc, weight.Font, 1370, T + 35, weight.Text);
    Text(dc, weight.Font, 1370, T + 75, weight.Unit);
  }
  // With one line the figure ends at T + 120, 5 above the next line; with two it ends at T + 235,
  // 15 above the line after them.
  Figure(dc, record, 3, 205, T + 5, 435, T + 5 + 115 * e.Lines);
}
