/*
 * Edits the cross-sections of one girder record at a time in a dialog, with two small sub-dialogs
 * for the bar diameters of the deeper layers and for the free text of an end. A record is read
 * into m_Record and shown in the controls. Typed values return to m_Record when ReadControls
 * accepts them, and registration then checks, asks, saves and moves on to the next number. A table
 * ties each number field to its place in the record, so showing, reading and enabling fields run
 * over the same rows. The pictures keep no data: each repaint asks the editor for a record built
 * from the current field texts. After a record is loaded, ShowRecord must run before ApplyEndMode,
 * which takes the end mode from the radio buttons that ShowRecord sets.
 */
#include "sections/ui/dlggirdersection.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/db/dbexception.h"
#include "common/db/sectionops.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "common/rebar/membercheck.h"
#include "common/ui/fieldcheck.h"
#include "common/ui/qtext.h"
#include "common/ui/qtshapepainter.h"
#include "sections/columnsectiontexts.h"
#include "sections/girdersectiontexts.h"

namespace {

// One number field per section and the record value it edits.
struct CSectionField {
  // Control ids of this value's field in sections 0, 1 and 2; the position in the array is the
  // section index passed to value().
  int ids[3];
  // Returns a reference, so one table entry serves both to show a value and to store a typed one.
  // It needs a record that is not const, which is why LenientRecord applies it to its copy.
  std::int32_t& (*value)(CPartGirderRecord&, int s);
  bool widthTie;
};

// The position of a row is used elsewhere: kFieldLabels runs parallel to it, the layout rows in
// BuildControls name fields by it, and 10 and 12 there mean the stirrup and tie diameters.
// Inserting a row means changing all of these. Mind the index order too: the diameters are
// [layer][section], the bar counts [section][layer].
const CSectionField kFields[] = {
    {{1021, 1043, 1045}, [](CPartGirderRecord& r, int s) -> std::int32_t& { return r.SizeX[s]; }, false},
    {{1022, 1044, 1046}, [](CPartGirderRecord& r, int s) -> std::int32_t& { return r.SizeY[s]; }, false},
    {{1024, 1058, 1085}, [](CPartGirderRecord& r, int s) -> std::int32_t& { return r.MainSizeUL[0][s]; }, false},
    {{1025, 1059, 1086}, [](CPartGirderRecord& r, int s) -> std::int32_t& { return r.MainPieceU[s][0]; }, false},
    {{1027, 1060, 1087}, [](CPartGirderRecord& r, int s) -> std::int32_t& { return r.MainPieceU[s][1]; }, false},
    {{1028, 1061, 1088}, [](CPartGirderRecord& r, int s) -> std::int32_t& { return r.MainPieceU[s][2]; }, false},
    {{1030, 1063, 1090}, [](CPartGirderRecord& r, int s) -> std::int32_t& { return r.MainSizeDL[0][s]; }, false},
    {{1031, 1064, 1091}, [](CPartGirderRecord& r, int s) -> std::int32_t& { return r.MainPieceD[s][0]; }, false},
    {{1032, 1065, 1092}, [](CPartGirderRecord& r, int s) -> std::int32_t& { return r.MainPieceD[s][1]; }, false},
    {{1033, 1068, 1093}, [](CPartGirderRecord& r, int s) -> std::int32_t& { return r.MainPieceD[s][2]; }, false},
    {{1039, 1070, 1095}, [](CPartGirderRecord& r, int s) -> std::int32_t& { return r.STPSize[s]; }, false},
    {{1047, 1071, 1096}, [](CPartGirderRecord& r, int s) -> std::int32_t& { return r.STPPitch[s]; }, false},
    {{1049, 1073, 1098}, [](CPartGirderRecord& r, int s) -> std::int32_t& { return r.STPSubSize[s]; }, false},
    {{1050, 1074, 1099}, [](CPartGirderRecord& r, int s) -> std::int32_t& { return r.STPSubPitch[s]; }, false},
    {{1054, 1075, 1100}, [](CPartGirderRecord& r, int s) -> std::int32_t& { return r.STPSubPiece[s]; }, false},
    {{1056, 1077, 1102}, [](CPartGirderRecord& r, int s) -> std::int32_t& { return r.BerrySize[s]; }, false},
    {{1057, 1080, 1103}, [](CPartGirderRecord& r, int s) -> std::int32_t& { return r.BerryPiece[s]; }, false},
    {{1107, 1109, 1111}, [](CPartGirderRecord& r, int s) -> std::int32_t& { return r.BerryFSize[s]; }, true},
    {{1108, 1110, 1112}, [](CPartGirderRecord& r, int s) -> std::int32_t& { return r.BerryFPitch[s]; }, true},
};
// Label of each kFields row, by the same position; a missing entry would make BuildControls read
// past the end.
const char* const kFieldLabels[] = {"梁巾", "梁成", "上Ｄ", "本", "二段", "三段", "下Ｄ",
                                    "本",   "二段", "三段", "ｽﾀﾗｯﾌﾟ", "@", "中子", "@",
                                    "本",   "腹筋Ｄ", "本", "巾止Ｄ", "@"};
// Read-only fields, one per section, that show the series letter. They are not in kFields, so
// ReadControls never reads them; ShowSeries fills them from the material combos.
const int kStirrupSeries[3] = {1041, 1062, 1072};
const int kTieSeries[3] = {1048, 1069, 1084};
const int kDetailButtons[3] = {1104, 1114, 1115};
const int kFrames[3] = {1051, 1052, 1053};
// The position in the array, not the control id, is what StatusType stores: the radio button 1013
// at position 2 stands for StatusType 2.
const int kModeIds[kGirderEndModes] = {1001, 1002, 1013, 1014, 1015, 1016, 1017};
const char* const kModeTexts[kGirderEndModes] = {"全断面", "端部", "内端（連続端）", "外端（終端）",
                                                 "元端",   "前方端", "指定端"};
// As with the end modes, the position 0 to 3 is the stored Type.
const int kTypeIds[4] = {1009, 1010, 1011, 1012};
const char* const kTypeTexts[4] = {"基礎梁", "基礎小梁", "梁", "小梁"};

QColor Colour(CGirderPicturePrimitive::EColour c) {
  using E = CGirderPicturePrimitive::EColour;
  // There is no default branch, so a compiler can warn when an enumerator is added without a
  // colour; a value outside the list falls through to black.
  switch (c) {
    case E::White: return Qt::white;
    case E::Grey: return QColor(128, 128, 128);
    case E::Navy: return QColor(0, 0, 128);
    case E::DarkRed: return QColor(128, 0, 0);
    case E::Green: return QColor(0, 128, 0);
  }
  return Qt::black;
}

// Frame 1051, 1052 or 1053: the schematic cross-section of one section.
class CSectionPicture : public QWidget {
 public:
  CSectionPicture(CDlgGirderSection* owner, int section)
      : QWidget(owner), m_owner(owner), m_section(section) {
    setMinimumSize(110, 110);
  }

