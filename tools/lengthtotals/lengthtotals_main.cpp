// LengthTotals.EXE: per-section totals of the current project. Without a project folder it shows
// "Not Found Database!" and ends.

#include <filesystem>

#include "common/db/ctrltables.h"
#include "common/db/startcheck.h"
#include "common/db/projectheader.h"
#include "common/platform/uiservices.h"
#include "common/ui/qtui.h"
#include "tools/lengthtotals/ui/dlgsectiontotals.h"
#include "common/platform/guardedmain.h"
#include "common/ui/suiteapplication.h"

int main(int argc, char** argv) {
  rbui::CSuiteApplication qtApp(argc, argv);
  rbui::CQtUi ui;
  rbui::CScopedUi installed(ui);
  return rbapp::GuardedMain("LengthTotals", [&]() -> int {
    const std::string project =
        rbdb::FindUsableProject(std::filesystem::current_path().string());
    if (project.empty()) {
      rbui::Ui().MessageBox("Not Found Database!", "LengthTotals");
      return 0;
    }
    CInformationRecord info;
    CCtrlDBInfomation header;
    header.m_strFolder = project;
    // The header its prints carry: one that cannot be read ends the start, naming it.
    if (std::string fault; !header.LoadTexts(&info, &fault) && !fault.empty())
      throw rbapp::CStartFailure(fault);
    rbtotals::CLengthTotalsDlg dialog(project, info);
    dialog.exec();
    return 0;
  });
}
