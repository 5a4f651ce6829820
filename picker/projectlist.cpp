#include "picker/projectlist.h"

#include <algorithm>
#include <utility>

#include "common/db/ctrltables.h"
#include "common/db/projectheader.h"
#include "common/db/takeoffsettings.h"
#include "common/platform/files.h"
#include "common/platform/text.h"

std::vector<std::string> ProjectRowTexts(const CProjectRow& row) {
  return {rbtext::Format("%04d", row.DisplayNo),
          rbtext::Format("%d", row.Index),
          row.SiteName,
          row.CustomerName,
          row.BuildName,
          row.AdditionalName,
          row.FolderName};
}

std::string ProjectDatabasePath(const std::string& folder) {
  return rbfs::ResolveCaseInsensitive(folder, kProjectDbFileLower);
}

bool LoadProjectHeader(const std::string& folder, CInformationRecord* header,
                       std::string* fault) {
  if (folder.empty() || !rbfs::Exists(ProjectDatabasePath(folder))) return false;
  CCtrlDBInfomation info;
  info.m_strFolder = folder;
  return info.LoadTexts(header, fault);
}

CProjectListing LoadProjectList(const std::string& programFolder) {
  CProjectListing listing;
  struct CEntry {
    std::int32_t index;
    std::string folder;
  };
  std::vector<CEntry> entries;
  CCtrlDBFolderList rs;
  rs.m_strFolder = programFolder;
  rs.m_strSort = "[Index]";
  // A list that cannot be read is told, never shown as a list without projects (nor offered
  // the pre-installation).
  if (!ReadSettingOf(rs, kSettingFolderList, &listing.fault, [&] {
        CRecordsetOpen<CCtrlDBFolderList> open(rs);
        for (; !rs.IsEOF(); rs.MoveNext()) entries.push_back({rs.m_Index, rs.m_FolderName});
        listing.folderListEmpty = entries.empty();
      }))
    return listing;

  for (const auto& entry : entries) {
    listing.maxIndex = std::max(listing.maxIndex, entry.index);
    CInformationRecord header;
    std::string fault;
    if (!LoadProjectHeader(entry.folder, &header, &fault)) {
      if (listing.fault.empty()) listing.fault = fault;
      continue;
    }
    CProjectRow row;
    row.DisplayNo = static_cast<std::int32_t>(listing.rows.size()) + 1;
    row.Index = entry.index;
    row.SiteName = header.ConstructionName + header.ConstructionNameSub;
    row.CustomerName = header.CustomerName;
    row.BuildName = header.BuildName;
    row.AdditionalName = header.AdditionalName;
    row.FolderName = entry.folder;
    listing.rows.push_back(std::move(row));
  }
  return listing;
}

void FilterProjectRows(std::vector<CProjectRow>& rows, const std::string& text) {
  if (text.empty()) return;
  // The texts are UTF-8, so a byte match never starts inside a character: a search for "\" does
  // not hit the second byte of a double-byte character as it would in CP932.
  std::erase_if(rows, [&](const CProjectRow& row) {
    return row.SiteName.empty() || row.SiteName.find(text) == std::string::npos;
  });
}

void SortProjectRows(std::vector<CProjectRow>& rows, bool descending) {
  std::vector<std::pair<std::string, CProjectRow>> keyed;
  keyed.reserve(rows.size());
  for (auto& row : rows) keyed.emplace_back(rbtext::Utf8ToCp932(row.CustomerName), std::move(row));
  // std::string compares its bytes as unsigned char, which is the order of the CP932 texts.
  std::stable_sort(keyed.begin(), keyed.end(), [descending](const auto& a, const auto& b) {
    return descending ? b.first < a.first : a.first < b.first;
  });
  rows.clear();
  for (auto& [key, row] : keyed) rows.push_back(std::move(row));
}
