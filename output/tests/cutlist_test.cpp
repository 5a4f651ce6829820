// The cut list over masters held in memory: its columns, rows, counts by weight kind, the target
// table, the raw and processed split, the distribution of columns over pages and its workbook.
// Edge cases shown: weight kind 3 reads no rate at a stock-diameter position of -1
// (factor 1.0); no limit of columns or pages drops a column; the workbook keeps project texts as
// texts and addresses columns past Z.
#include "output/cutlist.h"

#include <gtest/gtest.h>

#include "common/db/testing/dbfixture.h"
#include "common/print/testing/xlsxreader.h"
#include "takeoff/amountweight.h"
#include "output/tests/outputfixture.h"

using namespace outputtest;

namespace {

// Expects a fresh app: sizes are appended at SizeCount, so a second call would load them twice.
// The order fixes the positions other tests rely on: D10 is 0, D13 is 1, D16 is 2, and footing,
// beam and kOther are parts 0, 1 and 2. A stock-length code is an index into lengths of 3500 + 500
// * code, so code 4 is 5,500 mm.
void FillCutMasters(COutputApp& app, int stockLengths = 20) {
  const struct {
    int code;
    const char* name;
    int value;
    double w;
    int stock;
  } sizes[] = {{kD10, "D10", 10, 0.56, 1}, {kD13, "D13", 13, 0.995, 1},
               {kD16, "D16", 16, 1.56, 1}, {1003, "D19", 19, 2.25, 1},
               {1004, "D22", 22, 3.04, 1}, {kD25, "D25", 25, 3.98, 1},
               {kD29, "D29", 29, 5.04, 0}};  // D29 is not stocked: no stock-diameter position
  for (const auto& s : sizes)
    app.Sizes[static_cast<size_t>(app.SizeCount++)] = {s.code, s.name, s.w, s.value, 1, s.stock, 0};
  app.Materials[0] = {kSD295, "SD295A", 0};
  app.Materials[1] = {kSD345, "SD345", 0};
  app.MaterialCount = 2;
  app.Parts = {{kFooting, "基礎", kFooting, 1, 0}, {kBeam, "大梁", kBeam, 1, 0},
               {kOther, "その他", kOther, 1, 0}};
  app.PartCount = static_cast<int>(app.Parts.size());
  app.StockLengthCount = stockLengths;
  for (int i = 0; i < stockLengths; ++i)
    app.StockLengths[static_cast<size_t>(i)] = 3500 + 500 * i;
}

// The rates lie in one flat array ordered by kind, then part, then size. part is the position in
// app.Parts, and size is the stock-diameter position, which equals the position in app.Sizes only
// while no unstocked size comes before it.
void SetCutRate(COutputApp& app, int kind, int part, int size, double percent) {
  app.LabourRates[(static_cast<size_t>(kind) * kOutputMaxParts + static_cast<size_t>(part)) *
                      kOutputMaxSizes +
                  static_cast<size_t>(size)] = percent;
}

// The defaults describe a row that counts: one SD345 D13 bar of stock code 0, in the footing on
// floor 1. Each test overrides just the fields it is about. A stock code of -1 means that choice
// is not used, whatever its pieces say. Designated initialisers must follow the order of these
// fields.
struct CCutRow {
  int matrial = kSD345, size = kD13;
  int codeA = 0, piecesA = 1, codeB = -1, piecesB = 0;
  int part = kFooting, floor = 1, type = 1001, mti = 0, total = 0;
};

// RealWeight gets a value far from any true weight, so a list that read it would miss the expected
// totals by a wide margin.
CAmountDataRecord Make(const CCutRow& r) {
  CAmountDataRecord a;
  a.MatrialCode = r.matrial;
  a.SizeCode = r.size;
  a.StandardLengthCodeA = r.codeA;
  a.StandardPieceA = r.piecesA;
  a.StandardLengthCodeB = r.codeB;
  a.StandardPieceB = r.piecesB;
  a.PartCode = r.part;
  a.FloorIndex = r.floor;
  a.TypeCode = r.type;
  a.MatrialTypeIndex = r.mti;
  a.TotalLength = r.total;
  a.RealWeight = 99999;  // never read
  return a;
}

// Appends to app.AmountRows without clearing them, so a second call on the same app counts the
// earlier rows again. Tests that need another list over the same rows call CollectColumns and Fill
// themselves. CollectColumns has to come first, as Fill counts into the columns it made.
CCutList Filled(COutputApp& app, const std::vector<CCutRow>& rows, int weightKind = kWeightStock,
                const CPartFloorTable* targets = nullptr, ECutRows which = ECutRows::All) {
  for (const CCutRow& r : rows) app.AmountRows.push_back(Make(r));
  CCutList list;
  list.CollectColumns(app);
  list.Fill(app, weightKind, targets, which);
  return list;
}

std::vector<std::string> Titles(const CCutList& l) {
  std::vector<std::string> out;
  for (const CCutColumn& c : l.Columns) out.push_back(c.Title());
  return out;
}

// Each excluded case changes one field of a default row that would otherwise count, so an empty
// list can be put down to that field alone.
TEST(CutList, ColumnsAreOrdinaryBarsByGradeThenSize) {
  const struct {
    const char* name;
    CCutRow row;
  } excluded[] = {
      {"grade 0", {.matrial = 0}},        {"size 0", {.size = 0}},
      {"special size", {.size = 2001}},   {"special material", {.mti = 1}},
      {"shape 1101", {.type = 1101}},     {"shape 5071", {.type = 5071}},
      {"shape 9971", {.type = 9971}},     {"shape 9981", {.type = 9981}},
  };
  for (const auto& t : excluded) {
    SCOPED_TRACE(t.name);
    // A new app for each case, since Filled would otherwise carry the rows of the previous cases
    // along.
    COutputApp app;
    FillCutMasters(app);
    const CCutList list = Filled(app, {t.row});
    EXPECT_EQ(list.ColumnCount(), 0);
    EXPECT_EQ(list.Total, 0);
  }
  COutputApp app;
  FillCutMasters(app);
  // The rows are given out of order on purpose. Columns come out by material code, then size code,
  // and the two SD345 D10 rows share one. Codes that are not loaded still make a column, titled
  // with the bare numbers.
  const CCutList list = Filled(app, {{.matrial = kSD345, .size = kD10},
                                     {.matrial = kSD295, .size = kD25},
                                     {.matrial = kSD345, .size = kD10, .part = kBeam},
                                     {.matrial = kSD295, .size = kD13},
                                     {.matrial = kSD345, .size = kD13, .mti = 1},  // not counted
                                     {.matrial = 1777, .size = 1090}});  // neither loaded
  EXPECT_EQ(Titles(list), (std::vector<std::string>{"D13(SD295A)", "D25(SD295A)", "D10(SD345)",
                                                    "1090(1777)"}));
  EXPECT_EQ(list.Count(0, 2), 2);  // both member kinds in one column
  EXPECT_EQ(list.Count(0, 3), 1);  // counted, weighing nothing
  EXPECT_EQ(list.ColumnWeights[3], 0);
  EXPECT_EQ(list.FindColumn(kSD345, kD13), -1);  // special material made no column
}

// Covers which of a row's two stock choices are counted, and how many rows the list shows.
TEST(CutList, StockChoicesAndRowCount) {
  COutputApp app;
  FillCutMasters(app);
  // Row one counts only its 3 pieces of code 2, row two counts nothing, and row three adds 2 + 1
  // pieces at code 4 because both choices name the same length. The pieces 7, 5 and 5 stand beside
  // code -1 and must not appear in any cell.
  CCutList list = Filled(app, {{.codeA = -1, .piecesA = 7, .codeB = 2, .piecesB = 3},
                               {.codeA = -1, .piecesA = 5, .codeB = -1, .piecesB = 5},
                               {.codeA = 4, .piecesA = 2, .codeB = 4, .piecesB = 1}});
  ASSERT_EQ(list.RowCount(), 18);
  EXPECT_EQ(list.Count(2, 0), 3);
  EXPECT_EQ(list.Count(4, 0), 3);
  // Summing the whole column shows that the pieces beside code -1 did not land in some other row:
  // 3 + 3 = 6.
  std::int64_t cells = 0;
  for (int r = 0; r < list.RowCount(); ++r) cells += list.Count(r, 0);
  EXPECT_EQ(cells, 6);
  // Each column weight is the sum of its cells' bar weights; the total sums the columns.
  EXPECT_EQ(list.ColumnWeights[0], CalcWeight(0.995, 4500, 3) + CalcWeight(0.995, 5500, 3));
  EXPECT_EQ(list.Total, list.ColumnWeights[0]);
  EXPECT_EQ(list.SizeWeights[1], list.Total);  // D13 is the second loaded size

  // Codes up to 17 fit the minimum of 18 rows, even when 20 or 30 lengths are loaded. Code 18 no
  // longer fits, and the list then shows all 20 loaded lengths, not just the 19 rows needed to
  // reach it. With 10 lengths the list is still filled up to 18.
  const struct {
    int stockLengths, largest, rows;
  } rowCases[] = {{20, 17, 18}, {20, 18, 20}, {10, 9, 18}, {30, 3, 18}, {20, -1, 18}};
  for (const auto& t : rowCases) {
    SCOPED_TRACE(testing::Message() << t.stockLengths << " lengths, code " << t.largest);
    COutputApp a;
    FillCutMasters(a, t.stockLengths);
    const CCutList l = Filled(a, {{.codeA = t.largest, .piecesA = 1}});
    EXPECT_EQ(l.RowCount(), t.rows);
    const CListTable shown = l.List();
    // The shown table has one row more than RowCount, the weight totals at its end.
    ASSERT_EQ(shown.Rows.size(), static_cast<size_t>(t.rows) + 1);
    EXPECT_EQ(shown.Cell(0, 0), " 3.5");
    EXPECT_EQ(shown.Rows.back()[0], "重量合計(Kg)");
    // Only codes 0 to 9 have a length here; the rows added to reach 18 are labelled as zero
    // metres.
    if (t.stockLengths == 10) {
      for (int r = 10; r < 18; ++r) EXPECT_EQ(shown.Cell(static_cast<size_t>(r), 0), " 0.0");
    }
  }
}

// Without columns the cut list labels even the five loaded lengths 0.0, unlike a list that has at
// least one column. The raw list has no minimum of 18 rows, so it shows five rows and keeps their
// real labels.
TEST(CutList, NoRowsGiveEighteenEmptyRows) {
  COutputApp app;
  FillCutMasters(app, 5);
  const CCutList list = Filled(app, {});
  EXPECT_EQ(list.RowCount(), 18);
  EXPECT_EQ(list.ColumnCount(), 0);
  EXPECT_EQ(list.Total, 0);
  const CListTable shown = list.List();
  EXPECT_EQ(shown.Headings, std::vector<std::string>{"寸法(m)"});
  ASSERT_EQ(shown.Rows.size(), 19u);
  for (size_t r = 0; r < 18; ++r) EXPECT_EQ(shown.Cell(r, 0), " 0.0") << r;
  EXPECT_EQ(shown.Cell(18, 0), "重量合計(Kg)");
  // The raw and processed list of the same project keeps its stock-length labels.
  CCutList raw;
  raw.CollectColumns(app);
  raw.Fill(app, kWeightStock, nullptr, ECutRows::Raw);
  EXPECT_EQ(raw.RowCount(), 5);
  EXPECT_EQ(raw.List().Cell(0, 0), " 3.5");
}

// At weight kind 3 the pieces are multiplied by 1 + rate / 100 and rounded to a whole number, a
// half going to the even neighbour: 10 * 1.05 = 10.5 gives 10, 15 * 1.05 = 15.75 gives 16, and 10
// * 1.10 gives 11. The other kinds leave the pieces as they are.
TEST(CutList, LabourFactorOfWeightKindThree) {
  const struct {
    const char* name;
    int size, weightKind, pieces, expected;
  } cases[] = {
      {"10 at 5 % stay 10 (10.5 to even)", kD13, kWeightStockLabour, 10, 10},
      {"15 at 5 % become 16 (15.75)", kD13, kWeightStockLabour, 15, 16},
      {"kind 1 ignores the rate", kD13, kWeightStock, 15, 15},
      {"kind 0 ignores the rate", kD13, kWeightReal, 15, 15},
      {"a size at a position of its own", kD16, kWeightStockLabour, 10, 11},
      {"another position, no rate", kD10, kWeightStockLabour, 15, 15},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    COutputApp app;
    FillCutMasters(app);
    SetCutRate(app, 1, 0, 1, 5.0);   // footing, D13
    SetCutRate(app, 1, 0, 2, 10.0);  // footing, D16
    // A large rate makes a mix-up of the kinds visible: read by mistake, it would turn 15 pieces
    // into 22.5 before rounding, far from the 15 or 16 expected.
    SetCutRate(app, 0, 0, 1, 50.0);  // real-weight kind: not used here
    const CCutList list =
        Filled(app, {{.size = t.size, .codeA = 3, .piecesA = t.pieces}}, t.weightKind);
    EXPECT_EQ(list.Count(3, 0), t.expected);
  }
}

// A size with no stock-diameter position (none of the stocked sizes comes before it) is read
// at no position outside the rate table: it counts at factor 1.0.
TEST(CutList, SizeWithoutStockPositionCountsPlain) {
  COutputApp app;
  FillCutMasters(app);
  // Stock-diameter positions depend on these flags, so clearing them all and then setting one
  // moves D25 to position 0 and leaves D13 with none.
  for (int i = 0; i < app.SizeCount; ++i) app.Sizes[static_cast<size_t>(i)].StockFlag = 0;
  app.Sizes[5].StockFlag = 1;  // only D25 is stocked: D13 lies before every stocked size
  // Guards the premise: were D13 to get a valid position, the test would pass without touching the
  // case it is for.
  ASSERT_EQ(app.GetStockDiameterPosition(kD13), -1);
  // Position 0 now belongs to D25, so its 15 pieces become 16 at 5 %. D13 must not borrow this
  // rate by having its -1 raised to 0.
  SetCutRate(app, 1, 0, 0, 5.0);
  const CCutList list = Filled(app, {{.size = kD13, .codeA = 0, .piecesA = 15},
                                     {.size = kD25, .codeA = 0, .piecesA = 15}},
                               kWeightStockLabour);
  EXPECT_EQ(list.Count(0, list.FindColumn(kSD345, kD13)), 15);
  EXPECT_EQ(list.Count(0, list.FindColumn(kSD345, kD25)), 16);
}

TEST(CutList, TargetTableRemovesExactlyItsRows) {
  COutputApp app;
  FillCutMasters(app);
  // Each row has its own stock code, and so its own list row, and the piece counts are powers of
  // two. Any row wrongly dropped or kept can thus be told from the counts.
  const std::vector<CCutRow> rows = {
      {.codeA = 0, .piecesA = 1, .part = kFooting, .floor = 2},
      {.codeA = 1, .piecesA = 2, .part = kFooting, .floor = 3},
      {.codeA = 2, .piecesA = 4, .part = kBeam, .floor = 2},
      {.codeA = 3, .piecesA = 8, .part = kFooting, .floor = 60},  // beyond floor 50: counted
      {.codeA = 4, .piecesA = 16, .part = 1600, .floor = 2},      // not loaded: kind 1014
  };
  // A table left as constructed lets every row through, which gives the full counts to compare
  // with.
  CPartFloorTable all;
  const CCutList full = Filled(app, rows, kWeightStock, &all);
  CPartFloorTable targets;
  targets.Set(0, 2, false);  // footing on floor 2
  CCutList cut;
  cut.CollectColumns(app);
  cut.Fill(app, kWeightStock, &targets);
  for (int r = 0; r < 5; ++r) EXPECT_EQ(cut.Count(r, 0), r == 0 ? 0 : full.Count(r, 0)) << r;
  // Position 2 is kOther, whose entry also decides for kinds that are not loaded, here part 1600.
  targets.Set(2, 2, false);  // kind 1014 on floor 2 takes the unloaded kind's rows
  // Fill starts again from zero each time: the 16 pieces counted by the previous call are gone, so
  // one list can be refilled with other targets without collecting its columns again.
  cut.Fill(app, kWeightStock, &targets);
  EXPECT_EQ(cut.Count(4, 0), 0);
  // With every entry off only the row on floor 60 is left, as the table has no entry that could
  // remove it. Its 8 bars of code 3 are 3500 + 3 * 500 = 5,000 mm long.
  targets.SetAll(false);
  cut.Fill(app, kWeightStock, &targets);
  EXPECT_EQ(cut.Count(3, 0), 8);
  EXPECT_EQ(cut.Total, CalcWeight(0.995, 5000, 8));
}

// A row is raw when stock A is used at its full length and the shape is a plain one such as 1001
// or 1003. A stock B of the right length does not make it raw, as the fourth case shows, and
// neither does a full length with shape 1004.
TEST(CutList, RawAndProcessedSplit) {
  const struct {
    const char* name;
    CCutRow row;
    bool raw;
  } cases[] = {
      {"full 5,500 mm stock A", {.codeA = 4, .type = 1001, .total = 5500}, true},
      {"shape 1003 at full length", {.codeA = 4, .type = 1003, .total = 5500}, true},
      {"cut from a 6,000 mm bar", {.codeA = 5, .type = 1001, .total = 5500}, false},
      {"without stock A", {.codeA = -1, .codeB = 4, .type = 1001, .total = 5500}, false},
      {"shape 1004", {.codeA = 4, .type = 1004, .total = 5500}, false},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    COutputApp app;
    FillCutMasters(app);
    CCutRow row = t.row;
    // Both choices get pieces so that the row weighs something whichever one it uses; the choice
    // left at -1 is ignored.
    row.piecesA = row.piecesB = 3;
    const CCutList raw = Filled(app, {row}, kWeightStock, nullptr, ECutRows::Raw);
    CCutList processed;
    processed.CollectColumns(app);
    processed.Fill(app, kWeightStock, nullptr, ECutRows::Processed);
    // Exactly one of the two lists may hold the row, so the checks are exact opposites.
    EXPECT_EQ(raw.Total > 0, t.raw);
    EXPECT_EQ(processed.Total > 0, !t.raw);
  }
}

// The split must lose nothing and count nothing twice, also under the labour factor. Rounding a
// cell's sum instead of its parts would break this: two rows of 10 at 5 % give 10 + 10 by row, but
// 21 when added first.
TEST(CutList, RawPlusProcessedIsTheCutList) {
  std::vector<CCutRow> rows;
  // The remainders mix both sizes, both parts, five shapes and some rows with a stock B. Where i %
  // 4 is not 0 the total equals the length of stock A, so those rows can be raw; 1234 matches no
  // stock length.
  for (int i = 0; i < 60; ++i)
    rows.push_back({.size = i % 3 ? kD13 : kD16, .codeA = i % 12, .piecesA = 3 + i % 7,
                    .codeB = i % 5 == 0 ? (i + 3) % 12 : -1, .piecesB = 2,
                    .part = i % 2 ? kFooting : kBeam, .type = 1001 + i % 5,
                    .total = i % 4 ? 3500 + 500 * (i % 12) : 1234});
  for (int kind : {kWeightStock, kWeightStockLabour}) {
    SCOPED_TRACE(kind);
    COutputApp a;
    FillCutMasters(a, 12);
    SetCutRate(a, 1, 0, 1, 7.0);
    const CCutList all = Filled(a, rows, kind);
    CCutList raw, processed;
    raw.CollectColumns(a);
    raw.Fill(a, kind, nullptr, ECutRows::Raw);
    processed.CollectColumns(a);
    processed.Fill(a, kind, nullptr, ECutRows::Processed);
    EXPECT_EQ(raw.RowCount(), 12);  // the stock lengths, without the minimum of 18
    EXPECT_EQ(all.RowCount(), 18);
    // Both halves must hold something, or the sums below would prove nothing about the split.
    EXPECT_GT(raw.Total, 0);
    EXPECT_GT(processed.Total, 0);
    // Codes run only to 11, so rows 12 to 17 of the full list are empty and need no comparison.
    // The column numbers agree because all three lists collect from the same rows.
    for (int r = 0; r < 12; ++r)
      for (int c = 0; c < all.ColumnCount(); ++c)
        EXPECT_EQ(raw.Count(r, c) + processed.Count(r, c), all.Count(r, c)) << r << "," << c;
    EXPECT_EQ(raw.Total + processed.Total, all.Total);
  }
}

// A page has eight places, each holding a column number or -1. In the fixed layout the size
// decides the place, so D10 stands at 0 and D29 at 6; left-aligned, columns fill the places in
// order and the ninth opens page 2. No columns still give one empty page.
TEST(CutList, PagesOfFixedAndLeftAlignedLayouts) {
  using P = std::vector<CCutPage>;
  const CCutPage e{-1, -1, -1, -1, -1, -1, -1, -1};
  // Builds an expected page from pairs of place and column; places not named stay -1.
  auto page = [&](std::initializer_list<std::pair<int, int>> places) {
    CCutPage p = e;
    for (auto [position, column] : places) p[static_cast<size_t>(position)] = column;
    return p;
  };
  const struct {
    const char* name;
    std::vector<std::string> sizes;
    CCutPrintOptions options;
    P pages;
  } cases[] = {
      {"second D10 at position 6", {"D10", "D13", "D16", "D10"}, {0, 1, 1, 0},
       {page({{0, 0}, {1, 1}, {2, 2}, {6, 3}})}},
      {"second D10 on page 2", {"D10", "D13", "D16", "D10"}, {0, 1, 0, 0},
       {page({{0, 0}, {1, 1}, {2, 2}}), page({{0, 3}})}},
      {"D29, D32, D35", {"D29", "D32", "D35"}, {0, 1, 1, 0},
       {page({{6, 0}, {7, 1}}), page({{6, 2}})}},
      {"nine left-aligned", {"D29", "D10", "D10", "D10", "D10", "D10", "D10", "D10", "D10"},
       {0, 0, 1, 0},
       {page({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}}), page({{0, 8}})}},
      {"no columns", {}, {}, {e}},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    EXPECT_EQ(DistributeCutColumns(t.sizes, t.options), t.pages);
  }
}

