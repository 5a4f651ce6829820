/*
 * Edits the girder specification of a project in two variants, each with a general and a
 * foundation panel, through one set of controls. The panels are generated from control tables, and
 * a map from id to widget links each table entry to its control. m_block holds the values of both
 * variants while the controls show just one, so the shown variant has to be stored into the block
 * before another is loaded or the block is written. Registering replaces the stored specification
 * with the whole block.
 */
#include "settings/ui/dlggirderspec.h"

#include <QButtonGroup>
#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "common/db/projectsettings.h"
#include "common/platform/uiservices.h"
#include "common/ui/dlggirderaddsetting.h"

namespace rbsettings {

namespace {

// The controls that begin the second column of their panel, so the dialog fits a small screen.
constexpr int kSecondColumn[] = {1786, 1781};

// A control's description together with its panel, because the position alone does not tell
// whether the value belongs to the general or the foundation part.
struct CPanelEntry {
  const CGirderSpecControl* spec;
  bool foundation;
};

// The entries keep addresses of table elements, so both functions must return references to tables
// that outlive the call.
std::vector<CPanelEntry> AllControls() {
  std::vector<CPanelEntry> all;
  for (const auto& c : GirderSpecGeneralControls()) all.push_back({&c, false});
  for (const auto& c : GirderSpecFoundationControls()) all.push_back({&c, true});
  return all;
}

}  // namespace

CDlgGirderSpec::CDlgGirderSpec(const std::string& projectFolder, QWidget* parent)
    : CSettingsDialog(parent), m_strFolder(projectFolder) {
  std::string loadFault;
  m_block = LoadGirderMethod(projectFolder, &loadFault);
  TellLoadFault(loadFault);
  setWindowTitle(QStringLiteral(" 梁 仕 様 登 録"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  layout->addLayout(top);
  top->addWidget(new QLabel(QStringLiteral("選択"), this));
  m_comboVariant = new QComboBox(this);
  m_comboVariant->setObjectName(QStringLiteral("combo1000"));
  // The item order is the variant number used to address the block: 0 for the first entry, 1 for
  // the second. The items are added before the change signal is connected, since the first one
  // added already changes the current index.
  m_comboVariant->addItem(QStringLiteral(" 梁 の仕様"));
  m_comboVariant->addItem(QStringLiteral("小梁の仕様"));
  m_controls[1000] = m_comboVariant;
  top->addWidget(m_comboVariant);
  top->addStretch();

  auto* panels = new QHBoxLayout;
  layout->addLayout(panels);
  AddPanel(panels, "一般部", false);
  AddPanel(panels, "基礎部", true);

  auto* buttons = new QGridLayout;
  layout->addLayout(buttons);
  m_btnAdd = AddKeyButton(buttons, 0, 1005, "増打設定", "F10");
  // F11's label stands above an empty place: the key has no function.
  buttons->addWidget(new QLabel(QStringLiteral("F11"), this), 1, 1, Qt::AlignCenter);
  m_btnRegister = AddKeyButton(buttons, 2, 1, "登録", "F12");
  m_btnCancel = AddKeyButton(buttons, 3, 2, "中断", "ESC");
  m_controls[1005] = m_btnAdd;
  m_controls[1] = m_btnRegister;
  m_controls[2] = m_btnCancel;
  connect(m_btnAdd, &QPushButton::clicked, this, &CDlgGirderSpec::OnAddSetting);
  connect(m_btnRegister, &QPushButton::clicked, this, &CDlgGirderSpec::OnRegister);
  connect(m_btnCancel, &QPushButton::clicked, this, &CDlgGirderSpec::reject);
  connect(m_comboVariant, &QComboBox::currentIndexChanged, this,
          &CDlgGirderSpec::OnVariantChange);

  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  MapKey(Qt::Key_F10, m_btnAdd);
  MapKey(Qt::Key_F12, m_btnRegister);
  SetEnterMovesFocus(true);
  SetEnterButton(m_btnRegister);
  SetFastEnterPressesEnterButton(true);

  // Needs both panels finished, because it looks up the widget of every table entry and uses it
  // without a null check.
  LoadVariant(0);
  m_comboVariant->setFocus();
  StampKeyTime();
}

// Walks the table once and nests layouts as it goes: a column holds boxes, a box holds rows, and a
// line holds the controls that share a row. Setting the line to null is the signal to start afresh
// at the next level, so the order of the three checks in the loop matters.
void CDlgGirderSpec::AddPanel(QBoxLayout* layout, const char* title, bool foundation) {
  auto* panel = new QGroupBox(QString::fromUtf8(title), this);
  panel->setObjectName(foundation ? QStringLiteral("group1004") : QStringLiteral("group1003"));
  auto* columns = new QHBoxLayout(panel);
  auto* column = new QVBoxLayout;
  columns->addLayout(column);
  layout->addWidget(panel);
  QVBoxLayout* rows = column;
  std::string group;
  QHBoxLayout* line = nullptr;
  const auto& specs = foundation ? GirderSpecFoundationControls() : GirderSpecGeneralControls();
  for (std::size_t index = 0; index < specs.size(); ++index) {
    const CGirderSpecControl& spec = specs[index];
    if (std::find(std::begin(kSecondColumn), std::end(kSecondColumn), spec.id) !=
        std::end(kSecondColumn)) {
      // The stretch pushes the finished column to the top. Clearing the line afterwards makes the
      // group check below run even if the title has not changed, so a group split between columns
      // gets a box in each.
      column->addStretch();
      column = new QVBoxLayout;
      columns->addLayout(column);
      line = nullptr;
    }
    if (line == nullptr || spec.group != group) {
      group = spec.group;
      if (group.empty()) {
        // Controls without a group title go straight into the column, without a box.
        rows = column;
      } else {
        auto* box = new QGroupBox(QString::fromUtf8(spec.group), panel);
        column->addWidget(box);
        rows = new QVBoxLayout(box);
        rows->setSpacing(2);
        rows->setContentsMargins(6, 2, 6, 4);
      }
      // Without this, a control marked for the same line could end up on the last line of the
      // previous group.
      line = nullptr;
    }
    if (!spec.sameLine || line == nullptr) {
      line = new QHBoxLayout;
      rows->addLayout(line);
    }
    // A check box carries this text as its own caption, so a label would show it twice.
    if (spec.kind != ESpecKind::Check && *spec.before != '\0')
      line->addWidget(new QLabel(QString::fromUtf8(spec.before), panel));
    switch (spec.kind) {
      case ESpecKind::List: {
        auto* combo = new QComboBox(panel);
        combo->setObjectName(QStringLiteral("combo%1").arg(spec.id));
        for (const char* item : spec.items) combo->addItem(QString::fromUtf8(item));
        line->addWidget(combo);
        m_controls[spec.id] = combo;
        break;
      }
      case ESpecKind::Check: {
        auto* check = new QCheckBox(QString::fromUtf8(spec.before), panel);
        check->setObjectName(QStringLiteral("check%1").arg(spec.id));
        line->addWidget(check);
        m_controls[spec.id] = check;
        break;
      }
      case ESpecKind::Radio: {
        // Radio buttons with the same parent exclude each other in Qt. A group of its own for each
        // pair keeps a choice in one pair from clearing another.
        auto* pair = new QButtonGroup(panel);
        const int ids[2] = {spec.id, spec.secondId};
        for (int i = 0; i < 2; ++i) {
          auto* radio = new QRadioButton(QString::fromUtf8(spec.items[static_cast<size_t>(i)]),
                                         panel);
          radio->setObjectName(QStringLiteral("radio%1").arg(ids[i]));
          pair->addButton(radio, i);
          line->addWidget(radio);
          // Both buttons are registered under their own ids, since loading and storing look up the
          // second one by secondId.
          m_controls[ids[i]] = radio;
        }
        break;
      }
      case ESpecKind::Number: {
        auto* edit = new QLineEdit(panel);
        edit->setObjectName(QStringLiteral("edit%1").arg(spec.id));
        edit->setAlignment(Qt::AlignRight);
        edit->setMaximumWidth(70);
        // A refused number is named in full: the text beside it alone ("上部", none at all for
        // a second number on a line) does not tell the panels' fields apart.
        SetFieldLabel(edit, QString::fromStdString(GirderSpecFieldLabel(specs, index, title)));
        line->addWidget(edit);
        m_controls[spec.id] = edit;
        break;
      }
    }
    if (*spec.after != '\0') line->addWidget(new QLabel(QString::fromUtf8(spec.after), panel));
  }
  column->addStretch();
}

// Returns null for an id that no control was registered under.
QWidget* CDlgGirderSpec::Control(int id) const {
  auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : it->second;
}

// Overwrites all controls with the values of the given variant; whatever was typed before is lost
// unless StoreVariant ran first.
void CDlgGirderSpec::LoadVariant(int variant) {
  for (const CPanelEntry& entry : AllControls()) {
    const CGirderSpecControl& spec = *entry.spec;
    const std::int32_t value = GirderSpecValue(m_block, variant, entry.foundation, spec.position);
    QWidget* control = Control(spec.id);
    switch (spec.kind) {
      case ESpecKind::List: {
        auto* combo = static_cast<QComboBox*>(control);
        // A stored value beyond the items shows no item.
        combo->setCurrentIndex(value >= 0 && value < combo->count() ? value : -1);
        break;
      }
      case ESpecKind::Check:
        static_cast<QCheckBox*>(control)->setChecked(value != 0);
        break;
      case ESpecKind::Radio: {
        auto* first = static_cast<QRadioButton*>(control);
        auto* second = static_cast<QRadioButton*>(Control(spec.secondId));
        QButtonGroup* pair = first->group();
        // An exclusive group refuses to uncheck its checked button, so the rule is lifted while
        // both are set. A stored 2 then leaves both unchecked, where otherwise the choice of the
        // previous variant would remain visible.
        pair->setExclusive(false);
        first->setChecked(value == 0);
        second->setChecked(value == 1);
        pair->setExclusive(true);
        break;
      }
      case ESpecKind::Number:
        static_cast<QLineEdit*>(control)->setText(QString::number(value));
        break;
    }
  }
}

// Fills a copy of the block and takes it over only when every number was accepted. If the fifth
// number is refused, the four before it do not reach m_block either.
bool CDlgGirderSpec::StoreVariant(int variant) {
  CGirderMethodBlock taken = m_block;
  for (const CPanelEntry& entry : AllControls()) {
    const CGirderSpecControl& spec = *entry.spec;
    // A reference into the copy, so assigning to it changes the value in place and leaves the
    // other variant alone.
    std::int32_t& value = GirderSpecValue(taken, variant, entry.foundation, spec.position);
    QWidget* control = Control(spec.id);
    switch (spec.kind) {
      case ESpecKind::List: {
        // A list without a chosen item (a stored value beyond its items) keeps the value.
        const int index = static_cast<QComboBox*>(control)->currentIndex();
        if (index >= 0) value = index;
        break;
      }
      case ESpecKind::Check:
        // Any value but 0 was shown as checked, so a stored 2 becomes 1 here.
        value = static_cast<QCheckBox*>(control)->isChecked() ? 1 : 0;
        break;
      case ESpecKind::Radio:
        // With neither button checked the value is left as it was, so a stored number other than 0
        // or 1 survives.
        if (static_cast<QRadioButton*>(control)->isChecked())
          value = 0;
        else if (static_cast<QRadioButton*>(Control(spec.secondId))->isChecked())
          value = 1;
        break;
      case ESpecKind::Number:
        if (!ExchangeInt(static_cast<QLineEdit*>(control), value, 0, kGirderSpecNumberMax))
          return false;
        break;
    }
  }
  m_block = taken;
  return true;
}

void CDlgGirderSpec::OnVariantChange(int index) {
  // An index of -1 means no selection, and the variant already shown needs no exchange.
  if (index < 0 || index == m_nVariant) return;
  if (!StoreVariant(m_nVariant)) {
    // The shown values are kept and the selection goes back to them.
    QSignalBlocker block(m_comboVariant);
    // Unblocked, this reset would signal a change and enter this method again.
    m_comboVariant->setCurrentIndex(m_nVariant);
    return;
  }
  rbui::Ui().Beep();
  // The number must change together with the controls; otherwise the next store would put the
  // shown values into the other variant.
  m_nVariant = index;
  LoadVariant(index);
}

// Only the shown variant has to be stored, because the other one was taken over when the selection
// left it. If the question is declined, m_block keeps the new values and the dialog stays open,
// but the stored specification is not replaced.
void CDlgGirderSpec::OnRegister() {
  if (!StoreVariant(m_nVariant)) return;
  if (!AskAndRegister(rbui::kCaptionConfirm, [&] { ReplaceGirderMethod(m_strFolder, m_block); }))
    return;
  accept();
}

// The dialog receives the project folder and not m_block, so entries made here but not yet
// registered do not reach it.
void CDlgGirderSpec::OnAddSetting() {
  rbui::Ui().Beep();
  CGirderAddSettingParams params;
  params.ProjectFolder = m_strFolder;
  params.F12Registers = false;
  params.FastEnterRegisters = true;
  CDlgGirderAddSetting dlg(std::move(params), this);
  RunModal(dlg);
}

// Closes without writing, which also drops changes that a switch of variant had already put into
// m_block.
void CDlgGirderSpec::reject() {
  rbui::Ui().Beep();
  CSettingsDialog::reject();
}

}  // namespace rbsettings
