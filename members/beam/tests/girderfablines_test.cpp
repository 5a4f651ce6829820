// Fabrication lines of a calculated girder run: longitudinal chains with their shapes, joints and
// member kinds, the transverse-bar families and the extra-thickness bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "members/beam/girderfablines.h"
#include "members/beam/tests/girdertestdata.h"

namespace {
using namespace girdertest;

// The program context over the seeded masters (D10 = 1000 ... D51 = 1011, grades in table
// order), every diameter in one size range of SD345 (1003), hooks 8 / 6 / 4 d below D19 and
// 10 / 8 / 6 d from D19 on.
struct FabLinesTest : ::testing::Test {
  // The order of these members matters: cwd is initialised from fx, and scoped takes ui, so each
  // must be declared after what it uses. Destruction then runs the other way round.
  CProjectFixture fx;
  CCurrentDirectory cwd{fx.ProgramFolder()};
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};
  CGirderApp app;
  CEngineFixture f;
  CGirderCalcInput in = MakeRun();
  CGirderRegistration run;
  // Null until Calculate() sets it. The engine belongs to f, so nothing here deletes it.
  CGirderCalcEngine* e = nullptr;
  // Collects the messages about lines that could not be made. Lines() passes it on without
  // clearing it itself.
  std::vector<std::string> skipped;

  void SetUp() override {
    // Both folders have to be known before LoadContext(). The method settings and hooks follow it,
    // so that the test's values stand over whatever was loaded.
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.LoadContext();
    app.m_MethodGeneral = General();
    const int hooks[6] = {8, 6, 4, 10, 8, 6};
    for (int i = 0; i < 6; ++i) app.m_MethodAll[kMethodAllRem1600 + i] = hooks[i];
    run.Head.RcdNo = 1;
    run.Head.GroupInfo = "X1-X2";
    run.Head.PartIndex = 2;
  }
  // One span of 6,000 mm between 600 mm columns, calculated, then (by default) without its bars
  // so that a test can lay its own chains over the span records.
  void Calculate(CGirderSectionData s, bool keepBars = false, int multiple = 2) {
    // Replaces the list instead of adding to it, so a test can call Calculate() repeatedly with
    // another section under the same mark.
    f.sections.Sections = {s};
    e = &f.Make();
    in.Multiple = multiple;
    SetSpan(in, 0, 6000, s.Mark);
    SetColumn(in, 0, 600);
    SetColumn(in, 1, 600);
    // A failed ASSERT leaves only this helper. The calling test carries on with whatever state the
    // engine then has.
    ASSERT_EQ(e->Calculate(&in), 1);
    // Drops the longitudinal segments only. The span work and section records stay, which is why
    // stirrups and ties still appear in Lines() after this.
    if (!keepBars) e->FreeSegments();
  }
  // A chain through the points; every segment in span 0, centre position, of the diameter.
  int Chain(std::initializer_list<CPoint3> points, int kind = 0, int d = 25, int position = 1) {
    // AddChain takes a start and an end point for each segment, so inner points are stored twice:
    // 4 points become 6 entries and 3 segments. At least two points are needed.
    std::vector<CPoint3> pairs;
    const CPoint3* p = points.begin();
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      pairs.push_back(p[i]);
      pairs.push_back(p[i + 1]);
    }
    const int head = e->AddChain(static_cast<int>(pairs.size() / 2), pairs.data(), kind);
    // AddChain does not get the span, position or diameter, so they are set segment by segment.
    // The tail test comes after the assignments, so the last segment is set too, and it keeps the
    // walk within this chain.
    for (int i = head; i >= 0; i = e->GetNextIndex(i)) {
      CBarSegment* s = e->GetSegment(i);
      s->m_nSpan = 0;
      s->m_nPosition = static_cast<std::int16_t>(position);
      s->SetDiameter(d);
      if (e->IsChainTail(i)) break;
    }
    return head;
  }
  // Generating lines uses up the marks on the segments. A second call within a test needs
  // MarkAllSegments() first if the longitudinal bars are to appear again.
  CProcDataArray Lines() {
    CProcDataArray lines;
    GenerateFabLines(app, run, *e, lines, &skipped);
    return lines;
  }
  // Keeps the generated order, which the tests rely on when they index the result.
  static CProcDataArray Named(const CProcDataArray& lines, const std::string& name) {
    CProcDataArray out;
    for (const auto& l : lines)
      if (l.PartName == name) out.push_back(l);
    return out;
  }
  static int Sum(const CProcDataRecord& l) {
    int sum = 0;
    for (int v : l.PartLength) sum += v;
    return sum;
  }
};

