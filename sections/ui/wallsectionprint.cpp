#include "sections/ui/wallsectionprint.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "common/db/sectionops.h"
#include "common/platform/text.h"
#include "sections/wallsection.h"

namespace {

constexpr int kRowHeight = 320;  // 0.1 mm
constexpr int kTableTop = 154;   // rows start below the heading band
constexpr int kWidth = 2740;     // the frame's width
const int kColumnLines[] = {440, 820, 860, 1200, 1240, 1780, 1820, 2100, 2380};
constexpr int kRoom = 100000;    // room of a text's box beyond its anchor (device units)

}  // namespace

CWallSectionPrintJob::CWallSectionPrintJob(const CSectionRegisterApp& app) : m_app(app) {}

void CWallSectionPrintJob::BeginPrinting(QPainter& dc, CPrintInfo& info) {
  CPrintJob::BeginPrinting(dc, info);
  LoadConstructionName(m_app.m_strProjectFolder);
  SetRowLayout(kRowHeight);
  m_sections.clear();
  CCtrlDBPartWall rs;
  rs.m_strFolder = m_app.m_strProjectFolder;
  rs.m_strSort = "[RcdNo]";
  CRecordsetOpen<CCtrlDBPartWall> open(rs);
  if (open)
    for (; !rs.IsEOF(); rs.MoveNext()) m_sections.push_back(rs.m_Record);
  // An empty register still prints its frame on one page.
  info.m_nMaxPage =
      std::max(1, PageCountForRows(static_cast<int>(m_sections.size()), m_nRowsPerPage));
}

void CWallSectionPrintJob::DrawFrame(QPainter& dc, int page) {
  auto u = [this](double tenths) { return static_cast<int>(std::trunc(tenths * m_dScale)); };
  auto X = [&](int tenths) { return m_nMarginX + u(tenths); };
  auto Y = [&](int tenths) { return m_nMarginY + u(tenths); };
  dc.setFont(m_pFont60->Font());
  dc.drawText(QRect(X(0), Y(0), u(kWidth), kRoom), Qt::AlignHCenter | Qt::AlignTop,
              QStringLiteral("壁断面登録"));
  dc.setFont(m_pFont50->Font());
  dc.drawText(QRect(X(0), Y(62), kRoom, kRoom), Qt::AlignLeft | Qt::AlignTop,
              QString::fromStdString("工事名称：" + m_strHeader));
  dc.setFont(m_pFont40->Font());
  const rbtime::LocalDateTime d = m_date.year != 0 ? m_date : rbtime::LocalNow();
  dc.drawText(QRect(X(kWidth) - kRoom, Y(74) - kRoom, kRoom, kRoom),
              Qt::AlignRight | Qt::AlignBottom,
              QString::fromStdString(rbtext::Format("%dページ", page)));
  dc.drawText(QRect(X(kWidth) - kRoom, Y(114) - kRoom, kRoom, kRoom),
              Qt::AlignRight | Qt::AlignBottom,
              QString::fromStdString(rbtext::Format("%04d年%02d月%02d日", d.year, d.month, d.day)));

  dc.setPen(m_pPen01->Pen());
  dc.drawLine(X(0), Y(114), X(kWidth), Y(114));
  dc.drawLine(X(0), Y(kTableTop), X(kWidth), Y(kTableTop));
  const struct {
    int from, to;
    const char* text;
  } headings[] = {{440, 820, "属性・種別"},   {860, 1200, ""},
                  {1240, 1780, "トップ筋"},   {1820, 2100, "開口補強筋"},
                  {2100, 2380, "開口補強筋"}, {2380, 2740, "開口部（かぶせ）"}};
  for (const auto& h : headings)
    dc.drawText(QRect(X(h.from), Y(114), u(h.to - h.from), kRoom), Qt::AlignHCenter | Qt::AlignTop,
                QString::fromUtf8(h.text));
  const int bottom = kTableTop + m_nRowsPerPage * kRowHeight;
  for (int x : kColumnLines) dc.drawLine(X(x), Y(114), X(x), Y(bottom));
}

void CWallSectionPrintJob::PrintPage(QPainter& dc, CPrintInfo& info) {
  auto u = [this](double tenths) { return static_cast<int>(std::trunc(tenths * m_dScale)); };
  dc.save();
  dc.setBackgroundMode(Qt::TransparentMode);
  dc.setPen(m_pPen01->Pen());
  DrawFrame(dc, info.m_nCurPage);
  const size_t first =
      static_cast<size_t>(info.m_nCurPage - 1) * static_cast<size_t>(m_nRowsPerPage);
  // Lines inside a row: from, to (x) and height, from the row's top.
  const int rowLines[][3] = {{820, 1200, 80}, {820, 1200, 200}, {1200, 2380, 160}};
  for (int slot = 0; slot < m_nRowsPerPage && first + slot < m_sections.size(); ++slot) {
    const int top = m_nMarginY + u(kTableTop + slot * kRowHeight);
    for (const CSectionPrintText& t :
         WallSectionPrintTexts(m_sections[first + slot], m_app.m_Floors)) {
      dc.setFont(t.font >= 80 ? m_pFont80->Font() : m_pFont40->Font());
      dc.drawText(QRect(m_nMarginX + u(t.x), top + u(t.y), kRoom, kRoom),
                  Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(t.text));
    }
    for (const auto& line : rowLines)
      dc.drawLine(m_nMarginX + u(line[0]), top + u(line[2]), m_nMarginX + u(line[1]),
                  top + u(line[2]));
    dc.drawLine(m_nMarginX, top + u(kRowHeight), m_nMarginX + u(kWidth), top + u(kRowHeight));
  }
  dc.restore();
}
