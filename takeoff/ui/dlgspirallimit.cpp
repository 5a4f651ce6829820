/*
 * Edits the weight and turn limits of the spiral bar sizes, together with two joint values shared
 * by all of them. The constructor loads m_table, and FillList shows one line per spiral size. A
 * double-click opens CDlgSpiralDetail on that line, and its accepted values go into m_table in
 * memory only. Nothing reaches the project until 登録 in the main dialog checks the joint values,
 * builds the rows from m_table and saves them in one call.
 */
#include "takeoff/ui/dlgspirallimit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"
#include "common/ui/settinglistctrl.h"
#include "takeoff/takeoffmodeapp.h"

namespace rbtakeoff {
namespace {

QLineEdit* NumberEdit(QWidget* parent, const char* name, int chars) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  // Room for the given number of digits plus two, and 8 pixels for the frame: with digits 7 pixels
  // wide, 5 characters give 7 * 7 + 8 = 57 pixels.
  e->setFixedWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (chars + 2) + 8);
  return e;
}

// "F12" and "ESC" over 登録 and 中断.
QGroupBox* KeyButtons(QWidget* parent, QPushButton*& registerButton, QPushButton*& cancel) {
  // The buttons are handed back through references to the caller's pointers, so both dialogs must
  // call this before they connect or map m_register and m_cancel.
  auto* keys = new QGroupBox(parent);
  auto* grid = new QGridLayout(keys);
  registerButton = new QPushButton(QStringLiteral("登録"), keys);
  cancel = new QPushButton(QStringLiteral("中断"), keys);
  registerButton->setObjectName("register");
  cancel->setObjectName("cancel");
  const char* labels[2] = {"F12", "ESC"};
  for (int i = 0; i < 2; ++i) {
    auto* label = new QLabel(QString::fromUtf8(labels[i]), keys);
    label->setAlignment(Qt::AlignCenter);
    grid->addWidget(label, 0, i);
  }
  grid->addWidget(registerButton, 1, 0);
  grid->addWidget(cancel, 1, 1);
  return keys;
}

}  // namespace

CDlgSpiralLimit::CDlgSpiralLimit(const std::string& projectFolder,
                                 const std::vector<CSizeEntry>& sizes, QWidget* parent)
    : CSuiteDialog(parent), m_projectFolder(projectFolder), m_sizes(sizes) {
  setWindowTitle(QStringLiteral("スパイラル加工制限設定"));
  auto* layout = new QVBoxLayout(this);

  m_list = new rbui::CSettingListCtrl(this);
  m_list->setObjectName("list");
  m_list->InsertColumns({{"公称径", 60}, {"重量制限", 80}, {"巻数制限", 80}});
  m_list->SetSingleSelection(true);
  layout->addWidget(m_list);

  auto* joint = new QGroupBox(QStringLiteral("継ぎ手処理に関する仕様"), this);
  auto* jointGrid = new QGridLayout(joint);
  m_jointD = NumberEdit(joint, "jointD", 5);
  m_addRoll = NumberEdit(joint, "addRoll", 5);
  jointGrid->addWidget(new QLabel(QStringLiteral("最低継ぎ手長"), joint), 0, 0);
  jointGrid->addWidget(m_jointD, 0, 1);
  jointGrid->addWidget(new QLabel(QStringLiteral("ｄ"), joint), 0, 2);
  jointGrid->addWidget(new QLabel(QStringLiteral("加算基準巻数"), joint), 1, 0);
  jointGrid->addWidget(m_addRoll, 1, 1);
  jointGrid->addWidget(new QLabel(QStringLiteral("巻"), joint), 1, 2);
  layout->addWidget(joint);
  layout->addWidget(KeyButtons(this, m_register, m_cancel));

  connect(m_list, &rbui::CSettingListCtrl::DoubleClicked, this, [this] { EditSelectedLine(); });
  connect(m_register, &QPushButton::clicked, this, [this] { OnRegister(); });
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  MapKey(Qt::Key_F12, m_register);
  MapKey(Qt::Key_Escape, m_cancel);
  SetEnterMovesFocus(true);

  {
    rbui::CWaitCursor wait;
    m_table = LoadSpiralLimitTable(m_projectFolder, m_sizes, &m_loadFault);
  }
  if (!m_loadFault.empty()) m_register->setEnabled(false);
  // The joint values are kept in every entry but edited once, so the first entry speaks for all.
  // With no spiral size in the table a default entry fills the two fields.
  const CSpiralLimit first = m_table.Entries.empty() ? CSpiralLimit{} : m_table.Entries.front();
  m_jointD->setText(QString::number(first.JointD));
  // QString::number gives 6 significant digits by default. With 15, a stored 1.2345678 is shown
  // whole; with 6 it would appear as 1.23457 and be saved back changed.
  m_addRoll->setText(QString::number(first.AddRollcoefficient, 'g', 15));
  FillList();
}