CGirderSectionData PlainSection(int kind = 2) {
  auto s = Section("G1", -1, 400, 700, 4, 0, 4, 0);
  s.Type = kind;
  return s;
}

TEST_F(FabLinesTest, EqualStraightChainsMakeOneLineOfTruncatedSegments) {
  Calculate(PlainSection());
  for (int bar = 0; bar < 4; ++bar) {
    // Shifts each bar 10 mm sideways, so the four are separate chains that share only their
    // lengths and can be merged into one line.
    const double z = bar * 10.0;
    Chain({{0, 0, z}, {2000.4, 0, z}, {5001.3, 0, z}, {6501.8, 0, z}});
  }
  const auto lines = Named(Lines(), "上筋");
  ASSERT_EQ(lines.size(), 1u);
  const auto& l = lines[0];
  EXPECT_EQ(l.Piece, 4);
  // Four bars times the run's multiple of 2.
  EXPECT_EQ(l.SumPiece, 8);
  EXPECT_EQ(l.TypeCode, 1001);
  // The segments measure 2,000.4, 3,000.9 and 1,500.5 mm. Truncating only their sum of 6,501.8
  // would give 6,501 instead of 6,500.
  EXPECT_EQ(l.TotalLength, 6500);  // 2,000 + 3,000 + 1,500: each truncated, the total not snapped
  EXPECT_EQ(l.PartLength[0], 6500);
  EXPECT_EQ(l.PartCode, 1007);
  EXPECT_EQ(l.MatrialCode, 1003);
  EXPECT_EQ(l.SizeCode, 1005);  // D25
  EXPECT_EQ(l.Mark, "G1");
  EXPECT_EQ(l.FloorIndex, 3);
  EXPECT_EQ(l.Group, "X1-X2");
  EXPECT_EQ(l.SubMultiple, 1);
  EXPECT_EQ(l.StandardLengthCode, -1);
  // The mark table is used up; the chains stay.
  EXPECT_EQ(e->FindFirstUsedItem(), -1);
  // Four chains of three segments each.
  EXPECT_EQ(e->GetSegmentCount(), 12);
}

TEST_F(FabLinesTest, LapJointCutsSnapToTheGridOnlyWithinTwoMillimetres) {
  // One cut lies within the tolerance and one just outside it: 6,001 becomes 6,000, 6,003 stays.
  for (double cut : {6001.0, 6003.0}) {
    Calculate(PlainSection());
    const int h = Chain({{0, 0, 0}, {12000, 0, 0}});
    // The lapping bar ends at the cut; the next bar starts 800 mm before it.
    e->GetSegment(h)->AddMarkPoint(cut, 0, 0, 0);
    // A lap needs two marks with tag 0, the end of one bar and the start of the next, because the
    // two overlap.
    e->GetSegment(h)->AddMarkPoint(cut - 800, 0, 0, 0);
    const auto lines = Named(Lines(), "上筋");
    ASSERT_EQ(lines.size(), 2u) << cut;
    EXPECT_EQ(lines[0].TotalLength, cut == 6001.0 ? 6000 : 6003);
    EXPECT_EQ(lines[0].PartLength[0], lines[0].TotalLength);
    EXPECT_EQ(lines[0].PressJointCount, 0);
    // The last piece keeps its raw length: 12,000 - 5,201 = 6,799 for the first cut and 12,000 -
    // 5,203 = 6,797 for the second.
    EXPECT_EQ(lines[1].TotalLength, 12000 - static_cast<int>(cut - 800));
    EXPECT_EQ(lines[1].CutCount, 0);
  }
}

