// The fabrication lines of the drawn girder: chains laid by hand over the spans of the drawing
// project's calculated five-span girder (its engine's segments freed first), and the zone lines
// of that girder with its span records adjusted case by case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/db/testing/dbfixture.h"
#include "common/db/testing/girderproject.h"
#include "common/platform/uiservices.h"
#include "common/rebar/rounding.h"
#include "drawing/barsheetsapp.h"
#include "drawing/barsheetsdoc.h"
#include "drawing/sheetfablines.h"
#include "members/common/testing/memberapptest.h"

namespace {

// Drives GenerateSheetFabLines from a real document: the tests edit the engine's segments, span
// records or the app's method tables in place, then call Lines() to generate afresh from whatever
// state stands at that moment.
class SheetFabLinesTest : public membertest::CMemberAppTest {
 protected:
  // The project is written before it is chosen, and the document is built only after InitInstance
  // has run on the chosen project. SelectGirder is asserted because every test works on the engine
  // it fills.
  void SetUp() override {
    app.m_strSharedBlockName = membertest::CCountingApp<CMemberApp>::NoBlock();
    girdertest::WriteDrawingProject(fx.ProjectFolder());
    ChooseProject();
    app.InitInstance();
    doc = std::make_unique<CBarSheetsDoc>(app);
    ASSERT_TRUE(doc->SelectGirder(girdertest::kDrawingGirderRun));
    e = &doc->m_Engine;
    // Not 1, so that a line's SumPiece differs from its Piece and the multiplication shows: 3
    // pieces give 6.
    doc->m_CalcInput.Multiple = 2;
  }
  // Only the hand-laid chains: the calculated bars freed, the zones emptied.
  void HandLaid() {
    // The engine is shared by all cases of a test, so this also clears chains laid by an earlier
    // case, which would otherwise add lines of their own.
    e->FreeSegments();
    for (int s = 0; s < e->GetSpanCount(); ++s) (*e->GetSpanWork(s))[8] = 0;
  }
  // A chain through the points (x, y), every piece of span 0, of the diameter and zone position.
  int Chain(std::initializer_list<std::pair<double, double>> points, int kind = 0, int d = 25,
            int position = 1) {
    std::vector<CPoint3> pairs;
    const auto* p = points.begin();
    // AddChain takes a start and an end point for each piece, so inner points go in twice: three
    // points become four entries and two pieces.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      pairs.push_back({p[i].first, p[i].second, 0});
      pairs.push_back({p[i + 1].first, p[i + 1].second, 0});
    }
    const int head = e->AddChain(static_cast<int>(pairs.size() / 2), pairs.data(), kind);
    for (int i = head; i >= 0; i = e->GetNextIndex(i)) {
      CBarSegment* s = e->GetSegment(i);
      s->m_nSpan = 0;
      s->m_nPosition = static_cast<std::int16_t>(position);
      s->SetDiameter(d);
      // Leaves at the tail before its next link is followed, so only the segments of this chain
      // are altered.
      if (e->IsChainTail(i)) break;
    }
    return head;
  }
  // Fills a new array on each call, so results never pile up and a test can compare runs under
  // different settings. The default argument leaves the settings as constructed.
  CProcDataArray Lines(CSheetFabSettings settings = {}) {
    CProcDataArray lines;
    GenerateSheetFabLines(*e, "R5", settings, app, lines);
    return lines;
  }
  static CProcDataArray Named(const CProcDataArray& lines, const std::string& name) {
    CProcDataArray out;
    for (const auto& l : lines)
      if (l.PartName == name) out.push_back(l);
    return out;
  }

  // Declared before the document, which is constructed with a reference to it, and so destroyed
  // after it.
  CBarSheetsApp app;
  std::unique_ptr<CBarSheetsDoc> doc;
  // Points into the document and is owned by it; valid only while doc holds the same object.
  CGirderCalcEngine* e = nullptr;
};

