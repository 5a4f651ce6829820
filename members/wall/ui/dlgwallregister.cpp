/*
 * Edits one wall registration at a time and steps from number to number. A stored record comes in
 * through Read, Show puts it into m_Reg and the controls, and ReadControls takes the controls back
 * into m_Reg before a field rule, a check or a calculation uses it. The picture is drawn from
 * m_Reg and the tables in m_calc, not from the controls. Faults met while reading a record or a
 * member's thickness are remembered and refuse the later registration.
 */
#include "members/wall/ui/dlgwallregister.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <iostream>
#include <utility>

#include "common/db/dbexception.h"
#include "common/db/locations.h"
#include "common/db/takeoffsettings.h"
#include "common/platform/files.h"
#include "common/platform/uiservices.h"
#include "common/ui/dlgprocdatacheck.h"
#include "common/ui/procdatamasters.h"
#include "common/ui/qtext.h"
#include "common/ui/registrationsave.h"
#include "members/common/settingscheck.h"
#include "members/wall/ui/dlgwallsmall.h"
#include "members/wall/wallcheck.h"
#include "members/wall/wallbatch.h"

namespace {

using rbui::Q;

// The first five columns carry an opening's values; the other ten are narrow, untitled and filled
// with empty cells.
constexpr int kOpeningColumns = 15;

}  // namespace

