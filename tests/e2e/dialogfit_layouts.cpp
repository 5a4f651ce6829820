// The registration dialogs of FootingLayout and PierLayout for the dialog-fit test (their lists
// are checked with BeamLayout's).
#include <QWidget>

#include "common/db/testing/dbfixture.h"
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

}  // namespace dialogfit
