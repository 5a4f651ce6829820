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

CDlgColumnExt::CDlgColumnExt(CColumnExtSettings& settings, const CMasterStore& masters,
                             QWidget* parent)
    : rbui::CSuiteDialog(parent), m_settings(settings), m_values(settings) {
  setWindowTitle(QStringLiteral("拡張機能"));
  m_edits = {{1040, &S::EndNumber},        {1039, &S::StartNumber},
             {1043, &S::JointLowerLimit},  {1047, &S::ClassifyFrom},
             {1050, &S::ClassifyTo},       {1189, &S::ScrewBarsFromSize},
             {1054, &S::PlateFromSize},    {1815, &S::SpecialHook180},
             {1816, &S::SpecialHook135},   {1817, &S::SpecialHook90}};
  m_radios = {{{1041, 1042}, &S::JointMethod, EColumnExtChoice::Joint},
              {{1036, 1037, 1038, 1053}, &S::Scope, EColumnExtChoice::Scope},
              {{1045, 1046}, &S::PressWeldAt, EColumnExtChoice::Joint},
              {{1048, 1049}, &S::Classify, EColumnExtChoice::Classify}};
  m_checks = {{1044, &S::HoopShape},   {1052, &S::AlignToLowerLimit}, {1197, &S::ScrewBars},
              {1200, &S::TopAnchorL2}, {1198, &S::TopPlate},          {1199, &S::MiddlePlate},
              {1201, &S::PlateAsScrew}};
  BuildControls(masters);
  WriteControls();

  for (CRadioGroup& g : m_radios) {
    const EColumnExtChoice choice = g.choice;
    // The pressure-weld position changes nothing in force and does not beep.
    if (g.value == &S::PressWeldAt) continue;
    connect(g.group, &QButtonGroup::idClicked, this, [this, choice](int) { OnChoice(choice); });
  }
  connect(qobject_cast<QCheckBox*>(m_controls.at(1197)), &QCheckBox::clicked, this,
          [this] { OnChoice(EColumnExtChoice::Screw); });

  MapKey(Qt::Key_F12, [this] { accept(); });
  // Shift+Ctrl+F4 closes without storing.
  MapKey(Qt::Key_F4, Qt::ControlModifier | Qt::ShiftModifier, [this] { reject(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  SetEnterMovesFocus(true);
  StampKeyTime();
}

void CDlgColumnExt::BuildControls(const CMasterStore& masters) {
  auto* layout = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  layout->addLayout(columns);
  auto* leftColumn = new QVBoxLayout;
  auto* rightColumn = new QVBoxLayout;
  columns->addLayout(leftColumn);
  columns->addLayout(rightColumn);

  auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
  auto edit = [this](int id) {
    auto* field = new QLineEdit(this);
    field->setObjectName(QStringLiteral("edit%1").arg(id));
    field->setMaximumWidth(70);
    m_controls[id] = field;
    for (CEditField& e : m_edits)
      if (e.id == id) e.edit = field;
    return field;
  };
  auto check = [this](int id, const char* text) {
    auto* box = new QCheckBox(QString::fromUtf8(text), this);
    box->setObjectName(QStringLiteral("check%1").arg(id));
    m_controls[id] = box;
    for (CCheckField& c : m_checks)
      if (c.id == id) c.box = box;
    return box;
  };
  auto radio = [this](int id, const char* text) {
    auto* button = new QRadioButton(QString::fromUtf8(text), this);
    button->setObjectName(QStringLiteral("radio%1").arg(id));
    m_controls[id] = button;
    for (CRadioGroup& g : m_radios) {
      for (size_t i = 0; i < g.ids.size(); ++i) {
        if (g.ids[i] != id) continue;
        if (!g.group) g.group = new QButtonGroup(this);
        g.group->addButton(button, static_cast<int>(i));
      }
    }
    return button;
  };
  auto group = [this](QVBoxLayout* column, const char* title) {
    auto* box = new QGroupBox(QString::fromUtf8(title), this);
    auto* inner = new QVBoxLayout(box);
    column->addWidget(box);
    return inner;
  };
  auto row = [](QVBoxLayout* parent, std::initializer_list<QWidget*> widgets) {
    auto* line = new QHBoxLayout;
    for (QWidget* w : widgets) line->addWidget(w);
    line->addStretch();
    parent->addLayout(line);
  };

  QVBoxLayout* g = group(leftColumn, "オプション");
  row(g, {radio(1036, "標準"), radio(1037, "主筋のみ計算")});
  row(g, {radio(1038, "主筋以外を計算"), radio(1053, "共に範囲指定")});

  g = group(leftColumn, "対象設定");
  row(g, {label("開始番号"), edit(1039), label("終了番号"), edit(1040)});

  g = group(leftColumn, "中ゴの扱い");
  row(g, {check(1044, "フープ形状にする")});

  g = group(leftColumn, "主筋の扱い");
  row(g, {check(1197, "ネジ筋として計算"), label("Ｄ"), edit(1189), label("以上")});
  row(g, {check(1200, "最上階を定着（L2）計算指定")});

  g = group(leftColumn, "継ぎ手設定");
  row(g, {radio(1041, "一般"), radio(1042, "ネジ式（イモ）")});
  row(g, {label("下限"), edit(1043), label("mm"), check(1052, "下限に揃える")});

  g = group(rightColumn, "圧接基準設定");
  row(g, {radio(1045, "上部に集計"), radio(1046, "下部に集計")});

  g = group(rightColumn, "仕訳計算指定");
  row(g, {radio(1048, "仕訳無効"), radio(1049, "仕訳有効")});
  row(g, {edit(1047), label("～"), edit(1050), label("を")});
  m_comboPart = new QComboBox(this);
  m_comboPart->setObjectName(QStringLiteral("combo1051"));
  m_controls[1051] = m_comboPart;
  for (int i = 0; i < std::clamp(masters.m_nPartCount, 0, kMaxParts); ++i)
    m_comboPart->addItem(QString::fromStdString(masters.m_Parts[i].PartName));
  row(g, {m_comboPart, label("として計算する。")});

  g = group(rightColumn, "ﾌﾟﾚｰﾄ指定");
  row(g, {check(1198, "最上階ﾌﾟﾚｰﾄ使用"), check(1199, "中間階ﾌﾟﾚｰﾄ使用")});
  row(g, {check(1201, "ネジ筋として仕分(ﾌﾟﾚｰﾄ時)")});
  row(g, {label("ﾌﾟﾚｰﾄ共通"), label("Ｄ"), edit(1054), label("以上")});

  g = group(rightColumn, "特殊鋼(フープ)");
  row(g, {label("角度(フック長)")});
  row(g, {label("180°"), edit(1815), label("d")});
  row(g, {label("135°"), edit(1816), label("d")});
  row(g, {label(" 90°"), edit(1817), label("d")});

  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  buttons->addStretch();
  auto* ok = new QPushButton(QStringLiteral("登　　録"), this);
  ok->setObjectName(QStringLiteral("button1"));
  auto* cancel = new QPushButton(QStringLiteral("中　　断"), this);
  cancel->setObjectName(QStringLiteral("button2"));
  m_controls[1] = ok;
  m_controls[2] = cancel;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  connect(ok, &QPushButton::clicked, this, &CDlgColumnExt::accept);
  connect(cancel, &QPushButton::clicked, this, &CDlgColumnExt::reject);
}

QWidget* CDlgColumnExt::Control(int id) const {
  auto found = m_controls.find(id);
  return found != m_controls.end() ? found->second : nullptr;
}

void CDlgColumnExt::WriteControls() {
  const CColumnExtSettings& v = m_values;
  for (CEditField& e : m_edits) e.edit->setText(QString::number(v.*e.value));
  for (CRadioGroup& g : m_radios) {
    if (QAbstractButton* b = g.group->button(v.*g.value)) {
      b->setChecked(true);
    } else {
      // A value without a radio shows none checked.
      g.group->setExclusive(false);
      for (QAbstractButton* each : g.group->buttons()) each->setChecked(false);
      g.group->setExclusive(true);
    }
  }
  for (CCheckField& c : m_checks) c.box->setChecked(v.*c.value != 0);
  m_comboPart->setCurrentIndex(
      v.ClassifyPart >= 0 && v.ClassifyPart < m_comboPart->count() ? v.ClassifyPart : -1);

  const CColumnExtStates states = ColumnExtStates(v);
  for (int id : {1039, 1040}) m_controls.at(id)->setEnabled(states.Numbers);
  m_controls.at(1043)->setEnabled(states.LowerLimit);
  for (int id : {1047, 1050, 1051}) m_controls.at(id)->setEnabled(states.Classify);
  m_controls.at(1189)->setEnabled(states.ScrewSize);
}

bool CDlgColumnExt::ReadControls() {
  CColumnExtSettings v = m_values;
  for (CEditField& e : m_edits)
    if (!ExchangeInt(e.edit, v.*e.value)) return false;
  for (CRadioGroup& g : m_radios)
    if (g.group->checkedId() >= 0) v.*g.value = g.group->checkedId();
  for (CCheckField& c : m_checks) v.*c.value = c.box->isChecked() ? 1 : 0;
  v.ClassifyPart = m_comboPart->currentIndex();
  m_values = v;
  return true;
}

void CDlgColumnExt::OnChoice(EColumnExtChoice choice) {
  if (!ReadControls()) return;
  rbui::Ui().Beep();
  ClearColumnExtOutOfForce(m_values, choice);
  WriteControls();
}

void CDlgColumnExt::accept() {
  if (!ReadControls()) return;
  if (rbui::Ui().MessageBox(kMsgColumnExtAsk, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  m_settings = m_values;
  rbui::Ui().Beep();
  rbui::CSuiteDialog::accept();
}

