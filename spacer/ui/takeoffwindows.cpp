/*
 * Installs two callbacks in the summary that build a window on the stack, run it modally and drop
 * it.
 */
#include "spacer/ui/takeoffwindows.h"

#include "spacer/ui/dlgextract.h"
#include "spacer/ui/dlgsectionlist.h"
#include "spacer/ui/dlgsetcondition.h"

void WireTakeoffWindows(CDlgExtract& summary, CSpacerApp& app,
                        std::function<int(QDialog&)> runModal) {
  // `summary` and `app` are captured by reference and must outlive the callbacks; the runner is
  // copied.
  summary.SetConditionsOpener([&summary, &app, runModal] {
    CDlgSetCondition conditions(app, &summary);
    runModal(conditions);
  });
  summary.SetSectionListOpener([&summary, &app, runModal](int partType) {
    CDlgSectionList list(app, partType, &summary);
    list.SetModalRunner(runModal);
    runModal(list);
  });
}
