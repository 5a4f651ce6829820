// The shared toolkit of the column-family engine: length operations, shape codes by hook type,
// bar lengths by shape code and the emission of a bar line as a fabrication-detail line.
#include "members/pier/columnbarengine.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "common/rebar/rounding.h"

namespace {

// Turns a shape code and a section's outside sizes into segment lengths, and a filled bar line
// into a fabrication record. A generator asks for the shape codes of a hoop block, has the
// segments worked out per code on a working line, sets the piece counts and passes the line on to
// be appended. The material code is stamped afterwards on the last record in ResultLines, so
// stamping must directly follow a successful append. Products and sums are formed in 64 bits and
// clamped on the way back to int.
int Mul(std::int64_t a, std::int64_t b) { return CColumnBarEngine::Clamp32(a * b); }

// The circumference of a circle of inside diameter x, with pi taken as 3.141592.
int Circumference(int x) {
  // For x = 520 this is 1633.63, which rounds to 1634. The clamp comes first because a large x
  // would give a value that does not fit an int.
  const double c = 3.141592 * static_cast<double>(x);
  constexpr double lim = 2147483000.0;  // keeps the rounding's integer conversion in range
  return RoundHalfEvenInt(std::clamp(c, -lim, lim));
}

}  // namespace

CColumnBarEngine::CColumnBarEngine() = default;

int CColumnBarEngine::Clamp32(std::int64_t v) {
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  return static_cast<int>(std::clamp(v, lo, hi));
}

int CColumnBarEngine::HookExtension(int d, int t) const {
  if (t < 0 || t > 2) return 0;
  // The three hook values of each diameter class lie side by side in the settings block, so t is
  // simply added to the row start. A 16 mm bar still uses the first class.
  const int row = d <= 16 ? kMethodAllRem1600 : kMethodAllRem1900;
  return Mul(d, Settings.All[static_cast<std::size_t>(row + t)]);
}

int CColumnBarEngine::FixedHookExtension(int d, int t) const {
  if (t < 0 || t > 2) return 0;
  // With the default factors a 13 mm bar gets 104, 78 or 52 mm for t = 0, 1, 2.
  return Mul(d, FixedHookFactor[t]);
}

int CColumnBarEngine::EndLength(int d, int flag) const { return Mul(d, flag == 0 ? 10 : 5); }

int CColumnBarEngine::LapLength(int d, int k) const {
  if (k < 0 || k > 3) return 0;
  return Mul(d, Settings.All[static_cast<std::size_t>(kMethodAllS100 + k)]);
}

bool CColumnBarEngine::SetSegments(int s1, int s2, int s3, int s4, int s5, int s6, int s7, int s8,
                                   CColumnBarLine* line) const {
  if (line == nullptr) return false;
  const int s[8] = {s1, s2, s3, s4, s5, s6, s7, s8};
  std::int64_t sum = 0;
  for (int k = 0; k < 8; ++k) {
    // All eight segments are overwritten, so a line reused for a second shape code keeps nothing
    // of the first. Values a caller wants to add or shorten must be set after this call.
    line->Segment[k] = s[k];
    sum += s[k];
  }
  line->TotalLength = Clamp32(sum);
  return true;
}

bool CColumnBarEngine::ShapeCodesForHoop(const CColumnBarSection& section, int block, int codes[2]) const {
  if (codes == nullptr) return false;
  const CHoopSpec& h = section.Hoop[block == 1 || block == 2 ? block : 0];
  // Per hook type: rectangular first code, second code; circular first, second (0 = none).
  static constexpr int kCodes[10][4] = {
      {6001, 0, 3181, 0},       {9971, 0, 9981, 0},       {5071, 0, 1101, 0},
      {5061, 0, 1111, 0},       {2001, 2005, 1111, 1111}, {4021, 4021, 1011, 1011},
      {6011, 0, 3181, 0},       {6031, 0, 3181, 0},       {3011, 3011, 1011, 1011},
      {3014, 3014, 1011, 1011},
  };
  // Nothing is written here although the result is true, so callers zero the array beforehand and
  // test codes[0] to find out whether the hook type had a shape.
  if (h.HookType < 0 || h.HookType > 9) return true;
  // The column offset picks the circular half of the row: hook type 4 gives 2001 and 2005 for a
  // rectangular section, but 1111 twice for a circular one.
  const int* row = kCodes[h.HookType] + (section.Circular != 0 ? 2 : 0);
  codes[0] = row[0];
  if (row[1] != 0) codes[1] = row[1];
  return true;
}