TEST_F(SheetFabLinesTest, StraightChainsAndTheirPieces) {
  HandLaid();
  // Three identical chains must fold into one line with Piece 3. The two collinear pieces of each,
  // 3000 and 2430, add up to a single length of 5430.
  for (int i = 0; i < 3; ++i) Chain({{0, 0}, {3000, 0}, {5430, 0}});
  CProcDataArray lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  const CProcDataRecord& l = lines[0];
  EXPECT_EQ(l.TypeCode, 1001);
  EXPECT_EQ(l.TotalLength, 5430);
  EXPECT_EQ(l.PartLength[0], 5430);
  EXPECT_EQ(l.Piece, 3);
  EXPECT_EQ(l.SumPiece, 6);
  EXPECT_EQ(l.Multiple, 2);
  EXPECT_EQ(l.PartName, "上筋");
  EXPECT_EQ(l.PartCode, 1007);  // girder kind 2
  EXPECT_EQ(l.Mark, "G5");
  EXPECT_EQ(l.FloorIndex, 2);
  EXPECT_EQ(l.Group, "R5");
  EXPECT_EQ(l.MatrialCode, 1003);
  EXPECT_EQ(l.SizeCode, 1005);
  EXPECT_EQ(l.StandardLengthCode, -1);

  CSheetFabSettings rounded;
  // The mode switches the rounding on and the step sets its size: 5430 goes up to the next 100,
  // 5500.
  rounded.MainBarEndMode = 1;
  rounded.MainBarEndRounding = 100;
  lines = Lines(rounded);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].TotalLength, 5500);
  EXPECT_EQ(lines[0].PartLength[0], 5500);
  // A step of 0 with the mode on rounds nothing.
  rounded.MainBarEndRounding = 0;
  EXPECT_EQ(Lines(rounded)[0].TotalLength, 5430);
}

TEST_F(SheetFabLinesTest, BentChainsByShape) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> points;
    int girderKind, barKind, code, first;
  };
  // Each case gives element 13 of the span record, the bar kind, the expected type code and the
  // length expected first. The horizontal run comes first even where the chain starts with a
  // vertical leg: 300, 5000, 400 must still give 5000 in PartLength[0].
  const Case cases[] = {
      {"horizontal then vertical tail", {{0, 0}, {5000, 0}, {5000, -400}}, 2, 0, 2002, 5000},
      {"vertical, horizontal, vertical", {{0, -300}, {0, 0}, {5000, 0}, {5000, -400}}, 2, 0,
       3001, 5000},
      {"foundation lower bar, one leg", {{0, 0}, {5000, 0}, {5000, 400}}, 0, 5, 2004, 5000},
      {"foundation lower bar, two legs", {{0, 300}, {0, 0}, {5000, 0}, {5000, 400}}, 0, 5, 3002,
       5000},
  };
  for (const Case& c : cases) {
    HandLaid();
    (*e->GetSpanWork(0))[13] = c.girderKind;
    // Chain() takes an initializer list, which a vector from the table cannot be turned into, so
    // the same doubling of inner points is done here.
    std::vector<CPoint3> pairs;
    for (size_t i = 0; i + 1 < c.points.size(); ++i) {
      pairs.push_back({c.points[i].first, c.points[i].second, 0});
      pairs.push_back({c.points[i + 1].first, c.points[i + 1].second, 0});
    }
    const int head = e->AddChain(static_cast<int>(pairs.size() / 2), pairs.data(), c.barKind);
    for (int i = head; i >= 0; i = e->GetNextIndex(i)) {
      e->GetSegment(i)->m_nSpan = 0;
      e->GetSegment(i)->m_nPosition = 1;
      e->GetSegment(i)->SetDiameter(25);
      if (e->IsChainTail(i)) break;
    }
    const CProcDataArray lines = Lines();
    ASSERT_EQ(lines.size(), 1u) << c.what;
    EXPECT_EQ(lines[0].TypeCode, c.code) << c.what;
    EXPECT_EQ(lines[0].PartLength[0], c.first) << c.what;
    // The leg lengths are not fixed by the test; it only demands that the total is the sum of the
    // three parts.
    EXPECT_EQ(lines[0].TotalLength - lines[0].PartLength[1] - lines[0].PartLength[2], c.first)
        << c.what;
  }
}

