#pragma once
// LengthTotals' windows: the main dialog "延べ計算" and the list "断面別一覧" that totals one
// registered member after another on the step pacer, and its print (50 rows a portrait page).
#include <QAbstractTableModel>

#include <memory>
#include <string>

#include "common/db/projectheader.h"
#include "common/print/printjob.h"
#include "common/ui/steppacer.h"
#include "common/ui/suitedialog.h"
#include "tools/lengthtotals/sectiontotals.h"

class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace rbtotals {

class CTotalsModel : public QAbstractTableModel {
 public:
  explicit CTotalsModel(CSectionTotals& totals) : m_totals(totals) {}
  void Refresh() {
    beginResetModel();
    endResetModel();
  }
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  CSectionTotals& m_totals;
};

// The list print: the cell texts as shown, 50 rows a page, portrait on the chosen paper.
class CTotalsPrintJob : public CPrintJob {
 public:
  static constexpr int kRowsPerPage = 50;
  CTotalsPrintJob(const CSectionTotals& totals, std::string header);
  void BeginPrinting(QPainter& dc, CPrintInfo& info) override;
  void PrintPage(QPainter& dc, CPrintInfo& info) override;
  void EndPrinting(QPainter& dc, CPrintInfo& info) override;

 private:
  const CSectionTotals& m_totals;
  std::string m_strTitle;
  std::vector<int> m_columnLeft;  // 0.1 mm, and the right edge last
  CPrintFont m_fontHeader, m_fontCell;
};

class CDlgSectionTotals : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  CDlgSectionTotals(ETotalsMode mode, std::vector<CTotalsSection> sections,
                    std::unique_ptr<IMemberSource> source, const CInformationRecord& info,
                    QWidget* parent = nullptr);

  // "集計開始": asks, then totals every member at the machine's speed (ignored while running).
  void OnStart();
  void OnPrint();
  // "中　　断" and Escape: asks "中断しますか？" with the steps held; Yes closes the list.
  void reject() override;
  rbui::CStepPacer& Pacer() { return m_pacer; }

  CSectionTotals m_totals;
  CTotalsModel m_model{m_totals};
  QTableView* m_list;
  QLineEdit* m_total;
  QProgressBar* m_progress;
  QPushButton *m_start, *m_print, *m_close;
  int m_nProgressPos = 0;

 private:
  rbui::EStepResult Step();
  void ShowProgress();
  void Finish();

  std::unique_ptr<IMemberSource> m_source;
  CTotalsRun m_run;
  CInformationRecord m_info;
  rbui::CStepPacer m_pacer;
  bool m_asking = false;
};

// The main dialog: the project folder, the site name and the three totals.
class CLengthTotalsDlg : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  CLengthTotalsDlg(std::string projectFolder, const CInformationRecord& info,
                   QWidget* parent = nullptr);
  void OpenTotals(ETotalsMode mode);
  // Runs the list dialog (tests replace it).
  std::function<void(QDialog&)> m_modalRunner = [](QDialog& d) { d.exec(); };
  QPushButton *m_girders, *m_walls, *m_slabs, *m_end;

 private:
  std::string m_strProjectFolder;
  CInformationRecord m_info;
};

}  // namespace rbtotals
