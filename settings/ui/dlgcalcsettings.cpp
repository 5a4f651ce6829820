/*
 * Builds the dialogs through which the calculation settings of a project are edited. The main
 * dialog opens the part selection or the materials dialog, and the part selection opens one of
 * three editors for girders, slabs and walls. The editors differ only in their tables, their
 * column count and the load and save functions they hand to a common base, which lays out the
 * fields, checks them and writes them. The position in a text table is also the position in the
 * range table, in the value list and in the stored block, so these orders must stay the same.
 */
#include "settings/ui/dlgcalcsettings.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <map>

#include "common/db/projectsettings.h"
#include "common/platform/uiservices.h"
#include "common/ui/dlgabout.h"
#include "common/ui/dlgusingstock.h"

namespace rbsettings {

namespace {

// Each value's texts in column order. A null `before` continues the line of the value before.
constexpr CCalcFieldText kGirderTexts[6] = {
    {"腹筋に関する設定", "合計長が", "mm以上には継ぎ手を加味する"},
    {"主筋に関する設定", "・内法", "mm未満の場合に継ぎ手を設けない。"},
    {"主筋に関する設定", "・柱面から", "mm以内には継ぎ手を設けない。"},
    {"主筋に関する設定", "・端部・中央の区切りを", "mm以上とする。"},
    {"主筋に関する設定", "・圧接による鉄筋の縮みを", "d 見込む。"},
    {"主筋に関する設定", "・追い終いは最低", "mm以上とする。"},
};
// The entries follow the columns, not the screen: columns 0 and 2 share one box, 1 and 3 the
// other. Sorting them by box would show and save values under the wrong label.
constexpr CCalcFieldText kWallTexts[4] = {
    {"継ぎ手に関する設定", "・横筋が", "mm以上の場合継ぎ手を見込む。"},
    {"配筋に関する設定", "・横筋の1本目の配置位置を面から", "mmとする。"},
    {"継ぎ手に関する設定", "・縦筋が", "mm以上の場合継ぎ手を見込む。"},
    {"配筋に関する設定", "・縦筋の1本目の配置位置を面から", "mmとする。"},
};
// Column 1 has no text before it and continues the line of column 0, so it must stay directly
// behind it. Column 5 returns to the box that column 2 opened.
constexpr CCalcFieldText kSlabTexts[6] = {
    {"端部の処理に関する設定", "・アンカーが必要な場合、最低", "d　かつ"},
    {"端部の処理に関する設定", nullptr, "mm以上とする。"},
    {"継ぎ手に関する設定", "・主筋が", "mm以上の場合には継ぎ手を設ける。"},
    {"配筋に関する設定", "・一本目の鉄筋は面から", "mmとする。"},
    {"配筋に関する設定", "・梁の外面からの逃げを", "mmとする。"},
    {"継ぎ手に関する設定", "・副筋が", "mm以上の場合には継ぎ手を設ける。"},
};

// Turns a fixed-size block into a vector, so the base dialog can handle four and six columns with
// the same code.
template <size_t N>
CDlgCalcMethod::Values ToValues(const std::array<std::int32_t, N>& block) {
  return CDlgCalcMethod::Values(block.begin(), block.end());
}

// Copies only as many values as both sides have. Three values put into a block of four leave the
// last element at 0, and surplus values are dropped.
template <class Block>
Block ToBlock(const CDlgCalcMethod::Values& values) {
  Block block{};
  for (size_t i = 0; i < block.size() && i < values.size(); ++i) block[i] = values[i];
  return block;
}

// A push button with its object name "button<id>".
QPushButton* NewButton(QWidget* parent, int id, const char* text, bool shown) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(QStringLiteral("button%1").arg(id));
  // Qt makes push buttons in a dialog auto-default, so Enter would press the focused one; Enter is
  // left to the key handling of the base class.
  button->setAutoDefault(false);
  button->setVisible(shown);
  // A hidden button is disabled too, so a programmatic click on it has no effect.
  button->setEnabled(shown);
  return button;
}

// Gives null for an unknown id. The constructors use the result without a check, so each id they
// ask for must be in their button table.
QPushButton* FindButton(const std::vector<std::pair<int, QPushButton*>>& buttons, int id) {
  for (const auto& [n, button] : buttons)
    if (n == id) return button;
  return nullptr;
}

}  // namespace

