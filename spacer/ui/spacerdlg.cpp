/*
 * Shows the project folder and site name read-only and leads on to the summary. OnCalculate builds
 * the summary, wires its take-off windows, runs it through the replaceable runner and then ends
 * this dialog too; leaving by any other way passes the question in OnCancel.
 */
#include "spacer/ui/spacerdlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"
#include "spacer/ui/dlgextract.h"
#include "spacer/ui/takeoffwindows.h"

// The default runner is a plain exec(); SetModalRunner has to be called before OnCalculate to take
// effect, as the runner is handed on to the take-off windows there.
CSpacerDlg::CSpacerDlg(CSpacerApp& app, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_app(app), m_runModal([](QDialog& d) { return d.exec(); }) {
  setWindowTitle("スペーサーの算出");
  m_editWorkFolder = new QLineEdit(QString::fromStdString(app.m_strWorkFolder));
  m_editWorkFolder->setReadOnly(true);
  m_editSiteName = new QLineEdit(QString::fromStdString(app.m_strSiteName));
  m_editSiteName->setReadOnly(true);
  m_btnCalculate = new QPushButton("算　　出");
  m_btnCancel = new QPushButton("中　　断");
  for (QPushButton* b : {m_btnCalculate, m_btnCancel}) b->setAutoDefault(false);

  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel("作業フォルダ"), 0, 0);
  fields->addWidget(m_editWorkFolder, 1, 0);
  fields->addWidget(new QLabel("現 場 名 称"), 2, 0);
  fields->addWidget(m_editSiteName, 3, 0);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_btnCalculate);
  buttons->addWidget(m_btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  resize(520, 200);

  connect(m_btnCalculate, &QPushButton::clicked, this, [this] { OnCalculate(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

void CSpacerDlg::OnCalculate() {
  rbui::Ui().Beep();
  {
    // The inner block destroys the summary, a child of this dialog, before done() closes its
    // parent. Wiring comes before the run because the summary's section buttons stay disabled
    // without an opener.
    CDlgExtract summary(m_app, m_app.m_strSiteName, this);
    WireTakeoffWindows(summary, m_app, m_runModal);
    m_runModal(summary);
  }
  // However the summary was closed, the program ends with it.
  done(QDialog::Rejected);
}

void CSpacerDlg::OnCancel() {
  if (rbui::Ui().MessageBox("中断しますか？", rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  // The base version, because this class's reject() calls OnCancel again.
  QDialog::reject();
}

void CSpacerDlg::reject() { OnCancel(); }