TEST_F(SheetFabLinesTest, JointsSplitTheChain) {
  struct Case {
    const char* what;
    int tag;
    std::vector<double> marks;
    std::vector<int> totals;
    std::vector<int> press, cut;
  };
  // The chain is 12000 long. A lap has two points, the end of the first piece and the start of the
  // second, which overlap: 6001 and 5201 give 6001, snapped to 6000, and 12000 - 5201 = 6799. The
  // other joints have one point, so 4000 leaves 8000. Press joints are expected on the piece
  // before the joint, cuts on the piece after it and only for the weld.
  const Case cases[] = {
      {"lap, first piece snapped", 0, {6001, 5201}, {6000, 6799}, {0, 0}, {0, 0}},
      {"lap, 3 mm stays", 0, {6003, 5203}, {6003, 6797}, {0, 0}, {0, 0}},
      {"pressure weld", 1, {4000}, {4000, 8000}, {2, 0}, {0, 2}},
      {"mechanical joint", 2, {4000}, {4000, 8000}, {2, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    HandLaid();
    const int h = Chain({{0, 0}, {10000, 0}, {12000, 0}});
    // All points go on the head segment, which ends at 10000; the last line must therefore also
    // take in the 2000 of the following segment.
    for (double x : c.marks) e->GetSegment(h)->AddMarkPoint(x, 0, 0, c.tag);
    const CProcDataArray lines = Lines();
    ASSERT_EQ(lines.size(), c.totals.size()) << c.what;
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].TotalLength, c.totals[i]) << c.what << " " << i;
      EXPECT_EQ(lines[i].PressJointCount, c.press[i]) << c.what << " " << i;
      EXPECT_EQ(lines[i].CutCount, c.cut[i]) << c.what << " " << i;
    }
  }

  // The joint flag with no point adds no length; more than four points read four.
  HandLaid();
  int h = Chain({{0, 0}, {3000, 0}, {7000, 0}});
  e->GetSegment(h)->m_bHasMarks = 1;
  e->GetSegment(h)->m_nMarkCount = 0;
  CProcDataArray lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  // Only the second segment's 4000 is left; the head's 3000 is not counted.
  EXPECT_EQ(lines[0].TotalLength, 4000);
  HandLaid();
  h = Chain({{0, 0}, {10000, 0}, {12000, 0}});
  for (double x : {1000.0, 2000.0, 3000.0, 4000.0}) e->GetSegment(h)->AddMarkPoint(x, 0, 0, 1);
  // The count is raised past the four points really added. Four joints make five pieces, so five
  // lines show that the stored count is not taken at its word.
  e->GetSegment(h)->m_nMarkCount = 9;
  EXPECT_EQ(Lines().size(), 5u);

  // A missing next link ends the walk with the piece so far.
  HandLaid();
  h = Chain({{0, 0}, {3000, 0}, {7000, 0}});
  e->GetSegment(h)->m_nNext = -1;  // the head is no tail, yet its link is gone
  lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].TotalLength, 3000);
}

