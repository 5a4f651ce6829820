#pragma once
// The windows of the joint count: the main dialog with the seven diameter ranges, and the result
// dialog `CJoint` with the count table per floor, which also prints it.
#include <array>
#include <string>

#include "common/print/sessionprint.h"
#include "common/ui/suitedialog.h"
#include "common/ui/tooldialog.h"
#include "tools/weldaudit/weldaudit.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

inline constexpr char kWeldMainTitle[] = "柱 圧 接 長 尺 加 算 箇 所 数 の 算 出 ";
inline constexpr char kWeldJointTitle[] = " 圧 接 割 増 箇 所 数";

class CJoint : public rbui::CSuiteDialog, public COutputPrintJob {
  Q_OBJECT

 public:
  CJoint(const CWeldSpliceAuditApp& app, const std::string& siteName,
         const CJointConditions& conditions, QWidget* parent = nullptr);

  void OnPrint();
  void OnAbort();
  void BeginPrinting(QPainter& dc, CPrintInfo& info) override;
  void PrintPage(QPainter& dc, CPrintInfo& info) override;

  const CJointCount& Count() const { return m_count; }

  QLineEdit* m_editSite;
  QTableWidget* m_list;
  QLineEdit* m_editWithin;
  QLineEdit* m_editAbove;
  QPushButton* m_btnPrint;
  QPushButton* m_btnAbort;

 protected:
  void reject() override { OnAbort(); }

 private:
  const CWeldSpliceAuditApp& m_app;
  CJointConditions m_conditions;
  CJointCount m_count;
  std::vector<std::vector<std::string>> m_rows;  // the list as shown, totals row last
};

class CWeldSpliceAuditDlg : public rbui::CToolConditionDialog {
  Q_OBJECT

 public:
  explicit CWeldSpliceAuditDlg(const CWeldSpliceAuditApp& app, QWidget* parent = nullptr);

  // Reads and checks the ranges into `conditions`; false (after the message) when one is
  // refused.
  bool ReadConditions(CJointConditions* conditions);
  void OnRun() override;

  std::array<QCheckBox*, kWeldConditionCount> m_checks{};
  std::array<QLineEdit*, kWeldConditionCount> m_lower{}, m_upper{};
  // Opens the result dialog; tests replace it to look at the dialog without running it modally.
  std::function<void(CJoint&)> m_runJoint;

 private:
  const CWeldSpliceAuditApp& m_app;
};
