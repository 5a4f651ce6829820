#pragma once
// A girder project built through the recordset classes, for the tests of every program that reads
// girder runs: floors, grid lines, settings, stock lengths, extra-thickness rules, two girder
// sections and four girder runs. The girder engine's tests take their settings from here too, so
// an engine run and a project written by this header agree.
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/db/columntables.h"
#include "common/db/ctrltables.h"
#include "common/db/girderregistration.h"
#include "common/db/girdertables.h"
#include "common/db/sectiontables.h"
#include "common/db/settingstables.h"
#include "common/db/testing/dbfixture.h"

namespace girdertest {

template <class Rs>
struct InFolder : Rs {
  explicit InFolder(const std::string& folder) { this->m_strFolder = folder; }
};

// Girder method of a plain project (variant 0): quarters, top joints in the end zones, bottom
// joints in the centre, covers 50/50/40, minimum anchorage 15 d, side distance 50.
inline CGirderMethodBlock GirderMethod() {
  using namespace GirderMethodPos;
  CGirderMethodBlock block;
  auto& g = block.G[0];
  g[GJUI0] = 0;  g[GJLI0] = 1;  g[GLTI0] = 0;  g[GUAI0] = 0;  g[GSU0] = 0;
  g[GGEUI0] = 1; g[GGELI0] = 2;
  g[GUS0] = 50;  g[GLS0] = 50;  g[GSS0] = 40;
  g[GSALD0] = 15; g[GSALM0] = 0;
  g[GCTRD0] = 20; g[GSTRD0] = 15;
  g[GBLD0] = 10; g[GBLM0] = 0;
  g[GSRL0] = 50;
  auto& b = block.B[0];
  b[BJSNo1I0] = 0; b[BJSNo2I0] = 0; b[BLTI0] = 0;
  b[BUS0] = 50; b[BLS0] = 70; b[BSS0] = 40;
  b[BSUAD0] = 10; b[BSUAM0] = 0; b[BSLAD0] = 10; b[BSLAM0] = 0;
  b[BGUI0] = 1; b[BUEIT10] = 1; b[BUEIT20] = 1; b[BASI0] = 0; b[BABI0] = 0;
  b[BCTRLD0] = 20; b[BSTRD0] = 15; b[BBLD0] = 10; b[BSRL0] = 50;
  return block;
}

// Girder calculation settings ("[BerryJointLimit]" .. "[LastMinimum]").
inline constexpr CCalcMethodGirderBlock kGirderCalcMethod = {6000, 2000, 100, 0, 0, 0};

// General settings: one size range for every diameter with grade position 2 (SD345, 1003),
// all lap joints.
inline CMethodGeneralBlock General() {
  CMethodGeneralBlock g{};
  g[kMethodGeneralGradeIndex0] = 2;
  g[kMethodGeneralGradeIndex0 + 1] = -1;
  g[kMethodGeneralGradeIndex0 + 2] = -1;
  g[kMethodGeneralGradeIndex0 + 3] = -1;
  return g;
}


// The floors 1F..5F and RF, 4,000 mm apart, and the grid lines X1.. at the given distances from
// the line before: what a user enters first in a new project.
inline void WriteFloorsAndGrid(const std::string& project, std::initializer_list<int> gridLengths) {
  CFloorTable floors;
  floors.Reset(kMaxFloors);
  const char* names[6] = {"1F", "2F", "3F", "4F", "5F", "RF"};
  for (int i = 0; i < 6; ++i) {
    floors.FloorName[i] = names[i];
    floors.FloorLevel[i] = 4000 * i;
    floors.ConcreteIndex[i] = 1;
  }
  InFolder<CCtrlDBFloorInfo>(project).SaveFloors(&floors, 6);

  CSpanTable spans;
  spans.Clear();
  int line = 0;
  for (int length : gridLengths) {
    spans.Span[1][line] = {"X" + std::to_string(line + 1), length};
    ++line;
  }
  InFolder<CCtrlDBSpanInfo>(project).SaveSpans(&spans);
}

// The settings of a plain project: the girder method of the engine tests, every diameter of
// SD345, hooks 8 / 6 / 4 d (10 / 8 / 6 d from D19), laps 40 d, stock lengths up to 6,500 mm
// (8,500 mm from D19 on) for SD345, and the default extra-thickness rules. The grid lines X1..
// lie at the given distances from the line before (X1..X4 unless asked for more).
inline void WriteSettings(const std::string& project,
                          std::initializer_list<int> gridLengths = {0, 6000, 7000, 6000}) {
  WriteFloorsAndGrid(project, gridLengths);

  InFolder<CCtrlDBMethodGeneral>(project).SaveSettings(General());

  {
    InFolder<CCtrlDBMethodAll> rs(project);
    CRecordsetOpen<CCtrlDBMethodAll> open(rs);
    rs.AddNew();
    rs.m_Values.fill(0);
    rs.m_Values[kMethodAllUpper270] = 1;
    for (int c = 0; c < 4; ++c) rs.m_Values[kMethodAllS100 + c] = 40;
    const int hooks[6] = {8, 6, 4, 10, 8, 6};
    for (int i = 0; i < 6; ++i) rs.m_Values[kMethodAllRem1600 + i] = hooks[i];
    rs.Update();
  }
  {
    CGirderMethodBlock block = GirderMethod();
    InFolder<CCtrlDBGirderMethod> rs(project);
    CRecordsetOpen<CCtrlDBGirderMethod> open(rs);
    rs.AddNew();
    rs.Exchange(block, false, 0);
    rs.Update();
  }
  {
    InFolder<CCtrlDBCalcMethodGirder> rs(project);
    CRecordsetOpen<CCtrlDBCalcMethodGirder> open(rs);
    rs.AddNew();
    rs.m_Values = kGirderCalcMethod;
    rs.Update();
  }
  {
    InFolder<CCtrlDBUsingStock> rs(project);
    CRecordsetOpen<CCtrlDBUsingStock> open(rs);
    for (int s = 0; s < 12; ++s) {
      const int d[12] = {10, 13, 16, 19, 22, 25, 29, 32, 35, 38, 41, 51};
      for (int length = 3500; length <= 12000; length += 500) {
        rs.AddNew();
        rs.m_MatrialCode = 1003;
        rs.m_SizeCode = 1000 + s;
        rs.m_Length = length;
        rs.m_Flag = length <= 6500 || (d[s] > 18 && length <= 8500) ? 1 : 0;
        rs.Update();
      }
    }
  }
  {
    InFolder<CCtrlDBMethodGirderAdd> rs(project);
    CRecordsetOpen<CCtrlDBMethodGirderAdd> open(rs);
    for (int n = 0; n < kGirderAddRuleCount; ++n) {
      rs.AddNew();
      rs.m_PartIdx = n;
      rs.m_PosIdx = n % 3;
      rs.m_Rule = CGirderAddRule{2, 16, 0, 350, 2, 3, 0, 2, 0, 0, 0, 300, 10, 300, 2, 10, 1000, 0, 0};
      rs.Update();
    }
  }
}

// A girder section for every floor (G1, girder) or for floor 2 only (G2, foundation girder).
// The bottom bars take `bottomSize` when it is given, else `size`; the two end parts are
// `endDepth` deep when it is given (a haunched girder), else `depth`.
inline void WriteSection(const std::string& project, int rcdNo, const std::string& mark,
                         int floor, int kind, int width, int depth, int top, int bottom,
                         int size, int bottomSize = 0, int endDepth = 0) {
  CPartGirderRecord r;
  CCtrlDBPartGirder::InitRecord(&r);
  r.RcdNo = rcdNo;
  r.Mark = mark;
  r.Floor = floor;
  r.Type = kind;
  r.STPTypeListIndex = 0;
  for (int p = 0; p < 3; ++p) {
    r.SizeX[p] = width;
    r.SizeY[p] = p != 1 && endDepth > 0 ? endDepth : depth;
    r.MainSizeUL[0][p] = size;
    r.MainSizeDL[0][p] = bottomSize > 0 ? bottomSize : size;
    r.MainPieceU[p][0] = top;
    r.MainPieceD[p][0] = bottom;
    r.STPSize[p] = 10;
    r.STPPitch[p] = 200;
    r.BerrySize[p] = 10;
    r.BerryPiece[p] = 2;
  }
  r.BerryFSize[0] = 10;
  r.BerryFPitch[0] = 1000;
  InFolder<CCtrlDBPartGirder> rs(project);
  CRecordsetOpen<CCtrlDBPartGirder> open(rs);
  rs.AddNew();
  rs.SetRecord(r);
  rs.Update();
}

// A run over the grid lines X1.. with 600 mm columns at every end; span i takes lengths[i].
inline CGirderRegistration MakeRegistration(int n, const std::string& group, int floor,
                                            int multiple, int partIndex,
                                            std::initializer_list<const char*> marks,
                                            std::initializer_list<int> spanLengths = {6000, 7000,
                                                                                      6000}) {
  CGirderRegistration run;
  ClearGirderRegistration(run);
  run.Head.RcdNo = n;
  run.Head.GroupInfo = group;
  run.Head.Floor = floor;
  run.Head.Multiple = multiple;
  run.Head.PartIndex = partIndex;
  run.Head.Continuous = static_cast<int>(marks.size());
  run.Head.StdMark = *marks.begin();
  const std::vector<int> lengths(spanLengths);
  int i = 0;
  for (const char* mark : marks) {
    run.Spans[i].GirderMark = mark;
    run.Spans[i].SpanLength = i < static_cast<int>(lengths.size()) ? lengths[i] : 6000;
    run.Spans[i].GposL = 200;
    ++i;
  }
  for (int c = 0; c <= i; ++c) {
    run.ColumnEnds[c].SpanName = "X" + std::to_string(c + 1);
    run.ColumnEnds[c].ChainMark = "C1";
    run.ColumnEnds[c].ChainSize = 600;
    run.ColumnEnds[c].CposL = 300;
    run.ColumnEnds[c].CposR = 300;
  }
  return run;
}

// Stretches `run` to `spans` spans copied from its first, its column ends copied from the first
// over the grid lines X1..; span i takes lengths[i % size].
inline void RepeatFirstSpan(CGirderRegistration& run, int spans, const std::vector<int>& lengths) {
  run.Head.Continuous = spans;
  for (int i = 0; i <= spans; ++i) {
    run.ColumnEnds[static_cast<size_t>(i)] = run.ColumnEnds[0];
    run.ColumnEnds[static_cast<size_t>(i)].SpanName = "X" + std::to_string(i + 1);
    if (i == spans) break;
    run.Spans[static_cast<size_t>(i)] = run.Spans[0];
    run.Spans[static_cast<size_t>(i)].SpanLength = lengths[static_cast<size_t>(i) % lengths.size()];
  }
}

// The project of the batch tests: run 1 one span of G1 on floor 2 (multiple 2); run 2 two
// spans G1 and G2 on floor 2 as "桁梁" with extra thickness on top of its first span; run 3 a
// span whose section does not exist; run 4 a head without spans.
inline void WriteGirderProject(const std::string& project) {
  WriteSettings(project);
  WriteSection(project, 1, "G1", -1, 2, 400, 700, 4, 4, 25);
  WriteSection(project, 2, "G2", 2, 0, 500, 900, 3, 5, 22);

  SaveGirderRun(project, MakeRegistration(1, "R1", 2, 2, 2, {"G1"}));
  CGirderRegistration two = MakeRegistration(2, "R2", 2, 1, 5, {"G1", "G2"});
  two.Spans[0].Addition[0].Status[0] = 1;
  two.Spans[0].Addition[0].Wide[0] = 300;
  two.Spans[0].Addition[0].Level[0] = 100;
  SaveGirderRun(project, two);
  SaveGirderRun(project, MakeRegistration(3, "R3", 2, 1, 2, {"G9"}));
  CGirderRegistration empty = MakeRegistration(4, "R4", 3, 1, 3, {"G1"});
  empty.Head.Continuous = 0;
  SaveGirderRun(project, empty);
}

// The drawing project: the plain project's settings over the grid lines X1..X6, with pressure
// welds for the main bars of girders from D22 on ("[JointStatus]", "[JointSize]" 22,
// "[m_JointPart03]") and an anchorage of 35 d ("[EstL200]"). Section G5 (girder, every floor)
// has 4-D25 top bars, which are welded, and 4-D19 bottom bars, which are lapped; run 5 is five
// spans of G5 on floor 2 ("3F") from X1 to X6; column run 1 rises three floors from floor 1.
inline constexpr std::int32_t kDrawingGirderRun = 5;
inline constexpr std::int32_t kDrawingColumnRun = 1;

inline CSingleChainRecord DrawingColumnRun() {
  CSingleChainRecord run;
  run.RcdNo = kDrawingColumnRun;
  run.GroupInfo = "X1-Y1";
  run.Floor = 1;
  run.StdMark = "C1";
  run.Continuous = 3;
  run.Multiple = 1;
  for (int i = 0; i < 3; ++i) {
    run.Chains[i].ChainMark = "C1";
    run.Chains[i].ChainHeight = 4000;
  }
  for (int i = 0; i < 4; ++i) {
    run.Girders[i].GirderMark = "G5";
    run.Girders[i].GirderHeight = 700;
  }
  return run;
}

inline void WriteDrawingProject(const std::string& project) {
  WriteSettings(project, {0, 6000, 7000, 6000, 5000, 6500});
  CMethodGeneralBlock general = General();
  general[1] = 1;       // "[JointStatus]"
  general[2] = 22;      // "[JointSize]"
  general[15 + 3] = 1;  // "[m_JointPart03]": girder main bars
  InFolder<CCtrlDBMethodGeneral>(project).SaveSettings(general);
  {
    InFolder<CCtrlDBMethodAll> rs(project);
    CRecordsetOpen<CCtrlDBMethodAll> open(rs);
    rs.Edit();
    rs.m_Values[5] = 35;  // "[EstL200]"
    rs.Update();
  }
  WriteSection(project, 1, "G5", -1, 2, 400, 700, 4, 4, 25, 19);
  SaveGirderRun(project, MakeRegistration(kDrawingGirderRun, "R5", 2, 1, 2,
                                          {"G5", "G5", "G5", "G5", "G5"},
                                          {6000, 7000, 6000, 5000, 6500}));
  CSingleChainRecord column = DrawingColumnRun();
  SaveSingleChain(project, kDrawingColumnRun, &column);
}

// Girder run 1 of the drawing project, kept apart so that the project's other tests see only
// run 5: one span of G5 (6,000 mm) on floor 2 between X1 and X2.
inline constexpr std::int32_t kDrawingOneSpanRun = 1;
inline void WriteDrawingOneSpanRun(const std::string& project) {
  SaveGirderRun(project, MakeRegistration(kDrawingOneSpanRun, "R1", 2, 1, 2, {"G5"}, {6000}));
}

// A section of every floor `width` x `depth` with layers of `counts` bars of D`size` at top
// and bottom (of D`bottomSize` at the bottom where it is given) and `webCount` web bars of
// D`webSize`, haunched to `endDepth` at its ends where it is given.
inline void WriteLayeredSection(const std::string& project, int rcdNo, const std::string& mark,
                                int width, int depth, const std::vector<int>& counts, int size,
                                int webSize, int webCount, int bottomSize = 0,
                                int endDepth = 0) {
  CPartGirderRecord section;
  CCtrlDBPartGirder::InitRecord(&section);
  section.RcdNo = rcdNo;
  section.Mark = mark;
  section.Floor = -1;
  section.Type = 2;
  for (int p = 0; p < 3; ++p) {
    section.SizeX[p] = width;
    section.SizeY[p] = p != 1 && endDepth > 0 ? endDepth : depth;
    for (std::size_t layer = 0; layer < counts.size(); ++layer) {
      section.MainSizeUL[layer][p] = size;
      section.MainSizeDL[layer][p] = bottomSize > 0 ? bottomSize : size;
      section.MainPieceU[p][layer] = counts[layer];
      section.MainPieceD[p][layer] = counts[layer];
    }
    section.STPSize[p] = 10;
    section.STPPitch[p] = 200;
    section.BerrySize[p] = webSize;
    section.BerryPiece[p] = webCount;
  }
  section.BerryFSize[0] = 10;
  section.BerryFPitch[0] = 1000;
  InFolder<CCtrlDBPartGirder> rs(project);
  CRecordsetOpen<CCtrlDBPartGirder> open(rs);
  rs.AddNew();
  rs.SetRecord(section);
  rs.Update();
}

// A project as ProjectPicker makes it (a copy of the program folder's template, its default
// settings: main bars pressure-welded from D19, anchorage 35 d), with floors, grid lines X1..X5
// 15 m apart and a stock table that holds only the lengths up to `longest`, for the drawing
// program to start on and read that stock at its start. Girder run kStockedGirderRun is four
// 15 m spans of 400 x 700 with two layers of 4-D25 at top and bottom and 2-D10 web bars over
// 600 mm columns, as the girder program's windows write it (each column end split 300 / 300
// about its axis, the girder 200 / 200). Every open connection is let go first: the project's
// file is replaced.
inline constexpr std::int32_t kStockedGirderRun = 90;
inline void WriteStockedProject(const std::string& programFolder, const std::string& project,
                                int longest) {
  CDbConnection::ReleaseAll();
  const std::string file = project + "/" + kProjectDbFile;
  std::filesystem::copy_file(programFolder + "/MDB/QVCONST.MDB", file,
                             std::filesystem::copy_options::overwrite_existing);
  WriteFloorsAndGrid(project, {0, 15000, 15000, 15000, 15000});
  CDbConnection::Get(file)->Exec("DELETE FROM [StockList] WHERE [Length] > ?",
                                 {std::int64_t{longest}});
  WriteLayeredSection(project, kStockedGirderRun, "G1", 400, 700, {4, 4}, 25, 10, 2);
  CGirderRegistration run = MakeRegistration(kStockedGirderRun, "R90", 2, 1, 2, {"G1"});
  RepeatFirstSpan(run, 4, {15000});
  for (int s = 0; s < 4; ++s) run.Spans[static_cast<std::size_t>(s)].GposR = 200;
  SaveGirderRun(project, run);
}

}  // namespace girdertest
