#pragma once
// The tables of each database, listed once, and the creation of the databases from them.
#include <memory>
#include <string>
#include <vector>

#include "common/db/recordset.h"
#include "common/db/tablecheck.h"

std::vector<RecordsetFactory> ControlDatabaseTables();
std::vector<RecordsetFactory> ProjectDatabaseTables();
std::vector<RecordsetFactory> ShapeDatabaseTables();
// The spacer program's result database "SPACER.mdb": "[Extract]".
std::vector<RecordsetFactory> SpacerDatabaseTables();
// The export program's settings database "TALLYEXPORT.MDB": "[Envelopemant]".
std::vector<RecordsetFactory> ExportDatabaseTables();
// The drawing program's printer database "BSPRSEL.mdb": "[PrinterSelect]".
std::vector<RecordsetFactory> PrinterSelectDatabaseTables();

// EnsureTables with the project tables and their seeding, then EnsureIndexes, for a project
// opened by a program: each in one write transaction of its own, the indexes after the tables.
// Of the columns a table lacks only the later ones (CFieldExchange::LaterColumns) are added: a
// column of a table's first layout that it lacks is damage, left as it is and told on the
// standard error; the connection stays `m_bTablesIncomplete`, so that table's reads fail naming
// the column (CDamagedDataException) while the others read as usual.
// False when the check failed (a busy, full or damaged file, or one without any table: a file
// that holds no table is taken for a lost project, not completed): a failed step leaves the file
// unchanged, and is told on the standard error with the file and the reason. A read-only file
// that lacks tables or columns is left as it is (told on the standard error too). Unless the
// tables were made complete, the connection is marked `m_bTablesIncomplete`, so its recordsets
// read what the file lacks as empty.
bool AddMissingProjectTables(const std::shared_ptr<CDbConnection>& conn);
// The tables ("T") and later columns ("[T].[C]") of the project classes that the database lacks,
// read from its schema: what AddMissingProjectTables adds. Raises CDBException.
std::vector<std::string> MissingProjectTables(CDbConnection& conn);

// Creates the database file when it does not exist, then adds the tables it lacks and seeds the
// ones just created; the control database's member-kind master also gets the kinds a member
// program writes that it lacks (AddMissingMemberKinds). Existing rows are never touched: user
// data survive a rebuild.
void EnsureControlDatabase(const std::string& programFolder);
void EnsureProjectDatabase(const std::string& path);
void EnsureShapeDatabase(const std::string& programFolder);
void EnsureSpacerDatabase(const std::string& programFolder);
void EnsureExportDatabase(const std::string& programFolder);
void EnsurePrinterSelectDatabase(const std::string& programFolder);
// At a program's start: the shape catalogues of the program folder ("QVTYPE.mdb", "CTRLMAIN.mdb")
// that exist and carry an older catalogue version take the shipped rows (UpdateShippedShapes).
// Creates nothing; false when a database could not be read or written (it is left as it was).
bool UpdateShapeCatalogues(const std::string& programFolder);
// At a program's start: the member-kind master of the program folder's "CTRLMAIN.mdb", when it
// exists, gets the kinds a member program writes that it lacks (AddMissingMemberKinds, its rows
// untouched). Creates nothing; false (told on the standard error) when the database could not be
// read or written (it is left as it was).
bool UpdateMemberKindMaster(const std::string& programFolder);
