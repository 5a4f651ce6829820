// ProjectPicker.EXE: lists the registered project folders and makes the chosen one the current
// project of the suite. The program folder is the directory it is started in.
#include <QApplication>

#include "common/platform/files.h"
#include "common/platform/uiservices.h"
#include "common/ui/qtui.h"
#include "picker/dlgprojectselect.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  rbui::CQtUi ui;
  rbui::CScopedUi installed(ui);
  CDlgProjectSelect dialog(rbfs::CurrentDirectory());
  dialog.exec();
  return 0;
}
