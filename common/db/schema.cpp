#include "common/db/schema.h"

#include <algorithm>
#include <iostream>

#include "common/db/columntables.h"
#include "common/db/ctrltables.h"
#include "common/db/dbexception.h"
#include "common/db/extensiontables.h"
#include "common/db/fabtagtables.h"
#include "common/db/footingtables.h"
#include "common/db/girdertables.h"
#include "common/db/locations.h"
#include "common/db/membermethods.h"
#include "common/db/procdata.h"
#include "common/db/procdataowner.h"
#include "common/db/projectheader.h"
#include "common/db/sectionops.h"
#include "common/db/sectiontables.h"
#include "common/db/seed.h"
#include "common/db/takeofftables.h"
#include "common/db/takeoffsettings.h"
#include "common/db/walltables.h"
#include "common/db/settingstables.h"
#include "common/db/shapedata.h"
#include "common/db/shapetables.h"
#include "common/db/exporttables.h"
#include "common/db/printerselect.h"
#include "common/db/spacertables.h"
#include "common/db/sortkeys.h"
#include "common/db/spirallimits.h"
#include "common/db/structtype.h"
#include "common/platform/files.h"

namespace {

template <class T>
RecordsetFactory Make() {
  return [] { return std::unique_ptr<CRecordset>(new T()); };
}

}  // namespace

std::vector<RecordsetFactory> ControlDatabaseTables() {
  return {
      Make<CCtrlDBWorkFolder>(), Make<CCtrlDBSizeInfo>(), Make<CCtrlDBMatrial>(),
      Make<CCtrlDBPartInfo>(),   Make<CCtrlDBStdStock>(), Make<CCtrlDBFontA>(),
      Make<CCtrlDBFolderList>(), Make<CCtrlDBPartNameList>(), Make<CCtrlDBPrintSetting>(),
      // The copy of the shape tables that the section editors read.
      Make<CDBType>(), Make<CDBTypeSub>(),
  };
}

std::vector<RecordsetFactory> ProjectDatabaseTables() {
  return {
      Make<CCtrlDBInfomation>(),
      Make<CCtrlDBComment>(),
      Make<CCtrlDBLogControl>(),
      Make<CCtrlDBAmountData>(),
      Make<CCtrlDBAmountMultiValue>(),
      Make<CCtrlDBPartBase>(),
      Make<CCtrlDBPartBaseDetail>(),
      Make<CCtrlDBSingleBase>(),
      Make<CCtrlDBSingleBaseChain>(),
      Make<CCtrlDBSingleChain>(),
      Make<CCtrlDBSingleChainChain>(),
      Make<CCtrlDBSingleChainGirder>(),
      Make<CCtrlDBSingleWall>(),
      Make<CCtrlDBWallOpening>(),
      Make<CCtrlDBStructSlab>(),
      Make<CCtrlDBMultiHead>(),
      Make<CCtrlDBMultiData>(),
      Make<CCtrlDBMultiPara>(),
      Make<CCtrlDBPartSlabSub>(),
      // Project settings.
      Make<CCtrlDBFloorInfo>(), Make<CCtrlDBSpanInfo>(), Make<CCtrlDBUsingStock>(),
      Make<CCtrlDBMethodGeneral>(), Make<CCtrlDBMethodAll>(), Make<CCtrlDBGirderMethod>(),
      Make<CCtrlDBMethodGirderAdd>(), Make<CCtrlDBCalcMethodGirder>(),
      Make<CCtrlDBCalcMethodWall>(), Make<CCtrlDBCalcMethodSlab>(),
      Make<CCtrlDBStructType>(), Make<CCtrlDBChainMethod>(), Make<CCtrlDBBaseMethod>(),
      Make<CCtrlDBWallMethod>(), Make<CCtrlDBSlabMethod>(),
      // Section registers.
      Make<CCtrlDBPartChain>(), Make<CCtrlDBPartGirder>(), Make<CCtrlDBPartGirderStr>(),
      Make<CCtrlDBPartSlab>(), Make<CCtrlDBPartWall>(),
      // Girder runs and fabrication-detail lines.
      Make<CCtrlDBSingleGirder>(), Make<CCtrlDBSingleGirderGirder>(),
      Make<CCtrlDBSingleGirderChain>(), Make<CCtrlDBSingleGirderAdd>(), Make<CCtrlDBProcData>(),
      Make<CCtrlDBAnyCode>(), Make<CCtrlDBProcDataNumber>(), Make<CCtrlDBProcDataHand>(),
      Make<CCtrlDBProcDataOwner>(),
      // Take-off settings.
      Make<CCtrlDBSerachMode>(), Make<CCtrlDBAmountMode>(),
      Make<CCtrlDBAmountLoadMode>(), Make<CCtrlDBMethodSPR>(),
      // Fabrication tags: person in charge and colours.
      Make<CCtrlDBChargeName>(), Make<CCtrlDBProcPRColor>(),
  };
}

std::vector<RecordsetFactory> ShapeDatabaseTables() {
  return {Make<CDBType>(), Make<CDBTypeSub>()};
}

std::vector<RecordsetFactory> SpacerDatabaseTables() { return {Make<CCtrlDBExtract>()}; }

std::vector<RecordsetFactory> ExportDatabaseTables() { return {Make<CCtrlDBEnvelopemant>()}; }

std::vector<RecordsetFactory> PrinterSelectDatabaseTables() {
  return {Make<CDBPrinterSelect>()};
}

