#include "common/db/schema.h"

#include <algorithm>

#include "common/db/columntables.h"
#include "common/db/ctrltables.h"
#include "common/db/extensiontables.h"
#include "common/db/footingtables.h"
#include "common/db/girdertables.h"
#include "common/db/locations.h"
#include "common/db/membermethods.h"
#include "common/db/procdata.h"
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
      Make<CCtrlDBFolderList>(),
      // The copy of the shape tables that the section editors read.
      Make<CDBType>(), Make<CDBTypeSub>(),
  };
}

std::vector<RecordsetFactory> ProjectDatabaseTables() {
  return {
      Make<CCtrlDBInfomation>(),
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
      Make<CCtrlDBStructType>(), Make<CCtrlDBChainMethod>(), Make<CCtrlDBBaseMethod>(),
      // Section registers.
      Make<CCtrlDBPartChain>(), Make<CCtrlDBPartGirder>(), Make<CCtrlDBPartGirderStr>(),
      Make<CCtrlDBPartSlab>(), Make<CCtrlDBPartWall>(),
      // Girder runs and fabrication-detail lines.
      Make<CCtrlDBSingleGirder>(), Make<CCtrlDBSingleGirderGirder>(),
      Make<CCtrlDBSingleGirderChain>(), Make<CCtrlDBSingleGirderAdd>(), Make<CCtrlDBProcData>(),
      // Take-off settings.
      Make<CCtrlDBSerachMode>(), Make<CCtrlDBAmountMode>(),
      Make<CCtrlDBAmountLoadMode>(), Make<CCtrlDBMethodSPR>(),
  };
}

std::vector<RecordsetFactory> ShapeDatabaseTables() {
  return {Make<CDBType>(), Make<CDBTypeSub>()};
}

std::vector<std::string> EnsureTables(const std::string& path,
                                      const std::vector<RecordsetFactory>& tables) {
  auto conn = CDbConnection::Get(path);
  std::vector<std::string> created;
  CTransaction tx(conn);
  for (const auto& make : tables) {
    auto rs = make();
    if (conn->TableExists(rs->BareTableName())) continue;
    conn->Exec(rs->CreateTableSQL());
    created.push_back(rs->BareTableName());
  }
  tx.Commit();
  return created;
}

namespace {

void EnsureDatabase(const std::string& path, const std::vector<RecordsetFactory>& tables,
                    void (*seed)(const std::string&, const std::vector<std::string>&)) {
  if (!rbfs::Exists(path)) CDbConnection::Create(path);
  auto created = EnsureTables(path, tables);
  if (seed && !created.empty()) seed(path, created);
}

}  // namespace

void EnsureControlDatabase(const std::string& programFolder) {
  const std::string path = rbfs::ResolveCaseInsensitive(programFolder, kControlDbFile);
  EnsureDatabase(path, ControlDatabaseTables(), SeedControlDatabase);
  // Shapes added to the data files since the database was made reach it on the next build.
  AddMissingShapes(path, BuiltInShapes(EShapeDataSet::kControlShapes));
}

void EnsureProjectDatabase(const std::string& path) {
  EnsureDatabase(path, ProjectDatabaseTables(), SeedProjectDatabase);
}

void EnsureShapeDatabase(const std::string& programFolder) {
  const std::string path = rbfs::ResolveCaseInsensitive(programFolder, kShapeDbFile);
  EnsureDatabase(path, ShapeDatabaseTables(), SeedShapeDatabase);
  AddMissingShapes(path, BuiltInShapes(EShapeDataSet::kBarShapes));
}

void EnsureProgramFolderDatabases(const std::string& programFolder) {
  rbfs::MakeDirectory(programFolder);
  EnsureControlDatabase(programFolder);
  EnsureShapeDatabase(programFolder);
  std::string templateFolder = rbfs::ResolveCaseInsensitive(programFolder, kTemplateFolder);
  rbfs::MakeDirectory(templateFolder);
  EnsureProjectDatabase(rbfs::ResolveCaseInsensitive(templateFolder, kProjectDbFile));
}
