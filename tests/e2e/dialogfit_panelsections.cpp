// The dialogs of PanelSections for the dialog-fit test: the register with the wall kind, the
// wall section editor and its two sub-dialogs.
#include "tests/e2e/dialogfit.h"

#include <QWidget>

#include "common/db/sectiontables.h"
#include "common/db/testing/dbfixture.h"
#include "sections/sectionapp.h"
#include "sections/ui/dlgsectionregister.h"
#include "sections/ui/dlgwallbars.h"
#include "sections/ui/dlgwallsection.h"
#include "sections/wallsection.h"

namespace dialogfit {

bool PanelSectionsDialogs(const CProjectFixture&, const CheckDialogs& check) {
  CSectionRegisterApp app(ESectionKind::Wall);
  if (!app.InitInstance()) return false;
  const CPartWallRecord wall{};
  check({
      {"panelsections",
       [&] { return std::make_unique<CDlgSectionRegister>(app, WallSectionKind()); }},
      {"wallsection", [&] { return std::make_unique<CDlgWallSection>(app, 1); }},
      {"walltoprebars", [&] { return std::make_unique<CDlgWallTopRebars>(wall); }},
      {"wallextrabars", [&] { return std::make_unique<CDlgWallExtraBars>(wall, "全範囲", 0); }},
  });
  return true;
}

}  // namespace dialogfit
