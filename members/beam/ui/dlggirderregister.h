#pragma once
// " 梁 構 造 登 録": one girder run entered, saved, checked in the drawing program and calculated.
// The list opens it for a new or a selected run; it stays open for sequential entry, moving on
// to the next number after every save. Its lower part edits the spans and column ends in a
// window of eight spans moved by a scroll bar, looking up support and girder sizes as the user
// types. The rules themselves are plain functions (girderspanentry.h); this window routes the
// user's actions to them.
#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "common/platform/process.h"
#include "common/ui/procdatamasters.h"
#include "common/ui/registrationsave.h"
#include "common/ui/suitedialog.h"
#include "common/ui/unreadrow.h"
#include "members/beam/girderapp.h"
#include "common/db/girderregistration.h"
#include "members/beam/girderspanentry.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTimer;

inline constexpr char kMsgRegisterAsk[] = "登録しますか？";
inline constexpr char kMsgCancelAsk[] = "中断しますか？";
inline constexpr char kMsgNoLastRun[] = "前回登録の情報がありません！";
inline constexpr char kMsgCopyLastAsk[] = "前回登録分のデータを読み出しますか？";
inline constexpr char kMsgNoDeleteFront[] = "前方削除はできません！";
inline constexpr char kMsgDeleteFrontAsk[] = "前方削除しますか？";
inline constexpr char kMsgNoInsertFront[] = "前方挿入はできません！";
inline constexpr char kMsgInsertFrontAsk[] = "前方挿入しますか？";
inline constexpr char kMsgDrawCheckAsk[] =
    "一旦編集データを保存し、zizozモジュールを起動します。\nよろしいですか？";
inline constexpr char kMsgCalcFailed[] = "計算できませんでした。";
inline constexpr char kMsgRunNotSaved[] = "梁構造を登録できませんでした。";
// Under the span strip: why a box past the span count takes no input.
inline constexpr char kSpanCountHint[] =
    "※ 連（スパン数）を超える欄は入力できません。先に連を上げてください。";
inline constexpr char kDrawingProgram[] = "BarSheets.EXE";
inline constexpr char kSectionProgram[] = "BeamSections.EXE";

// The masters the check list shows the girder program's lines with.
CProcDataMasters GirderProcDataMasters(const CGirderApp& app);

