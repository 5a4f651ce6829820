// The row texts of the floor and span lists and the clearing of a size range's grade.
#include <gtest/gtest.h>

#include "launcher/projectsettings.h"

namespace rblaunch {
namespace {

TEST(FloorTextsTest, RowsShowLabelNameLevelAndConcreteClass) {
  CFloorTable table;
  table.Reset(kMaxFloors);
  table.FloorName[7] = "7F";
  table.FloorLevel[7] = -3500;
  table.ConcreteIndex[7] = 2;
  table.ConcreteIndex[8] = 5;
  struct Case {
    int slot;
    std::vector<std::string> texts;
  } cases[] = {
      {0, {" GL ±", "", "     0 mm", "普通210未満"}},
      {7, {"    7", "7F", " -3500 mm", "普通270以上"}},
      {8, {"    8", "", "     0 mm", ""}},  // a class outside 0..2 shows an empty cell
      {50, {"   50", "", "     0 mm", "普通210未満"}},
  };
  for (const Case& c : cases) EXPECT_EQ(FloorRowTexts(table, c.slot), c.texts) << c.slot;

  // Clearing a floor leaves class 1 (普通270未満), not the class 0 that Reset gives an untouched slot
  // such as 0 or 50, so a cleared row and a fresh row differ in their last cell.
  ClearFloor(table, 7);
  EXPECT_EQ(FloorRowTexts(table, 7),
            (std::vector<std::string>{"    7", "", "     0 mm", "普通270未満"}));
}

TEST(SpanTextsTest, LabelsAndTheStartPosition) {
  CSpanTable table;
  table.Span[kDirectionX][3] = {"X4", 6000};
  table.Span[kDirectionY][0] = {"Y1", 99};
  EXPECT_EQ(SpanRowTexts(table, kDirectionX, 3),
            (std::vector<std::string>{"X04", "X4", "  6000 mm"}));
  // Slot 0 shows the start text in place of its length: the 99 stored above does not appear.
  EXPECT_EQ(SpanRowTexts(table, kDirectionY, 0),
            (std::vector<std::string>{"Y01", "Y1", "開始位置"}));
  // Labels count from 1 while slots count from 0, so slot 50 becomes X51.
  EXPECT_EQ(SpanLabel(kDirectionX, 50), "X51");
  // Leading blanks are skipped, a sign is taken and the parse stops at the first character that is
  // no digit; a text that begins with no number gives 0.
  for (auto [text, value] : {std::pair{"  6000 mm", 6000}, {"-12 mm", -12}, {"開始位置", 0},
                             {"", 0}})
    EXPECT_EQ(LeadingInt(text), value) << text;
}

TEST(GeneralSpecRangeTest, OnlyARangeWithBothDiametersZeroLosesItsGrade) {
  CMethodGeneralBlock block = DefaultMethodGeneral();
  block[kMethodGeneralGradeIndex0 + 0] = 1;
  block[kMethodGeneralGradeIndex0 + 1] = 2;
  // Each range takes two entries, so range r begins at offset 2 * r; a value at offset 2 gives
  // range 1 one nonzero diameter, which is enough to keep its grade.
  block[kMethodGeneralSizeRange0 + 2] = 13;  // range 1: D13 ~ 0
  block[kMethodGeneralGradeIndex0 + 2] = 3;  // range 2 empty too, but not the one left
  ClearGradeOfEmptyRange(block, 0);
  ClearGradeOfEmptyRange(block, 1);
  EXPECT_EQ(block[kMethodGeneralGradeIndex0 + 0], -1);
  EXPECT_EQ(block[kMethodGeneralGradeIndex0 + 1], 2);
  EXPECT_EQ(block[kMethodGeneralGradeIndex0 + 2], 3);
}

}  // namespace
}  // namespace rblaunch
