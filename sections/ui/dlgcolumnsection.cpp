/*
 * Edits one column section at a time. m_Rec holds the section; two tables pair control ids with
 * its columns, so ShowRecord can copy it to the controls and CollectRecord back. Loading a number
 * replaces m_Rec, while the drawing and the pictures are painted from what the controls hold at
 * that moment. Registration collects, checks, asks and saves, then keeps the section in m_Last and
 * moves to the next number. The settings editor runs as a child program: registering and closing
 * are refused while it runs, and its settings are read again once it has ended.
 */
#include "sections/ui/dlgcolumnsection.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <iostream>

#include "common/db/dbexception.h"
#include "common/db/sectionops.h"
#include "common/platform/uiservices.h"
#include "common/rebar/membercheck.h"
#include "common/ui/fieldcheck.h"
#include "sections/columnsectionrules.h"
#include "sections/ui/dlgcolumnsubdialogs.h"

namespace {

using Field = std::int32_t CPartChainRecord::*;

// The integer fields of the editor and the columns they show.
const std::pair<int, Field> kIntFields[] = {
    {1021, &CPartChainRecord::SizeX},          {1022, &CPartChainRecord::SizeY},
    {1026, &CPartChainRecord::SizeXX},         {1027, &CPartChainRecord::SizeYY},
    {1016, &CPartChainRecord::MainSizeY},      {1017, &CPartChainRecord::MainPieceY},
    {1035, &CPartChainRecord::MainSizeX},      {1036, &CPartChainRecord::MainPieceX},
    {1012, &CPartChainRecord::MainSizeXX},     {1014, &CPartChainRecord::MainPieceXX},
    {1013, &CPartChainRecord::MainSizeYY},     {1019, &CPartChainRecord::MainPieceYY},
    {1043, &CPartChainRecord::HoopMainSize},   {1044, &CPartChainRecord::HoopMainPitch},
    {1047, &CPartChainRecord::HoopMainSizeSub}, {1045, &CPartChainRecord::HoopMainPitchSub},
    {1050, &CPartChainRecord::HoopMainPieceX}, {1051, &CPartChainRecord::HoopMainPieceY},
    {1052, &CPartChainRecord::HoopMainSizeP},  {1053, &CPartChainRecord::HoopMainPitchP},
    {1055, &CPartChainRecord::HoopMainSizeSubP}, {1056, &CPartChainRecord::HoopMainPitchSubP},
    {1057, &CPartChainRecord::HoopMainPieceXP}, {1058, &CPartChainRecord::HoopMainPieceYP},
    {1060, &CPartChainRecord::SubSize},        {1064, &CPartChainRecord::SubPitch},
    {1065, &CPartChainRecord::SubPieceX},      {1067, &CPartChainRecord::SubPieceY},
};

// The combos and the columns that store their positions.
const std::pair<int, Field> kComboFields[] = {
    {1031, &CPartChainRecord::MainMatrialYIndex},
    {1086, &CPartChainRecord::SizeTypeMainYIndex},
    {1042, &CPartChainRecord::HoopMainMatrialIndex},
    {1089, &CPartChainRecord::HoopMainTypeIndex},
    {1046, &CPartChainRecord::HoopMainMatrialSubIndex},
    {1090, &CPartChainRecord::HoopMainTypeSubIndex},
    {1078, &CPartChainRecord::HoopTypeListMainIndex},
    {1049, &CPartChainRecord::HoopMainMatrialPIndex},
    {1091, &CPartChainRecord::HoopMainTypePIndex},
    {1054, &CPartChainRecord::HoopMainMatrialSubPIndex},
    {1092, &CPartChainRecord::HoopMainTypeSubPIndex},
    {1079, &CPartChainRecord::HoopTypeListMainPIndex},
    {1059, &CPartChainRecord::SubMatrialIndex},
    {1093, &CPartChainRecord::SubTypeIndex},
    {1080, &CPartChainRecord::SubHoopTypeListIndex},
};

// A hoop or tie material combo and the series combo of its line.
const std::pair<int, int> kMaterialSeries[] = {
    {1042, 1089}, {1046, 1090}, {1049, 1091}, {1054, 1092}, {1059, 1093}};

std::vector<std::string> ListOf(const char* const* begin, const char* const* end) {
  return std::vector<std::string>(begin, end);
}

}  // namespace

