// SiteProfile.EXE: edits the project information of the project folder given as the one
// argument (the launcher passes the current project) and prints its cover sheet and summary.
// Without a folder holding a usable project database it names the folder or file and the
// reason and ends with rbapp::kExitStartFailed.
#include <string>
#include <vector>

#include "common/platform/files.h"
#include "common/platform/guardedmain.h"
#include "common/platform/uiservices.h"
#include "common/ui/qtui.h"
#include "common/ui/suiteapplication.h"
#include "settings/projectinfo.h"
#include "settings/ui/dlgprojectinfo.h"

int main(int argc, char** argv) {
  rbui::CSuiteApplication qtApp(argc, argv);
  rbui::CSuiteApplication::setApplicationName("SiteProfile");
  rbui::CQtUi ui;
  rbui::CScopedUi installed(ui);
  return rbapp::GuardedMain("SiteProfile", [&]() -> int {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    rbsettings::CProjectInfoApp app;
    app.StartUp(arguments, rbfs::CurrentDirectory());
    rbsettings::CDlgProjectInfo dialog(app);
    dialog.exec();
    return 0;
  });
}
