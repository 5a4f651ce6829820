#include "tools/runlog/ui/logprintjob.h"

#include <QPainter>

#include <cmath>
#include <cstdio>

namespace rblog {
namespace {

// Draws `text` with its top left corner at (x, y), device units.
void TextAt(QPainter& dc, const CPrintFont& font, int x, int y, const std::string& text) {
  dc.setFont(font.Font());
  const QRect box(x, y, 100000, font.Height() * 2);
  dc.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
              QString::fromStdString(text));
}

}  // namespace

CLogPrintJob::CLogPrintJob(std::vector<CLogRowTexts> rows, std::string header)
    : m_rows(std::move(rows)) {
  m_strHeader = std::move(header);
  m_strJobName = "動作記録一覧出力";
  // Portrait on the paper chosen in the print dialog; 5 mm margins leave room for all 65 rows
  // of a page on A4.
  m_page = CPrintPage::Paper(EPrintPaper::Chosen, QPageLayout::Portrait);
  m_page.m_marginsMm = QMarginsF(5, 5, 5, 5);
  m_bEndNotice = true;
}

int CLogPrintJob::ColumnX(int column) const {
  return 100 + static_cast<int>(std::trunc(200.0 * column * m_dScale));
}

void CLogPrintJob::BeginPrinting(QPainter& dc, CPrintInfo& info) {
  CPrintJob::BeginPrinting(dc, info);
  CreateScaledFont(&m_fontTitle, m_dScale, 50, 0, 0);
  CreateScaledFont(&m_fontText, m_dScale, 30, 0, 0);
  info.m_nMaxPage = PageCountForRows(static_cast<int>(m_rows.size()), kRowsPerPage);
}

void CLogPrintJob::PrintPage(QPainter& dc, CPrintInfo& info) {
  const double s = m_dScale;
  auto units = [s](double tenths) { return static_cast<int>(std::trunc(tenths * s)); };
  dc.setPen(Qt::black);
  dc.setBackgroundMode(Qt::TransparentMode);
  TextAt(dc, m_fontTitle, ColumnX(1), 100 - units(20), "動作記録一覧");
  char page[64];
  std::snprintf(page, sizeof page, "> Page- %04d", info.m_nCurPage);
  TextAt(dc, m_fontText, 100 + units(550), 100, "<" + m_strHeader + page);
  for (int k = 0; k < kLogColumns; ++k) TextAt(dc, m_fontText, ColumnX(k), 100 + units(40), kLogHeadings[k]);
  const int first = (info.m_nCurPage - 1) * kRowsPerPage;
  for (int line = 0; line < kRowsPerPage && first + line < static_cast<int>(m_rows.size()); ++line) {
    const CLogRowTexts& row = m_rows[static_cast<size_t>(first + line)];
    for (int k = 0; k < kLogColumns; ++k) {
      TextAt(dc, m_fontText, ColumnX(k), 100 + units(100 + 40 * line), row[static_cast<size_t>(k)]);
    }
  }
}

void CLogPrintJob::EndPrinting(QPainter& dc, CPrintInfo& info) {
  m_fontTitle.Delete();
  m_fontText.Delete();
  CPrintJob::EndPrinting(dc, info);
}

}  // namespace rblog
