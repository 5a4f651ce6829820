/*
 * Builds and runs a dialog that lists a project's registrations and carries out new, edit, copy,
 * delete, batch and print on them. BuildFrame comes first, since the other methods use the list it
 * creates. ShowRows fills the list and keeps m_rowNumbers parallel to its rows, and
 * SelectedOrComplain turns picked rows back into registration numbers through it. Copy and delete
 * run inside RunGuarded, which tells a database failure and refills the list; new and edit use it
 * for the refill alone. Operation keys and Enter share one time guard, m_keyTime.
 */
#include "common/ui/reglistdialog.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

#include "common/db/dbexception.h"
#include "common/db/startcheck.h"
#include "common/db/takeoffsettings.h"
#include "common/platform/uiservices.h"

namespace rbui {

CRegListDialog::CRegListDialog(QWidget* parent) : CSuiteDialog(parent) {}

void CRegListDialog::BuildFrame(const std::vector<CListColumn>& columns, int emptyColumns,
                                const std::vector<CRegListButton>& buttons) {
  auto* layout = new QVBoxLayout(this);
  m_list = new CSettingListCtrl(this);
  m_list->setObjectName(QStringLiteral("list1000"));
  std::vector<CListColumn> all = columns;
  for (int i = 0; i < emptyColumns; ++i) all.push_back({"", 10});
  m_list->InsertColumns(all);
  m_list->SetSingleSelection(false);
  m_list->setMinimumSize(760, 420);
  layout->addWidget(m_list, 1);
  m_note = new QLabel(this);
  m_note->setObjectName(QStringLiteral("listNote"));
  m_note->hide();
  layout->addWidget(m_note);

  auto* row = new QGridLayout;
  layout->addLayout(row);
  int column = 0;
  for (const CRegListButton& d : buttons) {
    auto* key = new QLabel(QString::fromUtf8(d.key), this);
    key->setAlignment(Qt::AlignCenter);
    row->addWidget(key, 0, column);
    // A key without a button text still takes its column, so later labels stay above their own
    // buttons; Button() gives null for its id.
    if (d.text) {
      auto* button = new QPushButton(QString::fromUtf8(d.text), this);
      button->setObjectName(QStringLiteral("button%1").arg(d.id));
      row->addWidget(button, 1, column);
      m_buttons[d.id] = button;
    }
    ++column;
  }
}

void CRegListDialog::SetListNote(const std::string& text) {
  if (!m_note) return;
  m_note->setText(QString::fromStdString(text));
  m_note->setVisible(!text.empty());
}

// Stamped after the fill, so a slow read does not use up the 150 ms during which keys are refused.
void CRegListDialog::OpenList() {
  FillList();
  m_list->setFocus();
  m_keyTime.Stamp();
}

QPushButton* CRegListDialog::Button(int id) const {
  auto found = m_buttons.find(id);
  return found != m_buttons.end() ? found->second : nullptr;
}

// Year 0 means no date was set. The clock is then read on each call, so a caller needing one date
// throughout keeps the result.
rbtime::LocalDateTime CRegListDialog::PrintDate() const {
  return m_printDate.year != 0 ? m_printDate : rbtime::LocalNow();
}

// The base class gets a copy before the clock is moved into the new guard; the old guard's last
// key time goes with it.
void CRegListDialog::SetKeyTimeClock(rbtime::CKeyGuard::NowFn now) {
  SetKeyClock(now);
  m_keyTime = rbtime::CKeyGuard(std::move(now));
}

int CRegListDialog::RunModal(QDialog& dialog) {
  return m_runModal ? m_runModal(dialog) : dialog.exec();
}

// m_runRegister, when set, takes the place of the editor. With neither, the answer is false, as
// for an editor that saved nothing.
bool CRegListDialog::RunRegister(std::int32_t rcdNo, const RegisterRunner& fallback) {
  if (m_runRegister) return m_runRegister(rcdNo);
  return fallback ? fallback(rcdNo) : false;
}

void CRegListDialog::ReportDbError(const CDBException& e) {
  Ui().MessageBox(rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Project), kCaptionError,
                  Buttons::Ok, Icon::Error);
}

