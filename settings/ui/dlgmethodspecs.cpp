/*
 * Builds a settings form from a field table, one control per field, and moves its values between
 * the controls and a single stored row. The constructor shows the saved values; registering goes
 * through ReadForm for parsing, CheckSpecValues for the ranges and AskAndRegister for the write,
 * and only then replaces m_saved. The table's fields, m_edits, m_choices and the values share one
 * index, so their order must stay the same. m_bEdited follows the user's changes and decides
 * whether cancelling asks first.
 */
#include "settings/ui/dlgmethodspecs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "common/ui/dialogfit.h"

namespace rbsettings {
namespace {

// Fields per column of the form: the longest table (31 values) fits a screen in two columns.
constexpr int kRowsPerColumn = 16;

// Both bounds take the field's decimals, so with one decimal 0 and 9.9 show as （0.0～9.9） after the
// unit.
QString RangeText(const CSpecField& f) {
  return QStringLiteral("%1 （%2～%3）")
      .arg(QString::fromUtf8(f.unit), QString::number(f.minimum, 'f', f.decimals),
           QString::number(f.maximum, 'f', f.decimals));
}

// The most characters a value of the field's range is shown with: its bound with the most
// digits, sign and point included ("-1", "9.9", "9999").
int WidestValueLength(const CSpecField& f) {
  return static_cast<int>(std::max(QString::number(f.minimum, 'f', f.decimals).size(),
                                   QString::number(f.maximum, 'f', f.decimals).size()));
}

}  // namespace

// The table is kept by reference and used again when values are shown, read or saved, so it must
// outlive the dialog.
CDlgMethodSpecs::CDlgMethodSpecs(const CSpecTable& table, std::string projectFolder,
                                 const CSpecValues& values, QWidget* parent)
    : CSettingsDialog(parent), m_table(table), m_strProjectFolder(std::move(projectFolder)),
      m_saved(values) {
  setWindowTitle(QString::fromUtf8(table.caption));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  // A row shorter than the table is padded with zeros and a longer one is cut, so ReadForm can
  // index the values by field.
  m_saved.resize(table.fields.size(), 0);
  for (size_t i = 0; i < table.fields.size(); ++i) {
    const CSpecField& f = table.fields[i];
    const int row = static_cast<int>(i) % kRowsPerColumn;
    // A form column takes three grid columns: label, control, range. Field 17 lands in row 1, grid
    // column 3.
    const int col = static_cast<int>(i) / kRowsPerColumn * 3;
    grid->addWidget(new QLabel(QString::fromUtf8(f.label), this), row, col);
    QLineEdit* edit = nullptr;
    QComboBox* choice = nullptr;
    if (!f.choices.empty()) {
      choice = new QComboBox(this);
      for (const char* c : f.choices) choice->addItem(QString::fromUtf8(c));
      choice->setObjectName(QStringLiteral("choice%1").arg(i));
      // activated and textEdited fire for user input only, so ShowValues can fill the controls
      // without marking the form as edited.
      connect(choice, &QComboBox::activated, this, [this] { m_bEdited = true; });
      grid->addWidget(choice, row, col + 1);
    } else {
      edit = new QLineEdit(this);
      edit->setObjectName(QStringLiteral("field%1").arg(i));
      edit->setAlignment(Qt::AlignRight);
      edit->setMaximumWidth(80);
      // Never narrower than its widest value: a squeezed field would show "00" for 100.
      rbui::FitNumberField(*edit, WidestValueLength(f));
      connect(edit, &QLineEdit::textEdited, this, [this] { m_bEdited = true; });
      grid->addWidget(edit, row, col + 1);
      grid->addWidget(new QLabel(RangeText(f), this), row, col + 2);
    }
    // One of the two pointers is null; pushing both keeps the vectors aligned with the table's
    // fields.
    m_edits.push_back(edit);
    m_choices.push_back(choice);
  }
  auto* buttons = new QGridLayout;
  layout->addLayout(buttons);
  m_btnDefaults = AddKeyButton(buttons, 0, 3, "初期値", "F5");
  m_btnRegister = AddKeyButton(buttons, 1, 1, "登録", "F12");
  m_btnCancel = AddKeyButton(buttons, 2, 2, "中断", "ESC");
  connect(m_btnDefaults, &QPushButton::clicked, this, &CDlgMethodSpecs::OnDefaults);
  connect(m_btnRegister, &QPushButton::clicked, this, &CDlgMethodSpecs::OnRegister);
  connect(m_btnCancel, &QPushButton::clicked, this, &CDlgMethodSpecs::reject);
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  MapKey(Qt::Key_F5, m_btnDefaults);
  MapKey(Qt::Key_F12, m_btnRegister);
  SetEnterMovesFocus(true);
  SetEnterButton(m_btnRegister);
  ShowValues(m_saved);
  StampKeyTime();
}

QPushButton* CDlgMethodSpecs::KeyButton(int id) const {
  return id == 1 ? m_btnRegister : id == 2 ? m_btnCancel : id == 3 ? m_btnDefaults : nullptr;
}

void CDlgMethodSpecs::ShowValues(const CSpecValues& values) {
  for (size_t i = 0; i < m_table.fields.size(); ++i) {
    const CSpecField& f = m_table.fields[i];
    const double v = i < values.size() ? values[i] : 0;
    if (m_choices[i] != nullptr) {
      // A choice is stored as its entry index in a double; rounding makes 1.9999 select entry 2,
      // not 1.
      const long index = std::lround(v);
      // A value without an entry shows none chosen and is kept unless a choice is made.
      m_choices[i]->setCurrentIndex(index >= 0 && index < m_choices[i]->count()
                                        ? static_cast<int>(index)
                                        : -1);
    } else {
      m_edits[i]->setText(QString::number(v, 'f', f.decimals));
    }
  }
}

// Starting from the saved values lets a choice with no entry selected keep its stored number. On
// false `values` is only partly updated, so the caller must drop it.
bool CDlgMethodSpecs::ReadForm(CSpecValues& values) {
  values = m_saved;
  for (size_t i = 0; i < m_table.fields.size(); ++i) {
    const CSpecField& f = m_table.fields[i];
    if (m_choices[i] != nullptr) {
      if (m_choices[i]->currentIndex() >= 0) values[i] = m_choices[i]->currentIndex();
      continue;
    }
    bool ok = false;
    const double v = m_edits[i]->text().trimmed().toDouble(&ok);
    // A field without decimals refuses 2.5 but takes 2.0. Ranges are left to CheckSpecValues.
    if (!ok || (f.decimals == 0 && v != std::floor(v))) {
      rbui::Ui().MessageBox(rbtext::Format(kMsgNotANumber, f.label), rbui::kCaptionInputError);
      m_edits[i]->setFocus();
      m_edits[i]->selectAll();
      return false;
    }
    values[i] = v;
  }
  return true;
}

void CDlgMethodSpecs::OnRegister() {
  CSpecValues values;
  if (!ReadForm(values)) return;
  if (const auto problem = CheckSpecValues(m_table, values)) {
    rbui::Ui().MessageBox(problem->message, rbui::kCaptionInputError);
    const size_t i = static_cast<size_t>(problem->field);
    QWidget* control = m_edits[i] ? static_cast<QWidget*>(m_edits[i]) : m_choices[i];
    control->setFocus();
    if (m_edits[i]) m_edits[i]->selectAll();
    return;
  }
  if (!AskAndRegister(rbui::kCaptionConfirm,
                      [&] { SaveSpecRow(m_strProjectFolder, m_table, values); }))
    return;
  // Reached only after AskAndRegister returned true; until then the edit mark stays, so cancelling
  // still asks.
  m_saved = values;
  m_bEdited = false;
  accept();
}

void CDlgMethodSpecs::OnDefaults() {
  rbui::Ui().Beep();
  ShowValues(DefaultSpecValues(m_table));
  // Set by hand because ShowValues triggers no edit signal; without it Escape would drop the
  // defaults unasked.
  m_bEdited = true;
}

void CDlgMethodSpecs::reject() {
  if (m_bEdited && rbui::Ui().MessageBox(kMsgCancelAsk, rbui::kCaptionConfirm,
                                         rbui::Buttons::YesNo, rbui::Icon::Question) !=
                       rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  CSettingsDialog::reject();
}

}  // namespace rbsettings
