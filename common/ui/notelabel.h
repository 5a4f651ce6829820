#pragma once
// A label for a note under or beside a dialog's fields that breaks its lines by the suite's one
// line-breaking rule (rbui::BreakTextLines), as the message boxes and the printed lists do,
// instead of Qt's own word wrap: "300" and "mm" stay on one line, and a line never starts with
// a particle. It takes the width its layout gives and asks for the height its lines need.
#include <QLabel>
#include <QString>

namespace rbui {

class CNoteLabel : public QLabel {
 public:
  explicit CNoteLabel(const QString& text = {}, QWidget* parent = nullptr);
  // The note as written (no line breaks added); shown broken at the label's width.
  void SetNote(const QString& text);
  QString Note() const { return m_note; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QString BrokenAt(int width) const;
  QString m_note;
};

}  // namespace rbui