 protected:
  // Works out the figure anew at each repaint from what is typed at that moment, so a plain
  // update() is enough to bring the picture up to date.
  void paintEvent(QPaintEvent*) override {
    const CFigRect r{0, 0, width(), height()};
    // The picture function wants a frame for each of the three sections. This widget draws just
    // one of them in its own coordinates, so it passes its own area three times and skips the
    // primitives of the other two.
    const CFigRect frames[3] = {r, r, r};
    QPainter dc(this);
    using K = CGirderPicturePrimitive::EKind;
    for (const CGirderPicturePrimitive& p : m_owner->PicturePrimitives(frames)) {
      if (p.section != m_section) continue;
      QPen pen(Colour(p.colour), 1);
      dc.setBrush(Qt::NoBrush);
      switch (p.kind) {
        case K::Frame:
          dc.setPen(QPen(Qt::white, 1));
          dc.setBrush(Colour(p.colour));
          // A QRect made from two points counts both corners in, so the 1 taken off x2 and y2
          // gives a width of x2 - x1: from 10 to 50 the corner is 49 and the width 40.
          dc.drawRect(QRect(QPoint(p.x1, p.y1), QPoint(p.x2 - 1, p.y2 - 1)));
          break;
        case K::Outline:
          dc.setPen(pen);
          dc.drawRect(QRect(QPoint(p.x1, p.y1), QPoint(p.x2 - 1, p.y2 - 1)));
          break;
        case K::Bar:
          dc.setPen(pen);
          dc.drawEllipse(QRect(QPoint(p.x1, p.y1), QPoint(p.x2 - 1, p.y2 - 1)));
          break;
        case K::Cross:
          dc.setPen(pen);
          dc.drawLine(p.x1, p.y1, p.x2, p.y2);
          dc.drawLine(p.x1, p.y2, p.x2, p.y1);
          break;
        case K::Line:
          dc.setPen(pen);
          dc.drawLine(p.x1, p.y1, p.x2, p.y2);
          break;
        case K::DottedLine:
          // The dotted style is set on the pen made for this primitive, so it does not carry over
          // to the next one.
          pen.setStyle(Qt::DotLine);
          dc.setPen(pen);
          dc.drawLine(p.x1, p.y1, p.x2, p.y2);
          break;
      }
    }
  }

 private:
  CDlgGirderSection* m_owner;
  int m_section;
};

// Picture 1066: the chosen stirrup shape from its slot, without labels.
class CStirrupPicture : public QWidget {
 public:
  CStirrupPicture(CDlgGirderSection* owner, QComboBox* shapes)
      : QWidget(owner), m_owner(owner), m_shapes(shapes) {
    setMinimumSize(90, 90);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter dc(this);
    dc.setPen(Qt::black);
    dc.setBrush(Qt::white);
    dc.drawRect(rect().adjusted(0, 0, -1, -1));
    const int k = m_shapes->currentIndex();
    // The combo position is also the slot index. With nothing chosen (-1), a position beyond the
    // 11 slots or a slot that was not loaded, only the white box is left.
    if (k < 0 || k >= 11 || !m_owner->SlotLoaded(k)) return;
    rbui::CQtShapePainter painter(dc);
    DrawShapeFigure(&m_owner->StirrupSlots()[static_cast<size_t>(k)], nullptr, false, &painter, 5,
                    0, 0, width(), height());
  }

 private:
  CDlgGirderSection* m_owner;
  QComboBox* m_shapes;
};

using rbui::NumberText;

}  // namespace

// ---------------------------------------------------------------------------------------------

CDlgGirderDetail::CDlgGirderDetail(QWidget* parent) : rbui::CSuiteDialog(parent) {
  setWindowTitle(QStringLiteral("詳細設定"));
  auto* grid = new QGridLayout(this);
  const char* const layers[] = {"Ｄ", "二段 Ｄ", "三段 Ｄ"};
  for (int s = 0; s < 3; ++s) {
    grid->addWidget(new QLabel(QStringLiteral("断面%1").arg(s + 1), this), 0, 1 + 2 * s, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("主筋径(上)"), this), 1, 1 + 2 * s);
    grid->addWidget(new QLabel(QStringLiteral("主筋径(下)"), this), 1, 2 + 2 * s);
    for (int l = 0; l < 3; ++l) {
      for (int face = 0; face < 2; ++face) {
        // Numbers the 18 fields by section, face and layer without gaps: section 0, upper face,
        // first layer is 1110, and section 2, lower face, third layer is 1110 + 12 + 3 + 2 = 1127.
        // Some of these ids also exist in the editor, but m_edits belongs to this dialog alone.
        const int id = 1110 + 6 * s + 3 * face + l;
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edit%1").arg(id));
        edit->setMaximumWidth(60);
        m_edits[id] = edit;
        grid->addWidget(edit, 2 + l, 1 + 2 * s + face);
        // Named as the section check names it: "端部(1) 下端筋 二段 径".
        SetFieldLabel(edit, QString::fromStdString(GirderMainBarLabel(s, face == 1, l, "径")));
      }
    }
  }
  for (int l = 0; l < 3; ++l) grid->addWidget(new QLabel(QString::fromUtf8(layers[l]), this), 2 + l, 0);
  auto* ok = new QPushButton(QStringLiteral("登録"), this);
  auto* cancel = new QPushButton(QStringLiteral("中断"), this);
  ok->setObjectName(QStringLiteral("button1"));
  cancel->setObjectName(QStringLiteral("button2"));
  // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a field would then
  // press one; here Enter has to move the focus instead.
  ok->setAutoDefault(false);
  cancel->setAutoDefault(false);
  grid->addWidget(ok, 5, 4);
  grid->addWidget(cancel, 5, 5);
  connect(ok, &QPushButton::clicked, this, &CDlgGirderDetail::accept);
  connect(cancel, &QPushButton::clicked, this, &CDlgGirderDetail::reject);
  MapKey(Qt::Key_F12, [this] { accept(); });
  SetEnterMovesFocus(true);
  StampKeyTime();
}

