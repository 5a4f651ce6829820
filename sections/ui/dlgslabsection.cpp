/*
 * Runs the slab section editor on one working record that passes between the project's stored
 * sections and the edit fields. GoTo loads a number into the record, then fills the fields and
 * opens or closes them from it. Click handlers change the fields at once, but the fields reach the
 * record as a whole only through StoreFields, which Register calls before its checks and the save.
 * The restraint bar dialog writes straight into the record, so its values are saved with the next
 * registration. A successful save moves on to the next number, and closing goes through the
 * confirmed reject.
 */
#include "sections/ui/dlgslabsection.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <iostream>
#include <string>

#include "common/db/dbexception.h"
#include "common/db/sectionops.h"
#include "common/platform/uiservices.h"
#include "common/rebar/membercheck.h"
#include "common/ui/fieldcheck.h"
#include "common/ui/qtext.h"
#include "sections/sectionpitch.h"
#include "sections/slabsectionrules.h"
#include "sections/slabsectiontexts.h"
#include "sections/ui/dlgslabrestraintbars.h"

namespace {

// The keypad letters of the mark field stand for slab marks.
constexpr int kSlabMarkKind = 1004;

// The attribute radios in the order of "[Type]" 0 .. 5, and the layer radios of "[SW]" 0, 1.
constexpr int kTypeRadios[6] = {1009, 1010, 1011, 1030, 1033, 1034};
// The index of an id in these two lists is the value stored in the record, so their order must not
// change: 1032 stands at index 1 and stores SW 1, "シングル".
constexpr int kLayerRadios[2] = {1031, 1032};
constexpr int kBarFieldWidth = 44;  // pixels

// The reinforcement sets' fields with their record members.
struct CForceField {
  int id;
  std::int32_t CPartSlabRecord::*member;
};
// ShowRecord and StoreFields both walk this table, so a line here is enough to have a member shown
// and read back. Each id must also get its edit in BuildControls, because the result of Edit(id)
// is used without a null test.
constexpr CForceField kForceFields[] = {
    {1047, &CPartSlabRecord::Force0SholderSize}, {1048, &CPartSlabRecord::Force0UpperSize},
    {1069, &CPartSlabRecord::Force0UpperPiece},  {1067, &CPartSlabRecord::Force0LowerSize},
    {1070, &CPartSlabRecord::Force0LowerPiece},  {1049, &CPartSlabRecord::Force1SholderSize},
    {1050, &CPartSlabRecord::Force1UpperSize},   {1071, &CPartSlabRecord::Force1UpperPiece},
    {1081, &CPartSlabRecord::Force1LowerSize},   {1083, &CPartSlabRecord::Force1LowerPiece}};

using rbui::NumberText;

}  // namespace

// The order matters: the controls must exist before the keys are mapped to their buttons and
// before GoTo fills them. The modal runner starts as a plain exec() and can be replaced through
// SetModalRunner.
CDlgSlabSection::CDlgSlabSection(const CSectionRegisterApp& app, std::int32_t number,
                                 QWidget* parent)
    : rbui::CSuiteDialog(parent), m_app(app) {
  setWindowTitle(QStringLiteral(" 床 版 断 面 登 録"));
  m_runModal = [](QDialog& dialog) { return dialog.exec(); };
  InitRecord(&m_Record);
  BuildControls();

  MapKey(Qt::Key_F5, Button(1085));
  MapKey(Qt::Key_F6, Button(1086));
  SetEnterMovesFocus(true);
  SetMarkField(m_editMark, kSlabMarkKind);
  StampKeyTime();

  GoTo(number);
}

