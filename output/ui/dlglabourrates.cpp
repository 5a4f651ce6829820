/*
 * Edits the labour rates, percentages held per rate kind, member kind and diameter, and offers a
 * small dialog for a material name. CDlgSetMultiple works on m_rates, its own copy of the
 * application's table; the dialogs it opens hand back values only when accepted, and it writes
 * them into that copy. The application's table changes only in OnSave, after the rates have been
 * stored. The two automatic dialogs go from a loss to a target weight, run a trial and show the
 * rate found; their result fields are also their storage, since Rate() reads the number back from
 * the text.
 */
#include "output/ui/dlglabourrates.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/platform/uiservices.h"
#include "common/ui/qtext.h"
#include "common/ui/settingsdialog.h"
#include "output/ui/dialogparts.h"

using outputui::AskCancel;
using outputui::AskRegister;
using outputui::ButtonRow;

namespace {

using rbui::Q;

// The format must take exactly one double. A width pads with blanks, "%10.3f" turning 12.5 into
// four blanks and "12.500", which is why the readers below trim the text before converting it.
QString Fmt(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// The index into this table is the k of the automatic dialogs and of the member-kind editor: 0 is
// D10, 11 is D51.
const char* const kDiameterLabels[kAutoDiameters] = {"D10", "D13", "D16", "D19", "D22", "D25",
                                                     "D29", "D32", "D35", "D38", "D41", "D51"};

// Made without a parent; the dialog becomes the owner when the layout holding the field is
// installed.
QLineEdit* ReadOnly() {
  auto* edit = new QLineEdit;
  edit->setReadOnly(true);
  edit->setAlignment(Qt::AlignRight);
  return edit;
}

void NotTried() {
  rbui::Ui().MessageBox("試算されていません！", rbui::kCaptionError, rbui::Buttons::Ok,
                        rbui::Icon::Warning);
}

// A result text as a number: an empty text or one that is not a number counts as 0.
double TextNumber(const QLineEdit* edit) {
  bool ok = false;
  const double value = edit->text().trimmed().toDouble(&ok);
  return ok ? value : 0.0;
}

// A loss text: empty for an empty text or one that is not a number.
std::optional<double> LossOf(const QLineEdit* edit) {
  bool ok = false;
  const double value = edit->text().trimmed().toDouble(&ok);
  if (!ok) return std::nullopt;
  return value;
}

// Flat index into the rate table, running by position first, then member kind, then rate kind.
// Kind 1, part 2, position 3 gives (kOutputMaxParts + 2) * kOutputMaxSizes + 3. Nothing is checked
// here: a part or position past its limit would land in the next part or kind.
size_t Slot(int kind, int part, int position) {
  return (static_cast<size_t>(kind) * kOutputMaxParts + static_cast<size_t>(part)) *
             kOutputMaxSizes +
         static_cast<size_t>(position);
}

}  // namespace

// One decimal in at least four characters: 5 becomes " 5.0" and 100 becomes "100.0". CDlgSetRates
// trims the blank before it fills its fields.
std::string RateCellText(double rate) { return Fmt("%4.1f", rate).toStdString(); }

// ---- batch value ----

CDlgSetMultipleAll::CDlgSetMultipleAll(QWidget* parent) : rbui::CSuiteDialog(parent) {
  setWindowTitle(" 一 括 設 定");
  m_editValue = new QLineEdit("0");
  m_btnOk = new QPushButton("F12\n登録");
  m_btnCancel = new QPushButton("ESC\n中断");
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel("設定値"));
  row->addWidget(m_editValue);
  row->addWidget(new QLabel("％"));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addLayout(ButtonRow({}, {m_btnOk, m_btnCancel}));
  connect(m_btnOk, &QPushButton::clicked, this, [this] { OnRegister(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  MapKey(Qt::Key_F12, m_btnOk);
  // With a single field to fill, Enter goes to the register button here, where CDlgSetRates lets
  // it move the focus.
  SetEnterButton(m_btnOk);
}

// The question comes first, then the number is read. If ExchangeReal refuses the text the dialog
// stays open, so Value() is only meant to be used after an accept.
void CDlgSetMultipleAll::OnRegister() {
  if (!AskRegister()) return;
  rbui::Ui().Beep();
  if (!ExchangeReal(m_editValue, m_dValue, -1e9, 1e9)) return;
  accept();
}

void CDlgSetMultipleAll::reject() {
  rbui::Ui().Beep();
  QDialog::reject();
}

// ---- rates of one member kind or one diameter ----

CDlgSetRates::CDlgSetRates(const std::string& title, const std::string& nameLabel,
                           const std::string& name, const std::vector<std::string>& labels,
                           const std::vector<double>& rates, int inUse, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_rates(rates), m_nInUse(inUse < 0 ? static_cast<int>(rates.size()) : inUse) {
  // A negative inUse means as many fields as rates were passed in; with 12 rates and -1, m_nInUse
  // is 12. Fields from that index on are disabled.
  setWindowTitle(Q(title));
  // Brought to the length of the labels, missing rates as 0 and surplus ones dropped. Show and
  // OnRegister use one index for both m_edits and m_rates, so the two must stay the same length.
  m_rates.resize(labels.size(), 0.0);
  auto* nameEdit = new QLineEdit(Q(name));
  nameEdit->setReadOnly(true);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(Q(nameLabel)));
  top->addWidget(nameEdit);
  auto* grid = new QGridLayout;
  for (size_t i = 0; i < labels.size(); ++i) {
    auto* edit = new QLineEdit;
    edit->setAlignment(Qt::AlignRight);
    edit->setEnabled(static_cast<int>(i) < m_nInUse);
    m_edits.push_back(edit);
    // Twenty fields to a block, each block three grid columns wide for label, field and percent
    // sign. Field 25 goes to row 5 with its label in column 3, the field in 4 and the sign in 5.
    const int row = static_cast<int>(i % 20), column = static_cast<int>(i / 20) * 3;
    grid->addWidget(new QLabel(Q(labels[i])), row, column);
    grid->addWidget(edit, row, column + 1);
    grid->addWidget(new QLabel("％"), row, column + 2);
  }
  m_btnAll = new QPushButton("F10\n一括設定");
  m_btnOk = new QPushButton("F12\n登録");
  m_btnCancel = new QPushButton("ESC\n中断");
  auto* buttons = ButtonRow({m_btnAll}, {m_btnOk, m_btnCancel});
  auto* body = new QWidget;
  body->setLayout(grid);
  auto* scroll = new QScrollArea;
  scroll->setWidget(body);
  scroll->setWidgetResizable(true);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(scroll, 1);
  layout->addLayout(buttons);
  // The nested batch dialog is run through this function. A caller may replace it after
  // construction, as CDlgSetMultiple does to pass its own on.
  m_runModal = [](QDialog& dlg) { return dlg.exec(); };
  connect(m_btnAll, &QPushButton::clicked, this, [this] { OnSetAll(); });
  connect(m_btnOk, &QPushButton::clicked, this, [this] { OnRegister(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  MapKey(Qt::Key_F10, m_btnAll);
  MapKey(Qt::Key_F12, m_btnOk);
  SetEnterMovesFocus(true);
  StampKeyTime();
  Show();
}

// Writes m_rates over whatever the fields hold, so text typed but not yet registered is lost when
// the batch value is applied.
void CDlgSetRates::Show() {
  for (size_t i = 0; i < m_edits.size(); ++i)
    m_edits[i]->setText(Q(RateCellText(m_rates[i])).trimmed());
}

void CDlgSetRates::OnSetAll() {
  rbui::Ui().Beep();
  CDlgSetMultipleAll all(this);
  if (m_runModal(all) != QDialog::Accepted) return;
  // Fields that are not in use get 0, not the batch value: with 5 fields, 3 in use and a value of
  // 2, the rates become 2, 2, 2, 0, 0. Cancelling afterwards still loses nothing for the caller,
  // which reads Rates() only after an accept.
  for (size_t i = 0; i < m_rates.size(); ++i)
    m_rates[i] = static_cast<int>(i) < m_nInUse ? all.Value() : 0.0;
  Show();
}

void CDlgSetRates::OnRegister() {
  if (!AskRegister()) return;
  rbui::Ui().Beep();
  // The numbers are collected in a copy, so one refused field leaves m_rates as it was and the
  // dialog open. Disabled fields are not read and keep their present rate.
  std::vector<double> values = m_rates;
  for (size_t i = 0; i < m_edits.size(); ++i)
    if (m_edits[i]->isEnabled() && !ExchangeReal(m_edits[i], values[i], -1e9, 1e9)) return;
  m_rates = values;
  accept();
}

void CDlgSetRates::reject() {
  rbui::Ui().Beep();
  QDialog::reject();
}

// ---- automatic: what both dialogs share ----

CDlgAutoRates::CDlgAutoRates(COutputApp& app, const char* title, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_auto(app) {
  // The buttons are made and connected here but not placed: each derived dialog must put all three
  // into its own layout. The connections call OnTrial and OnRegister at the click, when the
  // derived dialog is fully built.
  setWindowTitle(title);
  m_btnTrial = new QPushButton("試　　算");
  m_btnOk = new QPushButton("F12\n登　　録");
  m_btnCancel = new QPushButton("ESC\n中　　断");
  connect(m_btnTrial, &QPushButton::clicked, this, [this] { OnTrial(); });
  connect(m_btnOk, &QPushButton::clicked, this, [this] { OnRegister(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  // F12 asks and checks as button 1 does: no empty rates taken as 0.
  MapKey(Qt::Key_F12, m_btnOk);
  SetEnterMovesFocus(true);
}

// With the focus on the trial button, Enter bypasses the suite's handling, which would otherwise
// move the focus on. Other keys, and Enter elsewhere, go the usual way.
bool CDlgAutoRates::HandleKey(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      focusWidget() == m_btnTrial)
    return false;
  return rbui::CSuiteDialog::HandleKey(event);
}

// Unlike the other dialogs here, leaving asks first; a No keeps the dialog and its trial results.
void CDlgAutoRates::reject() {
  if (AskCancel()) QDialog::reject();
}

// ---- automatic: one rate ----

CDlgSetMultipleAuto::CDlgSetMultipleAuto(COutputApp& app, QWidget* parent)
    : CDlgAutoRates(app, "歩掛自動設定", parent) {
  m_editTotal = ReadOnly();
  m_editLoss = new QLineEdit;
  m_editLoss->setAlignment(Qt::AlignRight);
  m_editResult = ReadOnly();
  m_editTarget = ReadOnly();
  m_editRate = ReadOnly();
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("全体重量"), 0, 0);
  grid->addWidget(m_editTotal, 0, 1);
  grid->addWidget(new QLabel("ｔに"), 0, 2);
  grid->addWidget(m_editLoss, 0, 3);
  grid->addWidget(new QLabel("％のロスを見込む"), 0, 4);
  grid->addWidget(new QLabel("実　　値"), 1, 0);
  grid->addWidget(m_editTarget, 1, 1);
  grid->addWidget(m_editResult, 1, 3);
  grid->addWidget(m_btnTrial, 2, 0);
  grid->addWidget(m_editRate, 2, 1);
  grid->addWidget(new QLabel("％の試算結果"), 2, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(ButtonRow({}, {m_btnOk, m_btnCancel}));
  // Set once, as the total does not depend on the loss. m_auto is a member of the base class and
  // so is ready by now.
  m_editTotal->setText(Fmt("%10.3f", m_auto.TotalTonnes()));
  // Qt sends this when Enter is pressed or the field loses the focus, so the target follows the
  // loss without a trial.
  connect(m_editLoss, &QLineEdit::editingFinished, this, [this] { OnLossChanged(); });
}

std::optional<double> CDlgSetMultipleAuto::Loss() const { return LossOf(m_editLoss); }

// Without a readable loss the target shown before is left standing; it is not reset to the plain
// total.
void CDlgSetMultipleAuto::OnLossChanged() {
  if (const auto loss = Loss())
    m_editTarget->setText(Fmt("%10.3f", LossTarget(m_auto.TotalTonnes(), *loss)));
}

// A blank loss is passed on as no value, not as 0. When TrialAll gives no result the fields and
// m_bTried stay untouched, so a failed first trial does not open the way to registering.
void CDlgSetMultipleAuto::OnTrial() {
  rbui::CWaitCursor wait;
  const auto result = m_auto.TrialAll(Loss());
  if (!result) return;
  m_editTarget->setText(Fmt("%10.3f", result->Target));
  m_editResult->setText(Fmt("%10.3f", result->Weight));
  m_editRate->setText(Fmt("%.2f", result->Rate));
  m_bTried = true;
}

// The rate handed on is the one displayed, rounded to two decimals: a trial result of 3.4567 is
// shown as 3.46 and returned as 3.46.
double CDlgSetMultipleAuto::Rate() const { return TextNumber(m_editRate); }

// Without this check an untried dialog would register a rate of 0, because an empty rate field is
// read as 0.
void CDlgSetMultipleAuto::OnRegister() {
  if (!m_bTried) {
    NotTried();
    return;
  }
  if (!AskRegister()) return;
  accept();
}

// ---- automatic: a rate per diameter ----

CDlgSetSizeMultipleAuto::CDlgSetSizeMultipleAuto(COutputApp& app, QWidget* parent)
    : CDlgAutoRates(app, "径別歩掛自動設定", parent) {
  auto* grid = new QGridLayout;
  const char* const headings[] = {"", "定尺重量", "", "実　　値", "試算結果", "試算率"};
  for (int c = 0; c < 6; ++c) grid->addWidget(new QLabel(headings[c]), 0, c);
  // Grid row 0 holds the headings, so diameter k sits in row k + 1 and the totals in row
  // kAutoDiameters + 1; D13, with k = 1, is in row 2.
  for (int k = 0; k < kAutoDiameters; ++k) {
    const size_t K = static_cast<size_t>(k);
    m_editWeight[K] = ReadOnly();
    m_editLoss[K] = new QLineEdit;
    m_editLoss[K]->setAlignment(Qt::AlignRight);
    m_editTarget[K] = ReadOnly();
    m_editResult[K] = ReadOnly();
    m_editRate[K] = ReadOnly();
    grid->addWidget(new QLabel(kDiameterLabels[k]), k + 1, 0);
    grid->addWidget(m_editWeight[K], k + 1, 1);
    grid->addWidget(m_editLoss[K], k + 1, 2);
    grid->addWidget(m_editTarget[K], k + 1, 3);
    grid->addWidget(m_editResult[K], k + 1, 4);
    grid->addWidget(m_editRate[K], k + 1, 5);
    m_editWeight[K]->setText(Fmt("%10.3f", m_auto.SizeTonnes(k)));
    // One handler serves every loss field and needs no index, as OnLossChanged works out all rows
    // and the total again.
    connect(m_editLoss[K], &QLineEdit::editingFinished, this, [this] { OnLossChanged(); });
  }
  m_editTotalWeight = ReadOnly();
  m_editTotalTarget = ReadOnly();
  m_editTotalResult = ReadOnly();
  grid->addWidget(new QLabel("計"), kAutoDiameters + 1, 0);
  grid->addWidget(m_editTotalWeight, kAutoDiameters + 1, 1);
  grid->addWidget(m_editTotalTarget, kAutoDiameters + 1, 3);
  grid->addWidget(m_editTotalResult, kAutoDiameters + 1, 4);
  m_editTotalWeight->setText(Fmt("%10.3f", m_auto.TotalTonnes()));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(ButtonRow({m_btnTrial}, {m_btnOk, m_btnCancel}));
}

// Here a blank loss counts as 0, so each diameter gets a target, unlike the dialog with one rate,
// which leaves its target alone.
void CDlgSetSizeMultipleAuto::OnLossChanged() {
  double total = 0;
  for (int k = 0; k < kAutoDiameters; ++k) {
    const size_t K = static_cast<size_t>(k);
    const QString shown =
        Fmt("%10.3f", LossTarget(m_auto.SizeTonnes(k), LossOf(m_editLoss[K]).value_or(0.0)));
    m_editTarget[K]->setText(shown);
    // Adding the rounded texts makes the column agree with its total: two targets of 1.0004 show
    // as 1.000 each and sum to 2.000, while the unrounded sum would show 2.001.
    total += shown.trimmed().toDouble();  // the sum of the targets as shown
  }
  m_editTotalTarget->setText(Fmt("%10.3f", total));
}

void CDlgSetSizeMultipleAuto::OnTrial() {
  if (rbui::Ui().MessageBox("試算しますか？", rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  // Brings the targets up to date first. They are read back from their fields below, and those are
  // empty until the handler has run once.
  OnLossChanged();
  rbui::CWaitCursor wait;
  std::array<std::optional<double>, kAutoDiameters> losses{};
  std::array<double, kAutoDiameters> targets{};
  for (int k = 0; k < kAutoDiameters; ++k) {
    const size_t K = static_cast<size_t>(k);
    // A blank loss stays distinct from a typed 0 here, although both gave the same target, so
    // TrialBySize can tell them apart.
    losses[K] = LossOf(m_editLoss[K]);
    targets[K] = TextNumber(m_editTarget[K]);
  }
  const auto trial = m_auto.TrialBySize(losses, targets);
  for (int k = 0; k < kAutoDiameters; ++k) {
    const size_t K = static_cast<size_t>(k);
    m_editResult[K]->setText(Fmt("%10.3f", trial.Weights[K]));
    m_editRate[K]->setText(Fmt("%.2f", trial.Rates[K]));
  }
  // The total comes from the trial itself, not from adding the rounded rows as the target total
  // does.
  m_editTotalResult->setText(Fmt("%10.3f", trial.TotalTonnes));
  m_bTried = true;
}

// An index outside the diameters gives 0, the same as an empty field.
double CDlgSetSizeMultipleAuto::Rate(int k) const {
  return k >= 0 && k < kAutoDiameters ? TextNumber(m_editRate[static_cast<size_t>(k)]) : 0.0;
}

void CDlgSetSizeMultipleAuto::OnRegister() {
  // Looking at one rate field is enough, since OnTrial fills all of them in a single pass.
  if (!m_bTried || m_editRate[0]->text().isEmpty()) {
    NotTried();
    return;
  }
  if (!AskRegister()) return;
  accept();
}

// ---- the editor ----

CDlgSetMultiple::CDlgSetMultiple(COutputApp& app, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_app(app), m_rates(app.LabourRates) {
  setWindowTitle(" 歩 掛 設 定");
  // Slot computes indexes for the full table, so a shorter table from the application is filled up
  // with 0 before any rate is looked up.
  m_rates.resize(static_cast<size_t>(kLabourKinds) * kOutputMaxParts * kOutputMaxSizes, 0.0);
  m_comboKind = new QComboBox;
  // The order of the items is the rate kind used in Slot; moving one would show and edit another
  // kind's rates.
  for (const char* kind : {"実重量", "定　尺", "圧　接"}) m_comboKind->addItem(kind);
  m_list = outputui::ListTable();
  m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_btnBySize = new QPushButton("F 8\n径別設定");
  m_btnAuto = new QPushButton("F 9\n自動設定");
  m_btnAll = new QPushButton("F10\n一括設定");
  m_btnOk = new QPushButton("F12\n登録");
  m_btnCancel = new QPushButton("ESC\n中断");
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel("対象"));
  top->addWidget(m_comboKind);
  top->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_list, 1);
  layout->addLayout(ButtonRow({m_btnBySize, m_btnAuto, m_btnAll}, {m_btnOk, m_btnCancel}));

  // m_columns holds indexes into Sizes, and column 0 is taken by the member-kind name. Table
  // column c therefore shows size m_columns[c - 1], and the rate position is c - 1, not the index
  // into Sizes.
  m_columns = InUseStockSizes(app);
  QStringList headings{"部位/径"};
  for (int s : m_columns) headings << Q(app.Sizes[static_cast<size_t>(s)].Name);
  m_list->setColumnCount(static_cast<int>(headings.size()));
  m_list->setHorizontalHeaderLabels(headings);
  m_list->setColumnWidth(0, 100);
  for (int c = 1; c < m_list->columnCount(); ++c) m_list->setColumnWidth(c, 40);

  // Every dialog opened from the editor is run through this one function, so replacing it changes
  // how all of them are shown.
  m_runModal = [](QDialog& dlg) { return dlg.exec(); };
  connect(m_comboKind, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this] { OnKindChange(); });
  connect(m_list, &QTableWidget::cellDoubleClicked, this, [this] { OnEditMemberKind(); });
  // A click on a heading edits that diameter for the member kinds, a double click in a row edits
  // that member kind. The name column also sends its click, which OnEditDiameter ignores.
  connect(m_list->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) { OnEditDiameter(column); });
  connect(m_btnBySize, &QPushButton::clicked, this, [this] { OnAutoSetBySize(); });
  connect(m_btnAuto, &QPushButton::clicked, this, [this] { OnAutoSet(); });
  connect(m_btnAll, &QPushButton::clicked, this, [this] { OnSetAll(); });
  connect(m_btnOk, &QPushButton::clicked, this, [this] { OnSave(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  MapKey(Qt::Key_F8, m_btnBySize);
  MapKey(Qt::Key_F9, m_btnAuto);
  MapKey(Qt::Key_F10, m_btnAll);
  MapKey(Qt::Key_F12, m_btnOk);
  resize(900, 600);
  FillList();
}

// Clamped so that a blank combo, index -1, is read as kind 0 and Slot never gets a negative kind.
int CDlgSetMultiple::Kind() const { return std::clamp(m_comboKind->currentIndex(), 0, 2); }

// Gives a reference, so the same call reads and writes a rate. It is valid only while m_rates
// keeps its size.
double& CDlgSetMultiple::Rate(int kind, int part, int position) {
  return m_rates[Slot(kind, part, position)];
}

// Redraws the whole table from m_rates for the chosen kind; every edit ends here, because the
// cells are only a view. Rows stop at kOutputMaxParts, beyond which Slot would run into the next
// kind. The table owns the items it is given.
void CDlgSetMultiple::FillList() {
  const int parts = std::min(static_cast<int>(m_app.Parts.size()), kOutputMaxParts);
  m_list->clearContents();
  m_list->setRowCount(parts);
  for (int i = 0; i < parts; ++i) {
    auto* name = new QTableWidgetItem(Q(m_app.Parts[static_cast<size_t>(i)].PartName));
    name->setData(Qt::UserRole, i);
    m_list->setItem(i, 0, name);
    for (int e = 0; e < static_cast<int>(m_columns.size()) && e < kOutputMaxSizes; ++e) {
      auto* cell = new QTableWidgetItem(Q(RateCellText(Rate(Kind(), i, e))));
      cell->setTextAlignment(Qt::AlignCenter);
      m_list->setItem(i, e + 1, cell);
    }
  }
}

// Only the view changes. Edits to the kind left behind remain in m_rates, and OnSave stores all
// kinds together.
void CDlgSetMultiple::OnKindChange() {
  rbui::Ui().Beep();
  FillList();
}

void CDlgSetMultiple::OnEditMemberKind() {
  const auto rows = m_list->selectionModel()->selectedRows();
  if (rows.isEmpty()) {
    rbui::Ui().MessageBox("選択が不十分です！", rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Warning);
    return;
  }
  rbui::Ui().Beep();
  // The list allows several rows to be selected, but the dialog edits one member kind, so a larger
  // selection ends with the beep alone.
  if (rows.size() > 1) return;
  const int p = rows.front().row();
  std::vector<std::string> labels(kDiameterLabels, kDiameterLabels + kAutoDiameters);
  std::vector<double> rates;
  for (int k = 0; k < kAutoDiameters; ++k) rates.push_back(Rate(Kind(), p, k));
  CDlgSetRates dlg("部位別設定", "部位名称", m_list->item(p, 0)->text().toStdString(), labels,
                   rates, -1, this);
  dlg.m_runModal = m_runModal;
  if (m_runModal(dlg) != QDialog::Accepted) return;
  // The dialog returns one rate per label, so exactly kAutoDiameters positions of this member kind
  // are replaced; later positions keep their values.
  for (int k = 0; k < kAutoDiameters; ++k) Rate(Kind(), p, k) = dlg.Rates()[static_cast<size_t>(k)];
  FillList();
}

void CDlgSetMultiple::OnEditDiameter(int column) {
  // Turns away the name column and anything past the last diameter before column - 1 is used as an
  // index; column 3 becomes position 2.
  if (column < 1 || column > static_cast<int>(m_columns.size())) return;
  rbui::Ui().Beep();
  const int k = column - 1;
  // Member kinds from the 61st on cannot be edited here.
  const int rows = std::min(m_list->rowCount(), 60);
  std::vector<std::string> labels;
  std::vector<double> rates;
  for (int i = 0; i < rows; ++i) {
    labels.push_back(m_list->item(i, 0)->text().toStdString());
    rates.push_back(Rate(Kind(), i, k));
  }
  CDlgSetRates dlg("径別設定", "対象径",
                   m_app.Sizes[static_cast<size_t>(m_columns[static_cast<size_t>(k)])].Name,
                   labels, rates, rows, this);
  dlg.m_runModal = m_runModal;
  if (m_runModal(dlg) != QDialog::Accepted) return;
  // Written back by row, which is the member-kind index, so the order in which the labels were
  // gathered must match the table rows.
  for (int i = 0; i < rows; ++i) Rate(Kind(), i, k) = dlg.Rates()[static_cast<size_t>(i)];
  FillList();
}

void CDlgSetMultiple::OnSetAll() {
  rbui::Ui().Beep();
  CDlgSetMultipleAll dlg(this);
  if (m_runModal(dlg) != QDialog::Accepted) return;
  // Covers every member kind and position of the chosen rate kind, also those with no row or
  // column in the list. The other rate kinds are not touched.
  for (int p = 0; p < kOutputMaxParts; ++p)
    for (int s = 0; s < kOutputMaxSizes; ++s) Rate(Kind(), p, s) = dlg.Value();
  FillList();
}

// The result goes through SetStockRates, so it is offered only while the stock kind is chosen and
// the list shows what will change. The trial dialog is given m_app, not m_rates, so rates edited
// but not saved are not passed to it.
void CDlgSetMultiple::OnAutoSet() {
  if (Kind() != kLabourStockKind) {
    rbui::Ui().MessageBox("定尺選択時のみ有効です！", rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Warning);
    return;
  }
  CDlgSetMultipleAuto dlg(m_app, this);
  if (m_runModal(dlg) != QDialog::Accepted) return;
  // The -1 stands where OnAutoSetBySize passes a diameter index: this one rate is not tied to a
  // diameter.
  SetStockRates(m_rates, -1, dlg.Rate());
  FillList();
}

void CDlgSetMultiple::OnAutoSetBySize() {
  if (Kind() != kLabourStockKind) {
    rbui::Ui().MessageBox("定尺選択時のみ有効です！", rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Warning);
    return;
  }
  CDlgSetSizeMultipleAuto dlg(m_app, this);
  if (m_runModal(dlg) != QDialog::Accepted) return;
  // Every diameter is written, including one whose trial rate is 0.00, so earlier stock rates do
  // not survive beside the new ones.
  for (int k = 0; k < kAutoDiameters; ++k) SetStockRates(m_rates, k, dlg.Rate(k));
  FillList();
}

// The application's table is replaced only after the save has succeeded. On failure the message is
// shown, the editor stays open with its edits, and m_app still matches what was loaded.
void CDlgSetMultiple::OnSave() {
  if (!AskRegister()) return;
  rbui::Ui().Beep();
  bool saved = false;
  {
    rbui::CWaitCursor wait;
    saved = SaveLabourRates(m_app, m_rates);
  }
  if (!saved) {
    rbui::Ui().MessageBox(rbui::kMsgRegisterFailed, rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Warning);
    return;
  }
  m_app.LabourRates = m_rates;
  accept();
}

// Drops m_rates without asking; as m_app is untouched until a save, nothing needs to be undone.
void CDlgSetMultiple::reject() {
  rbui::Ui().Beep();
  QDialog::reject();
}

// ---- material name ----

CDlgSetMatrialName::CDlgSetMatrialName(COutputApp& app, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_app(app) {
  setWindowTitle("材種名称変更");
  // The dialog edits one fixed entry, index 6, so Materials must hold at least seven entries when
  // it opens.
  m_editName = new QLineEdit(Q(app.Materials[6].MatrialName));
  m_btnOk = new QPushButton("F12\n登　　録");
  m_btnCancel = new QPushButton("ESC\n中　　断");
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel("材種名称"));
  row->addWidget(m_editName);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(new QLabel("※一時的に名称を変更できます。"));
  layout->addLayout(ButtonRow({}, {m_btnOk, m_btnCancel}));
  connect(m_btnOk, &QPushButton::clicked, this, [this] { OnRegister(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  MapKey(Qt::Key_F12, m_btnOk);
  SetEnterMovesFocus(true);
  StampKeyTime();
}

// Changes the name in the application's memory only and stores nothing here, in keeping with the
// note on the dialog that the change is temporary. The text is taken as typed, an empty one
// included.
void CDlgSetMatrialName::OnRegister() {
  if (!AskRegister()) return;
  m_app.Materials[6].MatrialName = m_editName->text().toStdString();
  rbui::Ui().Beep();
  accept();
}
