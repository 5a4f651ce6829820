/*
 * Edits a project's header texts, comment and structure types, and prints a cover or summary sheet
 * from them. The main dialog loads the stored project when constructed; registering and printing
 * both collect the fields through TakeFields, and registering then writes them while printing
 * copies them into m_job. The print selection works on that same job by reference: it adds the
 * chosen sheets and the issue date, then either previews through the job's own drawing routines or
 * closes with a flag that makes the main dialog start the print. Printing therefore shows the
 * fields as typed, registered or not.
 */
#include "settings/ui/dlgprojectinfo.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"
#include "common/ui/dlgchargename.h"

namespace rbsettings {

namespace {

using rbui::Answer;
using rbui::Buttons;
using rbui::Icon;
using rbui::Ui;

// The header texts in the order of CInformationRecord.
constexpr std::array<std::string CInformationRecord::*, 13> kTextMembers = {
    &CInformationRecord::AdditionalName,      &CInformationRecord::BuildName,
    &CInformationRecord::ConstructionAddress, &CInformationRecord::ConstructionAddressSub,
    &CInformationRecord::ConstructionName,    &CInformationRecord::ConstructionNameSub,
    &CInformationRecord::CustomerName,        &CInformationRecord::DesignName,
    &CInformationRecord::LimitDate,           &CInformationRecord::OwnerName,
    &CInformationRecord::PhFloor,             &CInformationRecord::StdFloor,
    &CInformationRecord::UnderFloor,
};
// Positions in kTextMembers and m_fields, so the order must match that array: kStdFloor is 11 and
// kTextMembers[11] is StdFloor. Reordering one alone would put texts into the wrong members.
enum : int {
  kAdditional = 0, kBuild, kAddress, kAddressSub, kName, kNameSub, kCustomer, kDesign,
  kLimitDate, kOwner, kPhFloor, kStdFloor, kUnderFloor,
};

// Limits that TakeFields hands to ExchangeText, in bytes: a text with multibyte characters reaches
// 50 with fewer than 50 characters.
constexpr std::size_t kTextMaxBytes = 50;
constexpr std::size_t kFloorMaxBytes = 2;  // the floor counts are free two-byte texts

bool IsFloorField(int member) {
  return member == kPhFloor || member == kStdFloor || member == kUnderFloor;
}

// The input method: on for the text fields, off for the floor counts. The platform's input
// method can be allowed or refused per field, but not switched on by the program.
void SetInputMethod(QWidget* field, bool on) {
  field->setAttribute(Qt::WA_InputMethodEnabled, on);
  field->setInputMethodHints(on ? Qt::ImhNone : Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
}

// No validator is attached: the field accepts any typing, and TakeSelection finds out later
// whether it holds a whole number.
QLineEdit* MakeIntField(QWidget* parent, const char* name, int width) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setFixedWidth(width);
  return field;
}

}  // namespace

// ---- CDlgPrintSelect ----

CDlgPrintSelect::CDlgPrintSelect(CProjectSummaryPrintJob& job, const std::string& previewCaption,
                                 QWidget* parent)
    : CSettingsDialog(parent),
      m_job(job),
      m_previewCaption(QString::fromStdString(previewCaption + kPreviewCaptionTail)) {
  setWindowTitle(QStringLiteral("印刷選択"));
  m_checkCover = new QCheckBox(QStringLiteral("鑑表紙印刷"), this);
  m_checkCover->setObjectName("check1016");
  m_checkSummary = new QCheckBox(QStringLiteral("概要印刷"), this);
  m_checkSummary->setObjectName("check1017");
  m_checkSummary->setChecked(true);
  m_editYear = MakeIntField(this, "edit1018", 60);
  m_editMonth = MakeIntField(this, "edit1019", 40);
  m_editDay = MakeIntField(this, "edit1020", 40);
  // Read once, so year, month and day belong to the same day even if midnight passes meanwhile.
  const QDate today = QDate::currentDate();
  m_editYear->setText(QString::number(today.year()));
  m_editMonth->setText(QString::number(today.month()));
  m_editDay->setText(QString::number(today.day()));
  m_job.m_source.Year = today.year();
  m_job.m_source.Month = today.month();
  m_job.m_source.Day = today.day();

  auto* date = new QHBoxLayout;
  date->addWidget(new QLabel(QStringLiteral("発行日付"), this));
  date->addWidget(m_editYear);
  date->addWidget(new QLabel(QStringLiteral("年"), this));
  date->addWidget(m_editMonth);
  date->addWidget(new QLabel(QStringLiteral("月"), this));
  date->addWidget(m_editDay);
  date->addWidget(new QLabel(QStringLiteral("日"), this));
  date->addStretch();

  auto* keys = new QGridLayout;
  m_btnPreview = AddKeyButton(keys, 0, 3, "ﾌﾟﾚﾋﾞｭｰ", "F10");
  m_btnPrint = AddKeyButton(keys, 1, 1, "印刷", "F11");
  m_btnBack = AddKeyButton(keys, 2, 2, "戻り", "ESC");
  m_btnPreview->setEnabled(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_checkCover);
  layout->addWidget(m_checkSummary);
  layout->addLayout(date);
  layout->addLayout(keys);

  connect(m_btnPrint, &QPushButton::clicked, this, [this] { OnPrint(); });
  connect(m_btnBack, &QPushButton::clicked, this, [this] { reject(); });
  // F10 is tied to StartPreview itself, not to the button, so it works although the button is
  // disabled.
  MapKey(Qt::Key_F10, [this] { StartPreview(); });
  MapKey(Qt::Key_F11, [this] { OnPrint(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4});
  SetEnterMovesFocus(true);
  SetEnterButton(m_btnPrint);
  // A second Enter within 150 ms prints, as the dialog's default button would.
  SetFastEnterPressesEnterButton(true);
  StampKeyTime();
}

bool CDlgPrintSelect::TakeSelection() {
  // The numbers go into locals first, and the job is touched only when all three were read, so a
  // refused date leaves the earlier selection intact. The || chain stops at the first bad field,
  // so later ones are not examined.
  std::int32_t year = 0, month = 0, day = 0;
  if (!ExchangeInt(m_editYear, year) || !ExchangeInt(m_editMonth, month) ||
      !ExchangeInt(m_editDay, day))
    return false;
  m_job.m_selection.Cover = m_checkCover->isChecked();
  m_job.m_selection.Summary = m_checkSummary->isChecked();
  m_job.m_source.Year = year;
  m_job.m_source.Month = month;
  m_job.m_source.Day = day;
  return true;
}

void CDlgPrintSelect::OnPrint() {
  if (!TakeSelection()) return;
  Ui().Beep();
  // Nothing is printed here: OnPrintCommand reads the flag once the dialog has closed.
  m_bPrint = true;
  accept();
}

// Calls QDialog::reject directly, passing over the base class's own reject. m_bPrint stays false,
// so OnPrintCommand starts no print after the dialog closes.
void CDlgPrintSelect::reject() {
  Ui().Beep();
  QDialog::reject();
}

void CDlgPrintSelect::StartPreview() {
  // The preview shows what a print would: the boxes and the date as they stand now.
  if (!TakeSelection()) return;
  rbprint::CViewPrintPreview::StartPreview(*this, this, m_previewCaption);
}

// The preview's drawing calls are passed on to the job, so preview and paper share one layout and
// page count.
void CDlgPrintSelect::BeginPrinting(QPainter& dc, CPrintInfo& info) {
  m_job.BeginPrinting(dc, info);
}
void CDlgPrintSelect::PrintPage(QPainter& dc, CPrintInfo& info) { m_job.PrintPage(dc, info); }
void CDlgPrintSelect::EndPrinting(QPainter& dc, CPrintInfo& info) { m_job.EndPrinting(dc, info); }

void CDlgPrintSelect::PrintFromPreview() {
  // Calling an empty std::function would throw, so without SetPrintAction the preview's print
  // button does nothing.
  if (m_printAction) m_printAction();
}

// ---- CDlgProjectInfo ----

CDlgProjectInfo::CDlgProjectInfo(const CProjectInfoApp& app, QWidget* parent)
    : CSettingsDialog(parent), m_app(app) {
  setWindowTitle(QStringLiteral(" 物 件 情 報 登 録"));
  // The fields are created in the record's order first, so the names and form rows below can pick
  // them by index in other orders.
  for (int i = 0; i < 13; ++i) {
    m_fields[static_cast<std::size_t>(i)] = new QLineEdit(this);
    SetInputMethod(m_fields[static_cast<std::size_t>(i)], !IsFloorField(i));
  }
  m_editFolder = new QLineEdit(QString::fromStdString(app.m_strFolder), this);
  m_editFolder->setObjectName("edit1009");
  rbui::ShowReadOnly(m_editFolder);

  // Control numbers of the fields, for tests and the reader of the form.
  const std::array<std::pair<int, int>, 13> ids = {{
      {kName, 1002}, {kNameSub, 1003}, {kAddress, 1004}, {kAddressSub, 1005},
      {kLimitDate, 1011}, {kUnderFloor, 1012}, {kStdFloor, 1000}, {kPhFloor, 1013},
      {kOwner, 1007}, {kCustomer, 1001}, {kDesign, 1006}, {kAdditional, 1008}, {kBuild, 1010},
  }};
  for (const auto& [member, id] : ids)
    m_fields[static_cast<std::size_t>(member)]->setObjectName(QString("edit%1").arg(id));
  auto field = [&](int member) { return m_fields[static_cast<std::size_t>(member)]; };

  auto* grid = new QGridLayout;
  int row = 0;
  // `row` is captured by reference and moves on with each call, so the order of the calls is the
  // order on the form.
  auto addRow = [&](const char* label, QWidget* w) {
    grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
    grid->addWidget(w, row, 1);
    ++row;
  };
  addRow("作業ﾌｫﾙﾀﾞ", m_editFolder);
  addRow("現場名称", field(kName));
  addRow("", field(kNameSub));
  addRow("現場住所", field(kAddress));
  addRow("", field(kAddressSub));
  addRow("施工期間", field(kLimitDate));
  // addRow takes a single widget, so the three floor fields are gathered in a container that fills
  // one grid cell. Its zero margins keep it in line with the other rows.
  auto* floors = new QWidget(this);
  auto* floorRow = new QHBoxLayout(floors);
  floorRow->setContentsMargins(0, 0, 0, 0);
  for (const auto& [label, member] : std::array<std::pair<const char*, int>, 3>{
           {{"地下", kUnderFloor}, {"地上", kStdFloor}, {"塔屋", kPhFloor}}}) {
    floorRow->addWidget(new QLabel(QString::fromUtf8(label), floors));
    field(member)->setFixedWidth(40);
    floorRow->addWidget(field(member));
    floorRow->addWidget(new QLabel(QStringLiteral("階"), floors));
  }
  floorRow->addStretch();
  addRow("構　　成", floors);
  addRow("施　　主", field(kOwner));
  addRow("建設会社", field(kCustomer));
  addRow("設計会社", field(kDesign));
  addRow("積算会社", field(kAdditional));
  addRow("施工会社", field(kBuild));

  auto* types = new QHBoxLayout;
  const char* const typeNames[4] = {"R C造", "SRC造", "WRC造", "S  造"};
  for (int i = 0; i < 4; ++i) {
    m_checkTypes[static_cast<std::size_t>(i)] = new QCheckBox(QString::fromUtf8(typeNames[i]), this);
    m_checkTypes[static_cast<std::size_t>(i)]->setObjectName(QString("check%1").arg(1040 + i));
    types->addWidget(m_checkTypes[static_cast<std::size_t>(i)]);
  }
  types->addStretch();
  grid->addLayout(types, row++, 1);

  m_editComment = new QPlainTextEdit(this);
  m_editComment->setObjectName("edit1014");
  m_editComment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab leaves the comment for the next control instead of inserting a tab character.
  m_editComment->setTabChangesFocus(true);
  m_editComment->setMinimumWidth(480);
  SetInputMethod(m_editComment, true);
  auto* comment = new QVBoxLayout;
  comment->addWidget(new QLabel(QStringLiteral("注釈"), this));
  comment->addWidget(m_editComment, 1);

  auto* body = new QHBoxLayout;
  body->addLayout(grid, 1);
  body->addLayout(comment, 1);

  auto* keys = new QGridLayout;
  m_btnCharge = AddKeyButton(keys, 0, 4, "担当登録", "F9");
  m_btnPrint = AddKeyButton(keys, 1, 3, "印刷", "F11");
  m_btnRegister = AddKeyButton(keys, 2, 1, "登録", "F12");
  m_btnBack = AddKeyButton(keys, 3, 2, "戻り", "ESC");

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body);
  layout->addLayout(keys);

  connect(m_btnRegister, &QPushButton::clicked, this, [this] { OnRegister(); });
  connect(m_btnBack, &QPushButton::clicked, this, [this] { reject(); });
  connect(m_btnPrint, &QPushButton::clicked, this, [this] { OnPrintCommand(); });
  connect(m_btnCharge, &QPushButton::clicked, this, [this] { OnChargeName(); });
  MapKey(Qt::Key_F9, [this] { OnChargeName(); });
  MapKey(Qt::Key_F11, [this] { OnPrintCommand(); });
  MapKey(Qt::Key_F12, [this] { OnRegister(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  SetEnterMovesFocus(true);
  SetEnterButton(m_btnRegister);
  // A second Enter within 150 ms registers.
  SetFastEnterPressesEnterButton(true);

  // The project as stored.
  std::string loadFault;
  // A load fault is only noted here and told at the end of the constructor, when the form is
  // filled and ready.
  const CProjectInfo info = LoadProjectInfo(app.m_strFolder, &loadFault);
  for (int i = 0; i < 13; ++i)
    field(i)->setText(QString::fromStdString(info.Texts.*kTextMembers[static_cast<std::size_t>(i)]));
  m_editComment->setPlainText(QString::fromStdString(info.Comment));
  for (int i = 0; i < 4; ++i)
    m_checkTypes[static_cast<std::size_t>(i)]->setChecked(info.Types[static_cast<std::size_t>(i)] != 0);

  // These parts cannot be edited here and are copied once; texts, comment and types follow in
  // OnPrintCommand, at each print.
  m_job.m_source.General = app.m_general;
  m_job.m_source.All = app.m_all;
  m_job.m_source.Materials = app.m_materials;
  m_job.m_source.ConcreteIndex = app.m_floors.ConcreteIndex[1];
  field(kName)->setFocus();
  StampKeyTime();
  TellLoadFault(loadFault);
}

// Returning false before the base class sees Enter keeps it from moving the focus or pressing the
// register button. Other keys, F12 included, still reach the base class while the comment has the
// focus.
bool CDlgProjectInfo::HandleKey(QKeyEvent* event) {
  // In the comment Enter starts a new line.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      focusWidget() == m_editComment)
    return false;
  return CSettingsDialog::HandleKey(event);
}

// Stops at the first refused field and leaves `info` partly filled, so callers use it only on
// true. A floor count of "12" fits its two bytes, "100" does not. The comment is taken whole, with
// no limit.
bool CDlgProjectInfo::TakeFields(CProjectInfo& info) {
  for (int i = 0; i < 13; ++i) {
    const std::size_t limit = IsFloorField(i) ? kFloorMaxBytes : kTextMaxBytes;
    if (!ExchangeText(m_fields[static_cast<std::size_t>(i)],
                      info.Texts.*kTextMembers[static_cast<std::size_t>(i)], limit))
      return false;
  }
  info.Comment = m_editComment->toPlainText().toStdString();
  for (int i = 0; i < 4; ++i)
    info.Types[static_cast<std::size_t>(i)] =
        m_checkTypes[static_cast<std::size_t>(i)]->isChecked() ? 1 : 0;
  return true;
}

void CDlgProjectInfo::OnRegister() {
  // After a failed load the form may not show what is stored; writing it could overwrite the
  // project's data, so registering ends here.
  if (TellIfLoadFailed()) return;
  CProjectInfo info;
  if (!TakeFields(info)) {
    Ui().MessageBox(kMsgInvalidData, rbui::kCaptionError, Buttons::Ok, Icon::Error);
    return;
  }
  if (Ui().MessageBox(rbui::kMsgRegisterAsk, rbui::kCaptionConfirm, Buttons::YesNo,
                      Icon::Question) != Answer::Yes)
    return;
  bool stored = false;
  {
    // The inner scope ends the wait cursor before a failure message can appear.
    rbui::CWaitCursor wait;
    stored = RegisterProjectInfo(m_app.m_strFolder, info);
  }
  if (!stored) {
    Ui().MessageBox(kMsgSaveFailed, rbui::kCaptionError, Buttons::Ok, Icon::Error);
    return;
  }
  accept();
}

void CDlgProjectInfo::reject() { QDialog::reject(); }

void CDlgProjectInfo::OnPrintCommand() {
  CProjectInfo info;
  if (!TakeFields(info)) return;  // the field's message was shown
  Ui().Beep();
  // Must be set before the selection opens, because its preview draws from this same job.
  m_job.m_source.Texts = info.Texts;
  m_job.m_source.Comment = info.Comment;
  m_job.m_source.Types = info.Types;
  CDlgPrintSelect select(m_job, info.Texts.ConstructionName, this);
  // Runs from the preview while the selection is still open; StartPreview has by then put the
  // boxes and date into the job.
  select.SetPrintAction([this] { m_job.PrintSummary(); });
  const int result = RunModal(select);
  if (result == QDialog::Accepted && select.PrintRequested()) m_job.PrintSummary();
}

void CDlgProjectInfo::OnChargeName() {
  Ui().Beep();
  rbui::CDlgChargeName charge(m_app.m_strFolder, this);
  // Set before the dialog runs, so the name can be entered with the input method from the start.
  SetInputMethod(charge.m_editName, true);
  RunModal(charge);
}

}  // namespace rbsettings
