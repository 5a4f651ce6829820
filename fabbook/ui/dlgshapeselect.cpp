/*
 * Edits the shape code, the lengths, the total length and the piece counts of one entry beside a
 * preview that follows the typing. The given values are copied into m_values, edited as text in
 * the widgets and written back only by OnOK, so a cancelled run leaves them as they came.
 * DrawPreview looks up the shape for the code text and stores it in m_current;
 * UpdateDimensionFields enables the lengths according to that stored shape, so after a change of
 * code DrawPreview has to run first. Leaving a field, choosing a code and closing the shape list
 * all refresh the view through these two methods.
 */
#include "fabbook/ui/dlgshapeselect.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"
#include "common/ui/dlgprocdataedit.h"
#include "common/ui/qtext.h"
#include "fabbook/fabbooklines.h"

namespace rbfab {

namespace {

using rbui::Q;

// A read-only field also refuses the focus, so neither Tab nor a click can land on a value that is
// only computed and shown.
QLineEdit* NewEdit(QWidget* parent, int id, bool readOnly = false) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QStringLiteral("edit%1").arg(id));
  if (readOnly) {
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
  }
  return edit;
}

QPushButton* NewButton(QWidget* parent, int id, const char* text) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(QStringLiteral("button%1").arg(id));
  // Enter is dealt with in HandleKey, which presses only the buttons it picks out, so the dialog's
  // own default button must not step in.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

