/*
 * Shows the sections of one kind in a list and turns buttons and keys into work on the project
 * folder. The constructor takes columns and caption from the kind, lays out the frame, binds the
 * commands and opens the list last, once everything it relies on is set. The handlers do no
 * database work themselves: they hand the base list a callback, which calls the kind's functions
 * with the section numbers it is given.
 */
#include "sections/ui/dlgsectionregister.h"

#include <QPushButton>

#include "common/db/dbexception.h"
#include "common/platform/uiservices.h"

// The app and the kind are kept as references, so both must outlive the window; the editor runner
// and the print function are moved in and owned here.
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
    columns.push_back({c.Title, c.Width, c.Centred ? Qt::AlignHCenter : Qt::AlignLeft, c.Words});
  // The second argument falls by one per column: five columns give 10. The cast keeps the
  // subtraction signed. Entries with id 0 and no text stand for keys that have no command here.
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

  ConnectCommands(this,
                  {{1001, &CDlgSectionRegister::OnNew},
                   {1005, &CDlgSectionRegister::OnEdit},
                   {1006, &CDlgSectionRegister::OnCopy},
                   {1002, &CDlgSectionRegister::OnDelete},
                   {1004, &CDlgSectionRegister::OnCheck},
                   {1003, &CDlgSectionRegister::OnPrint}},
                  {{Qt::Key_F3, &CDlgSectionRegister::OnNew},
                   {Qt::Key_F5, &CDlgSectionRegister::OnEdit},
                   {Qt::Key_F6, &CDlgSectionRegister::OnCopy},
                   {Qt::Key_F8, &CDlgSectionRegister::OnDelete},
                   {Qt::Key_F11, &CDlgSectionRegister::OnPrint}},
                  &CDlgSectionRegister::OnEdit);
  SetStampBeforeAction(true);
  SetEnterPressButtons({2, 1003, 1001, 1005, 1002, 1004});
  // New and edit refill the list whether the editor saved or not.
  SetRefillAfterRegister(true);
  SetBeepOnClose(true);

  OpenList();
}

void CDlgSectionRegister::FillList() {
  // Lives until the function returns, so it spans both the reading and the showing of the rows.
  rbui::CWaitCursor wait;
  ShowRegistrations(m_kind.LoadRows(m_app));
}

void CDlgSectionRegister::OnNew() {
  // The number is worked out when the callback runs, not when the window opens: a last number of 7
  // gives 8.
  RegisterNew([this] { return m_kind.LastRcdNo(m_app.m_strProjectFolder) + 1; }, m_openEditor);
}

void CDlgSectionRegister::OnEdit() { EditSelected(m_openEditor); }

void CDlgSectionRegister::OnCopy() {
  CopySelected(m_app.m_strProjectFolder, [this](const std::vector<std::int32_t>& numbers) {
    // CopySections runs first, as the argument, and its result goes into the text returned to the
    // base list.
    return SectionCopyDoneText(m_kind, CopySections(m_kind, m_app.m_strProjectFolder, numbers));
  });
}

void CDlgSectionRegister::OnDelete() {
  DeleteSelected(m_app.m_strProjectFolder, [this](const std::vector<std::int32_t>& numbers) {
    DeleteSections(m_kind, m_app.m_strProjectFolder, numbers);
  });
}

void CDlgSectionRegister::OnCheck() {
  if (m_kind.CheckAsks())
    rbui::Ui().MessageBox(rbui::kMsgCheckRegistrationAsk, rbui::kCaptionConfirm,
                          rbui::Buttons::YesNo, rbui::Icon::Question);
  else
    rbui::Ui().Beep();
}

void CDlgSectionRegister::OnPrint() {
  rbui::Ui().Beep();
  // The print function may be left empty, and calling an empty std::function throws, hence the
  // test; the beep sounds either way.
  if (m_print) m_print();
}