void CDlgSlabSection::BuildControls() {
  auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
  auto* layout = new QVBoxLayout(this);

  // Number, mark, floor, attribute, layers, thickness, column strip.
  auto* head = new QGridLayout;
  layout->addLayout(head);
  // The number is shown but not read back by StoreFields; the section saved is the one in
  // m_Record.RcdNo, which LoadSection and GoTo set.
  m_editNumber = MakeEdit(1003, 80, EEdit::Shown);
  m_editMark = MakeEdit(1005, 120);
  m_editFloor = MakeEdit(1007, 40);
  m_editFloor->setMaxLength(2);
  m_editFloorName = MakeEdit(1008, 120, EEdit::Shown);
  m_editThickness = MakeEdit(1060, 60);
  head->addWidget(label("番号"), 0, 0);
  head->addWidget(m_editNumber, 0, 1);
  head->addWidget(MakeButton(1004, "番号読出"), 0, 2);
  head->addWidget(label("符号"), 0, 3);
  head->addWidget(m_editMark, 0, 4);
  head->addWidget(MakeButton(1006, "符号読出"), 0, 5);
  head->addWidget(label("階層"), 0, 6);
  head->addWidget(m_editFloor, 0, 7);
  head->addWidget(m_editFloorName, 0, 8);
  head->addWidget(label("床厚"), 0, 9);
  head->addWidget(m_editThickness, 0, 10);
  head->addWidget(label("mm"), 0, 11);

  auto radios = [&](const char* title, const int* ids, const char* const* texts, int count) {
    auto* box = new QGroupBox(QString::fromUtf8(title), this);
    auto* row = new QHBoxLayout(box);
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < count; ++i) {
      auto* radio = new QRadioButton(QString::fromUtf8(texts[i]), box);
      radio->setObjectName(QStringLiteral("radio%1").arg(ids[i]));
      // The index is given as the group id so that checkedId() and button(value) work directly
      // with the record's value. Without it Qt would hand out negative ids of its own, and -1 has
      // to keep meaning "nothing chosen".
      group->addButton(radio, i);
      row->addWidget(radio);
      RegisterControl(ids[i], radio);
    }
    return std::pair{box, group};
  };
  static const char* const kTypeTexts[6] = {"一般", "耐圧", "土間", "廊下", "ﾍﾞﾗﾝﾀﾞ", "片持"};
  static const char* const kLayerTexts[2] = {"ダブル", "シングル"};
  auto [typeBox, typeGroup] = radios("属性", kTypeRadios, kTypeTexts, 6);
  auto [layerBox, layerGroup] = radios("種別", kLayerRadios, kLayerTexts, 2);
  m_groupType = typeGroup;
  m_groupLayers = layerGroup;
  m_checkVend = new QCheckBox(QStringLiteral("全段割付（柱列帯なし）"), this);
  m_checkVend->setObjectName(QStringLiteral("check1000"));
  RegisterControl(1000, m_checkVend);
  auto* kinds = new QHBoxLayout;
  kinds->addWidget(typeBox);
  kinds->addWidget(layerBox);
  kinds->addWidget(m_checkVend);
  kinds->addStretch();
  layout->addLayout(kinds);

  // The bar lines: per direction a grid of the top and bottom bars at the three positions.
  static const char* const kDirections[2] = {"短辺（主筋）", "長辺（配力筋）"};
  static const char* const kFaces[2] = {"上端筋", "下端筋"};
  static const char* const kPositions[3] = {"端  部", "中  央", "柱列帯"};
  for (int d = 0; d < 2; ++d) {
    auto* box = new QGroupBox(QString::fromUtf8(kDirections[d]), this);
    auto* grid = new QGridLayout(box);
    for (int z = 0; z < 3; ++z) {
      grid->addWidget(new QLabel(QString::fromUtf8(kPositions[z]), box), 0, 1 + z * 5, 1, 5,
                      Qt::AlignCenter);
    }
    for (int f = 0; f < 2; ++f) {
      grid->addWidget(new QLabel(QString::fromUtf8(kFaces[f]), box), 1 + f, 0);
      for (int z = 0; z < 3; ++z) {
        const int* ids = kSlabBarControls[d][f][z];
        // Each position takes five grid columns: "D", two fields, "@" and the pitch. The positions
        // therefore start at columns 1, 6 and 11, under headings that span the same five.
        const int column = 1 + z * 5;
        grid->addWidget(new QLabel(QStringLiteral("D"), box), 1 + f, column);
        grid->addWidget(MakeEdit(ids[0], kBarFieldWidth), 1 + f, column + 1);
        grid->addWidget(MakeEdit(ids[1], kBarFieldWidth), 1 + f, column + 2);
        grid->addWidget(new QLabel(QStringLiteral("@"), box), 1 + f, column + 3);
        grid->addWidget(MakeEdit(ids[2], 56), 1 + f, column + 4);
        // Six fields share each row's signs: each is named as the checks name it.
        for (int k = 0; k < 3; ++k)
          SetFieldLabel(Edit(ids[k]), QString::fromStdString(SlabBarLabel(d, f, z, k)));
      }
    }
    layout->addWidget(box);
  }

  // The two reinforcement sets: shoulder bar and end reinforcement (top and bottom).
  auto* force = new QGroupBox(QStringLiteral("補強筋"), this);
  auto* forceGrid = new QGridLayout(force);
  // These ids must match those in kForceFields, which links them to the record members.
  const struct {
    int shoulder, upperSize, upperPiece, lowerSize, lowerPiece;
  } sets[2] = {{1047, 1048, 1069, 1067, 1070}, {1049, 1050, 1071, 1081, 1083}};
  for (int s = 0; s < 2; ++s) {
    // Each set is eight columns wide, so the second one starts at column 8, to the right of the
    // first on the same two rows.
    const int c = s * 8;
    forceGrid->addWidget(new QLabel(QStringLiteral("肩筋"), force), 0, c);
    forceGrid->addWidget(new QLabel(QStringLiteral("D"), force), 0, c + 1);
    forceGrid->addWidget(MakeEdit(sets[s].shoulder, kBarFieldWidth), 0, c + 2);
    forceGrid->addWidget(new QLabel(QStringLiteral("端部補強"), force), 1, c);
    forceGrid->addWidget(new QLabel(QStringLiteral("上 D"), force), 1, c + 1);
    forceGrid->addWidget(MakeEdit(sets[s].upperSize, kBarFieldWidth), 1, c + 2);
    forceGrid->addWidget(MakeEdit(sets[s].upperPiece, kBarFieldWidth), 1, c + 3);
    forceGrid->addWidget(new QLabel(QStringLiteral("本"), force), 1, c + 4);
    forceGrid->addWidget(new QLabel(QStringLiteral("下 D"), force), 1, c + 5);
    forceGrid->addWidget(MakeEdit(sets[s].lowerSize, kBarFieldWidth), 1, c + 6);
    forceGrid->addWidget(MakeEdit(sets[s].lowerPiece, kBarFieldWidth), 1, c + 7);
  }
  layout->addWidget(force);

  // Buttons with their keys beneath.
  auto* keys = new QGridLayout;
  layout->addLayout(keys);
  const struct {
    int id;
    const char* text;
    const char* key;
  } buttons[] = {{1001, "拘束・段取筋設定", ""}, {1082, "仕様確認", ""}, {1084, "補助設定", ""},
                 {1085, "前へ", "F5"},         {1086, "後へ", "F6"},     {1051, "登録", "F12"},
                 {1052, "強 制 登 録", "Ctrl+F12"}, {2, "中断", "ESC"}};
  int column = 0;
  for (const auto& b : buttons) {
    keys->addWidget(MakeButton(b.id, b.text), 0, column);
    keys->addWidget(label(b.key), 1, column, Qt::AlignCenter);
    ++column;
  }
  QPushButton* ok = MakeButton(1, "OK");
  ok->setVisible(false);
  ok->setEnabled(false);

  connect(qobject_cast<QPushButton*>(Button(1051)), &QPushButton::clicked, this,
          &CDlgSlabSection::OnRegister);
  connect(qobject_cast<QPushButton*>(Button(1052)), &QPushButton::clicked, this,
          &CDlgSlabSection::OnForceRegister);
  connect(qobject_cast<QPushButton*>(Button(1085)), &QPushButton::clicked, this,
          &CDlgSlabSection::OnPrev);
  connect(qobject_cast<QPushButton*>(Button(1086)), &QPushButton::clicked, this,
          &CDlgSlabSection::OnNext);
  connect(qobject_cast<QPushButton*>(Button(1001)), &QPushButton::clicked, this,
          &CDlgSlabSection::OnRestraintBars);
  connect(qobject_cast<QPushButton*>(Button(2)), &QPushButton::clicked, this,
          &CDlgSlabSection::reject);
  // Both signals here come from clicks only, not from setChecked(). That lets ShowRecord set the
  // radios and the check box without running handlers that put bar fields to 0.
  connect(m_groupLayers, &QButtonGroup::idClicked, this, &CDlgSlabSection::OnLayers);
  connect(m_checkVend, &QCheckBox::clicked, this, &CDlgSlabSection::OnNoColumnStrip);

  // Lets eventFilter see the floor field lose the focus, which is when the floor name beside it is
  // refreshed.
  m_editFloor->installEventFilter(this);
}

