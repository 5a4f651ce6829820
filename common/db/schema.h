#pragma once
// The tables of each database, listed once, and the creation of the databases from them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/db/recordset.h"

using RecordsetFactory = std::function<std::unique_ptr<CRecordset>()>;

std::vector<RecordsetFactory> ControlDatabaseTables();
std::vector<RecordsetFactory> ProjectDatabaseTables();
std::vector<RecordsetFactory> ShapeDatabaseTables();
// The spacer program's result database "SPACER.mdb": "[Extract]".
std::vector<RecordsetFactory> SpacerDatabaseTables();

// Creates every listed table that the database lacks; returns the bare names of the tables it
// created (so seeding touches only new tables). The file must exist.
std::vector<std::string> EnsureTables(const std::string& path,
                                      const std::vector<RecordsetFactory>& tables);

// Creates the database file when it does not exist, then adds the tables it lacks and seeds the
// ones just created. Existing rows are never touched: user data survive a rebuild.
void EnsureControlDatabase(const std::string& programFolder);
void EnsureProjectDatabase(const std::string& path);
void EnsureShapeDatabase(const std::string& programFolder);
void EnsureSpacerDatabase(const std::string& programFolder);
// The databases of a program folder: "CTRLMAIN.mdb", "QVTYPE.mdb", "SPACER.mdb" and
// "MDB/QVCONST.MDB".
void EnsureProgramFolderDatabases(const std::string& programFolder);
