/*
 * Edits one girder run at a time: m_Run holds the whole run, while the controls show a window of
 * its spans and column ends starting at m_nTopRow. Handlers that use the entries first pull the
 * controls into m_Run with StoreControls, then change the record, and ShowRun writes it back.
 * Leaving a field is caught by eventFilter, which runs the action kept for it in m_onLeave, such
 * as a size lookup. SaveShownRun writes the run for both 登録 and 描画確認. Programs started from here
 * share one handle, m_child, and registering, closing or starting another waits until it has
 * ended.
 */
#include "members/beam/ui/dlggirderregister.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <iostream>

#include "common/db/dbexception.h"
#include "common/db/startcheck.h"
#include "common/db/takeoffsettings.h"
#include "common/db/textcolumn.h"
#include "common/platform/childstarter.h"
#include "common/platform/files.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "common/ui/dialogfit.h"
#include "common/ui/dlgprocdatacheck.h"
#include "common/ui/qtext.h"
#include "common/ui/registrationsave.h"
#include "members/beam/girderbatch.h"
#include "members/beam/girdercalcprep.h"
#include "members/beam/girderruncalc.h"
#include "members/beam/girderruncheck.h"
#include "members/beam/ui/dlggirderaddregister.h"
#include "common/ui/dlggirderaddsetting.h"

