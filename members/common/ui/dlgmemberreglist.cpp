/*
 * Runs the registration list window for five member kinds, whose differences lie in a table of
 * forms instead of in a class for each. The constructor picks the form, builds the frame from it,
 * ties buttons and keys to the handlers and opens the list last. The handlers mostly pass a lambda
 * with the database work to the base dialog's helpers, which supply the selected numbers. What
 * differs by program, such as the register window, the extension, the batch or the copy to floors,
 * comes in through m_hooks.
 */
#include "members/common/ui/dlgmemberreglist.h"

#include <QAction>
#include <QGuiApplication>
#include <QPushButton>
#include <optional>

#include "common/db/ctrltables.h"
#include "common/db/dbexception.h"
#include "common/db/startcheck.h"
#include "common/platform/uiservices.h"
#include "common/print/listprintjob.h"
#include "common/ui/dlgabout.h"
#include "common/ui/dlgcopytarget.h"
#include "members/common/memberbatch.h"

namespace {

// The buttons with Enter's pass list of the footing and footing-column lists.
const std::set<int> kEnterPressAll = {2, 1001, 1005, 1002, 1004, 1003};

// 1824 is the width for Column, Footing and Pedestal; Wall and Slab set their own afterwards,
// equal to the first number of their last print column.
CListPrintSpec PrintSpec(const char* title, std::vector<CListPrintColumn> columns) {
  CListPrintSpec spec;
  spec.m_strTitle = title;
  spec.m_nTableWidth = 1824;
  spec.m_columns = std::move(columns);
  return spec;
}

// The forms are filled by position, so a value put in the wrong place among the neighbouring flags
// still compiles. Each form names its columns twice, for the window and for the print, with the
// same headings in the same order; change both together.
std::vector<CMemberListForm> MakeForms() {
  using A = EListCellAlign;
  std::vector<CMemberListForm> forms;
  forms.push_back({EMemberList::Column,
                   " 柱 構 造 登 録 一 覧",
                   1008,
                   "拡張機能",
                   "柱構造計算",
                   true,
                   false,
                   {2},
                   EMemberListF12::Nothing,
                   false,
                   {{"番 号", 50},
                    {"基準情報", 250},
                    {"立上階層", 100},
                    {"基準符号", 100},
                    {"倍数", 50},
                    {"連", 50}},
                   PrintSpec("柱構造登録", {{"番 号", 112, 56, A::Centre},
                                            {"基準情報", 700, 127, A::Left},
                                            {"立上階層", 810, 755, A::Centre, 23},
                                            {"基準符号", 978, 825, A::Left, 23},
                                            {"倍数", 1088, 1033, A::Centre, 23},
                                            {"連", 1198, 1143, A::Centre, 23}})});
  // This pass list leaves out copy (1006), batch (1007) and the extension button (1009 here).
  forms.push_back({EMemberList::Footing,
                   " 基 礎 構 造 登 録 一 覧",
                   1009,
                   "拡張",
                   "基礎構造計算",
                   true,
                   true,
                   kEnterPressAll,
                   EMemberListF12::CloseQuietly,
                   true,
                   {{"番 号", 50},
                    {"符号", 100},
                    {"階 層 名 称", 150},
                    {"基準情報", 250},
                    {"倍数", 50}},
                   PrintSpec("基礎構造登録", {{"番 号", 112, 56, A::Centre},
                                              {"符号", 280, 127, A::Left},
                                              {"階 層 名 称", 580, 295, A::Left},
                                              {"基準情報", 1176, 595, A::Left},
                                              {"倍数", 1286, 1231, A::Centre}})});
  // Shares the extension id 1008 with Column and Wall, while Footing has 1009 and Slab 1041; the
  // constructor therefore takes the id from the form.
  forms.push_back({EMemberList::Pedestal,
                   "基礎柱構造登録一覧",
                   1008,
                   "拡張機能",
                   "基礎柱構造計算",
                   false,
                   true,
                   kEnterPressAll,
                   EMemberListF12::Accept,
                   false,
                   {{"番 号", 50},
                    {"符号", 80},
                    {"階 層 名 称", 120},
                    {"基準情報", 200},
                    {"倍数", 50},
                    {"高さ", 80}},
                   PrintSpec("基礎柱構造登録", {{"番 号", 112, 56, A::Centre},
                                                {"符号", 280, 127, A::Left},
                                                {"階 層 名 称", 588, 295, A::Left},
                                                {"基準情報", 1190, 603, A::Left},
                                                {"倍数", 1300, 1245, A::Centre},
                                                {"高さ", 1454, 1377, A::Centre}})});
  // Built as a variable because the members set by name below are not in the positional list; they
  // must be set before the form is moved into the table.
  CMemberListForm wall{EMemberList::Wall,
                       " 壁 構 造 登 録 一 覧",
                       1008,
                       "拡張機能",
                       "壁構造計算",
                       false,
                       false,
                       {2},
                       EMemberListF12::Nothing,
                       false,
                       {{"番号", 40},
                        {"符号", 80},
                        {"階層名称", 80},
                        {"グループ名称", 150},
                        {"寸法(高さ×範囲)", 150},
                        {"倍数", 40},
                        {"開口数", 60}},
                       PrintSpec("壁構造登録", {{"番号", 112, 56, A::Centre},
                                                {"符号", 308, 127, A::Left},
                                                {"階層名称", 644, 323, A::Left},
                                                {"グループ名称", 1120, 659, A::Left},
                                                {"寸法(高さ×範囲)", 1428, 1274, A::Centre},
                                                {"倍数", 1526, 1477, A::Centre},
                                                {"開口数", 1626, 1576, A::Centre}})};
  wall.Print.m_nTableWidth = 1626;
  wall.AskCopyTarget = true;
  wall.KeepHeightBox = true;
  wall.AboutEntry = "PanelLayout のﾊﾞｰｼﾞｮﾝ情報(&A)...";
  wall.AboutCaption = "PanelLayoutのﾊﾞｰｼﾞｮﾝ情報";
  wall.AboutText = "PanelLayout Version 1.0";
  forms.push_back(std::move(wall));
  CMemberListForm slab{EMemberList::Slab,
                       " 床 版 構 造 登 録 一 覧",
                       1041,
                       "拡張",
                       "床版構造計算",
                       false,
                       false,
                       kEnterPressAll,
                       EMemberListF12::Nothing,
                       false,
                       {{"番 号", 50},
                        {"符号", 95},
                        {"階層名称", 100},
                        {"基準寸法(mm)", 200},
                        {"登録位置", 200},
                        {"倍数", 50}},
                       PrintSpec("床構造登録", {{"番 号", 112, 56, A::Centre},
                                                {"符号", 308, 127, A::Left},
                                                {"階層名称", 644, 323, A::Left},
                                                {"基準寸法(mm)", 952, 798, A::Centre},
                                                {"登録位置", 1638, 967, A::Left},
                                                {"倍数", 1748, 1693, A::Centre}})};
  // Replaces the 1824 that PrintSpec put in, to fit the last column at 1748.
  slab.Print.m_nTableWidth = 1748;
  slab.AskCopyTarget = true;
  slab.BeepAfterDelete = true;
  slab.AboutEntry = "DeckLayout のﾊﾞｰｼﾞｮﾝ情報(&A)...";
  slab.AboutCaption = "DeckLayoutのﾊﾞｰｼﾞｮﾝ情報";
  slab.AboutText = "DeckLayout Version 1.0";
  forms.push_back(std::move(slab));
  return forms;
}

// The batch of a program that calculates nothing yet: it chooses no registration.
class CNoMembersStep : public IMemberBatchStep {
 public:
  // An empty choice leaves no registration number to load or calculate; the overrides below only
  // complete the interface.
  std::vector<std::int32_t> ChooseMembers(const std::shared_ptr<CDbConnection>&) override {
    return {};
  }
  void Load(const std::shared_ptr<CDbConnection>&, std::int32_t) override {}
  std::int32_t LogFloor() const override { return 0; }
  std::int32_t LogPartCode() const override { return 0; }
  bool Calculate(const std::shared_ptr<CDbConnection>&, CProcDataArray&, std::string&) override {
    return false;
  }
};

}  // namespace

