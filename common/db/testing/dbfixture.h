#pragma once
// Test support: a temporary program folder with generated databases and a project folder with
// its own project database, removed again at the end of the test.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/database.h"
#include "common/db/locations.h"
#include "common/db/programfolder.h"
#include "common/db/schema.h"

class CTempFolder {
 public:
  CTempFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "rbtest.XXXXXX").string();
    m_path = ::mkdtemp(tmpl.data());
  }
  ~CTempFolder() {
    CDbConnection::ReleaseAll();
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  CTempFolder(const CTempFolder&) = delete;
  CTempFolder& operator=(const CTempFolder&) = delete;
  const std::string& Path() const { return m_path; }
  std::string operator/(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

// A program folder ("CTRLMAIN.mdb", "QVTYPE.mdb", "MDB/QVCONST.MDB") and project folders
// "Data/Folder001", "Data/Folder002", ... (one unless asked for more), each holding a project
// database made from the same tables.
class CProjectFixture {
 public:
  explicit CProjectFixture(int projects = 1) {
    m_program = m_root.Path() + "/program";
    EnsureProgramFolderDatabases(m_program);
    for (int i = 1; i <= projects; ++i) {
      std::string folder = m_program + "/Data/Folder00" + std::to_string(i);
      std::filesystem::create_directories(folder);
      EnsureProjectDatabase(folder + "/" + kProjectDbFile);
      m_projects.push_back(folder);
    }
  }
  const std::string& ProgramFolder() const { return m_program; }
  const std::string& ProjectFolder(int i = 0) const { return m_projects.at(i); }
  std::string ProjectDb(int i = 0) const { return ProjectFolder(i) + "/" + kProjectDbFile; }
  std::string ControlDb() const { return m_program + "/" + kControlDbFile; }
  // Registers every project folder in "[FolderList]", numbered 1, 2, ... in folder order.
  void RegisterProjects() const {
    CCtrlDBFolderList rs;
    rs.m_strFolder = m_program;
    rs.SetFilter("0");
    CRecordsetOpen<CCtrlDBFolderList> open(rs);
    for (size_t i = 0; i < m_projects.size(); ++i) {
      rs.AddNew();
      rs.m_Index = static_cast<std::int32_t>(i + 1);
      rs.m_FolderName = m_projects[i];
      rs.m_GroupCode = 0;
      rs.Update();
    }
  }

 private:
  CTempFolder m_root;
  std::string m_program;
  std::vector<std::string> m_projects;
};

// Runs code with the current directory set to `folder` (the control-database masters read their
// folder from it), restoring the previous one afterwards.
class CCurrentDirectory {
 public:
  explicit CCurrentDirectory(const std::string& folder)
      : m_previous(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~CCurrentDirectory() {
    std::error_code ec;
    std::filesystem::current_path(m_previous, ec);
  }

 private:
  std::filesystem::path m_previous;
};
