/*
 * Builds the dialogs that set how a cut list is printed and which member kinds and floors go into
 * it. The print options and the target table are edited on values held by the dialog, so
 * cancelling changes nothing outside it, while the two free texts go straight into the application
 * object once registering is confirmed. In the target dialogs every edit follows the same path:
 * change the flag table, then rebuild the grid from it, so the grid is only a view and is never
 * read back for flags. Clicking a kind's column heading opens a second dialog for that kind alone,
 * and its flags are merged back only when it is accepted.
 */
#include "output/ui/dlgcutlistoptions.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "common/db/memberkinds.h"
#include "common/platform/uiservices.h"
#include "common/ui/qtext.h"
#include "output/ui/dialogparts.h"

namespace {

using rbui::Q;

// A group of two radio buttons with the values 0 and 1.
QGroupBox* RadioPair(const char* title, const char* first, const char* second,
                     QRadioButton* (&radios)[2], QObject* owner) {
  // The box and the buttons have no parent yet; they get one when the layouts they sit in are
  // installed. Only the button group needs an owner here, because a layout does not adopt it.
  auto* box = new QGroupBox(title);
  auto* layout = new QVBoxLayout(box);
  auto* group = new QButtonGroup(owner);
  radios[0] = new QRadioButton(first);
  radios[1] = new QRadioButton(second);
  for (int i = 0; i < 2; ++i) {
    group->addButton(radios[i], i);
    layout->addWidget(radios[i]);
  }
  return box;
}

// Extended selection lets the user mark several rows at once, which is why SelectedFloor must tell
// one row from many.
QTableWidget* FloorTable() {
  QTableWidget* list = outputui::ListTable();
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  return list;
}

// The clamp keeps each loop over the floors inside the fixed-size name and flag tables, and turns
// a negative count into an empty list.
int FloorCount(const COutputApp& app) { return std::clamp(app.Floors.Count, 0, kOutputFloors); }

// The floor of the one selected row; -1 with a message when none is selected, -2 (nothing to
// do) when several are.
int SelectedFloor(QTableWidget* list) {
  const auto rows = list->selectionModel()->selectedRows();
  if (rows.isEmpty()) {
    rbui::Ui().MessageBox("選択が不十分です！", rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Warning);
    return -1;
  }
  if (rows.size() > 1) return -2;
  // The floor comes from the number FillList stored in the label cell of column 0, not from the
  // text shown there. A row without that cell is treated like a multiple selection: nothing
  // happens.
  QTableWidgetItem* item = list->item(rows.front().row(), 0);
  return item ? item->data(Qt::UserRole).toInt() : -2;
}

}  // namespace

// Floor 2 named "2F" gives "2:(2F)"; without a name it gives just "2". The number is the
// zero-based table index.
std::string TargetFloorLabel(int floor, const std::string& name) {
  return name.empty() ? std::to_string(floor) : std::to_string(floor) + ":(" + name + ")";
}

// ---- print options ----