// Gives null for an id without a field. The callers build their ids with the constructor's
// formula, so they use the result unchecked.
QLineEdit* CDlgGirderDetail::Edit(int id) const {
  auto it = m_edits.find(id);
  return it != m_edits.end() ? it->second : nullptr;
}

// The caller fills m_Top and m_Bottom first and then calls this, since the constructor leaves the
// fields empty. The lower face lies 3 ids after the upper one: for section 1 and layer 2 they are
// 1118 and 1121.
void CDlgGirderDetail::ShowValues() {
  for (int s = 0; s < 3; ++s)
    for (int l = 0; l < 3; ++l) {
      Edit(1110 + 6 * s + l)->setText(NumberText(m_Top[l][s]));
      Edit(1113 + 6 * s + l)->setText(NumberText(m_Bottom[l][s]));
    }
}

// Reads into local arrays and copies them to the members only when every field has passed, so a
// refusal leaves the dialog open and the members as they were.
void CDlgGirderDetail::accept() {
  std::int32_t top[3][3], bottom[3][3];
  for (int s = 0; s < 3; ++s)
    for (int l = 0; l < 3; ++l) {
      if (!ExchangeInt(Edit(1110 + 6 * s + l), top[l][s])) return;
      if (!ExchangeInt(Edit(1113 + 6 * s + l), bottom[l][s])) return;
    }
  // What the editor's 登録 would refuse of the diameters is refused here.
  CPartGirderRecord typed;
  // The 3 by 3 arrays lie in memory as 9 consecutive values in the same [layer][section] order on
  // both sides, so one flat copy moves them all. The other values of this temporary record keep
  // their defaults.
  std::copy(&top[0][0], &top[0][0] + 9, &typed.MainSizeUL[0][0]);
  std::copy(&bottom[0][0], &bottom[0][0] + 9, &typed.MainSizeDL[0][0]);
  if (!RefuseCheckedField(CheckSectionFields(typed, InputFieldLabels()))) return;
  std::copy(&top[0][0], &top[0][0] + 9, &m_Top[0][0]);
  std::copy(&bottom[0][0], &bottom[0][0] + 9, &m_Bottom[0][0]);
  rbui::Ui().Beep();
  QDialog::accept();
}

void CDlgGirderDetail::reject() {
  rbui::Ui().Beep();
  QDialog::reject();
}

// The caller puts the text into m_strText and calls ShowText before running the dialog, then takes
// m_strText back only if the dialog was accepted.
CDlgGirderSectionEnds::CDlgGirderSectionEnds(QWidget* parent) : rbui::CSuiteDialog(parent) {
  setWindowTitle(QStringLiteral("梁断面登録（使用端指定）"));
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("指定端"), this), 0, 0);
  m_edit = new QLineEdit(this);
  m_edit->setObjectName(QStringLiteral("edit1108"));
  layout->addWidget(m_edit, 0, 1, 1, 2);
  layout->addWidget(new QLabel(QStringLiteral("他端の場合は”他”と入力"), this), 1, 0, 1, 3);
  auto* ok = new QPushButton(QStringLiteral("登録"), this);
  auto* cancel = new QPushButton(QStringLiteral("中断"), this);
  ok->setAutoDefault(false);
  cancel->setAutoDefault(false);
  layout->addWidget(ok, 2, 1);
  layout->addWidget(cancel, 2, 2);
  connect(ok, &QPushButton::clicked, this, &CDlgGirderSectionEnds::accept);
  connect(cancel, &QPushButton::clicked, this, &CDlgGirderSectionEnds::reject);
  MapKey(Qt::Key_F12, [this] { accept(); });
  SetEnterMovesFocus(true);
  StampKeyTime();
}

void CDlgGirderSectionEnds::ShowText() { m_edit->setText(QString::fromStdString(m_strText)); }

void CDlgGirderSectionEnds::accept() {
  // The text is taken as typed, without a check, so an empty one is accepted and clears the stored
  // text.
  m_strText = m_edit->text().toStdString();
  rbui::Ui().Beep();
  QDialog::accept();
}

void CDlgGirderSectionEnds::reject() {
  rbui::Ui().Beep();
  QDialog::reject();
}

// ---------------------------------------------------------------------------------------------

