// TallyModes.EXE: the take-off mode program. Reads the current project, then shows the mode
// dialog; it ends when the dialog closes.
#include <filesystem>

#include "common/platform/uiservices.h"
#include "common/ui/qtui.h"
#include "takeoff/takeoffmodeapp.h"
#include "takeoff/ui/dlgtakeoffmode.h"
#include "common/platform/guardedmain.h"
#include "common/ui/suiteapplication.h"

int main(int argc, char** argv) {
  rbui::CSuiteApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("TallyModes"));
  rbui::CQtUi ui;
  rbui::CScopedUi installed(ui);
  return rbapp::GuardedMain("TallyModes", [&]() -> int {
    CTakeoffModeApp modes;
    if (!modes.StartUp(std::filesystem::current_path().string())) {
      rbui::Ui().MessageBox("作業フォルダを特定できません！", "TallyModes");
      return 0;
    }
    rbtakeoff::CDlgTakeoffMode dialog(modes);
    dialog.exec();
    return 0;
  });
}