// The table is built once, on the first call, and never changes, so the returned reference holds
// for the program's run. A kind without an entry gets the first form, Column.
const CMemberListForm& MemberListForm(EMemberList kind) {
  static const std::vector<CMemberListForm> forms = MakeForms();
  for (const CMemberListForm& form : forms)
    if (form.Kind == kind) return form;
  return forms.front();
}

// m_form is set before the body runs, since the caption, columns, buttons and keys are all taken
// from it. The hooks are moved in and belong to the window from then on.
CDlgMemberRegList::CDlgMemberRegList(CMemberApp& app, EMemberList kind, CMemberListHooks hooks,
                                     QWidget* parent)
    : rbui::CRegListDialog(parent),
      m_app(app),
      m_form(MemberListForm(kind)),
      m_hooks(std::move(hooks)) {
  setWindowTitle(QString::fromUtf8(m_form.Caption));
  m_Info = LoadListHeader(m_app.m_strProjectFolder);

  // The second argument makes up 15 together with the number of columns: Footing's 5 give 10,
  // Wall's 7 give 8. The F12 entry has id 0 and no text; what that key does is set by the switch
  // further down.
  BuildFrame(m_form.Columns, 15 - static_cast<int>(m_form.Columns.size()),
             {{m_form.ExtensionId, m_form.ExtensionText, ""},
              {1001, "新規登録", "F3"},
              {1005, "登録編集", "F5"},
              {1006, "複写", "F6"},
              {1007, "一括計算", "F7"},
              {1002, "削除", "F8"},
              {1004, "登録検査", "F10"},
              {1003, "一覧印刷", "F11"},
              {0, nullptr, "F12"},
              {2, "中断", "ESC"}});
  // Has to follow BuildFrame, which makes the buttons. The check has no entry among the keys below
  // either.
  Button(1004)->setEnabled(false);

  // The ids must match those given to BuildFrame. Six commands have both a button and a key; the
  // extension and the check have a button only.
  ConnectCommands(this,
                  {{m_form.ExtensionId, &CDlgMemberRegList::OnExtension},
                   {1001, &CDlgMemberRegList::OnNew},
                   {1005, &CDlgMemberRegList::OnEdit},
                   {1006, &CDlgMemberRegList::OnCopy},
                   {1007, &CDlgMemberRegList::OnBatchCalc},
                   {1002, &CDlgMemberRegList::OnDelete},
                   {1004, &CDlgMemberRegList::OnCheck},
                   {1003, &CDlgMemberRegList::OnPrintList}},
                  {{Qt::Key_F3, &CDlgMemberRegList::OnNew},
                   {Qt::Key_F5, &CDlgMemberRegList::OnEdit},
                   {Qt::Key_F6, &CDlgMemberRegList::OnCopy},
                   {Qt::Key_F7, &CDlgMemberRegList::OnBatchCalc},
                   {Qt::Key_F8, &CDlgMemberRegList::OnDelete},
                   {Qt::Key_F11, &CDlgMemberRegList::OnPrintList}},
                  &CDlgMemberRegList::OnEdit);
  switch (m_form.F12) {
    case EMemberListF12::Nothing:
      break;
    // Naming QDialog::reject makes the call non-virtual, so a reject overridden in the classes
    // between, with whatever it does on closing, is passed over.
    case EMemberListF12::CloseQuietly:
      // Only F12 alone closes; with Alt, Shift or Ctrl held it does nothing.
      SetKeyAction(Qt::Key_F12, [this] {
        // queryKeyboardModifiers asks for the keys held at this moment, where keyboardModifiers
        // would give the state of the last event received.
        if ((QGuiApplication::queryKeyboardModifiers() &
             (Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier)) == 0)
          QDialog::reject();
      });
      break;
    case EMemberListF12::Accept:
      // Unlike the quiet close, this goes through the virtual accept, and held modifier keys are
      // not looked at here.
      SetKeyAction(Qt::Key_F12, [this] { accept(); });
      break;
  }
  SetStampBeforeAction(m_form.StampBeforeAction);
  SetEnterPressButtons(m_form.EnterPress);
  SetRefillAfterRegister(m_form.RefillAlways);
  SetBeepOnClose(true);
  // Wall and Slab fill this in. The action appears in the right-click menu only because the policy
  // below makes Qt build that menu from the widget's own actions.
  if (m_form.AboutEntry) {
    auto* about = new QAction(QString::fromUtf8(m_form.AboutEntry), this);
    connect(about, &QAction::triggered, this, &CDlgMemberRegList::OnAbout);
    addAction(about);
    setContextMenuPolicy(Qt::ActionsContextMenu);
  }

  // Opening the list comes last, when the columns, buttons and key rules it relies on are in
  // place.
  ShowBatchRange();
  OpenList();
}

