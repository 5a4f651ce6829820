#pragma once
// "加工明細出力": prints the estimate detail sheet of the current project's fabrication-detail
// lines (output/ui/detailsheetprint.h). 印刷設定 (F10) edits the output mode, held for the
// dialog's life only; 印刷 (F11) selects, plans and prints; 中断 (Escape) closes.
#include <functional>

#include "common/print/printjob.h"
#include "common/ui/settingsdialog.h"
#include "output/detailsheet.h"
#include "output/outputapp.h"

class QPushButton;
class QRadioButton;

class CDlgDetailOutput : public rbui::CSettingsDialog {
  Q_OBJECT

 public:
  explicit CDlgDetailOutput(const COutputApp& app, QWidget* parent = nullptr);

  void OnModeSettings();  // 印刷設定 (F10)
  void OnPrint();         // 印刷 (F11)

  const COutputApp& m_app;
  CDetailOutputMode m_mode;  // start page 1; every kind printed, floors 0..50
  // The project header printed in the sheet's header (filled by the opener).
  CInformationRecord m_information;
  int m_nOutputType = 0;  // 出力帳票タイプ: 0 積算明細タイプ (not used by the print)
  EPrintOutcome m_lastOutcome = EPrintOutcome::Cancelled;

  QRadioButton* m_radioEstimate;    // 2044
  QRadioButton* m_radioFab;         // 2045 (disabled)
  QPushButton* m_btnModeSettings;   // 1013 印刷設定 (F10)
  QPushButton* m_btnPrint;          // 1 印刷 (F11)
  QPushButton* m_btnCancel;         // 2 中断 (ESC)

 protected:
  void reject() override;
};
