// Labour rates: the rate search, the trials on the cut list and the save to "[AmountMultiValue]".
// Edge cases shown: the save stores the stock-diameter position the loader reads, so
// the table reads back unchanged when the in-use stock diameters are not the first sizes; the
// delete and the inserts are one transaction, so a failed save leaves the table as it was.
#include "output/labourrates.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "output/tests/outputfixture.h"

namespace {

std::string Two(double rate) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", rate);
  return buffer;
}

TEST(LabourRateSearch, CoarseThenFineSteps) {
  // 12.500 t plain; the weight reaches the target 12.875 t (loss 3) from a rate of 3.355 on.
  std::vector<std::string> tried;
  double rate = 0;
  const double target = LossTarget(12.5, 3);
  EXPECT_NEAR(target, 12.875, 1e-9);
  const CRateSearch found = SearchLabourRate(
      target, 3.0, [&](double r) { rate = r; },
      [&] {
        tried.push_back(Two(rate));
        return rate >= 3.355 ? 12.9 : 12.5;
      });
  EXPECT_EQ(tried, (std::vector<std::string>{"3.00", "3.10", "3.20", "3.30", "3.40", "3.30", "3.31",
                                             "3.32", "3.33", "3.34", "3.35", "3.36"}));
  EXPECT_EQ(Two(found.Rate), "3.36");
  EXPECT_DOUBLE_EQ(found.Weight, 12.9);
  EXPECT_EQ(found.Computations, 12);
}

TEST(LabourRateSearch, LimitsOfTheRate) {
  const struct {
    const char* name;
    double start;
    bool reachable;
    int computations;
    double low, high;  // the rate found lies in [low, high]
  } cases[] = {
      {"start already reaches: between loss - 0.1 and loss", 5.0, true, 2, 4.9, 5.0},
      {"unreachable from 99.5: stops at 100", 99.5, false, 7, 100.0, 100.02},
      {"loss of 100: only the fine steps below 100", 100.0, false, 10, 100.0, 100.02},
      {"loss of 150: no computation at all", 150.0, false, 0, 149.9, 149.9},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    double rate = 0, highest = 0;
    const CRateSearch found = SearchLabourRate(
        10.0, t.start, [&](double r) { rate = r; },
        [&] {
          highest = std::max(highest, rate);
          return t.reachable ? 10.0 : 1.0;
        });
    EXPECT_LT(highest, 100.0);  // nothing computed at 100 or more
    EXPECT_NEAR(found.Computations, t.computations, 1);
    EXPECT_GE(found.Rate, t.low - 1e-9);
    EXPECT_LE(found.Rate, t.high + 1e-9);
  }
}

void FillLabourMasters(COutputApp& app) {
  const char* names[] = {"D10", "D13", "D16"};
  const double w[] = {0.56, 0.995, 1.56};
  for (int i = 0; i < 3; ++i)
    app.Sizes[static_cast<size_t>(app.SizeCount++)] = {1000 + i, names[i], w[i], 10 + 3 * i, 1,
                                                       1, 0};
  app.Materials[0] = {1003, "SD345", 0};
  app.MaterialCount = 1;
  app.Parts = {{1001, "基礎", 1001, 1, 0}, {1007, "大梁", 1007, 1, 0}};
  app.PartCount = 2;
  app.StockLengthCount = 18;
  for (int i = 0; i < 18; ++i) app.StockLengths[static_cast<size_t>(i)] = 3500 + 500 * i;
  for (int i = 0; i < 300; ++i) {
    CAmountDataRecord r;
    r.PartCode = i % 2 ? 1001 : 1007;
    r.FloorIndex = i % 5;
    r.MatrialCode = 1003;
    r.SizeCode = 1000 + i % 3;
    r.TypeCode = 1001;
    r.StandardLengthCodeA = i % 18;
    r.StandardPieceA = 3 + i % 11;
    r.StandardLengthCodeB = -1;
    app.AmountRows.push_back(r);
  }
}

TEST(AutoLabourRates, WholeTableTrialFindsTheSmallestRate) {
  COutputApp app;
  FillLabourMasters(app);
  app.LabourRates[7] = 2.5;  // kind 0: must survive the trial
  const std::vector<double> before = app.LabourRates;
  CAutoLabourRates autoRates(app);
  EXPECT_FALSE(autoRates.TrialAll(std::nullopt).has_value());
  const auto result = autoRates.TrialAll(3.0);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(app.LabourRates, before);
  EXPECT_NEAR(result->Target, autoRates.TotalTonnes() * 1.03, 1e-9);
  EXPECT_GE(result->Weight, result->Target);
  // The found rate reaches the target; 0.01 less does not.
  auto weightAt = [&](double r) {
    COutputApp copy;
    FillLabourMasters(copy);
    SetStockRates(copy.LabourRates, -1, r);
    CCutList list;
    list.CollectColumns(copy);
    list.Fill(copy, kWeightStockLabour);
    return list.Total * 0.001;
  };
  EXPECT_GE(weightAt(result->Rate), result->Target);
  EXPECT_LT(weightAt(result->Rate - 0.01), result->Target);
}

