/*
 * Lists the processing lines held in m_lines and lets the user add, edit, copy and delete them
 * before saving them to the project database. Each handler changes m_lines and rebuilds the list
 * from it, so a row number is also an index into the array. Saving can first look up lines already
 * stored for the same member and ask whether to replace them. Replacing deletes and inserts within
 * one transaction; otherwise the lines are added beside what is stored. The dialog stays open
 * after a save, whether it worked or not.
 */
#include "common/ui/dlgprocdatacheck.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <sqlite3.h>

#include <algorithm>
#include <iostream>

#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/locations.h"
#include "common/db/startcheck.h"
#include "common/platform/files.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "common/rebar/memberlines.h"
#include "common/rebar/procdatasave.h"
#include "common/ui/dlgprocdataedit.h"
#include "common/ui/settinglistctrl.h"

namespace rbui {

namespace {

// The old key by what differs from the new one: "符号「S1」", "グループ「A」・階「2F」".
std::string FormerKeyText(const CFormerKeyLines& former, const CProcDataMasters& masters) {
  const CMemberLinesKey& before = former.Before;
  const CMemberLinesKey& after = former.After;
  std::vector<std::string> parts;
  if (before.Marks != after.Marks) {
    // The old marks the new key has not; all of them when it only reordered them.
    std::vector<std::string> marks;
    // The first pass takes marks missing from the new key, the second takes all and runs only when
    // the first found none. Old S1, S2 against new S2, S3 gives "S1"; against new S2, S1 it gives
    // "S1・S2". The second find drops repeated marks.
    for (const bool onlyGone : {true, false}) {
      for (const std::string& mark : before.Marks) {
        const bool kept = std::find(after.Marks.begin(), after.Marks.end(), mark) != after.Marks.end();
        if ((onlyGone && kept) || std::find(marks.begin(), marks.end(), mark) != marks.end())
          continue;
        marks.push_back(mark);
      }
      if (!marks.empty()) break;
    }
    std::string text;
    for (const std::string& mark : marks) text += (text.empty() ? "" : "・") + mark;
    parts.push_back("符号「" + text + "」");
  }
  if (before.Group != after.Group) parts.push_back("グループ「" + before.Group + "」");
  // A former key without a floor has nothing to name, so that difference is passed over.
  if (before.Floor && before.Floor != after.Floor) {
    std::string name = masters.FloorName(*before.Floor);
    // A floor the masters have no name for is shown by its number.
    if (name.empty()) name = std::to_string(*before.Floor);
    parts.push_back("階「" + name + "」");
  }
  // Reached when none of the differences above could be named, so the sentence still has a
  // subject.
  if (parts.empty()) return "登録内容";
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : "・") + part;
  return text;
}

}  // namespace

// Builds the replace question and, when some of the found lines stand under a former key, adds a
// sentence saying so. With 5 lines found and 2 of them former, the wording that carries the number
// 2 is used; with 5 of 5, the wording for all.
std::string ReplaceLinesQuestion(const CFoundLines& stored, const CProcDataMasters& masters) {
  const int count = stored.Count();
  std::string question = rbtext::Format(kMsgReplaceLinesAsk, count);
  if (!stored.Former || stored.Former->Lines <= 0) return question;
  const std::string key = FormerKeyText(*stored.Former, masters);
  const std::string former =
      stored.Former->Lines >= count
          ? rbtext::Format(kMsgReplaceAllFormerLines, key.c_str())
          : rbtext::Format(kMsgReplaceFormerLines, stored.Former->Lines, key.c_str());
  // After the line that counts them.
  const std::size_t end = question.find('\n');
  // The newline at `end` is used twice, closing the counting line and then the inserted one:
  // "A\nB" becomes "A\nformer\nB". A question of one line gets the sentence appended.
  return end == std::string::npos ? question + "\n" + former
                                  : question.substr(0, end + 1) + former + question.substr(end);
}

