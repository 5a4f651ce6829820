/*
 * Turns a filled set of wall bar tables into plain text, one block for each list and one line for
 * each entry. DumpWallBarTables walks the lists in a fixed order and appends to a single string
 * stream, which the helpers write to as well. Each block opens with the count as it is stored,
 * while the lines under it stay within the tables' capacity. The tables themselves are only read.
 */
#include "members/wall/walltablesdump.h"

#include <algorithm>
#include <sstream>

namespace {

const char* const kGroupNames[CWallBarTables::kGroups] = {
    "vertical outer", "vertical inner", "horizontal outer", "horizontal inner"};
const char* const kKinds[3] = {"bar", "dowel", "tail"};
const char* const kDirections[3] = {"vertical", "horizontal", "diagonal"};

void Segment(std::ostringstream& s, const std::int32_t* v) {
  s << "(" << v[0] << ", " << v[1] << ") - (" << v[2] << ", " << v[3] << ")";
}

// A code outside its name table prints as "?", so an entry with a kind of 3 or -1 still gets its
// line.
const char* Name(const char* const* names, int n, int i) { return i >= 0 && i < n ? names[i] : "?"; }

// Limits a loop to entries that exist: with a capacity of 50, a count of 60 gives 50 and a count
// of -1 gives 0, though the block's heading still prints 60 or -1.
int Shown(std::int32_t count, int capacity) { return std::clamp<int>(count, 0, capacity); }

void Group(std::ostringstream& s, const char* list, int g, std::int32_t count,
           const CWallBarEntry* entries) {
  s << list << " " << g << " (" << kGroupNames[g] << "): " << count << "\n";
  for (int k = 0; k < Shown(count, CWallBarTables::kBars); ++k) {
    const CWallBarEntry& e = entries[k];
    s << "  " << k << " #" << e.Position << " " << Name(kKinds, 3, e.Kind) << " D" << e.Size
      << ": ";
    Segment(s, e.Seg);
    s << "\n";
  }
}

}  // namespace

std::string DumpWallBarTables(const CWallBarTables& t) {
  std::ostringstream s;
  for (int g = 0; g < CWallBarTables::kGroups; ++g) Group(s, "main", g, t.MainCount[g], t.Main[g]);
  for (int g = 0; g < CWallBarTables::kGroups; ++g) Group(s, "top", g, t.TopCount[g], t.Top[g]);
  s << "opening bars: " << t.OpeningCount << "\n";
  for (int k = 0; k < Shown(t.OpeningCount, CWallBarTables::kBars); ++k) {
    const CWallOpeningBar& b = t.Opening[k];
    s << "  " << k << " " << Name(kDirections, 3, b.Direction) << " D" << b.Size << ": ";
    Segment(s, b.Seg);
    s << "\n";
  }
  s << "width stops: " << t.WidthStopCount << "\n";
  for (int k = 0; k < Shown(t.WidthStopCount, CWallBarTables::kBars); ++k)
    s << "  (" << t.WidthStops[k][0] << ", " << t.WidthStops[k][1] << ")\n";
  s << "caps: " << t.CapCount << "\n";
  for (int k = 0; k < Shown(t.CapCount, CWallBarTables::kBars); ++k)
    s << "  (" << t.Caps[k].Point[0] << ", " << t.Caps[k].Point[1] << ") D" << t.Caps[k].Size
      << "\n";
  for (int z = 0; z < 2; ++z) {
    s << "end zone " << (z == 0 ? "left" : "right") << ": " << t.EndCount[z] << "\n";
    for (int k = 0; k < Shown(t.EndCount[z], CWallBarTables::kBars); ++k) {
      const CWallEndBar& b = t.End[z][k];
      s << "  " << k << " " << Name(kKinds, 3, b.Kind) << " D" << b.Size << ": ";
      Segment(s, b.Seg);
      s << "\n";
    }
  }
  return s.str();
}
