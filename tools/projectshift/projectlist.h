#pragma once
// The projects the transfer can choose from: the registered folders of "[FolderList]" that hold
// a project database with a header row, and the test whether two choices name one project.
#include <string>
#include <vector>

namespace rbshift {

// What a message names when the registered folders cannot be read.
inline constexpr char kProjectFolderList[] = "登録フォルダ一覧（[FolderList]）";

struct CShiftProject {
  std::string Folder;  // "[FolderName]" as registered
  std::string Entry;   // the list's text: folder, "  :  ", site name and its second line
};

// The rows of "[FolderList]" of the program folder in "[Index]" order, without those whose
// folder holds no project database or whose "[Information]" has no row or cannot be read. A
// list that cannot be read gives none. `fault` gets kMsgSettingUnreadable for the
// first list or header that could not be read (a project left out for it is told, never
// dropped in silence).
std::vector<CShiftProject> LoadShiftProjects(const std::string& programFolder,
                                             std::string* fault);

// True when both folders reach one project database: equal once trailing separators are dropped,
// equal as real paths (links and ".." resolved), or the same file.
bool IsSameProject(const std::string& a, const std::string& b);

}  // namespace rbshift
