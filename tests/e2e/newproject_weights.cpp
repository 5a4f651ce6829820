// The take-off and TallyPrint's weight-by-diameter list for the new-project checks. It stands in
// its own file: the take-off's masters and the member programs' masters each name their size
// table's length, and one file cannot include both.
#include <cstdint>
#include <map>
#include <string>

#include "common/platform/uiservices.h"
#include "output/diameterlist.h"
#include "output/outputapp.h"
#include "takeoff/takeoffmasters.h"
#include "takeoff/takeoffrun.h"
#include "takeoff/takeoffstore.h"
#include "common/db/testing/nofault.h"

// Runs the take-off over the project's lines, then loads the project as TallyPrint does and
// fills its weight-by-diameter list by member kind with real weights. The weight (kg) of every
// size code over all rows and grades; `error` holds why when there is none.
std::map<std::int32_t, std::int64_t> TallyPrintWeightsBySize(const std::string& programFolder,
                                                             const std::string& projectFolder,
                                                             std::string* error) {
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped(ui);
  std::map<std::int32_t, std::int64_t> weights;
  {
    CTakeoffMasters masters;
    LoadTakeoffMasters(&masters, programFolder, projectFolder, {}, dbtest::NoFault());
    CSearchCondition condition;
    InitSearchCondition(&condition);
    CTakeoffDbStore store(programFolder, projectFolder);
    CTakeoffRun run(masters, condition, store);
    run.RunToEnd();
    if (run.Failed() || run.State() != CTakeoffRun::kDone) {
      *error = "take-off: " + run.ErrorMessage();
      return weights;
    }
  }
  COutputApp app;
  if (!app.StartUp(programFolder, "TallyPrint", "rbtest_no_block")) {
    *error = "TallyPrint found no project";
    return weights;
  }
  CDiameterList list;
  list.CollectWeightColumns(app);
  list.FillWeights(app, kGroupPart, kWeightReal, false);
  for (int c = 0; c < list.ColumnCount(); ++c)
    weights[list.Columns[static_cast<std::size_t>(c)].SizeCode] +=
        list.ColumnTotals[static_cast<std::size_t>(c)];
  return weights;
}
