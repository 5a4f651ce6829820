// ComputeRules.EXE: edits the girder, wall and slab calculation settings of the current project.
// No command line; the program ends when its main dialog closes.
#include <QApplication>

#include "common/platform/files.h"
#include "common/platform/uiservices.h"
#include "common/ui/qtui.h"
#include "settings/calcsettings.h"
#include "settings/ui/dlgcalcsettings.h"

int main(int argc, char** argv) {
  QApplication qtApp(argc, argv);
  QApplication::setApplicationName("ComputeRules");
  rbui::CQtUi ui;
  rbui::CScopedUi installed(ui);

  CCalcSettingsApp app;
  if (!app.StartUp(rbfs::CurrentDirectory())) {
    rbui::Ui().MessageBox(kMsgNoWorkFolder, "ComputeRules", rbui::Buttons::Ok,
                          rbui::Icon::Warning);
    return 0;
  }
  rbsettings::CDlgCalcSettings dlg(app);
  dlg.exec();
  return 0;
}
