#pragma once
// One registered girder run in memory: its head, 50 spans and 51 column ends (span i lies
// between end i and end i + 1), and its load from and save to the four girder tables.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/db/database.h"
#include "common/db/girdertables.h"

struct CGirderRegistration {
  CSingleGirderRecord Head;
  std::array<CGirderSpanRecord, kMaxGirderSpans> Spans{};
  std::array<CGirderChainRecord, kMaxGirderColumnEnds> ColumnEnds{};
  bool operator==(const CGirderRegistration&) const = default;
};

// Every field back to its reset value: texts empty, numbers 0, Floor, Multiple and Continuous 1.
void ClearGirderRegistration(CGirderRegistration& run);

// The load of the batch calculation: the run is reset, then head, column ends, spans and extra
// thickness of number n are read, each where rows exist (a missing head leaves a reset head
// with number 0). Always true.
bool LoadRegistration(const std::string& projectFolder, CGirderRegistration& run,
                      std::int32_t n);
// The same on the project database's connection, resolved once by the caller (a batch).
bool LoadRegistration(const std::shared_ptr<CDbConnection>& projectDb, CGirderRegistration& run,
                      std::int32_t n);

// Every registered run of a project, read at once with one scan of each of the four tables, for
// a batch that visits the runs one after another: Load(n) gives what LoadRegistration gives for
// n, without a query per run. The tables are read when the store is made; later writes to them
// are not seen. Raises CDBException when a table cannot be read. With `damage`, a row holding a
// damaged value is kept (the value cleared) and its damage noted there under its run's number,
// for a batch that fails that run alone (a damaged "[RcdNo]" is raised); without, it is raised.
class CGirderRunStore {
 public:
  explicit CGirderRunStore(const std::shared_ptr<CDbConnection>& projectDb,
                           CDamageByMember* damage = nullptr);
  // The number of every head row, in number order (a number stored twice comes twice).
  const std::vector<std::int32_t>& RunNumbers() const { return m_numbers; }
  void Load(std::int32_t n, CGirderRegistration& run) const;

 private:
  std::vector<std::int32_t> m_numbers;
  std::vector<CSingleGirderRecord> m_heads;  // each sorted by run number, then table order
  std::vector<CGirderSpanRow> m_spans;
  std::vector<CGirderChainRow> m_ends;
  std::vector<CGirderAddRow> m_additions;
};

// The load of the registration dialog: as LoadRegistration, but the child rows are read only
// when the head exists, and the head's number is n afterwards in either case. Returns whether
// the head exists.
bool LoadGirderRun(const std::string& projectFolder, CGirderRegistration& run, std::int32_t n);

// Writes the run: the head row, then the run's column ends (Continuous + 1), spans (Continuous)
// and extra-thickness entries in use, each table's rows of the run deleted and written again.
// Everything happens in one transaction: when any write fails nothing of the save is kept, the
// stored run stays as it was and the database error is raised to the caller.
void SaveGirderRun(const std::string& projectFolder, const CGirderRegistration& run);
