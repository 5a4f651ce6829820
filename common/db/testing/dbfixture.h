#pragma once
// Test support: a temporary program folder with generated databases and a project folder with
// its own project database, removed again at the end of the test.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/db/database.h"
#include "common/db/locations.h"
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

// A program folder ("CTRLMAIN.mdb", "QVTYPE.mdb", "MDB/QVCONST.MDB") and one project folder
// "Data/Folder001" holding a project database made from the same tables.
class CProjectFixture {
 public:
  CProjectFixture() {
    m_program = m_root.Path() + "/program";
    m_project = m_program + "/Data/Folder001";
    EnsureProgramFolderDatabases(m_program);
    std::filesystem::create_directories(m_project);
    EnsureProjectDatabase(m_project + "/" + kProjectDbFile);
  }
  const std::string& ProgramFolder() const { return m_program; }
  const std::string& ProjectFolder() const { return m_project; }
  std::string ProjectDb() const { return m_project + "/" + kProjectDbFile; }
  std::string ControlDb() const { return m_program + "/" + kControlDbFile; }

 private:
  CTempFolder m_root;
  std::string m_program, m_project;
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