// ---- settings dialogs ----

CDlgCalcMethod::CDlgCalcMethod(const char* caption, const CCalcField* fields,
                               const CCalcFieldText* texts, int count, const LoadFn& load,
                               SaveFn save, QWidget* parent)
    : CSettingsDialog(parent), m_ranges(fields), m_save(std::move(save)) {
  // Only the pointer to the range table is kept in m_ranges, so that table must outlive the
  // dialog.
  std::string loadFault;
  m_values = load(&loadFault);
  setWindowTitle(QString::fromUtf8(caption));
  auto* layout = new QVBoxLayout(this);
  // Keyed by the contents of the group text, so equal titles meet in one box even when the columns
  // between them belong elsewhere. Boxes appear in the order in which their titles first occur.
  std::map<std::string, QVBoxLayout*> groups;
  QHBoxLayout* line = nullptr;
  // A shorter row is filled up with zeros and a longer one cut, so indexing by column stays in
  // range here and in OnRegister.
  m_values.resize(static_cast<size_t>(count), 0);
  for (int i = 0; i < count; ++i) {
    const CCalcFieldText& text = texts[i];
    // A reference to the map entry, so the layout created below is remembered for later columns of
    // the same group.
    QVBoxLayout*& group = groups[text.group];
    if (group == nullptr) {
      auto* box = new QGroupBox(QString::fromUtf8(text.group), this);
      layout->addWidget(box);
      group = new QVBoxLayout(box);
    }
    // A null text keeps the current line: slab columns 0 and 1 become one sentence with two
    // fields. If the very first column had no text, it would still get a line, with an empty
    // label.
    if (text.before != nullptr || line == nullptr) {
      line = new QHBoxLayout;
      group->addLayout(line);
      line->addWidget(new QLabel(QString::fromUtf8(text.before ? text.before : ""), this));
    }
    auto* field = new QLineEdit(QString::number(m_values[static_cast<size_t>(i)]), this);
    field->setObjectName(QStringLiteral("field%1").arg(i));
    field->setAlignment(Qt::AlignRight);
    line->addWidget(field);
    line->addWidget(new QLabel(QString::fromUtf8(text.after), this));
    m_fields.push_back(field);
  }
  auto* buttons = new QGridLayout;
  layout->addLayout(buttons);
  m_btnRegister = AddKeyButton(buttons, 0, 1, "登録", "F12");
  m_btnCancel = AddKeyButton(buttons, 1, 2, "中断", "ESC");
  connect(m_btnRegister, &QPushButton::clicked, this, &CDlgCalcMethod::OnRegister);
  connect(m_btnCancel, &QPushButton::clicked, this, &CDlgCalcMethod::reject);
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  MapKey(Qt::Key_F12, m_btnRegister);
  SetEnterMovesFocus(true);
  SetEnterButton(m_btnRegister);
  SetFastEnterPressesEnterButton(true);
  if (!m_fields.empty()) m_fields.front()->setFocus();
  StampKeyTime();
  // The load ran first, but its fault is passed on only now that the whole dialog is built.
  TellLoadFault(loadFault);
}

// Works on a copy and checks every field before asking. The first refused field ends the attempt
// with nothing written and m_values unchanged. A declined or failed registration also leaves the
// dialog open, and m_values takes the new numbers only after the write.
void CDlgCalcMethod::OnRegister() {
  Values values = m_values;
  for (size_t i = 0; i < m_fields.size(); ++i)
    if (!ExchangeInt(m_fields[i], values[i], m_ranges[i].minimum, m_ranges[i].maximum)) return;
  if (!AskAndRegister(rbui::kCaptionConfirm, [&] { m_save(values); })) return;
  m_values = values;
  accept();
}

