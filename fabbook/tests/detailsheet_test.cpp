// The page plan of the fabrication detail sheets and the texts the sheets print. Edge cases
// shown: a group heading with a tall figure under it goes with the figure to the next page (the
// figure never runs past the table); a figure taller than a page is held to the page, leaving no
// blank page; a stock-length code that names no loaded stock length prints nothing
// in the 定尺 column.
#include "fabbook/detailsheet.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/platform/timeofday.h"
#include "fabbook/tests/shapefixture.h"

namespace {

// Shape codes of the catalogue below: 1 takes one row, 2, 3 and 20 take that many (DrawMode).
const CShapeCatalogue& Catalogue() {
  // Built on the first call and then shared by the tests, which can only read it.
  static const std::unique_ptr<CShapeCatalogue> shapes = [] {
    auto made = std::make_unique<CShapeCatalogue>();
    int i = 0;
    for (int drawMode : {0, 2, 3, 20}) {
      // Apart from the one-row shape, which gets code 1, the code equals the DrawMode, so a shape
      // number in a test line also tells how many rows the figure asks for.
      CShapeRecord s = fabtest::LineShape(drawMode == 0 ? 1 : drawMode);
      s.DrawMode = drawMode;
      fabtest::PutShape(*made, i++, s);
    }
    return made;
  }();
  return *shapes;
}

// The tests fill this by position, so the field order matters. Trailing values left out take the
// defaults: {1004} is one line of kind 1004 on floor 1, in group "G", with shape 1.
struct L {
  int kind = 1007;
  int floor = 1;
  const char* group = "G";
  int shape = 1;
  int count = 1;  // this many equal lines
};

std::vector<CFabBookLine> Lines(std::initializer_list<L> spec) {
  std::vector<CFabBookLine> lines;
  for (const L& s : spec)
    for (int n = 0; n < s.count; ++n) {
      CFabBookLine l;
      l.PartCode = s.kind;
      l.FloorIndex = s.floor;
      l.Group = s.group;
      l.TypeCode = s.shape;
      lines.push_back(l);
    }
  return lines;
}

// The plan as text: jobs split by " || ", pages by " | "; a page "p<number>/<header line>", then
// its headings "h<row>" and lines "<line>@<row>" ("x<rows>" for a tall one) in row order; a run
// of one-row lines on consecutive rows reads "<first>-<last>@<row>".
std::string Describe(const CSheetPlan& plan) {
  std::string out;
  for (std::size_t j = 0; j < plan.Jobs.size(); ++j) {
    if (j) out += " || ";
    const auto& pages = plan.Jobs[j].Pages;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      const CSheetPage& page = pages[p];
      if (p) out += " | ";
      out += "p" + std::to_string(page.Number) + "/" + std::to_string(page.HeaderLine);
      // Headings and lines come from separate lists, so both are collected with their row and
      // merged by the sort below.
      std::vector<std::pair<int, std::string>> items;
      for (const CSheetHeading& h : page.Headings) items.push_back({h.Row, "h" + std::to_string(h.Row)});
      for (std::size_t i = 0; i < page.Lines.size(); ++i) {
        const CSheetLinePlace& first = page.Lines[i];
        std::string text = std::to_string(first.Line);
        if (first.Rows == 1) {
          std::size_t k = i;
          // A run goes on only while line and row both rise by one. A heading or a blank row in
          // between therefore splits it, as in "0-13@1 h16 14@17".
          while (k + 1 < page.Lines.size() && page.Lines[k + 1].Rows == 1 &&
                 page.Lines[k + 1].Line == page.Lines[k].Line + 1 &&
                 page.Lines[k + 1].Row == page.Lines[k].Row + 1)
            ++k;
          if (k > i) text += "-" + std::to_string(page.Lines[k].Line);
          // Skips the lines already covered by the run; the loop's own step then moves to the next
          // one.
          i = k;
        }
        text += "@" + std::to_string(first.Row);
        if (first.Rows != 1) text += "x" + std::to_string(first.Rows);
        items.push_back({first.Row, text});
      }
      // Headings were added first and the sort is stable, so a heading sharing a row with a line
      // would be shown before it.
      std::stable_sort(items.begin(), items.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      for (const auto& item : items) out += " " + item.second;
    }
  }
  return out;
}

struct PlanCase {
  const char* name;
  ESheetMode mode;
  std::vector<CFabBookLine> lines;
  const char* expected;
};

// The expectations rest on a page of 18 rows, 0 to 17, where a named group takes one row for its
// heading. Eighteen lines of group "G" thus put 17 lines in rows 1 to 17 and repeat the heading on
// page 2 for the last. Page numbers run on across jobs.
TEST(DetailSheetPlan, PagesJobsHeadingsAndRows) {
  // In normal mode a change of kind or floor starts a new job, except where the page was already
  // full: the next kind then simply continues on the next page of the same job. In adjusted mode
  // these changes stay within one job, and kinds such as 1004 and 1011 run on across floors
  // without a new page.
  const ESheetMode N = ESheetMode::Normal, A = ESheetMode::Adjusted;
  const PlanCase cases[] = {
      {"no lines: no job", N, {}, ""},
      {"kinds A, A, B: two jobs, pages numbered on", N,
       Lines({{1007}, {1007}, {1004}}), "p1/0 h0 0-1@1 || p2/2 h0 2@1"},
      {"a floor change ends page and job", N, Lines({{1004, 1}, {1004, 2}}),
       "p1/0 h0 0@1 || p2/1 h0 1@1"},
      {"adjusted: columns run on across floors", A, Lines({{1004, 1}, {1004, 2}}),
       "p1/0 h0 0-1@1"},
      {"adjusted: other kinds change page, not job", A, Lines({{1002, 1}, {1002, 2}}),
       "p1/0 h0 0@1 | p2/1 h0 1@1"},
      {"adjusted: walls and kind 1904 too", A, Lines({{1011, 1}, {1011, 3}, {1904, 2}, {1904, 4}}),
       "p1/0 h0 0-1@1 | p2/2 h0 2-3@1"},
      {"DrawMode 3 at row 16 moves to a new page", N,
       Lines({{1007, 1, "", 1, 16}, {1007, 1, "", 3}, {1007, 1, ""}}),
       "p1/0 0-15@0 | p2/16 16@0x3 17@3"},
      {"DrawMode 3 at row 15 fills the page", N,
       Lines({{1007, 1, "", 1, 15}, {1007, 1, "", 3}, {1007, 1, ""}}),
       "p1/0 0-14@0 15@15x3 | p2/16 16@0"},
      {"18 lines of one group: 17 and 1, heading repeated", N, Lines({{1007, 1, "G", 1, 18}}),
       "p1/0 h0 0-16@1 | p2/17 h0 17@1"},
      {"group change at free row 16: new page", N,
       Lines({{1007, 1, "A", 1, 15}, {1007, 1, "B"}}), "p1/0 h0 0-14@1 | p2/15 h0 15@1"},
      {"group change at free row 15: heading 16, line 17", N,
       Lines({{1007, 1, "A", 1, 14}, {1007, 1, "B"}, {1007, 1, "B"}}),
       "p1/0 h0 0-13@1 h16 14@17 | p2/15 h0 15@1"},
      {"a page filled by the last line of a kind: same job", N,
       Lines({{1007, 1, "G", 1, 17}, {1004, 1, "G"}}), "p1/0 h0 0-16@1 | p2/17 h0 17@1"},
      {"a change to an empty group: blank row, no heading", N,
       Lines({{1007, 1, "A"}, {1007, 1, ""}, {1007, 1, "B"}}), "p1/0 h0 0@1 1@3 h5 2@6"},
      {"a shape not in the catalogue takes one row", N, Lines({{1007, 1, "", 999, 2}}),
       "p1/0 0-1@0"},
      {"heading with a tall figure that would run past the table", N,
       Lines({{1007, 1, "A", 1, 14}, {1007, 1, "B", 3}}), "p1/0 h0 0-13@1 | p2/14 h0 14@1x3"},
      {"a figure taller than a page is held to it", N,
       Lines({{1007, 1, "", 20}, {1007, 1, ""}}), "p1/0 0@0x18 | p2/1 1@0"},
      {"DrawMode 2 at row 16 still fits", N,
       Lines({{1007, 1, "", 1, 16}, {1007, 1, "", 2}, {1007, 1, ""}}),
       "p1/0 0-15@0 16@16x2 | p2/17 17@0"},
  };
  const CShapeCatalogue& shapes = Catalogue();
  for (const PlanCase& c : cases) {
    const CSheetPlan plan = PlanDetailSheets(c.lines, shapes, c.mode);
    // A mismatch does not stop the loop, so the remaining cases still run, and the name tells
    // which one failed.
    EXPECT_EQ(Describe(plan), c.expected) << c.name;
  }
}

TEST(DetailSheetPlan, LinesCarryTheirShapes) {
  const CShapeCatalogue& shapes = Catalogue();
  const CSheetPlan plan =
      PlanDetailSheets(Lines({{1007, 1, "", 3}, {1007, 1, "", 999}}), shapes, ESheetMode::Normal);
  // Asserted rather than expected, because the next line indexes the first job and page and must
  // not run on an empty plan.
  ASSERT_EQ(plan.PageCount(), 1);
  const auto& placed = plan.Jobs[0].Pages[0].Lines;
  ASSERT_EQ(placed.size(), 2u);
  ASSERT_NE(placed[0].Shape, nullptr);
  EXPECT_EQ(placed[0].Shape->CustomCode, 3);
  // A code outside the catalogue keeps its place in the plan with a null shape, so code that draws
  // the line has to check the pointer.
  EXPECT_EQ(placed[1].Shape, nullptr);
}

// The width is a minimum that counts the commas: 10000 at width 7 gets one leading blank, while
// 1000 at width 3 keeps its five characters.
TEST(DetailSheetTexts, GroupedNumbers) {
  const struct {
    long long value;
    int width;
    const char* text;
  } cases[] = {{9999, 5, "9,999"},       {10000, 7, " 10,000"}, {1234567, 0, "1,234,567"},
               {123, 0, "123"},          {123, 6, "   123"},    {0, 5, "    0"},
               {1000, 3, "1,000"},       {-1000, 0, "-1,000"},  {-100, 0, "-100"},
               {2147483647, 0, "2,147,483,647"}};
  for (const auto& c : cases) EXPECT_EQ(FormatGroupedNumber(c.value, c.width), c.text) << c.value;

  // These two totals lie on either side of the switch to smaller print: from 10000 on, the height
  // drops from 55 to 35 and the top moves down by 10.
  const CSheetTotalText small = SheetTotalText(9999);
  EXPECT_EQ(small.Text, "9,999");
  EXPECT_EQ(small.Height, 55);
  EXPECT_EQ(small.Top, 470);
  const CSheetTotalText large = SheetTotalText(10000);
  EXPECT_EQ(large.Text, " 10,000");
  EXPECT_EQ(large.Height, 35);
  EXPECT_EQ(large.Top, 480);
}

TEST(DetailSheetTexts, StockLengthDeliveryDateAndEra) {
  CFabBookApp app;
  // Fills slots 0 to 4 with 4500, 5000, 5500, 6000 and 6500. Code 3 therefore reads 6000 and
  // prints it divided by 1000, with two decimals in five characters.
  for (int i = 0; i < 5; ++i)
    app.StockLengths[static_cast<std::size_t>(i)] = {4500 + 500 * i, 1};
  EXPECT_EQ(SheetStockText(app, 3), " 6.00");
  EXPECT_EQ(SheetStockText(app, 0), " 4.50");
  for (int code : {-1, -2, 5, 29, 30, 1000}) EXPECT_EQ(SheetStockText(app, code), "") << code;

  EXPECT_EQ(SheetDeliveryText(12, 1), "12月  1日 朝・午後");
  // A zero month or day drops the whole date. The ten blanks match its width when a full-width
  // character counts as two columns: 2 + 2 + 3 + 2 + 1.
  EXPECT_EQ(SheetDeliveryText(0, 5), std::string(10, ' ') + "朝・午後");
  EXPECT_EQ(SheetDeliveryText(5, 0), std::string(10, ' ') + "朝・午後");

  // The two days on either side of the era change check that it goes by date and not by year: 2019
  // is year 31 of the old era and year 1 of the new one.
  EXPECT_EQ(rbtime::EraDateText(2019, 4, 30), "平成 31年 4月30日");
  EXPECT_EQ(rbtime::EraDateText(2019, 5, 1), "令和  1年 5月 1日");
  EXPECT_EQ(rbtime::EraDateText(2026, 12, 13), "令和  8年12月13日");
}

}  // namespace
