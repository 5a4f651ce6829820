/*
 * Edits a project's floor slots in memory and stores them only on registration. The list dialog
 * loads the table once, shows one row per slot and hands the chosen row's values to the detail
 * dialog. Only an accepted detail or a deletion changes the table, and the list is redrawn from
 * it. Registering checks the table, asks, writes, and closes the list only when that succeeded.
 */
#include "launcher/dlgfloorlist.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"
#include "common/ui/settinglistctrl.h"
#include "launcher/projectsettings.h"

namespace rblaunch {
namespace {

constexpr char kFloorCaption[] = "階層登録";
// Counted in bytes, not characters, so a name in multi-byte characters reaches the limit sooner.
constexpr std::size_t kFloorNameBytes = 10;

}  // namespace

// ---- detail ----

CDlgFloorDetail::CDlgFloorDetail(const std::string& label, std::int32_t level,
                                 const std::string& name, std::int32_t concreteIndex,
                                 QWidget* parent)
    : CSettingDetailDialog("階層登録（詳細）", label, "階層名称", name, parent),
      m_nLevel(level),
      m_strName(name),
      m_strLabel(label),
      m_nConcrete(concreteIndex) {
  m_editLevel = new QLineEdit(QString::number(level), this);
  m_editLevel->setObjectName(QStringLiteral("edit1098"));
  m_concrete = new QComboBox(this);
  m_concrete->setObjectName(QStringLiteral("combo1101"));
  for (int i = 0; i < kConcreteClassCount; ++i)
    m_concrete->addItem(QString::fromStdString(ConcreteClassText(i)));
  // A stored index outside the class list selects nothing. accept() then reads -1 back, so
  // confirming such a slot without a choice replaces the old index with -1.
  m_concrete->setCurrentIndex(concreteIndex >= 0 && concreteIndex < kConcreteClassCount
                                  ? concreteIndex
                                  : -1);
  m_grid->addWidget(new QLabel(QStringLiteral("階高/基準"), this), 2, 0);
  m_grid->addWidget(m_editLevel, 2, 1);
  m_grid->addWidget(new QLabel(QStringLiteral("ｺﾝｸﾘｰﾄ強度"), this), 3, 0);
  m_grid->addWidget(m_concrete, 3, 1);
  AddButtons();
}

void CDlgFloorDetail::accept() {
  std::int32_t level = m_nLevel;
  std::string name;
  if (!ExchangeInt(m_editLevel, level)) return;
  if (const std::string why = CheckFloorLevel(m_strLabel, level); !why.empty()) {
    RefuseValue(m_editLevel, why);
    return;
  }
  if (!ExchangeText(m_editName, name, kFloorNameBytes)) return;
  // The members change only after both fields have passed: a refused name leaves Level() at its
  // old value even though the new level was valid.
  m_nLevel = level;
  m_strName = name;
  m_nConcrete = m_concrete->currentIndex();
  rbui::Ui().Beep();
  CSettingsDialog::accept();
}

// ---- list ----

CDlgFloorList::CDlgFloorList(const std::string& projectFolder, QWidget* parent)
    : CSettingListDialog(parent), m_strProjectFolder(projectFolder) {
  setWindowTitle(QStringLiteral(" 階 層 登 録"));
  std::string loadFault;
  {
    // The block ends the wait cursor before TellLoadFault can speak to the user.
    rbui::CWaitCursor wait;
    m_table = LoadFloorTable(projectFolder, &loadFault);
  }
  auto* layout = new QVBoxLayout(this);
  AddListAndButtons(
      layout, {{"基準", 50}, {"階層名称", 80}, {"階高/基準", 100}, {"ｺﾝｸﾘｰﾄ強度", 120}}, 380);
  Fill();
  m_list->setFocus();
  TellLoadFault(loadFault);
}

// List row n is table slot n, which is what lets OnEdit and OnDelete use a row number as the slot
// index.
void CDlgFloorList::Fill() {
  std::vector<std::vector<std::string>> rows;
  for (int slot = 0; slot < m_table.Count; ++slot) rows.push_back(FloorRowTexts(m_table, slot));
  m_list->Fill(rows);
}

void CDlgFloorList::ShowRow(int slot) {
  const auto texts = FloorRowTexts(m_table, slot);
  // Column 0 is the slot's label, which the detail dialog shows but cannot change.
  for (int column = 1; column < 4; ++column)
    m_list->SetItemText(slot, column, texts[static_cast<size_t>(column)]);
}

void CDlgFloorList::OnEdit() {
  const int row = RowToEdit(*m_list);
  // The row indexes the table's arrays directly, so anything outside 0 to Count - 1 must stop
  // here.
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
  // A level out of range read from an older project is named before anything is written.
  if (const std::string why = CheckFloorTable(m_table); !why.empty()) {
    rbui::Ui().MessageBox(why, rbui::kCaptionInputError, rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  // A false result keeps the dialog open with the edits still in memory, so registering can be
  // tried again.
  if (AskAndRegister(kFloorCaption, [this] { ReplaceFloors(m_strProjectFolder, m_table); }))
    accept();
}

}  // namespace rblaunch
