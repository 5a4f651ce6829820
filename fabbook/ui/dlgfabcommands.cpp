/*
 * Builds three small modal dialogs that collect choices and change no book data themselves. Each
 * constructor creates its fields, takes its button pair from OkCancelRow, connects it and binds
 * the keys through CommonKeys. Confirming ends in done(Accepted) and cancelling in done(Rejected).
 * The caller then reads the result from the dialog object, which must still exist: the copy target
 * and the new code come straight from the widgets, the detail values from a member that OnOK
 * replaces.
 */
#include "fabbook/ui/dlgfabcommands.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "common/ui/qtext.h"

namespace rbfab {

namespace {

using rbui::Q;

// 登録 (F12) and 中断 (ESC) under their key labels.
QHBoxLayout* OkCancelRow(QWidget* parent, QPushButton** ok, QPushButton** cancel) {
  // The row is returned without an owner; the caller's addLayout takes it over. Both out pointers
  // are written through in the loop, so neither may be null, and the buttons exist only after this
  // call.
  auto* row = new QHBoxLayout;
  const struct {
    const char* key;
    const char* text;
    const char* name;
    QPushButton** button;
  } buttons[] = {{"F12", "登録", "button1", ok}, {"ESC", "中断", "button2", cancel}};
  // Auto-default is turned off because Qt could otherwise let Enter in a field press one of these
  // buttons, which would clash with Enter moving the focus.
  for (const auto& b : buttons) {
    auto* box = new QVBoxLayout;
    box->addWidget(new QLabel(QString::fromUtf8(b.key), parent), 0, Qt::AlignCenter);
    *b.button = new QPushButton(QString::fromUtf8(b.text), parent);
    (*b.button)->setObjectName(b.name);
    (*b.button)->setAutoDefault(false);
    box->addWidget(*b.button);
    row->addLayout(box);
  }
  return row;
}

// The keys every small dialog of the book shares.
void CommonKeys(rbui::CSuiteDialog& dialog, QPushButton* ok, QPushButton* cancel) {
  dialog.MapKey(Qt::Key_F12, ok);
  dialog.MapKey(Qt::Key_Escape, cancel);
  dialog.ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  dialog.SetEnterMovesFocus(true);
  dialog.StampKeyTime();
}

// No validator is attached, so letters can be typed too; the dialogs deal with the text when it is
// read.
QLineEdit* NumberField(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setAlignment(Qt::AlignRight);
  return edit;
}

}  // namespace

// ---- 明細複写 ----

CDlgDetailCopy::CDlgDetailCopy(const CFabBookApp& app, int lineCount, QWidget* parent)
    : CSuiteDialog(parent) {
  setWindowTitle(QStringLiteral("明細複写"));
  auto* layout = new QVBoxLayout(this);
  auto* countRow = new QHBoxLayout;
  m_count = NumberField(this, "edit1074");
  rbui::ShowReadOnly(m_count);
  m_count->setText(QString::number(lineCount));
  countRow->addWidget(m_count);
  countRow->addWidget(new QLabel(QStringLiteral("件のデータを複写します。"), this));
  layout->addLayout(countRow);

  auto* targetBox = new QGroupBox(QStringLiteral("複写先指定"), this);
  auto* grid = new QGridLayout(targetBox);
  m_apply = new QRadioButton(QStringLiteral("指定あり"), targetBox);
  m_apply->setObjectName("radio1075");
  m_keep = new QRadioButton(QStringLiteral("指定なし"), targetBox);
  m_keep->setObjectName("radio1076");
  auto* group = new QButtonGroup(this);
  group->addButton(m_apply);
  group->addButton(m_keep);
  m_floor = new QComboBox(targetBox);
  m_floor->setObjectName("combo1010");
  // Entries are added in floor order, so the list index is the floor number Target() returns;
  // floor 3 shows as "03:" and its name.
  for (int i = 0; i < kFabFloors; ++i)
    m_floor->addItem(Q(rbtext::Format("%02d:%s", i, app.FloorName(i).c_str())));
  m_part = new QComboBox(targetBox);
  m_part->setObjectName("combo1015");
  // The index here is likewise the position in app.Parts, so no entry may be skipped or sorted.
  for (const CPartInfoEntry& p : app.Parts) m_part->addItem(Q(p.PartName));
  grid->addWidget(m_apply, 0, 0);
  grid->addWidget(m_keep, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("階層指定"), targetBox), 1, 0);
  grid->addWidget(m_floor, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("部位指定"), targetBox), 2, 0);
  grid->addWidget(m_part, 2, 1);
  layout->addWidget(targetBox);

  QPushButton *ok = nullptr, *cancel = nullptr;
  layout->addLayout(OkCancelRow(this, &ok, &cancel));
  connect(ok, &QPushButton::clicked, this, &CDlgDetailCopy::OnOK);
  connect(cancel, &QPushButton::clicked, this, &CDlgDetailCopy::reject);
  // clicked, unlike toggled, is not emitted by setChecked, so OnTargetMode can set both buttons
  // without being called again.
  connect(m_apply, &QRadioButton::clicked, this, [this] { OnTargetMode(true); });
  connect(m_keep, &QRadioButton::clicked, this, [this] { OnTargetMode(false); });
  CommonKeys(*this, ok, cancel);

  m_apply->setChecked(true);
  // Also needed to clear the lists: a combo box that was empty makes its first entry current when
  // filled, which would look like a chosen floor and part.
  OnTargetMode(true);
}

