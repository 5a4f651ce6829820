#pragma once
// "加工明細チェック一覧": the fabrication-detail lines of a calculated member, listed for checking
// before they are saved. Lines can be added by hand, edited, copied and deleted; "保存" appends
// every line to "[ProcData]" of the project. The girder program opens it after an interactive
// calculation; every member program uses the same list and save.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/rebar/memberlines.h"
#include "common/rebar/procdatarecord.h"
#include "common/ui/dlgprocdataedit.h"
#include "common/ui/procdatamasters.h"
#include "common/ui/suitedialog.h"

class QPushButton;
class CDbConnection;

namespace rbui {

class CSettingListCtrl;

inline constexpr char kMsgSaveProcData[] = "計算結果を加工明細として保存しますか？";
inline constexpr char kMsgDeleteProcData[] =
    "一旦、削除すると元に戻せません。\n誤って作業をした場合、もう一度、登録して下さい。\n削除しますか？";
inline constexpr char kMsgSaveProcDataFailed[] = "加工明細を保存できませんでした。";
// Why, after kMsgSaveProcDataFailed, when another program holds the project past the wait: the
// save wrote nothing, and is done again once the other program is done.
inline constexpr char kMsgSaveProcDataBusy[] =
    "他のプログラムがプロジェクトを使用中のため、書き込めませんでした。\n"
    "他のプログラムがプロジェクトを使い終えてから、もう一度保存してください。";
// The save refused because the member's stored lines, which it may replace, cannot be read
// ("%s": why, `rbdb::DatabaseFaultBrief`, then what to do, `rbdb::ReadStopAdvice`): nothing is
// written, so no line is doubled.
inline constexpr char kMsgSaveLinesUnreadable[] =
    "保存されている計算結果（加工明細）を読めないため、保存しませんでした。\n%s\n%s";
// The line the replace question (kMsgReplaceLinesAsk) gains when some of the stored lines were
// calculated under the registration's mark, group or floor before its unsaved change ("%s": the
// old ones, "符号「S1」"): how many of them ("%d"), or that all are.
inline constexpr char kMsgReplaceFormerLines[] = "そのうち %d 行は、変更前の%sで計算された明細です。";
inline constexpr char kMsgReplaceAllFormerLines[] = "いずれも、変更前の%sで計算された明細です。";

// The question before the listed member's stored lines are replaced: kMsgReplaceLinesAsk with
// their number, and, when its key was changed, which of them belong to the old key, named by
// what changed (符号, グループ, 階 by its name in `masters`).
std::string ReplaceLinesQuestion(const CFoundLines& stored, const CProcDataMasters& masters);

class CDlgProcDataCheck : public CSuiteDialog {
  Q_OBJECT

 public:
  // `lines` is the member program's list of the current calculation (edited in place, not
  // owned); `projectFolder` the project whose "[ProcData]" receives the lines.
  CDlgProcDataCheck(const CProcDataMasters& masters, CProcDataArray& lines,
                    std::string projectFolder, QWidget* parent = nullptr);

  // Window caption when not empty.
  void SetTitle(const std::string& title);
  // The form of the list and of the line editor it opens (the girder program's by default).
  void SetForm(CProcDataForm form) { m_form = std::move(form); }

  // Appends every line to "[ProcData]" after the table's highest number, read in the same write
  // transaction; in the girder form also after the last one this list wrote (m_nLastRcdNo). True
  // when all were written; on failure nothing is written, the failure is shown and false is
  // returned. An empty list writes nothing and says so (kMsgNoLinesToSave), false. When
  // `m_findStoredLines` finds lines of the member already stored, the user is asked whether to
  // replace them (ReplaceLinesQuestion): Yes finds them again and deletes them and appends in one
  // transaction; No appends. Stored lines that cannot be told from another member's are told
  // first (kMsgUnclearLinesAsk): only No goes on (adding beside them); Yes and Cancel save
  // nothing and return false. Stored lines that cannot be read (another program's lock past the
  // wait, a damaged table) save nothing: kMsgSaveLinesUnreadable, false. A save another program
  // keeps from writing says so and to save again (kMsgSaveProcDataBusy).
  bool SaveToProcData();

  // The lines of the listed member "[ProcData]" already holds (its program's
  // `CMemberLinesKey`s, `StoredLinesFinder`), and the member 保存 records the lines under (its
  // `Owner`); not set: 保存 only appends, and its lines are found by key. Raises CDBException.
  CStoredLinesFinder m_findStoredLines;

  void OnNew();     // "新規登録", F3
  void OnEdit();    // "登録編集", F5, double-click
  void OnCopy();    // "複写", F6
  void OnDelete();  // "削除", F8
  // "保存", F12: an empty list is told so; a project that cannot be saved is refused before
  // anything is asked (`rbdb::ProjectTakesWrites`); else 保存しますか？ and SaveToProcData.
  void OnSave();
  void reject() override;  // "中断", Escape: the only way out
  void accept() override {}  // the hidden OK does nothing

  void FillList();

  // Runs the line editor; true when it was confirmed. Tests replace it.
  std::function<bool(CDlgProcDataEdit&)> m_runEditor;

  std::int32_t m_nLastRcdNo = 0;
  CSettingListCtrl* List() const { return m_list; }
  QPushButton* Button(int id) const;
  const CProcDataArray& Lines() const { return m_lines; }

 private:
  CProcDataMasters m_masters;
  CProcDataForm m_form;
  CProcDataArray& m_lines;
  std::string m_strProjectFolder;
  CSettingListCtrl* m_list;
  QPushButton* m_btnNew;
  QPushButton* m_btnEdit;
  QPushButton* m_btnCopy;
  QPushButton* m_btnDelete;
  QPushButton* m_btnSave;
  QPushButton* m_btnCancel;
  QPushButton* m_btnOk;
};

}  // namespace rbui
