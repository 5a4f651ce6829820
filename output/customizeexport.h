#pragma once
// The file export of the quantity output's customize options: the export list over the rows the
// program loaded at start, the single save of the view on screen (to a chosen file and a copy in
// the project folder) and the save of both files into the folder of the last single save and
// into the project folder. The folder of the last single save is kept in "last.save" in the
// program folder: the folder with its trailing separator, CP932, no line end.
//
// Paths are joined with one separator whether or not "last.save" ends with one, and are never
// held in fixed buffers; a path the system refuses is reported like any failed write. Every
// file is replaced whole or left as it was.
#include <functional>
#include <string>

#include "output/outputapp.h"
#include "takeoff/exportlist.h"
#include "takeoff/takeoffmasters.h"

inline constexpr char kLastSaveFile[] = "last.save";
inline constexpr char kMsgSaved[] = "保存しました！";
inline constexpr char kMsgNotSaved[] = "正常に保存できませんでした！";
inline constexpr char kMsgNoLastFolder[] =
    "最終保存先を確認できませんでした！\n一旦、個別に保存し、最終保存先を指定してください！";

// The masters of the program as the export list reads them.
CTakeoffMasters ExportMastersOf(const COutputApp& app);

// The folder kept in "last.save" of `programFolder` (UTF-8); empty when it is missing or empty.
std::string ReadLastSaveFolder(const std::string& programFolder);
// Replaces "last.save" with `folder`; false when it could not be written.
bool WriteLastSaveFolder(const std::string& programFolder, const std::string& folder);

class CCustomizeExport {
 public:
  // Asks for the file of a single save: the default name and the start folder (may be empty);
  // returns the chosen path, empty when cancelled.
  using FileChooser =
      std::function<std::string(const std::string& defaultName, const std::string& startFolder)>;

  explicit CCustomizeExport(const COutputApp& app);

  // Rebuilds the list with these options.
  void Rebuild(const CExportOptions& options);
  const CExportList& List() const { return m_list; }
  const CExportOptions& Options() const { return m_list.Options(); }

  // The single save of the current list. True when both files were written.
  bool SaveOneFile(const FileChooser& chooser);
  // Both views into the last folder and the project folder; `beforeView` (optional) is told each
  // view before its list is built (the dialog shows it). The list shows the cut view afterwards.
  // True when all four files were written.
  bool SaveBothFiles(const std::function<void(int view)>& beforeView = {});

 private:
  const COutputApp& m_app;
  CTakeoffMasters m_masters;
  CExportList m_list;
};
