/*
 * Edits one column run at a time, held in m_Run and shown as header fields, a floor list and a
 * girder list. LoadRun() fills m_Run from the database or as a new run; the row editors change its
 * entries, while header texts reach it through GetHeader(), which saving, stepping and calculating
 * call first. Leaving the rise floor or the 連 field queues a question, and AskLeftFields() asks
 * what is pending before an action goes on. OnRegister() checks and saves the run and moves to the
 * next number. OnCalc() calculates the run as it stands on screen without saving it.
 */
#include "members/column/ui/dlgcolumnregister.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <iostream>

#include "common/db/batchreport.h"
#include "common/db/dbexception.h"
#include "common/db/startcheck.h"
#include "common/platform/uiservices.h"
#include "common/rebar/membercheck.h"
#include "common/ui/dialogfit.h"
#include "common/ui/dlgprocdatacheck.h"
#include "common/ui/procdatamasters.h"
#include "common/ui/qtext.h"
#include "common/ui/registrationsave.h"
#include "common/ui/settinglistctrl.h"
#include "members/column/columnbatch.h"
#include "members/column/ui/dlgcolumneditors.h"

namespace {

using rbui::NumberText;

// Any answer other than Yes counts as a refusal.
bool Ask(const std::string& text) {
  return rbui::Ui().MessageBox(text, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                               rbui::Icon::Question) == rbui::Answer::Yes;
}

// A run as a new number shows it: header reset, every entry empty.
void ResetRun(CSingleChainRecord* run, std::int32_t number) {
  *run = CSingleChainRecord{};
  CCtrlDBSingleChain().InitRecord(run);
  CCtrlDBSingleChainChain().InitRecords(run);
  CCtrlDBSingleChainGirder().InitRecords(run);
  // Set last, so that the initialisers above cannot leave another number in the record.
  run->RcdNo = number;
}

// Pads to two digits: 7 gives "07".
std::string Format02(int v) { return QString::asprintf("%02d", v).toStdString(); }

// The storey heights of the floor table for the run's floors from its rise floor on.
void TakeStoreyHeights(CSingleChainRecord* run, const CFloorTable& floors) {
  // The table is indexed by the absolute floor and the entries from the rise floor: with rise
  // floor 3, Chains[0] takes FloorLevel[3] and Chains[1] takes FloorLevel[4]. The loop ends at the
  // last entry, at the table's Count or after floor 50, whichever comes first, and later entries
  // keep their height.
  for (int i = 0; i < kSingleChainColumns && run->Floor + i < floors.Count && run->Floor + i <= 50;
       ++i)
    run->Chains[i].ChainHeight = floors.FloorLevel[static_cast<std::size_t>(run->Floor + i)];
}

}  // namespace