TEST_F(SheetFabLinesTest, OpenEndsInPanelZones) {
  CSheetFabSettings anchored;
  anchored.EndAnchorMode = 1;
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> points;
    int kind, weld;
  };
  // With the anchor mode on, only the straight main bar gets welds, 2 of them; a bend or a web bar
  // kind gives none.
  const Case cases[] = {
      {"straight main bar", {{0, 0}, {5000, 0}}, 0, 2},
      {"bent main bar", {{0, 0}, {5000, 0}, {5000, -400}}, 0, 0},
      {"web bar", {{0, 0}, {5000, 0}}, 6, 0},
  };
  for (const Case& c : cases) {
    HandLaid();
    std::vector<CPoint3> pairs;
    for (size_t i = 0; i + 1 < c.points.size(); ++i) {
      pairs.push_back({c.points[i].first, c.points[i].second, 0});
      pairs.push_back({c.points[i + 1].first, c.points[i + 1].second, 0});
    }
    const int head = e->AddChain(static_cast<int>(pairs.size() / 2), pairs.data(), c.kind);
    for (int i = head; i >= 0; i = e->GetNextIndex(i)) {
      e->GetSegment(i)->m_nSpan = 0;
      e->GetSegment(i)->m_nPosition = 3;  // a panel zone
      e->GetSegment(i)->SetDiameter(25);
      if (e->IsChainTail(i)) break;
    }
    // The same chain is generated again with default settings below, so the difference in welds
    // can come only from the mode.
    const CProcDataArray lines = Lines(anchored);
    ASSERT_EQ(lines.size(), 1u) << c.what;
    EXPECT_EQ(lines[0].WeldCount, c.weld) << c.what;
    EXPECT_EQ(Lines()[0].WeldCount, 0) << c.what << " with the mode off";
  }
}

TEST_F(SheetFabLinesTest, ScopeOfTheCalculatedGirder) {
  // Adds up the lines bearing one of the given names. When the sum equals the size of the array,
  // no line has a name outside the list, provided the names are distinct.
  auto count = [](const CProcDataArray& lines, std::initializer_list<const char*> names) {
    size_t n = 0;
    for (const char* name : names) n += Named(lines, name).size();
    return n;
  };
  const CProcDataArray all = Lines();
  // Without bars of both groups in the unfiltered result, the comparisons below could pass on
  // empty arrays.
  ASSERT_GT(count(all, {"上筋", "下筋"}), 0u);
  ASSERT_GT(count(all, {"スタラップ"}), 0u);
  CSheetFabSettings scope;
  scope.CalcScope = 1;
  const CProcDataArray main = Lines(scope);
  EXPECT_EQ(count(main, {"上筋", "上中吊筋", "下中吊筋", "下筋"}), main.size());
  scope.CalcScope = 2;
  const CProcDataArray other = Lines(scope);
  EXPECT_EQ(count(other, {"上筋", "上中吊筋", "下中吊筋", "下筋"}), 0u);
  EXPECT_EQ(count(other, {"腹筋", "スタラップ", "中子", "巾止め", "中吊受"}), other.size());
  // Together with the name checks this shows that the two scopes split the full result: nothing is
  // lost and nothing appears twice.
  EXPECT_EQ(main.size() + other.size(), all.size());
}

