#pragma once
// " 梁 構 造 登 録 一 覧": the main window of the girder program. It lists every girder run of
// the project and creates, edits, copies, moves, deletes, prints and calculates them, and opens
// the extended options. Closing it ends the program. Every operation reads the tables afresh and
// ends by refilling the list, so the list always mirrors "[SingleGirder]".
#include <QDialog>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "common/db/projectheader.h"
#include "common/platform/timeofday.h"
#include "common/ui/suitedialog.h"
#include "members/beam/girderapp.h"

class QPushButton;

namespace rbui {
class CSettingListCtrl;
}

class CDlgGirderRegList : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  // Reads the project header for the printed list. The context must outlive the window.
  explicit CDlgGirderRegList(CGirderApp& app, QWidget* parent = nullptr);

  void OnNew();         // 1001 "新規登録", F3
  void OnEdit();        // 1005 "登録編集", F5, double-click
  void OnCopy();        // 1006 "複写", F6
  void OnBatchCalc();   // 1007 "一括計算", F7
  void OnDelete();      // 1002 "削除", F8
  void OnMove();        // 1009 "移動", F9
  void OnPrintList();   // 1003 "一覧印刷", F11
  void OnExtOptions();  // 1008 "拡張機能"
  void OnCheck();       // 1004 "登録検査": disabled
  void FillList();

  // Sub-dialogs (copy target, extended options) are run through this; tests answer them.
  using ModalRunner = std::function<int(QDialog&)>;
  void SetModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }
  // Opens run `rcdNo` for editing (a new number for a new run); returns true when it was saved.
  using RegisterRunner = std::function<bool(std::int32_t rcdNo)>;
  void SetRegisterRunner(RegisterRunner runner) { m_runRegister = std::move(runner); }
  // The day printed in the list's header; today when unset.
  void SetPrintDate(const rbtime::LocalDateTime& date) { m_printDate = date; }
  // Replaces the clock of the key guard (tests).
  void SetKeyTimeClock(rbtime::CKeyGuard::NowFn now);

  rbui::CSettingListCtrl* List() const { return m_list; }
  QPushButton* Button(int id) const;
  const std::vector<std::int32_t>& RowNumbers() const { return m_rowNumbers; }

 protected:
  bool HandleKey(QKeyEvent* event) override;

 private:
  int RunModal(QDialog& dialog);
  // The run numbers of the selected rows, top to bottom; empty (with the message) when none.
  std::vector<std::int32_t> SelectedOrComplain() const;
  // A database failure of an operation is reported; the list is refilled in any case.
  void RunGuarded(const std::function<void()>& operation);

  CGirderApp& m_app;
  CInformationRecord m_Info;
  std::vector<std::int32_t> m_rowNumbers;  // "[RcdNo]" of each list row
  rbui::CSettingListCtrl* m_list;
  std::map<int, QPushButton*> m_buttons;
  std::map<int, std::function<void()>> m_keyActions;
  ModalRunner m_runModal;
  RegisterRunner m_runRegister;
  rbtime::LocalDateTime m_printDate{};
  rbtime::CKeyGuard m_keyTime;
};

// Shows the registration list of the loaded context modally; returns the program's exit status.
int RunGirderRegList(CGirderApp& app);
