#pragma once
// A program's About box: its caption, one line naming the program and its version, and "OK".
#include <QDialog>

class QLabel;

namespace rbui {

class CDlgAbout : public QDialog {
  Q_OBJECT

 public:
  CDlgAbout(const char* caption, const char* text, QWidget* parent = nullptr);
  QLabel* Text() const { return m_text; }

 private:
  QLabel* m_text;
};

}  // namespace rbui
