#pragma once
// What the project selection dialog and its small dialogs do, without any widget: the rows on
// show, the user's confirmations and messages (through rbui::Ui()), and the changes to the
// registrations. The dialogs read their controls, call these and show the rows.
#include <cstdint>
#include <string>
#include <vector>

#include "picker/projectlist.h"

inline constexpr char kMsgPreinstallFailed[] =
    "作業フォルダのプレインストールに失敗しました。\nプログラムフォルダに書き込めるか確認してください。";

// 選択決定 could not store the choice. "%s": the control database and the reason, the file named
// once (rbdb::FileAndReason).
inline constexpr char kMsgSelectFailed[] =
    "選択に失敗しました。\n%s\n作業フォルダは変わっていません。";

class CProjectSelector {
 public:
  explicit CProjectSelector(std::string programFolder);

  const std::string& ProgramFolder() const { return m_programFolder; }
  // Rows on show, in list order.
  const std::vector<CProjectRow>& Rows() const { return m_rows; }
  std::int32_t MaxIndex() const { return m_maxIndex; }
  CListSettings& Settings() { return m_settings; }

  // Reads all registrations again (in "[Index]" order, no filter or sort), under the wait cursor.
  void FillList();
  // True when the last fill found "[FolderList]" without any row: only then is the
  // pre-installation offered.
  bool NeedsPreinstall() const { return m_folderListEmpty; }
  // The pre-installation's "実行"; false (with kMsgPreinstallFailed) when nothing was
  // registered, or (with the byte-limit message) when the folders under the program folder
  // would not fit the column.
  bool Preinstall();

  // Makes the one selected row the current project ("[WorkFolder]"). True when stored: the
  // program then ends. A folder longer than the column holds is refused with the byte-limit
  // message; a choice the control database does not take is told with the file and the reason
  // (kMsgSelectFailed).
  bool Select(const std::vector<int>& selectedRows);
  // "中断": true when the user confirms.
  bool ConfirmCancel();

  // Registers a folder accepted by the new-registration dialog, optionally with a copy of the
  // template database; numbered after the largest "[Index]" of the last fill. A copy that would
  // replace a database this user cannot replace, or go into a folder no one may write, is
  // refused first, named with why (rbdb::ReplaceProblemText).
  bool Register(const std::string& folder, bool copyTemplate);
  // Copies the project database of the row `sourceRow` onto that of `targetRow`; a target this
  // user cannot replace is refused first, named with why.
  bool Copy(int sourceRow, int targetRow);
  // Delete and delete all return true when they ran (and refilled the rows).
  bool Delete(const std::vector<int>& selectedRows);
  bool DeleteAll();

  // After the filter dialog: all rows again, then only those matching the filter text.
  void ApplyFilter();
  // After the sort dialog: the rows on show ordered by building company, or all rows again in
  // "[Index]" order when the sort is off.
  void ApplySort();

 private:
  std::string m_programFolder;
  std::vector<CProjectRow> m_rows;
  std::int32_t m_maxIndex = 0;
  bool m_folderListEmpty = false;
  CListSettings m_settings;
};

// The checks of the small dialogs' OK buttons. Each shows its own message or question and
// returns true when the dialog may close with OK.

// New registration: the folder text (at most kFolderMaxBytes CP932 bytes, as the folder columns
// hold; not empty; an existing folder).
bool CheckNewFolderText(const std::string& folder);
// The template database the new registration copies; shows why registration is impossible and
// returns false when it is missing.
bool CheckTemplateForNewFolder(const std::string& programFolder);
// Copy: a source and a different target row chosen (-1: none), a project database in
// `targetFolder` this user can replace (else it is named with why, before the question), and
// the user confirms.
bool AcceptCopyChoice(int sourceRow, int targetRow, const std::string& targetFolder = {});
// Filter: stores the choice into `settings` when accepted (a disabled filter clears the text).
bool AcceptFilterChoice(CListSettings& settings, int enabled, const std::string& text);
// Sort: stores the choice into `settings` when accepted.
bool AcceptSortChoice(CListSettings& settings, int enabled, int descending);
