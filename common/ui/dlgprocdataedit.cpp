/*
 * Edits one fabrication-detail line in a dialog that works on its own copy of the record, helped
 * by a sub-dialog for a single segment length and a box that paints the chosen bending shape. The
 * copy is loaded before the dialog is shown, and the fields, combos and segment list are filled
 * from it. While the user works, the handlers refresh what depends on an entry, such as the floor
 * name, total count, series letter and figure. Accepting reads the controls back into the copy
 * once the numeric fields have passed. Combo and list positions double as indexes into the masters
 * and the record, so filling and reading back have to keep the same order.
 */
#include "common/ui/dlgprocdataedit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "common/db/shapecatalog.h"
#include "common/platform/uiservices.h"
#include "common/rebar/matrials.h"
#include "common/ui/qtshapepainter.h"
#include "common/ui/settinglistctrl.h"

namespace rbui {

namespace {

// Row k of the segment list stands for PartLength[k] and takes SegmentLetters()[k] as its label,
// so this count must not exceed the length of either array.
constexpr int kSegments = 20;

// The object name carries the dialog id, for instance "edit1046" for id 1046, so a control can be
// found by name. MakeCombo and NewButton follow the same scheme with their own prefixes.
QLineEdit* NewEdit(QWidget* parent, int id, bool readOnly = false) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QStringLiteral("edit%1").arg(id));
  edit->setReadOnly(readOnly);
  return edit;
}

QComboBox* MakeCombo(QWidget* parent, int id) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QStringLiteral("combo%1").arg(id));
  return combo;
}

QPushButton* NewButton(QWidget* parent, int id, const char* text) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(QStringLiteral("button%1").arg(id));
  return button;
}

QString Number(std::int32_t value) { return QString::number(value); }

// toStdString yields UTF-8, which matches the fromStdString calls that put the record's texts into
// the fields.
std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

// A number shown in a list cell or combo entry (always written by this dialog as "%ld").
std::int32_t LeadingNumber(const std::string& text) {
  // strtol stops at the first character that is no digit and gives 0 for an empty text, so an
  // empty cell reads as 0 rather than failing.
  return static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

// The segment letters "A" to "T", the labels of the figure.
const std::array<std::string, kShapeFieldCount>& SegmentLetters() {
  // Built once, on the first call, and kept until the program ends: CShapePreview stores the
  // address of this array, so it must not be a temporary. Index 0 gives "A", index 2 gives "C".
  static const std::array<std::string, kShapeFieldCount> letters = [] {
    std::array<std::string, kShapeFieldCount> l;
    for (int i = 0; i < kShapeFieldCount; ++i) l[i] = std::string(1, static_cast<char>('A' + i));
    return l;
  }();
  return letters;
}

}  // namespace

// ---- figure box ----

CShapePreview::CShapePreview(QWidget* parent) : QFrame(parent), m_labels(&SegmentLetters()) {
  setObjectName(QStringLiteral("static1032"));
  setFrameShape(QFrame::Box);
  // At this minimum the white drawing area measures 250 x 190, because paintEvent takes 5 units
  // off each of the four sides.
  setMinimumSize(260, 200);
}

void CShapePreview::SetShape(const CShapeRecord* shape) {
  // Only the address is kept, and the shape is read again at each repaint, so it has to stay in
  // place until another shape or null is set. update() merely schedules the repaint.
  m_shape = shape;
  update();
}

void CShapePreview::SetLabels(const std::array<std::string, kShapeFieldCount>* labels) {
  m_labels = labels;
  update();
}

void CShapePreview::SetPenWidth(int tenthsMm) {
  m_penWidth = tenthsMm;
  update();
}

void CShapePreview::SetHighlight(int field) {
  m_highlight = field;
  update();
}