class CDlgGirderRegister : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  // Opens run `number` (an existing run for editing, else an empty run with that number). The
  // context must outlive the dialog; its section caches, rules and lines are used and updated.
  CDlgGirderRegister(CGirderApp& app, std::int32_t number, QWidget* parent = nullptr);
  ~CDlgGirderRegister() override;

  // Buttons and keys.
  void OnRegister();     // 1 "登録", F12
  void reject() override;  // 2 "中断", Escape
  void accept() override { OnRegister(); }
  void OnCopyLast();     // 7 "前回複写", F1
  void OnDeleteFront();  // 8 "前方削除", F2
  void OnDrawCheck();    // 3 "描画確認", F3
  void OnInsertFront();  // 9 "前方挿入", F4
  void OnPrev();         // 5 "前へ", F5
  void OnNext();         // 6 "後へ", F6
  void OnCalc();         // 4 "計算", F7
  void OnSections();     // 1006 "断面登録", F9

  // The span window, as the user's leaving of a field or click reaches it.
  void OnScroll(EScroll action, int thumb = 0);
  void OnEndLeft(int e);       // column mark, CposL or CposR of end row e
  void OnEndCentre(int e);     // "中央" of end row e
  void OnGirderLeft(int r);    // girder mark, GposL or GposR of span row r
  void OnLevelLeft(int r);     // level of span row r
  void OnAddSetting(int r);    // "増打設定" of span row r
  void OnSpanNameLeft(int e);  // grid reference of end row e
  void OnSpanCountLeft();      // span count 1013

  // Reads every field into the run (head and visible rows); false, with the field's message and
  // nothing changed, when a field is rejected.
  bool StoreControls();
  void ShowRun();
  void UpdateRowStates();
  void UpdatePlacementFields();

  // Sub-dialogs (check list, extra thickness, its settings) are run through this; tests answer
  // them. Returns the dialog's result.
  using ModalRunner = std::function<int(QDialog&)>;
  void SetModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }
  // Starts a program of the program folder (tests replace it).
  using ProgramStarter = std::function<rbproc::ChildHandle(const std::string& folder,
                                                           const std::string& file, int* error)>;
  void SetProgramStarter(ProgramStarter starter) { m_startProgram = std::move(starter); }

  bool Saved() const { return m_bSaved; }
  std::int32_t Number() const { return m_Run.Head.RcdNo; }
  const CGirderRegistration& Run() const { return m_Run; }
  int TopRow() const { return m_nTopRow; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The run's save; when its marks, group or floor changed, lines left under the old ones are
  // told first and deleted with it when asked (`rbui::WithLinesLeft`). A new run whose number
  // another window registered meanwhile is saved under the next number free, told; the run shown
  // takes the number it was saved under. False, told, when nothing was written.
  bool SaveShownRun();
  // The load of run `number` as stored (false when none is), the run cleared first.
  std::function<bool(CGirderRegistration&)> StoredRun(std::int32_t number) const;
  struct CSpanRow {
    QLineEdit* mark;
    QLineEdit* level;
    QPushButton* add;
    QLineEdit* posL;
    QLineEdit* posR;
    QButtonGroup* place;
    QLineEdit* length;
  };
  struct CEndRow {
    QLineEdit* name;
    QLineEdit* resolved;
    QLineEdit* mark;
    QLineEdit* size;
    QLineEdit* posL;
    QLineEdit* posR;
    QButtonGroup* place;
    QCheckBox* top;
  };

  void BuildControls();
  void LoadRun(std::int32_t number);
  void GoTo(std::int32_t number);
  void AfterRunChanged();
  std::string FloorName(int floor) const;
  bool ChildRunning();
  bool StartProgram(const char* file);
  void CheckSectionRegister();
  int RunModal(QDialog& dialog);
  std::int32_t ClearSpanOf(int s) const;
  // Stores the fields and beeps; the run's index of window row `row`, or -1 when a field was
  // refused or the index is `count` or more.
  int StoredRowIndex(int row, int count);

  CGirderApp& m_app;
  CGirderRegistration m_Run;
  CGirderRegistration m_LastSaved;
  bool m_bSaved = false;
  // Whether the registration shown was stored when shown, and the tag its check list records
  // its lines under while it is not: 登録 keeps those records as its own.
  rbui::CShownRegistration m_shown{m_app.ProgramName(), EMemberProgram::Girder};
  rbui::CUnreadRow m_unread;  // the registration shown could not be read
  bool m_bInitialised = false;
  int m_nTopRow = 0;
  bool m_bSectionsChanged = false;
  rbproc::ChildHandle m_child;
  bool m_bInLeave = false;

  QLineEdit* m_editNumber;
  QLineEdit* m_editGroup;
  QLineEdit* m_editFloor;
  QLineEdit* m_editFloorName;
  QLineEdit* m_editMultiple;
  QComboBox* m_comboPart;
  QButtonGroup* m_groupDirection;
  QLineEdit* m_editCount;
  QScrollBar* m_scroll;
  QLineEdit* m_editScrollPos;
  std::array<CSpanRow, kVisibleSpanRows> m_spanRows{};
  std::array<CEndRow, kVisibleEndRows> m_endRows{};
  CRowStates m_rowStates;
  std::map<QObject*, std::function<void()>> m_onLeave;
  QTimer* m_sectionTimer;
  ModalRunner m_runModal;
  ProgramStarter m_startProgram;
};

// Runs the dialog for run `rcdNo` over the loaded context; true when a run was saved in it (the
// list then refills itself).
bool RunGirderRegister(CGirderApp& app, std::int32_t rcdNo, QWidget* parent);
