// The fabrication lines of a slab: main and distribution bars with their shapes, joints and
// dowels, the joining of end and centre pieces, the shoulder and reinforcement bars and the
// chairs or width stops.
#include <gtest/gtest.h>

#include <fstream>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/platform/testing/expectedfile.h"
#include "members/footing/footingcalc.h"
#include "members/slab/slabbendshape.h"
#include "members/slab/tests/slabmasters.h"
#include "members/slab/tests/slabtestdata.h"

namespace {
using namespace slabtest;

// A bar table holding the given pieces in group g (plan end points, edges, bar number, kind).
struct CPiece {
  // An edge is the number of the outline edge where that end stops. The tests give -2 for an end
  // inside the slab, which gets no anchorage. An odd or even barNo matters for lapped joints,
  // where odd bars are staggered.
  int x1, y1, x2, y2, edge1, edge2, barNo, kind;
};

// Fills only group g, in the order given, and sets directly what a layout would otherwise work
// out. A test can thus choose exact lengths and edges without an outline.
std::unique_ptr<CSlabBarTable> Table(int g, std::initializer_list<CPiece> pieces) {
  auto t = NewTable();
  for (const CPiece& p : pieces) {
    // Counts[g] is both the next free index and the final count, so it has to grow with every
    // piece or the lines would not see it.
    const int k = t->Counts[g]++;
    const std::int32_t seg[4] = {p.x1, p.y1, p.x2, p.y2};
    std::copy(seg, seg + 4, t->Segments[g][k]);
    t->EndEdges[g][k][0] = p.edge1;
    t->EndEdges[g][k][1] = p.edge2;
    t->BarNos[g][k] = p.barNo;
    t->Kinds[g][k] = p.kind;
  }
  return t;
}

// A section whose every group has end and centre bars of `size`.
CPartSlabRecord Section(int size, int type = 0) {
  // Row 0 of a layer is the end zone and row 1 the centre zone, each with two sizes and a pitch.
  // Row 2, the column strips, keeps its defaults.
  CPartSlabRecord s;
  s.Type = type;
  for (auto& direction : s.Bar)
    for (auto& layer : direction) {
      // Both size slots get the same diameter, so end and centre pieces can be joined and equal
      // bars can fold into one line.
      layer[0][0] = layer[0][1] = size;
      layer[0][2] = 200;
      layer[1][0] = layer[1][1] = size;
      layer[1][2] = 400;
    }
  return s;
}

CStructSlabRecord Registration(int multiple = 1) {
  // No outline points or edge data are set. A test that needs a support width or another anchorage
  // kind fills EstData itself; otherwise the end of a D13 upper bar gets the plain 40 d = 520 mm.
  CStructSlabRecord r;
  r.RcdNo = 7;
  r.Floor = 3;
  r.Mark = "S1";
  r.GroupInfo = "X1-X2";
  r.Multiple = multiple;
  return r;
}

// The pointers refer into `lines`, which must outlive the result and not grow meanwhile. The name
// must match in full, so "主筋上" does not find "主筋上[ST]".
std::vector<const CProcDataRecord*> Named(const CProcDataArray& lines, const std::string& name) {
  std::vector<const CProcDataRecord*> out;
  for (const auto& l : lines)
    if (l.PartName == name) out.push_back(&l);
  return out;
}

// Adds every slot of PartLength, so unused slots have to be 0 for the sum to equal the cut length.
int Segments(const CProcDataRecord& l) {
  return std::accumulate(std::begin(l.PartLength), std::end(l.PartLength), 0);
}

TEST(SlabLines, RulesOfTheSlabProgram) {
  // A trailing d multiplies by the diameter, 12 x 13 = 156, while a bare number is taken as
  // millimetres. Text without a number gives 0.
  EXPECT_EQ(SlabFixedAnchorage("12d", 13), 156);
  EXPECT_EQ(SlabFixedAnchorage("500", 13), 500);
  EXPECT_EQ(SlabFixedAnchorage("", 13), 0);
  EXPECT_EQ(SlabFixedAnchorage("d", 13), 0);
  struct Code {
    int type, group;
    bool split;
    int code;
  };
  // For types 3 and 4 the code depends on the split flag as well as the type: type 3, group 0
  // gives 1302 whole and 1305 split. Types 0 and -1 both give 1009.
  const Code codes[] = {{1, 0, true, 1002}, {3, 0, false, 1302}, {3, 0, true, 1305},
                        {3, 3, true, 1306}, {4, 1, false, 1301}, {4, 2, true, 1303},
                        {4, 1, true, 1304}, {5, 0, true, 1010}, {0, 0, true, 1009},
                        {-1, 0, false, 1009}};
  for (const auto& c : codes)
    EXPECT_EQ(SlabPartCode(c.type, c.group, c.split), c.code) << c.type << " " << c.group;
  // The longest stocked length depends on the diameter: 7,000 mm is already too long for D13,
  // while D19 is still available at 8,500 mm.
  EXPECT_EQ(SlabStockAvailable(13, 6500), 1);
  EXPECT_EQ(SlabStockAvailable(13, 7000), 0);
  EXPECT_EQ(SlabStockAvailable(19, 8500), 1);
  EXPECT_EQ(SlabStockAvailable(19, 9000), 0);
  CMethodAllBlock all{};
  // Anchorage index 3 reads a pair, a factor of d and a minimum in mm, and the second argument
  // picks the pair. Here 30 x 13 = 390 is below 500, so 500 holds; for D25, 30 x 25 = 750 wins.
  all[13 + 2] = 30, all[14 + 2] = 500;
  EXPECT_EQ(SlabAnchorLength(all, 3, 1, 13, 35), 500);
  EXPECT_EQ(SlabAnchorLength(all, 3, 1, 25, 35), 750);
  // Indexes 7 and -1 name no entry of the block, so the factor passed last is used: 35 x 13 = 455
  // and 25 x 13 = 325.
  EXPECT_EQ(SlabAnchorLength(all, 7, 1, 13, 35), 455);
  EXPECT_EQ(SlabAnchorLength(all, -1, 1, 13, 25), 325);
}

TEST(SlabLines, AFullBarBetweenTwoBeams) {
  CSlabLineFixture fx;
  CStructSlabRecord reg = Registration(2);
  // Only edges 0 and 2 matter, because both bars run between them.
  for (int e : {0, 2}) {
    reg.EstData[e].GirderName = "G1";
    reg.EstData[e].StdLength = 330;  // 300 inside the support after the outer cover of 30
  }
  auto t = Table(0, {{100, 0, 100, 4000, 0, 2, 0, CSlabBarTable::kFull},
                     {300, 0, 300, 4000, 0, 2, 1, CSlabBarTable::kFull}});
  CProcDataArray lines;
  ASSERT_EQ(GenerateSlabFabLines(reg, Section(13), fx.Settings, t.get(), lines),
            ESlabLines::Generated);
  // Two equal bars are one line: 3001 with max(40 d, 300 + 150) at both ends.
  ASSERT_EQ(lines.size(), 1u);
  const CProcDataRecord& l = lines[0];
  EXPECT_EQ(l.PartName, "主筋上");
  EXPECT_EQ(l.TypeCode, 3001);
  EXPECT_EQ(l.PartCode, 1009);
  EXPECT_EQ(l.SizeCode, 1002);
  EXPECT_EQ(l.MatrialCode, 1001);
  // The straight part is 4,000 + 2 x 300 = 4,600, reaching through both supports. Each leg is the
  // rest of the anchorage, 520 - 300 = 220.
  EXPECT_EQ((std::vector<int>{l.PartLength[0], l.PartLength[1], l.PartLength[2]}),
            (std::vector<int>{4600, 220, 220}));
  EXPECT_EQ(l.TotalLength, 5040);
  EXPECT_EQ(l.Piece, 2);
  // Piece counts the bars of one slab, and SumPiece multiplies it by Multiple: 2 x 2 = 4.
  EXPECT_EQ(l.SumPiece, 4);
  EXPECT_EQ(l.Multiple, 2);
  EXPECT_EQ(l.Mark, "S1");
  EXPECT_EQ(l.Group, "X1-X2");
  EXPECT_EQ(l.FloorIndex, 3);
  EXPECT_EQ(l.StandardLengthCode, -1);

  CProcDataArray none;
  // The bar itself is valid here; the multiple of 0 alone suppresses the line.
  auto t2 = Table(0, {{100, 0, 100, 4000, 0, 2, 0, CSlabBarTable::kFull}});
  GenerateSlabFabLines(Registration(0), Section(13), fx.Settings, t2.get(), none);
  EXPECT_TRUE(none.empty());
}

TEST(SlabLines, LongBarsAreSplitAtJoints) {
  CSlabLineFixture fx;
  auto lengths = [&](int barNo, int s100) {
    // Settings holds a pointer to these masters, so the change takes effect in the call below and
    // stays until the next one. 0 selects welded joints, and 25 selects laps.
    fx.Masters.m_MethodAll[kMethodAllS100] = s100;
    // D25 (size code 1006), 9,000 mm with 40 d = 1,000 mm at each end.
    auto t = Table(0, {{0, 0, 0, 7000, 0, 2, barNo, CSlabBarTable::kFull}});
    CProcDataArray lines;
    EXPECT_EQ(GenerateSlabFabLines(Registration(3), Section(25), fx.Settings, t.get(), lines),
              ESlabLines::Generated);
    return lines;
  };
  // Pressure-welded: every piece but the last carries the welds (equal pieces fold into one
  // line with their welds summed), odd and even bars alike.
  const CProcDataArray even = lengths(0, 0), odd = lengths(1, 0);
  EXPECT_EQ(even, odd);
  int pieces = 0, welds = 0, total = 0;
  for (const auto& l : even) {
    pieces += l.Piece;
    welds += l.PressJointCount;
    total += l.TotalLength * l.Piece;
  }
  EXPECT_GE(pieces, 2);
  // A bar cut into n pieces has n - 1 joints. PressJointCount already includes the multiple of 3
  // while Piece does not, so two pieces give 3 welds.
  EXPECT_EQ(welds, (pieces - 1) * 3);
  // Welding adds no length, so the pieces sum exactly to the anchored bar. Laps would make the sum
  // larger.
  EXPECT_EQ(total, 9000);
  // Lapped joints are staggered by 500 mm on odd bars, and carry no welds.
  const CProcDataArray lapEven = lengths(0, 25), lapOdd = lengths(1, 25);
  EXPECT_NE(lapEven, lapOdd);
  for (const auto& l : lapEven) EXPECT_EQ(l.PressJointCount, 0);
}

TEST(SlabLines, CentreBarsAreSplitBeyond7500) {
  CSlabLineFixture fx;
  struct Case {
    int length;
    bool split;
  };
  // Centre bars have their own limit, below the fixture's 8,000 mm. Both ends are -2, so no
  // anchorage is added and the length tested is the drawn one.
  for (const Case c : {Case{7500, false}, Case{7501, true}}) {
    auto t = Table(0, {{0, 0, 0, c.length, -2, -2, 0, CSlabBarTable::kCentre}});
    CProcDataArray lines;
    GenerateSlabFabLines(Registration(), Section(13), fx.Settings, t.get(), lines);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.size() > 1, c.split) << c.length;
    EXPECT_EQ(lines[0].PartName, "主筋上[CT]");
  }
}

