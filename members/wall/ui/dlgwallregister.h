#pragma once
// " 壁 構 造 登 録": one wall registration ("[SingleWall]" row with its openings) entered, saved
// and calculated. The list opens it on a new or a chosen number; it stays open for continuous
// entry: 登録 saves the wall shown and moves on to the next number, 前へ and 後へ step through
// the numbers, 前回読出 copies the wall saved last, and only 中断 closes it. The mark is checked
// against the wall sections, the members above and below take their thickness from a number or
// a girder or slab mark, the openings are kept in a list of at most 20, and the picture shows
// the wall, its openings and, after 描画確認 or 計算, the chosen bar layers. The rules are in
// wallregister.h, the calculation is CWallCalc: this window routes the user's actions to them.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/db/walltables.h"
#include "common/ui/planview.h"
#include "common/ui/registrationsave.h"
#include "common/ui/suitedialog.h"
#include "common/ui/unreadrow.h"
#include "members/wall/wallapp.h"
#include "members/wall/wallcalc.h"
#include "members/wall/wallregister.h"

class QComboBox;
class QLineEdit;
class QTableWidget;

inline constexpr char kMsgWallNoSection[] = "断面が認識できません！";
inline constexpr char kMsgWallNoSelection[] = "選択が不十分です！";
inline constexpr char kMsgWallTooManyOpenings[] =
    "開口が %s 件数を超えるため新規に登録できません！";
inline constexpr char kMsgWallDeleteOpening[] =
    "一旦、削除すると元に戻せません。\n誤って作業をした場合、もう一度、登録して下さい。\n削除しますか？";
inline constexpr char kMsgWallNoPrevious[] = "前回登録の情報がありません！";
inline constexpr char kMsgWallLoadPrevious[] = "前回登録分のデータを読み出しますか？";
inline constexpr char kMsgWallSaveFailed[] = "保存に失敗しました！";
inline constexpr char kMsgWallCalcNoSection[] = "断面の登録不良の為計算できません！";
// The keypad letters of the wall mark field and of the member mark fields.
inline constexpr int kWallMarkKind = 1005;
inline constexpr int kMemberMarkKind = 1003;