bool CColumnBarEngine::ComputeBarLength(int code, const CColumnBarSection& section, const CHoopSpec& hoop,
                                        CColumnBarLine* line, int diameter) const {
  if (line == nullptr) return true;
  // 0 and 1 are selectors, not diameters. The same argument also chooses the tie diameter below,
  // so it has to be passed on unresolved.
  const int dh = diameter == 0 ? hoop.Size : diameter == 1 ? hoop.SecondSize : diameter;
  // Series 0 takes its hook allowances from the settings block by diameter class; the other series
  // use the fixed factors.
  const bool seriesD = hoop.Series == 0;
  auto hookAt = [&](int d, int t) { return seriesD ? HookExtension(d, t) : FixedHookExtension(d, t); };
  const int E = EndLength(dh, 0);
  const int Lp = LapLength(dh, 0);
  auto H = [&](int t) { return hookAt(dh, t); };
  // Ties take their hooks at the sub-hoop diameter.
  const int ds = diameter == 0 ? hoop.SubSize
                 : diameter == 1 ? hoop.Value17()
                 : diameter == 2 ? section.SubSize
                                 : section.SubSpare[1];
  auto Hs = [&](int t) { return hookAt(ds, t); };

  // The spacing comes off both sides: an outside size of 600 with a spacing of 40 leaves 520. It
  // is doubled in 64 bits so that the subtraction cannot overflow before the clamp.
  const std::int64_t c2 = 2 * static_cast<std::int64_t>(Settings.Chain.StdSpace);
  const int x = Clamp32(section.SizeX - c2);
  const int y = Clamp32(section.SizeY - c2);
  const int xx = Clamp32(section.SizeXX - c2);
  const int yy = Clamp32(section.SizeYY - c2);
  // The circle shapes use SizeX alone as the diameter; SizeY plays no part in them.
  const int C = Circumference(x);
  auto add = [](std::int64_t a, std::int64_t b) { return Clamp32(a + b); };

  switch (code) {
    case 1011: return SetSegments(add(C / 2, Lp), 0, 0, 0, 0, 0, 0, 0, line);
    case 1021: return SetSegments(add(C / 4, E), 0, 0, 0, 0, 0, 0, 0, line);
    case 1101: return SetSegments(C, 0, 0, 0, 0, 0, 0, 0, line);
    case 1111: return SetSegments(add(C, E), 0, 0, 0, 0, 0, 0, 0, line);
    case 2001: return SetSegments(x, E, 0, 0, 0, 0, 0, 0, line);
    case 2005: return SetSegments(y, E, 0, 0, 0, 0, 0, 0, line);
    case 3071: return SetSegments(x, Hs(1), Hs(1), 0, 0, 0, 0, 0, line);
    case 3074: return SetSegments(y, Hs(1), Hs(1), 0, 0, 0, 0, 0, line);
    case 3081: return SetSegments(x, Hs(2), Hs(1), 0, 0, 0, 0, 0, line);
    case 3084: return SetSegments(y, Hs(2), Hs(1), 0, 0, 0, 0, 0, line);
    case 3171: return SetSegments(C, H(2), H(2), 0, 0, 0, 0, 0, line);
    case 3181: return SetSegments(add(C, Lp), H(0), H(0), 0, 0, 0, 0, 0, line);
    case 4021: return SetSegments(x, y, H(2), H(1), 0, 0, 0, 0, line);
    // The fourth side is split into two halves, each lengthened by 10d. With xx = 520 and a 13 mm
    // bar each half is 260 + 130 = 390.
    case 5061: return SetSegments(x, y, yy, add(xx / 2, E), add(xx / 2, E), 0, 0, 0, line);
    case 5071: return SetSegments(x, y, yy, xx / 2, xx / 2, 0, 0, 0, line);
    // The order x, y, yy, xx matters: the hairpin generator shortens segments 0 and 3 as the X
    // sides and 1 and 2 as the Y sides. Codes 6011 and 6031 place xx before yy.
    case 6001: return SetSegments(x, y, yy, xx, H(1), H(1), 0, 0, line);
    case 6011: return SetSegments(x, y, xx, yy, H(2), H(1), 0, 0, line);
    case 6031: return SetSegments(x, y, xx, yy, H(2), H(0), 0, 0, line);
    case 9971:  // square spiral: inside size, outside size; turns and pitch come from the caller
      // The spiral cases write single segments and leave TotalLength alone, so the total set by
      // the caller before this call survives.
      line->Segment[0] = x;
      line->Segment[1] = y;
      line->Segment[6] = section.SizeX;
      line->Segment[7] = section.SizeY;
      return true;
    case 9981:  // circular spiral: inside and outside diameter
      line->Segment[0] = x;
      line->Segment[1] = 0;
      line->Segment[6] = section.SizeX;
      line->Segment[7] = 0;
      return true;
    default:
      // On a freshly cleared line the total stays 0, which makes AddFabLine refuse and count it.
      return true;
  }
}

