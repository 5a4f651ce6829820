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
#include <set>

#include "common/platform/files.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "common/ui/celltextmodel.h"
#include "common/ui/exportlistpanel.h"

CDlgCustomizeOptions::CDlgCustomizeOptions(const COutputApp& app, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_export(app) {
  setWindowTitle("カスタマイズオプション");

  m_panel = std::make_unique<rbui::CExportListPanel>(
      this, kExportColumns,
      [](int column, int view) { return QString::fromUtf8(ExportColumnTitle(column, view)); },
      std::vector<int>{50, 100, 100, 50, 50, 80, 100, 80, 80, 80, 80, 80, 80}, std::set<int>{6});
  m_listHeader = m_panel->ListHeader;
  m_listRecords = m_panel->ListRecords;
  m_editCount = m_panel->EditCount;
  for (int i = 0; i < 3; ++i) m_radioFilter[i] = m_panel->RadioFilter[i];
  m_checkMerge = m_panel->CheckMerge;
  for (int i = 0; i < 2; ++i) m_radioView[i] = m_panel->RadioView[i];
  QGroupBox* headerBox = m_panel->HeaderBox;
  QGroupBox* recordBox = m_panel->RecordBox;
  QGroupBox* formatBox = m_panel->FormatBox;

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

  connect(m_panel->FilterGroup, &QButtonGroup::idClicked, this, [this] { OnFilterOrMerge(); });
  connect(m_checkMerge, &QCheckBox::clicked, this, [this] { OnFilterOrMerge(); });
  connect(m_panel->ViewGroup, &QButtonGroup::idClicked, this, [this](int id) { OnView(id); });
  connect(m_btnSaveBoth, &QPushButton::clicked, this, [this] { OnSaveBothFiles(); });
  connect(m_btnSaveOne, &QPushButton::clicked, this, [this] { OnSaveOneFile(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  SetEnterButton(m_btnSaveOne);

  ShowList();
}

CExportOptions CDlgCustomizeOptions::ReadOptions() const {
  const rbui::CExportFormat format = m_panel->ReadFormat();
  CExportOptions options;
  options.ScrewFilter = format.Filter;
  options.MergeNames = format.MergeNames;
  options.View = format.View;
  return options;
}

void CDlgCustomizeOptions::ShowView(int view) { m_panel->ShowView(view); }

void CDlgCustomizeOptions::ShowList() {
  const CExportList& list = m_export.List();
  m_panel->ShowList(
      kExportHeaderRows,
      [&list](int row) {
        return QString::fromStdString(rbtext::Cp932ToUtf8(list.HeaderText(row)));
      },
      list.RowCount(),
      [&list](int row, int column) {
        return QString::fromStdString(rbtext::Cp932ToUtf8(list.CellText(row, column)));
      });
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