// Qt also calls this for Escape and for the window's close button, so those ways out beep as the
// cancel button does.
void CDlgCalcMethod::reject() {
  rbui::Ui().Beep();
  CSettingsDialog::reject();
}

// The folder is captured by value because the save function lives on in the dialog after this
// constructor has returned. The tables are passed as bare pointers, so the count of 6 must match
// the length of both.
CDlgGirderCalcSettings::CDlgGirderCalcSettings(const std::string& projectFolder,
                                               QWidget* parent)
    : CDlgCalcMethod("梁全般計算設定", kGirderCalcFields.data(), kGirderTexts, 6,
                     [projectFolder](std::string* fault) {
                       return ToValues(LoadCalcMethodGirder(projectFolder, fault));
                     },
                     [projectFolder](const Values& v) {
                       SaveCalcMethodGirder(projectFolder, ToBlock<CCalcMethodGirderBlock>(v));
                     },
                     parent) {}

CDlgWallCalcSettings::CDlgWallCalcSettings(const std::string& projectFolder, QWidget* parent)
    : CDlgCalcMethod("壁計算設定", kWallCalcFields.data(), kWallTexts, 4,
                     [projectFolder](std::string* fault) {
                       return ToValues(LoadCalcMethodWall(projectFolder, fault));
                     },
                     [projectFolder](const Values& v) {
                       SaveCalcMethodWall(projectFolder, ToBlock<CCalcMethodWallBlock>(v));
                     },
                     parent) {}

CDlgSlabCalcSettings::CDlgSlabCalcSettings(const std::string& projectFolder, QWidget* parent)
    : CDlgCalcMethod("床版計算設定", kSlabCalcFields.data(), kSlabTexts, 6,
                     [projectFolder](std::string* fault) {
                       return ToValues(LoadCalcMethodSlab(projectFolder, fault));
                     },
                     [projectFolder](const Values& v) {
                       SaveCalcMethodSlab(projectFolder, ToBlock<CCalcMethodSlabBlock>(v));
                     },
                     parent) {}

// ---- part selection ----

CDlgPartSettings::CDlgPartSettings(const CCalcSettingsApp& app, QWidget* parent)
    : CSettingsDialog(parent), m_app(app) {
  setWindowTitle(QStringLiteral(" 部 位 別 設 定"));
  auto* layout = new QVBoxLayout(this);
  // Ids count only within one dialog: 1001 and 1002 are hidden buttons here, while the main dialog
  // uses the same numbers for materials and rounding.
  const struct {
    int id;
    const char* text;
    bool shown;
  } kButtons[] = {
      {1001, "基礎    (F 5)", false}, {1002, "柱全般  (F 6)", false},
      {1003, "梁全般  (F 7)", true},  {1004, "床版全般(F 8)", true},
      {1005, "壁全般  (F 9)", true},  {2, "戻り    (ESC)", true},
      {1, "OK", false},
  };
  for (const auto& b : kButtons) {
    QPushButton* button = NewButton(this, b.id, b.text, b.shown);
    layout->addWidget(button);
    m_buttons.emplace_back(b.id, button);
  }
  connect(Button(1003), &QPushButton::clicked, this, &CDlgPartSettings::OnGirder);
  connect(Button(1004), &QPushButton::clicked, this, &CDlgPartSettings::OnSlab);
  connect(Button(1005), &QPushButton::clicked, this, &CDlgPartSettings::OnWall);
  connect(Button(2), &QPushButton::clicked, this, &CDlgPartSettings::reject);
  // These keys are bound to the handlers, not to the buttons as in the main dialog, so disabling a
  // button would not stop its key.
  MapKey(Qt::Key_F7, [this] { OnGirder(); });
  MapKey(Qt::Key_F8, [this] { OnSlab(); });
  MapKey(Qt::Key_F9, [this] { OnWall(); });
  SetEnterMovesFocus(true);
  Button(1003)->setFocus();
  StampKeyTime();
}

