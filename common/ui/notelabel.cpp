/*
 * Keeps the note unbroken in m_note and gives the QLabel a copy with line breaks in it, so a new
 * width is always broken from the written text and old breaks never pile up. BrokenAt does the
 * breaking both for the text shown and for heightForWidth, so the height asked for fits the lines
 * that the label will show at that width.
 */
#include "common/ui/notelabel.h"

#include <QFontMetricsF>
#include <QResizeEvent>
#include <algorithm>
#include <string_view>

#include "common/ui/linebreak.h"

namespace rbui {
namespace {
// The width a note asks for before its layout gives it one: about thirty full-width characters,
// as a message box's text column.
constexpr int kHintCharacters = 30;
// The least width: a few characters, so that a note never widens its dialog by itself.
constexpr int kLeastCharacters = 4;
}  // namespace

CNoteLabel::CNoteLabel(const QString& text, QWidget* parent) : QLabel(parent) {
  // Qt's own wrapping stays off, or it could break the finished lines again. Plain text keeps each
  // '\n' as a line break and a '<' in a note as a character.
  setWordWrap(false);
  setTextFormat(Qt::PlainText);
  SetNote(text);
}

void CNoteLabel::SetNote(const QString& text) {
  m_note = text;
  setText(BrokenAt(contentsRect().width()));
  updateGeometry();
}

QString CNoteLabel::BrokenAt(int width) const {
  // Before a layout has given the label any room the width can be 0 or less; the note then stays
  // in one piece until resizeEvent breaks it.
  if (m_note.isEmpty() || width <= 0) return m_note;
  const QFontMetricsF metrics(font());
  const auto measure = [&metrics](std::string_view utf8) {
    return metrics.horizontalAdvance(QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())));
  };
  return QString::fromStdString(rbui::BreakText(m_note.toStdString(), width, measure));
}

int CNoteLabel::heightForWidth(int width) const {
  const QMargins m = contentsMargins();
  const QString lines = BrokenAt(width - m.left() - m.right());
  // Two breaks make three lines; an empty note still asks for the height of one.
  const int count = lines.isEmpty() ? 1 : static_cast<int>(lines.count(QLatin1Char('\n'))) + 1;
  return count * fontMetrics().lineSpacing() + m.top() + m.bottom();
}

QSize CNoteLabel::sizeHint() const {
  const QMargins m = contentsMargins();
  const int natural = fontMetrics().horizontalAdvance(m_note) + m.left() + m.right();
  const int hint = fontMetrics().horizontalAdvance(QChar(0x3042)) * kHintCharacters;
  // With full-width characters of 12 pixels and no margins, a note of 900 pixels asks for 360, one
  // of 200 for 200, and one of 20 for the least width, 48.
  const int width = std::max(std::min(natural, hint), minimumSizeHint().width());
  return {width, heightForWidth(width)};
}

QSize CNoteLabel::minimumSizeHint() const {
  const QMargins m = contentsMargins();
  const int width = fontMetrics().horizontalAdvance(QChar(0x3042)) * kLeastCharacters + m.left() +
                    m.right();
  return {width, fontMetrics().lineSpacing() + m.top() + m.bottom()};
}

void CNoteLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  const QString shown = BrokenAt(contentsRect().width());
  // setText makes the label ask for a new layout, so a resize that leaves the breaks where they
  // were must not call it.
  if (shown != text()) setText(shown);
}

}  // namespace rbui
