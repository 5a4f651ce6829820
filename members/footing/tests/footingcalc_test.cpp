// The footing calculation over a project: the section found by mark and floor (bound, exact in
// letter case), the strip footing's rectangle, the member kind of the extension settings, and a
// database error that fails the footing instead of ending the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "members/common/testing/memberapptest.h"
#include "members/footing/footingapp.h"
#include "members/footing/footingcalc.h"

namespace {
using namespace membertest;

// A 2400 x 1200 section with D13 base bars at 200 along side a.
CPartBaseRecord Section(const std::string& mark, int floor, int d = 13) {
  CPartBaseRecord s;
  s.Mark = mark;
  s.FloorIndex = floor;
  s.TypeIndex = 1;
  s.Size[0] = 2400, s.Size[1] = 1200;
  s.Height = 500;
  // The corners come from the sizes through `BuildFootingOutline` and are copied into the record,
  // so the section holds matching sizes and corners. A test that changes `Size` afterwards, as the
  // strip test does, leaves the old corners in place.
  CFootingOutline o;
  BuildFootingOutline(1, s.Size, &o);
  o.ToRecord(&s);
  CPartBaseDetailEntry& e = s.Details[0][0];
  e.Used = 1, e.Size0 = d, e.Pitch0 = 200;
  return s;
}

// `Length` is not set here; the strip test fills it in itself before each calculation.
CSingleBaseRecord Registration(std::int32_t rcdNo, const std::string& mark, int floor) {
  CSingleBaseRecord r;
  r.RcdNo = rcdNo;
  r.Mark = mark;
  r.Floor = floor;
  r.Multiple = 1;
  return r;
}

// The order is `Save`, `Load`, then `Calculate`: `Load` creates `calc`, which is null before that.
// `calc` is declared after `app`, so it is destroyed first, while the object it was built from
// still exists.
class FootingCalcTest : public CMemberAppTest {
 protected:
  void Save(int n, CPartBaseRecord s) { ASSERT_TRUE(SavePartBase(fx.ProjectFolder(), n, &s)); }
  void Load() {
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.LoadMastersAndSettings();
    calc = std::make_unique<CFootingCalc>(app, app.m_BaseMethod, app.m_CalcTarget,
                                          fx.ProjectFolder());
  }
  // Clearing first means that an empty `lines` after the call speaks for this call alone and not
  // for an earlier one.
  EFootingCalc Calculate(const CSingleBaseRecord& reg) {
    lines.clear();
    return calc->CalculateFooting(reg, lines);
  }

