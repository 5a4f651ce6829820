#pragma once
// Per registered section, how much of it the registered members use: girders by working length
// (mm, clear span between column faces), walls and slabs by area (m²). The list rows hold their
// values as doubles; only the cell texts are formatted ("%d" for counts, "%10.3lf" else), so
// column sums and the grand total agree. Plain C++.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/db/girderregistration.h"
#include "common/db/walltables.h"

namespace rbtotals {

enum class ETotalsMode { Girder = 0, Wall = 1, Slab = 2 };

// One registered section as the totals use it.
struct CTotalsSection {
  std::string Mark;
  std::int32_t Floor = -1;  // -1 = common to all floors
  std::int32_t Thickness = 0;
  std::int32_t SW = 0;  // 1 = single layer
};

// The section arrays of the project: "[PartGirder]" sorted "[Type],[Mark],[Floor]",
// "[PartWall]" and "[PartSlab]" sorted "[RcdNo]" (slab floor "*" = common). Empty when the
// table cannot be read: `fault` then gets kMsgSettingUnreadable ("断面（table）",
// the file, why); a table without rows gives none and no fault.
std::vector<CTotalsSection> LoadSections(const std::string& projectFolder, ETotalsMode mode,
                                         std::string* fault);

class CSectionTotals {
 public:
  CSectionTotals(ETotalsMode mode, std::vector<CTotalsSection> sections);

  ETotalsMode Mode() const { return m_mode; }
  static std::vector<std::string> ColumnTitles(ETotalsMode mode);
  static std::vector<int> ColumnWidths(ETotalsMode mode);
  int Columns() const { return static_cast<int>(ColumnTitles(m_mode).size()); }
  int Rows() const { return static_cast<int>(m_rows.size()); }
  std::string CellText(int row, int column) const;
  std::optional<double> Value(int row, int column) const;
  // The row of the per-floor totals of floor value f; -1 when there is none.
  int FloorRow(std::int32_t floor) const;

  // Rows refilled and values reset ("0" in the last two value columns, three for walls).
  void Reset();
  // The list row of the section for a member's mark and floor: the last floor-specific match,
  // else the first common one; -1 when none.
  int FindSectionRow(const std::string& mark, std::int32_t floor) const;

  void AddGirder(const CGirderRegistration& run);
  void AddWall(const CSingleWallRecord& wall);
  void AddSlab(const CStructSlabRecord& slab);

  double GrandTotal() const { return m_grandTotal; }
  void SetGrandTotal(double total) { m_grandTotal = total; }
  // "%10.3lf"
  static std::string FormatTotal(double value);

 private:
  struct CCell {
    std::optional<double> value;  // empty until the reset or the first addition
    bool added = false;           // formatted once an addition reached it
  };
  struct CRow {
    std::vector<std::string> texts;  // the leading text columns
    std::vector<CCell> values;
  };
  void Add(int row, int column, double amount);
  int ValueColumn(int column) const { return column - m_firstValue; }

  ETotalsMode m_mode;
  std::vector<CTotalsSection> m_sections;
  std::vector<CRow> m_rows;
  std::vector<std::int32_t> m_floorValues;
  int m_firstValue = 3;
  double m_grandTotal = 0.0;
};

// Where the step machine gets its members: the last registration number and one member added
// by number (false when there is no registration with that number).
// Both raise CSettingUnreadable (its what() kMsgSettingUnreadable naming the table, the file and
// why) when the registrations cannot be read; a number without a registration adds nothing.
class IMemberSource {
 public:
  virtual ~IMemberSource() = default;
  virtual std::int32_t LastNumber() = 0;
  virtual bool AddMember(std::int32_t n, CSectionTotals& totals) = 0;
};

// The members of the project database, each read with short-lived recordsets.
std::unique_ptr<IMemberSource> MakeDatabaseSource(const std::string& projectFolder,
                                                  ETotalsMode mode);

// The step machine: count, one member per step from 1 up to the last number, finish.
class CTotalsRun {
 public:
  static constexpr int kProgressRange = 10000;
  CTotalsRun(CSectionTotals& totals, IMemberSource& source) : m_totals(totals), m_source(source) {}
  // Starts over: state count, running, progress step 1.
  void Start();
  // One step; returns whether the run goes on. Registrations that cannot be read end the run
  // with Fault set and the totals emptied: never a total that left them out.
  bool Step();
  // Why the last run ended before its end; empty otherwise.
  const std::string& Fault() const { return m_strFault; }
  bool Running() const { return m_bRunning; }
  int State() const { return m_nState; }
  int ProgressStep() const { return m_nProgressStep; }
  std::int32_t LastNumber() const { return m_nLast; }
  // The text of the total field after the step.
  const std::string& TotalText() const { return m_strTotal; }

 private:
  bool StepOnce();

  CSectionTotals& m_totals;
  IMemberSource& m_source;
  int m_nState = 0;
  bool m_bRunning = false;
  std::int32_t m_nCurrent = 0, m_nLast = 0;
  int m_nProgressStep = 1;
  std::string m_strTotal = "0";
  std::string m_strFault;
};

}  // namespace rbtotals
