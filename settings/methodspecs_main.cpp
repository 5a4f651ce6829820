// The method-setting program, built once and installed as OverallSpecs.EXE, ColumnSpecs.EXE,
// FootingSpecs.EXE, PanelSpecs.EXE and DeckSpecs.EXE: the name it was started under chooses its
// table. No command line. Without a current project it says that no work folder is chosen in
// the control database and ends; a
// control or project database it cannot use is named with the reason and the program ends
// (kExitStartFailed); no window opens then.
#include <QCoreApplication>

#include "common/platform/files.h"
#include "common/platform/guardedmain.h"
#include "common/platform/uiservices.h"
#include "common/ui/qtui.h"
#include "common/ui/suiteapplication.h"
#include "settings/methodspecs.h"
#include "settings/ui/dlgmethodspecs.h"

int main(int argc, char** argv) {
  rbui::CSuiteApplication qtApp(argc, argv);
  const rbsettings::CSpecTable* table = rbsettings::FindSpecTable(argc > 0 ? argv[0] : "");
  const char* program = table ? table->program : "OverallSpecs";
  if (table == nullptr) table = rbsettings::FindSpecTable(program);
  rbui::CSuiteApplication::setApplicationName(program);
  rbui::CQtUi ui;
  rbui::CScopedUi installed(ui);
  return rbapp::GuardedMain(program, [&]() -> int {
    const rbsettings::CSpecStart start =
        rbsettings::StartMethodSpecs(rbfs::CurrentDirectory(), *table);
    if (start.result != rbsettings::ESpecStart::Open) {
      rbui::Ui().MessageBox(start.message, program);
      return 0;
    }
    rbsettings::CDlgMethodSpecs dialog(*table, start.projectFolder, start.row.values);
    dialog.exec();
    return 0;
  });
}
