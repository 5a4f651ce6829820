#pragma once
// The fabrication lines of the girder the drawing program has drawn: the engine's chains of bar
// pieces as they stand (with any edits of the line-segment dialog) and the stirrup zones of its
// spans, turned into "[ProcData]" lines for the check list. It stays apart from the girder
// program's line builder (members/beam/girderfablines.h) on purpose: this program's lines take
// fixed hook multiples of d and measure laps and joints by the joint points of the pieces.
//
// Five passes in order: bar chains (one set of lines per group of identical chains), stirrups by
// the section's shape slot, inner ties, width ties, hanger supports. Scope 1 runs the chains of
// main bars only; scope 2 runs the web bars and the zone passes. The last piece of a chain is
// rounded up to the sheet's rounding step when its mode is on (a step of 0 or less rounds
// nothing).
#include <string>

#include "common/db/settingstables.h"
#include "common/rebar/masterstore.h"
#include "common/rebar/procdatarecord.h"
#include "members/beam/girdercalcengine.h"

struct CSheetFabSettings {
  int CalcScope = 0;      // 0 every bar, 1 main bars only, 2 web bars and zone lines only
  int EndAnchorMode = 0;  // on: a straight bar ending in a panel zone counts its weld
  int MainBarEndMode = 0, MainBarEndRounding = 0;  // rounding of the last piece, mm
  int WebBarEndMode = 0, WebBarEndRounding = 0;
};

// Appends the lines of `engine`'s current result to `lines` (through AddFabLine). `group` is
// "[GroupInfo]" of the girder; grades by the masters' size ranges, size codes by diameter (-1
// for a diameter not loaded); the hanger supports' hook multiples from `methodAll`. The engine's
// chain-head marks are rebuilt; nothing else of it changes.
void GenerateSheetFabLines(CGirderCalcEngine& engine, const std::string& group,
                           const CSheetFabSettings& settings, const CMasterStore& masters,
                           CProcDataArray& lines);
