/*
 * Lets the user edit a copy of the context's extended options through controls tied to option
 * fields by id. The constructor first binds ids to fields of m_options, then builds the controls
 * under the same ids, then applies the rules and fills the controls. After that the choice
 * handlers repeat one round: ReadBound into m_options, rules applied, WriteBound back to the
 * screen. The context changes only in accept, which copies m_options over its options.
 */
#include "members/beam/ui/dlggirderextoption.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"
#include "members/beam/girderextoptions.h"

namespace {

using O = CGirderExtOptions;

// The choices after which the inputs in force are worked out again.
const int kChoiceIds[] = {1178, 1179, 1182, 1183, 1184, 1186, 1187,
                          1188, 1194, 1195, 1200, 1201, 1205};

}  // namespace

// Keeps a reference to the context and a copy of its options, so the context has to outlive the
// dialog.
CDlgGirderExtOption::CDlgGirderExtOption(CGirderApp& app, QWidget* parent)
    : rbui::COptionsDialog(parent), m_app(app), m_options(app.m_ExtOptions) {
  setWindowTitle(QStringLiteral("拡張機能"));
  O& o = m_options;
  // The bindings hold addresses of fields inside m_options. They stay good because m_options is a
  // member and is changed in place.
  BindEdits({{1180, &o.RangeFrom},           {1181, &o.RangeTo},
             {1057, &o.AnchorSize},          {1189, &o.ButtSize},
             {1185, &o.SortAsFrom},          {1193, &o.SortAsTo},
             {1199, &o.AddPressWeldSize},    {1814, &o.AddAnchorD},
             {1202, &o.SingleSpanJointLength}, {1811, &o.TopFoundationCentre},
             {1813, &o.TopFoundationEnd},    {1776, &o.TopGirderCentre},
             {1777, &o.TopGirderEnd},        {1815, &o.StpHook180},
             {1816, &o.StpHook135},          {1817, &o.StpHook90},
             {1818, &o.StpJointLength}});
  BindRadios({1175, 1176, 1177}, &o.CalcScope);
  BindRadios({1178, 1179}, &o.RangeMode);
  BindRadios({1186, 1187, 1188}, &o.AnchorMode);
  BindRadios({1182, 1183, 1184}, &o.MainJointMode);
  BindRadios({1194, 1195}, &o.SortAsMode);
  BindRadios({1204, 1205}, &o.TopMode);
  BindChecks({{1197, &o.ScrewBars},
              {1190, &o.AnchorExceptFoundation},
              {1191, &o.AnchorExceptTopFloor},
              {1192, &o.AnchorExceptInner},
              {1198, &o.EndScrewPlate},
              {1200, &o.AddPressWeld},
              {1201, &o.SingleSpanJointLimit}});
  BuildControls();

  // WriteBound comes second so that the controls show the options as the rules left them.
  UpdateControls();
  WriteBound();

  // clicked comes from the user and not from setChecked, so WriteBound can set these buttons
  // without starting OnChoice again.
  for (int id : kChoiceIds)
    connect(qobject_cast<QAbstractButton*>(Control(id)), &QAbstractButton::clicked, this,
            &CDlgGirderExtOption::OnChoice);
  // 1204 is left out of kChoiceIds because it must also fill in the standard top values.
  connect(qobject_cast<QAbstractButton*>(Control(1204)), &QAbstractButton::clicked, this,
          &CDlgGirderExtOption::OnStandardTop);
  // No rule is run for 1197: the entries are only read and written back, and nothing is enabled or
  // disabled.
  connect(qobject_cast<QAbstractButton*>(Control(1197)), &QAbstractButton::clicked, this,
          [this] {
            if (ReadBound()) WriteBound();
          });
  connect(m_btnOk, &QPushButton::clicked, this, &CDlgGirderExtOption::accept);
  connect(m_btnCancel, &QPushButton::clicked, this, &CDlgGirderExtOption::reject);
  connect(m_btnSpecs, &QPushButton::clicked, this, &CDlgGirderExtOption::OnSpecs);

  MapKey(Qt::Key_F10, [this] { OnSpecs(); });
  MapKey(Qt::Key_F12, [this] { accept(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
}

void CDlgGirderExtOption::BuildControls() {
  const CColumns columns = BuildColumns();
  QVBoxLayout* leftColumn = columns.left;
  QVBoxLayout* rightColumn = columns.right;

  QVBoxLayout* g = Group(leftColumn, "オプション");
  Row(g, {BoundRadio(1175, "標準"), BoundRadio(1176, "主筋のみ計算"),
          BoundRadio(1177, "主筋以外計算")});

  g = Group(leftColumn, "計算範囲");
  Row(g, {BoundRadio(1178, "全体を対象"), BoundRadio(1179, "範囲指定")});
  Row(g, {BoundEdit(1180), Label("～"), BoundEdit(1181)});

  g = Group(leftColumn, "端部アンカー指定");
  Row(g, {BoundRadio(1186, "標準"), BoundRadio(1187, "アンカー無（全て）"),
          BoundRadio(1188, "アンカー無（径指定）")});
  Row(g, {Label("Ｄ"), BoundEdit(1057), Label("以上")});
  Row(g, {BoundCheck(1190, "基礎梁は除く"), BoundCheck(1191, "最上階は除く"),
          BoundCheck(1192, "内端は除く")});

  g = Group(leftColumn, "主筋の扱い");
  Row(g, {BoundRadio(1182, "標準"), BoundRadio(1183, "イモ継手（全て）"),
          BoundRadio(1184, "イモ継手（径指定）")});
  Row(g, {Label("Ｄ"), BoundEdit(1189), Label("以上")});
  Row(g, {BoundCheck(1197, "ネジ筋として計算"), BoundCheck(1198, "端部ネジ筋(ﾌﾟﾚｰﾄ時)")});

  g = Group(leftColumn, "仕訳計算指定");
  Row(g, {BoundRadio(1194, "仕訳無効"), BoundRadio(1195, "仕訳有効")});
  // The combo is reached again by its id 1196 in UpdateControls, together with edits 1185 and
  // 1193.
  QComboBox* part = PartCombo(1196, &m_options.SortAsPart, m_app);
  Row(g, {BoundEdit(1185), Label("～"), BoundEdit(1193), Label("を"), part,
          Label("として計算する。")});

  g = Group(rightColumn, "増打ちの扱い");
  Row(g, {BoundCheck(1200, "圧接とする"), Label("Ｄ"), BoundEdit(1199), Label("以上")});
  Row(g, {Label("定着"), BoundEdit(1814), Label("d")});

  g = Group(rightColumn, "継ぎ手の扱い");
  Row(g, {BoundCheck(1201, "単独スパンの場合の継ぎ手制限有効")});
  Row(g, {BoundEdit(1202), Label("mm未満の内法の場合設けない。")});

  g = Group(rightColumn, "TOP筋設定");
  Row(g, {BoundRadio(1204, "標準仕様"), BoundRadio(1205, "特殊指定")});
  Row(g, {Label("基礎梁"), Label("中央"), BoundEdit(1811), Label("dx2"), Label("端部"),
          BoundEdit(1813), Label("d")});
  Row(g, {Label("一般梁"), Label("中央"), BoundEdit(1776), Label("dx2"), Label("端部"),
          BoundEdit(1777), Label("d")});

  g = Group(rightColumn, "特殊鋼(STP)");
  Row(g, {Label("角度(フック長)")});
  Row(g, {Label("180°"), BoundEdit(1815), Label("d"), Label("135°"), BoundEdit(1816),
          Label("d")});
  Row(g, {Label(" 90°"), BoundEdit(1817), Label("d"), Label("継ぎ手長"), BoundEdit(1818),
          Label("d")});
  rightColumn->addStretch();

  // The three button pointers are null until here, so the constructor connects them only after
  // BuildControls.
  m_btnSpecs = AddButton(columns.buttons, 3, "仕様確認(F10)");
  columns.buttons->addStretch();
  m_btnOk = AddButton(columns.buttons, 1, "登録(F12)");
  m_btnCancel = AddButton(columns.buttons, 2, "中断(ESC)");
}

// The clock is copied to the base class first and moved into this dialog's own guard last; the
// other order would hand on an emptied function.
void CDlgGirderExtOption::SetKeyTimeClock(rbtime::CKeyGuard::NowFn now) {
  SetKeyClock(now);
  m_keyTime = rbtime::CKeyGuard(std::move(now));
}

// Turns the states worked out from m_options into enabled or disabled controls. It looks at
// m_options and not at the screen, so ReadBound must have run before it.
void CDlgGirderExtOption::UpdateControls() {
  const CGirderExtOptionStates s = ApplyExtOptionRules(m_options);
  auto enable = [this](std::initializer_list<int> ids, bool on) {
    for (int id : ids) Control(id)->setEnabled(on);
  };
  enable({1180, 1181}, s.Range);
  enable({1057}, s.AnchorSize);
  enable({1189}, s.ButtSize);
  enable({1197}, s.ScrewBars);
  enable({1196, 1185, 1193}, s.SortAs);
  enable({1199}, s.AddPressWeldSize);
  enable({1202}, s.SingleSpanJointLength);
  enable({1811, 1813, 1776, 1777}, s.TopValues);
}

// When an entry cannot be read, the handler stops before the rules, and the enabled inputs stay as
// they were.
void CDlgGirderExtOption::OnChoice() {
  if (!ReadBound()) return;
  rbui::Ui().Beep();
  UpdateControls();
  WriteBound();
}

// The standard values are set after the rules and before WriteBound, so they replace whatever top
// values were typed.
void CDlgGirderExtOption::OnStandardTop() {
  if (!ReadBound()) return;
  rbui::Ui().Beep();
  UpdateControls();
  SetStandardTopValues(m_options, m_app.m_GirderMethod);
  WriteBound();
}

// m_bStarted goes up only on a real start and is not lowered again, even after the program has
// ended.
void CDlgGirderExtOption::OnSpecs() {
  rblaunch::CStartRequest request;
  request.programFolder = m_app.m_strProgramFolder;
  request.program = "BeamSpecs";
  request.variant = rblaunch::EStartVariant::A;  // beep, then the start under the wait cursor
  if (rblaunch::StartChildProgram(m_child, request) == rblaunch::EStartOutcome::Started)
    m_bStarted = true;
}

// A failed read keeps the dialog open and the context untouched.
void CDlgGirderExtOption::accept() {
  if (m_child.IsBusy()) return;
  if (!ReadBound()) return;
  rbui::Ui().Beep();
  rbui::CSuiteDialog::accept();
  m_app.m_ExtOptions = m_options;
}

void CDlgGirderExtOption::reject() {
  if (m_child.IsBusy()) return;
  rbui::Ui().Beep();
  rbui::CSuiteDialog::reject();
}

bool CDlgGirderExtOption::HandleKey(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // "登録" and "中断" take Enter as a press; everywhere else Enter moves the focus.
    QWidget* focus = focusWidget();
    if (focus == m_btnOk || focus == m_btnCancel) return false;
    // Enter on the number pad carries KeypadModifier, so it is masked out to make both Enter keys
    // act alike.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier && mods != Qt::ShiftModifier) return false;
    // An Enter that the guard turns down still counts as handled, so it moves nothing and goes no
    // further.
    if (!m_keyTime.Accept()) return true;
    // Shift+Enter passes false and so goes the opposite way to plain Enter.
    if (focus) MoveEnterFocus(mods != Qt::ShiftModifier);
    return true;
  }
  return rbui::CSuiteDialog::HandleKey(event);
}
