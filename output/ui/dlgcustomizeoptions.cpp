#include "output/ui/dlgcustomizeoptions.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <set>

#include "common/platform/files.h"
#include "common/platform/uiservices.h"
#include "output/ui/dialogparts.h"

CDlgCustomizeOptions::CDlgCustomizeOptions(const COutputApp& app, QWidget* parent)
    : rbui::CExportListDialog(
          parent, kExportColumns,
          [](int column, int view) { return QString::fromUtf8(ExportColumnTitle(column, view)); },
          std::vector<int>{50, 100, 100, 50, 50, 80, 100, 80, 80, 80, 80, 80, 80},
          std::set<int>{6}),
      m_export(app) {
  setWindowTitle("カスタマイズオプション");
  m_btnSaveBoth = new QPushButton("一括保存");
  m_btnSaveOne = new QPushButton("個別保存");
  m_btnCancel = new QPushButton("中断(ESC)");

  auto* layout = new QVBoxLayout(this);
  AddPanelBoxes(layout);
  layout->addLayout(outputui::ButtonRow({}, {m_btnSaveBoth, m_btnSaveOne, m_btnCancel}));
  resize(1000, 700);

  m_chooseSaveFile = [this](const std::string& name, const std::string& folder) {
    const QString start = QString::fromStdString(rbfs::Join(folder, name));
    return QFileDialog::getSaveFileName(this, QString(), start,
                                        "保存ファイルを指定してください。 (*)")
        .toStdString();
  };

  connect(m_btnSaveBoth, &QPushButton::clicked, this, [this] { OnSaveBothFiles(); });
  connect(m_btnSaveOne, &QPushButton::clicked, this, [this] { OnSaveOneFile(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  SetEnterButton(m_btnSaveOne);

  ShowList();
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
