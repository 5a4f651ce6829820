// The rules of the column program's extension settings: inputs in force, values a choice clears,
// and the batch's number range.
#include <gtest/gtest.h>

#include "members/column/columnextrules.h"

TEST(ColumnExtRules, InputsInForceFollowTheChoices) {
  CColumnExtSettings s;
  EXPECT_EQ(ColumnExtStates(s), (CColumnExtStates{false, false, false, false}));
  s.Scope = 3;
  s.JointMethod = 1;
  s.Classify = 1;
  s.ScrewBars = 1;
  EXPECT_EQ(ColumnExtStates(s), (CColumnExtStates{true, true, true, true}));
}

TEST(ColumnExtRules, AChoiceClearsOnlyItsOwnGroup) {
  CColumnExtSettings s;
  s.StartNumber = 4;
  s.EndNumber = 9;
  s.ClassifyPart = 2;
  s.ClassifyFrom = 1;
  s.ClassifyTo = 5;
  s.ScrewBarsFromSize = 25;
  s.JointLowerLimit = 700;
  CColumnExtSettings joint = s;
  ClearColumnExtOutOfForce(joint, EColumnExtChoice::Joint);
  EXPECT_EQ(joint, s);  // the lower limit keeps its value

  CColumnExtSettings scope = s;
  ClearColumnExtOutOfForce(scope, EColumnExtChoice::Scope);
  EXPECT_EQ(scope.StartNumber, 0);
  EXPECT_EQ(scope.EndNumber, 0);
  EXPECT_EQ(scope.ClassifyPart, 2);
  scope = s;
  scope.Scope = 1;
  ClearColumnExtOutOfForce(scope, EColumnExtChoice::Scope);
  EXPECT_EQ(scope.StartNumber, 4);

  CColumnExtSettings classify = s;
  ClearColumnExtOutOfForce(classify, EColumnExtChoice::Classify);
  EXPECT_EQ(classify.ClassifyPart, -1);
  EXPECT_EQ(classify.ClassifyFrom, 0);
  EXPECT_EQ(classify.ClassifyTo, 0);

  CColumnExtSettings screw = s;
  ClearColumnExtOutOfForce(screw, EColumnExtChoice::Screw);
  EXPECT_EQ(screw.ScrewBarsFromSize, 0);
}

TEST(ColumnExtRules, BatchRangeNeedsBothNumbers) {
  struct Case {
    int start, end, number;
    bool chosen;
  } cases[] = {
      {0, 0, 5, true},  {0, 3, 5, true},   // a start of 0 turns the range off, end or not
      {2, 0, 5, true},  {2, 3, 2, true},   {2, 3, 3, true},
      {2, 3, 1, false}, {2, 3, 4, false},  {5, 2, 3, false},  // start above end: no number
  };
  for (const Case& c : cases) {
    CColumnExtSettings s;
    s.StartNumber = c.start;
    s.EndNumber = c.end;
    EXPECT_EQ(ColumnBatchChooses(s, c.number), c.chosen) << c.start << ".." << c.end << " "
                                                         << c.number;
  }
}

TEST(ColumnExtRules, ClassifiedMemberKind) {
  CMasterStore masters;
  masters.m_nPartCount = 2;
  masters.m_Parts[0] = {1004, "柱"};
  masters.m_Parts[1] = {1003, "基礎柱"};
  CColumnExtSettings s;
  s.Classify = 1;
  s.ClassifyPart = 1;
  // A range of 0..0 with the classification on changes nothing from registration 1 up.
  for (int n : {1, 2, 50}) EXPECT_EQ(ColumnPartCode(s, masters, n), 1004) << n;
  s.ClassifyFrom = 2;
  s.ClassifyTo = 3;
  EXPECT_EQ(ColumnPartCode(s, masters, 1), 1004);
  EXPECT_EQ(ColumnPartCode(s, masters, 2), 1003);
  EXPECT_EQ(ColumnPartCode(s, masters, 3), 1003);
  s.ClassifyPart = 2;  // not a loaded kind
  EXPECT_EQ(ColumnPartCode(s, masters, 2), 1004);
  s.ClassifyPart = 1;
  s.Classify = 0;
  EXPECT_EQ(ColumnPartCode(s, masters, 2), 1004);
}
