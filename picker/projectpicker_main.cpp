// ProjectPicker.EXE: lists the registered project folders and makes the chosen one the current
// project of the suite. The program folder is the directory it is started in.

#include "common/platform/files.h"
#include "common/platform/guardedmain.h"
#include "common/platform/uiservices.h"
#include "common/ui/qtui.h"
#include "common/ui/suiteapplication.h"
#include "picker/dlgprojectselect.h"

int main(int argc, char** argv) {
  rbui::CSuiteApplication app(argc, argv);
  rbui::CQtUi ui;
  rbui::CScopedUi installed(ui);
  return rbapp::GuardedMain(kPickerName, [&] { return RunProjectPicker(rbfs::CurrentDirectory()); });
}