CDlgColumnRegister::CDlgColumnRegister(CColumnApp& app, std::int32_t number, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_app(app) {
  setWindowTitle(QStringLiteral(" 柱 構 造 登 録"));
  m_runModal = [](QDialog& dialog) { return dialog.exec(); };
  {
    // The column general method is read once for the dialog's life.
    rbui::CWaitCursor wait;
    m_calc = std::make_unique<CColumnCalc>(m_app);
  }
  ResetRun(&m_Run, number);
  BuildControls();

  SetFunctionKeyGuard(EKeyGuard::EveryKey);
  const std::pair<int, int> keys[] = {{Qt::Key_F1, 7},    {Qt::Key_F5, 1012}, {Qt::Key_F6, 1013},
                                      {Qt::Key_F7, 3},    {Qt::Key_F12, 1}};
  // The keys are tied to button objects, so BuildControls() must have run before this.
  for (const auto& [key, id] : keys) MapKey(key, Button(id));
  MapKey(Qt::Key_Escape, [this] { reject(); });
  ConsumeKeys({Qt::Key_F2, Qt::Key_F3, Qt::Key_F8, Qt::Key_F11});
  SetEnterMovesFocus(true);
  SetMarkField(Edit(1001), kColumnMarkKind);
  StampKeyTime();

  LoadRun(number);
  Edit(2525)->setFocus();
}

// Defined in this file, where CColumnCalc is a complete type, as std::unique_ptr needs to delete
// m_calc.
CDlgColumnRegister::~CDlgColumnRegister() = default;

void CDlgColumnRegister::BuildControls() {
  auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
  auto* layout = new QVBoxLayout(this);
  auto* head = new QGridLayout;
  layout->addLayout(head);
  head->addWidget(label("番号"), 0, 0);
  head->addWidget(MakeEdit(1000, 80, EEdit::Shown), 0, 1);
  head->addWidget(label("基準位置"), 0, 2);
  head->addWidget(MakeEdit(2525, 200), 0, 3, 1, 3);
  head->addWidget(label("立上階層"), 1, 0);
  head->addWidget(MakeEdit(1002, 50), 1, 1);
  head->addWidget(MakeEdit(2530, 100, EEdit::Shown), 1, 2);
  head->addWidget(label("基準符号"), 1, 3);
  head->addWidget(MakeEdit(1001, 100), 1, 4);
  head->addWidget(MakeEdit(1003, 50), 2, 1);
  head->addWidget(label("連"), 2, 2);
  head->addWidget(label("倍数"), 2, 3);
  head->addWidget(MakeEdit(1137, 50), 2, 4);
  head->addWidget(label("下端加算長 (mm)"), 3, 0);
  head->addWidget(MakeEdit(1008, 80), 3, 1);

  auto* lists = new QHBoxLayout;
  layout->addLayout(lists, 1);
  m_floors = new rbui::CSettingListCtrl(this);
  m_floors->setObjectName(QStringLiteral("list1005"));
  std::vector<rbui::CListColumn> floorColumns = {{"基準", 40}, {"階層名称", 90}, {"階高", 60},
                                                 {"柱符号", 70}, {"増打", 40}, {"ｾｯﾄﾊﾞｯｸ", 80}};
  // Nine blank columns bring this list to 15, the same count as the girder list with its 4 and 11.
  for (int i = 0; i < 9; ++i) floorColumns.push_back({"", 10});
  m_floors->InsertColumns(floorColumns);
  m_girders = new rbui::CSettingListCtrl(this);
  m_girders->setObjectName(QStringLiteral("list1006"));
  std::vector<rbui::CListColumn> girderColumns = {{"基準", 40}, {"仕口部", 60}, {"寸法", 60}, {"レベル", 60}};
  for (int i = 0; i < 11; ++i) girderColumns.push_back({"", 10});
  m_girders->InsertColumns(girderColumns);
  RegisterControl(1005, m_floors);
  RegisterControl(1006, m_girders);
  // Side by side, each list keeps the width of all its columns: shared out by the layout, one
  // of them scrolled across.
  rbui::FitListColumns(*m_floors);
  rbui::FitListColumns(*m_girders);
  lists->addWidget(m_floors, 3);
  lists->addWidget(m_girders, 2);
  connect(m_floors, &rbui::CSettingListCtrl::DoubleClicked, this, &CDlgColumnRegister::OnFloorRow);
  connect(m_girders, &rbui::CSettingListCtrl::DoubleClicked, this, &CDlgColumnRegister::OnGirderRow);
  // Both lists show the same top row.
  connect(m_floors->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this](int v) { m_girders->verticalScrollBar()->setValue(v); });
  // The two connections do not chase each other: a scroll bar emits valueChanged() only when its
  // value really changes, so the echo dies out.
  connect(m_girders->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this](int v) { m_floors->verticalScrollBar()->setValue(v); });
  // The list with the focus is drawn green.
  for (rbui::CSettingListCtrl* list : {m_floors, m_girders}) {
    // The list is captured by value because the loop variable is gone when the signal arrives. An
    // empty style sheet brings the normal background back.
    connect(list, &rbui::CSettingListCtrl::FocusChanged, this, [list](bool focus) {
      list->setStyleSheet(focus ? QStringLiteral("QTableWidget { background: rgb(187,255,187); }")
                                : QString());
    });
  }

  auto* keys = new QGridLayout;
  layout->addLayout(keys);
  // The key texts are only labels under the buttons. The keys themselves are mapped in the
  // constructor, so both places have to change together.
  const struct {
    int id;
    const char* text;
    const char* key;
  } buttons[] = {{1010, "断面登録", ""}, {1011, "仕様確認", ""}, {7, "前回複写", "F1"},
                 {1012, "前へ", "F5"},   {1013, "後へ", "F6"},   {3, "計算", "F7"},
                 {1, "登録", "F12"},     {2, "中断", "ESC"}};
  int column = 0;
  for (const auto& b : buttons) {
    keys->addWidget(MakeButton(b.id, b.text), 0, column);
    keys->addWidget(label(b.key), 1, column, Qt::AlignCenter);
    ++column;
  }
  Button(1010)->setEnabled(false);
  Button(1011)->setEnabled(false);
  connect(Button(1), &QPushButton::clicked, this, &CDlgColumnRegister::OnRegister);
  connect(Button(2), &QPushButton::clicked, this, &CDlgColumnRegister::reject);
  connect(Button(3), &QPushButton::clicked, this, &CDlgColumnRegister::OnCalc);
  connect(Button(7), &QPushButton::clicked, this, &CDlgColumnRegister::OnCopyPrevious);
  connect(Button(1012), &QPushButton::clicked, this, &CDlgColumnRegister::OnPrev);
  connect(Button(1013), &QPushButton::clicked, this, &CDlgColumnRegister::OnNext);

  // eventFilter() has to see the focus changes of these two fields, because leaving either of them
  // raises a question.
  Edit(1002)->installEventFilter(this);
  Edit(1003)->installEventFilter(this);
}

