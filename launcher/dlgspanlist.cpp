/*
 * Edits the grid lines of a project in memory and writes them back on registration. One table
 * holds both directions and m_nDirection selects the one shown, so edits made before a switch stay
 * in the table and are registered together with the rest. An edited row goes to the detail dialog
 * as values, comes back checked, and is then put into both the table and the list. An edit or a
 * deletion sets m_bModified, which decides whether closing asks first.
 */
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
    : CSettingDetailDialog("スパン登録(詳細)", label, "名称", name, parent),
      m_nLength(length),
      m_strName(name),
      m_strLabel(label),
      m_bStart(startPosition) {
  m_editLength = new QLineEdit(QString::number(length), this);
  m_editLength->setObjectName(QStringLiteral("edit1100"));
  m_editLength->setEnabled(!startPosition);
  m_grid->addWidget(new QLabel(QStringLiteral("ｽﾊﾟﾝ長/基準"), this), 2, 0);
  m_grid->addWidget(m_editLength, 2, 1);
  m_grid->addWidget(new QLabel(QStringLiteral("mm"), this), 2, 2);
  AddButtons();
}

// Reads and checks the input in a local copy first. A refused entry, such as 100001 for any
// position but the start, leaves the members as they were and the dialog open for correction.
void CDlgSpanDetail::accept() {
  std::int32_t length = m_nLength;
  if (!ExchangeInt(m_editLength, length)) return;
  // The start position is exempt because its length edit is disabled: the user could not correct a
  // refused value there.
  if (!m_bStart)
    if (const std::string why = CheckSpanLength(m_strLabel, length); !why.empty()) {
      RefuseValue(m_editLength, why);
      return;
    }
  m_nLength = length;
  m_strName = m_editName->text().toStdString();
  rbui::Ui().Beep();
  CSettingsDialog::accept();
}

// ---- list ----

CDlgSpanList::CDlgSpanList(const std::string& projectFolder, QWidget* parent)
    : CSettingListDialog(parent), m_strProjectFolder(projectFolder) {
  setWindowTitle(QStringLiteral(" ｽ ﾊ ﾟ ﾝ 登 録"));
  std::string loadFault;
  m_table = LoadSpanTable(projectFolder, &loadFault);
  TellLoadFault(loadFault);

  auto* layout = new QVBoxLayout(this);
  m_btnSwitch = new QPushButton(QStringLiteral("XY切り替え"), this);
  m_btnSwitch->setObjectName(QStringLiteral("button1094"));
  layout->addWidget(m_btnSwitch, 0, Qt::AlignLeft);
  AddListAndButtons(layout, {{"基準", 50}, {"名称", 80}, {"ｽﾊﾟﾝ長/基準", 100}}, 260);
  connect(m_btnSwitch, &QPushButton::clicked, this, &CDlgSpanList::OnSwitch);

  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  // Needs m_list, which AddListAndButtons has just created.
  Fill();
  m_list->setFocus();
}

QPushButton* CDlgSpanList::Button(int id) const {
  return id == 1094 ? m_btnSwitch : CSettingListDialog::Button(id);
}

// Adds one row for each position, empty ones included, so the list row number is also the index
// into the table. OnEdit and OnDelete depend on that.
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
  // The length comes from the list text, so LeadingInt turns it back into a number. Row 0 is the
  // start position.
  CDlgSpanDetail detail(m_list->GetItemText(row, 0), LeadingInt(m_list->GetItemText(row, 2)),
                        m_list->GetItemText(row, 1), row == 0, this);
  if (RunModal(detail) != QDialog::Accepted) return;
  CSpanEntry& entry = m_table.Span[m_nDirection][row];
  entry.SpanName = detail.Name();
  entry.SpanLength = detail.Length();
  // Accepting the detail dialog counts as a change even when both values are the same as before.
  m_bModified = true;
  const auto texts = SpanRowTexts(m_table, m_nDirection, row);
  m_list->SetItemText(row, 1, texts[1]);
  // The length cell of the start position is left alone, since that position has no length of its
  // own.
  if (row != 0) m_list->SetItemText(row, 2, texts[2]);
}

void CDlgSpanList::OnDelete() {
  const std::vector<int> rows = RowsToDelete(*m_list);
  if (rows.empty()) return;
  // Entries are emptied in place and nothing moves up: after row 3 is deleted, row 4 is still row
  // 4. The other direction is not touched.
  for (int row : rows)
    if (row >= 0 && row < kMaxGridLines) m_table.Span[m_nDirection][row] = CSpanEntry{};
  m_bModified = true;
  Fill();
  rbui::Ui().Beep();
}

void CDlgSpanList::OnRegister() {
  // A length out of range read from an older project is named before anything is written.
  if (const std::string why = CheckSpanTable(m_table); !why.empty()) {
    rbui::Ui().MessageBox(why, rbui::kCaptionInputError, rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  // Closing through accept avoids the question in reject, which would otherwise ask about edits
  // that have just been saved.
  if (AskAndRegister(kSpanCaption, [this] { ReplaceSpans(m_strProjectFolder, m_table); }))
    accept();
}

// Any answer other than Yes keeps the dialog and its edits. Without changes the message box is
// skipped altogether.
void CDlgSpanList::reject() {
  if (m_bModified &&
      rbui::Ui().MessageBox(kMsgDropEdits, kSpanCaption, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  CSettingListDialog::reject();
}

}  // namespace rblaunch
