// TallyPrint.EXE: quantity output. Loads the take-off results of the current project and shows
// the output menu; the program ends when the menu closes.
#include <QApplication>

#include <filesystem>

#include "common/platform/uiservices.h"
#include "common/ui/qtui.h"
#include "output/ui/dlgoutputmenu.h"
#include "output/outputapp.h"
#include "common/print/sessionprint.h"

int main(int argc, char** argv) {
  QApplication qtApp(argc, argv);
  rbui::CQtUi ui;
  rbui::CScopedUi installed(ui);

  static constexpr char kAppTitle[] = "TallyPrint";
  COutputApp app;
  if (!app.StartUp(std::filesystem::current_path().string(), kAppTitle)) {
    rbui::Ui().MessageBox("Not Found Database!", kAppTitle);
    return 0;
  }
  // The default printer becomes the program's printer setup before the first print dialog.
  SessionPrinter();

  CDlgOutputMenu menu(app);
  menu.exec();
  app.AmountRows.clear();
  return 0;
}
