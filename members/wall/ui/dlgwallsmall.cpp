/*
 * Three small entry dialogs of the wall program: the size and position of an opening, the
 * reinforcement at a wall end, and the choice of bar layers to draw. Each constructor builds its
 * controls under numeric ids, by which the other methods find them again. A setter puts the
 * caller's values into the members and the controls, and OnOK copies the controls back into the
 * members before it closes with Accepted. Nothing is stored here: the caller reads the members
 * after the dialog returns. The opening and detail dialogs stay open while an entry is refused.
 */
#include "members/wall/ui/dlgwallsmall.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"
#include "common/rebar/masterstore.h"
#include "common/ui/qtext.h"
#include "members/wall/wallcheck.h"

namespace {

// The parent owns the label, so callers keep no pointer to it. The text must be UTF-8.
QLabel* Label(QWidget* parent, const char* text) {
  return new QLabel(QString::fromUtf8(text), parent);
}

// 登録 (F12) and 中断 (ESC) with their key labels.
void AddButtons(rbui::CSuiteDialog& dialog, QBoxLayout* layout, QPushButton* ok,
                QPushButton* cancel) {
  auto* keys = new QGridLayout;
  keys->addWidget(ok, 0, 0);
  keys->addWidget(cancel, 0, 1);
  keys->addWidget(Label(&dialog, "F12"), 1, 0, Qt::AlignCenter);
  keys->addWidget(Label(&dialog, "ESC"), 1, 1, Qt::AlignCenter);
  // addLayout hands the grid to the dialog's layout, which owns it from then on.
  layout->addLayout(keys);
}

using rbui::Q;

}  // namespace

// ---- 壁開口登録編集 ----

