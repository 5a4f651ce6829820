/*
 * Lets the user set the length limits, then shows, trims and converts the lines that exceed them.
 * The main dialog checks the limits, stores them in the audit and opens the list dialog, which
 * scans as it is built. Both dialogs and the table model work on one audit held by reference, so
 * it must outlive them. The model keeps no copy of the rows: whatever changes them has to call
 * Reload, and ShowCounts for the totals, before the view is used again.
 */
#include "tools/overlength/ui/dlgoverlength.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "common/platform/uiservices.h"
#include "common/ui/dialogfit.h"
#include "common/ui/qtext.h"
#include "common/ui/tooldialog.h"

namespace {

using rbui::Q;

struct CColumn {
  const char* title;
  int width;
  bool right;
};
// The order is that of the texts from OverlengthRowTexts: one column index picks the title here
// and the text there, so both must change together.
constexpr CColumn kColumns[] = {
    {"ﾚｺｰﾄﾞNo.", 80, false}, {"部位ｺｰﾄﾞ", 70, false}, {"部位名称", 80, false},
    {"階層(値)", 70, false},  {"グループ", 200, false}, {"符号", 60, false},
    {"部材", 80, false},      {"径(ｺｰﾄﾞ)", 80, false},  {"全長(mm)", 70, true},
    {"総本数", 60, true},     {"変換長", 100, true},    {"変換本数", 100, true}};
constexpr int kColumnCount = static_cast<int>(std::size(kColumns));

// Any answer other than Yes counts as a refusal.
bool AskYes(const std::string& text) {
  return rbui::Ui().MessageBox(text, "確認", rbui::Buttons::YesNo, rbui::Icon::Question) ==
         rbui::Answer::Yes;
}

}  // namespace

// ---- model ----

int COverlengthModel::rowCount(const QModelIndex& parent) const {
  // The table is flat. Qt also asks for the children of a cell, and the answer there must be 0.
  return parent.isValid() ? 0 : static_cast<int>(m_audit.Rows.size());
}

int COverlengthModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant COverlengthModel::data(const QModelIndex& index, int role) const {
  // Rows can shrink in the audit before Reload tells the view, so an index may point past the end
  // for a moment.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(
        (kColumns[index.column()].right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  const COverlengthRow& row = m_audit.Rows[static_cast<std::size_t>(index.row())];
  // The texts of the whole row are built for each cell and one is taken. Nothing is cached, so a
  // row marked as converted shows it at the next repaint.
  return Q(OverlengthRowTexts(row, m_audit.GetPartName(row.PartCode))
               [static_cast<std::size_t>(index.column())]);
}

QVariant COverlengthModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= kColumnCount)
    return {};
  return QString(kColumns[section].title);
}

// ---- list dialog ----

