/*
 * Keeps one wall section in m_record and moves it between the project's database and the numbered
 * fields. LoadSection fills the record, ShowRecord puts it in the fields and applies the split,
 * floor and layer rules, and ToMark readies the mark for typing; opening, F5 and F6 run them in
 * that order. Register goes the other way: Collect reads the fields into a copy, the checks run on
 * it, and it replaces m_record once saving has been tried. The sub-dialogs for top and opening
 * bars write into m_record, so their values wait there for the next registration.
 */
#include "sections/ui/dlgwallsection.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <iostream>
#include <limits>
#include <optional>

#include "common/db/sectionops.h"
#include "common/platform/uiservices.h"
#include "common/rebar/membercheck.h"
#include "common/rebar/singlelayer.h"
#include "common/ui/fieldcheck.h"
#include "sections/sectionpitch.h"
#include "sections/ui/dlgwallbars.h"
#include "sections/wallsection.h"

namespace {

constexpr int kWallMarkKind = 1005;

// The number fields of the editor in the order they are read, with the record field each holds.
struct CWallField {
  int id;
  // Points into the record given to NumberFields, so a list must not be used after that record is
  // gone.
  std::int32_t* value;
};
// One table serves both ways: ShowRecord writes the fields from it and Collect reads them back, so
// a field and its value cannot drift apart. VerHorType is indexed by direction (0 vertical, 1
// horizontal), face (0 outer, 1 inner) and column (two diameters, then pitch). The order decides
// which of several bad fields Collect stops at first. Each number here needs an edit field made in
// BuildControls.
std::vector<CWallField> NumberFields(CPartWallRecord& r) {
  auto& v = r.VerHorType;
  auto& f = r.Force;
  return {{1000, &r.Thickness},
          {1011, &v[0][0][0]}, {1012, &v[0][0][1]}, {1013, &v[0][0][2]},
          {1014, &v[0][1][0]}, {1015, &v[0][1][1]}, {1016, &v[0][1][2]},
          {1025, &v[1][0][0]}, {1026, &v[1][0][1]}, {1027, &v[1][0][2]},
          {1028, &v[1][1][0]}, {1029, &v[1][1][1]}, {1030, &v[1][1][2]},
          {1043, &r.RSize},    {1045, &r.RHPitch},  {1044, &r.RVPitch},
          {1046, &f[WallForceItem(0, 0, 0)][0]}, {1049, &f[WallForceItem(0, 0, 0)][1]},
          {1054, &f[WallForceItem(0, 0, 1)][0]}, {1077, &f[WallForceItem(0, 0, 1)][1]},
          {1047, &f[WallForceItem(0, 1, 0)][0]}, {1050, &f[WallForceItem(0, 1, 0)][1]},
          {1067, &f[WallForceItem(0, 1, 1)][0]}, {1078, &f[WallForceItem(0, 1, 1)][1]},
          {1048, &f[WallForceItem(0, 2, 0)][0]}, {1051, &f[WallForceItem(0, 2, 0)][1]},
          {1068, &f[WallForceItem(0, 2, 1)][0]}, {1079, &f[WallForceItem(0, 2, 1)][1]},
          {1093, &r.RestFSizeH1}, {1094, &r.RestFSizeH2}, {1095, &r.RestFPitchH},
          {1052, &r.RestFSizeV1}, {1053, &r.RestFSizeV2}, {1057, &r.RestFPitchV},
          {1059, &r.RestFLength}};
}

// Fields a single wall has no use for: the inner face, the width ties and the covering bars with
// their embedment (those `ClearSingleWallFields` clears).
const int kInnerFieldIds[] = {1014, 1015, 1016, 1028, 1029, 1030, 1043, 1044,
                              1045, 1052, 1053, 1057, 1093, 1094, 1095, 1059};
// The opening-bar fields for openings of at least the split size.
const int kAboveFieldIds[] = {1054, 1077, 1067, 1078, 1068, 1079};

// The pitch field of a distribution-bar group.
int PitchFieldId(const CWallBarGroup& g) {
  // Indexed by direction, then face, both 0 or 1: direction 1 with face 0 gives 1027, the pitch of
  // the outer horizontal bars.
  static const int kIds[2][2] = {{1013, 1016}, {1027, 1030}};
  return kIds[g.direction][g.face];
}

// The number after n, 7 giving 8. The largest 32-bit number gives itself, since adding 1 to it
// would overflow.
std::int32_t Following(std::int32_t n) {
  return n < std::numeric_limits<std::int32_t>::max() ? n + 1 : n;
}

QLabel* Label(QWidget* parent, const char* text) {
  return new QLabel(QString::fromUtf8(text), parent);
}

}  // namespace