CDlgWallOpening::CDlgWallOpening(QWidget* parent) : rbui::CSuiteDialog(parent) {
  setWindowTitle(QStringLiteral("壁開口登録編集"));
  auto* layout = new QVBoxLayout(this);
  auto* size = new QGroupBox(QStringLiteral("開口の大きさ"), this);
  auto* sizeGrid = new QGridLayout(size);
  sizeGrid->addWidget(Label(this, "開口幅"), 0, 0);
  sizeGrid->addWidget(MakeEdit(1033, 80), 0, 1);
  sizeGrid->addWidget(Label(this, "mm"), 0, 2);
  sizeGrid->addWidget(Label(this, "開口高さ"), 1, 0);
  sizeGrid->addWidget(MakeEdit(1018, 80), 1, 1);
  sizeGrid->addWidget(Label(this, "mm"), 1, 2);
  layout->addWidget(size);
  auto* pos = new QGroupBox(QStringLiteral("開口位置"), this);
  auto* posGrid = new QGridLayout(pos);
  posGrid->addWidget(Label(this, "水平"), 0, 0);
  posGrid->addWidget(MakeEdit(1035, 80), 0, 1);
  posGrid->addWidget(Label(this, "mm"), 0, 2);
  posGrid->addWidget(Label(this, "垂直"), 1, 0);
  posGrid->addWidget(MakeEdit(1036, 80), 1, 1);
  posGrid->addWidget(Label(this, "mm"), 1, 2);
  layout->addWidget(pos);
  auto* type = new QGroupBox(QStringLiteral("補強筋のタイプ"), this);
  auto* typeRow = new QHBoxLayout(type);
  auto* group = new QButtonGroup(this);
  const char* const names[2] = {"通常", "階高に合わせる"};
  // The button group id k is also the mode: k = 0 gives control 1037 and mode 0 (通常), k = 1 gives
  // control 1038 and mode 1 (階高に合わせる).
  for (int k = 0; k < 2; ++k) {
    m_radio[k] = new QRadioButton(QString::fromUtf8(names[k]), type);
    m_radio[k]->setObjectName(QStringLiteral("radio%1").arg(1037 + k));
    RegisterControl(1037 + k, m_radio[k]);
    group->addButton(m_radio[k], k);
    typeRow->addWidget(m_radio[k]);
  }
  // One button is checked from the start, so an opening entered without SetValues has mode 0.
  m_radio[0]->setChecked(true);
  layout->addWidget(type);
  AddButtons(*this, layout, MakeButton(1, "登録", true), MakeButton(2, "中断", true));
  connect(Button(1), &QPushButton::clicked, this, &CDlgWallOpening::OnOK);
  connect(Button(2), &QPushButton::clicked, this, &CDlgWallOpening::reject);

  MapKey(Qt::Key_F12, [this] { OnOK(); });
  MapKey(Qt::Key_F4, Qt::ControlModifier | Qt::ShiftModifier, [this] { reject(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  SetEnterMovesFocus(true);
  SetFunctionKeyGuard(EKeyGuard::None);
  StampKeyTime();
}

// Fills members and controls together, so Values() already returns this row before anything is
// typed. The four sizes are kept as text.
void CDlgWallOpening::SetValues(const CWallOpeningRow& row) {
  m_strWidth = row.Width;
  m_strHeight = row.Height;
  m_strHoriz = row.Horiz;
  m_strVert = row.Vert;
  // Only type 1 selects 階高に合わせる; every other value is shown as 通常 and comes back as "0" from
  // Values().
  m_nMode = LeadingNumber(row.Type) == 1 ? 1 : 0;
  Edit(1033)->setText(Q(m_strWidth));
  Edit(1018)->setText(Q(m_strHeight));
  Edit(1035)->setText(Q(m_strHoriz));
  Edit(1036)->setText(Q(m_strVert));
  m_radio[m_nMode]->setChecked(true);
}

// The order must follow the fields of CWallOpeningRow: width, height, horizontal, vertical, type.
// The mode returns as the text "0" or "1".
CWallOpeningRow CDlgWallOpening::Values() const {
  return {m_strWidth, m_strHeight, m_strHoriz, m_strVert, std::to_string(m_nMode)};
}

bool CDlgWallOpening::HandleKey(QKeyEvent* event) {
  // The down arrow moves on like Tab.
  if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier) {
    MoveEnterFocus(true);
    return true;
  }
  // A down arrow with a modifier, like every other key, takes the base dialog's handling.
  return rbui::CSuiteDialog::HandleKey(event);
}

// Reads the fields, checks them, asks for confirmation and only then closes. The members are
// overwritten before the check, so after a refusal or a "no" they hold the latest typed text;
// Values() is a confirmed entry only once the dialog has returned Accepted.
void CDlgWallOpening::OnOK() {
  m_strWidth = Edit(1033)->text().toStdString();
  m_strHeight = Edit(1018)->text().toStdString();
  m_strHoriz = Edit(1035)->text().toStdString();
  m_strVert = Edit(1036)->text().toStdString();
  m_nMode = m_radio[1]->isChecked() ? 1 : 0;
  // Named by the editor's own labels; the focus goes to the field the message starts with.
  const CWallOpeningNames names{"開口幅", "開口高さ", "水平", "垂直", "補強筋のタイプ"};
  // The check works on the numbers from LeadingNumber, while Values() returns the text as typed.
  const CWallOpeningEntry opening{LeadingNumber(m_strWidth), LeadingNumber(m_strHeight),
                                  LeadingNumber(m_strHoriz), LeadingNumber(m_strVert), m_nMode};
  // The opening is judged against m_nSpan and m_nClearHeight, so both must be set for the wall
  // before OnOK runs.
  if (const std::string why = CheckWallOpening(opening, m_nSpan, m_nClearHeight, names);
      !why.empty()) {
    rbui::Ui().MessageBox(why, rbui::kCaptionInputError, rbui::Buttons::Ok, rbui::Icon::Warning);
    const std::pair<const std::string*, int> fields[] = {
        {&names.Width, 1033}, {&names.Height, 1018}, {&names.Horiz, 1035}, {&names.Vert, 1036}};
    // The refusal is matched to its field by its first words: a message starting with 開口高さ puts
    // the focus on control 1018. A message that starts with none of the four labels leaves the
    // focus where it is, so the labels in `names` and the messages must stay in step.
    for (const auto& [name, id] : fields)
      if (why.rfind(*name, 0) == 0) {
        Edit(id)->setFocus();
        Edit(id)->selectAll();
        break;
      }
    return;
  }
  if (rbui::Ui().MessageBox(kMsgWallRegisterAsk, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  done(QDialog::Accepted);
}

// Asks before the typed values are dropped; any answer but Yes keeps the dialog open.
void CDlgWallOpening::reject() {
  if (rbui::Ui().MessageBox(kMsgWallCancelAsk, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  done(QDialog::Rejected);
}

// ---- 詳細設定 ----

CDlgWallDetail::CDlgWallDetail(const CMasterStore& masters, QWidget* parent)
    : rbui::CSuiteDialog(parent) {
  setWindowTitle(QStringLiteral(" 詳 細  設 定"));
  auto* layout = new QVBoxLayout(this);
  auto* size = new QGroupBox(QStringLiteral("寸法"), this);
  auto* sizeRow = new QHBoxLayout(size);
  sizeRow->addWidget(Label(this, "側方の幅"));
  sizeRow->addWidget(MakeEdit(1040, 80));
  sizeRow->addWidget(Label(this, "mm"));
  sizeRow->addStretch();
  layout->addWidget(size);
  auto* bars = new QGroupBox(QStringLiteral("補強筋情報"), this);
  auto* barGrid = new QGridLayout(bars);
  m_comboMaterial = new QComboBox(bars);
  m_comboMaterial->setObjectName(QStringLiteral("combo1030"));
  RegisterControl(1030, m_comboMaterial);
  // This entry takes index 0 and moves the masters down by one, hence the offset of 1 in SetDetail
  // and GetDetail.
  m_comboMaterial->addItem(QStringLiteral("仕様準拠"));
  // Offers at most the first 20 materials; master i becomes combo entry i + 1.
  for (int i = 0; i < masters.m_nMaterialCount && i < 20; ++i)
    m_comboMaterial->addItem(Q(masters.m_Materials[i].MatrialName));
  barGrid->addWidget(Label(this, "材種"), 0, 0);
  barGrid->addWidget(m_comboMaterial, 0, 1, 1, 4);
  barGrid->addWidget(Label(this, "径"), 1, 0);
  barGrid->addWidget(MakeEdit(1042, 50), 1, 1);
  barGrid->addWidget(Label(this, "－"), 1, 2);
  barGrid->addWidget(MakeEdit(1041, 50), 1, 3);
  barGrid->addWidget(Label(this, "本"), 1, 4);
  barGrid->addWidget(Label(this, "ピッチ"), 2, 0);
  barGrid->addWidget(MakeEdit(1043, 60), 2, 1);
  layout->addWidget(bars);
  AddButtons(*this, layout, MakeButton(1, "登録", true), MakeButton(2, "中断", true));
  connect(Button(1), &QPushButton::clicked, this, &CDlgWallDetail::OnOK);
  connect(Button(2), &QPushButton::clicked, this, &CDlgWallDetail::reject);

  // F12 only more than 150 ms after the last accepted Enter: an Enter held down does not
  // confirm the dialog.
  MapKey(Qt::Key_F12, [this] { OnOK(); });
  SetFunctionKeyGuard(EKeyGuard::EveryKey);
  SetEnterMovesFocus(true);
  StampKeyTime();
  // Starts with zeros and no material: the index -2 becomes combo index -1.
  SetDetail(CWallDetailEntry{0, -2, 0, 0, 0});
}

// The combo index is the material index plus 1: -2 selects nothing, -1 selects 仕様準拠, and 0 selects
// the first master material.
void CDlgWallDetail::SetDetail(const CWallDetailEntry& d) {
  m_nMaterial = d.MatrialIndex + 1;
  m_nPiece = d.Piece;
  m_nPitch = d.Pitch;
  m_nSize = d.Size;
  m_nThickness = d.Thickness;
  m_comboMaterial->setCurrentIndex(m_nMaterial);  // -1: nothing selected
  Edit(1040)->setText(QString::number(m_nThickness));
  Edit(1041)->setText(QString::number(m_nPiece));
  Edit(1042)->setText(QString::number(m_nSize));
  Edit(1043)->setText(QString::number(m_nPitch));
}

// Undoes the offset of SetDetail, so combo index 0 returns -1 and an empty selection returns -2.
// Until OnOK succeeds, this gives back what SetDetail was given.
void CDlgWallDetail::GetDetail(CWallDetailEntry& d) const {
  d.MatrialIndex = m_nMaterial - 1;
  d.Piece = m_nPiece;
  d.Pitch = m_nPitch;
  d.Size = m_nSize;
  d.Thickness = m_nThickness;
}

void CDlgWallDetail::OnOK() {
  std::int32_t piece = 0, pitch = 0, size = 0, thickness = 0;
  // The values go into locals first. If one field cannot be taken over, the dialog stays open and
  // the members keep their former values.
  if (!ExchangeInt(Edit(1041), piece) || !ExchangeInt(Edit(1043), pitch) ||
      !ExchangeInt(Edit(1042), size) || !ExchangeInt(Edit(1040), thickness))
    return;
  // Each value within its plausible range, named by this dialog's label.
  const CWallFault fault =
      CheckWallDetail(CWallDetailEntry{thickness, 0, size, piece, pitch}, EWallNames::Label, -1);
  // The fault carries the id of the control it concerns, so the focus goes straight to that field
  // with its text selected for retyping.
  if (!fault.Why.empty()) {
    rbui::Ui().MessageBox(fault.Why, rbui::kCaptionInputError, rbui::Buttons::Ok,
                          rbui::Icon::Warning);
    Edit(fault.ControlId)->setFocus();
    Edit(fault.ControlId)->selectAll();
    return;
  }
  // Reached only when all four numbers have passed, so the members change together or not at all.
  m_nMaterial = m_comboMaterial->currentIndex();
  m_nPiece = piece, m_nPitch = pitch, m_nSize = size, m_nThickness = thickness;
  done(QDialog::Accepted);
  rbui::Ui().Beep();
}

// Closes without a question, unlike the opening editor; the members still hold the values last set
// or accepted.
void CDlgWallDetail::reject() {
  rbui::Ui().Beep();
  done(QDialog::Rejected);
}

// ---- 描画モードの設定 ----

CDlgWallDrawMode::CDlgWallDrawMode(QWidget* parent) : rbui::CSuiteDialog(parent) {
  setWindowTitle(QStringLiteral("描画モードの設定"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("配筋指定"), this);
  auto* grid = new QGridLayout(group);
  const char* const names[5] = {"縦筋内", "縦筋外", "横筋内", "横筋外", "補強筋"};
  // Grid places for the names above: vertical bars in column 0, horizontal bars in column 1, inner
  // above outer, and 補強筋 alone in row 2.
  const int rows[5] = {0, 1, 0, 1, 2}, columns[5] = {0, 0, 1, 1, 0};
  for (int k = 0; k < 5; ++k) {
    m_box[k] = new QCheckBox(QString::fromUtf8(names[k]), group);
    m_box[k]->setObjectName(QStringLiteral("check%1").arg(1032 + k));
    RegisterControl(1032 + k, m_box[k]);
    grid->addWidget(m_box[k], rows[k], columns[k]);
  }
  layout->addWidget(group);
  AddButtons(*this, layout, MakeButton(1, "登録", true), MakeButton(2, "中断", true));
  connect(Button(1), &QPushButton::clicked, this, &CDlgWallDrawMode::OnOK);
  connect(Button(2), &QPushButton::clicked, this, &CDlgWallDrawMode::reject);
  MapKey(Qt::Key_F12, [this] { OnOK(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  SetEnterMovesFocus(true);
  StampKeyTime();
}

// Maps the control id to its box, for example 1034 to m_box[2] (横筋内); an id outside 1032 to 1036
// gives nullptr.
QCheckBox* CDlgWallDrawMode::Box(int id) const {
  return id >= 1032 && id <= 1036 ? m_box[id - 1032] : nullptr;
}

void CDlgWallDrawMode::SetFlags(const CWallDrawFlags& f) {
  m_flags = f;
  // This order must match the box names in the constructor and the list in OnOK; otherwise a tick
  // would switch a different bar layer.
  const bool values[5] = {f.VerInner, f.VerOuter, f.HorInner, f.HorOuter, f.Reinforcing};
  for (int k = 0; k < 5; ++k) m_box[k]->setChecked(values[k]);
}

void CDlgWallDrawMode::OnOK() {
  rbui::Ui().Beep();
  // The braces fill CWallDrawFlags by position, so its fields must be declared in the order of the
  // boxes. All five may be off; no combination is refused.
  m_flags = {m_box[0]->isChecked(), m_box[1]->isChecked(), m_box[2]->isChecked(),
             m_box[3]->isChecked(), m_box[4]->isChecked()};
  done(QDialog::Accepted);
}

// m_flags is left as SetFlags or the last OnOK set it, whatever boxes were ticked since.
void CDlgWallDrawMode::reject() {
  rbui::Ui().Beep();
  done(QDialog::Rejected);
}
