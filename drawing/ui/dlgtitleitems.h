#pragma once
// The title-items dialog "項目編集": the sheet's construction and drawing names, builder, date,
// the current page's drawing number and the file number, one edit field each. "適用" (F12) gives
// a short beep and accepts; "中断" (ESC) leaves everything as it was. The document fills the
// dialog and takes the items back (`CBarSheetsDoc::TakeTitleItems`).
#include "common/ui/suitedialog.h"
#include "drawing/barsheetsdoc.h"

class QLineEdit;
class QPushButton;

class CDlgTitleItems : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CDlgTitleItems(const CTitleItems& items, QWidget* parent = nullptr);
  // The items as the fields hold them.
  CTitleItems Items() const;
  void OnOK();

  QLineEdit* m_editConstruction;  // 1056
  QLineEdit* m_editDrawingName;   // 1057
  QLineEdit* m_editBuilder;       // 1061
  QLineEdit* m_editDate;          // 1058
  QLineEdit* m_editDrawingNo;     // 1059
  QLineEdit* m_editFileNumber;    // 1060
  QPushButton* m_btnOK;           // 1 適用
  QPushButton* m_btnCancel;       // 2 中断
};
