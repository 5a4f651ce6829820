// What the girder program hands to the engine: the input of a registered run, the engine's
// preparation from the loaded settings, and the section lookup over the section cache.
#include <gtest/gtest.h>

#include "members/beam/girdercalcprep.h"

namespace {

TEST(GirderCalcPrepTest, InputOfAOneSpanRun) {
  CGirderApp app;
  app.m_Spans.Span[1][1].SpanName = "通り2";
  CGirderRegistration run;
  ClearGirderRegistration(run);
  // The initialiser is positional. The checks below read 7 back as Number, 3 as Floor, 2 as
  // Multiple and 5 as MemberKind, so a reordered head field shows up there.
  run.Head = {7, "grp", 3, 2, 5, 0, 1, "G1"};
  run.Spans[0].GirderMark = "G1";
  run.Spans[0].SpanLength = 6000;
  run.Spans[0].GirderLevel = -100;
  run.Spans[0].GposL = 150;
  run.Spans[0].Addition[1].Status[3] = 1;
  run.Spans[0].Addition[1].Wide[3] = 300;
  run.Spans[0].Addition[1].Level[3] = 120;
  run.Spans[0].Addition[1].Length[3][0] = 1500;
  run.Spans[0].Addition[1].Length[3][1] = 2000;
  run.ColumnEnds[0] = {"X1", "C1", 0, 250, 350, 600, 1};
  run.ColumnEnds[1] = {"X2", "C2", 0, 300, 300, 600, 0};
  CGirderCalcInput in;
  BuildCalcInput(app, run, in);
  EXPECT_EQ(in.Number, 7);
  EXPECT_EQ(in.Floor, 3);
  EXPECT_EQ(in.Multiple, 2);
  EXPECT_EQ(in.MemberKind, 5);
  EXPECT_EQ(in.StdMark, "G1");
  EXPECT_EQ(in.RegisteredSpans, 1);
  EXPECT_EQ(in.CountSpans(), 1);
  EXPECT_EQ(in.ColumnLines[0].GridName, "X1");  // grid line 0 has no name
  EXPECT_EQ(in.ColumnLines[1].GridName, "通り2");
  EXPECT_EQ(in.ColumnLines[0].SpanLength, 6000);
  EXPECT_EQ(in.ColumnLines[1].SpanLength, 0);
  EXPECT_EQ(in.ColumnEnds[0].Size2, 600);
  EXPECT_EQ(in.ColumnEnds[0].LeftPart, 250);
  EXPECT_EQ(in.ColumnEnds[0].EndFlag2, 1);
  EXPECT_EQ(in.Spans[0].Level, -100);
  EXPECT_EQ(in.Spans[0].SideOffset, 150);
  // The two-level registration index is flattened four to a group: group 1, item 3 becomes 1 * 4 +
  // 3 = 7.
  const CGirderCalcAddItem& item = in.Spans[0].Additions[4 + 3];  // bottom, both ends
  EXPECT_EQ(item.Status, 1);
  EXPECT_EQ(item.Width, 300);
  EXPECT_EQ(item.Level, 120);
  EXPECT_EQ(item.Length[0], 1500);
  EXPECT_EQ(item.Length[1], 2000);
  // Slots past the one registered span must come out empty, because CountSpans() is expected to
  // stop at 1.
  EXPECT_TRUE(in.Spans[1].GirderMark.empty());
  EXPECT_EQ(in.ColumnEnds[2].Size, 0);
}

TEST(GirderCalcPrepTest, EnginePreparationFromTheSettings) {
  CGirderApp app;
  app.m_MethodGeneral[kJointStatus] = 1;
  app.m_MethodGeneral[kJointSize] = 19;
  app.m_MethodGeneral[kJointPart00 + 1] = 1;
  app.m_MethodGeneral[kJointPart00 + 3] = 0;
  // Each slot holds 100 plus its own index, so an expected value names the slot it was read from:
  // 112 below means index 12.
  for (int i = 0; i < 31; ++i) app.m_MethodAll[i] = 100 + i;
  app.m_Floors.ConcreteIndex[4] = 2;
  // Rules are flattened three to a row: [1][2] lands in parameter row 1 * 3 + 2 = 5 and [3][0] in
  // row 9. The columns 13 and 18 are the positions of BellyPitch and EstM.
  app.m_AddRules[1][2].BellyPitch = 250;
  app.m_AddRules[3][0].EstM = 9;
  app.m_GirderMethod.G[0][GirderMethodPos::GUS0] = 45;
  app.m_GirderMethod.G[1][GirderMethodPos::GUS0] = 99;  // variant 1 is not used
  app.m_ExtOptions.TopMode = 1;
  app.m_ExtOptions.TopGirderEnd = 17;

  // Every setting is in place before the context and the engine are made, so nothing here shows
  // whether a later change to app would reach the engine.
  CGirderEngineContext context(app);
  auto engine = context.MakeEngine();
  EXPECT_EQ(engine->m_FoundationSettings[kBWeldSwitch], 1);
  EXPECT_EQ(engine->m_FoundationSettings[kBWeldSize], 19);
  EXPECT_EQ(engine->m_GirderSettings[kGWeldSwitch], 0);
  EXPECT_EQ(engine->m_GirderSettings[kGWeldSize], 32);
  EXPECT_EQ(engine->m_GirderSettings[kGUS0], 45);
  EXPECT_EQ(engine->m_GirderSettings[kGSTRD0], 17);
  EXPECT_EQ(engine->m_AddParams[5][13], 250);
  EXPECT_EQ(engine->m_AddParams[9][18], 9);
  const CGirderProcessValues& p = engine->m_Process;
  EXPECT_EQ(p.Mode[4], 2);
  EXPECT_EQ(p.Main[0], 100 + kMethodAllS100);
  EXPECT_EQ(p.Main[3], 103 + kMethodAllS100);
  EXPECT_EQ(p.Item[0][0], 101);  // "[EstL100]"
  EXPECT_EQ(p.Item[2][3], 112);  // "[EstL303]"
  EXPECT_EQ(p.Item[3][1], 115);  // "[EstL410]"
  EXPECT_EQ(p.Item[4][3], 120);  // "[EstL431]"
  EXPECT_EQ(p.Deduct5, 100);     // "[Upper270]"
}

TEST(GirderCalcPrepTest, SectionsForTheFloorComeBeforeThoseForEveryFloor) {
  CGirderApp app;
  auto section = [](int rcdNo, const char* mark, int floor, int width) {
    CPartGirderRecord r;
    r.RcdNo = rcdNo;
    r.Mark = mark;
    r.Floor = floor;
    r.SizeX[0] = width;
    // The indexes [1][2] and [2][1] differ on purpose in order, so a copy that swaps row and
    // column fails the checks on record 2.
    r.MainSizeUL[1][2] = 22;
    r.MainPieceU[2][1] = 3;
    return r;
  };
  // Floor -1 stands for every floor. For G1 on floor 3 record 2 wins although record 1 comes
  // first. On floor 4 no G1 record matches exactly, so the first general one, record 1, is taken
  // before record 3. Record 4 must not answer for G1, as marks are compared with their case.
  app.m_GirderSections = {section(1, "G1", -1, 400), section(2, "G1", 3, 450),
                          section(3, "G1", -1, 500), section(4, "g1", 4, 550)};
  CGirderAppSections sections(app);
  CGirderSectionData d;
  ASSERT_TRUE(sections.FindGirderSection("G1", 3, d));
  EXPECT_EQ(d.RcdNo, 2);
  EXPECT_EQ(d.MainSizeU[1][2], 22);
  EXPECT_EQ(d.MainPieceU[2][1], 3);
  ASSERT_TRUE(sections.FindGirderSection("G1", 4, d));
  EXPECT_EQ(d.RcdNo, 1);
  EXPECT_FALSE(sections.FindGirderSection("G2", 3, d));
  // A trailing blank makes a different mark, so the lookup must not trim.
  EXPECT_FALSE(sections.FindGirderSection("G1 ", 3, d));
  ASSERT_TRUE(sections.FindGirderSection("g1", 4, d));
  EXPECT_EQ(d.SizeX[0], 550);
}

}  // namespace
