// The dialogs of TallyRun, TallyModes and TallyExport for the dialog-fit test.
#include "tests/e2e/dialogfit.h"

#include <QWidget>

#include "common/db/testing/dbfixture.h"
#include "takeoff/exportapp.h"
#include "takeoff/takeoffapp.h"
#include "takeoff/takeoffmodeapp.h"
#include "common/ui/dlgsearchsetting.h"
#include "takeoff/ui/dlgresultexport.h"
#include "takeoff/ui/dlgsortkeys.h"
#include "takeoff/ui/dlgspirallimit.h"
#include "takeoff/ui/dlgtakeoffmenu.h"
#include "takeoff/ui/dlgtakeoffmode.h"
#include "takeoff/ui/dlgtakeoffrun.h"

namespace dialogfit {

// Starts the take-off programs' objects on the test project and hands check a list of names, each
// with a factory that builds one dialog. The factories capture the locals by reference, so they
// may run only while this function is active; CheckAll keeps to that by building, checking and
// destroying one dialog after another before it returns. A failed start-up gives false before any
// dialog is built, and the calling test fails on it.
bool TallyRunDialogs(const CProjectFixture& fx, const CheckDialogs& check) {
  CTakeoffApp app;
  if (!(app.StartUp(fx.ProgramFolder()))) return false;
  CTakeoffModeApp modes;
  if (!(modes.StartUp(fx.ProgramFolder()))) return false;
  const std::string folder = fx.ProjectFolder();
  CExportApp exportApp(fx.ProgramFolder());
  exportApp.Settings.ZorvaFolder = fx.ProgramFolder();
  exportApp.DataFolder = folder;
  // Both folders are set before this call, and the call comes before the resultexport factory can
  // run.
  exportApp.LoadData();  // a project without take-off results shows empty lists
  using namespace rbtakeoff;
  // Each name becomes the name of the dialog's PNG and the prefix of its failure texts, so a
  // repeated name would overwrite an earlier picture.
  check({
      {"takeoffmenu", [&] { return std::make_unique<CDlgTakeoffMenu>(app); }},
      {"takeoffrun", [&] { return std::make_unique<CDlgTakeoffRun>(app); }},
      {"takeoffmode", [&] { return std::make_unique<CDlgTakeoffMode>(modes); }},
      {"takeoffmodeabout", [&] { return std::make_unique<CDlgTakeoffModeAbout>(); }},
      {"searchsetting",
       [&] {
         return std::make_unique<CDlgSearchSetting>(folder, modes.Floors, modes.Parts,
                                                    CDlgSearchSetting::EStart::TakeoffModes);
       }},
      {"sortkeys", [&] { return std::make_unique<CDlgSortKeys>(folder); }},
      {"spirallimit", [&] { return std::make_unique<CDlgSpiralLimit>(folder, modes.Sizes); }},
      {"spiraldetail", [&] { return std::make_unique<CDlgSpiralDetail>(0, 0); }},
      {"resultexport", [&] { return std::make_unique<CDlgResultExport>(exportApp); }},
      {"exportsetup",
       [&] { return std::make_unique<CDlgSetup>(fx.ProgramFolder(), CExportSettings{}); }},
  });
  return true;
}

}  // namespace dialogfit
