/*
 * Edits the twelve extra-thickness bar rules one at a time and draws a schematic section of the
 * girder for the chosen position. The constructor loads the whole rule table and builds the
 * widgets; after that one rule is on screen at a time. Changing the kind or the position writes
 * the fields back into the rule being left and then shows the new one, so edits gather in m_rules
 * without touching the project. Accepting stores the rule on screen, saves the table and hands it
 * to the caller's callback. The preview can also be drawn by other code through its static drawing
 * method.
 */
#include "common/ui/dlggirderaddsetting.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QFontMetrics>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"

namespace {

// The numeric fields and the rule values they show.
struct CRuleField {
  // The number in the widget's object name "edit<id>" and its key in m_fields.
  int id;
  // A pointer to member, so that one loop can read or write the same value in whichever rule is
  // current.
  std::int32_t CGirderAddRule::*value;
};
// LoadRule and StoreRule both walk this table, so a value listed here is shown and stored alike.
// Each id needs an AddField call in the constructor, because both loops use the result of Field
// without a null test. 2626 is absent: it is a read-only repeat of PieceLimit, and storing it too
// would give that value two sources.
constexpr CRuleField kRuleFields[] = {
    {1869, &CGirderAddRule::MainSize},   {2624, &CGirderAddRule::PieceLimit},
    {2625, &CGirderAddRule::PieceA},     {2627, &CGirderAddRule::PieceB},
    {2628, &CGirderAddRule::PiecePitch}, {2631, &CGirderAddRule::StrSize},
    {2632, &CGirderAddRule::StrPitch},   {2633, &CGirderAddRule::BellyLimit},
    {2635, &CGirderAddRule::BellySize},  {2634, &CGirderAddRule::BellyPitch},
    {2638, &CGirderAddRule::BellyPiece}, {2636, &CGirderAddRule::RistSize},
    {2637, &CGirderAddRule::RistPitch},  {2640, &CGirderAddRule::EstD},
    {2641, &CGirderAddRule::EstM},
};

// The order fixes the kind number: the combo index is multiplied by 3 to find the rule, so
// reordering the names would attach them to other stored rules.
const char* const kKindNames[] = {"基礎梁増打仕様", "基礎小梁増打仕様", "梁増打仕様",
                                  "小梁増打仕様"};

// Zero and negative values appear as an empty field, not as a number: 13 gives "13", 0 gives "".
QString ShownValue(std::int32_t value) { return value > 0 ? QString::number(value) : QString(); }

const QColor kOutline(16, 16, 255);
const QColor kHatch(200, 200, 200);
const QColor kBar(255, 64, 64);

}  // namespace

// ---- preview ----

CGirderAddPreview::CGirderAddPreview(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Box);
  setMinimumSize(200, 160);
}

// Only records the state; update() queues the repaint, and paintEvent reads the members when it
// runs.
void CGirderAddPreview::SetPosition(int position, bool shearConnector) {
  m_position = position;
  m_shearConnector = shearConnector;
  update();
}

void CGirderAddPreview::SetLabelFont(const std::string& face, int height) {
  m_face = face;
  m_height = height;
  update();
}

void CGirderAddPreview::SetDimensions(bool on) {
  m_dimensions = on;
  update();
}

void CGirderAddPreview::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  QFont font = this->font();
  if (!m_face.empty()) font.setFamily(QString::fromStdString(m_face));
  // The face height is scaled by three quarters in whole numbers, with 6 pixels as the floor: 16
  // gives 12, while 7 gives 5 and is raised to 6. A height of 0 keeps the widget's own font size.
  if (m_height > 0) font.setPixelSize(std::max(6, m_height * 3 / 4));
  // The registration's pictures lie 3 units inside their frames, the settings' picture 5.
  const int inset = m_dimensions ? 3 : 5;
  DrawSection(painter, rect().adjusted(inset, inset, -inset, -inset), m_position, m_shearConnector,
              font, m_dimensions);
}