// An index of -1 means nothing was chosen. With 指定あり, the third floor and no part this gives
// {true, 2, -1}; with 指定なし both are -1, since OnTargetMode cleared and disabled the lists.
CCopyTarget CDlgDetailCopy::Target() const {
  return CCopyTarget{m_apply->isChecked(), m_floor->currentIndex(), m_part->currentIndex()};
}

// Every call drops the choices made so far, even a click on the button that is already checked.
void CDlgDetailCopy::OnTargetMode(bool apply) {
  // Qt ignores unchecking the checked button of an exclusive group, so when changing to 指定なし it is
  // the next line that really unchecks this one.
  m_apply->setChecked(apply);
  m_keep->setChecked(!apply);
  m_floor->setEnabled(apply);
  m_part->setEnabled(apply);
  m_floor->setCurrentIndex(-1);
  m_part->setCurrentIndex(-1);
}

void CDlgDetailCopy::OnOK() {
  rbui::Ui().Beep();
  QDialog::done(QDialog::Accepted);
}

void CDlgDetailCopy::reject() {
  rbui::Ui().Beep();
  QDialog::done(QDialog::Rejected);
}

// ---- 任意コード更新 ----

CDlgAnyCodeUpdate::CDlgAnyCodeUpdate(std::int32_t current, QWidget* parent)
    : CSuiteDialog(parent) {
  setWindowTitle(QStringLiteral("任意コード更新"));
  auto* layout = new QVBoxLayout(this);
  auto* box = new QGroupBox(QStringLiteral("システム任意コード"), this);
  auto* row = new QHBoxLayout(box);
  m_current = NumberField(box, "edit1002");
  rbui::ShowReadOnly(m_current);
  m_new = NumberField(box, "edit1003");
  for (QLineEdit* e : {m_current, m_new}) {
    // "%03d" pads with zeros, so 7 appears as "007" in both fields and exactly fills the limit.
    e->setMaxLength(3);
    e->setText(Q(rbtext::Format("%03d", current)));
  }
  row->addWidget(m_current);
  row->addWidget(new QLabel(QStringLiteral("->"), box));
  row->addWidget(m_new);
  row->addWidget(new QLabel(QStringLiteral("に更新"), box));
  layout->addWidget(box);

  QPushButton *ok = nullptr, *cancel = nullptr;
  layout->addLayout(OkCancelRow(this, &ok, &cancel));
  connect(ok, &QPushButton::clicked, this, &CDlgAnyCodeUpdate::OnOK);
  connect(cancel, &QPushButton::clicked, this, &CDlgAnyCodeUpdate::reject);
  CommonKeys(*this, ok, cancel);
}

// The text is returned unchecked and may be empty or not a number; the caller has to judge it.
std::string CDlgAnyCodeUpdate::NewCodeText() const { return m_new->text().toStdString(); }

