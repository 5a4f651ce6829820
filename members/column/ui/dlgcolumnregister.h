#pragma once
// " 柱 構 造 登 録" (IDD 129): one column run entered, saved and calculated. A run rises from a
// rise floor through consecutive floors; the floor list (1005) holds one entry per floor from
// the rise floor up, the girder list (1006) one per girder level met. The list opens it on a
// new or a chosen number; it stays open for sequential entry, showing the next number after
// every save, and steps through the numbers with 前へ and 後へ. The calculation itself is
// CColumnCalc: this window routes the user's actions to it and to the row editors.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/db/columntables.h"
#include "common/ui/registrationsave.h"
#include "common/ui/suitedialog.h"
#include "common/ui/unreadrow.h"
#include "members/column/columnapp.h"
#include "members/column/columncalc.h"

class QLineEdit;
class QPushButton;

namespace rbui {
class CSettingListCtrl;
}

inline constexpr char kMsgColumnSaveFailed[] = "保存に失敗しました！";
inline constexpr char kMsgColumnNoPrevious[] = "前回登録の情報がありません！";
inline constexpr char kMsgColumnCopyAsk[] = "前回登録分のデータを読み出しますか？";
inline constexpr char kMsgColumnAutoAsk[] = "自動登録を実行しますか？";
inline constexpr char kMsgColumnFloorResetAsk[] =
    "登録階層を初期化しますか？\n初期化しない場合、矛盾が発生する場合があります。";
inline constexpr char kMsgColumnSelect[] = "選択が不十分です！";
inline constexpr char kMsgColumnCalcError[] = "計算できませんでした。";

class CDlgColumnRegister : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  // Opens run `number` (the stored run, else an empty one). The program object must outlive
  // the dialog; its result lines receive the calculation.
  CDlgColumnRegister(CColumnApp& app, std::int32_t number, QWidget* parent = nullptr);
  ~CDlgColumnRegister() override;

  void LoadRun(std::int32_t number);
  void SetHeader();   // record -> fields
  bool GetHeader();   // fields -> record; false when a field is rejected
  void FillFloorList();
  void FillGirderList();

  // Buttons, keys and field exits.
  void OnRegister();        // 1 "登録", F12
  void reject() override;   // 2 "中断", Escape
  void accept() override { OnRegister(); }
  void OnCalc();            // 3 "計算", F7
  void OnPrev();            // 1012 "前へ", F5
  void OnNext();            // 1013 "後へ", F6
  void OnCopyPrevious();    // 7 "前回複写", F1
  void OnRiseFloorLeft();   // 1002 left: the rise floor's name, the reset on Yes
  void OnContinuousLeft();  // 1003 left: the automatic registration on Yes
  // The questions of the fields left and not yet asked, in the order they were left. Leaving
  // 1002 or 1003 asks once the focus has moved and the keys already typed after the leaving
  // have reached the field that took the focus: a question's box takes the keyboard, and keys
  // typed while it is about to show would otherwise be lost. Every button, key and list action
  // asks these first, so a question always concerns the run it was asked for.
  void AskLeftFields();
  bool LeavingPending() const { return !m_leftPending.empty(); }
  void OnFloorRow();        // list 1005: double-click, Enter
  void OnGirderRow();       // list 1006: double-click, Enter

  // Editors and the check list are run through this; tests answer them.
  using ModalRunner = std::function<int(QDialog&)>;
  void SetModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }

  const CSingleChainRecord& Record() const { return m_Run; }
  std::int32_t Number() const { return m_Run.RcdNo; }
  bool Saved() const { return m_bSaved; }
  rbui::CSettingListCtrl* FloorList() const { return m_floors; }
  rbui::CSettingListCtrl* GirderList() const { return m_girders; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool HandleKey(QKeyEvent* event) override;

 private:
  void BuildControls();
  void ShowRun();  // header, both lists from the top
  std::string FloorName(int floor) const;
  void AlignLists(const rbui::CSettingListCtrl* from);

  CColumnApp& m_app;
  std::unique_ptr<CColumnCalc> m_calc;
  CSingleChainRecord m_Run;
  CSingleChainRecord m_Previous;
  bool m_bPrevious = false;
  bool m_bSaved = false;
  // Whether the registration shown was stored when shown, and the tag its check list records
  // its lines under while it is not: 登録 keeps those records as its own.
  rbui::CShownRegistration m_shown{m_app.ProgramName(), EMemberProgram::Column};
  rbui::CUnreadRow m_unread;  // the registration shown could not be read
  bool m_bInLeave = false;          // a leaving's question is being asked
  bool m_bDeliveringKeys = false;   // the keys typed before it are being delivered
  // The fields whose leaving was handled and that the user has not entered again since.
  std::set<const QObject*> m_leftAsked;
  std::vector<const QObject*> m_leftPending;  // left, question not asked yet
  ModalRunner m_runModal;
  rbui::CSettingListCtrl* m_floors = nullptr;
  rbui::CSettingListCtrl* m_girders = nullptr;
};

// Runs the dialog for run `number`; true when a run was saved in it.
bool RunColumnRegister(CColumnApp& app, std::int32_t number, QWidget* parent);
