// TallyRun.EXE: the take-off program. Loads the masters of the current project, then shows the
// take-off menu; it ends when the menu closes. A command-line argument changes nothing.
#include <filesystem>

#include "common/platform/uiservices.h"
#include "common/ui/qtui.h"
#include "takeoff/takeoffapp.h"
#include "takeoff/ui/dlgtakeoffmenu.h"
#include "common/platform/guardedmain.h"
#include "common/ui/suiteapplication.h"

int main(int argc, char** argv) {
  rbui::CSuiteApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("TallyRun"));
  rbui::CQtUi ui;
  rbui::CScopedUi installed(ui);
  return rbapp::GuardedMain("TallyRun", [&]() -> int {
    CTakeoffApp takeoff;
    if (!takeoff.StartUp(std::filesystem::current_path().string())) {
      rbui::Ui().MessageBox("Not Found Database!", "TallyRun");
      return 0;
    }
    rbtakeoff::CDlgTakeoffMenu menu(takeoff);
    menu.exec();
    return 0;
  });
}
