#pragma once
// The spacer program's main dialog "スペーサーの算出": the current project folder and the site
// name, "算　　出" that opens the summary (the program ends when the summary closes) and
// "中　　断". Enter does nothing; no function key is mapped.
#include <QDialog>
#include <functional>

#include "common/ui/suitedialog.h"
#include "spacer/spacerapp.h"

class QLineEdit;
class QPushButton;

class CSpacerDlg : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CSpacerDlg(CSpacerApp& app, QWidget* parent = nullptr);

  // Shows the summary modally; tests answer it with this.
  using ModalRunner = std::function<int(QDialog&)>;
  void SetModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }

  void OnCalculate();
  void OnCancel();

  // Controls, named for tests.
  QLineEdit* m_editWorkFolder;  // 作業フォルダ
  QLineEdit* m_editSiteName;    // 現 場 名 称
  QPushButton* m_btnCalculate;
  QPushButton* m_btnCancel;

 protected:
  void reject() override;

 private:
  CSpacerApp& m_app;
  ModalRunner m_runModal;
};