CDlgGirderSection::CDlgGirderSection(const CSectionRegisterApp& app, std::int32_t number,
                                     QWidget* parent)
    : rbui::CSuiteDialog(parent), m_app(app) {
  setWindowTitle(QStringLiteral(" 梁　断　面　登　録"));
  // OnDetail and OnEndText run their dialogs through this function and look only at the result
  // code, so what runs a dialog can be replaced in one place.
  m_runModal = [](QDialog& dialog) { return dialog.exec(); };
  BuildControls();

  // The keys are tied to button objects, so BuildControls must have created them by now.
  const std::pair<int, int> keys[] = {
      {Qt::Key_F1, 1018}, {Qt::Key_F5, 1055}, {Qt::Key_F6, 1067}, {Qt::Key_F12, 1113}};
  for (const auto& [key, id] : keys) MapKey(key, Button(id));
  MapKey(Qt::Key_Escape, [this] { reject(); });
  ConsumeKeys({Qt::Key_F10});
  SetEnterMovesFocus(true);
  SetMarkField(Edit(1005), kGirderMarkKind);
  StampKeyTime();

  // The record is shown before ApplyEndMode, which reads the mode from the radio buttons. Passing
  // false keeps the stored values of the sections not in use; opening a record must not clear
  // them.
  LoadSection(number);
  ShowRecord();
  OnFloorLeft();
  LoadSlots();
  ApplyEndMode(false);
  Edit(1005)->setFocus();
}

CDlgGirderSection::~CDlgGirderSection() = default;

// qobject_cast gives null if the id belongs to another kind of control, so the id must match the
// type asked for.
QComboBox* CDlgGirderSection::Combo(int id) const { return qobject_cast<QComboBox*>(Control(id)); }
QCheckBox* CDlgGirderSection::Check(int id) const { return qobject_cast<QCheckBox*>(Control(id)); }
// Takes the mode's position, 0 to kGirderEndModes - 1, not the control id.
QAbstractButton* CDlgGirderSection::ModeButton(int mode) const { return m_modes->button(mode); }

