/*
 * Prints a table of texts over as many pages as its rows need, with a title, a header line and
 * ruled columns. BeginPrinting must run first: it computes the layout, the fonts and the page
 * count that the drawing methods read. PrintPage then draws the frame and the rows belonging to
 * that page, and EndPrinting releases the fonts. Slots count table lines from the top: slot 0
 * holds the column titles and the data rows start at slot 1.
 */
#include "common/print/listprintjob.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

#include "common/ui/linebreak.h"
#include "common/platform/text.h"

namespace {

// Text anchored at x (left edge, centre or right edge) with its top at y.
void DrawAnchoredText(QPainter& dc, int x, int y, EListCellAlign align, const QString& text) {
  // The rectangle only gives the alignment flags an edge to work from. For x = 500, Left spans
  // from 500 rightwards, Centre spans -49500 to 50500 with its middle at 500, and Right ends at
  // 500, so the text width need not be measured.
  constexpr int kRoom = 100000;  // wide and tall enough for any line of a list
  QRect rect;
  int flags = Qt::AlignTop | Qt::TextSingleLine;
  switch (align) {
    case EListCellAlign::Left:
      rect = QRect(x, y, kRoom, kRoom);
      flags |= Qt::AlignLeft;
      break;
    case EListCellAlign::Centre:
      rect = QRect(x - kRoom / 2, y, kRoom, kRoom);
      flags |= Qt::AlignHCenter;
      break;
    case EListCellAlign::Right:
      rect = QRect(x - kRoom, y, kRoom, kRoom);
      flags |= Qt::AlignRight;
      break;
  }
  dc.drawText(rect, flags, text);
}

}  // namespace

CListPrintJob::CListPrintJob(CListPrintSpec spec, std::vector<std::vector<std::string>> rows,
                             std::string headerLeft, PageHeaderText headerRight)
    : m_spec(std::move(spec)),
      m_rows(std::move(rows)),
      m_strHeaderLeft(std::move(headerLeft)),
      m_headerRight(std::move(headerRight)) {
  // Taken from m_spec, because the parameter spec has already been moved from.
  m_strJobName = m_spec.m_strTitle;
}

CListPrintJob::CListPrintJob(CListPrintSpec spec, std::vector<std::vector<std::string>> rows,
                             std::string headerLeft, rbtime::LocalDateTime date)
    : CListPrintJob(std::move(spec), std::move(rows), std::move(headerLeft),
                    [date](int page, int pages) { return ListPrintDateText(date, page, pages); }) {}

// 15 March 2024 on page 2 of 5 gives "2024年 3月 15日  page 2/5"; numbers are not padded, unlike
// those of DateText.
std::string ListPrintDateText(const rbtime::LocalDateTime& date, int page, int pages) {
  return rbtext::Format("%d年 %d月 %d日", date.year, date.month, date.day) + "  " +
         rbtext::Format("page %d/%d", page, pages);
}

std::vector<QString> PrintTextLines(const QPainter& dc, const std::string& text, int width) {
  // Measured with the painter's current font on its own device, so the font must be set before the
  // call and width must be in that device's units.
  const QFontMetricsF metrics(dc.font(), dc.device());
  const auto measure = [&metrics](std::string_view utf8) {
    // A string_view need not end in a null character, so its length is passed along.
    return metrics.horizontalAdvance(QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())));
  };
  std::vector<QString> lines;
  for (const std::string& line : rbui::BreakTextLines(text, width, measure))
    lines.push_back(QString::fromStdString(line));
  return lines;
}

std::string ListConstructionText(const CInformationRecord& info) {
  return rbtext::Format("工事名称: %s %s", info.ConstructionName.c_str(),
                        info.ConstructionNameSub.c_str());
}

void CListPrintJob::BeginPrinting(QPainter& dc, CPrintInfo& info) {
  CPrintJob::BeginPrinting(dc, info);
  // The layout depends on the scale, and the margins and heights below are copies of its results.
  // A change to the spec after this point would not reach them.
  m_layout = MakeListPrintLayout(m_spec, m_dScale);
  m_nMarginX = m_layout.marginLeft;
  m_nMarginY = m_layout.marginTop;
  m_nRowHeight = m_layout.rowHeight;
  m_nRowsPerPage = m_spec.m_nRowsPerPage;
  m_nPageHeight = m_layout.tableHeight;
  CreateScaledFont(&m_fontTitle, m_dScale, m_spec.m_nTitleFont, 0, 0);
  CreateScaledFont(&m_fontHeader, m_dScale, m_spec.m_nHeaderFont, 0, 0);
  CreateScaledFont(&m_fontCell, m_dScale, m_spec.m_nCellFont, 0, 0);
  // One entry per column, created only where the column asks for a title height of its own. The
  // others stay uncreated, which DrawPageFrame takes as the sign to use the cell font.
  m_columnTitleFonts.assign(m_spec.m_columns.size(), CPrintFont());
  for (size_t c = 0; c < m_spec.m_columns.size(); ++c)
    if (const int height = m_spec.m_columns[c].m_nTitleFont; height > 0)
      CreateScaledFont(&m_columnTitleFonts[c], m_dScale, height, 0, 0);
  // Kept in a member as well as in info, because the header text on the right needs the total on
  // every page.
  m_nPageCount = PageCountForRows(static_cast<int>(m_rows.size()), m_spec.m_nRowsPerPage);
  info.m_nMaxPage = m_nPageCount;
}

