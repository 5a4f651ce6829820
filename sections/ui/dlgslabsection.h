#pragma once
// " 床 版 断 面 登 録" (IDD 129): the editor of one slab section of DeckSections. It shows the
// section the register opened it on (a new number gives floor "*", double, all zeros), saves it
// on "登録" (F12; Ctrl+F12 or "強 制 登 録" without the pitch check) with its additional bars
// from "拘束・段取筋設定" in one transaction, and moves on to the next number; "前へ" (F5) and
// "後へ" (F6) step through the numbers without saving; only "中断" closes it. F1 on a line's end
// pitch copies the end group along the line. The rules themselves are in slabsectionrules.h.
#include <QDialog>
#include <cstdint>
#include <functional>

#include "common/db/sectiontables.h"
#include "common/ui/suitedialog.h"
#include "common/ui/unreadrow.h"
#include "sections/sectionapp.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;

class CDlgSlabSection : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  // Opens section `number`. The program object must outlive the dialog.
  CDlgSlabSection(const CSectionRegisterApp& app, std::int32_t number, QWidget* parent = nullptr);

  void OnRegister();        // 1051 "登録", F12
  void OnForceRegister();   // 1052 "強 制 登 録", Ctrl+F12
  void OnPrev();            // 1085 "前へ", F5
  void OnNext();            // 1086 "後へ", F6
  void OnRestraintBars();   // 1001 "拘束・段取筋設定"
  void OnLayers(int sw);    // 1031 "ダブル" (0), 1032 "シングル" (1)
  void OnNoColumnStrip();   // 1000 "全段割付（柱列帯なし）"
  void RowCopy(int direction, int face);  // F1 on a line's end pitch
  void reject() override;   // 2 "中断", Escape
  void accept() override {}  // the hidden OK does nothing

  // The sub-dialog is run through this; tests answer it. Returns the dialog's result.
  using ModalRunner = std::function<int(QDialog&)>;
  void SetModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }

  // Whether anything was saved while the dialog was open.
  bool Saved() const { return m_bSaved; }
  const CPartSlabRecord& Record() const { return m_Record; }
  // Any of its buttons: push, radio or check.
  QAbstractButton* Button(int id) const;

 protected:
  bool HandleKey(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void Register(bool checkPitches);
  // Reads every field into the record; false, with the field's message, when one is refused.
  bool StoreFields();
  void ShowRecord();
  void ShowFloorName();
  void ApplyEnabling();
  void LoadSection(std::int32_t number);
  void GoTo(std::int32_t number);

  const CSectionRegisterApp& m_app;
  CPartSlabRecord m_Record;
  rbui::CUnreadRow m_unread;  // the section shown could not be read
  bool m_bSaved = false;
  ModalRunner m_runModal;

  QLineEdit* m_editNumber = nullptr;
  QLineEdit* m_editMark = nullptr;
  QLineEdit* m_editFloor = nullptr;
  QLineEdit* m_editFloorName = nullptr;
  QLineEdit* m_editThickness = nullptr;
  QButtonGroup* m_groupType = nullptr;
  QButtonGroup* m_groupLayers = nullptr;
  QCheckBox* m_checkVend = nullptr;
};

// Runs the editor on section `number`; true when a section was saved in it.
bool RunSlabSection(const CSectionRegisterApp& app, std::int32_t number, QWidget* parent);
