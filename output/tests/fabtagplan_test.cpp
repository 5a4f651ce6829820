// The tag run's sequence: which records give tags, their serial numbers, the second tag of a
// record with two stock lengths, the serial range, and the slots and pages of the three forms.
#include "output/fabtagplan.h"

#include <gtest/gtest.h>

#include <climits>

#include "output/tests/outputfixture.h"

namespace {

using namespace outputtest;


// Gives a record with stock A set; without twoStocks the code of stock B is -1 and the record
// yields a single tag.
CAmountDataRecord PlanRecord(int part, int floor, bool twoStocks = false) {
  CAmountDataRecord r;
  r.PartCode = part;
  r.FloorIndex = floor;
  r.SizeCode = kD13;
  r.StandardLengthCodeA = kStock5500;
  r.StandardLengthCodeB = twoStocks ? kStock12000 : -1;
  return r;
}

class FabTagPlanTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(f.Load(app)); }
  // Selections take the position in the loaded member-kind table, not the code, so the tests
  // convert here. A kind that is not loaded gives -1.
  int PartIndex(int code) const {
    for (size_t i = 0; i < app.Parts.size(); ++i)
      if (app.Parts[i].Code == code) return static_cast<int>(i);
    return -1;
  }
  // `n` column records of floor 1; the listed ones have two stock lengths.
  void Records(int n, std::initializer_list<int> twoStocks = {}) {
    app.AmountRows.clear();
    for (int i = 0; i < n; ++i) app.AmountRows.push_back(PlanRecord(kColumn, 1));
    // The listed numbers count from 0, so {2} marks the record that gets serial 3.
    for (int i : twoStocks) app.AmountRows[static_cast<size_t>(i)].StandardLengthCodeB = kStock12000;
  }
  // Serials in tag order. A record with two tags shows its serial twice, which lets a test see
  // whether both tags were kept or skipped.
  static std::vector<int> Serials(const CTagRunPlan& plan) {
    std::vector<int> s;
    for (const CTagPlace& t : plan.Tags) s.push_back(t.Serial);
    return s;
  }

  COutputFixture f;
  COutputApp app;
};