// The controls are built first because the mark field and the calls after it look them up by
// number. The section is loaded last, when all fields exist to show it.
CDlgWallSection::CDlgWallSection(const CSectionRegisterApp& app, std::int32_t number,
                                 QWidget* parent)
    : rbui::CSuiteDialog(parent), m_app(app) {
  setWindowTitle(QStringLiteral(" 壁 断 面 登 録"));
  m_runModal = [](QDialog& dialog) { return dialog.exec(); };
  BuildControls();

  MapKey(Qt::Key_F5, [this] { OnPrev(); });
  MapKey(Qt::Key_F6, [this] { OnNext(); });
  MapKey(Qt::Key_F7, [this] { OnExtraBars(); });
  MapKey(Qt::Key_F9, [this] { OnTopRebars(); });
  MapKey(Qt::Key_Escape, [this] { reject(); });
  ConsumeKeys({Qt::Key_F10});
  SetEnterMovesFocus(true);
  SetMarkField(Edit(1005), kWallMarkKind);
  StampKeyTime();

  for (int id : kAboveFieldIds) Edit(id)->setEnabled(false);
  LoadSection(number);
  ShowRecord();
  ToMark();
}

CDlgWallSection::~CDlgWallSection() = default;

// Null for a number that is not a radio button. The callers here use the result unchecked, so pass
// only 1009, 1010, 1017 or 1018.
QRadioButton* CDlgWallSection::Radio(int id) const {
  return qobject_cast<QRadioButton*>(Control(id));
}

QComboBox* CDlgWallSection::Split() const { return qobject_cast<QComboBox*>(Control(1066)); }

