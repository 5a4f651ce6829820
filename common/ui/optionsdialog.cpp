/*
 * Ties the fields of an options record to widgets through four tables. The Bind calls enter a
 * field's address under its id, and the Bound calls later make the widget, look the id up and put
 * the widget into the entry; PartCombo does both at once. WriteBound and ReadBound then walk the
 * tables and use the widget pointers without a null test, so every bound edit and check, and at
 * least one radio of each group, must have been made before either runs.
 */
#include "common/ui/optionsdialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/rebar/masterstore.h"

namespace rbui {

COptionsDialog::COptionsDialog(QWidget* parent) : CSuiteDialog(parent) {}

void COptionsDialog::BindEdits(std::initializer_list<std::pair<int, std::int32_t*>> edits) {
  for (const auto& [id, value] : edits) m_edits.push_back({id, value});
}

// A radio's value is its place in the list, not its id: with ids {1010, 1011, 1012}, choosing 1011
// stores 1.
void COptionsDialog::BindRadios(std::vector<int> ids, std::int32_t* value) {
  m_radios.push_back({std::move(ids), value});
}

void COptionsDialog::BindChecks(std::initializer_list<std::pair<int, std::int32_t*>> checks) {
  for (const auto& [id, value] : checks) m_checks.push_back({id, value});
}

COptionsDialog::CColumns COptionsDialog::BuildColumns() {
  // Given the dialog as parent, this becomes the dialog's own layout; the inner ones pass into its
  // ownership through addLayout.
  auto* layout = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  layout->addLayout(columns);
  CColumns made{new QVBoxLayout, new QVBoxLayout, new QHBoxLayout};
  columns->addLayout(made.left);
  columns->addLayout(made.right);
  layout->addLayout(made.buttons);
  return made;
}

QVBoxLayout* COptionsDialog::Group(QVBoxLayout* column, const char* title) {
  auto* box = new QGroupBox(QString::fromUtf8(title), this);
  auto* inner = new QVBoxLayout(box);
  column->addWidget(box);
  return inner;
}

void COptionsDialog::Row(QVBoxLayout* parent, std::initializer_list<QWidget*> widgets) {
  auto* line = new QHBoxLayout;
  for (QWidget* w : widgets) line->addWidget(w);
  line->addStretch();
  parent->addLayout(line);
}

QLabel* COptionsDialog::Label(const char* text) {
  return new QLabel(QString::fromUtf8(text), this);
}

// Needs BindEdits to have run for this id. Without a binding the field is still made and
// registered, but ReadBound and WriteBound pass it by.
QLineEdit* COptionsDialog::BoundEdit(int id) {
  auto* field = new QLineEdit(this);
  field->setObjectName(QStringLiteral("edit%1").arg(id));
  field->setMaximumWidth(70);
  RegisterControl(id, field);
  // The loop doesn't stop at a match, so an id bound to two fields gives both entries this widget.
  for (CEditField& e : m_edits)
    if (e.id == id) e.edit = field;
  return field;
}

QCheckBox* COptionsDialog::BoundCheck(int id, const char* text) {
  auto* box = new QCheckBox(QString::fromUtf8(text), this);
  box->setObjectName(QStringLiteral("check%1").arg(id));
  RegisterControl(id, box);
  for (CCheckField& c : m_checks)
    if (c.id == id) c.box = box;
  return box;
}

QRadioButton* COptionsDialog::BoundRadio(int id, const char* text) {
  auto* button = new QRadioButton(QString::fromUtf8(text), this);
  button->setObjectName(QStringLiteral("radio%1").arg(id));
  RegisterControl(id, button);
  for (CRadioGroup& g : m_radios) {
    for (size_t i = 0; i < g.ids.size(); ++i) {
      if (g.ids[i] != id) continue;
      // The group is made with its first radio, so RadioGroup returns null for a binding whose
      // radios don't exist yet.
      if (!g.group) g.group = new QButtonGroup(this);
      // The place in the list becomes the button's id in the group, which lets ReadBound store
      // checkedId() as the value with no table between.
      g.group->addButton(button, static_cast<int>(i));
    }
  }
  return button;
}

QComboBox* COptionsDialog::PartCombo(int id, std::int32_t* value, const CMasterStore& masters) {
  auto* combo = new QComboBox(this);
  combo->setObjectName(QStringLiteral("combo%1").arg(id));
  RegisterControl(id, combo);
  // The clamp keeps the loop inside the m_Parts array: a count below 0 gives an empty list, and
  // one above kMaxParts stops at kMaxParts.
  for (int i = 0; i < std::clamp(masters.m_nPartCount, 0, kMaxParts); ++i)
    combo->addItem(QString::fromStdString(masters.m_Parts[i].PartName));
  m_combos.push_back({value, combo});
  return combo;
}

QPushButton* COptionsDialog::AddButton(QHBoxLayout* row, int id, const char* text) {
  auto* button = new QPushButton(QString::fromUtf8(text), this);
  button->setObjectName(QStringLiteral("button%1").arg(id));
  RegisterControl(id, button);
  row->addWidget(button);
  return button;
}

// Finds the group by the field's address, not by the number in it, so the caller must pass the
// same pointer that it gave to BindRadios.
QButtonGroup* COptionsDialog::RadioGroup(const std::int32_t* value) const {
  for (const CRadioGroup& g : m_radios)
    if (g.value == value) return g.group;
  return nullptr;
}

// Works in two passes: the edits are first read into a local list, and the record is written only
// when the last one has passed. If the third of five edits is rejected, the first two fields still
// hold their old numbers.
bool COptionsDialog::ReadBound() {
  std::vector<std::int32_t> edits;
  edits.reserve(m_edits.size());
  for (const CEditField& e : m_edits) {
    std::int32_t value = *e.value;
    if (!ExchangeInt(e.edit, value)) return false;
    edits.push_back(value);
  }
  for (size_t i = 0; i < m_edits.size(); ++i) *m_edits[i].value = edits[i];
  // checkedId() is -1 when no radio is chosen; that -1 is stored unless m_bKeepUnchosen is set.
  for (const CRadioGroup& g : m_radios)
    if (g.group->checkedId() >= 0 || !m_bKeepUnchosen) *g.value = g.group->checkedId();
  for (const CCheckField& c : m_checks) *c.value = c.box->isChecked() ? 1 : 0;
  // A combo with nothing chosen stores -1, whatever m_bKeepUnchosen says.
  for (const CComboField& c : m_combos) *c.value = c.combo->currentIndex();
  return true;
}

void COptionsDialog::WriteBound() {
  for (const CEditField& e : m_edits) e.edit->setText(QString::number(*e.value));
  for (const CRadioGroup& g : m_radios) {
    const int chosen = *g.value;
    // An exclusive group won't let its checked button be unchecked. Lifting the rule for the loop
    // lets a value without a radio, such as 5 in a group of three, clear them all.
    g.group->setExclusive(false);
    for (QAbstractButton* b : g.group->buttons()) b->setChecked(g.group->id(b) == chosen);
    g.group->setExclusive(true);
  }
  for (const CCheckField& c : m_checks) c.box->setChecked(*c.value != 0);
  for (const CComboField& c : m_combos) {
    const int index = *c.value;
    // The range test turns an index outside the list into -1, which shows the combo with no
    // choice; a later ReadBound then stores that -1 in place of the old index.
    c.combo->setCurrentIndex(index >= 0 && index < c.combo->count() ? index : -1);
  }
}

}  // namespace rbui
