#include "sections/ui/dlgsectionregister.h"

#include <QPushButton>

#include "common/db/dbexception.h"
#include "common/platform/uiservices.h"

CDlgSectionRegister::CDlgSectionRegister(const CSectionRegisterApp& app, const ISectionKind& kind,
                                         RegisterRunner openEditor, std::function<void()> print,
                                         QWidget* parent)
    : rbui::CRegListDialog(parent),
      m_app(app),
      m_kind(kind),
      m_openEditor(std::move(openEditor)),
      m_print(std::move(print)) {
  setWindowTitle(QString::fromUtf8(m_kind.Caption()));
  std::vector<rbui::CListColumn> columns;
  for (const CSectionListColumn& c : m_kind.Columns())
    columns.push_back({c.Title, c.Width, c.Centred ? Qt::AlignHCenter : Qt::AlignLeft});
  BuildFrame(columns, 15 - static_cast<int>(columns.size()),
             {{1001, "新規登録", "F3"},
              {1005, "登録編集", "F5"},
              {1006, "複写", "F6"},
              {0, nullptr, "F7"},
              {1002, "削除", "F8"},
              {0, nullptr, "F9"},
              {1004, "登録検査", "F10"},
              {1003, "一覧印刷", "F11"},
              {0, nullptr, "F12"},
              {2, "中断", "ESC"}});
  Button(1004)->setEnabled(false);

  const std::pair<int, void (CDlgSectionRegister::*)()> handlers[] = {
      {1001, &CDlgSectionRegister::OnNew},    {1005, &CDlgSectionRegister::OnEdit},
      {1006, &CDlgSectionRegister::OnCopy},   {1002, &CDlgSectionRegister::OnDelete},
      {1004, &CDlgSectionRegister::OnCheck},  {1003, &CDlgSectionRegister::OnPrint}};
  for (const auto& [id, handler] : handlers)
    connect(Button(id), &QPushButton::clicked, this, handler);
  connect(Button(2), &QPushButton::clicked, this, &CDlgSectionRegister::reject);
  connect(List(), &rbui::CSettingListCtrl::DoubleClicked, this, &CDlgSectionRegister::OnEdit);

  const std::pair<int, void (CDlgSectionRegister::*)()> keys[] = {
      {Qt::Key_F3, &CDlgSectionRegister::OnNew},    {Qt::Key_F5, &CDlgSectionRegister::OnEdit},
      {Qt::Key_F6, &CDlgSectionRegister::OnCopy},   {Qt::Key_F8, &CDlgSectionRegister::OnDelete},
      {Qt::Key_F11, &CDlgSectionRegister::OnPrint}};
  for (const auto& [key, handler] : keys) SetKeyAction(key, [this, h = handler] { (this->*h)(); });
  SetStampBeforeAction(true);
  SetEnterPressButtons({2, 1003, 1001, 1005, 1002, 1004});

  OpenList();
}

void CDlgSectionRegister::FillList() {
  rbui::CWaitCursor wait;
  std::vector<CSectionListRow> rows = m_kind.LoadRows(m_app);
  std::vector<std::int32_t> numbers;
  std::vector<std::vector<std::string>> texts;
  numbers.reserve(rows.size());
  texts.reserve(rows.size());
  for (CSectionListRow& row : rows) {
    numbers.push_back(row.RcdNo);
    texts.push_back(std::move(row.Texts));
  }
  ShowRows(std::move(numbers), std::move(texts));
}

void CDlgSectionRegister::OnNew() {
  rbui::Ui().Beep();
  std::int32_t number = 0;
  try {
    rbui::CWaitCursor wait;
    number = m_kind.LastRcdNo(m_app.m_strProjectFolder) + 1;
  } catch (const CDBException& e) {
    ReportDbError(e);
    return;
  }
  RunRegister(number, m_openEditor);
  RunGuarded([] {});
}

void CDlgSectionRegister::OnEdit() {
  const std::vector<std::int32_t> numbers = SelectedOrComplain();
  if (numbers.empty()) return;
  rbui::Ui().Beep();
  // Several selected rows open nothing; the list is refilled in any case.
  if (numbers.size() == 1) RunRegister(numbers.front(), m_openEditor);
  RunGuarded([] {});
}

void CDlgSectionRegister::OnCopy() {
  const std::vector<std::int32_t> numbers = SelectedOrComplain();
  if (numbers.empty()) return;
  if (rbui::Ui().MessageBox(kMsgSectionCopyAsk, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  bool copied = false;
  CSectionCopyResult result;
  RunGuarded([&] {
    rbui::CWaitCursor wait;
    result = CopySections(m_kind, m_app.m_strProjectFolder, numbers);
    copied = true;
  });
  if (copied)
    rbui::Ui().MessageBox(SectionCopyDoneText(m_kind, result), rbui::kCaptionConfirm,
                          rbui::Buttons::Ok, rbui::Icon::Information);
}

void CDlgSectionRegister::OnDelete() {
  const std::vector<std::int32_t> numbers = SelectedOrComplain();
  if (numbers.empty()) return;
  if (rbui::Ui().MessageBox(rbui::kMsgDeleteRegistrationAsk, rbui::kCaptionConfirm,
                            rbui::Buttons::YesNo, rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  RunGuarded([&] {
    rbui::CWaitCursor wait;
    DeleteSections(m_kind, m_app.m_strProjectFolder, numbers);
  });
}

void CDlgSectionRegister::OnCheck() {
  if (m_kind.CheckAsks())
    rbui::Ui().MessageBox(kMsgSectionCheckAsk, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                          rbui::Icon::Question);
  else
    rbui::Ui().Beep();
}

void CDlgSectionRegister::OnPrint() {
  rbui::Ui().Beep();
  if (m_print) m_print();
}

void CDlgSectionRegister::reject() {
  rbui::Ui().Beep();
  QDialog::reject();
}