// Creates each control under the number by which the rest of the class finds it. Runs once, from
// the constructor; the button connections and the event filter come at the end because they need
// the finished controls.
void CDlgWallSection::BuildControls() {
  auto* layout = new QVBoxLayout(this);

  auto* head = new QGridLayout;
  layout->addLayout(head);
  head->addWidget(Label(this, "番号"), 0, 0);
  QLineEdit* number = MakeEdit(1003, 70);
  rbui::ShowReadOnly(number);
  head->addWidget(number, 0, 1);
  head->addWidget(Label(this, "符号"), 0, 2);
  head->addWidget(MakeEdit(1005, 120), 0, 3);
  head->addWidget(Label(this, "階層"), 0, 4);
  head->addWidget(MakeEdit(1007, 40), 0, 5);
  // Two characters are enough for a floor number or the "*" that stands for all floors.
  Edit(1007)->setMaxLength(2);
  QLineEdit* floorName = MakeEdit(1008, 120);
  rbui::ShowReadOnly(floorName);
  head->addWidget(floorName, 0, 6);

  auto* type = new QGroupBox(QStringLiteral("属性"), this);
  auto* typeRow = new QHBoxLayout(type);
  // Qt makes radio buttons exclusive among those with the same parent, so this pair and the layer
  // pair below each need their own group box.
  for (auto [id, text] : {std::pair{1009, "一般"}, std::pair{1010, "地下・土圧壁"}}) {
    auto* radio = new QRadioButton(QString::fromUtf8(text), type);
    radio->setObjectName(QStringLiteral("radio%1").arg(id));
    RegisterControl(id, radio);
    typeRow->addWidget(radio);
  }
  head->addWidget(type, 1, 0, 1, 3);
  auto* chidori = new QCheckBox(QStringLiteral("千鳥（ﾁﾄﾞﾘ）"), this);
  chidori->setObjectName(QStringLiteral("check1002"));
  RegisterControl(1002, chidori);
  head->addWidget(chidori, 1, 3);
  head->addWidget(Label(this, "壁厚"), 1, 4);
  head->addWidget(MakeEdit(1000), 1, 5);
  auto* layer = new QGroupBox(QStringLiteral("種別"), this);
  auto* layerRow = new QHBoxLayout(layer);
  // A click reaches ApplyLayer while m_record.SW still holds the layer before it. From single to
  // double the default ties are therefore asked for; clicking double again finds SW already 0 and
  // leaves the ties alone. Setting a button in ShowRecord emits no click.
  for (auto [id, text] : {std::pair{1017, "ダブル"}, std::pair{1018, "ｼﾝｸﾞﾙ"}}) {
    auto* radio = new QRadioButton(QString::fromUtf8(text), layer);
    radio->setObjectName(QStringLiteral("radio%1").arg(id));
    RegisterControl(id, radio);
    layerRow->addWidget(radio);
    // Double after single gets the default ties where none are typed.
    connect(radio, &QRadioButton::clicked, this,
            [this] { ApplyLayer(m_record.SW == kSectionSingleLayer); });
  }
  head->addWidget(layer, 1, 6);

  auto* middle = new QHBoxLayout;
  layout->addLayout(middle);
  auto* bars = new QGroupBox(QStringLiteral("縦筋・横筋"), this);
  auto* barGrid = new QGridLayout(bars);
  int column = 2;
  for (const char* title : {"径", "径", "ピッチ"})
    barGrid->addWidget(Label(bars, title), 0, column++, Qt::AlignCenter);
  const struct {
    const char* direction;
    const char* face;
    int ids[3];
  } barRows[] = {{"縦筋", "外", {1011, 1012, 1013}},
                 {"", "内", {1014, 1015, 1016}},
                 {"横筋", "外", {1025, 1026, 1027}},
                 {"", "内", {1028, 1029, 1030}}};
  int row = 1;
  for (const auto& r : barRows) {
    barGrid->addWidget(Label(bars, r.direction), row, 0);
    barGrid->addWidget(Label(bars, r.face), row, 1);
    for (int k = 0; k < 3; ++k) barGrid->addWidget(MakeEdit(r.ids[k]), row, 2 + k);
    ++row;
  }
  // The four bar rows took 1 to 4, so the tie diameter lands in row 5 and its two pitches in row
  // 6.
  barGrid->addWidget(Label(bars, "巾止"), row, 0);
  barGrid->addWidget(MakeEdit(1043), row, 2);
  barGrid->addWidget(Label(bars, "横"), row + 1, 1);
  barGrid->addWidget(MakeEdit(1045), row + 1, 2);
  barGrid->addWidget(Label(bars, "縦"), row + 1, 3);
  barGrid->addWidget(MakeEdit(1044), row + 1, 4);
  middle->addWidget(bars);

  auto* force = new QGroupBox(QStringLiteral("開口補強筋"), this);
  auto* forceGrid = new QGridLayout(force);
  auto* split = new QComboBox(force);
  split->setObjectName(QStringLiteral("combo1066"));
  for (int i = 0; i < kWallSplitCount; ++i)
    split->addItem(QString::fromStdString(WallSplitWord(i)));
  RegisterControl(1066, split);
  // Only a choice by the user emits this signal; ShowRecord sets the index in code and so calls
  // ApplySplit itself.
  connect(split, &QComboBox::activated, this, [this] { ApplySplit(); });
  forceGrid->addWidget(split, 0, 0);
  forceGrid->addWidget(Label(force, "未満"), 0, 1, 1, 2, Qt::AlignCenter);
  forceGrid->addWidget(Label(force, "以上"), 0, 3, 1, 2, Qt::AlignCenter);
  // The first two numbers of a row stand under "未満", the last two under "以上"; the latter are the
  // ones listed in kAboveFieldIds.
  const struct {
    const char* label;
    int ids[4];
  } forceRows[] = {{"縦補強", {1046, 1049, 1054, 1077}},
                   {"横補強", {1047, 1050, 1067, 1078}},
                   {"斜補強", {1048, 1051, 1068, 1079}}};
  row = 1;
  for (const auto& r : forceRows) {
    forceGrid->addWidget(Label(force, r.label), row, 0);
    for (int k = 0; k < 4; ++k) forceGrid->addWidget(MakeEdit(r.ids[k], 50), row, 1 + k);
    ++row;
  }
  middle->addWidget(force);

  auto* cover = new QGroupBox(QStringLiteral("開口部(かぶせ)"), this);
  auto* coverGrid = new QGridLayout(cover);
  const struct {
    const char* label;
    int ids[3];
  } coverRows[] = {{"横", {1093, 1094, 1095}}, {"縦", {1052, 1053, 1057}}};
  row = 0;
  for (const auto& r : coverRows) {
    coverGrid->addWidget(Label(cover, r.label), row, 0);
    for (int k = 0; k < 3; ++k) coverGrid->addWidget(MakeEdit(r.ids[k]), row, 1 + k);
    ++row;
  }
  coverGrid->addWidget(Label(cover, "呑込"), row, 0);
  coverGrid->addWidget(MakeEdit(1059), row, 1);
  middle->addWidget(cover);

  auto* keys = new QGridLayout;
  layout->addLayout(keys);
  // The third text is only a caption under the button. The keys themselves are bound in the
  // constructor and, for F12, in HandleKey.
  const struct {
    int id;
    const char* text;
    const char* key;
  } buttons[] = {{1006, "符号読出", ""},   {1084, "補助設定", ""},    {1082, "仕様確認", "F10"},
                 {1001, "補強筋", "F7"},   {1085, "ﾄｯﾌﾟ筋", "F9"},    {1019, "前へ", "F5"},
                 {1020, "後へ", "F6"},     {1056, "強 制 登 録", "Ctrl+F12"},
                 {1055, "登録", "F12"},    {2, "中断", "ESC"}};
  column = 0;
  for (const auto& b : buttons) {
    keys->addWidget(MakeButton(b.id, b.text), 0, column);
    keys->addWidget(Label(this, b.key), 1, column, Qt::AlignCenter);
    ++column;
  }
  connect(Button(1055), &QPushButton::clicked, this, &CDlgWallSection::OnRegister);
  connect(Button(1056), &QPushButton::clicked, this, &CDlgWallSection::OnForceRegister);
  connect(Button(1019), &QPushButton::clicked, this, &CDlgWallSection::OnPrev);
  connect(Button(1020), &QPushButton::clicked, this, &CDlgWallSection::OnNext);
  connect(Button(1001), &QPushButton::clicked, this, &CDlgWallSection::OnExtraBars);
  connect(Button(1085), &QPushButton::clicked, this, &CDlgWallSection::OnTopRebars);
  connect(Button(2), &QPushButton::clicked, this, &CDlgWallSection::reject);

  // The mark, the floor and the embedment are the fields whose leaving has an effect; eventFilter
  // tells them apart.
  for (int id : {1005, 1007, 1059}) Edit(id)->installEventFilter(this);
}

