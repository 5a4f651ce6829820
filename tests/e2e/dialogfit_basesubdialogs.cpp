// The footing section editor's small dialogs for the dialog-fit test: the bar arrangement, the
// skirt bars, the anchorage and the base dimension check.
#include <QWidget>

#include "common/db/footingtables.h"
#include "common/db/testing/dbfixture.h"
#include "members/footing/footinglayouttable.h"
#include "sections/ui/dlgbaseanchor.h"
#include "sections/ui/dlgbasebararrangement.h"
#include "sections/ui/dlgbasedimcheck.h"
#include "sections/ui/dlgskirtbars.h"
#include "tests/e2e/dialogfit.h"

namespace dialogfit {

void FootingSubDialogs(const CProjectFixture&, const CheckDialogs& check) {
  CPartBaseRecord section;
  CCtrlDBPartBase().InitRecord(&section);
  section.Mark = "F1";
  section.Size[0] = 2400;
  section.Size[1] = 1200;
  CFootingOutline outline;
  BuildFootingOutline(1, section.Size, &outline);
  outline.ToRecord(&section);
  const CPartBaseDetailEntry none[2][8] = {};
  check({
      {"basebararrangement",
       [&] {
         // Base bars across side a: "ベース筋", "Ａ部直交".
         return std::make_unique<CDlgBaseBarArrangement>(section.Details[1][0], 1, 0);
       }},
      {"skirtbars", [&] { return std::make_unique<CDlgSkirtBars>(6, none); }},
      {"baseanchor", [&] { return std::make_unique<CDlgBaseAnchor>(); }},
      {"basedimcheck",
       [&] { return std::make_unique<CDlgBaseDimCheck>(section, 1, section.Mark, outline); }},
  });
}

}  // namespace dialogfit
