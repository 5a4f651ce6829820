#pragma once
// The spiral and special steel screen " ス パ イ ラ ル ・ 特 殊 鋼": the weights of spiral bars and
// special steel per grade-size column and per floor / member-kind group (output/spiralspecial.h),
// an optional loss rate (CDlgSetRoss), and its three landscape reports chosen in
// CDlgSpiralPrintType: the weight list, the summary list and the individual list
// (output/spiralreports.h plans them; this job draws them).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/print/sessionprint.h"
#include "common/ui/suitedialog.h"
#include "output/outputapp.h"
#include "output/spiralreports.h"
#include "output/spiralspecial.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// The loss rate dialog "ロス率設定": the rate as text, in percent.
class CDlgSetRoss : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CDlgSetRoss(const std::string& rate, QWidget* parent = nullptr);
  std::string Rate() const { return m_strRate; }
  void OnOK();      // "登録しますか？": Yes takes the text and closes with Accepted
  void OnCancel();  // "中断しますか？": Yes closes with Rejected

  QLineEdit* m_editRate;  // 1069
  QPushButton* m_btnOK;
  QPushButton* m_btnCancel;

 protected:
  void reject() override;

 private:
  std::string m_strRate;
};

// The print type dialog "スパイラル・特殊鋼印刷設定": 重量一覧 (0), 集計明細 (1), 個別明細一覧 (2).
class CDlgSpiralPrintType : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CDlgSpiralPrintType(int printType = 0, QWidget* parent = nullptr);
  int PrintType() const;

  QRadioButton* m_radioType[3];
  QPushButton* m_btnOK;
  QPushButton* m_btnCancel;

 private:
  QButtonGroup* m_group;
};

class CDlgSpiralSpecial : public rbui::CSuiteDialog, public COutputPrintJob {
  Q_OBJECT

 public:
  CDlgSpiralSpecial(const COutputApp& app, int weightKind, QWidget* parent = nullptr);

  // Rebuilds groups and weights for the current choices and loss rate; refills the list.
  void FillList();
  void OnSelChange();
  void OnLossSettings();
  // Asks for the report (print type dialog) and prints it.
  void OnOK();
  // Prints one report: the job name and title by the type, nothing to print when WeightSum is 0
  // (or the report has no line), a "[ProcData]" that cannot be read said so.
  void PrintReport(int printType);
  // The plan of one report (its rows or lines and page count) without printing; false when
  // "[ProcData]" cannot be read (`error` says why).
  bool PlanReport(int printType, std::string* error = nullptr);

  std::string PageTitle() const;
  int PageCount() const { return m_nPages; }

  void BeginPrinting(QPainter& dc, CPrintInfo& info) override;
  void PrintPage(QPainter& dc, CPrintInfo& info) override;
  void EndPrinting(QPainter& dc, CPrintInfo& info) override;

  const CSpiralSpecialList& List() const { return m_list; }
  const std::string& LossRateText() const { return m_strLossRate; }
  int TitleChoice() const { return m_list.TitleChoice; }
  // The title choice: 0 spirals and special steel, 1 special steel.
  void SetTitleChoice(int choice);

  // How the two child dialogs are run; tests replace them. The loss dialog gets the rate text
  // and returns true (with the new text) when it ended with 登録; the print type dialog returns
  // the type or -1 when cancelled.
  std::function<bool(std::string& rate)> m_runLossDialog;
  std::function<int()> m_runPrintTypeDialog;

  QLineEdit* m_editConstruction;  // 1003
  QLineEdit* m_editWeightSum;     // 1002
  QComboBox* m_comboKind;         // 1007
  QComboBox* m_comboGrouping;     // 1008
  QRadioButton* m_radioTitle[2];  // 1025, 1026
  QTableWidget* m_listTable;      // 1001
  QPushButton* m_btnLoss;         // 1052
  QPushButton* m_btnPrint;        // 1
  QPushButton* m_btnCancel;       // 2

 protected:
  void reject() override;

 private:
  void DrawFrame(QPainter& dc, int page);
  void DrawWeightListPage(QPainter& dc, int page);
  void DrawSummaryPage(QPainter& dc, int page);
  void DrawDetailPage(QPainter& dc, int page);
  void DrawShapeCell(QPainter& dc, std::int32_t typeCode, int left, int top, int right,
                     int bottom);
  int T(int tenths) const;

  const COutputApp& m_app;
  int m_nWeightKind;
  std::string m_strConstruction;
  std::string m_strLossRate = "0.0";
  CSpiralSpecialList m_list;

  int m_nPrintType = kPrintWeightList;
  int m_nPages = 0;
  std::vector<std::size_t> m_summaryRows;
  std::vector<CSpiralDetailLine> m_detailLines;
  // Device units of the page being printed.
  int m_nRH = 0, m_nTop = 0, m_nLeft = 0, m_nTableWidth = 0;
  std::unique_ptr<CPrintFont> m_font35, m_font28;
};