CDlgProcDataCheck::CDlgProcDataCheck(const CProcDataMasters& masters, CProcDataArray& lines,
                                     std::string projectFolder, QWidget* parent)
    : CSuiteDialog(parent),
      m_masters(masters),
      m_lines(lines),
      m_strProjectFolder(std::move(projectFolder)) {
  setWindowTitle(QStringLiteral("加工明細チェック一覧"));
  // OnNew and OnEdit run the editor through this function, so it can be replaced; a false result
  // means the edit is dropped.
  m_runEditor = [](CDlgProcDataEdit& dialog) { return dialog.exec() == QDialog::Accepted; };

  auto* layout = new QVBoxLayout(this);
  m_list = new CSettingListCtrl(this);
  m_list->setObjectName(QStringLiteral("list1000"));
  m_list->InsertColumns({{"No.", 45},       {"階層名称", 80},   {"部材名称", 80},
                         {"符号", 80},      {"部位名称", 80},   {"形状", 50},
                         {"材質", 80},      {"径", 50},         {"長さ", 80},
                         {"本数", 50},      {"倍数", 50},       {"総本数", 60},
                         {"圧接個所数", 60}, {"溶接個所数", 60}, {"切断個所数", 60},
                         {"グループ名称", 100}});
  // Several rows may be selected for copying, while editing and deleting act on exactly one.
  m_list->SetSingleSelection(false);
  m_list->setMinimumSize(900, 360);
  layout->addWidget(m_list, 1);

  auto* keys = new QGridLayout;
  layout->addLayout(keys);
  auto button = [this](int id, const char* text) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setObjectName(QStringLiteral("button%1").arg(id));
    return b;
  };
  m_btnNew = button(1001, "新規登録");
  m_btnEdit = button(1005, "登録編集");
  m_btnCopy = button(1006, "複写");
  m_btnDelete = button(1002, "削除");
  m_btnSave = button(3, "保存");
  m_btnCancel = button(2, "中断");
  m_btnOk = button(1, "OK");
  m_btnOk->setEnabled(false);
  m_btnOk->hide();
  // One column per key label; F7, F9, F10 and F11 have no button.
  const char* labels[] = {"F3", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "ESC"};
  QPushButton* under[] = {m_btnNew, m_btnEdit, m_btnCopy, nullptr, m_btnDelete,
                          nullptr,  nullptr,   nullptr,   m_btnSave, m_btnCancel};
  // The two arrays run in parallel: an entry added to one needs its partner in the other, and the
  // bound of 10 must follow.
  for (int c = 0; c < 10; ++c) {
    if (under[c]) keys->addWidget(under[c], 0, c);
    keys->addWidget(new QLabel(QString::fromUtf8(labels[c]), this), 1, c, Qt::AlignCenter);
  }

  connect(m_btnNew, &QPushButton::clicked, this, &CDlgProcDataCheck::OnNew);
  connect(m_btnEdit, &QPushButton::clicked, this, &CDlgProcDataCheck::OnEdit);
  connect(m_btnCopy, &QPushButton::clicked, this, &CDlgProcDataCheck::OnCopy);
  connect(m_btnDelete, &QPushButton::clicked, this, &CDlgProcDataCheck::OnDelete);
  connect(m_btnSave, &QPushButton::clicked, this, &CDlgProcDataCheck::OnSave);
  connect(m_btnCancel, &QPushButton::clicked, this, &CDlgProcDataCheck::reject);
  connect(m_list, &CSettingListCtrl::DoubleClicked, this, &CDlgProcDataCheck::OnEdit);

  // The keys call the same handlers as the buttons, so both ways ask the same questions.
  MapKey(Qt::Key_F3, [this] { OnNew(); });
  MapKey(Qt::Key_F5, [this] { OnEdit(); });
  MapKey(Qt::Key_F6, [this] { OnCopy(); });
  MapKey(Qt::Key_F8, [this] { OnDelete(); });
  MapKey(Qt::Key_F12, [this] { OnSave(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2});
  SetEnterMovesFocus(true);
  StampKeyTime();
  FillList();
}

// The ids are those given to the button helper in the constructor; any other id gives null.
QPushButton* CDlgProcDataCheck::Button(int id) const {
  switch (id) {
    case 1: return m_btnOk;
    case 2: return m_btnCancel;
    case 3: return m_btnSave;
    case 1001: return m_btnNew;
    case 1002: return m_btnDelete;
    case 1005: return m_btnEdit;
    case 1006: return m_btnCopy;
  }
  return nullptr;
}