void CDlgGirderSection::BuildControls() {
  auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
  auto* layout = new QVBoxLayout(this);

  auto* head = new QGridLayout;
  layout->addLayout(head);
  head->addWidget(label("番号"), 0, 0);
  QLineEdit* number = MakeEdit(1003, 70);
  // The number is for display only. ReadControls does not read it back; the record keeps the
  // number that ReadSection gave it.
  rbui::ShowReadOnly(number);
  head->addWidget(number, 0, 1);
  head->addWidget(label("符号"), 0, 2);
  head->addWidget(MakeEdit(1005, 120), 0, 3);
  head->addWidget(label("階層"), 0, 4);
  QLineEdit* floor = MakeEdit(1007, 40);
  // Two characters are enough for a floor number or for "*", which stands for all floors.
  floor->setMaxLength(2);
  head->addWidget(floor, 0, 5);
  QLineEdit* floorName = MakeEdit(1008, 120);
  rbui::ShowReadOnly(floorName);
  head->addWidget(floorName, 0, 6);
  auto* canti = new QCheckBox(QStringLiteral("片持ち"), this);
  canti->setObjectName(QStringLiteral("check1000"));
  RegisterControl(1000, canti);
  head->addWidget(canti, 0, 7);

  m_types = new QButtonGroup(this);
  auto* types = new QHBoxLayout;
  for (int t = 0; t < 4; ++t) {
    auto* radio = new QRadioButton(QString::fromUtf8(kTypeTexts[t]), this);
    radio->setObjectName(QStringLiteral("radio%1").arg(kTypeIds[t]));
    RegisterControl(kTypeIds[t], radio);
    // The group id is the position t, so checkedId() gives the value to store and button(r.Type)
    // finds the radio to check.
    m_types->addButton(radio, t);
    types->addWidget(radio);
  }
  head->addWidget(label("属性"), 1, 0);
  head->addLayout(types, 1, 1, 1, 7);

  m_modes = new QButtonGroup(this);
  auto* modes = new QHBoxLayout;
  for (int m = 0; m < kGirderEndModes; ++m) {
    auto* radio = new QRadioButton(QString::fromUtf8(kModeTexts[m]), this);
    radio->setObjectName(QStringLiteral("radio%1").arg(kModeIds[m]));
    RegisterControl(kModeIds[m], radio);
    m_modes->addButton(radio, m);
    modes->addWidget(radio);
  }
  head->addWidget(label("使用端"), 2, 0);
  head->addLayout(modes, 2, 1, 1, 7);
  // idClicked comes from a click by the user, not from setChecked, so showing a record never runs
  // OnEndMode and never clears its sections.
  connect(m_modes, &QButtonGroup::idClicked, this, &CDlgGirderSection::OnEndMode);

  // Item 0 follows the specification and the materials come after it. In the combos with all
  // materials, material i is item i + 1. The main bar combo skips entries whose Type is not 0, so
  // its positions count only those kept: with Types 0, 1, 0 the third material is item 2 there and
  // item 3 in the others. The record stores these positions, so a change of filter or order
  // changes what stored records mean.
  auto materialCombo = [this](int id, bool mainOnly) {
    auto* combo = new QComboBox(this);
    combo->setObjectName(QStringLiteral("combo%1").arg(id));
    combo->addItem(QStringLiteral("仕様準拠"));
    for (int i = 0; i < m_app.m_nMaterialCount && i < kMaxMaterials; ++i) {
      const CMatrialEntry& m = m_app.m_Materials[static_cast<size_t>(i)];
      if (!mainOnly || m.Type == 0) combo->addItem(QString::fromStdString(m.MatrialName));
    }
    RegisterControl(id, combo);
    return combo;
  };
  auto* materials = new QGridLayout;
  layout->addLayout(materials);
  materials->addWidget(label("主筋材種"), 0, 0);
  materials->addWidget(materialCombo(1020, true), 0, 1);
  materials->addWidget(label("ｽﾀﾗｯﾌﾟ材種"), 0, 2);
  materials->addWidget(materialCombo(1035, false), 0, 3);
  materials->addWidget(label("中子材種"), 0, 4);
  materials->addWidget(materialCombo(1037, false), 0, 5);
  auto* shapes = new QComboBox(this);
  shapes->setObjectName(QStringLiteral("combo1078"));
  // The order of this list matters: its position is stored as STPTypeListIndex and also picks the
  // picture slot.
  for (const std::string& name : GirderStirrupShapeList()) shapes->addItem(QString::fromStdString(name));
  RegisterControl(1078, shapes);
  materials->addWidget(label("ｽﾀﾗｯﾌﾟ形状"), 1, 0);
  materials->addWidget(shapes, 1, 1);
  auto* automatic = new QCheckBox(QStringLiteral("自動ｽﾀﾗｯﾌﾟ"), this);
  automatic->setObjectName(QStringLiteral("check1117"));
  RegisterControl(1117, automatic);
  materials->addWidget(automatic, 1, 2);
  auto* stirrup = new CStirrupPicture(this, shapes);
  stirrup->setObjectName(QStringLiteral("picture1066"));
  RegisterControl(1066, stirrup);
  materials->addWidget(stirrup, 0, 6, 2, 1);
  // activated is sent for a choice by the user and not for setCurrentIndex, so loading a record
  // does not apply the material rule to its stored shape and ties.
  connect(Combo(1035), qOverload<int>(&QComboBox::activated), this,
          [this](int) { OnStirrupMaterial(); });
  connect(Combo(1037), qOverload<int>(&QComboBox::activated), this, [this](int) { OnTieMaterial(); });
  connect(shapes, qOverload<int>(&QComboBox::activated), this, [stirrup](int) { stirrup->update(); });

  // The three sections side by side, each with its picture over its fields.
  auto* sections = new QHBoxLayout;
  layout->addLayout(sections);
  // Each inner list is one line of the form, given as positions in kFields.
  const std::vector<std::vector<int>> rows = {{0, 1}, {2, 3, 4, 5}, {6, 7, 8, 9}, {10, 11},
                                              {12, 13, 14}, {15, 16}, {17, 18}};
  for (int s = 0; s < 3; ++s) {
    // 0xFF11 is the full-width digit 1, so the titles end in full-width 1, 2 and 3.
    auto* box = new QGroupBox(QStringLiteral("断面%1").arg(QChar(0xFF11 + s)), this);
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(2);
    grid->setHorizontalSpacing(3);
    auto* picture = new CSectionPicture(this, s);
    picture->setObjectName(QStringLiteral("frame%1").arg(kFrames[s]));
    RegisterControl(kFrames[s], picture);
    grid->addWidget(picture, 0, 0, 1, 8);
    for (size_t r = 0; r < rows.size(); ++r) {
      int column = 0;
      for (int f : rows[r]) {
        grid->addWidget(label(kFieldLabels[f]), static_cast<int>(r) + 1, column++);
        if (f == 10 || f == 12) {  // the series letter before the stirrup and tie diameters
          QLineEdit* series = MakeEdit((f == 10 ? kStirrupSeries : kTieSeries)[s], 26);
          rbui::ShowReadOnly(series);
          grid->addWidget(series, static_cast<int>(r) + 1, column++);
        }
        grid->addWidget(MakeEdit(kFields[f].ids[s], 46), static_cast<int>(r) + 1, column++);
      }
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(MakeButton(kDetailButtons[s], "詳細設定"));
    // The end texts belong to the two outer sections: 1019 edits PartStr[0] and 1042 edits
    // PartStr[2]. The middle section has no button.
    if (s != 1) buttons->addWidget(MakeButton(s == 0 ? 1019 : 1042, "指定"));
    buttons->addStretch(1);
    grid->addLayout(buttons, static_cast<int>(rows.size()) + 1, 0, 1, 8);
    sections->addWidget(box);
  }
  // The three buttons open the same dialog, which shows the diameters of all sections whichever
  // was pressed.
  for (int id : kDetailButtons)
    connect(Button(id), &QPushButton::clicked, this, &CDlgGirderSection::OnDetail);
  connect(Button(1019), &QPushButton::clicked, this, [this] { OnEndText(0); });
  connect(Button(1042), &QPushButton::clicked, this, [this] { OnEndText(2); });

  auto* keys = new QGridLayout;
  layout->addLayout(keys);
  const struct {
    int id;
    const char* text;
    const char* key;
  } buttons[] = {{1082, "仕様確認", ""}, {1018, "前回複写", "F1"}, {1055, "前へ", "F5"},
                 {1067, "後へ", "F6"},   {1113, "登録", "F12"},    {2, "中断", "ESC"}};
  int column = 0;
  for (const auto& b : buttons) {
    keys->addWidget(MakeButton(b.id, b.text), 0, column);
    keys->addWidget(label(b.key), 1, column, Qt::AlignCenter);
    ++column;
  }
  connect(Button(1018), &QPushButton::clicked, this, &CDlgGirderSection::OnCopyPrevious);
  connect(Button(1055), &QPushButton::clicked, this, &CDlgGirderSection::OnPrev);
  connect(Button(1067), &QPushButton::clicked, this, &CDlgGirderSection::OnNext);
  connect(Button(1113), &QPushButton::clicked, this, &CDlgGirderSection::OnRegister);
  connect(Button(2), &QPushButton::clicked, this, &CDlgGirderSection::reject);

  // Leaving these fields: the floor name, the automatic stirrup shape, the pictures.
  for (QWidget* w : {static_cast<QWidget*>(Edit(1007)), static_cast<QWidget*>(Edit(1022)),
                     static_cast<QWidget*>(Edit(1039))})
    w->installEventFilter(this);
  // Two of the fields above are in kFields as well. Qt keeps a single entry for a filter installed
  // twice on an object, so their events still arrive once.
  for (const CSectionField& f : kFields)
    for (int id : f.ids) Edit(id)->installEventFilter(this);
}

// Only watches the events and passes each one on to the base class. Qt also sends FocusOut when
// the whole window loses activation, so the work done here must bear being repeated without a
// change in the text.
bool CDlgGirderSection::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (watched == Edit(1007)) OnFloorLeft();
    // These are the depth and the stirrup diameter of the first section, two of the values from
    // which the automatic shape is chosen.
    if (watched == Edit(1022) || watched == Edit(1039)) OnAutoStirrup();
    for (const CSectionField& f : kFields)
      for (int id : f.ids)
        if (watched == Edit(id)) RedrawPictures();
  }
  return rbui::CSuiteDialog::eventFilter(watched, event);
}

