// The registration lists and dialogs of PanelLayout and DeckLayout, and BarSheets' member
// selections, for the dialog-fit test.
#include <QWidget>

#include "common/db/testing/dbfixture.h"
#include "drawing/ui/dlgselectmember.h"
#include "drawing/ui/dlgtitleitems.h"
#include "members/slab/slabapp.h"
#include "members/slab/ui/dlgslabregister.h"
#include "members/slab/ui/dlgslabreglist.h"
#include "members/wall/wallapp.h"
#include "members/wall/ui/dlgwallregister.h"
#include "members/wall/ui/dlgwallreglist.h"
#include "tests/e2e/dialogfit.h"

namespace dialogfit {

void WallSlabSheetsDialogs(const CProjectFixture& fx, const CheckDialogs& check) {
  CWallApp wall;
  CSlabApp slab;
  for (CMemberApp* app : {static_cast<CMemberApp*>(&wall), static_cast<CMemberApp*>(&slab)}) {
    app->m_strProgramFolder = fx.ProgramFolder();
    app->m_strProjectFolder = fx.ProjectFolder();
    app->LoadContext();
  }
  CFloorTable floors;
  floors.Reset(kMaxFloors);
  for (int f = 0; f < 5; ++f) floors.FloorName[f] = std::to_string(f + 1) + "F";
  const CTitleItems titles{};
  check({
      {"wallreglist", [&] { return std::make_unique<CDlgWallRegList>(wall, CMemberListHooks{}); }},
      {"wallregister", [&] { return std::make_unique<CDlgWallRegister>(wall, 1); }},
      {"slabreglist", [&] { return std::make_unique<CDlgSlabRegList>(slab, CMemberListHooks{}); }},
      {"slabregister", [&] { return std::make_unique<CDlgSlabRegister>(slab, 1); }},
      {"selectgirder",
       [&] {
         return std::make_unique<CDlgSelectGirder>(ReadGirderChoices(fx.ProjectFolder(), floors),
                                                   -1);
       }},
      {"selectcolumn",
       [&] { return std::make_unique<CDlgSelectColumn>(fx.ProjectFolder(), wall); }},
      {"titleitems", [&] { return std::make_unique<CDlgTitleItems>(titles); }},
  });
}

}  // namespace dialogfit
