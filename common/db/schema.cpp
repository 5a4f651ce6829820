#include "common/db/schema.h"

#include <algorithm>

#include "common/db/ctrltables.h"
#include "common/db/locations.h"
#include "common/db/projectheader.h"
#include "common/db/seed.h"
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
  };
}

std::vector<RecordsetFactory> ProjectDatabaseTables() {
  return {
      Make<CCtrlDBInfomation>(),
      Make<CCtrlDBLogControl>(),
  };
}

std::vector<RecordsetFactory> ShapeDatabaseTables() { return {}; }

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
  EnsureDatabase(rbfs::ResolveCaseInsensitive(programFolder, kControlDbFile),
                 ControlDatabaseTables(), SeedControlDatabase);
}

void EnsureProjectDatabase(const std::string& path) {
  EnsureDatabase(path, ProjectDatabaseTables(), SeedProjectDatabase);
}

void EnsureShapeDatabase(const std::string& programFolder) {
  EnsureDatabase(rbfs::ResolveCaseInsensitive(programFolder, kShapeDbFile),
                 ShapeDatabaseTables(), SeedShapeDatabase);
}

void EnsureProgramFolderDatabases(const std::string& programFolder) {
  rbfs::MakeDirectory(programFolder);
  EnsureControlDatabase(programFolder);
  EnsureShapeDatabase(programFolder);
  std::string templateFolder = rbfs::ResolveCaseInsensitive(programFolder, kTemplateFolder);
  rbfs::MakeDirectory(templateFolder);
  EnsureProjectDatabase(rbfs::ResolveCaseInsensitive(templateFolder, kProjectDbFile));
}
