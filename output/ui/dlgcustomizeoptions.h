#pragma once
// The customize options "カスタマイズオプション" of the quantity output: the export list of the
// rows loaded at start, with the screw filter, the merge of part names and the view, and the
// single save ("個別保存", the dialog's OK; it stays open) and the both-files save ("一括保存").
#include <functional>
#include <memory>
#include <string>

#include "common/ui/exportlistpanel.h"
#include "common/ui/suitedialog.h"
#include "output/customizeexport.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
namespace rbui {
class CCellTextModel;
}

class CDlgCustomizeOptions : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CDlgCustomizeOptions(const COutputApp& app, QWidget* parent = nullptr);

  void OnFilterOrMerge();  // a filter radio or the merge check was used
  void OnView(int view);   // a view radio was used
  void OnSaveOneFile();
  void OnSaveBothFiles();
  const CCustomizeExport& Export() const { return m_export; }

  // The save-file dialog of the single save; tests replace it.
  CCustomizeExport::FileChooser m_chooseSaveFile;

  QTableView* m_listHeader;        // 1045
  QTableView* m_listRecords;       // 1046
  QLineEdit* m_editCount;          // 1047
  QRadioButton* m_radioFilter[3];  // 2044 全部位, 2045 ネジ除外, 2046 ネジのみ
  QCheckBox* m_checkMerge;         // 1058
  QRadioButton* m_radioView[2];    // 1025 定尺寸法, 1026 切寸本数
  QPushButton* m_btnSaveBoth;      // 1066
  QPushButton* m_btnSaveOne;       // 1
  QPushButton* m_btnCancel;        // 2

 protected:
  void reject() override;

 private:
  CExportOptions ReadOptions() const;
  void ShowView(int view);  // the radio buttons and column titles of a view
  void ShowList();

  CCustomizeExport m_export;
  std::unique_ptr<rbui::CExportListPanel> m_panel;
};
