#pragma once
// The project list of the selection program: one row per registered folder whose project
// database holds a header, read from "[FolderList]" of the control database and "[Information]"
// of each project; and the filter and sort that act on the rows shown.
#include <cstdint>
#include <string>
#include <vector>

struct CInformationRecord;

// One listed project, as its columns show it.
struct CProjectRow {
  std::int32_t DisplayNo = 0;  // 1 for the first listed row; moves with its row when sorted
  std::int32_t Index = 0;      // "[Index]" of "[FolderList]"
  std::string SiteName;        // "[ConstructionName]" followed by "[ConstructionNameSub]"
  std::string CustomerName;    // building company
  std::string BuildName;       // construction company
  std::string AdditionalName;  // estimating company
  std::string FolderName;      // "[FolderName]", the project folder
  bool operator==(const CProjectRow&) const = default;
};

// Column order of the list: number, index, site, building, construction, estimating company,
// folder; the eight empty columns after them carry nothing. The site column is sized to its
// texts after every fill.
inline constexpr int kProjectColumnSite = 2;

// The texts of the seven filled columns ("%04d" number, "%d" index, then the texts).
std::vector<std::string> ProjectRowTexts(const CProjectRow& row);

struct CProjectListing {
  std::vector<CProjectRow> rows;
  // Largest "[Index]" of every registered folder, listed or not (0 for an empty table); the next
  // registration takes the number after it.
  std::int32_t maxIndex = 0;
  // True when "[FolderList]" was read and holds no row at all (a failed read is not "empty").
  bool folderListEmpty = false;
  // What could not be read, to be told (kMsgSettingUnreadable naming the file and why): the
  // folder list itself, or the first project whose header could not be read (a damaged value,
  // another program's lock); empty when everything was read.
  std::string fault;
};

// The list of registered folders, as the user is told it cannot be read.
inline constexpr char kSettingFolderList[] = "物件フォルダ一覧";  // "[FolderList]" (control)

// Reads the registrations of the program folder in "[Index]" order. A folder whose project
// database is missing or has no header row is not listed, and nor is one whose header cannot be
// read, which `fault` then names. A control database that cannot be read gives an empty listing
// with its `fault`.
CProjectListing LoadProjectList(const std::string& programFolder);

// The project database of a folder, found without regard to letter case ("QVCONST.mdb").
std::string ProjectDatabasePath(const std::string& folder);

// The folder's project header, when its database exists and holds a header row; a header that
// cannot be read gives false and `fault` says why (kMsgSettingUnreadable).
bool LoadProjectHeader(const std::string& folder, CInformationRecord* header,
                       std::string* fault);

// Settings of the filter and sort dialogs; they live as long as the main dialog and reopen the
// dialogs with the last choice.
struct CListSettings {
  int filterEnabled = 0;
  std::string filterText;
  int sortEnabled = 0;
  int sortDescending = 0;
};

// Keeps the rows whose site name is not empty and contains `text` (exact, case-sensitive). An
// empty text keeps every row.
void FilterProjectRows(std::vector<CProjectRow>& rows, const std::string& text);

// Orders the rows by building company in the byte order of the CP932 texts, ascending or
// descending. Rows with equal companies keep their relative order.
void SortProjectRows(std::vector<CProjectRow>& rows, bool descending);
