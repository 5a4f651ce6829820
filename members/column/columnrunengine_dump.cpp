// Text form of the bar tables, for tests that compare reviewed results.
#include <cstdio>
#include <string>

#include "members/column/columnrunengine.h"

// Prints each bar under its own index, so the up and down columns can be followed as row numbers
// in the neighbouring tables. A down of -1 marks a bar that starts in that table; a joint of -1 is
// not known yet.
std::string CColumnRunEngine::DumpBarTables() const {
  std::string out;
  char buf[160];
  for (int f = 0; f < kFloorSlots; ++f) {
    if (FloorFlag[static_cast<std::size_t>(f)] == 0) continue;
    for (int h = 0; h < 2; ++h) {
      const CColumnBarTable& t = Table(f, h);
      std::snprintf(buf, sizeof buf, "floor slot %d %s: %d bars\n", f, h == 0 ? "lower" : "upper", t.Count);
      out += buf;
      for (int i = 0; i < t.Count; ++i) {
        std::snprintf(buf, sizeof buf, "  bar %3d face %d d%d stagger %d cont %2d up %3d down %3d joint %d\n", i,
                      t.Face[i], t.Size[i], t.Stagger[i], t.Cont[i], t.Up[i], t.Down[i], t.JointHeight[i]);
        out += buf;
      }
    }
  }
  return out;
}
