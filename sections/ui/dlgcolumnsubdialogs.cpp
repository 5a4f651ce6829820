/*
 * Each of these three dialogs works on a private copy of part of one section record. SetValues
 * fills the copy and the controls, ReadFields moves the controls back into the copy, and accept
 * runs the section check on it before the dialog closes. The caller then takes the result with
 * GetValues, which writes only the fields its dialog edits. Controls are found by number, and a
 * number has meaning only inside one dialog: 1092 is a bar diameter in one and a series list in
 * another. The copy can change before the dialog is accepted, so GetValues belongs after an
 * accepted close only.
 */
#include "sections/ui/dlgcolumnsubdialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"
#include "common/rebar/membercheck.h"
#include "sections/columnsectionrules.h"

namespace {

std::vector<std::string> Items(std::initializer_list<const char*> texts) {
  return std::vector<std::string>(texts.begin(), texts.end());
}

// The record keeps the series as a number that the lists show by position, so the order D, U, S
// must stay as it is for stored sections to read the same.
std::vector<std::string> Series() { return Items({"D", "U", "S"}); }

// "登録" (F12) and "中断" (Esc) under a dialog's fields.
QHBoxLayout* OkCancelRow(CColumnSectionDialogBase& dialog, QPushButton* ok, QPushButton* cancel) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  // The key names under the buttons are only captions; each constructor has to map F12 and Esc
  // itself.
  for (auto [button, key] : {std::pair{ok, "F12"}, std::pair{cancel, "ESC"}}) {
    auto* column = new QVBoxLayout;
    column->addWidget(button);
    column->addWidget(new QLabel(QString::fromUtf8(key), &dialog), 0, Qt::AlignCenter);
    row->addLayout(column);
  }
  // accept and reject are virtual, so connecting the QDialog members still runs the overrides of
  // the dialog passed in, with their checks.
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  return row;
}

// True only for Yes. On any other answer the calling accept returns early and the dialog stays
// open with its input.
bool AskRegister() {
  return rbui::Ui().MessageBox(kMsgColumnRegisterAsk, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                               rbui::Icon::Question) == rbui::Answer::Yes;
}

}  // namespace

// ---- diamond hoops ----

