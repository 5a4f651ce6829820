#pragma once
// What the take-off run reads and writes, behind one interface: the take-off modes, the shape
// codes, the fabrication-detail lines, the take-off results and the operation log. The lines are
// read in one read transaction without the write lock; the run's deletion of the old results
// and all its writes form one short write transaction at its end.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/db/projectheader.h"
#include "common/db/projectlock.h"
#include "common/db/shapetables.h"
#include "common/db/takeofftables.h"
#include "common/db/takeoffsettings.h"
#include "common/db/searchcondition.h"

class ITakeoffStore {
 public:
  virtual ~ITakeoffStore() = default;

  // The take-off modes; false (block unchanged) when there are none. Raises CSettingUnreadable
  // (kMsgSettingUnreadable) when the stored modes cannot be read.
  virtual bool LoadModes(CAmountModeRecord* block) = 0;
  // (MainCode, CustomCode, SameCode) of every shape in table order. Throws CDBException when
  // the shape table cannot be read.
  virtual std::vector<CShapeCodeEntry> LoadShapeCodes() = 0;

  // The project's calculation marker (`rbdb::CCalcMarker`): tries once without waiting; false
  // while a member program's batch (or another take-off) holds it.
  virtual bool TryHoldMarker() { return true; }
  virtual void ReleaseMarker() {}

  // Opens the run's write transaction, waiting at most `waitMs` for another program's write
  // lock; false (nothing open) when the database stayed busy. Everything up to Commit or
  // Rollback belongs to it.
  virtual bool BeginRun(int waitMs) = 0;
  virtual void DeleteResults() = 0;
  // Every detail line in table order, as its search values and the result row formed from it
  // (counts and stock code as the line carries them, the other stock fields -1, weight 0,
  // shape code not yet folded). One read transaction: the lines as they were at one moment.
  // A value not of its column's kind raises CDamagedDataException, never read as 0.
  virtual void ReadLines(
      const std::function<void(const CSearchLine&, const CAmountDataRecord&)>& visit) = 0;
  // The largest stored record number, 0 for an empty table.
  virtual std::int32_t LastResultNo() = 0;
  // Writes `count` rows numbered `firstNo`, `firstNo` + 1, ... in order.
  virtual void WriteResults(const CAmountDataRecord* rows, std::size_t count,
                            std::int32_t firstNo) = 0;
  // Commits the run's transaction (a commit that waits for readers is tried again, a bounded
  // number of times); raises when it cannot, and the transaction is then rolled back.
  virtual void Commit() = 0;
  // Undoes everything since BeginRun; nothing when no run transaction is open.
  virtual void Rollback() = 0;
  virtual bool InRun() const = 0;

  // Appends one operation-log row (numbered after the largest, stamped with the time).
  virtual void AppendLog(const CLogEntry& entry) = 0;
  // Appends the rows in order, in one transaction (the run's, when one is open); a row that
  // cannot be written is skipped. Raises when the transaction cannot be opened or committed.
  virtual void AppendLogs(const std::vector<CLogEntry>& entries) {
    for (const CLogEntry& e : entries) AppendLog(e);
  }
};

// The store on the project database of `projectFolder` and the shape database of
// `programFolder`.
class CTakeoffDbStore : public ITakeoffStore {
 public:
  CTakeoffDbStore(std::string programFolder, std::string projectFolder);
  ~CTakeoffDbStore() override;

  bool LoadModes(CAmountModeRecord* block) override;
  std::vector<CShapeCodeEntry> LoadShapeCodes() override;
  bool TryHoldMarker() override;
  void ReleaseMarker() override;
  bool BeginRun(int waitMs) override;
  void DeleteResults() override;
  void ReadLines(
      const std::function<void(const CSearchLine&, const CAmountDataRecord&)>& visit) override;
  std::int32_t LastResultNo() override;
  void WriteResults(const CAmountDataRecord* rows, std::size_t count,
                    std::int32_t firstNo) override;
  void Commit() override;
  void Rollback() override;
  bool InRun() const override { return m_tx != nullptr; }
  void AppendLog(const CLogEntry& entry) override;
  void AppendLogs(const std::vector<CLogEntry>& entries) override;
  // The query that reads the lines (the rowid and the columns the run uses, in table order).
  const std::string& LineQuery() const;

 private:
  struct CImpl;
  std::string m_program, m_project;
  std::unique_ptr<CTransaction> m_tx;
  std::unique_ptr<rbdb::CCalcMarker> m_marker;
  std::unique_ptr<rbdb::CWriteTurn> m_turn;
  std::unique_ptr<CImpl> m_impl;
};

// Empties "[AmountResult]" of the project in one transaction (the menu's reset). False with the
// database's message in `error` when the table cannot be opened or emptied; nothing is deleted
// then.
bool ClearTakeoffResults(const std::string& projectFolder, std::string* error);
