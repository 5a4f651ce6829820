#include "members/beam/ui/dlggirderreglist.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "common/db/dbexception.h"
#include "common/db/settingstables.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "common/ui/dlgcopytarget.h"
#include "common/ui/settinglistctrl.h"
#include "members/beam/girderbatch.h"
#include "members/beam/girderreglist.h"
#include "members/beam/ui/dlggirderextoption.h"
#include "members/beam/ui/dlggirderregister.h"
#include "members/beam/ui/girderlistprintjob.h"

namespace {

constexpr char kMsgDeleteAsk[] =
    "一旦、削除すると元に戻せません。\n誤って作業をした場合、もう一度、登録して下さい。\n削除しますか？";
constexpr char kMsgMoveAsk[] = "指定されたレコード [%ld 件] を後方に移動しますか？";
constexpr char kMsgNothingToPrint[] = "印刷する項目がありません。";

}  // namespace

CDlgGirderRegList::CDlgGirderRegList(CGirderApp& app, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_app(app) {
  setWindowTitle(QStringLiteral(" 梁 構 造 登 録 一 覧"));
  {
    rbui::CWaitCursor wait;
    CCtrlDBInfomation info;
    info.m_strFolder = m_app.m_strProjectFolder;
    try {
      info.LoadTexts(&m_Info);
    } catch (const CDBException&) {
      // The header only heads the printed list; without it the list prints with empty texts.
    }
  }

  auto* layout = new QVBoxLayout(this);
  m_list = new rbui::CSettingListCtrl(this);
  m_list->setObjectName(QStringLiteral("list1000"));
  std::vector<rbui::CListColumn> columns = {{"番 号", 50},    {"登録部位", 80}, {"登録階層", 80},
                                            {"基準情報", 150}, {"基準符号", 80}, {"倍数", 50},
                                            {"連", 50},       {"増打個所", 80}};
  for (int i = 0; i < 7; ++i) columns.push_back({"", 10});
  m_list->InsertColumns(columns);
  m_list->SetSingleSelection(false);
  m_list->setMinimumSize(760, 420);
  layout->addWidget(m_list, 1);

  auto* row = new QGridLayout;
  layout->addLayout(row);
  struct ButtonDef {
    int id;
    const char* text;
    const char* key;
  };
  const ButtonDef defs[] = {{1008, "拡張機能", ""}, {1001, "新規登録", "F3"},
                            {1005, "登録編集", "F5"}, {1006, "複写", "F6"},
                            {1007, "一括計算", "F7"}, {1002, "削除", "F8"},
                            {1009, "移動", "F9"},     {1004, "登録検査", "F10"},
                            {1003, "一覧印刷", "F11"}, {0, nullptr, "F12"},
                            {2, "中断", "ESC"}};
  int column = 0;
  for (const ButtonDef& d : defs) {
    auto* key = new QLabel(QString::fromUtf8(d.key), this);
    key->setAlignment(Qt::AlignCenter);
    row->addWidget(key, 0, column);
    if (d.text) {
      auto* button = new QPushButton(QString::fromUtf8(d.text), this);
      button->setObjectName(QStringLiteral("button%1").arg(d.id));
      row->addWidget(button, 1, column);
      m_buttons[d.id] = button;
    }
    ++column;
  }
  m_buttons[1004]->setEnabled(false);

  const std::pair<int, void (CDlgGirderRegList::*)()> handlers[] = {
      {1008, &CDlgGirderRegList::OnExtOptions}, {1001, &CDlgGirderRegList::OnNew},
      {1005, &CDlgGirderRegList::OnEdit},       {1006, &CDlgGirderRegList::OnCopy},
      {1007, &CDlgGirderRegList::OnBatchCalc},  {1002, &CDlgGirderRegList::OnDelete},
      {1009, &CDlgGirderRegList::OnMove},       {1004, &CDlgGirderRegList::OnCheck},
      {1003, &CDlgGirderRegList::OnPrintList}};
  for (const auto& [id, handler] : handlers)
    connect(m_buttons[id], &QPushButton::clicked, this, handler);
  connect(m_buttons[2], &QPushButton::clicked, this, &CDlgGirderRegList::reject);
  connect(m_list, &rbui::CSettingListCtrl::DoubleClicked, this, &CDlgGirderRegList::OnEdit);

  m_keyActions = {{Qt::Key_F3, [this] { OnNew(); }},     {Qt::Key_F5, [this] { OnEdit(); }},
                  {Qt::Key_F6, [this] { OnCopy(); }},    {Qt::Key_F7, [this] { OnBatchCalc(); }},
                  {Qt::Key_F8, [this] { OnDelete(); }},  {Qt::Key_F9, [this] { OnMove(); }},
                  {Qt::Key_F11, [this] { OnPrintList(); }}};

  FillList();
  m_list->setFocus();
  m_keyTime.Stamp();
}

QPushButton* CDlgGirderRegList::Button(int id) const {
  auto found = m_buttons.find(id);
  return found != m_buttons.end() ? found->second : nullptr;
}

void CDlgGirderRegList::SetKeyTimeClock(rbtime::CKeyGuard::NowFn now) {
  SetKeyClock(now);
  m_keyTime = rbtime::CKeyGuard(std::move(now));
}

int CDlgGirderRegList::RunModal(QDialog& dialog) {
  return m_runModal ? m_runModal(dialog) : dialog.exec();
}

void CDlgGirderRegList::RunGuarded(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const CDBException& e) {
    rbui::Ui().MessageBox(e.what(), rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
  }
  try {
    FillList();
  } catch (const CDBException& e) {
    rbui::Ui().MessageBox(e.what(), rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
  }
}

void CDlgGirderRegList::FillList() {
  const int before = m_list->GetItemCount();
  const int top = before > 0 ? m_list->rowAt(0) : -1;  // the top visible row
  rbui::CWaitCursor wait;
  std::vector<CGirderListRow> rows = LoadGirderListRows(m_app.m_strProjectFolder, m_app.m_Floors);
  m_rowNumbers.clear();
  std::vector<std::vector<std::string>> texts;
  texts.reserve(rows.size());
  for (CGirderListRow& row : rows) {
    m_rowNumbers.push_back(row.RcdNo);
    texts.push_back(std::move(row.Texts));
  }
  m_list->DeleteAllItems();
  m_list->Fill(texts);

  // The same rows keep their scroll position; a changed list shows its end.
  const int n = m_list->GetItemCount();
  const int rowHeight = n > 0 ? std::max(1, m_list->rowHeight(0)) : 1;
  const int perPage = std::max(1, m_list->viewport()->height() / rowHeight);
  auto showOnTop = [this](int row) {
    m_list->scrollTo(m_list->model()->index(row, 0), QAbstractItemView::PositionAtTop);
  };
  if (n == before && top >= 0 && n >= perPage)
    showOnTop(top);
  else if (n != before && n > perPage)
    showOnTop(std::clamp(perPage * (n / perPage) + 1, 0, n - 1));
  else
    m_list->scrollToTop();
}

std::vector<std::int32_t> CDlgGirderRegList::SelectedOrComplain() const {
  std::vector<std::int32_t> numbers;
  for (int row : m_list->SelectedRows())
    if (row >= 0 && row < static_cast<int>(m_rowNumbers.size()))
      numbers.push_back(m_rowNumbers[static_cast<size_t>(row)]);
  if (numbers.empty())
    rbui::Ui().MessageBox(rbui::kMsgSelectionIncomplete, rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Error);
  return numbers;
}

void CDlgGirderRegList::OnNew() {
  rbui::Ui().Beep();
  std::int32_t number = 0;
  try {
    rbui::CWaitCursor wait;
    number = NextGirderRcdNo(m_app.m_strProjectFolder);
  } catch (const CDBException& e) {
    rbui::Ui().MessageBox(e.what(), rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  const bool saved = m_runRegister ? m_runRegister(number) : RunGirderRegister(m_app, number, this);
  if (saved) RunGuarded([] {});
}

void CDlgGirderRegList::OnEdit() {
  const std::vector<std::int32_t> numbers = SelectedOrComplain();
  if (numbers.empty()) return;
  rbui::Ui().Beep();
  if (numbers.size() > 1) return;
  const std::int32_t number = numbers.front();
  const bool saved = m_runRegister ? m_runRegister(number) : RunGirderRegister(m_app, number, this);
  if (saved) RunGuarded([] {});
}

void CDlgGirderRegList::OnCopy() {
  const std::vector<std::int32_t> numbers = SelectedOrComplain();
  if (numbers.empty()) return;
  rbui::Ui().Beep();
  rbui::CDlgCopyTarget target(
      [this](int floor) {
        return floor >= 0 && floor < kMaxFloors ? m_app.m_FloorNames[static_cast<size_t>(floor)]
                                                : std::string();
      },
      this);
  if (RunModal(target) != QDialog::Accepted) return;
  RunGuarded([&] {
    rbui::CWaitCursor wait;
    rbui::Ui().Beep();
    CopyGirderRuns(m_app, numbers, target.Target());
  });
}

void CDlgGirderRegList::OnMove() {
  const std::vector<std::int32_t> numbers = SelectedOrComplain();
  if (numbers.empty()) return;
  if (rbui::Ui().MessageBox(rbtext::Format(kMsgMoveAsk, static_cast<long>(numbers.size())),
                            rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  RunGuarded([&] {
    rbui::CWaitCursor wait;
    MoveGirderRunsToEnd(m_app, numbers);
  });
}

void CDlgGirderRegList::OnDelete() {
  const std::vector<std::int32_t> numbers = SelectedOrComplain();
  if (numbers.empty()) return;
  if (rbui::Ui().MessageBox(kMsgDeleteAsk, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  RunGuarded([&] {
    rbui::CWaitCursor wait;
    DeleteGirderRuns(m_app.m_strProjectFolder, numbers);
  });
}

void CDlgGirderRegList::OnBatchCalc() {
  // The batch asks before it starts and tells when it is done; the list is not refilled.
  RunGirderBatch(m_app, false);
}

void CDlgGirderRegList::OnPrintList() {
  rbui::Ui().Beep();
  const int rows = m_list->GetItemCount();
  if (rows == 0) {
    rbui::Ui().MessageBox(kMsgNothingToPrint, rbui::kCaptionConfirm, rbui::Buttons::Ok,
                          rbui::Icon::Warning);
    return;
  }
  std::vector<std::vector<std::string>> texts(static_cast<size_t>(rows));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < kGirderListColumns; ++c)
      texts[static_cast<size_t>(r)].push_back(m_list->GetItemText(r, c));
  const rbtime::LocalDateTime date = m_printDate.year != 0 ? m_printDate : rbtime::LocalNow();
  CGirderListPrintJob job(std::move(texts), m_Info, date);
  job.Print();
}

void CDlgGirderRegList::OnExtOptions() {
  rbui::Ui().Beep();
  CDlgGirderExtOption options(m_app, this);
  RunModal(options);
  if (!options.Started()) return;
  // BeamSpecs may have changed the girder general method.
  try {
    CCtrlDBGirderMethod method;
    method.m_strFolder = m_app.m_strProjectFolder;
    method.LoadSettings(m_app.m_GirderMethod);
  } catch (const CDBException& e) {
    rbui::Ui().MessageBox(e.what(), rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
  }
}

void CDlgGirderRegList::OnCheck() {
  rbui::Ui().Beep();
  rbui::Ui().MessageBox("検査しますか？", rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                        rbui::Icon::Question);
}

bool CDlgGirderRegList::HandleKey(QKeyEvent* event) {
  const int key = event->key();
  // The operation keys act only more than 150 ms after the last accepted key; a key that comes
  // too early goes on like any other key.
  if (auto action = m_keyActions.find(key); action != m_keyActions.end() && m_keyTime.Accept()) {
    auto run = action->second;
    run();
    m_keyTime.Stamp();
    return true;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Enter presses "中断" only; on every other control, push buttons included, it moves the
    // focus.
    QWidget* focus = focusWidget();
    if (focus == m_buttons[2]) return false;
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier && mods != Qt::ShiftModifier) return false;
    if (!m_keyTime.Accept()) return true;
    if (focus) focusNextPrevChild(mods != Qt::ShiftModifier);
    return true;
  }
  return rbui::CSuiteDialog::HandleKey(event);
}

int RunGirderRegList(CGirderApp& app) {
  CDlgGirderRegList list(app);
  list.exec();
  return 0;
}
