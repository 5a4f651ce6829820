#pragma once
// One girder run calculated by hand from the registration dialog: the same road as the batch
// calculation (input, prepared engine, fabrication lines), but the lines are handed back for the
// check list instead of being saved.
#include <string>
#include <vector>

#include "common/rebar/procdatarecord.h"
#include "members/beam/girderapp.h"
#include "common/db/girderregistration.h"

class CGirderEngineContext;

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