TEST(AutoLabourRates, PerDiameterTrialWithOneLoss) {
  COutputApp app;
  FillLabourMasters(app);
  const std::vector<double> before = app.LabourRates;
  CAutoLabourRates autoRates(app);
  std::array<std::optional<double>, kAutoDiameters> losses{};
  std::array<double, kAutoDiameters> targets{};
  for (int k = 0; k < kAutoDiameters; ++k) targets[static_cast<size_t>(k)] = autoRates.SizeTonnes(k);
  losses[1] = 4.0;  // D13 only
  targets[1] = LossTarget(autoRates.SizeTonnes(1), 4.0);
  const auto trial = autoRates.TrialBySize(losses, targets);
  EXPECT_EQ(app.LabourRates, before);
  for (int k = 0; k < kAutoDiameters; ++k)
    if (k != 1) { EXPECT_EQ(trial.Rates[static_cast<size_t>(k)], 0.0) << k; }
  EXPECT_GT(trial.Rates[1], 3.8);
  EXPECT_GE(trial.Weights[1], targets[1]);
  EXPECT_DOUBLE_EQ(trial.Weights[0], autoRates.SizeTonnes(0));
  EXPECT_GT(trial.TotalTonnes, autoRates.TotalTonnes());
}

using namespace outputtest;

// A project whose first size (D10) is not in use: the in-use stock diameters start at D13.
TEST(LabourRateSave, ReadsBackWhateverTheSizeMasters) {
  COutputFixture f;
  CDbConnection::Get(f.fx.ControlDb())->Exec("UPDATE [SizeInfo] SET [UsingFlag] = 0 WHERE [Code] = 1000");
  COutputApp app;
  ASSERT_TRUE(f.Load(app));
  ASSERT_EQ(app.GetStockDiameterPosition(kD13), 0);
  std::vector<double> rates = app.LabourRates;
  auto at = [](int kind, int part, int size) {
    return (static_cast<size_t>(kind) * kOutputMaxParts + static_cast<size_t>(part)) *
               kOutputMaxSizes + static_cast<size_t>(size);
  };
  rates[at(1, 2, 0)] = 5.0;   // D13
  rates[at(0, 0, 1)] = 2.5;   // D16
  rates[at(2, 3, 10)] = 7.25;  // D51, the eleventh in-use stock diameter
  std::string error;
  ASSERT_TRUE(SaveLabourRates(app, rates, &error)) << error;
  COutputApp restarted;
  ASSERT_TRUE(f.Load(restarted));
  EXPECT_EQ(restarted.LabourRates, rates);
  CCtrlDBAmountMultiValue rs;
  rs.m_strFolder = app.ProjectFolder;
  ASSERT_TRUE(rs.Open());
  EXPECT_EQ(rs.GetRecordCount(), 3L * static_cast<long>(app.Parts.size()) * 21);
}

TEST(LabourRateSave, FailureLeavesTheTable) {
  const struct {
    const char* name;
    const char* refuse;  // makes the project database refuse the save
    const char* allow;   // lets it be read again afterwards
  } cases[] = {
      // A row past the first few cannot be written: the save stops midway.
      {"refused midway",
       "CREATE TRIGGER [Refuse] BEFORE INSERT ON [AmountMultiValue] "
       "WHEN NEW.[PartIndex] = 3 BEGIN SELECT RAISE(ABORT, 'refused'); END",
       "DROP TRIGGER [Refuse]"},
      {"read-only database", "PRAGMA query_only = ON", "PRAGMA query_only = OFF"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    COutputFixture f;
    f.AddLabourRate(1, 0, 0, 4.0);
    COutputApp app;
    ASSERT_TRUE(f.Load(app));
    auto db = CDbConnection::Get(f.fx.ProjectDb());
    db->Exec(t.refuse);
    std::vector<double> rates(app.LabourRates.size(), 9.0);
    std::string error;
    EXPECT_FALSE(SaveLabourRates(app, rates, &error));
    EXPECT_FALSE(error.empty());
    db->Exec(t.allow);
    COutputApp restarted;
    ASSERT_TRUE(f.Load(restarted));
    EXPECT_EQ(restarted.LabourRates, app.LabourRates);
    EXPECT_DOUBLE_EQ(restarted.LabourRate(1, 0, 0), 4.0);
  }
}

}  // namespace
