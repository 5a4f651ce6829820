#include "sections/ui/dlgbasesection.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <iostream>
#include <utility>

#include "common/db/dbexception.h"
#include "common/platform/uiservices.h"
#include "common/rebar/membercheck.h"
#include "common/rebar/plausible.h"
#include "common/ui/fieldcheck.h"
#include "common/ui/qtext.h"
#include "common/ui/suitefonts.h"
#include "sections/footingsectionkind.h"
#include "sections/footingsectionrules.h"

namespace {

using rbui::NumberText;

// The dimension fields Ａ..Ｈ.
constexpr int kSizeIds[8] = {1015, 1090, 1094, 1018, 1019, 1020, 1021, 1022};
// The side buttons of side a: base bars along (group 0) and across (group 1).
constexpr int kSideId0[2] = {2471, 2480};
// The values of the section's numeric fields, in the order they are read.
struct CNumberField {
  int id;
  std::int32_t CPartBaseRecord::*value;
  bool pitchLimit;  // 0..9999
};
const CNumberField kNumberFields[] = {
    {1588, &CPartBaseRecord::Height, false},     {1010, &CPartBaseRecord::SubHeight, false},
    {1087, &CPartBaseRecord::CenterSize, false}, {2507, &CPartBaseRecord::CenterPitch, true},
    {2508, &CPartBaseRecord::DiaSize, false},    {2510, &CPartBaseRecord::DiaPiece, false},
    {1085, &CPartBaseRecord::SideSize, false},   {2506, &CPartBaseRecord::SidePiece, false},
    {2505, &CPartBaseRecord::SidePitch, false},  {2499, &CPartBaseRecord::SkirtSize, false},
    {2501, &CPartBaseRecord::SkirtPitch, false}};

// The sketch's label font: 16 pixels high, the value labels three quarters of it.
QFont SketchFont(bool small) {
  rbui::InstallFontSubstitutions();
  QFont font(QString::fromUtf8(rbui::kFontMincho));
  font.setPixelSize(small ? 16 * 3 / 4 : 16);
  font.setWeight(QFont::Normal);
  return font;
}

}  // namespace

// ---- the sketch frame ----

CFootingSketchView::CFootingSketchView(std::function<CFootingSketch(int, int, int, int)> sketch,
                                       QWidget* parent)
    : QWidget(parent), m_sketch(std::move(sketch)) {
  setObjectName(QStringLiteral("static2469"));
  setFixedSize(300, 330);
}

void CFootingSketchView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Paint(painter, width(), height());
}

