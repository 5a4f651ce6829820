// Whole footings from section to lines, reviewed once by hand and kept in tests/expected
// (RB_UPDATE_EXPECTED=1 writes them anew, to be reviewed again). Every shape code the lines
// carry must be in the bending-shape catalogue.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "common/platform/testing/expectedfile.h"
#include "members/footing/footingcalc.h"
#include "members/footing/tests/footingmasters.h"

namespace {

// One row in use; everything else keeps the record's defaults.
CPartBaseDetailEntry Bars(int d, int pitch) {
  CPartBaseDetailEntry e;
  e.Used = 1;
  e.Size0 = d;
  e.Pitch0 = pitch;
  return e;
}

// `Multiple` is 2, so the expected files cover a footing that stands more than once. `length`
// matters for the strip only.
CSingleBaseRecord LinesRegistration(int length = 0) {
  CSingleBaseRecord r;
  r.RcdNo = 1;
  r.Floor = 1;
  r.Mark = "F1";
  r.Multiple = 2;
  r.Length = length;
  r.BaseInfo = "X1-Y1";
  return r;
}

// The codes of the bar shapes in the catalogue's source.
std::set<int> CatalogueCodes() {
  std::ifstream in(rbtest::SourceDir() / "data/shapes/qvtype_shapes.txt");
  std::set<int> codes;
  std::string line;
  while (std::getline(in, line)) {
    // Searching backwards from position 0 can match only at the start, so this keeps just the
    // lines that begin with "shape".
    if (line.rfind("shape", 0) != 0) continue;
    // The code is the first cell after the first bar sign: "shape|1001|..." gives 1001, since
    // reading a number stops at the next sign.
    std::istringstream cells(line.substr(line.find('|') + 1));
    int code = 0;
    cells >> code;
    codes.insert(code);
  }
  return codes;
}

void Check(const std::string& name, const CProcDataArray& lines) {
  rbtest::CompareWithExpected("members/footing/tests/expected", name,
                              DumpFootingLines(lines));
  const std::set<int> codes = CatalogueCodes();
  // A catalogue that could not be opened gives an empty set. Stopping here reports that once
  // instead of failing for every line.
  ASSERT_FALSE(codes.empty());
  for (const auto& l : lines) EXPECT_TRUE(codes.count(l.TypeCode)) << l.TypeCode;
}

TEST(FootingLines, Rectangle2400x1200WithEveryBarKind) {
  const CMasterStore masters = footingtest::Masters();
  CBaseMethodRecord method;
  method.ProcessType = 0;
  method.UpperSpace = 50, method.UnderSpace = 50;
  method.SkirtSideJoint = 40;
  CCalcTargetSettings target;
  CFootingCalc calc(masters, method, target, "");
  // The section is written straight into the calculation object and `LayOutAndGenerate` is called
  // directly, so no search by mark and no database takes part.
  CPartBaseRecord& s = calc.m_Section;
  s.TypeIndex = 1;
  s.Size[0] = 2400, s.Size[1] = 1200;
  s.Height = 500;
  CFootingOutline o;
  BuildFootingOutline(1, s.Size, &o);
  // `LayOutAndGenerate` works on the section as it stands, so the corners have to be put in here.
  o.ToRecord(&s);
  for (int e = 0; e < 2; ++e) {
    s.Details[0][e] = Bars(16, 200);
    s.Details[1][e] = Bars(16, 200);
  }
  s.AnchStdType0 = 20;
  s.AnchTypeIndex = 1;
  s.SkirtType = 0, s.SkirtSize = 13, s.SkirtPitch = 200;
  s.SkirtEdgeLength0 = 15;
  s.SideSize = 13, s.SidePitch = 200;  // 3 layers
  s.CenterSize = 13, s.CenterPitch = 300;
  s.DiaSize = 13, s.DiaPiece = 2;
  CProcDataArray lines;
  calc.LayOutAndGenerate(LinesRegistration(), lines);
  Check("lines_rect_2400x1200", lines);
}

TEST(FootingLines, Strip600x5000WithSplitBars) {
  const CMasterStore masters = footingtest::Masters(4000);
  CBaseMethodRecord method;
  method.ProcessType = 0;
  CCalcTargetSettings target;
  CFootingCalc calc(masters, method, target, "");
  CPartBaseRecord& s = calc.m_Section;
  // Unlike the rectangle, the strip gets no corners here: its outline follows from `Size[0]` and
  // the registration's length, 600 by 5000.
  s.TypeIndex = 8;
  s.Size[0] = 600;
  s.Height = 400;
  s.Details[0][0] = Bars(13, 200);
  s.Details[1][0] = Bars(13, 200);
  s.AnchStdType0 = 20;
  s.AnchTypeIndex = 3;
  CProcDataArray lines;
  // The length reaches the layout through the registration. With the default of 0 the strip would
  // have no outline and no bars.
  calc.LayOutAndGenerate(LinesRegistration(5000), lines);
  Check("lines_strip_600x5000", lines);
}

}  // namespace
