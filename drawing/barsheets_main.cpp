// BarSheets.EXE: the drawing program. It takes no command line; it starts on the current project
// of the program folder (the directory it is started in) and shows its frame.
#include "common/platform/guardedmain.h"
#include "common/ui/qtui.h"
#include "common/ui/suiteapplication.h"
#include "drawing/barsheetsapp.h"
#include "drawing/ui/mainframe.h"

int main(int argc, char** argv) {
  rbui::CSuiteApplication qt(argc, argv);
  qt.setApplicationName(QString::fromUtf8(kBarSheetsTitle));
  rbui::CQtUi ui;
  rbui::CScopedUi installed(ui);
  CBarSheetsApp app;
  app.m_RunWindow = [&app] { return RunBarSheetsWindow(app); };
  return rbapp::GuardedMain(app.ProgramName(), [&] { return app.InitInstance(); });
}
