/*
 * Lists the project's girder runs and routes each button or key to the function that does the work
 * on the tables. The constructor loads the project header, builds the frame, connects the commands
 * and then opens the list, which FillList loads. Copy and move take the selected numbers first,
 * then check that the project takes writes, then let the user answer, and change the tables inside
 * RunGuarded. All commands share the context m_app, whose settings are read again before a batch
 * and after the extended options have started a program.
 */
#include "members/beam/ui/dlggirderreglist.h"

#include <QPushButton>

#include <algorithm>

#include "common/db/dbexception.h"
#include "common/db/settingstables.h"
#include "common/db/startcheck.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "common/print/listprintjob.h"
#include "common/ui/dlgcopytarget.h"
#include "common/ui/settinglistctrl.h"
#include "members/beam/girderbatch.h"
#include "members/beam/girderlistprint.h"
#include "members/beam/girderreglist.h"
#include "members/beam/ui/dlggirderextoption.h"
#include "members/beam/ui/dlggirderregister.h"

namespace {

// %ld takes a long, so OnMove casts the selection's size; three selected runs show as [3 件].
constexpr char kMsgMoveAsk[] = "指定されたレコード [%ld 件] を後方に移動しますか？";

}  // namespace

CDlgGirderRegList::CDlgGirderRegList(CGirderApp& app, QWidget* parent)
    : rbui::CRegListDialog(parent), m_app(app) {
  setWindowTitle(QStringLiteral(" 梁 構 造 登 録 一 覧"));
  // Nothing loads this copy again, so a header changed while the window is open reaches the
  // printed list only after reopening.
  m_Info = LoadListHeader(m_app.m_strProjectFolder);

  // The ids given here are the ones Button, ConnectCommands and SetEnterPressButtons refer to
  // below, so change them together.
  BuildFrame({{"番 号", 50},
              {"登録部位", 80},
              {"登録階層", 80},
              {"基準情報", 150},
              {"基準符号", 80},
              {"倍数", 50},
              {"連", 50},
              {"増打個所", 80}},
             7,
             {{1008, "拡張機能", ""},
              {1001, "新規登録", "F3"},
              {1005, "登録編集", "F5"},
              {1006, "複写", "F6"},
              {1007, "一括計算", "F7"},
              {1002, "削除", "F8"},
              {1009, "移動", "F9"},
              {1004, "登録検査", "F10"},
              {1003, "一覧印刷", "F11"},
              {0, nullptr, "F12"},
              {2, "中断", "ESC"}});
  Button(1004)->setEnabled(false);

  // The extended options have a button but no key. The last argument is the double-click action.
  ConnectCommands(this,
                  {{1008, &CDlgGirderRegList::OnExtOptions}, {1001, &CDlgGirderRegList::OnNew},
                   {1005, &CDlgGirderRegList::OnEdit},       {1006, &CDlgGirderRegList::OnCopy},
                   {1007, &CDlgGirderRegList::OnBatchCalc},  {1002, &CDlgGirderRegList::OnDelete},
                   {1009, &CDlgGirderRegList::OnMove},       {1004, &CDlgGirderRegList::OnCheck},
                   {1003, &CDlgGirderRegList::OnPrintList}},
                  {{Qt::Key_F3, &CDlgGirderRegList::OnNew},
                   {Qt::Key_F5, &CDlgGirderRegList::OnEdit},
                   {Qt::Key_F6, &CDlgGirderRegList::OnCopy},
                   {Qt::Key_F7, &CDlgGirderRegList::OnBatchCalc},
                   {Qt::Key_F8, &CDlgGirderRegList::OnDelete},
                   {Qt::Key_F9, &CDlgGirderRegList::OnMove},
                   {Qt::Key_F11, &CDlgGirderRegList::OnPrintList}},
                  &CDlgGirderRegList::OnEdit);
  // Enter presses "中断" only; on every other control, push buttons included, it moves the
  // focus.
  SetEnterPressButtons({2});

  ShowBatchRange();
  OpenList();
}

