// OverlengthAudit.EXE: the long-material check and conversion. Loads the masters of the current
// project, then runs the main dialog.

#include <filesystem>

#include "common/platform/uiservices.h"
#include "common/ui/qtui.h"
#include "tools/overlength/overlength.h"
#include "tools/overlength/ui/dlgoverlength.h"
#include "common/platform/guardedmain.h"
#include "common/ui/suiteapplication.h"

int main(int argc, char** argv) {
  rbui::CSuiteApplication qtApp(argc, argv);
  rbui::CQtUi ui;
  rbui::CScopedUi installed(ui);
  return rbapp::GuardedMain("OverlengthAudit", [&]() -> int {
    COverlengthAudit audit;
    if (audit.StartUp(std::filesystem::current_path().string()) ==
        COverlengthAudit::EStart::kNoProject) {
      rbui::Ui().MessageBox("Not Found Database!", "OverlengthAudit");
      return 0;
    }
    COverlengthAuditDlg dialog(audit);
    dialog.exec();
    return 0;
  });
}