void CShapePreview::paintEvent(QPaintEvent* event) {
  // The base class draws the box frame first; the drawing below stays inside it.
  QFrame::paintEvent(event);
  QPainter painter(this);
  // The figure box lies 5 units inside the frame; it is cleared even when no shape is chosen.
  const QRect box = rect().adjusted(5, 5, -5, -5);
  // The clip is set before anything is painted, so a figure reaching past the box cannot draw over
  // the frame.
  painter.setClipRect(box);
  painter.fillRect(box, Qt::white);
  if (m_shape == nullptr) return;
  CWaitCursor wait;
  CQtShapePainter shapePainter(painter);
  // A label the shape places at the box's edge ("300" left of a leg, "B" over a top leg) is
  // moved into the box rather than cut by it.
  shapePainter.KeepLabelsIn(QRectF(box).adjusted(1, 1, -1, -1));
  // The y axis is given as pointing down because widget coordinates grow downwards from the top
  // edge. The third argument switches the labels off when there is no label array.
  DrawShapeFigure(m_shape, m_labels, m_labels != nullptr, &shapePainter, m_penWidth, box.left(),
                  box.top(), box.right(), box.bottom(), EFigureYAxis::Down, m_highlight);
}

// ---- segment length ----

CDlgPartLength::CDlgPartLength(QWidget* parent) : CSuiteDialog(parent) {
  setWindowTitle(QStringLiteral("部分長編集"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  m_editLetter = NewEdit(this, 1011, true);
  m_editLength = NewEdit(this, 1059);
  grid->addWidget(new QLabel(QStringLiteral("入力値"), this), 0, 0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("記号"), this), 1, 0);
  grid->addWidget(m_editLetter, 1, 1);
  grid->addWidget(m_editLength, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("mm"), this), 2, 2);
  auto* buttons = new QGridLayout;
  layout->addLayout(buttons);
  QPushButton* ok = NewButton(this, 1, "登録");
  QPushButton* cancel = NewButton(this, 2, "中断");
  buttons->addWidget(ok, 0, 0);
  buttons->addWidget(cancel, 0, 1);
  buttons->addWidget(new QLabel(QStringLiteral("F12"), this), 1, 0, Qt::AlignCenter);
  buttons->addWidget(new QLabel(QStringLiteral("ESC"), this), 1, 1, Qt::AlignCenter);
  connect(ok, &QPushButton::clicked, this, &CDlgPartLength::accept);
  connect(cancel, &QPushButton::clicked, this, &CDlgPartLength::reject);
  MapKey(Qt::Key_F12, [this] { accept(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  SetEnterMovesFocus(true);
  StampKeyTime();
}

// The old length is selected and focused, so the first digit typed replaces it instead of being
// added to it.
void CDlgPartLength::SetValues(const std::string& letter, std::int32_t length) {
  m_strLetter = letter;
  m_nLength = length;
  m_editLetter->setText(QString::fromStdString(letter));
  m_editLength->setText(Number(length));
  m_editLength->setFocus();
  m_editLength->selectAll();
}

void CDlgPartLength::accept() {
  Ui().Beep();
  // The field is read into a local copy, so m_nLength still holds the last valid length when the
  // entry is refused. The early return skips the base accept, which leaves the dialog open for a
  // correction.
  std::int32_t length = m_nLength;
  if (!ExchangeInt(m_editLength, length, 0, 99999)) return;
  m_nLength = length;
  CSuiteDialog::accept();
}

void CDlgPartLength::reject() {
  Ui().Beep();
  CSuiteDialog::reject();
}

// ---- line ----

CDlgProcDataEdit::CDlgProcDataEdit(const CProcDataMasters& masters, QWidget* parent,
                                   CProcDataForm form)
    : CSuiteDialog(parent), m_masters(masters), m_form(std::move(form)) {
  setWindowTitle(QStringLiteral("加工明細編集"));
  // The default runs the sub-dialog modally. It is kept as a replaceable function so that
  // OnSegmentDoubleClicked can be driven without a window waiting for input.
  m_runPartLength = [](CDlgPartLength& dialog) { return dialog.exec() == QDialog::Accepted; };

  m_editNo = NewEdit(this, 1046, true);
  m_comboPart = MakeCombo(this, 1033);
  m_comboPartCode = MakeCombo(this, 1034);
  // Never shown: it holds the part codes at the same positions as the names in m_comboPart, and
  // accept looks the code up there by the position of the chosen name.
  m_comboPartCode->hide();
  m_editFloor = NewEdit(this, 1001);
  m_editFloorName = NewEdit(this, 1049, true);
  m_editGroup = NewEdit(this, 1059);
  m_editMark = NewEdit(this, 1014);
  m_editPartName = NewEdit(this, 1051);
  m_comboMaterial = MakeCombo(this, 1030);
  m_editDiameter = NewEdit(this, 1056);
  // In the member form the pointer stays null, so code that touches the series field has to test
  // it first.
  if (!m_form.Member) m_editSeries = NewEdit(this, 1035, true);
  m_editPiece = NewEdit(this, 1041);
  m_editMultiple = NewEdit(this, 1042);
  m_editSumPiece = NewEdit(this, 1043, true);
  m_comboShape = MakeCombo(this, 1031);
  m_preview = new CShapePreview(this);
  m_editTotal = NewEdit(this, 1058);
  m_list = new CSettingListCtrl(this);
  m_list->setObjectName(QStringLiteral("list1057"));
  m_list->InsertColumns({{"部分", 50, Qt::AlignHCenter}, {"長さ", 70, Qt::AlignRight}});
  // Several rows may be selected at once, which is why the double-click handler checks that
  // exactly one is.
  m_list->SetSingleSelection(false);
  m_list->setMinimumWidth(150);
  m_btnOk = NewButton(this, 1, "登録");
  m_btnCancel = NewButton(this, 2, "中断");

  auto* layout = new QHBoxLayout(this);
  auto* leftColumn = new QVBoxLayout;
  layout->addLayout(leftColumn, 1);
  // The header fields, in a frame of their own when the form names one.
  auto* head = new QGridLayout;
  if (m_form.HeaderFrame.empty()) {
    leftColumn->addLayout(head);
  } else {
    auto* frame = new QGroupBox(QString::fromStdString(m_form.HeaderFrame), this);
    frame->setObjectName(QStringLiteral("headerFrame"));
    frame->setLayout(head);
    leftColumn->addWidget(frame);
  }
  auto* left = new QGridLayout;
  leftColumn->addLayout(left);
  int row = 0;
  // Adds one labelled row and moves the shared counter on; `row` is captured by reference, so it
  // has to be reset when a different grid is begun. The label is returned so that the caller can
  // give it an object name.
  auto addRow = [&](QGridLayout* grid, const char* label, QWidget* a, QWidget* b = nullptr) {
    auto* text = new QLabel(QString::fromUtf8(label), this);
    grid->addWidget(text, row, 0);
    grid->addWidget(a, row, 1);
    if (b) grid->addWidget(b, row, 2);
    ++row;
    return text;
  };
  addRow(head, "No.", m_editNo);
  addRow(head, "部材", m_comboPart, m_comboPartCode);
  addRow(head, "階層", m_editFloor, m_editFloorName);
  addRow(head, "グループ名称", m_editGroup);
  addRow(head, "符号", m_editMark);
  addRow(head, "部位名称", m_editPartName);
  // The second grid starts again at its own row 0; without the reset its rows would continue from
  // the six header rows.
  row = 0;
  addRow(left, "材種", m_comboMaterial);
  if (m_form.Member)
    addRow(left, "径 D", m_editDiameter)->setObjectName(QStringLiteral("labelDiameter"));
  else
    addRow(left, "径", m_editSeries, m_editDiameter)->setObjectName(QStringLiteral("labelDiameter"));
  addRow(left, "本数", m_editPiece);
  addRow(left, "倍数", m_editMultiple);
  addRow(left, "総本数", m_editSumPiece);
  addRow(left, "形状コード", m_comboShape);
  left->addWidget(m_preview, row++, 0, 1, 3);
  auto* total = new QHBoxLayout;
  total->addWidget(m_editTotal);
  total->addWidget(new QLabel(QStringLiteral("mm"), this));
  left->addWidget(new QLabel(QStringLiteral("全体長"), this), row, 0);
  left->addLayout(total, row++, 1, 1, 2);
  auto* right = new QVBoxLayout;
  layout->addLayout(right);
  right->addWidget(m_list, 1);
  auto* buttons = new QGridLayout;
  right->addLayout(buttons);
  buttons->addWidget(m_btnOk, 0, 0);
  buttons->addWidget(m_btnCancel, 0, 1);
  buttons->addWidget(new QLabel(QStringLiteral("F12"), this), 1, 0, Qt::AlignCenter);
  buttons->addWidget(new QLabel(QStringLiteral("ESC"), this), 1, 1, Qt::AlignCenter);

  connect(m_btnOk, &QPushButton::clicked, this, &CDlgProcDataEdit::accept);
  connect(m_btnCancel, &QPushButton::clicked, this, &CDlgProcDataEdit::reject);
  // editingFinished comes when the field is left or Enter is pressed, not at each keystroke, so
  // half-typed numbers are not evaluated.
  connect(m_editFloor, &QLineEdit::editingFinished, this, &CDlgProcDataEdit::OnFloorLeft);
  connect(m_editPiece, &QLineEdit::editingFinished, this, &CDlgProcDataEdit::OnCountLeft);
  connect(m_editMultiple, &QLineEdit::editingFinished, this, &CDlgProcDataEdit::OnCountLeft);
  connect(m_comboMaterial, &QComboBox::currentIndexChanged, this,
          &CDlgProcDataEdit::OnMaterialChanged);
  connect(m_comboShape, &QComboBox::currentIndexChanged, this, &CDlgProcDataEdit::OnShapeChanged);
  connect(m_list, &CSettingListCtrl::DoubleClicked, this,
          &CDlgProcDataEdit::OnSegmentDoubleClicked);

  MapKey(Qt::Key_F12, [this] { accept(); });
  // ColumnLayout's editor (the girder form opened from the member check list) also closes
  // without writing back on Shift+Ctrl+F4.
  if (m_form.GirderEditor || m_form.CloseOnCtrlShiftF4)
    MapKey(Qt::Key_F4, Qt::ControlModifier | Qt::ShiftModifier, [this] { reject(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  SetEnterMovesFocus(true);
  StampKeyTime();

  // A new line until SetRecord: all numbers 0, texts empty, series "D".
  if (m_editSeries) m_editSeries->setText(QStringLiteral("D"));
  // This comes after all controls exist, since filling writes to nearly all of them and ends by
  // setting the preview's shape.
  ShowRecordFields();
  FillCombos();
  FillSegments();
}

QWidget* CDlgProcDataEdit::Control(int id) const {
  switch (id) {
    case 1: return m_btnOk;
    case 2: return m_btnCancel;
    case 1001: return m_editFloor;
    case 1014: return m_editMark;
    case 1030: return m_comboMaterial;
    case 1031: return m_comboShape;
    case 1032: return m_preview;
    case 1033: return m_comboPart;
    case 1034: return m_comboPartCode;
    case 1035: return m_editSeries;
    case 1041: return m_editPiece;
    case 1042: return m_editMultiple;
    case 1043: return m_editSumPiece;
    case 1046: return m_editNo;
    case 1049: return m_editFloorName;
    case 1051: return m_editPartName;
    case 1056: return m_editDiameter;
    case 1057: return m_list;
    case 1058: return m_editTotal;
    case 1059: return m_editGroup;
  }
  return nullptr;
}

void CDlgProcDataEdit::SetTitle(const std::string& title) {
  if (!title.empty()) setWindowTitle(QString::fromStdString(title));
}

// The number goes into the field as well as the record because accept reads "No." back from the
// field and would otherwise overwrite it.
void CDlgProcDataEdit::SetNewLineNumber(std::int32_t number) {
  m_Record.RcdNo = number;
  m_editNo->setText(Number(number));
}

// The copy has to come first, since the filling functions read m_Record and not `line`. The series
// letter is set here from the line's own type, because FillCombos blocks the signal that would
// derive it from the grade.
void CDlgProcDataEdit::SetRecord(const CProcDataRecord& line) {
  m_Record = line;
  ShowRecordFields();
  if (m_editSeries)
    m_editSeries->setText(QString::fromStdString(SeriesLetter(line.MatrialTypeIndex)));
  FillCombos();
  FillSegments();
}

void CDlgProcDataEdit::ShowRecordFields() {
  const CProcDataRecord& r = m_Record;
  m_editFloor->setText(Number(r.FloorIndex));
  m_editFloorName->setText(QString::fromStdString(m_masters.FloorName(r.FloorIndex)));
  m_editMark->setText(QString::fromStdString(r.Mark));
  m_editMultiple->setText(Number(r.Multiple));
  m_editPartName->setText(QString::fromStdString(r.PartName));
  m_editPiece->setText(Number(r.Piece));
  m_editNo->setText(Number(r.RcdNo));
  // The record stores a size code, not a diameter, so the diameter is looked up for display and
  // converted back in accept.
  m_editDiameter->setText(Number(m_masters.Diameter(r.SizeCode)));
  m_editSumPiece->setText(Number(r.SumPiece));
  m_editTotal->setText(Number(r.TotalLength));
  m_editGroup->setText(QString::fromStdString(r.Group));
}

void CDlgProcDataEdit::FillCombos() {
  // Filling must not count as the user's choice: the series letter and figure follow below.
  const QSignalBlocker blockShape(m_comboShape);
  const QSignalBlocker blockMaterial(m_comboMaterial);
  m_comboShape->clear();
  m_comboPart->clear();
  m_comboPartCode->clear();
  m_comboMaterial->clear();

  // -1 means no match and leaves the combo without a choice. The `select < 0` test keeps the first
  // match when a code occurs twice: with codes 10, 20, 20 and a line of code 20, entry 1 is
  // selected.
  int select = -1;
  if (m_masters.Catalogue != nullptr) {
    const CShapeCatalogue& shapes = *m_masters.Catalogue;
    // Every shape is added, with none skipped, so a combo position is also the index into
    // m_Shapes; OnShapeChanged depends on that.
    for (int i = 0; i < shapes.m_nShapeCount; ++i) {
      const std::int32_t code = shapes.m_Shapes[i].CustomCode;
      m_comboShape->addItem(Number(code));
      if (select < 0 && code == m_Record.TypeCode) select = i;
    }
  }
  m_comboShape->setCurrentIndex(select);

  select = -1;
  // At most 100 parts are offered; a line whose part lies beyond them opens without a selection.
  // Names and codes are added in the same pass to keep the two combos parallel.
  const int parts = std::min<int>(static_cast<int>(m_masters.Parts.size()), 100);
  for (int i = 0; i < parts; ++i) {
    const CPartInfoEntry& part = m_masters.Parts[i];
    m_comboPart->addItem(QString::fromStdString(part.PartName));
    m_comboPartCode->addItem(Number(part.Code));
    if (select < 0 && part.Code == m_Record.PartCode) select = i;
  }
  m_comboPart->setCurrentIndex(select);
  m_comboPartCode->setCurrentIndex(select);

  select = -1;
  // At most the first 20 grades are offered, in master order, so that SelectedMaterial can use the
  // combo position as an index into Materials.
  const int materials = std::min<int>(static_cast<int>(m_masters.Materials.size()), 20);
  for (int i = 0; i < materials; ++i) {
    const CMatrialEntry& material = m_masters.Materials[i];
    m_comboMaterial->addItem(QString::fromStdString(material.MatrialName));
    if (select < 0 && material.Code == m_Record.MatrialCode) select = i;
  }
  m_comboMaterial->setCurrentIndex(select);
  // The blocked combo sent no signal, so the figure is brought in line with the new selection by
  // hand.
  OnShapeChanged();
}

void CDlgProcDataEdit::FillSegments() {
  CWaitCursor wait;
  m_list->DeleteAllItems();
  for (int k = 0; k < kSegments; ++k) {
    const int row = m_list->InsertItem(k, SegmentLetters()[k]);
    m_list->SetItemText(row, 1, std::to_string(m_Record.PartLength[k]));
  }
}

// Besides the empty choice (-1), an index past the end of the grades is refused, so callers need
// to test only for a negative result.
int CDlgProcDataEdit::SelectedMaterial() const {
  const int i = m_comboMaterial->currentIndex();
  return i >= 0 && i < static_cast<int>(m_masters.Materials.size()) ? i : -1;
}

void CDlgProcDataEdit::OnFloorLeft() {
  std::int32_t floor = 0;
  if (!ExchangeInt(m_editFloor, floor)) return;
  // Floor 0 shows no name here, although a line of floor 0 opened for editing shows one.
  m_editFloorName->setText(
      floor >= 1 && floor <= 50 ? QString::fromStdString(m_masters.FloorName(floor)) : QString());
}

void CDlgProcDataEdit::OnCountLeft() {
  std::int32_t piece = 0, multiple = 0;
  if (!ExchangeInt(m_editPiece, piece) || !ExchangeInt(m_editMultiple, multiple)) return;
  // The product is formed in 64 bits: 50000 x 50000 is 2,500,000,000, which would overflow a
  // 32-bit integer.
  m_editSumPiece->setText(QString::number(static_cast<long long>(piece) * multiple));
}

void CDlgProcDataEdit::OnMaterialChanged() {
  if (m_editSeries == nullptr) return;  // the member form shows no series
  const int i = SelectedMaterial();
  if (i < 0) return;
  const int type = m_masters.Materials[i].Type;
  // Only types 0 to 2 change the letter; for another type the one already shown remains.
  if (type >= 0 && type <= 2) m_editSeries->setText(QString::fromStdString(SeriesLetter(type)));
}

void CDlgProcDataEdit::OnShapeChanged() {
  // With no selection or no catalogue the shape stays null, which clears the box instead of
  // leaving the previous figure standing.
  const int i = m_comboShape->currentIndex();
  const CShapeRecord* shape = nullptr;
  if (i >= 0 && m_masters.Catalogue != nullptr && i < m_masters.Catalogue->m_nShapeCount)
    shape = &m_masters.Catalogue->m_Shapes[i];
  m_preview->SetShape(shape);
}

void CDlgProcDataEdit::OnSegmentDoubleClicked() {
  Ui().Beep();
  const std::vector<int> rows = m_list->SelectedRows();
  if (rows.size() != 1) return;
  const int k = rows.front();
  CDlgPartLength dialog(this);
  dialog.SetValues(m_list->GetItemText(k, 0), LeadingNumber(m_list->GetItemText(k, 1)));
  if (!m_runPartLength(dialog)) return;
  // The new length goes to the record and to the list cell. The cell is the one that counts on
  // accept, which reads all lengths back from the list.
  m_Record.PartLength[k] = dialog.m_nLength;
  m_list->SetItemText(k, 1, std::to_string(dialog.m_nLength));
}

void CDlgProcDataEdit::accept() {
  // All numbers are read into locals before the record is touched, so one refused field leaves the
  // record's other values as they were and the dialog open.
  std::int32_t floor = 0, multiple = 0, piece = 0, number = 0, diameter = 0, total = 0,
               sumPiece = 0;
  if (!ExchangeInt(m_editFloor, floor) || !ExchangeInt(m_editMultiple, multiple) ||
      !ExchangeInt(m_editPiece, piece) || !ExchangeInt(m_editNo, number) ||
      !ExchangeInt(m_editDiameter, diameter) || !ExchangeInt(m_editSumPiece, sumPiece) ||
      !ExchangeInt(m_editTotal, total)) {
    return;
  }
  Ui().Beep();
  CProcDataRecord& r = m_Record;
  r.FloorIndex = floor;
  r.Mark = Text(m_editMark);
  r.Multiple = multiple;
  r.PartName = Text(m_editPartName);
  r.RcdNo = number;
  r.Piece = piece;
  if (m_form.Member) {
    // An unchanged diameter keeps the size code as it is, because looking it up again could give a
    // different code for the same diameter.
    if (diameter != m_masters.Diameter(r.SizeCode))
      r.SizeCode = m_masters.SizeCodeForDiameter(diameter, r.MatrialTypeIndex);
  } else {
    // Provisional size found without a series; it stands only when no grade is chosen, as the
    // grade branch below looks it up again within that grade's series.
    r.SizeCode = m_masters.SizeCodeForDiameter(diameter);
  }
  r.TotalLength = total;
  r.SumPiece = sumPiece;
  r.Group = Text(m_editGroup);
  r.TypeCode = m_comboShape->currentIndex() >= 0 ? LeadingNumber(m_comboShape->currentText().toStdString()) : 0;
  const int part = m_comboPart->currentIndex();
  // Without a chosen part the code becomes 0, just as the shape code above does.
  r.PartCode = part >= 0 && part < m_comboPartCode->count()
                   ? m_comboPartCode->itemText(part).toInt()
                   : 0;
  const int material = SelectedMaterial();
  // Unlike part and shape, a missing grade choice does not reset anything: the line keeps the
  // grade code it came with.
  if (material >= 0) {
    const CMatrialEntry& grade = m_masters.Materials[material];
    r.MatrialCode = grade.Code;
    if (!m_form.Member) r.SizeCode = m_masters.SizeCodeForDiameter(diameter, grade.Type);
  }
  for (int k = 0; k < kSegments; ++k)
    r.PartLength[k] = LeadingNumber(m_list->GetItemText(k, 1));
  CSuiteDialog::accept();
}

void CDlgProcDataEdit::reject() {
  Ui().Beep();
  CSuiteDialog::reject();
}

}  // namespace rbui
