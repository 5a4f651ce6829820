// The registration dialogs of FootingLayout, PierLayout and ColumnLayout for the dialog-fit test
// (their lists are checked with BeamLayout's).
#include <QWidget>

#include "common/db/testing/dbfixture.h"
#include "members/column/columnapp.h"
#include "members/column/ui/dlgcolumneditors.h"
#include "members/column/ui/dlgcolumnregister.h"
#include "members/footing/footingapp.h"
#include "members/footing/ui/dlgfootingregister.h"
#include "members/pier/pedestalapp.h"
#include "members/pier/ui/dlgpedestalregister.h"
#include "tests/e2e/dialogfit.h"

namespace dialogfit {

void FootingPierLayoutDialogs(const CProjectFixture& fx, const CheckDialogs& check) {
  CFootingApp footing;
  CPedestalApp pier;
  for (CMemberApp* app : {static_cast<CMemberApp*>(&footing), static_cast<CMemberApp*>(&pier)}) {
    app->m_strProgramFolder = fx.ProgramFolder();
    app->m_strProjectFolder = fx.ProjectFolder();
    app->LoadContext();
  }
  check({
      {"footingregister", [&] { return std::make_unique<CDlgFootingRegister>(footing, 1); }},
      {"pedestalregister", [&] { return std::make_unique<CDlgPedestalRegister>(pier, 1); }},
  });
}

void ColumnLayoutDialogs(const CProjectFixture& fx, const CheckDialogs& check) {
  CColumnApp column;
  column.m_strProgramFolder = fx.ProgramFolder();
  column.m_strProjectFolder = fx.ProjectFolder();
  column.LoadContext();
  const CSingleChainChainEntry floorEntry{};
  const CSingleChainGirderEntry girderEntry{};
  const CChainAddEntry extra[4] = {};
  check({
      {"columnregister", [&] { return std::make_unique<CDlgColumnRegister>(column, 1); }},
      // The head holding the widest values its checks take: rise floor and run up to 50,
      // multiple up to 9,999 (the member check), the added bottom length up to 99,999 mm.
      {"columnregisterwidest",
       [&]() -> std::unique_ptr<QWidget> {
         auto d = std::make_unique<CDlgColumnRegister>(column, 1);
         if (!ShowInFields(*d, {1002, 1003}, "50") || !ShowInFields(*d, {1137}, "9999") ||
             !ShowInFields(*d, {1008}, "99999"))
           return nullptr;
         return d;
       }},
      {"columnentryedit",
       [&] { return std::make_unique<CDlgColumnEntryEdit>(floorEntry, 1, "1F"); }},
      {"columngirderedit",
       [&] {
         return std::make_unique<CDlgColumnGirderEdit>(girderEntry, 1, 1, fx.ProjectFolder());
       }},
      {"columnextraedit", [&] { return std::make_unique<CDlgColumnExtraEdit>(extra); }},
  });
}

}  // namespace dialogfit
