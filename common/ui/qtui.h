#pragma once
// The user-interface services of the platform layer carried out with Qt Widgets: message boxes
// with the suite's captions and Japanese button texts, their long lines broken between words,
// the beeps, the wait cursor and the progress popup. Its constructor also gives the application
// the suite's fonts, Qt's Japanese texts and the suite's style (suitestyle.h). A program
// installs one at start-up:
//
//   QApplication app(argc, argv);
//   rbui::CQtUi ui;
//   rbui::CScopedUi installed(ui);
//
// and its logic then reaches it through rbui::Ui().
#include <memory>
#include <string>

#include "common/platform/uiservices.h"

class QMessageBox;
class QString;
class QWidget;

namespace rbui {

// Loads Qt's Japanese translations (the platform's print, file and font dialogs, standard
// buttons) into the running application, once; false when there is no application yet or the
// translation files are not installed. CQtUi's constructor calls it.
bool InstallQtTranslations();

// The text of `box` as it is shown: each line broken where the text breaks best
// (rbui::BreakTextLines) at the width the box gives a text before it wraps lines itself, so
// the box never breaks a line inside a word. A rich text is left as it is. `box` has its icon
// and buttons already.
QString MessageBoxLines(QMessageBox& box, const std::string& text);
// A box whose text would make it taller than its screen leaves (with room for the window's
// frame) shows the text in a scroll area as high as the screen leaves beside the icon and the
// buttons, so its last lines and its buttons stay on the screen. `box` has its text already.
void ScrollTallText(QMessageBox& box);

class CQtUi : public IUiServices {
 public:
  CQtUi();
  ~CQtUi() override;

  // Boxes are shown over the active window (the dialog that asked).
  Answer MessageBox(const std::string& text, const std::string& caption,
                    Buttons buttons = Buttons::Ok, Icon icon = Icon::Information) override;
  void Beep() override;
  // There is no separate system sound here; the warning is the same bell as the beep.
  void WarningSound() override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;
  std::unique_ptr<IProgress> CreateProgress() override;

 private:
  int m_waitDepth = 0;
};

}  // namespace rbui
