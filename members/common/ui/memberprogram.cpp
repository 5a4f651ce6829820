#include "members/common/ui/memberprogram.h"

#include <string>
#include <vector>

#include "common/platform/guardedmain.h"
#include "common/platform/uiservices.h"
#include "common/ui/qtui.h"
#include "common/ui/suiteapplication.h"

int RunMemberProgram(int argc, char** argv, CMemberApp& app) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (ParseMemberCommandLine(args).IsBatch()) {
    // No window ever opens in a batch run.
    rbui::CBatchUi ui;
    rbui::CScopedUi installed(ui);
    return rbapp::GuardedMain(app.ProgramName(), [&] { return app.InitInstance(args); });
  }
  rbui::CSuiteApplication qt(argc, argv);
  qt.setApplicationName(QString::fromStdString(app.ProgramName()));
  rbui::CQtUi ui;
  rbui::CScopedUi installed(ui);
  return rbapp::GuardedMain(app.ProgramName(), [&] { return app.InitInstance(args); });
}