// A bar that cannot be split gives no line at all: the slab is reported, not saved half.
TEST(SlabLines, AFailedSplitLeavesNoLine) {
  CSlabLineFixture fx;
  // The short bar comes first and needs no split. The second reaches 9,000 + 2 x 520 = 10,040 mm,
  // and type 7 cannot split it, so a generator that appended bar by bar would leave the first one
  // behind.
  auto t = Table(0, {{0, 0, 0, 3000, 0, 2, 0, CSlabBarTable::kFull},
                     {200, 0, 200, 9000, 0, 2, 1, CSlabBarTable::kFull}});
  CProcDataArray lines(1);  // a line already there stays
  EXPECT_EQ(GenerateSlabFabLines(Registration(), Section(13, 7), fx.Settings, t.get(), lines),
            ESlabLines::SplitFailed);
  EXPECT_EQ(lines.size(), 1u);
}

TEST(SlabLines, EndAndCentrePiecesOfOneDiameterAreJoined) {
  CSlabLineFixture fx;
  // Each run gets a fresh table, so nothing the first run does to the pieces can reach the second.
  auto make = [] {
    // The pieces touch at 500 and 1,500 on one line and share bar number 0. The centre piece is
    // listed last, so the join must not rely on the order along the bar.
    return Table(0, {{100, 0, 100, 500, 0, -2, 0, CSlabBarTable::kEnd},
                     {100, 1500, 100, 2000, -2, 2, 0, CSlabBarTable::kEnd},
                     {100, 500, 100, 1500, -2, -2, 0, CSlabBarTable::kCentre}});
  };
  auto t = make();
  CProcDataArray lines;
  GenerateSlabFabLines(Registration(), Section(13), fx.Settings, t.get(), lines);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].PartName, "主筋上");
  // Only the two outer ends are anchored, at 40 x 13 = 520 each; the inner meeting points add
  // nothing.
  EXPECT_EQ(lines[0].TotalLength, 2000 + 2 * 520);

  fx.Settings.NoTopJoin = true;
  auto apart = make();
  CProcDataArray separate;
  GenerateSlabFabLines(Registration(), Section(13), fx.Settings, apart.get(), separate);
  // Each end piece is 500 mm plus one anchorage of 520 mm. Being mirrored does not stop them from
  // folding together.
  EXPECT_EQ(Named(separate, "主筋上[ST]").size(), 1u);  // both end pieces are one line
  EXPECT_EQ(Named(separate, "主筋上[CT]").size(), 1u);
  EXPECT_TRUE(Named(separate, "主筋上").empty());
}

