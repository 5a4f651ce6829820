/*
 * Prints the project's cover sheet and summary sheet on A4 landscape. BeginPrinting sets the page
 * count from m_selection; PrintPage asks the layout functions for the page in tenths of a
 * millimetre, and PaintSummaryPage scales it to device units and draws frames, lines, texts and
 * boxes. m_source and m_selection must be filled before PrintSummary or a preview starts.
 */
#include "settings/ui/summaryprintjob.h"

#include <QPainter>
#include <cmath>

#include "common/print/sessionprint.h"

namespace rbsettings {

namespace {

// Truncates toward zero: 105 at scale 0.5 gives 52, not 53.
int Scaled(int tenthsOfMm, double scale) {
  return static_cast<int>(std::trunc(tenthsOfMm * scale));
}

// Draws `text` so that the point (x, y) is the given corner or edge centre of its line.
void DrawAligned(QPainter& dc, int x, int y, ESummaryAlign align, const QString& text) {
  constexpr int kRoom = 1 << 20;  // wide enough for any line; nothing is clipped
  int flags = Qt::TextDontClip | Qt::TextSingleLine;
  QRect box;
  switch (align) {
    case ESummaryAlign::TopLeft:
      box = QRect(x, y, kRoom, kRoom);
      flags |= Qt::AlignLeft | Qt::AlignTop;
      break;
    case ESummaryAlign::TopCenter:
      box = QRect(x - kRoom / 2, y, kRoom, kRoom);
      flags |= Qt::AlignHCenter | Qt::AlignTop;
      break;
    case ESummaryAlign::BottomCenter:
      box = QRect(x - kRoom / 2, y - kRoom, kRoom, kRoom);
      flags |= Qt::AlignHCenter | Qt::AlignBottom;
      break;
    case ESummaryAlign::BottomRight:
      box = QRect(x - kRoom, y - kRoom, kRoom, kRoom);
      flags |= Qt::AlignRight | Qt::AlignBottom;
      break;
  }
  dc.drawText(box, flags, text);
}

}  // namespace

void PaintSummaryPage(QPainter& dc, const CSummaryPage& page, double scale, const QFont& font40,
                      const QFont& font80, const QPen& pen01, const QPen& pen04,
                      const QPen& pen10) {
  dc.save();
  dc.setBrush(Qt::NoBrush);
  // Widths map to three pens by threshold: 1 to 3 take pen01, 4 to 9 pen04, 10 and up pen10.
  const auto pen = [&](int width) { return width >= 10 ? pen10 : width >= 4 ? pen04 : pen01; };
  for (const CSummaryRoundRect& f : page.Frames) {
    dc.setPen(pen(f.Pen));
    // Corner is a full diameter, hence the half: 40 at scale 2 gives a radius of 40 device units.
    const double radius = f.Corner * scale / 2;
    dc.drawRoundedRect(QRect(QPoint(Scaled(f.Left, scale), Scaled(f.Top, scale)),
                             QPoint(Scaled(f.Right, scale), Scaled(f.Bottom, scale))),
                       radius, radius, Qt::AbsoluteSize);
  }
  for (const CSummaryLine& l : page.Lines) {
    dc.setPen(pen(l.Pen));
    dc.drawLine(Scaled(l.X1, scale), Scaled(l.Y1, scale), Scaled(l.X2, scale),
                Scaled(l.Y2, scale));
  }
  // Text takes the pen's colour, so the last line's pen is replaced first.
  dc.setPen(pen01);
  for (const CSummaryText& t : page.Texts) {
    if (t.Text.empty()) continue;
    dc.setFont(t.Font >= 80 ? font80 : font40);
    DrawAligned(dc, Scaled(t.X, scale), Scaled(t.Y, scale), t.Align,
                QString::fromStdString(t.Text));
  }
  dc.setFont(font40);
  for (const CSummaryTextBox& b : page.Boxes) {
    const QRect box(QPoint(Scaled(b.Left, scale), Scaled(b.Top, scale)),
                    QPoint(Scaled(b.Right, scale), Scaled(b.Bottom, scale)));
    dc.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                QString::fromStdString(b.Text));
  }
  dc.restore();
}

CProjectSummaryPrintJob::CProjectSummaryPrintJob() {
  m_page = CPrintPage::A4(QPageLayout::Landscape);
  m_bEndNotice = false;
}

void CProjectSummaryPrintJob::BeginPrinting(QPainter& dc, CPrintInfo& info) {
  CPrintJob::BeginPrinting(dc, info);
  // Set after the base call, so the count from the selection is the one that stands.
  info.m_nMaxPage = m_selection.PageCount();
}

void CProjectSummaryPrintJob::PrintPage(QPainter& dc, CPrintInfo& info) {
  CSummaryPage page;
  if (m_selection.IsCoverPage(info.m_nCurPage)) {
    page = LayOutCoverSheet(m_source);
  } else if (m_selection.IsSummaryPage(info.m_nCurPage)) {
    // Device width turned back into tenths of a millimetre for the layout: 5400 at scale 2 gives
    // 2700. A zero scale yields 0 instead of a division by zero.
    const int drawWidth =
        m_dScale > 0 ? static_cast<int>(std::lround(info.m_rectDraw.width() / m_dScale)) : 0;
    page = LayOutSummaryPage(m_source, drawWidth);
  } else {
    return;
  }
  PaintSummaryPage(dc, page, m_dScale, m_pFont40->Font(), m_pFont80->Font(), m_pPen01->Pen(),
                   m_pPen04->Pen(), m_pPen10->Pen());
}

void CProjectSummaryPrintJob::PrintSummary() {
  // The outcome is stored first because ReportLastOutcome takes no argument.
  m_lastOutcome = PrintWithPrintDialog(SessionPrinter(), m_page);
  ReportLastOutcome();
}

}  // namespace rbsettings