// The refill follows a failed operation too, so the list shows what is stored now; if it fails as
// well, the user gets a second message. Exceptions of other types pass through, without a refill.
void CRegListDialog::RunGuarded(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const CDBException& e) {
    ReportDbError(e);
  } catch (const CSettingUnreadable& e) {
    // What the operation needed and could not read, told in its own words (the setting or
    // section, the file, why); its transaction took back what it had written.
    Ui().MessageBox(e.what(), kCaptionError, Buttons::Ok, Icon::Error);
  }
  try {
    FillList();
  } catch (const CDBException& e) {
    ReportDbError(e);
  }
}

// `numbers` and `texts` run in parallel, one entry per row. "The same rows" is judged by the count
// alone.
void CRegListDialog::ShowRows(std::vector<std::int32_t> numbers,
                              std::vector<std::vector<std::string>> texts) {
  // Read before DeleteAllItems, which loses both.
  const int before = m_list->GetItemCount();
  const int top = before > 0 ? m_list->rowAt(0) : -1;  // the top visible row
  m_rowNumbers = std::move(numbers);
  m_list->DeleteAllItems();
  m_list->Fill(texts);

  // The same rows keep their scroll position; a changed list shows its end.
  const int n = m_list->GetItemCount();
  // Kept at 1 or more, as is perPage, because both are divisors below.
  const int rowHeight = n > 0 ? std::max(1, m_list->rowHeight(0)) : 1;
  const int perPage = std::max(1, m_list->viewport()->height() / rowHeight);
  auto showOnTop = [this](int row) {
    m_list->scrollTo(m_list->model()->index(row, 0), QAbstractItemView::PositionAtTop);
  };
  // With 25 rows and 10 to a page, row 10 * 2 + 1 = 21 is asked to the top and the view stops at
  // its end. With 20 rows the sum is again 21, past the last row, so it is clamped to 19.
  if (n == before && top >= 0 && n >= perPage)
    showOnTop(top);
  else if (n != before && n > perPage)
    showOnTop(std::clamp(perPage * (n / perPage) + 1, 0, n - 1));
  else
    m_list->scrollToTop();
}

// An empty result has already been told to the user, so callers just return.
std::vector<std::int32_t> CRegListDialog::SelectedOrComplain() const {
  std::vector<std::int32_t> numbers;
  for (int row : m_list->SelectedRows())
    if (row >= 0 && row < static_cast<int>(m_rowNumbers.size()))
      numbers.push_back(m_rowNumbers[static_cast<size_t>(row)]);
  if (numbers.empty())
    Ui().MessageBox(kMsgSelectionIncomplete, kCaptionError, Buttons::Ok, Icon::Error);
  return numbers;
}

void CRegListDialog::reject() {
  if (m_bBeepOnClose) Ui().Beep();
  QDialog::reject();
}

// The fault is cleared first, so one from an earlier read cannot stop this one. Call HeaderRead
// afterwards: it tells the fault once the wait cursor is gone.
CInformationRecord CRegListDialog::LoadListHeader(const std::string& projectFolder) {
  CInformationRecord header;
  CWaitCursor wait;
  CCtrlDBInfomation info;
  info.m_strFolder = projectFolder;
  m_headerFault.clear();
  info.LoadTexts(&header, &m_headerFault);
  return header;
}

bool CRegListDialog::HeaderRead() const {
  if (m_headerFault.empty()) return true;
  Ui().MessageBox(m_headerFault, kCaptionError, Buttons::Ok, Icon::Error);
  return false;
}

void CRegListDialog::RegisterNew(const std::function<std::int32_t()>& nextNumber,
                                 const RegisterRunner& editor) {
  Ui().Beep();
  std::int32_t number = 0;
  try {
    // Ends with the try block, so the editor does not open under the wait cursor.
    CWaitCursor wait;
    number = nextNumber();
  } catch (const CDBException& e) {
    ReportDbError(e);
    return;
  }
  const bool saved = RunRegister(number, editor);
  // The empty operation leaves RunGuarded just its refill.
  if (saved || m_bRefillAlways) RunGuarded([] {});
}