CDlgPrintSetting::CDlgPrintSetting(const CCutPrintOptions& options, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_nOutput(options.Output) {
  setWindowTitle("印刷設定");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(RadioPair("一般", "すぐに印刷する", "印刷プレビューを表示する",
                              m_radioOutput, this));
  layout->addWidget(RadioPair("レイアウト設定", "左詰めで印刷する",
                              "D10～D25を固定位置で印刷する", m_radioLayout, this));
  layout->addWidget(RadioPair("禁則設定", "D10～D25を7,8列に許可しない",
                              "D10～D25を7,8列に許可する", m_radioLate, this));
  layout->addWidget(RadioPair("項目条件", "長さ毎の質量を印字する", "長さ毎の質量を印字しない",
                              m_radioMass, this));
  m_btnOk = new QPushButton("F12\n登録");
  m_btnCancel = new QPushButton("ESC\n中断");
  layout->addLayout(outputui::ButtonRow({}, {m_btnOk, m_btnCancel}));

  // Each option is compared with 1, so any other stored value falls back to the first button of
  // its pair.
  m_radioOutput[options.Output == 1 ? 1 : 0]->setChecked(true);
  m_radioOutput[1]->setEnabled(false);
  m_radioLayout[options.Layout == 1 ? 1 : 0]->setChecked(true);
  m_radioLate[options.AllowLate == 1 ? 1 : 0]->setChecked(true);
  m_radioMass[options.HideMass == 1 ? 1 : 0]->setChecked(true);
  // Setting a button checked from code does not emit clicked, so the initial enabled state has to
  // be worked out here.
  UpdateRuleButtons();

  for (QRadioButton* radio : m_radioLayout)
    connect(radio, &QRadioButton::clicked, this, [this] { UpdateRuleButtons(); });
  connect(m_btnOk, &QPushButton::clicked, this, [this] { OnRegister(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  MapKey(Qt::Key_F12, m_btnOk);
  // Enter off the two buttons moves the focus, with the 150 ms guard stamped at construction.
  SetEnterMovesFocus(true);
  StampKeyTime();
}

// Output is handed back as it was given to the constructor; the other three values are read from
// the buttons.
CCutPrintOptions CDlgPrintSetting::Options() const {
  CCutPrintOptions o;
  o.Output = m_nOutput;
  o.Layout = m_radioLayout[1]->isChecked() ? 1 : 0;
  o.AllowLate = m_radioLate[1]->isChecked() ? 1 : 0;
  o.HideMass = m_radioMass[1]->isChecked() ? 1 : 0;
  return o;
}

// The rule about columns 7 and 8 can be changed only with the fixed-position layout. Disabling the
// pair keeps its checked button, so Options still reports the earlier choice under left-aligned
// layout, and switching back restores it.
void CDlgPrintSetting::UpdateRuleButtons() {
  const bool fixed = m_radioLayout[1]->isChecked();
  for (QRadioButton* radio : m_radioLate) radio->setEnabled(fixed);
}

void CDlgPrintSetting::OnRegister() {
  rbui::Ui().Beep();
  accept();
}

// Qt also sends Escape and the window's close button through reject, so those beep just like the
// cancel button.
void CDlgPrintSetting::reject() {
  rbui::Ui().Beep();
  QDialog::reject();
}

// ---- additional print texts ----

COutputInfo::COutputInfo(COutputApp& app, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_app(app) {
  setWindowTitle("付加印字情報登録");
  m_editRemarks = new QPlainTextEdit(Q(app.PrintRemarks));
  m_editCompany = new QPlainTextEdit(Q(app.CompanyText));
  for (QPlainTextEdit* edit : {m_editRemarks, m_editCompany}) {
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The input method is on while the edits have the focus.
    edit->setAttribute(Qt::WA_InputMethodEnabled, true);
  }
  m_btnOk = new QPushButton("登　　録");
  m_btnCancel = new QPushButton("キャンセル");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("備考（８行全角４０文字程度まで）"));
  layout->addWidget(m_editRemarks);
  layout->addWidget(new QLabel("自社情報（６行全角２５文字程度まで）"));
  layout->addWidget(m_editCompany);
  layout->addWidget(
      new QLabel("本情報はデータベースに登録されませんので、メニューを終了するとクリアされます。"));
  layout->addLayout(outputui::ButtonRow({}, {m_btnOk, m_btnCancel}));

  connect(m_btnOk, &QPushButton::clicked, this, [this] { OnRegister(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  // F12 closes as accepted without the question and without storing the texts.
  MapKey(Qt::Key_F12, [this] { QDialog::accept(); });
  SetEnterMovesFocus(true);
  StampKeyTime();
}

bool COutputInfo::HandleKey(QKeyEvent* event) {
  // Qt reports the main Enter key and the keypad one as different codes, so both are tested.
  // Without this exception the base class, told to move the focus on Enter, would get the key
  // first.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Enter inside either edit is a line break.
  if (enter && (focusWidget() == m_editRemarks || focusWidget() == m_editCompany)) return false;
  return rbui::CSuiteDialog::HandleKey(event);
}

// Answering no leaves the dialog open with the typed text intact. The texts are stored as UTF-8,
// with line breaks as newline characters.
void COutputInfo::OnRegister() {
  if (!outputui::AskRegister()) return;
  m_app.PrintRemarks = m_editRemarks->toPlainText().toStdString();
  m_app.CompanyText = m_editCompany->toPlainText().toStdString();
  accept();
}

void COutputInfo::OnCancel() {
  if (rbui::Ui().MessageBox("終了しますか？", rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  // The qualified call is required: reject is overridden below to come back to this method, so a
  // plain reject() would ask the question again instead of closing.
  QDialog::reject();
}

// Escape and the window's close button arrive here, so they ask the same question as the cancel
// button.
void COutputInfo::reject() { OnCancel(); }

// ---- target table ----

CSelectPartEx::CSelectPartEx(const COutputApp& app, const CPartFloorTable& targets,
                             QWidget* parent)
    : rbui::CSuiteDialog(parent), m_app(app), m_targets(targets) {
  setWindowTitle("対象選択");
  m_list = FloorTable();
  m_btnAll = new QPushButton("F7\n全選択");
  m_btnNone = new QPushButton("F8\n全解除");
  m_btnInvert = new QPushButton("F9\n全反転");
  m_btnThreaded = new QPushButton("F10\nネジ筋");
  m_btnOk = new QPushButton("F12\n登録");
  m_btnCancel = new QPushButton("ESC\n中断");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_list, 1);
  layout->addLayout(outputui::ButtonRow({m_btnAll, m_btnNone, m_btnInvert, m_btnThreaded},
                                        {m_btnOk, m_btnCancel}));

  QStringList headings{"階層/部位"};
  for (const CPartInfoEntry& part : app.Parts) headings << Q(part.PartName);
  m_list->setColumnCount(static_cast<int>(headings.size()));
  m_list->setHorizontalHeaderLabels(headings);
  m_list->setColumnWidth(0, 80);
  for (int c = 1; c < m_list->columnCount(); ++c) m_list->setColumnWidth(c, 100);

  // Running the detail dialog goes through a replaceable function, so a caller can supply the
  // answer without a modal loop.
  m_runDetail = [](CSelPartDetail& dlg) { return dlg.exec(); };
  connect(m_list, &QTableWidget::cellDoubleClicked, this, [this] { OnToggleFloor(); });
  connect(m_list->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    // Column 0 holds the floor labels, so column 1 is kind 0; a click on the label heading does
    // nothing.
    if (column > 0) OnPartColumnClick(column - 1);
  });
  connect(m_btnAll, &QPushButton::clicked, this, [this] { OnSelectAll(); });
  connect(m_btnNone, &QPushButton::clicked, this, [this] { OnClearAll(); });
  connect(m_btnInvert, &QPushButton::clicked, this, [this] { OnInvertAll(); });
  connect(m_btnThreaded, &QPushButton::clicked, this, [this] { OnThreadedBars(); });
  connect(m_btnOk, &QPushButton::clicked, this, [this] { OnRegister(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  SetEnterButton(m_btnOk);
  resize(900, 600);
  FillList();
}

// Needs the columns set up beforehand, hence the call at the end of the constructor. The number of
// kinds is capped at the table's capacity, whatever the length of the parts list.
void CSelectPartEx::FillList() {
  const int floors = FloorCount(m_app);
  const int parts = std::min(static_cast<int>(m_app.Parts.size()), kOutputMaxParts);
  m_list->clearContents();
  m_list->setRowCount(floors);
  for (int i = 0; i < floors; ++i) {
    auto* label = new QTableWidgetItem(
        Q(TargetFloorLabel(i, m_app.Floors.FloorName[static_cast<size_t>(i)])));
    // SelectedFloor reads this number back to find the floor of a row.
    label->setData(Qt::UserRole, i);
    m_list->setItem(i, 0, label);
    for (int p = 0; p < parts; ++p) {
      auto* cell = new QTableWidgetItem(m_targets.Get(p, i) ? "○" : "×");
      cell->setTextAlignment(Qt::AlignCenter);
      m_list->setItem(i, p + 1, cell);
    }
  }
}

// Works on the selected row, whichever cell was double-clicked. Each kind is flipped on its own
// rather than set to a common value: a floor showing ○×○ becomes ×○×.
void CSelectPartEx::OnToggleFloor() {
  const int floor = SelectedFloor(m_list);
  // Covers both negative results: nothing selected, where the message has already been shown, and
  // several rows selected.
  if (floor < 0) return;
  rbui::Ui().Beep();
  const int parts = std::min(static_cast<int>(m_app.Parts.size()), kOutputMaxParts);
  for (int p = 0; p < parts; ++p) m_targets.Set(p, floor, !m_targets.Get(p, floor));
  FillList();
}

void CSelectPartEx::OnPartColumnClick(int part) {
  if (part < 0 || part >= std::min(static_cast<int>(m_app.Parts.size()), kOutputMaxParts)) return;
  rbui::Ui().Beep();
  CSelPartDetail detail(m_app, part, m_targets, this);
  if (m_runDetail(detail) != QDialog::Accepted) return;
  // Only this kind's flags are taken over, and only for the floors listed. The detail dialog's
  // invert runs over the whole floor range, but its changes beyond the listed floors stop here.
  for (int f = 0; f < FloorCount(m_app); ++f) m_targets.Set(part, f, detail.Targets().Get(part, f));
  FillList();
}

void CSelectPartEx::OnSelectAll() {
  rbui::Ui().Beep();
  m_targets.SetAll(true);
  FillList();
}

void CSelectPartEx::OnClearAll() {
  rbui::Ui().Beep();
  m_targets.SetAll(false);
  FillList();
}

void CSelectPartEx::OnInvertAll() {
  rbui::Ui().Beep();
  m_targets.InvertAll();
  FillList();
}

void CSelectPartEx::OnThreadedBars() {
  rbui::Ui().Beep();
  // Only the threaded-bar kinds (`IsThreadedKind`) stay selected, on every floor.
  for (int p = 0; p < kOutputMaxParts; ++p) {
    // The range test must come first, since the table can hold more kinds than the parts list has.
    // Slots past the end of the list are cleared.
    const bool threaded = p < static_cast<int>(m_app.Parts.size()) &&
                          IsThreadedKind(m_app.Parts[static_cast<size_t>(p)].Code);
    for (int f = 0; f < kOutputFloors; ++f) m_targets.Set(p, f, threaded);
  }
  FillList();
}

// Nothing is written back to the application here; after acceptance the result is the dialog's own
// table. Answering no keeps the dialog open.
void CSelectPartEx::OnRegister() {
  if (!outputui::AskRegister()) return;
  accept();
}

void CSelectPartEx::reject() {
  rbui::Ui().Beep();
  QDialog::reject();
}

// ---- floors of one member kind ----

CSelPartDetail::CSelPartDetail(const COutputApp& app, int part, const CPartFloorTable& targets,
                               QWidget* parent)
    : rbui::CSuiteDialog(parent), m_app(app), m_nPart(part), m_targets(targets) {
  setWindowTitle("階層の選択");
  m_list = FloorTable();
  m_btnOk = new QPushButton("登　録");
  m_btnCancel = new QPushButton("中　断");
  m_btnInvert = new QPushButton("反  転");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_list, 1);
  layout->addLayout(outputui::ButtonRow({m_btnInvert}, {m_btnOk, m_btnCancel}));
  // An index outside the parts list gives an empty heading instead of an out-of-range read.
  const std::string name = part >= 0 && part < static_cast<int>(app.Parts.size())
                               ? app.Parts[static_cast<size_t>(part)].PartName
                               : std::string();
  m_list->setColumnCount(2);
  m_list->setHorizontalHeaderLabels({"階層/部位", Q(name)});
  m_list->setColumnWidth(0, 100);
  m_list->setColumnWidth(1, 100);
  connect(m_list, &QTableWidget::cellDoubleClicked, this, [this] { OnToggleFloor(); });
  connect(m_btnInvert, &QPushButton::clicked, this, [this] { OnInvert(); });
  // Registering here asks no question, because the flags only go back into the table of the
  // calling dialog, which asks before its own registration.
  connect(m_btnOk, &QPushButton::clicked, this, [this] {
    rbui::Ui().Beep();
    accept();
  });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  SetEnterButton(m_btnOk);
  FillList();
}

void CSelPartDetail::FillList() {
  const int floors = FloorCount(m_app);
  m_list->clearContents();
  m_list->setRowCount(floors);
  for (int i = 0; i < floors; ++i) {
    auto* label = new QTableWidgetItem(
        Q(TargetFloorLabel(i, m_app.Floors.FloorName[static_cast<size_t>(i)])));
    label->setData(Qt::UserRole, i);
    m_list->setItem(i, 0, label);
    auto* cell = new QTableWidgetItem(m_targets.Get(m_nPart, i) ? "○" : "×");
    cell->setTextAlignment(Qt::AlignCenter);
    m_list->setItem(i, 1, cell);
  }
}

// Flips the one flag of this kind on the selected floor, whereas the same double-click in the full
// table flips the floor for all kinds.
void CSelPartDetail::OnToggleFloor() {
  const int floor = SelectedFloor(m_list);
  if (floor < 0) return;
  rbui::Ui().Beep();
  m_targets.Set(m_nPart, floor, !m_targets.Get(m_nPart, floor));
  FillList();
}

void CSelPartDetail::OnInvert() {
  rbui::Ui().Beep();
  // Runs over the full floor range, not just the listed rows, so inverting twice restores the
  // table exactly.
  for (int f = 0; f < kOutputFloors; ++f) m_targets.Set(m_nPart, f, !m_targets.Get(m_nPart, f));
  FillList();
}

// Ending as rejected makes OnPartColumnClick return before it copies any flags, so the edits made
// here are dropped.
void CSelPartDetail::reject() {
  rbui::Ui().Beep();
  QDialog::reject();
}
