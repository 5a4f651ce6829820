/*
 * Gives each test its own program folder under a temporary root and reads or writes its tables
 * directly through recordsets, bypassing the registry functions under test. Making a project and
 * registering it are separate steps, so a test can register a missing folder or leave a project
 * unlisted. Each helper opens its own recordset, so results reflect what is stored at the time of
 * the call.
 */
#pragma once
// A program folder with its generated databases ("CTRLMAIN.mdb", "MDB/QVCONST.MDB") and no
// registered project, plus helpers that build project folders through the recordset classes.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/projectheader.h"
#include "common/db/programfolder.h"
#include "common/db/schema.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/files.h"

class CPickerFixture {
 public:
  CPickerFixture() : m_program(m_root / "program") { EnsureProgramFolderDatabases(m_program); }

  const std::string& ProgramFolder() const { return m_program; }
  // Nothing is created here. An empty name gives the root prefix including its separator, so a
  // prefix of 20 bytes plus a 180-byte name makes a 200-byte path.
  std::string Path(const std::string& name) const { return m_root / name; }

  // A project folder (under the temporary root) holding a project database whose header has
  // the given site name and building company. Returns the folder.
  std::string MakeProject(const std::string& name, const std::string& siteName = "",
                          const std::string& customer = "") {
    std::string folder = m_root / name;
    std::filesystem::create_directories(folder);
    EnsureProjectDatabase(rbfs::Join(folder, kProjectDbFile));
    SetHeader(folder, siteName, customer);
    return folder;
  }

  static void SetHeader(const std::string& folder, const std::string& siteName,
                        const std::string& customer) {
    CCtrlDBInfomation rs;
    rs.m_strFolder = folder;
    CRecordsetOpen<CCtrlDBInfomation> open(rs);
    // Reusing an existing header row keeps a repeated call from adding a second one.
    if (rs.IsEOF())
      rs.AddNew();
    else
      rs.Edit();
    rs.m_Texts.ConstructionName = siteName;
    rs.m_Texts.CustomerName = customer;
    rs.Update();
  }

  static std::string SiteName(const std::string& folder) {
    CInformationRecord header;
    CCtrlDBInfomation rs;
    rs.m_strFolder = folder;
    std::string fault;
    // The marker separates a header that could not be loaded from one whose site name is empty.
    return rs.LoadTexts(&header, &fault) ? header.ConstructionName : std::string("(none)");
  }

  // Neither the folder's existence nor a duplicate index or name is checked here.
  void Register(std::int32_t index, const std::string& folder) {
    CCtrlDBFolderList rs;
    rs.m_strFolder = m_program;
    CRecordsetOpen<CCtrlDBFolderList> open(rs);
    rs.AddNew();
    rs.m_Index = index;
    rs.m_FolderName = folder;
    rs.Update();
  }

  // "[FolderList]" in table order as (index, folder).
  std::vector<std::pair<int, std::string>> Registrations() const {
    CCtrlDBFolderList rs;
    rs.m_strFolder = m_program;
    CRecordsetOpen<CCtrlDBFolderList> open(rs);
    std::vector<std::pair<int, std::string>> out;
    for (; !rs.IsEOF(); rs.MoveNext()) out.emplace_back(rs.m_Index, rs.m_FolderName);
    return out;
  }

  std::vector<std::string> WorkFolderRows() const {
    CCtrlDBWorkFolder rs;
    rs.m_strFolder = m_program;
    CRecordsetOpen<CCtrlDBWorkFolder> open(rs);
    std::vector<std::string> out;
    for (; !rs.IsEOF(); rs.MoveNext()) out.push_back(rs.m_Folder);
    return out;
  }

  void RemoveTemplate() {
    // Connections are released first, so none stays open on a template file being removed.
    CDbConnection::ReleaseAll();
    std::filesystem::remove_all(rbfs::Join(m_program, kTemplateFolder));
  }

 private:
  // Must stay declared before m_program, whose initializer uses it.
  CTempFolder m_root;
  std::string m_program;
};
