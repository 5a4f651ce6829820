/*
 * Shows a settings record in bound edits, radios and check boxes and writes it to the caller's
 * record only after a confirmed 登録. The constructor ties control ids to members of m_values,
 * BuildControls() lays those ids out, and WriteControls() fills them and enables the inputs that
 * the current choices put in force. A choice that affects other inputs goes through OnChoice(),
 * which reads the controls, clears what is out of force and writes everything back. accept() reads
 * the controls a last time before it asks.
 */
#include "members/column/ui/dlgcolumnext.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/platform/uiservices.h"

namespace {

using S = CColumnExtSettings;

}  // namespace

// m_settings is a reference, so the caller's record must outlive the dialog. The bindings below
// hold addresses inside the copy m_values.
CDlgColumnExt::CDlgColumnExt(CColumnExtSettings& settings, const CMasterStore& masters,
                             QWidget* parent)
    : rbui::COptionsDialog(parent), m_settings(settings), m_values(settings) {
  setWindowTitle(QStringLiteral("拡張機能"));
  S& v = m_values;
  // Bound before BuildControls() runs, because that method asks for its controls by these ids.
  BindEdits({{1040, &v.EndNumber},        {1039, &v.StartNumber},
             {1043, &v.JointLowerLimit},  {1047, &v.ClassifyFrom},
             {1050, &v.ClassifyTo},       {1189, &v.ScrewBarsFromSize},
             {1054, &v.PlateFromSize},    {1815, &v.SpecialHook180},
             {1816, &v.SpecialHook135},   {1817, &v.SpecialHook90}});
  BindRadios({1041, 1042}, &v.JointMethod);
  BindRadios({1036, 1037, 1038, 1053}, &v.Scope);
  BindRadios({1045, 1046}, &v.PressWeldAt);
  BindRadios({1048, 1049}, &v.Classify);
  BindChecks({{1044, &v.HoopShape},   {1052, &v.AlignToLowerLimit}, {1197, &v.ScrewBars},
              {1200, &v.TopAnchorL2}, {1198, &v.TopPlate},          {1199, &v.MiddlePlate},
              {1201, &v.PlateAsScrew}});
  // A radio group without a choice keeps the value it had.
  SetUnchosenRadioKeepsValue(true);
  BuildControls(masters);
  WriteControls();

  // The pressure-weld position changes nothing in force and does not beep.
  const std::pair<std::int32_t*, EColumnExtChoice> choices[] = {
      {&v.JointMethod, EColumnExtChoice::Joint},
      {&v.Scope, EColumnExtChoice::Scope},
      {&v.Classify, EColumnExtChoice::Classify}};
  // RadioGroup() finds a group by the address given to BindRadios(), so the pointers here must be
  // the same members. The init-capture copies the structured binding, which C++17 does not let a
  // lambda capture by name.
  for (const auto& [value, choice] : choices)
    connect(RadioGroup(value), &QButtonGroup::idClicked, this,
            [this, c = choice](int) { OnChoice(c); });
  // The screw-bar choice is a check box and belongs to no radio group, so it is connected on its
  // own.
  connect(qobject_cast<QCheckBox*>(Control(1197)), &QCheckBox::clicked, this,
          [this] { OnChoice(EColumnExtChoice::Screw); });

  MapKey(Qt::Key_F12, [this] { accept(); });
  // Shift+Ctrl+F4 closes without storing.
  MapKey(Qt::Key_F4, Qt::ControlModifier | Qt::ShiftModifier, [this] { reject(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  SetEnterMovesFocus(true);
  StampKeyTime();
}

// Each control is fetched by the id bound in the constructor, so a new setting needs its binding
// there and its place here. g is reused and stands for the group box being filled.
void CDlgColumnExt::BuildControls(const CMasterStore& masters) {
  const CColumns columns = BuildColumns();
  QVBoxLayout* leftColumn = columns.left;
  QVBoxLayout* rightColumn = columns.right;

  QVBoxLayout* g = Group(leftColumn, "オプション");
  Row(g, {BoundRadio(1036, "標準"), BoundRadio(1037, "主筋のみ計算")});
  Row(g, {BoundRadio(1038, "主筋以外を計算"), BoundRadio(1053, "共に範囲指定")});

  g = Group(leftColumn, "対象設定");
  Row(g, {Label("開始番号"), BoundEdit(1039), Label("終了番号"), BoundEdit(1040)});

  g = Group(leftColumn, "中ゴの扱い");
  Row(g, {BoundCheck(1044, "フープ形状にする")});

  g = Group(leftColumn, "主筋の扱い");
  Row(g, {BoundCheck(1197, "ネジ筋として計算"), Label("Ｄ"), BoundEdit(1189), Label("以上")});
  Row(g, {BoundCheck(1200, "最上階を定着（L2）計算指定")});

  g = Group(leftColumn, "継ぎ手設定");
  Row(g, {BoundRadio(1041, "一般"), BoundRadio(1042, "ネジ式（イモ）")});
  Row(g, {Label("下限"), BoundEdit(1043), Label("mm"), BoundCheck(1052, "下限に揃える")});

  g = Group(rightColumn, "圧接基準設定");
  Row(g, {BoundRadio(1045, "上部に集計"), BoundRadio(1046, "下部に集計")});

  g = Group(rightColumn, "仕訳計算指定");
  Row(g, {BoundRadio(1048, "仕訳無効"), BoundRadio(1049, "仕訳有効")});
  Row(g, {BoundEdit(1047), Label("～"), BoundEdit(1050), Label("を")});
  // The combo is the one input not bound in the constructor: it gets the address of its value
  // here, together with the masters.
  Row(g, {PartCombo(1051, &m_values.ClassifyPart, masters), Label("として計算する。")});

  g = Group(rightColumn, "ﾌﾟﾚｰﾄ指定");
  Row(g, {BoundCheck(1198, "最上階ﾌﾟﾚｰﾄ使用"), BoundCheck(1199, "中間階ﾌﾟﾚｰﾄ使用")});
  Row(g, {BoundCheck(1201, "ネジ筋として仕分(ﾌﾟﾚｰﾄ時)")});
  Row(g, {Label("ﾌﾟﾚｰﾄ共通"), Label("Ｄ"), BoundEdit(1054), Label("以上")});

  g = Group(rightColumn, "特殊鋼(フープ)");
  Row(g, {Label("角度(フック長)")});
  Row(g, {Label("180°"), BoundEdit(1815), Label("d")});
  Row(g, {Label("135°"), BoundEdit(1816), Label("d")});
  Row(g, {Label(" 90°"), BoundEdit(1817), Label("d")});

  columns.buttons->addStretch();
  QPushButton* ok = AddButton(columns.buttons, 1, "登　　録");
  QPushButton* cancel = AddButton(columns.buttons, 2, "中　　断");
  connect(ok, &QPushButton::clicked, this, &CDlgColumnExt::accept);
  connect(cancel, &QPushButton::clicked, this, &CDlgColumnExt::reject);
}

// Values and enabled states both come from m_values, so they agree after each call. Just the
// inputs that depend on a choice are switched here; the others stay as they were built.
void CDlgColumnExt::WriteControls() {
  WriteBound();
  const CColumnExtStates states = ColumnExtStates(m_values);
  for (int id : {1039, 1040}) Control(id)->setEnabled(states.Numbers);
  Control(1043)->setEnabled(states.LowerLimit);
  for (int id : {1047, 1050, 1051}) Control(id)->setEnabled(states.Classify);
  Control(1189)->setEnabled(states.ScrewSize);
}

// The controls are read first, because WriteControls() would otherwise replace numbers typed since
// the last read with the older ones. When an edit is refused, nothing is cleared and the enabled
// inputs stay as they are.
void CDlgColumnExt::OnChoice(EColumnExtChoice choice) {
  if (!ReadBound()) return;
  rbui::Ui().Beep();
  ClearColumnExtOutOfForce(m_values, choice);
  WriteControls();
}

// A refused edit ends this before the question. After a No the dialog stays open and m_values
// keeps what was read.
void CDlgColumnExt::accept() {
  if (!ReadBound()) return;
  if (rbui::Ui().MessageBox(kMsgColumnExtAsk, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  // The one place where the program's settings change; the other ways of closing do not come
  // through here.
  m_settings = m_values;
  rbui::Ui().Beep();
  rbui::CSuiteDialog::accept();
}

