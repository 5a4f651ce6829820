#pragma once
// Where a workbook goes and how the user gets to see it. A screen asks for a file name (the
// save dialog starts in the folder last chosen, at first the project folder or the user's
// documents folder, OutputFolder()), writes the workbook there and hands it to the desktop's
// default program for spreadsheets. Tests install a shell that writes into a known folder and opens
// nothing.
#include <functional>
#include <string>
#include <vector>

namespace rbprint {

class IWorkbookShell {
 public:
  virtual ~IWorkbookShell() = default;
  // The full path of the file to write, suggested by its name ("重量分布表.xlsx"); empty when
  // the user cancelled.
  virtual std::string ChooseWorkbookPath(const std::string& suggestedName) = 0;
  // Opens the written file with the desktop's default program; false when that failed.
  virtual bool OpenWorkbook(const std::string& path) = 0;
};

// The save dialog and the desktop's default program.
class CDesktopWorkbookShell : public IWorkbookShell {
 public:
  std::string ChooseWorkbookPath(const std::string& suggestedName) override;
  bool OpenWorkbook(const std::string& path) override;

 private:
  std::string m_strLastFolder;
};

// Writes into `folder` without asking and records what would have been opened.
class CFolderWorkbookShell : public IWorkbookShell {
 public:
  explicit CFolderWorkbookShell(std::string folder) : m_strFolder(std::move(folder)) {}
  std::string ChooseWorkbookPath(const std::string& suggestedName) override;
  bool OpenWorkbook(const std::string& path) override;

  bool m_bCancel = false;            // answer the next choices with Cancel
  bool m_bOpenFails = false;         // no program opens the file (OpenWorkbook fails)
  std::vector<std::string> m_opened;  // files handed to the desktop, in order

 private:
  std::string m_strFolder;
};

IWorkbookShell& WorkbookShell();
// Installs `shell` (not owned; null restores the desktop shell). Returns the previous one.
IWorkbookShell* SetWorkbookShell(IWorkbookShell* shell);

class CScopedWorkbookShell {
 public:
  explicit CScopedWorkbookShell(IWorkbookShell& shell) : m_previous(SetWorkbookShell(&shell)) {}
  ~CScopedWorkbookShell() { SetWorkbookShell(m_previous); }
  CScopedWorkbookShell(const CScopedWorkbookShell&) = delete;
  CScopedWorkbookShell& operator=(const CScopedWorkbookShell&) = delete;

 private:
  IWorkbookShell* m_previous;
};

// "%s": the file. Asked before an existing file is replaced by a name the save dialog did not
// confirm.
inline constexpr char kMsgWorkbookReplace[] = "%s は既に存在します。\n置き換えますか？";

// The chosen file name with ".xlsx" added when it lacks it. When the extension was added and
// that file exists, the save dialog never asked about it: the user is asked here
// (kMsgWorkbookReplace, Yes/No); empty when the answer is No.
std::string CompleteWorkbookPath(const std::string& chosen);

// What the user is told when the workbook was written but no program could open it: that it
// was written, its path, and that no program is set up to open it.
std::string WorkbookNotOpenedMessage(const std::string& path);

// Asks for the file, runs `write` on its path and opens the result. A failed write is reported
// ("エクセルファイルを作成できませんでした。", caption "エラー") and nothing is opened; a file
// that no program opens is reported as written (WorkbookNotOpenedMessage, caption "確認").
// Returns the path written, empty when cancelled or failed.
std::string WriteAndOpenWorkbook(const std::string& suggestedName,
                                 const std::function<bool(const std::string& path)>& write);

}  // namespace rbprint
