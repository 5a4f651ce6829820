// WeldSpliceAudit.EXE: the extra pressure-weld joint count. Loads the masters and the take-off
// rows of the current project, then runs the main dialog; nothing is written.

#include <filesystem>

#include "common/platform/uiservices.h"
#include "common/ui/qtui.h"
#include "tools/weldaudit/ui/dlgweldaudit.h"
#include "tools/weldaudit/weldaudit.h"
#include "common/platform/guardedmain.h"
#include "common/ui/suiteapplication.h"

int main(int argc, char** argv) {
  rbui::CSuiteApplication qtApp(argc, argv);
  rbui::CQtUi ui;
  rbui::CScopedUi installed(ui);
  return rbapp::GuardedMain("WeldSpliceAudit", [&]() -> int {
    CWeldSpliceAuditApp app;
    if (app.StartUp(std::filesystem::current_path().string()) ==
        CWeldSpliceAuditApp::EStart::kNoProject) {
      rbui::Ui().MessageBox("Not Found Database!", "WeldSpliceAudit");
      return 0;
    }
    CWeldSpliceAuditDlg dialog(app);
    dialog.exec();
    app.Rows.clear();
    return 0;
  });
}
