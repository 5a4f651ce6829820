// ComputeRules.EXE: edits the girder, wall and slab calculation settings of the current project.
// No command line; the program ends when its main dialog closes.
#include "common/platform/files.h"
#include "common/platform/guardedmain.h"
#include "common/platform/uiservices.h"
#include "common/ui/qtui.h"
#include "common/ui/suiteapplication.h"
#include "settings/calcsettings.h"
#include "settings/ui/dlgcalcsettings.h"

int main(int argc, char** argv) {
  rbui::CSuiteApplication qtApp(argc, argv);
  rbui::CSuiteApplication::setApplicationName("ComputeRules");
  rbui::CQtUi ui;
  rbui::CScopedUi installed(ui);
  return rbapp::GuardedMain("ComputeRules", [&]() -> int {
    CCalcSettingsApp app;
    if (!app.StartUp(rbfs::CurrentDirectory())) {
      rbui::Ui().MessageBox(kMsgNoWorkFolder, "ComputeRules", rbui::Buttons::Ok,
                            rbui::Icon::Warning);
      return 0;
    }
    rbsettings::CDlgCalcSettings dlg(app);
    dlg.exec();
    return 0;
  });
}
