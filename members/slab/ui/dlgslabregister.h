#pragma once
// "床版構造登録": one floor-slab registration ("[SingleSlab]" row) entered, saved and
// calculated. The list opens it on a new or a chosen number; it stays open for continuous entry,
// showing the next number after every save, steps through the numbers with 前へ and 後へ and
// reads back the registration saved last (前回読出). A side entry gives the rectangle; the
// outline, the anchorage of the edges and the drawn bar groups are edited in the three small
// dialogs of dlgslabsubdialogs.h. The picture shows the outline and, after a layout (a base
// edge chosen, 描画確認, 計算), the bars of the chosen groups. The calculation is CSlabCalc, the
// rules and the picture's primitives are in slabregister.h: this window routes the user's
// actions to them.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/db/walltables.h"
#include "common/ui/planview.h"
#include "common/ui/registrationsave.h"
#include "common/ui/suitedialog.h"
#include "common/ui/unreadrow.h"
#include "members/slab/slabapp.h"
#include "members/slab/slabcalc.h"
#include "members/slab/slabcheck.h"
#include "members/slab/slabregister.h"

class QButtonGroup;
class QRadioButton;

inline constexpr char kMsgSlabRegisterAsk[] = "登録しますか？";
inline constexpr char kMsgSlabCancelAsk[] = "中断しますか？";
inline constexpr char kMsgSlabSaveFailed[] = "保存に失敗しました！";
inline constexpr char kMsgSlabNoPrevious[] = "前回登録の情報がありません！";
inline constexpr char kMsgSlabLoadPreviousAsk[] = "前回登録分のデータを読み出しますか？";
// The kind of mark the keypad letters of the mark field stand for (slab marks).
inline constexpr int kSlabMarkKind = 1004;

class CDlgSlabRegister : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  // Opens registration `number` (the stored row, else a new one with floor 1 and multiple 1).
  // The program object must outlive the dialog; its result lines receive the calculation.
  CDlgSlabRegister(CSlabApp& app, std::int32_t number, QWidget* parent = nullptr);
  ~CDlgSlabRegister() override;

  // Buttons and keys.
  void OnRegister();      // 1 "登録", F12
  void OnLoadPrevious();  // 1040 "F1:前回読出", F1
  void OnDrawMode();      // 1033 "描画確認", F3
  void OnPrev();          // 1039 "前へ", F5
  void OnNext();          // 1038 "後へ", F6
  void OnCalc();          // 1034 "計算", F7
  void OnShapeChange();   // 1004 "形状変更", F8
  void OnAnchorage();     // 1005 "定着設定", F11
  void OnBaseEdge();      // a base-edge radio clicked
  void accept() override { OnRegister(); }
  void reject() override;  // 2 "中断", ESC: asks "中断しますか？"
  void OnFloorLeft();
  void OnSideLeft();
  void OnMarkLeft();
  void OnMultipleLeft();

  // Reads every field into the registration; false, with the field's message and nothing
  // changed, when a field is rejected (floor 0..50; sides and multiple by CheckSlabField, the
  // message naming the field by its label).
  bool StoreFields();
  // The registration's own fields into the controls (points and edges are shown by the picture).
  void ShowRegistration();
  // Checks, finds the section and lays the bars out; false with its message when it cannot.
  bool ComputeLayout();

  // The sub-dialogs and the check list are run through this; tests answer them. Returns the
  // dialog's result.
  using ModalRunner = std::function<int(QDialog&)>;
  void SetModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }
  // The girder lookup of the anchorage dialog (tests count the queries).
  void SetGirderWidth(SlabGirderWidthFn fn) { m_girderWidth = std::move(fn); }

  bool Saved() const { return m_bSaved; }
  bool HasPrevious() const { return m_bHasPrevious; }
  std::int32_t Number() const { return m_Reg.RcdNo; }
  const CStructSlabRecord& Registration() const { return m_Reg; }
  CSlabCalc& Calc() { return *m_calc; }
  bool DrawGroup(int g) const { return m_draw[g]; }
  QRadioButton* BaseEdge(int k) const { return m_radio[k]; }
  // The picture for a drawing control of the given rectangle.
  CPlanPicture Picture(int left, int top, int right, int bottom) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  bool ReadFields(CStructSlabRecord& r);
  // A whole number in the field within the field's plausible range; otherwise the message, the
  // field focused with its text selected, and `value` untouched.
  bool ReadCheckedField(QLineEdit* edit, ESlabField field, std::int32_t& value);
  // StoreFields, then CheckSlabInput with its message and focus.
  bool CheckedFields();
  // The row of `number`, else a new registration (on `floorOfNew` when given).
  void Load(std::int32_t number, std::optional<std::int32_t> floorOfNew = std::nullopt);
  void GoTo(std::int32_t number);
  void ClearLayout();
  void ShowFloorName();
  void EnableBaseEdges();
  void Redraw();

  CSlabApp& m_app;
  std::unique_ptr<CSlabCalc> m_calc;  // the section and the bar table
  CStructSlabRecord m_Reg;            // the shown registration
  CStructSlabRecord m_Previous;       // the one saved last in this dialog
  bool m_bHasPrevious = false;
  bool m_bSaved = false;
  // Whether the registration shown was stored when shown, and the tag its check list records
  // its lines under while it is not: 登録 keeps those records as its own.
  rbui::CShownRegistration m_shown{m_app.ProgramName(), EMemberProgram::Slab};
  rbui::CUnreadRow m_unread;  // the registration shown could not be read
  bool m_draw[4] = {};
  ModalRunner m_runModal;
  SlabGirderWidthFn m_girderWidth;

  QLineEdit* m_editNumber;
  QLineEdit* m_editFloor;
  QLineEdit* m_editFloorName;
  QLineEdit* m_editGroup;
  QLineEdit* m_editMark;
  QLineEdit* m_editShort;
  QLineEdit* m_editLong;
  QLineEdit* m_editMultiple;
  QRadioButton* m_radio[8];
  QButtonGroup* m_radios;
  CPlanView* m_view;
};

// Runs the dialog for registration `number`; true when a row was saved in it.
bool RunSlabRegister(CSlabApp& app, std::int32_t number, QWidget* parent);