void CRegListDialog::EditSelected(const RegisterRunner& editor) {
  const std::vector<std::int32_t> numbers = SelectedOrComplain();
  if (numbers.empty()) return;
  Ui().Beep();
  // With several rows picked no editor opens and `saved` is false.
  const bool saved = numbers.size() == 1 && RunRegister(numbers.front(), editor);
  if (saved || m_bRefillAlways) RunGuarded([] {});
}

void CRegListDialog::CopySelected(
    const std::string& projectFolder,
    const std::function<std::string(const std::vector<std::int32_t>&)>& copy) {
  const std::vector<std::int32_t> numbers = SelectedOrComplain();
  if (numbers.empty()) return;
  if (!rbdb::ProjectTakesWrites(projectFolder, kCopyAction)) return;
  if (Ui().MessageBox(kMsgCopyRegistrationAsk, kCaptionConfirm, Buttons::YesNo, Icon::Question) !=
      Answer::Yes)
    return;
  Ui().Beep();
  // Stays empty when the copy throws, so the failure message is not followed by one of success.
  std::optional<std::string> done;
  RunGuarded([&] {
    CWaitCursor wait;
    done = copy(numbers);
  });
  if (done) Ui().MessageBox(*done, kCaptionConfirm, Buttons::Ok, Icon::Information);
}

void CRegListDialog::DeleteSelected(
    const std::string& projectFolder,
    const std::function<void(const std::vector<std::int32_t>&)>& remove) {
  const std::vector<std::int32_t> numbers = SelectedOrComplain();
  if (numbers.empty()) return;
  if (!rbdb::ProjectTakesWrites(projectFolder, "削除")) return;
  if (Ui().MessageBox(kMsgDeleteRegistrationAsk, kCaptionConfirm, Buttons::YesNo,
                      Icon::Question) != Answer::Yes)
    return;
  Ui().Beep();
  RunGuarded([&] {
    CWaitCursor wait;
    remove(numbers);
  });
}

// The batch runs outside RunGuarded: it tells its own failures, and the list is not refilled here.
void CRegListDialog::RunBatch(const std::string& projectFolder,
                              const std::function<void()>& batch) {
  if (!rbdb::ProjectTakesWrites(projectFolder, kBatchAction)) return;
  batch();
}

// Takes every row as displayed, picked or not, and the first `columns` cells of each. What `rows`
// held is replaced even when the list is empty.
bool CRegListDialog::RowsToPrint(int columns, std::vector<std::vector<std::string>>& rows) const {
  const int count = m_list->GetItemCount();
  rows.assign(static_cast<size_t>(count), {});
  if (count == 0) {
    Ui().MessageBox(kMsgNothingToPrint, kCaptionConfirm, Buttons::Ok, Icon::Warning);
    return false;
  }
  for (int r = 0; r < count; ++r)
    for (int c = 0; c < columns; ++c)
      rows[static_cast<size_t>(r)].push_back(m_list->GetItemText(r, c));
  return true;
}

bool CRegListDialog::HandleKey(QKeyEvent* event) {
  const int key = event->key();
  // The operation keys act only more than 150 ms after the last accepted key; a key that comes
  // too early goes on like any other key.
  if (auto action = m_keyActions.find(key); action != m_keyActions.end() && m_keyTime.Accept()) {
    // A copy, so the action outlives any change it makes to m_keyActions while running.
    auto run = action->second;  // Accept took the time already
    run();
    // Restarts the wait at the action's end, so time spent in a dialog it opened does not count
    // towards the 150 ms.
    if (!m_bStampBefore) m_keyTime.Stamp();
    return true;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Enter presses the buttons the list names; on every other control it moves the focus.
    QWidget* focus = focusWidget();
    // False leaves Enter to the focused button itself.
    for (int id : m_enterPress)
      if (focus && focus == Button(id)) return false;
    // The keypad's Enter carries KeypadModifier, which must not count as a modifier here. Enter
    // moves forward, Shift+Enter back; with Ctrl or Alt it is left alone.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier && mods != Qt::ShiftModifier) return false;
    // Unlike an operation key, an Enter that comes too early is swallowed.
    if (!m_keyTime.Accept()) return true;
    if (focus) MoveEnterFocus(mods != Qt::ShiftModifier);
    return true;
  }
  return CSuiteDialog::HandleKey(event);
}

}  // namespace rbui