// The controls have to exist before ShowRecord fills them, and m_Rec has to be loaded before that.
// ShowFloorName comes after ShowRecord because it reads the floor from its field, not from m_Rec.
CDlgColumnSection::CDlgColumnSection(CSectionRegisterApp& app, std::int32_t number,
                                     QWidget* parent)
    : CColumnSectionDialogBase(parent), m_app(app) {
  setWindowTitle(QStringLiteral(" 柱 断 面 登 録"));
  InitRecord(&m_Rec);
  BuildControls();

  SetFunctionKeyGuard(EKeyGuard::None);
  const std::pair<int, void (CDlgColumnSection::*)()> keys[] = {
      {Qt::Key_F1, &CDlgColumnSection::OnCopyLast},
      {Qt::Key_F5, &CDlgColumnSection::OnPrev},
      {Qt::Key_F6, &CDlgColumnSection::OnNext},
      {Qt::Key_F7, &CDlgColumnSection::OnInFoundationBeam},
      {Qt::Key_F8, &CDlgColumnSection::OnAuxiliary},
      {Qt::Key_F9, &CDlgColumnSection::OnDiamond},
      {Qt::Key_F10, &CDlgColumnSection::OnSpecs},
      {Qt::Key_F12, &CDlgColumnSection::OnRegister}};
  // The init capture copies the member pointer: the lambda outlives the loop, and before C++20 a
  // structured binding cannot be captured by its plain name.
  for (const auto& [key, action] : keys) MapKey(key, [this, action = action] { (this->*action)(); });
  MapKey(Qt::Key_Escape, [this] { reject(); });
  SetEnterMovesFocus(true);
  SetMarkField(Edit(1005), kColumnMarkKind);
  StampKeyTime();

  {
    rbui::CWaitCursor wait;
    // The result is not needed here: an unreadable table has already been told, and m_Rec then
    // holds a blank section that can be shown.
    LoadNumber(number);
  }
  ShowRecord();
  ShowTotal();
  ShowFloorName();
  std::string shapeFault;
  {
    // The block ends the wait cursor before a message about the pictures can come up.
    rbui::CWaitCursor wait;
    m_slots = LoadColumnShapeSlots(m_app.m_strProgramFolder, &shapeFault);
  }
  // Pictures that cannot be read are told once, as the window opens; they stay blank.
  if (!shapeFault.empty())
    rbui::Ui().MessageBox(shapeFault, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
  Redraw();
}

CDlgColumnSection::~CDlgColumnSection() = default;

// Creates the controls under numeric ids, by which the other methods find them again. An id listed
// in kIntFields or kComboFields has to be made here, since ShowRecord and CollectRecord go through
// both tables without testing for a missing control.
void CDlgColumnSection::BuildControls() {
  const auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
  // The head across the top; below it the main bars and the ties, the two hoop families, and
  // the drawing side by side.
  auto* layout = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  auto* fields = new QVBoxLayout;
  auto* hoops = new QVBoxLayout;

  // Number, mark, floor, attribute, round column.
  auto* head = new QGroupBox(QStringLiteral("断面"), this);
  auto* headGrid = new QGridLayout(head);
  headGrid->addWidget(label("番号"), 0, 0);
  headGrid->addWidget(MakeEdit(1003, 80, EEdit::Shown), 0, 1);
  headGrid->addWidget(label("符号"), 0, 2);
  QLineEdit* mark = MakeEdit(1005, 120);
  mark->setMaxLength(kColumnMarkMaxChars);
  headGrid->addWidget(mark, 0, 3);
  headGrid->addWidget(label("階"), 0, 4);
  headGrid->addWidget(MakeEdit(1007, 40), 0, 5);
  Edit(1007)->setMaxLength(2);
  headGrid->addWidget(MakeEdit(1008, 120, EEdit::Shown), 0, 6);
  auto* attributes = new QHBoxLayout;
  m_attribute = new QButtonGroup(this);
  const std::pair<int, const char*> radios[] = {{1009, "一般"}, {1010, "柱脚"}, {1011, "柱頭"}};
  for (int i = 0; i < 3; ++i) {
    auto* radio = new QRadioButton(QString::fromUtf8(radios[i].second), this);
    radio->setObjectName(QStringLiteral("radio%1").arg(radios[i].first));
    // The button's place in the group is the stored value of Type: 0 一般, 1 柱脚, 2 柱頭. Reordering
    // the radios would change the meaning of stored sections.
    m_attribute->addButton(radio, i);
    RegisterControl(radios[i].first, radio);
    attributes->addWidget(radio);
  }
  m_round = new QCheckBox(QStringLiteral("丸柱"), this);
  m_round->setObjectName(QStringLiteral("check1081"));
  RegisterControl(1081, m_round);
  attributes->addWidget(m_round);
  attributes->addStretch();
  headGrid->addLayout(attributes, 1, 0, 1, 7);
  headGrid->setColumnStretch(7, 1);
  layout->addWidget(head);
  layout->addLayout(body);
  body->addLayout(fields);
  body->addLayout(hoops);

  // Dimensions and main bars.
  auto* mainBox = new QGroupBox(QStringLiteral("寸法・主筋"), this);
  auto* mainGrid = new QGridLayout(mainBox);
  const char* const sizeHeads[] = {"B", "D", "B'", "D'"};
  const int sizeIds[] = {1021, 1022, 1026, 1027};
  for (int i = 0; i < 4; ++i) {
    mainGrid->addWidget(label(sizeHeads[i]), 0, 2 * i);
    // B' and D' cannot be typed in, yet they are in kIntFields, so CollectRecord reads them back
    // like the typed sizes. Each size takes two grid columns: B' (i = 2) has its label in column 4
    // and its field in column 5.
    const EEdit kind = i >= 2 ? EEdit::Shown : EEdit::Input;
    mainGrid->addWidget(MakeEdit(sizeIds[i], kFieldWidth, kind), 0, 2 * i + 1);
  }
  const std::vector<std::string> materials = ColumnMaterialList(m_app);
  mainGrid->addWidget(label("主筋材質"), 1, 0, 1, 2);
  mainGrid->addWidget(MakeCombo(1031, ColumnMainBarMaterialList(m_app), 110), 1, 2, 1, 2);
  mainGrid->addWidget(label("合計"), 1, 4);
  mainGrid->addWidget(MakeEdit(1094, kFieldWidth, EEdit::Shown), 1, 5);
  // Face rows: series, diameter, count.
  mainGrid->addWidget(label("面"), 2, 0);
  mainGrid->addWidget(label("種別"), 2, 1);
  mainGrid->addWidget(label("径"), 2, 2);
  mainGrid->addWidget(label("本数"), 2, 3);
  const struct {
    const char* face;
    int series, diameter, count;
    bool editable;
  } faces[] = {{"D", 1086, 1016, 1017, true},
               {"B", 1095, 1035, 1036, true},
               {"B'", 1085, 1012, 1014, false},
               {"D'", 1088, 1013, 1019, false}};
  int row = 3;
  for (const auto& f : faces) {
    mainGrid->addWidget(label(f.face), row, 0);
    // The D face alone has a series combo, with the single entry "D"; the other three faces repeat
    // its text in read-only fields that ShowRecord fills.
    if (f.series == 1086) {
      mainGrid->addWidget(MakeCombo(1086, {"D"}, 50), row, 1);
    } else {
      mainGrid->addWidget(MakeEdit(f.series, 40, EEdit::Shown), row, 1);
    }
    // The editable flag covers the count only. The B face shows the difference: its count 1036 is
    // typed, its diameter 1035 is shown, and the one diameter typed in is 1016 of the D face.
    const EEdit diameterKind = f.diameter != 1016 ? EEdit::Shown : EEdit::Input;
    mainGrid->addWidget(MakeEdit(f.diameter, kFieldWidth, diameterKind), row, 2);
    mainGrid->addWidget(MakeEdit(f.count, kFieldWidth, f.editable ? EEdit::Input : EEdit::Shown),
                        row, 3);
    ++row;
  }
  fields->addWidget(mainBox);

  // Hoops of the general part and of the joint part, auxiliary ties: material, series,
  // diameter, pitch per line, legs B and D, shape.
  struct Line {
    int material, series, diameter, pitch;
  };
  // Builds one group of bar lines with its legs, shape combo and picture. The hoops pass two
  // lines, the ties pass null for the second. The lambda captures the locals of BuildControls by
  // reference, so it must not be kept beyond this method.
  auto hoopBox = [&](QVBoxLayout* target, const char* title, const Line& first, const Line* second, int legB, int legD,
                     int shapeId, const std::vector<std::string>& shapes, int pictureId, int slotBase) {
    auto* box = new QGroupBox(QString::fromUtf8(title), this);
    auto* h = new QHBoxLayout(box);
    auto* grid = new QGridLayout;
    h->addLayout(grid);
    grid->addWidget(label("材質"), 0, 0);
    grid->addWidget(label("種別"), 0, 1);
    grid->addWidget(label("径"), 0, 2);
    grid->addWidget(label("ピッチ"), 0, 3);
    int r = 1;
    // The legs go into the row after the last line: with two lines r ends at 3, with the single
    // tie line at 2.
    for (const Line* line : {&first, second}) {
      if (line == nullptr) continue;
      grid->addWidget(MakeCombo(line->material, materials, 100), r, 0);
      grid->addWidget(MakeCombo(line->series, {"D", "U", "S"}, 45), r, 1);
      grid->addWidget(MakeEdit(line->diameter, 50), r, 2);
      grid->addWidget(MakeEdit(line->pitch, 50), r, 3);
      ++r;
    }
    auto* legs = new QHBoxLayout;
    legs->addWidget(label("本数 B"));
    legs->addWidget(MakeEdit(legB, 40));
    legs->addWidget(label("D"));
    legs->addWidget(MakeEdit(legD, 40));
    legs->addWidget(label("形状"));
    legs->addWidget(MakeCombo(shapeId, shapes, 90));
    grid->addLayout(legs, r, 0, 1, 4);
    // The picture asks for its slot through the callback instead of holding a fixed one, so it
    // follows the shape combo. slotBase and shapeId are copied because the callback outlives this
    // call.
    auto* picture = new CShapePictureFrame(
        pictureId, [this, slotBase, shapeId] { return Slot(slotBase, shapeId); }, this);
    picture->setFixedSize(90, 70);
    RegisterControl(pictureId, picture);
    h->addWidget(picture);
    // activated comes from a choice by the user, not from setting the index in code; after a
    // record is shown, Redraw updates the pictures instead.
    connect(Combo(shapeId), &QComboBox::activated, picture, [picture] { picture->update(); });
    target->addWidget(box);
  };
  const auto hoopShapes = ListOf(std::begin(kColumnHoopShapes), std::end(kColumnHoopShapes));
  const Line general{1042, 1089, 1043, 1044}, generalSub{1046, 1090, 1047, 1045};
  const Line joint{1049, 1091, 1052, 1053}, jointSub{1054, 1092, 1055, 1056};
  const Line tie{1059, 1093, 1060, 1064};
  hoopBox(hoops, "フープ(一般部)", general, &generalSub, 1050, 1051, 1078, hoopShapes, 1066,
          kSlotGeneralHoop);
  hoopBox(hoops, "フープ(仕口部)", joint, &jointSub, 1057, 1058, 1079, hoopShapes, 1076, kSlotJointHoop);
  hoopBox(fields, "補助筋", tie, nullptr, 1065, 1067, 1080,
          ListOf(std::begin(kColumnTieShapes), std::end(kColumnTieShapes)), 1077, kSlotTie);

  // The view gets its section from ShownRecord, so values that are typed but not yet collected
  // into m_Rec are drawn too.
  m_view = new CColumnSectionView([this](CPartChainRecord& r) { return ShownRecord(r); }, this);
  RegisterControl(1002, m_view);
  body->addWidget(m_view, 1);

  // Buttons with their keys beneath.
  auto* keys = new QGridLayout;
  layout->addLayout(keys);
  const struct {
    int id;
    const char* text;
    const char* key;
    void (CDlgColumnSection::*action)();
  } buttons[] = {{1018, "前回複写", "F1", &CDlgColumnSection::OnCopyLast},
                 {1063, "前へ", "F5", &CDlgColumnSection::OnPrev},
                 {1068, "後へ", "F6", &CDlgColumnSection::OnNext},
                 {1061, "基礎梁内", "F7", &CDlgColumnSection::OnInFoundationBeam},
                 {1062, "補助設定", "F8", &CDlgColumnSection::OnAuxiliary},
                 {1041, "ﾀﾞｲﾔ筋", "F9", &CDlgColumnSection::OnDiamond},
                 {1082, "仕様確認", "F10", &CDlgColumnSection::OnSpecs},
                 {1048, "登録", "F12", &CDlgColumnSection::OnRegister},
                 {2, "中断", "ESC", nullptr}};
  int column = 0;
  for (const auto& b : buttons) {
    QPushButton* button = MakeButton(b.id, b.text);
    keys->addWidget(button, 0, column);
    keys->addWidget(label(b.key), 1, column, Qt::AlignCenter);
    // The null action marks 中断, which is connected to reject after the loop.
    if (b.action != nullptr)
      connect(button, &QPushButton::clicked, this, [this, action = b.action] { (this->*action)(); });
    ++column;
  }
  connect(Button(2), &QPushButton::clicked, this, &CDlgColumnSection::reject);

  // Follow-up rules.
  for (const auto& [materialId, seriesId] : kMaterialSeries) {
    // Because activated reports the user's choice only, showing a stored section leaves its series
    // as stored, even where it differs from the one SeriesOfMaterial gives for the material.
    connect(Combo(materialId), &QComboBox::activated, this, [this, seriesId = seriesId](int p) {
      ShowCombo(seriesId, SeriesOfMaterial(p, m_app));
      rbui::Ui().Beep();
    });
  }
  connect(m_round, &QCheckBox::clicked, this, [this] {
    EnableForShape();
    Redraw();
  });
  // Makes the handler for leaving a field whose value others depend on. The typed values are
  // collected first, because the rule works on m_Rec and ShowRecord then rewrites every field from
  // it. If a field is refused, neither the rule nor the display runs. The inner lambda copies
  // rule, total and redraw, as it is called long after follow has returned.
  const auto follow = [this](void (*rule)(CPartChainRecord&), bool total, bool redraw) {
    return [this, rule, total, redraw] {
      if (!CollectRecord()) return;
      rule(m_Rec);
      ShowRecord();
      if (total) ShowTotal();
      if (redraw) Redraw();
    };
  };
  OnLeave(1021, follow(&FollowColumnB, false, false));
  OnLeave(1022, follow(&FollowColumnD, false, false));
  OnLeave(1016, follow(&FollowColumnMainSize, false, true));
  // The two count rules ask for a new total in 1094; the size and diameter rules do not.
  OnLeave(1036, follow(&FollowColumnBCount, true, true));
  OnLeave(1017, follow(&FollowColumnDCount, true, true));
  OnLeave(1044, [this] {
    rbui::Ui().Beep();
    // The rule below uses PanelPicth, so the settings of an editor that has ended in the meantime
    // are read first.
    PollSpecs();
    if (!CollectRecord()) return;
    // A pitch factor that could not be read is told, not followed as 0.
    if (!m_app.m_ChainMethodFault.empty()) {
      rbui::Ui().MessageBox(m_app.m_ChainMethodFault, rbui::kCaptionError, rbui::Buttons::Ok,
                            rbui::Icon::Error);
      return;
    }
    const bool pitched = FollowColumnGeneralPitch(m_Rec, m_app.m_ChainMethod.PanelPicth);
    ShowRecord();
    // The warning comes after ShowRecord, so the fields already show the outcome of the rule when
    // the user reads it.
    if (!pitched)
      rbui::Ui().MessageBox(kMsgColumnZeroJointPitch, rbui::kCaptionConfirm, rbui::Buttons::Ok,
                            rbui::Icon::Warning);
  });
  // No rule depends on these leg counts, so nothing is collected; the repaint reads them from the
  // fields itself.
  for (int id : {1050, 1051, 1065, 1067}) OnLeave(id, [this] { Redraw(); });
  OnLeave(1007, [this] { ShowFloorName(); });
}

// ---- record and controls ----

void CDlgColumnSection::ShowRecord() {
  const CPartChainRecord& r = m_Rec;
  ShowInt(1003, r.RcdNo);
  Edit(1005)->setText(QString::fromStdString(r.Mark));
  Edit(1007)->setText(r.Floor == rbui::kSectionAllFloors ? QStringLiteral("*")
                                                         : QString::number(r.Floor));
  m_round->setChecked(r.Circle != 0);
  // button() returns null for a Type without a radio, which leads to the branch that clears the
  // choice.
  if (QAbstractButton* b = m_attribute->button(r.Type)) {
    b->setChecked(true);
  } else if (QAbstractButton* checked = m_attribute->checkedButton()) {
    // A stored attribute outside 0..2 shows no choice and is kept until one is made.
    m_attribute->setExclusive(false);
    // An exclusive group does not let its checked button be unchecked, so the group is made
    // non-exclusive for this one call. Without that the radio of the section shown before would
    // stay marked, and CollectRecord would store it as this section's Type.
    checked->setChecked(false);
    m_attribute->setExclusive(true);
  }
  for (const auto& [id, field] : kIntFields) ShowInt(id, r.*field);
  for (const auto& [id, field] : kComboFields) ShowCombo(id, r.*field);
  const QString series = Combo(1086)->itemText(0);
  for (int id : {1095, 1085, 1088}) Edit(id)->setText(series);
}

// Reads all controls into m_Rec, or leaves m_Rec as it was when a field is refused. With report
// false a refusal is silent and does not move the focus, which painting needs.
bool CDlgColumnSection::CollectRecord(bool report) {
  // Starting from m_Rec keeps the columns that have no control here, such as those set in the
  // sub-dialogs, and also RcdNo, whose field 1003 is for display. Working on a copy prevents a
  // half-read section when a later field is refused.
  CPartChainRecord r = m_Rec;
  for (const auto& [id, field] : kIntFields)
    if (!ReadInt(id, r.*field, report)) return false;
  const std::string floorText = Edit(1007)->text().toStdString();
  const rbui::CFieldResult floor = rbui::CheckSectionFloorField(floorText, &r.Floor);
  if (!floor.Ok()) {
    if (report) {
      rbui::Ui().MessageBox(floor.message, rbui::kCaptionInputError, rbui::Buttons::Ok,
                            rbui::Icon::Warning);
      Edit(1007)->setFocus();
      Edit(1007)->selectAll();
    }
    return false;
  }
  r.Mark = Edit(1005)->text().toStdString();
  r.Circle = m_round->isChecked() ? 1 : 0;
  // checkedId() is -1 when no radio is marked; the stored Type then stays, so a value such as 5
  // survives a registration that does not touch the radios.
  if (m_attribute->checkedId() >= 0) r.Type = m_attribute->checkedId();
  for (const auto& [id, field] : kComboFields) ReadCombo(id, r.*field);
  m_Rec = r;
  return true;
}

// Gives the painter the section as typed without changing the edited one. CollectRecord writes to
// m_Rec, so m_Rec is put back afterwards. On false r is left untouched.
bool CDlgColumnSection::ShownRecord(CPartChainRecord& r) {
  const CPartChainRecord kept = m_Rec;
  const bool read = CollectRecord(false);
  if (read) r = m_Rec;
  m_Rec = kept;
  return read;
}

// Counts from m_Rec, not from the fields, so typed counts have to be collected before this is
// called.
void CDlgColumnSection::ShowTotal() { ShowInt(1094, ColumnMainBarTotal(m_Rec)); }

void CDlgColumnSection::ShowFloorName() {
  int floor = 0;
  const std::string text = Edit(1007)->text().toStdString();
  // Reads the field instead of m_Rec, so the name follows a floor that has not been collected yet;
  // text that is no valid floor shows 不明 without a message.
  const bool valid = rbui::CheckSectionFloorField(text, &floor).Ok();
  Edit(1008)->setText(valid ? QString::fromStdString(ColumnFloorName(floor, m_app.m_Floors))
                            : QStringLiteral("不明"));
}

// update() only schedules the painting, so callers may go on setting controls after this; the
// paint takes the values they hold by then.
void CDlgColumnSection::Redraw() {
  m_view->update();
  for (int id : {1066, 1076, 1077}) Control(id)->update();
}

// A round column takes neither the D size (1022) nor the B face count (1036). Both fields are
// disabled, but CollectRecord still reads them. The check box is the source here, so it has to be
// set before the call.
void CDlgColumnSection::EnableForShape() {
  const bool rectangular = !m_round->isChecked();
  Edit(1022)->setEnabled(rectangular);
  Edit(1036)->setEnabled(rectangular);
}

// Returns null when ColumnShapeSlot gives a negative slot for the combo's position. Otherwise the
// pointer refers into m_slots, which the constructor fills once, so it stays valid as long as the
// dialog does.
const CShapeRecord* CDlgColumnSection::Slot(int base, int comboId) const {
  const int slot = ColumnShapeSlot(base, Combo(comboId)->currentIndex());
  return slot >= 0 ? &m_slots[slot] : nullptr;
}

// ---- numbers ----

bool CDlgColumnSection::LoadNumber(std::int32_t number) {
  // A false result has two meanings: the number is not stored, or the table could not be read.
  // m_unread.Unread() tells them apart, and OnRegister relies on that before it carries values
  // over.
  CCtrlDBPartChain rs;
  rs.m_strFolder = m_app.m_strProjectFolder;
  // Cleared before each load; otherwise an unreadable number would go on blocking registration
  // after moving to a readable one.
  m_unread.Clear();
  try {
    return LoadRecord(rs, number, &m_Rec);
  } catch (const CDBException& e) {
    // A table that cannot be read shows a blank section of that number, told and never stored.
    InitRecord(&m_Rec);
    // The number is set after InitRecord so that the reset cannot overwrite it.
    m_Rec.RcdNo = number;
    m_unread.Tell(rbui::kUnreadSection, number, m_app.m_strProjectFolder, "[PartChain]", e);
    return false;
  }
}

// The common end of 前へ, 後へ and 前回複写, called once m_Rec holds the new section. ShowRecord has to
// come first because the floor name and the repaint take their values from the controls.
void CDlgColumnSection::AfterMove() {
  ShowRecord();
  ShowTotal();
  Redraw();
  ShowFloorName();
  rbui::Ui().Beep();
  rbui::Ui().Beep();
  Edit(1005)->setFocus();
}

void CDlgColumnSection::OnPrev() {
  // Number 1 is the lowest one reached: from 2 the key loads 1, from 1 it does nothing.
  if (m_Rec.RcdNo < 2) return;
  rbui::Ui().Beep();
  rbui::CWaitCursor wait;
  // The fields are not collected before the move, so values typed but not registered are replaced
  // by the section loaded.
  LoadNumber(m_Rec.RcdNo - 1);
  AfterMove();
}

void CDlgColumnSection::OnNext() {
  rbui::Ui().Beep();
  rbui::CWaitCursor wait;
  LoadNumber(m_Rec.RcdNo + 1);
  AfterMove();
}

void CDlgColumnSection::OnCopyLast() {
  // m_bRegistered is set together with m_Last, so this test also guards against copying a section
  // that was not filled yet.
  if (!m_bRegistered) {
    rbui::Ui().MessageBox(kMsgColumnNoLast, rbui::kCaptionConfirm, rbui::Buttons::Ok,
                          rbui::Icon::Information);
    return;
  }
  if (rbui::Ui().MessageBox(kMsgColumnCopyLastAsk, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  // The copy takes over everything but the number: with 5 registered last and 9 on the screen, 9
  // gets the values of 5. Nothing is stored until it is registered, and m_unread keeps its state,
  // as LoadNumber alone clears it.
  const std::int32_t number = m_Rec.RcdNo;
  m_Rec = m_Last;
  m_Rec.RcdNo = number;
  AfterMove();
}

// ---- registration and cancel ----

void CDlgColumnSection::OnRegister() {
  // Takes over the settings of an editor that has just ended; one that is still running stops the
  // registration without a message.
  PollSpecs();
  if (SpecsRunning() || m_unread.Refused()) return;
  if (!CollectRecord()) return;
  if (m_Rec.Mark.empty()) {
    rbui::Ui().MessageBox(kMsgColumnMarkEmpty, rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Error);
    return;
  }
  // Values out of range are refused before the question that saves them.
  // A value shown in a read-only field is named by the field it is typed in.
  if (const std::string why =
          CheckColumnSection(m_Rec, EFieldNames::Labels, ColumnSectionTypedIn());
      !why.empty()) {
    rbui::Ui().MessageBox(why, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  if (rbui::Ui().MessageBox(kMsgColumnRegisterAsk, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  // Read again after the question, so the diameter check, the joint pitch check and the save work
  // on what the fields hold now.
  if (!CollectRecord()) return;
  const std::string fault = ColumnDiameterFault(m_Rec, m_app);
  if (!fault.empty()) {
    rbui::Ui().MessageBox(fault, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  if (ColumnJointPitchMissing(m_Rec) &&
      rbui::Ui().MessageBox(kMsgColumnZeroJointPitchAsk, rbui::kCaptionConfirm,
                            rbui::Buttons::YesNo, rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  bool saved = false;
  {
    rbui::CWaitCursor wait;
    CCtrlDBPartChain rs;
    rs.m_strFolder = m_app.m_strProjectFolder;
    // SaveRecord gets a copy through a non-const pointer, so whatever it changes there reaches
    // neither m_Rec nor m_Last.
    CPartChainRecord row = m_Rec;
    try {
      // An exception leaves saved false, so it ends in the same message as a save that returns
      // false; its text goes to the error stream only.
      saved = SaveRecord(rs, row.RcdNo, &row);
    } catch (const CDBException& e) {
      std::cerr << "ColumnSections: [PartChain] not written: " << e.what() << '\n';
    }
  }
  if (!saved) {
    // A failed save is reported and the section stays on the screen.
    rbui::Ui().MessageBox(kMsgColumnSaveFailed, rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Error);
    return;
  }
  m_bRegistered = true;
  // Kept before LoadNumber below overwrites m_Rec.
  m_Last = m_Rec;
  {
    rbui::CWaitCursor wait;
    const std::int32_t next = m_Rec.RcdNo + 1;
    // After registering 5 the editor goes to 6. A stored 6 is shown as it is; if 6 is not stored,
    // the new section is derived from m_Last; if the table cannot be read, the blank section from
    // LoadNumber stays, so no values are carried onto a number whose content is unknown.
    if (!LoadNumber(next) && !m_unread.Unread()) m_Rec = CarriedOverSection(m_Last, next);
  }
  ShowRecord();
  ShowTotal();
  // Has to follow ShowRecord, which sets the check box it reads.
  EnableForShape();
  Redraw();
  ShowFloorName();
  rbui::Ui().Beep();
  Edit(1005)->setFocus();
}

void CDlgColumnSection::reject() {
  PollSpecs();
  // The child process object belongs to this dialog, so the window stays open while the settings
  // editor is running.
  if (SpecsRunning()) return;
  if (rbui::Ui().MessageBox(kMsgColumnCancelAsk, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  CColumnSectionDialogBase::reject();
}

// ---- sub-dialogs ----

void CDlgColumnSection::OnInFoundationBeam() {
  rbui::Ui().Beep();
  CDlgInFoundationBeam dialog(m_app, m_slots, this);
  dialog.SetValues(m_Rec);
  // The values go into m_Rec without showing the record again, so text typed in the fields stays
  // there. The next CollectRecord lays it over m_Rec and keeps the columns that have no control in
  // this window.
  if (RunModal(dialog) == QDialog::Accepted) dialog.GetValues(m_Rec);
}

void CDlgColumnSection::OnAuxiliary() {
  if (!CollectRecord()) return;
  CDlgColumnAuxiliary dialog(this);
  dialog.SetValues(m_Rec);
  // After a cancel the fields still show what was collected, so no refresh is needed.
  if (RunModal(dialog) != QDialog::Accepted) return;
  dialog.GetValues(m_Rec);
  ShowRecord();
  ShowTotal();
  Redraw();
}

void CDlgColumnSection::OnDiamond() {
  // What is typed is read first, so showing the record afterwards keeps it.
  if (!CollectRecord()) return;
  rbui::Ui().Beep();
  CDlgDiamondHoop dialog(m_app, m_slots, this);
  dialog.SetValues(m_Rec);
  if (RunModal(dialog) != QDialog::Accepted) return;
  dialog.GetValues(m_Rec);
  ShowRecord();
  Redraw();
}

// ---- the settings editor ----

bool CDlgColumnSection::SpecsRunning() { return m_bSpecsStarted && m_child.IsBusy(); }

// m_bSpecsStarted stays set from the start of the child until its settings have been read again,
// so it also marks a pending read after the child has ended. The call does nothing unless such a
// read is due.
void CDlgColumnSection::PollSpecs() {
  if (!m_bSpecsStarted || m_bPolling || m_child.IsBusy()) return;
  // eventFilter calls this method too; the flag stops a second read if events arrive while the
  // first one is under way.
  m_bPolling = true;
  {
    rbui::CWaitCursor wait;
    m_app.ReadChainMethodSettings();
  }
  m_bSpecsStarted = false;
  m_bPolling = false;
}

void CDlgColumnSection::OnSpecs() {
  // m_child is used again for the next start, so the settings of a finished run are read before
  // it, and a run in progress prevents a second one.
  PollSpecs();
  if (SpecsRunning()) return;
  rblaunch::CStartRequest request;
  request.programFolder = m_app.m_strProgramFolder;
  request.program = kColumnSpecsProgram;
  request.variant = rblaunch::EStartVariant::B;
  // Set only on a successful start; after a failed one there is nothing to wait for or to read
  // again.
  if (rblaunch::StartChildProgram(m_child, request) == rblaunch::EStartOutcome::Started)
    m_bSpecsStarted = true;
}

bool CDlgColumnSection::eventFilter(QObject* watched, QEvent* event) {
  // The first event after ColumnSpecs has ended reads its settings again.
  if (m_bSpecsStarted) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // The window test leaves out events of sub-dialogs, which are windows of their own, so the
    // settings are not read again on their account. The event itself is passed on to the base
    // class in either case.
    if (widget != nullptr && widget->window() == this) PollSpecs();
  }
  return CColumnSectionDialogBase::eventFilter(watched, event);
}

// The exec() result is ignored because a registration does not close the editor: the user may
// register several sections and then leave through 中断, which ends the dialog as rejected.
bool RunColumnSectionEditor(CSectionRegisterApp& app, std::int32_t number, QWidget* parent) {
  CDlgColumnSection dialog(app, number, parent);
  dialog.exec();
  return dialog.Registered();
}
