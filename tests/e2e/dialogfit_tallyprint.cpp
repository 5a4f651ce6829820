// The dialogs of TallyPrint for the dialog-fit test.
#include "tests/e2e/dialogfit.h"

#include <QWidget>

#include <string>
#include <vector>

#include "common/db/testing/dbfixture.h"
#include "output/outputapp.h"
#include "output/ui/dlgcustomizeoptions.h"
#include "output/ui/dlgcutlist.h"
#include "output/ui/dlgcutlistoptions.h"
#include "output/ui/dlgdetailoutput.h"
#include "output/ui/dlgdetailoutputmode.h"
#include "output/ui/dlgdiameterlist.h"
#include "output/ui/dlgfaboutput.h"
#include "output/ui/dlglabourrates.h"
#include "output/ui/dlgoutputmenu.h"
#include "output/ui/dlgspiralspecial.h"
#include "output/ui/dlgtagconfirm.h"
#include "output/ui/dlgtagsettings.h"
#include "output/ui/dlgweightdistribution.h"

namespace dialogfit {

// Starts the output program on the fixture's program folder and, once it is up, hands the check a
// maker for each of its dialogs. Most dialogs draw on the started program object; the rest are
// built from default option values or literals. The result tells whether the start-up worked, not
// how the dialogs fared, since the check returns nothing.
bool TallyPrintDialogs(const CProjectFixture& fx, const CheckDialogs& check) {
  COutputApp app;
  // On a failed start-up the function leaves before check is called, so the caller has to test the
  // result or the dialogs would go unchecked without notice.
  if (!(app.StartUp(fx.ProgramFolder(), "TallyPrint", "rbtest_no_block"))) return false;
  // The rates of one diameter for 60 member kinds: the most 径別設定 shows.
  const std::vector<std::string> kinds(60, "スラブ上端筋");
  // Runs parallel to kinds: rates[i] belongs to kinds[i], so both need the same length.
  const std::vector<double> rates(60, 12.5);
  // Where a default options object is passed, it is created inside the maker, so each dialog
  // begins from fresh defaults. The program object and the two lists above are shared by
  // reference.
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
      {"cutlist", [&] { return std::make_unique<CDlgCutList>(app, 1); }},
      {"cutlistbysize", [&] { return std::make_unique<CDlgCutList>(app, 1, true); }},
      {"rawprocessedlist", [&] { return std::make_unique<CDlgRawProcessedList>(app, 1); }},
      {"customizeoptions", [&] { return std::make_unique<CDlgCustomizeOptions>(app); }},
      {"cutprintsetting",
       [&] { return std::make_unique<CDlgPrintSetting>(CCutPrintOptions{}); }},
      {"outputinfo", [&] { return std::make_unique<COutputInfo>(app); }},
      {"selectpartex", [&] { return std::make_unique<CSelectPartEx>(app, CPartFloorTable{}); }},
      {"selpartdetail",
       [&] { return std::make_unique<CSelPartDetail>(app, 0, CPartFloorTable{}); }},
      {"labourrates", [&] { return std::make_unique<CDlgSetMultiple>(app); }},
      {"labourratesbysize",
       [&] {
         // The closing 60 equals the length of kinds and rates. A change to the number of rows has
         // to be made in all three places, or the count and the lists no longer agree.
         return std::make_unique<CDlgSetRates>("径別設定", "対象径", "D13", kinds, rates, 60);
       }},
      {"labourratesall", [&] { return std::make_unique<CDlgSetMultipleAll>(); }},
      {"labourratesauto", [&] { return std::make_unique<CDlgSetMultipleAuto>(app); }},
      {"labourratesautobysize",
       [&] { return std::make_unique<CDlgSetSizeMultipleAuto>(app); }},
      {"matrialname", [&] { return std::make_unique<CDlgSetMatrialName>(app); }},
      {"faboutput", [&] { return std::make_unique<CDlgFabOutput>(app); }},
      {"listprintmode", [&] { return std::make_unique<CDlgListPrintMode>(); }},
      {"tagprintsetting",
       [&] {
         // This dialog takes the program folder, while the tag colour dialog below takes the
         // project folder; both are plain strings, so the compiler would not catch a swap.
         return std::make_unique<CDlgTagPrintSetting>(CTagPrintSetting{}, fx.ProgramFolder());
       }},
      {"tagcolor",
       [&] { return std::make_unique<CDlgTagColor>(CTagColorSet{}, fx.ProjectFolder()); }},
      {"tagoutputconfirm", [&] { return std::make_unique<CDlgTagOutputConfirm>(); }},
  });
  // Reached even when the check found a dialog that does not fit; such findings have to be
  // reported by the check itself.
  return true;
}

}  // namespace dialogfit