void CDlgProcDataCheck::SetTitle(const std::string& title) {
  // An empty title keeps the one set by the constructor.
  if (!title.empty()) setWindowTitle(QString::fromStdString(title));
}

// Must run after every change to m_lines: the handlers use selected row numbers directly as array
// indexes.
void CDlgProcDataCheck::FillList() {
  std::vector<std::vector<std::string>> rows;
  rows.reserve(m_lines.size());
  for (const CProcDataRecord& line : m_lines) rows.push_back(ProcDataCheckRow(m_masters, line));
  m_list->DeleteAllItems();
  m_list->Fill(rows);
}

void CDlgProcDataCheck::OnNew() {
  Ui().Beep();
  CDlgProcDataEdit dialog(m_masters, this, m_form.EditorForm());
  // The number passed is the index the line will get when appended: with 3 lines present it is 3.
  dialog.SetNewLineNumber(static_cast<std::int32_t>(m_lines.size()));
  if (m_runEditor(dialog)) m_lines.push_back(dialog.Record());
  FillList();
}

void CDlgProcDataCheck::OnEdit() {
  Ui().Beep();
  const std::vector<int> rows = m_list->SelectedRows();
  Ui().Beep();
  // No selection, several rows, or a row past the end of the array leaves everything as it is.
  if (rows.size() != 1 || rows.front() >= static_cast<int>(m_lines.size())) return;
  const int i = rows.front();
  CDlgProcDataEdit dialog(m_masters, this, m_form.EditorForm());
  // The editor is given the line through SetRecord, and the array takes the result back only after
  // acceptance.
  dialog.SetRecord(m_lines[i]);
  if (!m_runEditor(dialog)) return;
  m_lines[i] = dialog.Record();
  FillList();
}

void CDlgProcDataCheck::OnCopy() {
  Ui().Beep();
  const std::vector<int> rows = m_list->SelectedRows();
  Ui().Beep();
  // Copies first, then append: the selected lines are read before the array grows.
  CProcDataArray copies;
  // Rows outside the array are skipped; the copies land at the end in the order of the selection,
  // without a question.
  for (int i : rows)
    if (i >= 0 && i < static_cast<int>(m_lines.size())) copies.push_back(m_lines[i]);
  m_lines.insert(m_lines.end(), copies.begin(), copies.end());
  FillList();
}

void CDlgProcDataCheck::OnDelete() {
  const std::vector<int> rows = m_list->SelectedRows();
  Ui().Beep();
  // With no row or several rows selected nothing is asked or deleted, and the list is just
  // refilled.
  if (rows.size() == 1 && rows.front() < static_cast<int>(m_lines.size())) {
    if (Ui().MessageBox(kMsgDeleteProcData, kCaptionConfirm, Buttons::YesNo, Icon::Question) !=
        Answer::Yes) {
      return;
    }
    m_lines.erase(m_lines.begin() + rows.front());
  }
  FillList();
}

void CDlgProcDataCheck::OnSave() {
  // Nothing to ask about: an empty list is told so at once.
  if (m_lines.empty()) {
    SaveToProcData();
    return;
  }
  // Checked before the question, so the user is not asked to confirm a save the project would not
  // take.
  if (!rbdb::ProjectTakesWrites(m_strProjectFolder, "保存")) return;
  if (Ui().MessageBox(kMsgSaveProcData, kCaptionConfirm, Buttons::YesNo, Icon::Question) !=
      Answer::Yes) {
    return;
  }
  Ui().Beep();
  SaveToProcData();
}

