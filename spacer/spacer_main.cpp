// Spacer.EXE: counts the bar spacers of the current project's members and keeps the results in
// "SPACER.mdb" of the program folder. One copy at a time: a second start sounds the warning and
// ends without a window. The program ends when its main dialog closes.

#include "common/platform/files.h"
#include "common/platform/singleinstance.h"
#include "common/platform/uiservices.h"
#include "common/ui/qtui.h"
#include "spacer/spacerapp.h"
#include "spacer/ui/spacerdlg.h"
#include "common/platform/guardedmain.h"
#include "common/ui/suiteapplication.h"

int main(int argc, char** argv) {
  rbui::CSuiteApplication qtApp(argc, argv);
  rbui::CSuiteApplication::setApplicationName("Spacer");
  rbui::CQtUi ui;
  rbui::CScopedUi installed(ui);
  return rbapp::GuardedMain("Spacer", [&]() -> int {
    // One copy per program folder.
    rbproc::CSingleInstance single(rbproc::InstanceName("Spacer", rbfs::CurrentDirectory()));
    if (single.TryAcquire() == rbproc::CSingleInstance::Result::kAlreadyRunning) {
      rbui::Ui().WarningSound();
      return 0;
    }
    // A lock that cannot be taken at all (kError) does not keep the user from working.

    CSpacerApp app;
    app.StartUp(rbfs::CurrentDirectory());
    CSpacerDlg dlg(app);
    dlg.exec();
    return 0;
  });
}
