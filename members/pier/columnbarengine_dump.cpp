// Text form of the result lines, for tests that compare reviewed results instead of single numbers.
#include <cstdio>
#include <string>

#include "members/pier/columnbarengine.h"

// Writes one text line per record in array order, with the first eight part lengths, and gives an
// empty string when no result array is set.
std::string CColumnBarEngine::DumpLines() const {
  std::string out;
  if (ResultLines == nullptr) return out;
  for (const CProcDataRecord& r : *ResultLines) {
    char buf[512];
    // Output longer than the buffer is cut off, not overrun, so very long names would lose the end
    // of this part.
    std::snprintf(buf, sizeof buf,
                  "%s | kind %d floor %d mark %s group %s | code %d series %d d%d material %d | L %d [", r.PartName.c_str(),
                  r.PartCode, r.FloorIndex, r.Mark.c_str(), r.Group.c_str(), r.TypeCode, r.MatrialTypeIndex,
                  r.SizeCode, r.MatrialCode, r.TotalLength);
    out += buf;
    for (int k = 0; k < 8; ++k) out += (k ? " " : "") + std::to_string(r.PartLength[k]);
    std::snprintf(buf, sizeof buf, "] | %d x %d = %d weld %d\n", r.Piece, r.Multiple, r.SumPiece, r.WeldCount);
    out += buf;
  }
  return out;
}