TEST(FabTagPlan, FormsOfType) {
  // The last digit picks the form: 0 is A, 1 is B, and the other values tried, including 7 and -3,
  // fall to the single sheet. Frames count as printed once the tens or hundreds digit is set, so
  // 11 has them and 1 does not.
  const struct {
    int type;
    ETagForm form;
    int slots;
    bool frames;
  } cases[] = {{0, kTagFormContinuousA, 3, false},    {1, kTagFormContinuousB, 9, false},
               {2, kTagFormSingleSheet, 8, false},    {112, kTagFormSingleSheet, 8, true},
               {110, kTagFormContinuousA, 3, true},   {11, kTagFormContinuousB, 9, true},
               {7, kTagFormSingleSheet, 8, false},    {-3, kTagFormSingleSheet, 8, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(TagFormOfType(c.type), c.form) << c.type;
    EXPECT_EQ(TagSlotsPerPage(TagFormOfType(c.type)), c.slots) << c.type;
    EXPECT_EQ(TagFramesPrinted(c.type), c.frames) << c.type;
  }
}

TEST(FabTagPlan, RangeTexts) {
  // With the range mode off the texts are ignored. Otherwise leading blanks and a sign are
  // accepted, reading stops at the first other character, a text without a number gives 0, and too
  // large a number is held at LONG_MAX. So "  12ab" reads as 12 and "x9" as 0.
  const struct {
    bool mode;
    const char *from, *to;
    CTagRange expected;
  } cases[] = {{false, "3", "5", {0, 0}},      {true, "3", "5", {3, 5}},
               {true, "", "5", {0, 5}},         {true, "3", "", {3, 0}},
               {true, "abc", "x9", {0, 0}},     {true, "  12ab", "+7", {12, 7}},
               {true, "-2", "0", {-2, 0}},      {true, "99999999999999999999999", "", {LONG_MAX, 0}}};
  for (const auto& c : cases)
    EXPECT_EQ(TagRangeOf(c.mode, c.from, c.to), c.expected) << c.from << "~" << c.to;
}

TEST_F(FabTagPlanTest, TwoStockRecordGivesTwoTagsWithOneSerial) {
  // Record 3 (serial 3) has two stock lengths; on form A its second tag opens page 2.
  Records(5, {2});
  const CTagRunPlan plan = PlanTagRun(app, true, {}, {}, kTagFormContinuousA);
  // The fields are row from 0, serial from 1, whether it is the record's first tag, page from 1
  // and slot from 0. Form A has three slots, so the first tag of record 2 fills slot 2 and its
  // second tag goes to page 2 slot 0 with the same serial 3.
  const std::vector<CTagPlace> expected = {
      {0, 1, true, 1, 0},  {1, 2, true, 1, 1}, {2, 3, true, 1, 2},
      {2, 3, false, 2, 0}, {3, 4, true, 2, 1}, {4, 5, true, 2, 2}};
  EXPECT_EQ(plan.Tags, expected);
  EXPECT_EQ(plan.Pages, 2);
  EXPECT_EQ(plan.FirstSerialOfPage(1), 1);
  EXPECT_EQ(plan.FirstSerialOfPage(2), 3);
  // The plan holds six tags, but this counts records.
  EXPECT_EQ(CountTagRows(app, true, {}), 5) << "the confirmation counts the record once";
}

TEST_F(FabTagPlanTest, SerialRange) {
  Records(8, {1});  // serial 2 has two tags
  // A 0 on either side leaves that end open, while a negative end is a real limit that no serial
  // can meet. The range works on serials, so a record's two tags are kept or dropped together.
  const struct {
    const char* name;
    CTagRange range;
    std::vector<int> serials;
  } cases[] = {
      {"all: the ninth tag opens page 2", {0, 0}, {1, 2, 2, 3, 4, 5, 6, 7, 8}},
      {"3 to 5: serial 2 skipped with both tags", {3, 5}, {3, 4, 5}},
      {"from 2 keeps both tags", {2, 3}, {2, 2, 3}},
      {"only a from-number: to the end", {6, 0}, {6, 7, 8}},
      {"only a to-number: from the start", {0, 2}, {1, 2, 2}},
      {"beyond the last serial", {9, 12}, {}},
      {"to before from", {5, 3}, {}},
      {"a negative to ends at once", {0, -1}, {}},
  };
  for (const auto& c : cases) {
    const CTagRunPlan plan = PlanTagRun(app, true, {}, c.range, kTagFormSingleSheet);
    EXPECT_EQ(Serials(plan), c.serials) << c.name;
    // Rounds up to full sheets of eight: 9 tags give 16 / 8 = 2 pages, 1 tag gives 1, and none
    // give 7 / 8 = 0.
    EXPECT_EQ(plan.Pages, (static_cast<int>(c.serials.size()) + 7) / 8) << c.name;
  }
  // The first tag of a range still takes slot 0 of page 1.
  const CTagRunPlan plan = PlanTagRun(app, true, {}, {3, 5}, kTagFormContinuousB);
  ASSERT_EQ(plan.Tags.size(), 3u);
  // Serial 3 belongs to row 2. Skipped records still use up serials but take no slots.
  EXPECT_EQ(plan.Tags[0].Row, 2);
  EXPECT_EQ(plan.Tags[0].Page, 1);
  EXPECT_EQ(plan.Tags[0].Slot, 0);
}

TEST_F(FabTagPlanTest, PagesOfTheForms) {
  Records(7);
  // Seven tags on form A need pages of 3, 3 and 1, starting at serials 1, 4 and 7 and leaving 2
  // slots free. Form B leaves 9 - 7 = 2 free and the sheet 8 - 7 = 1.
  const struct {
    ETagForm form;
    int pages;
    std::vector<int> firstSerials;
    int emptySlots;
  } cases[] = {{kTagFormContinuousA, 3, {1, 4, 7}, 2},
               {kTagFormContinuousB, 1, {1}, 2},
               {kTagFormSingleSheet, 1, {1}, 1}};
  for (const auto& c : cases) {
    const CTagRunPlan plan = PlanTagRun(app, true, {}, {}, c.form);
    EXPECT_EQ(plan.Pages, c.pages) << static_cast<int>(c.form);
    // Pages count from 1 and the expected list from 0, hence p - 1.
    for (int p = 1; p <= c.pages; ++p)
      EXPECT_EQ(plan.FirstSerialOfPage(p), c.firstSerials[static_cast<size_t>(p - 1)]);
    EXPECT_EQ(plan.EmptySlotsOnLastPage(), c.emptySlots) << static_cast<int>(c.form);
  }
  // Page and serial are padded with zeros to three digits; longer numbers are printed in full.
  EXPECT_EQ(TagDocumentName(1, 1), "加工絵符出力[Page 001 :No.001 - ]");
  EXPECT_EQ(TagDocumentName(3, 7), "加工絵符出力[Page 003 :No.007 - ]");
  EXPECT_EQ(TagDocumentName(1234, 5678), "加工絵符出力[Page 1234 :No.5678 - ]");

  // Sixteen tags fill two sheets exactly: no empty slot.
  Records(16);
  const CTagRunPlan full = PlanTagRun(app, true, {}, {}, kTagFormSingleSheet);
  EXPECT_EQ(full.Pages, 2);
  // A full last page must give 0 here, not 8, which a plain "slots minus remainder" would return.
  EXPECT_EQ(full.EmptySlotsOnLastPage(), 0);
  EXPECT_EQ(full.Tags[8].Page, 2);
  EXPECT_EQ(full.Tags[8].Slot, 0);
}

TEST_F(FabTagPlanTest, SelectionNumbersAsTheList) {
  const int column = PartIndex(kColumn);
  app.AmountRows = {PlanRecord(kColumn, 1), PlanRecord(kBeam, 1), PlanRecord(kColumn, 2),
                    PlanRecord(kColumn, 1, true), PlanRecord(kColumn, 1)};
  const CTagRunPlan plan = PlanTagRun(app, false, {column, 1}, {}, kTagFormSingleSheet);
  // The beam and the column on floor 2 take no serial, so row 3 becomes serial 2. Its second tag
  // shares that number and row 4 goes on with 3.
  const std::vector<CTagPlace> expected = {
      {0, 1, true, 1, 0}, {3, 2, true, 1, 1}, {3, 2, false, 1, 2}, {4, 3, true, 1, 3}};
  EXPECT_EQ(plan.Tags, expected);
  // Reduced to first tags, the run must match the rows of the list one for one. This is what makes
  // a printed serial agree with the number shown in the list.
  std::vector<int> rows;
  for (const CTagPlace& t : plan.Tags)
    if (t.First) rows.push_back(t.Row);
  EXPECT_EQ(rows, SelectTagRows(app, {column, 1}));

  // The merged mode (combos blank) takes member-kind index 0 and floor 0.
  const int kind0 = app.Parts.at(0).Code;
  app.AmountRows = {PlanRecord(kind0, 0), PlanRecord(kColumn, 0), PlanRecord(kind0, 1), PlanRecord(kind0, 0)};
  // Both blank combos arrive as -1 and become 0, which selects records 0 and 3. Record 1 differs
  // in kind and record 2 in floor.
  const CTagRunPlan merged = PlanTagRun(app, false, TagSelectionOf(-1, -1), {}, kTagFormSingleSheet);
  ASSERT_EQ(merged.Tags.size(), 2u);
  EXPECT_EQ(merged.Tags[0].Row, 0);
  EXPECT_EQ(merged.Tags[1].Row, 3);
  EXPECT_EQ(merged.Tags[1].Serial, 2);
}

TEST_F(FabTagPlanTest, NothingToPrint) {
  app.AmountRows.clear();
  for (ETagForm form : {kTagFormContinuousA, kTagFormContinuousB, kTagFormSingleSheet}) {
    const CTagRunPlan plan = PlanTagRun(app, true, {}, {}, form);
    EXPECT_TRUE(plan.Tags.empty());
    EXPECT_EQ(plan.Pages, 0);
    EXPECT_EQ(plan.EmptySlotsOnLastPage(), 0);
    // Asking for a page that does not exist gives 0, which is no valid serial, instead of reading
    // past the tags.
    EXPECT_EQ(plan.FirstSerialOfPage(1), 0);
  }
  Records(3);
  // Records exist here but none on floor 7, so an empty selection must end like an empty take-off.
  EXPECT_EQ(PlanTagRun(app, false, {PartIndex(kColumn), 7}, {}, kTagFormSingleSheet).Pages, 0)
      << "no record in the selection";
}

}  // namespace