bool AddMissingProjectTables(const std::shared_ptr<CDbConnection>& conn) {
  // Each failure is told here; one that met another program's lock is tried again later
  // (`CDbConnection::TablesCheckDue`).
  auto tell = [&](const char* what, const CDBException& e) {
    std::cerr << conn->Path() << ": " << what << " cannot be added: " << e.what() << '\n';
    if (IsBusyError(e)) conn->TablesCheckMetLock();
    return false;
  };
  CMissingSchema missing;
  // Until the tables are known complete, recordsets read around the columns the file lacks.
  conn->m_bTablesIncomplete = true;
  try {
    const CStoredSchema stored = ReadStoredSchema(*conn);
    // A database without a single table is a lost project (a file emptied by a failed copy),
    // not an older one: it is left as it is, so the loss shows instead of an empty project.
    if (stored.Tables.empty()) return false;
    // One look at the schema finds both; the run-number indexes of an older project (and of
    // the tables made now) are a step of their own after the tables.
    missing = FindMissing(*conn, stored, ProjectDatabaseTables(), ELook::Both,
                          ELostColumns::Damage);
    const bool lacking = !missing.CreateSql.empty() || !missing.AlterSql.empty();
    if (lacking && conn->IsReadOnly()) {
      std::cerr << conn->Path() << ": read-only, the missing tables and columns are not added; "
                << "what it lacks reads as empty\n";
      return true;
    }
    AddTables(conn, missing, SeedProjectDatabase);
    // A table that lost a column of its first layout stays as it is: its reads fail naming the
    // column (CDamagedDataException), while the other tables read as usual.
    conn->m_bTablesIncomplete = !missing.LostColumns.empty();
    for (const std::string& column : missing.LostColumns)
      std::cerr << conn->Path() << ": damaged, the table lacks the column " << column << '\n';
  } catch (const CDBException& e) {
    return tell("the missing tables and columns", e);
  }
  // The indexes only speed reads up: without them (a busy or full project) every read still
  // works, so their failure keeps the tables made above.
  try {
    AddIndexes(conn, missing);
  } catch (const CDBException& e) {
    return tell("the missing indexes", e);
  }
  return true;
}

std::vector<std::string> MissingProjectTables(CDbConnection& conn) {
  const CMissingSchema missing = FindMissing(conn, ReadStoredSchema(conn), ProjectDatabaseTables(),
                                             ELook::Tables, ELostColumns::Damage);
  std::vector<std::string> names = missing.Created;
  names.insert(names.end(), missing.AddedColumns.begin(), missing.AddedColumns.end());
  return names;
}

namespace {

void EnsureDatabase(const std::string& path, const std::vector<RecordsetFactory>& tables,
                    SeedFunction seed) {
  if (!rbfs::Exists(path)) CDbConnection::Create(path);
  auto conn = CDbConnection::Get(path);
  EnsureTables(conn, tables, seed);
  EnsureIndexes(conn, tables);
  // The tables were checked just now; the first recordset that opens the file need not again.
  conn->m_bTablesChecked = true;
}

}  // namespace

void EnsureControlDatabase(const std::string& programFolder) {
  const std::string path = rbfs::ResolveCaseInsensitive(programFolder, kControlDbFile);
  EnsureDatabase(path, ControlDatabaseTables(), SeedControlDatabase);
  // The kinds a member program writes that an older master lacks.
  AddMissingMemberKinds(CDbConnection::Get(path));
  // Shapes added to the data files since the database was made, and the corrected rows of the
  // shipped codes of a newer catalogue version, reach it on the next build.
  UpdateShippedShapes(path, BuiltInShapes(EShapeDataSet::kControlShapes));
}

void EnsureProjectDatabase(const std::string& path) {
  EnsureDatabase(path, ProjectDatabaseTables(), SeedProjectDatabase);
}

void EnsureShapeDatabase(const std::string& programFolder) {
  const std::string path = rbfs::ResolveCaseInsensitive(programFolder, kShapeDbFile);
  EnsureDatabase(path, ShapeDatabaseTables(), SeedShapeDatabase);
  UpdateShippedShapes(path, BuiltInShapes(EShapeDataSet::kBarShapes));
}

bool UpdateShapeCatalogues(const std::string& programFolder) {
  bool ok = true;
  const std::pair<const char*, EShapeDataSet> sets[] = {
      {kShapeDbFile, EShapeDataSet::kBarShapes}, {kControlDbFile, EShapeDataSet::kControlShapes}};
  for (const auto& [file, set] : sets) {
    const std::string path = rbfs::ResolveCaseInsensitive(programFolder, file);
    if (!rbfs::Exists(path)) continue;
    try {
      if (ShapeCatalogVersionOf(path) < kShapeCatalogVersion)
        UpdateShippedShapes(path, BuiltInShapes(set));
    } catch (const CDBException&) {
      ok = false;
    }
  }
  return ok;
}

bool UpdateMemberKindMaster(const std::string& programFolder) {
  const std::string path = rbfs::ResolveCaseInsensitive(programFolder, kControlDbFile);
  if (!rbfs::Exists(path)) return true;
  try {
    AddMissingMemberKinds(CDbConnection::Get(path));
  } catch (const CDBException& e) {
    std::cerr << path << ": the member kinds cannot be added: " << e.what() << '\n';
    return false;
  }
  return true;
}

void EnsureSpacerDatabase(const std::string& programFolder) {
  const std::string path = rbfs::ResolveCaseInsensitive(programFolder, kSpacerDbFile);
  EnsureDatabase(path, SpacerDatabaseTables(), nullptr);
}

void EnsureExportDatabase(const std::string& programFolder) {
  const std::string path = rbfs::ResolveCaseInsensitive(programFolder, kExportDbFile);
  EnsureDatabase(path, ExportDatabaseTables(), nullptr);
}

void EnsurePrinterSelectDatabase(const std::string& programFolder) {
  const std::string path = rbfs::ResolveCaseInsensitive(programFolder, kPrinterSelectDbFile);
  EnsureDatabase(path, PrinterSelectDatabaseTables(), nullptr);
}
