#pragma once
// The frame of a registration list, the main window of the girder, column, footing and
// footing-column programs: a report list of the registrations with one number per row, a row of
// buttons with their function keys labelled above them, and what every such list does alike:
// - the fill keeps the scroll position when the rows stayed the same and shows the list's end
//   when their count changed;
// - an operation on the selection complains "選択が不十分です！" when nothing is selected;
// - a database failure of an operation is reported and the list is refilled in any case;
// - the function keys act only more than 150 ms after the last accepted key (a key that comes
//   too early goes on like any other key), and Enter moves the focus except on the buttons the
//   list names, where it presses them;
// - sub-dialogs and the registration editor run through replaceable runners, so tests answer
//   them.
// - new, edit, copy and delete run alike on every list: the selection, the question, the beep,
//   the work under the wait cursor and the refill; the list supplies what is done;
// - copy, delete and the batch refuse a project that cannot be saved before they ask anything.
// A derived list supplies its columns, buttons, keys and FillList.
#include <QDialog>
#include <QPushButton>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/db/projectheader.h"
#include "common/platform/timeofday.h"
#include "common/ui/settinglistctrl.h"
#include "common/ui/suitedialog.h"

class CDBException;
class QLabel;
class QPushButton;

namespace rbui {

inline constexpr char kMsgNothingToPrint[] = "印刷する項目がありません。";
inline constexpr char kMsgCopyRegistrationAsk[] = "複写しますか？";
// The action a refused copy names (kMsgProjectWriteRefused).
inline constexpr char kCopyAction[] = "複写";
// The action a refused batch names.
inline constexpr char kBatchAction[] = "一括計算";
inline constexpr char kMsgCheckRegistrationAsk[] = "検査しますか？";
inline constexpr char kMsgDeleteRegistrationAsk[] =
    "一旦、削除すると元に戻せません。\n誤って作業をした場合、もう一度、登録して下さい。\n削除しますか？";

// One place of the button row: the key label above and, with a text, the button under it.
struct CRegListButton {
  int id;
  const char* text;  // nullptr: only the key label (a key without a button)
  const char* key;
};

class CRegListDialog : public CSuiteDialog {
  Q_OBJECT

 public:
  explicit CRegListDialog(QWidget* parent = nullptr);

  // Reads the registrations afresh and shows them (ShowRows).
  virtual void FillList() = 0;

  // Sub-dialogs (copy target, extension settings, ...) are run through this; tests answer them.
  using ModalRunner = std::function<int(QDialog&)>;
  void SetModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }
  // Opens registration `rcdNo` for editing (a new number for a new one); returns true when it
  // was saved.
  using RegisterRunner = std::function<bool(std::int32_t rcdNo)>;
  void SetRegisterRunner(RegisterRunner runner) { m_runRegister = std::move(runner); }
  // The day printed in the list's header; today when unset.
  void SetPrintDate(const rbtime::LocalDateTime& date) { m_printDate = date; }
  rbtime::LocalDateTime PrintDate() const;
  // Replaces the clock of the key guard (tests).
  void SetKeyTimeClock(rbtime::CKeyGuard::NowFn now);

  CSettingListCtrl* List() const { return m_list; }
  // The line under the list that tells what limits the list's commands (the batch's range);
  // hidden while empty.
  void SetListNote(const std::string& text);
  QLabel* ListNote() const { return m_note; }
  QPushButton* Button(int id) const;
  const std::vector<std::int32_t>& RowNumbers() const { return m_rowNumbers; }

  void reject() override;  // "中断", Escape: closes, with a beep when the list asks for one

 protected:
  template <class D>
  using Command = void (D::*)();
  // Connects each button to its command, "中断" (2) to reject() and a double-click on the list
  // to `edit`; each key runs its command under the key guard (SetKeyAction).
  template <class D>
  void ConnectCommands(D* list, std::initializer_list<std::pair<int, Command<D>>> buttons,
                       std::initializer_list<std::pair<int, Command<D>>> keys, Command<D> edit);
  // Whether closing beeps first.
  void SetBeepOnClose(bool on) { m_bBeepOnClose = on; }
  // Whether new and edit refill the list in any case, or only when the editor saved (the
  // default).
  void SetRefillAfterRegister(bool always) { m_bRefillAlways = always; }

  // "新規登録": beep, the next number from `nextNumber` (a database failure is reported and
  // opens nothing), the editor on it, then the refill.
  void RegisterNew(const std::function<std::int32_t()>& nextNumber, const RegisterRunner& editor);
  // "登録編集": the selection (the complaint when none), beep, the editor when exactly one row is
  // selected (several open nothing), then the refill.
  void EditSelected(const RegisterRunner& editor);
  // "複写": the selection, a project that cannot be saved refused before the question
  // (`rbdb::ProjectTakesWrites` of `projectFolder`, kCopyAction), "複写しますか？", beep, `copy`
  // of the selected numbers under the wait cursor, the refill, and the text `copy` gave as a
  // closing message when it did not fail. A list that asks the copy's target itself makes the
  // same refusal before it asks.
  void CopySelected(
      const std::string& projectFolder,
      const std::function<std::string(const std::vector<std::int32_t>&)>& copy);
  // "削除": the selection, a project that cannot be saved refused before the question
  // (`rbdb::ProjectTakesWrites` of `projectFolder`), the delete question, beep, `remove` of the
  // selected numbers under the wait cursor, then the refill.
  void DeleteSelected(const std::string& projectFolder,
                      const std::function<void(const std::vector<std::int32_t>&)>& remove);
  // "一括計算": a project that cannot be saved refused before the batch's question
  // (`rbdb::ProjectTakesWrites` of `projectFolder`, kBatchAction), as the calculation run
  // refuses it, then `batch`, which asks, calculates and tells its end; the list is not refilled.
  void RunBatch(const std::string& projectFolder, const std::function<void()>& batch);

