#include "sections/ui/girdersectionprint.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "common/db/sectionops.h"
#include "common/platform/text.h"
#include "sections/girdersectiontexts.h"

namespace {

constexpr int kRowHeight = 360;  // 0.1 mm
constexpr int kTableTop = 154;   // rows start below the heading band
constexpr int kWidth = 2640;     // the frame's width
const int kColumnLines[] = {440, 800, 840, 1080, 1420, 1760, 1980, 2300};
constexpr int kRoom = 100000;

}  // namespace

CGirderSectionPrintJob::CGirderSectionPrintJob(const CSectionRegisterApp& app) : m_app(app) {}

void CGirderSectionPrintJob::BeginPrinting(QPainter& dc, CPrintInfo& info) {
  CPrintJob::BeginPrinting(dc, info);
  LoadConstructionName(m_app.m_strProjectFolder);
  SetRowLayout(kRowHeight);
  m_sections.clear();
  CCtrlDBPartGirder rs;
  rs.m_strFolder = m_app.m_strProjectFolder;
  rs.m_strSort = "[RcdNo]";
  CRecordsetOpen<CCtrlDBPartGirder> open(rs);
  if (open)
    for (; !rs.IsEOF(); rs.MoveNext()) {
      CPartGirderRecord s;
      rs.GetRecord(s);
      m_sections.push_back(std::move(s));
    }
  // An empty register still prints its frame on one page.
  info.m_nMaxPage =
      std::max(1, PageCountForRows(static_cast<int>(m_sections.size()), m_nRowsPerPage));
}

void CGirderSectionPrintJob::DrawFrame(QPainter& dc, int page) {
  auto u = [this](double tenths) { return static_cast<int>(std::trunc(tenths * m_dScale)); };
  auto X = [&](int tenths) { return m_nMarginX + u(tenths); };
  auto Y = [&](int tenths) { return m_nMarginY + u(tenths); };
  dc.setFont(m_pFont60->Font());
  dc.drawText(QRect(X(0), Y(0), u(kWidth), kRoom), Qt::AlignHCenter | Qt::AlignTop,
              QStringLiteral("梁断面登録"));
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
  } headings[] = {{440, 800, "材種・形状"},     {840, 1080, "寸法(mm)"},
                  {1080, 1420, "主筋（上筋）"}, {1420, 1760, "主筋（下筋）"},
                  {1760, 1980, "ｽﾀﾗｯﾌﾟ"},        {1980, 2300, "中ゴ筋"},
                  {2300, 2640, "腹筋"}};
  for (const auto& h : headings)
    dc.drawText(QRect(X(h.from), Y(114), u(h.to - h.from), kRoom), Qt::AlignHCenter | Qt::AlignTop,
                QString::fromUtf8(h.text));
  const int bottom = kTableTop + m_nRowsPerPage * kRowHeight;
  for (int x : kColumnLines) dc.drawLine(X(x), Y(114), X(x), Y(bottom));
}

void CGirderSectionPrintJob::PrintPage(QPainter& dc, CPrintInfo& info) {
  auto u = [this](double tenths) { return static_cast<int>(std::trunc(tenths * m_dScale)); };
  dc.save();
  dc.setBackgroundMode(Qt::TransparentMode);
  dc.setPen(m_pPen01->Pen());
  DrawFrame(dc, info.m_nCurPage);
  const size_t first =
      static_cast<size_t>(info.m_nCurPage - 1) * static_cast<size_t>(m_nRowsPerPage);
  for (int slot = 0; slot < m_nRowsPerPage && first + slot < m_sections.size(); ++slot) {
    const int top = m_nMarginY + u(kTableTop + slot * kRowHeight);
    auto X = [&](int tenths) { return m_nMarginX + u(tenths); };
    for (const CGirderPrintText& t : GirderSectionPrintTexts(m_sections[first + slot], m_app)) {
      dc.setFont(t.font >= 80 ? m_pFont80->Font() : m_pFont40->Font());
      const QString text = QString::fromStdString(t.text);
      if (t.centred)
        dc.drawText(QRect(X(t.x) - kRoom, top + u(t.y), 2 * kRoom, kRoom),
                    Qt::AlignHCenter | Qt::AlignTop, text);
      else
        dc.drawText(QRect(X(t.x), top + u(t.y), kRoom, kRoom), Qt::AlignLeft | Qt::AlignTop, text);
    }
    // The attribute box, the three positions, and the row's end.
    dc.drawLine(X(0), top + u(160), X(440), top + u(160));
    dc.drawLine(X(0), top + u(200), X(440), top + u(200));
    dc.drawLine(X(800), top + u(120), X(kWidth), top + u(120));
    dc.drawLine(X(800), top + u(240), X(kWidth), top + u(240));
    dc.drawLine(X(0), top + u(kRowHeight), X(kWidth), top + u(kRowHeight));
  }
  dc.restore();
}
