#include "sections/ui/footingsectionprint.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "common/db/recordset.h"
#include "common/platform/text.h"
#include "sections/footingsectionkind.h"

namespace {

// Lengths in 0.1 mm.
constexpr int kMargin = 100;     // left and top
constexpr int kRowHeight = 120;
constexpr int kTableTop = 154;   // rows start below the heading band
constexpr int kPageLimit = 1900; // a row starts above this distance from the sheet's top edge
constexpr int kWidth = 2480;     // the frame's width
const int kBandLines[] = {440, 700, 900, 1500, 1820, 2060, 2280};
const int kRowLines[] = {1100, 1300};  // the size columns, through the rows only

}  // namespace

CFootingSectionPrintJob::CFootingSectionPrintJob(const CSectionRegisterApp& app) : m_app(app) {}

int CFootingSectionPrintJob::RowsPerPage() {
  int rows = 0;
  while (kMargin + kTableTop + rows * kRowHeight < kPageLimit) ++rows;
  return rows;
}

void CFootingSectionPrintJob::BeginPrinting(QPainter& dc, CPrintInfo& info) {
  CPrintJob::BeginPrinting(dc, info);
  LoadConstructionName(m_app.m_strProjectFolder);
  m_nMarginX = m_nMarginY = static_cast<int>(std::trunc(kMargin * m_dScale));
  m_nRowHeight = static_cast<int>(std::trunc(kRowHeight * m_dScale));
  m_nPageHeight = static_cast<int>(std::trunc(1900 * m_dScale));
  m_nRowsPerPage = RowsPerPage();
  m_sections.clear();
  CCtrlDBPartBase rs;
  rs.m_strFolder = m_app.m_strProjectFolder;
  rs.m_strSort = "[RcdNo]";
  CRecordsetOpen<CCtrlDBPartBase> open(rs);
  if (open) {
    for (; !rs.IsEOF(); rs.MoveNext()) {
      CPartBaseRecord s;
      rs.InitRecord(&s);
      rs.GetRecord(&s);
      m_sections.push_back(std::move(s));
    }
  }
  // An empty register still prints its frame on one page.
  info.m_nMaxPage =
      std::max(1, PageCountForRows(static_cast<int>(m_sections.size()), m_nRowsPerPage));
}

void CFootingSectionPrintJob::DrawFrame(QPainter& dc, int page, int rows) {
  auto u = [this](double tenths) { return static_cast<int>(std::trunc(tenths * m_dScale)); };
  auto X = [&](int tenths) { return m_nMarginX + u(tenths); };
  auto Y = [&](int tenths) { return m_nMarginY + u(tenths); };
  constexpr int kRoom = 100000;
  dc.setFont(m_pFont60->Font());
  dc.drawText(QRect(X(0), Y(0), u(kWidth), kRoom), Qt::AlignHCenter | Qt::AlignTop,
              QStringLiteral("基礎断面登録一覧"));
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
  } headings[] = {{440, 700, "寸法(mm)"},      {700, 900, "形状"},   {900, 1500, "形状寸法(mm)"},
                  {1500, 1820, "袴筋"},        {1820, 2060, "組立筋"}, {2060, 2280, "松葉筋"},
                  {2280, 2480, "斜筋"}};
  for (const auto& h : headings)
    dc.drawText(QRect(X(h.from), Y(114), u(h.to - h.from), kRoom), Qt::AlignHCenter | Qt::AlignTop,
                QString::fromUtf8(h.text));
  const int bottom = kTableTop + rows * kRowHeight;
  for (int x : kBandLines) dc.drawLine(X(x), Y(114), X(x), Y(bottom));
  for (int x : kRowLines)
    if (rows > 0) dc.drawLine(X(x), Y(kTableTop), X(x), Y(bottom));
}

void CFootingSectionPrintJob::PrintPage(QPainter& dc, CPrintInfo& info) {
  auto u = [this](double tenths) { return static_cast<int>(std::trunc(tenths * m_dScale)); };
  const size_t first =
      static_cast<size_t>(info.m_nCurPage - 1) * static_cast<size_t>(m_nRowsPerPage);
  const int rows = first < m_sections.size()
                       ? static_cast<int>(std::min<size_t>(m_nRowsPerPage, m_sections.size() - first))
                       : 0;
  dc.save();
  dc.setBackgroundMode(Qt::TransparentMode);
  DrawFrame(dc, info.m_nCurPage, rows);
  constexpr int kRoom = 100000;
  for (int slot = 0; slot < rows; ++slot) {
    const int top = m_nMarginY + u(kTableTop + slot * kRowHeight);
    for (const CFootingPrintText& t :
         FootingSectionPrintTexts(m_sections[first + slot], m_app.m_Floors)) {
      dc.setFont(t.font >= 80 ? m_pFont80->Font() : m_pFont40->Font());
      const QString text = QString::fromStdString(t.text);
      if (t.centred)
        dc.drawText(QRect(m_nMarginX + u(t.x) - kRoom / 2, top + u(t.y), kRoom, kRoom),
                    Qt::AlignHCenter | Qt::AlignTop, text);
      else
        dc.drawText(QRect(m_nMarginX + u(t.x), top + u(t.y), kRoom, kRoom),
                    Qt::AlignLeft | Qt::AlignTop, text);
    }
    dc.setPen(m_pPen01->Pen());
    dc.drawLine(m_nMarginX, top + u(kRowHeight), m_nMarginX + u(kWidth), top + u(kRowHeight));
  }
  dc.restore();
}