CDlgDiamondHoop::CDlgDiamondHoop(const CMasterStore& masters, const CColumnShapeSlots& shapeSlots,
                                 QWidget* parent)
    : CColumnSectionDialogBase(parent), m_masters(masters), m_slots(shapeSlots) {
  setWindowTitle(QStringLiteral("ダイヤ筋設定"));
  auto* layout = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  layout->addLayout(body);
  auto* grid = new QGridLayout;
  body->addLayout(grid);
  const auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
  // The controls are made first because the loop below places them by number through Control(id).
  MakeCombo(1087, ColumnMaterialList(masters), 110);
  MakeCombo(1088, Series(), 50);
  MakeCombo(1086, Items({"TYPE A", "TYPE B"}), 90);
  MakeEdit(1089, kFieldWidth);
  MakeEdit(1090, kFieldWidth);
  const std::pair<const char*, int> rows[] = {
      {"材質", 1087}, {"種別", 1088}, {"タイプ", 1086}, {"径", 1089}, {"ピッチ", 1090}};
  int row = 0;
  for (const auto& [text, id] : rows) {
    grid->addWidget(label(text), row, 0);
    grid->addWidget(Control(id), row, 1);
    ++row;
  }
  // Named as the section check names them.
  SetFieldLabel(Edit(1089), QStringLiteral("ﾀﾞｲﾔ筋 径"));
  SetFieldLabel(Edit(1090), QStringLiteral("ﾀﾞｲﾔ筋 ピッチ"));
  // The callback reads the type list when it is called, so a repaint is enough to show another
  // shape. A negative slot means there is no picture for the position and gives null.
  auto* picture = new CShapePictureFrame(
      1066,
      [this]() -> const CShapeRecord* {
        const int slot = ColumnShapeSlot(kSlotDiamond, Combo(1086)->currentIndex());
        return slot >= 0 ? &m_slots[slot] : nullptr;
      },
      this);
  picture->setMinimumSize(140, 140);
  // ShowFields reaches the picture through Control(1066), so it has to be registered under that
  // number.
  RegisterControl(1066, picture);
  body->addWidget(picture);
  layout->addLayout(OkCancelRow(*this, MakeButton(1, "登録"), MakeButton(2, "中断")));

  // activated fires for a choice by the user, not for an index set in code. That lets the material
  // and series lists set each other without calling each other back in a loop.
  connect(Combo(1087), &QComboBox::activated, this, [this](int i) { OnMaterial(i); });
  connect(Combo(1088), &QComboBox::activated, this, [this](int i) { OnSeries(i); });
  connect(Combo(1086), &QComboBox::activated, picture, [picture] { picture->update(); });
  MapKey(Qt::Key_F12, Button(1));
  MapKey(Qt::Key_Escape, [this] { reject(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  SetEnterMovesFocus(true);
  StampKeyTime();
}

void CDlgDiamondHoop::SetValues(const CPartChainRecord& r) {
  // Go by the pairing here, not by the field names: DiaHoopTypeListIndex goes with the material
  // list 1087 and DiaMatrialIndex with the series list 1088. GetValues uses the same pairing, and
  // the two must change together.
  m_nMaterial = r.DiaHoopTypeListIndex;
  m_nSeries = r.DiaMatrialIndex;
  m_nType = r.DiaTypeIndex;
  m_nSize = r.DiaSize;
  m_nPitch = r.DiaPitch;
  ShowFields();
}

// Touches five fields and leaves the rest of r alone. accept also uses it to fill the record it
// has checked.
void CDlgDiamondHoop::GetValues(CPartChainRecord& r) const {
  r.DiaHoopTypeListIndex = m_nMaterial;
  r.DiaMatrialIndex = m_nSeries;
  r.DiaTypeIndex = m_nType;
  r.DiaSize = m_nSize;
  r.DiaPitch = m_nPitch;
}

void CDlgDiamondHoop::ShowFields() {
  ShowCombo(1087, m_nMaterial);
  ShowCombo(1088, m_nSeries);
  ShowCombo(1086, m_nType);
  ShowInt(1089, m_nSize);
  ShowInt(1090, m_nPitch);
  // Setting the type list in code does not fire activated, so the picture needs its own repaint
  // here.
  Control(1066)->update();
}

// Both numbers go into locals first, so a rejected field leaves all five members as they were. The
// || stops at the first bad field, so the pitch is not read when the diameter is refused.
bool CDlgDiamondHoop::ReadFields(bool report) {
  std::int32_t size = m_nSize, pitch = m_nPitch;
  if (!ReadInt(1089, size, report) || !ReadInt(1090, pitch, report)) return false;
  m_nSize = size;
  m_nPitch = pitch;
  ReadCombo(1087, m_nMaterial);
  ReadCombo(1088, m_nSeries);
  ReadCombo(1086, m_nType);
  return true;
}

// The material decides the series shown beside it; OnSeries does the same in the other direction.
// Only the lists change here, and the members follow in ReadFields.
void CDlgDiamondHoop::OnMaterial(int position) {
  rbui::Ui().Beep();
  ShowCombo(1088, SeriesOfMaterial(position, m_masters));
}

void CDlgDiamondHoop::OnSeries(int series) {
  rbui::Ui().Beep();
  ShowCombo(1087, MaterialOfSeries(series, m_masters));
}

// Closes only after three steps in this order: the fields can be read, the check passes, the user
// says Yes. Asking last means nobody confirms values that would then be refused.
void CDlgDiamondHoop::accept() {
  if (!ReadFields(true)) return;
  // What the editor's 登録 would refuse of the diameter and the pitch is refused here.
  CPartChainRecord section;
  // This dialog holds no full record, so the check gets a fresh one in which only the diamond hoop
  // fields are filled.
  GetValues(section);
  if (!RefuseCheckedField(CheckSectionFields(section, InputFieldLabels()))) return;
  if (!AskRegister()) return;
  rbui::Ui().Beep();
  CColumnSectionDialogBase::accept();
}

// The members are not put back: after an accept that was stopped by the check or by No, they
// already hold the new input.
void CDlgDiamondHoop::reject() {
  rbui::Ui().Beep();
  CColumnSectionDialogBase::reject();
}

// ---- B' and D' faces, core bars ----

namespace {

// Main-bar and core-bar count fields in face order B, D, B', D'.
constexpr int kMainCountIds[] = {1036, 1017, 1014, 1019};
// Same face order as kMainCountIds, so one index means the same face in both tables and in the
// arrays of SetValues. The numbers themselves are not in order: index 2, the B' face, is 1014 and
// 1015.
constexpr int kCoreCountIds[] = {1037, 1020, 1015, 1023};

// The four diameters of the faces the check names apart, each set by one field of the dialog.
const CFieldsShownAs kAuxiliaryShownAs = {
    {"主筋 B 径", "主筋 径"},
    {"主筋 D 径", "主筋 径"},
    {"主筋 B' 径", "主筋 径"},
    {"主筋 D' 径", "主筋 径"},
    {"基礎梁内 主筋 B 径", "基礎梁内 主筋 径"},
    {"基礎梁内 主筋 D 径", "基礎梁内 主筋 径"},
    {"基礎梁内 主筋 B' 径", "基礎梁内 主筋 径"},
    {"基礎梁内 主筋 D' 径", "基礎梁内 主筋 径"}};

}  // namespace

CDlgColumnAuxiliary::CDlgColumnAuxiliary(QWidget* parent) : CColumnSectionDialogBase(parent) {
  setWindowTitle(QStringLiteral("補助設定"));
  auto* layout = new QVBoxLayout(this);
  const auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };

  auto* sizes = new QGroupBox(QStringLiteral("寸法"), this);
  auto* sizeGrid = new QGridLayout(sizes);
  const std::pair<const char*, int> sizeRows[] = {{"B", 1021}, {"D", 1022}, {"B'", 1026}, {"D'", 1027}};
  int column = 0;
  for (const auto& [text, id] : sizeRows) {
    sizeGrid->addWidget(label(text), 0, column);
    sizeGrid->addWidget(MakeEdit(id, kFieldWidth), 1, column);
    ++column;
  }
  layout->addWidget(sizes);

  // Builds one box: diameter in column 0, the faces in columns 1 to 4, the total in column 5.
  // Taking the ids as a reference to an array of four makes the compiler reject a table of another
  // length. The total is display only and ReadFields does not read it.
  auto bars = [&](const char* title, int diameterId, const int (&countIds)[4], int totalId) {
    auto* box = new QGroupBox(QString::fromUtf8(title), this);
    auto* grid = new QGridLayout(box);
    grid->addWidget(label("径"), 0, 0);
    grid->addWidget(MakeEdit(diameterId, kFieldWidth), 1, 0);
    const char* const faces[] = {"B", "D", "B'", "D'"};
    for (int f = 0; f < 4; ++f) {
      grid->addWidget(label(faces[f]), 0, f + 1);
      grid->addWidget(MakeEdit(countIds[f], kFieldWidth), 1, f + 1);
    }
    grid->addWidget(label("合計"), 0, 5);
    grid->addWidget(MakeEdit(totalId, kFieldWidth, EEdit::Shown), 1, 5);
    layout->addWidget(box);
  };
  bars("主筋本数", 1092, kMainCountIds, 1093);
  // The box is titled 補強筋本数, but its values are the FMain fields of the record, and the check
  // names them 基礎梁内 主筋, as the labels below do.
  bars("補強筋本数", 1018, kCoreCountIds, 1094);
  // Named as the section check names them; the one diameter of each kind as the dialog shows
  // it, the check's four diameters of the faces refused under its name (kAuxiliaryShownAs).
  const std::pair<int, const char*> named[] = {
      {1021, "B"},
      {1022, "D"},
      {1026, "B'"},
      {1027, "D'"},
      {1092, "主筋 径"},
      {kMainCountIds[0], "主筋 B 本数"},
      {kMainCountIds[1], "主筋 D 本数"},
      {kMainCountIds[2], "主筋 B' 本数"},
      {kMainCountIds[3], "主筋 D' 本数"},
      {1018, "基礎梁内 主筋 径"},
      {kCoreCountIds[0], "基礎梁内 主筋 B 本数"},
      {kCoreCountIds[1], "基礎梁内 主筋 D 本数"},
      {kCoreCountIds[2], "基礎梁内 主筋 B' 本数"},
      {kCoreCountIds[3], "基礎梁内 主筋 D' 本数"}};
  for (const auto& [id, text] : named) SetFieldLabel(Edit(id), QString::fromUtf8(text));
  layout->addLayout(OkCancelRow(*this, MakeButton(1, "登録"), MakeButton(2, "中断")));

  // Leaving any of the eight count fields reads the whole dialog, not just that field. A bad value
  // elsewhere is therefore reported here too, and the totals keep their old figures until every
  // field can be read. A successful read already changes m_Values, before 登録.
  for (const int* ids : {kMainCountIds, kCoreCountIds})
    for (int f = 0; f < 4; ++f)
      OnLeave(ids[f], [this] {
        if (ReadFields(true)) ShowTotals();
      });
  MapKey(Qt::Key_F12, Button(1));
  MapKey(Qt::Key_Escape, [this] { reject(); });
  ConsumeKeys({Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9});
  SetEnterMovesFocus(true);
  StampKeyTime();
}

void CDlgColumnAuxiliary::SetValues(const CPartChainRecord& r) {
  // The whole record is kept, including what this dialog does not show, so that accept checks the
  // new values together with the rest of the section.
  m_Values = r;
  ShowInt(1021, r.SizeX);
  ShowInt(1022, r.SizeY);
  ShowInt(1026, r.SizeXX);
  ShowInt(1027, r.SizeYY);
  // One field stands for the diameter of all four faces and shows that of B. With 25, 22, 25, 22
  // stored it shows 25, and the next successful ReadFields puts 25 on every face of the copy. The
  // core bars work the same way.
  ShowInt(1092, r.MainSizeX);
  ShowInt(1018, r.FMainSizeX);
  const std::int32_t main[] = {r.MainPieceX, r.MainPieceY, r.MainPieceXX, r.MainPieceYY};
  const std::int32_t core[] = {r.FMainPieceX, r.FMainPieceY, r.FMainPieceXX, r.FMainPieceYY};
  for (int f = 0; f < 4; ++f) {
    ShowInt(kMainCountIds[f], main[f]);
    ShowInt(kCoreCountIds[f], core[f]);
  }
  // Needs m_Values, which is why the record is stored first.
  ShowTotals();
}

// Works on a copy and stores it only when all fourteen fields were read, so m_Values never holds
// half of an input.
bool CDlgColumnAuxiliary::ReadFields(bool report) {
  CPartChainRecord r = m_Values;
  std::int32_t mainSize = r.MainSizeX, coreSize = r.FMainSizeX;
  std::int32_t* const targets[] = {&r.SizeX, &r.SizeY, &r.SizeXX, &r.SizeYY, &mainSize,
                                   &r.MainPieceX, &r.MainPieceY, &r.MainPieceXX, &r.MainPieceYY,
                                   &coreSize, &r.FMainPieceX, &r.FMainPieceY, &r.FMainPieceXX,
                                   &r.FMainPieceYY};
  // Paired with targets by position: ids[4], 1092, fills mainSize and ids[9], 1018, fills
  // coreSize. A new field needs an entry at the same place in both arrays and a higher loop limit.
  const int ids[] = {1021, 1022, 1026, 1027, 1092, 1036, 1017, 1014, 1019, 1018, 1037, 1020, 1015, 1023};
  for (int i = 0; i < 14; ++i)
    if (!ReadInt(ids[i], *targets[i], report)) return false;
  // The record has a diameter for each face, so the single value is spread over all four.
  r.MainSizeX = r.MainSizeY = r.MainSizeXX = r.MainSizeYY = mainSize;
  r.FMainSizeX = r.FMainSizeY = r.FMainSizeXX = r.FMainSizeYY = coreSize;
  m_Values = r;
  return true;
}

// Adds up m_Values, not the text in the fields, so it is right only after SetValues or a
// successful ReadFields.
void CDlgColumnAuxiliary::ShowTotals() {
  const CPartChainRecord& r = m_Values;
  ShowInt(1093, FourFaceTotal(r.MainPieceX, r.MainPieceY, r.MainPieceXX, r.MainPieceYY));
  ShowInt(1094, ColumnCoreBarTotal(r));
}

// Copies the twenty edited fields one by one. Assigning m_Values as a whole would also overwrite
// the other fields of r with the values they had at SetValues. A field added to the dialog has to
// be added here as well.
void CDlgColumnAuxiliary::GetValues(CPartChainRecord& r) const {
  const CPartChainRecord& v = m_Values;
  r.SizeX = v.SizeX;
  r.SizeY = v.SizeY;
  r.SizeXX = v.SizeXX;
  r.SizeYY = v.SizeYY;
  r.MainSizeX = v.MainSizeX;
  r.MainSizeY = v.MainSizeY;
  r.MainSizeXX = v.MainSizeXX;
  r.MainSizeYY = v.MainSizeYY;
  r.MainPieceX = v.MainPieceX;
  r.MainPieceY = v.MainPieceY;
  r.MainPieceXX = v.MainPieceXX;
  r.MainPieceYY = v.MainPieceYY;
  r.FMainSizeX = v.FMainSizeX;
  r.FMainSizeY = v.FMainSizeY;
  r.FMainSizeXX = v.FMainSizeXX;
  r.FMainSizeYY = v.FMainSizeYY;
  r.FMainPieceX = v.FMainPieceX;
  r.FMainPieceY = v.FMainPieceY;
  r.FMainPieceXX = v.FMainPieceXX;
  r.FMainPieceYY = v.FMainPieceYY;
}

// Unlike the other two dialogs, this one closes without asking for confirmation. kAuxiliaryShownAs
// is needed because the check may refuse a face's diameter, such as 主筋 D' 径, while the dialog has
// only the field 主筋 径.
void CDlgColumnAuxiliary::accept() {
  if (!ReadFields(true)) return;
  // What the editor's 登録 would refuse of these sizes and bars is refused here.
  if (!RefuseCheckedField(CheckSectionFields(m_Values, InputFieldLabels(), kAuxiliaryShownAs)))
    return;
  rbui::Ui().Beep();
  CColumnSectionDialogBase::accept();
}

void CDlgColumnAuxiliary::reject() {
  rbui::Ui().Beep();
  CColumnSectionDialogBase::reject();
}

// ---- hoops inside the foundation beam ----

CDlgInFoundationBeam::CDlgInFoundationBeam(const CMasterStore& masters,
                                           const CColumnShapeSlots& shapeSlots, QWidget* parent)
    : CColumnSectionDialogBase(parent), m_masters(masters), m_slots(shapeSlots) {
  setWindowTitle(QStringLiteral("基礎梁内設定"));
  auto* layout = new QVBoxLayout(this);
  auto* box = new QGroupBox(QStringLiteral("仕口部フープ(下部)"), this);
  auto* body = new QHBoxLayout(box);
  auto* grid = new QGridLayout;
  body->addLayout(grid);
  const auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
  const std::vector<std::string> materials = ColumnMaterialList(masters);
  const char* const heads[] = {"材質", "種別", "径", "ピッチ"};
  for (int c = 0; c < 4; ++c) grid->addWidget(label(heads[c]), 0, c + 1);
  // One row per hoop line, in the order of the headings: material, series, diameter, pitch. The
  // second row goes with the Sub fields of the record.
  const int lines[2][4] = {{1049, 1091, 1052, 1053}, {1054, 1092, 1055, 1056}};
  for (int l = 0; l < 2; ++l) {
    grid->addWidget(label(l == 0 ? "1段目" : "2段目"), l + 1, 0);
    grid->addWidget(MakeCombo(lines[l][0], materials, 110), l + 1, 1);
    grid->addWidget(MakeCombo(lines[l][1], Series(), 50), l + 1, 2);
    grid->addWidget(MakeEdit(lines[l][2], kFieldWidth), l + 1, 3);
    grid->addWidget(MakeEdit(lines[l][3], kFieldWidth), l + 1, 4);
    // Captured by value, since the handler runs long after this loop and its table are gone. The
    // link goes one way here: a material sets the series of its own line, but choosing a series
    // leaves the material alone.
    const int seriesId = lines[l][1];
    connect(Combo(lines[l][0]), &QComboBox::activated, this, [this, seriesId](int position) {
      ShowCombo(seriesId, SeriesOfMaterial(position, m_masters));
      rbui::Ui().Beep();
    });
  }
  grid->addWidget(label("本数 B"), 3, 0);
  grid->addWidget(MakeEdit(1057, kFieldWidth), 3, 1);
  grid->addWidget(label("本数 D"), 3, 2);
  grid->addWidget(MakeEdit(1058, kFieldWidth), 3, 3);
  // Named as the section check names them.
  const std::pair<int, const char*> named[] = {
      {1052, "基礎梁内 フープ 径"},        {1053, "基礎梁内 フープ ピッチ"},
      {1055, "基礎梁内 フープ 径(2)"},     {1056, "基礎梁内 フープ ピッチ(2)"},
      {1057, "基礎梁内 フープ 本数 B"},    {1058, "基礎梁内 フープ 本数 D"}};
  for (const auto& [id, text] : named) SetFieldLabel(Edit(id), QString::fromUtf8(text));
  grid->addWidget(label("形状"), 4, 0);
  grid->addWidget(MakeCombo(1079, std::vector<std::string>(std::begin(kColumnHoopShapes),
                                                           std::end(kColumnHoopShapes)),
                            110),
                  4, 1, 1, 2);
  // The picture follows the shape list 1079 and is blank of any shape record, that is null, when
  // the position has no slot.
  auto* picture = new CShapePictureFrame(
      1076,
      [this]() -> const CShapeRecord* {
        const int slot = ColumnShapeSlot(kSlotJointHoop, Combo(1079)->currentIndex());
        return slot >= 0 ? &m_slots[slot] : nullptr;
      },
      this);
  picture->setMinimumSize(140, 120);
  RegisterControl(1076, picture);
  body->addWidget(picture);
  layout->addWidget(box);
  layout->addLayout(OkCancelRow(*this, MakeButton(1, "登録"), MakeButton(2, "中断")));

  connect(Combo(1079), &QComboBox::activated, picture, [picture] { picture->update(); });
  MapKey(Qt::Key_F12, Button(1));
  MapKey(Qt::Key_Escape, [this] { reject(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  SetEnterMovesFocus(true);
  StampKeyTime();
}

// Keeps the full record, so the fields this dialog does not show reach the check in accept
// unchanged.
void CDlgInFoundationBeam::SetValues(const CPartChainRecord& r) {
  m_Values = r;
  ShowFields();
}

void CDlgInFoundationBeam::ShowFields() {
  const CPartChainRecord& r = m_Values;
  ShowCombo(1049, r.HoopMainMatrialFIndex);
  ShowCombo(1091, r.HoopMainTypeFIndex);
  ShowInt(1052, r.HoopMainSizeF);
  ShowInt(1053, r.HoopMainPitchF);
  ShowCombo(1054, r.HoopMainMatrialSubFIndex);
  ShowCombo(1092, r.HoopMainTypeSubFIndex);
  ShowInt(1055, r.HoopMainSizeSubF);
  ShowInt(1056, r.HoopMainPitchSubF);
  ShowInt(1057, r.HoopMainPieceXF);
  ShowInt(1058, r.HoopMainPieceYF);
  ShowCombo(1079, r.HoopTypeListMainFIndex);
  // Filling the shape list in code does not trigger the repaint connected to it, so it is asked
  // for here.
  Control(1076)->update();
}

// The six numbers come first because only they can be refused; the lists are read once nothing can
// fail. Until the final assignment m_Values is untouched.
bool CDlgInFoundationBeam::ReadFields(bool report) {
  CPartChainRecord r = m_Values;
  if (!ReadInt(1052, r.HoopMainSizeF, report) || !ReadInt(1053, r.HoopMainPitchF, report) ||
      !ReadInt(1055, r.HoopMainSizeSubF, report) || !ReadInt(1056, r.HoopMainPitchSubF, report) ||
      !ReadInt(1057, r.HoopMainPieceXF, report) || !ReadInt(1058, r.HoopMainPieceYF, report))
    return false;
  ReadCombo(1049, r.HoopMainMatrialFIndex);
  ReadCombo(1091, r.HoopMainTypeFIndex);
  ReadCombo(1054, r.HoopMainMatrialSubFIndex);
  ReadCombo(1092, r.HoopMainTypeSubFIndex);
  ReadCombo(1079, r.HoopTypeListMainFIndex);
  m_Values = r;
  return true;
}

// Hands over the eleven hoop fields only, so edits made to other parts of r since SetValues
// survive.
void CDlgInFoundationBeam::GetValues(CPartChainRecord& r) const {
  const CPartChainRecord& v = m_Values;
  r.HoopMainMatrialFIndex = v.HoopMainMatrialFIndex;
  r.HoopMainTypeFIndex = v.HoopMainTypeFIndex;
  r.HoopMainSizeF = v.HoopMainSizeF;
  r.HoopMainPitchF = v.HoopMainPitchF;
  r.HoopMainMatrialSubFIndex = v.HoopMainMatrialSubFIndex;
  r.HoopMainTypeSubFIndex = v.HoopMainTypeSubFIndex;
  r.HoopMainSizeSubF = v.HoopMainSizeSubF;
  r.HoopMainPitchSubF = v.HoopMainPitchSubF;
  r.HoopMainPieceXF = v.HoopMainPieceXF;
  r.HoopMainPieceYF = v.HoopMainPieceYF;
  r.HoopTypeListMainFIndex = v.HoopTypeListMainFIndex;
}

// The check sees the full section here, not a blank record as in the diamond hoop dialog.
// Answering No keeps the dialog open with m_Values already updated; the next 登録 reads the fields
// afresh.
void CDlgInFoundationBeam::accept() {
  if (!ReadFields(true)) return;
  // What the editor's 登録 would refuse of these hoops is refused here.
  if (!RefuseCheckedField(CheckSectionFields(m_Values, InputFieldLabels()))) return;
  if (!AskRegister()) return;
  rbui::Ui().Beep();
  CColumnSectionDialogBase::accept();
}

void CDlgInFoundationBeam::reject() {
  rbui::Ui().Beep();
  CColumnSectionDialogBase::reject();
}
