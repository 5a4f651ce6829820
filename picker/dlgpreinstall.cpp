/*
 * Offers to register the standard folders at start: accepting runs Preinstall on the caller's
 * selector, which is held by reference and must outlive the dialog, and rejecting changes nothing
 * there.
 */
#include "picker/dlgpreinstall.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"
#include "picker/projectselector.h"

CDlgPreinstall::CDlgPreinstall(CProjectSelector& selector, QWidget* parent)
    : CSuiteDialog(parent), m_selector(selector) {
  setWindowTitle(QStringLiteral("新規フォルダのプレインストール"));
  auto* layout = new QVBoxLayout(this);
  for (const char* line :
       {"初期起動の為か、又は有効な作業フォルダを認識できません。",
        "自動的に作業フォルダを所定の箇所に登録します。確認できましたら、実行を押下してください。",
        "中断を選択すると自動インストール機能を中止します。"})
    layout->addWidget(new QLabel(QString::fromUtf8(line), this));
  auto* row = new QHBoxLayout;
  m_btnRun = new QPushButton(QStringLiteral("実行"), this);
  auto* cancel = new QPushButton(QStringLiteral("中断"), this);
  row->addWidget(m_btnRun);
  row->addWidget(cancel);
  layout->addLayout(row);
  connect(m_btnRun, &QPushButton::clicked, this, &CDlgPreinstall::accept);
  connect(cancel, &QPushButton::clicked, this, &CDlgPreinstall::reject);
}

void CDlgPreinstall::accept() {
  // Runs before the base class closes the dialog, so a caller that gets Accepted from exec() knows
  // that Preinstall has already been called.
  m_selector.Preinstall();
  CSuiteDialog::accept();
}

void CDlgPreinstall::reject() {
  rbui::Ui().Beep();
  CSuiteDialog::reject();
}
