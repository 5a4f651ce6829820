#pragma once
// One girder run calculated by hand from the registration dialog: the same road as the batch
// calculation (input, prepared engine, fabrication lines), but the lines are handed back for the
// check list instead of being saved.
#include <array>
#include <string>
#include <vector>

#include "common/rebar/procdatarecord.h"
#include "members/beam/girderapp.h"
#include "common/db/girderregistration.h"

class CGirderEngineContext;
class CGirderCalcEngine;
class CGirderCalcInput;

// The report of a run without a span to calculate.
inline constexpr char kMsgNoSpanToCalculate[] =
    "計算するスパンがありません（符号とスパン長のあるスパンが登録されていません）。";

// Why the engine did not calculate `input`, in the user's words: too many spans, no section for
// a mark and floor (the floor by its name in `floorNames`), the engine's table full, or the
// step that gave up, followed by the settings tables the start-up found missing or empty.
std::string GirderRunFailureText(const CGirderCalcEngine& engine, const CGirderCalcInput& input,
                                 const std::array<std::string, kMaxFloors>& floorNames,
                                 const std::vector<std::string>& missingSettings);

struct CGirderRunCalcResult {
  bool Calculated = false;            // the engine calculated the run
  // Why not, in the user's words: no span, no section for a mark and floor, too many spans,
  // the engine's table full, a missing settings table, a database error.
  std::string Error;
  std::vector<std::string> Skipped;   // lines left out for an unknown grade
};

// Empties `lines`, calculates `run` with an engine of `context` and appends the run's lines. A
// run the engine cannot calculate leaves `lines` empty: a half-calculated run offers no lines to
// save.
CGirderRunCalcResult CalculateGirderRun(const CGirderApp& app, CGirderEngineContext& context,
                                        const CGirderRegistration& run, CProcDataArray& lines);