TEST(SlabLines, DowelsAtEndsWorkedAsDowels) {
  CSlabLineFixture fx;
  CStructSlabRecord reg = Registration();
  reg.EstData[0].EstTypeUpperIndex = kSlabAnchorDowel;
  reg.EstData[2].EstTypeUpperIndex = kSlabAnchorDowel;
  auto t = Table(0, {{100, 0, 100, 3000, 0, 2, 0, CSlabBarTable::kFull}});
  CProcDataArray lines;
  GenerateSlabFabLines(reg, Section(13), fx.Settings, t.get(), lines);
  const auto dowels = Named(lines, "差し筋");
  ASSERT_EQ(dowels.size(), 1u);
  // The dowel length is 75 d = 975 mm, and the two pieces are one for each end of the bar.
  EXPECT_EQ(dowels[0]->TotalLength, 75 * 13);
  EXPECT_EQ(dowels[0]->Piece, 2);
  // The bar itself gets nothing added at a dowel end.
  ASSERT_EQ(Named(lines, "主筋上").size(), 1u);
  EXPECT_EQ(Named(lines, "主筋上")[0]->TotalLength, 3000);
}

TEST(SlabLines, ClassificationByNumber) {
  CSlabLineFixture fx;
  fx.Masters.m_nPartCount = 3;
  // ClassKind is a zero-based index into the part master, so kind 2 takes the code of the third
  // entry, and the part count must cover it.
  fx.Masters.m_Parts[2].Code = 1310;
  fx.Settings.ClassifyOn = true;
  fx.Settings.ClassFrom = 10, fx.Settings.ClassTo = 20, fx.Settings.ClassKind = 2;
  // Both ends of the range are included. Number 21 lies outside and falls back to 1009, the usual
  // code of a type 0 section.
  for (auto [number, code] : {std::pair{10, 1310}, std::pair{20, 1310}, std::pair{21, 1009}}) {
    CStructSlabRecord reg = Registration();
    reg.RcdNo = number;
    auto t = Table(0, {{100, 0, 100, 3000, 0, 2, 0, CSlabBarTable::kFull}});
    CProcDataArray lines;
    GenerateSlabFabLines(reg, Section(13), fx.Settings, t.get(), lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].PartCode, code) << number;
  }
}

