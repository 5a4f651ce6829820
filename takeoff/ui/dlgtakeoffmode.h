#pragma once
// The take-off mode program's main dialog " 集 計 動 作 設 定": the single "[AmountMode]" row of
// the project (floors as seen from below or above, one or two stock lengths, the tie-break
// between stock lengths, the allowance, per-kind or merged results), and the doors to the search
// condition (F5), the spiral limits (F6) and the sort keys (F10). 登録 (F12) stores the row
// and closes; 中断 (ESC) closes without storing. A failed store keeps the dialog open as typed.
// A stored row that cannot be read is told (kMsgSettingUnreadable) and never stored over: the
// modes' row disables the values and 登録; a condition or sort keys that cannot be read keep
// their dialog from opening.
#include <QDialog>
#include <functional>

#include "common/db/takeoffsettings.h"
#include "common/ui/suitedialog.h"
#include "takeoff/takeoffmodeapp.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace rbtakeoff {

class CDlgTakeoffMode : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CDlgTakeoffMode(const CTakeoffModeApp& app, QWidget* parent = nullptr);

  // Shows a sub-dialog modally and returns its result; tests answer the sub-dialogs with it.
  using ModalRunner = std::function<int(QDialog&)>;
  void SetModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }

  const CAmountModeRecord& Modes() const { return m_modes; }

  // Controls, named for tests. Each pair of radios is [0] for the value 0, [1] for the other.
  QRadioButton* m_upMode[2];      // 見上集計 / 見下集計
  QRadioButton* m_mode[2];        // 収束１種類 / 収束２種類
  QRadioButton* m_selectMode[2];  // 短尺選択 / 長尺選択
  QCheckBox* m_rdCheck;           // 余長を加味する
  QLineEdit* m_remain;            // mm
  QRadioButton* m_sortMode[2];    // 仕分集計 / 一括集計
  QPushButton* m_search;
  QPushButton* m_spiral;
  QPushButton* m_sortKeys;
  QPushButton* m_register;
  QPushButton* m_cancel;
  QAction* m_about;  // "TallyModes のﾊﾞｰｼﾞｮﾝ情報(&A)..." in the dialog's context menu

 private:
  int RunModal(QDialog& dialog);
  void ShowModes();
  // Reads the controls into `modes`; false (message shown) when the allowance is not an integer.
  bool ReadControls(CAmountModeRecord& modes);
  void OnSearch();
  void OnSpiral();
  void OnSortKeys();
  void OnRegister();
  void OnCancel();
  void OnAbout();
  void TellUnreadable(const std::string& fault);

  const CTakeoffModeApp& m_app;
  CAmountModeRecord m_modes;
  ModalRunner m_runModal;
};

// The About box of TallyModes: the program's name and an OK button.
class CDlgTakeoffModeAbout : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CDlgTakeoffModeAbout(QWidget* parent = nullptr);
};

}  // namespace rbtakeoff
