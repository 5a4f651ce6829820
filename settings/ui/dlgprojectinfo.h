#pragma once
// The windows of the project-information program: the main dialog " 物 件 情 報 登 録" over the
// project's header texts, comment and structure types, and the print selection "印刷選択" with
// its preview. Registering writes the three tables in one transaction; a write that fails is
// reported and the dialog stays open with the edits.
#include <QString>
#include <array>
#include <functional>
#include <string>

#include "common/print/viewprintpreview.h"
#include "common/ui/settingsdialog.h"
#include "settings/projectinfo.h"
#include "settings/ui/summaryprintjob.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace rbsettings {

inline constexpr char kMsgInvalidData[] = "入力されたデータに誤りがあります。";
inline constexpr char kMsgSaveFailed[] = "保存に失敗しました！";
inline constexpr char kPreviewCaptionTail[] = " - 工事概要（プレビュー）";

// "印刷選択": the forms to print and the issue date. 印刷 (F11) closes with OK and the print
// flag set; 戻り (Esc) closes without printing; F10 opens the preview of the chosen forms and
// typed date (the ﾌﾟﾚﾋﾞｭｰ button stays disabled: the preview is reached by F10).
class CDlgPrintSelect : public rbui::CSettingsDialog, public rbprint::CPreviewOwner {
  Q_OBJECT

 public:
  // Shows today's date; the job's selection and date are set from the dialog when it prints or
  // previews. `previewCaption`: the construction name.
  CDlgPrintSelect(CProjectSummaryPrintJob& job, const std::string& previewCaption,
                  QWidget* parent = nullptr);

  void OnPrint();    // button 1, F11
  void StartPreview();  // F10
  void reject() override;  // button 2, Esc: a beep, nothing printed

  bool PrintRequested() const { return m_bPrint; }
  // The preview's print button runs this (the main dialog's print run).
  void SetPrintAction(std::function<void()> print) { m_printAction = std::move(print); }

  // Preview routines: the job's own.
  void BeginPrinting(QPainter& dc, CPrintInfo& info) override;
  void PrintPage(QPainter& dc, CPrintInfo& info) override;
  void EndPrinting(QPainter& dc, CPrintInfo& info) override;
  void PrintFromPreview() override;
  std::string SettingFault() const override { return m_job.SettingFault(); }

  QCheckBox* m_checkCover;    // 1016
  QCheckBox* m_checkSummary;  // 1017
  QLineEdit* m_editYear;      // 1018
  QLineEdit* m_editMonth;     // 1019
  QLineEdit* m_editDay;       // 1020
  QPushButton* m_btnPrint;    // 1
  QPushButton* m_btnBack;     // 2
  QPushButton* m_btnPreview;  // 3

 private:
  // The check boxes and date into the job; false (the standard message shown) when a date
  // field is not a whole number.
  bool TakeSelection();

  CProjectSummaryPrintJob& m_job;
  QString m_previewCaption;
  bool m_bPrint = false;
  std::function<void()> m_printAction;
};

class CDlgProjectInfo : public rbui::CSettingsDialog {
  Q_OBJECT

 public:
  explicit CDlgProjectInfo(const CProjectInfoApp& app, QWidget* parent = nullptr);

  void OnRegister();      // button 1, F12
  void OnPrintCommand();  // button 3, F11
  void OnChargeName();    // button 4, F9
  void reject() override;  // button 2, Esc: ends without a question and without writing

  // The fields as typed; false (reported) when one is longer than it may be.
  bool TakeFields(CProjectInfo& info);
  CProjectSummaryPrintJob& Job() { return m_job; }

  // The 13 header fields in the order of CInformationRecord.
  std::array<QLineEdit*, 13> m_fields{};
  QLineEdit* m_editFolder;  // 1009, shown only
  std::array<QCheckBox*, 4> m_checkTypes{};  // 1040..1043
  QPlainTextEdit* m_editComment;  // 1014
  QPushButton* m_btnRegister;     // 1
  QPushButton* m_btnBack;         // 2
  QPushButton* m_btnPrint;        // 3
  QPushButton* m_btnCharge;       // 4

 protected:
  bool HandleKey(QKeyEvent* event) override;

 private:
  const CProjectInfoApp& m_app;
  CProjectSummaryPrintJob m_job;
};

}  // namespace rbsettings
