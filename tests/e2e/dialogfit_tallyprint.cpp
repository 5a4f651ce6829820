// The dialogs of TallyPrint for the dialog-fit test.
#include "tests/e2e/dialogfit.h"

#include <QWidget>

#include "common/db/testing/dbfixture.h"
#include "output/outputapp.h"
#include "output/ui/dlgdetailoutput.h"
#include "output/ui/dlgdetailoutputmode.h"
#include "output/ui/dlgdiameterlist.h"
#include "output/ui/dlgoutputmenu.h"
#include "output/ui/dlgspiralspecial.h"
#include "output/ui/dlgweightdistribution.h"

namespace dialogfit {

bool TallyPrintDialogs(const CProjectFixture& fx, const CheckDialogs& check) {
  COutputApp app;
  if (!(app.StartUp(fx.ProgramFolder(), "TallyPrint", "rbtest_no_block"))) return false;
  check({
      {"outputmenu", [&] { return std::make_unique<CDlgOutputMenu>(app); }},
      {"weightdistribution", [&] { return std::make_unique<CDlgWeightDistribution>(app, 1); }},
      {"jointcountlist", [&] { return std::make_unique<CDlgJointCountList>(app, 1); }},
      {"weightbysize", [&] { return std::make_unique<CDlgWeightBySize>(app, 1); }},
      {"detailoutput", [&] { return std::make_unique<CDlgDetailOutput>(app); }},
      {"detailoutputmode",
       [&] { return std::make_unique<CDlgDetailOutputMode>(app, CDetailOutputMode{}); }},
      {"detailpartmode", [&] { return std::make_unique<CDlgDetailPartMode>(); }},
      {"spiralspecial", [&] { return std::make_unique<CDlgSpiralSpecial>(app, 1); }},
      {"setross", [&] { return std::make_unique<CDlgSetRoss>("0.0"); }},
      {"spiralprinttype", [&] { return std::make_unique<CDlgSpiralPrintType>(0); }},
  });
  return true;
}

}  // namespace dialogfit
