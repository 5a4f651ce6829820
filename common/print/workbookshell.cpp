/*
 * Takes a workbook from its file name to the opened spreadsheet. WriteAndOpenWorkbook asks the
 * current shell for a path, runs the caller's write function on it and lets the same shell open
 * the result. The current shell is the installed one or else a single desktop shell that lives
 * until the program ends, which is how the last folder is remembered between calls. An empty path
 * stands for a cancelled choice and stops the run before anything is written.
 */
#include "common/print/workbookshell.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "common/print/printerchooser.h"

namespace rbprint {

std::string CDesktopWorkbookShell::ChooseWorkbookPath(const std::string& suggestedName) {
  // The folder last chosen, at first the project folder (or the user's documents folder).
  QString folder = QString::fromStdString(m_strLastFolder);
  if (folder.isEmpty()) folder = QString::fromStdString(OutputFolder());
  const QString path = QFileDialog::getSaveFileName(
      QApplication::activeWindow(), QString(),
      QDir(folder).filePath(QString::fromStdString(suggestedName)), "Excel (*.xlsx)");
  if (path.isEmpty()) return {};
  // Remembered before the name is completed, so the folder is kept even if the user then refuses
  // to replace a file.
  m_strLastFolder = QFileInfo(path).absolutePath().toStdString();
  return CompleteWorkbookPath(path.toStdString());
}

std::string CompleteWorkbookPath(const std::string& chosen) {
  const QString file = QString::fromStdString(chosen);
  // "A.XLSX" stays as it is, while "table.xls" becomes "table.xls.xlsx".
  if (file.endsWith(".xlsx", Qt::CaseInsensitive)) return chosen;
  const std::string completed = chosen + ".xlsx";
  if (QFileInfo::exists(QString::fromStdString(completed)) &&
      rbui::Ui().MessageBox(rbtext::Format(kMsgWorkbookReplace, completed.c_str()),
                            rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return {};
  return completed;
}

bool CDesktopWorkbookShell::OpenWorkbook(const std::string& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

std::string CFolderWorkbookShell::ChooseWorkbookPath(const std::string& suggestedName) {
  if (m_bCancel) return {};
  return m_strFolder + "/" + suggestedName;
}

bool CFolderWorkbookShell::OpenWorkbook(const std::string& path) {
  if (m_bOpenFails) return false;
  m_opened.push_back(path);
  return true;
}

namespace {
IWorkbookShell* g_shell = nullptr;
}  // namespace

IWorkbookShell& WorkbookShell() {
  static CDesktopWorkbookShell desktop;
  return g_shell ? *g_shell : desktop;
}

IWorkbookShell* SetWorkbookShell(IWorkbookShell* shell) {
  // Returning the previous shell lets nested CScopedWorkbookShell objects restore each other in
  // reverse order. An installed shell must live until it is replaced.
  IWorkbookShell* previous = g_shell;
  g_shell = shell;
  return previous;
}

std::string WorkbookNotOpenedMessage(const std::string& path) {
  return "エクセルファイルを作成しました。\n" + path +
         "\nこのファイルを開くプログラムが設定されていないため、開けませんでした。";
}

std::string WriteAndOpenWorkbook(const std::string& suggestedName,
                                 const std::function<bool(const std::string& path)>& write) {
  IWorkbookShell& shell = WorkbookShell();
  const std::string path = shell.ChooseWorkbookPath(suggestedName);
  if (path.empty()) return {};
  bool written = false;
  {
    // The inner block ends the wait cursor before a message box can appear.
    rbui::CWaitCursor wait;
    // An empty function counts as a failed write; calling it would throw.
    written = write && write(path);
  }
  if (!written) {
    rbui::Ui().MessageBox("エクセルファイルを作成できませんでした。", rbui::kCaptionError,
                          rbui::Buttons::Ok, rbui::Icon::Error);
    return {};
  }
  // The file is there even when nothing could show it: say so, and where it is.
  if (!shell.OpenWorkbook(path))
    rbui::Ui().MessageBox(WorkbookNotOpenedMessage(path), rbui::kCaptionConfirm,
                          rbui::Buttons::Ok, rbui::Icon::Warning);
  return path;
}

}  // namespace rbprint