void CListPrintJob::EndPrinting(QPainter& dc, CPrintInfo& info) {
  m_fontTitle.Delete();
  m_fontHeader.Delete();
  m_fontCell.Delete();
  m_columnTitleFonts.clear();
  CPrintJob::EndPrinting(dc, info);
}

void CListPrintJob::PrintPage(QPainter& dc, CPrintInfo& info) {
  const int page = info.m_nCurPage;
  DrawPageFrame(dc, page);
  // Rows are picked afresh from the page number, so a page does not depend on another having been
  // printed before it.
  const CListPageRows rows =
      ListRowsOnPage(page, static_cast<int>(m_rows.size()), m_spec.m_nRowsPerPage);
  // Set after the frame, whose restore() brings back the painter state from before it, including
  // the font.
  dc.setFont(m_fontCell.Font());
  dc.setPen(QPen(Qt::black));
  // The slot is i + 1 because slot 0 is taken by the column titles; the first row of any page
  // lands in slot 1.
  for (int i = 0; i < rows.count; ++i) DrawRow(dc, rows.first + i, i + 1);
}

void CListPrintJob::DrawPageFrame(QPainter& dc, int page) {
  const CListPrintLayout& l = m_layout;
  const int left = l.marginLeft;
  const int top = l.marginTop;
  const int right = left + l.tableWidth;
  dc.save();
  dc.setPen(QPen(Qt::black));

  dc.setFont(m_fontTitle.Font());
  DrawAnchoredText(dc, left + l.tableWidth / 2, top, EListCellAlign::Centre,
                   QString::fromStdString(m_spec.m_strTitle));

  dc.setFont(m_fontHeader.Font());
  DrawAnchoredText(dc, left, top + l.headerGap, EListCellAlign::Left,
                   QString::fromStdString(m_strHeaderLeft));
  // The right-hand text is a callback and may be empty; calling it then would throw, so that side
  // is left blank.
  if (m_headerRight)
    DrawAnchoredText(dc, right, top + l.headerGap, EListCellAlign::Right,
                     QString::fromStdString(m_headerRight(page, m_nPageCount)));

  const int tableTop = l.SlotTop(0);
  dc.setPen(QPen(Qt::black, l.framePen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  dc.setBrush(Qt::NoBrush);
  dc.drawRect(QRect(left, tableTop, l.tableWidth, l.tableHeight));
  dc.drawLine(left, l.SlotTop(1), right, l.SlotTop(1));

  dc.setPen(QPen(Qt::black, 2, Qt::DotLine));
  // Starts at 2 because the top of slot 1 already has its solid line. With 30 rows per page the
  // lines run from the top of slot 2 to the top of slot 30, separating the 30 rows.
  for (int k = 2; k <= m_spec.m_nRowsPerPage; ++k)
    DrawDashedLine(&dc, left, l.SlotTop(k), right, l.SlotTop(k), l.dashPitch);

  const int columns = static_cast<int>(m_spec.m_columns.size());
  dc.setPen(QPen(Qt::black, l.gridPen));
  for (int c = 0; c < columns; ++c) {
    // columnRight is counted from the table's left edge, so the margin is added here; ColumnLeft
    // below is used as an x position without it.
    const int x = left + l.columnRight[static_cast<size_t>(c)];
    dc.drawLine(x, tableTop, x, tableTop + l.tableHeight);
  }

  dc.setPen(QPen(Qt::black));
  for (int c = 0; c < columns; ++c) {
    const CPrintFont& own = m_columnTitleFonts[static_cast<size_t>(c)];
    dc.setFont(own.IsCreated() ? own.Font() : m_fontCell.Font());
    const int x0 = l.ColumnLeft(c);
    // The cell ends titleBaseGap above the row's lower edge. With a row height of 60 and a gap of
    // 8, bottom-aligned titles stand on 52.
    const QRect cell(x0, tableTop, left + l.columnRight[static_cast<size_t>(c)] - x0,
                     l.rowHeight - l.titleBaseGap);
    dc.drawText(cell, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine,
                QString::fromStdString(m_spec.m_columns[static_cast<size_t>(c)].m_strTitle));
  }
  dc.restore();
}

void CListPrintJob::DrawRow(QPainter& dc, int row, int slot) {
  const CListPrintLayout& l = m_layout;
  const auto& texts = m_rows[static_cast<size_t>(row)];
  const int y = l.SlotTop(slot) + l.cellTopGap;
  // Limited by both sides: a short row leaves its last cells blank, and texts beyond the last
  // column have no cellX or cellAlign entry to be drawn with.
  const size_t columns = std::min(texts.size(), m_spec.m_columns.size());
  for (size_t c = 0; c < columns; ++c)
    DrawAnchoredText(dc, l.marginLeft + l.cellX[c], y, l.cellAlign[c],
                     QString::fromStdString(texts[c]));
}
