/*
 * Loads, saves and searches the labour rates, which lie flat in COutputApp::LabourRates in the
 * order RateSlot defines. The load places stored rows by member-kind code, after trying to give
 * codes to rows that lack them; the save replaces the rows of the loaded kinds in one transaction.
 * For automatic rates, CAutoLabourRates lets SearchLabourRate write trial rates into that same
 * table and refill one cut list until its weight reaches a target. Member kinds and sizes must be
 * loaded first, since table positions come from their order.
 */
#include "output/labourrates.h"

#include <algorithm>
#include <set>

#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/kindchoice.h"
#include "common/db/locations.h"
#include "common/db/memberkinds.h"
#include "common/db/startcheck.h"
#include "common/db/takeoffsettings.h"
#include "common/db/takeofftables.h"
#include "common/platform/files.h"

namespace {

// With 100 member-kind positions and 30 sizes, kind 1, part 2, size 3 lies at (1 * 100 + 2) * 30 +
// 3 = 3063. Nothing is range-checked here, so callers must do it.
size_t RateSlot(int kind, int part, int size) {
  return (static_cast<size_t>(kind) * kOutputMaxParts + static_cast<size_t>(part)) *
             kOutputMaxSizes +
         static_cast<size_t>(size);
}

struct CRateRow {
  std::int32_t Kind, Position, Size;
  double Value;
  std::int32_t Code;  // 0: stored without it
};

std::vector<CRateRow> ReadRateRows(const std::string& projectFolder) {
  std::vector<CRateRow> rows;
  CCtrlDBAmountMultiValue rs;
  rs.m_strFolder = projectFolder;
  rs.ScanRows([&] {
    rows.push_back({rs.m_TypeIndex, rs.m_PartIndex, rs.m_SizeIndex, rs.m_Value, rs.m_PartCode});
  });
  return rows;
}

// The positions of the rows stored without codes.
std::set<int> LegacyPositions(const std::vector<CRateRow>& rows) {
  std::set<int> positions;
  for (const CRateRow& row : rows)
    if (row.Code == 0) positions.insert(row.Position);
  return positions;
}

// Stores the rows without codes again with their codes and their positions in the loaded
// member kinds (-1 for one that names no kind), with the log's notice.
bool StoreRateCodes(const std::string& projectFolder, const CKindOrder& order) {
  CCtrlDBAmountMultiValue rs;
  rs.m_strFolder = projectFolder;
  const std::shared_ptr<CDbConnection> conn = rs.Connection();
  return StoreReadChoices(conn, [&]() -> std::optional<std::vector<CLogEntry>> {
    // Read afresh inside the callback, so the decision rests on the rows as they are at the time
    // of storing; with no row lacking a code there is nothing to write.
    const std::set<int> positions = LegacyPositions(ReadRateRows(projectFolder));
    if (positions.empty()) return std::nullopt;
    const ELegacyRead read = ReadLegacyRates(order, positions);
    for (const int position : positions) {
      // The WHERE clause takes rows without a code only. A row moved from position 2 to 5 has its
      // code by then, so the later pass for position 5 does not move it again.
      const std::int32_t code = order.CodeAt(position, ReadsOlder(read));
      conn->Exec(
          "UPDATE [AmountMultiValue] SET [PartCode] = ?, [PartIndex] = ? "
          "WHERE COALESCE([PartCode], 0) = 0 AND [PartIndex] = ?",
          {std::int64_t{code}, std::int64_t{code < 0 ? -1 : order.PositionOf(code)},
           std::int64_t{position}});
    }
    return RatesReadingNotices(order, read, positions);
  });
}

}  // namespace

std::string LoadLabourRates(COutputApp& app) {
  std::fill(app.LabourRates.begin(), app.LabourRates.end(), 0.0);
  const CKindOrder order(app.Parts);
  CCtrlDBAmountMultiValue table;
  table.m_strFolder = app.ProjectFolder;
  std::string fault;
  const auto readRates = [&] {
    std::vector<CRateRow> rows = ReadRateRows(app.ProjectFolder);
    std::set<int> legacy = LegacyPositions(rows);
    if (!legacy.empty()) {
      if (StoreRateCodes(app.ProjectFolder, order)) {
        // The stored rows now have codes and new positions, so both the rows and the set of legacy
        // positions are read again before use.
        rows = ReadRateRows(app.ProjectFolder);
        legacy = LegacyPositions(rows);
      } else {
        // Kept as they are (a project that cannot be written): read the same way each time,
        // and told each time.
        TellNoticesUnlogged(table.GetDefaultConnect(),
                            RatesReadingNotices(order, ReadLegacyRates(order, legacy), legacy));
      }
    }
    const ELegacyRead read = ReadLegacyRates(order, legacy);
    for (const CRateRow& row : rows) {
      // These range checks, with the one on the position below, keep RateSlot inside the table.
      if (row.Kind < 0 || row.Kind >= kLabourKinds) continue;
      if (row.Size < 0 || row.Size >= kOutputMaxSizes) continue;
      const std::int32_t code =
          row.Code != 0 ? row.Code : order.CodeAt(row.Position, ReadsOlder(read));
      // A row whose kind is not among the loaded ones gets a negative position and is skipped; if
      // two rows share a slot, the later one read wins.
      const int position = code < 0 ? -1 : order.PositionOf(code);
      if (position < 0 || position >= kOutputMaxParts) continue;
      app.LabourRates[RateSlot(row.Kind, position, row.Size)] = row.Value;
    }
  };
  // A fault can come after some rates were already filled in, so the table is zeroed again and no
  // partial set remains.
  if (!ReadSettingOf(table, kSettingLabourRates, &fault, readRates))
    std::fill(app.LabourRates.begin(), app.LabourRates.end(), 0.0);
  return fault;
}

