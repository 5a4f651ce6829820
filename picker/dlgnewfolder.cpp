/*
 * Asks for a project folder to register and whether the initial database is to be copied into it.
 * The folder is typed or browsed, and both ways meet in the edit field, which accept() reads,
 * checks and normalizes before the dialog closes. The copy choice is kept in m_nCopyOption and
 * changed through a small second dialog. The caller reads Folder() and CopyOption() once the
 * dialog was accepted.
 */
#include "picker/dlgnewfolder.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"
#include "picker/projectregistry.h"
#include "picker/projectselector.h"

CDlgNewFolder::CDlgNewFolder(const std::string& programFolder, QWidget* parent)
    : CSuiteDialog(parent), m_programFolder(programFolder) {
  setWindowTitle(QStringLiteral(" 新 規 登 録"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("新規に登録するフォルダを指定してください。"), this));

  // This layout is created without a parent; addLayout below hands it to the main layout, which
  // then owns it.
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("フォルダ名称"), this));
  m_edit = new QLineEdit(this);
  m_edit->setMinimumWidth(360);
  row->addWidget(m_edit, 1);
  m_btnBrowse = new QPushButton(QStringLiteral("参照"), this);
  row->addWidget(m_btnBrowse);
  layout->addLayout(row);

  layout->addWidget(new QLabel(QStringLiteral("注意）既存のフォルダのみ指定可能です。"), this));
  layout->addWidget(
      new QLabel(QStringLiteral("新規に作成する場合は参照の機能で行ってください。"), this));
  layout->addWidget(new QLabel(QStringLiteral("入力例］  /home/zizoz/Data/Folder011"), this));

  auto* buttons = new QGridLayout;
  m_btnOk = new QPushButton(QStringLiteral("登録"), this);
  m_btnCancel = new QPushButton(QStringLiteral("中断"), this);
  m_btnOption = new QPushButton(QStringLiteral("ｵﾌﾟｼｮﾝ"), this);
  buttons->addWidget(m_btnOption, 0, 0);
  buttons->addWidget(m_btnOk, 0, 1);
  buttons->addWidget(m_btnCancel, 0, 2);
  buttons->addWidget(new QLabel(QStringLiteral("F12"), this), 1, 1, Qt::AlignCenter);
  buttons->addWidget(new QLabel(QStringLiteral("ESC"), this), 1, 2, Qt::AlignCenter);
  layout->addLayout(buttons);

  connect(m_btnBrowse, &QPushButton::clicked, this, &CDlgNewFolder::OnBrowse);
  connect(m_btnOption, &QPushButton::clicked, this, &CDlgNewFolder::OnOption);
  connect(m_btnOk, &QPushButton::clicked, this, &CDlgNewFolder::accept);
  connect(m_btnCancel, &QPushButton::clicked, this, &CDlgNewFolder::reject);

  MapKey(Qt::Key_F12, m_btnOk);
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_Up});
  // In a plain QDialog, Enter can press an auto-default button, which could register or open the
  // browser while the folder is still being typed.
  SetEnterMovesFocus(true);

  // Without the template no new project can be made here.
  if (!CheckTemplateForNewFolder(m_programFolder)) {
    // The buttons must already exist, so the check comes last. The cancel button stays enabled, so
    // the dialog can still be left.
    m_btnOk->setEnabled(false);
    m_btnBrowse->setEnabled(false);
  }
}

void CDlgNewFolder::OnBrowse() {
  rbui::Ui().Beep();
  // The folder browser can also create a new folder, which is how a new project folder is made.
  QString chosen = QFileDialog::getExistingDirectory(
      this, QString(), QString::fromStdString(DataFolderPath(m_programFolder)),
      QFileDialog::ShowDirsOnly);
  // An empty result means the browser was cancelled; the text typed or chosen before stays.
  if (chosen.isEmpty()) return;
  rbui::Ui().Beep();
  // m_strFolder is set here before anything is accepted, so Folder() can hold a browsed path even
  // after a cancel.
  m_strFolder = NormalizeFolderName(chosen.toStdString());
  m_edit->setText(QString::fromStdString(m_strFolder));
}

void CDlgNewFolder::OnOption() {
  rbui::Ui().Beep();
  CDlgNewFolderOption option(m_nCopyOption, this);
  // A cancelled option dialog leaves the earlier choice as it was.
  if (option.exec() == QDialog::Accepted) m_nCopyOption = option.CopyOption();
}

void CDlgNewFolder::accept() {
  std::string folder = m_edit->text().toStdString();
  // A refused text keeps the dialog open with the entry still in the field, ready to be corrected.
  if (!CheckNewFolderText(folder)) return;
  // Taken from the field again, because the text may have been edited after browsing.
  m_strFolder = NormalizeFolderName(folder);
  CSuiteDialog::accept();
}

// ---------------------------------------------------------------------------------------------

CDlgNewFolderOption::CDlgNewFolderOption(int copyOption, QWidget* parent) : CSuiteDialog(parent) {
  setWindowTitle(QStringLiteral("オプション"));
  auto* layout = new QVBoxLayout(this);
  m_check = new QCheckBox(QStringLiteral("新規登録フォルダに初期データベースを複写する"), this);
  // Any non-zero option ticks the box, but CopyOption() gives back only 1 or 0.
  m_check->setChecked(copyOption != 0);
  layout->addWidget(m_check);
  auto* row = new QHBoxLayout;
  auto* ok = new QPushButton(QStringLiteral("登録"), this);
  auto* cancel = new QPushButton(QStringLiteral("中断(ESC)"), this);
  row->addWidget(ok);
  row->addWidget(cancel);
  layout->addLayout(row);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int CDlgNewFolderOption::CopyOption() const { return m_check->isChecked() ? 1 : 0; }