// Works from the box and its arguments alone, without preview state, so any painter can be used.
// All lengths are fractions of the box, and the picture scales with it.
void CGirderAddPreview::DrawSection(QPainter& painter, const QRect& box, int position,
                                    bool shearConnector, const QFont& labelFont,
                                    bool dimensions) {
  // The painter belongs to the caller: clip, pens, brush and font are put back by the restore at
  // the end.
  painter.save();
  painter.setClipRect(box);
  painter.fillRect(box, Qt::white);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setFont(labelFont);
  // The girder in the middle of the box, the slab across its top, the zone by position.
  const double w = box.width(), h = box.height();
  // In a box of 200 x 160 at the origin the girder spans x 70 to 130 and y 40 to 120, and the slab
  // y 24 to 40, so the slab's lower edge meets the girder's top.
  const QRectF girder(box.left() + w * 0.35, box.top() + h * 0.25, w * 0.3, h * 0.5);
  const QRectF slab(box.left() + w * 0.05, box.top() + h * 0.15, w * 0.9, h * 0.1);
  QRectF zone;
  // In the same 200 x 160 box the bottom zone runs from y 120 to 144 under the girder, the side
  // zone from x 130 to 160 and y 48 to 120 on its right, and the top zone from y 8 to 24 above the
  // slab. Any position other than 1 or 2 is drawn as the top.
  switch (position) {
    case 1: zone = QRectF(girder.left(), girder.bottom(), girder.width(), h * 0.15); break;
    case 2: zone = QRectF(girder.right(), girder.top() + h * 0.05, w * 0.15, girder.height() - h * 0.05); break;
    default: zone = QRectF(girder.left(), slab.top() - h * 0.1, girder.width(), h * 0.1); break;
  }
  painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
  painter.setBrush(QBrush(kHatch, Qt::DiagCrossPattern));
  painter.drawRect(zone);
  // Without this the slab and the girder would be filled with the hatch as well.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(kOutline, 2));
  painter.drawRect(slab);
  painter.drawRect(girder);
  // Two main bars in the zone and the stirrup around them, anchored into the girder.
  painter.setPen(QPen(kBar, 2));
  // The bar radius is 2% of the shorter side but at least 2, so the bars stay visible in small
  // boxes: 160 gives 3.2, 80 gives 2.
  const double r = std::max(2.0, std::min(w, h) * 0.02);
  const QRectF inner = zone.adjusted(zone.width() * 0.2, zone.height() * 0.25,
                                     -zone.width() * 0.2, -zone.height() * 0.25);
  // The side zone is taller than wide, so its two bars stand one above the other; in the other
  // zones they lie side by side.
  const bool sideways = position == 2;
  const QPointF a = sideways ? QPointF(inner.center().x(), inner.top()) : QPointF(inner.left(), inner.center().y());
  const QPointF b = sideways ? QPointF(inner.center().x(), inner.bottom()) : QPointF(inner.right(), inner.center().y());
  painter.drawEllipse(a, r, r);
  painter.drawEllipse(b, r, r);
  QPainterPath stirrup;
  // The bar centres lie on the edge of the inner rectangle. Growing it by two radii leaves one
  // radius of space between each circle and the stirrup.
  const QRectF around = inner.adjusted(-r * 2, -r * 2, r * 2, r * 2);
  // The shear connector shape exists for the top position alone; with the flag set, the bottom and
  // side still get the closed stirrup.
  if (position == 0 && shearConnector) {
    // The open shape of a shear connector: a U standing in the girder below the zone.
    stirrup.moveTo(around.topLeft());
    // The legs end 30% down the girder. Each stroke starts with its own moveTo, which leaves the
    // shape open at the lower end.
    stirrup.lineTo(around.left(), girder.top() + girder.height() * 0.3);
    stirrup.moveTo(around.topRight());
    stirrup.lineTo(around.right(), girder.top() + girder.height() * 0.3);
    stirrup.moveTo(around.topLeft());
    stirrup.lineTo(around.topRight());
  } else {
    stirrup.addRect(around);
  }
  painter.drawPath(stirrup);
  // The anchorage: a thin line from the zone into the girder with its label.
  painter.setPen(QPen(Qt::black, 1));
  const QPointF from = zone.center();
  const QPointF to = girder.center();
  painter.drawLine(from, to);
  painter.drawText(QPointF(to.x() + 4, to.y()), QStringLiteral("定着"));
  if (dimensions) {
    // The width b and the height a of the zone, measured beside it.
    const double gap = std::max(3.0, h * 0.03);
    const QPointF bFrom(zone.left(), zone.bottom() + gap), bTo(zone.right(), zone.bottom() + gap);
    const QPointF aFrom(zone.right() + gap, zone.top()), aTo(zone.right() + gap, zone.bottom());
    painter.drawLine(bFrom, bTo);
    painter.drawLine(aFrom, aTo);
    // drawText takes the baseline, so the ascent is added to bring the letter below the dimension
    // line instead of across it.
    painter.drawText(QPointF((bFrom.x() + bTo.x()) / 2, bFrom.y() + QFontMetrics(labelFont).ascent() + 1),
                     QStringLiteral("b"));
    painter.drawText(QPointF(aFrom.x() + 3, (aFrom.y() + aTo.y()) / 2), QStringLiteral("a"));
  }
  painter.restore();
}

