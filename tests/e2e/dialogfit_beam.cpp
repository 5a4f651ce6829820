// The dialogs of BeamLayout for the dialog-fit test.
#include "tests/e2e/dialogfit.h"

#include <QWidget>

#include "common/db/testing/dbfixture.h"
#include "common/ui/dlgcopytarget.h"
#include "common/ui/dlgprocdatacheck.h"
#include "common/ui/dlgprocdataedit.h"
#include "members/beam/girderapp.h"
#include "members/column/ui/dlgcolumnext.h"
#include "members/common/ui/dlgfootingreglist.h"
#include "members/common/ui/dlgpedestalreglist.h"
#include "members/beam/ui/dlggirderaddregister.h"
#include "common/ui/dlggirderaddsetting.h"
#include "members/beam/ui/dlggirderextoption.h"
#include "members/beam/ui/dlggirderregister.h"
#include "members/beam/ui/dlggirderreglist.h"

namespace dialogfit {

void BeamLayoutDialogs(const CProjectFixture& fx, const CheckDialogs& check) {
  CGirderApp app;
  app.m_strProgramFolder = fx.ProgramFolder();
  app.m_strProjectFolder = fx.ProjectFolder();
  app.LoadContext();
  const CProcDataMasters masters = GirderProcDataMasters(app);
  CProcDataArray lines(3);
  CGirderAddRegisterParams add;
  add.ProgramFolder = fx.ProgramFolder();
  add.Mark = "G1";
  CGirderAddSettingParams addSetting;
  addSetting.ProjectFolder = fx.ProjectFolder();
  CCalcTargetSettings target;
  CColumnExtSettings columnExt;
  check({
      {"girderreglist", [&] { return std::make_unique<CDlgGirderRegList>(app); }},
      {"girderregister", [&] { return std::make_unique<CDlgGirderRegister>(app, 1); }},
      {"girderextoption", [&] { return std::make_unique<CDlgGirderExtOption>(app); }},
      {"girderaddregister", [&] { return std::make_unique<CDlgGirderAddRegister>(add); }},
      {"girderaddsetting", [&] { return std::make_unique<CDlgGirderAddSetting>(addSetting); }},
      {"procdatacheck",
       [&] {
         return std::make_unique<rbui::CDlgProcDataCheck>(masters, lines,
                                                          fx.ProjectFolder());
       }},
      {"procdataedit", [&] { return std::make_unique<rbui::CDlgProcDataEdit>(masters); }},
      {"partlength", [&] { return std::make_unique<rbui::CDlgPartLength>(); }},
      // The registration lists and extension dialogs of the column, footing and footing-column
      // programs (their program objects share the girder's start-up and masters).
      {"columnreglist",
       [&] { return std::make_unique<CDlgColumnRegList>(app, CMemberListHooks{}); }},
      {"footingreglist",
       [&] { return std::make_unique<CDlgFootingRegList>(app, target, CMemberListHooks{}); }},
      {"pedestalreglist",
       [&] { return std::make_unique<CDlgPedestalRegList>(app, target, CMemberListHooks{}); }},
      {"columnext", [&] { return std::make_unique<CDlgColumnExt>(columnExt, app); }},
      {"copytarget",
       [&] {
         return std::make_unique<rbui::CDlgCopyTarget>([](int f) { return std::to_string(f); });
       }},
  });
}

}  // namespace dialogfit
