/*
 * Runs the tally export and provides its two Qt dialogs. RunTallyExport reads the settings, then
 * picks one of three paths: a batch run without a window, the settings dialog, or the export
 * dialog opened from inside CExportApp::Run. Both dialogs send their beeps and messages through
 * rbui::Ui(), so a UI object has to be installed before either is built. The export dialog works
 * on the caller's CExportApp and rebuilds its list from that object's sources, while the settings
 * dialog edits a copy and writes it to storage on registration.
 */
#include "takeoff/ui/dlgresultexport.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <set>

#include "common/db/ctrltables.h"
#include "common/platform/uiservices.h"
#include "common/ui/exportlistpanel.h"
#include "common/ui/fieldcheck.h"
#include "common/ui/qtext.h"
#include "common/ui/qtui.h"
#include "common/ui/settingsdialog.h"

namespace rbtakeoff {

namespace {

using rbui::Q;

}  // namespace

// ---- the export dialog ----------------------------------------------------------------

CDlgResultExport::CDlgResultExport(const CExportApp& app, QWidget* parent)
    : rbui::CExportListDialog(
          parent, kExportColumns,
          [](int column, int view) { return QString::fromUtf8(ExportColumnTitle(column, view)); },
          std::vector<int>{50, 115, 115, 70, 50, 80, 120, 110, 110, 110, 110, 80, 80},
          std::set<int>{6}),
      m_app(app) {
  setWindowTitle("積算集計データ変換保存");

  // Filled once from the app and read-only, so the folder is shown here but cannot be changed from
  // this dialog.
  m_editFolder = new QLineEdit(Q(app.DataFolder));
  m_editFolder->setReadOnly(true);

  m_btnSaveOne = new QPushButton("個別保存");
  m_btnSaveOne->setEnabled(false);
  m_btnCancel = new QPushButton("中　断");
  m_btnSaveAll = new QPushButton("一括保存");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_btnSaveAll);
  buttons->addWidget(m_btnSaveOne);
  buttons->addWidget(m_btnCancel);

  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(m_editFolder);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(folderRow);
  AddPanelBoxes(layout);
  layout->addLayout(buttons);
  resize(1100, 700);

  connect(m_btnSaveAll, &QPushButton::clicked, this, [this] { SaveAll(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { reject(); });

  // Comes last because it reads the options and fills the list, which needs the panel boxes added
  // above.
  Rebuild();
}

void CDlgResultExport::Rebuild() {
  {
    // The inner block limits the wait cursor to the build; it is destroyed before ShowList runs.
    rbui::CWaitCursor wait;
    m_list.Build(m_app.Sources(), ReadOptions());
  }
  ShowList();
}

void CDlgResultExport::OnFilterOrMerge() {
  rbui::Ui().Beep();
  Rebuild();
}

// The view is switched before the rebuild, so the options are read and the list is shown after the
// switch.
void CDlgResultExport::OnView(int view) {
  rbui::Ui().Beep();
  ShowView(view);
  Rebuild();
}

bool CDlgResultExport::SaveAll() {
  rbui::Ui().Beep();
  // The list goes in by pointer and the callback lets the app switch the visible view while it
  // saves. ShowList then runs whether or not the save succeeded, so the window matches the list as
  // the save left it.
  const bool saved =
      m_app.SaveAllReported(&m_list, ReadOptions(), [this](int view) { ShowView(view); });
  ShowList();
  return saved;
}

// ---- the settings dialog --------------------------------------------------------------

CDlgSetup::CDlgSetup(std::string programFolder, const CExportSettings& settings,
                     const std::string& loadFault, QWidget* parent)
    : rbui::CSettingsDialog(parent), m_programFolder(std::move(programFolder)), m_settings(settings) {
  setWindowTitle(kSettingExport);
  m_editZorva = new QLineEdit(Q(settings.ZorvaFolder));
  m_btnBrowse = new QPushButton("参　照");
  m_editControl = new QLineEdit(Q(settings.SaveSelectFileName));
  m_checkAutoSave = new QCheckBox("自動保存モード");
  m_checkAutoSave->setChecked(settings.AutoSaveMode);
  m_btnRegister = new QPushButton("登　録");
  m_btnCancel = new QPushButton("中　断");

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("ZORVAフォルダ"), 0, 0);
  grid->addWidget(m_editZorva, 0, 1);
  grid->addWidget(m_btnBrowse, 0, 2);
  grid->addWidget(new QLabel("選択指定ファイル"), 1, 0);
  grid->addWidget(m_editControl, 1, 1);
  grid->addWidget(m_checkAutoSave, 2, 1);
  m_editZorva->setMinimumWidth(400);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_btnRegister);
  buttons->addWidget(m_btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  // Kept in a member so that OnBrowse does not depend on the Qt folder dialog directly. Cancelling
  // that dialog gives an empty string, which OnBrowse takes as no choice.
  m_browseFolder = [this](const std::string& start) {
    return QFileDialog::getExistingDirectory(this, "フォルダを選択してください。", Q(start))
        .toStdString();
  };

  connect(m_btnBrowse, &QPushButton::clicked, this, [this] { OnBrowse(); });
  connect(m_btnRegister, &QPushButton::clicked, this, [this] { OnRegister(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] {
    rbui::Ui().Beep();
    reject();
  });
  MapKey(Qt::Key_F12, m_btnRegister);
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F10});
  SetEnterMovesFocus(true);
  TellLoadFault(loadFault);
}

