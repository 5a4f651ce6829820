#pragma once
// The labour-rate editor " 歩 掛 設 定" (CDlgSetMultiple) on a working copy of
// COutputApp::LabourRates, its small dialogs (batch value, one member kind, one diameter), the
// two automatic dialogs (one rate for everything, one rate per diameter D10..D51) and the
// material-name dialog "材種名称変更". 登録 of the editor saves the table in one transaction and
// only then replaces LabourRates; 中断 drops the working copy. Sub-dialogs run through
// m_runModal, so tests answer them.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/ui/suitedialog.h"
#include "output/labourrates.h"
#include "output/outputapp.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

using ModalRunner = std::function<int(QDialog&)>;

// Batch value " 一 括 設 定".
class CDlgSetMultipleAll : public rbui::CSuiteDialog {
  Q_OBJECT
 public:
  explicit CDlgSetMultipleAll(QWidget* parent = nullptr);
  double Value() const { return m_dValue; }
  void OnRegister();
  QLineEdit* m_editValue;  // 1009
  QPushButton* m_btnOk;
  QPushButton* m_btnCancel;

 protected:
  void reject() override;

 private:
  double m_dValue = 0;
};

// Rates of one member kind for D10..D51 "部位別設定", or of one diameter for up to 60 member
// kinds "径別設定": a list of named rate fields with a batch value.
class CDlgSetRates : public rbui::CSuiteDialog {
  Q_OBJECT
 public:
  // `names` label the fields; only the first `inUse` fields are enabled (all when -1).
  CDlgSetRates(const std::string& title, const std::string& nameLabel, const std::string& name,
               const std::vector<std::string>& labels, const std::vector<double>& rates,
               int inUse = -1, QWidget* parent = nullptr);
  const std::vector<double>& Rates() const { return m_rates; }
  void OnRegister();
  void OnSetAll();

  ModalRunner m_runModal;
  std::vector<QLineEdit*> m_edits;
  QPushButton* m_btnOk;
  QPushButton* m_btnCancel;
  QPushButton* m_btnAll;  // 1008 一括設定

 protected:
  void reject() override;

 private:
  void Show();
  std::vector<double> m_rates;
  int m_nInUse;
};

// What the two automatic dialogs share: 試算 (1052), 登録 (F12; it asks, and refuses before a
// trial) and 中断 (ESC; it asks). Enter on 試算 does not move the focus; F1 to F3 do nothing.
class CDlgAutoRates : public rbui::CSuiteDialog {
  Q_OBJECT
 public:
  virtual void OnTrial() = 0;
  virtual void OnRegister() = 0;
  bool Tried() const { return m_bTried; }

  QPushButton* m_btnTrial;  // 1052
  QPushButton* m_btnOk;
  QPushButton* m_btnCancel;

 protected:
  CDlgAutoRates(COutputApp& app, const char* title, QWidget* parent);
  void reject() override;
  bool HandleKey(QKeyEvent* event) override;

  CAutoLabourRates m_auto;
  bool m_bTried = false;
};

// "歩掛自動設定": one rate for every member kind and diameter.
class CDlgSetMultipleAuto : public CDlgAutoRates {
  Q_OBJECT
 public:
  explicit CDlgSetMultipleAuto(COutputApp& app, QWidget* parent = nullptr);
  void OnLossChanged();
  void OnTrial() override;
  void OnRegister() override;
  double Rate() const;  // the result rate as shown; 0 for an empty text

  QLineEdit* m_editTotal;   // 1063
  QLineEdit* m_editLoss;    // 1027
  QLineEdit* m_editResult;  // 1064
  QLineEdit* m_editTarget;  // 1065
  QLineEdit* m_editRate;    // 1028

 private:
  std::optional<double> Loss() const;
};

// "径別歩掛自動設定": one rate per diameter D10..D51.
class CDlgSetSizeMultipleAuto : public CDlgAutoRates {
  Q_OBJECT
 public:
  explicit CDlgSetSizeMultipleAuto(COutputApp& app, QWidget* parent = nullptr);
  void OnLossChanged();
  void OnTrial() override;
  void OnRegister() override;
  double Rate(int k) const;  // the rate of D10..D51 as shown; 0 for an empty text

  std::array<QLineEdit*, kAutoDiameters> m_editWeight, m_editLoss, m_editTarget, m_editResult,
      m_editRate;
  QLineEdit* m_editTotalWeight;  // 1113
  QLineEdit* m_editTotalTarget;  // 1114
  QLineEdit* m_editTotalResult;  // 1115
};

class CDlgSetMultiple : public rbui::CSuiteDialog {
  Q_OBJECT
 public:
  explicit CDlgSetMultiple(COutputApp& app, QWidget* parent = nullptr);

  int Kind() const;
  const std::vector<double>& Working() const { return m_rates; }
  void FillList();
  void OnKindChange();
  void OnEditMemberKind();       // double-click on the list
  void OnEditDiameter(int column);  // click on a column heading
  void OnSetAll();               // 1008, F10
  void OnAutoSet();              // 1009, F9
  void OnAutoSetBySize();        // 1010, F8
  void OnSave();                 // 1, F12

  ModalRunner m_runModal;
  QComboBox* m_comboKind;  // 1007
  QTableWidget* m_list;    // 1001
  QPushButton* m_btnBySize;  // 1010
  QPushButton* m_btnAuto;    // 1009
  QPushButton* m_btnAll;     // 1008
  QPushButton* m_btnOk;      // 1
  QPushButton* m_btnCancel;  // 2

 protected:
  void reject() override;

 private:
  double& Rate(int kind, int part, int position);
  COutputApp& m_app;
  std::vector<double> m_rates;
  std::vector<int> m_columns;  // size index of each in-use stock diameter (list column - 1)
};

// "材種名称変更": renames the seventh loaded grade for the program's run.
class CDlgSetMatrialName : public rbui::CSuiteDialog {
  Q_OBJECT
 public:
  explicit CDlgSetMatrialName(COutputApp& app, QWidget* parent = nullptr);
  void OnRegister();
  QLineEdit* m_editName;  // 1067
  QPushButton* m_btnOk;
  QPushButton* m_btnCancel;

 private:
  COutputApp& m_app;
};

// "%4.1lf" of a rate, as the editor's list shows it.
std::string RateCellText(double rate);
