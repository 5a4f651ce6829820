#include "launcher/dlgspanlist.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"
#include "common/ui/settinglistctrl.h"
#include "launcher/projectsettings.h"

namespace rblaunch {
namespace {

// The span dialog asks under the same caption as the floor dialog.
constexpr char kSpanCaption[] = "階層登録";
constexpr char kMsgDropEdits[] = "編集されたデータがあります。\n保存せずに中断しますか？";

}  // namespace

// ---- detail ----

CDlgSpanDetail::CDlgSpanDetail(const std::string& label, std::int32_t length,
                               const std::string& name, bool startPosition, QWidget* parent)
    : CSettingsDialog(parent), m_nLength(length), m_strName(name) {
  setWindowTitle(QStringLiteral("スパン登録(詳細)"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  auto* editLabel = new QLineEdit(QString::fromStdString(label), this);
  editLabel->setObjectName(QStringLiteral("edit1097"));
  editLabel->setReadOnly(true);
  m_editName = new QLineEdit(QString::fromStdString(name), this);
  m_editName->setObjectName(QStringLiteral("edit1099"));
  m_editLength = new QLineEdit(QString::number(length), this);
  m_editLength->setObjectName(QStringLiteral("edit1100"));
  m_editLength->setEnabled(!startPosition);
  grid->addWidget(new QLabel(QStringLiteral("項目"), this), 0, 0);
  grid->addWidget(editLabel, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("名称"), this), 1, 0);
  grid->addWidget(m_editName, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("ｽﾊﾟﾝ長/基準"), this), 2, 0);
  grid->addWidget(m_editLength, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("mm"), this), 2, 2);
  auto* buttons = new QGridLayout;
  layout->addLayout(buttons);
  QPushButton* ok = AddKeyButton(buttons, 0, 1, "登録", "F12");
  QPushButton* cancel = AddKeyButton(buttons, 1, 2, "中断", "ESC");
  connect(ok, &QPushButton::clicked, this, &CDlgSpanDetail::accept);
  connect(cancel, &QPushButton::clicked, this, &CDlgSpanDetail::reject);

  SetFunctionKeyGuard(EKeyGuard::FromOpen);
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  MapKey(Qt::Key_F12, ok);
  SetEnterMovesFocus(true);
  m_editName->setFocus();
}

void CDlgSpanDetail::accept() {
  std::int32_t length = m_nLength;
  if (!ExchangeInt(m_editLength, length)) return;
  m_nLength = length;
  m_strName = m_editName->text().toStdString();
  rbui::Ui().Beep();
  CSettingsDialog::accept();
}

void CDlgSpanDetail::reject() {
  rbui::Ui().Beep();
  CSettingsDialog::reject();
}

// ---- list ----

CDlgSpanList::CDlgSpanList(const std::string& projectFolder, QWidget* parent)
    : CSettingsDialog(parent), m_strProjectFolder(projectFolder) {
  setWindowTitle(QStringLiteral(" ｽ ﾊ ﾟ ﾝ 登 録"));
  m_table = LoadSpanTable(projectFolder);

  auto* layout = new QVBoxLayout(this);
  m_btnSwitch = new QPushButton(QStringLiteral("XY切り替え"), this);
  m_btnSwitch->setObjectName(QStringLiteral("button1094"));
  layout->addWidget(m_btnSwitch, 0, Qt::AlignLeft);
  m_list = new rbui::CSettingListCtrl(this);
  m_list->setObjectName(QStringLiteral("list1096"));
  m_list->InsertColumns({{"基準", 50}, {"名称", 80}, {"ｽﾊﾟﾝ長/基準", 100}});
  m_list->SetSingleSelection(false);
  m_list->setMinimumSize(260, 360);
  layout->addWidget(m_list, 1);

  auto* buttons = new QGridLayout;
  layout->addLayout(buttons);
  m_btnRegister = AddKeyButton(buttons, 0, 1, "登録", "F12");
  m_btnDelete = AddKeyButton(buttons, 1, 3, "削除", "F8");
  m_btnCancel = AddKeyButton(buttons, 2, 2, "中断", "ESC");
  connect(m_btnSwitch, &QPushButton::clicked, this, &CDlgSpanList::OnSwitch);
  connect(m_btnRegister, &QPushButton::clicked, this, &CDlgSpanList::OnRegister);
  connect(m_btnDelete, &QPushButton::clicked, this, &CDlgSpanList::OnDelete);
  connect(m_btnCancel, &QPushButton::clicked, this, &CDlgSpanList::reject);
  connect(m_list, &rbui::CSettingListCtrl::DoubleClicked, this, &CDlgSpanList::OnEdit);

  SetFunctionKeyGuard(EKeyGuard::FromOpen);
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  MapKey(Qt::Key_F8, m_btnDelete);
  MapKey(Qt::Key_F12, m_btnRegister);
  Fill();
  m_list->setFocus();
}

QPushButton* CDlgSpanList::Button(int id) const {
  switch (id) {
    case 1: return m_btnRegister;
    case 2: return m_btnCancel;
    case 3: return m_btnDelete;
    case 1094: return m_btnSwitch;
  }
  return nullptr;
}

void CDlgSpanList::Fill() {
  std::vector<std::vector<std::string>> rows;
  for (int position = 0; position < kMaxGridLines; ++position)
    rows.push_back(SpanRowTexts(m_table, m_nDirection, position));
  m_list->Fill(rows);
}

void CDlgSpanList::OnSwitch() {
  rbui::Ui().Beep();
  m_nDirection = m_nDirection == kDirectionX ? kDirectionY : kDirectionX;
  Fill();
}

void CDlgSpanList::OnEdit() {
  const int row = RowToEdit(*m_list);
  if (row < 0 || row >= kMaxGridLines) return;
  CDlgSpanDetail detail(m_list->GetItemText(row, 0), LeadingInt(m_list->GetItemText(row, 2)),
                        m_list->GetItemText(row, 1), row == 0, this);
  if (RunModal(detail) != QDialog::Accepted) return;
  CSpanEntry& entry = m_table.Span[m_nDirection][row];
  entry.SpanName = detail.Name();
  entry.SpanLength = detail.Length();
  m_bModified = true;
  const auto texts = SpanRowTexts(m_table, m_nDirection, row);
  m_list->SetItemText(row, 1, texts[1]);
  if (row != 0) m_list->SetItemText(row, 2, texts[2]);
}

void CDlgSpanList::OnDelete() {
  const std::vector<int> rows = RowsToDelete(*m_list);
  if (rows.empty()) return;
  for (int row : rows)
    if (row >= 0 && row < kMaxGridLines) m_table.Span[m_nDirection][row] = CSpanEntry{};
  m_bModified = true;
  Fill();
  rbui::Ui().Beep();
}

void CDlgSpanList::OnRegister() {
  if (AskAndRegister(kSpanCaption, [this] { ReplaceSpans(m_strProjectFolder, m_table); }))
    accept();
}

void CDlgSpanList::reject() {
  if (m_bModified &&
      rbui::Ui().MessageBox(kMsgDropEdits, kSpanCaption, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  CSettingsDialog::reject();
}

bool CDlgSpanList::HandleKey(QKeyEvent* event) {
  if (rbui::HandleListEnter(
          event, *m_list, m_enterGuard, {m_btnRegister, m_btnCancel}, [this] { OnEdit(); },
          [this](bool next) { focusNextPrevChild(next); }))
    return true;
  return CSettingsDialog::HandleKey(event);
}

}  // namespace rblaunch