// ---- the section and its fields ----

void CDlgWallSection::LoadSection(std::int32_t number) {
  rbui::CWaitCursor wait;
  InitRecord(&m_record);
  m_bStored = false;
  // Forgets a failed read of the section shown before, which would otherwise go on blocking
  // registration in Register.
  m_unread.Clear();
  try {
    CCtrlDBPartWall rs;
    rs.m_strFolder = m_app.m_strProjectFolder;
    m_bStored = LoadRecord(rs, number, &m_record);
    // A number that is not stored starts as an initialised record, and m_bStored stays false so
    // that ShowRecord offers the default ties.
    if (!m_bStored) InitRecord(&m_record);
  } catch (const CDBException& e) {
    InitRecord(&m_record);
    // The failure is remembered in m_unread, and Register asks it first, so the blank record shown
    // here is not saved over a section that could not be read.
    m_unread.Tell(rbui::kUnreadSection, number, m_app.m_strProjectFolder, "[PartWall]", e);
  }
  // Set last, because the initialising and reading above work on the whole record.
  m_record.RcdNo = number;
}

// The fields come first and the rules last, since ApplySplit, ShowFloorName and ApplyLayer read
// the controls and not the record.
void CDlgWallSection::ShowRecord() {
  Edit(1003)->setText(QString::number(m_record.RcdNo));
  Edit(1005)->setText(QString::fromStdString(m_record.Mark));
  // Marks the shown text as already seen, so that merely passing through the mark field does not
  // replace the stored thickness.
  m_strMarkSeen = m_record.Mark;
  Edit(1007)->setText(m_record.FloorIndex == rbui::kSectionAllFloors
                          ? QStringLiteral("*")
                          : QString::number(m_record.FloorIndex));
  // An exclusive group does not let its checked button be unchecked. With exclusivity off, a
  // stored Type of 2, say, leaves both buttons clear instead of keeping the choice of the section
  // shown before.
  Radio(1009)->setAutoExclusive(false);
  Radio(1010)->setAutoExclusive(false);
  Radio(1009)->setChecked(m_record.Type == 0);
  Radio(1010)->setChecked(m_record.Type == 1);
  Radio(1009)->setAutoExclusive(true);
  Radio(1010)->setAutoExclusive(true);
  qobject_cast<QCheckBox*>(Control(1002))->setChecked(m_record.Chidori != 0);
  // Same for the layer: a stored SW other than 0 or 1 shows neither button.
  Radio(1017)->setAutoExclusive(false);
  Radio(1018)->setAutoExclusive(false);
  Radio(1017)->setChecked(m_record.SW == 0);
  Radio(1018)->setChecked(m_record.SW == 1);
  Radio(1017)->setAutoExclusive(true);
  Radio(1018)->setAutoExclusive(true);
  // A stored split outside the list shows no choice and is kept.
  Split()->setCurrentIndex(m_record.ForceTypeIndex >= 0 && m_record.ForceTypeIndex < kWallSplitCount
                               ? m_record.ForceTypeIndex
                               : -1);
  for (const CWallField& f : NumberFields(m_record))
    Edit(f.id)->setText(QString::number(*f.value));
  ApplySplit();
  ShowFloorName();
  // A stored section shows the ties it was saved with, none (0, 0, 0) included; a new one gets
  // the default ties.
  ApplyLayer(!m_bStored);
}