void CFootingSketchView::Paint(QPainter& painter, int width, int height) const {
  const CFootingSketch sketch = m_sketch(0, 0, width, height);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setClipRect(QRect(QPoint(sketch.Left, sketch.Top),
                            QPoint(sketch.Right - 1, sketch.Bottom - 1)));
  for (const CSketchItem& item : sketch.Items) {
    const QColor colour(item.Pen.R, item.Pen.G, item.Pen.B);
    painter.setPen(QPen(colour, item.Pen.Width, item.Pen.Dotted ? Qt::DotLine : Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    switch (item.Kind) {
      case ESketchItem::Frame: {
        const QRect box(QPoint(item.X1, item.Y1), QPoint(item.X2 - 1, item.Y2 - 1));
        painter.fillRect(box, Qt::white);
        painter.drawRect(box);
        break;
      }
      case ESketchItem::Line:
        painter.drawLine(item.X1, item.Y1, item.X2, item.Y2);
        break;
      case ESketchItem::Ellipse:
        painter.drawEllipse(QRect(QPoint(item.X1, item.Y1), QPoint(item.X2 - 1, item.Y2 - 1)));
        break;
      case ESketchItem::Text: {
        const QFont font = SketchFont(item.SmallFont);
        const QFontMetrics metrics(font);
        const QString text = QString::fromStdString(item.Text);
        const int w = metrics.horizontalAdvance(text), h = metrics.height();
        QRect box;
        switch (item.Place) {
          case ESketchPlace::Centre:
            box = QRect(item.X1 - w / 2, item.Y1 - h / 2, w, h);
            break;
          case ESketchPlace::Above:
            box = QRect(item.X1 - w / 2, item.Y1 - 1 - h, w, h);
            break;
          case ESketchPlace::Below:
            box = QRect(item.X1 - w / 2, item.Y1 + 1, w, h);
            break;
          case ESketchPlace::Left:
            box = QRect(item.X1 - 1 - w, item.Y1 - h / 2, w, h);
            break;
          case ESketchPlace::Right:
            box = QRect(item.X1 + 1, item.Y1 - h / 2, w, h);
            break;
        }
        painter.setFont(font);
        painter.drawText(box, Qt::AlignCenter | Qt::TextDontClip, text);
        break;
      }
    }
  }
  painter.restore();
}

// ---- the dialog ----

CDlgBaseSection::CDlgBaseSection(const CSectionRegisterApp& app, std::int32_t number,
                                 QWidget* parent)
    : rbui::CSuiteDialog(parent), m_app(app) {
  setWindowTitle(QStringLiteral(" 基 礎 断 面 登 録"));
  m_runModal = [](QDialog& dialog) { return dialog.exec(); };
  CCtrlDBPartBase().InitRecord(&m_Record);
  BuildControls();

  const std::pair<int, int> keys[] = {{Qt::Key_F1, 1012}, {Qt::Key_F3, 1005}, {Qt::Key_F5, 1006},
                                      {Qt::Key_F6, 1008}, {Qt::Key_F7, 1004}, {Qt::Key_F12, 1}};
  for (const auto& [key, id] : keys) MapKey(key, Button(id));
  SetEnterMovesFocus(true);
  SetMarkField(m_editMark, kBaseSectionMarkKind);
  StampKeyTime();

  GoTo(number);
}

CDlgBaseSection::~CDlgBaseSection() = default;

void CDlgBaseSection::BuildControls() {
  auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
  auto* layout = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  layout->addLayout(body);

  // Left: the section's head above the sketch; right: the sizes and the bars.
  auto* left = new QVBoxLayout;
  body->addLayout(left);
  auto* fields = new QVBoxLayout;
  body->addLayout(fields);

  auto* head = new QGridLayout;
  m_editNumber = MakeEdit(1157, 70, EEdit::Shown);
  m_editMark = MakeEdit(1001, 120);
  m_editFloor = MakeEdit(1002, 50);
  m_editFloorName = MakeEdit(1003, 120, EEdit::Shown);
  m_comboShape = new QComboBox(this);
  m_comboShape->setObjectName(QStringLiteral("combo1000"));
  RegisterControl(1000, m_comboShape);
  for (const char* shape : {"三角形", "四角形", "五角形Ａ", "五角形Ｂ", "六角形Ａ", "六角形Ｂ",
                            "八角形", "円形", "布基礎"})
    m_comboShape->addItem(QString::fromUtf8(shape));
  head->addWidget(label("番号"), 0, 0);
  head->addWidget(m_editNumber, 0, 1);
  head->addWidget(label("符号"), 1, 0);
  head->addWidget(m_editMark, 1, 1, 1, 2);
  head->addWidget(label("使用階層"), 2, 0);
  head->addWidget(m_editFloor, 2, 1);
  head->addWidget(m_editFloorName, 2, 2);
  head->addWidget(label("形状"), 3, 0);
  head->addWidget(m_comboShape, 3, 1, 1, 2);
  left->addLayout(head);
  m_sketch = new CFootingSketchView(
      [this](int l, int t, int r, int b) { return Sketch(l, t, r, b); }, this);
  RegisterControl(2469, m_sketch);
  left->addWidget(m_sketch, 0, Qt::AlignTop);
  left->addStretch();

  auto* sizes = new QGroupBox(QStringLiteral("寸法 (mm)"), this);
  auto* sizeGrid = new QGridLayout(sizes);
  static const char* const kLetters[8] = {"Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ", "Ｆ", "Ｇ", "Ｈ"};
  for (int i = 0; i < 8; ++i) {
    m_editSizes[i] = MakeEdit(kSizeIds[i], 70);
    sizeGrid->addWidget(label(kLetters[i]), i / 4, (i % 4) * 2);
    sizeGrid->addWidget(m_editSizes[i], i / 4, (i % 4) * 2 + 1);
    SetFieldLabel(m_editSizes[i], QStringLiteral("寸法 ") + QString::fromUtf8(kLetters[i]));
  }
  sizeGrid->addWidget(label("高さ"), 2, 0);
  sizeGrid->addWidget(MakeEdit(1588, 70), 2, 1);
  sizeGrid->addWidget(label("傾高"), 2, 2);
  sizeGrid->addWidget(MakeEdit(1010, 70), 2, 3);
  // The slope height is shown and written back unchanged.
  Edit(1010)->setEnabled(false);
  fields->addWidget(sizes);

  auto* base = new QGroupBox(QStringLiteral("ベース筋"), this);
  auto* baseGrid = new QGridLayout(base);
  for (int g = 0; g < 2; ++g) {
    for (int s = 0; s < 8; ++s) {
      const char letter = static_cast<char>('a' + s);
      const std::string text = g == 0 ? std::string(" ") + letter + "    配筋設定"
                                      : std::string("直交") + letter + " 配筋設定";
      QPushButton* button = MakeButton(kSideId0[g] + s, text.c_str());
      button->setCheckable(true);
      m_sideButtons[g][s] = button;
      baseGrid->addWidget(button, s % 4, g * 2 + s / 4);
      connect(button, &QPushButton::clicked, this, [this, g, s] { OnSideButton(g, s); });
    }
  }
  fields->addWidget(base);

  auto* bars = new QGroupBox(QStringLiteral("補助筋"), this);
  auto* barGrid = new QGridLayout(bars);
  int row = 0;
  auto barRow = [&](const char* name, std::initializer_list<std::pair<const char*, int>> parts) {
    barGrid->addWidget(label(name), row, 0);
    int column = 1;
    for (const auto& [prefix, id] : parts) {
      barGrid->addWidget(label(prefix), row, column++);
      barGrid->addWidget(MakeEdit(id, 60), row, column++);
    }
    ++row;
  };
  barRow("松葉筋", {{"Ｄ", 1087}, {"＠", 2507}});
  barRow("斜筋", {{"Ｄ", 2508}, {"本", 2510}});
  barRow("組立筋", {{"Ｄ", 1085}, {"本", 2506}, {"＠", 2505}});
  fields->addWidget(bars);

  auto* skirt = new QGroupBox(QStringLiteral("袴筋"), this);
  auto* skirtGrid = new QGridLayout(skirt);
  m_radioSkirt[0] = new QRadioButton(QStringLiteral("共通"), skirt);
  m_radioSkirt[1] = new QRadioButton(QStringLiteral("個別"), skirt);
  m_radioSkirt[0]->setObjectName(QStringLiteral("radio2497"));
  m_radioSkirt[1]->setObjectName(QStringLiteral("radio2498"));
  RegisterControl(2497, m_radioSkirt[0]);
  RegisterControl(2498, m_radioSkirt[1]);
  skirtGrid->addWidget(m_radioSkirt[0], 0, 0);
  skirtGrid->addWidget(label("Ｄ"), 0, 1);
  skirtGrid->addWidget(MakeEdit(2499, 60), 0, 2);
  skirtGrid->addWidget(label("＠"), 0, 3);
  skirtGrid->addWidget(MakeEdit(2501, 60), 0, 4);
  skirtGrid->addWidget(m_radioSkirt[1], 1, 0);
  skirtGrid->addWidget(MakeButton(2502, "個別配筋設定"), 1, 1, 1, 4);
  // The row leads with its mode button, not a label: the fields are named by the box.
  SetFieldLabel(Edit(2499), QStringLiteral("袴筋 Ｄ"));
  SetFieldLabel(Edit(2501), QStringLiteral("袴筋 ＠"));
  for (int mode = 0; mode < 2; ++mode)
    connect(m_radioSkirt[mode], &QRadioButton::clicked, this, [this, mode] { OnSkirtMode(mode); });
  fields->addWidget(skirt);
  fields->addStretch();

  // Buttons with their keys above them.
  auto* keys = new QGridLayout;
  layout->addLayout(keys);
  const struct {
    int id;
    const char* text;
    const char* key;
  } buttons[] = {{1012, "前回読出", "F1"}, {1005, "形状確認", "F3"}, {1006, "前へ", "F5"},
                 {1008, "後へ", "F6"},     {1004, "アンカー", "F7"}, {1007, "仕様確認", "F10"},
                 {1, "登録", "F12"},       {2, "中断", "ESC"}};
  int column = 0;
  for (const auto& b : buttons) {
    keys->addWidget(label(b.key), 0, column, Qt::AlignCenter);
    keys->addWidget(MakeButton(b.id, b.text), 1, column);
    ++column;
  }
  // The specification check is not offered; its handler would only beep.
  Button(1007)->setEnabled(false);
  connect(Button(1), &QPushButton::clicked, this, &CDlgBaseSection::OnOK);
  connect(Button(2), &QPushButton::clicked, this, &CDlgBaseSection::reject);
  connect(Button(1012), &QPushButton::clicked, this, &CDlgBaseSection::OnLoadPrevious);
  connect(Button(1005), &QPushButton::clicked, this, &CDlgBaseSection::OnShapeCheck);
  connect(Button(1006), &QPushButton::clicked, this, &CDlgBaseSection::OnPrevious);
  connect(Button(1008), &QPushButton::clicked, this, &CDlgBaseSection::OnNext);
  connect(Button(1004), &QPushButton::clicked, this, &CDlgBaseSection::OnAnchor);
  connect(Button(2502), &QPushButton::clicked, this, &CDlgBaseSection::OnSkirtBars);
  // A new shape redraws once the selection has settled.
  connect(m_comboShape, &QComboBox::activated, this,
          [this] { QTimer::singleShot(0, this, [this] { Redraw(); }); });
}

// ---- fields ----

void CDlgBaseSection::RecordToDialog() {
  const CPartBaseRecord& r = m_Record;
  m_editNumber->setText(NumberText(r.RcdNo));
  m_editMark->setText(QString::fromStdString(r.Mark));
  m_editFloor->setText(r.FloorIndex == rbui::kSectionAllFloors ? QStringLiteral("*")
                                                                : NumberText(r.FloorIndex));
  m_comboShape->setCurrentIndex(r.TypeIndex >= 0 && r.TypeIndex <= 8 ? r.TypeIndex : -1);
  for (int i = 0; i < 8; ++i) m_editSizes[i]->setText(NumberText(r.Size[i]));
  for (const CNumberField& f : kNumberFields) Edit(f.id)->setText(NumberText(r.*f.value));
  for (int g = 0; g < 2; ++g)
    for (int s = 0; s < 8; ++s) m_sideButtons[g][s]->setChecked(r.Details[g][s].Used != 0);
  const int mode = r.SkirtType != 0 ? 1 : 0;
  m_radioSkirt[mode]->setChecked(true);
  ShowSkirtMode(mode);
  ShowShapeStates(r.TypeIndex);
  ShowFloorName(r.FloorIndex);
}

bool CDlgBaseSection::ReadFields(CPartBaseRecord* fields) {
  CPartBaseRecord r = *fields;
  r.RcdNo = m_Record.RcdNo;
  if (!ExchangeText(m_editMark, r.Mark, 10)) return false;
  int floor = 0;
  const rbui::CFieldResult floorCheck =
      rbui::CheckSectionFloorField(m_editFloor->text().toStdString(), &floor);
  if (!floorCheck.Ok()) {
    rbui::Ui().MessageBox(floorCheck.message, rbui::kCaptionInputError, rbui::Buttons::Ok,
                          rbui::Icon::Warning);
    m_editFloor->setFocus();
    m_editFloor->selectAll();
    return false;
  }
  r.FloorIndex = floor;
  r.TypeIndex = m_comboShape->currentIndex();
  for (int i = 0; i < 8; ++i)
    if (!ExchangeInt(m_editSizes[i], r.Size[i])) return false;
  for (const CNumberField& f : kNumberFields) {
    const bool ok = f.pitchLimit ? ExchangeInt(Edit(f.id), r.*f.value, 0, 9999)
                                 : ExchangeInt(Edit(f.id), r.*f.value);
    if (!ok) return false;
  }
  r.SkirtType = m_radioSkirt[1]->isChecked() ? 1 : 0;
  for (int g = 0; g < 2; ++g)
    for (int s = 0; s < 8; ++s) r.Details[g][s].Used = m_sideButtons[g][s]->isChecked() ? 1 : 0;
  ApplyFootingSectionFields(r, fields);
  return true;
}

void CDlgBaseSection::ShowSkirtMode(int mode) {
  Button(2502)->setEnabled(mode != 0);
  Edit(2499)->setEnabled(mode == 0);
  Edit(2501)->setEnabled(mode == 0);
}

void CDlgBaseSection::ShowShapeStates(int shape) {
  const int dimensions = FootingShapeDimensionCount(shape);
  for (int i = 0; i < 8; ++i) m_editSizes[i]->setEnabled(i < dimensions && i < 7);
  const bool diagonals = FootingShapeHasDiagonals(shape);
  Edit(2508)->setEnabled(diagonals);
  Edit(2510)->setEnabled(diagonals);
  const int sides = FootingShapeSideCount(shape);
  for (int g = 0; g < 2; ++g)
    for (int s = 0; s < 8; ++s) m_sideButtons[g][s]->setEnabled(s < sides);
}

void CDlgBaseSection::ShowFloorName(int floorIndex) {
  QString name = QStringLiteral("不明");
  if (floorIndex == rbui::kSectionAllFloors)
    name = QStringLiteral("各階共通");
  else if (floorIndex >= 0 && floorIndex <= rbui::kSectionMaxFloor)
    name = QString::fromStdString(m_app.m_Floors.FloorName[static_cast<size_t>(floorIndex)]);
  m_editFloorName->setText(name);
}

void CDlgBaseSection::OnFloorLeft() {
  CPartBaseRecord fields = m_Record;
  if (!ReadFields(&fields)) return;
  ShowFloorName(fields.FloorIndex);
}

void CDlgBaseSection::OnSkirtMode(int mode) { ShowSkirtMode(mode); }

CFootingSketch CDlgBaseSection::Sketch(int left, int top, int right, int bottom) const {
  return FootingSketchPrimitives(m_Record.TypeIndex, m_Record.Size, left, top, right, bottom);
}

void CDlgBaseSection::Redraw() {
  CPartBaseRecord fields = m_Record;
  if (!ReadFields(&fields)) return;
  SyncFootingSectionOutline(fields.TypeIndex, fields.Size, &m_Record);
  ApplyFootingSectionFields(fields, &m_Record);
  ShowShapeStates(m_Record.TypeIndex);
  m_sketch->update();
}

// The dialog base filters the application's events, so every focus change passes here once.
// The field's rule runs once the focus has settled: a refused value then takes the focus back
// without starting another leave of the same field.
bool CDlgBaseSection::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    const bool floor = watched == m_editFloor;
    bool size = false;
    for (QLineEdit* edit : m_editSizes) size = size || watched == edit;
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // A message box or another window taking the focus is no leaving of the field.
    const bool moved = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    if ((floor || size) && moved && isVisible()) {
      QTimer::singleShot(0, this, [this, floor] {
        if (floor)
          OnFloorLeft();
        else
          Redraw();
      });
    }
  }
  return rbui::CSuiteDialog::eventFilter(watched, event);
}

