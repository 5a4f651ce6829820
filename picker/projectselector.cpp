/*
 * Turns the picker's requests into questions, registry calls and result messages, without touching
 * a widget. The rows, the largest number and the empty flag come from one load in FillList; row
 * numbers passed in later are positions in those rows, so callers must take them from the rows as
 * they stand. Registering, copying and deleting refill the rows once they have run, after which
 * earlier positions may no longer hold. The free functions at the end come before that step: they
 * judge what a small dialog holds and whether it may close, and a class method then does the work.
 */
#include "picker/projectselector.h"

#include <utility>

#include "common/db/ctrltables.h"
#include "common/db/locations.h"
#include "common/db/startcheck.h"
#include "common/platform/files.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "common/ui/fieldcheck.h"
#include "picker/projectregistry.h"

using rbui::Answer;
using rbui::Buttons;
using rbui::Icon;
using rbui::Ui;

namespace {

constexpr char kCaptionOperationError[] = "操作エラー";
constexpr char kCaptionQuestion[] = "確　認";
constexpr char kCaptionOperationConfirm[] = "操作確認";
constexpr char kCaptionNewFolderError[] = "新規登録エラー";
constexpr char kMsgSelectionInsufficient[] = "選択が不充分です。";

bool Ask(const char* text, const char* caption) {
  return Ui().MessageBox(text, caption, Buttons::YesNo, Icon::Question) == Answer::Yes;
}

void Tell(const std::string& text, const char* caption, Icon icon = Icon::Information) {
  Ui().MessageBox(text, caption, Buttons::Ok, icon);
}

// A folder that the folder columns cannot hold is refused with the byte-limit message.
// What a refusal names as asked (kMsgFileNotReplaceable).
constexpr char kCopyWhat[] = "複写";
constexpr char kRegisterWhat[] = "新規登録";

// Why the project database of `folder` cannot be replaced by a copy, named with the file
// (kMsgFileNotReplaceable); empty when it can, and for no folder.
std::string CopyRefusal(const std::string& folder, const char* what) {
  // AcceptCopyChoice passes an empty name by default, when its caller has no target folder to
  // check.
  if (folder.empty()) return {};
  return rbdb::ReplaceProblemText(ProjectDatabasePath(folder), what);
}

void TellTooLong() {
  Tell(rbui::TooLongMessage(kFolderMaxBytes), rbui::kCaptionInputError, Icon::Warning);
}

}  // namespace

CProjectSelector::CProjectSelector(std::string programFolder)
    : m_programFolder(std::move(programFolder)) {}

// Replaces the rows as a whole but leaves m_settings alone, so after a refill all rows are back
// while the dialogs still remember the last filter and sort.
void CProjectSelector::FillList() {
  rbui::CWaitCursor wait;
  CProjectListing listing = LoadProjectList(m_programFolder);
  m_rows = std::move(listing.rows);
  m_maxIndex = listing.maxIndex;
  // Not the same as m_rows being empty: a registration whose folder is gone gives no row, yet the
  // table has an entry and the pre-installation must not be offered.
  m_folderListEmpty = listing.folderListEmpty;
  // A list or a project header that cannot be read is told at every fill: the list shows what
  // could be read, never as if the rest were not registered.
  if (!listing.fault.empty()) Tell(listing.fault, "システムエラー", Icon::Error);
}

bool CProjectSelector::Preinstall() {
  Ui().Beep();
  // Asked first so the user learns the real cause; PreinstallProjects also returns false for paths
  // that are too long, which would end in the general failure message.
  if (!PreinstallFitsColumn(m_programFolder)) {
    TellTooLong();
    return false;
  }
  int registered = 0;
  bool ok = false;
  {
    // The inner block ends the wait cursor before a message box can open.
    rbui::CWaitCursor wait;
    ok = PreinstallProjects(m_programFolder, &registered);
  }
  // A pre-installation that registered nothing (no folder could be made or filled, the list
  // could not be written) is said so; the list then stays empty.
  if (!ok || registered == 0) {
    Tell(kMsgPreinstallFailed, "システムエラー", Icon::Error);
    return false;
  }
  // The rows and NeedsPreinstall still show the state before the run; the caller has to call
  // FillList to see the new folders.
  return true;
}

