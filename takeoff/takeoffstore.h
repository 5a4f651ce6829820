#pragma once
// What the take-off run reads and writes, behind one interface: the take-off modes, the shape
// codes, the fabrication-detail lines, the take-off results and the operation log. The run's
// deletion of the old results and all its writes form one transaction.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/db/projectheader.h"
#include "common/db/shapetables.h"
#include "common/db/takeofftables.h"
#include "common/db/takeoffsettings.h"
#include "takeoff/searchcondition.h"

class ITakeoffStore {
 public:
  virtual ~ITakeoffStore() = default;

  // The take-off modes; false (block unchanged) when there are none.
  virtual bool LoadModes(CAmountModeRecord* block) = 0;
  // (MainCode, CustomCode, SameCode) of every shape in table order. Throws CDBException when
  // the shape table cannot be read.
  virtual std::vector<CShapeCodeEntry> LoadShapeCodes() = 0;

  // Opens the run's transaction; everything up to Commit or Rollback belongs to it.
  virtual void BeginRun() = 0;
  virtual void DeleteResults() = 0;
  // Every detail line in table order, as its search values and the result row formed from it
  // (counts and stock code as the line carries them, the other stock fields -1, weight 0,
  // shape code not yet folded).
  virtual void ReadLines(
      const std::function<void(const CSearchLine&, const CAmountDataRecord&)>& visit) = 0;
  // The largest stored record number, 0 for an empty table.
  virtual std::int32_t LastResultNo() = 0;
  virtual void WriteResult(const CAmountDataRecord& row, std::int32_t rcdNo) = 0;
  virtual void Commit() = 0;
  // Undoes everything since BeginRun; nothing when no run transaction is open.
  virtual void Rollback() = 0;
  virtual bool InRun() const = 0;

  // Appends one operation-log row (numbered after the largest, stamped with the time).
  virtual void AppendLog(const CLogEntry& entry) = 0;
};

// The store on the project database of `projectFolder` and the shape database of
// `programFolder`.
class CTakeoffDbStore : public ITakeoffStore {
 public:
  CTakeoffDbStore(std::string programFolder, std::string projectFolder);
  ~CTakeoffDbStore() override;

  bool LoadModes(CAmountModeRecord* block) override;
  std::vector<CShapeCodeEntry> LoadShapeCodes() override;
  void BeginRun() override;
  void DeleteResults() override;
  void ReadLines(
      const std::function<void(const CSearchLine&, const CAmountDataRecord&)>& visit) override;
  std::int32_t LastResultNo() override;
  void WriteResult(const CAmountDataRecord& row, std::int32_t rcdNo) override;
  void Commit() override;
  void Rollback() override;
  bool InRun() const override { return m_tx != nullptr; }
  void AppendLog(const CLogEntry& entry) override;

 private:
  struct CImpl;
  std::string m_program, m_project;
  std::unique_ptr<CTransaction> m_tx;
  std::unique_ptr<CImpl> m_impl;
};

// Empties "[AmountResult]" of the project in one transaction (the menu's reset). False with the
// database's message in `error` when the table cannot be opened or emptied; nothing is deleted
// then.
bool ClearTakeoffResults(const std::string& projectFolder, std::string* error);