void CDlgSpiralLimit::FillList() {
  std::vector<std::vector<std::string>> rows;
  for (size_t k = 0; k < m_table.SpiralSizes.size(); ++k) {
    const CSpiralLimit& e = m_table.Entries[k];
    rows.push_back({m_sizes[static_cast<size_t>(m_table.SpiralSizes[k])].Name,
                    std::to_string(e.Weight), std::to_string(e.Roll)});
  }
  m_list->DeleteAllItems();
  m_list->Fill(rows);
}

void CDlgSpiralLimit::EditSelectedLine() {
  const std::vector<int> selected = m_list->SelectedRows();
  if (selected.empty()) {
    rbui::Ui().MessageBox(rbui::kMsgSelectionIncomplete, rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Warning);
    return;
  }
  rbui::Ui().Beep();
  const int k = selected.front();
  if (k < 0 || k >= static_cast<int>(m_table.SpiralSizes.size())) return;
  // The reference stays in use while the detail dialog is open, so nothing may resize Entries in
  // that time.
  CSpiralLimit& entry = m_table.Entries[static_cast<size_t>(k)];
  CDlgSpiralDetail detail(entry.Weight, entry.Roll, this);
  // An unset runner is an empty std::function and tests false, so the dialog then runs its own
  // modal loop.
  const int result = m_runModal ? m_runModal(detail) : detail.exec();
  if (result != QDialog::Accepted) return;
  entry.Weight = detail.Weight();
  entry.Roll = detail.Roll();
  FillList();
  // The refill replaced the lines, so the edited one is selected again and can be opened once more
  // without searching for it.
  m_list->selectRow(k);
}

void CDlgSpiralLimit::OnRegister() {
  if (!m_loadFault.empty()) return;  // never over rows that could not be read
  std::int32_t jointD = 0;
  double addRoll = 0.0;
  // A field that fails its check ends the method before the question is asked, and the dialog
  // stays open. The values go into locals, so m_table is not touched yet.
  if (!ExchangeInt(m_jointD, jointD, 0, 99999)) return;
  if (!ExchangeReal(m_addRoll, addRoll, 0.0, 2.0)) return;
  if (rbui::Ui().MessageBox("登録しますか？", rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  const std::vector<CSpiralLimit> rows = SpiralRowsToStore(m_table, jointD, addRoll);
  bool saved = false;
  {
    rbui::CWaitCursor wait;
    CCtrlDBMethodSPR rs;
    rs.m_strFolder = m_projectFolder;
    saved = rs.SaveRows(rows.data(), static_cast<int>(rows.size()));
  }
  if (!saved) {
    // Nothing was stored: the dialog stays open with what was typed.
    rbui::Ui().MessageBox(kMsgModesNotStored, rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Error);
    return;
  }
  // Takes the joint values into m_table only after the save. std::copy overwrites in place and
  // does not grow the vector, so there must be no more rows than entries.
  std::copy(rows.begin(), rows.end(), m_table.Entries.begin());
  accept();
}

// Keeps the limits apart from the text fields: Weight() and Roll() return the values passed in
// until OnRegister accepts new ones, whatever is being typed.
CDlgSpiralDetail::CDlgSpiralDetail(std::int32_t weight, std::int32_t roll, QWidget* parent)
    : CSuiteDialog(parent), m_weightValue(weight), m_rollValue(roll) {
  setWindowTitle(QStringLiteral("詳　細　制　限"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  m_weight = NumberEdit(this, "weight", 3);
  m_roll = NumberEdit(this, "roll", 3);
  grid->addWidget(new QLabel(QStringLiteral("重量制限"), this), 0, 0);
  grid->addWidget(m_weight, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("kg"), this), 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("巻数制限"), this), 1, 0);
  grid->addWidget(m_roll, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("巻"), this), 1, 2);
  layout->addLayout(grid);
  layout->addWidget(KeyButtons(this, m_register, m_cancel));

  m_weight->setText(QString::number(weight));
  m_roll->setText(QString::number(roll));
  connect(m_register, &QPushButton::clicked, this, [this] { OnRegister(); });
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  MapKey(Qt::Key_F12, m_register);
  MapKey(Qt::Key_Escape, m_cancel);
  MapKey(Qt::Key_F4, Qt::ControlModifier | Qt::ShiftModifier, [this] { reject(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  SetEnterMovesFocus(true);
}

// Both fields are checked before either member changes. With 50 typed as weight and a turn count
// that fails its check, both old values stay.
void CDlgSpiralDetail::OnRegister() {
  std::int32_t weight = 0, roll = 0;
  if (!ExchangeInt(m_weight, weight, 0, 100)) return;
  if (!ExchangeInt(m_roll, roll, 0, 100)) return;
  rbui::Ui().Beep();
  m_weightValue = weight;
  m_rollValue = roll;
  accept();
}

}  // namespace rbtakeoff
