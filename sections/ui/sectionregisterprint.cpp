/*
 * Lays out a register page in tenths of a millimetre from the margins and converts to device units
 * for drawing. The frame supplies the title, heading band and column lines; a row's texts and
 * lines are then placed from the device-unit top that RowTop gives for its slot. The drawing
 * helpers change the painter's font or pen without restoring them, so the caller has to save and
 * restore the painter.
 */
#include "sections/ui/sectionregisterprint.h"

#include <QPainter>

#include <cmath>

#include "common/platform/text.h"

namespace {
constexpr int kRoom = 100000;  // room of a text's box beyond its anchor (device units)
}  // namespace

int CSectionRegisterPrintJob::Units(double tenths) const {
  return static_cast<int>(std::trunc(tenths * m_dScale));
}

// The offset is summed before one truncating conversion, so rounding does not build up from row to
// row: slot 2 of 240-high rows starts at 154 + 480 = 634 tenths.
int CSectionRegisterPrintJob::RowTop(const CSectionPrintFrame& frame, int slot) const {
  return m_nMarginY + Units(kTableTop + slot * frame.rowHeight);
}

void CSectionRegisterPrintJob::DrawRegisterFrame(QPainter& dc, const CSectionPrintFrame& frame,
                                                 int page, int rows) {
  auto X = [&](int tenths) { return m_nMarginX + Units(tenths); };
  auto Y = [&](int tenths) { return m_nMarginY + Units(tenths); };
  dc.setFont(m_pFont60->Font());
  dc.drawText(QRect(X(0), Y(0), Units(frame.width), kRoom), Qt::AlignHCenter | Qt::AlignTop,
              QString::fromUtf8(frame.title));
  dc.setFont(m_pFont50->Font());
  dc.drawText(QRect(X(0), Y(62), kRoom, kRoom), Qt::AlignLeft | Qt::AlignTop,
              QString::fromStdString("工事名称：" + m_strHeader));
  dc.setFont(m_pFont40->Font());
  const rbtime::LocalDateTime d = m_date.year != 0 ? m_date : rbtime::LocalNow();
  // The box's bottom right corner is the anchor, so the text grows left and up from the frame's
  // edge.
  dc.drawText(QRect(X(frame.width) - kRoom, Y(74) - kRoom, kRoom, kRoom),
              Qt::AlignRight | Qt::AlignBottom,
              QString::fromStdString(rbtext::Format("%dページ", page)));
  dc.drawText(QRect(X(frame.width) - kRoom, Y(114) - kRoom, kRoom, kRoom),
              Qt::AlignRight | Qt::AlignBottom,
              QString::fromStdString(rbtext::Format("%04d年%02d月%02d日", d.year, d.month, d.day)));

  dc.setPen(m_pPen01->Pen());
  dc.drawLine(X(0), Y(114), X(frame.width), Y(114));
  dc.drawLine(X(0), Y(kTableTop), X(frame.width), Y(kTableTop));
  for (const CSectionPrintHeading& h : frame.headings)
    dc.drawText(QRect(X(h.from), Y(114), Units(h.to - h.from), kRoom),
                Qt::AlignHCenter | Qt::AlignTop, QString::fromUtf8(h.text));
  // Six rows of 240 end at 154 + 1440 = 1594; with no rows the column lines stop under the heading
  // band.
  const int bottom = kTableTop + rows * frame.rowHeight;
  for (int x : frame.columnLines) dc.drawLine(X(x), Y(114), X(x), Y(bottom));
  if (rows > 0)
    for (int x : frame.rowColumnLines) dc.drawLine(X(x), Y(kTableTop), X(x), Y(bottom));
}

void CSectionRegisterPrintJob::DrawRowText(QPainter& dc, int top, int x, int y, int font,
                                           const std::string& text, bool centred) {
  dc.setFont(font >= 80 ? m_pFont80->Font() : font <= 30 ? m_pFont30->Font() : m_pFont40->Font());
  const int left = m_nMarginX + Units(x);
  // The box reaches kRoom to both sides of x, which puts the text's middle on x.
  if (centred)
    dc.drawText(QRect(left - kRoom, top + Units(y), 2 * kRoom, kRoom),
                Qt::AlignHCenter | Qt::AlignTop, QString::fromStdString(text));
  else
    dc.drawText(QRect(left, top + Units(y), kRoom, kRoom), Qt::AlignLeft | Qt::AlignTop,
                QString::fromStdString(text));
}

void CSectionRegisterPrintJob::DrawRowLine(QPainter& dc, int top, int from, int to, int y) {
  dc.drawLine(m_nMarginX + Units(from), top + Units(y), m_nMarginX + Units(to), top + Units(y));
}