void CDlgAnyCodeUpdate::OnOK() {
  // Any answer but Yes leaves the dialog open with the typed code intact.
  if (rbui::Ui().MessageBox("登録しますか？", rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  QDialog::done(QDialog::Accepted);
}

void CDlgAnyCodeUpdate::reject() {
  rbui::Ui().Beep();
  QDialog::done(QDialog::Rejected);
}

// ---- 詳細入力 ----

CDlgDetailInput::CDlgDetailInput(const CFabBookApp& app, const CDetailInputValues& values,
                                 QWidget* parent)
    : CSuiteDialog(parent), m_values(values), m_items(JointMaterialItems(app)) {
  setWindowTitle(QStringLiteral("詳細入力"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  // Qt's tab order follows creation, so the fields are created in the order of the rows below.
  m_cut = NumberField(this, "edit1024");
  m_press = NumberField(this, "edit1023");
  m_total = NumberField(this, "edit1022");
  rbui::ShowReadOnly(m_total);
  m_weld = NumberField(this, "edit1025");
  m_joint = new QComboBox(this);
  m_joint->setObjectName("combo1034");
  const struct {
    const char* label;
    QWidget* field;
    const char* unit;
  } rows[] = {{"切断", m_cut, "箇所"},
              {"圧接", m_press, "箇所"},
              {"合計本数", m_total, ""},
              {"溶接", m_weld, "箇所"},
              {"取合", m_joint, ""}};
  int r = 0;
  for (const auto& row : rows) {
    grid->addWidget(new QLabel(QString::fromUtf8(row.label), this), r, 0);
    grid->addWidget(row.field, r, 1);
    if (*row.unit) grid->addWidget(new QLabel(QString::fromUtf8(row.unit), this), r, 2);
    ++r;
  }
  layout->addLayout(grid);
  QPushButton* ok = nullptr;
  layout->addLayout(OkCancelRow(this, &ok, &m_cancel));
  connect(ok, &QPushButton::clicked, this, &CDlgDetailInput::OnOK);
  connect(m_cancel, &QPushButton::clicked, this, &CDlgDetailInput::reject);
  CommonKeys(*this, ok, m_cancel);

  m_cut->setText(QString::number(m_values.cut));
  m_press->setText(QString::number(m_values.pressJoint));
  m_total->setText(QString::number(m_values.sumPiece));
  m_weld->setText(QString::number(m_values.weld));
  // Entry n of the list is m_items[n], which OnOK relies on. The choice is set after the loop
  // because filling the empty box selects its first entry.
  for (const CJointItem& item : m_items) m_joint->addItem(Q(item.text));
  // A joint material with no item (a length no longer flagged) shows no choice and is kept.
  m_joint->setCurrentIndex(JointItemOfSlot(m_items, m_values.jointSlot));
  // With the focus on a button, an Enter straight after opening does not start moving through the
  // fields.
  m_cancel->setFocus();
}

// Ids other than these four give null, including 1034, the joint list, which has its own accessor.
QLineEdit* CDlgDetailInput::Field(int id) const {
  switch (id) {
    case 1022: return m_total;
    case 1023: return m_press;
    case 1024: return m_cut;
    case 1025: return m_weld;
  }
  return nullptr;
}

// The fields are read into a copy, so a refused one leaves m_values whole: if the cut count is
// read and the press count refused, Values() still gives both old numbers. Reading stops at the
// first refusal. The total is not read back and keeps the value it came with.
void CDlgDetailInput::OnOK() {
  CDetailInputValues v = m_values;
  if (!ExchangeInt(m_cut, v.cut) || !ExchangeInt(m_press, v.pressJoint) ||
      !ExchangeInt(m_weld, v.weld))
    return;
  // The stored value is the item's slot, not its place in the list: with items for slots 1, 4 and
  // 7, the third entry stores 7. With no choice the index is -1 and the old slot stays.
  const int chosen = m_joint->currentIndex();
  if (chosen >= 0 && chosen < static_cast<int>(m_items.size()))
    v.jointSlot = m_items[static_cast<std::size_t>(chosen)].slot;
  m_values = v;
  rbui::Ui().Beep();
  QDialog::done(QDialog::Accepted);
}

// m_values is not touched, so Values() still gives what it held before.
void CDlgDetailInput::reject() {
  rbui::Ui().Beep();
  QDialog::done(QDialog::Rejected);
}

}  // namespace rbfab
