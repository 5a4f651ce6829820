#include "output/ui/dlgcustomizeoptions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/platform/files.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "common/ui/celltextmodel.h"

CDlgCustomizeOptions::CDlgCustomizeOptions(const COutputApp& app, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_export(app) {
  setWindowTitle("カスタマイズオプション");

  m_headerModel = new rbui::CCellTextModel(this);
  m_headerModel->SetColumns({"No", "情報"});
  m_recordModel = new rbui::CCellTextModel(this);
  QStringList titles;
  for (int c = 0; c < kExportColumns; ++c)
    titles << QString::fromUtf8(ExportColumnTitle(c, kExportStockView));
  m_recordModel->SetColumns(titles, {6});
  m_listHeader = rbui::MakeCellTextView(m_headerModel, {50, 1000});
  m_listRecords = rbui::MakeCellTextView(m_recordModel,
                                         {50, 100, 100, 50, 50, 80, 100, 80, 80, 80, 80, 80, 80});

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

  m_btnSaveBoth = new QPushButton("一括保存");
  m_btnSaveOne = new QPushButton("個別保存");
  m_btnCancel = new QPushButton("中断(ESC)");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_btnSaveBoth);
  buttons->addWidget(m_btnSaveOne);
  buttons->addWidget(m_btnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(headerBox, 1);
  layout->addWidget(recordBox, 3);
  layout->addWidget(formatBox);
  layout->addLayout(buttons);
  resize(1000, 700);

  m_chooseSaveFile = [this](const std::string& name, const std::string& folder) {
    const QString start = QString::fromStdString(rbfs::Join(folder, name));
    return QFileDialog::getSaveFileName(this, QString(), start,
                                        "保存ファイルを指定してください。 (*)")
        .toStdString();
  };

  connect(m_filterGroup, &QButtonGroup::idClicked, this, [this] { OnFilterOrMerge(); });
  connect(m_checkMerge, &QCheckBox::clicked, this, [this] { OnFilterOrMerge(); });
  connect(m_viewGroup, &QButtonGroup::idClicked, this, [this](int id) { OnView(id); });
  connect(m_btnSaveBoth, &QPushButton::clicked, this, [this] { OnSaveBothFiles(); });
  connect(m_btnSaveOne, &QPushButton::clicked, this, [this] { OnSaveOneFile(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  SetEnterButton(m_btnSaveOne);

  ShowList();
}

CExportOptions CDlgCustomizeOptions::ReadOptions() const {
  CExportOptions options;
  options.ScrewFilter = std::max(0, m_filterGroup->checkedId());
  options.MergeNames = m_checkMerge->isChecked();
  options.View = std::max(0, m_viewGroup->checkedId());
  return options;
}

void CDlgCustomizeOptions::ShowView(int view) {
  m_radioView[view == kExportCutView ? 1 : 0]->setChecked(true);
  for (int c = 7; c <= 10; ++c)
    m_recordModel->SetColumnTitle(c, QString::fromUtf8(ExportColumnTitle(c, view)));
}

void CDlgCustomizeOptions::ShowList() {
  const CExportList& list = m_export.List();
  m_headerModel->Reset(kExportHeaderRows, [&list](int row, int column) {
    return column == 0 ? QString::asprintf("%04d", row + 1)
                       : QString::fromStdString(rbtext::Cp932ToUtf8(list.HeaderText(row)));
  });
  m_recordModel->Reset(list.RowCount(), [&list](int row, int column) {
    return QString::fromStdString(rbtext::Cp932ToUtf8(list.CellText(row, column)));
  });
  m_editCount->setText(QString::number(list.RowCount()));
}

void CDlgCustomizeOptions::OnFilterOrMerge() {
  rbui::Ui().Beep();
  m_export.Rebuild(ReadOptions());
  ShowList();
}

void CDlgCustomizeOptions::OnView(int view) {
  rbui::Ui().Beep();
  ShowView(view);
  m_export.Rebuild(ReadOptions());
  ShowList();
}

void CDlgCustomizeOptions::OnSaveOneFile() { m_export.SaveOneFile(m_chooseSaveFile); }

void CDlgCustomizeOptions::OnSaveBothFiles() {
  m_export.SaveBothFiles([this](int view) { ShowView(view); });
  ShowList();
}

void CDlgCustomizeOptions::reject() {
  if (rbui::Ui().MessageBox("中断しますか？", rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  QDialog::reject();
}