bool CProjectSelector::Select(const std::vector<int>& selectedRows) {
  // The size is tested first, so element 0 is never read from an empty selection. With 5 rows, {4}
  // is the last one accepted and {5} is refused.
  if (selectedRows.size() != 1 || selectedRows[0] < 0 ||
      selectedRows[0] >= static_cast<int>(m_rows.size())) {
    Tell(kMsgSelectionInsufficient, kCaptionOperationError, Icon::Warning);
    return false;
  }
  if (!Ask("選択決定しますか？", kCaptionQuestion)) return false;
  // A reference into m_rows, valid only because nothing below refills the list.
  const std::string& folder = m_rows[static_cast<size_t>(selectedRows[0])].FolderName;
  if (!FolderFitsColumn(folder)) {
    TellTooLong();
    return false;
  }
  CCtrlDBWorkFolder workFolder;
  workFolder.m_strFolder = m_programFolder;
  std::string error;
  if (workFolder.StoreFolder(folder, &error)) return true;
  // The file and why: a file this user may not write is said so, any other failure in the
  // database's words.
  const std::string path = rbfs::ResolveCaseInsensitive(m_programFolder, kControlDbFile);
  std::string reason = rbdb::SaveProblemReason(m_programFolder, path);
  if (reason.empty()) reason = error;
  Tell(rbtext::Format(kMsgSelectFailed, rbdb::FileAndReason(path, reason).c_str()),
       "システムエラー", Icon::Error);
  return false;
}

bool CProjectSelector::ConfirmCancel() {
  return Ask("選択を中断しますか？", kCaptionOperationConfirm);
}

bool CProjectSelector::Register(const std::string& folder, bool copyTemplate) {
  // A database in the folder that the template would replace, or a folder it cannot be copied
  // into, is refused, named with why, before anything is registered or written.
  if (copyTemplate)
    if (const std::string refused = CopyRefusal(NormalizeFolderName(folder), kRegisterWhat);
        !refused.empty()) {
      Tell(refused, rbui::kCaptionError, Icon::Error);
      return false;
    }
  // The new number relies on an earlier FillList: if that found 7 as the largest, the folder gets
  // 8; a selector that was never filled would start at 1.
  switch (RegisterProjectFolder(m_programFolder, folder, copyTemplate, m_maxIndex + 1)) {
    case ERegisterResult::Registered:
      Tell(copyTemplate ? "新規登録しました！" : "フォルダを参照登録しました！",
           rbui::kCaptionConfirm);
      // Besides showing the new row, this renews m_maxIndex, so that the next registration does
      // not reuse the number.
      FillList();
      return true;
    case ERegisterResult::CopyFailed:
      Tell("新規登録に失敗しました！", rbui::kCaptionError, Icon::Error);
      return false;
    case ERegisterResult::TooLong:
      TellTooLong();
      return false;
    case ERegisterResult::Refused:
      // Goes on to the message after the switch, which names both causes because the result does
      // not tell them apart.
      break;
  }
  Tell("同一のフォルダが既に存在するか、\n又は登録に失敗しました。", kCaptionOperationError,
       Icon::Warning);
  return false;
}

bool CProjectSelector::Copy(int sourceRow, int targetRow) {
  const int n = static_cast<int>(m_rows.size());
  // A target outside the rows skips this check and ends in the general failure message below.
  if (targetRow >= 0 && targetRow < n)
    if (const std::string refused =
            CopyRefusal(m_rows[static_cast<size_t>(targetRow)].FolderName, kCopyWhat);
        !refused.empty()) {
      Tell(refused, rbui::kCaptionError, Icon::Error);
      return false;
    }
  // The range tests must stay in front of the call, since && then keeps m_rows from being indexed
  // with -1 or a number past the end.
  bool ok = sourceRow >= 0 && sourceRow < n && targetRow >= 0 && targetRow < n &&
            CopyProjectDatabase(m_rows[static_cast<size_t>(sourceRow)].FolderName,
                                m_rows[static_cast<size_t>(targetRow)].FolderName);
  if (!ok) {
    Tell("正常に複写処理を行えませんでした！", rbui::kCaptionError, Icon::Error);
    return false;
  }
  Tell("複写処理を正常終了しました。", rbui::kCaptionConfirm);
  // The copy brings the source's project header along, so the target row has to be read again.
  FillList();
  return true;
}