// Writes into `r` as it goes, so after a refusal `r` is half filled. The callers therefore pass a
// copy of m_record, which also carries the values that have no field here.
bool CDlgWallSection::Collect(CPartWallRecord& r) {
  r.Mark = Edit(1005)->text().toStdString();
  int floor = 0;
  const rbui::CFieldResult floorCheck =
      rbui::CheckSectionFloorField(Edit(1007)->text().toStdString(), &floor);
  if (!floorCheck.Ok()) {
    rbui::Ui().MessageBox(floorCheck.message, rbui::kCaptionInputError, rbui::Buttons::Ok,
                          rbui::Icon::Warning);
    Edit(1007)->setFocus();
    Edit(1007)->selectAll();
    return false;
  }
  r.FloorIndex = floor;
  // With neither button checked the stored value stays as it is; the same holds for SW below.
  if (Radio(1009)->isChecked()) r.Type = 0;
  if (Radio(1010)->isChecked()) r.Type = 1;
  if (Radio(1017)->isChecked()) r.SW = 0;
  if (Radio(1018)->isChecked()) r.SW = 1;
  const bool staggered = qobject_cast<QCheckBox*>(Control(1002))->isChecked();
  // A stored value other than 0 and 1 survives while the box stays ticked: 2 remains 2. Only
  // ticking from 0 gives 1, and unticking gives 0.
  if (!staggered || r.Chidori == 0) r.Chidori = staggered ? 1 : 0;
  if (Split()->currentIndex() >= 0) r.ForceTypeIndex = Split()->currentIndex();
  // Stops at the first field refused. Closed fields are read too, so what they show is what gets
  // saved.
  for (const CWallField& f : NumberFields(r))
    if (!ExchangeInt(Edit(f.id), *f.value)) return false;
  return true;
}

