/*
 * Prints the detail sheet from a small window: it loads the project's selection condition, reads
 * the lines that match it under the current output mode, and hands them to a print job. The mode
 * and the project header are held as members, so a mode accepted through 印刷設定 applies to later
 * prints from the same window. Each path through a print leaves its result in m_lastOutcome before
 * returning.
 */
#include "output/ui/dlgdetailoutput.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"
#include "output/ui/detailsheetprint.h"
#include "output/ui/dlgdetailoutputmode.h"

CDlgDetailOutput::CDlgDetailOutput(const COutputApp& app, QWidget* parent)
    : rbui::CSettingsDialog(parent), m_app(app) {
  setWindowTitle(QStringLiteral("加工明細出力"));
  // Held as a copy, which the opener may replace until 印刷 is pressed, since OnPrint reads it only
  // when it builds the job.
  m_information = app.Information;
  auto* typeBox = new QGroupBox(QStringLiteral("出力帳票タイプ"), this);
  auto* typeRow = new QVBoxLayout(typeBox);
  m_radioEstimate = new QRadioButton(QStringLiteral("積算明細タイプ"), typeBox);
  m_radioFab = new QRadioButton(QStringLiteral("加工明細タイプ"), typeBox);
  m_radioEstimate->setObjectName("radio2044");
  m_radioFab->setObjectName("radio2045");
  // Both radios share one parent, so Qt keeps them exclusive. With this one disabled the user
  // cannot leave 積算明細タイプ, and OnPrint records type 0.
  m_radioFab->setEnabled(false);
  m_radioEstimate->setChecked(true);
  typeRow->addWidget(m_radioEstimate);
  typeRow->addWidget(m_radioFab);
  auto* keys = new QGridLayout;
  m_btnModeSettings = AddKeyButton(keys, 0, 1013, "印刷設定", "F10");
  m_btnPrint = AddKeyButton(keys, 1, 1, "印刷", "F11");
  m_btnCancel = AddKeyButton(keys, 2, 2, "中断", "ESC");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(typeBox);
  layout->addLayout(keys);
  connect(m_btnModeSettings, &QPushButton::clicked, this, [this] { OnModeSettings(); });
  connect(m_btnPrint, &QPushButton::clicked, this, [this] { OnPrint(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  MapKey(Qt::Key_F10, m_btnModeSettings);
  MapKey(Qt::Key_F4, Qt::ControlModifier | Qt::ShiftModifier, m_btnCancel);
  MapKey(Qt::Key_F11, m_btnPrint);
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  SetEnterMovesFocus(true);
  StampKeyTime();
}

void CDlgDetailOutput::OnModeSettings() {
  rbui::Ui().Beep();
  CDlgDetailOutputMode dialog(m_app, m_mode, this);
  if (RunModal(dialog) == QDialog::Accepted) m_mode = dialog.Mode();
}

void CDlgDetailOutput::OnPrint() {
  rbui::Ui().Beep();
  m_nOutputType = m_radioFab->isChecked() ? 1 : 0;
  std::vector<CDetailLine> lines;
  std::string error;
  std::int64_t leftOut = 0;
  {
    // The braces limit the wait cursor to loading and reading, so it is gone before the print job
    // starts.
    rbui::CWaitCursor wait;
    std::string fault;
    const CSearchCondition condition = LoadDetailCondition(m_app, &fault);
    // Stop before reading: without a loaded condition the lines could not be selected correctly.
    if (!fault.empty()) {
      m_lastOutcome = EPrintOutcome::Failed;
      ReportPrintOutcome(m_lastOutcome, true, fault);
      return;
    }
    if (ReadDetailLines(m_app, condition, m_mode, lines, &error, &leftOut) !=
        EDetailRead::Read) {
      // The table could not be read: said as a failed print with the reason.
      m_lastOutcome = EPrintOutcome::Failed;
      ReportPrintOutcome(m_lastOutcome, true,
                         "加工明細データ[ProcData]を読み込めませんでした。\n" + error);
      return;
    }
  }
  if (lines.empty()) {
    // Nothing to print: said with the lines the condition left out, no printer asked for.
    m_lastOutcome = EPrintOutcome::Empty;
    ReportPrintOutcome(m_lastOutcome, true, DetailLeftOutText(leftOut));
    return;
  }
  // The lines are moved into the job, so the empty check has to come first and the vector must not
  // be used afterwards.
  CDetailSheetPrintJob job(m_app, std::move(lines),
                           m_information.ConstructionName + m_information.ConstructionNameSub,
                           m_mode.StartPage);
  m_lastOutcome = job.Run();
  // A printed sheet closes the dialog; a cancel, an empty selection or a failure keep it open.
  if (m_lastOutcome == EPrintOutcome::Printed) accept();
}

void CDlgDetailOutput::reject() {
  rbui::Ui().Beep();
  QDialog::reject();
}
