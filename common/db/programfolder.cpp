#include "common/db/programfolder.h"

#include "common/db/database.h"
#include "common/db/locations.h"
#include "common/db/schema.h"
#include "common/db/settingsdefaults.h"
#include "common/platform/files.h"

void EnsureProgramFolderDatabases(const std::string& programFolder) {
  rbfs::MakeDirectory(programFolder);
  EnsureControlDatabase(programFolder);
  EnsureShapeDatabase(programFolder);
  EnsureSpacerDatabase(programFolder);
  EnsureExportDatabase(programFolder);
  EnsurePrinterSelectDatabase(programFolder);
  std::string templateFolder = rbfs::ResolveCaseInsensitive(programFolder, kTemplateFolder);
  rbfs::MakeDirectory(templateFolder);
  const std::string templatePath = rbfs::ResolveCaseInsensitive(templateFolder, kProjectDbFile);
  EnsureProjectDatabase(templatePath);
  // A new project starts with the default settings: settings tables of the template without a
  // row get the rows of data/settings (a table that holds a row is left as it is).
  WriteDefaultRows(CDbConnection::Get(templatePath),
                   rbfs::ResolveCaseInsensitive(programFolder, kControlDbFile),
                   BuiltInSettingsDefaults());
  // The exchange program's transfer database "SENDTO/QVCONST.MDB", as an installation provides
  // it; an existing one is kept.
  std::string transferFolder = rbfs::ResolveCaseInsensitive(programFolder, kTransferFolder);
  rbfs::MakeDirectory(transferFolder);
  EnsureProjectDatabase(rbfs::ResolveCaseInsensitive(transferFolder, kProjectDbFile));
}
