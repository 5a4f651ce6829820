/*
 * Lets the user edit one footing-column registration at a time, see it drawn, store it and
 * calculate its bar lines. m_Row holds the accepted values: LoadRow fills it from the database,
 * ShowRecord puts it into the fields, and OnFieldLeft and StoreFields bring typed values back
 * through the range checks. The drawing is rebuilt from ShownRow at each repaint, so a change
 * needs no more than an update() of the view. Registering and calculating both run StoreFields
 * before they use m_Row. BuildControls must run before ShowRecord, and LoadRow before ShowRecord
 * too, or the fields would show the previous row.
 */
#include "members/pier/ui/dlgpedestalregister.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "common/db/batchreport.h"
#include "common/db/dbexception.h"
#include "common/db/startcheck.h"
#include "common/platform/uiservices.h"
#include "common/print/printjob.h"
#include "common/rebar/membercheck.h"
#include "common/ui/dialogfit.h"
#include "common/ui/dlgprocdatacheck.h"
#include "common/ui/procdatamasters.h"
#include "common/ui/qtext.h"
#include "common/ui/registrationsave.h"
#include "members/pier/pedestalbatch.h"
#include "members/pier/pedestalschematic.h"

namespace {

using rbui::NumberText;
// toStdString gives UTF-8, which the fromStdString calls in ShowRecord read back unchanged, so
// Japanese marks and positions survive the round trip.
std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

constexpr int kFieldWidth = 80;  // pixels

// The schematic's colours carry red in the lowest byte and blue in the third, the reverse of Qt's
// RGB order. 0xFF1010 becomes red 16, green 16, blue 255.
QColor ColourOf(std::uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

// The schematic's text height: 3 mm (30 tenths) on the screen.
int TextHeight(const QWidget& widget) {
  return static_cast<int>(std::lround(30 * DeviceScaleForDpi(widget.logicalDpiY())));
}

}  // namespace

// ---- the drawing area ----

CPedestalSchematicView::CPedestalSchematicView(const CLogFont& font,
                                               std::function<CSingleBaseChainRecord()> row,
                                               QWidget* parent)
    : QFrame(parent), m_font(font), m_row(std::move(row)) {
  setObjectName(QStringLiteral("static2427"));
  setFrameShape(QFrame::Box);
  setMinimumSize(260, 300);
}

// Nothing is cached between paints: m_row() is asked for the current row and the item list is
// built anew each time.
void CPedestalSchematicView::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  // QRect::right() is left + width - 1, so a view at its minimum width of 260 passes 5 to 254 to
  // the schematic, and at its minimum height of 300 passes 5 to 294.
  const QRect area = rect().adjusted(5, 5, -5, -5);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // The font has to be set before the items are drawn, because the centred text below is measured
  // with the painter's own font metrics.
  painter.setFont(MakePrintFont(m_font, TextHeight(*this)));
  const auto items =
      PedestalSchematic(area.left(), area.top(), area.right(), area.bottom(), m_row());
  // Items are painted in list order, later ones over earlier ones. The white background therefore
  // has to come first in the list and a dimension text after its line.
  for (const CSchematicItem& item : items) {
    QPen pen(ColourOf(item.Colour), item.PenWidth, item.Dotted ? Qt::DotLine : Qt::SolidLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The index is not checked here: a FillRect or Arc item must bring two points (opposite
    // corners) and a Text item at least one.
    const auto point = [&](int i) { return QPoint(item.Points[i].x, item.Points[i].y); };
    switch (item.Kind) {
      case CSchematicItem::EKind::FillRect:
        painter.fillRect(QRect(point(0), point(1)), ColourOf(item.Colour));
        painter.drawRect(QRect(point(0), point(1)));
        break;
      case CSchematicItem::EKind::Polyline: {
        QPolygon polygon;
        for (int i = 0; i < static_cast<int>(item.Points.size()); ++i) polygon << point(i);
        // drawPolygon joins the last point back to the first, drawPolyline leaves the ends open.
        // With no brush set, the inside of a closed outline keeps what was painted before it.
        if (item.Closed)
          painter.drawPolygon(polygon);
        else
          painter.drawPolyline(polygon);
        break;
      }
      case CSchematicItem::EKind::Arc:
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at 0 and sweeping 180 * 16 gives the upper half of the circle, starting at 180
        // * 16 the lower half.
        painter.drawArc(QRect(point(0), point(1)), item.Upper ? 0 : 180 * 16, 180 * 16);
        break;
      case CSchematicItem::EKind::Text: {
        const QString text = QString::fromStdString(item.Text);
        if (item.Centred) {
          // Just the size of this box is used; its position is replaced by moveCenter. The 4 extra
          // pixels leave 2 on each side of the text, and the white fill interrupts the dimension
          // line behind the figures so that they stay readable.
          const QRect box = painter.fontMetrics().boundingRect(text);
          QRect place(0, 0, box.width() + 4, box.height());
          place.moveCenter(point(0));
          painter.fillRect(place, Qt::white);
          painter.drawText(place, Qt::AlignCenter, text);
        } else {
          painter.drawText(QRect(point(0), area.bottomRight()), Qt::AlignLeft | Qt::AlignTop, text);
        }
        break;
      }
    }
  }
}

// ---- the dialog ----

CDlgPedestalRegister::CDlgPedestalRegister(CPedestalApp& app, std::int32_t number,
                                           QWidget* parent)
    : rbui::CSuiteDialog(parent), m_app(app) {
  setWindowTitle(QStringLiteral("基礎柱構造登録"));
  // OnCalc opens its check list through this function, so whoever replaces it decides how that
  // dialog is run and OnCalc itself stays unchanged.
  m_runModal = [](QDialog& dialog) { return dialog.exec(); };
  {
    // The column general method is read once for the dialog's life.
    rbui::CWaitCursor wait;
    m_calc = std::make_unique<CPedestalCalc>(m_app);
  }
  // The view made in BuildControls copies m_Row whenever it paints, so the row gets its defaults
  // before any control exists.
  CCtrlDBSingleBaseChain().InitRecord(&m_Row);
  BuildControls();
  rbui::FitOnScreen(*this);  // a page that scrolls only where a screen is smaller still

  SetFunctionKeyGuard(EKeyGuard::EveryKey);
  // The second number is the button id from the table in BuildControls: F5 is 6 (前へ), F6 is 7
  // (後へ), F7 is 5 (計算), F12 is 1 (登録). Button(id) looks the button up, so this has to follow
  // BuildControls.
  const std::pair<int, int> keys[] = {
      {Qt::Key_F5, 6}, {Qt::Key_F6, 7}, {Qt::Key_F7, 5}, {Qt::Key_F12, 1}};
  for (const auto& [key, id] : keys) MapKey(key, Button(id));
  // Escape goes to this class's reject(), so it asks the same question as the 中断 button before the
  // dialog closes.
  MapKey(Qt::Key_Escape, [this] { reject(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  SetEnterMovesFocus(true);
  SetMarkField(m_editMark, kPedestalMarkKind);
  StampKeyTime();

  LoadRow(number);
  ShowRecord();
  rbui::Ui().Beep();
  m_editFloor->setFocus();
}

CDlgPedestalRegister::~CDlgPedestalRegister() = default;

void CDlgPedestalRegister::BuildControls() {
  auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
  auto* layout = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  layout->addLayout(body);
  auto* fields = new QVBoxLayout;
  body->addLayout(fields);

  auto* head = new QGroupBox(QStringLiteral("属性"), this);
  auto* headGrid = new QGridLayout(head);
  m_editNumber = MakeEdit(1000, kFieldWidth, EEdit::ReadOnly);
  m_editFloor = MakeEdit(1002, 50);
  m_editFloorName = MakeEdit(2530, 100, EEdit::ReadOnly);
  m_editPos = MakeEdit(2525, 200);
  m_editMark = MakeEdit(1001, 120);
  m_editMultiple = MakeEdit(1137, 60);
  headGrid->addWidget(label("番号"), 0, 0);
  headGrid->addWidget(m_editNumber, 0, 1);
  headGrid->addWidget(label("登録階層"), 1, 0);
  headGrid->addWidget(m_editFloor, 1, 1);
  headGrid->addWidget(m_editFloorName, 1, 2);
  headGrid->addWidget(label("基準位置"), 2, 0);
  headGrid->addWidget(m_editPos, 2, 1, 1, 2);
  headGrid->addWidget(label("符号"), 3, 0);
  headGrid->addWidget(m_editMark, 3, 1, 1, 2);
  headGrid->addWidget(label("倍数"), 4, 0);
  headGrid->addWidget(m_editMultiple, 4, 1);
  fields->addWidget(head);

  auto* size = new QGroupBox(QStringLiteral("寸法・配筋"), this);
  auto* grid = new QGridLayout(size);
  m_editHeight = MakeEdit(1138, kFieldWidth);
  m_editUpper = MakeEdit(1139, kFieldWidth);
  m_editLower = MakeEdit(1140, kFieldWidth);
  // Read-only because the side cover is no part of the registration: ShowRecord fills it from the
  // column general method, and NumberFields has no entry that would store it.
  m_editSide = MakeEdit(1141, kFieldWidth, EEdit::ReadOnly);
  m_editAnchorD = MakeEdit(1004, 50);
  m_editAnchorM = MakeEdit(1142, kFieldWidth);
  m_editTopSize = MakeEdit(1005, 50);
  m_editTopPiece = MakeEdit(1006, 50);
  int row = 0;
  auto addRow = [&](const char* text, QLineEdit* edit, const char* unit) {
    grid->addWidget(label(text), row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(label(unit), row, 2);
    ++row;
  };
  addRow("高さ", m_editHeight, "mm");
  addRow("上部かぶり", m_editUpper, "mm");
  addRow("下部かぶり", m_editLower, "mm");
  addRow("かぶり（左右）", m_editSide, "mm");
  addRow("定着長", m_editAnchorD, "d");
  addRow("定着長（最小）", m_editAnchorM, "mm");
  addRow("帯筋(ﾄｯﾌﾟ) 径", m_editTopSize, "");
  addRow("帯筋(ﾄｯﾌﾟ) 本数", m_editTopPiece, "本");
  fields->addWidget(size);

  // The two choices side by side: stacked, they would make the dialog taller than a small screen.
  auto* choices = new QHBoxLayout;
  fields->addLayout(choices);
  // The position in the group, 0 or 1, is the value stored in the record; the ids passed in serve
  // just for the object name and RegisterControl. Choosing ﾌｯｸ in the lower group thus gives
  // LowerAnchorType 1, although its control id is 1987. Changing the order of the texts would
  // change the meaning of stored rows.
  auto radios = [&](const char* title, const int (&ids)[2], const char* const (&texts)[2]) {
    auto* box = new QGroupBox(QString::fromUtf8(title), this);
    auto* h = new QHBoxLayout(box);
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
      auto* radio = new QRadioButton(QString::fromUtf8(texts[i]), box);
      radio->setObjectName(QStringLiteral("radio%1").arg(ids[i]));
      group->addButton(radio, i);
      h->addWidget(radio);
      RegisterControl(ids[i], radio);
    }
    choices->addWidget(box);
    connect(group, &QButtonGroup::idClicked, this, [this] { OnFigureInput(); });
    return group;
  };
  static const char* const kUpper[2] = {"全ﾌｯｸ", "四隅ﾌｯｸ"};
  static const char* const kLower[2] = {"ｱﾝｶｰ", "ﾌｯｸ"};
  m_groupUpper = radios("上加工指定", {1984, 1985}, kUpper);
  m_groupLower = radios("下加工指定", {1642, 1987}, kLower);
  fields->addStretch();

  // The callback reads the dialog's fields at paint time. The view is a child of the dialog, which
  // keeps the captured pointer valid for as long as the view can paint.
  m_view = new CPedestalSchematicView(m_app.m_PrintFont, [this] { return ShownRow(); }, this);
  RegisterControl(2427, m_view);
  body->addWidget(m_view, 1);
  // The drawing follows every field as it is accepted, also after another field's refusal held
  // the height back (it kept showing the old height until the dialog was repainted).
  for (QLineEdit* edit : findChildren<QLineEdit*>())
    connect(edit, &QLineEdit::editingFinished, m_view, qOverload<>(&QWidget::update));
  for (QButtonGroup* group : {m_groupUpper, m_groupLower})
    connect(group, &QButtonGroup::idClicked, m_view, qOverload<>(&QWidget::update));

  // Buttons with their keys beneath.
  auto* keys = new QGridLayout;
  layout->addLayout(keys);
  // The key column is just the caption printed under the button. The keys themselves are mapped in
  // the constructor, so a change to one has to be made in both places.
  const struct {
    int id;
    const char* text;
    const char* key;
  } buttons[] = {{3, "断面登録", ""}, {4, "仕様確認", ""}, {6, "前へ", "F5"}, {7, "後へ", "F6"},
                 {5, "計算", "F7"},   {1, "登録", "F12"},  {2, "中断", "ESC"}};
  int column = 0;
  for (const auto& b : buttons) {
    QPushButton* button = MakeButton(b.id, b.text, /*autoDefault=*/true);
    keys->addWidget(button, 0, column);
    keys->addWidget(label(b.key), 1, column, Qt::AlignCenter);
    ++column;
  }
  // The section register and the general-method editor are not started from here.
  Button(3)->setEnabled(false);
  Button(4)->setEnabled(false);
  connect(Button(1), &QPushButton::clicked, this, &CDlgPedestalRegister::OnRegister);
  connect(Button(2), &QPushButton::clicked, this, &CDlgPedestalRegister::reject);
  connect(Button(3), &QPushButton::clicked, this, &CDlgPedestalRegister::OnSections);
  connect(Button(4), &QPushButton::clicked, this, &CDlgPedestalRegister::OnSpecs);
  connect(Button(5), &QPushButton::clicked, this, &CDlgPedestalRegister::OnCalc);
  connect(Button(6), &QPushButton::clicked, this, &CDlgPedestalRegister::OnPrev);
  connect(Button(7), &QPushButton::clicked, this, &CDlgPedestalRegister::OnNext);

  // The dialog base watches every event of the application (eventFilter), the fields' focus
  // changes among them: a filter of their own made each one be handled twice.
}

// ---- fields ----

void CDlgPedestalRegister::ShowRecord() {
  const CSingleBaseChainRecord& r = m_Row;
  m_editNumber->setText(NumberText(r.RcdNo));
  m_editFloor->setText(NumberText(r.Floor));
  // The floor is an index into the floor names. A stored row can hold a floor outside that list,
  // such as -1, and then the name stays blank instead of reading past the vector.
  const bool named = r.Floor >= 0 && r.Floor < static_cast<int>(m_app.m_FloorNames.size());
  m_editFloorName->setText(named ? QString::fromStdString(m_app.m_FloorNames[r.Floor]) : QString());
  m_editPos->setText(QString::fromStdString(r.StandardPos));
  m_editMark->setText(QString::fromStdString(r.Mark));
  m_editMultiple->setText(NumberText(r.Multiple));
  m_editHeight->setText(NumberText(r.Height));
  m_editUpper->setText(NumberText(r.UpperSpace));
  m_editLower->setText(NumberText(r.LowerSpace));
  m_editSide->setText(NumberText(m_calc->StdSpace()));
  m_editAnchorD->setText(NumberText(r.AnchorD));
  m_editAnchorM->setText(NumberText(r.AnchorM));
  m_editTopSize->setText(NumberText(r.TopSize));
  m_editTopPiece->setText(NumberText(r.TopPiece));
  // A stored value other than 0 and 1 shows no choice and is kept until one is made.
  for (auto [group, value] : {std::pair{m_groupUpper, r.UpperHookType},
                              std::pair{m_groupLower, r.LowerAnchorType}}) {
    if (QAbstractButton* b = group->button(value)) {
      // setChecked does not emit idClicked, so showing a record neither beeps nor runs
      // OnFigureInput.
      b->setChecked(true);
    } else if (QAbstractButton* checked = group->checkedButton()) {
      // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
      // for the one call. Without this the choice of the previously shown registration would
      // remain and StoreFields would write it into this one.
      group->setExclusive(false);
      checked->setChecked(false);
      group->setExclusive(true);
    }
  }
  m_view->update();
}

// Ties each edit field to its record member, so that leaving one field and storing the whole form
// apply the same limits. StoreFields stops at the first refusal, so the order here, top to bottom
// as on the form, decides which field is refused first.
std::vector<CDlgPedestalRegister::CNumberField> CDlgPedestalRegister::NumberFields() const {
  using R = CSingleBaseChainRecord;
  // Fills the limit columns of fields with bounded = false; StoreNumber does not read them for
  // those rows.
  constexpr std::int32_t kNone = 0;
  return {
      {m_editFloor, &R::Floor, true, 0, 50},
      {m_editMultiple, &R::Multiple, true, 1, 999},
      {m_editHeight, &R::Height, true, 0, 999999},
      {m_editUpper, &R::UpperSpace, false, kNone, kNone},
      {m_editLower, &R::LowerSpace, false, kNone, kNone},
      {m_editAnchorD, &R::AnchorD, false, kNone, kNone},
      {m_editAnchorM, &R::AnchorM, false, kNone, kNone},
      {m_editTopSize, &R::TopSize, false, kNone, kNone},
      {m_editTopPiece, &R::TopPiece, false, kNone, kNone},
  };
}

// The member pointer selects which value of r is written, so the caller decides whether a scratch
// copy (StoreFields) or m_Row itself (OnFieldLeft) receives the number. False means the input was
// refused.
bool CDlgPedestalRegister::StoreNumber(const CNumberField& field, CSingleBaseChainRecord& r) {
  return field.bounded ? ExchangeInt(field.edit, r.*field.value, field.minimum, field.maximum)
                       : ExchangeInt(field.edit, r.*field.value);
}

// Works on a copy and replaces m_Row at the very end. If the floor is accepted but the height is
// refused, m_Row keeps both of its old values from this call.
bool CDlgPedestalRegister::StoreFields() {
  CSingleBaseChainRecord r = m_Row;
  for (const CNumberField& field : NumberFields())
    if (!StoreNumber(field, r)) return false;
  r.StandardPos = Text(m_editPos);
  r.Mark = Text(m_editMark);
  // checkedId() is -1 while no button is chosen. Skipping it keeps a stored value other than 0 and
  // 1 instead of overwriting it with -1.
  if (m_groupUpper->checkedId() >= 0) r.UpperHookType = m_groupUpper->checkedId();
  if (m_groupLower->checkedId() >= 0) r.LowerAnchorType = m_groupLower->checkedId();
  m_Row = std::move(r);
  return true;
}

// The row for the drawing, made without range checks or messages because it runs inside a paint.
// If the height field is empty or holds no whole number, toInt fails and the last accepted height
// is drawn.
CSingleBaseChainRecord CDlgPedestalRegister::ShownRow() const {
  CSingleBaseChainRecord r = m_Row;
  bool ok = false;
  const int height = m_editHeight->text().trimmed().toInt(&ok);
  if (ok) r.Height = height;
  if (m_groupLower->checkedId() >= 0) r.LowerAnchorType = m_groupLower->checkedId();
  return r;
}

void CDlgPedestalRegister::OnFigureInput() {
  // A choice of hook or anchor checks no field: a refusal would name a field not touched.
  if (m_groupUpper->checkedId() >= 0) m_Row.UpperHookType = m_groupUpper->checkedId();
  if (m_groupLower->checkedId() >= 0) m_Row.LowerAnchorType = m_groupLower->checkedId();
  rbui::Ui().Beep();
  m_view->update();
}

// Sees the events of the whole application and passes each one on to the base class, so the check
// on leaving a field consumes nothing. OnFieldLeft ignores objects that are not in NumberFields;
// position and mark are therefore taken over by StoreFields alone.
bool CDlgPedestalRegister::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // A message box or another window taking the focus is no leaving of the field.
    const bool moved = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    // A refusal inside OnFieldLeft can move the focus again, which would come back here.
    // m_bInLeave stops that second round, and isVisible() keeps focus changes of a hidden dialog
    // from checking fields.
    if (moved && !m_bInLeave && isVisible()) {
      m_bInLeave = true;
      OnFieldLeft(watched);
      m_bInLeave = false;
    }
  }
  return rbui::CSuiteDialog::eventFilter(watched, event);
}

void CDlgPedestalRegister::OnFieldLeft(QObject* field) {
  // Only the field being left is checked, so a refusal names the field the user just typed in.
  for (const CNumberField& number : NumberFields()) {
    if (number.edit != field) continue;
    // A refused number ends the handling here, so the floor name and the beep for a new height
    // follow accepted input only.
    if (!StoreNumber(number, m_Row)) return;
    if (field == m_editFloor) {
      const bool named =
          m_Row.Floor >= 0 && m_Row.Floor < static_cast<int>(m_app.m_FloorNames.size());
      m_editFloorName->setText(
          named ? QString::fromStdString(m_app.m_FloorNames[m_Row.Floor]) : QString());
    } else if (field == m_editHeight) {
      rbui::Ui().Beep();
      m_view->update();
    }
    return;
  }
}

// ---- numbers ----

void CDlgPedestalRegister::LoadRow(std::int32_t number) {
  CCtrlDBSingleBaseChain rs;
  rs.m_strFolder = m_app.m_strProjectFolder;
  // Used twice: to read the row now, and through SameStored to compare the database with the row
  // shown. It captures folder and number by value and opens its own recordset, so it does not
  // depend on this call's locals.
  const std::function<bool(CSingleBaseChainRecord&)> load =
      [folder = m_app.m_strProjectFolder, number](CSingleBaseChainRecord& row) {
        CCtrlDBSingleBaseChain stored;
        stored.m_strFolder = folder;
        return stored.LoadRecord(number, &row);
      };
  // Cleared before each read, otherwise one unreadable registration would keep OnRegister refusing
  // after the user had moved on to another number.
  m_unread.Clear();
  // One that cannot be read is refused from 登録, as a stored one.
  bool stored = true;
  try {
    stored = load(m_Row);
  } catch (const CDBException& e) {
    // The number is kept, so the user sees which registration could not be read.
    rs.InitRecord(&m_Row);
    m_Row.RcdNo = number;
    m_unread.Tell(rbui::kUnreadRegistration, number, m_app.m_strProjectFolder,
                  "[SingleBaseChain]", e);
  }
  // Has to come last, when m_Row is settled in both the normal and the failed case. OnRegister and
  // OnCalc later take their tags from this record of what was shown.
  m_shown.Show(m_app.m_strProjectFolder, stored, rbui::SameStored(load, m_Row));
}

// Replaces m_Row and every field from the database. Input that was not registered is not asked
// about and does not carry over to the new number.
void CDlgPedestalRegister::GoTo(std::int32_t number) {
  LoadRow(number);
  ShowRecord();
  m_editFloor->setFocus();
}

void CDlgPedestalRegister::OnPrev() {
  // Numbers start at 1, so from 1 there is no step back. LoadRow keeps the number even when a row
  // cannot be read, which lets both directions go on counting from it.
  if (m_Row.RcdNo < 2) return;
  rbui::Ui().Beep();
  GoTo(m_Row.RcdNo - 1);
}

void CDlgPedestalRegister::OnNext() {
  rbui::Ui().Beep();
  GoTo(m_Row.RcdNo + 1);
}

// Tells the user as well as answering: on true the message has already been shown and the caller
// just returns.
bool CDlgPedestalRegister::ChildRunning() {
  if (!m_child.IsBusy()) return false;
  rbui::Ui().MessageBox(kMsgPedestalChildOpen, rbui::kCaptionConfirm, rbui::Buttons::Ok,
                        rbui::Icon::Information);
  return true;
}

// The order matters: the fields are stored first, the complete row is checked next, and the
// question comes after that, so the user is not asked to confirm a row that would then be refused.
// Each early return leaves the dialog on the same number.
void CDlgPedestalRegister::OnRegister() {
  if (ChildRunning() || m_unread.Refused()) return;
  if (!StoreFields()) return;
  if (const std::string why = CheckPedestalRegistration(m_Row, EFieldNames::Labels); !why.empty()) {
    rbui::Ui().MessageBox(why, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  if (rbui::Ui().MessageBox(kMsgPedestalRegisterAsk, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes) {
    return;
  }
  rbui::Ui().Beep();
  // An empty result means nothing was registered, and the dialog then stays on the row with its
  // input intact.
  const std::optional<std::int32_t> saved = rbui::SaveRegistration(
      "PierLayout", "[SingleBaseChain]", kMsgPedestalSaveFailed,
      [&](std::int32_t number) {
        CCtrlDBSingleBaseChain rs;
        rs.m_strFolder = m_app.m_strProjectFolder;
        // The number to write under is handed in and may differ from the one shown, so a copy is
        // numbered and m_Row is left alone. For the same reason the code below continues from
        // *saved and not from m_Row.RcdNo.
        CSingleBaseChainRecord numbered = m_Row;
        numbered.RcdNo = number;
        return rs.SaveRecord(&numbered);
      },
      {m_app.m_strProjectFolder,
       [this](const std::shared_ptr<CDbConnection>& db) { return PedestalLinesKeys(*db, *m_calc); },
       m_Row.RcdNo, PedestalLinesKey(m_Row, *m_calc), m_shown.Tag(), m_shown.StillShown()});
  if (!saved) return;
  m_shown.Registered();
  // Set once and not reset here, so cancelling on a later number does not undo the answer that
  // something was saved.
  m_bSaved = true;
  // Moves on to the following number for the next entry: after saving 3 the form shows 4, whether
  // or not 4 is already stored.
  GoTo(*saved + 1);
}

// Closing happens in the base class call at the end. With a child program open, or any answer but
// Yes, that call is not reached and the dialog stays.
void CDlgPedestalRegister::reject() {
  if (ChildRunning()) return;
  if (rbui::Ui().MessageBox(kMsgPedestalCancelAsk, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes) {
    return;
  }
  rbui::Ui().Beep();
  rbui::CSuiteDialog::reject();
}

// Starts the program into m_child, the same object ChildRunning asks, so registering and
// cancelling are held back while it is busy.
void CDlgPedestalRegister::StartChild(const char* program) {
  rblaunch::CStartRequest request;
  request.programFolder = m_app.m_strProgramFolder;
  request.program = program;
  request.variant = rblaunch::EStartVariant::B;
  rblaunch::StartChildProgram(m_child, request);
}

void CDlgPedestalRegister::OnSections() { StartChild(kPedestalSectionProgram); }

void CDlgPedestalRegister::OnSpecs() { StartChild(kPedestalSpecProgram); }

// ---- calculation ----

void CDlgPedestalRegister::OnCalc() {
  if (!StoreFields()) return;
  rbui::Ui().Beep();
  if (!m_app.SettingsRead()) return;
  // The line list belongs to the application and outlives this call, so the lines of an earlier
  // calculation are removed before new ones are added.
  m_app.m_FabLines.clear();
  EPedestalCalc result = EPedestalCalc::Calculated;
  std::string error;
  try {
    rbui::CWaitCursor wait;
    result = m_calc->Calculate(m_Row, m_app.m_FabLines);
    // Codes are completed for a successful calculation only; it stays inside the try because a
    // database fault here has to discard the lines too.
    if (result == EPedestalCalc::Calculated) m_calc->CompleteCodes(m_app.m_FabLines);
  } catch (const CDBException& e) {
    // The fault may have come halfway through, so the lines gathered up to then are dropped rather
    // than left in the shared list.
    m_app.m_FabLines.clear();
    error = std::string(kMsgPedestalCalcError) + "\n" +
            rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Project);
  }
  // A thrown fault leaves result at Calculated, either because the assignment never took place or
  // because CompleteCodes threw after it. The message therefore comes from the exception or from
  // the result, never from both.
  if (error.empty() && result != EPedestalCalc::Calculated)
    error = m_calc->FailureText(result, m_Row);
  if (result == EPedestalCalc::NoSection) error = std::string(kMsgCalcNoSection) + "\n" + error;
  if (!error.empty()) {
    // A registration that could not be calculated offers nothing to save.
    rbui::Ui().MessageBox(error, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  rbui::CDlgProcDataCheck check(ProcDataMastersOf(m_app, &m_app.m_Catalogue), m_app.m_FabLines,
                                m_app.m_strProjectFolder, this);
  check.SetForm({true, "属性情報"});
  // Lets the check list find the lines already stored for this registration by number and key. The
  // lambda uses this dialog and its m_calc, which is sound because check is a local that ends
  // before the dialog does.
  check.m_findStoredLines = StoredLinesFinder(
      [this](const std::shared_ptr<CDbConnection>& db) { return PedestalLinesKeys(*db, *m_calc); },
      m_Row.RcdNo, PedestalLinesKey(m_Row, *m_calc), m_shown.CheckListTag());
  m_runModal(check);
}

// The return value comes from Saved() and not from exec(), so leaving with 中断 after registering
// something still counts as saved.
bool RunPedestalRegister(CPedestalApp& app, std::int32_t number, QWidget* parent) {
  CDlgPedestalRegister dialog(app, number, parent);
  dialog.exec();
  return dialog.Saved();
}
