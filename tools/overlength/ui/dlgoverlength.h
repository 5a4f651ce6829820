#pragma once
// The windows of the long-material check: the main dialog with the eight limits, and the list
// dialog over the working set (rescan, exclusion, conversion).
#include <QAbstractTableModel>
#include <array>
#include <functional>

#include "common/ui/suitedialog.h"
#include "common/ui/tooldialog.h"
#include "tools/overlength/overlength.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;

inline constexpr std::int32_t kOverlengthLimitMax = 99999;  // mm

// The listed rows as the list shows them (twelve columns); reads the audit's rows, owns nothing.
class COverlengthModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit COverlengthModel(const COverlengthAudit& audit, QObject* parent = nullptr)
      : QAbstractTableModel(parent), m_audit(audit) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void Reload() {
    beginResetModel();
    endResetModel();
  }

 private:
  const COverlengthAudit& m_audit;
};

class CDlgLongMatrialList : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  CDlgLongMatrialList(COverlengthAudit& audit, const std::string& siteName,
                      QWidget* parent = nullptr);

  void Rescan();
  void OnToggleWeldJoints();
  void OnExclude();
  void OnConvert();
  void OnAbort();

  QLineEdit* m_editSite;
  QTableView* m_list;
  QLineEdit* m_editRead;
  QLineEdit* m_editListed;
  QCheckBox* m_checkWeld;
  QPushButton* m_btnExclude;
  QPushButton* m_btnConvert;
  QPushButton* m_btnAbort;
  COverlengthModel* m_model;

 protected:
  void reject() override { OnAbort(); }

 private:
  void ShowCounts();
  COverlengthAudit& m_audit;
};

class COverlengthAuditDlg : public rbui::CToolConditionDialog {
  Q_OBJECT

 public:
  explicit COverlengthAuditDlg(COverlengthAudit& audit, QWidget* parent = nullptr);

  // Reads the eight flags and limits into the audit; false (after the standard message) when a
  // limit is not a whole number from 1 to 99999.
  bool ReadConditions();
  void OnRun() override;

  std::array<QCheckBox*, kLengthConditionCount> m_checks{};
  std::array<QLineEdit*, kLengthConditionCount> m_limits{};
  // Opens the list dialog; tests replace it to work on the dialog without running it modally.
  std::function<void(CDlgLongMatrialList&)> m_runList;

 private:
  COverlengthAudit& m_audit;
};