CDlgWallRegister::CDlgWallRegister(CWallApp& app, std::int32_t number, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_app(app) {
  setWindowTitle(QStringLiteral(" 壁 構 造 登 録"));
  // The opening, detail, drawing and check list dialogs are all run through this function, so
  // replacing it decides their results without a modal loop.
  m_runModal = [](QDialog& dialog) { return dialog.exec(); };
  m_calc = std::make_unique<CWallCalc>(m_app);
  // Has to come before the key and mark settings below, which look up the buttons and edits made
  // here.
  BuildControls();

  const std::pair<int, int> keys[] = {{Qt::Key_F1, 1014}, {Qt::Key_F3, 1001}, {Qt::Key_F5, 1006},
                                      {Qt::Key_F6, 1011}, {Qt::Key_F7, 1031}, {Qt::Key_F12, 1}};
  for (const auto& [key, id] : keys) MapKey(key, Button(id));
  // F9 and F10 stand above the two disabled buttons, so they are swallowed instead of mapped.
  ConsumeKeys({Qt::Key_F9, Qt::Key_F10});
  SetFunctionKeyGuard(EKeyGuard::EveryKey);
  SetEnterMovesFocus(true);
  SetMarkField(m_comboMark->lineEdit(), kWallMarkKind);
  SetMarkField(m_editUpperMark, kMemberMarkKind);
  SetMarkField(m_editLowerMark, kMemberMarkKind);
  StampKeyTime();

  rbui::CWaitCursor wait;
  // The mark list is not filled here; that happens when the floor field is left or another record
  // is moved to.
  Show(Read(number,
            [&](bool* found) {
              return LoadWallRegistration(m_app.m_strProjectFolder, number, found);
            }),
       /*allFloorsName=*/true);
}

// The way a stored record enters the dialog, used by the constructor, by the two step buttons and
// after a registration. `load` does the loading and reports through its flag whether a row was
// found. The refusal of an unreadable record is cleared on entry, so it lasts only until the next
// record is read.
CSingleWallRecord CDlgWallRegister::Read(std::int32_t number,
                                         const std::function<CSingleWallRecord(bool*)>& load) {
  m_unread.Clear();
  // One that cannot be read is refused from 登録, as a stored one.
  bool stored = true;
  try {
    CSingleWallRecord r = load(&stored);
    // m_shown gets a function that loads the number again and compares it with r, to tell later
    // whether the stored row is still the one on screen. Folder and number are captured by value,
    // so the function does not lean on this call's locals.
    m_shown.Show(m_app.m_strProjectFolder, stored,
                 rbui::SameStored<CSingleWallRecord>(
                     [folder = m_app.m_strProjectFolder, number](CSingleWallRecord& row) {
                       bool found = false;
                       row = LoadWallRegistration(folder, number, &found);
                       return found;
                     },
                     r));
    return r;
  } catch (const CDBException& e) {
    m_shown.Show(m_app.m_strProjectFolder, true);
    // Shown blank under its number, told, and never registered over.
    m_unread.Tell(rbui::kUnreadRegistration, number, m_app.m_strProjectFolder, "[SingleWall]", e);
    CSingleWallRecord r;
    CCtrlDBSingleWall().InitRecord(&r);
    r.RcdNo = number;
    return r;
  }
}

// Defined here, where CWallCalc is a complete type, as destroying the object m_calc owns requires.
CDlgWallRegister::~CDlgWallRegister() = default;

// Makes the controls under the numbers by which Button() and Control() find them. The same numbers
// are used by the key table, the event filter and the field checks, so a number changed here has
// to change there too.
void CDlgWallRegister::BuildControls() {
  auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
  auto* layout = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  layout->addLayout(body);
  auto* fields = new QVBoxLayout;
  body->addLayout(fields);

  auto* attr = new QGroupBox(QStringLiteral("属性情報"), this);
  auto* head = new QGridLayout(attr);
  m_editNumber = MakeEdit(1002, 80, EEdit::Shown);
  m_editFloor = MakeEdit(1003, 50);
  m_editFloorName = MakeEdit(1005, 120, EEdit::Shown);
  m_editGroup = MakeEdit(1004, 200);
  m_comboMark = new QComboBox(this);
  m_comboMark->setObjectName(QStringLiteral("combo1007"));
  m_comboMark->setEditable(true);
  // A mark typed by hand is not added to the list; its items come from RefillMarks alone.
  m_comboMark->setInsertPolicy(QComboBox::NoInsert);
  m_comboMark->setMaximumWidth(160);
  RegisterControl(1007, m_comboMark);
  m_editMultiple = MakeEdit(1008, 60);
  head->addWidget(label("番号"), 0, 0);
  head->addWidget(m_editNumber, 0, 1);
  head->addWidget(label("階層"), 1, 0);
  head->addWidget(m_editFloor, 1, 1);
  head->addWidget(m_editFloorName, 1, 2);
  head->addWidget(label("グループ名称"), 2, 0);
  head->addWidget(m_editGroup, 2, 1, 1, 2);
  head->addWidget(label("符号"), 3, 0);
  head->addWidget(m_comboMark, 3, 1, 1, 2);
  head->addWidget(label("倍数"), 4, 0);
  head->addWidget(m_editMultiple, 4, 1);
  fields->addWidget(attr);

  // Builds the same group for the upper and the lower member. The three edits go out through the
  // reference parameters into the dialog's own pointers, which the event filter later compares
  // with the control losing the focus.
  auto member = [&](const char* title, int markId, int thicknessId, int levelId, QLineEdit*& mark,
                    QLineEdit*& thickness, QLineEdit*& level) {
    auto* box = new QGroupBox(QString::fromUtf8(title), this);
    auto* grid = new QGridLayout(box);
    mark = MakeEdit(markId, 100);
    thickness = MakeEdit(thicknessId, 100, EEdit::Shown);
    level = MakeEdit(levelId, 80);
    grid->addWidget(label("符号又は厚さ"), 0, 0);
    grid->addWidget(mark, 0, 1);
    grid->addWidget(thickness, 1, 1);
    grid->addWidget(label("レベル　　±"), 2, 0);
    grid->addWidget(level, 2, 1);
    return box;
  };
  auto* members = new QHBoxLayout;
  members->addWidget(member("上部構造", 1016, 1019, 1017, m_editUpperMark, m_editUpperThickness,
                            m_editUpperLevel));
  members->addWidget(member("下部構造", 1020, 1033, 1026, m_editLowerMark, m_editLowerThickness,
                            m_editLowerLevel));
  auto* storey = new QGroupBox(QStringLiteral("階高"), this);
  auto* storeyRow = new QHBoxLayout(storey);
  m_editHeight = MakeEdit(1018, 80);
  storeyRow->addWidget(m_editHeight);
  members->addWidget(storey);
  fields->addLayout(members);

  auto* span = new QGroupBox(QStringLiteral("スパン構成"), this);
  auto* spanRow = new QHBoxLayout(span);
  m_editSpan = MakeEdit(1029, 80);
  spanRow->addWidget(m_editSpan);
  spanRow->addWidget(label("mm"));
  QPushButton* read = MakeButton(1000, "読出");
  read->setEnabled(false);
  read->hide();
  spanRow->addWidget(read);
  spanRow->addStretch();
  fields->addWidget(span);

  auto anchorage = [&](const char* title, int id, std::initializer_list<const char*> items,
                       QWidget* extra) {
    auto* box = new QGroupBox(QString::fromUtf8(title), this);
    auto* row = new QHBoxLayout(box);
    auto* combo = new QComboBox(box);
    combo->setObjectName(QStringLiteral("combo%1").arg(id));
    RegisterControl(id, combo);
    for (const char* item : items) combo->addItem(QString::fromUtf8(item));
    row->addWidget(combo);
    if (extra) row->addWidget(extra);
    // Connected only after the items are in: the first addItem moves the index from -1 to 0, and
    // OnFieldChanged would then read controls that do not exist yet.
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { OnFieldChanged(); });
    return std::make_pair(box, combo);
  };
  auto* anchors = new QGridLayout;
  // The position in the list is the value stored in the record, so the order must not change. The
  // two lists differ: さし筋形式 is 3 above and below but 2 at the sides.
  const auto topBottom = {"定着形式", "継手形式", "止め形式", "さし筋形式", "フック形式"};
  const auto sides = {"定着形式", "止め形式", "さし筋形式", "コーナー形式"};
  auto top = anchorage("上部定着基準", 1009, topBottom, nullptr);
  auto bottom = anchorage("下部定着基準", 1010, topBottom, nullptr);
  auto left = anchorage("左定着基準", 1012, sides, MakeButton(1028, "詳細設定", true));
  auto right = anchorage("右定着基準", 1013, sides, MakeButton(1030, "詳細設定", true));
  m_comboTop = top.second, m_comboBottom = bottom.second;
  m_comboLeft = left.second, m_comboRight = right.second;
  anchors->addWidget(top.first, 0, 0);
  anchors->addWidget(bottom.first, 0, 1);
  anchors->addWidget(left.first, 1, 0);
  anchors->addWidget(right.first, 1, 1);
  fields->addLayout(anchors);

  auto* openings = new QGroupBox(QStringLiteral("開口情報登録"), this);
  auto* openingRow = new QHBoxLayout(openings);
  m_listOpenings = new QTableWidget(0, kOpeningColumns, openings);
  m_listOpenings->setObjectName(QStringLiteral("list1021"));
  RegisterControl(1021, m_listOpenings);
  const char* const titles[5] = {"開口幅", "開口高", "水平位置", "垂直位置", "モード"};
  const int widths[5] = {55, 55, 65, 65, 55};
  QStringList headers;
  for (int c = 0; c < kOpeningColumns; ++c) headers << (c < 5 ? QString::fromUtf8(titles[c]) : "");
  m_listOpenings->setHorizontalHeaderLabels(headers);
  for (int c = 0; c < kOpeningColumns; ++c) m_listOpenings->setColumnWidth(c, c < 5 ? widths[c] : 10);
  m_listOpenings->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  m_listOpenings->verticalHeader()->hide();
  m_listOpenings->setSelectionMode(QAbstractItemView::SingleSelection);
  m_listOpenings->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_listOpenings->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_listOpenings->setShowGrid(true);
  m_listOpenings->setMinimumHeight(120);
  // Every column in view: the list is as wide as its columns, its frame and a scroll bar.
  m_listOpenings->setMinimumWidth(
      m_listOpenings->horizontalHeader()->length() + 2 * m_listOpenings->frameWidth() +
      m_listOpenings->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  connect(m_listOpenings, &QTableWidget::cellDoubleClicked, this, [this] { OnEditOpening(); });
  openingRow->addWidget(m_listOpenings, 1);
  auto* openingButtons = new QVBoxLayout;
  openingButtons->addWidget(MakeButton(1024, "新規開口", true));
  openingButtons->addWidget(MakeButton(1022, "開口編集", true));
  openingButtons->addWidget(MakeButton(1023, "削除", true));
  openingButtons->addStretch();
  openingRow->addLayout(openingButtons);

  auto* image = new QGroupBox(QStringLiteral("壁イメージ"), this);
  auto* imageRow = new QVBoxLayout(image);
  m_view = new CPlanView(
      1032, QSize(360, 360), [this](int l, int t, int r, int b) { return Picture(l, t, r, b); },
      image);
  RegisterControl(1032, m_view);
  imageRow->addWidget(m_view);
  // The picture with the openings beneath it: below the fields, the openings made the dialog
  // taller than a small screen.
  auto* side = new QVBoxLayout;
  side->addWidget(image, 1);
  side->addWidget(openings);
  body->addLayout(side, 1);

  // Buttons with their keys above them.
  auto* keys = new QGridLayout;
  layout->addLayout(keys);
  // An entry with number 0 and no text puts only its key name in the grid. The column still
  // advances, so F8 and F11 keep their places among the other keys.
  const struct {
    int id;
    const char* text;
    const char* key;
  } buttons[] = {{1014, "前回読出", "F1"}, {1001, "描画確認", "F3"}, {1006, "前へ", "F5"},
                 {1011, "後へ", "F6"},     {1031, "計算", "F7"},     {0, nullptr, "F8"},
                 {3, "断面登録", "F9"},     {4, "仕様確認", "F10"},   {0, nullptr, "F11"},
                 {1, "登録", "F12"},        {2, "中断", "ESC"}};
  int column = 0;
  for (const auto& b : buttons) {
    keys->addWidget(label(b.key), 0, column, Qt::AlignCenter);
    if (b.text) keys->addWidget(MakeButton(b.id, b.text, /*autoDefault=*/true), 1, column);
    ++column;
  }
  // The section register and the specifications are not offered here.
  Button(3)->setEnabled(false);
  Button(4)->setEnabled(false);
  // Button() finds the buttons by number, so this comes after all the groups that make them.
  // Buttons 3 and 4 are given no action.
  const std::pair<int, void (CDlgWallRegister::*)()> actions[] = {
      {1, &CDlgWallRegister::OnOK},          {2, &CDlgWallRegister::reject},
      {1014, &CDlgWallRegister::OnLoadPrevious}, {1001, &CDlgWallRegister::OnDrawCheck},
      {1006, &CDlgWallRegister::OnPrev},     {1011, &CDlgWallRegister::OnNext},
      {1031, &CDlgWallRegister::OnCalc},     {1024, &CDlgWallRegister::OnNewOpening},
      {1022, &CDlgWallRegister::OnEditOpening}, {1023, &CDlgWallRegister::OnDeleteOpening},
      {1028, &CDlgWallRegister::OnLeftDetail},  {1030, &CDlgWallRegister::OnRightDetail}};
  for (const auto& [id, action] : actions)
    connect(Button(id), &QPushButton::clicked, this, action);
}

// Gives the combo of an anchorage control number, or null for another number.
QComboBox* CDlgWallRegister::Anchorage(int id) const {
  switch (id) {
    case 1009: return m_comboTop;
    case 1010: return m_comboBottom;
    case 1012: return m_comboLeft;
    case 1013: return m_comboRight;
  }
  return nullptr;
}

// ---- the fields and the registration ----

bool CDlgWallRegister::ReadControls() {
  // Works on a copy and moves it into m_Reg only when every number could be read, so a failed read
  // leaves m_Reg as it was. The copy starts from m_Reg to keep what is not read here, such as the
  // registration number and the details of the two ends.
  CSingleWallRecord r = m_Reg;
  // Only the floor is held to limits here. The other values are checked afterwards, when their
  // field is left or the whole registration is checked.
  if (!ExchangeInt(m_editFloor, r.Floor, kWallLowestFloor, kWallHighestFloor) ||
      !ExchangeInt(m_editMultiple, r.Multiple) || !ExchangeInt(m_editUpperLevel, r.UpperLevel) ||
      !ExchangeInt(m_editHeight, r.Height) || !ExchangeInt(m_editLowerLevel, r.LowerLevel) ||
      !ExchangeInt(m_editSpan, r.SpanLength) ||
      !ExchangeInt(m_editUpperThickness, r.UpperThickness) ||
      !ExchangeInt(m_editLowerThickness, r.LowerThickness))
    return false;
  r.GroupInfo = m_editGroup->text().toStdString();
  r.Mark = m_comboMark->currentText().toStdString();
  r.UpperMark = m_editUpperMark->text().toStdString();
  r.LowerMark = m_editLowerMark->text().toStdString();
  r.UpperEstTypeIndex = m_comboTop->currentIndex();
  r.LowerEstTypeIndex = m_comboBottom->currentIndex();
  r.LeftEstTypeIndex = m_comboLeft->currentIndex();
  r.RightEstTypeIndex = m_comboRight->currentIndex();
  // The table's texts are the source for the openings: the record's list is collected from them at
  // each read, so a change to an opening has to be made in the table.
  CollectWallOpenings(OpeningRows(), r);
  m_Reg = std::move(r);
  return true;
}

// True means that m_Reg matches the controls and passed the whole check, ready to be saved or
// calculated. On a fault m_Reg keeps the refused values, and one reason is told with the focus put
// on its field.
bool CDlgWallRegister::CheckedRegistration() {
  if (!ReadControls()) return false;
  const CWallFault fault = CheckWallRegistration(m_Reg, EWallNames::Label);
  if (fault.Why.empty()) return true;
  Refuse(fault.Why, fault.ControlId);
  return false;
}

// Tells the reason and puts the focus on the field. With number 0, or a number that has no
// control, only the message is shown.
void CDlgWallRegister::Refuse(const std::string& why, int controlId) {
  rbui::Ui().MessageBox(why, rbui::kCaptionInputError, rbui::Buttons::Ok, rbui::Icon::Warning);
  QWidget* control = controlId ? Control(controlId) : nullptr;
  if (!control) return;
  // In an active window setFocus delivers the old field's FocusOut within the call, so the flag
  // needs to stand only around these lines.
  m_bRefocusing = true;
  control->setFocus();
  if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
  m_bRefocusing = false;
}

// Fills m_Reg and the controls from a record. The thickness faults are dropped first: they belong
// to the record shown before and would otherwise refuse this one.
void CDlgWallRegister::ShowRecord(const CSingleWallRecord& record) {
  for (std::string& fault : m_thicknessFault) fault.clear();
  m_Reg = record;
  const CSingleWallRecord& r = m_Reg;
  m_editNumber->setText(QString::number(r.RcdNo));
  m_editFloor->setText(QString::number(r.Floor));
  m_editGroup->setText(Q(r.GroupInfo));
  m_comboMark->setEditText(Q(r.Mark));
  m_editMultiple->setText(QString::number(r.Multiple));
  m_editUpperMark->setText(Q(r.UpperMark));
  m_editUpperThickness->setText(QString::number(r.UpperThickness));
  m_editUpperLevel->setText(QString::number(r.UpperLevel));
  m_editHeight->setText(QString::number(r.Height));
  m_editLowerMark->setText(Q(r.LowerMark));
  m_editLowerThickness->setText(QString::number(r.LowerThickness));
  m_editLowerLevel->setText(QString::number(r.LowerLevel));
  m_editSpan->setText(QString::number(r.SpanLength));
  const std::pair<QComboBox*, std::int32_t> combos[] = {{m_comboTop, r.UpperEstTypeIndex},
                                                        {m_comboBottom, r.LowerEstTypeIndex},
                                                        {m_comboLeft, r.LeftEstTypeIndex},
                                                        {m_comboRight, r.RightEstTypeIndex}};
  for (const auto& [combo, index] : combos) {
    // Without the block, setCurrentIndex would run OnFieldChanged, and ReadControls would collect
    // the previous record's openings into m_Reg. The new record's openings, which are put in the
    // table only below, would be lost.
    const QSignalBlocker block(combo);
    // An index outside the list is shown as no selection. A stored 5 in the top list, whose
    // entries are 0 to 4, becomes -1 and is read back as -1.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
  }
  m_listOpenings->setRowCount(0);
  for (const CWallOpeningRow& row : WallOpeningRows(r)) AddOpeningRow(row);
  // A stored count above the list's 20 is saved back as 20.
  CollectWallOpenings(OpeningRows(), m_Reg);
}

// Adds to the record's fields the floor's name, which is looked up from the floor number, and asks
// for a new picture.
void CDlgWallRegister::Show(const CSingleWallRecord& record, bool allFloorsName) {
  ShowRecord(record);
  m_editFloorName->setText(Q(WallFloorName(m_app, m_Reg.Floor, allFloorsName)));
  Redraw();
}

void CDlgWallRegister::RefillMarks(std::int32_t floor) {
  rbui::CWaitCursor wait;
  // Clearing an editable combo empties its text, and the first item added becomes the current one.
  // The typed mark is therefore taken before and put back after the refill.
  const QString text = m_comboMark->currentText();
  const QSignalBlocker block(m_comboMark);
  m_comboMark->clear();
  std::string fault;
  for (const std::string& mark : WallMarksOfFloor(m_app.m_strProjectFolder, floor, &fault))
    m_comboMark->addItem(Q(mark));
  m_comboMark->setEditText(text);
  // Only suggestions: told once, and the mark is typed without them.
  if (!fault.empty() && !m_bMarksFaultTold) {
    m_bMarksFaultTold = true;
    rbui::Ui().MessageBox(fault, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
  }
}

void CDlgWallRegister::TellSectionUnreadable(const CDBException& e) const {
  // Sections that cannot be read are no missing section: told with the table, file and why.
  rbui::Ui().MessageBox(
      SettingUnreadableInProject(kWallSectionName, m_app.m_strProjectFolder, e, "[PartWall]"),
      rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
}

// Tells the first remembered fault and returns true if there is one. MemberLeft sets a fault when
// a member's thickness cannot be read; a good reading of the same member or showing another record
// removes it.
bool CDlgWallRegister::ThicknessRefused() const {
  for (const std::string& fault : m_thicknessFault) {
    if (fault.empty()) continue;
    rbui::Ui().MessageBox(fault, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
    return true;
  }
  return false;
}

// Only asks for a repaint. The picture itself is made when the view paints, from what m_Reg and
// the tables hold by then.
void CDlgWallRegister::Redraw() { m_view->update(); }

void CDlgWallRegister::ClearTables() { CWallCalcEngine::ClearTables(m_calc->m_Tables.get()); }

// Draws from m_Reg, so a typed value shows only after ReadControls has taken it. The input holds
// pointers into this dialog and is used up within the call.
CPlanPicture CDlgWallRegister::Picture(int left, int top, int right, int bottom) const {
  CWallPictureInput in;
  in.Left = left, in.Top = top, in.Right = right, in.Bottom = bottom;
  in.Wall = &m_Reg;
  in.Tables = m_calc->m_Tables.get();
  in.Flags = m_flags;
  return WallPicturePrimitives(in);
}

// ---- fields left ----

void CDlgWallRegister::OnFloorKillFocus() {
  const bool read = ReadControls();
  if (read) {
    RefillMarks(m_Reg.Floor);
    Redraw();
  }
  bool number = false;
  // The read above can fail because of a different field, so the floor's text is judged on its
  // own. With an unreadable span, for example, the name of a good floor is still shown.
  const int floor = m_editFloor->text().toInt(&number);
  if (!number || floor < kWallLowestFloor || floor > kWallHighestFloor) {
    m_editFloorName->setText(QStringLiteral("不明"));
    return;
  }
  m_editFloorName->setText(Q(WallFloorName(m_app, floor, false)));
  if (read && m_Reg.Height <= 0) {
    // Fills in the floor's height only where none was given; a positive height is kept. The range
    // test above has to come first because the floor is the index into the table.
    m_Reg.Height = m_app.m_Floors.FloorLevel[floor];
    m_editHeight->setText(QString::number(m_Reg.Height));
    Redraw();
  }
}

// Looks up the section of the typed mark and leaves it in m_calc, with m_bSectionFound telling
// whether there was one.
void CDlgWallRegister::OnMarkKillFocus() {
  if (!ReadControls()) return;
  std::string fault;
  {
    // The inner scope ends the wait cursor before a message is shown.
    rbui::CWaitCursor wait;
    m_bSectionFound =
        FindSectionByMark(m_app.m_strProjectFolder, m_Reg.Mark, &m_calc->m_Section, &fault);
  }
  if (m_bSectionFound) {
    rbui::Ui().Beep();
    return;
  }
  // Sections that cannot be read are told as such, not as a mark without a section.
  rbui::Ui().MessageBox(fault.empty() ? std::string(kMsgWallNoSection) : fault,
                        rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
  // Emptied in the record and in the field together, so the two agree without another read. This
  // holds for a mark without a section and for sections that could not be read.
  m_Reg.Mark.clear();
  m_comboMark->setEditText(QString());
}

// Finds a member's thickness from its mark. The upper member is looked up one floor higher: for a
// wall on floor 3 the upper one is sought on floor 4 and the lower one on floor 3.
void CDlgWallRegister::MemberLeft(QLineEdit* mark, QLineEdit* thickness, bool upper) {
  if (!ReadControls()) return;
  const std::string text = mark->text().toStdString();
  CMemberThickness t;
  {
    rbui::CWaitCursor wait;
    t = MemberThickness(m_app.m_strProjectFolder, text, upper ? m_Reg.Floor + 1 : m_Reg.Floor,
                        upper ? kUpperThicknessName : kLowerThicknessName);
  }
  // Stored even when empty, so that a good reading lifts the refusal left by an earlier one. Slot
  // 0 is the upper member, slot 1 the lower.
  m_thicknessFault[upper ? 0 : 1] = t.Fault;
  if (!t.Fault.empty())
    rbui::Ui().MessageBox(t.Fault, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
  if (t.Numeric) rbui::Ui().Beep();
  (upper ? m_Reg.UpperThickness : m_Reg.LowerThickness) = t.Thickness;
  // ReadControls takes the thickness from this field, so the field has to be set along with m_Reg
  // or the next read would bring back the old value.
  thickness->setText(QString::number(t.Thickness));
  // A thickness typed as digits is held to the section sizes like the member's own.
  const int id = upper ? 1016 : 1020;
  if (const std::string why = CheckWallField(m_Reg, id); !why.empty()) {
    Refuse(why, id);
    return;
  }
  Redraw();
}

void CDlgWallRegister::OnUpperMarkKillFocus() {
  MemberLeft(m_editUpperMark, m_editUpperThickness, true);
}

void CDlgWallRegister::OnLowerMarkKillFocus() {
  MemberLeft(m_editLowerMark, m_editLowerThickness, false);
}

void CDlgWallRegister::OnFieldChanged() {
  if (ReadControls()) Redraw();
}

// Applies the rule of the single field just left. After a refusal m_Reg already holds the refused
// value, but no new picture is asked for until the value passes.
void CDlgWallRegister::OnValueKillFocus(int controlId) {
  if (!ReadControls()) return;
  if (const std::string why = CheckWallField(m_Reg, controlId); !why.empty()) {
    Refuse(why, controlId);
    return;
  }
  Redraw();
}

// The dialog base filters the application's events, so every focus change passes here once.
// The field's rule runs once the focus has settled: a refused value then takes the focus back
// without starting another leave of the same field. A message box or another window taking the
// focus is no leaving of the field, nor is the focus a refusal takes back (two refused fields
// would otherwise hand the focus to each other for ever).
bool CDlgWallRegister::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && isVisible() && !m_bRefocusing) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Opening a popup, such as the mark combo's own list, also sends a FocusOut although the user
    // is still in the field.
    const bool moved = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    const std::pair<QLineEdit*, int> values[] = {{m_editMultiple, 1008}, {m_editUpperLevel, 1017},
                                                 {m_editHeight, 1018},   {m_editLowerLevel, 1026},
                                                 {m_editSpan, 1029}};
    for (const auto& [field, id] : values)
      if (watched == field && moved)
        QTimer::singleShot(0, this, [this, id = id] {
          // Asked again when the timer fires, since the dialog may have been closed after the
          // focus moved.
          if (isVisible()) OnValueKillFocus(id);
        });
    // These four fields look something up when left, so each has its own method in place of the
    // plain value check. For the mark the combo itself is compared: its line edit passes the focus
    // on to it.
    void (CDlgWallRegister::*rule)() = nullptr;
    if (watched == m_editFloor)
      rule = &CDlgWallRegister::OnFloorKillFocus;
    else if (watched == m_comboMark)
      rule = &CDlgWallRegister::OnMarkKillFocus;
    else if (watched == m_editUpperMark)
      rule = &CDlgWallRegister::OnUpperMarkKillFocus;
    else if (watched == m_editLowerMark)
      rule = &CDlgWallRegister::OnLowerMarkKillFocus;
    if (rule && moved)
      QTimer::singleShot(0, this, [this, rule] {
        if (isVisible()) (this->*rule)();
      });
  }
  // The event goes on to the base in every case; the focus changes are only watched here.
  return rbui::CSuiteDialog::eventFilter(watched, event);
}

// ---- openings ----

void CDlgWallRegister::SetOpeningRow(int row, const CWallOpeningRow& v) {
  // The order must match OpeningRows, which reads the cells back. setItem owns the new item and
  // deletes the one it replaces, so the method serves new rows and edited ones alike.
  const std::string* cells[5] = {&v.Width, &v.Height, &v.Horiz, &v.Vert, &v.Type};
  for (int c = 0; c < kOpeningColumns; ++c)
    m_listOpenings->setItem(row, c, new QTableWidgetItem(c < 5 ? Q(*cells[c]) : QString()));
}

void CDlgWallRegister::AddOpeningRow(const CWallOpeningRow& row) {
  const int n = m_listOpenings->rowCount();
  m_listOpenings->insertRow(n);
  SetOpeningRow(n, row);
}

// Reads the five value columns back as text, row by row. A cell without an item counts as empty.
std::vector<CWallOpeningRow> CDlgWallRegister::OpeningRows() const {
  std::vector<CWallOpeningRow> rows;
  auto cell = [this](int r, int c) {
    const QTableWidgetItem* item = m_listOpenings->item(r, c);
    return item ? item->text().toStdString() : std::string();
  };
  for (int r = 0; r < m_listOpenings->rowCount(); ++r)
    rows.push_back({cell(r, 0), cell(r, 1), cell(r, 2), cell(r, 3), cell(r, 4)});
  return rows;
}

// The table row of the selected opening, or -1 when none is selected.
int CDlgWallRegister::SelectedOpening() const {
  const auto rows = m_listOpenings->selectionModel()->selectedRows();
  return rows.size() == 1 ? rows.front().row() : -1;
}

void CDlgWallRegister::OnNewOpening() {
  if (m_listOpenings->rowCount() >= kWallOpenings) {
    std::string text = kMsgWallTooManyOpenings;
    // The message must contain %s: without it find() gives npos and replace() throws.
    text.replace(text.find("%s"), 2, std::to_string(kWallOpenings));
    rbui::Ui().MessageBox(text, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  rbui::Ui().Beep();
  CDlgWallOpening editor(this);
  // The editor gets the span and the clear height from m_Reg, that is, as the controls were last
  // read.
  editor.SetWall(m_Reg.SpanLength, WallClearHeight(m_Reg));
  editor.SetValues({"", "", "", "", "0"});
  if (m_runModal(editor) != QDialog::Accepted) return;
  AddOpeningRow(editor.Values());
  // The row goes into the table first and reaches m_Reg through the read. If another field cannot
  // be read, the opening stays in the table and is taken by the next read that succeeds.
  if (ReadControls()) Redraw();
}

// Runs from the button and from a double click on a row.
void CDlgWallRegister::OnEditOpening() {
  const int row = SelectedOpening();
  if (row < 0) {
    rbui::Ui().MessageBox(kMsgWallNoSelection, rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Error);
    return;
  }
  rbui::Ui().Beep();
  CDlgWallOpening editor(this);
  editor.SetWall(m_Reg.SpanLength, WallClearHeight(m_Reg));
  editor.SetValues(OpeningRows()[row]);
  if (m_runModal(editor) != QDialog::Accepted) return;
  SetOpeningRow(row, editor.Values());
  if (ReadControls()) Redraw();
}

void CDlgWallRegister::OnDeleteOpening() {
  const int row = SelectedOpening();
  if (row < 0) {
    rbui::Ui().MessageBox(kMsgWallNoSelection, rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Error);
    return;
  }
  rbui::Ui().Beep();
  if (rbui::Ui().MessageBox(kMsgWallDeleteOpening, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  // Later rows move up by one. Deleting the second of three openings makes the third the second,
  // in m_Reg as well after the read below.
  m_listOpenings->removeRow(row);
  if (ReadControls()) Redraw();
}

// `end` is 0 for the left end and 1 for the right. The details have no controls in this dialog, so
// they are written straight into m_Reg; later reads keep them because ReadControls starts from
// m_Reg.
void CDlgWallRegister::Detail(int end) {
  rbui::Ui().Beep();
  CDlgWallDetail detail(m_app, this);
  detail.SetDetail(m_Reg.Detail[end]);
  if (m_runModal(detail) != QDialog::Accepted) return;
  detail.GetDetail(m_Reg.Detail[end]);
}

void CDlgWallRegister::OnLeftDetail() { Detail(0); }
void CDlgWallRegister::OnRightDetail() { Detail(1); }

// ---- numbers ----

void CDlgWallRegister::ShowMoved(const CSingleWallRecord& record, bool refill,
                                 std::int32_t marksFloor) {
  // The tables still hold the bars of the wall shown before, which the picture would otherwise
  // draw into the new one.
  ClearTables();
  if (refill) RefillMarks(marksFloor);
  Show(record, /*allFloorsName=*/false);
  m_editFloor->setFocus();
  rbui::Ui().Beep();
}

// Registers the record after the refusals, the full check and the question, then moves on to the
// next number: after number 7 is saved, number 8 is shown. The dialog stays open.
void CDlgWallRegister::OnOK() {
  if (m_unread.Refused() || ThicknessRefused() || !CheckedRegistration()) return;
  if (rbui::Ui().MessageBox(kMsgWallRegisterAsk, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  CSingleWallRecord record = m_Reg;
  const std::optional<std::int32_t> saved = rbui::SaveRegistration(
      m_app.ProgramName(), "[SingleWall]", kMsgWallSaveFailed,
      [&](std::int32_t number) {
        // The number to save under comes from the caller, so each call numbers its own copy and
        // leaves `record` alone. The number finally used comes back in `saved`.
        CSingleWallRecord numbered = record;
        numbered.RcdNo = number;
        return SaveSingleWall(m_app.m_strProjectFolder, number, &numbered);
      },
      {m_app.m_strProjectFolder,
       [this](const std::shared_ptr<CDbConnection>& db) { return WallLinesKeys(*db, *m_calc); },
       record.RcdNo, WallLinesKey(record, *m_calc), m_shown.Tag(), m_shown.StillShown()});
  // No number means nothing was saved: the dialog stays on the same record, and the one kept for
  // F1 is unchanged.
  if (!saved) return;
  m_shown.Registered();
  record.RcdNo = *saved;
  m_bSaved = true;
  m_Prev = record;
  bool exists = false;
  CSingleWallRecord next;
  {
    rbui::CWaitCursor wait;
    // `exists` serves twice: as the found flag that Read hands to m_shown, and below to decide
    // whether the mark list is refilled.
    next = Read(record.RcdNo + 1, [&](bool* found) {
      CSingleWallRecord r = NextWallRegistration(m_app.m_strProjectFolder, record, &exists);
      *found = exists;
      return r;
    });
  }
  ShowMoved(next, exists, record.Floor);
}

void CDlgWallRegister::OnPrev() {
  // Number 1 is the lowest that can be stepped back to. The controls are not read here, so typed
  // changes that were not registered are replaced by the record loaded.
  if (m_Reg.RcdNo < 2) return;
  rbui::Ui().Beep();
  const std::int32_t shown = m_Reg.Floor;
  CSingleWallRecord r;
  {
    rbui::CWaitCursor wait;
    const std::int32_t number = m_Reg.RcdNo - 1;
    r = Read(number, [&](bool* found) {
      return LoadWallRegistration(m_app.m_strProjectFolder, number, found);
    });
  }
  ShowMoved(r, true, shown);
}

// Steps forward without an upper limit; for a number that has no row, the record the load returns
// is shown. As in OnPrev, the controls are not read first.
void CDlgWallRegister::OnNext() {
  rbui::Ui().Beep();
  const std::int32_t shown = m_Reg.Floor;
  CSingleWallRecord r;
  {
    rbui::CWaitCursor wait;
    const std::int32_t number = m_Reg.RcdNo + 1;
    r = Read(number, [&](bool* found) {
      return LoadWallRegistration(m_app.m_strProjectFolder, number, found);
    });
  }
  ShowMoved(r, true, shown);
}

// Fills the number on screen with the record last registered in this dialog. If 7 was registered
// and 8 is shown, 8 gets the values of 7 and keeps its own number; nothing is stored until it is
// registered.
void CDlgWallRegister::OnLoadPrevious() {
  if (!m_bSaved) {
    rbui::Ui().MessageBox(kMsgWallNoPrevious, rbui::kCaptionConfirm, rbui::Buttons::Ok,
                          rbui::Icon::Information);
    return;
  }
  if (rbui::Ui().MessageBox(kMsgWallLoadPrevious, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  // The copy does not pass through Read, so if the number on screen could not be read, its refusal
  // stays in force.
  CSingleWallRecord r = m_Prev;
  r.RcdNo = m_Reg.RcdNo;
  ShowMoved(r, true, r.Floor);
}

// Asks before closing. Registrations already made stay stored; only what is on screen is dropped.
void CDlgWallRegister::reject() {
  if (rbui::Ui().MessageBox(kMsgWallCancelAsk, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  done(QDialog::Rejected);
}

// ---- calculation ----

void CDlgWallRegister::OnDrawCheck() {
  rbui::Ui().Beep();
  CDlgWallDrawMode mode(this);
  mode.SetFlags(m_flags);
  if (m_runModal(mode) != QDialog::Accepted) return;
  if (!CheckedRegistration()) return;
  rbui::Ui().Beep();
  m_app.m_FabLines.clear();
  EWallCalc result = EWallCalc::NoSection;
  {
    rbui::CWaitCursor wait;
    try {
      // Picture draws from the tables in m_calc, so the calculation has to run before the redraw
      // below.
      result = m_calc->DrawCheck(m_Reg, nullptr);
    } catch (const CDBException& e) {
      TellSectionUnreadable(e);
      return;
    }
  }
  if (result == EWallCalc::NoSection) {
    rbui::Ui().MessageBox(kMsgWallCalcNoSection, rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Error);
    return;
  }
  if (result == EWallCalc::Refused) {
    rbui::Ui().MessageBox(m_calc->m_Why, rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Error);
    Redraw();
    return;
  }
  // The chosen flags are taken over only here, so a wall without a section or a refused one leaves
  // the earlier choice in force.
  m_flags = mode.Flags();
  Redraw();
}

// Calculates the wall into the program's line list and opens the check list on it. All the
// refusals before the calculation come ahead of the clearing, so they leave the lines of an
// earlier calculation in place.
void CDlgWallRegister::OnCalc() {
  // No lines to save from a thickness that could not be read.
  if (ThicknessRefused() || !CheckedRegistration()) return;
  rbui::Ui().Beep();
  // Nothing is calculated from settings tables that could not be read or have no row.
  if (!m_app.SettingsRead()) return;
  if (!m_app.m_EmptySettings.empty()) {
    rbui::Ui().MessageBox(EmptySettingsMessage(m_app.m_EmptySettings), m_app.ProgramName());
    return;
  }
  m_app.m_FabLines.clear();
  EWallCalc result = EWallCalc::NoSection;
  {
    rbui::CWaitCursor wait;
    try {
      result = m_calc->CalculateWall(m_Reg, nullptr, m_app.m_FabLines);
    } catch (const CDBException& e) {
      // The exception may come after some lines were added, and a part of a wall must not be left
      // in the list.
      m_app.m_FabLines.clear();
      TellSectionUnreadable(e);
      return;
    }
  }
  if (result == EWallCalc::NoSection) {
    rbui::Ui().MessageBox(kMsgWallCalcNoSection, rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Error);
    return;
  }
  if (result == EWallCalc::Refused) {
    // Nothing to check or save: the reason names the value.
    rbui::Ui().MessageBox(m_calc->m_Why, rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Error);
    Redraw();
    return;
  }
  // Only the check list's 保存 writes the lines.
  rbui::CDlgProcDataCheck check(ProcDataMastersOf(m_app, &m_app.m_Catalogue), m_app.m_FabLines,
                                m_app.m_strProjectFolder, this);
  check.SetForm({true, "属性情報"});
  // The check list finds the wall's stored lines by its number and key. The function holds `this`,
  // which is sound because the list is local and runs to its end before the method returns.
  check.m_findStoredLines = StoredLinesFinder(
      [this](const std::shared_ptr<CDbConnection>& db) { return WallLinesKeys(*db, *m_calc); },
      m_Reg.RcdNo, WallLinesKey(m_Reg, *m_calc), m_shown.CheckListTag());
  m_runModal(check);
  Redraw();
}

bool RunWallRegister(CWallApp& app, std::int32_t number, QWidget* parent) {
  CDlgWallRegister dialog(app, number, parent);
  dialog.exec();
  // The result of exec() would not tell: registering does not close the dialog, and leaving it
  // gives Rejected even after a registration.
  return dialog.Saved();
}
