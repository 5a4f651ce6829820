#include "members/beam/ui/girderlistprintjob.h"

#include <QPainter>

namespace {

const char* const kColumnTitles[kGirderListPrintColumns] = {
    "番 号", "登録部位", "登録階層", "基準情報", "基準符号", "倍数", "連", "増打個所"};

// Text anchored at x (left edge, centre or right edge) with its top at y.
void DrawAnchoredText(QPainter& dc, int x, int y, EGirderCellAlign align, const QString& text) {
  constexpr int kRoom = 100000;  // wide and tall enough for any line of the list
  QRect rect;
  int flags = Qt::AlignTop | Qt::TextSingleLine;
  switch (align) {
    case EGirderCellAlign::Left:
      rect = QRect(x, y, kRoom, kRoom);
      flags |= Qt::AlignLeft;
      break;
    case EGirderCellAlign::Centre:
      rect = QRect(x - kRoom / 2, y, kRoom, kRoom);
      flags |= Qt::AlignHCenter;
      break;
    case EGirderCellAlign::Right:
      rect = QRect(x - kRoom, y, kRoom, kRoom);
      flags |= Qt::AlignRight;
      break;
  }
  dc.drawText(rect, flags, text);
}

}  // namespace

CGirderListPrintJob::CGirderListPrintJob(std::vector<std::vector<std::string>> rows,
                                         CInformationRecord info, rbtime::LocalDateTime date)
    : m_rows(std::move(rows)), m_Info(std::move(info)), m_date(date) {
  m_strJobName = kGirderListPrintTitle;
}

void CGirderListPrintJob::BeginPrinting(QPainter& dc, CPrintInfo& info) {
  CPrintJob::BeginPrinting(dc, info);
  m_layout = MakeGirderListLayout(m_dScale);
  m_nMarginX = m_layout.marginLeft;
  m_nMarginY = m_layout.marginTop;
  m_nRowHeight = m_layout.rowHeight;
  m_nRowsPerPage = kGirderListRowsPerPage;
  m_nPageHeight = m_layout.tableHeight;
  CreateScaledFont(&m_fontTitle, m_dScale, kGirderListTitleFont, 0, 0);
  CreateScaledFont(&m_fontHeader, m_dScale, kGirderListHeaderFont, 0, 0);
  CreateScaledFont(&m_fontCell, m_dScale, kGirderListCellFont, 0, 0);
  m_nPageCount = GirderListPageCount(static_cast<int>(m_rows.size()));
  info.m_nMaxPage = m_nPageCount;
}

void CGirderListPrintJob::EndPrinting(QPainter& dc, CPrintInfo& info) {
  m_fontTitle.Delete();
  m_fontHeader.Delete();
  m_fontCell.Delete();
  CPrintJob::EndPrinting(dc, info);
}

void CGirderListPrintJob::PrintPage(QPainter& dc, CPrintInfo& info) {
  const int page = info.m_nCurPage;
  DrawPageFrame(dc, page);
  const CGirderListPageRows rows = GirderListRowsOnPage(page, static_cast<int>(m_rows.size()));
  dc.setFont(m_fontCell.Font());
  dc.setPen(QPen(Qt::black));
  for (int i = 0; i < rows.count; ++i) DrawRow(dc, rows.first + i, i + 1);
}

void CGirderListPrintJob::DrawPageFrame(QPainter& dc, int page) {
  const CGirderListLayout& l = m_layout;
  const int left = l.marginLeft;
  const int top = l.marginTop;
  const int right = left + l.tableWidth;
  dc.save();
  dc.setPen(QPen(Qt::black));

  dc.setFont(m_fontTitle.Font());
  DrawAnchoredText(dc, left + l.tableWidth / 2, top, EGirderCellAlign::Centre,
                   QString::fromUtf8(kGirderListPrintTitle));

  dc.setFont(m_fontHeader.Font());
  DrawAnchoredText(dc, left, top + l.headerGap, EGirderCellAlign::Left,
                   QString::fromStdString(GirderListConstructionText(m_Info)));
  DrawAnchoredText(dc, right, top + l.headerGap, EGirderCellAlign::Right,
                   QString::fromStdString(GirderListDateText(m_date.year, m_date.month,
                                                             m_date.day, page, m_nPageCount)));

  const int tableTop = l.SlotTop(0);
  dc.setPen(QPen(Qt::black, l.framePen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  dc.setBrush(Qt::NoBrush);
  dc.drawRect(QRect(left, tableTop, l.tableWidth, l.tableHeight));
  dc.drawLine(left, l.SlotTop(1), right, l.SlotTop(1));

  dc.setPen(QPen(Qt::black, 2, Qt::DotLine));
  for (int k = 2; k <= kGirderListRowsPerPage; ++k)
    DrawDashedLine(&dc, left, l.SlotTop(k), right, l.SlotTop(k), l.dashPitch);

  dc.setPen(QPen(Qt::black, l.gridPen));
  for (int c = 0; c < kGirderListPrintColumns; ++c) {
    const int x = left + l.columnRight[c];
    dc.drawLine(x, tableTop, x, tableTop + l.tableHeight);
  }

  dc.setPen(QPen(Qt::black));
  dc.setFont(m_fontCell.Font());
  for (int c = 0; c < kGirderListPrintColumns; ++c) {
    const int x0 = l.ColumnLeft(c);
    const QRect cell(x0, tableTop, left + l.columnRight[c] - x0, l.rowHeight - l.titleBaseGap);
    dc.drawText(cell, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine,
                QString::fromUtf8(kColumnTitles[c]));
  }
  dc.restore();
}

void CGirderListPrintJob::DrawRow(QPainter& dc, int row, int slot) {
  const CGirderListLayout& l = m_layout;
  const auto& texts = m_rows[static_cast<size_t>(row)];
  const int y = l.SlotTop(slot) + l.cellTopGap;
  for (int c = 0; c < kGirderListPrintColumns && c < static_cast<int>(texts.size()); ++c)
    DrawAnchoredText(dc, l.marginLeft + l.cellX[c], y, l.cellAlign[c],
                     QString::fromStdString(texts[static_cast<size_t>(c)]));
}