// Gives null when the id is not registered or belongs to a control that is not a button, such as
// an edit.
QAbstractButton* CDlgSlabSection::Button(int id) const {
  return qobject_cast<QAbstractButton*>(Control(id));
}

// ---- fields ----

void CDlgSlabSection::ShowRecord() {
  const CPartSlabRecord& r = m_Record;
  m_editNumber->setText(NumberText(r.RcdNo));
  m_editMark->setText(QString::fromStdString(r.Mark));
  m_editFloor->setText(QString::fromStdString(r.Floor));
  // Has to follow the floor's setText, because the name is looked up from the field's text and not
  // from the record.
  ShowFloorName();
  m_editThickness->setText(NumberText(r.Thickness));
  // A stored value without a radio shows no choice and is kept until one is made.
  for (auto [group, value] : {std::pair{m_groupType, r.Type}, std::pair{m_groupLayers, r.SW}}) {
    if (QAbstractButton* b = group->button(value)) {
      b->setChecked(true);
    } else if (QAbstractButton* checked = group->checkedButton()) {
      // An exclusive group does not let its checked button be unchecked, so the exclusivity is
      // lifted for that one call. Otherwise the radio of the section shown before would stay
      // marked and StoreFields would store it.
      group->setExclusive(false);
      checked->setChecked(false);
      group->setExclusive(true);
    }
  }
  m_checkVend->setChecked(r.Vend != 0);
  for (int d = 0; d < 2; ++d)
    for (int f = 0; f < 2; ++f)
      for (int z = 0; z < 3; ++z)
        for (int k = 0; k < 3; ++k)
          Edit(kSlabBarControls[d][f][z][k])->setText(NumberText(r.Bar[d][f][z][k]));
  for (const CForceField& field : kForceFields) Edit(field.id)->setText(NumberText(r.*field.member));
}

