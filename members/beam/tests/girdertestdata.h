#pragma once
// Shared test data of the girder engine tests: a girder method, sections, stock tables and runs.
#include <algorithm>
#include <string>

#include "common/db/testing/girderproject.h"
#include "common/platform/testing/expectedfile.h"
#include "members/beam/girdercalcengine.h"

namespace girdertest {

// Compares a result with its reviewed copy in members/beam/tests/expected.
inline void CompareWithExpected(const std::string& name, const std::string& actual) {
  rbtest::CompareWithExpected("members/beam/tests/expected", name, actual);
}

// The engine setup of a plain project: the girder method of GirderMethod() and the girder
// calculation settings 6000 / 2000 / 100.
inline CGirderEngineSetup Setup() {
  const CGirderMethodBlock block = GirderMethod();
  CGirderEngineSetup s;
  std::copy(std::begin(block.B[0]), std::end(block.B[0]), s.FoundationMethod.begin());
  std::copy(std::begin(block.G[0]), std::end(block.G[0]), s.GirderMethod.begin());
  s.CalcMethod = kGirderCalcMethod;
  return s;
}

// The suite's grades, standard lengths 3,500..12,000 and the default availability: up to
// 6,500 mm, and up to 8,500 mm from D19 on.
inline CGirderCalcTables Tables() {
  CGirderCalcTables t;
  t.MaterialCodes = {1001, 1002, 1003, 1004, 1005, 2001, 3001, 1006, 1000};
  for (int len = 3500; len <= 12000; len += 500) t.StockLengths.push_back(len);
  for (int code : t.MaterialCodes) {
    for (int d : {10, 13, 16, 19, 22, 25, 29, 32, 35, 38, 41, 51}) {
      CGirderStockRow row;
      row.MatrialCode = code;
      row.Diameter = d;
      for (int len : t.StockLengths) row.Flags.push_back(len <= 6500 || (d > 18 && len <= 8500) ? 1 : 0);
      t.StockRows.push_back(row);
    }
  }
  return t;
}

// A girder section with the same values at the three positions.
inline CGirderSectionData Section(const std::string& mark, int floor, int width, int depth, int top1, int top2,
                                  int bottom1, int bottom2, int size = 25) {
  CGirderSectionData s;
  s.RcdNo = 1;
  s.Mark = mark;
  s.Floor = floor;
  s.Type = 2;
  for (int p = 0; p < 3; ++p) {
    s.SizeX[p] = width;
    s.SizeY[p] = depth;
    for (int l = 0; l < 3; ++l) {
      s.MainSizeU[l][p] = l == 0 ? size : 0;
      s.MainSizeD[l][p] = l == 0 ? size : 0;
    }
    s.MainPieceU[p][0] = top1;
    s.MainPieceU[p][1] = top2;
    s.MainPieceD[p][0] = bottom1;
    s.MainPieceD[p][1] = bottom2;
    s.BerrySize[p] = 10;
    s.BerryPiece[p] = 2;
    s.STPSize[p] = 10;
    s.STPPitch[p] = 200;
    s.STPSubSize[p] = 10;
    s.STPSubPitch[p] = 400;
    s.STPSubPiece[p] = 1;
  }
  s.BerryFSize[0] = 10;
  s.BerryFPitch[0] = 1000;
  return s;
}

// Sets span i of the input: its length, section mark, level and side offset.
inline void SetSpan(CGirderCalcInput& in, int i, int length, const std::string& mark, int level = 0,
                    int sideOffset = 200) {
  in.ColumnLines[i].SpanLength = length;
  in.Spans[i].GirderMark = mark;
  in.Spans[i].Level = level;
  in.Spans[i].SideOffset = sideOffset;
}

// Sets column end i: a support of the given size centred on the grid line (0 = free end).
inline void SetColumn(CGirderCalcInput& in, int i, int size, int endFlag = 0) {
  in.ColumnEnds[i].Size = in.ColumnEnds[i].Size2 = size;
  in.ColumnEnds[i].LeftPart = size / 2;
  in.ColumnEnds[i].RightPart = size - size / 2;
  in.ColumnEnds[i].EndFlag = in.ColumnEnds[i].EndFlag2 = endFlag;
}

inline CGirderCalcInput MakeRun(int floor = 3) {
  CGirderCalcInput in;
  in.Number = 1;
  in.Floor = static_cast<std::int16_t>(floor);
  in.Multiple = 1;
  in.MemberKind = 2;
  return in;
}

// An engine over the given sections with the plain settings.
struct CEngineFixture {
  CGirderSectionList sections;
  CGirderCalcTables tables = Tables();
  CGirderEngineSetup setup = Setup();
  std::unique_ptr<CGirderCalcEngine> engine;

  CGirderCalcEngine& Make() {
    engine = std::make_unique<CGirderCalcEngine>(setup, &sections, &tables);
    engine->PrepareGeneralSettings(General());
    return *engine;
  }
};

}  // namespace girdertest