// The fabrication line of a bar line: the segments become the part lengths, and a total of 0
// becomes the segment sum.
CProcDataRecord CColumnBarEngine::ToProcDataRecord(const CColumnBarLine& line,
                                                   std::int32_t partCode,
                                                   std::int32_t materialCode) {
  CProcDataRecord r;
  r.RcdNo = line.LineNo;
  r.DateYY = r.DateMM = r.DateDD = r.DateHH = r.AnyCode = 0;
  r.PartCode = partCode;
  r.FloorIndex = line.FloorIndex;
  r.Mark = line.Mark;
  r.PartName = line.PartName;
  r.TypeCode = line.TypeCode;
  r.MatrialCode = materialCode;
  // Any other text, including the empty one, counts as index 0, and StampHoopGrade then goes by
  // the grade.
  r.MatrialTypeIndex = line.Series == "U" ? 1 : line.Series == "S" ? 2 : 0;
  r.SizeCode = line.Size;
  r.TotalLength = line.TotalLength;
  for (int k = 0; k < 20; ++k) r.PartLength[k] = k < 8 ? line.Segment[k] : 0;
  r.Piece = line.Piece;
  r.Multiple = line.Multiple;
  r.SubMultiple = 1;
  r.SumPiece = line.SumPiece;
  r.StandardLengthCode = -1;
  r.StandardCut = 0;
  r.CutCount = line.CutCount;
  r.PressJointCount = line.PressJointCount;
  r.WeldCount = line.WeldCount;
  r.Group = line.Group;
  // A total that is already set is kept. This matters for spirals, whose segments also hold turns
  // and pitch, so their sum would not be a length.
  if (r.TotalLength == 0) {
    std::int64_t sum = 0;
    for (int k = 0; k < 20; ++k) sum += r.PartLength[k];
    r.TotalLength = Clamp32(sum);
  }
  return r;
}

bool CColumnBarEngine::AddFabLine(CColumnBarLine line) {
  // A line without pieces is dropped without being counted, since generators routinely pass on an
  // unused second line.
  if (line.SumPiece <= 0 || ResultLines == nullptr) return false;
  CProcDataRecord r = ToProcDataRecord(line, 1004, -1);
  // A shape without a length rule leaves the line at 0: saving it would record bars of no
  // length, so the line is refused and counted for the caller to report.
  if (r.TotalLength == 0) {
    ++m_nRefusedLines;
    // After a false result the last record belongs to an earlier line, so callers must not touch
    // ResultLines->back().
    return false;
  }
  ResultLines->push_back(std::move(r));
  return true;
}

std::string CColumnBarEngine::Letter(int series) const {
  return series >= 0 && series <= 2 ? SeriesLetter[series] : std::string();
}

CColumnBarLine CColumnBarEngine::WorkingLine(const CColumnBarLine& t) {
  CColumnBarLine w;
  // Lengths, counts, size and type code start from zero whatever the template holds; only the
  // values copied below carry over.
  w.Clear();
  w.MemberText = t.MemberText;
  w.FloorIndex = t.FloorIndex;
  w.Group = t.Group;
  w.AuxText = t.AuxText;
  w.Mark = t.Mark;
  w.Note = t.Note;
  w.Multiple = t.Multiple;
  return w;
}

void CColumnBarEngine::StampHoopGrade(int grade) {
  if (ResultLines == nullptr || ResultLines->empty()) return;
  CProcDataRecord& r = ResultLines->back();
  // The series decides before the grade: index 1 and 2 have one fixed code each. For index 0,
  // grade 3 gives 1003 and grade 8 gives 1006, while a grade not listed leaves the -1 set by
  // AddFabLine.
  if (r.MatrialTypeIndex == 1) {
    r.MatrialCode = 2001;
  } else if (r.MatrialTypeIndex == 2) {
    r.MatrialCode = 3001;
  } else if (grade >= 1 && grade <= 5) {
    r.MatrialCode = 1000 + grade;
  } else if (grade == 8) {
    r.MatrialCode = 1006;
  } else if (grade == 9) {
    r.MatrialCode = 1000;
  }
}
