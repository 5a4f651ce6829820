#pragma once
// "基礎柱構造登録": one footing-column registration ("[SingleBaseChain]" row) entered, saved and
// calculated. The list opens it on a new or a chosen number; it stays open for sequential entry,
// showing the next number after every save, and steps through the numbers with 前へ and 後へ.
// The calculation itself (section lookup, bar generators, codes) is CPedestalCalc; the
// schematic's geometry is PedestalSchematic: this window routes the user's actions to them.
#include <QFrame>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/db/footingtables.h"
#include "common/platform/childstarter.h"
#include "common/ui/registrationsave.h"
#include "common/ui/suitedialog.h"
#include "common/ui/unreadrow.h"
#include "members/pier/pedestalapp.h"
#include "members/pier/pedestalcalc.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;

inline constexpr char kMsgPedestalRegisterAsk[] = "登録しますか？";
inline constexpr char kMsgPedestalCancelAsk[] = "中断しますか？";
inline constexpr char kMsgPedestalSaveFailed[] = "保存に失敗しました！";
inline constexpr char kMsgPedestalChildOpen[] = "断面登録又は仕様設定のウインドウを閉じてください！";
inline constexpr char kMsgPedestalCalcError[] = "計算できませんでした。";
inline constexpr char kPedestalSectionProgram[] = "ColumnSections";
inline constexpr char kPedestalSpecProgram[] = "ColumnSpecs";
// The kind of mark the keypad letters of the mark field stand for (column marks).
inline constexpr int kPedestalMarkKind = 1002;

// The drawing area (control 2427): the schematic of the registration as the fields show it.
class CPedestalSchematicView : public QFrame {
  Q_OBJECT

 public:
  CPedestalSchematicView(const CLogFont& font, std::function<CSingleBaseChainRecord()> row,
                         QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  CLogFont m_font;
  std::function<CSingleBaseChainRecord()> m_row;
};

class CDlgPedestalRegister : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  // Opens registration `number` (the stored row, else the defaults of a new one). The program
  // object must outlive the dialog; its result lines receive the calculation.
  CDlgPedestalRegister(CPedestalApp& app, std::int32_t number, QWidget* parent = nullptr);
  ~CDlgPedestalRegister() override;

  // Buttons and keys.
  void OnRegister();        // 1 "登録", F12
  void reject() override;   // 2 "中断", Escape
  void accept() override { OnRegister(); }
  void OnCalc();            // 5 "計算", F7
  void OnSections();        // 3 "断面登録" (laid out disabled)
  void OnSpecs();           // 4 "仕様確認" (laid out disabled)
  void OnPrev();            // 6 "前へ", F5
  void OnNext();            // 7 "後へ", F6
  // A field left: it alone is checked; the floor shows its name, the height its drawing.
  void OnFieldLeft(QObject* field);
  void OnFigureInput();     // radios: the schematic follows

  // Reads every field into the row; false, with the field's message and nothing changed, when
  // a field is rejected.
  bool StoreFields();
  // The number fields in the order they are checked, with their ranges where they have one.
  struct CNumberField {
    QLineEdit* edit;
    std::int32_t CSingleBaseChainRecord::*value;
    bool bounded;
    std::int32_t minimum;
    std::int32_t maximum;
  };
  std::vector<CNumberField> NumberFields() const;
  bool StoreNumber(const CNumberField& field, CSingleBaseChainRecord& r);
  void ShowRecord();

  // The check list is run through this; tests answer it. Returns the dialog's result.
  using ModalRunner = std::function<int(QDialog&)>;
  void SetModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }

  bool Saved() const { return m_bSaved; }
  std::int32_t Number() const { return m_Row.RcdNo; }
  const CSingleBaseChainRecord& Record() const { return m_Row; }
  CPedestalCalc& Calc() { return *m_calc; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void LoadRow(std::int32_t number);
  void GoTo(std::int32_t number);
  bool ChildRunning();
  void StartChild(const char* program);
  // The row as the fields show it now, read without messages (for the schematic).
  CSingleBaseChainRecord ShownRow() const;

  CPedestalApp& m_app;
  std::unique_ptr<CPedestalCalc> m_calc;
  CSingleBaseChainRecord m_Row;
  bool m_bSaved = false;
  // Whether the registration shown was stored when shown, and the tag its check list records
  // its lines under while it is not: 登録 keeps those records as its own.
  rbui::CShownRegistration m_shown{m_app.ProgramName(), EMemberProgram::Pedestal};
  rbui::CUnreadRow m_unread;  // the registration shown could not be read
  bool m_bInLeave = false;
  rblaunch::CChildSlot m_child;
  ModalRunner m_runModal;

  QLineEdit* m_editNumber;
  QLineEdit* m_editFloor;
  QLineEdit* m_editFloorName;
  QLineEdit* m_editPos;
  QLineEdit* m_editMark;
  QLineEdit* m_editMultiple;
  QLineEdit* m_editHeight;
  QLineEdit* m_editUpper;
  QLineEdit* m_editLower;
  QLineEdit* m_editSide;
  QLineEdit* m_editAnchorD;
  QLineEdit* m_editAnchorM;
  QLineEdit* m_editTopSize;
  QLineEdit* m_editTopPiece;
  QButtonGroup* m_groupUpper;
  QButtonGroup* m_groupLower;
  CPedestalSchematicView* m_view;
};

// Runs the dialog for registration `number`; true when a row was saved in it (the list then
// refills itself).
bool RunPedestalRegister(CPedestalApp& app, std::int32_t number, QWidget* parent);