// Returns true once the lines are stored. Every false return comes after a message or a question
// the user declined, so the caller need not report anything.
bool CDlgProcDataCheck::SaveToProcData() {
  if (m_lines.empty()) {
    Ui().MessageBox(kMsgNoLinesToSave, kCaptionConfirm, Buttons::Ok, Icon::Information);
    return false;
  }
  CWaitCursor wait;
  std::string error;
  // The member form remembers no number: every save numbers after the table's highest alone.
  std::int32_t last = m_form.Member ? 0 : m_nLastRcdNo;
  std::shared_ptr<CDbConnection> db;
  bool replacing = false;
  CFoundLines stored;
  // Without this function no stored lines are looked for, replacing stays false and the lines are
  // simply added.
  if (m_findStoredLines) {
    try {
      db = CDbConnection::Get(rbfs::ResolveCaseInsensitive(m_strProjectFolder, kProjectDbFile));
      stored = m_findStoredLines(db);
    } catch (const CDBException& e) {
      // Added beside lines it could not see, the save would double the member's lines.
      std::cerr << "[ProcData]: the stored lines cannot be read: " << e.what() << '\n';
      const std::string reason = rbdb::DatabaseFaultBrief(e);
      Ui().MessageBox(rbtext::Format(kMsgSaveLinesUnreadable, reason.c_str(),
                                     rbdb::ReadStopAdvice(e, "保存").c_str()),
                      kCaptionError, Buttons::Ok, Icon::Error);
      return false;
    }
    // Only an explicit No adds beside lines that may be this member's: the default and Escape
    // save nothing.
    if (stored.Unclear > 0 &&
        Ui().MessageBox(rbtext::Format(kMsgUnclearLinesAsk, stored.Unclear), kCaptionConfirm,
                        Buttons::YesNoCancel, Icon::Question) != Answer::No)
      return false;
    // Any answer but Yes keeps the stored lines and saves the new ones beside them in the else
    // branch below.
    replacing = stored.Count() > 0 &&
                Ui().MessageBox(ReplaceLinesQuestion(stored, m_masters), kCaptionConfirm,
                                Buttons::YesNo, Icon::Question) == Answer::Yes;
  }
  int code = 0;  // SQLite's, of a failed database step
  if (replacing) {
    // The member's stored lines, found again inside the transaction (not by the numbers counted
    // for the question), and the new ones change together.
    bool saved = false;
    try {
      CTransaction tx(db);
      // Searching again covers lines that changed while the question was open; deleting by the
      // earlier result could miss some of them.
      const CFoundLines again = m_findStoredLines(db);
      DeleteFoundLines(*db, again);
      CProcDataNumbering numbering;
      numbering.LastRcdNo = last;
      // The leading :: picks the free function; the plain name would mean this method. Commit is
      // reached only when it returns true, and `last` moves on after the commit, so a failed save
      // does not advance the numbering.
      if (::SaveToProcData(db, m_lines, numbering, &error, ELinesChecked::No,
                           again.Owner ? &*again.Owner : nullptr)) {
        tx.Commit();
        last = numbering.LastRcdNo;
        saved = true;
      }
    } catch (const CDBException& e) {
      code = e.m_nRetCode;
      error = rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Project);
    }
    if (saved) {
      // Kept for the next save from this dialog, which then starts from this number.
      if (!m_form.Member) m_nLastRcdNo = last;
      return true;
    }
  } else if (::SaveToProcData(m_strProjectFolder, m_lines, last, &error,
                              stored.Owner ? &*stored.Owner : nullptr, &code)) {
    if (!m_form.Member) m_nLastRcdNo = last;
    return true;
  }
  // Another program's lock past the wait is no fault of the file: the save is done again, not
  // the project opened again as a fault of the file would need.
  const int primary = code & 0xff;
  // SQLite keeps the primary code in the low byte of an extended one: 517 (SQLITE_BUSY_SNAPSHOT) &
  // 0xff is 5, SQLITE_BUSY. Comparing the whole code would miss such variants. A code of 0 leaves
  // the error text as reported.
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) error = kMsgSaveProcDataBusy;
  Ui().MessageBox(std::string(kMsgSaveProcDataFailed) + "\n" + error, kCaptionError, Buttons::Ok,
                  Icon::Error);
  return false;
}

// Closes without asking about unsaved lines, and does not undo changes already made to m_lines.
void CDlgProcDataCheck::reject() {
  Ui().Beep();
  CSuiteDialog::reject();
}

}  // namespace rbui
