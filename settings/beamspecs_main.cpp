// BeamSpecs.EXE: edits the girder general method of the current project (girders and small
// beams) and its extra-thickness rules. No command line; without a current project it shows
// "Not Found Database!" and ends. The program ends when its dialog closes.
#include "common/platform/files.h"
#include "common/platform/guardedmain.h"
#include "common/platform/uiservices.h"
#include "common/ui/qtui.h"
#include "common/ui/suiteapplication.h"
#include "settings/girderspec.h"
#include "settings/projectinfo.h"
#include "settings/ui/dlggirderspec.h"

int main(int argc, char** argv) {
  rbui::CSuiteApplication qtApp(argc, argv);
  rbui::CSuiteApplication::setApplicationName("BeamSpecs");
  rbui::CQtUi ui;
  rbui::CScopedUi installed(ui);
  return rbapp::GuardedMain("BeamSpecs", [&]() -> int {
    rbsettings::CGirderSpecApp app;
    if (!app.StartUp(rbfs::CurrentDirectory())) {
      rbui::Ui().MessageBox(rbsettings::kMsgNotFoundDatabase, "BeamSpecs");
      return 0;
    }
    rbsettings::CDlgGirderSpec dialog(app.m_strWorkFolder);
    dialog.exec();
    return 0;
  });
}