TEST_F(FabLinesTest, LegsGiveTheBentShapes) {
  struct Case {
    const char* name;
    std::vector<CPoint3> points;
    // kind is the chain's kind and girderKind the section's type. A is the straight run. With two
    // legs B is the one at the start and C the one at the end; with a single leg B holds it at
    // whichever end it lies and C stays 0.
    int kind, girderKind, type, A, B, C;
  };
  const Case cases[] = {
      {"both legs", {{0, -500, 0}, {0, 0, 0}, {6000, 0, 0}, {6000, -400, 0}}, 0, 2, 3001, 6000, 500, 400},
      {"both legs, foundation bottom", {{0, 500, 0}, {0, 0, 0}, {6000, 0, 0}, {6000, 400, 0}}, 5, 0, 3002, 6000, 500, 400},
      {"leg at the end", {{0, 0, 0}, {6000, 0, 0}, {6000, -400, 0}}, 0, 2, 2002, 6000, 400, 0},
      {"leg at the end, foundation bottom", {{0, 0, 0}, {6000, 0, 0}, {6000, 400, 0}}, 5, 1, 2004, 6000, 400, 0},
      {"leg at the start", {{0, -500, 0}, {0, 0, 0}, {6000, 0, 0}}, 0, 2, 2001, 6000, 500, 0},
      {"leg at the start, foundation bottom", {{0, 500, 0}, {0, 0, 0}, {6000, 0, 0}}, 4, 0, 2003, 6000, 500, 0},
  };
  for (const Case& c : cases) {
    Calculate(PlainSection(c.girderKind));
    std::vector<CPoint3> pairs;
    for (size_t i = 0; i + 1 < c.points.size(); ++i) {
      pairs.push_back(c.points[i]);
      pairs.push_back(c.points[i + 1]);
    }
    // This walk needs no tail test, since Calculate() has freed the chains of the case before and
    // only one chain exists. The points are in a vector here, which Chain() cannot take.
    for (int i = e->AddChain(static_cast<int>(pairs.size() / 2), pairs.data(), c.kind); i >= 0;
         i = e->GetNextIndex(i)) {
      e->GetSegment(i)->m_nSpan = 0;
      e->GetSegment(i)->m_nPosition = 1;
      e->GetSegment(i)->SetDiameter(25);
    }
    CProcDataArray lines;
    // Calculate() leaves the transverse bars of the section in place, so their four names are
    // filtered out to leave the one line under test.
    for (const auto& l : Lines())
      if (l.PartName != "スタラップ" && l.PartName != "中子" && l.PartName != "巾止め" &&
          l.PartName != "中吊受")
        lines.push_back(l);
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_EQ(lines[0].TypeCode, c.type) << c.name;
    EXPECT_EQ(lines[0].PartLength[0], c.A) << c.name;
    EXPECT_EQ(lines[0].PartLength[1], c.B) << c.name;
    EXPECT_EQ(lines[0].PartLength[2], c.C) << c.name;
    EXPECT_EQ(lines[0].TotalLength, Sum(lines[0])) << c.name;
    // The code follows the section's type: type 2 gives 1007, type 0 gives 1005.
    EXPECT_EQ(lines[0].PartCode, 1005 + c.girderKind) << c.name;
  }
}

// A joint in the run after a leg: the first piece keeps the leg, the rest of the bar is a plain
// straight piece, whatever joint cut it.
TEST_F(FabLinesTest, PieceAfterAJointBehindALegIsStraight) {
  struct Case {
    const char* name;
    int tag, kind, girderKind, firstType;
  };
  const Case cases[] = {
      {"lap", 0, 0, 2, 2001},
      {"pressure weld", 1, 0, 2, 2001},
      {"lap, foundation bottom", 0, 5, 0, 2003},
  };
  for (const Case& c : cases) {
    Calculate(PlainSection(c.girderKind));
    // Legs of a foundation bottom bar point to positive y, the others to negative y. The sign
    // decides which bent shape is expected.
    const int y = c.kind == 5 ? 500 : -500;
    const int h = Chain({{0, static_cast<double>(y), 0}, {0, 0, 0}, {12000, 0, 0}}, c.kind);
    // The joint goes on the second segment, the straight run, as the head of the chain is the leg.
    // This local hides the fixture's run until the end of the loop body.
    CBarSegment* run = e->GetSegment(e->GetNextIndex(h));
    run->AddMarkPoint(6001, 0, 0, c.tag);
    // Only a lap has a second mark, 800 mm back. A pressure weld joins the bars at one point.
    if (c.tag == 0) run->AddMarkPoint(5201, 0, 0, 0);
    CProcDataArray lines;
    for (const auto& l : Lines())
      if (l.PartName == "上筋" || l.PartName == "下筋") lines.push_back(l);
    ASSERT_EQ(lines.size(), 2u) << c.name;
    EXPECT_EQ(lines[0].TypeCode, c.firstType) << c.name;
    EXPECT_EQ(lines[0].PartLength[1], 500) << c.name;
    // The raw length is 6,501. The millimetre lost to the grid comes off the straight part, 6,001
    // to 6,000, while the leg keeps its 500.
    EXPECT_EQ(lines[0].TotalLength, 6500) << c.name;  // 500 + 6,001 onto the grid
    EXPECT_EQ(lines[0].PartLength[0], 6000) << c.name;
    // Gives 6,799 after the lap and 5,999 after the weld. The 5,999 stays as it is although it
    // lies 1 mm from the 6,000 the first piece was snapped to, so the closing piece is not moved.
    const int rest = 12000 - (c.tag == 0 ? 5201 : 6001);
    EXPECT_EQ(lines[1].TypeCode, 1001) << c.name;
    EXPECT_EQ(lines[1].TotalLength, rest) << c.name;
    EXPECT_EQ(lines[1].PartLength[0], rest) << c.name;
    EXPECT_EQ(lines[1].PartLength[1], 0) << c.name;
  }
}

