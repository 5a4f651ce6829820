/*
 * Shows the structure types of the project as four check boxes and opens the floor and span
 * dialogs for the same project folder. The stored values, the captions and m_checks share one
 * index, from loading through to saving. The ticks are written by the register button alone, so
 * visiting the other dialogs neither saves nor loses them.
 */
#include "launcher/dlgstructconfig.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"
#include "launcher/dlgfloorlist.h"
#include "launcher/dlgspanlist.h"
#include "launcher/projectsettings.h"

namespace rblaunch {

CDlgStructConfig::CDlgStructConfig(const std::string& projectFolder, QWidget* parent)
    : CSettingsDialog(parent), m_strProjectFolder(projectFolder) {
  setWindowTitle(QStringLiteral("　全　体　構　成　登　録"));
  std::string loadFault;
  const CStructTypes types = LoadStructTypes(projectFolder, &loadFault);
  TellLoadFault(loadFault);

  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("構造構成"), this);
  layout->addWidget(group);
  auto* boxes = new QGridLayout(group);
  // The order is that of the stored array, so moving a caption would give existing project data
  // another meaning. Index 2, for example, is "check1042" in row 1, column 0.
  const char* texts[4] = {"R C造", "SRC造", "WRC造", "S  造"};
  for (int i = 0; i < 4; ++i) {
    auto* box = new QCheckBox(QString::fromUtf8(texts[i]), this);
    box->setObjectName(QStringLiteral("check%1").arg(1040 + i));
    // Any value other than 0 shows as ticked; registering writes it back as 1.
    box->setChecked(types[static_cast<size_t>(i)] != 0);
    boxes->addWidget(box, i / 2, i % 2);
    m_checks[static_cast<size_t>(i)] = box;
  }

  auto* buttons = new QGridLayout;
  layout->addLayout(buttons);
  m_btnFloors = AddKeyButton(buttons, 0, 3, "階層登録", "F5");
  m_btnSpans = AddKeyButton(buttons, 1, 4, "ｽﾊﾟﾝ登録", "F6");
  m_btnRegister = AddKeyButton(buttons, 2, 5, "登録", "F12");
  m_btnCancel = AddKeyButton(buttons, 3, 2, "戻り", "ESC");
  connect(m_btnFloors, &QPushButton::clicked, this, &CDlgStructConfig::OnFloors);
  connect(m_btnSpans, &QPushButton::clicked, this, &CDlgStructConfig::OnSpans);
  connect(m_btnRegister, &QPushButton::clicked, this, &CDlgStructConfig::OnRegister);
  connect(m_btnCancel, &QPushButton::clicked, this, &CDlgStructConfig::reject);

  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  MapKey(Qt::Key_F5, m_btnFloors);
  MapKey(Qt::Key_F6, m_btnSpans);
  MapKey(Qt::Key_F12, m_btnRegister);
}

QPushButton* CDlgStructConfig::Button(int id) const {
  switch (id) {
    case 2: return m_btnCancel;
    case 3: return m_btnFloors;
    case 4: return m_btnSpans;
    case 5: return m_btnRegister;
  }
  return nullptr;
}

void CDlgStructConfig::OnFloors() {
  rbui::Ui().Beep();
  CDlgFloorList dialog(m_strProjectFolder, this);
  RunModal(dialog);
}

void CDlgStructConfig::OnSpans() {
  rbui::Ui().Beep();
  CDlgSpanList dialog(m_strProjectFolder, this);
  RunModal(dialog);
}

void CDlgStructConfig::OnRegister() {
  CStructTypes types{};
  for (size_t i = 0; i < types.size(); ++i) types[i] = m_checks[i]->isChecked() ? 1 : 0;
  // Calls the base class directly, which passes over the extra beep in this class's own reject.
  if (AskAndRegister("階層登録", [&] { SaveStructTypes(m_strProjectFolder, types); }))
    CSettingsDialog::reject();
}

// Closes without asking, unlike the span list: ticks changed since the last registration are
// dropped.
void CDlgStructConfig::reject() {
  rbui::Ui().Beep();
  CSettingsDialog::reject();
}

}  // namespace rblaunch
