/*
 * Builds the list of projects in two passes, first gathering folder names from the program's own
 * database, then opening each folder's project database for its header. The comparison of two
 * choices stands apart from that and tries its tests from cheapest to costliest.
 */
#include "tools/projectshift/projectlist.h"

#include <filesystem>
#include <system_error>

#include "common/db/ctrltables.h"
#include "common/db/dbexception.h"
#include "common/db/locations.h"
#include "common/db/projectheader.h"
#include "common/db/takeoffsettings.h"
#include "common/platform/files.h"

namespace rbshift {

namespace {

std::string ProjectDatabase(const std::string& folder) {
  return rbfs::ResolveCaseInsensitive(folder, kProjectDbFileLower);
}

}  // namespace

std::vector<CShiftProject> LoadShiftProjects(const std::string& programFolder,
                                             std::string* fault) {
  std::vector<CShiftProject> projects;
  std::vector<std::string> folders;
  CCtrlDBFolderList list;
  list.m_strFolder = programFolder;
  list.m_strSort = "[Index]";
  if (!ReadSettingOf(list, kProjectFolderList, fault,
                     [&] { list.ScanRows([&] { folders.push_back(list.m_FolderName); }); }))
    return projects;
  for (const auto& folder : folders) {
    // An empty name is dropped before a path is made of it.
    if (folder.empty() || !rbfs::Exists(ProjectDatabase(folder))) continue;
    CInformationRecord info;
    CCtrlDBInfomation header;
    header.m_strFolder = folder;
    std::string headerFault;
    const bool read = header.LoadTexts(&info, &headerFault);
    // Only an empty `fault` is filled, so a later header's failure never replaces the first one
    // told.
    if (!headerFault.empty() && fault && fault->empty()) *fault = headerFault;
    if (!read) continue;
    // The two name parts join without a separator: folder "P", "Site" and "East" give "P  :
    // SiteEast".
    projects.push_back({folder, folder + "  :  " + info.ConstructionName + info.ConstructionNameSub});
  }
  return projects;
}

bool IsSameProject(const std::string& a, const std::string& b) {
  const std::string na = NormalizeFolderName(a), nb = NormalizeFolderName(b);
  if (na == nb) return true;
  std::error_code ea, eb;
  // Parts of the path that don't exist are tolerated here, and the error codes keep a failed
  // lookup from throwing.
  const auto ca = std::filesystem::weakly_canonical(na, ea);
  const auto cb = std::filesystem::weakly_canonical(nb, eb);
  if (!ea && !eb && ca == cb) return true;
  std::error_code ec;
  // Compares the database files themselves, so two unlike paths to one file still match; a missing
  // file sets `ec` and counts as different.
  return std::filesystem::equivalent(ProjectDatabase(na), ProjectDatabase(nb), ec) && !ec;
}

}  // namespace rbshift
