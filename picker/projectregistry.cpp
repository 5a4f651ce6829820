/*
 * Adds and removes project registrations in "[FolderList]" of the control database, and creates,
 * copies and deletes the project database files. Work of several steps runs in a CTransaction
 * committed last, so an early return or exception leaves the table as it was; files and folders
 * are outside it and are not undone. Functions that open or copy a database catch CDBException and
 * turn it into a failure result. DeleteRegistration hands back the folder name, since the row that
 * held it is gone afterwards.
 */
#include "picker/projectregistry.h"

#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/database.h"
#include "common/platform/files.h"
#include "common/platform/text.h"
#include "picker/projectlist.h"

std::string TemplateDatabasePath(const std::string& programFolder) {
  return rbfs::ResolveCaseInsensitive(rbfs::Join(programFolder, kTemplateFolder),
                                      kProjectDbFileLower);
}

std::string DataFolderPath(const std::string& programFolder) {
  return rbfs::Join(programFolder, "Data");
}

std::string PreinstallFolderPath(const std::string& programFolder, int n) {
  return rbfs::Join(DataFolderPath(programFolder), rbtext::Format("Folder%03d", n));
}

bool CopyTemplateDatabase(const std::string& programFolder, const std::string& folder) {
  const std::string source = TemplateDatabasePath(programFolder);
  if (!rbfs::Exists(source)) return false;
  const std::string existing = ProjectDatabasePath(folder);
  if (rbfs::Exists(existing)) {
    try {
      // The template replaces the contents of the database already there, so a caller that must
      // keep a project looks for the file first, as PreinstallProjects does.
      BackupDatabase(source, existing);
    } catch (const CDBException&) {
      return false;
    }
    return true;
  }
  const std::string target = rbfs::Join(folder, kProjectDbFileLower);
  try {
    return CopyDatabaseToFile(source, target) && rbfs::Exists(target);
  } catch (const CDBException&) {
    return false;
  }
}

ERegisterResult RegisterProjectFolder(const std::string& programFolder, const std::string& folder,
                                      bool copyTemplate, std::int32_t index) {
  // Normalized before the checks, because the duplicate search and the stored row both use this
  // form: two spellings that normalize alike count as one folder.
  const std::string name = NormalizeFolderName(folder);
  if (name.empty()) return ERegisterResult::Refused;
  if (!FolderFitsColumn(name)) return ERegisterResult::TooLong;
  try {
    CCtrlDBFolderList rs;
    rs.m_strFolder = programFolder;
    // The write lock is taken before the check, so no other program can register the same
    // folder between the check and the insert.
    CTransaction tx(rs.Connection());
    rs.SetFilter("[FolderName] = ?", {name});
    {
      CRecordsetOpen<CCtrlDBFolderList> open(rs);
      if (!rs.IsEOF()) return ERegisterResult::Refused;
      rs.AddNew();
      rs.m_Index = index;
      rs.m_FolderName = name;
      rs.m_GroupCode = 0;
      rs.Update();
    }
    // Copied only once the registration is known to be new; a failed copy rolls the row back.
    if (copyTemplate && !CopyTemplateDatabase(programFolder, name))
      return ERegisterResult::CopyFailed;
    tx.Commit();
  } catch (const CDBException&) {
    return ERegisterResult::Refused;
  }
  return ERegisterResult::Registered;
}

bool CopyProjectDatabase(const std::string& sourceFolder, const std::string& targetFolder) {
  const std::string source = ProjectDatabasePath(sourceFolder);
  const std::string target = ProjectDatabasePath(targetFolder);
  if (!rbfs::Exists(source) || source == target) return false;
  try {
    // Into a project another program may have open through the engine's backup, which its
    // readers see whole; a new one is made beside its name and renamed when complete.
    if (rbfs::Exists(target))
      BackupDatabase(source, target);
    else if (!CopyDatabaseToFile(source, target))
      return false;
  } catch (const CDBException&) {
    return false;
  }
  return rbfs::Exists(target);
}

std::optional<std::string> DeleteRegistration(const std::string& programFolder,
                                              std::int32_t index) {
  try {
    CCtrlDBFolderList rs;
    rs.m_strFolder = programFolder;
    rs.SetFilter("[Index] = ?", {std::int64_t{index}});
    CRecordsetOpen<CCtrlDBFolderList> open(rs);
    if (rs.IsEOF()) return std::nullopt;
    // Taken before Delete, while the recordset still stands on the row. An unknown index and a
    // database failure both give nullopt, so a caller cannot tell them apart.
    std::string folder = rs.m_FolderName;
    rs.Delete();
    return folder;
  } catch (const CDBException&) {
    return std::nullopt;
  }
}

bool DeleteProjectDatabase(const std::string& folder) {
  const std::string path = ProjectDatabasePath(folder);
  if (!rbfs::Exists(path)) return true;
  // This program's own connection has to go first, as Windows normally refuses to delete a file
  // that is still open.
  CDbConnection::Release(path);
  return rbfs::DeleteFile(path);
}

// One transaction spans the loop: either the whole list goes or, after a failure, none of it. The
// project folders and their databases are not touched.
bool DeleteAllRegistrations(const std::string& programFolder) {
  try {
    CCtrlDBFolderList rs;
    rs.m_strFolder = programFolder;
    CTransaction tx(rs.Connection());
    {
      CRecordsetOpen<CCtrlDBFolderList> open(rs);
      for (; !rs.IsEOF(); rs.MoveNext()) rs.Delete();
    }
    tx.Commit();
    return true;
  } catch (const CDBException&) {
    return false;
  }
}

// Tests the paths of folders 1 to kPreinstallFolderCount before anything is made, so a program
// folder whose path is too long is refused as a whole and not halfway through.
bool PreinstallFitsColumn(const std::string& programFolder) {
  for (int n = 1; n <= kPreinstallFolderCount; ++n)
    if (!FolderFitsColumn(PreinstallFolderPath(programFolder, n))) return false;
  return true;
}

bool PreinstallProjects(const std::string& programFolder, int* registered) {
  if (registered) *registered = 0;
  if (!PreinstallFitsColumn(programFolder)) return false;
  try {
    CCtrlDBFolderList rs;
    rs.m_strFolder = programFolder;
    CTransaction tx(rs.Connection());
    CRecordsetOpen<CCtrlDBFolderList> open(rs);
    // Goes on just with an empty list, so the numbers 1 to kPreinstallFolderCount cannot clash
    // with an "[Index]" already registered.
    if (!rs.IsEOF()) return false;

    rbfs::MakeDirectory(DataFolderPath(programFolder));
    int count = 0;
    for (int n = 1; n <= kPreinstallFolderCount; ++n) {
      const std::string folder = PreinstallFolderPath(programFolder, n);
      rbfs::MakeDirectory(folder);
      // A database already in the folder is someone's project: keep it and register it.
      if (!rbfs::Exists(ProjectDatabasePath(folder)) &&
          !CopyTemplateDatabase(programFolder, folder))
        continue;
      // The index is the folder number and not the count: if just folder 2 gets no database, 2
      // stays unused and *registered ends as kPreinstallFolderCount - 1.
      rs.AddNew();
      rs.m_Index = n;
      rs.m_FolderName = folder;
      rs.m_GroupCode = 0;
      rs.Update();
      ++count;
    }
    // Closed by hand, because open lives to the end of the try block and the recordset would
    // otherwise still be open at Commit.
    rs.Close();
    tx.Commit();
    if (registered) *registered = count;
    return true;
  } catch (const CDBException&) {
    return false;
  }
}
