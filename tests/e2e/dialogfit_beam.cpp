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

// Loads one girder program object from the fixture's folders and hands the check a list of named
// makers, each of which builds a dialog only when it is called. The register, list and extension
// dialogs share that object, while the line dialogs work from the masters drawn from it. The
// makers capture the locals by reference, so the check has to call them before it returns. Nothing
// is reported back: a widest-value form that lacks a field shows up as a null dialog from its
// maker.
void BeamLayoutDialogs(const CProjectFixture& fx, const CheckDialogs& check) {
  CGirderApp app;
  app.m_strProgramFolder = fx.ProgramFolder();
  app.m_strProjectFolder = fx.ProjectFolder();
  // LoadContext takes no arguments, so both folders have to be in app before this call. The
  // masters below are drawn from app and therefore come after it.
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
      // The span strip holding the widest values of the plausible ranges: span lengths up to
      // 100,000 mm, levels from -100,000 mm, sizes and their parts up to 20,000 mm.
      {"girderregisterwidest",
       [&]() -> std::unique_ptr<QWidget> {
         // A second instance on the same number as the entry above, so the texts set here do not
         // touch the plain form.
         auto d = std::make_unique<CDlgGirderRegister>(app, 1);
         // The && chain stops at the first group with a missing field, and later groups are then
         // left unfilled. Within a group every id is still tried: without edit1002, edit1013 still
         // gets "50", but "999" is never set.
         const bool shown =
             ShowInFields(*d, {1002, 1013}, "50") && ShowInFields(*d, {1137}, "999") &&
             ShowInFields(*d, {1014, 1039, 1040, 1041, 1042, 1043, 1044, 1045}, "100000") &&
             ShowInFields(*d, {1109, 1116, 1124, 1132, 1141, 1149, 1157, 1165}, "-100000") &&
             ShowInFields(*d, {1113, 1121, 1129, 1138, 1146, 1154, 1162, 1170, 1114, 1122, 1130,
                               1139, 1147, 1155, 1163, 1171},
                          "20000") &&
             ShowInFields(*d, {1048, 1052, 1059, 1066, 1073, 1080, 1087, 1094, 1101, 1010, 1056,
                               1063, 1070, 1077, 1084, 1091, 1098, 1105, 1047, 1057, 1064, 1071,
                               1078, 1085, 1092, 1099, 1106},
                          "20000") &&
             ShowInFields(*d, {1172}, "43");
         // Null tells the check that an id no longer matches a field, rather than letting a partly
         // filled form pass as the widest case.
         if (!shown) return nullptr;
         return d;
       }},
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
         // The dialog wants a function from a number to its text. Plain digits do here, 3 giving
         // "3", so no names have to be looked up in the project.
         return std::make_unique<rbui::CDlgCopyTarget>([](int f) { return std::to_string(f); });
       }},
  });
}

}  // namespace dialogfit
