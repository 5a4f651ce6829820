// DeckSections.EXE: the register of slab sections. It takes no argument; the program folder is
// the directory it is started in. Without a current project it says so and ends.
#include <QApplication>
#include <string>

#include "common/platform/guardedmain.h"
#include "common/platform/uiservices.h"
#include "common/ui/qtui.h"
#include "common/ui/suiteapplication.h"
#include "sections/sectionapp.h"
#include "sections/slabsectionkind.h"
#include "sections/ui/dlgsectionregister.h"
#include "sections/ui/dlgslabsection.h"
#include "sections/ui/slabsectionprint.h"

int main(int argc, char** argv) {
  rbui::CSuiteApplication qt(argc, argv);
  qt.setApplicationName(QStringLiteral("DeckSections"));
  rbui::CQtUi ui;
  rbui::CScopedUi installed(ui);
  return rbapp::GuardedMain("DeckSections", [] {
    CSectionRegisterApp app(ESectionKind::Slab);
    if (!app.InitInstance()) return 0;
    CDlgSectionRegister dialog(
        app, SlabSectionKind(),
        [&app](std::int32_t number) {
          return RunSlabSection(app, number, QApplication::activeWindow());
        },
        [&app] {
          CSlabSectionPrintJob job(app);
          job.Print();
        });
    dialog.exec();
    return 0;
  });
}