TEST_F(FabLinesTest, PressureWeldedAndButtJointsCountJointsAndCuts) {
  for (int tag : {1, 2}) {
    Calculate(PlainSection());
    const int h = Chain({{0, 0, 0}, {6000, 0, 0}, {14000, 0, 0}});
    e->GetSegment(h)->AddMarkPoint(4000, 0, 0, tag);
    // A mark is measured from the start of its own segment. 3,000 on the second segment is 9,000
    // along the bar, so the pieces are 4,000, 2,000 + 3,000 and 5,000.
    e->GetSegment(e->GetNextIndex(h))->AddMarkPoint(3000, 0, 0, tag);
    const auto lines = Named(Lines(), "上筋");
    ASSERT_EQ(lines.size(), 3u) << tag;
    const int lengths[3] = {4000, 5000, 5000};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(lines[i].TotalLength, lengths[i]) << tag << " " << i;
      // A joint is booked on the piece that ends at it, once per bar: 1 bar times the multiple 2.
      // The last piece ends at no joint and gets 0, so no joint counts twice.
      EXPECT_EQ(lines[i].PressJointCount, i < 2 ? 2 : 0) << tag << " " << i;
    }
    EXPECT_EQ(lines[0].CutCount, 0);
    // Only tag 1 books cuts, and it books them on the closing piece.
    EXPECT_EQ(lines[2].CutCount, tag == 1 ? 2 : 0) << tag;
  }
}

TEST_F(FabLinesTest, ThreadedBarsAndMemberKindsOfTheRun) {
  app.m_ExtOptions.ScrewBars = 1;
  // The threaded code depends on the diameter and on the bar's role. The D25 main bar gets 1907,
  // D22 lies below this size and keeps 1007, and the D25 belly bar also keeps 1007.
  app.m_ExtOptions.ButtSize = 25;
  Calculate(PlainSection(2));
  Chain({{0, 0, 0}, {6000, 0, 0}}, 0, 25);
  Chain({{0, -50, 0}, {6000, -50, 0}}, 0, 22);
  Chain({{0, -300, 0}, {6000, -300, 0}}, 6, 25);
  auto lines = Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0].PartCode, 1907);
  EXPECT_EQ(lines[1].PartCode, 1007);
  EXPECT_EQ(lines[2].PartName, "腹筋");
  EXPECT_EQ(lines[2].PartCode, 1007);

  // A run of member kind 6 books girder codes as 1705 and keeps the threaded code.
  run.Head.PartIndex = 6;
  // The first Lines() call used up the marks, so without this the three chains would be missing
  // and the indexes below would meet other lines.
  e->MarkAllSegments();
  lines = Lines();
  EXPECT_EQ(lines[0].PartCode, 1907);
  EXPECT_EQ(lines[1].PartCode, 1705);
  for (size_t i = 3; i < lines.size(); ++i) EXPECT_EQ(lines[i].PartCode, 1705) << lines[i].PartName;

  // Sort-as for runs 1..20 books every line under the chosen member kind.
  app.m_ExtOptions.SortAsMode = 1;
  // The run number is 1, from SetUp(), so it lies within the range. The chosen member kind then
  // overrides both the girder code and the threaded one.
  app.m_ExtOptions.SortAsFrom = 1;
  app.m_ExtOptions.SortAsTo = 20;
  app.m_ExtOptions.SortAsPart = 3;
  for (const auto& l : Lines()) EXPECT_EQ(l.PartCode, app.m_Parts[3].Code) << l.PartName;
}

TEST_F(FabLinesTest, AnchorlessEndsAreWeldedAndThreadedAtTheEnds) {
  app.m_ExtOptions.EndScrewPlate = 1;
  app.m_ExtOptions.AnchorMode = 1;
  Calculate(PlainSection(2));
  // A straight bar between two end pieces, and one ending in a leg.
  const int straight = Chain({{0, 0, 0}, {300, 0, 0}, {5700, 0, 0}, {6000, 0, 0}});
  // Position 5 on the first and the last segment marks them as end pieces, in place of the centre
  // position that Chain() gives.
  e->GetSegment(straight)->m_nPosition = 5;
  e->GetSegment(e->FindChainTail(straight))->m_nPosition = 5;
  const int bent = Chain({{0, -100, 0}, {300, -100, 0}, {6000, -100, 0}, {6000, -500, 0}});
  e->GetSegment(bent)->m_nPosition = 5;
  e->GetSegment(e->FindChainTail(bent))->m_nPosition = 5;
  const auto lines = Named(Lines(), "上筋");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].TypeCode, 1001);
  // One weld at either end of each bar: 1 bar times the multiple 2 makes SumPiece 2 and the weld
  // count 4.
  EXPECT_EQ(lines[0].WeldCount, 2 * lines[0].SumPiece);
  EXPECT_EQ(lines[0].PartCode, 1907);
  EXPECT_EQ(lines[1].TypeCode, 2002);
  // A bar that ends in a leg keeps its bent shape and the ordinary code, although its end segments
  // carry the same position as those of the straight bar.
  EXPECT_EQ(lines[1].PartCode, 1007);
}

