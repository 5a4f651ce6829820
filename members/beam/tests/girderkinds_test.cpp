// A girder run's key (`GirderLinesKey`) claims every line the girder batch writes for it, for
// every girder member kind of a run (its "[PartIndex]" 0..8) over spans of every girder kind
// (sections of kind 0..3): plain, with threaded main bars ("ネジ筋", butt joints for every bar)
// and extra thickness on every span, with the end plates booked as threaded bars, and a run the
// sort-as option ("仕訳") books under another kind (or, naming a kind past the loaded ones, under
// its own). Each row calculates one run through the batch and weighs every stored line by the
// run's key; the kinds written show that the row reaches the kinds of its girder kind and
// options, and the run's log rows name one of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <set>
#include <string>

#include "common/db/testing/girderproject.h"
#include "members/beam/girderbatch.h"
#include "members/beam/girderextoptions.h"
#include "members/common/testing/memberapptest.h"
#include "members/common/testing/memberkindstest.h"

namespace girderkinds {
using namespace girdertest;
using namespace membertest;


using CKinds = std::set<std::int32_t>;
CKinds Kinds(std::initializer_list<CKinds> sets) {
  CKinds all;
  for (const CKinds& s : sets) all.insert(s.begin(), s.end());
  return all;
}
// By the span's girder kind: 基礎梁, 基礎小梁, 梁, 小梁; threaded; extra thickness.
const CKinds kByKind = {1005, 1006, 1007, 1008};
const CKinds kThreaded = {1905, 1906, 1907, 1908};
const CKinds kExtra = {2005, 2006, 2007, 2008};

enum class EOptions { Plain, ThreadedAndExtra, EndPlates, SortAs, SortAsPastTheKinds };

struct CGirderKindsCase {
  const char* name;
  int partIndex;
  EOptions options;
  CKinds kinds;
};
void PrintTo(const CGirderKindsCase& c, std::ostream* os) { *os << c.name; }

const CGirderKindsCase kCases[] = {
    {"Part0Plain", 0, EOptions::Plain, kByKind},
    {"Part1Plain", 1, EOptions::Plain, kByKind},
    {"Part2Plain", 2, EOptions::Plain, kByKind},
    {"Part3Plain", 3, EOptions::Plain, kByKind},
    {"Part4Plain", 4, EOptions::Plain, {1605}},
    {"Part5Plain", 5, EOptions::Plain, {1607}},
    {"Part6Plain", 6, EOptions::Plain, {1705}},
    {"Part7Plain", 7, EOptions::Plain, {1706}},
    {"Part8Plain", 8, EOptions::Plain, {1707}},
    {"Part0ThreadedAndExtra", 0, EOptions::ThreadedAndExtra, Kinds({kByKind, kThreaded, kExtra})},
    {"Part1ThreadedAndExtra", 1, EOptions::ThreadedAndExtra, Kinds({kByKind, kThreaded, kExtra})},
    {"Part2ThreadedAndExtra", 2, EOptions::ThreadedAndExtra, Kinds({kByKind, kThreaded, kExtra})},
    {"Part3ThreadedAndExtra", 3, EOptions::ThreadedAndExtra, Kinds({kByKind, kThreaded, kExtra})},
    {"Part4ThreadedAndExtra", 4, EOptions::ThreadedAndExtra, Kinds({{1605}, kThreaded, kExtra})},
    {"Part5ThreadedAndExtra", 5, EOptions::ThreadedAndExtra, Kinds({{1607}, kThreaded, kExtra})},
    {"Part6ThreadedAndExtra", 6, EOptions::ThreadedAndExtra, Kinds({{1705}, kThreaded, kExtra})},
    {"Part7ThreadedAndExtra", 7, EOptions::ThreadedAndExtra, Kinds({{1706}, kThreaded, kExtra})},
    {"Part8ThreadedAndExtra", 8, EOptions::ThreadedAndExtra, Kinds({{1707}, kThreaded, kExtra})},
    // Plates at the straight bars of the first span (基礎梁); the last span's bars end hooked.
    {"Part0EndPlates", 0, EOptions::EndPlates, Kinds({kByKind, {1905}})},
    {"Part2EndPlates", 2, EOptions::EndPlates, Kinds({kByKind, {1905}})},
    {"Part4EndPlates", 4, EOptions::EndPlates, {1605, 1905}},
    {"Part5EndPlates", 5, EOptions::EndPlates, {1607, 1907}},
    {"Part6EndPlates", 6, EOptions::EndPlates, {1705, 1905}},
    {"Part7EndPlates", 7, EOptions::EndPlates, {1706, 1907}},
    {"Part8EndPlates", 8, EOptions::EndPlates, {1707, 1907}},
    {"Part2SortAs", 2, EOptions::SortAs, {kOtherKind}},
    {"Part5SortAs", 5, EOptions::SortAs, {kOtherKind}},
    // A sort-as kind past the loaded ones books nothing apart: the run keeps its own kinds.
    {"Part5SortAsPastTheKinds", 5, EOptions::SortAsPastTheKinds,
     Kinds({{1607}, kThreaded, kExtra})},
};

void SetOptions(EOptions options, CGirderApp& app, std::int32_t run) {
  CGirderExtOptions& o = app.m_ExtOptions;
  switch (options) {
    case EOptions::Plain: break;
    case EOptions::ThreadedAndExtra:
      o.MainJointMode = 1;  // butt joints for every main bar
      o.ScrewBars = 1;
      break;
    case EOptions::EndPlates:
      o.AnchorMode = 1;
      o.EndScrewPlate = 1;
      break;
    case EOptions::SortAs:
      o.MainJointMode = 1;
      o.ScrewBars = 1;
      o.SortAsMode = 1;
      o.SortAsFrom = o.SortAsTo = run;
      o.SortAsPart = PartPosition(app, kOtherKind);
      break;
    case EOptions::SortAsPastTheKinds:
      o.MainJointMode = 1;
      o.ScrewBars = 1;
      o.SortAsMode = 1;
      o.SortAsFrom = o.SortAsTo = run;
      o.SortAsPart = app.m_nPartCount;
      break;
  }
  ApplyExtOptionRules(o);
}

class GirderKindsTest : public CMemberAppTest,
                        public ::testing::WithParamInterface<CGirderKindsCase> {};

TEST_P(GirderKindsTest, TheRunsKeyClaimsEveryLineTheBatchWrites) {
  const CGirderKindsCase& c = GetParam();
  // Four spans X1..X5, one of each girder kind; extra thickness on top of each for the rows
  // that lay it.
  WriteSettings(fx.ProjectFolder(), {0, 6000, 7000, 6000, 6000});
  for (int kind = 0; kind < 4; ++kind)
    WriteSection(fx.ProjectFolder(), kind + 1, "GK" + std::to_string(kind), -1, kind, 400, 700,
                 4, 4, 25);
  CGirderRegistration run =
      MakeRegistration(1, "R1", 2, 1, c.partIndex, {"GK0", "GK1", "GK2", "GK3"},
                       {6000, 7000, 6000, 6000});
  if (c.options == EOptions::ThreadedAndExtra || c.options == EOptions::SortAs ||
      c.options == EOptions::SortAsPastTheKinds)
    for (int s = 0; s < 4; ++s) {
      run.Spans[s].Addition[0].Status[0] = 1;
      run.Spans[s].Addition[0].Wide[0] = 300;
      run.Spans[s].Addition[0].Level[0] = 100;
    }
  SaveGirderRun(fx.ProjectFolder(), run);

  CGirderApp app;
  app.m_strProgramFolder = fx.ProgramFolder();
  app.m_strProjectFolder = fx.ProjectFolder();
  app.LoadContext();
  SetOptions(c.options, app, run.Head.RcdNo);
  if (c.options == EOptions::SortAs) {
    ASSERT_GE(app.m_ExtOptions.SortAsPart, 0);
  }

  ASSERT_EQ(RunGirderBatch(app, true).Calculated, 1);
  const CClaimedLines claimed =
      ExpectKeyClaimsEveryLine(*Project(), GirderLinesKey(app, run.Head.RcdNo, run));
  EXPECT_GT(claimed.Lines, 0);
  EXPECT_EQ(claimed.Maybe, 0);
  EXPECT_EQ(claimed.Kinds, c.kinds);
  // The run's log rows name a kind its lines are booked under.
  EXPECT_EQ(c.kinds.count(GirderRunPartCode(app, run.Head.RcdNo, c.partIndex)), 1u);
}

// Booked by "仕訳" once and calculated again without it, or the other way round: one calculation's lines.
TEST_F(GirderKindsTest, ACalculationReplacesTheLinesOfTheOtherBooking) {
  WriteSettings(fx.ProjectFolder(), {0, 6000, 7000});
  WriteSection(fx.ProjectFolder(), 1, "GK0", -1, 0, 400, 700, 4, 4, 25);
  const CGirderRegistration run =
      MakeRegistration(1, "R1", 2, 1, 0, {"GK0", "GK0"}, {6000, 7000});
  SaveGirderRun(fx.ProjectFolder(), run);
  CGirderApp app;
  app.m_strProgramFolder = fx.ProgramFolder();
  app.m_strProjectFolder = fx.ProjectFolder();
  app.LoadContext();
  const CGirderExtOptions plain = app.m_ExtOptions;
  ExpectOneCalculationsLinesWhicheverWayBooked(*Project(), [&](bool booked, bool batchMode) {
    app.m_ExtOptions = plain;
    if (booked) SetOptions(EOptions::SortAs, app, run.Head.RcdNo);
    // Every question is answered Yes.
    EXPECT_EQ(RunGirderBatch(app, batchMode).Calculated, 1);
  });
}

INSTANTIATE_TEST_SUITE_P(GirderKinds, GirderKindsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace girderkinds
