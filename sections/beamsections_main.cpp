// BeamSections.EXE: the register of girder and beam sections. It takes no argument; the program
// folder is the directory it is started in. Without a current project it says so and ends.
#include <QApplication>
#include <string>

#include "common/platform/guardedmain.h"
#include "common/platform/uiservices.h"
#include "common/ui/qtui.h"
#include "common/ui/suiteapplication.h"
#include "sections/girdersectionkind.h"
#include "sections/sectionapp.h"
#include "sections/ui/dlggirdersection.h"
#include "sections/ui/dlgsectionregister.h"
#include "sections/ui/girdersectionprint.h"

int main(int argc, char** argv) {
  rbui::CSuiteApplication qt(argc, argv);
  qt.setApplicationName(QStringLiteral("BeamSections"));
  rbui::CQtUi ui;
  rbui::CScopedUi installed(ui);
  return rbapp::GuardedMain("BeamSections", [] {
    CSectionRegisterApp app(ESectionKind::Girder);
    if (!app.InitInstance()) return 0;
    auto editor = [&app](std::int32_t number) {
      return RunGirderSection(app, number, QApplication::activeWindow());
    };
    CDlgSectionRegister dialog(app, GirderSectionKind(), editor, [&app] {
      CGirderSectionPrintJob job(app);
      job.Print();
    });
    dialog.exec();
    return 0;
  });
}
