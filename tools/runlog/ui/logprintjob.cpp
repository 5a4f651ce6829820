/*
 * Lays out and draws the printed log. BeginPrinting does the measuring: it breaks every text to
 * its column's width and deals the resulting lines out to pages. PrintPage then only draws one
 * prepared page, and EndPrinting drops the fonts and the layout. Layout and drawing share ColumnX
 * and LineY, so a change of spacing there reaches both.
 */
#include "tools/runlog/ui/logprintjob.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/print/listprintjob.h"

namespace rblog {
namespace {

// Draws `text` with its top left corner at (x, y), device units.
void TextAt(QPainter& dc, const CPrintFont& font, int x, int y, const QString& text) {
  dc.setFont(font.Font());
  // The box only fixes the top left corner; it is made far larger than the text so that drawText
  // does not clip it.
  const QRect box(x, y, 100000, font.Height() * 2);
  dc.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

void TextAt(QPainter& dc, const CPrintFont& font, int x, int y, const std::string& text) {
  TextAt(dc, font, x, y, QString::fromStdString(text));
}

// An exact match for literals, which could otherwise convert to either QString or std::string.
void TextAt(QPainter& dc, const CPrintFont& font, int x, int y, const char* text) {
  TextAt(dc, font, x, y, QString::fromUtf8(text));
}

}  // namespace

CLogPrintJob::CLogPrintJob(std::vector<CLogRowTexts> rows, std::string header)
    : m_rows(std::move(rows)) {
  m_strHeader = std::move(header);
  m_strJobName = "動作記録一覧出力";
  // Portrait on the paper chosen in the print dialog; 5 mm margins leave room for all 65 lines
  // of a page on A4.
  m_page = CPrintPage::Paper(EPrintPaper::Chosen, QPageLayout::Portrait);
  m_page.m_marginsMm = QMarginsF(5, 5, 5, 5);
  m_bEndNotice = true;
}

// Columns start 20 mm apart, counted in tenths of a millimetre. The leading 100 is in device units
// and not scaled: at scale 2.0, column 3 starts at 100 + 1200 = 1300.
int CLogPrintJob::ColumnX(int column) const {
  return 100 + static_cast<int>(std::trunc(200.0 * column * m_dScale));
}

int CLogPrintJob::LineY(int line) const {
  return 100 + static_cast<int>(std::trunc((100 + 40 * line) * m_dScale));
}

// The fonts must be created before the layout, which needs the text font's height and widths.
void CLogPrintJob::BeginPrinting(QPainter& dc, CPrintInfo& info) {
  CPrintJob::BeginPrinting(dc, info);
  CreateScaledFont(&m_fontTitle, m_dScale, 50, 0, 0);
  CreateScaledFont(&m_fontText, m_dScale, 30, 0, 0);
  // As many lines as end on the paper, up to 65.
  int linesPerPage = 0;
  while (linesPerPage < kLinesPerPage &&
         LineY(linesPerPage) + m_fontText.Height() <= info.m_rectDraw.height())
    ++linesPerPage;
  // A column's texts keep 1 mm clear of the next column; the last one reaches the paper's edge.
  const int gap = static_cast<int>(std::trunc(10 * m_dScale));
  // PrintTextLines is passed no font, so the painter must already carry the one the text is drawn
  // in.
  dc.setFont(m_fontText.Font());
  m_lines.assign(m_rows.size(), {});
  // Starts at 1 so that a row takes up a line even when all its texts are empty.
  std::vector<int> rowLines(m_rows.size(), 1);
  for (size_t r = 0; r < m_rows.size(); ++r) {
    for (int k = 0; k < kLogColumns; ++k) {
      const int right = k + 1 < kLogColumns ? ColumnX(k + 1) - gap : info.m_rectDraw.width();
      auto& lines = m_lines[r][static_cast<size_t>(k)];
      lines = PrintTextLines(dc, m_rows[r][static_cast<size_t>(k)], right - ColumnX(k));
      rowLines[r] = std::max(rowLines[r], static_cast<int>(lines.size()));
    }
  }
  m_pages = ListLinePages(rowLines, linesPerPage);
  info.m_nMaxPage = static_cast<int>(m_pages.size());
}

// Title, header and column headings are drawn before the page number is checked, so a page without
// rows still carries them.
void CLogPrintJob::PrintPage(QPainter& dc, CPrintInfo& info) {
  const double s = m_dScale;
  auto units = [s](double tenths) { return static_cast<int>(std::trunc(tenths * s)); };
  dc.setPen(Qt::black);
  dc.setBackgroundMode(Qt::TransparentMode);
  TextAt(dc, m_fontTitle, ColumnX(1), 100 - units(20), "動作記録一覧");
  char page[64];
  std::snprintf(page, sizeof page, "> Page- %04d", info.m_nCurPage);
  TextAt(dc, m_fontText, 100 + units(550), 100, "<" + m_strHeader + page);
  for (int k = 0; k < kLogColumns; ++k)
    TextAt(dc, m_fontText, ColumnX(k), 100 + units(40), kLogHeadings[k]);
  if (info.m_nCurPage < 1 || info.m_nCurPage > static_cast<int>(m_pages.size())) return;
  const std::vector<CListLine>& lines = m_pages[static_cast<size_t>(info.m_nCurPage - 1)];
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto& texts = m_lines[static_cast<size_t>(lines[i].row)];
    for (int k = 0; k < kLogColumns; ++k) {
      const auto& column = texts[static_cast<size_t>(k)];
      // A row is as tall as its longest column. With three lines of description and one line
      // elsewhere, the row's second and third lines draw the description only.
      if (lines[i].line < static_cast<int>(column.size()))
        TextAt(dc, m_fontText, ColumnX(k), LineY(static_cast<int>(i)),
               column[static_cast<size_t>(lines[i].line)]);
    }
  }
}

// The rows themselves are kept; only what BeginPrinting builds is dropped.
void CLogPrintJob::EndPrinting(QPainter& dc, CPrintInfo& info) {
  m_fontTitle.Delete();
  m_fontText.Delete();
  m_lines.clear();
  m_pages.clear();
  CPrintJob::EndPrinting(dc, info);
}

}  // namespace rblog
