// RunLogView.EXE: the operation log of the current project. Without a project folder it shows
// "Not Found Database!" and ends; otherwise the log dialog runs until it closes.

#include <filesystem>

#include "common/platform/uiservices.h"
#include "common/ui/qtui.h"
#include "tools/runlog/runlogapp.h"
#include "tools/runlog/ui/dlgrunlogview.h"
#include "common/platform/guardedmain.h"
#include "common/ui/suiteapplication.h"

int main(int argc, char** argv) {
  rbui::CSuiteApplication qtApp(argc, argv);
  rbui::CQtUi ui;
  rbui::CScopedUi installed(ui);
  return rbapp::GuardedMain("RunLogView", [&]() -> int {
    rblog::CRunLogViewApp app;
    if (!app.StartUp(std::filesystem::current_path().string())) {
      rbui::Ui().MessageBox("Not Found Database!", "RunLogView");
      return 0;
    }
    rblog::CRunLogViewDlg dialog(app);
    dialog.exec();
    return 0;
  });
}