// ---- numbers ----

void CDlgBaseSection::Load(std::int32_t number) {
  rbui::CWaitCursor wait;
  m_unread.Clear();
  try {
    LoadPartBase(m_app.m_strProjectFolder, number, &m_Record);
  } catch (const CDBException& e) {
    CCtrlDBPartBase().InitRecord(&m_Record);
    m_unread.Tell(rbui::kUnreadSection, number, m_app.m_strProjectFolder, "[PartBase]", e);
  }
  m_Record.RcdNo = number;
}

void CDlgBaseSection::GoTo(std::int32_t number) {
  Load(number);
  // The fields show the section as stored, so only a missing outline is computed here.
  SyncFootingSectionOutline(m_Record.TypeIndex, m_Record.Size, &m_Record);
  RecordToDialog();
  m_sketch->update();
  m_editMark->setFocus();
}

void CDlgBaseSection::OnPrevious() {
  if (m_Record.RcdNo <= 1) return;
  rbui::Ui().Beep();
  GoTo(m_Record.RcdNo - 1);
}

void CDlgBaseSection::OnNext() {
  rbui::Ui().Beep();
  GoTo(m_Record.RcdNo + 1);
}

void CDlgBaseSection::OnLoadPrevious() {
  if (!m_bHasLast) {
    rbui::Ui().MessageBox(kMsgBaseSectionNoPrevious, rbui::kCaptionConfirm, rbui::Buttons::Ok,
                          rbui::Icon::Information);
    return;
  }
  if (rbui::Ui().MessageBox(kMsgBaseSectionLoadPreviousAsk, rbui::kCaptionConfirm,
                            rbui::Buttons::YesNo, rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  const std::int32_t number = m_Record.RcdNo;
  m_Record = m_Last;
  m_Record.RcdNo = number;
  RecordToDialog();
  m_sketch->update();
  m_editMark->setFocus();
}

// ---- registration ----

bool CDlgBaseSection::CheckInput(const CPartBaseRecord& fields) {
  if (fields.Mark.empty()) {
    rbui::Ui().MessageBox(kMsgBaseSectionMarkMissing, rbui::kCaptionInputError, rbui::Buttons::Ok,
                          rbui::Icon::Warning);
    return false;
  }
  for (const char* question : FootingSectionQuestions(fields))
    if (rbui::Ui().MessageBox(question, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                              rbui::Icon::Question) == rbui::Answer::Yes)
      return false;
  return true;
}

void CDlgBaseSection::OnOK() {
  if (m_unread.Refused()) return;
  CPartBaseRecord fields = m_Record;
  if (!ReadFields(&fields)) return;
  if (!CheckInput(fields)) return;
  {
    CPartBaseRecord stored = m_Record;
    SyncFootingSectionOutline(fields.TypeIndex, fields.Size, &stored);
    ApplyFootingSectionFields(fields, &stored);
    std::string why = CheckFootingSection(stored, EFieldNames::Labels);
    // No footing is calculated without a height (its skirt, erection and hairpin bars are
    // measured from it), so a section without one is refused here too.
    if (why.empty()) why = CheckPlausible("高さ", stored.Height, EPlausible::SectionSize);
    if (!why.empty()) {
      rbui::Ui().MessageBox(why, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
      return;
    }
    // Bars given a diameter at a pitch of 0 are not laid: said, not refused.
    if (const std::vector<std::string> notLaid = FootingBarsNotLaid(stored, EFieldNames::Labels);
        !notLaid.empty())
      rbui::Ui().MessageBox(BarsNotLaidNote(notLaid), rbui::kCaptionConfirm, rbui::Buttons::Ok,
                            rbui::Icon::Information);
  }
  if (rbui::Ui().MessageBox(kMsgBaseSectionRegisterAsk, rbui::kCaptionConfirm,
                            rbui::Buttons::YesNo, rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  // The outline follows the fields as registered, also when no redraw came in between.
  SyncFootingSectionOutline(fields.TypeIndex, fields.Size, &m_Record);
  ApplyFootingSectionFields(fields, &m_Record);
  bool saved = false;
  {
    rbui::CWaitCursor wait;
    CPartBaseRecord record = m_Record;
    try {
      saved = SavePartBase(m_app.m_strProjectFolder, record.RcdNo, &record);
    } catch (const CDBException& e) {
      std::cerr << "FootingSections: [PartBase] not written: " << e.what() << '\n';
    }
  }
  if (!saved) {
    rbui::Ui().MessageBox(kMsgBaseSectionSaveFailed, rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Error);
    return;
  }
  m_bSaved = true;
  m_Last = m_Record;
  m_bHasLast = true;
  GoTo(m_Record.RcdNo + 1);
}

void CDlgBaseSection::reject() {
  if (rbui::Ui().MessageBox(kMsgBaseSectionCancelAsk, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  QDialog::reject();
}

// ---- the side buttons ----

void CDlgBaseSection::OnSideButton(int group, int side) {
  if (group < 0 || group > 1 || side < 0 || side > 7) return;
  QPushButton* button = m_sideButtons[group][side];
  CPartBaseDetailEntry& entry = m_Record.Details[group][side];
  CPartBaseRecord fields = m_Record;
  if (!ReadFields(&fields)) {
    button->setChecked(entry.Used != 0);
    return;
  }
  rbui::Ui().Beep();
  CPartBaseDetailEntry edited = entry;
  if (m_subDialogs.BarArrangement && m_subDialogs.BarArrangement(*this, group, side, edited))
    entry = edited;
  // The click toggled the button; it ends showing whether the side has a bar setting.
  button->setChecked(entry.Used != 0);
}

void CDlgBaseSection::OnSkirtBars() {
  rbui::Ui().Beep();
  CPartBaseRecord section = m_Record;
  if (!m_subDialogs.SkirtBars ||
      !m_subDialogs.SkirtBars(*this, m_comboShape->currentIndex(), section))
    return;
  for (int g = 2; g < 4; ++g)
    for (int s = 0; s < 8; ++s) m_Record.Details[g][s] = section.Details[g][s];
}

void CDlgBaseSection::OnAnchor() {
  rbui::Ui().Beep();
  CPartBaseRecord section = m_Record;
  if (!m_subDialogs.Anchor || !m_subDialogs.Anchor(*this, section)) return;
  m_Record.AnchStdType0 = section.AnchStdType0;
  m_Record.AnchStdType1 = section.AnchStdType1;
  m_Record.AnchPartialType0 = section.AnchPartialType0;
  m_Record.AnchPartialType1 = section.AnchPartialType1;
  m_Record.SkirtEdgeLength0 = section.SkirtEdgeLength0;
  m_Record.SkirtEdgeLength1 = section.SkirtEdgeLength1;
  m_Record.AnchTypeIndex = section.AnchTypeIndex;
}

void CDlgBaseSection::OnShapeCheck() {
  CPartBaseRecord fields = m_Record;
  if (!ReadFields(&fields)) return;
  // The check shows the outline of the dimensions as typed, also when no redraw came in between;
  // an outline adjusted before is kept while shape and dimensions stay.
  SyncFootingSectionOutline(fields.TypeIndex, fields.Size, &m_Record);
  ApplyFootingSectionFields(fields, &m_Record);
  rbui::Ui().Beep();
  CFootingOutline outline = CFootingOutline::FromRecord(m_Record);
  if (m_subDialogs.ShapeCheck && m_subDialogs.ShapeCheck(*this, m_Record, outline))
    outline.ToRecord(&m_Record);
  Redraw();
}

bool RunBaseSection(const CSectionRegisterApp& app, std::int32_t number, QWidget* parent) {
  CDlgBaseSection dialog(app, number, parent);
  dialog.SetSubDialogs(FootingSectionSubDialogs());
  dialog.exec();
  return dialog.Saved();
}