class CDlgWallRegister : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  // Opens registration `number` (the stored row, else the defaults). The program object must
  // outlive the dialog; its result lines receive the calculation.
  CDlgWallRegister(CWallApp& app, std::int32_t number, QWidget* parent = nullptr);
  ~CDlgWallRegister() override;

  // Buttons and keys.
  void OnOK();            // 1 "登録", F12
  void reject() override; // 2 "中断", Escape
  void accept() override { OnOK(); }
  void OnLoadPrevious();  // 1014 "前回読出", F1
  void OnDrawCheck();     // 1001 "描画確認", F3
  void OnPrev();          // 1006 "前へ", F5
  void OnNext();          // 1011 "後へ", F6
  void OnCalc();          // 1031 "計算", F7
  void OnNewOpening();    // 1024 "新規開口"
  void OnEditOpening();   // 1022 "開口編集", double click in the list
  void OnDeleteOpening(); // 1023 "削除"
  void OnLeftDetail();    // 1028 "詳細設定" of the left end
  void OnRightDetail();   // 1030 "詳細設定" of the right end
  // Fields left.
  void OnFloorKillFocus();
  void OnMarkKillFocus();
  void OnUpperMarkKillFocus();
  void OnLowerMarkKillFocus();
  void OnFieldChanged();
  // 1008 multiple, 1017 / 1026 levels, 1018 storey height, 1029 span left: a value outside its
  // plausible range is refused with the field's label and range, and the field gets the focus
  // back; otherwise the picture is drawn again.
  void OnValueKillFocus(int controlId);

  // Reads every control into the registration (the openings from the list); false, with the
  // field's message and nothing changed, when a field is refused (the floor outside 0..50).
  bool ReadControls();
  // ReadControls, then the whole registration within its plausible ranges (`wallcheck.h`, the
  // field named by its label): 登録, 描画確認 and 計算 go on only when this is true.
  bool CheckedRegistration();
  // Shows a registration in the controls.
  void ShowRecord(const CSingleWallRecord& record);

  // The dialogs it opens (opening editor, detail, drawing mode, check list) are run through
  // this; tests answer them. Returns the dialog's result.
  using ModalRunner = std::function<int(QDialog&)>;
  void SetModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }

  bool Saved() const { return m_bSaved; }
  std::int32_t Number() const { return m_Reg.RcdNo; }
  const CSingleWallRecord& Registration() const { return m_Reg; }
  const CPartWallRecord& Section() const { return m_calc->m_Section; }
  bool SectionFound() const { return m_bSectionFound; }
  const CWallDrawFlags& DrawFlags() const { return m_flags; }
  CWallCalc& Calc() { return *m_calc; }
  QComboBox* MarkCombo() const { return m_comboMark; }
  QComboBox* Anchorage(int id) const;  // 1009, 1010, 1012, 1013
  QTableWidget* Openings() const { return m_listOpenings; }
  // The picture's primitives for a frame of the given rectangle.
  CPlanPicture Picture(int left, int top, int right, int bottom) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void Show(const CSingleWallRecord& record, bool allFloorsName);
  void RefillMarks(std::int32_t floor);
  void MemberLeft(QLineEdit* mark, QLineEdit* thickness, bool upper);
  void AddOpeningRow(const CWallOpeningRow& row);
  void SetOpeningRow(int row, const CWallOpeningRow& values);
  std::vector<CWallOpeningRow> OpeningRows() const;
  int SelectedOpening() const;  // -1 without a selection
  void Detail(int end);
  // The wall shown after a move, 前回読出 or 登録: work area emptied, fields, focus to the floor.
  void ShowMoved(const CSingleWallRecord& record, bool refillFor, std::int32_t marksFloor);
  void Redraw();
  void ClearTables();
  // Tells why a value is refused and gives its control the focus back (its text selected); the
  // control that loses the focus then starts no rule of its own.
  void Refuse(const std::string& why, int controlId);

  CWallApp& m_app;
  std::unique_ptr<CWallCalc> m_calc;  // the section and the work area
  CSingleWallRecord m_Reg;            // the current registration
  CSingleWallRecord m_Prev;           // the one 登録 saved last
  bool m_bSaved = false;
  // The registration `load` reads (number `number`; it sets whether one is stored), else, told
  // (m_unread), the defaults under that number.
  CSingleWallRecord Read(std::int32_t number, const std::function<CSingleWallRecord(bool*)>& load);
  // Whether the registration shown was stored when shown, and the tag its check list records
  // its lines under while it is not: 登録 keeps those records as its own.
  rbui::CShownRegistration m_shown{m_app.ProgramName(), EMemberProgram::Wall};
  rbui::CUnreadRow m_unread;  // the registration shown could not be read
  // The marks offered could not be read: told once, the list left empty, the entry goes on.
  bool m_bMarksFaultTold = false;
  // Why the upper (0) or lower (1) member's thickness shown could not be read: told when its
  // mark is left and again at 登録 and 計算, which then store nothing; cleared by the next
  // lookup that reads and by another registration shown.
  std::string m_thicknessFault[2];
  // Tells the first thickness fault held, true then.
  bool ThicknessRefused() const;
  // Tells that the sections (描画確認, 計算) could not be read.
  void TellSectionUnreadable(const CDBException& e) const;
  bool m_bSectionFound = false;
  bool m_bRefocusing = false;  // Refuse is moving the focus back
  CWallDrawFlags m_flags;
  ModalRunner m_runModal;

  QLineEdit* m_editNumber;
  QLineEdit* m_editFloor;
  QLineEdit* m_editFloorName;
  QLineEdit* m_editGroup;
  QComboBox* m_comboMark;
  QLineEdit* m_editMultiple;
  QLineEdit* m_editUpperMark;
  QLineEdit* m_editUpperThickness;
  QLineEdit* m_editUpperLevel;
  QLineEdit* m_editHeight;
  QLineEdit* m_editLowerMark;
  QLineEdit* m_editLowerThickness;
  QLineEdit* m_editLowerLevel;
  QLineEdit* m_editSpan;
  QComboBox* m_comboTop;
  QComboBox* m_comboBottom;
  QComboBox* m_comboLeft;
  QComboBox* m_comboRight;
  QTableWidget* m_listOpenings;
  CPlanView* m_view;
};

// Runs the dialog for registration `number`; true when a wall was saved in it.
bool RunWallRegister(CWallApp& app, std::int32_t number, QWidget* parent);
