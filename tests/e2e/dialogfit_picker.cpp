// The dialogs of ProjectPicker for the dialog-fit test.
#include "tests/e2e/dialogfit.h"

#include <QWidget>

#include "common/db/testing/dbfixture.h"
#include "picker/dlgnewfolder.h"
#include "picker/dlgpreinstall.h"
#include "picker/dlgprojectcopy.h"
#include "picker/dlgprojectselect.h"
#include "picker/dlgsearchsort.h"
#include "picker/projectselector.h"

namespace dialogfit {

// Hands the check the project selection dialogs, built from the program folder, one selector and
// one set of list settings. The search and sort dialogs are given the same settings object. These
// locals are captured by reference and have to last until the check returns.
void ProjectPickerDialogs(const CProjectFixture& fx, const CheckDialogs& check) {
  const std::string program = fx.ProgramFolder();
  CListSettings settings;
  CProjectSelector selector(program);
  check({
      {"projectselect", [&] { return std::make_unique<CDlgProjectSelect>(program); }},
      {"newfolder", [&] { return std::make_unique<CDlgNewFolder>(program); }},
      {"newfolderoption", [&] { return std::make_unique<CDlgNewFolderOption>(0); }},
      {"preinstall", [&] { return std::make_unique<CDlgPreinstall>(selector); }},
      {"projectcopy",
       [&] {
         // The copy dialog takes a list of project folders; the fixture has one project, so the
         // list holds a single entry.
         return std::make_unique<CDlgProjectCopy>(
             std::vector<std::string>{fx.ProjectFolder()});
       }},
      {"search", [&] { return std::make_unique<CDlg_Search>(settings); }},
      {"sort", [&] { return std::make_unique<CDlg_Sort>(settings); }},
  });
}

}  // namespace dialogfit
