// The dialogs of DeckSections for the dialog-fit test.
#include "tests/e2e/dialogfit.h"

#include <QWidget>

#include "common/db/testing/dbfixture.h"
#include "sections/sectionapp.h"
#include "sections/slabsectionkind.h"
#include "sections/ui/dlgsectionregister.h"
#include "sections/ui/dlgslabrestraintbars.h"
#include "sections/ui/dlgslabsection.h"

namespace dialogfit {

// Points one slab-kind register object at the fixture's folders and offers the check the register
// and the section editor on it, plus a restraint-bar dialog built from default values alone.
void DeckSectionsDialogs(const CProjectFixture& fx, const CheckDialogs& check) {
  CSectionRegisterApp app(ESectionKind::Slab);
  app.m_strProgramFolder = fx.ProgramFolder();
  app.m_strProjectFolder = fx.ProjectFolder();
  // The makers hold app by reference, so it has to outlive this call to check.
  check({
      {"slabsectionregister",
       [&] { return std::make_unique<CDlgSectionRegister>(app, SlabSectionKind()); }},
      {"slabsection", [&] { return std::make_unique<CDlgSlabSection>(app, 1); }},
      {"slabrestraintbars",
       [&] { return std::make_unique<CDlgSlabRestraintBars>(CDlgSlabRestraintBars::Values{}); }},
  });
}

}  // namespace dialogfit