bool CProjectSelector::Delete(const std::vector<int>& selectedRows) {
  if (selectedRows.size() != 1 || selectedRows[0] < 0 ||
      selectedRows[0] >= static_cast<int>(m_rows.size())) {
    Tell(kMsgSelectionInsufficient, kCaptionOperationError, Icon::Warning);
    return false;
  }
  if (!Ask("一旦、削除すると元に戻せません。\n誤って作業をした場合、もう一度、登録して下さい。\n"
           "削除しますか？",
           rbui::kCaptionConfirm))
    return false;
  // Deletes by the number stored in the row, not by its position: after a sort the first row may
  // well be number 3.
  auto folder =
      DeleteRegistration(m_programFolder, m_rows[static_cast<size_t>(selectedRows[0])].Index);
  // The folder comes from the deleted registration itself; when nothing was deleted it holds no
  // value and no file is touched.
  if (Ask("データベースも削除しますか？\n", rbui::kCaptionConfirm) && folder)
    DeleteProjectDatabase(*folder);
  FillList();
  Tell("登録削除したフォルダは手動で削除してください！", "処理完了");
  return true;
}

bool CProjectSelector::DeleteAll() {
  if (!Ask("一旦全てのフォルダ登録を消去しますか？", kCaptionQuestion)) return false;
  DeleteAllRegistrations(m_programFolder);
  // Also renews the flag behind NeedsPreinstall, which turns true once the table is empty.
  FillList();
  return true;
}

void CProjectSelector::ApplyFilter() {
  // Filtering only removes rows, so a second filter without this refill would search just the
  // matches of the first. The refill also undoes a sort.
  FillList();
  Ui().Beep();
  // filterEnabled is not consulted here; a filter switched off arrives as an empty text, cleared
  // by AcceptFilterChoice.
  FilterProjectRows(m_rows, m_settings.filterText);
}

void CProjectSelector::ApplySort() {
  if (m_settings.sortEnabled) {
    rbui::CWaitCursor wait;
    // Works on the rows on show, so a filter stays in effect; the refill in the other branch drops
    // it.
    SortProjectRows(m_rows, m_settings.sortDescending != 0);
  } else {
    FillList();
  }
  Ui().Beep();
}

// ---------------------------------------------------------------------------------------------

bool CheckNewFolderText(const std::string& folder) {
  // The length comes first, so a text that is too long is told by its limit and not as a folder
  // that cannot be found.
  rbui::CFieldResult length = rbui::CheckTextField(folder, kFolderMaxBytes);
  if (!length.Ok()) {
    Tell(length.message, rbui::kCaptionInputError, Icon::Warning);
    return false;
  }
  if (folder.empty()) {
    Tell("フォルダの指定が不十分です！", kCaptionNewFolderError, Icon::Warning);
    return false;
  }
  if (!rbfs::IsDirectory(folder)) {
    Tell(rbtext::Format(
             "フォルダが参照できません！\n参照ボタンを押下して、新たにフォルダを作成してく"
             "ださい！\n[%s]",
             folder.c_str()),
         kCaptionNewFolderError, Icon::Warning);
    return false;
  }
  return true;
}

bool CheckTemplateForNewFolder(const std::string& programFolder) {
  if (rbfs::Exists(TemplateDatabasePath(programFolder))) return true;
  Tell("基本データベースを参照できないため新規登録はできません！", "新規登録", Icon::Warning);
  return false;
}

bool AcceptCopyChoice(int sourceRow, int targetRow, const std::string& targetFolder) {
  // Compares positions, not paths; two rows that lead to the same file are left to
  // CopyProjectDatabase, which returns false for them.
  if (sourceRow < 0 || targetRow < 0 || sourceRow == targetRow) {
    Tell(rbui::kMsgSelectionIncomplete, rbui::kCaptionError, Icon::Warning);
    return false;
  }
  if (const std::string refused = CopyRefusal(targetFolder, kCopyWhat); !refused.empty()) {
    Tell(refused, rbui::kCaptionError, Icon::Error);
    return false;
  }
  if (!Ask("複写を実行しますか？", rbui::kCaptionConfirm)) return false;
  Ui().Beep();
  return true;
}

bool AcceptFilterChoice(CListSettings& settings, int enabled, const std::string& text) {
  if (text.empty()) {
    Tell("有効な、名称が入力されていません！", kCaptionOperationError, Icon::Warning);
    return false;
  }
  if (!Ask(enabled ? "絞込みを実行しますか？" : "条件を無効にしますか？", kCaptionQuestion))
    return false;
  // Written only after a Yes, so a declined question keeps the previous choice for the next time
  // the dialog opens.
  settings.filterEnabled = enabled;
  settings.filterText = enabled ? text : std::string();
  return true;
}

bool AcceptSortChoice(CListSettings& settings, int enabled, int descending) {
  if (!Ask(enabled ? "並替を実行しますか？" : "条件を無効にしますか？", kCaptionQuestion))
    return false;
  settings.sortEnabled = enabled;
  // Stored even when the sort is off; ApplySort reads it only while sortEnabled is set.
  settings.sortDescending = descending;
  return true;
}
