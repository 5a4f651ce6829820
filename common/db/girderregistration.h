#pragma once
// One registered girder run in memory: its head, 50 spans and 51 column ends (span i lies
// between end i and end i + 1), and its load from and save to the four girder tables.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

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

// The load of the registration dialog: as LoadRegistration, but the child rows are read only
// when the head exists, and the head's number is n afterwards in either case.
void LoadGirderRun(const std::string& projectFolder, CGirderRegistration& run, std::int32_t n);

// Writes the run: the head row, then the run's column ends (Continuous + 1), spans (Continuous)
// and extra-thickness entries in use, each table's rows of the run deleted and written again.
// Everything happens in one transaction: when any write fails nothing of the save is kept, the
// stored run stays as it was and the database error is raised to the caller.
void SaveGirderRun(const std::string& projectFolder, const CGirderRegistration& run);
