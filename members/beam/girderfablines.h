#pragma once
// Turns one calculated girder run into fabrication-detail lines: the longitudinal bar chains of
// the engine (one line per piece between joints, with the number of equal chains as its count),
// the stirrups, inner ties, width ties and hanger supports of every span zone, and the bars of
// the extra concrete thickness registered per span. The registration dialog and the batch
// calculation both call it right after the engine's calculation; it uses no window.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/rebar/procdatarecord.h"
#include "members/beam/girderapp.h"
#include "members/beam/girdercalcengine.h"
#include "common/db/girderregistration.h"

// Appends the lines of the run to `lines` (the caller empties it before). The engine's mark
// table is used up (every chain head is unmarked afterwards); its chains stay as they are. A line
// whose grade index points past the loaded grades is left out and described in `skipped`.
void GenerateFabLines(const CGirderApp& app, const CGirderRegistration& run,
                      CGirderCalcEngine& engine, CProcDataArray& lines,
                      std::vector<std::string>* skipped = nullptr);

// The kind the sort-as option ("仕訳") books run `runNumber` under: the loaded kind at SortAsPart
// when the option is on and the run lies in [SortAsFrom, SortAsTo]; none otherwise (a kind past
// the loaded ones included), and the run keeps its own kinds. The one decision for the lines and
// for the run's key and log rows (GirderRunPartCode).
std::optional<std::int32_t> GirderSortedAsKind(const CGirderApp& app, std::int32_t runNumber);

// The member-kind code a finished line is booked under: the sort-as member kind for runs in the
// sort-as range, else the run's variant for a girder kind's line of a variant run
// (GirderRunLineKind).
int OverridePartCode(const CGirderApp& app, const CSingleGirderRecord& head, int partCode);

// Bending shapes and segment lengths of one transverse bar family line, exposed for checking the
// tables: the processing multiples of stirrups and inner ties for a bar diameter and grade code.
struct CGirderHookMultiples {
  int k180 = 0, k135 = 0, k90 = 0, kL = 40;
};
CGirderHookMultiples StirrupMultiples(const CGirderApp& app, CGirderCalcEngine& engine,
                                      int d, int matrialCode, bool innerTie);