// ---- record and fields ----

void CDlgGirderSection::LoadSection(std::int32_t number) {
  rbui::CWaitCursor wait;
  ReadSection(number);
}

// There are three outcomes: found (true), no such record (false), and unreadable (false, with the
// failure noted in m_unread). A caller that treats false as a new section must ask m_unread first,
// as OnRegister does.
bool CDlgGirderSection::ReadSection(std::int32_t number) {
  // Cleared before each read, so a failure at one number does not follow the user to the next.
  m_unread.Clear();
  bool found = false;
  try {
    found = LoadGirderSection(m_app.m_strProjectFolder, number, &m_Record);
  } catch (const CDBException& e) {
    // After a failed read the record goes back to its initial values, so nothing of the section
    // shown before appears under the new number.
    CCtrlDBPartGirder::InitRecord(&m_Record);
    m_unread.Tell(rbui::kUnreadSection, number, m_app.m_strProjectFolder, "[PartGirder]", e);
  }
  // Set after both paths, so the record carries the requested number whether it was found, missing
  // or unreadable.
  m_Record.RcdNo = number;
  return found;
}

void CDlgGirderSection::LoadSlots() {
  rbui::CWaitCursor wait;
  std::array<std::int32_t, 11> codes{};
  // Slot k takes picture code 4001 + k, so the 11 shapes of the combo use 4001 to 4011.
  for (int k = 0; k < 11; ++k) codes[static_cast<size_t>(k)] = 4001 + k;
  std::string fault;
  LoadShapeSlots(m_app.m_strProgramFolder, codes, m_Slots, m_SlotLoaded, &fault);
  // Pictures that cannot be read are told once, as the window opens; they stay blank.
  if (!fault.empty())
    rbui::Ui().MessageBox(fault, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
}

void CDlgGirderSection::ShowSection(int s) {
  for (const CSectionField& f : kFields)
    Edit(f.ids[s])->setText(NumberText(f.value(m_Record, s)));
}

// Writes m_Record over everything in the controls. Typed values that should survive must have gone
// through ReadControls first, as OnDetail does.
void CDlgGirderSection::ShowRecord() {
  CPartGirderRecord& r = m_Record;
  Edit(1003)->setText(NumberText(r.RcdNo));
  Edit(1005)->setText(QString::fromStdString(r.Mark));
  // Floor -1 is the stored form of "*", common to all floors.
  Edit(1007)->setText(r.Floor == -1 ? QStringLiteral("*") : NumberText(r.Floor));
  Check(1000)->setChecked(r.Canti != 0);
  // button() gives null for a stored value that has no radio button, hence the test before use.
  if (QAbstractButton* type = m_types->button(r.Type)) type->setChecked(true);
  if (QAbstractButton* mode = m_modes->button(r.StatusType)) mode->setChecked(true);
  Combo(1020)->setCurrentIndex(r.CMBMainMatrialIndex);
  Combo(1035)->setCurrentIndex(r.STPMtrialIndex);
  Combo(1037)->setCurrentIndex(r.STPSubMatrialIndex);
  Combo(1078)->setCurrentIndex(r.STPTypeListIndex);
  for (int s = 0; s < 3; ++s) ShowSection(s);
  // Reads the material combos, not the record, so it has to come after they are set.
  ShowSeries();
  OnFloorLeft();
}

void CDlgGirderSection::ShowSeries() {
  // An empty selection gives -1, which is treated as item 0, the entry that follows the
  // specification.
  const std::string stirrup = GirderSeriesLetter(std::max(0, Combo(1035)->currentIndex()), m_app, true);
  const std::string tie = GirderSeriesLetter(std::max(0, Combo(1037)->currentIndex()), m_app, true);
  for (int s = 0; s < 3; ++s) {
    Edit(kStirrupSeries[s])->setText(QString::fromStdString(stirrup));
    Edit(kTieSeries[s])->setText(QString::fromStdString(tie));
  }
}

// The strict reading, used before registering and before the detail dialog. It stops at the first
// bad field, and m_Record is replaced only at the end, so a refusal changes nothing in it.
bool CDlgGirderSection::ReadControls() {
  // Starts from the stored record so that values without a control here, such as the number, the
  // end texts and the deeper layers' diameters, are carried along.
  CPartGirderRecord r = m_Record;
  r.Mark = Edit(1005)->text().toStdString();
  int floor = 0;
  const rbui::CFieldResult floorResult =
      rbui::CheckSectionFloorField(Edit(1007)->text().toStdString(), &floor);
  if (!floorResult.Ok()) {
    rbui::Ui().MessageBox(floorResult.message, rbui::kCaptionInputError, rbui::Buttons::Ok,
                          rbui::Icon::Warning);
    Edit(1007)->setFocus();
    Edit(1007)->selectAll();
    return false;
  }
  r.Floor = floor;
  // All three sections are read, the disabled ones too. This is how the values that ApplyEndMode
  // has reset in the fields reach the record.
  for (const CSectionField& f : kFields)
    for (int s = 0; s < 3; ++s)
      if (!ExchangeInt(Edit(f.ids[s]), f.value(r, s))) return false;
  // The first-layer diameter fields edit the stored first layer; the summaries follow.
  for (int s = 0; s < 3; ++s) {
    r.MainSizeU[s] = r.MainSizeUL[0][s];
    r.MainSizeD[s] = r.MainSizeDL[0][s];
  }
  r.Canti = Check(1000)->isChecked() ? 1 : 0;
  // checkedId() is -1 when no radio is checked; the record then keeps its type.
  r.Type = m_types->checkedId() < 0 ? r.Type : m_types->checkedId();
  r.StatusType = CurrentMode();
  r.CMBMainMatrialIndex = Combo(1020)->currentIndex();
  r.STPMtrialIndex = Combo(1035)->currentIndex();
  r.STPSubMatrialIndex = Combo(1037)->currentIndex();
  r.STPTypeListIndex = Combo(1078)->currentIndex();
  m_Record = r;
  return true;
}

// The forgiving counterpart of ReadControls: a field whose text is not a number keeps the value of
// m_Record, and no message appears. It runs during painting and while a field is half typed, where
// a message box would be out of place. Only the number fields and the end mode are taken from the
// controls; the rest comes from m_Record.
CPartGirderRecord CDlgGirderSection::LenientRecord() const {
  CPartGirderRecord r = m_Record;
  for (const CSectionField& f : kFields)
    for (int s = 0; s < 3; ++s)
      if (auto v = rbui::ParseIntText(Edit(f.ids[s])->text().toStdString())) f.value(r, s) = *v;
  for (int s = 0; s < 3; ++s) {
    r.MainSizeU[s] = r.MainSizeUL[0][s];
    r.MainSizeD[s] = r.MainSizeDL[0][s];
  }
  r.StatusType = CurrentMode();
  return r;
}

int CDlgGirderSection::CurrentMode() const {
  const int mode = m_modes->checkedId();
  return mode < 0 ? m_Record.StatusType : mode;
}

std::vector<CGirderPicturePrimitive> CDlgGirderSection::PicturePrimitives(
    const CFigRect frames[3]) const {
  return GirderSectionPictures(LenientRecord(), frames);
}

// update() only queues a repaint; each picture then fetches its primitives through
// PicturePrimitives.
void CDlgGirderSection::RedrawPictures() {
  for (int id : kFrames) Control(id)->update();
}

// Only names the floor and never complains; a bad entry shows as unknown here and is refused by
// ReadControls. The range is tested before the number is used as an index into the floor names.
void CDlgGirderSection::OnFloorLeft() {
  const std::string text = Edit(1007)->text().trimmed().toStdString();
  std::string name;
  if (text == "*")
    name = "各階共通";
  else if (auto v = rbui::ParseIntText(text); v && *v >= 0 && *v <= rbui::kSectionMaxFloor)
    name = m_app.m_Floors.FloorName[static_cast<size_t>(*v)];
  else
    name = "不明";
  Edit(1008)->setText(QString::fromStdString(name));
}

// ---- end mode and materials ----

void CDlgGirderSection::ApplyEndMode(bool clear) {
  const int mode = CurrentMode();
  const int used = GirderSectionsInUse(mode);
  if (clear) {
    CPartGirderRecord r = LenientRecord();
    ClearUnusedGirderSections(mode, &r);
    // ShowSection reads m_Record, so the cleared copy takes its place just while the unused
    // sections are shown. The old record is then put back: m_Record is to change only when
    // ReadControls accepts the fields.
    const CPartGirderRecord keep = m_Record;
    m_Record = r;
    // With one section in use, sections 1 and 2 are rewritten; with three the loop does nothing.
    // The fields of used sections keep their text, even text that is not a number.
    for (int s = used; s < 3; ++s) ShowSection(s);
    m_Record = keep;
  }
  // Starts at 1 because the first section is in use in every mode.
  for (int s = 1; s < 3; ++s) {
    const bool on = s < used;
    for (const CSectionField& f : kFields) Edit(f.ids[s])->setEnabled(on);
    Edit(kStirrupSeries[s])->setEnabled(on);
    Edit(kTieSeries[s])->setEnabled(on);
    Button(kDetailButtons[s])->setEnabled(on);
    Control(kFrames[s])->setEnabled(on);
  }
  // Button 1042 edits the text of the third section, so it needs all three in use.
  Button(1042)->setEnabled(used == 3);
  RedrawPictures();
}

void CDlgGirderSection::OnEndMode(int mode) {
  // After a click the button is already checked. A direct call needs this line, since ApplyEndMode
  // takes the mode from the group; setChecked does not send idClicked, so the method is not
  // entered again.
  if (QAbstractButton* button = m_modes->button(mode)) button->setChecked(true);
  ApplyEndMode(true);
}

// The material rule may change both the shape and the tie material. The series letters are shown
// again in that case because the tie letter follows the tie combo.
void CDlgGirderSection::OnStirrupMaterial() {
  ShowSeries();
  int shape = Combo(1078)->currentIndex();
  int tie = Combo(1037)->currentIndex();
  if (ApplyStirrupMaterialRule(Combo(1035)->currentIndex(), m_app, &shape, &tie)) {
    Combo(1078)->setCurrentIndex(shape);
    Combo(1037)->setCurrentIndex(tie);
    ShowSeries();
  }
  Control(1066)->update();
}

void CDlgGirderSection::OnTieMaterial() { ShowSeries(); }

void CDlgGirderSection::OnAutoStirrup() {
  if (!Check(1117)->isChecked() || !AutoStirrupApplies(Combo(1078)->currentIndex())) return;
  const CPartGirderRecord r = LenientRecord();
  // One shape serves the whole record, and the first section alone decides it.
  Combo(1078)->setCurrentIndex(AutoStirrupShape(r.SizeX[0], r.SizeY[0], r.STPSize[0]));
  // Setting the index in code does not send activated, so the picture has to be repainted here.
  Control(1066)->update();
}

// ---- actions ----

bool CDlgGirderSection::Ask(const char* text) const {
  return rbui::Ui().MessageBox(text, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                               rbui::Icon::Question) == rbui::Answer::Yes;
}

// Reads the other number without storing the current one; values reach the database only through
// OnRegister.
void CDlgGirderSection::MoveToNumber(std::int32_t number) {
  LoadSection(number);
  ShowRecord();
  ApplyEndMode(false);
  rbui::Ui().Beep();
  Edit(1005)->setFocus();
}

// The order is: read the fields, refuse bad values, ask, check the diameters, ask about sizes,
// save, then go on to the next number. Each return before the save leaves the dialog on the same
// section with the typed values in place.
void CDlgGirderSection::OnRegister() {
  // The unread state is tested first, so after a failed read a refusal comes before the fields are
  // even looked at.
  if (m_unread.Refused() || !ReadControls()) return;
  if (m_Record.Mark.empty()) {
    rbui::Ui().MessageBox(kMsgGirderNoMark, rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Error);
    return;
  }
  // Values out of range are refused before the question that saves them.
  if (const std::string why = CheckGirderSection(m_Record, EFieldNames::Labels); !why.empty()) {
    rbui::Ui().MessageBox(why, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  if (!Ask(kMsgGirderRegisterAsk)) return;
  const std::string wrong = CheckGirderDiameters(m_Record, m_app);
  if (!wrong.empty()) {
    rbui::Ui().MessageBox(wrong, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  // Every question must be answered with yes; the first no ends the registration with nothing
  // saved.
  for (const std::string& question : GirderSizeQuestions(m_Record))
    if (!Ask(question.c_str())) return;
  rbui::Ui().Beep();
  bool saved = false;
  {
    // The inner block ends the wait cursor before a failure message can appear.
    rbui::CWaitCursor wait;
    saved = SaveGirderSection(m_app.m_strProjectFolder, m_Record.RcdNo, &m_Record);
  }
  if (!saved) {
    rbui::Ui().MessageBox(kMsgGirderSaveFailed, rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Error);
    return;
  }
  // Set only after a successful save: m_bSaved is what RunGirderSection reports, and m_bRegistered
  // tells OnCopyPrevious that m_Last holds a section.
  m_bSaved = true;
  m_bRegistered = true;
  m_Last = m_Record;
  const std::int32_t next = m_Record.RcdNo + 1;
  bool found = false;
  {
    rbui::CWaitCursor wait;
    // Calls ReadSection directly, not MoveToNumber, because it needs to know whether the next
    // number exists.
    found = ReadSection(next);
  }
  // Only a number that is really absent is filled from the section just saved: after registering
  // 7, a missing 8 starts with values from 7. An unreadable 8 is not taken for a new one.
  if (!found && !m_unread.Unread()) CarryOverToNewSection(m_Last, &m_Record);
  ShowRecord();
  ApplyEndMode(false);
  rbui::Ui().Beep();
  Edit(1005)->setFocus();
}

void CDlgGirderSection::OnPrev() {
  // Numbers start at 1: from 2 this goes to 1, and at 1 it does nothing.
  if (m_Record.RcdNo < 2) return;
  MoveToNumber(m_Record.RcdNo - 1);
}

// A number without a record is shown as ReadSection leaves it; values are carried over only after
// a registration.
void CDlgGirderSection::OnNext() { MoveToNumber(m_Record.RcdNo + 1); }

// "Previous" means the section last registered in this dialog, whatever its number, not the one
// with the number before.
void CDlgGirderSection::OnCopyPrevious() {
  if (!m_bRegistered) {
    rbui::Ui().MessageBox(kMsgGirderNoPrevious, rbui::kCaptionConfirm, rbui::Buttons::Ok,
                          rbui::Icon::Information);
    return;
  }
  if (!Ask(kMsgGirderCopyAsk)) return;
  // The number on screen is kept across the copy; otherwise a later registration would write to
  // the number of the copied section. Until then the copy exists only in m_Record.
  const std::int32_t number = m_Record.RcdNo;
  m_Record = m_Last;
  m_Record.RcdNo = number;
  ShowRecord();
  ApplyEndMode(false);
  rbui::Ui().Beep();
  Edit(1005)->setFocus();
}

void CDlgGirderSection::reject() {
  // A no leaves the editor open. A yes drops what is typed, but sections registered earlier stay
  // saved.
  if (!Ask(kMsgGirderCancelAsk)) return;
  rbui::Ui().Beep();
  QDialog::reject();
}

void CDlgGirderSection::OnDetail() {
  // Typed values go into m_Record first. The detail dialog then starts from the current
  // first-layer diameters, and ShowRecord below does not overwrite typed fields with old values.
  // They stay in m_Record even if the detail dialog is cancelled.
  if (!ReadControls()) return;
  rbui::Ui().Beep();
  CDlgGirderDetail detail(this);
  std::copy(&m_Record.MainSizeUL[0][0], &m_Record.MainSizeUL[0][0] + 9, &detail.m_Top[0][0]);
  std::copy(&m_Record.MainSizeDL[0][0], &m_Record.MainSizeDL[0][0] + 9, &detail.m_Bottom[0][0]);
  detail.ShowValues();
  if (m_runModal(detail) != QDialog::Accepted) return;
  std::copy(&detail.m_Top[0][0], &detail.m_Top[0][0] + 9, &m_Record.MainSizeUL[0][0]);
  std::copy(&detail.m_Bottom[0][0], &detail.m_Bottom[0][0] + 9, &m_Record.MainSizeDL[0][0]);
  // The first layer is the editor's own diameter field: a change made here shows there and is
  // what registration stores.
  for (int s = 0; s < 3; ++s) {
    m_Record.MainSizeU[s] = m_Record.MainSizeUL[0][s];
    m_Record.MainSizeD[s] = m_Record.MainSizeDL[0][s];
  }
  ShowRecord();
  RedrawPictures();
}

// The index is 0 or 2, for the two outer sections. The text goes straight into m_Record, where
// ReadControls keeps it, and is stored with the next registration.
void CDlgGirderSection::OnEndText(int which) {
  rbui::Ui().Beep();
  CDlgGirderSectionEnds ends(this);
  ends.m_strText = m_Record.PartStr[which];
  ends.ShowText();
  if (m_runModal(ends) == QDialog::Accepted) m_Record.PartStr[which] = ends.m_strText;
}

bool RunGirderSection(const CSectionRegisterApp& app, std::int32_t number, QWidget* parent) {
  CDlgGirderSection dialog(app, number, parent);
  dialog.exec();
  // The result of exec() is not used: the editor is closed through reject() even after sections
  // were registered, so only Saved() tells whether something was stored.
  return dialog.Saved();
}
