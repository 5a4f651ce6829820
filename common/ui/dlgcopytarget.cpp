/*
 * Asks whether a copy goes to the same floor or to a range of floors, and keeps the answer in
 * members that ReadFields fills from the controls and WriteFields shows again. The event filter
 * sees a floor field lose the focus and calls OnFloorLeft, which reads the fields, looks up that
 * floor's name through the caller's function and rewrites the display. Accepting reads the fields
 * once more, so the last edit counts even if its field was never left, and then asks for
 * confirmation where the options want it.
 */
#include "common/ui/dlgcopytarget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"

namespace rbui {

CDlgCopyTarget::CDlgCopyTarget(std::function<std::string(int)> floorName,
                               CCopyTargetOptions options, QWidget* parent)
    : CSuiteDialog(parent), m_floorName(std::move(floorName)), m_options(options) {
  setWindowTitle(QStringLiteral("複写指定"));
  auto* layout = new QVBoxLayout(this);

  m_radioSame = new QRadioButton(QStringLiteral("同一階層へ"), this);
  m_radioSame->setObjectName(QStringLiteral("radio1034"));
  m_radioGiven = new QRadioButton(QStringLiteral("指定階層へ"), this);
  m_radioGiven->setObjectName(QStringLiteral("radio1035"));
  auto* group = new QButtonGroup(this);
  // The buttons carry the target constants as their ids, and the group makes them exclusive.
  group->addButton(m_radioSame, kCopyToSameFloor);
  group->addButton(m_radioGiven, kCopyToGivenFloors);
  layout->addWidget(m_radioSame);
  layout->addWidget(m_radioGiven);

  auto* box = new QGroupBox(QStringLiteral("複写階層の指定"), this);
  auto* range = new QHBoxLayout(box);
  // The floor names only show the name of the floor typed beside them.
  auto edit = [this, range](const char* name, bool shown) {
    auto* field = new QLineEdit(this);
    field->setObjectName(QString::fromUtf8(name));
    if (shown) ShowReadOnly(field);
    range->addWidget(field);
    return field;
  };
  m_editFrom = edit("edit1036", false);
  m_editFromName = edit("edit1037", true);
  range->addWidget(new QLabel(QStringLiteral("～"), box));
  m_editTo = edit("edit1038", false);
  m_editToName = edit("edit1039", true);
  range->addWidget(new QLabel(QStringLiteral("迄"), box));
  layout->addWidget(box);
  // The box exists only with this option, so ReadFields and WriteFields test its pointer before
  // using it.
  if (m_options.KeepHeightBox) {
    m_checkKeepHeight = new QCheckBox(QStringLiteral("階高を修正しない"), this);
    m_checkKeepHeight->setObjectName(QStringLiteral("check1018"));
    layout->addWidget(m_checkKeepHeight);
  }

  auto* buttons = new QGridLayout;
  m_btnOk = new QPushButton(QStringLiteral("実行"), this);
  m_btnOk->setObjectName(QStringLiteral("button1"));
  m_btnCancel = new QPushButton(QStringLiteral("中断"), this);
  m_btnCancel->setObjectName(QStringLiteral("button2"));
  buttons->addWidget(m_btnOk, 0, 0);
  buttons->addWidget(m_btnCancel, 0, 1);
  buttons->addWidget(new QLabel(QStringLiteral("F12"), this), 1, 0, Qt::AlignCenter);
  buttons->addWidget(new QLabel(QStringLiteral("ESC"), this), 1, 1, Qt::AlignCenter);
  layout->addLayout(buttons);

  connect(m_btnOk, &QPushButton::clicked, this, &CDlgCopyTarget::accept);
  connect(m_btnCancel, &QPushButton::clicked, this, &CDlgCopyTarget::reject);
  // The clicked signal comes from the user's choice and not from setChecked, so WriteFields can
  // set the buttons without a beep and without enabling the range.
  connect(m_radioSame, &QRadioButton::clicked, this, [this] {
    Ui().Beep();
    m_nTarget = kCopyToSameFloor;
    SetFloorFieldsEnabled(false);
  });
  connect(m_radioGiven, &QRadioButton::clicked, this, [this] {
    Ui().Beep();
    m_nTarget = kCopyToGivenFloors;
    SetFloorFieldsEnabled(true);
  });

  MapKey(Qt::Key_F12, [this] { accept(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  SetEnterMovesFocus(true);

  // The fields open as leaving them would leave them: each floor with its name.
  m_strFromName = FloorName(m_nFromFloor);
  m_strToName = FloorName(m_nToFloor);
  WriteFields();
  // The range waits for "指定階層へ", whatever the choice shown.
  SetFloorFieldsEnabled(false);
  m_radioSame->setFocus();
}

// The two name fields are left out, since they are read-only in either state.
void CDlgCopyTarget::SetFloorFieldsEnabled(bool on) {
  m_editFrom->setEnabled(on);
  m_editTo->setEnabled(on);
}

// Commits all or nothing: both floors are read into locals and reach the members only when both
// are accepted. With 2 to 5 held, typing 3 as the first floor and a refused last floor leaves 2 to
// 5.
bool CDlgCopyTarget::ReadFields() {
  // A focus change during the exchange would bring the event filter back into this method through
  // OnFloorLeft; the flag stops that.
  m_bReading = true;
  std::int32_t to = m_nToFloor, from = m_nFromFloor;
  // The last floor is checked first, and if it is refused the first floor is not looked at.
  const bool ok = ExchangeInt(m_editTo, to, kCopyFloorMin, kCopyFloorMax) &&
                  ExchangeInt(m_editFrom, from, kCopyFloorMin, kCopyFloorMax);
  m_bReading = false;
  if (!ok) return false;
  m_nToFloor = to;
  m_nFromFloor = from;
  m_nTarget = m_radioGiven->isChecked() ? kCopyToGivenFloors : kCopyToSameFloor;
  if (m_checkKeepHeight) m_bKeepHeight = m_checkKeepHeight->isChecked();
  return true;
}

void CDlgCopyTarget::WriteFields() {
  m_editTo->setText(QString::number(m_nToFloor));
  m_editFrom->setText(QString::number(m_nFromFloor));
  m_editToName->setText(QString::fromStdString(m_strToName));
  m_editFromName->setText(QString::fromStdString(m_strFromName));
  (m_nTarget == kCopyToGivenFloors ? m_radioGiven : m_radioSame)->setChecked(true);
  if (m_checkKeepHeight) m_checkKeepHeight->setChecked(m_bKeepHeight);
}

// Calling an empty std::function throws, so without a lookup function the name is empty.
std::string CDlgCopyTarget::FloorName(int floor) const {
  return m_floorName ? m_floorName(floor) : std::string();
}

void CDlgCopyTarget::OnFloorLeft(bool lastFloor) {
  // When either floor is refused, the text and names on screen stay as they are.
  if (!ReadFields()) return;
  // Only the name of the field just left is looked up again, although both numbers were read.
  if (lastFloor)
    m_strToName = FloorName(m_nToFloor);
  else
    m_strFromName = FloorName(m_nFromFloor);
  WriteFields();
}

bool CDlgCopyTarget::eventFilter(QObject* watched, QEvent* event) {
  // The dialog watches the whole application (see CSuiteDialog), so the fields' events come here.
  if (event->type() == QEvent::FocusOut && (watched == m_editFrom || watched == m_editTo)) {
    // Only a move to another control of this dialog counts as leaving the field; a message box
    // or another window taking the focus does not.
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // A window switch or a popup menu also sends FocusOut; neither may trigger a range check while
    // the user is still typing.
    if (!m_bReading && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
      OnFloorLeft(watched == m_editTo);
    // Returning false lets the field handle its own focus loss as usual.
    return false;
  }
  return CSuiteDialog::eventFilter(watched, event);
}

void CDlgCopyTarget::accept() {
  // This comes before the question is built, so Target() is called after the typed values are in
  // the members.
  if (!ReadFields()) return;
  // A question function is asked even when AskOnAccept is off; AskOnAccept alone uses the standard
  // text.
  const bool ask = m_options.Question || m_options.AskOnAccept;
  const std::string question =
      m_options.Question ? m_options.Question(Target()) : std::string("複写しますか？");
  // Any answer but Yes keeps the dialog open with its values.
  if (ask && Ui().MessageBox(question, kCaptionConfirm, Buttons::YesNo, Icon::Question) !=
                 Answer::Yes)
    return;
  Ui().Beep();
  CSuiteDialog::accept();
}

// Nothing is rolled back: floors committed when a field was left stay in the members after a
// cancel.
void CDlgCopyTarget::reject() {
  Ui().Beep();
  CSuiteDialog::reject();
}

}  // namespace rbui