CDlgLongMatrialList::CDlgLongMatrialList(COverlengthAudit& audit, const std::string& siteName,
                                         QWidget* parent)
    : CSuiteDialog(parent), m_audit(audit) {
  setWindowTitle("長いものチェック一覧");
  m_editSite = new QLineEdit(Q(siteName));
  m_editSite->setReadOnly(true);
  m_editSite->setAlignment(Qt::AlignCenter);
  m_model = new COverlengthModel(m_audit, this);
  m_list = new QTableView;
  m_list->setModel(m_model);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_list->setShowGrid(true);
  m_list->verticalHeader()->hide();
  for (int c = 0; c < kColumnCount; ++c) m_list->setColumnWidth(c, kColumns[c].width);
  m_editRead = new QLineEdit;
  m_editRead->setReadOnly(true);
  m_editListed = new QLineEdit;
  m_editListed->setReadOnly(true);
  m_checkWeld = new QCheckBox("D19以上、圧接箇所を加算");
  // Taken from the audit, so the choice lasts from one list to the next while the program runs.
  m_checkWeld->setChecked(m_audit.WeldJoints);
  m_btnExclude = new QPushButton("対象除外(DEL)");
  m_btnConvert = new QPushButton("変換実行(F10)");
  m_btnAbort = new QPushButton("中断(ESC)");

  auto* counts = new QHBoxLayout;
  counts->addWidget(new QLabel("総レコード数"));
  counts->addWidget(m_editRead);
  counts->addWidget(new QLabel("件"));
  counts->addWidget(new QLabel("該当データ件数"));
  counts->addWidget(m_editListed);
  counts->addWidget(new QLabel("件"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(new QLabel("※40dを加算し２分割します。圧接時は単純２分割。"));
  buttons->addWidget(m_checkWeld);
  buttons->addStretch();
  buttons->addWidget(m_btnExclude);
  buttons->addWidget(m_btnConvert);
  buttons->addWidget(m_btnAbort);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_editSite);
  layout->addWidget(m_list, 1);
  layout->addLayout(counts);
  layout->addLayout(buttons);
  resize(1100, 600);

  // clicked comes from a press and not from setChecked, so setting the box in code does not start
  // a scan.
  connect(m_checkWeld, &QCheckBox::clicked, this, [this] { OnToggleWeldJoints(); });
  connect(m_btnExclude, &QPushButton::clicked, this, [this] { OnExclude(); });
  connect(m_btnConvert, &QPushButton::clicked, this, [this] { OnConvert(); });
  connect(m_btnAbort, &QPushButton::clicked, this, [this] { OnAbort(); });
  // Cells cannot be edited, so a double click only beeps.
  connect(m_list, &QTableView::doubleClicked, this, [] { rbui::Ui().Beep(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  MapKey(Qt::Key_F10, m_btnConvert);
  MapKey(Qt::Key_Delete, [this] { OnExclude(); });
  SetFunctionKeyGuard(EKeyGuard::EveryKey);
  SetEnterMovesFocus(true);
  // Comes last because the scan reads the weld box and fills the count fields and the model made
  // above.
  Rescan();
}

void CDlgLongMatrialList::ShowCounts() {
  m_editRead->setText(QString::number(m_audit.ReadCount));
  m_editListed->setText(QString::number(m_audit.Rows.size()));
}

void CDlgLongMatrialList::Rescan() {
  {
    // The wait cursor ends with this block, before a message can appear.
    rbui::CWaitCursor wait;
    // Has to be set before the scan, which works out the new lengths from it.
    m_audit.WeldJoints = m_checkWeld->isChecked();
    m_audit.Rescan();
    m_model->Reload();
  }
  // A table that cannot be read lists nothing: say so, so an empty list never reads as a
  // project without over-length lines.
  if (!m_audit.ScanError.empty())
    rbui::Ui().MessageBox(m_audit.ScanError, "エラー", rbui::Buttons::Ok, rbui::Icon::Error);
  // The record numbers are read whole, however many digits the largest has.
  const auto widest = std::max_element(
      m_audit.Rows.begin(), m_audit.Rows.end(),
      [](const COverlengthRow& a, const COverlengthRow& b) { return a.RcdNo < b.RcdNo; });
  // An empty list has no widest number, and the column keeps its width.
  if (widest != m_audit.Rows.end())
    rbui::FitListColumnToText(*m_list, 0, Q(OverlengthRowTexts(*widest, {}).front()));
  ShowCounts();
}

// The new lengths depend on the box, so the list is built afresh. That also brings back the rows
// excluded before.
void CDlgLongMatrialList::OnToggleWeldJoints() {
  rbui::Ui().Beep();
  Rescan();
}

// Takes the selected rows out of the working set only; the project table is not written.
void CDlgLongMatrialList::OnExclude() {
  rbui::Ui().Beep();
  // Gives one index per selected row, not one per cell, so the rows are not counted twelve times
  // over.
  const QModelIndexList selected = m_list->selectionModel()->selectedRows();
  if (selected.isEmpty()) {
    rbui::Ui().MessageBox("選択が不十分です！", "エラー", rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  if (!AskYes("一旦、削除すると元に戻せません。\n誤って作業をした場合、もう一度、対象を更新して"
              "下さい。\n削除しますか？"))
    return;
  rbui::Ui().Beep();
  // Plain row numbers are taken first, as the model indexes lose their meaning once the rows
  // change.
  std::vector<int> rows;
  for (const QModelIndex& i : selected) rows.push_back(i.row());
  const int dropped = m_audit.Exclude(rows);
  m_list->clearSelection();
  m_model->Reload();
  ShowCounts();
  rbui::Ui().MessageBox(std::to_string(dropped) + " 件を削除しました。", "確認");
}

// Success brings no message, since the marks in the last two columns show it. A second press is
// harmless: rows already marked are passed over.
void CDlgLongMatrialList::OnConvert() {
  if (!AskYes("変換を実行しますか？")) return;
  rbui::Ui().Beep();
  COverlengthAudit::CConvertResult result;
  {
    rbui::CWaitCursor wait;
    result = m_audit.Convert();
    // Reloaded after a failure too, so the list shows what the audit holds then.
    m_model->Reload();
  }
  ShowCounts();
  if (!result.Ok)
    rbui::Ui().MessageBox("変換できませんでした。(" + std::to_string(result.Pending) +
                              " 件は変更されていません)\n" + result.Error,
                          "エラー", rbui::Buttons::Ok, rbui::Icon::Error);
}

// The dialog's reject() leads here as well, so leaving it that way asks the same question as the
// button.
void CDlgLongMatrialList::OnAbort() { rbui::AbortOnConfirm(*this); }

// ---- main dialog ----

COverlengthAuditDlg::COverlengthAuditDlg(COverlengthAudit& audit, QWidget* parent)
    : CToolConditionDialog(parent), m_audit(audit) {
  setWindowTitle("　加工材料の長さチェック");
  auto* box = new QGroupBox("チェック項目");
  auto* grid = new QGridLayout(box);
  // The fields start from the defaults and not from the audit's conditions, so limits typed in an
  // earlier dialog are not carried over.
  const CLengthConditions defaults = DefaultLengthConditions();
  for (int i = 0; i < kLengthConditionCount; ++i) {
    m_checks[i] = new QCheckBox("有効");
    m_checks[i]->setChecked(true);
    m_limits[i] = new QLineEdit(QString::number(defaults[static_cast<std::size_t>(i)].Limit));
    grid->addWidget(new QLabel(LengthConditionLabels()[static_cast<std::size_t>(i)]), i, 0);
    grid->addWidget(m_checks[i], i, 1);
    grid->addWidget(m_limits[i], i, 2);
    grid->addWidget(new QLabel("mm　超えをチェック"), i, 3);
  }
  BuildFrame(audit.ProjectFolder, audit.SiteName(), box);
  m_runList = [](CDlgLongMatrialList& dlg) { dlg.exec(); };
}

bool COverlengthAuditDlg::ReadConditions() {
  // Collected in a local copy and handed over only when all limits have passed. If the fifth is
  // refused, the audit keeps its former conditions whole instead of a mix of old and new.
  CLengthConditions read;
  for (int i = 0; i < kLengthConditionCount; ++i) {
    CLengthCondition& c = read[static_cast<std::size_t>(i)];
    c.Enabled = m_checks[i]->isChecked();
    // A limit that is not a positive whole number is refused: read as 0 it would list every
    // line of its size.
    if (!ExchangeInt(m_limits[i], c.Limit, 1, kOverlengthLimitMax)) return false;
  }
  m_audit.Conditions = read;
  return true;
}

void COverlengthAuditDlg::OnRun() {
  // Checked before the question, so a wrong limit brings its own message and no confirmation.
  if (!ReadConditions()) return;
  if (!AskYes("計算結果を精査しますか？")) return;
  rbui::Ui().Beep();
  // The constructor has already scanned with the new conditions when m_runList gets the dialog.
  CDlgLongMatrialList list(m_audit, m_editSite->text().toStdString(), this);
  m_runList(list);
}