TEST_F(FabLinesTest, CalcScopeChoosesTheBars) {
  // Keeps the calculated bars, because the roles are to come from a real result and not from
  // chains laid by hand.
  Calculate(PlainSection(), true);
  auto roles = [&] {
    std::set<std::string> out;
    // Each call generates anew, so the marks must be restored or the later scopes would find no
    // longitudinal bars.
    e->MarkAllSegments();
    for (const auto& l : Lines()) out.insert(l.PartName);
    return out;
  };
  EXPECT_TRUE(roles().count("スタラップ"));
  app.m_ExtOptions.CalcScope = 1;
  // Comparing the whole set also proves that nothing else is left in scope 1. Scope 2 is checked
  // as its counterpart.
  EXPECT_EQ(roles(), (std::set<std::string>{"上筋", "下筋"}));
  app.m_ExtOptions.CalcScope = 2;
  const auto rest = roles();
  EXPECT_FALSE(rest.count("上筋"));
  EXPECT_TRUE(rest.count("腹筋"));
  EXPECT_TRUE(rest.count("スタラップ"));
}

TEST_F(FabLinesTest, UnknownMainGradeSkipsTheLineAndSaysSo) {
  auto s = PlainSection();
  s.CMBMainMatrialIndex = 3;  // SD345
  Calculate(s);
  Chain({{0, 0, 0}, {6000, 0, 0}});
  auto lines = Named(Lines(), "上筋");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].MatrialCode, 1003);
  // Changes the engine's own copy of the section, so no new calculation is needed. MainMaterial v
  // stands for entry v + 1. With nine grades, entries 0 to 8, the value 7 is the last that can be
  // found and 8 already falls outside.
  e->GetSpanSection(0)->MainMaterial = 8;  // entry 9: past the nine loaded grades
  e->MarkAllSegments();
  lines = Named(Lines(), "上筋");
  EXPECT_TRUE(lines.empty());
  // The dropped line has to leave exactly one message, so that missing steel does not go
  // unnoticed.
  ASSERT_EQ(skipped.size(), 1u);
  e->GetSpanSection(0)->MainMaterial = 7;  // entry 8: SD295
  e->MarkAllSegments();
  lines = Named(Lines(), "上筋");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].MatrialCode, 1000);
}

// ---------------------------------------------------------------------------------------------
// Transverse bars.