// Index 0 is "全範囲". A stored split outside the list has index -1 and leaves the fields open.
// Closing them does not change their text.
void CDlgWallSection::ApplySplit() {
  const bool split = Split()->currentIndex() != 0;
  for (int id : kAboveFieldIds) Edit(id)->setEnabled(split);
}

void CDlgWallSection::ApplyLayer(bool defaultTies) {
  const int sw = Radio(1018)->isChecked() ? 1 : 0;
  for (int id : kInnerFieldIds) Edit(id)->setEnabled(sw != 1);
  // A single wall lays none of them (`ClearSingleWallFields`): they show, and save, 0; so do
  // the inner top bars the record holds for F9, whose rows are closed then.
  if (sw == 1) {
    // The fields must show 0 as well as the record, because Collect reads closed fields and would
    // bring the old values back. The clearing is immediate: going back to double does not restore
    // them.
    for (int id : kInnerFieldIds) Edit(id)->setText(QStringLiteral("0"));
    m_record.SW = sw;
    ClearSingleWallFields(m_record);
    return;
  }
  if (Radio(1017)->isChecked()) m_record.SW = sw;
  if (!defaultTies) return;
  const int tieIds[] = {1043, 1045, 1044};  // diameter, horizontal pitch, vertical pitch
  // All three are parsed before any is written, so one unreadable field leaves the other two
  // untouched.
  std::array<std::int32_t, 3> ties{};
  for (int i = 0; i < 3; ++i) {
    const std::optional<std::int32_t> value =
        rbui::ParseIntText(Edit(tieIds[i])->text().toStdString());
    // A field that holds no number is left to the registration's check.
    if (!value) return;
    ties[static_cast<size_t>(i)] = *value;
  }
  const auto result = WallTiesFor(sw, ties);
  for (int i = 0; i < 3; ++i)
    Edit(tieIds[i])->setText(QString::number(result[static_cast<size_t>(i)]));
}

// Shows "不明" unless the floor text passes the check, and only a floor that passed is used as an
// index into FloorName.
void CDlgWallSection::ShowFloorName() {
  int floor = 0;
  std::string name = "不明";
  if (rbui::CheckSectionFloorField(Edit(1007)->text().toStdString(), &floor).Ok())
    name = floor == rbui::kSectionAllFloors ? "各階共通"
                                            : m_app.m_Floors.FloorName[static_cast<size_t>(floor)];
  Edit(1008)->setText(QString::fromStdString(name));
}

void CDlgWallSection::OnMarkLeft() {
  const std::string mark = Edit(1005)->text().toStdString();
  if (mark == m_strMarkSeen) return;
  // Remembered before the thickness is looked for, so each changed mark acts once. A thickness
  // typed by hand afterwards is not overwritten when the mark is left again unchanged.
  m_strMarkSeen = mark;
  if (mark.empty()) return;
  const std::optional<std::int32_t> thickness = WallThicknessFromMark(mark);
  if (!thickness) return;
  rbui::Ui().Beep();
  Edit(1000)->setText(QString::number(*thickness));
}

// Selects the whole mark so that typing replaces it, which suits entering one section after
// another.
void CDlgWallSection::ToMark() {
  Edit(1005)->setFocus();
  Edit(1005)->selectAll();
}

