/*
 * Reads the stored results into m_list and shows that list in a table; the Excel button exports
 * the same m_list, so the workbook matches the screen without a second read. LoadSummary fills
 * m_list at construction, after the results are cleared, and after a section list that saved
 * something. That last case is signalled by m_bResultsSaved in the shared CSpacerApp, which
 * CDlgExtractDetail sets and this dialog clears.
 */
#include "spacer/ui/dlgextract.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"
#include "spacer/ui/dlgextractlist.h"
#include "spacer/ui/spacerlistview.h"
#include "spacer/ui/spacerworkbook.h"

namespace {

using rbui::ReportError;

}  // namespace

CDlgExtract::CDlgExtract(CSpacerApp& app, const std::string& siteName, QWidget* parent)
    : rbui::CSuiteDialog(parent),
      m_app(app),
      m_strSiteName(siteName),
      m_runModal([](QDialog& d) { return d.exec(); }) {
  setWindowTitle("スペーサー部位使用個数一覧");
  m_editSiteName = new QLineEdit(QString::fromStdString(siteName));
  m_editSiteName->setReadOnly(true);
  m_listTable = NewSpacerListView();

  m_btnConditions = new QPushButton("諸　設　定");
  const char* sectionTexts[5] = {"基礎ベース", "柱", "梁", "床版", "壁"};
  for (int i = 0; i < 5; ++i) m_btnSectionList[i] = new QPushButton(sectionTexts[i]);
  m_btnInitResults = new QPushButton("明細初期化");
  m_btnShowDetails = new QPushButton("明細一覧");
  m_btnExcel = new QPushButton("エクセル出力");
  m_btnCancel = new QPushButton("中　　断");

  auto* top = new QGridLayout;
  top->addWidget(new QLabel("現 場 名 称"), 0, 0);
  top->addWidget(m_editSiteName, 1, 0);
  auto* sections = new QHBoxLayout;
  sections->addWidget(m_btnConditions);
  for (QPushButton* b : m_btnSectionList) sections->addWidget(b);
  sections->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_btnInitResults);
  buttons->addWidget(m_btnShowDetails);
  buttons->addWidget(m_btnExcel);
  buttons->addStretch();
  buttons->addWidget(m_btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(sections);
  layout->addWidget(m_listTable, 1);
  layout->addLayout(buttons);
  resize(1000, 600);

  // The buttons were created without a parent and became children of the dialog when their layouts
  // joined the main one, so findChildren must run after that. With autoDefault left on, Enter
  // could press a button.
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
  m_btnConditions->setEnabled(false);
  for (QPushButton* b : m_btnSectionList) b->setEnabled(false);

  connect(m_btnConditions, &QPushButton::clicked, this, [this] { OnConditions(); });
  // i is captured by value, so each button keeps its own part type: the third one, 梁, passes 2.
  for (int i = 0; i < 5; ++i)
    connect(m_btnSectionList[i], &QPushButton::clicked, this, [this, i] { OnSectionList(i); });
  connect(m_btnInitResults, &QPushButton::clicked, this, [this] { OnInitResults(); });
  connect(m_btnShowDetails, &QPushButton::clicked, this, [this] { OnShowDetails(); });
  connect(m_btnExcel, &QPushButton::clicked, this, [this] { OnExcel(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { OnCancel(); });

  LoadSummary();
}

void CDlgExtract::SetConditionsOpener(std::function<void()> open) {
  m_openConditions = std::move(open);
  // An empty function is accepted too and disables the button again.
  m_btnConditions->setEnabled(static_cast<bool>(m_openConditions));
}

void CDlgExtract::SetSectionListOpener(std::function<void(int)> open) {
  m_openSectionList = std::move(open);
  for (QPushButton* b : m_btnSectionList) b->setEnabled(static_cast<bool>(m_openSectionList));
}

bool CDlgExtract::LoadSummary() {
  rbui::CWaitCursor wait;
  CSpacerSummary summary;
  std::string error;
  const bool read = LoadExtractSummary(m_app.m_strProgramFolder, &summary, &error);
  // The list is replaced even when the read failed, so rows of an earlier load do not stay on
  // screen behind the message.
  m_list = SummaryList(summary, m_app);
  ShowList();
  if (!read) ReportError(kMsgExtractReadFailed, error);
  return read;
}

void CDlgExtract::ShowList() {
  // Gives each column the same width: with 12 columns the vector holds 12 copies of
  // kSummaryColumnWidth.
  ShowSpacerList(m_listTable, m_list,
                 std::vector<int>(m_list.ColumnCount(), kSummaryColumnWidth));
}

void CDlgExtract::OnConditions() {
  if (!m_openConditions) return;
  rbui::Ui().Beep();
  m_openConditions();
}

void CDlgExtract::OnSectionList(int partType) {
  if (!m_openSectionList) return;
  rbui::Ui().Beep();
  m_openSectionList(partType);
  // This works only if the opener returns after its window has closed, since the flag is set while
  // that window is open. It must be cleared here: left true, it would make
  // CDlgSectionList::OnExamine close its list after a take-off that saved nothing.
  if (m_app.m_bResultsSaved) {
    LoadSummary();
    m_app.m_bResultsSaved = false;
  }
}

void CDlgExtract::OnInitResults() {
  StampKeyTime();
  if (!rbui::AskYesNo("計算結果を初期化しますか？")) return;
  rbui::Ui().Beep();
  std::string error;
  bool cleared;
  {
    // The inner block ends the wait cursor before an error message can appear.
    rbui::CWaitCursor wait;
    cleared = ClearExtractRows(m_app.m_strProgramFolder, &error);
  }
  if (!cleared) {
    ReportError(kMsgExtractClearFailed, error);
    return;
  }
  rbui::Ui().Beep();
  LoadSummary();
}

void CDlgExtract::OnShowDetails() {
  StampKeyTime();
  if (!rbui::AskYesNo("計算結果(明細)を表示しますか？")) return;
  rbui::Ui().Beep();
  CDlgExtractList list(m_app, m_strSiteName, this);
  m_runModal(list);
}

void CDlgExtract::OnExcel() {
  StampKeyTime();
  ExportSpacerList(m_list, kSummaryTitle, m_strSiteName);
}

void CDlgExtract::OnCancel() {
  StampKeyTime();
  if (!rbui::AskYesNo("中断しますか？")) return;
  rbui::Ui().Beep();
  // The call is qualified because a plain reject() would reach the override below and ask the
  // question again.
  QDialog::reject();
}

// Qt routes Esc and the window's close button here, so they ask the same question as the cancel
// button.
void CDlgExtract::reject() { OnCancel(); }
