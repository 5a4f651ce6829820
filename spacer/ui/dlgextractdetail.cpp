/*
 * Computes the spacer rows of one part type from the caller's sections, shows them, and saves them
 * on request. TakeOff fills m_rows during construction and again on a rebuild; SaveResults writes
 * m_rows as they stand, without computing again. Until then the results exist in memory only. A
 * successful save is passed on through m_bResultsSaved in the shared CSpacerApp, which makes the
 * section list close and the summary reload.
 */
#include "spacer/ui/dlgextractdetail.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/db/dbexception.h"
#include "common/db/startcheck.h"
#include "common/platform/uiservices.h"
#include "spacer/spacertakeoff.h"
#include "spacer/ui/spacerlistview.h"

namespace {

using rbui::ReportError;

}  // namespace

CDlgExtractDetail::CDlgExtractDetail(CSpacerApp& app, int partType,
                                     const std::vector<CSectionRow>& sections, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_app(app), m_nPartType(partType), m_sections(sections) {
  setWindowTitle("拾い出し一覧");
  // A part type outside 0..kSpacerPartTypeCount-1 shows an empty name instead of indexing past
  // m_strPartName.
  const std::string partName = partType >= 0 && partType < kSpacerPartTypeCount
                                   ? app.m_strPartName[static_cast<size_t>(partType)]
                                   : std::string();
  m_editPartName = new QLineEdit(QString::fromStdString(partName));
  m_editSectionCount = new QLineEdit(QString::number(sections.size()));
  rbui::ShowReadOnly(m_editPartName);
  rbui::ShowReadOnly(m_editSectionCount);
  m_listTable = NewSpacerListView();
  m_btnRebuild = new QPushButton("構造精査");
  m_btnSave = new QPushButton("保　　存");
  m_btnCancel = new QPushButton("中　　断");
  for (QPushButton* b : {m_btnRebuild, m_btnSave, m_btnCancel}) b->setAutoDefault(false);

  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel("部位"), 0, 0);
  fields->addWidget(m_editPartName, 0, 1);
  fields->addWidget(new QLabel("断面登録数"), 0, 2);
  fields->addWidget(m_editSectionCount, 0, 3);
  fields->setColumnStretch(4, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_btnRebuild);
  buttons->addWidget(m_btnSave);
  buttons->addStretch();
  buttons->addWidget(m_btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(m_listTable, 1);
  layout->addLayout(buttons);
  resize(1200, 600);

  SetEnterMovesFocus(true);
  SetFunctionKeyGuard(EKeyGuard::EveryKey);
  MapKey(Qt::Key_F1, [this] { OnFunctionKey(); });
  MapKey(Qt::Key_F2, [this] { OnFunctionKey(); });
  MapKey(Qt::Key_F3, [this] { StampKeyTime(); });
  MapKey(Qt::Key_F10, [this] { StampKeyTime(); });
  connect(m_btnRebuild, &QPushButton::clicked, this, [this] { OnRebuild(); });
  connect(m_btnSave, &QPushButton::clicked, this, [this] { SaveResults(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { OnCancel(); });

  // Runs last because it fills m_listTable; its messages can therefore appear before the dialog
  // itself is shown.
  TakeOff();
}

bool CDlgExtractDetail::TakeOff() {
  std::string error;
  bool read;
  {
    rbui::CWaitCursor wait;
    read = RunSpacerTakeoff(m_app, m_nPartType, m_sections, &m_rows, &error);
  }
  ShowSpacerList(m_listTable, TakeoffList(m_rows), TakeoffColumnWidths());
  // Stamped after the calculation, so the key guard's interval counts from its end and not from
  // the click that started it.
  StampKeyTime();
  if (!read) ReportError(kMsgRegistrationsReadFailed, error);
  // An empty list is no failure, yet it must say why it is empty.
  else if (m_rows.empty())
    rbui::Ui().MessageBox(kMsgNothingRegistered, rbui::kCaptionConfirm, rbui::Buttons::Ok,
                          rbui::Icon::Information);
  return read;
}

void CDlgExtractDetail::OnRebuild() {
  StampKeyTime();
  if (!rbui::AskYesNo("再構築(精査)しますか？")) return;
  // Replaces the rows in memory; rows already saved stay as they are until SaveResults runs. The
  // beep follows whether or not the read succeeded.
  TakeOff();
  rbui::Ui().Beep();
}

void CDlgExtractDetail::SaveResults() {
  StampKeyTime();
  if (m_rows.empty()) return;
  if (!rbui::AskYesNo("結果をデータベースに保存しますか？")) return;
  const std::vector<std::int32_t> codes = TakeoffPartCodes(m_app, m_nPartType);
  std::int64_t saved = 0;
  // The count is inside the try as well, so a failure there is reported like a failed save. With
  // no earlier rows the question is skipped and replace is false.
  try {
    // The earlier rows are counted before the question and replaced inside the save's own
    // transaction, so no lock is held while the user answers.
    const bool replace = CountExtractRowsOfParts(m_app.m_strProgramFolder, codes) > 0 &&
                         rbui::AskYesNo(kMsgReplaceSaved);
    rbui::Ui().Beep();
    rbui::CWaitCursor wait;
    // An empty code list means nothing is removed first. With 40 rows stored for this part and 25
    // new ones, Yes leaves 25 and No leaves 65.
    saved = SaveTakeoffRows(m_app.m_strProgramFolder, m_rows,
                            replace ? codes : std::vector<std::int32_t>{});
  } catch (const CDBException& e) {
    // Unwinding has already destroyed the wait cursor here. m_rows is unchanged, so the user can
    // try the save again.
    ReportError(kMsgExtractSaveFailed, rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Other));
    return;
  }
  // Reached only when the save did not throw. The dialog stays open, and leaving it still goes
  // through the question in OnCancel.
  m_app.m_bResultsSaved = true;
  rbui::Ui().MessageBox("[ " + std::to_string(saved) + " ]件のデータを保存しました。",
                        rbui::kCaptionConfirm, rbui::Buttons::Ok, rbui::Icon::Information);
  rbui::Ui().Beep();
}

void CDlgExtractDetail::OnFunctionKey() {
  StampKeyTime();
  if (!m_rows.empty()) rbui::Ui().Beep();
}

void CDlgExtractDetail::OnCancel() {
  if (!rbui::AskYesNo("中断しますか？")) return;
  rbui::Ui().Beep();
  // Qualified to bypass the override below, which would ask again.
  QDialog::reject();
}

void CDlgExtractDetail::reject() { OnCancel(); }
