/*
 * Lets the user reset a project, either completely or by chosen groups. The radio buttons only
 * switch the group boxes on and off; executing reads the mode and the ticks and passes both to the
 * initialization routine. A completed full reset is also recorded in the launcher's shared state,
 * and the dialog stays open afterwards.
 */
#include "launcher/dlginitialize.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"

namespace rblaunch {

CDlgInitialize::CDlgInitialize(CLauncherApp& app, QWidget* parent)
    : CSettingsDialog(parent), m_app(app) {
  setWindowTitle(QStringLiteral("　初　期　化"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("対象選択"), this);
  layout->addWidget(group);
  auto* choices = new QVBoxLayout(group);
  m_full = new QRadioButton(QStringLiteral("全初期化"), this);
  m_full->setObjectName(QStringLiteral("radio1016"));
  // setChecked does not emit clicked, so OnFull does not run here; the boxes below are created
  // disabled to match this choice.
  m_full->setChecked(true);
  m_partial = new QRadioButton(QStringLiteral("部分初期化"), this);
  m_partial->setObjectName(QStringLiteral("radio1017"));
  choices->addWidget(m_full);
  choices->addWidget(m_partial);
  const char* texts[rbinit::kGroupCount] = {"断面初期化", "構造初期化", "計算結果初期化",
                                            "集計結果初期化", "動作記録初期化"};
  // Position g is both the box's id offset and its index in the targets handed over by OnExecute,
  // so the texts must keep the order of the groups.
  for (int g = 0; g < rbinit::kGroupCount; ++g) {
    auto* box = new QCheckBox(QString::fromUtf8(texts[g]), this);
    box->setObjectName(QStringLiteral("check%1").arg(1018 + g));
    box->setEnabled(false);
    choices->addWidget(box);
    m_targets[static_cast<size_t>(g)] = box;
  }
  layout->addWidget(new QLabel(QStringLiteral("※部位別の断面、構造を初期化する"), this));
  layout->addWidget(new QLabel(QStringLiteral("場合、各登録画面で行って下さい。"), this));

  auto* buttons = new QGridLayout;
  layout->addLayout(buttons);
  m_btnExecute = AddKeyButton(buttons, 0, 3, "初期化実行", "F12");
  m_btnCancel = AddKeyButton(buttons, 1, 2, "戻り", "ESC");
  connect(m_full, &QRadioButton::clicked, this, &CDlgInitialize::OnFull);
  connect(m_partial, &QRadioButton::clicked, this, &CDlgInitialize::OnPartial);
  connect(m_btnExecute, &QPushButton::clicked, this, [this] { OnExecute(); });
  connect(m_btnCancel, &QPushButton::clicked, this, &CDlgInitialize::reject);

  // Function keys count 150 ms after the dialog opened or the last accepted Enter.
  SetFunctionKeyGuard(EKeyGuard::FromOpen);
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4});
  MapKey(Qt::Key_F12, [this] { OnExecute(); });
  SetEnterMovesFocus(true);
}

// Disabling keeps the ticks, so going back to the partial choice shows the earlier selection
// again.
void CDlgInitialize::OnFull() {
  for (QCheckBox* box : m_targets) box->setEnabled(false);
}

void CDlgInitialize::OnPartial() {
  for (QCheckBox* box : m_targets) box->setEnabled(true);
}

rbinit::EInitResult CDlgInitialize::OnExecute() {
  const int mode = m_partial->isChecked() ? rbinit::kInitPartial : rbinit::kInitFull;
  std::array<int, rbinit::kGroupCount> targets{};
  // The ticks are collected in full mode too, although the boxes are disabled then; the mode is
  // passed along to tell the two cases apart.
  for (size_t g = 0; g < targets.size(); ++g) targets[g] = m_targets[g]->isChecked() ? 1 : 0;
  const rbinit::EInitResult result = rbinit::RunProjectInitialize(
      m_app.m_strProgramFolder, m_app.m_strProjectFolder, mode, targets);
  // A partial run, or a full one that ended with another result, leaves the launcher's state as it
  // was.
  if (mode == rbinit::kInitFull && result == rbinit::EInitResult::Completed) {
    m_app.m_bResetDone = true;
    m_app.m_nResetRefresh = 2;
  }
  return result;
}

void CDlgInitialize::reject() {
  rbui::Ui().Beep();
  CSettingsDialog::reject();
}

}  // namespace rblaunch