TEST_F(SheetFabLinesTest, ZoneLines) {
  e->FreeSegments();
  CSpanWork& work = *e->GetSpanWork(0);
  // Only span 0 keeps a zone, and the segments are gone, so every line below comes from the single
  // zone record filled in here.
  for (int s = 1; s < e->GetSpanCount(); ++s) (*e->GetSpanWork(s))[8] = 0;
  work[8] = 1;
  // Points into the span record itself, so the writes below change what the engine holds.
  std::int32_t* zone = work.Zone(0);
  zone[kZPart] = 0;
  zone[kZWidth1] = 300, zone[kZHeight1] = 600;
  zone[kZStirrups] = 10, zone[kZInnerTies] = 0, zone[kZWidthTies] = 0;
  zone[kZHangersUpper] = 2, zone[kZHangersLower] = 1;
  CSpanSection& section = *e->GetSpanSection(0);
  section.Parts[0].StirrupSize = 10;
  section.Parts[0].BellyCount = 2;
  section.WidthTieSize = 13;
  section.WidthTiePitch = 1000;

  section.StirrupShape = 4;
  CProcDataArray stirrups = Named(Lines(), "スタラップ");
  ASSERT_EQ(stirrups.size(), 1u);
  EXPECT_EQ(stirrups[0].TypeCode, 4021);
  // Ten stirrups of shape 4 count as 20 pieces, and the multiple of 2 makes 40 in the sum.
  EXPECT_EQ(stirrups[0].Piece, 20);
  EXPECT_EQ(stirrups[0].SumPiece, 40);
  EXPECT_EQ(stirrups[0].TotalLength, 300 + 600 + 140);
  // These shapes give no stirrup line. The hanger line is checked as well, to show that the rest
  // of the zone is still generated.
  for (int shape : {6, 8, 9}) {
    section.StirrupShape = shape;
    const CProcDataArray lines = Lines();
    EXPECT_TRUE(Named(lines, "スタラップ").empty()) << shape;
    EXPECT_EQ(Named(lines, "中吊受").size(), 1u) << shape;
  }

  // Hanger supports: D13 of a grade from 2001 takes "[Rem1602]" + 2 and "[Rem1601]" + 2.
  app.m_MethodAll[kMethodAllRem1600 + 1] = 6, app.m_MethodAll[kMethodAllRem1600 + 2] = 4;
  app.m_MethodAll[kMethodAllRem1900 + 1] = 8, app.m_MethodAll[kMethodAllRem1900 + 2] = 6;
  CProcDataArray hangers = Named(Lines(), "中吊受");
  ASSERT_EQ(hangers.size(), 1u);
  // The 2 upper and 1 lower hangers of the zone share one line.
  EXPECT_EQ(hangers[0].Piece, 3);
  // The part lengths are table values times the diameter, and the table order is crossed: the
  // second entry, 4, gives part 1 as 52, and the first, 6, gives part 2 as 78.
  EXPECT_EQ(hangers[0].PartLength[1], 4 * 13);
  EXPECT_EQ(hangers[0].PartLength[2], 6 * 13);
  // The setting holds an index into the materials, not the code, hence the lookup. With grade 2001
  // the factors rise from 4 and 6 to 6 and 8, giving 78 and 104 for D13.
  app.m_MethodGeneral[kMethodGeneralGradeIndex0] = app.FindMaterialIndex(2001);
  hangers = Named(Lines(), "中吊受");
  ASSERT_EQ(hangers.size(), 1u);
  EXPECT_EQ(hangers[0].MatrialCode, 2001);
  EXPECT_EQ(hangers[0].PartLength[1], 6 * 13);
  EXPECT_EQ(hangers[0].PartLength[2], 8 * 13);
  // The larger diameter keeps the factors 6 and 8 at this grade, so the parts become 132 and 176.
  section.WidthTieSize = 22;
  hangers = Named(Lines(), "中吊受");
  ASSERT_EQ(hangers.size(), 1u);
  EXPECT_EQ(hangers[0].PartLength[1], 6 * 22);
  EXPECT_EQ(hangers[0].PartLength[2], 8 * 22);
}

TEST_F(SheetFabLinesTest, BadInput) {
  // A diameter not loaded: size code -1, the generation goes on.
  HandLaid();
  // Laid first, so that the line after it proves the failed size lookup did not stop the run.
  Chain({{0, 0}, {5000, 0}}, 0, 27);
  Chain({{0, 0}, {4000, 0}}, 0, 25);
  const CProcDataArray lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].SizeCode, -1);
  EXPECT_EQ(lines[1].SizeCode, 1005);
  // An engine that calculated nothing gives no line.
  CBarSheetsDoc fresh(app);
  CProcDataArray none;
  GenerateSheetFabLines(fresh.m_Engine, "", {}, app, none);
  EXPECT_TRUE(none.empty());
}

TEST(RoundUpToStepTest, Steps) {
  struct Case {
    int value, step, rounded;
  };
  // Exact multiples and 0 stay as they are, and a step of 0 or less returns the value unchanged.
  // For 2147483647 the next multiple of 100 would not fit in an int, so the value comes back as it
  // is. The leading Case gives the list its element type; the bare braces after it rely on that.
  for (const Case& c : {Case{1000, 50, 1000}, {1001, 50, 1050}, {0, 50, 0}, {1001, 0, 1001},
                        {1001, -5, 1001}, {2147483647, 100, 2147483647}})
    EXPECT_EQ(RoundUpToStep(c.value, c.step), c.rounded) << c.value << " at " << c.step;
}

}  // namespace
