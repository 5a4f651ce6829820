// The calculation of one slab: the section found by mark and floor text, the missing section
// reported once per mark with the mark kept, and 計算 refusing a slab whose bars cannot be split
// or whose settings are missing.
#include <gtest/gtest.h>

#include <vector>

#include "members/common/testing/memberapptest.h"
#include "members/slab/slabcalc.h"
#include "members/slab/tests/slabproject.h"

namespace {

using namespace membertest;
using namespace slabtest;

class SlabCalcTest : public CMemberAppTest {
 protected:
  void SetUp() override {
    WriteSlabProject(fx.ProjectFolder(), fx.ProgramFolder());
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.LoadMastersAndSettings();
  }
  // Sections of one mark with the given floor texts, numbered from 10 in order, each with its
  // number as its thickness.
  void Sections(const std::string& mark, const std::vector<std::string>& floors) {
    int n = 10;
    for (const std::string& f : floors) {
      CPartSlabRecord s = BarSection(mark, f, n);
      WriteSlabSection(fx.ProjectFolder(), n++, s);
    }
  }
  CSlabApp app;
};

TEST_F(SlabCalcTest, TheSectionOfTheFloorBeatsTheOneOfEveryFloor) {
  const struct {
    std::vector<std::string> floors;  // of mark "M", sections 10, 11, ...
    int floor;
    ESlabSectionRule rule;
    int thickness;  // of the section found; 0: none
  } cases[] = {
      {{"3", "*"}, 3, ESlabSectionRule::Batch, 10},
      {{"*", "3"}, 3, ESlabSectionRule::Batch, 11},
      {{"3", "3F"}, 3, ESlabSectionRule::Batch, 11},
      {{"3F", "3"}, 3, ESlabSectionRule::Batch, 10},
      {{"*"}, 7, ESlabSectionRule::Batch, 10},
      {{"4", "13", "3FF"}, 3, ESlabSectionRule::Batch, 0},
      {{"*", "3"}, 3, ESlabSectionRule::Dialog, 11},
      {{"*"}, 3, ESlabSectionRule::Dialog, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.floors) + " floor " + std::to_string(c.floor));
    Project()->Exec("DELETE FROM [PartSlab] WHERE [Mark] = 'M'");
    Sections("M", c.floors);
    CPartSlabRecord found;
    const bool ok = FindSlabSection(fx.ProjectFolder(), nullptr, "M", c.floor, &found, c.rule);
    EXPECT_EQ(ok, c.thickness != 0);
    if (ok) {
      EXPECT_EQ(found.Thickness, c.thickness);
    }
  }
}

TEST_F(SlabCalcTest, TheLookupBindsMarkAndFloorAndReadsTheAdditionalBars) {
  Sections("S'9", {"2"});
  CPartSlabRecord found;
  ASSERT_TRUE(FindSlabSection(fx.ProjectFolder(), nullptr, "S'9", 2, &found));
  EXPECT_EQ(found.Mark, "S'9");
  EXPECT_EQ(found.Size0, 13);
  EXPECT_EQ(found.Pitch00, 1200);
  EXPECT_FALSE(FindSlabSection(fx.ProjectFolder(), nullptr, "' OR 1=1 --", 2, &found));
  // A section without additional bars has none, whatever the record held before.
  Project()->Exec("DELETE FROM [PartSlabSub] WHERE [RcdNo] = 10");
  ASSERT_TRUE(FindSlabSection(fx.ProjectFolder(), nullptr, "S'9", 2, &found));
  EXPECT_EQ(found.Size0, 0);
  EXPECT_EQ(found.Pitch00, 0);
}

TEST_F(SlabCalcTest, AMissingSectionIsReportedOncePerMark) {
  CSlabCalc calc(app);
  const CStructSlabRecord missing = SlabRegistration(2, "S'9", 2);
  const CStructSlabRecord other = SlabRegistration(5, "S8", 2);
  const CStructSlabRecord good = SlabRegistration(1, "S1", 2);
  auto reports = [&] {
    int n = 0;
    for (const auto& m : ui.messages) n += m.text == kMsgSlabNoSection;
    return n;
  };
  EXPECT_EQ(calc.ComputeLayout(missing, nullptr), ESlabCalc::NoSection);
  EXPECT_EQ(calc.ComputeLayout(missing, nullptr), ESlabCalc::NoSection);
  EXPECT_EQ(reports(), 1);
  EXPECT_EQ(ui.messages.back().caption, kSlabErrorCaption);
  EXPECT_EQ(app.m_SectionError.Mark, "S'9");  // the mark stays the registration's
  EXPECT_EQ(calc.ComputeLayout(other, nullptr), ESlabCalc::NoSection);
  EXPECT_EQ(reports(), 2);
  EXPECT_EQ(calc.ComputeLayout(missing, nullptr), ESlabCalc::NoSection);
  EXPECT_EQ(reports(), 3);
  // A slab that is laid out clears the memory: the same mark is reported again afterwards.
  EXPECT_EQ(calc.ComputeLayout(good, nullptr), ESlabCalc::Calculated);
  EXPECT_GT(calc.m_Table->Counts[0], 0);
  EXPECT_EQ(calc.ComputeLayout(missing, nullptr), ESlabCalc::NoSection);
  EXPECT_EQ(reports(), 4);
  EXPECT_GT(calc.m_Table->Counts[0], 0);  // the last layout stays for the picture
}

TEST_F(SlabCalcTest, CalculationGivesLinesOrSaysWhyNot) {
  CSlabCalc calc(app);
  CProcDataArray lines(3);
  EXPECT_EQ(calc.Calculate(SlabRegistration(1, "S1", 2), nullptr, lines), ESlabCalc::Calculated);
  ASSERT_FALSE(lines.empty());
  for (const auto& l : lines) {
    EXPECT_EQ(l.Mark, "S1");
    EXPECT_EQ(l.FloorIndex, 2);
  }
  EXPECT_TRUE(ui.messages.empty());

  // Bars that cannot be split: no line, and the user is told.
  EXPECT_EQ(calc.Calculate(SlabRegistration(4, "SL", 2, 9000, 3000), nullptr, lines),
            ESlabCalc::NoLines);
  EXPECT_TRUE(lines.empty());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages.back().text, kMsgSlabNoLines);

  // Settings found without a row at start-up: nothing is calculated from zeros.
  app.m_EmptySettings = {settingstables::kCalcMethodSlab};
  lines.resize(2);
  EXPECT_EQ(calc.Calculate(SlabRegistration(1, "S1", 2), nullptr, lines), ESlabCalc::NoSettings);
  EXPECT_TRUE(lines.empty());
  EXPECT_NE(ui.messages.back().text.find("[CalcMethodSlab]"), std::string::npos);
}

}  // namespace
