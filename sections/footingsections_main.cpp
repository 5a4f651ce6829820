// FootingSections.EXE: the register of footing sections. It takes no argument; the program
// folder is the directory it is started in. Without a current project it says so and ends.
#include <string>

#include "common/platform/guardedmain.h"
#include "common/platform/uiservices.h"
#include "common/ui/qtui.h"
#include "common/ui/suiteapplication.h"
#include "sections/footingsectionkind.h"
#include "sections/sectionapp.h"
#include "sections/ui/dlgbasesection.h"
#include "sections/ui/dlgsectionregister.h"
#include "sections/ui/footingsectionprint.h"

int main(int argc, char** argv) {
  rbui::CSuiteApplication qt(argc, argv);
  qt.setApplicationName(QStringLiteral("FootingSections"));
  rbui::CQtUi ui;
  rbui::CScopedUi installed(ui);
  return rbapp::GuardedMain("FootingSections", [] {
    CSectionRegisterApp app(ESectionKind::Footing);
    if (!app.InitInstance()) return 0;
    CDlgSectionRegister* list = nullptr;
    CDlgSectionRegister dialog(
        app, FootingSectionKind(),
        [&app, &list](std::int32_t number) { return RunBaseSection(app, number, list); },
        [&app] {
          CFootingSectionPrintJob job(app);
          job.Print();
        });
    list = &dialog;
    dialog.exec();
    return 0;
  });
}