// Every column gets a place, however many columns and pages the sizes need: 200 columns take
// more than 20 pages.
TEST(CutList, EveryColumnIsPlaced) {
  // Layout 0 aligns left and layout 1 uses fixed places. At eight places a page, 200 columns need
  // at least 25 pages.
  for (int layout : {0, 1}) {
    SCOPED_TRACE(layout);
    std::vector<std::string> sizes(200, "D10");
    for (int i = 0; i < 200; i += 3) sizes[static_cast<size_t>(i)] = "D41";
    const auto pages = DistributeCutColumns(sizes, {0, layout, 0, 0});
    std::vector<int> seen(200, 0);
    for (const CCutPage& p : pages)
      for (int c : p)
        if (c >= 0) ++seen[static_cast<size_t>(c)];
    // Counting the entries equal to 1 catches a column placed twice as well as one that was
    // dropped.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 200);
    EXPECT_GT(pages.size(), 20u);
  }
}

TEST(CutList, WorkbookWithSumsAndTextsPastZ) {
  COutputApp app;
  FillCutMasters(app);
  std::vector<CCutRow> rows;
  // Seven sizes of SD295 and six of SD345 make 13 different pairs, already in column order, so row
  // i fills column i with i + 1 bars at code i.
  for (int i = 0; i < 13; ++i)  // 13 columns: the last ones lie past column Z
    rows.push_back({.matrial = i < 7 ? kSD295 : kSD345, .size = kD10 + i % 7, .codeA = i % 18,
                    .piecesA = i + 1});
  const CCutList list = Filled(app, rows);
  ASSERT_EQ(list.ColumnCount(), 13);
  CTempFolder dir;
  const std::string path = dir.Path() + "/cut.xlsx";
  // Both texts begin with an equals sign, which a spreadsheet would run as a formula unless the
  // cell is stored as text.
  ASSERT_TRUE(WriteCutListSheet(list, "=HYPERLINK(\"x\")", "=1+1", path));
  rbprinttest::CXlsxSheet sheet(path);
  for (const char* ref : {"A1", "A2"}) {
    EXPECT_TRUE(sheet.Cell(ref).isText) << ref;
    EXPECT_FALSE(sheet.Cell(ref).isFormula) << ref;
  }
  EXPECT_EQ(sheet.Text("A1"), "=HYPERLINK(\"x\")");
  EXPECT_EQ(sheet.Text("A4"), "寸法(mm)/径（材種）");
  EXPECT_EQ(sheet.Text("C4"), "D10(SD295A)");
  EXPECT_EQ(sheet.Text("C5"), "本数");
  EXPECT_EQ(sheet.Text("D5"), "質量");
  EXPECT_EQ(sheet.Text("A6"), "3500");
  // The 18 list rows take sheet rows 6 to 23, so the last one is code 17: 3500 + 17 * 500 = 12,000
  // mm.
  EXPECT_EQ(sheet.Text("A23"), "12000");
  EXPECT_EQ(sheet.Text("C6"), "1");  // column 0 has its bar at code 0
  EXPECT_EQ(sheet.Text("D6"), std::to_string(CalcWeight(0.56, 3500, 1)));
  // Column 12 (the 13th): count in AA, weight in AB.
  const int c12 = 12;
  EXPECT_EQ(sheet.Text("AA4"), list.Columns[c12].Title());
  EXPECT_EQ(sheet.Text("AB5"), "質量");
  EXPECT_EQ(sheet.Text("A25"), "重量合計(Kg)");
  EXPECT_TRUE(sheet.Cell("D25").isFormula);
  EXPECT_EQ(sheet.Cell("D25").formula, "SUM(D6:D23)");
  EXPECT_EQ(sheet.Cell("AB25").formula, "SUM(AB6:AB23)");
  EXPECT_EQ(sheet.Text("AA27"), "総 合 計");
  const rbprinttest::CXlsxCell grand = sheet.Cell("AB27");
  EXPECT_TRUE(grand.isFormula);
  // The grand total adds every second cell of row 25, the weights only, so that no count slips
  // into a sum of kilograms.
  EXPECT_EQ(grand.formula.substr(0, 18), "SUM(D25,F25,H25,J2");
  // The formula's stored result has to match the list too, since a reader that does not
  // recalculate shows that value.
  EXPECT_EQ(grand.value, std::to_string(list.Total));
}

}  // namespace