bool CDlgWallSection::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut &&
      (watched == Edit(1005) || watched == Edit(1007) || watched == Edit(1059))) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // A message box or another window taking the focus is no leaving of the field.
    const bool moved = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    // m_bInLeave keeps a focus change caused by the handling below from starting it again, and a
    // dialog that is not visible ignores the event.
    if (moved && !m_bInLeave && isVisible()) {
      m_bInLeave = true;
      if (watched == Edit(1005)) {
        OnMarkLeft();
      } else if (watched == Edit(1007)) {
        ShowFloorName();
      } else if (reason != Qt::MouseFocusReason) {
        // After the embedment the width-tie diameter is next. The focus is moved once the
        // current change of focus is over, unless something else has taken it meanwhile.
        QPointer<QLineEdit> tie(Edit(1043));
        QPointer<QWidget> took(QApplication::focusWidget());
        // The pointers turn null if their widgets are destroyed before the timer fires, and `this`
        // as context drops the call with the dialog. A single wall has the tie field closed, and
        // then the focus stays where it went.
        QTimer::singleShot(0, this, [tie, took] {
          if (tie && tie->isEnabled() && QApplication::focusWidget() == took.data())
            tie->setFocus(Qt::TabFocusReason);
        });
      }
      m_bInLeave = false;
    }
  }
  return rbui::CSuiteDialog::eventFilter(watched, event);
}

// F12 is handled here because Ctrl decides between the two registrations; other keys go on to the
// base class.
bool CDlgWallSection::HandleKey(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    if (event->modifiers() & Qt::ControlModifier)
      OnForceRegister();
    else
      OnRegister();
    return true;
  }
  return rbui::CSuiteDialog::HandleKey(event);
}

// ---- actions ----

void CDlgWallSection::OnRegister() { Register(false); }

void CDlgWallSection::OnForceRegister() { Register(true); }

