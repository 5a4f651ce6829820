#include "members/beam/girderruncalc.h"

#include <exception>
#include <memory>

#include "members/beam/girdercalcprep.h"
#include "members/beam/girderfablines.h"

CGirderRunCalcResult CalculateGirderRun(const CGirderApp& app, CGirderEngineContext& context,
                                        const CGirderRegistration& run, CProcDataArray& lines) {
  CGirderRunCalcResult result;
  lines.clear();
  try {
    CGirderCalcInput input;
    BuildCalcInput(app, run, input);
    std::unique_ptr<CGirderCalcEngine> engine = context.MakeEngine();
    if (engine->Calculate(&input) == 0) return result;
    result.Calculated = true;
    GenerateFabLines(app, run, *engine, lines, &result.Skipped);
  } catch (const std::exception& e) {
    lines.clear();
    result.Calculated = false;
    result.Error = e.what();
  }
  return result;
}