CDlgShapeSelect::CDlgShapeSelect(const CShapeCatalogue& shapes, const CShapeSelectValues& values,
                                 QWidget* parent)
    : CSuiteDialog(parent), m_shapes(shapes), m_values(values) {
  setWindowTitle(QStringLiteral("形状選択"));
  // OnShapeList runs the list only through this function; unless it is replaced, that is a normal
  // modal run.
  m_runList = [](CDlgShapeList& list) { return list.exec(); };

  // Created in the order the focus moves through them with Enter.
  m_code = new QComboBox(this);
  m_code->setObjectName(QStringLiteral("combo1072"));
  m_code->setEditable(true);
  // Without this, Enter in the edit field would add the typed text as a new item, and the
  // positions in the combo box would no longer agree with m_items.
  m_code->setInsertPolicy(QComboBox::NoInsert);
  m_list = NewButton(this, 1029, "形状一覧");
  for (int i = 0; i < kShapeFieldCount; ++i)
    m_lengths[static_cast<std::size_t>(i)] = NewEdit(this, 1031 + i);
  m_sum = NewEdit(this, 1019, true);
  m_total = NewEdit(this, 1018);
  m_count = NewEdit(this, 1020);
  m_multiple = NewEdit(this, 1021);
  m_auxiliary = NewEdit(this, 1022);
  m_totalCount = NewEdit(this, 1024, true);
  m_ok = NewButton(this, 1, "登録");
  m_cancel = NewButton(this, 2, "中断");
  m_preview = new rbui::CShapePreview(this);
  m_preview->setObjectName(QStringLiteral("static1023"));
  m_preview->setFrameShadow(QFrame::Sunken);
  m_preview->setMinimumSize(300, 300);
  // The preview is given the address of the member array. DrawPreview assigns new texts into that
  // same array, so the pointer is set just once.
  m_preview->SetLabels(&m_labels);
  m_preview->SetPenWidth(5);

  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  layout->addLayout(left);
  left->addWidget(m_preview, 1);
  auto* right = new QVBoxLayout;
  layout->addLayout(right);
  auto* codeRow = new QHBoxLayout;
  codeRow->addWidget(new QLabel(QStringLiteral("形状コード"), this));
  codeRow->addWidget(m_code);
  codeRow->addWidget(m_list);
  right->addLayout(codeRow);
  right->addWidget(new QLabel(QStringLiteral("寸法"), this));
  auto* grid = new QGridLayout;
  right->addLayout(grid);
  for (int i = 0; i < kShapeFieldCount; ++i) {
    // Ten fields to a block of three grid columns (letter, field, unit). Field 12, lettered M,
    // lands in row 2 with its letter in column 3 and its edit in column 4.
    const int column = i < 10 ? 0 : 3;
    const int row = i % 10;
    grid->addWidget(new QLabel(QStringLiteral("%1:").arg(QChar('A' + i)), this), row, column);
    grid->addWidget(m_lengths[static_cast<std::size_t>(i)], row, column + 1);
    grid->addWidget(new QLabel(QStringLiteral("mm"), this), row, column + 2);
  }
  auto* sumRow = new QHBoxLayout;
  sumRow->addWidget(new QLabel(QStringLiteral("合計長"), this));
  sumRow->addWidget(m_sum);
  sumRow->addWidget(m_total);
  sumRow->addWidget(new QLabel(QStringLiteral("mm"), this));
  right->addLayout(sumRow);
  auto* countRow = new QHBoxLayout;
  countRow->addWidget(new QLabel(QStringLiteral("本数"), this));
  countRow->addWidget(m_count);
  countRow->addWidget(new QLabel(QStringLiteral("×"), this));
  countRow->addWidget(new QLabel(QStringLiteral("倍数"), this));
  countRow->addWidget(m_multiple);
  countRow->addWidget(new QLabel(QStringLiteral("×"), this));
  countRow->addWidget(new QLabel(QStringLiteral("補助"), this));
  countRow->addWidget(m_auxiliary);
  countRow->addWidget(new QLabel(QStringLiteral("＝"), this));
  countRow->addWidget(new QLabel(QStringLiteral("合計本数"), this));
  countRow->addWidget(m_totalCount);
  right->addLayout(countRow);
  auto* keys = new QGridLayout;
  right->addLayout(keys);
  keys->addWidget(new QLabel(QStringLiteral("F12"), this), 0, 0, Qt::AlignCenter);
  keys->addWidget(new QLabel(QStringLiteral("ESC"), this), 0, 1, Qt::AlignCenter);
  keys->addWidget(m_ok, 1, 0);
  keys->addWidget(m_cancel, 1, 1);

  // The given values, then the codes of the catalogue: the code text stays as given, with no
  // item selected until a code is chosen or 登録 matches it.
  m_items = ShapeCodeItems(m_shapes);
  {
    const QSignalBlocker block(m_code);
    for (const std::string& item : m_items) m_code->addItem(Q(item));
    // The first item added to an empty combo box becomes the current one, so the selection is
    // cleared here. Clearing it also empties the edit field, which is why the given text is set
    // afterwards.
    m_code->setCurrentIndex(-1);
    m_code->setEditText(Q(m_values.codeText));
  }
  for (int i = 0; i < kShapeFieldCount; ++i)
    m_lengths[static_cast<std::size_t>(i)]->setText(Q(m_values.lengths[static_cast<std::size_t>(i)]));
  m_total->setText(QString::number(m_values.totalLength));
  m_count->setText(QString::number(m_values.count));
  m_multiple->setText(QString::number(m_values.multiple));
  m_auxiliary->setText(QString::number(m_values.auxiliary));
  m_totalCount->setText(QString::number(m_values.totalCount));

  // The signals are connected after the fields have been filled, so setting the initial lengths
  // does not redraw the preview once per field; one DrawPreview at the end covers them all.
  connect(m_code, &QComboBox::activated, this, &CDlgShapeSelect::OnCodeChosen);
  connect(m_list, &QPushButton::clicked, this, &CDlgShapeSelect::OnShapeList);
  connect(m_ok, &QPushButton::clicked, this, &CDlgShapeSelect::OnOK);
  connect(m_cancel, &QPushButton::clicked, this, &CDlgShapeSelect::reject);
  for (QLineEdit* edit : m_lengths)
    connect(edit, &QLineEdit::textChanged, this, [this] { DrawPreview(); });
  // The signal reports focus changes of the whole application, not of this dialog alone, so the
  // handler has to sort out its own.
  connect(qApp, &QApplication::focusChanged, this, &CDlgShapeSelect::OnFocusChanged);

  MapKey(Qt::Key_F12, [this] { OnOK(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  m_enterGuard.Stamp();

  // In this order, because the second call reads the m_current that the first one looks up.
  DrawPreview();
  UpdateDimensionFields(false);
}

void CDlgShapeSelect::SetKeyClock(rbtime::CKeyGuard::NowFn now) {
  CSuiteDialog::SetKeyClock(now);
  m_enterGuard = rbtime::CKeyGuard(std::move(now));
}

QLineEdit* CDlgShapeSelect::Edit(int id) const {
  switch (id) {
    case 1018: return m_total;
    case 1019: return m_sum;
    case 1020: return m_count;
    case 1021: return m_multiple;
    case 1022: return m_auxiliary;
    case 1024: return m_totalCount;
  }
  // The ids run without a gap: 1031 is index 0 and 1050 is index 19.
  if (id >= 1031 && id <= 1050) return m_lengths[static_cast<std::size_t>(id - 1031)];
  return nullptr;
}

// -1 means that no side is marked. m_focusedField keeps its value when the highlight goes off, as
// UpdateDimensionFields still needs to know which field was left.
int CDlgShapeSelect::Highlight() const { return m_highlight ? m_focusedField : -1; }

// Gives -1 for any other widget, and for null as well, so callers need not test the pointer first.
int CDlgShapeSelect::LengthIndex(const QWidget* w) const {
  for (int i = 0; i < kShapeFieldCount; ++i)
    if (m_lengths[static_cast<std::size_t>(i)] == w) return i;
  return -1;
}

void CDlgShapeSelect::DrawPreview() {
  std::array<std::string, kShapeFieldCount> texts;
  for (int i = 0; i < kShapeFieldCount; ++i)
    texts[static_cast<std::size_t>(i)] = m_lengths[static_cast<std::size_t>(i)]->text().toStdString();
  m_labels = DimensionLabels(texts);
  const int index = FindShapeForCodeText(m_shapes, m_code->currentText().toStdString());
  m_found = index >= 0;
  // Copied only when a shape is found. A code text that matches nothing blanks the figure, while
  // m_current and the length fields enabled from it stay as they were, so lengths already typed
  // are not lost during a change of code.
  if (m_found) m_current = m_shapes.m_Shapes[static_cast<std::size_t>(index)];
  m_preview->SetHighlight(Highlight());
  // The figure is drawn with the thicker pen while a length field has the focus.
  m_preview->SetPenWidth(m_highlight ? 10 : 5);
  m_preview->SetShape(m_found ? &m_current : nullptr);
}

// Brings the length fields into line with m_current and recomputes the sum. With moveFocus set, it
// also sends the focus to 合計長 when the length field just left is empty: leaving C empty goes there
// and not on to D.
void CDlgShapeSelect::UpdateDimensionFields(bool moveFocus) {
  const auto fields = ShapeDimensionFields(&m_current);
  std::array<std::string, kShapeFieldCount> texts;
  for (int i = 0; i < kShapeFieldCount; ++i) {
    QLineEdit* edit = m_lengths[static_cast<std::size_t>(i)];
    const bool enabled = fields[static_cast<std::size_t>(i)].enabled;
    // Cleared before its text is collected below, so a length that the new shape does not use
    // cannot count in the sum. The clearing also fires textChanged, which redraws the preview.
    if (!enabled) edit->clear();
    edit->setEnabled(enabled);
    texts[static_cast<std::size_t>(i)] = edit->text().toStdString();
  }
  m_sum->setText(QString::number(DimensionSum(fields, texts)));
  if (moveFocus && m_focusedField >= 0 && m_focusedField < kShapeFieldCount &&
      m_lengths[static_cast<std::size_t>(m_focusedField)]->text().isEmpty())
    m_total->setFocus(Qt::OtherFocusReason);
}

void CDlgShapeSelect::OnFocusChanged(QWidget* old, QWidget* now) {
  if (old == nullptr && now == nullptr) return;
  // A change counts when either side lies in this window, so leaving for another window still
  // completes the field that was left.
  const bool mine = (old && old->window() == this) || (now && now->window() == this);
  if (!mine) return;
  if (old != nullptr) {
    if (old == m_code || old == m_code->lineEdit()) {
      // The combo box and its inner edit field are two widgets; moving between them does not count
      // as leaving the code.
      if (now != m_code && now != m_code->lineEdit()) OnCodeLeft();
    } else if (LengthIndex(old) >= 0) {
      // Runs while m_focusedField still names the field being left; the new index is stored only
      // at the end of this method. The highlight is then switched off before the redraw.
      UpdateDimensionFields(true);
      m_highlight = false;
      DrawPreview();
    } else if (old == m_count || old == m_multiple || old == m_auxiliary) {
      OnCountLeft();
    }
  }
  // The focus may have moved on while the old field was left (an empty length goes to 合計長).
  now = focusWidget();
  const int i = LengthIndex(now);
  if (i >= 0) {
    m_highlight = true;
    m_focusedField = i;
    DrawPreview();
  }
}

void CDlgShapeSelect::OnCodeLeft() {
  DrawPreview();
  // No focus move here: m_focusedField belongs to a length field visited earlier and says nothing
  // about the code field.
  UpdateDimensionFields(false);
}

void CDlgShapeSelect::OnCodeChosen(int item) {
  if (item < 0 || item >= static_cast<int>(m_items.size())) return;
  const QSignalBlocker block(m_code);
  m_code->setCurrentIndex(item);
  // Selecting the item puts its whole text into the edit field, so the bare code, taken from the
  // number at its start, is written after the selection.
  m_code->setEditText(Q(ShapeCodeText(LeadingNumber(m_items[static_cast<std::size_t>(item)]))));
  OnCodeLeft();
}

void CDlgShapeSelect::SelectItemForCode() {
  const int item = MatchShapeCodeItem(m_items, m_code->currentText().toStdString());
  if (item < 0) return;  // the text is only shown; the selection stays
  // Saved first, because selecting the item replaces the edit text; the user's own writing of the
  // code is then put back.
  const QString text = m_code->currentText();
  const QSignalBlocker block(m_code);
  m_code->setCurrentIndex(item);
  m_code->setEditText(text);
}

void CDlgShapeSelect::OnShapeList() {
  rbui::Ui().Beep();
  CDlgShapeList list(m_shapes, this);
  if (m_runList(list) == QDialog::Accepted) {
    {
      const QSignalBlocker block(m_code);
      m_code->setEditText(Q(ShapeCodeText(list.ChosenCode())));
    }
    // The text set above is what the match works on, so the selection follows the chosen code. The
    // focus moves only after that, since leaving a field can run handlers that read the code.
    SelectItemForCode();
    // Shift is read as it is held when the list closes, and makes the focus go backwards, as it
    // does with Enter.
    const bool back = QApplication::keyboardModifiers() & Qt::ShiftModifier;
    MoveEnterFocus(!back);
  }
  // Reached after a cancelled list too, where the code text is unchanged.
  DrawPreview();
  UpdateDimensionFields(false);
}

void CDlgShapeSelect::OnCountLeft() {
  std::int32_t count = 0, multiple = 0, auxiliary = 0;
  // All three numbers must be readable; if one is not, the total shown stays at its former value.
  if (!ExchangeInt(m_count, count) || !ExchangeInt(m_multiple, multiple) ||
      !ExchangeInt(m_auxiliary, auxiliary))
    return;
  m_totalCount->setText(QString::number(FabSumPiece(count, multiple, auxiliary)));
}

void CDlgShapeSelect::OnOK() {
  // Works on a copy. If a number cannot be read, the method returns with the dialog open and
  // m_values unchanged; the copy is stored only when everything has been collected.
  CShapeSelectValues v = m_values;
  if (!ExchangeInt(m_total, v.totalLength) || !ExchangeInt(m_count, v.count) ||
      !ExchangeInt(m_multiple, v.multiple) || !ExchangeInt(m_auxiliary, v.auxiliary) ||
      !ExchangeInt(m_totalCount, v.totalCount))
    return;
  rbui::Ui().Beep();
  // The code handed back is the catalogue's item naming the typed code by number; none (code 0
  // for the caller) when the catalogue has no such shape.
  SelectItemForCode();
  const int item = MatchShapeCodeItem(m_items, m_code->currentText().toStdString());
  v.codeText = item >= 0 ? m_items[static_cast<std::size_t>(item)] : std::string();
  for (int i = 0; i < kShapeFieldCount; ++i) {
    QLineEdit* edit = m_lengths[static_cast<std::size_t>(i)];
    // Lengths are handed back as text, just as typed, and a field the shape does not use goes back
    // empty.
    v.lengths[static_cast<std::size_t>(i)] = edit->isEnabled() ? edit->text().toStdString() : "";
  }
  m_values = v;
  QDialog::done(QDialog::Accepted);
}

void CDlgShapeSelect::reject() {
  rbui::Ui().Beep();
  // m_values is left alone, so the caller still finds the values it passed in.
  QDialog::done(QDialog::Rejected);
}

bool CDlgShapeSelect::HandleKey(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Enter presses 登録 and 形状一覧; anywhere else (中断 included) it moves the focus.
    QWidget* focus = focusWidget();
    if (focus == m_ok || focus == m_list) {
      static_cast<QPushButton*>(focus)->click();
      return true;
    }
    // With no widget to move from, the key is reported as not handled.
    if (focus == nullptr) return false;
    // Drops the mark that the number pad's Enter carries, so that both Enter keys behave alike.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    // Other modifiers make Enter do nothing, but the key still counts as handled and goes no
    // further.
    if (mods != Qt::NoModifier && mods != Qt::ShiftModifier) return true;
    if (!m_enterGuard.Accept()) return true;  // a repeat within 150 ms: dropped
    MoveEnterFocus(mods != Qt::ShiftModifier);
    return true;
  }
  return CSuiteDialog::HandleKey(event);
}

}  // namespace rbfab