// ---- record and fields ----

std::string CDlgColumnRegister::FloorName(int floor) const {
  // A floor outside the table has an empty name, so list rows beyond the last named floor show a
  // blank cell.
  if (floor < 0 || floor >= static_cast<int>(m_app.m_FloorNames.size())) return {};
  return m_app.m_FloorNames[static_cast<std::size_t>(floor)];
}

// Ends in one of three states: the stored run, a new run with the storey heights of the floor
// table, or an empty run marked as unreadable. What m_Run held before is replaced in each case.
void CDlgColumnRegister::LoadRun(std::int32_t number) {
  {
    rbui::CWaitCursor wait;
    // Made a function because it is used twice, here to fill m_Run and by SameStored() with the
    // record shown. Folder and number are captured by value, so it does not depend on the locals
    // of this call.
    const std::function<bool(CSingleChainRecord&)> load =
        [folder = m_app.m_strProjectFolder, number](CSingleChainRecord& run) {
          ResetRun(&run, number);
          return LoadSingleChain(folder, number, &run);
        };
    // A refusal noted for the number shown before must not block 登録 for this one.
    m_unread.Clear();
    // One that cannot be read is refused from 登録, as a stored one.
    bool stored = true;
    try {
      if (!load(m_Run)) {
        stored = false;
        // Reset once more, since a load that found no run may already have written into the
        // record.
        ResetRun(&m_Run, number);
        // A new run shows the floor table's storey heights from the start.
        TakeStoreyHeights(&m_Run, m_app.m_Floors);
      }
    } catch (const CDBException& e) {
      // stored stays true on this path, so a registration that cannot be read is not taken for a
      // new number. The storey heights are not filled in either.
      ResetRun(&m_Run, number);
      m_unread.Tell(rbui::kUnreadRegistration, number, m_app.m_strProjectFolder,
                    "[SingleChain]", e);
    }
    m_shown.Show(m_app.m_strProjectFolder, stored, rbui::SameStored(load, m_Run));
    m_Run.RcdNo = number;
  }
  ShowRun();
}

// Rewrites the whole screen from m_Run. Header texts that GetHeader() has not taken yet are
// overwritten.
void CDlgColumnRegister::ShowRun() {
  SetHeader();
  FillFloorList();
  FillGirderList();
  m_floors->scrollToTop();
  m_girders->scrollToTop();
}

void CDlgColumnRegister::SetHeader() {
  const CSingleChainRecord& r = m_Run;
  Edit(1000)->setText(NumberText(r.RcdNo));
  Edit(2525)->setText(QString::fromStdString(r.GroupInfo));
  Edit(1002)->setText(NumberText(r.Floor));
  if (r.Floor >= 1 && r.Floor <= 50) Edit(2530)->setText(QString::fromStdString(FloorName(r.Floor)));
  Edit(1001)->setText(QString::fromStdString(r.StdMark));
  Edit(1003)->setText(NumberText(r.Continuous));
  Edit(1137)->setText(NumberText(r.Multiple));
  Edit(1008)->setText(NumberText(r.UnderAddLength));
}

