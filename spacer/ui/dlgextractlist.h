#pragma once
// The all-rows list "拾い出し一覧(全件)": every "[Extract]" row as stored in "[RcdNo]" order, with
// the row count, and its workbook (エクセル). F1 and F2 beep when the list has rows; F3 and F10
// are swallowed; Enter moves the focus.
#include <string>

#include "common/print/excellistwriter.h"
#include "common/ui/suitedialog.h"
#include "spacer/spacerapp.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

class CDlgExtractList : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  CDlgExtractList(const CSpacerApp& app, const std::string& siteName, QWidget* parent = nullptr);

  // Reads the rows again. A table that cannot be read is reported and shows as empty; false then.
  bool LoadRows();
  void OnExcel();
  void OnCancel();

  const CListTable& List() const { return m_list; }
  int RowCount() const { return m_nRowCount; }

  // Controls, named for tests.
  QLineEdit* m_editItemLabel;  // 項目
  QLineEdit* m_editRowCount;   // 登録数
  QTableWidget* m_listTable;
  QPushButton* m_btnExcel;
  QPushButton* m_btnCancel;

 protected:
  void reject() override;

 private:
  const CSpacerApp& m_app;
  std::string m_strSiteName;
  std::string m_strItemLabel = "拾い明細一覧";
  int m_nRowCount = 0;
  CListTable m_list;
};
