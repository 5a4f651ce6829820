// PanelSections.EXE: the register of wall sections. It takes no argument; the program folder
// is the directory it is started in. Without a current project it says so and ends.
#include <string>

#include "common/platform/guardedmain.h"
#include "common/platform/uiservices.h"
#include "common/ui/qtui.h"
#include "common/ui/suiteapplication.h"
#include "sections/sectionapp.h"
#include "sections/wallsection.h"
#include "sections/ui/dlgsectionregister.h"
#include "sections/ui/dlgwallsection.h"
#include "sections/ui/wallsectionprint.h"

int main(int argc, char** argv) {
  rbui::CSuiteApplication qt(argc, argv);
  qt.setApplicationName(QStringLiteral("PanelSections"));
  rbui::CQtUi ui;
  rbui::CScopedUi installed(ui);
  return rbapp::GuardedMain("PanelSections", [] {
    CSectionRegisterApp app(ESectionKind::Wall);
    if (!app.InitInstance()) return 0;
    const auto openEditor = [&app](std::int32_t number) {
      return RunWallSection(app, number, nullptr);
    };
    CDlgSectionRegister dialog(app, WallSectionKind(), openEditor, [&app] {
      CWallSectionPrintJob job(app);
      job.Print();
    });
    dialog.exec();
    return 0;
  });
}