TEST_F(FabLinesTest, StirrupShapesPerZone) {
  Calculate(PlainSection());
  CSpanWork& w = *e->GetSpanWork(0);
  const int counts[3] = {10, 8, 10};
  // The zone records are overwritten after Calculate(), with different widths and counts per zone,
  // so a line built from the wrong zone cannot pass.
  for (int z = 0; z < 3; ++z) {
    w.Zone(z)[kZPart] = z;
    w.Zone(z)[kZWidth1] = 320 + z;
    w.Zone(z)[kZWidth2] = 300 + z;
    w.Zone(z)[kZHeight1] = 600;
    w.Zone(z)[kZHeight2] = 580;
    w.Zone(z)[kZStirrups] = counts[z];
  }
  CSpanSection& section = *e->GetSpanSection(0);
  // Shape 2 consists of two parts, a cap and a U bar. Each zone yields them in that order, hence
  // the indexes 2z and 2z + 1 below.
  section.StirrupShape = 2;
  auto lines = Named(Lines(), "スタラップ");
  ASSERT_EQ(lines.size(), 6u);
  for (int z = 0; z < 3; ++z) {
    const auto& cap = lines[2 * z];
    const auto& u = lines[2 * z + 1];
    EXPECT_EQ(cap.TypeCode, 3001);
    EXPECT_EQ(u.TypeCode, 5111);
    EXPECT_EQ(cap.Piece, counts[z]);
    EXPECT_EQ(u.Piece, counts[z]);
    EXPECT_EQ(cap.SumPiece, 2 * counts[z]);
    // Zone 0 takes the start size, later zones the end size; D10 hooks 4 d and 8 d.
    const int W = z == 0 ? 320 : 300 + z, H = z == 0 ? 600 : 580;
    EXPECT_EQ(cap.PartLength[0], W);
    EXPECT_EQ(cap.PartLength[1], 40);
    EXPECT_EQ(u.PartLength[0], H);
    EXPECT_EQ(u.PartLength[3], 80);
    EXPECT_EQ(u.TotalLength, Sum(u));
    EXPECT_EQ(cap.SizeCode, 1000);
  }

  // Shape 6: one line per zone over the whole clear span.
  section.StirrupShape = 6;
  e->MarkAllSegments();
  lines = Named(Lines(), "スタラップ");
  ASSERT_EQ(lines.size(), 3u);
  for (int z = 0; z < 3; ++z) {
    EXPECT_EQ(lines[z].TypeCode, 9971);
    EXPECT_EQ(lines[z].TotalLength, w[4]);
    // The stirrup count moves into the shape's dimensions, 3 + 10 = 13 for zone 0, and Piece drops
    // to 1, because one continuous bar stands for the whole zone.
    EXPECT_EQ(lines[z].PartLength[2], 3 + counts[z]);
    EXPECT_EQ(lines[z].PartLength[3], 200);
    EXPECT_EQ(lines[z].Piece, 1);
    EXPECT_EQ(lines[z].SumPiece, 2);
  }

  // Shape 8: two equal lines per zone and doubled inner ties.
  section.StirrupShape = 8;
  // The stirrups double as two identical lines, the ties as a doubled piece count: 5 become 10
  // within one line.
  for (int z = 0; z < 3; ++z) w.Zone(z)[kZInnerTies] = 5;
  e->MarkAllSegments();
  const auto all = Lines();
  lines = Named(all, "スタラップ");
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], lines[1]);
  const auto ties = Named(all, "中子");
  ASSERT_EQ(ties.size(), 3u);
  EXPECT_EQ(ties[0].Piece, 10);
  EXPECT_EQ(ties[0].TypeCode, 3084);
}

TEST_F(FabLinesTest, HookMultiplesByDiameterAndGrade) {
  Calculate(PlainSection());
  CSpanWork& w = *e->GetSpanWork(0);
  w.Zone(0)[kZStirrups] = 4;
  CSpanSection& section = *e->GetSpanSection(0);
  section.StirrupShape = 0;
  // A zone refers to its part through kZPart, so the size goes to the part zone 0 really uses and
  // not simply to part 0.
  section.Parts[w.Zone(0)[kZPart]].StirrupSize = 19;
  auto lines = Named(Lines(), "スタラップ");
  ASSERT_FALSE(lines.empty());
  // D19 already belongs to the larger group, so the hook is 8 * 19 = 152. The special-steel
  // setting further down turns it into 7 * 19 = 133.
  EXPECT_EQ(lines[0].PartLength[4], 8 * 19);  // "[Rem1901]"

  // A special grade takes the special-steel hooks whatever the diameter.
  section.StirrupMaterial = 6;  // entry 5: ｾﾝ断筋, series 1
  // Set to 7, which differs from the 8 used before, so the check shows that the other table was
  // read. StirrupMaterial 6 is entry 5, so its offset runs the opposite way to that of
  // MainMaterial.
  app.m_ExtOptions.StpHook135 = 7;
  e->MarkAllSegments();
  lines = Named(Lines(), "スタラップ");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].MatrialCode, 2001);
  EXPECT_EQ(lines[0].MatrialTypeIndex, 1);
  EXPECT_EQ(lines[0].PartLength[4], 7 * 19);

  // A width tie whose default grade is a special one: both hooks 2 d longer.
  app.m_MethodGeneral[kRangeGrades] = 5;  // ｾﾝ断筋 2001
  // D13 takes the hooks for sizes below D19, 4 d and 6 d. The special grade makes them 6 d = 78
  // and 8 d = 104.
  section.WidthTieSize = 13;
  section.WidthTiePitch = 1000;
  w.Zone(0)[kZWidthTies] = 3;
  e->MarkAllSegments();
  const auto ties = Named(Lines(), "巾止め");
  ASSERT_FALSE(ties.empty());
  EXPECT_EQ(ties[0].PartLength[1], (4 + 2) * 13);
  EXPECT_EQ(ties[0].PartLength[2], (6 + 2) * 13);
}

