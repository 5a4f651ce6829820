#pragma once
// "単 独 基 礎 登 録": one isolated footing registration ("[SingleBase]" row) entered, saved and
// calculated. The list opens it on a new or a chosen number; it stays open for sequential
// entry, showing the next number after every save, and steps through the numbers with 前へ and
// 後へ. The mark selects the footing section, whose shape name and plan outline are shown; the
// plan also shows the eccentric sides and, on request ("描画確認"), the laid-out bars. The
// calculation is CFootingCalc, the rules are in footingregister.h and the drawing's primitives
// in footingplan.h: this window routes the user's actions to them.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/db/footingtables.h"
#include "common/ui/suitedialog.h"
#include "members/footing/footingapp.h"
#include "members/footing/footingcalc.h"
#include "members/footing/footingplan.h"
#include "common/ui/planview.h"
#include "common/ui/registrationsave.h"
#include "common/ui/unreadrow.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

inline constexpr char kMsgFootingRegisterAsk[] = "登録しますか？";
inline constexpr char kMsgFootingSaveFailed[] = "保存に失敗しました！";
inline constexpr char kMsgFootingCalcError[] = "計算できませんでした。";
// The kind of mark the keypad letters of the mark field stand for (footing marks).
inline constexpr int kFootingMarkKind = 1001;

// What a message names when the section of a footing's mark cannot be read.
inline constexpr char kFootingSectionName[] = "基礎断面（[PartBase]）";

class CDlgFootingRegister : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  // Opens registration `number` (the stored row, else an empty one with multiple 1). The
  // program object must outlive the dialog; its result lines receive the calculation.
  CDlgFootingRegister(CFootingApp& app, std::int32_t number, QWidget* parent = nullptr);
  ~CDlgFootingRegister() override;

  // Buttons and keys.
  void OnRegister();   // 1 "登録", F12
  void OnCalc();       // 2317 "計算", F7
  void OnPrev();       // 2318 "前へ", F5
  void OnNext();       // 2319 "後へ", F6
  void OnDrawCheck();  // 2320 "描画確認", F3
  void accept() override { OnRegister(); }
  void OnMarkLeft();
  void OnFloorLeft();
  void OnRangeLeft();
  void OnEccentricClicked();

  // The registration between the fields and a record.
  void GetRegistration(CSingleBaseRecord& record) const;
  void SetRegistration(const CSingleBaseRecord& record);
  // Reads every field into the registration; false, with the field's message and nothing
  // changed, when a field is rejected.
  bool StoreFields();

  // The check list and the drawing-flag dialog are run through this; tests answer them.
  // Returns the dialog's result.
  using ModalRunner = std::function<int(QDialog&)>;
  void SetModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }

  bool Saved() const { return m_bSaved; }
  std::int32_t Number() const { return m_Reg.RcdNo; }
  const CSingleBaseRecord& Registration() const { return m_Reg; }
  const CPartBaseRecord& Section() const { return m_calc->m_Section; }
  CFootingCalc& Calc() { return *m_calc; }
  bool DrawBaseBars() const { return m_bDrawBase; }
  bool DrawSkirtBars() const { return m_bDrawSkirt; }
  // The plan's primitives for a drawing control of the given rectangle.
  CFootingPlan Plan(int left, int top, int right, int bottom) const;

  QCheckBox* Eccentric(int k) const { return m_boxEccentric[k]; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  // Loading a registration: the row (or an empty one), its floor name, its section.
  void Load(std::int32_t number);
  void GoTo(std::int32_t number);
  void ShowSectionStates();
  // Tells that the section of the mark ("[PartBase]") could not be read.
  void TellSectionUnreadable(const CDBException& e) const;
  void ShowFloorName();
  EFootingCalc Calculate(CSingleBaseRecord reg);

  CFootingApp& m_app;
  std::unique_ptr<CFootingCalc> m_calc;  // holds the section and the layout table
  CSingleBaseRecord m_Reg;               // the fields
  CSingleBaseRecord m_Loaded;            // as last loaded or saved
  bool m_bDrawBase = false, m_bDrawSkirt = false;
  bool m_bSaved = false;
  // Whether the registration shown was stored when shown, and the tag its check list records
  // its lines under while it is not: 登録 keeps those records as its own.
  rbui::CShownRegistration m_shown{m_app.ProgramName(), EMemberProgram::Footing};
  rbui::CUnreadRow m_unread;  // the registration shown could not be read
  ModalRunner m_runModal;

  QLineEdit* m_editNumber;
  QLineEdit* m_editFloor;
  QLineEdit* m_editFloorName;
  QLineEdit* m_editMark;
  QLineEdit* m_editMultiple;
  QLineEdit* m_editPos;
  QLineEdit* m_editShape;
  QLineEdit* m_editRange;
  QCheckBox* m_boxEccentric[8];
  CPlanView* m_view;
};

// Runs the dialog for registration `number`; true when a row was saved in it.
bool RunFootingRegister(CFootingApp& app, std::int32_t number, QWidget* parent);