  CFootingApp app;
  std::unique_ptr<CFootingCalc> calc;
  CProcDataArray lines;
};

TEST_F(FootingCalcTest, FloorSectionBeforeCommonOneAndMarksExactInCase) {
  // The record number tells which section was taken, and the differing diameters confirm it. Floor
  // -1 marks the section common to the floors.
  Save(1, Section("F1", -1, 13));
  Save(2, Section("F1", 3, 16));
  Save(3, Section("f2", -1));
  Save(4, Section("F'1", 2, 19));
  Load();

  ASSERT_EQ(Calculate(Registration(1, "F1", 3)), EFootingCalc::Calculated);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(calc->m_Section.RcdNo, 2);
  EXPECT_EQ(lines[0].SizeCode, app.GetSizeCode(16));

  // Floor 5 has no F1 of its own, so the search falls back to record 1 on floor -1.
  ASSERT_EQ(Calculate(Registration(1, "F1", 5)), EFootingCalc::Calculated);
  EXPECT_EQ(calc->m_Section.RcdNo, 1);
  EXPECT_EQ(calc->m_Section.Details[0][0].Size0, 13);  // the bar rows come with the section
  EXPECT_FALSE(calc->m_bCaseDifferentPassed);

  // Only "f2" is stored. A mark that differs in case alone is not accepted, but
  // `m_bCaseDifferentPassed` records that one was passed over.
  EXPECT_EQ(Calculate(Registration(1, "F2", 0)), EFootingCalc::NoSection);
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(calc->m_bCaseDifferentPassed);
  EXPECT_EQ(calc->m_Section.RcdNo, 0);  // the reset record

  // The apostrophe belongs to the mark. It must neither end a string in the query nor stop the
  // section from being found, and the longer text below is likewise compared as one plain mark.
  ASSERT_EQ(Calculate(Registration(1, "F'1", 2)), EFootingCalc::Calculated);
  EXPECT_EQ(calc->m_Section.RcdNo, 4);
  EXPECT_EQ(Calculate(Registration(1, "F1' OR 1=1 --", 2)), EFootingCalc::NoSection);
}

TEST_F(FootingCalcTest, StripFootingLaysOutItsOwnRectangle) {
  CPartBaseRecord strip = Section("S1", -1);
  strip.TypeIndex = 8;
  strip.Size[0] = 600;
  strip.Size[1] = 0;
  for (int k = 0; k < 16; ++k) strip.Points[k] = 77 * k;  // stored corners of no use
  strip.Details[1][0] = strip.Details[0][0];
  Save(1, strip);
  Load();

  // Without a length the strip still counts as `Calculated`, though it yields no lines.
  CSingleBaseRecord reg = Registration(1, "S1", 0);
  reg.Length = 0;
  EXPECT_EQ(Calculate(reg), EFootingCalc::Calculated);
  EXPECT_TRUE(lines.empty());
  // A fresh calculation object holds no strip length: the section's corners are cleared.
  EXPECT_EQ(calc->m_Section.PointFlags[0], 0);

  reg.Length = 5000;
  calc->m_StripLength = 5000;
  ASSERT_EQ(Calculate(reg), EFootingCalc::Calculated);
  ASSERT_FALSE(lines.empty());
  // The corners run from the origin: 600 across from `Size[0]` and 5000 along from the strip
  // length. The stored multiples of 77 could not give this rectangle, so a match shows that the
  // corners were laid out anew.
  const std::int32_t corners[8] = {0, 0, 600, 0, 600, 5000, 0, 5000};
  EXPECT_TRUE(std::equal(corners, corners + 8, calc->m_Section.Points));
  // The longest bar must exceed the 600 width, so at least one bar runs along the strip, and it
  // may not be longer than the strip itself.
  int longest = 0;
  for (const auto& l : lines) {
    EXPECT_EQ(l.TypeCode, 1001);
    longest = std::max(longest, l.PartLength[0]);
  }
  EXPECT_LE(longest, 5000);
  EXPECT_GT(longest, 600);
}

TEST_F(FootingCalcTest, MemberKindOfTheClassificationRange) {
  Save(1, Section("F1", -1));
  Load();
  // `PartSelection` is used as an index into `m_Parts`, so index 2 needs at least three entries.
  ASSERT_GT(app.m_nPartCount, 2);
  app.m_CalcTarget.PartChoice = 1;
  app.m_CalcTarget.PartFrom = 10;
  app.m_CalcTarget.PartTo = 20;
  app.m_CalcTarget.PartSelection = 2;

  ASSERT_EQ(Calculate(Registration(20, "F1", 0)), EFootingCalc::Calculated);
  ASSERT_FALSE(lines.empty());
  for (const auto& l : lines) EXPECT_EQ(l.PartCode, app.m_Parts[2].Code);

  // The range includes its upper end: registration 20 was booked under the chosen kind, while 21
  // falls back to `kFootingPartCode`.
  ASSERT_EQ(Calculate(Registration(21, "F1", 0)), EFootingCalc::Calculated);
  for (const auto& l : lines) EXPECT_EQ(l.PartCode, kFootingPartCode);

  // An index equal to the count is one past the last part, so even a number within the range keeps
  // the footing's own kind.
  app.m_CalcTarget.PartSelection = app.m_nPartCount;
  ASSERT_EQ(Calculate(Registration(20, "F1", 0)), EFootingCalc::Calculated);
  for (const auto& l : lines) EXPECT_EQ(l.PartCode, kFootingPartCode);
}

TEST_F(FootingCalcTest, DatabaseErrorFailsTheFootingOnly) {
  Save(1, Section("F1", -1));
  Load();
  // The table goes after `Load`, so the failure arises within the calculation, where the section's
  // bar rows are read.
  Project()->Exec("DROP TABLE [PartBaseDetail]");
  EXPECT_EQ(Calculate(Registration(1, "F1", 0)), EFootingCalc::DatabaseError);
  EXPECT_TRUE(lines.empty());
}

}  // namespace