TEST_F(FabLinesTest, WidthTiesAndHangersNeedBellyBars) {
  Calculate(PlainSection());
  CSpanWork& w = *e->GetSpanWork(0);
  for (int z = 0; z < 3; ++z) {
    w.Zone(z)[kZWidthTies] = 3;
    w.Zone(z)[kZHangersUpper] = 2;
    w.Zone(z)[kZHangersLower] = 1;
  }
  CSpanSection& section = *e->GetSpanSection(0);
  section.Parts[w.Zone(1)[kZPart]].BellyCount = 0;
  const auto all = Lines();
  const auto ties = Named(all, "巾止め");
  const auto hangers = Named(all, "中吊受");
  // Zones may share a part, so clearing the belly bars of zone 1 can silence zone 0 as well. Two
  // of three zones remain if their parts differ, one if they are the same. This counts on zone 2
  // not sharing zone 1's part.
  const int withBelly = w.Zone(1)[kZPart] == w.Zone(0)[kZPart] ? 1 : 2;
  EXPECT_EQ(ties.size(), static_cast<size_t>(withBelly));
  ASSERT_EQ(hangers.size(), static_cast<size_t>(withBelly));
  // Upper and lower hangers of a zone are booked together, 2 + 1.
  EXPECT_EQ(hangers[0].Piece, 3);
  EXPECT_EQ(hangers[0].TypeCode, 3081);
  EXPECT_EQ(hangers[0].PartLength[0], w.Zone(0)[kZWidth1]);
}

// ---------------------------------------------------------------------------------------------
// Extra thickness.

struct ExtraCase {
  const char* name;
  // item is the index into Additions: 0 whole span, 1 one end, 2 centre, 3 both ends. The two
  // lengths belong to the ends, and the centre uses only the first.
  int item, wide, level, length0, length1;
  bool weld;
  std::vector<std::pair<int, int>> mains;  // type code, total length
};

// The expected lengths can be traced with D16. Welded, the whole span gives 4,000 + 3,120 = 7,120,
// which is 6,000 plus 560 (35 * 16) at each end. Lapped, the total is 7,760, longer by 640 (40 *
// 16) for the lap. One end of 1,500 gives 2,060 + 660 = 2,720, and the centre 2,000 + 2 * 660 =
// 3,320. An active item without width gives no bar.
TEST_F(FabLinesTest, ExtraThicknessMainBars) {
  // The default rule: "固定径 Ｄ" 16, "固定本数" 2 up to 350 mm, else 3.
  const ExtraCase cases[] = {
      {"whole span, lapped", 0, 300, 100, 0, 0, false, {{1001, 4000}, {1001, 3760}}},
      {"whole span, welded", 0, 300, 100, 0, 0, true, {{1001, 4000}, {1001, 3120}}},
      {"one end", 1, 300, 100, 1500, 0, false, {{2001, 2720}}},
      {"both ends", 3, 300, 100, 1500, 2000, false, {{2001, 2720}, {2001, 3220}}},
      {"centre", 2, 400, 100, 2000, 0, false, {{3001, 3320}}},
      {"no width", 1, 0, 100, 1500, 0, false, {}},
  };
  for (const ExtraCase& c : cases) {
    Calculate(PlainSection());
    // Replaces the calculated clear span, so that the expected lengths start from a round 6,000.
    e->GetSpanWork(0)->v[4] = 6000;  // clear span
    for (auto& row : app.m_AddRules)
      for (auto& r : row) r = CGirderAddRule{2, 16, 0, 350, 2, 3, 0, 2, 0, 0, 0, 300, 0, 300, 2, 10, 1000, 0, 0};
    // The engine exists already, so the rules are also written into its own table. Row n is rule
    // [n / 3][n % 3], as in the preparation: row 5 is [1][2].
    for (int n = 0; n < 12; ++n) {
      const auto& r = app.m_AddRules[n / 3][n % 3];
      // The order of the 19 values is the column order of the engine's table. A swapped pair would
      // compile and silently feed, say, a pitch in as a size.
      const std::int32_t v[19] = {r.MainType, r.MainSize, r.PieceType, r.PieceLimit, r.PieceA,
                                  r.PieceB, r.PiecePitch, r.StrType, r.StrProcess, r.StrSize,
                                  r.StrPitch, r.BellyLimit, r.BellySize, r.BellyPitch,
                                  r.BellyPiece, r.RistSize, r.RistPitch, r.EstD, r.EstM};
      std::copy(v, v + 19, e->m_AddParams[n]);
    }
    app.m_ExtOptions.AddPressWeld = c.weld;
    app.m_ExtOptions.AddPressWeldSize = 16;
    // The additions are changed after Calculate(&in) and still take effect in Lines(), so the
    // engine goes on reading this input and it has to stay alive. Clearing them first removes the
    // item of the case before.
    in.Spans[0].Additions = {};
    auto& item = in.Spans[0].Additions[c.item];
    item = CGirderCalcAddItem{1, c.wide, c.level, {c.length0, c.length1}};
    app.m_ExtOptions.CalcScope = 0;
    const auto all = Lines();
    const auto mains = Named(all, "増打主筋");
    ASSERT_EQ(mains.size(), c.mains.size()) << c.name;
    for (size_t i = 0; i < mains.size(); ++i) {
      EXPECT_EQ(mains[i].TypeCode, c.mains[i].first) << c.name << i;
      EXPECT_EQ(mains[i].TotalLength, c.mains[i].second) << c.name << i;
      EXPECT_EQ(mains[i].TotalLength, Sum(mains[i])) << c.name << i;
      // Only the centre case, 400 wide, exceeds the limit of 350 and takes the third bar.
      EXPECT_EQ(mains[i].Piece, c.wide > 350 ? 3 : 2) << c.name;
      EXPECT_EQ(mains[i].SizeCode, 1002) << c.name;
      EXPECT_EQ(mains[i].PartCode, 2007) << c.name;
      // The weld is booked on the second piece here, unlike the joints of the main chains, which
      // are booked on the piece before the joint.
      EXPECT_EQ(mains[i].PressJointCount, c.weld && i > 0 ? mains[i].SumPiece : 0) << c.name;
    }
    if (std::string(c.name) == "one end") {
      EXPECT_EQ(mains[0].PartLength[0], 2060);
      EXPECT_EQ(mains[0].PartLength[1], 660);
    }
  }
}

