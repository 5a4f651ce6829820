#pragma once
// Labour rates: the save of the rate table to "[AmountMultiValue]" and the automatic stock-length
// rates found by trial calculation on the cut list (weight kind 3).
//
// The table is COutputApp::LabourRates, percent per [kind][member-kind position][stock-diameter
// position]. The save writes one row per kind, loaded member kind and in-use stock diameter
// with "[SizeIndex]" = the stock-diameter position, which is what the start-up load reads, so a
// saved table reads back unchanged whatever the order of the size masters; each row names its
// member kind by its code, so it prices the same kind whatever the member-kind master gains. The
// delete and the inserts run in one transaction: a failure leaves the table as it was.
//
// A trial writes rates into LabourRates, fills the cut list and compares its weight with the
// target; whatever happens it leaves LabourRates exactly as it found it.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "output/cutlist.h"
#include "output/outputapp.h"

inline constexpr int kLabourStockKind = 1;  // the stock-length kind ("定　尺")
inline constexpr int kAutoDiameters = 12;   // D10 .. D51, stock-diameter positions 0..11

// Positions of the loaded sizes that are both in use and stocked, in load order: entry e is the
// size index whose stock-diameter position is e.
std::vector<int> InUseStockSizes(const COutputApp& app);

// Reads "[AmountMultiValue]" of the project into LabourRates (zeroed first): a row at the
// position its kind's code has in the loaded member kinds (none when they lack it: the row stays
// in the table); rows stored without codes by their positions as ReadLegacyRates reads them.
// Those are stored again with their codes, once, and their reading told in the log
// (StoreReadChoices); in a project that cannot be written they stay as they are and the reading
// is told on the standard error. Rows of a kind 0..2 and a stock-diameter position 0..29 count.
// Returns kMsgSettingUnreadable when the table cannot be read (every rate then 0, which the
// program must not use as the project's rates), else empty.
std::string LoadLabourRates(COutputApp& app);

// Rewrites "[AmountMultiValue]" of the project from `rates` (the layout of LabourRates), each
// row with its kind's code and position; the rows of kinds the loaded member kinds lack stay
// (at position -1, which no program reads). False, with the reason in `error`, when the table
// could not be written; it is then unchanged.
bool SaveLabourRates(const COutputApp& app, const std::vector<double>& rates,
                     std::string* error = nullptr);

// The rate search: coarse steps of 0.1 from `start` until the weight reaches `target`, back one
// step, then fine steps of 0.01 until it reaches it again. A rate of 100 or more ends either
// search without a computation at that rate. `setRate` writes a trial rate; `weight` computes the
// weight (same unit as `target`) with the rates as written.
struct CRateSearch {
  double Rate = 0;    // the rate found (percent)
  double Weight = 0;  // the weight of the last computation; 0 when there was none
  int Computations = 0;
};
CRateSearch SearchLabourRate(double target, double start,
                             const std::function<void(double rate)>& setRate,
                             const std::function<double()>& weight);

// weight x (1 + loss / 100).
double LossTarget(double weight, double loss);

// One rate for every member kind and diameter from the project's total stock-length weight.
struct CAutoRateResult {
  double Rate = 0;     // percent
  double Weight = 0;   // tonnes, the trial result
  double Target = 0;   // tonnes
};

// The automatic labour rates over one cut list that is filled without a window. Construction
// computes the plain stock-length weights (weight kind 1).
class CAutoLabourRates {
 public:
  explicit CAutoLabourRates(COutputApp& app);

  double TotalTonnes() const { return m_totalKg * 0.001; }
  // Stock-length weight of size index k (the first twelve loaded sizes), tonnes.
  double SizeTonnes(int k) const;

  // The whole-table trial: every kind-1 rate set to the trial rate. Empty without a loss.
  std::optional<CAutoRateResult> TrialAll(std::optional<double> loss);

  // The per-diameter trial, D10 .. D51 in turn; each rate found stays set while the next
  // positions are searched. A position without a loss gets 0 and its plain weight.
  struct CSizeTrial {
    std::array<double, kAutoDiameters> Rates{};
    std::array<double, kAutoDiameters> Weights{};  // tonnes
    double TotalTonnes = 0;  // the cut list's total after the last position
  };
  CSizeTrial TrialBySize(const std::array<std::optional<double>, kAutoDiameters>& losses,
                         const std::array<double, kAutoDiameters>& targets);

 private:
  COutputApp& m_app;
  CCutList m_list;
  std::int64_t m_totalKg = 0;
  std::array<std::int64_t, kOutputMaxSizes> m_sizeKg{};
};

// Sets the kind-1 rate of stock-diameter position `position` (or all 30 positions when -1) of
// every member-kind position to `rate`.
void SetStockRates(std::vector<double>& rates, int position, double rate);