// Without an active range the note is set to an empty text, which removes one shown earlier.
void CDlgMemberRegList::ShowBatchRange() {
  const std::optional<CBatchRange> range = m_app.ActiveBatchRange();
  SetListNote(range ? BatchRangeText(*range) : std::string());
}

// Reads the rows anew from the project each time; the wait cursor lasts until the rows are shown.
void CDlgMemberRegList::FillList() {
  rbui::CWaitCursor wait;
  ShowRegistrations(LoadMemberListRows(m_form.Kind, m_app.m_strProjectFolder, m_app));
}

// The next number is passed as a function, not a value, so it is looked up in the project when
// RegisterNew asks for it.
void CDlgMemberRegList::OnNew() {
  RegisterNew([this] { return NextMemberRcdNo(m_form.Kind, m_app.m_strProjectFolder); },
              m_hooks.OpenRegister);
}

void CDlgMemberRegList::OnEdit() { EditSelected(m_hooks.OpenRegister); }

// Copies in one of two ways. Wall and Slab (AskCopyTarget) ask for the target floors first and
// leave the copying to the program's CopyToFloors hook; the other kinds copy the selected
// registrations straight away through CopySelected.
void CDlgMemberRegList::OnCopy() {
  if (m_form.AskCopyTarget) {
    const std::vector<std::int32_t> numbers = SelectedOrComplain();
    if (numbers.empty()) return;
    // Tested before the floor dialog opens, so nobody fills it in for a project that takes no
    // writes.
    if (!rbdb::ProjectTakesWrites(m_app.m_strProjectFolder, rbui::kCopyAction)) return;
    rbui::Ui().Beep();
    rbui::CCopyTargetOptions options{false, m_form.KeepHeightBox, {}};
    if (m_hooks.CopyQuestion)
      options.Question = [this, &numbers](const CCopyTarget& to) {
        return m_hooks.CopyQuestion(numbers, to);
      };
    rbui::CDlgCopyTarget target([this](int floor) { return MemberFloorText(floor, m_app); },
                                std::move(options), this);
    // Ends here when the dialog is cancelled, and also after an accepted one if the program gave
    // no CopyToFloors.
    if (RunModal(target) != QDialog::Accepted || !m_hooks.CopyToFloors) return;
    // Gets a value only when the copy has run to its end, so a copy broken off by an exception
    // shows no completion message. The wait cursor is gone before the message box opens, as it
    // lives inside the lambda.
    std::optional<std::string> done;
    RunGuarded([&] {
      rbui::CWaitCursor wait;
      done = MemberCopyDoneText(
          m_hooks.CopyToFloors(numbers, target.Target(), target.m_bKeepHeight));
    });
    if (done)
      rbui::Ui().MessageBox(*done, rbui::kCaptionConfirm, rbui::Buttons::Ok,
                            rbui::Icon::Information);
    return;
  }
  CopySelected(m_app.m_strProjectFolder, [this](const std::vector<std::int32_t>& numbers) {
    return MemberCopyDoneText(
        CopyMemberRegistrations(m_form.Kind, m_app.m_strProjectFolder, numbers));
  });
}