// A rectangle of 3,000 x 2,000 with base edge Ａ laid out with margin 50.
std::unique_ptr<CSlabBarTable> Rectangle(const CPartSlabRecord& section) {
  // Unlike Table, this runs the real layout, which also supplies the outline edges and chair
  // points that the secondary lines read.
  auto t = NewTable();
  CSlabBarSpec spec;
  MakeSlabBarSpec(section, &spec);
  CSlabBarLayout layout;
  layout.LayOutBars(Rect(0, 0, 3000, 2000), spec, t.get(), 50);
  return t;
}

TEST(SlabLines, ReinforcementAlongTheOutlineEdges) {
  CSlabLineFixture fx;
  // Puts the joint limits far above the bars, which reach 3,300 mm at most, so that no joint can
  // affect the counts.
  fx.Settings.Calc[kSlabCalcMainJointLength] = fx.Settings.Calc[kSlabCalcSubJointLength] = 20000;
  CPartSlabRecord section = Section(13);
  section.Vend = 1;
  // Without reinforcement sizes the same outline must give nothing, so the bars found later come
  // from the Force fields alone.
  auto plain = Rectangle(section);
  CProcDataArray none;
  GenerateSlabSecondaryLines(Registration(), section, fx.Settings, *plain, none);
  EXPECT_TRUE(none.empty());

  section.Force0UpperSize = 13, section.Force0UpperPiece = 2;
  section.Force1UpperSize = 16, section.Force1UpperPiece = 1;
  auto t = Rectangle(section);
  CProcDataArray lines;
  GenerateSlabSecondaryLines(Registration(), section, fx.Settings, *t, lines);
  // Short direction: edges Ａ and Ｃ (2,900 mm offset), long: Ｂ and Ｄ (1,900 mm), each
  // 2 x 150 + 2 x 50 longer; the equal edges fold into one line.
  const auto bars = Named(lines, "補強筋");
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[0]->SizeCode, 1002);
  EXPECT_EQ(bars[0]->TotalLength, 2900 + 400);
  // Two edges with two bars each make 4 pieces; the other direction has two edges with one bar
  // each.
  EXPECT_EQ(bars[0]->Piece, 4);
  EXPECT_EQ(bars[1]->SizeCode, 1003);
  EXPECT_EQ(bars[1]->TotalLength, 1900 + 400);
  EXPECT_EQ(bars[1]->Piece, 2);
  for (const auto* b : bars) EXPECT_EQ(b->TypeCode, 1001);
}

