#include "common/ui/dlgprogress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ui/suitefonts.h"

namespace rbui {

CDlgProgress::CDlgProgress(QWidget* parent) : QDialog(parent) {
  InstallFontSubstitutions();
  setFont(SuiteFont(kFontGothic, 12));
  setWindowTitle(QStringLiteral("　起　動　中"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(false);

  m_title = new QLabel(QStringLiteral("タイトル"), this);
  m_message = new QLabel(QStringLiteral("起動中"), this);
  m_message->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  m_message->setMinimumWidth(360);
  m_cancel = new QPushButton(QStringLiteral("中断"), this);
  m_ok = new QPushButton(QStringLiteral("確認"), this);
  m_cancel->hide();
  m_cancel->setEnabled(false);
  m_ok->hide();
  m_ok->setEnabled(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_title);
  layout->addWidget(m_message);
  layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
  connect(m_cancel, &QPushButton::clicked, this, [this] { m_cancelPressed = true; });
}

void CDlgProgress::EnableCancel(bool on) {
  m_cancelPressed = false;
  setWindowModality(on ? Qt::ApplicationModal : Qt::NonModal);
  m_cancel->setEnabled(on);
  m_cancel->setVisible(on);
  if (isVisible()) {
    // A change of modality takes effect when the window is shown again.
    hide();
    show();
  }
  ShowNow();
}

bool CDlgProgress::CancelRequested() {
  if (!m_cancel->isVisible()) return false;
  QApplication::processEvents();  // the popup is modal: input reaches only its button
  return m_cancelPressed;
}

void CDlgProgress::SetTitle(const QString& title) { m_title->setText(title); }

void CDlgProgress::SetMessage(const QString& message) {
  m_message->setText(message);
  // A batch sets a text at every step of every member: painted each time, thousands of members
  // would spend longer painting than calculating. The text is painted when kPaintInterval has
  // passed since the last paint; the label always holds the newest.
  if (m_painted.isValid() && m_painted.elapsed() < kPaintIntervalMs) return;
  raise();
  repaint();
  ShowNow();
  m_painted.start();
}

void CDlgProgress::ShowNow() {
  // Lets the window system show the popup although the worker keeps the event loop busy. User
  // input, timers and sockets stay queued, so no other handler runs in the middle of the job.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                              QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers);
}

QString CDlgProgress::Title() const { return m_title->text(); }
QString CDlgProgress::Message() const { return m_message->text(); }

void CDlgProgress::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

void CDlgProgress::closeEvent(QCloseEvent* event) {
  if (!m_closing) event->ignore();
}

CQtProgress::CQtProgress() : m_dialog(new CDlgProgress(QApplication::activeWindow())) {
  m_dialog->show();
  m_dialog->repaint();
  m_dialog->ShowNow();
}

CQtProgress::~CQtProgress() { Close(); }

void CQtProgress::SetTitle(const std::string& title) {
  if (m_dialog) m_dialog->SetTitle(QString::fromStdString(title));
}

void CQtProgress::SetCaption(const std::string& caption) {
  if (m_dialog) m_dialog->setWindowTitle(QString::fromStdString(caption));
}

void CQtProgress::SetMessage(const std::string& message) {
  if (m_dialog) m_dialog->SetMessage(QString::fromStdString(message));
}

void CQtProgress::EnableCancel(bool on) {
  if (m_dialog) m_dialog->EnableCancel(on);
}

bool CQtProgress::CancelRequested() { return m_dialog && m_dialog->CancelRequested(); }

void CQtProgress::Close() {
  if (!m_dialog) return;
  m_dialog->m_closing = true;
  m_dialog->close();
  delete m_dialog;
  m_dialog = nullptr;
}

}  // namespace rbui