// Browsing starts at the typed folder, or at the program folder when the field is empty. Only the
// edit field changes here; nothing is stored until OnRegister.
void CDlgSetup::OnBrowse() {
  rbui::Ui().Beep();
  const std::string typed = m_editZorva->text().toStdString();
  const std::string chosen =
      m_browseFolder ? m_browseFolder(typed.empty() ? m_programFolder : typed) : std::string();
  if (!chosen.empty()) m_editZorva->setText(Q(chosen));
}

// Each check that fails returns before accept(), so the dialog closes from here only after the
// settings have been stored.
void CDlgSetup::OnRegister() {
  rbui::Ui().Beep();
  // Fields shown in place of a row that could not be read are never stored over it.
  if (TellIfLoadFailed()) return;
  CExportSettings entered;
  entered.ZorvaFolder = m_editZorva->text().toStdString();
  entered.SaveSelectFileName = m_editControl->text().toStdString();
  entered.AutoSaveMode = m_checkAutoSave->isChecked();
  // The file name is held to the same length limit as the folder, and one entry that is too long
  // stops both from being stored.
  if (!FolderFitsColumn(entered.ZorvaFolder) || !FolderFitsColumn(entered.SaveSelectFileName)) {
    rbui::Ui().MessageBox(rbui::TooLongMessage(kFolderMaxBytes), rbui::kCaptionInputError,
                          rbui::Buttons::Ok, rbui::Icon::Warning);
    return;  // the dialog stays open with the entries
  }
  if (!SaveExportSettings(m_programFolder, entered)) {
    rbui::Ui().MessageBox(rbui::kMsgRegisterFailed, rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Error);
    return;  // the dialog stays open with the entries
  }
  // Updated only after a successful save, so m_settings never holds entries that failed to be
  // stored.
  m_settings = entered;
  accept();
}

// ---- the program ----------------------------------------------------------------------

int RunTallyExport(const std::string& programFolder, bool setup) {
  CExportApp app(programFolder);
  // Must precede the choice below, which depends on both AutoSaveMode and SettingsFault.
  app.ReadSettings();
  // Settings that could not be read are told on standard error where no window can be opened
  // (no Qt application: the program started without a display).
  const bool windowless =
      app.Settings.AutoSaveMode || (!app.SettingsFault.empty() && QCoreApplication::instance() == nullptr);
  // Setup takes precedence: with AutoSaveMode on and setup true the settings dialog still opens,
  // so the mode can be switched off again there.
  if (windowless && !setup) {
    // No window and no question: messages go to standard error.
    rbui::CBatchUi batch;
    // Declared after the UI object it installs, so it is destroyed first and the installed UI
    // outlives its registration.
    rbui::CScopedUi installed(batch);
    return app.Run({});
  }
  rbui::CQtUi ui;
  rbui::CScopedUi installed(ui);
  ui.Beep();
  if (setup) {
    CDlgSetup dlg(programFolder, app.Settings, app.SettingsFault);
    dlg.exec();
    return 0;
  }
  // The dialog is built inside the callback because its constructor already builds the list; that
  // work waits until Run calls back. The callback returns 0 however the dialog was closed.
  return app.Run([&app] {
    CDlgResultExport dlg(app);
    dlg.exec();
    return 0;
  });
}

}  // namespace rbtakeoff