// All or nothing: the fields are read into a copy, and a refused one leaves m_Run as it was. Rise
// floor and 連 must be 1 to 50 and 下端加算長 0 to 99999. The number is not read back, because its field
// only shows it.
bool CDlgColumnRegister::GetHeader() {
  CSingleChainRecord r = m_Run;
  if (!ExchangeInt(Edit(1002), r.Floor, 1, 50) || !ExchangeInt(Edit(1003), r.Continuous, 1, 50) ||
      !ExchangeInt(Edit(1137), r.Multiple) || !ExchangeInt(Edit(1008), r.UnderAddLength, 0, 99999))
    return false;
  r.GroupInfo = Edit(2525)->text().toStdString();
  r.StdMark = Edit(1001)->text().toStdString();
  m_Run = std::move(r);
  return true;
}

void CDlgColumnRegister::FillFloorList() {
  std::vector<std::vector<std::string>> rows;
  const int rise = m_Run.Floor;
  // Floors end at 50, so rise floor 48 gives 51 - 48 = 3 rows, for floors 48, 49 and 50. Row i is
  // always Chains[i], which OnFloorRow() relies on when it turns a selected row into an entry.
  for (int i = 0; i < 51 - rise && i < kSingleChainColumns; ++i) {
    const CSingleChainChainEntry& e = m_Run.Chains[i];
    rows.push_back({Format02(i + 1), FloorName(rise + i), std::to_string(e.ChainHeight), e.ChainMark,
                    "無効", "未対応"});
  }
  m_floors->DeleteAllItems();
  m_floors->Fill(rows);
}

void CDlgColumnRegister::FillGirderList() {
  std::vector<std::vector<std::string>> rows;
  const int rise = m_Run.Floor;
  // One row more than the floor list allows: rise floor 48 gives 52 - 48 = 4 rows, numbered 00 to
  // 03. The numbers start at 00 here and at 01 in the floor list.
  for (int i = 0; i < 52 - rise && i < kSingleChainGirders; ++i) {
    const CSingleChainGirderEntry& e = m_Run.Girders[i];
    rows.push_back({Format02(i), e.GirderMark, std::to_string(e.GirderHeight), std::to_string(e.GirderLevel)});
  }
  m_girders->DeleteAllItems();
  m_girders->Fill(rows);
}

void CDlgColumnRegister::AlignLists(const rbui::CSettingListCtrl* from) {
  const rbui::CSettingListCtrl* other = from == m_floors ? m_girders : m_floors;
  // The const comes only from the parameter's type; both lists are this dialog's own and were
  // created non-const, so the cast is valid.
  const_cast<rbui::CSettingListCtrl*>(other)->verticalScrollBar()->setValue(from->verticalScrollBar()->value());
}

// ---- field exits ----

void CDlgColumnRegister::OnRiseFloorLeft() {
  // The header is taken before the question, so a No keeps the new rise floor and spares only the
  // floor and girder entries. A refused field ends this without asking.
  if (!GetHeader()) return;
  Edit(2530)->setText(QString::fromStdString(FloorName(m_Run.Floor)));
  if (!Ask(kMsgColumnFloorResetAsk)) return;
  // The floors are initialised; the header as typed (基準位置, 基準符号, 連, 倍数, 下端加算長)
  // stays.
  const CSingleChainRecord header = m_Run;
  ResetRun(&m_Run, header.RcdNo);
  m_Run.Floor = header.Floor;
  m_Run.GroupInfo = header.GroupInfo;
  m_Run.StdMark = header.StdMark;
  m_Run.Continuous = header.Continuous;
  m_Run.Multiple = header.Multiple;
  m_Run.UnderAddLength = header.UnderAddLength;
  // Has to follow the restored Floor, because the heights are taken from m_Run.Floor on.
  TakeStoreyHeights(&m_Run, m_app.m_Floors);
  FillFloorList();
  m_floors->scrollToTop();
  FillGirderList();
  AlignLists(m_floors);
  SetHeader();
}

