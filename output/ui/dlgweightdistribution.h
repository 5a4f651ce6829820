#pragma once
// The weight distribution table " 一 括 帳 票 (重量分布表)": weights by floor and master member
// kind in the weight kind chosen in the menu, filtered by member kind and bar size; prints as
// one landscape A4 page and writes a workbook.
#include <string>

#include "common/print/excellistwriter.h"
#include "common/ui/suitedialog.h"
#include "output/outputapp.h"
#include "common/print/sessionprint.h"
#include "output/weightdistribution.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

class CDlgWeightDistribution : public rbui::CSuiteDialog, public COutputPrintJob {
  Q_OBJECT

 public:
  CDlgWeightDistribution(const COutputApp& app, int weightKind, QWidget* parent = nullptr);

  // Recomputes the sums for the current filters and refills the list and the totals.
  void FillList();
  void OnFilterChanged();
  void OnPrintCheck();
  void OnOK();      // prints
  void OnExcel();   // asks, then writes the workbook (Shift held: the plain list copy)
  void OnCancel();

  // The title of the printed page for the current weight kind and filters.
  std::string PrintTitle() const;
  // A1 of the workbook: the construction text, with the chosen size in parentheses.
  std::string SheetHeading() const;

  void BeginPrinting(QPainter& dc, CPrintInfo& info) override;
  void PrintPage(QPainter& dc, CPrintInfo& info) override;

  const CListTable& List() const { return m_list; }
  const CWeightDistribution& Sums() const { return m_sums; }

  // Controls, named for tests.
  QLineEdit* m_editConstruction;
  QComboBox* m_comboParts;  // 1050
  QComboBox* m_comboSizes;  // 1051
  QTableWidget* m_listTable;
  QLineEdit* m_editKind;
  QLineEdit* m_editTotal;
  QLineEdit* m_editSpiral;
  QLineEdit* m_editSpecial;
  QCheckBox* m_checkPrintTotals;
  QPushButton* m_btnExcel;
  QPushButton* m_btnPrint;
  QPushButton* m_btnCancel;

 protected:
  void reject() override;

 private:
  void ShowList();
  bool PartsShowAddedOnly() const;
  std::string SelectedSizeName() const;

  const COutputApp& m_app;
  int m_nWeightKind;
  std::string m_strConstruction;
  bool m_bPrintTotals = true;
  CWeightDistribution m_sums;
  CListTable m_list;
};
