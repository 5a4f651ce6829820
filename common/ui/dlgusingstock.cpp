/*
 * Marks stock lengths as usable or not for one grade and size at a time. The constructor loads the
 * choices and fills two combos whose positions index m_choices. Fill reads the flags of the
 * selected pair and rebuilds the list, OnToggle changes a flag together with its row text, and
 * OnRegister saves the flags for the pair then selected. List rows, m_flags and m_choices.Lengths
 * share one index, and toggles live only in memory until they are registered.
 */
#include "common/ui/dlgusingstock.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/db/dbexception.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "common/ui/settinglistctrl.h"

namespace rbui {
namespace {

constexpr char kUsable[] = "可";
constexpr char kNotUsable[] = "不可";

}  // namespace

CDlgUsingStock::CDlgUsingStock(const std::string& programFolder,
                               const std::string& projectFolder, QWidget* parent)
    : CSettingsDialog(parent), m_strProjectFolder(projectFolder) {
  setWindowTitle(QStringLiteral("使用材料の設定（計算集計）"));
  auto* layout = new QVBoxLayout(this);
  auto* choice = new QGridLayout;
  layout->addLayout(choice);
  m_grade = new QComboBox(this);
  m_grade->setObjectName(QStringLiteral("combo1030"));
  m_size = new QComboBox(this);
  m_size->setObjectName(QStringLiteral("combo1033"));
  choice->addWidget(new QLabel(QStringLiteral("強度規格"), this), 0, 0);
  choice->addWidget(m_grade, 0, 1);
  choice->addWidget(new QLabel(QStringLiteral("径"), this), 1, 0);
  choice->addWidget(m_size, 1, 1);
  m_list = new CSettingListCtrl(this);
  m_list->setObjectName(QStringLiteral("list1096"));
  m_list->InsertColumns({{"No.", 35}, {"長さ", 65}, {"状態", 65}});
  m_list->SetSingleSelection(true);
  m_list->setMinimumSize(200, 320);
  layout->addWidget(m_list, 1);
  auto* buttons = new QGridLayout;
  layout->addLayout(buttons);
  m_btnRegister = AddKeyButton(buttons, 0, 1, "登録", "F12");
  m_btnCancel = AddKeyButton(buttons, 1, 2, "中断", "ESC");

  std::string choicesFault;
  m_choices = LoadStockChoices(programFolder, &choicesFault);
  for (const CMatrialEntry& grade : m_choices.Grades)
    m_grade->addItem(QString::fromStdString(grade.MatrialName));
  for (const CSizeEntry& size : m_choices.Sizes)
    m_size->addItem(QString::fromStdString(size.Name));

  connect(m_btnRegister, &QPushButton::clicked, this, &CDlgUsingStock::OnRegister);
  connect(m_btnCancel, &QPushButton::clicked, this, &CDlgUsingStock::reject);
  connect(m_list, &CSettingListCtrl::DoubleClicked, this, &CDlgUsingStock::OnToggle);
  // Connected after the combos are filled: the first item added to an empty combo selects itself
  // and would call Fill while the dialog is still being built. The constructor therefore calls
  // Fill once at its end.
  connect(m_grade, &QComboBox::currentIndexChanged, this, &CDlgUsingStock::Fill);
  connect(m_size, &QComboBox::currentIndexChanged, this, &CDlgUsingStock::Fill);

  SetFunctionKeyGuard(EKeyGuard::FromOpen);
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  MapKey(Qt::Key_F12, m_btnRegister);
  SetEnterMovesFocus(true);
  // Without the stock lengths 登録 would drop every flag of the grade and size: a list that
  // could not be read is told, and nothing is registered.
  TellLoadFault(choicesFault);
  Fill();
}

void CDlgUsingStock::Fill() {
  const int grade = m_grade->currentIndex();
  const int size = m_size->currentIndex();
  // An empty combo has position -1. Nothing is loaded then, and the flags and the list stay as
  // they are.
  if (grade < 0 || size < 0) return;
  CWaitCursor wait;
  const auto& lengths = m_choices.Lengths;
  std::string loadFault;
  m_flags = LoadUsableFlags(m_strProjectFolder, m_choices.Grades[static_cast<size_t>(grade)].Code,
                            m_choices.Sizes[static_cast<size_t>(size)].Code, lengths, &loadFault);
  TellLoadFault(loadFault);
  std::vector<std::vector<std::string>> rows;
  // Relies on one flag per length. Numbers count from 1, so lengths[0] is shown as "01".
  for (size_t i = 0; i < lengths.size(); ++i)
    rows.push_back({rbtext::Format("%02d", static_cast<int>(i + 1)),
                    rbtext::Format("%ld", static_cast<long>(lengths[i])),
                    m_flags[i] != 0 ? kUsable : kNotUsable});
  m_list->Fill(rows);
}

void CDlgUsingStock::OnToggle() {
  Ui().Beep();
  const std::vector<int> rows = m_list->SelectedRows();
  if (rows.size() != 1) return;
  const int row = rows.front();
  // Keeps the row within m_flags, which is empty until Fill has loaded a pair.
  if (row < 0 || row >= static_cast<int>(m_flags.size())) return;
  // A reference, so the change lands in m_flags, which OnRegister saves; the text in column 2 is
  // only its display. Any value other than 0 toggles to 0.
  auto& flag = m_flags[static_cast<size_t>(row)];
  flag = flag != 0 ? 0 : 1;
  m_list->SetItemText(row, 2, flag != 0 ? kUsable : kNotUsable);
}

void CDlgUsingStock::OnRegister() {
  // After a failed read the flags shown may not be the stored ones, so nothing is written over the
  // rows.
  if (TellIfLoadFailed()) return;
  if (Ui().MessageBox(kMsgRegisterAsk, kCaptionConfirm, Buttons::YesNo,
                            Icon::Question) != Answer::Yes)
    return;
  const int grade = m_grade->currentIndex();
  const int size = m_size->currentIndex();
  if (grade < 0 || size < 0) return;
  // A database failure is reported and the dialog stays open with m_flags unchanged, so 登録 can be
  // tried again. Other exceptions pass through.
  try {
    CWaitCursor wait;
    SaveUsableFlags(m_strProjectFolder, m_choices.Grades[static_cast<size_t>(grade)].Code,
                    m_choices.Sizes[static_cast<size_t>(size)].Code, m_choices.Lengths, m_flags);
  } catch (const CDBException&) {
    ReportRegisterFailed();
  }
}

// Closes without asking; toggles that were not registered are lost.
void CDlgUsingStock::reject() {
  Ui().Beep();
  CSettingsDialog::reject();
}

}  // namespace rbui
