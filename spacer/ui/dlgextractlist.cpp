/*
 * Lists the stored result rows with their count and exports them. LoadRows turns the rows into the
 * text table m_list and keeps only that; the screen, the count and the workbook are all taken from
 * it, so they agree with each other. It runs once at the end of construction and can be called
 * again to refresh. The application object is held as const, and no method here changes the stored
 * rows.
 */
#include "spacer/ui/dlgextractlist.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"
#include "spacer/extractresults.h"
#include "spacer/ui/spacerlistview.h"
#include "spacer/ui/spacerworkbook.h"

CDlgExtractList::CDlgExtractList(const CSpacerApp& app, const std::string& siteName,
                                 QWidget* parent)
    : rbui::CSuiteDialog(parent), m_app(app), m_strSiteName(siteName) {
  setWindowTitle("拾い出し一覧(全件)");
  // The fields get no parent here; they become children of the dialog when the grid joins its
  // layout.
  auto readOnly = [] {
    auto* edit = new QLineEdit;
    edit->setReadOnly(true);
    return edit;
  };
  m_editItemLabel = readOnly();
  m_editRowCount = readOnly();
  m_editRowCount->setAlignment(Qt::AlignRight);
  m_listTable = NewSpacerListView();
  m_btnExcel = new QPushButton("エクセル");
  m_btnCancel = new QPushButton("中　　断");
  for (QPushButton* b : {m_btnExcel, m_btnCancel}) b->setAutoDefault(false);

  auto* top = new QGridLayout;
  top->addWidget(new QLabel("項目"), 0, 0);
  top->addWidget(m_editItemLabel, 1, 0);
  top->addWidget(new QLabel("登録数"), 0, 1);
  top->addWidget(m_editRowCount, 1, 1);
  top->setColumnStretch(2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_btnExcel);
  buttons->addStretch();
  buttons->addWidget(m_btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_listTable, 1);
  layout->addLayout(buttons);
  resize(1000, 600);

  connect(m_btnExcel, &QPushButton::clicked, this, [this] { OnExcel(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { OnCancel(); });

  // m_nRowCount is read when the key is pressed, not when it is mapped, so the beep follows the
  // latest LoadRows. At this point the count is still 0.
  auto beepWhenRows = [this] {
    if (m_nRowCount > 0) rbui::Ui().Beep();
  };
  MapKey(Qt::Key_F1, beepWhenRows);
  MapKey(Qt::Key_F2, beepWhenRows);
  ConsumeKeys({Qt::Key_F3, Qt::Key_F10});
  SetEnterMovesFocus(true);

  LoadRows();
}

bool CDlgExtractList::LoadRows() {
  std::vector<CExtractRow> rows;
  std::string error;
  bool read;
  {
    // The block covers reading, formatting and filling the table, and restores the cursor before
    // any message is shown.
    rbui::CWaitCursor wait;
    read = LoadExtractRows(m_app.m_strProgramFolder, EExtractOrder::ByRcdNo, &rows, &error);
    m_list = AllRowsList(rows);
    m_nRowCount = static_cast<int>(m_list.Rows.size());
    ShowSpacerList(m_listTable, m_list, AllRowsColumnWidths());
  }
  StampKeyTime();
  m_editRowCount->setText(QString::number(m_nRowCount));
  m_editItemLabel->setText(QString::fromStdString(m_strItemLabel));
  // Reported last, when the table, count and label already show the new state behind the message.
  if (!read)
    rbui::Ui().MessageBox(std::string(kMsgExtractReadFailed) + "\n" + error, rbui::kCaptionError,
                          rbui::Buttons::Ok, rbui::Icon::Error);
  return read;
}

void CDlgExtractList::OnExcel() {
  StampKeyTime();
  // Exports the list as last loaded; the database is not read again.
  ExportSpacerList(m_list, kAllRowsTitle, m_strSiteName);
}

void CDlgExtractList::OnCancel() {
  // Any answer other than Yes keeps the dialog open.
  if (rbui::Ui().MessageBox("中断しますか？", rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  // Qualified, since the override below leads back to OnCancel.
  QDialog::reject();
}

void CDlgExtractList::reject() { OnCancel(); }
