#pragma once
// The two screens over CDiameterList: the joint count list " 圧 接 ・ 溶 接 ・ 切 断 一 覧"
// (count kinds, split toggle) and the weight-by-diameter list " 径 別 重 量 一 覧" (its own
// workbook). Both show the list, the grand total, a detail check and print their pages on the
// session printer (A4 landscape), one page per call with the total row after the last data row.
// On screen the rows keep the list's order (the take-off's sort keys) and scroll; the total row
// stays wholly in view under them.
#include <string>

#include "common/print/excellistwriter.h"
#include "common/print/sessionprint.h"
#include "common/ui/suitedialog.h"
#include "output/diameterlist.h"
#include "output/outputapp.h"

class QCheckBox;
class QComboBox;
class QLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;
namespace outputui {
class CTotalRowTable;
}

class CDlgDiameterListBase : public rbui::CSuiteDialog, public COutputPrintJob {
 public:
  CDlgDiameterListBase(const COutputApp& app, int weightKind, QWidget* parent);

  virtual void FillList() = 0;
  void OnCancel();

  const CListTable& List() const { return m_listData; }
  const CDiameterList& Lists() const { return m_list; }

  QLineEdit* m_editConstruction;
  QComboBox* m_comboGrouping;  // 1005
  QTableWidget* m_listTable;   // 1001, the rows
  outputui::CTotalRowTable* m_totalRow;  // the list's last item "合　　計", kept in view
  QLineEdit* m_editKind;       // 1004
  QLineEdit* m_editTotal;      // 1002
  QCheckBox* m_checkDetail;    // 1056
  QPushButton* m_btnPrint;
  QPushButton* m_btnCancel;

 protected:
  void reject() override;
  void ShowList();
  // The list with its total row right under it.
  QLayout* ListWithTotalRow();
  // The page: `joint` selects the joint list's layout, else the weight list's.
  void PaintPage(QPainter& dc, CPrintInfo& info, const std::string& title, bool joint,
                 const char* unit);
  int Grouping() const;

  const COutputApp& m_app;
  int m_nWeightKind;
  std::string m_strConstruction;
  CDiameterList m_list;
  CListTable m_listData;
};

class CDlgJointCountList : public CDlgDiameterListBase {
 public:
  CDlgJointCountList(const COutputApp& app, int weightKind, QWidget* parent = nullptr);
  void FillList() override;
  void OnKindChange();
  void OnToggleSplit();
  void OnPrint();
  void BeginPrinting(QPainter& dc, CPrintInfo& info) override;
  void PrintPage(QPainter& dc, CPrintInfo& info) override;
  int JointKind() const;
  bool Split() const { return m_bSplit; }

  QComboBox* m_comboKind;  // 1006
  QPushButton* m_btnSplit;  // 1052

 private:
  bool m_bSplit = true;
};

class CDlgWeightBySize : public CDlgDiameterListBase {
 public:
  CDlgWeightBySize(const COutputApp& app, int weightKind, QWidget* parent = nullptr);
  void FillList() override;
  void OnPrint();
  void OnExcel();  // asks, then writes "径別重量一覧" (Shift held: the plain list copy)
  void BeginPrinting(QPainter& dc, CPrintInfo& info) override;
  void PrintPage(QPainter& dc, CPrintInfo& info) override;

  QPushButton* m_btnExcel;  // 1028
};
