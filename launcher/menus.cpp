/*
 * Fills the menus below the top menu, each constructor adding its buttons in display order and
 * then tying function keys to their ids. A button either starts a program through the menu's child
 * slot or opens a further dialog with RunModal. The auxiliary menu also saves and restores the
 * project database: it asks for a file, leaves the work to the backup functions, and closes itself
 * after a successful restore.
 */
#include "launcher/menus.h"

#include <QCheckBox>
#include <QFileDialog>

#include "common/platform/uiservices.h"
#include "launcher/dlgcalcrun.h"
#include "launcher/dlggeneralspec.h"
#include "launcher/dlginitialize.h"
#include "launcher/dlgstructconfig.h"
#include "launcher/dlgsystemsetting.h"
#include "launcher/projectbackup.h"

namespace rblaunch {
namespace {

// The dialog lives on the stack and exec() returns only once it has closed, so the calling menu's
// command lasts as long. A submenu has its own child slot and refuses to close while its program
// runs, which keeps the menus above it waiting too.
template <class Dialog, class... Args>
void RunModal(Args&&... args) {
  Dialog dialog(std::forward<Args>(args)...);
  dialog.exec();
}

}  // namespace

CDlgEntryMenu::CDlgEntryMenu(CLauncherApp& app, QWidget* parent)
    : CLauncherMenu(app, " 登 録 編 集 メ ニ ュ ー", parent) {
  AddDialogButton(4, "一 般 仕 様 登 録 (F 3)", "設計仕様および部材別仕様の詳細を設定します。",
                  [this] { RunModal<CDlgGeneralSpec>(m_app, this); });
  // The project folder is read when the button is pressed, not when the menu is built.
  AddDialogButton(5, "全 体 構 成 登 録 (F 5)", "階層登録・スパン登録等を行います。",
                  [this] { RunModal<CDlgStructConfig>(m_app.m_strProjectFolder, this); });
  AddDialogButton(6, "断　 面　 登 　録 (F 6)",
                  "基礎・柱・梁・床・壁等の各部材の断面を登録します。",
                  [this] { RunModal<CDlgSectionMenu>(m_app, this); });
  AddDialogButton(7, "構　 造 　登　 録 (F 7)",
                  "登録された断面を使用して、各部材の寸法入力を行い、構造を登録します。",
                  [this] { RunModal<CDlgStructMenu>(m_app, this); });
  AddButton(8, "登　 録　 検　 査 (F 8)", "登録状態を検査します。", [this] {
    if (m_child.IsBusy()) return;
    rbui::Ui().Beep();
  })->setEnabled(false);
  AddStartButton(9, "加　工　帳　入　力 (F 9)", "加工明細を直接入力します。", "FabBook",
                 EStartVariant::F);
  AddDialogButton(3, "初　   期　   化　(F10)",
                  "一般仕様・構成・断面・構造等の初期化を行います。",
                  [this] { RunModal<CDlgInitialize>(m_app, this); });
  AddCloseButton("戻　り (ESC)", "トップメニューへ戻ります。");

  SetFunctionKeyGuard(EKeyGuard::FromOpen);
  // The key names in the labels are plain text, so this table and the labels must change together.
  // Keys and ids do not run in step: F3 runs command 4, while F10 runs command 3.
  MapKeysToCommands({{Qt::Key_F3, 4}, {Qt::Key_F5, 5}, {Qt::Key_F6, 6},
                         {Qt::Key_F7, 7}, {Qt::Key_F8, 8}, {Qt::Key_F9, 9}, {Qt::Key_F10, 3}});
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F4, Qt::Key_F11, Qt::Key_F12});
}

