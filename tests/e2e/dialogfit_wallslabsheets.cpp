// The registration lists and dialogs of PanelLayout and DeckLayout with their smaller dialogs,
// and BarSheets' member selections, for the dialog-fit test.
#include <QWidget>

#include "common/db/testing/dbfixture.h"
#include "drawing/ui/dlgselectmember.h"
#include "drawing/ui/dlgtitleitems.h"
#include "members/slab/slabapp.h"
#include "members/slab/slabregister.h"
#include "members/slab/ui/dlgslaboption.h"
#include "members/slab/ui/dlgslabregister.h"
#include "members/slab/ui/dlgslabreglist.h"
#include "members/slab/ui/dlgslabsubdialogs.h"
#include "members/wall/wallapp.h"
#include "members/wall/ui/dlgwallextension.h"
#include "members/wall/ui/dlgwallsmall.h"
#include "members/wall/ui/dlgwallregister.h"
#include "members/wall/ui/dlgwallreglist.h"
#include "tests/e2e/dialogfit.h"

namespace dialogfit {

// Loads one wall and one slab application from the test project, adds a few hand-made records, and
// gives check the factories for the registration lists, their smaller dialogs and the member
// selections. The dialogs are built one at a time inside check, on these shared locals, which
// therefore must live until it returns. Nothing is returned: a dialog that does not fit is
// reported by check itself.
void WallSlabSheetsDialogs(const CProjectFixture& fx, const CheckDialogs& check) {
  CWallApp wall;
  CSlabApp slab;
  // The casts give both pointers the common base type, which the braced list needs to have a
  // single element type. The folders are set before LoadContext is called on each object.
  for (CMemberApp* app : {static_cast<CMemberApp*>(&wall), static_cast<CMemberApp*>(&slab)}) {
    app->m_strProgramFolder = fx.ProgramFolder();
    app->m_strProjectFolder = fx.ProjectFolder();
    app->LoadContext();
  }
  CFloorTable floors;
  floors.Reset(kMaxFloors);
  // Names the first five floors "1F" to "5F" (f = 0 gives "1F"); the entries after them stay as
  // Reset left them.
  for (int f = 0; f < 5; ++f) floors.FloorName[f] = std::to_string(f + 1) + "F";
  const CTitleItems titles{};
  CSlabEdgeEntry edges[kSlabEdges] = {};
  CStructSlabRecord outline;
  // One flag for each of four entries, the first two set, so slabdrawmode opens with a mixed
  // state.
  const bool drawn[4] = {true, true, false, false};
  check({
      {"wallreglist", [&] { return std::make_unique<CDlgWallRegList>(wall, CMemberListHooks{}); }},
      {"wallregister", [&] { return std::make_unique<CDlgWallRegister>(wall, 1); }},
      {"slabreglist", [&] { return std::make_unique<CDlgSlabRegList>(slab, CMemberListHooks{}); }},
      {"slabregister", [&] { return std::make_unique<CDlgSlabRegister>(slab, 1); }},
      {"slabanchor",
       [&] {
         return std::make_unique<CDlgSlabAnchor>(1, 4, edges,
                                                 ProjectGirderWidth(fx.ProjectFolder()));
       }},
      {"slaboutline", [&] { return std::make_unique<CDlgSlabOutline>(outline); }},
      {"slabdrawmode", [&] { return std::make_unique<CDlgSlabDrawMode>(drawn); }},
      {"slabextension", [&] { return std::make_unique<COption>(slab.m_Ext, slab); }},
      {"wallopening", [&] { return std::make_unique<CDlgWallOpening>(); }},
      {"walldetail", [&] { return std::make_unique<CDlgWallDetail>(wall); }},
      {"walldrawmode", [&] { return std::make_unique<CDlgWallDrawMode>(); }},
      {"wallextension",
       [&] {
         return std::make_unique<CDlgWallExtension>(wall.m_Ext, wall.m_BatchRange, wall);
       }},
      {"selectgirder",
       [&] {
         // The rows are read from the project when the factory runs, using the five floor names
         // made above.
         return std::make_unique<CDlgSelectGirder>(LoadGirderListRows(fx.ProjectFolder(), floors),
                                                   -1);
       }},
      {"selectcolumn",
       [&] { return std::make_unique<CDlgSelectColumn>(LoadSingleChainHeads(fx.ProjectFolder()), wall);
       }},
      {"titleitems", [&] { return std::make_unique<CDlgTitleItems>(titles); }},
  });
}

}  // namespace dialogfit