QPushButton* CDlgPartSettings::Button(int id) const { return FindButton(m_buttons, id); }

// The editor is created anew on each call and reads the stored row again, so it shows what was
// last registered.
void CDlgPartSettings::OnGirder() {
  rbui::Ui().Beep();
  CDlgGirderCalcSettings dlg(m_app.m_strWorkFolder, this);
  RunModal(dlg);
}

void CDlgPartSettings::OnSlab() {
  rbui::Ui().Beep();
  CDlgSlabCalcSettings dlg(m_app.m_strWorkFolder, this);
  RunModal(dlg);
}

void CDlgPartSettings::OnWall() {
  rbui::Ui().Beep();
  CDlgWallCalcSettings dlg(m_app.m_strWorkFolder, this);
  RunModal(dlg);
}

void CDlgPartSettings::reject() {
  rbui::Ui().Beep();
  CSettingsDialog::reject();
}

// ---- main dialog ----

CDlgCalcSettings::CDlgCalcSettings(const CCalcSettingsApp& app, QWidget* parent)
    : CSettingsDialog(parent), m_app(app) {
  setWindowTitle(QStringLiteral(" 計 算 設 定"));
  auto* layout = new QVBoxLayout(this);
  const struct {
    int id;
    const char* text;
    bool shown;
  } kButtons[] = {
      {1000, "部位別設定 (F 5)", true}, {1001, "使用材設定 (F 6)", true},
      {1002, "丸め込み設定(F 7)", true}, {1006, " 仕分設定  (F 8)", false},
      {2, "   戻り    (ESC)", true},    {1, "OK", false},
  };
  for (const auto& b : kButtons) {
    QPushButton* button = NewButton(this, b.id, b.text, b.shown);
    layout->addWidget(button);
    m_buttons.emplace_back(b.id, button);
  }
  Button(1002)->setEnabled(false);  // rounding settings: shown, never offered
  connect(Button(1000), &QPushButton::clicked, this, &CDlgCalcSettings::OnPartSettings);
  connect(Button(1001), &QPushButton::clicked, this, &CDlgCalcSettings::OnUsingStock);
  connect(Button(2), &QPushButton::clicked, this, &CDlgCalcSettings::reject);
  // F7 is listed here and not mapped below, since its button 1002 stays disabled.
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F7});
  MapKey(Qt::Key_F5, Button(1000));
  MapKey(Qt::Key_F6, Button(1001));
  SetEnterMovesFocus(true);

  // The window menu of the desktop is not reachable from a dialog here: the About box is on the
  // dialog's context menu.
  auto* about = new QAction(QStringLiteral("ComputeRules のﾊﾞｰｼﾞｮﾝ情報(&A)..."), this);
  connect(about, &QAction::triggered, this, &CDlgCalcSettings::OnAbout);
  addAction(about);
  // With this policy Qt builds the context menu from the widget's own actions, so the entry needs
  // addAction as well.
  setContextMenuPolicy(Qt::ActionsContextMenu);
  Button(1000)->setFocus();
  StampKeyTime();
}

QPushButton* CDlgCalcSettings::Button(int id) const { return FindButton(m_buttons, id); }

void CDlgCalcSettings::OnPartSettings() {
  rbui::Ui().Beep();
  CDlgPartSettings dlg(m_app, this);
  RunModal(dlg);
}

// Unlike the part settings, the materials dialog needs the program folder besides the work folder.
void CDlgCalcSettings::OnUsingStock() {
  rbui::Ui().Beep();
  rbui::CDlgUsingStock dlg(m_app.m_strProgramFolder, m_app.m_strWorkFolder, this);
  RunModal(dlg);
}

void CDlgCalcSettings::OnAbout() {
  rbui::CDlgAbout dlg("ComputeRulesのﾊﾞｰｼﾞｮﾝ情報", "ComputeRules Version 1.0", this);
  RunModal(dlg);
}

void CDlgCalcSettings::reject() {
  rbui::Ui().Beep();
  CSettingsDialog::reject();
}

}  // namespace rbsettings