  // The project header that heads the printed list; empty texts when it has no row or cannot be
  // read, the latter kept (kMsgSettingUnreadable) for HeaderRead.
  CInformationRecord LoadListHeader(const std::string& projectFolder);
  // Before the list is printed: true when its header was read; otherwise tells why in an error
  // box and gives false, and no list is printed without it.
  bool HeaderRead() const;
  // Shows rows that carry their registration number (RcdNo) and texts (Texts).
  template <class Row>
  void ShowRegistrations(std::vector<Row> rows);

  // The list with its columns (the titled ones, then `emptyColumns` of width 10), several rows
  // selectable, and the button row under it.
  void BuildFrame(const std::vector<CListColumn>& columns, int emptyColumns,
                  const std::vector<CRegListButton>& buttons);
  // The key runs `action` when the guard lets it (see above).
  void SetKeyAction(int qtKey, std::function<void()> action) { m_keyActions[qtKey] = action; }
  // When the accepted key's time is taken: after its action (the default) or before it.
  void SetStampBeforeAction(bool before) { m_bStampBefore = before; }
  // Enter on these buttons presses them instead of moving the focus.
  void SetEnterPressButtons(std::set<int> ids) { m_enterPress = std::move(ids); }

  // Fills the list, gives it the focus and takes the key time: the end of a derived
  // constructor.
  void OpenList();
  // Shows the rows: `numbers[i]` is the registration number of the row with `texts[i]`.
  void ShowRows(std::vector<std::int32_t> numbers, std::vector<std::vector<std::string>> texts);
  // The numbers of the selected rows, top to bottom; empty (with the message) when none.
  std::vector<std::int32_t> SelectedOrComplain() const;
  // Runs `operation`; a database failure is reported, as is what it could not read and raised
  // as CSettingUnreadable (a section a copy takes sizes from). The list is refilled in any case.
  void RunGuarded(const std::function<void()>& operation);
  // Reports a failure of the project database as an error box, in the shared wording
  // (`rbdb::DatabaseFaultReason`).
  static void ReportDbError(const CDBException& e);
  int RunModal(QDialog& dialog);
  // The registration editor through the test's runner when one is set, else `fallback`.
  bool RunRegister(std::int32_t rcdNo, const RegisterRunner& fallback);
  // The texts of columns 0..columns-1 of every row, for the printed list. An empty list says
  // "印刷する項目がありません。" and gives false.
  bool RowsToPrint(int columns, std::vector<std::vector<std::string>>& rows) const;

  bool HandleKey(QKeyEvent* event) override;

 private:
  std::string m_headerFault;  // the header could not be read (LoadListHeader)
  std::vector<std::int32_t> m_rowNumbers;  // "[RcdNo]" of each list row
  CSettingListCtrl* m_list = nullptr;
  QLabel* m_note = nullptr;
  std::map<int, QPushButton*> m_buttons;
  std::map<int, std::function<void()>> m_keyActions;
  std::set<int> m_enterPress{2};
  bool m_bStampBefore = false;
  bool m_bBeepOnClose = false;
  bool m_bRefillAlways = false;
  ModalRunner m_runModal;
  RegisterRunner m_runRegister;
  rbtime::LocalDateTime m_printDate{};
  rbtime::CKeyGuard m_keyTime;
};

template <class D>
void CRegListDialog::ConnectCommands(D* list,
                                     std::initializer_list<std::pair<int, Command<D>>> buttons,
                                     std::initializer_list<std::pair<int, Command<D>>> keys,
                                     Command<D> edit) {
  for (const auto& [id, command] : buttons)
    connect(Button(id), &QPushButton::clicked, list, command);
  connect(Button(2), &QPushButton::clicked, this, &CRegListDialog::reject);
  connect(m_list, &CSettingListCtrl::DoubleClicked, list, edit);
  for (const auto& [key, command] : keys)
    SetKeyAction(key, [list, c = command] { (list->*c)(); });
}

template <class Row>
void CRegListDialog::ShowRegistrations(std::vector<Row> rows) {
  std::vector<std::int32_t> numbers;
  std::vector<std::vector<std::string>> texts;
  numbers.reserve(rows.size());
  texts.reserve(rows.size());
  for (Row& row : rows) {
    numbers.push_back(row.RcdNo);
    texts.push_back(std::move(row.Texts));
  }
  ShowRows(std::move(numbers), std::move(texts));
}

}  // namespace rbui