TEST(SlabLines, ShoulderBarsWithTheUpperAnchorage) {
  CSlabLineFixture fx;
  fx.Settings.Calc[kSlabCalcMainJointLength] = 20000;
  CPartSlabRecord section = Section(13);
  section.Force0SholderSize = 16;
  auto t = Rectangle(section);
  CProcDataArray lines;
  GenerateSlabSecondaryLines(Registration(), section, fx.Settings, *t, lines);
  const auto shoulders = Named(lines, "肩筋");
  ASSERT_EQ(shoulders.size(), 1u);
  EXPECT_EQ(shoulders[0]->Piece, 2);
  // The anchorage follows the shoulder bar's own diameter, not the D13 of the main bars: 2 x 40 x
  // 16 = 1,280, giving 3,380 mm in all.
  EXPECT_EQ(shoulders[0]->TotalLength, 2000 + 100 + 2 * 40 * 16);
}

TEST(SlabLines, ChairsOrWidthStops) {
  CSlabLineFixture fx;
  // The two spaces come off the thickness to give the height of a chair or width stop: 200 - 40 -
  // 30 = 130.
  fx.Settings.Method[kSlabUnderSpace] = 40;
  fx.Settings.Method[kSlabUpperSpace] = 30;
  CPartSlabRecord section = Section(13);
  section.Vend = 1;
  section.Thickness = 200;
  section.Size0 = 13, section.Pitch00 = 900, section.Pitch01 = 900;
  section.Size1 = 10;
  auto t = Rectangle(section);
  // With no points the piece counts below would prove nothing, so the layout is checked first.
  ASSERT_GT(t->PointCount, 0);
  CProcDataArray lines;
  GenerateSlabSecondaryLines(Registration(2), section, fx.Settings, *t, lines);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].PartName, "馬");
  EXPECT_EQ(lines[0].TypeCode, 5121);
  EXPECT_EQ(lines[0].SizeCode, 1002);
  EXPECT_EQ(lines[0].Piece, t->PointCount);
  EXPECT_EQ(lines[0].SumPiece, 2 * t->PointCount);
  EXPECT_EQ((std::vector<int>(lines[0].PartLength, lines[0].PartLength + 5)),
            (std::vector<int>{130, 150, 130, 104, 104}));
  EXPECT_EQ(lines[0].TotalLength, 618);

  // A chair diameter outside the size table: width stops of the width-stop diameter.
  section.Size0 = 12;
  CProcDataArray stops;
  GenerateSlabSecondaryLines(Registration(), section, fx.Settings, *t, stops);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].PartName, "巾止筋");
  EXPECT_EQ(stops[0].TypeCode, 3054);
  EXPECT_EQ(stops[0].SizeCode, 1001);
  EXPECT_EQ(Segments(stops[0]), 130 + 60 + 60);
}