TEST_F(FabLinesTest, ExtraThicknessStirrupsAndBellyBars) {
  Calculate(PlainSection());
  e->GetSpanWork(0)->v[4] = 6000;
  // Differs from the rule of the main-bar test only in its belly bar size of 10, which replaces 0,
  // so belly bars are made here.
  CGirderAddRule rule{2, 16, 0, 350, 2, 3, 0, 2, 0, 0, 0, 300, 10, 300, 2, 10, 1000, 0, 0};
  const std::int32_t v[19] = {rule.MainType, rule.MainSize, rule.PieceType, rule.PieceLimit,
                              rule.PieceA, rule.PieceB, rule.PiecePitch, rule.StrType,
                              rule.StrProcess, rule.StrSize, rule.StrPitch, rule.BellyLimit,
                              rule.BellySize, rule.BellyPitch, rule.BellyPiece, rule.RistSize,
                              rule.RistPitch, rule.EstD, rule.EstM};
  for (auto& params : e->m_AddParams) std::copy(v, v + 19, params);
  // The stirrups of the extra thickness take their pitch from the section, as StrPitch in the rule
  // is 0. A length of 2,000 at 200 gives 10 spaces and 11 stirrups.
  e->GetSpanSection(0)->Parts[0].StirrupPitch = 200;
  // Top item "中央" of 2,000 mm, 400 mm high; side item "端部", 400 mm high.
  in.Spans[0].Additions[2] = CGirderCalcAddItem{1, 300, 400, {2000, 0}};
  // Index 9 is group 2, item 1, at four items to a group. On a side item the height is the second
  // value, 400, whereas the top item above holds its height in the third.
  in.Spans[0].Additions[9] = CGirderCalcAddItem{1, 400, 100, {1500, 0}};
  auto all = Lines();
  const auto stirrups = Named(all, "増打助筋");
  ASSERT_EQ(stirrups.size(), 2u);
  EXPECT_EQ(stirrups[0].Piece, 11);
  // The item's width of 300 less 40 on either side.
  EXPECT_EQ(stirrups[0].PartLength[0], 220);
  EXPECT_EQ(stirrups[0].TypeCode, 3011);
  EXPECT_EQ(stirrups[1].TypeCode, 3004);
  const auto belly = Named(all, "増打腹筋");
  ASSERT_EQ(belly.size(), 2u);
  EXPECT_EQ(belly[0].Piece, 4);
  // The item's length plus 400 at each end, which is 40 times the belly bar size of 10.
  EXPECT_EQ(belly[0].TotalLength, 2000 + 800);
  EXPECT_EQ(belly[1].Piece, 2);

  // A section without stirrups keeps the main bars only.
  e->GetSpanSection(0)->Parts[0].StirrupSize = 0;
  e->MarkAllSegments();
  all = Lines();
  EXPECT_FALSE(Named(all, "増打主筋").empty());
  EXPECT_TRUE(Named(all, "増打助筋").empty());
  // The belly rule is unchanged at this point, so these bars depend on the section having stirrups
  // and not on their own size alone.
  EXPECT_TRUE(Named(all, "増打腹筋").empty());
}

}  // namespace