// `forced` skips the pitch check alone: the unread section, the field, mark, value and diameter
// checks refuse either way. Until the save is tried, each return leaves m_record unchanged, so the
// user can correct the fields and try again.
void CDlgWallSection::Register(bool forced) {
  if (m_unread.Refused()) return;
  CPartWallRecord r = m_record;
  if (!Collect(r)) return;
  if (r.Mark.empty()) {
    rbui::Ui().MessageBox(kMsgWallNoMark, rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Error);
    return;
  }
  // A value the wall program could not calculate from is refused, forced or not, naming the
  // field by its label.
  if (const std::string why = CheckWallSection(r, EFieldNames::Labels); !why.empty()) {
    rbui::Ui().MessageBox(why, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  if (!forced) {
    if (const std::optional<CWallBarGroup> refused = FirstRefusedWallPitch(r)) {
      rbui::Ui().MessageBox(kMsgPitchRefused, kCaptionPitchRefused, rbui::Buttons::Ok,
                            rbui::Icon::Warning);
      Edit(PitchFieldId(*refused))->setFocus();
      Edit(PitchFieldId(*refused))->selectAll();
      return;
    }
  }
  // Bars given a diameter at a pitch of 0 are not laid: said, not refused.
  if (const std::vector<std::string> notLaid = WallBarsNotLaid(r, EFieldNames::Labels);
      !notLaid.empty())
    rbui::Ui().MessageBox(BarsNotLaidNote(notLaid), rbui::kCaptionConfirm, rbui::Buttons::Ok,
                          rbui::Icon::Information);
  if (rbui::Ui().MessageBox(kMsgWallRegisterAsk, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  // Checked only after the user has said yes, and for a forced registration as well.
  const std::string sizeError =
      WallDiameterError(r, [this](int diameter) { return m_app.IsSizeOfMaterial(0, diameter); });
  if (!sizeError.empty()) {
    rbui::Ui().MessageBox(sizeError, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  rbui::Ui().Beep();
  // Stays false when the save throws, so an exception and a save that reports failure lead to the
  // same message. The inner block ends the wait cursor before any message is shown.
  bool saved = false;
  {
    rbui::CWaitCursor wait;
    try {
      CCtrlDBPartWall rs;
      rs.m_strFolder = m_app.m_strProjectFolder;
      saved = SaveRecord(rs, r.RcdNo, &r);
    } catch (const std::exception& e) {
      std::cerr << "PanelSections: section " << r.RcdNo << " not saved: " << e.what() << '\n';
    }
  }
  m_record = r;
  // A failed save is said and the editor stays on the section, its input kept.
  if (!saved) {
    rbui::Ui().MessageBox(kMsgWallSaveFailed, rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Error);
    return;
  }
  // Not reset by later steps: RunWallSection reports true even if the user afterwards cancels
  // another section.
  m_bSaved = true;

  CPartWallRecord next;
  bool loaded = false;
  {
    rbui::CWaitCursor wait;
    try {
      CCtrlDBPartWall rs;
      rs.m_strFolder = m_app.m_strProjectFolder;
      loaded = LoadRecord(rs, Following(r.RcdNo), &next);
    } catch (const std::exception& e) {
      std::cerr << "PanelSections: section " << Following(r.RcdNo) << " not read: " << e.what()
                << '\n';
    }
  }
  m_record = WallSectionAfterSave(r, next, loaded);
  // After saving 7 the editor stands on 8, whatever number the record from WallSectionAfterSave
  // carries.
  m_record.RcdNo = Following(r.RcdNo);
  // Must be set before ShowRecord, which gives default ties only to a section that is not stored.
  m_bStored = loaded;
  ShowRecord();
  ToMark();
}

void CDlgWallSection::OnPrev() {
  // Section 1 is the lowest, so from 2 the step goes to 1 and from 1 nothing happens, not even a
  // beep.
  if (m_record.RcdNo < 2) return;
  rbui::Ui().Beep();
  LoadSection(m_record.RcdNo - 1);
  ShowRecord();
  rbui::Ui().Beep();
  rbui::Ui().Beep();
  ToMark();
}

// May go past the last stored section, where LoadSection starts a new one. At the largest number
// it loads the same section again.
void CDlgWallSection::OnNext() {
  rbui::Ui().Beep();
  LoadSection(Following(m_record.RcdNo));
  ShowRecord();
  rbui::Ui().Beep();
  rbui::Ui().Beep();
  ToMark();
}

// Works from m_record without collecting the fields, so an unreadable field does not keep the
// dialog from opening. The layer is up to date all the same, as ApplyLayer writes SW on each
// click.
void CDlgWallSection::OnTopRebars() {
  rbui::Ui().Beep();
  CDlgWallTopRebars dialog(m_record, this);
  if (m_runModal(dialog) == QDialog::Accepted) dialog.GetValues(m_record);
}

// Collects the fields first, so a refused field keeps the sub-dialog closed. The collected values
// stay in m_record even when the sub-dialog is cancelled.
void CDlgWallSection::OnExtraBars() {
  CPartWallRecord r = m_record;
  if (!Collect(r)) return;
  m_record = r;
  // A stored split outside the list has no current index, so its stored number is handed on
  // instead of -1.
  CDlgWallExtraBars dialog(m_record, Split()->currentText().toStdString(),
                           Split()->currentIndex() >= 0 ? Split()->currentIndex()
                                                        : m_record.ForceTypeIndex,
                           this);
  if (m_runModal(dialog) == QDialog::Accepted) dialog.GetValues(m_record);
}

// Any answer but yes keeps the editor open. Sections already registered stay saved.
void CDlgWallSection::reject() {
  if (rbui::Ui().MessageBox(kMsgWallCancelAsk, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  QDialog::reject();
}

// The result of exec is not used: registering does not close the editor, which ends through
// reject, so only Saved tells whether something was stored.
bool RunWallSection(const CSectionRegisterApp& app, std::int32_t number, QWidget* parent) {
  CDlgWallSection dialog(app, number, parent);
  dialog.exec();
  return dialog.Saved();
}
