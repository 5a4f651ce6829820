// ProjectShift.EXE: copies chosen groups of registered data from one registered project into
// another. No command line; the program ends when its main dialog closes.
#include "common/db/startcheck.h"
#include "common/platform/files.h"
#include "common/platform/guardedmain.h"
#include "common/platform/uiservices.h"
#include "common/ui/qtui.h"
#include "common/ui/suiteapplication.h"
#include "tools/projectshift/ui/dlgprojectshift.h"

int main(int argc, char** argv) {
  rbui::CSuiteApplication qtApp(argc, argv);
  QApplication::setApplicationName("ProjectShift");
  rbui::CQtUi ui;
  rbui::CScopedUi installed(ui);
  return rbapp::GuardedMain("ProjectShift", [&]() -> int {
    rbdb::RequireUsableControlDatabase(rbfs::CurrentDirectory());
    rbshift::CDlgProjectShift dialog(rbfs::CurrentDirectory());
    rbui::Ui().Beep();
    dialog.exec();
    return 0;
  });
}