void CDlgColumnRegister::OnContinuousLeft() {
  // On Yes the first 連 entries get the 基準符号 and the rest lose their mark: with 連 = 3, entries 0 to
  // 2 are marked and those from 3 on are emptied. Marks set in the row editor are overwritten,
  // hence the question; the heights stay.
  if (!GetHeader()) return;
  if (!Ask(kMsgColumnAutoAsk)) return;
  for (int i = 0; i < kSingleChainColumns; ++i)
    m_Run.Chains[i].ChainMark = i < m_Run.Continuous ? m_Run.StdMark : std::string();
  FillFloorList();
}

void CDlgColumnRegister::AskLeftFields() {
  // A message box runs its own event loop, which can deliver another queued call of this method.
  // m_bInLeave makes that call return at once, so questions do not stack up.
  if (m_leftPending.empty() || m_bInLeave) return;
  if (!m_bDeliveringKeys) {
    // Keys typed after the leaving reach the field that took the focus before the box takes
    // the keyboard. An action among them asks at once (below) before it acts.
    m_bDeliveringKeys = true;
    // A key delivered here can start an action that calls this method again. The flag makes that
    // inner call skip this step and ask directly; the loop below then finds the queue empty.
    QCoreApplication::processEvents();
    m_bDeliveringKeys = false;
  }
  m_bInLeave = true;
  while (!m_leftPending.empty()) {
    const QObject* field = m_leftPending.front();
    // Taken off the queue before its question is asked, so the same leaving cannot be asked about
    // twice. Fields are handled in the order they were left.
    m_leftPending.erase(m_leftPending.begin());
    if (field == Edit(1002))
      OnRiseFloorLeft();
    else
      OnContinuousLeft();
  }
  m_bInLeave = false;
}

bool CDlgColumnRegister::eventFilter(QObject* watched, QEvent* event) {
  const bool field = watched == Edit(1002) || watched == Edit(1003);
  // A message box or another window taking or giving back the focus is no leaving or entering
  // of the field.
  auto byUser = [event] {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
  };
  // Entering the field again makes its next leaving count as a new one.
  if (field && event->type() == QEvent::FocusIn && byUser()) m_leftAsked.erase(watched);
  if (event->type() == QEvent::FocusOut && field) {
    // Left by a click, the field loses the focus a second time once the question's box has
    // given it back: one question per leaving. It is asked once the focus change is over.
    if (byUser() && !m_bInLeave && isVisible() && m_leftAsked.insert(watched).second) {
      m_leftPending.push_back(watched);
      // A zero timer fires from the event loop, after the current event has been dealt with. With
      // the dialog as its context, the call is dropped if the dialog is destroyed first.
      QTimer::singleShot(0, this, [this] { AskLeftFields(); });
    }
  }
  return rbui::CSuiteDialog::eventFilter(watched, event);
}

// Enter in a list opens the editor of the selected row. This has to be tested before the base
// class sees the key, since SetEnterMovesFocus() gives Enter another use there.
bool CDlgColumnRegister::HandleKey(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && event->modifiers() == Qt::NoModifier) {
    if (m_floors->hasFocus()) {
      OnFloorRow();
      return true;
    }
    if (m_girders->hasFocus()) {
      OnGirderRow();
      return true;
    }
  }
  return rbui::CSuiteDialog::HandleKey(event);
}

// ---- row editors ----