void CDlgGirderRegList::FillList() {
  rbui::CWaitCursor wait;
  ShowRegistrations(LoadGirderListRows(m_app.m_strProjectFolder, m_app.m_Floors));
}

void CDlgGirderRegList::OnNew() {
  // The number is passed as a function, so it is looked up in the tables when RegisterNew asks for
  // it.
  RegisterNew([this] { return NextGirderRcdNo(m_app.m_strProjectFolder); }, OpenRegister());
}

void CDlgGirderRegList::OnEdit() { EditSelected(OpenRegister()); }

CDlgGirderRegList::RegisterRunner CDlgGirderRegList::OpenRegister() {
  // The result is true when a run was saved in the editor, which tells the list to refill. The
  // runner holds this window and must not outlive it.
  return [this](std::int32_t n) { return RunGirderRegister(m_app, n, this); };
}

void CDlgGirderRegList::OnCopy() {
  const std::vector<std::int32_t> numbers = SelectedOrComplain();
  if (numbers.empty()) return;
  // Checked before the target dialog opens, so nobody fills it in for a project that refuses the
  // copy.
  if (!rbdb::ProjectTakesWrites(m_app.m_strProjectFolder, rbui::kCopyAction)) return;
  rbui::Ui().Beep();
  rbui::CDlgCopyTarget target(
      [this](int floor) {
        // The range is tested before the cast: floor -1 would otherwise become a huge index.
        // Floors outside 0 to kMaxFloors - 1 get an empty name.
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
  if (!rbdb::ProjectTakesWrites(m_app.m_strProjectFolder, "移動")) return;
  // Any answer but Yes leaves the order of the runs as it was.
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
  DeleteSelected(m_app.m_strProjectFolder, [this](const std::vector<std::int32_t>& numbers) {
    DeleteGirderRuns(m_app.m_strProjectFolder, numbers);
  });
}

void CDlgGirderRegList::OnBatchCalc() {
  RunBatch(m_app.m_strProjectFolder, [this] {
    // The batch calculates from the settings as stored now, not as the list found them.
    m_app.ReadSettingsAgain();
    RunGirderBatch(m_app, false);
  });
}

void CDlgGirderRegList::OnPrintList() {
  rbui::Ui().Beep();
  std::vector<std::vector<std::string>> texts;
  if (!RowsToPrint(kGirderListColumns, texts)) return;
  // The construction text is made from m_Info, so nothing is printed when HeaderRead refuses.
  if (!HeaderRead()) return;
  CListPrintJob job(GirderListPrintSpec(), std::move(texts), GirderListConstructionText(m_Info),
                    PrintDate());
  job.Print();
}

void CDlgGirderRegList::ShowBatchRange() {
  const std::optional<CBatchRange> range = m_app.ActiveBatchRange();
  // Without an active range the empty text clears a note left from an earlier one.
  SetListNote(range ? BatchRangeText(*range) : std::string());
}

void CDlgGirderRegList::OnExtOptions() {
  rbui::Ui().Beep();
  CDlgGirderExtOption options(m_app, this);
  RunModal(options);
  // Comes before the Started test because the range can change without any program having been
  // started.
  ShowBatchRange();
  if (!options.Started()) return;
  // BeamSpecs may have changed the girder general method.
  try {
    CCtrlDBGirderMethod method;
    // The folder must be set before LoadSettings, which reads from it.
    method.m_strFolder = m_app.m_strProjectFolder;
    method.LoadSettings(m_app.m_GirderMethod);
  } catch (const CDBException& e) {
    ReportDbError(e);
  }
}

void CDlgGirderRegList::OnCheck() {
  rbui::Ui().Beep();
  rbui::Ui().MessageBox(rbui::kMsgCheckRegistrationAsk, rbui::kCaptionConfirm,
                        rbui::Buttons::YesNo, rbui::Icon::Question);
}

int RunGirderRegList(CGirderApp& app) {
  CDlgGirderRegList list(app);
  // Blocks until the window closes; its result is dropped and the exit status is always 0.
  list.exec();
  return 0;
}
