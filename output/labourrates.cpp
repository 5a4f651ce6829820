#include "output/labourrates.h"

#include <algorithm>

#include <sqlite3.h>

#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/locations.h"
#include "common/db/startcheck.h"
#include "common/db/takeofftables.h"
#include "common/platform/files.h"

namespace {

size_t RateSlot(int kind, int part, int size) {
  return (static_cast<size_t>(kind) * kOutputMaxParts + static_cast<size_t>(part)) *
             kOutputMaxSizes +
         static_cast<size_t>(size);
}

}  // namespace

std::vector<int> InUseStockSizes(const COutputApp& app) {
  std::vector<int> sizes;
  for (int i = 0; i < app.SizeCount && i < kOutputMaxSizes; ++i)
    if (app.Sizes[static_cast<size_t>(i)].UsingFlag != 0 &&
        app.Sizes[static_cast<size_t>(i)].StockFlag != 0)
      sizes.push_back(i);
  return sizes;
}

bool SaveLabourRates(const COutputApp& app, const std::vector<double>& rates, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (rates.size() != static_cast<size_t>(kLabourKinds) * kOutputMaxParts * kOutputMaxSizes)
    return fail("labour-rate table of the wrong size");
  const int positions = std::min(static_cast<int>(InUseStockSizes(app).size()), kOutputMaxSizes);
  const int parts = std::min(static_cast<int>(app.Parts.size()), kOutputMaxParts);
  CCtrlDBAmountMultiValue rs;
  rs.m_strFolder = app.ProjectFolder;
  try {
    CRecordsetOpen<CCtrlDBAmountMultiValue> open(rs);
    if (!open || !rs.CanUpdate())
      return fail(rbdb::DatabaseFaultReason(
          CDBException("[AmountMultiValue] cannot be written", SQLITE_READONLY,
                       rbfs::ResolveCaseInsensitive(app.ProjectFolder, kProjectDbFile)),
          rbdb::EDatabaseFile::Project));
    CTransaction tx(rs.Connection());
    rs.Connection()->Exec("DELETE FROM [AmountMultiValue]");
    for (int n = 0; n < kLabourKinds; ++n)
      for (int i = 0; i < parts; ++i)
        for (int e = 0; e < positions; ++e) {
          rs.AddNew();
          rs.m_TypeIndex = n;
          rs.m_PartIndex = i;
          rs.m_SizeIndex = e;  // the stock-diameter position, as the start-up load reads it
          rs.m_Value = rates[RateSlot(n, i, e)];
          if (!rs.Update()) throw CDBException("a labour-rate row could not be added");
        }
    tx.Commit();
  } catch (const CDBException& e) {
    return fail(rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Project));
  }
  return true;
}

CRateSearch SearchLabourRate(double target, double start,
                             const std::function<void(double rate)>& setRate,
                             const std::function<double()>& weight) {
  CRateSearch found;
  double r = start;
  // Coarse steps of 0.1, then back one step and fine steps of 0.01. The steps are added in
  // floating point; callers show the rate with two decimals.
  auto run = [&](double step) {
    for (;;) {
      setRate(r);
      if (r >= 100) return;
      found.Weight = weight();
      ++found.Computations;
      if (found.Weight >= target) return;
      r += step;
    }
  };
  run(0.1);
  r -= 0.1;
  run(0.01);
  found.Rate = r;
  return found;
}

double LossTarget(double weight, double loss) { return weight * (1 + loss * 0.01); }

void SetStockRates(std::vector<double>& rates, int position, double rate) {
  for (int p = 0; p < kOutputMaxParts; ++p)
    for (int s = 0; s < kOutputMaxSizes; ++s)
      if (position < 0 || s == position) rates[RateSlot(kLabourStockKind, p, s)] = rate;
}

CAutoLabourRates::CAutoLabourRates(COutputApp& app) : m_app(app) {
  m_list.CollectColumns(app);
  m_list.Fill(app, kWeightStock);
  m_totalKg = m_list.Total;
  m_sizeKg = m_list.SizeWeights;
}

double CAutoLabourRates::SizeTonnes(int k) const {
  return k >= 0 && k < kOutputMaxSizes ? m_sizeKg[static_cast<size_t>(k)] * 0.001 : 0.0;
}

std::optional<CAutoRateResult> CAutoLabourRates::TrialAll(std::optional<double> loss) {
  if (!loss) return std::nullopt;
  const std::vector<double> backup = m_app.LabourRates;
  CAutoRateResult result;
  result.Target = LossTarget(TotalTonnes(), *loss);
  const CRateSearch found = SearchLabourRate(
      result.Target, *loss, [&](double r) { SetStockRates(m_app.LabourRates, -1, r); },
      [&] {
        m_list.Fill(m_app, kWeightStockLabour);
        return m_list.Total * 0.001;
      });
  result.Rate = found.Rate;
  result.Weight = found.Weight;
  m_app.LabourRates = backup;
  return result;
}

CAutoLabourRates::CSizeTrial CAutoLabourRates::TrialBySize(
    const std::array<std::optional<double>, kAutoDiameters>& losses,
    const std::array<double, kAutoDiameters>& targets) {
  const std::vector<double> backup = m_app.LabourRates;
  CSizeTrial trial;
  for (int k = 0; k < kAutoDiameters; ++k) {
    const size_t K = static_cast<size_t>(k);
    auto sizeWeight = [&] {
      m_list.Fill(m_app, kWeightStockLabour);
      return m_list.SizeWeights[K] * 0.001;
    };
    if (!losses[K]) {
      SetStockRates(m_app.LabourRates, k, 0.0);
      trial.Weights[K] = sizeWeight();
      trial.Rates[K] = 0.0;
    } else {
      const CRateSearch found = SearchLabourRate(
          targets[K], *losses[K], [&](double r) { SetStockRates(m_app.LabourRates, k, r); },
          sizeWeight);
      trial.Rates[K] = found.Rate;
      trial.Weights[K] = found.Weight;
    }
    trial.TotalTonnes = m_list.Total * 0.001;
  }
  m_app.LabourRates = backup;
  return trial;
}