void CDlgColumnRegister::OnFloorRow() {
  // Comes before the selection is read, because a Yes to a pending question can reset the entries
  // and refill the list.
  AskLeftFields();
  const std::vector<int> rows = m_floors->SelectedRows();
  if (rows.empty()) {
    rbui::Ui().MessageBox(kMsgColumnSelect, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  rbui::Ui().Beep();
  // The editor works on a single row, so a selection of several ends here after the beep.
  if (rows.size() != 1 || rows[0] >= kSingleChainColumns) return;
  const int i = rows[0];
  CSingleChainChainEntry& entry = m_Run.Chains[i];
  // The editor copies the entry, so m_Run changes only when its result is assigned after Accepted.
  // Row 0 is passed as number 1, matching the 01 in the list.
  CDlgColumnEntryEdit editor(entry, i + 1, FloorName(m_Run.Floor + i), this);
  // Handed on so that an editor opened from this one runs through the same function.
  editor.m_runModal = m_runModal;
  if (m_runModal(editor) != QDialog::Accepted) return;
  entry = editor.Entry();
  // Only the cells that can have changed are rewritten; refilling the list would first delete its
  // rows.
  m_floors->SetItemText(i, 2, QString::asprintf("%ld", static_cast<long>(entry.ChainHeight)).toStdString());
  m_floors->SetItemText(i, 3, entry.ChainMark);
}

void CDlgColumnRegister::OnGirderRow() {
  // Asked first for the same reason as in OnFloorRow(): the answer can replace the girder entries.
  AskLeftFields();
  const std::vector<int> rows = m_girders->SelectedRows();
  if (rows.empty()) {
    rbui::Ui().MessageBox(kMsgColumnSelect, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  rbui::Ui().Beep();
  if (rows.size() != 1 || rows[0] >= kSingleChainGirders) return;
  const int i = rows[0];
  CSingleChainGirderEntry& entry = m_Run.Girders[i];
  // The third argument is the absolute floor used to find the section: girder row 2 of a run with
  // rise floor 3 is looked up for floor 5.
  CDlgColumnGirderEdit editor(entry, i, m_Run.Floor + i, m_app.m_strProjectFolder, this);
  if (m_runModal(editor) != QDialog::Accepted) return;
  entry = editor.Entry();
  m_girders->SetItemText(i, 1, entry.GirderMark);
  m_girders->SetItemText(i, 2, std::to_string(entry.GirderHeight));
  m_girders->SetItemText(i, 3, std::to_string(entry.GirderLevel));
}

// ---- numbers and saving ----

void CDlgColumnRegister::OnRegister() {
  // Saving would write over a registration that could not be shown, so nothing is asked or stored
  // for such a number.
  if (m_unread.Refused()) return;
  AskLeftFields();
  if (!Ask(kMsgColumnRegisterAsk)) return;
  rbui::Ui().Beep();
  if (!GetHeader()) return;
  // A floor entry with a mark but no height is not stored: the user is told which before.
  std::string unsaved;
  // Collects one line for each entry that will be left out. Entry index 2 with mark C1 and height
  // 0 adds "03", the floor's name and "C1" to the question.
  for (int i = 0; i < kSingleChainColumns; ++i) {
    const CSingleChainChainEntry& e = m_Run.Chains[i];
    if (!e.ChainMark.empty() && e.ChainHeight <= 0)
      unsaved += "\n" + Format02(i + 1) + " " + FloorName(m_Run.Floor + i) + " " + e.ChainMark;
  }
  if (!unsaved.empty() &&
      !Ask("階高が 0 の階は登録されません！" + unsaved + "\nこのまま登録しますか？"))
    return;
  {
    // Checked as it will be stored: without the floors of no height.
    CSingleChainRecord stored = m_Run;
    for (CSingleChainChainEntry& e : stored.Chains)
      if (e.ChainHeight <= 0) e.ChainMark.clear();
    // An empty text means the run passed. This stands before SaveRegistration(), so a run that
    // fails the check leaves the database untouched.
    if (const std::string why = CheckColumnRun(stored, EFieldNames::Labels); !why.empty()) {
      rbui::Ui().MessageBox(why, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
      return;
    }
  }
  const std::optional<std::int32_t> saved = rbui::SaveRegistration(
      "ColumnLayout", "run " + std::to_string(m_Run.RcdNo), kMsgColumnSaveFailed,
      [&](std::int32_t number) {
        // The number to store under comes in as an argument and can differ from the one on screen,
        // so it is set in a copy. m_Run takes the number returned once the save has succeeded.
        CSingleChainRecord copy = m_Run;
        copy.RcdNo = number;
        return SaveSingleChain(m_app.m_strProjectFolder, number, &copy);
      },
      {m_app.m_strProjectFolder,
       [this](const std::shared_ptr<CDbConnection>& db) { return ColumnLinesKeys(*db, *m_calc); },
       m_Run.RcdNo, ColumnLinesKey(m_Run, *m_calc), m_shown.Tag(), m_shown.StillShown()});
  // No number means nothing was registered; the run stays on screen for another try.
  if (!saved) return;
  m_shown.Registered();
  m_Run.RcdNo = *saved;
  m_bSaved = true;
  // Kept before LoadRun() replaces m_Run, so that 前回複写 can bring this run into the next number.
  m_Previous = m_Run;
  m_bPrevious = true;
  LoadRun(m_Run.RcdNo + 1);
  Edit(2525)->setFocus();
}

// GetHeader() serves as a check here: a bad header field keeps the run on screen. What it takes
// over is then replaced by LoadRun(), so changes not registered are dropped. Number 1 is the
// lowest.
void CDlgColumnRegister::OnPrev() {
  AskLeftFields();
  if (!GetHeader()) return;
  if (m_Run.RcdNo <= 1) return;
  rbui::Ui().Beep();
  LoadRun(m_Run.RcdNo - 1);
}

// Has no upper limit of its own: a number without a stored run opens as a new one.
void CDlgColumnRegister::OnNext() {
  AskLeftFields();
  if (!GetHeader()) return;
  rbui::Ui().Beep();
  LoadRun(m_Run.RcdNo + 1);
}

// Replaces header, floors and girders with the run last registered in this dialog. Until one has
// been registered there is nothing to copy and only a message appears.
void CDlgColumnRegister::OnCopyPrevious() {
  AskLeftFields();
  if (!m_bPrevious) {
    rbui::Ui().MessageBox(kMsgColumnNoPrevious, rbui::kCaptionConfirm, rbui::Buttons::Ok,
                          rbui::Icon::Information);
    return;
  }
  if (!Ask(kMsgColumnCopyAsk)) return;
  rbui::Ui().Beep();
  const std::int32_t number = m_Run.RcdNo;
  m_Run = m_Previous;
  // The copy brings its own number along, so the number on screen is put back; otherwise 登録 would
  // aim at the earlier run.
  m_Run.RcdNo = number;
  ShowRun();
}

// A pending question is asked before the closing one. No keeps the dialog open with the run as it
// is.
void CDlgColumnRegister::reject() {
  AskLeftFields();
  if (!Ask(kMsgColumnCancelAsk)) return;
  rbui::Ui().Beep();
  rbui::CSuiteDialog::reject();
}

// ---- calculation ----

void CDlgColumnRegister::OnCalc() {
  AskLeftFields();
  // Takes the header as typed, so the calculation uses what is on screen, whether it has been
  // registered or not.
  if (!GetHeader()) return;
  rbui::Ui().Beep();
  if (!m_app.SettingsRead()) return;
  // Emptied before Calculate() receives the list, so that lines of an earlier calculation do not
  // mix with the new ones.
  m_app.m_FabLines.clear();
  CColumnRunInput input;
  CColumnCalc::BuildRunInput(m_Run, &input);
  std::string error;
  // A run that cannot be calculated and a database fault both end as a text in error, which is
  // shown in one place below. Codes are completed only after a successful calculation.
  try {
    rbui::CWaitCursor wait;
    const CColumnCalcResult result = m_calc->Calculate(input, m_app.m_FabLines);
    if (result.Ok())
      m_calc->CompleteCodes(m_app.m_FabLines);
    else if (result.Status == EColumnCalc::NoSection)
      error = std::string(kMsgCalcNoSection) + "\n" + m_calc->FailureText(result);
    else
      error = m_calc->FailureText(result);
  } catch (const CDBException& e) {
    error = std::string(kMsgColumnCalcError) + "\n" +
            rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Project);
  }
  if (!error.empty()) {
    // A run that could not be calculated offers nothing to save.
    m_app.m_FabLines.clear();
    rbui::Ui().MessageBox(error, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  rbui::CDlgProcDataCheck check(ProcDataMastersOf(m_app, &m_app.m_Catalogue), m_app.m_FabLines,
                                m_app.m_strProjectFolder, this);
  // The finder captures this dialog. That holds because check is a local run modally here and is
  // gone before the method returns.
  check.m_findStoredLines = StoredLinesFinder(
      [this](const std::shared_ptr<CDbConnection>& db) { return ColumnLinesKeys(*db, *m_calc); },
      m_Run.RcdNo, ColumnLinesKey(m_Run, *m_calc), m_shown.CheckListTag());
  // The list in the member form, its line editor in the girder form.
  check.SetForm({true, "", true});
  m_runModal(check);
}

// The result of exec() is not used: OnRegister() keeps the dialog open and goes on to the next
// number, so the caller is told whether something was saved and not how the dialog was closed.
bool RunColumnRegister(CColumnApp& app, std::int32_t number, QWidget* parent) {
  CDlgColumnRegister dialog(app, number, parent);
  dialog.exec();
  return dialog.Saved();
}
