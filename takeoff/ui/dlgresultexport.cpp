#include "takeoff/ui/dlgresultexport.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "common/ui/celltextmodel.h"
#include "common/ui/qtui.h"
#include "common/ui/settingsdialog.h"

namespace rbtakeoff {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// ---- the export dialog ----------------------------------------------------------------

CDlgResultExport::CDlgResultExport(const CExportApp& app, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_app(app) {
  setWindowTitle("積算集計データ変換保存");

  m_editFolder = new QLineEdit(Q(app.DataFolder));
  m_editFolder->setReadOnly(true);
  m_headerModel = new rbui::CCellTextModel(this);
  m_headerModel->SetColumns({"No", "情報"});
  m_recordModel = new rbui::CCellTextModel(this);
  QStringList titles;
  for (int c = 0; c < kExportColumns; ++c)
    titles << QString::fromUtf8(ExportColumnTitle(c, kExportStockView));
  m_recordModel->SetColumns(titles, {6});
  m_listHeader = rbui::MakeCellTextView(m_headerModel, {50, 1000});
  m_listRecords = rbui::MakeCellTextView(
      m_recordModel, {50, 115, 115, 70, 50, 80, 120, 110, 110, 110, 110, 80, 80});

  auto* headerBox = new QGroupBox("ヘッダ");
  (new QVBoxLayout(headerBox))->addWidget(m_listHeader);
  auto* recordBox = new QGroupBox("集計データレコード");
  auto* recordLayout = new QVBoxLayout(recordBox);
  recordLayout->addWidget(m_listRecords);
  auto* countRow = new QHBoxLayout;
  m_editCount = new QLineEdit;
  m_editCount->setReadOnly(true);
  m_editCount->setMaximumWidth(100);
  countRow->addWidget(new QLabel("登録レコード数"));
  countRow->addWidget(m_editCount);
  countRow->addStretch();
  recordLayout->addLayout(countRow);

  auto* formatBox = new QGroupBox("保存形式");
  auto* formatLayout = new QHBoxLayout(formatBox);
  m_filterGroup = new QButtonGroup(this);
  const char* const kFilters[3] = {"全部位", "ネジ除外", "ネジのみ"};
  for (int i = 0; i < 3; ++i) {
    m_radioFilter[i] = new QRadioButton(kFilters[i]);
    m_filterGroup->addButton(m_radioFilter[i], i);
    formatLayout->addWidget(m_radioFilter[i]);
  }
  m_checkMerge = new QCheckBox("部位名称を集約");
  formatLayout->addWidget(m_checkMerge);
  m_viewGroup = new QButtonGroup(this);
  const char* const kViews[2] = {"定尺寸法", "切寸本数"};
  for (int i = 0; i < 2; ++i) {
    m_radioView[i] = new QRadioButton(kViews[i]);
    m_viewGroup->addButton(m_radioView[i], i);
    formatLayout->addWidget(m_radioView[i]);
  }
  formatLayout->addStretch();
  m_radioFilter[kExportAllParts]->setChecked(true);
  m_checkMerge->setChecked(true);
  m_radioView[kExportStockView]->setChecked(true);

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
  layout->addWidget(headerBox, 1);
  layout->addWidget(recordBox, 3);
  layout->addWidget(formatBox);
  layout->addLayout(buttons);
  resize(1100, 700);

  connect(m_filterGroup, &QButtonGroup::idClicked, this, [this] { OnFilterOrMerge(); });
  connect(m_checkMerge, &QCheckBox::clicked, this, [this] { OnFilterOrMerge(); });
  connect(m_viewGroup, &QButtonGroup::idClicked, this, [this](int id) { OnView(id); });
  connect(m_btnSaveAll, &QPushButton::clicked, this, [this] { SaveAll(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { reject(); });

  Rebuild();
}

CExportOptions CDlgResultExport::ReadOptions() const {
  CExportOptions options;
  options.ScrewFilter = std::max(0, m_filterGroup->checkedId());
  options.MergeNames = m_checkMerge->isChecked();
  options.View = std::max(0, m_viewGroup->checkedId());
  return options;
}

void CDlgResultExport::ShowView(int view) {
  m_radioView[view == kExportCutView ? 1 : 0]->setChecked(true);
  for (int c = 7; c <= 10; ++c)
    m_recordModel->SetColumnTitle(c, QString::fromUtf8(ExportColumnTitle(c, view)));
}

void CDlgResultExport::Rebuild() {
  {
    rbui::CWaitCursor wait;
    m_list.Build(m_app.Sources(), ReadOptions());
  }
  ShowList();
}

void CDlgResultExport::ShowList() {
  m_headerModel->Reset(kExportHeaderRows, [this](int row, int column) {
    return column == 0 ? QString::asprintf("%04d", row + 1)
                       : Q(rbtext::Cp932ToUtf8(m_list.HeaderText(row)));
  });
  m_recordModel->Reset(m_list.RowCount(), [this](int row, int column) {
    return Q(rbtext::Cp932ToUtf8(m_list.CellText(row, column)));
  });
  m_editCount->setText(QString::number(m_list.RowCount()));
}

void CDlgResultExport::OnFilterOrMerge() {
  rbui::Ui().Beep();
  Rebuild();
}

void CDlgResultExport::OnView(int view) {
  rbui::Ui().Beep();
  ShowView(view);
  Rebuild();
}

bool CDlgResultExport::SaveAll() {
  rbui::Ui().Beep();
  const bool saved =
      m_app.SaveAllReported(&m_list, ReadOptions(), [this](int view) { ShowView(view); });
  ShowList();
  return saved;
}

void CDlgResultExport::reject() {
  if (rbui::Ui().MessageBox("中断しますか？", rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  QDialog::reject();
}

// ---- the settings dialog --------------------------------------------------------------

CDlgSetup::CDlgSetup(std::string programFolder, const CExportSettings& settings, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_programFolder(std::move(programFolder)), m_settings(settings) {
  setWindowTitle("動作設定");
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
}

void CDlgSetup::OnBrowse() {
  rbui::Ui().Beep();
  const std::string typed = m_editZorva->text().toStdString();
  const std::string chosen =
      m_browseFolder ? m_browseFolder(typed.empty() ? m_programFolder : typed) : std::string();
  if (!chosen.empty()) m_editZorva->setText(Q(chosen));
}

void CDlgSetup::OnRegister() {
  rbui::Ui().Beep();
  CExportSettings entered;
  entered.ZorvaFolder = m_editZorva->text().toStdString();
  entered.SaveSelectFileName = m_editControl->text().toStdString();
  entered.AutoSaveMode = m_checkAutoSave->isChecked();
  if (!SaveExportSettings(m_programFolder, entered)) {
    rbui::Ui().MessageBox(rbui::kMsgRegisterFailed, rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Error);
    return;  // the dialog stays open with the entries
  }
  m_settings = entered;
  accept();
}

// ---- the program ----------------------------------------------------------------------

int RunTallyExport(const std::string& programFolder, bool setup) {
  CExportApp app(programFolder);
  app.ReadSettings();
  if (app.Settings.AutoSaveMode && !setup) {
    // No window and no question: messages go to standard error.
    rbui::CBatchUi batch;
    rbui::CScopedUi installed(batch);
    return app.Run({});
  }
  rbui::CQtUi ui;
  rbui::CScopedUi installed(ui);
  ui.Beep();
  if (setup) {
    CDlgSetup dlg(programFolder, app.Settings);
    dlg.exec();
    return 0;
  }
  return app.Run([&app] {
    CDlgResultExport dlg(app);
    dlg.exec();
    return 0;
  });
}

}  // namespace rbtakeoff