// The beep stands after the deletion inside the callback, so an exception from the deletion leaves
// it out. Only Slab asks for it.
void CDlgMemberRegList::OnDelete() {
  DeleteSelected(m_app.m_strProjectFolder, [this](const std::vector<std::int32_t>& numbers) {
    DeleteMemberRegistrations(m_form.Kind, m_app.m_strProjectFolder, numbers);
    if (m_form.BeepAfterDelete) rbui::Ui().Beep();
  });
}

void CDlgMemberRegList::OnCheck() {
  rbui::Ui().Beep();
  if (m_form.CheckAsks)
    rbui::Ui().MessageBox(rbui::kMsgCheckRegistrationAsk, rbui::kCaptionConfirm,
                          rbui::Buttons::YesNo, rbui::Icon::Question);
}

// The work is passed to RunBatch as a callback, with the settings read as its first step, before
// either the program's own batch or the empty one uses them.
void CDlgMemberRegList::OnBatchCalc() {
  RunBatch(m_app.m_strProjectFolder, [this] {
    // The batch calculates from the settings as stored now, not as the list found them.
    m_app.ReadSettingsAgain();
    if (m_hooks.RunBatch) {
      m_hooks.RunBatch();
      return;
    }
    // Reached only without a RunBatch hook: the common batch then runs under the program's name
    // and title, but chooses no members.
    CNoMembersStep none;
    RunMemberBatch(m_app.m_strProjectFolder, none, {m_app.ProgramName(), m_form.BatchTitle},
                   m_app.m_FabLines, false);
  });
}

// Rows come first, then the header; if either check fails, no print job is made. The texts are
// moved into the job and are empty here afterwards.
void CDlgMemberRegList::OnPrintList() {
  rbui::Ui().Beep();
  std::vector<std::vector<std::string>> texts;
  if (!RowsToPrint(MemberListColumns(m_form.Kind), texts)) return;
  if (!HeaderRead()) return;
  CListPrintJob job(m_form.Print, std::move(texts), ListConstructionText(m_Info), PrintDate());
  job.Print();
}

// Makes a new dialog for each press. The pointer owns it although it has the list as parent;
// deleting a child takes it off its Qt parent, so it is not deleted twice.
void CDlgMemberRegList::OnExtension() {
  rbui::Ui().Beep();
  if (!m_hooks.MakeExtension) return;
  std::unique_ptr<QDialog> dialog = m_hooks.MakeExtension(this);
  RunModal(*dialog);
  // Shown again however the dialog was closed, since the batch range may have changed in it.
  ShowBatchRange();
}

// Forms without a caption have no about window.
void CDlgMemberRegList::OnAbout() {
  if (!m_form.AboutCaption) return;
  rbui::CDlgAbout about(m_form.AboutCaption, m_form.AboutText, this);
  RunModal(about);
}

// Returns 0 however the list was closed; the result of exec is dropped.
int RunMemberRegList(CDlgMemberRegList& list) {
  list.exec();
  return 0;
}
