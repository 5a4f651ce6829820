/*
 * Edits six whole numbers, a diameter and two pitches for each of two groups, in fields built by
 * one loop. The position in Values ties everything together: it gives the field id, the label and
 * the record member used for checking. Accepting reads all fields into a copy, checks that copy as
 * a slab section and only then replaces m_values, so a refused or cancelled dialog still holds the
 * values it was opened with.
 */
#include "sections/ui/dlgslabrestraintbars.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"
#include "common/rebar/membercheck.h"

namespace {
constexpr int kFirstField = 1032;  // 1032 .. 1037 in the order of Values
}

CDlgSlabRestraintBars::CDlgSlabRestraintBars(const Values& values, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_values(values) {
  setWindowTitle(QStringLiteral("拘束・段取筋設定"));
  auto* layout = new QVBoxLayout(this);
  const char* const titles[2] = {"馬設定", "巾止設定"};
  const char* const labels[3] = {"径", "ピッチ", "ピッチ"};
  const char* const units[3] = {"", "mm", "mm"};
  for (int group = 0; group < 2; ++group) {
    auto* box = new QGroupBox(QString::fromUtf8(titles[group]), this);
    auto* grid = new QGridLayout(box);
    for (int i = 0; i < 3; ++i) {
      // Three values per group: group 1 with i = 2 gives index 5, hence field 1037.
      const int index = group * 3 + i;
      auto* edit = new QLineEdit(QString::number(m_values[static_cast<size_t>(index)]), box);
      edit->setObjectName(QStringLiteral("edit%1").arg(kFirstField + index));
      edit->setMaximumWidth(70);
      m_edits[kFirstField + index] = edit;
      grid->addWidget(new QLabel(QString::fromUtf8(labels[i]), box), i, 0);
      if (i == 0) grid->addWidget(new QLabel(QStringLiteral("D"), box), i, 1);
      grid->addWidget(edit, i, 2);
      grid->addWidget(new QLabel(QString::fromUtf8(units[i]), box), i, 3);
      // Named as the section check names them: "馬設定 ピッチ(2)".
      const QString second = i == 2 ? QStringLiteral("(2)") : QString();
      SetFieldLabel(edit, QString::fromUtf8(titles[group]) + QLatin1Char(' ') +
                              QString::fromUtf8(labels[i]) + second);
    }
    layout->addWidget(box);
  }
  layout->addWidget(new QLabel(QStringLiteral("どちらか一方のみが設定可能です。"), this));

  auto* keys = new QGridLayout;
  layout->addLayout(keys);
  const struct {
    int id;
    const char* text;
    const char* key;
  } buttons[] = {{1, "登録", "F12"}, {2, "中断", "ESC"}};
  int column = 0;
  for (const auto& b : buttons) {
    auto* button = new QPushButton(QString::fromUtf8(b.text), this);
    button->setObjectName(QStringLiteral("button%1").arg(b.id));
    // Qt makes buttons in a dialog auto-default, so Enter in a field could press one; here Enter
    // is to move the focus instead.
    button->setAutoDefault(false);
    m_buttons[b.id] = button;
    keys->addWidget(button, 0, column);
    keys->addWidget(new QLabel(QString::fromUtf8(b.key), this), 1, column, Qt::AlignCenter);
    ++column;
  }
  connect(Button(1), &QPushButton::clicked, this, &CDlgSlabRestraintBars::accept);
  connect(Button(2), &QPushButton::clicked, this, &CDlgSlabRestraintBars::reject);

  MapKey(Qt::Key_F12, Button(1));
  // These keys have no button in this dialog.
  ConsumeKeys({Qt::Key_F5, Qt::Key_F6, Qt::Key_F8});
  SetEnterMovesFocus(true);
  Edit(kFirstField)->setFocus();
}

// Gives null for an unknown id; find also keeps the lookup from adding an entry to the map.
QLineEdit* CDlgSlabRestraintBars::Edit(int id) const {
  auto found = m_edits.find(id);
  return found != m_edits.end() ? found->second : nullptr;
}

QPushButton* CDlgSlabRestraintBars::Button(int id) const {
  auto found = m_buttons.find(id);
  return found != m_buttons.end() ? found->second : nullptr;
}

void CDlgSlabRestraintBars::accept() {
  // Fields are read into a copy. If the fourth cannot be read, the three already taken are dropped
  // with it and the dialog stays open.
  Values read = m_values;
  for (int index = 0; index < 6; ++index)
    if (!ExchangeInt(Edit(kFirstField + index), read[static_cast<size_t>(index)])) return;
  // What the editor's 登録 would refuse of these values is refused here.
  CPartSlabRecord section;
  // The flat order is split by group: read[0] to read[2] fill Size0, Pitch00 and Pitch01, and
  // read[3] to read[5] fill Size1, Pitch10 and Pitch11. The other members keep their initial
  // values, as this record serves only the check.
  section.Size0 = read[0], section.Pitch00 = read[1], section.Pitch01 = read[2];
  section.Size1 = read[3], section.Pitch10 = read[4], section.Pitch11 = read[5];
  if (!RefuseCheckedField(CheckSectionFields(section, InputFieldLabels()))) return;
  // Reached only when every field was read and the check passed; the beep therefore marks success.
  m_values = read;
  rbui::Ui().Beep();
  rbui::CSuiteDialog::accept();
}

// Whatever was typed stays in the fields and never reaches m_values.
void CDlgSlabRestraintBars::reject() {
  rbui::Ui().Beep();
  rbui::CSuiteDialog::reject();
}
