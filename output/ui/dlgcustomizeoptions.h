#pragma once
// The customize options "カスタマイズオプション" of the quantity output: the export list of the
// rows loaded at start, with the screw filter, the merge of part names and the view, and the
// single save ("個別保存", the dialog's OK; it stays open) and the both-files save ("一括保存").
#include <string>

#include "common/ui/exportlistpanel.h"
#include "output/customizeexport.h"

class QPushButton;

class CDlgCustomizeOptions : public rbui::CExportListDialog {
  Q_OBJECT

 public:
  explicit CDlgCustomizeOptions(const COutputApp& app, QWidget* parent = nullptr);

  void OnFilterOrMerge() override;  // a filter radio or the merge check was used
  void OnView(int view) override;   // a view radio was used
  void OnSaveOneFile();
  void OnSaveBothFiles();
  const CCustomizeExport& Export() const { return m_export; }

  // The save-file dialog of the single save; tests replace it.
  CCustomizeExport::FileChooser m_chooseSaveFile;

  QPushButton* m_btnSaveBoth;  // 1066
  QPushButton* m_btnSaveOne;   // 1
  QPushButton* m_btnCancel;    // 2

 private:
  CExportOptions ReadOptions() const { return ReadOptionsAs<CExportOptions>(); }
  void ShowList() { ShowExportList(kExportHeaderRows, m_export.List()); }

  CCustomizeExport m_export;
};
