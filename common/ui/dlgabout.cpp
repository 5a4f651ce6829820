/*
 * Lays out the window icon beside the text, with a default OK button below that closes the dialog
 * as accepted; both strings are taken as UTF-8.
 */
#include "common/ui/dlgabout.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rbui {

CDlgAbout::CDlgAbout(const char* caption, const char* text, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8(caption));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  layout->addLayout(row);
  auto* icon = new QLabel(this);
  icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
  row->addWidget(icon);
  // Kept as a member because Text() hands this label out; the dialog, its parent, deletes it.
  m_text = new QLabel(QString::fromUtf8(text), this);
  row->addWidget(m_text, 1);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("button1"));
  ok->setDefault(true);
  layout->addWidget(ok, 0, Qt::AlignRight);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace rbui