// Works from the text being typed, so the name can be shown before the floor has been checked or
// stored.
void CDlgSlabSection::ShowFloorName() {
  m_editFloorName->setText(
      QString::fromStdString(SlabFloorName(m_editFloor->text().toStdString(), m_app.m_Floors)));
}

// Fills a copy and hands it over only at the end, so a refused field leaves m_Record as it was.
// The copy starts from m_Record to carry along what has no field here: the number and the six
// values of the restraint bar dialog.
bool CDlgSlabSection::StoreFields() {
  CPartSlabRecord r = m_Record;
  if (!ExchangeText(m_editMark, r.Mark, 10)) return false;
  std::string floorText;
  if (!ExchangeText(m_editFloor, floorText, 2)) return false;
  int floor = 0;
  const rbui::CFieldResult checked = rbui::CheckSectionFloorField(floorText, &floor);
  if (!checked.Ok()) {
    rbui::Ui().MessageBox(checked.message, rbui::kCaptionInputError, rbui::Buttons::Ok,
                          rbui::Icon::Warning);
    // The whole text is selected so that typing replaces the refused floor.
    m_editFloor->setFocus();
    m_editFloor->selectAll();
    return false;
  }
  // The floor stays a text: "*" for every floor, else the floor number.
  r.Floor = floor == rbui::kSectionAllFloors ? "*" : std::to_string(floor);
  // A 0 passes this range and is left to CheckSlabSection in Register, which names the field in
  // its message.
  if (!ExchangeInt(m_editThickness, r.Thickness, 0, 9999)) return false;
  // checkedId() is -1 while no radio is marked, and the stored value then stays. A Type of 7, for
  // example, has no radio among 0 to 5 and is still 7 after this line.
  if (m_groupType->checkedId() >= 0) r.Type = m_groupType->checkedId();
  if (m_groupLayers->checkedId() >= 0) r.SW = m_groupLayers->checkedId();
  r.Vend = m_checkVend->isChecked() ? 1 : 0;
  for (int d = 0; d < 2; ++d)
    for (int f = 0; f < 2; ++f)
      for (int z = 0; z < 3; ++z)
        for (int k = 0; k < 3; ++k)
          if (!ExchangeInt(Edit(kSlabBarControls[d][f][z][k]), r.Bar[d][f][z][k])) return false;
  for (const CForceField& field : kForceFields)
    if (!ExchangeInt(Edit(field.id), r.*field.member)) return false;
  // From here on the record holds the entered values even if a later check in Register refuses
  // them; they are not yet saved.
  m_Record = std::move(r);
  return true;
}

