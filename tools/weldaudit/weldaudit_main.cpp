// WeldSpliceAudit.EXE: the extra pressure-weld joint count. Loads the masters and the take-off
// rows of the current project, then runs the main dialog; nothing is written.
#include <QApplication>

#include <filesystem>

#include "common/platform/uiservices.h"
#include "common/ui/qtui.h"
#include "tools/weldaudit/ui/dlgweldaudit.h"
#include "tools/weldaudit/weldaudit.h"

int main(int argc, char** argv) {
  QApplication qtApp(argc, argv);
  rbui::CQtUi ui;
  rbui::CScopedUi installed(ui);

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
}