// The codes of the bar shapes in the catalogue's source.
std::set<int> CatalogueCodes() {
  // A file that cannot be opened yields an empty set rather than an error, so callers have to
  // check for that.
  std::ifstream in(rbtest::SourceDir() / "data/shapes/qvtype_shapes.txt");
  std::set<int> codes;
  std::string line;
  while (std::getline(in, line)) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (line.rfind("shape", 0) != 0) continue;
    std::istringstream cells(line.substr(line.find('|') + 1));
    int code = 0;
    cells >> code;
    codes.insert(code);
  }
  return codes;
}

// A 4,000 x 3,000 slab on beams with a different anchorage at every edge, column strips,
// shoulder and reinforcement bars and chairs: the whole line list, reviewed once by hand.
TEST(SlabLines, AWholeSlab) {
  CSlabLineFixture fx;
  // These values must be set before the layout is built, because its constructor argument is made
  // from Method.
  fx.Settings.Method[kSlabCenterTopD] = 20;
  fx.Settings.Method[kSlabSideTopD] = 25;
  fx.Settings.Method[kSlabUnderSpace] = 40;
  fx.Settings.Method[kSlabUpperSpace] = 30;
  CStructSlabRecord reg = Registration(2);
  // The outline is made from the registration, so the corner count has to match the four points
  // copied below.
  reg.EnableNumber = 4;
  const int points[8] = {0, 0, 4000, 0, 4000, 3000, 0, 3000};
  std::copy(points, points + 8, reg.Points);
  // Entry e belongs to edge e, and no two edges share the same pair of upper and lower kinds.
  const int upper[4] = {kSlabAnchorUpper, kSlabAnchorLower, kSlabAnchorHook, kSlabAnchorFixed};
  const int lower[4] = {kSlabAnchorLower, kSlabAnchorNone, kSlabAnchorDowel, kSlabAnchorUpper};
  for (int e = 0; e < 4; ++e) {
    reg.EstData[e].GirderName = "G" + std::to_string(e + 1);
    reg.EstData[e].StdLength = 330;
    reg.EstData[e].EstTypeUpperIndex = upper[e];
    reg.EstData[e].EstTypeLowerIndex = lower[e];
    // The text is stored at every edge, but only edge 3 has the fixed kind for its upper bars,
    // where 12d means 156 mm for D13 and 120 mm for D10.
    reg.EstData[e].EstValueUpperStr = "12d";
  }
  CPartSlabRecord section;
  section.Thickness = 200;
  for (auto& direction : section.Bar)
    for (auto& layer : direction) {
      layer[0][0] = 13, layer[0][1] = 10, layer[0][2] = 200;
      layer[1][0] = 13, layer[1][1] = 10, layer[1][2] = 400;
      layer[2][0] = 10, layer[2][2] = 300;
    }
  section.Force0SholderSize = 16;
  section.Force0UpperSize = 13, section.Force0UpperPiece = 2;
  section.Force1LowerSize = 10, section.Force1LowerPiece = 1;
  section.Size0 = 13, section.Pitch00 = 1200, section.Pitch01 = 1200;

  auto table = NewTable();
  CSlabOutline outline;
  MakeSlabOutline(reg, &outline);
  CSlabBarSpec spec;
  MakeSlabBarSpec(section, &spec);
  CSlabBarLayout layout(MakeSlabMethodValues(fx.Settings.Method));
  layout.LayOutBars(outline, spec, table.get(), fx.Settings.Calc[kSlabCalcMergin]);
  CProcDataArray lines;
  ASSERT_EQ(GenerateSlabFabLines(reg, section, fx.Settings, table.get(), lines),
            ESlabLines::Generated);
  // The whole dump is compared with a stored text, so a change in the order, shape or length of a
  // line shows up here even when the checks below still pass.
  rbtest::CompareWithExpected("members/slab/tests/expected", "lines_whole_slab",
                              DumpFootingLines(lines));
  const std::set<int> codes = CatalogueCodes();
  // Reports an unreadable catalogue as such, instead of as an unknown code for every line.
  ASSERT_FALSE(codes.empty());
  for (const auto& l : lines) {
    EXPECT_TRUE(codes.count(l.TypeCode)) << l.TypeCode;
    // The total is stored apart from its segments, so the two are checked against each other for
    // each line.
    EXPECT_EQ(l.TotalLength, Segments(l)) << l.PartName << " " << l.TypeCode;
    EXPECT_GT(l.TotalLength, 0);
  }
}

}  // namespace
