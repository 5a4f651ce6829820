#pragma once
// The output modes of the estimate detail sheet: "加工明細出力モード設定" edits the start page and,
// per loaded member kind, whether its lines print and the floor range; one member kind at a time
// is edited in "加工明細出力モード設定編集". Both work on a copy: the caller takes the mode back
// only after 登録.
#include <cstdint>

#include "common/ui/settingsdialog.h"
#include "output/detailsheet.h"
#include "output/outputapp.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

class CDlgDetailPartMode : public rbui::CSettingsDialog {
  Q_OBJECT

 public:
  explicit CDlgDetailPartMode(QWidget* parent = nullptr);
  // Radio 0 印刷する, 1 印刷しない; the floors as entered (no range check).
  void SetValues(int printChoice, std::int32_t startFloor, std::int32_t endFloor);
  int PrintChoice() const { return m_nPrint; }
  std::int32_t StartFloor() const { return m_nStartFloor; }
  std::int32_t EndFloor() const { return m_nEndFloor; }

  QRadioButton* m_radioPrint;    // 1017
  QRadioButton* m_radioNoPrint;  // 1018
  QLineEdit* m_editStart;        // 1019
  QLineEdit* m_editEnd;          // 1020
  QPushButton* m_btnOK;          // 1 登録 (F12)
  QPushButton* m_btnCancel;      // 2 中断 (ESC)

 protected:
  void reject() override;

 private:
  void OnOK();
  int m_nPrint = 0;
  std::int32_t m_nStartFloor = 0, m_nEndFloor = 0;
};

class CDlgDetailOutputMode : public rbui::CSettingsDialog {
  Q_OBJECT

 public:
  CDlgDetailOutputMode(const COutputApp& app, const CDetailOutputMode& mode,
                       QWidget* parent = nullptr);
  // The dialog's copy (the caller's mode after 登録).
  const CDetailOutputMode& Mode() const { return m_mode; }
  // One row per loaded member kind (in load order, up to the first without a name, at most 100).
  void FillList();
  void OnEditPart();   // the selected row in the member-kind dialog
  void OnSelectAll();  // 全選択 (F10): every kind printed
  void OnClearAll();   // 全解除 (F9): no kind printed

  QLineEdit* m_editStartPage;  // 1016
  QTreeWidget* m_list;         // 1001
  QPushButton* m_btnSelectAll; // 3
  QPushButton* m_btnClearAll;  // 1068
  QPushButton* m_btnOK;        // 1 登録 (F12)
  QPushButton* m_btnCancel;    // 2 中断 (ESC)

 protected:
  void reject() override;
  bool HandleKey(QKeyEvent* event) override;

 private:
  void OnOK();
  void ShowRow(int row);
  const COutputApp& m_app;
  CDetailOutputMode m_mode;
};
