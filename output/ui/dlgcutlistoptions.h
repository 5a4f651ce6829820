#pragma once
// The small dialogs of the cut list and the raw and processed list: the print options
// (CDlgPrintSetting, "印刷設定"), the additional print texts (COutputInfo, "付加印字情報登録",
// kept in COutputApp for the program's run only), the target table of the size details
// (CSelectPartEx, "対象選択") and the floors of one member kind (CSelPartDetail, "階層の選択").
// None of them reads or writes the database.
#include <functional>

#include "common/ui/suitedialog.h"
#include "output/cutlist.h"
#include "output/outputapp.h"

class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

class CDlgPrintSetting : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CDlgPrintSetting(const CCutPrintOptions& options, QWidget* parent = nullptr);

  // The values shown; after 登録 the caller takes them back.
  CCutPrintOptions Options() const;
  // 1014 and 1015 are enabled only with the fixed layout (1013).
  void UpdateRuleButtons();
  void OnRegister();

  QRadioButton* m_radioOutput[2];    // 1010, 1011 (always disabled)
  QRadioButton* m_radioLayout[2];    // 1012, 1013
  QRadioButton* m_radioLate[2];      // 1014, 1015
  QRadioButton* m_radioMass[2];      // 1020, 1021
  QPushButton* m_btnOk;              // 1 登録
  QPushButton* m_btnCancel;          // 2 中断

 protected:
  void reject() override;

 private:
  int m_nOutput;  // kept as given: the preview cannot be chosen
};

class COutputInfo : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit COutputInfo(COutputApp& app, QWidget* parent = nullptr);

  void OnRegister();  // asks, then stores both texts in the application
  void OnCancel();    // asks, then closes without storing

  QPlainTextEdit* m_editRemarks;  // 1014
  QPlainTextEdit* m_editCompany;  // 1015
  QPushButton* m_btnOk;           // 1 登　　録
  QPushButton* m_btnCancel;       // 2 キャンセル

 protected:
  void reject() override;
  bool HandleKey(QKeyEvent* event) override;

 private:
  COutputApp& m_app;
};

class CSelPartDetail;

class CSelectPartEx : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  CSelectPartEx(const COutputApp& app, const CPartFloorTable& targets, QWidget* parent = nullptr);

  const CPartFloorTable& Targets() const { return m_targets; }
  void FillList();
  void OnToggleFloor();              // double-click on a row
  void OnPartColumnClick(int part);  // heading of member kind `part` (0-based)
  void OnSelectAll();
  void OnClearAll();
  void OnInvertAll();
  void OnThreadedBars();
  void OnRegister();

  // How the floor dialog is run: by default modally; tests answer it.
  std::function<int(CSelPartDetail&)> m_runDetail;

  QTableWidget* m_list;        // 1001
  QPushButton* m_btnAll;       // 1008 全選択
  QPushButton* m_btnNone;      // 1053 全解除
  QPushButton* m_btnInvert;    // 1054 全反転
  QPushButton* m_btnThreaded;  // 1055 ネジ筋
  QPushButton* m_btnOk;        // 1 登録
  QPushButton* m_btnCancel;    // 2 中断

 protected:
  void reject() override;

 private:
  const COutputApp& m_app;
  CPartFloorTable m_targets;
};

class CSelPartDetail : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  // Edits the floor flags of member-kind position `part` (a copy of the caller's table).
  CSelPartDetail(const COutputApp& app, int part, const CPartFloorTable& targets,
                 QWidget* parent = nullptr);

  const CPartFloorTable& Targets() const { return m_targets; }
  void FillList();
  void OnToggleFloor();
  void OnInvert();

  QTableWidget* m_list;      // 1001
  QPushButton* m_btnOk;      // 1 登　録
  QPushButton* m_btnCancel;  // 2 中　断
  QPushButton* m_btnInvert;  // 3 反  転

 protected:
  void reject() override;

 private:
  const COutputApp& m_app;
  int m_nPart;
  CPartFloorTable m_targets;
};

// Row label of a floor in the two target dialogs: "3:(2F)", or "3" without a name.
std::string TargetFloorLabel(int floor, const std::string& name);
