/*
 * Lets the user edit seven sort priorities, one row each with a key combo box, a clear button and
 * a pair of direction radios. The constructor loads the project's stored keys into m_keys and
 * ShowKeys puts them on the controls; ReadControls goes the other way. A key is the combo box
 * index, so kKeyTexts must stay in key order, and -1 marks a priority left empty. 登録 saves a copy
 * read from the controls and closes the dialog only when the save succeeds.
 */
#include "takeoff/ui/dlgsortkeys.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"
#include "takeoff/takeoffmodeapp.h"

namespace rbtakeoff {
namespace {

// The key texts in key order 0..6.
const char* const kKeyTexts[kSortPriorities] = {"部　位", "階　層", "規　格", "　径　",
                                                "形　状", "切寸法", "定　尺"};

}  // namespace

CDlgSortKeys::CDlgSortKeys(const std::string& projectFolder, QWidget* parent)
    : CSuiteDialog(parent), m_projectFolder(projectFolder) {
  setWindowTitle(QStringLiteral("仕分基準設定"));
  auto* layout = new QVBoxLayout(this);
  auto* box = new QGroupBox(QStringLiteral("集計基準優先設定"), this);
  auto* grid = new QGridLayout(box);
  for (int i = 0; i < kSortPriorities; ++i) {
    m_key[i] = new QComboBox(box);
    m_key[i]->setObjectName(QStringLiteral("key%1").arg(i));
    for (const char* text : kKeyTexts) m_key[i]->addItem(QString::fromUtf8(text));
    m_clear[i] = new QPushButton(QStringLiteral("解除"), box);
    m_clear[i]->setObjectName(QStringLiteral("clear%1").arg(i));
    m_ascending[i] = new QRadioButton(QStringLiteral("昇順"), box);
    m_ascending[i]->setObjectName(QStringLiteral("ascending%1").arg(i));
    m_descending[i] = new QRadioButton(QStringLiteral("降順"), box);
    m_descending[i]->setObjectName(QStringLiteral("descending%1").arg(i));
    // The radios of all rows share one parent box, and Qt treats auto-exclusive radios of one
    // parent as a single set. A button group per row keeps the directions independent; without it,
    // choosing 降順 in one row would uncheck the choice in another.
    auto* direction = new QButtonGroup(box);
    direction->addButton(m_ascending[i]);
    direction->addButton(m_descending[i]);
    grid->addWidget(m_key[i], i, 0);
    grid->addWidget(m_clear[i], i, 1);
    grid->addWidget(m_ascending[i], i, 2);
    grid->addWidget(m_descending[i], i, 3);
    connect(m_clear[i], &QPushButton::clicked, this, [this, i] { OnClear(i); });
  }
  layout->addWidget(box);

  auto* keys = new QGroupBox(this);
  auto* keyGrid = new QGridLayout(keys);
  m_register = new QPushButton(QStringLiteral("登録"), keys);
  m_cancel = new QPushButton(QStringLiteral("中断"), keys);
  m_register->setObjectName("register");
  m_cancel->setObjectName("cancel");
  const char* labels[2] = {"F12", "ESC"};
  for (int i = 0; i < 2; ++i) {
    auto* label = new QLabel(QString::fromUtf8(labels[i]), keys);
    label->setAlignment(Qt::AlignCenter);
    keyGrid->addWidget(label, 0, i);
  }
  keyGrid->addWidget(m_register, 1, 0);
  keyGrid->addWidget(m_cancel, 1, 1);
  layout->addWidget(keys);

  connect(m_register, &QPushButton::clicked, this, [this] { OnRegister(); });
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  MapKey(Qt::Key_F12, m_register);
  MapKey(Qt::Key_Escape, m_cancel);
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4});
  SetEnterMovesFocus(true);

  // The defaults stay where the table has no row for a priority.
  {
    rbui::CWaitCursor wait;
    CCtrlDBAmountLoadMode rs;
    rs.m_strFolder = m_projectFolder;
    rs.LoadSortKeys(&m_keys, &m_loadFault);
  }
  ShowKeys();
  if (!m_loadFault.empty()) m_register->setEnabled(false);
}

void CDlgSortKeys::ShowKeys() {
  for (int i = 0; i < kSortPriorities; ++i) {
    const std::int32_t key = m_keys.Keys[static_cast<size_t>(i)];
    // A stored key outside 0..6 becomes index -1, which empties the combo box: 3 selects the
    // fourth text, 7 selects none. Unless the user then picks a key, ReadControls returns -1 for
    // that row.
    m_key[i]->setCurrentIndex(key >= 0 && key < kSortPriorities ? key : -1);
    // Any direction other than 1 counts as ascending.
    if (m_keys.Orders[static_cast<size_t>(i)] == 1)
      m_descending[i]->setChecked(true);
    else
      m_ascending[i]->setChecked(true);
  }
}

void CDlgSortKeys::ReadControls(CAmountSortKeys& keys) const {
  for (int i = 0; i < kSortPriorities; ++i) {
    keys.Keys[static_cast<size_t>(i)] = m_key[i]->currentIndex();  // -1 when empty
    keys.Orders[static_cast<size_t>(i)] = m_descending[i]->isChecked() ? 1 : 0;
  }
}

void CDlgSortKeys::OnClear(int priority) {
  // ShowKeys redraws every row from m_keys, so the choices on screen are read into it first;
  // otherwise clearing one row would discard unsaved changes in the others. The cleared row keeps
  // its direction.
  ReadControls(m_keys);
  rbui::Ui().Beep();
  m_keys.Keys[static_cast<size_t>(priority)] = -1;
  ShowKeys();
}

void CDlgSortKeys::OnRegister() {
  // Working on a copy means that answering no, or a failed save, leaves m_keys as it was before
  // the button was pressed.
  CAmountSortKeys keys = m_keys;
  ReadControls(keys);
  if (rbui::Ui().MessageBox("登録しますか？", rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  bool saved = false;
  {
    rbui::CWaitCursor wait;
    CCtrlDBAmountLoadMode rs;
    rs.m_strFolder = m_projectFolder;
    saved = rs.SaveSortKeys(&keys);
  }
  if (!saved) {
    // Nothing was stored: the dialog stays open with what was chosen.
    rbui::Ui().MessageBox(kMsgModesNotStored, rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Error);
    return;
  }
  m_keys = keys;
  accept();
}

}  // namespace rbtakeoff
