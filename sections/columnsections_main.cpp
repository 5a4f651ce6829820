// ColumnSections.EXE: the register of column sections. It takes no argument; the program
// folder is the directory it is started in. Without a current project it says so and ends.
#include <string>

#include "common/platform/guardedmain.h"
#include "common/platform/uiservices.h"
#include "common/ui/qtui.h"
#include "common/ui/suiteapplication.h"
#include "sections/sectionapp.h"
#include "sections/ui/columnsectionprint.h"
#include "sections/ui/dlgcolumnsection.h"
#include "sections/ui/dlgsectionregister.h"

int main(int argc, char** argv) {
  rbui::CSuiteApplication qt(argc, argv);
  qt.setApplicationName(QStringLiteral("ColumnSections"));
  rbui::CQtUi ui;
  rbui::CScopedUi installed(ui);
  return rbapp::GuardedMain("ColumnSections", [] {
    CSectionRegisterApp app(ESectionKind::Column);
    if (!app.InitInstance()) return 0;
    const auto edit = [&app](std::int32_t number) {
      return RunColumnSectionEditor(app, number, nullptr);
    };
    const auto print = [&app] {
      CColumnSectionPrintJob job(app);
      job.Print();
    };
    CDlgSectionRegister dialog(app, ColumnSectionKind(), edit, print);
    dialog.exec();
    return 0;
  });
}