CDlgCalcMenu::CDlgCalcMenu(CLauncherApp& app, QWidget* parent)
    : CLauncherMenu(app, " 計 算 ・ 集 計 メ ニ ュ ー", parent) {
  AddDialogButton(3, "　計　算　実　行　(F 3)", "登録データに従って加工明細を自動計算します。",
                  [this] { RunModal<CDlgCalcRun>(m_app, this); });
  // Whether the program is present is looked up once, while the menu is built; the button does not
  // follow later changes in the folder.
  AddStartButton(4, "　施 工 図 計 算　(F 5)",
                 "登録データに従ってzizozを計算・表示印刷します。", "BarSheets",
                 EStartVariant::G)
      ->setEnabled(ProgramExists(m_app.m_strProgramFolder, "BarSheets"));
  AddStartButton(1012, "　集　計　実　行　(F 6)",
                 "計算結果に基づいてデータのグループ化等を行います。", "TallyRun",
                 EStartVariant::A);
  AddStartButton(1014, "  動　作　確　認  (F 7)",
                 "登録検査・計算結果・集計結果等を記録を表示します。", "RunLogView",
                 EStartVariant::A);
  AddStartButton(5, "　集　計　出　力　(F 8)", "集計結果を表示・印刷します。", "TallyPrint",
                 EStartVariant::H);
  // Shown under its button and never enabled: nothing reads it.
  auto* autoOutput = new QCheckBox(QStringLiteral("自動出力（連続出力モード）"), this);
  autoOutput->setObjectName(QStringLiteral("check1015"));
  autoOutput->setEnabled(false);
  // Has to follow button 5 directly, because rows are handed out in the order of the calls: button
  // 5 takes row 4, this check box row 5 and button 6 row 6.
  AddRowWidget(autoOutput);
  AddStartButton(6, "  計  算  設  定  (F 9)", "計算基準を設定します。", "ComputeRules",
                 EStartVariant::A);
  AddStartButton(1013, "　集  計  設  定　(F10)", "集計基準を設定します。", "TallyModes",
                 EStartVariant::A);
  AddCloseButton("戻　　り (ESC)", "トップメニューへ戻ります。");

  MapKeysToCommands({{Qt::Key_F3, 3}, {Qt::Key_F5, 4}, {Qt::Key_F6, 1012}, {Qt::Key_F7, 1014},
        {Qt::Key_F8, 5}, {Qt::Key_F9, 6}, {Qt::Key_F10, 1013}});
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F4, Qt::Key_F11, Qt::Key_F12});
}

CDlgAuxMenu::CDlgAuxMenu(CLauncherApp& app, bool projectSet, QWidget* parent)
    : CLauncherMenu(app, "　補　助　機　能", parent), m_bProjectSet(projectSet) {
  // Save, restore, the length totals and the special edit need a project; the other buttons stay
  // usable without one. The state is taken from the constructor argument, so the enabled buttons
  // reflect the moment the menu was built.
  AddButton(3, "登録データ保存 (F 3)", "登録されているを外部記憶装置（MO等）へ保存します。",
            [this] { OnSave(); })
      ->setEnabled(m_bProjectSet);
  AddButton(4, "保存データ復帰 (F 5)", "保存済みデータを読み込みます。", [this] { OnRestore(); })
      ->setEnabled(m_bProjectSet);
  AddStartButton(5, "データ転送機能 (F 6)", "登録データを転送（別フォルダへ）する機能です。",
                 "ProjectShift", EStartVariant::C);
  AddStartButton(6, "加工形状編集   (F 7)",
                 "提供マスタを利用して登録されている形状コードを編集及び一覧印刷を行う機能です。",
                 "ShapeEditor", EStartVariant::C);
  AddButton(8, "延べ計算       (F 8)", "延べ長（働き）、延べ面積の計算を行います。", [this] {
    // Tested again although the button is disabled without a project: F8 runs the command whatever
    // the button's state.
    if (!m_bProjectSet) return;
    StartChildProgram(m_child, {m_app.m_strProgramFolder, "LengthTotals", std::nullopt,
                                EStartVariant::B, {}});
  })->setEnabled(m_bProjectSet);
  // Uses AddButton rather than AddDialogButton so that the project test comes before the beep; F9
  // without a project then does nothing at all.
  AddButton(9, "特殊編集       (F 9)", "計算結果の長さチェック、圧接調整を行います。", [this] {
    if (!m_bProjectSet || m_child.IsBusy()) return;
    rbui::Ui().Beep();
    RunModal<CDlgExtraToolsMenu>(m_app, this);
  })->setEnabled(m_bProjectSet);
  AddDialogButton(7, "システム設定   (F10)", "印刷条件設定等のシステム情報の設定を行います。",
                  [this] { RunModal<CDlgSystemSetting>(m_app, this); });
  AddCloseButton("戻　　り (ESC)");

  MapKeysToCommands({{Qt::Key_F3, 3}, {Qt::Key_F5, 4}, {Qt::Key_F6, 5}, {Qt::Key_F7, 6},
                     {Qt::Key_F8, 8}, {Qt::Key_F9, 9}, {Qt::Key_F10, 7}});
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2});
}