// Sizes 0, 2 and 3 in use and stocked, but not 1, give {0, 2, 3}: stock-diameter position 1 is
// then size index 2.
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
  // RateSlot indexes `rates` unchecked below, so the full layout is required even when few kinds
  // are loaded.
  if (rates.size() != static_cast<size_t>(kLabourKinds) * kOutputMaxParts * kOutputMaxSizes)
    return fail("labour-rate table of the wrong size");
  const int positions = std::min(static_cast<int>(InUseStockSizes(app).size()), kOutputMaxSizes);
  const int parts = std::min(static_cast<int>(app.Parts.size()), kOutputMaxParts);
  std::set<std::int32_t> codes;
  for (int i = 0; i < parts; ++i) codes.insert(app.Parts[static_cast<size_t>(i)].Code);
  CCtrlDBAmountMultiValue rs;
  rs.m_strFolder = app.ProjectFolder;
  try {
    CRecordsetOpen<CCtrlDBAmountMultiValue> open(rs);
    if (!open || !rs.CanUpdate())
      return fail(rbdb::ProjectUnwritableReason(
          rbfs::ResolveCaseInsensitive(app.ProjectFolder, kProjectDbFile),
          "[AmountMultiValue] cannot be written"));
    CTransaction tx(rs.Connection());
    // The rows of kinds the loaded member kinds lack stay, at a position no program reads.
    rs.Connection()->Exec("DELETE FROM [AmountMultiValue] WHERE COALESCE([PartCode], 0) <= 0 "
                          "OR [PartCode] IN (" + KindListSql(codes) + ")");
    // Has to run before the inserts: at this point just the kept rows of other kinds are left, and
    // afterwards it would also wipe the new positions.
    rs.Connection()->Exec("UPDATE [AmountMultiValue] SET [PartIndex] = -1");
    for (int n = 0; n < kLabourKinds; ++n)
      for (int i = 0; i < parts; ++i)
        for (int e = 0; e < positions; ++e) {
          rs.AddNew();
          rs.m_TypeIndex = n;
          rs.m_PartIndex = i;
          rs.m_SizeIndex = e;  // the stock-diameter position, as the start-up load reads it
          rs.m_Value = rates[RateSlot(n, i, e)];
          rs.m_PartCode = app.Parts[static_cast<size_t>(i)].Code;
          // Throwing leaves the block before Commit, so the delete above is not kept without its
          // replacement rows.
          if (!rs.Update()) throw CDBException("a labour-rate row could not be added");
        }
    tx.Commit();
  } catch (const CDBException& e) {
    return fail(rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Project));
  }
  return true;
}

// With start 2 and a target first reached at 2.34, the coarse run computes 2.0 to 2.4, steps back
// to 2.3, and the fine run computes 2.30 to 2.34: ten computations. When the start already reaches
// the target, the step back lets the fine run begin 0.1 below it.
CRateSearch SearchLabourRate(double target, double start,
                             const std::function<void(double rate)>& setRate,
                             const std::function<double()>& weight) {
  CRateSearch found;
  double r = start;
  // Coarse steps of 0.1, then back one step and fine steps of 0.01. The steps are added in
  // floating point; callers show the rate with two decimals.
  auto run = [&](double step) {
    for (;;) {
      // The rate is written before the weight is computed, because `weight` works from the rates
      // as they stand.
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

// 10 tonnes with a loss of 3 percent gives 10.3.
double LossTarget(double weight, double loss) { return weight * (1 + loss * 0.01); }

void SetStockRates(std::vector<double>& rates, int position, double rate) {
  for (int p = 0; p < kOutputMaxParts; ++p)
    for (int s = 0; s < kOutputMaxSizes; ++s)
      if (position < 0 || s == position) rates[RateSlot(kLabourStockKind, p, s)] = rate;
}

// The plain weights are copied out because the trials refill m_list and overwrite its totals.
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
  // The loss serves twice: it sets the target weight and is also the rate at which the search
  // starts.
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
  // The order matters: while position k is searched, earlier positions hold their trial rates and
  // later ones still hold the application's own rates.
  for (int k = 0; k < kAutoDiameters; ++k) {
    const size_t K = static_cast<size_t>(k);
    auto sizeWeight = [&] {
      m_list.Fill(m_app, kWeightStockLabour);
      return m_list.SizeWeights[K] * 0.001;
    };
    if (!losses[K]) {
      // The zero rate must be in place before sizeWeight refills the list, or the old rate would
      // still count in the weight.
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
    // Overwritten on each pass, so the value that remains comes from the last fill, when the other
    // positions already had their trial rates.
    trial.TotalTonnes = m_list.Total * 0.001;
  }
  m_app.LabourRates = backup;
  return trial;
}