// Opens and closes fields without touching their texts. It goes by SW and Vend in m_Record, so the
// record must be loaded first; the click handlers keep both members up to date for it.
void CDlgSlabSection::ApplyEnabling() {
  const CSlabEnabling open = SlabEnabling(m_Record.SW, m_Record.Vend);
  for (int d = 0; d < 2; ++d)
    for (int f = 0; f < 2; ++f)
      for (int z = 0; z < 3; ++z)
        for (int k = 0; k < 3; ++k)
          Edit(kSlabBarControls[d][f][z][k])->setEnabled(SlabBarFieldEnabled(open, f, z));
  for (int id : kSlabBottomReinforcementControls) Edit(id)->setEnabled(open.BottomReinforcement);
}

// sw is the group id of the clicked radio, 0 or 1. SW goes into the record at once, while the
// zeroed bottom bars stay in the fields until StoreFields reads them. The column strip state is
// taken from the check box, so a closed strip stays closed when the layers change.
void CDlgSlabSection::OnLayers(int sw) {
  m_Record.SW = sw;
  const CSlabEnabling open = SlabEnabling(sw, m_checkVend->isChecked() ? 1 : 0);
  // Either choice starts the bottom bars afresh; the end reinforcement stays.
  for (int d = 0; d < 2; ++d)
    for (int z = 0; z < 3; ++z)
      for (int k = 0; k < 3; ++k) {
        QLineEdit* edit = Edit(kSlabBarControls[d][1][z][k]);
        edit->setEnabled(SlabBarFieldEnabled(open, 1, z));
        edit->setText(QStringLiteral("0"));
      }
  for (int id : kSlabBottomReinforcementControls) Edit(id)->setEnabled(open.BottomReinforcement);
}

// Affects position index 2, the column strip, in both directions and on both faces. Ticking the
// box closes its fields and puts them to 0; clearing it opens them again but does not bring the
// former values back.
void CDlgSlabSection::OnNoColumnStrip() {
  rbui::Ui().Beep();
  const bool noColumnStrip = m_checkVend->isChecked();
  m_Record.Vend = noColumnStrip ? 1 : 0;
  const bool single = m_groupLayers->checkedId() == 1;
  for (int d = 0; d < 2; ++d)
    for (int f = 0; f < 2; ++f)
      for (int k = 0; k < 3; ++k) {
        QLineEdit* edit = Edit(kSlabBarControls[d][f][2][k]);
        if (noColumnStrip) {
          edit->setEnabled(false);
          edit->setText(QStringLiteral("0"));
        } else {
          // With a single layer only the top face (f is 0) opens again, as the bottom bars stay
          // closed. No marked radio gives -1, which counts as not single here.
          edit->setEnabled(f == 0 || !single);
        }
      }
}