namespace {

constexpr int kFieldWidth = 64;  // the span window's fields, pixels
constexpr int kButtonTextMargin = 16;  // a push button's frame and margins around its text, px

// The size `lookup` finds for `mark`, looked up under the wait cursor; 0 for no mark.
template <typename Lookup>
std::int32_t SizeOfMark(const std::string& mark, Lookup lookup) {
  // A blank mark never reaches the section caches, so emptying a mark field gives size 0 without a
  // message.
  if (mark.empty()) return 0;
  rbui::CWaitCursor wait;
  return lookup();
}

// Runs `use`, which takes sizes from the section caches: a section that cannot be read (its
// table, or a damaged value of it) is told, naming it, the table and the file, and what `use`
// had not changed yet stays as it was, never set from a size read as 0.
template <typename Use>
void UsingSections(Use use) {
  // Only an unreadable section is handled here; other exceptions go on to the caller. The caller
  // gets no result either, so one that must know whether `use` ran to its end has to set a flag
  // inside it.
  try {
    use();
  } catch (const CSettingUnreadable& e) {
    rbui::Ui().MessageBox(e.what(), rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
  }
}

// Dialog ids of the span rows: girder mark, level, "増打設定", GposL, GposR, the three placement
// radios and the span length.
struct CSpanIds {
  int mark, level, add, posL, posR, place[3], length;
};
// The index is the place in the window, not the span number: with m_nTopRow at 10, entry 0 serves
// m_Run.Spans[10].
constexpr CSpanIds kSpanIds[kVisibleSpanRows] = {
    {1107, 1109, 1012, 1113, 1114, {1110, 1111, 1112}, 1014},
    {1115, 1116, 1117, 1121, 1122, {1118, 1119, 1120}, 1039},
    {1123, 1124, 1125, 1129, 1130, {1126, 1127, 1128}, 1040},
    {1131, 1132, 1133, 1138, 1139, {1134, 1135, 1136}, 1041},
    {1140, 1141, 1142, 1146, 1147, {1143, 1144, 1145}, 1042},
    {1148, 1149, 1150, 1154, 1155, {1151, 1152, 1153}, 1043},
    {1156, 1157, 1158, 1162, 1163, {1159, 1160, 1161}, 1044},
    {1164, 1165, 1166, 1170, 1171, {1167, 1168, 1169}, 1045},
};

// Dialog ids of the column-end rows: grid reference, resolved name, column mark, size, CposL,
// CposR, the three placement radios and "頂点".
struct CEndIds {
  int name, resolved, mark, size, posL, posR, place[3], top;
};
// One entry more than the spans, because eight spans in a row have nine ends. Entries r and r + 1
// are the left and right end of span entry r.
constexpr CEndIds kEndIds[kVisibleEndRows] = {
    {1008, 1009, 1046, 1048, 1010, 1047, {1011, 1049, 1050}, 1017},
    {1015, 1016, 1051, 1052, 1056, 1057, {1053, 1054, 1055}, 1020},
    {1018, 1019, 1058, 1059, 1063, 1064, {1060, 1061, 1062}, 1023},
    {1021, 1022, 1065, 1066, 1070, 1071, {1067, 1068, 1069}, 1026},
    {1024, 1025, 1072, 1073, 1077, 1078, {1074, 1075, 1076}, 1029},
    {1027, 1028, 1079, 1080, 1084, 1085, {1081, 1082, 1083}, 1032},
    {1030, 1031, 1086, 1087, 1091, 1092, {1088, 1089, 1090}, 1035},
    {1033, 1034, 1093, 1094, 1098, 1099, {1095, 1096, 1097}, 1038},
    {1036, 1037, 1100, 1101, 1105, 1106, {1102, 1103, 1104}, 1108},
};

// The position in this list is what a run stores as PartIndex, for instance 2 for "梁". Changing
// the order would give runs already stored another kind; a new kind belongs at the end.
const char* const kMemberKinds[] = {"基礎梁", "基礎小梁", "梁",   "小梁",    "桁基礎梁",
                                    "桁梁",   "妻基礎梁", "妻梁", "スパン梁"};

// Kinds of mark field for the keypad letters.
constexpr int kMarkColumn = 1002;
constexpr int kMarkGirder = 1003;
constexpr int kMarkSpanName = 1006;

using rbui::NumberText;
std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

}  // namespace

CProcDataMasters GirderProcDataMasters(const CGirderApp& app) {
  return ProcDataMastersOf(app, &app.m_Catalogue);
}

CDlgGirderRegister::CDlgGirderRegister(CGirderApp& app, std::int32_t number, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_app(app) {
  setWindowTitle(QStringLiteral(" 梁 構 造 登 録"));
  // Modal windows and program starts go through these two members, so putting another function in
  // them replaces the real window or process.
  m_runModal = [](QDialog& dialog) { return dialog.exec(); };
  m_startProgram = [](const std::string& folder, const std::string& file, int* error) {
    return rbproc::StartProgram(folder, file, {}, error);
  };
  ClearGirderRegistration(m_Run);
  ClearGirderRegistration(m_LastSaved);
  // ComputeRowStates takes the earlier states as input, so they need a defined value before the
  // first call.
  m_rowStates.Span.fill(true);
  m_rowStates.End.fill(true);
  BuildControls();

  SetFunctionKeyGuard(EKeyGuard::EveryKey);
  // Pairs of key and button id. Button(id) looks up a button that BuildControls has made, so this
  // has to stay behind that call.
  const std::pair<int, int> keys[] = {{Qt::Key_F1, 7}, {Qt::Key_F2, 8},  {Qt::Key_F3, 3},
                                      {Qt::Key_F4, 9}, {Qt::Key_F5, 5},  {Qt::Key_F6, 6},
                                      {Qt::Key_F7, 4}, {Qt::Key_F9, 1006}, {Qt::Key_F12, 1}};
  for (const auto& [key, id] : keys) MapKey(key, Button(id));
  MapKey(Qt::Key_Escape, [this] { reject(); });
  ConsumeKeys({Qt::Key_F8, Qt::Key_F10, Qt::Key_F11});
  SetEnterMovesFocus(true);
  StampKeyTime();

  // Sections registered in the section register are used as soon as it has been closed.
  m_sectionTimer = new QTimer(this);
  connect(m_sectionTimer, &QTimer::timeout, this, &CDlgGirderRegister::CheckSectionRegister);
  // Nothing reports the end of the started program, so it is polled twice a second.
  m_sectionTimer->start(500);

  // The run is loaded and m_bInitialised raised before ShowRun, because ShowRun works out the row
  // states only when that flag is set.
  LoadRun(number);
  m_nTopRow = 0;
  m_bInitialised = true;
  ShowRun();
  m_editGroup->setFocus();
}

CDlgGirderRegister::~CDlgGirderRegister() = default;

void CDlgGirderRegister::BuildControls() {
  auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(4);

  // Head ("属性").
  auto* head = new QGroupBox(QStringLiteral("属性"), this);
  auto* headGrid = new QGridLayout(head);
  m_editNumber = MakeEdit(1000, 80, EEdit::Shown);
  m_editGroup = MakeEdit(2525, 200);
  m_editFloor = MakeEdit(1002, 50);
  m_editFloorName = MakeEdit(2530, 100, EEdit::Shown);
  m_editMultiple = MakeEdit(1137, 50);
  m_editCount = MakeEdit(1013, 50);
  m_comboPart = new QComboBox(this);
  m_comboPart->setObjectName(QStringLiteral("combo1001"));
  for (const char* kind : kMemberKinds) m_comboPart->addItem(QString::fromUtf8(kind));
  RegisterControl(1001, m_comboPart);
  m_groupDirection = new QButtonGroup(this);
  auto* alongX = new QRadioButton(QStringLiteral("X方向"), this);
  alongX->setObjectName(QStringLiteral("radio1003"));
  auto* alongY = new QRadioButton(QStringLiteral("Y方向"), this);
  alongY->setObjectName(QStringLiteral("radio1004"));
  // The group ids 0 and 1 are the values stored as the run's Direction; 1003 and 1004 serve only
  // to find the controls.
  m_groupDirection->addButton(alongX, 0);
  m_groupDirection->addButton(alongY, 1);
  RegisterControl(1003, alongX);
  RegisterControl(1004, alongY);
  // Two rows: in three, the dialog stood taller than a small screen.
  headGrid->addWidget(label("番号"), 0, 0);
  headGrid->addWidget(m_editNumber, 0, 1);
  headGrid->addWidget(label("基準位置"), 0, 2);
  headGrid->addWidget(m_editGroup, 0, 3, 1, 4);
  headGrid->addWidget(label("仕分部材"), 0, 7);
  headGrid->addWidget(m_comboPart, 0, 8);
  headGrid->addWidget(label("登録基準方向"), 0, 9);
  headGrid->addWidget(alongX, 0, 10);
  headGrid->addWidget(alongY, 0, 11);
  headGrid->addWidget(label("登録階層"), 1, 0);
  headGrid->addWidget(m_editFloor, 1, 1);
  headGrid->addWidget(m_editFloorName, 1, 2);
  headGrid->addWidget(label("倍数"), 1, 3);
  headGrid->addWidget(m_editMultiple, 1, 4);
  headGrid->addWidget(label("連"), 1, 5);
  headGrid->addWidget(m_editCount, 1, 6);
  headGrid->setColumnStretch(12, 1);
  // The floor's name follows what is typed in 登録階層; a number that is no floor shows none.
  connect(m_editFloor, &QLineEdit::textChanged, this, [this](const QString& text) {
    bool ok = false;
    const int floor = text.trimmed().toInt(&ok);
    m_editFloorName->setText(ok ? QString::fromStdString(FloorName(floor)) : QString());
  });
  layout->addWidget(head);

  // The span window: end row e in grid column 1 + 2e, span row r in column 2 + 2r.
  auto* window = new QGroupBox(QStringLiteral("スパン情報 / 端部登録（柱） / 梁登録"), this);
  auto* grid = new QGridLayout(window);
  grid->setHorizontalSpacing(2);
  grid->setVerticalSpacing(2);
  grid->setContentsMargins(6, 2, 6, 2);
  const char* rowTitles[] = {"スパン",  "",       "スパン長", "柱符号", "柱寸法", "左",
                             "右",      "配置",   "頂点",     "梁符号", "レベル", "増打",
                             "上",      "下",     "配置"};
  // The title index is the grid row. Ends fill rows 0, 1 and 3 to 8, spans fill rows 2 and 9 to
  // 14, so they never share a row, and span 0 in column 2 stands between end 0 in column 1 and end
  // 1 in column 3.
  for (int i = 0; i < 15; ++i) grid->addWidget(label(rowTitles[i]), i, 0);
  // Makes one placement choice and returns its group and the box to lay out. Within the group the
  // buttons are numbered 0 to 2, which is the value stored as Gpos or Cpos; the dialog ids are for
  // lookup only.
  auto radios = [this](const int (&ids)[3], const char* const (&texts)[3]) {
    auto* group = new QButtonGroup(this);
    auto* box = new QWidget(this);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    for (int i = 0; i < 3; ++i) {
      auto* radio = new QRadioButton(QString::fromUtf8(texts[i]), box);
      radio->setObjectName(QStringLiteral("radio%1").arg(ids[i]));
      group->addButton(radio, i);
      v->addWidget(radio);
      RegisterControl(ids[i], radio);
    }
    return std::pair<QButtonGroup*, QWidget*>{group, box};
  };
  static const char* const kEndPlaces[3] = {"中央", "左", "右"};
  static const char* const kSpanPlaces[3] = {"中央", "上", "下"};
  for (int e = 0; e < kVisibleEndRows; ++e) {
    const CEndIds& ids = kEndIds[e];
    CEndRow& row = m_endRows[e];
    const int column = 1 + 2 * e;
    row.name = MakeEdit(ids.name, kFieldWidth);
    row.resolved = MakeEdit(ids.resolved, kFieldWidth, EEdit::Shown);
    row.mark = MakeEdit(ids.mark, kFieldWidth);
    row.size = MakeEdit(ids.size, kFieldWidth, EEdit::Shown);
    row.posL = MakeEdit(ids.posL, kFieldWidth);
    row.posR = MakeEdit(ids.posR, kFieldWidth);
    auto [group, box] = radios(ids.place, kEndPlaces);
    row.place = group;
    row.top = new QCheckBox(this);
    row.top->setObjectName(QStringLiteral("check%1").arg(ids.top));
    RegisterControl(ids.top, row.top);
    grid->addWidget(row.name, 0, column);
    grid->addWidget(row.resolved, 1, column);
    grid->addWidget(row.mark, 3, column);
    grid->addWidget(row.size, 4, column);
    grid->addWidget(row.posL, 5, column);
    grid->addWidget(row.posR, 6, column);
    grid->addWidget(box, 7, column);
    grid->addWidget(row.top, 8, column);
    // The actions are keyed by the widget and run by eventFilter. Each captures its row number by
    // value, since the loop variable is gone by the time a field is left.
    m_onLeave[row.name] = [this, e] { OnSpanNameLeft(e); };
    m_onLeave[row.mark] = [this, e] { OnEndLeft(e); };
    m_onLeave[row.posL] = [this, e] { OnEndLeft(e); };
    m_onLeave[row.posR] = [this, e] { OnEndLeft(e); };
    SetMarkField(row.name, kMarkSpanName);
    SetMarkField(row.mark, kMarkColumn);
    // idClicked reports clicks by the user only, so the setChecked calls in ShowRun do not come
    // back here. A click on the centre splits the size anew at once; the other two only change
    // which part fields are open.
    connect(group, &QButtonGroup::idClicked, this, [this, e](int id) {
      if (id == kPlaceCentre)
        OnEndCentre(e);
      else
        UpdatePlacementFields();
    });
  }
  for (int r = 0; r < kVisibleSpanRows; ++r) {
    const CSpanIds& ids = kSpanIds[r];
    CSpanRow& row = m_spanRows[r];
    const int column = 2 + 2 * r;
    row.length = MakeEdit(ids.length, kFieldWidth);
    row.mark = MakeEdit(ids.mark, kFieldWidth);
    row.level = MakeEdit(ids.level, kFieldWidth);
    row.add = MakeButton(ids.add, "増打設定", /*autoDefault=*/true);
    // As narrow as its text: the style's wider least button width, taken by eight span
    // columns, made the strip wider than a 1280 px screen.
    row.add->setMinimumWidth(row.add->fontMetrics().horizontalAdvance(row.add->text()) +
                             kButtonTextMargin);
    row.posL = MakeEdit(ids.posL, kFieldWidth);
    row.posR = MakeEdit(ids.posR, kFieldWidth);
    auto [group, box] = radios(ids.place, kSpanPlaces);
    row.place = group;
    grid->addWidget(row.length, 2, column);
    grid->addWidget(row.mark, 9, column);
    grid->addWidget(row.level, 10, column);
    grid->addWidget(row.add, 11, column);
    grid->addWidget(row.posL, 12, column);
    grid->addWidget(row.posR, 13, column);
    grid->addWidget(box, 14, column);
    m_onLeave[row.mark] = [this, r] { OnGirderLeft(r); };
    m_onLeave[row.posL] = [this, r] { OnGirderLeft(r); };
    m_onLeave[row.posR] = [this, r] { OnGirderLeft(r); };
    m_onLeave[row.level] = [this, r] { OnLevelLeft(r); };
    SetMarkField(row.mark, kMarkGirder);
    connect(row.add, &QPushButton::clicked, this, [this, r] { OnAddSetting(r); });
    // A placement click on a span changes no sizes: the width is split when the mark or one of the
    // part fields is left.
    connect(group, &QButtonGroup::idClicked, this, [this] { UpdatePlacementFields(); });
  }
  // The count is not stored when it is left; it only decides again which rows are open.
  m_onLeave[m_editCount] = [this] { OnSpanCountLeft(); };
  layout->addWidget(window);

  auto* scrollRow = new QHBoxLayout;
  m_scroll = new QScrollBar(Qt::Horizontal, this);
  m_scroll->setObjectName(QStringLiteral("scroll1007"));
  m_scroll->setRange(0, kMaxTopRow);
  m_scroll->setPageStep(kVisibleSpanRows);
  RegisterControl(1007, m_scroll);
  m_editScrollPos = MakeEdit(1172, 50, EEdit::Shown);
  // The fields past the run's span count stay closed until 連 is raised: said under the strip,
  // where a user typing the next grid reference looks (nothing happened in a closed box).
  auto* hint = new QLabel(QString::fromUtf8(kSpanCountHint), this);
  hint->setObjectName(QStringLiteral("spanCountHint"));
  scrollRow->addWidget(hint);
  scrollRow->addWidget(m_scroll, 1);
  scrollRow->addWidget(m_editScrollPos);
  // The span scroll bar and the buttons form the last row, which stays in view on a small
  // screen (FitOnScreen).
  auto* bottom = new QVBoxLayout;
  bottom->addLayout(scrollRow);
  layout->addLayout(bottom);
  // Arrows, page clicks and dragging all end in valueChanged with the new position, so they can be
  // handled alike as a thumb move.
  connect(m_scroll, &QScrollBar::valueChanged, this,
          [this](int value) { OnScroll(EScroll::Thumb, value); });

  // Buttons with their keys.
  auto* buttons = new QGridLayout;
  bottom->addLayout(buttons);
  struct CButtonDef {
    int id;
    const char* text;
    const char* key;
    void (CDlgGirderRegister::*action)();
  };
  // An entry without an action is not connected in the loop: 1005 is disabled below and 2 is
  // connected to reject separately.
  const CButtonDef defs[] = {
      {7, "前回複写", "F1", &CDlgGirderRegister::OnCopyLast},
      {8, "前方削除", "F2", &CDlgGirderRegister::OnDeleteFront},
      {3, "描画確認", "F3", &CDlgGirderRegister::OnDrawCheck},
      {9, "前方挿入", "F4", &CDlgGirderRegister::OnInsertFront},
      {5, "前へ", "F5", &CDlgGirderRegister::OnPrev},
      {6, "後へ", "F6", &CDlgGirderRegister::OnNext},
      {4, "計算", "F7", &CDlgGirderRegister::OnCalc},
      {1006, "断面登録", "F9", &CDlgGirderRegister::OnSections},
      {1005, "仕様確認", "", nullptr},
      {1, "登録", "F12", &CDlgGirderRegister::OnRegister},
      {2, "中断", "ESC", nullptr},
  };
  int column = 0;
  for (const CButtonDef& def : defs) {
    QPushButton* button = MakeButton(def.id, def.text);
    buttons->addWidget(button, 0, column);
    buttons->addWidget(label(def.key), 1, column, Qt::AlignCenter);
    ++column;
    if (def.action) connect(button, &QPushButton::clicked, this, def.action);
  }
  Button(1005)->setEnabled(false);
  connect(Button(2), &QPushButton::clicked, this, &CDlgGirderRegister::reject);
  // The span window is taller than a small screen: the dialog scrolls there.
  rbui::FitOnScreen(*this);
}

// ---- run in and out of the controls ----

std::string CDlgGirderRegister::FloorName(int floor) const {
  // Floor 1 has its name in slot 0, while floors 2 to 50 use the slot of their own number. Any
  // other number gives an empty name, so the tests also keep the index within that range.
  if (floor == 1) return m_app.m_FloorNames[0];
  if (floor >= 2 && floor <= 50) return m_app.m_FloorNames[floor];
  return {};
}

// Copies m_Run to the controls and never the other way. Text typed since the last StoreControls is
// overwritten, so callers either store first or have just replaced the run.
void CDlgGirderRegister::ShowRun() {
  const CSingleGirderRecord& head = m_Run.Head;
  m_editNumber->setText(NumberText(head.RcdNo));
  m_editGroup->setText(QString::fromStdString(head.GroupInfo));
  m_editFloor->setText(NumberText(head.Floor));
  m_editFloorName->setText(QString::fromStdString(FloorName(head.Floor)));
  m_editMultiple->setText(NumberText(head.Multiple));
  // A stored kind outside the list selects nothing instead of a wrong entry; StoreControls later
  // turns that -1 into 0.
  m_comboPart->setCurrentIndex(head.PartIndex >= 0 && head.PartIndex < m_comboPart->count()
                                   ? head.PartIndex
                                   : -1);
  // button() returns null for a number that has no radio in the group, hence the test here and in
  // the rows below.
  if (QAbstractButton* b = m_groupDirection->button(head.Direction)) b->setChecked(true);
  m_editCount->setText(NumberText(head.Continuous));

  for (int r = 0; r < kVisibleSpanRows; ++r) {
    // The window can reach past the last slot: with m_nTopRow at 45, row 4 gives index 49, while
    // spans end at index 48. Such a row is blanked and reads from `empty` instead of beyond the
    // array.
    const int s = m_nTopRow + r;
    CSpanRow& row = m_spanRows[r];
    const bool shown = s < kMaxGirderSpans;
    const CGirderSpanRecord empty;
    const CGirderSpanRecord& span = shown ? m_Run.Spans[s] : empty;
    row.mark->setText(shown ? QString::fromStdString(span.GirderMark) : QString());
    row.length->setText(shown ? NumberText(span.SpanLength) : QString());
    row.posL->setText(shown ? NumberText(span.GposL) : QString());
    row.posR->setText(shown ? NumberText(span.GposR) : QString());
    row.level->setText(shown ? NumberText(span.GirderLevel) : QString());
    if (QAbstractButton* b = row.place->button(shown ? span.Gpos : 0)) b->setChecked(true);
  }
  for (int e = 0; e < kVisibleEndRows; ++e) {
    const int i = m_nTopRow + e;
    CEndRow& row = m_endRows[e];
    const bool shown = i < kMaxGirderColumnEnds;
    const CGirderChainRecord empty;
    const CGirderChainRecord& end = shown ? m_Run.ColumnEnds[i] : empty;
    row.name->setText(shown ? QString::fromStdString(end.SpanName) : QString());
    // The resolved name is worked out from the grid each time it is shown and is not part of the
    // stored run.
    row.resolved->setText(
        shown ? QString::fromStdString(ResolveGridName(m_app.m_Spans, end.SpanName)) : QString());
    row.mark->setText(shown ? QString::fromStdString(end.ChainMark) : QString());
    row.size->setText(shown ? NumberText(end.ChainSize) : QString());
    row.posL->setText(shown ? NumberText(end.CposL) : QString());
    row.posR->setText(shown ? NumberText(end.CposR) : QString());
    if (QAbstractButton* b = row.place->button(shown ? end.Cpos : 0)) b->setChecked(true);
    row.top->setChecked(shown && end.Top != 0);
  }
  // Without the blocker setValue would raise valueChanged, and OnScroll would store the controls
  // and call ShowRun again from within itself.
  const QSignalBlocker block(m_scroll);
  m_scroll->setValue(m_nTopRow);
  if (m_bInitialised) UpdateRowStates();
  UpdatePlacementFields();
}

// Reads the controls into a copy and replaces m_Run only when every number was accepted. On false
// m_Run is exactly as before, so a caller can simply return and leave the entries on the screen.
bool CDlgGirderRegister::StoreControls() {
  CGirderRegistration run = m_Run;
  CSingleGirderRecord& head = run.Head;
  // The head's range checks in their order: floor, multiple, span count.
  if (!ExchangeInt(m_editFloor, head.Floor, 1, 50) ||
      !ExchangeInt(m_editMultiple, head.Multiple, 1, 999) ||
      !ExchangeInt(m_editCount, head.Continuous, 1, 50)) {
    return false;
  }
  head.GroupInfo = Text(m_editGroup);
  // With nothing chosen, currentIndex and checkedId are -1; the record gets 0 instead, here and
  // for the placements below.
  head.PartIndex = std::max(0, m_comboPart->currentIndex());
  head.Direction = std::max(0, m_groupDirection->checkedId());

  // Rows past span 49 or end 50 show nothing and are not stored.
  for (int r = 0; r < kVisibleSpanRows; ++r) {
    const int s = m_nTopRow + r;
    if (s >= kMaxGirderSpans) continue;
    CSpanRow& row = m_spanRows[r];
    CGirderSpanRecord& span = run.Spans[s];
    if (!ExchangeInt(row.length, span.SpanLength) || !ExchangeInt(row.level, span.GirderLevel) ||
        !ExchangeInt(row.posL, span.GposL) || !ExchangeInt(row.posR, span.GposR)) {
      return false;
    }
    span.GirderMark = Text(row.mark);
    span.Gpos = std::max(0, row.place->checkedId());
  }
  for (int e = 0; e < kVisibleEndRows; ++e) {
    const int i = m_nTopRow + e;
    if (i >= kMaxGirderColumnEnds) continue;
    CEndRow& row = m_endRows[e];
    CGirderChainRecord& end = run.ColumnEnds[i];
    // The size field is read back too, although it shows a looked-up value, so ChainSize goes
    // round through the screen and must be shown before it is stored.
    if (!ExchangeInt(row.posL, end.CposL) || !ExchangeInt(row.posR, end.CposR) ||
        !ExchangeInt(row.size, end.ChainSize)) {
      return false;
    }
    end.SpanName = Text(row.name);
    end.ChainMark = Text(row.mark);
    end.Cpos = std::max(0, row.place->checkedId());
    end.Top = row.top->isChecked() ? 1 : 0;
  }
  // The representative mark is the first span's, wherever the window stands.
  head.StdMark = run.Spans[0].GirderMark;
  m_Run = std::move(run);
  return true;
}

// Goes by the count as typed, so raising 連 opens further rows before anything is stored. Text that
// is no number falls back to the count in m_Run.
void CDlgGirderRegister::UpdateRowStates() {
  bool ok = false;
  const int count = m_editCount->text().trimmed().toInt(&ok);
  m_rowStates = ComputeRowStates(m_nTopRow, ok ? count : m_Run.Head.Continuous, m_rowStates);
  for (int r = 0; r < kVisibleSpanRows; ++r) {
    const bool on = m_rowStates.Span[r];
    CSpanRow& row = m_spanRows[r];
    for (QWidget* w : std::initializer_list<QWidget*>{row.length, row.mark, row.level, row.add})
      w->setEnabled(on);
  }
  for (int e = 0; e < kVisibleEndRows; ++e) {
    m_endRows[e].name->setEnabled(m_rowStates.End[e]);
    m_endRows[e].mark->setEnabled(m_rowStates.End[e]);
  }
}

// Looks at the chosen placement alone and not at m_rowStates, so it must run again whenever a
// placement changes, by a click or by ShowRun.
void CDlgGirderRegister::UpdatePlacementFields() {
  for (CSpanRow& row : m_spanRows) {
    const int place = row.place->checkedId();
    row.posL->setEnabled(FirstPartEnabled(place));
    row.posR->setEnabled(SecondPartEnabled(place));
  }
  for (CEndRow& row : m_endRows) {
    const int place = row.place->checkedId();
    row.posL->setEnabled(FirstPartEnabled(place));
    row.posR->setEnabled(SecondPartEnabled(place));
  }
}

// ---- loading and moving between numbers ----

std::function<bool(CGirderRegistration&)> CDlgGirderRegister::StoredRun(
    std::int32_t number) const {
  // Folder and number are captured by value, because the loader is kept and called again later,
  // when another run may be on the screen. The record is cleared first so that nothing of its
  // former contents survives the load.
  return [folder = m_app.m_strProjectFolder, number](CGirderRegistration& run) {
    ClearGirderRegistration(run);
    return LoadGirderRun(folder, run, number);
  };
}

// Replaces m_Run by the stored run of this number and leaves the controls alone; the caller shows
// it. A read that fails ends in an empty run and not in a half-filled one.
void CDlgGirderRegister::LoadRun(std::int32_t number) {
  const std::function<bool(CGirderRegistration&)> load = StoredRun(number);
  m_unread.Clear();
  // One that cannot be read is refused from 登録, as a stored one.
  bool stored = true;
  try {
    stored = load(m_Run);
  } catch (const CDBException& e) {
    // The number is kept, so the user sees which run could not be read.
    ClearGirderRegistration(m_Run);
    m_Run.Head.RcdNo = number;
    m_unread.Tell(rbui::kUnreadRegistration, number, m_app.m_strProjectFolder, "[SingleGirder]",
                  e);
  }
  // Notes which run is on the screen and how to compare it with the stored one. SaveShownRun
  // passes this on through Tag and StillShown, so it has to be renewed with each load.
  m_shown.Show(m_app.m_strProjectFolder, stored, rbui::SameStored(load, m_Run));
}

// For use after m_Run was replaced or its spans were shifted: the window goes back to the first
// span, since the old position belonged to the earlier contents.
void CDlgGirderRegister::AfterRunChanged() {
  m_nTopRow = 0;
  m_editScrollPos->clear();
  ShowRun();
  m_editGroup->setFocus();
}

// Does not store the controls, so entries that were not registered are dropped when moving to
// another number.
void CDlgGirderRegister::GoTo(std::int32_t number) {
  LoadRun(number);
  AfterRunChanged();
}

void CDlgGirderRegister::OnPrev() {
  // Without an earlier number the key does nothing, not even beep.
  const auto previous = PreviousRunNumber(m_Run.Head.RcdNo);
  if (!previous) return;
  rbui::Ui().Beep();
  GoTo(*previous);
}

void CDlgGirderRegister::OnNext() {
  rbui::Ui().Beep();
  // No upper limit is tested, so this also leads past the last stored run.
  GoTo(m_Run.Head.RcdNo + 1);
}

// Writes m_Run and not the controls, so callers run StoreControls first. It returns true only once
// the run is in the database; the failures caught here are told to the user, and m_Run then keeps
// its number.
bool CDlgGirderRegister::SaveShownRun() {
  const std::int32_t shown = m_Run.Head.RcdNo;
  const rbui::CRegistrationRun save = rbui::WithLinesLeft(
      m_app.ProgramName(),
      [this](std::int32_t number) {
        // The number to save under is handed in and may differ from the one shown. It is put into
        // a copy, so m_Run is not renumbered by an attempt that fails.
        CGirderRegistration numbered = m_Run;
        numbered.Head.RcdNo = number;
        SaveGirderRun(m_app.m_strProjectFolder, numbered);
        return true;
      },
      {m_app.m_strProjectFolder,
       [this](const std::shared_ptr<CDbConnection>& db) { return GirderLinesKeys(db, m_app); },
       shown, GirderLinesKey(m_app, shown, m_Run), m_shown.Tag(), m_shown.StillShown()});
  // No save to run means the registration was given up before anything was written.
  if (!save) return false;
  std::optional<std::int32_t> saved;
  std::string reason;
  try {
    CStrictTextScope strict;  // a mark or group name longer than its column is refused whole
    saved = save.Save();
  } catch (const CTextTooLongException& e) {
    rbui::Ui().MessageBox(rbui::TextTooLongMessage(e.m_strField), rbui::kCaptionInputError,
                          rbui::Buttons::Ok, rbui::Icon::Error);
    return false;
  } catch (const rbui::CRegistrationRefused& e) {
    // The stored lines could not be looked at, or the run shown was changed since: nothing of
    // the run was written.
    rbui::Ui().MessageBox(e.m_strMessage, rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Error);
    return false;
  } catch (const CDBException& e) {
    reason = "\n" + rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Project);
  }
  // Both a database error and a save that returned no number end here; only the first adds a
  // reason to the message.
  if (!saved) {
    // Nothing of the run was written; the entries stay on the screen for another try.
    rbui::Ui().MessageBox(std::string(kMsgRunNotSaved) + reason, rbui::kCaptionError,
                          rbui::Buttons::Ok, rbui::Icon::Error);
    return false;
  }
  // From here on the window stands for the number really used, which the drawing program and the
  // next save rely on.
  m_Run.Head.RcdNo = *saved;
  m_editNumber->setText(NumberText(*saved));
  // The window may go on showing the run (描画確認): the run as stored now is the one it shows.
  const std::function<bool(CGirderRegistration&)> load = StoredRun(*saved);
  CGirderRegistration stored;
  try {
    // The comparison is built from the run as read back, not from m_Run, so a value that the
    // database returns differently is not taken for a change made elsewhere. If reading back
    // fails, the save still counts as done.
    m_shown.Registered(load(stored) ? rbui::SameStored(load, stored) : rbui::CStillShown());
  } catch (const CDBException& e) {
    std::cerr << m_app.ProgramName() << ": run " << *saved
              << " cannot be read back: its next save is not checked: " << e.what() << '\n';
    m_shown.Registered();
  }
  rbui::TellNumberGiven(save.Expected, *saved);
  return true;
}

// Stores the controls before asking, so a bad entry is found before the question. After a save the
// window moves on to the next number; after a refusal or failure it stays on this one.
void CDlgGirderRegister::OnRegister() {
  if (ChildRunning() || m_unread.Refused()) return;
  if (!StoreControls()) return;
  if (rbui::Ui().MessageBox(kMsgRegisterAsk, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes) {
    return;
  }
  rbui::Ui().Beep();
  if (!SaveShownRun()) return;
  m_bSaved = true;
  // Kept for OnCopyLast. It is set only here, so a save made for 描画確認 does not become the run to
  // copy.
  m_LastSaved = m_Run;
  GoTo(m_Run.Head.RcdNo + 1);
}

// Escape and 中断 both end here. The question is asked whether or not anything was changed.
void CDlgGirderRegister::reject() {
  if (ChildRunning()) return;
  if (rbui::Ui().MessageBox(kMsgCancelAsk, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes) {
    return;
  }
  rbui::Ui().Beep();
  rbui::CSuiteDialog::reject();
}

void CDlgGirderRegister::OnCopyLast() {
  if (!m_bSaved) {
    rbui::Ui().MessageBox(kMsgNoLastRun, rbui::kCaptionConfirm, rbui::Buttons::Ok,
                          rbui::Icon::Information);
    return;
  }
  if (rbui::Ui().MessageBox(kMsgCopyLastAsk, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes) {
    return;
  }
  // The copy takes everything but the number: after registering run 12 the window shows 13, and
  // copying then gives the contents of 12 under number 13.
  const std::int32_t number = m_Run.Head.RcdNo;
  m_Run = m_LastSaved;
  m_Run.Head.RcdNo = number;
  AfterRunChanged();
  rbui::Ui().Beep();
}

void CDlgGirderRegister::OnDeleteFront() {
  // Stored first so that the count tested below is the typed one and the spans being shifted
  // include the latest entries.
  if (!StoreControls()) return;
  if (m_Run.Head.Continuous <= 1) {
    rbui::Ui().MessageBox(kMsgNoDeleteFront, rbui::kCaptionConfirm);
    return;
  }
  if (rbui::Ui().MessageBox(kMsgDeleteFrontAsk, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes) {
    return;
  }
  DeleteFrontSpan(m_Run);
  AfterRunChanged();
}

void CDlgGirderRegister::OnInsertFront() {
  if (!StoreControls()) return;
  // With all span slots in use, shifting by one would push the last span out of the array.
  if (m_Run.Head.Continuous >= kMaxGirderSpans) {
    rbui::Ui().MessageBox(kMsgNoInsertFront, rbui::kCaptionConfirm);
    return;
  }
  if (rbui::Ui().MessageBox(kMsgInsertFrontAsk, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes) {
    return;
  }
  InsertFrontSpan(m_Run);
  AfterRunChanged();
}

// ---- programs started from here ----

bool CDlgGirderRegister::ChildRunning() { return rbproc::IsRunning(m_child); }

// Starts a program from the program folder and tells the user when it is missing or does not
// start. m_child is replaced only by a process that really started. There is just one handle, so
// callers check ChildRunning first or they would lose track of a running program.
bool CDlgGirderRegister::StartProgram(const char* file) {
  const std::string& folder = m_app.m_strProgramFolder;
  if (!rbfs::Exists(rbfs::Join(folder, file))) {
    rbui::Ui().MessageBox(rbtext::Format(rblaunch::kMsgNotFound, file), rbui::kCaptionSystemError,
                          rbui::Buttons::Ok, rbui::Icon::Error);
    return false;
  }
  int error = 0;
  rbproc::ChildHandle child = m_startProgram(folder, file, &error);
  if (child.pid == 0) {
    rbui::Ui().MessageBox(rbtext::Format("モジュール [%s] の起動に失敗しました。", file),
                          rbui::kCaptionStartError, rbui::Buttons::Ok, rbui::Icon::Error);
    return false;
  }
  m_child = child;
  return true;
}

// Asks, stores, saves and then starts, in that order. The run stays saved even if the program
// cannot be started afterwards.
void CDlgGirderRegister::OnDrawCheck() {
  if (ChildRunning()) return;
  if (rbui::Ui().MessageBox(kMsgDrawCheckAsk, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes) {
    return;
  }
  if (!StoreControls()) return;
  rbui::Ui().Beep();
  // The drawing program reads the run from the database: it must see the entries as shown.
  if (!SaveShownRun()) return;
  rbui::Ui().Beep();
  StartProgram(kDrawingProgram);
}

void CDlgGirderRegister::OnSections() {
  if (ChildRunning()) return;
  rbui::Ui().Beep();
  // Raised only when the program did start; CheckSectionRegister takes it as the order to reload
  // once that program has ended.
  if (StartProgram(kSectionProgram)) m_bSectionsChanged = true;
}

// Reloads the section caches once after the section register has closed. Besides the timer,
// OnEndLeft, OnGirderLeft and OnCalc call it directly, so that they do not work with old sections
// in the half second before the next tick.
void CDlgGirderRegister::CheckSectionRegister() {
  if (!m_bSectionsChanged || ChildRunning()) return;
  m_app.LoadSectionCaches();
  m_bSectionsChanged = false;
}

int CDlgGirderRegister::RunModal(QDialog& dialog) { return m_runModal(dialog); }

// ---- calculation ----

void CDlgGirderRegister::OnCalc() {
  // Calculates the run as entered, without saving it. Each check that fails ends the method before
  // the result window opens.
  if (!StoreControls()) return;
  rbui::Ui().Beep();
  if (!m_app.SettingsRead()) return;
  // Comes before the engine context is made and the calculation runs, so both find the reloaded
  // sections.
  CheckSectionRegister();
  // Emptied before the checks, so a return further down cannot leave the lines of an earlier
  // calculation behind.
  m_app.m_FabLines.clear();
  // The batch's check first: a span of 0 or less, or past the member lengths, is named.
  if (const std::string why = CheckGirderRun(m_Run); !why.empty()) {
    rbui::Ui().MessageBox(std::string(kMsgCalcFailed) + "\n" + why, rbui::kCaptionError,
                          rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  CGirderEngineContext context(m_app);
  const CGirderRunCalcResult result =
      CalculateGirderRun(m_app, context, m_Run, m_app.m_FabLines);
  // A skipped line does not stop the calculation; it is only written to the error stream.
  for (const std::string& s : result.Skipped) std::cerr << "BeamLayout: line left out: " << s << '\n';
  if (!result.Calculated) {
    // A run that could not be calculated offers nothing to save.
    m_app.m_FabLines.clear();
    rbui::Ui().MessageBox(result.Error.empty() ? std::string(kMsgCalcFailed)
                                               : std::string(kMsgCalcFailed) + "\n" + result.Error,
                          rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  rbui::CDlgProcDataCheck check(GirderProcDataMasters(m_app), m_app.m_FabLines,
                                m_app.m_strProjectFolder, this);
  // Uses the same line keys as SaveShownRun, so the check window and the save look for the stored
  // lines of this run in the same way.
  check.m_findStoredLines = StoredLinesFinder(
      [this](const std::shared_ptr<CDbConnection>& db) { return GirderLinesKeys(db, m_app); },
      m_Run.Head.RcdNo, GirderLinesKey(m_app, m_Run.Head.RcdNo, m_Run), m_shown.CheckListTag());
  RunModal(check);
}

// ---- the span window ----

void CDlgGirderRegister::OnScroll(EScroll action, int thumb) {
  // The entries on the screen belong to the old position, so they are stored while m_nTopRow still
  // has it. Moving first would write them into the wrong spans and ends.
  const int target = ScrollTopRow(m_nTopRow, action, thumb);
  if (!StoreControls()) {
    // A bad entry holds the window where it is. The bar has already moved, so it is put back, with
    // its signal blocked to keep OnScroll from being called again.
    const QSignalBlocker block(m_scroll);
    m_scroll->setValue(m_nTopRow);
    return;
  }
  m_nTopRow = target;
  m_editScrollPos->setText(NumberText(m_nTopRow));
  ShowRun();
}

// Stores the controls and turns a window row into an index of the run. It gives -1 when an entry
// is bad and also when the row lies past the end: at top row 45, row 4 is 49, which is valid for
// the 50 ends but not for the 49 spans.
int CDlgGirderRegister::StoredRowIndex(int row, int count) {
  if (!StoreControls()) return -1;
  rbui::Ui().Beep();
  const int index = m_nTopRow + row;
  return index < count ? index : -1;
}

void CDlgGirderRegister::OnEndLeft(int e) {
  const int i = StoredRowIndex(e, kMaxGirderColumnEnds);
  if (i < 0) return;
  CheckSectionRegister();
  // Taken only after StoredRowIndex, because storing replaces m_Run as a whole.
  CGirderChainRecord& end = m_Run.ColumnEnds[i];
  UsingSections([&] {
    // The lookup is finished before the record is touched, so a section that cannot be read leaves
    // the old size and parts in place. ShowRun then puts those back on the screen.
    const std::int32_t size = SizeOfMark(
        end.ChainMark, [&] { return ColumnEndSize(m_app, m_Run.Head, end.ChainMark); });
    end.ChainSize = size;
    SplitSize(size, end.Cpos, end.CposL, end.CposR);
  });
  ShowRun();
}

void CDlgGirderRegister::OnEndCentre(int e) {
  if (!StoreControls()) return;
  const int i = m_nTopRow + e;
  if (i >= kMaxGirderColumnEnds) return;
  CGirderChainRecord& end = m_Run.ColumnEnds[i];
  UsingSections([&] {
    end.ChainSize = ColumnEndSize(m_app, m_Run.Head, end.ChainMark);
    // The centre is passed as a constant, since this runs only for a click on that radio. The
    // freshly looked-up size is split, so parts typed for another placement are replaced.
    SplitSize(end.ChainSize, kPlaceCentre, end.CposL, end.CposR);
  });
  ShowRun();
}

void CDlgGirderRegister::OnGirderLeft(int r) {
  const int s = StoredRowIndex(r, kMaxGirderSpans);
  if (s < 0) return;
  CheckSectionRegister();
  CGirderSpanRecord& span = m_Run.Spans[s];
  UsingSections([&] {
    const std::int32_t width = SizeOfMark(span.GirderMark, [&] {
      // The last argument picks the measure: 0 is the width and 1 the depth, as OnAddSetting uses
      // them. The floor is that of the run's head, so the same mark can give another width on
      // another floor.
      return LookupGirderSize(m_app, m_Run.Head.Floor, span.GirderMark, 0);
    });
    // The span keeps only the two parts; the width itself is looked up again when it is needed.
    SplitSize(width, span.Gpos, span.GposL, span.GposR);
  });
  ShowRun();
}

// Span s lies between ends s and s + 1, so it takes the right part of the first column and the
// left part of the second. The last span, index 48, uses end 49, the last one there is.
std::int32_t CDlgGirderRegister::ClearSpanOf(int s) const {
  return ClearSpan(m_Run.Spans[s].SpanLength, m_Run.ColumnEnds[s].CposR,
                   m_Run.ColumnEnds[s + 1].CposL);
}

void CDlgGirderRegister::OnLevelLeft(int r) {
  const int s = StoredRowIndex(r, kMaxGirderSpans);
  if (s < 0) return;
  CGirderSpanRecord& span = m_Run.Spans[s];
  UsingSections([&] {
    // The width is read before the rule is applied, so an unreadable section leaves the span as it
    // was entered.
    const std::int32_t width = LookupGirderSize(m_app, m_Run.Head.Floor, span.GirderMark, 0);
    ApplyLoweredGirderRule(span, span.GirderLevel, ClearSpanOf(s), width);
  });
}

void CDlgGirderRegister::OnAddSetting(int r) {
  const int s = StoredRowIndex(r, kMaxGirderSpans);
  if (s < 0) return;
  CGirderSpanRecord& span = m_Run.Spans[s];
  CGirderAddRegisterParams params;
  params.ProgramFolder = m_app.m_strProgramFolder;
  params.Mark = span.GirderMark;
  // The window is not opened over a section whose sizes cannot be read.
  bool read = false;
  UsingSections([&] {
    params.Width = LookupGirderSize(m_app, m_Run.Head.Floor, span.GirderMark, 0);
    params.Depth = LookupGirderSize(m_app, m_Run.Head.Floor, span.GirderMark, 1);
    read = true;
  });
  // UsingSections has already told the user about the fault and returns normally, so the flag is
  // the only sign that both sizes were read.
  if (!read) return;
  params.ClearSpan = ClearSpanOf(s);
  // The window works on its own copy of the entries, which goes back into the span only when it is
  // accepted.
  std::copy(std::begin(span.Addition), std::end(span.Addition), params.Entries.begin());
  params.OpenSettings = [this](QWidget* parent) {
    CGirderAddSettingParams settings;
    settings.ProjectFolder = m_app.m_strProjectFolder;
    settings.Confirmed = [this](const CGirderAddRuleTable& rules) {
      // The flat list is laid out in rows of three: n = 7 goes to row 2, column 1. The rules take
      // effect in the context at once and stay there even if the window that opened the settings
      // is then cancelled.
      for (int n = 0; n < kGirderAddRuleCount; ++n) m_app.m_AddRules[n / 3][n % 3] = rules[n];
    };
    CDlgGirderAddSetting dialog(std::move(settings), parent);
    RunModal(dialog);
  };
  CDlgGirderAddRegister dialog(std::move(params), this);
  if (RunModal(dialog) != QDialog::Accepted) return;
  std::copy(dialog.Entries().begin(), dialog.Entries().end(), std::begin(m_Run.Spans[s].Addition));
}

void CDlgGirderRegister::OnSpanNameLeft(int e) {
  if (!StoreControls()) return;
  const int i = m_nTopRow + e;
  // Leaving a grid reference sets the span before it: at top row 10, row 3 is end 13, and span 12
  // gets the distance between ends 12 and 13. Row 0 is passed over, as the end before it is not in
  // the window.
  if (e >= 1 && i - 1 < kMaxGirderSpans && i < kMaxGirderColumnEnds) {
    const auto length = GridSpanLength(m_app.m_Spans, m_Run.ColumnEnds[i - 1].SpanName,
                                       m_Run.ColumnEnds[i].SpanName);
    // References that give no length leave the typed one alone.
    if (length) m_Run.Spans[i - 1].SpanLength = *length;
  }
  // Needed even when no length was found, because the resolved name under the field has to follow
  // the new reference.
  ShowRun();
}

void CDlgGirderRegister::OnSpanCountLeft() { UpdateRowStates(); }

// ---- keys and leaving fields ----

bool CDlgGirderRegister::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    auto leave = m_onLeave.find(watched);
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // A message box or another window taking the focus is no leaving of the field.
    const bool moved = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    // The flag stops a second action while one is running, since an action can itself move the
    // focus by showing a message or closing a field. A dialog being hidden runs none.
    if (leave != m_onLeave.end() && moved && !m_bInLeave && isVisible()) {
      m_bInLeave = true;
      // A copy is called, so the action does not depend on its entry in the map while it runs.
      auto action = leave->second;
      action();
      m_bInLeave = false;
    }
  }
  // The event is passed on in each case, so the field still handles the loss of focus itself.
  return rbui::CSuiteDialog::eventFilter(watched, event);
}

bool RunGirderRegister(CGirderApp& app, std::int32_t rcdNo, QWidget* parent) {
  CDlgGirderRegister dialog(app, rcdNo, parent);
  // The result of exec is not used: registering keeps the window open for the next number, and it
  // is left through reject, so only Saved can tell whether anything was registered.
  dialog.exec();
  return dialog.Saved();
}
