/*
 * Sets up Qt and its message interface, then runs the program's start-up inside the guard, whose
 * result becomes the exit status.
 */
#include "members/common/ui/memberprogram.h"

#include <string>
#include <vector>

#include "common/platform/guardedmain.h"
#include "common/platform/uiservices.h"
#include "common/ui/qtui.h"
#include "common/ui/suiteapplication.h"

int RunMemberWindows(int argc, char** argv, CMemberApp& app) {
  // Copied before the application object exists, because Qt removes the options it recognises from
  // argv.
  const std::vector<std::string> args(argv + 1, argv + argc);
  rbui::CSuiteApplication qt(argc, argv);
  qt.setApplicationName(QString::fromStdString(app.ProgramName()));
  rbui::CQtUi ui;
  rbui::CScopedUi installed(ui);
  return rbapp::GuardedMain(app.ProgramName(), [&] { return app.InitInstance(args); });
}
