// The dialogs of FootingSections for the dialog-fit test: the register list and the section
// editor.
#include <QWidget>

#include "common/db/testing/dbfixture.h"
#include "sections/footingsectionkind.h"
#include "sections/ui/dlgbasesection.h"
#include "sections/ui/dlgsectionregister.h"
#include "tests/e2e/dialogfit.h"

namespace dialogfit {

void FootingSectionsDialogs(const CProjectFixture& fx, const CheckDialogs& check) {
  CSectionRegisterApp app(ESectionKind::Footing);
  app.m_strProgramFolder = fx.ProgramFolder();
  app.m_strProjectFolder = fx.ProjectFolder();
  check({
      {"footingsections",
       [&] { return std::make_unique<CDlgSectionRegister>(app, FootingSectionKind()); }},
      {"basesection", [&] { return std::make_unique<CDlgBaseSection>(app, 1); }},
  });
}

}  // namespace dialogfit
