// The dialogs of Launchpad for the dialog-fit test.
#include "tests/e2e/dialogfit.h"

#include <QWidget>

#include "common/db/testing/dbfixture.h"
#include "common/print/dlgprintdestination.h"
#include "common/print/printerchooser.h"
#include "common/ui/dlgprogress.h"
#include "common/ui/dlgusingstock.h"
#include "launcher/dlgcalcrun.h"
#include "launcher/dlgfloorlist.h"
#include "launcher/dlggeneralspec.h"
#include "launcher/dlginitialize.h"
#include "launcher/dlgsetupinfo.h"
#include "launcher/dlgspanlist.h"
#include "launcher/dlgstructconfig.h"
#include "launcher/dlgsystemsetting.h"
#include "launcher/dlgtopmenu.h"
#include "launcher/launcherapp.h"
#include "launcher/menus.h"

namespace dialogfit {

// Sets up one launcher object on the fixture's folders and gives the check a maker for each menu,
// list, setting and shared dialog. Most makers pass that object on; others need just a folder, a
// few literal values or nothing at all. No dialog exists until its maker runs, and each run builds
// a new one. The makers refer to the locals here, so they are valid only while this function is
// running.
void LaunchpadDialogs(const CProjectFixture& fx, const CheckDialogs& check) {
  rblaunch::CLauncherApp app;
  // The folders are filled in before the list is handed over, because a maker may run as soon as
  // check is called and its dialog receives app as it then stands.
  app.m_strProgramFolder = fx.ProgramFolder();
  app.m_strProjectFolder = fx.ProjectFolder();
  // A named copy for the makers that take the project folder itself instead of app. They capture
  // it by reference, so it has to live until check returns.
  const std::string folder = fx.ProjectFolder();
  using namespace rblaunch;
  check({
      {"topmenu", [&] { return std::make_unique<CDlgTopMenu>(app); }},
      {"entrymenu", [&] { return std::make_unique<CDlgEntryMenu>(app); }},
      {"calcmenu", [&] { return std::make_unique<CDlgCalcMenu>(app); }},
      {"auxmenu", [&] { return std::make_unique<CDlgAuxMenu>(app, true); }},
      {"extratoolsmenu", [&] { return std::make_unique<CDlgExtraToolsMenu>(app); }},
      {"sectionmenu", [&] { return std::make_unique<CDlgSectionMenu>(app); }},
      {"structmenu", [&] { return std::make_unique<CDlgStructMenu>(app); }},
      {"memberspecmenu", [&] { return std::make_unique<CDlgMemberSpecMenu>(app); }},
      {"calcrun", [&] { return std::make_unique<CDlgCalcRun>(app); }},
      {"floorlist", [&] { return std::make_unique<CDlgFloorList>(folder); }},
      {"floordetail", [&] { return std::make_unique<CDlgFloorDetail>(" GL ±", 0, "", 0); }},
      {"spanlist", [&] { return std::make_unique<CDlgSpanList>(folder); }},
      {"spandetail", [&] { return std::make_unique<CDlgSpanDetail>("X01", 0, "", true); }},
      {"generalspec", [&] { return std::make_unique<CDlgGeneralSpec>(app); }},
      {"weldjointspec",
       [&] { return std::make_unique<CDlgWeldJointSpec>(CDlgWeldJointSpec::CValues{}); }},
      {"structconfig", [&] { return std::make_unique<CDlgStructConfig>(folder); }},
      {"systemsetting", [&] { return std::make_unique<CDlgSystemSetting>(app); }},
      {"usingstock",
       [&] { return std::make_unique<rbui::CDlgUsingStock>(fx.ProgramFolder(), folder); }},
      {"setupinfo", [&] { return std::make_unique<CDlgSetupInfo>(app); }},
      {"supportinfo", [&] { return std::make_unique<CDlgSupportInfo>(); }},
      {"initialize", [&] { return std::make_unique<CDlgInitialize>(app); }},
      {"printdestination",
       [&] {
         // PrintDestinations is called inside the maker, so the destinations are fetched when this
         // dialog is built and not while the list is put together.
         return std::make_unique<rbprint::CDlgPrintDestination>(rbprint::PrintDestinations(),
                                                                  "");
       }},
      {"progress", [&] { return std::make_unique<rbui::CDlgProgress>(); }},
  });
}

}  // namespace dialogfit