std::string CDlgAuxMenu::ChooseFile(bool save) {
  // A chooser that has been set replaces the platform dialog entirely.
  if (m_chooseFile) return m_chooseFile(save);
  // One filter entry whose description is the instruction; any file may be chosen.
  const QString filter =
      QString::fromUtf8(save ? kSaveDialogText : kRestoreDialogText) + QStringLiteral(" (*)");
  const QString initial = QString::fromUtf8(kBackupInitialFileName);
  const QString path = save ? QFileDialog::getSaveFileName(nullptr, QString(), initial, filter)
                            : QFileDialog::getOpenFileName(nullptr, QString(), initial, filter);
  // A cancelled dialog gives a null QString, which turns into the empty string that OnSave and
  // OnRestore take as "do nothing".
  return path.toStdString();
}

void CDlgAuxMenu::OnSave() {
  // F3 gets here even when the button is disabled, so both conditions are tested before the beep
  // and the file dialog.
  if (!m_bProjectSet || m_child.IsBusy()) return;
  rbui::Ui().Beep();
  const std::string destination = ChooseFile(true);
  if (destination.empty()) return;
  // The result is not needed here: the function tells the user about success or failure itself,
  // and the menu stays open either way.
  SaveProjectDatabase(m_app.m_strProjectFolder, destination);
}

void CDlgAuxMenu::OnRestore() {
  if (!m_bProjectSet || m_child.IsBusy()) return;
  rbui::Ui().Beep();
  const std::string source = ChooseFile(false);
  if (source.empty()) return;
  // False covers a refused file, a No to the question and a failed copy. In each case the menu
  // stays open and m_bDatabaseRestored keeps its value.
  if (!RestoreProjectDatabase(m_app.m_strProjectFolder, source)) return;
  m_bDatabaseRestored = true;
  accept();
}

CDlgExtraToolsMenu::CDlgExtraToolsMenu(CLauncherApp& app, QWidget* parent)
    : CLauncherMenu(app, "特殊編集", parent) {
  // These labels name no function key and none is mapped, so the two programs are started from
  // their buttons. The empty explanation makes Place leave out the note beside the button.
  AddStartButton(1105, "長尺チェック編集", "", "OverlengthAudit", EStartVariant::C);
  AddStartButton(1106, "圧接長尺チェック", "", "WeldSpliceAudit", EStartVariant::C);
  AddCloseButton("戻　　り (ESC)");
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2});
}

CDlgSectionMenu::CDlgSectionMenu(CLauncherApp& app, QWidget* parent)
    : CLauncherMenu(app, " 断 面 登 録 メ ニ ュ ー", parent) {
  AddStartButton(3, "基礎断面 (F 3)", "", "FootingSections", EStartVariant::B);
  AddStartButton(4, "柱　断面 (F 5)", "", "ColumnSections", EStartVariant::B);
  AddStartButton(5, "梁　断面 (F 6)", "", "BeamSections", EStartVariant::B);
  AddStartButton(6, "床版断面 (F 7)", "", "DeckSections", EStartVariant::B);
  // Visible but without a command, so F8 is missing from the key map below and is listed among the
  // consumed keys instead.
  AddDisabledButton(10, "片持床版 (F 8)", "");
  AddStartButton(7, "壁　断面 (F 9)", "", "PanelSections", EStartVariant::B);
  // An explicitly hidden child stays hidden when the dialog is shown. The button still takes a
  // grid row and can still be found through Button(8).
  AddDisabledButton(8, "拡　　張 (F10)", "")->hide();
  AddDisabledButton(9, "雑　配筋 (F11)", "")->hide();
  AddCloseButton("戻り(ESC)");

  MapKeysToCommands({{Qt::Key_F3, 3}, {Qt::Key_F5, 4}, {Qt::Key_F6, 5},
                         {Qt::Key_F7, 6}, {Qt::Key_F9, 7}});
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F8});
}