// Works on the field texts alone, so nothing is checked or put into the record until StoreFields
// runs. All nine texts of the line are read, but only positions 1 and 2 are written back, which
// leaves the end group as typed.
void CDlgSlabSection::RowCopy(int direction, int face) {
  rbui::Ui().Beep();
  CSlabLineTexts line;
  for (int z = 0; z < 3; ++z)
    for (int k = 0; k < 3; ++k)
      line[static_cast<size_t>(z)][static_cast<size_t>(k)] =
          Edit(kSlabBarControls[direction][face][z][k])->text().toStdString();
  // The check box state goes along because a slab without a column strip has that position closed.
  CopySlabEndPosition(line, m_checkVend->isChecked());
  for (int z = 1; z < 3; ++z)
    for (int k = 0; k < 3; ++k)
      Edit(kSlabBarControls[direction][face][z][k])
          ->setText(QString::fromStdString(line[static_cast<size_t>(z)][static_cast<size_t>(k)]));
  const bool single = m_groupLayers->checkedId() == 1;
  // The next control depends on the layers, since a single layer has its bottom lines closed. If
  // the number given has no edit, the focus stays where it is.
  if (QLineEdit* next = Edit(SlabRowCopyNextControl(direction, face, single))) next->setFocus();
}

bool CDlgSlabSection::HandleKey(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_F1) {
    // The copy runs on an end pitch only, and not right after an Enter.
    if (KeyGuardOpen())
      for (int d = 0; d < 2; ++d)
        for (int f = 0; f < 2; ++f)
          if (focusWidget() != nullptr && focusWidget() == Edit(kSlabBarControls[d][f][0][2])) {
            RowCopy(d, f);
            return true;
          }
    // F1 is used up even where nothing was copied, so the base class does not get to see it.
    return true;
  }
  if (key == Qt::Key_F12) {
    // Control is tested first, as both registrations share the F12 key.
    if (event->modifiers() & Qt::ControlModifier)
      OnForceRegister();
    else
      OnRegister();
    return true;
  }
  return rbui::CSuiteDialog::HandleKey(event);
}

bool CDlgSlabSection::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && watched == m_editFloor) ShowFloorName();
  // The filter only watches: the result comes from the base class, so the edit still gets its
  // focus event.
  return rbui::CSuiteDialog::eventFilter(watched, event);
}

// ---- numbers and registration ----

void CDlgSlabSection::LoadSection(std::int32_t number) {
  rbui::CWaitCursor wait;
  m_unread.Clear();
  try {
    LoadSlabSection(m_app.m_strProjectFolder, number, m_Record);
  } catch (const CDBException& e) {
    // Drops whatever the failed read may have left in the record and keeps just the number, so
    // that stepping to the neighbours still works. The Tell call marks the section as unread,
    // which Register asks about before anything else.
    InitRecord(&m_Record);
    m_Record.RcdNo = number;
    m_unread.Tell(rbui::kUnreadSection, number, m_app.m_strProjectFolder, "[PartSlab]", e);
  }
}

// Replaces record and fields without asking, so entries that were not registered are lost.
// ApplyEnabling comes after the load because it goes by the new record's SW and Vend.
void CDlgSlabSection::GoTo(std::int32_t number) {
  LoadSection(number);
  ShowRecord();
  ApplyEnabling();
  m_editMark->setFocus();
}

void CDlgSlabSection::OnPrev() {
  // Number 1 is the lowest that can be reached: from 2 the step goes to 1, and from 1 nothing
  // happens, not even the beep.
  if (m_Record.RcdNo < 2) return;
  rbui::Ui().Beep();
  GoTo(m_Record.RcdNo - 1);
}

void CDlgSlabSection::OnNext() {
  rbui::Ui().Beep();
  GoTo(m_Record.RcdNo + 1);
}

void CDlgSlabSection::OnRegister() { Register(true); }

void CDlgSlabSection::OnForceRegister() { Register(false); }

