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

CDlgGirderExtOption::CDlgGirderExtOption(CGirderApp& app, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_app(app), m_options(app.m_ExtOptions) {
  setWindowTitle(QStringLiteral("拡張機能"));
  m_edits = {{1180, &O::RangeFrom},           {1181, &O::RangeTo},
             {1057, &O::AnchorSize},          {1189, &O::ButtSize},
             {1185, &O::SortAsFrom},          {1193, &O::SortAsTo},
             {1199, &O::AddPressWeldSize},    {1814, &O::AddAnchorD},
             {1202, &O::SingleSpanJointLength}, {1811, &O::TopFoundationCentre},
             {1813, &O::TopFoundationEnd},    {1776, &O::TopGirderCentre},
             {1777, &O::TopGirderEnd},        {1815, &O::StpHook180},
             {1816, &O::StpHook135},          {1817, &O::StpHook90},
             {1818, &O::StpJointLength}};
  m_radios = {{{1175, 1176, 1177}, &O::CalcScope},  {{1178, 1179}, &O::RangeMode},
              {{1186, 1187, 1188}, &O::AnchorMode}, {{1182, 1183, 1184}, &O::MainJointMode},
              {{1194, 1195}, &O::SortAsMode},       {{1204, 1205}, &O::TopMode}};
  m_checks = {{1197, &O::ScrewBars},
              {1190, &O::AnchorExceptFoundation},
              {1191, &O::AnchorExceptTopFloor},
              {1192, &O::AnchorExceptInner},
              {1198, &O::EndScrewPlate},
              {1200, &O::AddPressWeld},
              {1201, &O::SingleSpanJointLimit}};
  BuildControls();

  for (int i = 0; i < m_app.m_nPartCount && i < kMaxParts; ++i)
    m_comboPart->addItem(QString::fromStdString(m_app.m_Parts[i].PartName));
  UpdateControls();
  WriteControls();

  for (int id : kChoiceIds)
    connect(qobject_cast<QAbstractButton*>(m_controls.at(id)), &QAbstractButton::clicked, this,
            &CDlgGirderExtOption::OnChoice);
  connect(qobject_cast<QAbstractButton*>(m_controls.at(1204)), &QAbstractButton::clicked, this,
          &CDlgGirderExtOption::OnStandardTop);
  connect(qobject_cast<QAbstractButton*>(m_controls.at(1197)), &QAbstractButton::clicked, this,
          [this] {
            if (ReadControls()) WriteControls();
          });
  connect(m_btnOk, &QPushButton::clicked, this, &CDlgGirderExtOption::accept);
  connect(m_btnCancel, &QPushButton::clicked, this, &CDlgGirderExtOption::reject);
  connect(m_btnSpecs, &QPushButton::clicked, this, &CDlgGirderExtOption::OnSpecs);

  MapKey(Qt::Key_F10, [this] { OnSpecs(); });
  MapKey(Qt::Key_F12, [this] { accept(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
}

void CDlgGirderExtOption::BuildControls() {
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
  row(g, {radio(1175, "標準"), radio(1176, "主筋のみ計算"), radio(1177, "主筋以外計算")});

  g = group(leftColumn, "計算範囲");
  row(g, {radio(1178, "全体を対象"), radio(1179, "範囲指定")});
  row(g, {edit(1180), label("～"), edit(1181)});

  g = group(leftColumn, "端部アンカー指定");
  row(g, {radio(1186, "標準"), radio(1187, "アンカー無（全て）"), radio(1188, "アンカー無（径指定）")});
  row(g, {label("Ｄ"), edit(1057), label("以上")});
  row(g, {check(1190, "基礎梁は除く"), check(1191, "最上階は除く"), check(1192, "内端は除く")});

  g = group(leftColumn, "主筋の扱い");
  row(g, {radio(1182, "標準"), radio(1183, "イモ継手（全て）"), radio(1184, "イモ継手（径指定）")});
  row(g, {label("Ｄ"), edit(1189), label("以上")});
  row(g, {check(1197, "ネジ筋として計算"), check(1198, "端部ネジ筋(ﾌﾟﾚｰﾄ時)")});

  g = group(leftColumn, "仕訳計算指定");
  row(g, {radio(1194, "仕訳無効"), radio(1195, "仕訳有効")});
  m_comboPart = new QComboBox(this);
  m_comboPart->setObjectName(QStringLiteral("combo1196"));
  m_controls[1196] = m_comboPart;
  row(g, {edit(1185), label("～"), edit(1193), label("を"), m_comboPart, label("として計算する。")});

  g = group(rightColumn, "増打ちの扱い");
  row(g, {check(1200, "圧接とする"), label("Ｄ"), edit(1199), label("以上")});
  row(g, {label("定着"), edit(1814), label("d")});

  g = group(rightColumn, "継ぎ手の扱い");
  row(g, {check(1201, "単独スパンの場合の継ぎ手制限有効")});
  row(g, {edit(1202), label("mm未満の内法の場合設けない。")});

  g = group(rightColumn, "TOP筋設定");
  row(g, {radio(1204, "標準仕様"), radio(1205, "特殊指定")});
  row(g, {label("基礎梁"), label("中央"), edit(1811), label("dx2"), label("端部"), edit(1813),
          label("d")});
  row(g, {label("一般梁"), label("中央"), edit(1776), label("dx2"), label("端部"), edit(1777),
          label("d")});

  g = group(rightColumn, "特殊鋼(STP)");
  row(g, {label("角度(フック長)")});
  row(g, {label("180°"), edit(1815), label("d"), label("135°"), edit(1816), label("d")});
  row(g, {label(" 90°"), edit(1817), label("d"), label("継ぎ手長"), edit(1818), label("d")});
  rightColumn->addStretch();

  auto* buttons = new QHBoxLayout;
  auto button = [this, buttons](int id, const char* text) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setObjectName(QStringLiteral("button%1").arg(id));
    buttons->addWidget(b);
    return b;
  };
  m_btnSpecs = button(3, "仕様確認(F10)");
  buttons->addStretch();
  m_btnOk = button(1, "登録(F12)");
  m_btnCancel = button(2, "中断(ESC)");
  layout->addLayout(buttons);
}

QWidget* CDlgGirderExtOption::Control(int id) const {
  auto found = m_controls.find(id);
  return found != m_controls.end() ? found->second : nullptr;
}

QPushButton* CDlgGirderExtOption::Button(int id) const {
  switch (id) {
    case 1: return m_btnOk;
    case 2: return m_btnCancel;
    case 3: return m_btnSpecs;
  }
  return nullptr;
}

void CDlgGirderExtOption::SetKeyTimeClock(rbtime::CKeyGuard::NowFn now) {
  SetKeyClock(now);
  m_keyTime = rbtime::CKeyGuard(std::move(now));
}

bool CDlgGirderExtOption::ReadControls() {
  CGirderExtOptions read = m_options;
  for (const CEditField& e : m_edits)
    if (!ExchangeInt(e.edit, read.*(e.value))) return false;
  for (const CRadioGroup& g : m_radios) read.*(g.value) = g.group->checkedId();
  for (const CCheckField& c : m_checks) read.*(c.value) = c.box->isChecked() ? 1 : 0;
  read.SortAsPart = m_comboPart->currentIndex();
  m_options = read;
  return true;
}

void CDlgGirderExtOption::WriteControls() {
  for (const CEditField& e : m_edits) e.edit->setText(QString::number(m_options.*(e.value)));
  for (const CRadioGroup& g : m_radios) {
    const int chosen = m_options.*(g.value);
    // A value outside the group leaves no button chosen.
    g.group->setExclusive(false);
    for (QAbstractButton* b : g.group->buttons()) b->setChecked(g.group->id(b) == chosen);
    g.group->setExclusive(true);
  }
  for (const CCheckField& c : m_checks) c.box->setChecked(m_options.*(c.value) != 0);
  const int part = m_options.SortAsPart;
  m_comboPart->setCurrentIndex(part >= 0 && part < m_comboPart->count() ? part : -1);
}

void CDlgGirderExtOption::UpdateControls() {
  const CGirderExtOptionStates s = ApplyExtOptionRules(m_options);
  auto enable = [this](std::initializer_list<int> ids, bool on) {
    for (int id : ids) m_controls.at(id)->setEnabled(on);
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

void CDlgGirderExtOption::OnChoice() {
  if (!ReadControls()) return;
  rbui::Ui().Beep();
  UpdateControls();
  WriteControls();
}

void CDlgGirderExtOption::OnStandardTop() {
  if (!ReadControls()) return;
  rbui::Ui().Beep();
  UpdateControls();
  SetStandardTopValues(m_options, m_app.m_GirderMethod);
  WriteControls();
}

void CDlgGirderExtOption::OnSpecs() {
  rblaunch::CStartRequest request;
  request.programFolder = m_app.m_strProgramFolder;
  request.program = "BeamSpecs";
  request.variant = rblaunch::EStartVariant::A;  // beep, then the start under the wait cursor
  if (rblaunch::StartChildProgram(m_child, request) == rblaunch::EStartOutcome::Started)
    m_bStarted = true;
}

void CDlgGirderExtOption::accept() {
  if (m_child.IsBusy()) return;
  if (!ReadControls()) return;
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
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier && mods != Qt::ShiftModifier) return false;
    if (!m_keyTime.Accept()) return true;
    if (focus) focusNextPrevChild(mods != Qt::ShiftModifier);
    return true;
  }
  return rbui::CSuiteDialog::HandleKey(event);
}
