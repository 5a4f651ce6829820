#include "launcher/dlgfloorlist.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"
#include "common/ui/settinglistctrl.h"
#include "launcher/projectsettings.h"

namespace rblaunch {
namespace {

constexpr char kFloorCaption[] = "階層登録";
constexpr std::size_t kFloorNameBytes = 10;

}  // namespace

// ---- detail ----

CDlgFloorDetail::CDlgFloorDetail(const std::string& label, std::int32_t level,
                                 const std::string& name, std::int32_t concreteIndex,
                                 QWidget* parent)
    : CSettingsDialog(parent), m_nLevel(level), m_strName(name), m_nConcrete(concreteIndex) {
  setWindowTitle(QStringLiteral("階層登録（詳細）"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  auto* editLabel = new QLineEdit(QString::fromStdString(label), this);
  editLabel->setObjectName(QStringLiteral("edit1097"));
  editLabel->setReadOnly(true);
  m_editName = new QLineEdit(QString::fromStdString(name), this);
  m_editName->setObjectName(QStringLiteral("edit1099"));
  m_editLevel = new QLineEdit(QString::number(level), this);
  m_editLevel->setObjectName(QStringLiteral("edit1098"));
  m_concrete = new QComboBox(this);
  m_concrete->setObjectName(QStringLiteral("combo1101"));
  for (int i = 0; i < kConcreteClassCount; ++i)
    m_concrete->addItem(QString::fromStdString(ConcreteClassText(i)));
  m_concrete->setCurrentIndex(concreteIndex >= 0 && concreteIndex < kConcreteClassCount
                                  ? concreteIndex
                                  : -1);
  int row = 0;
  for (auto [text, widget] : {std::pair<const char*, QWidget*>{"項目", editLabel},
                              {"階層名称", m_editName},
                              {"階高/基準", m_editLevel},
                              {"ｺﾝｸﾘｰﾄ強度", m_concrete}}) {
    grid->addWidget(new QLabel(QString::fromUtf8(text), this), row, 0);
    grid->addWidget(widget, row++, 1);
  }
  auto* buttons = new QGridLayout;
  layout->addLayout(buttons);
  QPushButton* ok = AddKeyButton(buttons, 0, 1, "登録", "F12");
  QPushButton* cancel = AddKeyButton(buttons, 1, 2, "中断", "ESC");
  connect(ok, &QPushButton::clicked, this, &CDlgFloorDetail::accept);
  connect(cancel, &QPushButton::clicked, this, &CDlgFloorDetail::reject);

  SetFunctionKeyGuard(EKeyGuard::FromOpen);
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  MapKey(Qt::Key_F12, ok);
  SetEnterMovesFocus(true);
  m_editName->setFocus();
}

void CDlgFloorDetail::accept() {
  std::int32_t level = m_nLevel;
  std::string name;
  if (!ExchangeInt(m_editLevel, level)) return;
  if (!ExchangeText(m_editName, name, kFloorNameBytes)) return;
  m_nLevel = level;
  m_strName = name;
  m_nConcrete = m_concrete->currentIndex();
  rbui::Ui().Beep();
  CSettingsDialog::accept();
}

void CDlgFloorDetail::reject() {
  rbui::Ui().Beep();
  CSettingsDialog::reject();
}

// ---- list ----

CDlgFloorList::CDlgFloorList(const std::string& projectFolder, QWidget* parent)
    : CSettingsDialog(parent), m_strProjectFolder(projectFolder) {
  setWindowTitle(QStringLiteral(" 階 層 登 録"));
  {
    rbui::CWaitCursor wait;
    m_table = LoadFloorTable(projectFolder);
  }
  auto* layout = new QVBoxLayout(this);
  m_list = new rbui::CSettingListCtrl(this);
  m_list->setObjectName(QStringLiteral("list1096"));
  m_list->InsertColumns(
      {{"基準", 50}, {"階層名称", 80}, {"階高/基準", 100}, {"ｺﾝｸﾘｰﾄ強度", 120}});
  m_list->SetSingleSelection(false);
  m_list->setMinimumSize(380, 360);
  layout->addWidget(m_list, 1);

  auto* buttons = new QGridLayout;
  layout->addLayout(buttons);
  m_btnRegister = AddKeyButton(buttons, 0, 1, "登録", "F12");
  m_btnDelete = AddKeyButton(buttons, 1, 3, "削除", "F8");
  m_btnCancel = AddKeyButton(buttons, 2, 2, "中断", "ESC");
  connect(m_btnRegister, &QPushButton::clicked, this, &CDlgFloorList::OnRegister);
  connect(m_btnDelete, &QPushButton::clicked, this, &CDlgFloorList::OnDelete);
  connect(m_btnCancel, &QPushButton::clicked, this, &CDlgFloorList::reject);
  connect(m_list, &rbui::CSettingListCtrl::DoubleClicked, this, &CDlgFloorList::OnEdit);

  SetFunctionKeyGuard(EKeyGuard::FromOpen);
  MapKey(Qt::Key_F8, m_btnDelete);
  MapKey(Qt::Key_F12, m_btnRegister);
  Fill();
  m_list->setFocus();
}

QPushButton* CDlgFloorList::Button(int id) const {
  switch (id) {
    case 1: return m_btnRegister;
    case 2: return m_btnCancel;
    case 3: return m_btnDelete;
  }
  return nullptr;
}

void CDlgFloorList::Fill() {
  std::vector<std::vector<std::string>> rows;
  for (int slot = 0; slot < m_table.Count; ++slot) rows.push_back(FloorRowTexts(m_table, slot));
  m_list->Fill(rows);
}

void CDlgFloorList::ShowRow(int slot) {
  const auto texts = FloorRowTexts(m_table, slot);
  for (int column = 1; column < 4; ++column)
    m_list->SetItemText(slot, column, texts[static_cast<size_t>(column)]);
}

void CDlgFloorList::OnEdit() {
  const int row = RowToEdit(*m_list);
  if (row < 0 || row >= m_table.Count) return;
  CDlgFloorDetail detail(m_list->GetItemText(row, 0), LeadingInt(m_list->GetItemText(row, 2)),
                         m_list->GetItemText(row, 1), m_table.ConcreteIndex[row], this);
  if (RunModal(detail) != QDialog::Accepted) return;
  m_table.FloorLevel[row] = detail.Level();
  m_table.FloorName[row] = detail.Name();
  m_table.ConcreteIndex[row] = detail.ConcreteIndex();
  ShowRow(row);
}

void CDlgFloorList::OnDelete() {
  const std::vector<int> rows = RowsToDelete(*m_list);
  if (rows.empty()) return;
  for (int row : rows) ClearFloor(m_table, row);
  Fill();
  rbui::Ui().Beep();
}

void CDlgFloorList::OnRegister() {
  if (AskAndRegister(kFloorCaption, [this] { ReplaceFloors(m_strProjectFolder, m_table); }))
    accept();
}

void CDlgFloorList::reject() {
  rbui::Ui().Beep();
  CSettingsDialog::reject();
}

bool CDlgFloorList::HandleKey(QKeyEvent* event) {
  if (rbui::HandleListEnter(
          event, *m_list, m_enterGuard, {m_btnRegister, m_btnCancel}, [this] { OnEdit(); },
          [this](bool next) { focusNextPrevChild(next); }))
    return true;
  return CSettingsDialog::HandleKey(event);
}

}  // namespace rblaunch