// Both registrations run through here and differ in two points: the forced one asks before the
// fields are read and skips the pitch check, the normal one asks after that check has passed. The
// mark, the value checks and the diameter check apply to both. Each refusal returns with the
// section still on screen.
void CDlgSlabSection::Register(bool checkPitches) {
  if (m_unread.Refused()) return;
  auto ask = [] {
    rbui::Ui().Beep();
    return rbui::Ui().MessageBox(kMsgSlabRegisterAsk, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                                 rbui::Icon::Question) == rbui::Answer::Yes;
  };
  // Forced registration asks first; it skips the pitch check.
  if (!checkPitches && !ask()) return;
  if (!StoreFields()) return;
  if (m_Record.Mark.empty()) {
    rbui::Ui().MessageBox(kMsgSlabMarkMissing, rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Error);
    return;
  }
  // A value the slab program could not calculate from (a thickness of 0 among them) is
  // refused, forced or not, naming the field by its label.
  if (const std::string why = CheckSlabSection(m_Record, EFieldNames::Labels); !why.empty()) {
    rbui::Ui().MessageBox(why, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  if (checkPitches) {
    if (!SlabPitchesAccepted(m_Record)) {
      rbui::Ui().MessageBox(kMsgPitchRefused, kCaptionPitchRefused, rbui::Buttons::Ok,
                            rbui::Icon::Warning);
      return;
    }
    if (!ask()) return;
  }
  // The diameters are looked up through the program object, which is why this needs a callback. It
  // comes after the question on both routes, so a "Yes" does not yet mean that the section will be
  // saved.
  const std::string fault =
      SlabDiameterFault(m_Record, [this](int d) { return m_app.IsSizeOfMaterial(0, d); });
  if (!fault.empty()) {
    rbui::Ui().MessageBox(fault, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  // Stays false both when the save reports failure and when it throws, so the two cases share one
  // message. The inner block ends the wait cursor before that message opens.
  bool saved = false;
  {
    rbui::CWaitCursor wait;
    try {
      saved = SaveSlabSection(m_app.m_strProjectFolder, m_Record.RcdNo, m_Record);
    } catch (const CDBException& e) {
      std::cerr << "DeckSections: slab section " << m_Record.RcdNo << " not written: " << e.what()
                << '\n';
    }
  }
  if (!saved) {
    // Nothing was written; the section stays on screen to be registered again.
    rbui::Ui().MessageBox(kMsgSlabSaveFailed, rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Error);
    return;
  }
  // Set on the first successful save and not reset, so RunSlabSection reports a save even if the
  // user then moves on and cancels.
  m_bSaved = true;
  GoTo(m_Record.RcdNo + 1);
}

// The values are passed and taken back in the order of Values: diameter and two pitches of the
// chair bars, then the same for the width ties. Only the record changes here; Register writes it,
// and stepping to another number before that drops the change.
void CDlgSlabSection::OnRestraintBars() {
  rbui::Ui().Beep();
  CDlgSlabRestraintBars dialog({m_Record.Size0, m_Record.Pitch00, m_Record.Pitch01,
                                m_Record.Size1, m_Record.Pitch10, m_Record.Pitch11},
                               this);
  if (m_runModal(dialog) != QDialog::Accepted) return;
  const CDlgSlabRestraintBars::Values& v = dialog.Result();
  m_Record.Size0 = v[0];
  m_Record.Pitch00 = v[1];
  m_Record.Pitch01 = v[2];
  m_Record.Size1 = v[3];
  m_Record.Pitch10 = v[4];
  m_Record.Pitch11 = v[5];
}

// Any answer but "Yes" keeps the editor open. Sections already registered stay saved; only the
// entries on screen are given up.
void CDlgSlabSection::reject() {
  rbui::Ui().Beep();
  if (rbui::Ui().MessageBox(kMsgSlabCancelAsk, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::CSuiteDialog::reject();
}

// The result of exec() says nothing about saving, since accept() does nothing and the editor
// closes through reject(). Saved() is asked instead.
bool RunSlabSection(const CSectionRegisterApp& app, std::int32_t number, QWidget* parent) {
  CDlgSlabSection dialog(app, number, parent);
  dialog.exec();
  return dialog.Saved();
}