CDlgStructMenu::CDlgStructMenu(CLauncherApp& app, QWidget* parent)
    : CLauncherMenu(app, " 構 造 登 録 メ ニ ュ ー", parent) {
  // Position follows the order of these calls, not the id: 1049 comes second, between 1041 and
  // 1042.
  AddStartButton(1041, "基　礎 (F 3)", "", "FootingLayout", EStartVariant::A);
  AddStartButton(1049, "基礎柱 (F 5)", "", "PierLayout", EStartVariant::A);
  AddStartButton(1042, "　柱　 (F 6)", "", "ColumnLayout", EStartVariant::A);
  AddStartButton(1043, "　梁　 (F 7)", "", "BeamLayout", EStartVariant::A);
  AddStartButton(1044, "床　版 (F 8)", "", "DeckLayout", EStartVariant::A);
  AddStartButton(1045, "　壁　 (F 9)", "", "PanelLayout", EStartVariant::A);
  AddStartButton(1047, "拡張Ａ (F10)", "", "ExtensionInput", EStartVariant::A);
  AddDisabledButton(1048, "拡張Ｂ (F11)", "");
  // Its label names F10 as well, but the button is hidden and the key map gives F10 to 1047.
  AddDisabledButton(1046, "階　段 (F10)", "")->hide();
  AddCloseButton("戻り(ESC)");

  SetFunctionKeyGuard(EKeyGuard::EveryKey);
  SetEnterMovesFocus(true);
  MapKeysToCommands({{Qt::Key_F3, 1041}, {Qt::Key_F5, 1049}, {Qt::Key_F6, 1042}, {Qt::Key_F7, 1043},
        {Qt::Key_F8, 1044}, {Qt::Key_F9, 1045}, {Qt::Key_F10, 1047}});
}

CDlgMemberSpecMenu::CDlgMemberSpecMenu(CLauncherApp& app, QWidget* parent)
    : CLauncherMenu(app, "部材別詳細設定", parent) {
  // Ids count only within one menu, since each menu has its own maps: 1041 starts BeamSpecs here
  // but FootingLayout in CDlgStructMenu.
  AddStartButton(1045, "全    般 ( F 3 )", "", "OverallSpecs", EStartVariant::B);
  AddStartButton(1039, "基礎一般 ( F 5 )", "", "FootingSpecs", EStartVariant::B);
  AddStartButton(1040, "柱 一 般 ( F 6 )", "", "ColumnSpecs", EStartVariant::B);
  AddStartButton(1041, "梁 一 般 ( F 7 )", "", "BeamSpecs", EStartVariant::B);
  AddStartButton(1042, "床版一般 ( F 8 )", "", "DeckSpecs", EStartVariant::B);
  AddStartButton(1043, "壁 一 般 ( F 9 )", "", "PanelSpecs", EStartVariant::B);
  AddDisabledButton(1044, "壁 梁 一 般 ( F10 )", "");
  AddCloseButton("中断(ESC)");

  // F10 is left out because button 1044 has no command; Command would find no entry for it and
  // return.
  MapKeysToCommands({{Qt::Key_F3, 1045}, {Qt::Key_F5, 1039}, {Qt::Key_F6, 1040},
                         {Qt::Key_F7, 1041}, {Qt::Key_F8, 1042}, {Qt::Key_F9, 1043}});
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2});
}

}  // namespace rblaunch