// ---- dialog ----

QLineEdit* CDlgGirderAddSetting::AddField(int id) {
  // The dialog is the Qt parent and owns the field; the two maps only hold pointers for lookup by
  // id. Being in both, a field is found by Field and by Control.
  auto* edit = new QLineEdit(this);
  edit->setObjectName(QStringLiteral("edit%1").arg(id));
  edit->setMaximumWidth(70);
  m_fields[id] = edit;
  m_controls[id] = edit;
  return edit;
}

CDlgGirderAddSetting::CDlgGirderAddSetting(CGirderAddSettingParams params, QWidget* parent)
    : rbui::CSettingsDialog(parent), m_params(std::move(params)) {
  setWindowTitle(QStringLiteral(" 増 打設 定"));
  std::string loadFault;
  // Loaded before any widget exists, but a fault is kept in loadFault and told at the end of the
  // constructor, when the dialog is complete.
  m_rules = LoadGirderAddRules(m_params.ProjectFolder, &loadFault);

  // The value becomes the button's id in its group. It is the number LoadRule looks up and
  // StoreRule writes into the rule, so it must not follow the layout order.
  auto radio = [this](QButtonGroup* group, int id, const char* text, int value) {
    auto* button = new QRadioButton(QString::fromUtf8(text), this);
    button->setObjectName(QStringLiteral("radio%1").arg(id));
    group->addButton(button, value);
    m_controls[id] = button;
    return button;
  };
  auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };

  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  layout->addLayout(top);
  top->addWidget(label("対象部位"));
  m_comboKind = new QComboBox(this);
  m_comboKind->setObjectName(QStringLiteral("combo1006"));
  m_controls[1006] = m_comboKind;
  for (const char* name : kKindNames) m_comboKind->addItem(QString::fromUtf8(name));
  top->addWidget(m_comboKind);
  m_groupPosition = new QButtonGroup(this);
  // The ids 0, 1 and 2 serve as the position in the rule index and as the case in DrawSection.
  top->addWidget(radio(m_groupPosition, 1007, "上部", 0));
  top->addWidget(radio(m_groupPosition, 1008, "下部", 1));
  top->addWidget(radio(m_groupPosition, 1009, "側部", 2));
  top->addStretch();

  auto* body = new QHBoxLayout;
  layout->addLayout(body);
  auto* left = new QVBoxLayout;
  body->addLayout(left);

  auto* mainBox = new QGroupBox(QStringLiteral("主 筋"), this);
  auto* mainGrid = new QGridLayout(mainBox);
  m_groupMain = new QButtonGroup(this);
  mainGrid->addWidget(radio(m_groupMain, 2619, "同径", 0), 0, 0);
  mainGrid->addWidget(radio(m_groupMain, 2620, "一段落", 1), 0, 1);
  mainGrid->addWidget(radio(m_groupMain, 2621, "固定径 Ｄ", 2), 1, 0);
  mainGrid->addWidget(AddField(1869), 1, 1);
  // Stands third in the first row but stores 3, since 2 belongs to the fixed diameter.
  mainGrid->addWidget(radio(m_groupMain, 2642, "二段落", 3), 0, 2);
  m_groupPiece = new QButtonGroup(this);
  mainGrid->addWidget(label("本数"), 2, 0);
  mainGrid->addWidget(radio(m_groupPiece, 2622, "固定本数", 0), 3, 0);
  mainGrid->addWidget(label("b <="), 3, 1);
  mainGrid->addWidget(AddField(2624), 3, 2);
  mainGrid->addWidget(AddField(2625), 3, 3);
  mainGrid->addWidget(label("b  >"), 4, 1);
  // Repeats the limit of the row above, because "b <=" and "b >" share one threshold. LoadRule
  // fills it from the stored rule.
  QLineEdit* shownLimit = AddField(2626);
  shownLimit->setReadOnly(true);
  mainGrid->addWidget(shownLimit, 4, 2);
  mainGrid->addWidget(AddField(2627), 4, 3);
  mainGrid->addWidget(radio(m_groupPiece, 2623, "ピッチ指定", 1), 5, 0);
  mainGrid->addWidget(label("＠"), 5, 1);
  mainGrid->addWidget(AddField(2628), 5, 2);
  left->addWidget(mainBox);

  auto* strBox = new QGroupBox(QStringLiteral("帯筋(ｽﾀﾗｯﾌﾟ)"), this);
  auto* strGrid = new QGridLayout(strBox);
  m_groupStirrup = new QButtonGroup(this);
  strGrid->addWidget(radio(m_groupStirrup, 2629, "同径・同ピッチ", 0), 0, 0);
  strGrid->addWidget(radio(m_groupStirrup, 2630, "固定", 1), 1, 0);
  strGrid->addWidget(label("Ｄ"), 1, 1);
  strGrid->addWidget(AddField(2631), 1, 2);
  strGrid->addWidget(label("＠"), 1, 3);
  strGrid->addWidget(AddField(2632), 1, 4);
  strGrid->addWidget(radio(m_groupStirrup, 2643, "在来・同径ﾋﾟｯﾁ", 2), 2, 0);
  m_checkShear = new QCheckBox(QStringLiteral("ｼｬｰｺﾈｸﾀ型"), this);
  m_checkShear->setObjectName(QStringLiteral("check2639"));
  m_controls[2639] = m_checkShear;
  strGrid->addWidget(m_checkShear, 3, 0);
  left->addWidget(strBox);

  auto* bellyBox = new QGroupBox(QStringLiteral("腹筋"), this);
  auto* bellyGrid = new QGridLayout(bellyBox);
  bellyGrid->addWidget(label("a >="), 0, 0);
  bellyGrid->addWidget(AddField(2633), 0, 1);
  bellyGrid->addWidget(label("Ｄ"), 0, 2);
  bellyGrid->addWidget(AddField(2635), 0, 3);
  bellyGrid->addWidget(label("＠"), 0, 4);
  bellyGrid->addWidget(AddField(2634), 0, 5);
  bellyGrid->addWidget(label("×"), 0, 6);
  bellyGrid->addWidget(AddField(2638), 0, 7);
  bellyGrid->addWidget(label("巾止め"), 1, 0);
  bellyGrid->addWidget(label("Ｄ"), 1, 2);
  bellyGrid->addWidget(AddField(2636), 1, 3);
  bellyGrid->addWidget(label("＠"), 1, 4);
  bellyGrid->addWidget(AddField(2637), 1, 5);
  bellyGrid->addWidget(label("定着長"), 2, 0);
  bellyGrid->addWidget(AddField(2640), 2, 1);
  bellyGrid->addWidget(label("d +"), 2, 2);
  bellyGrid->addWidget(AddField(2641), 2, 3);
  left->addWidget(bellyBox);

  auto* previewBox = new QGroupBox(QStringLiteral("描画確認"), this);
  auto* previewLayout = new QVBoxLayout(previewBox);
  m_preview = new CGirderAddPreview(this);
  m_preview->setObjectName(QStringLiteral("static1032"));
  m_controls[1032] = m_preview;
  previewLayout->addWidget(m_preview);
  body->addWidget(previewBox, 1);

  auto* buttons = new QGridLayout;
  layout->addLayout(buttons);
  m_btnOk = new QPushButton(QStringLiteral("登録"), this);
  m_btnOk->setObjectName(QStringLiteral("button1"));
  m_btnCancel = new QPushButton(QStringLiteral("中断"), this);
  m_btnCancel->setObjectName(QStringLiteral("button2"));
  buttons->addWidget(m_btnOk, 0, 0);
  buttons->addWidget(m_btnCancel, 0, 1);
  buttons->addWidget(label("F12"), 1, 0, Qt::AlignCenter);
  buttons->addWidget(label("ESC"), 1, 1, Qt::AlignCenter);

  connect(m_btnOk, &QPushButton::clicked, this, &CDlgGirderAddSetting::accept);
  connect(m_btnCancel, &QPushButton::clicked, this, &CDlgGirderAddSetting::reject);
  // idClicked comes from clicks and not from setChecked, so LoadRule can set the buttons without
  // calling back here.
  for (QButtonGroup* group : {m_groupMain, m_groupPiece, m_groupStirrup})
    connect(group, &QButtonGroup::idClicked, this, [this] { UpdateControls(); });
  connect(m_groupPosition, &QButtonGroup::idClicked, this,
          &CDlgGirderAddSetting::OnPositionChanged);
  // activated and clicked report user actions only. A signal that also fired on setCurrentIndex or
  // setChecked would run the handlers, which store the fields, while the fields were still being
  // filled.
  connect(m_comboKind, &QComboBox::activated, this, &CDlgGirderAddSetting::OnKindChanged);
  connect(m_checkShear, &QCheckBox::clicked, this, &CDlgGirderAddSetting::OnShearConnector);

  SetFunctionKeyGuard(m_params.F12Guard);
  if (m_params.F12Registers) MapKey(Qt::Key_F12, [this] { accept(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  SetEnterMovesFocus(true);
  if (m_params.FastEnterRegisters) {
    SetEnterButton(m_btnOk);
    SetFastEnterPressesEnterButton(true);
  }
  StampKeyTime();

  // The combo and the position button must be set before LoadRule, which takes the kind and
  // position from these widgets.
  m_comboKind->setCurrentIndex(m_nKind);
  m_groupPosition->button(m_nPosition)->setChecked(true);
  LoadRule();
  UpdateControls();
  // Rules that could not be read are told; the defaults shown in their place are never saved.
  TellLoadFault(loadFault);
}

QLineEdit* CDlgGirderAddSetting::Field(int id) const {
  auto it = m_fields.find(id);
  return it == m_fields.end() ? nullptr : it->second;
}

QWidget* CDlgGirderAddSetting::Control(int id) const {
  // The two push buttons are not in m_controls and are answered here; any other unknown id gives
  // null.
  if (id == 1) return m_btnOk;
  if (id == 2) return m_btnCancel;
  auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : it->second;
}

void CDlgGirderAddSetting::LoadRule() {
  // Reads the widgets, not m_nKind and m_nPosition. Both calls give -1 when nothing is chosen,
  // which is raised to 0.
  const int kind = std::max(0, m_comboKind->currentIndex());
  const int position = std::max(0, m_groupPosition->checkedId());
  // Three positions follow each other within a kind: kind 2 and position 1 give rule 7, kind 3 and
  // position 2 give 11, the last.
  const CGirderAddRule& rule = m_rules[kind * 3 + position];
  auto check = [](QButtonGroup* group, int value) {
    if (QAbstractButton* button = group->button(value)) {
      button->setChecked(true);
    } else if (QAbstractButton* checked = group->checkedButton()) {
      // A stored value outside the choices shows no choice.
      group->setExclusive(false);
      // An exclusive group does not let its checked button be unchecked, hence the switch around
      // this line. Without it, the previous rule's choice would stay on screen and be stored into
      // this rule.
      checked->setChecked(false);
      group->setExclusive(true);
    }
  };
  check(m_groupMain, rule.MainType);
  check(m_groupPiece, rule.PieceType);
  check(m_groupStirrup, rule.StrType);
  m_checkShear->setChecked(rule.StrProcess != 0);
  for (const CRuleField& field : kRuleFields) Field(field.id)->setText(ShownValue(rule.*field.value));
  Field(2626)->setText(ShownValue(rule.PieceLimit));
  m_preview->SetPosition(position, rule.StrProcess != 0);
}

void CDlgGirderAddSetting::StoreRule() {
  // Uses the members, which still name the rule being left when a handler calls this; the widgets
  // already show the new choice by then.
  CGirderAddRule& rule = m_rules[m_nKind * 3 + m_nPosition];
  // A group without a choice keeps the stored value.
  if (m_groupMain->checkedId() >= 0) rule.MainType = m_groupMain->checkedId();
  if (m_groupPiece->checkedId() >= 0) rule.PieceType = m_groupPiece->checkedId();
  if (m_groupStirrup->checkedId() >= 0) rule.StrType = m_groupStirrup->checkedId();
  rule.StrProcess = m_checkShear->isChecked() ? 1 : 0;
  // Disabled fields are stored too, so a value outside the current option is kept for when that
  // option is chosen again.
  for (const CRuleField& field : kRuleFields)
    rule.*field.value = LeadingInteger(Field(field.id)->text().toStdString());
}

// Must follow LoadRule, since it goes by the checked buttons. Fields are only enabled or disabled
// here; their text stays.
void CDlgGirderAddSetting::UpdateControls() {
  Field(1869)->setEnabled(m_groupMain->checkedId() == 2);
  const bool fixedCount = m_groupPiece->checkedId() == 0;
  // Tested on its own rather than as the opposite of fixedCount: with no choice checkedId is -1
  // and both sets of fields are disabled.
  const bool byPitch = m_groupPiece->checkedId() == 1;
  Field(2624)->setEnabled(fixedCount);
  Field(2625)->setEnabled(fixedCount);
  Field(2627)->setEnabled(fixedCount);
  Field(2628)->setEnabled(byPitch);
  const bool fixedStirrup = m_groupStirrup->checkedId() == 1;
  Field(2631)->setEnabled(fixedStirrup);
  Field(2632)->setEnabled(fixedStirrup);
}

void CDlgGirderAddSetting::OnPositionChanged(int position) {
  // The order matters: storing after m_nPosition has changed would write the old rule's fields
  // over the new rule.
  StoreRule();
  m_nPosition = position;
  LoadRule();
  UpdateControls();
}

void CDlgGirderAddSetting::OnKindChanged(int kind) {
  rbui::Ui().Beep();
  StoreRule();
  m_nKind = kind;
  LoadRule();
  UpdateControls();
}

void CDlgGirderAddSetting::OnShearConnector() {
  rbui::Ui().Beep();
  // Stores every field of the current rule, not just the check box; the rule stays the same, so
  // nothing is reloaded.
  StoreRule();
  m_preview->SetPosition(m_nPosition, m_checkShear->isChecked());
}

void CDlgGirderAddSetting::accept() {
  if (TellIfLoadFailed()) return;
  if (rbui::Ui().MessageBox("登録しますか？", rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes) {
    return;
  }
  // Rules edited earlier were stored when the user moved away from them; this call adds the one
  // still on screen. It comes after the question, so answering No changes nothing in m_rules.
  StoreRule();
  std::string error;
  bool saved = false;
  {
    // The inner block ends the wait cursor before the error message can appear.
    rbui::CWaitCursor wait;
    saved = SaveGirderAddRules(m_params.ProjectFolder, m_rules, &error);
  }
  if (!saved) {
    // Not saved: the user is told and can try again or leave with "中断".
    rbui::Ui().MessageBox(std::string(kMsgAddRulesNotSaved) + "\n" + error, rbui::kCaptionError,
                          rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  // Runs after a successful save and before the dialog closes, so the caller's copy matches what
  // was saved. An unset callback is skipped.
  if (m_params.Confirmed) m_params.Confirmed(m_rules);
  rbui::CSettingsDialog::accept();
}

void CDlgGirderAddSetting::reject() { rbui::CSettingsDialog::reject(); }
