#include "common/ui/qtui.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QTranslator>

#include <algorithm>
#include <string_view>

#include "common/ui/dlgprogress.h"
#include "common/ui/linebreak.h"
#include "common/ui/suitefonts.h"
#include "common/ui/suitestyle.h"

namespace rbui {

bool InstallQtTranslations() {
  // The suite speaks Japanese whatever the system's locale is; Qt's own dialogs (print, file,
  // folder, font) and standard buttons follow. Loaded once per application.
  static QTranslator* translator = nullptr;
  if (translator != nullptr) return true;
  if (QCoreApplication::instance() == nullptr) return false;
  auto* loaded = new QTranslator(QCoreApplication::instance());
  if (!loaded->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                    QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete loaded;
    return false;
  }
  QCoreApplication::installTranslator(loaded);
  translator = loaded;
  return true;
}

QString MessageBoxLines(QMessageBox& box, const std::string& text) {
  const QString plain = QString::fromStdString(text);
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (label == nullptr || box.layout() == nullptr || Qt::mightBeRichText(plain)) return plain;
  // The box wraps its text itself once the box would grow wider than half the screen or 500
  // pixels, whichever is less. What it needs beside the text (icon, indent, margins, spacing) is
  // measured with a line wide enough that the text's column sets the box's width.
  QScreen* screen = box.screen() != nullptr ? box.screen() : QGuiApplication::primaryScreen();
  const int halfScreen = screen != nullptr ? screen->availableGeometry().width() / 2 : 500;
  const int wrapsAbove = std::min(halfScreen, 500);
  label->setText(QString(80, QChar(0x3042)));
  box.layout()->invalidate();
  const int beside = box.layout()->totalMinimumSize().width() - label->minimumSizeHint().width();
  label->setText(QString());
  constexpr int kSlack = 4;  // whole pixels of the box's own measuring
  const int width = std::max(wrapsAbove - beside - kSlack, 100);
  const QFontMetricsF metrics(label->font());
  const auto measure = [&metrics](std::string_view utf8) {
    return metrics.horizontalAdvance(QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())));
  };
  return QString::fromStdString(rbui::BreakText(text, width, measure));
}

void ScrollTallText(QMessageBox& box) {
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  QScreen* screen = box.screen() != nullptr ? box.screen() : QGuiApplication::primaryScreen();
  if (label == nullptr || grid == nullptr || screen == nullptr) return;
  // The window manager's frame and title bar are not the box's own; room is kept for them.
  const int frame = box.style()->pixelMetric(QStyle::PM_TitleBarHeight) +
                    4 * box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 16;
  const int available = screen->availableGeometry().height() - frame;
  grid->activate();
  const int height = grid->totalSizeHint().height();
  if (height <= available) return;
  const int index = grid->indexOf(label);
  if (index < 0) return;
  int row = 0, column = 0, rows = 0, columns = 0;
  grid->getItemPosition(index, &row, &column, &rows, &columns);
  const QSize text = label->sizeHint();
  grid->removeWidget(label);
  auto* scroll = new QScrollArea(&box);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(label);
  scroll->setWidgetResizable(true);
  // As wide as the text with its scroll bar, as high as the screen leaves beside the buttons.
  scroll->setMinimumWidth(text.width() + scroll->verticalScrollBar()->sizeHint().width());
  scroll->setFixedHeight(std::max(available - (height - text.height()), 3 * label->fontMetrics().height()));
  grid->addWidget(scroll, row, column, rows, columns);
}

CQtUi::CQtUi() {
  InstallFontSubstitutions();
  InstallQtTranslations();
  InstallSuiteStyle();
}

CQtUi::~CQtUi() {
  while (m_waitDepth > 0) EndWaitCursor();
}

Answer CQtUi::MessageBox(const std::string& text, const std::string& caption, Buttons buttons,
                         Icon icon) {
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(QString::fromStdString(caption));
  switch (icon) {
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Error: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
  }
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
  QPushButton* yes = nullptr;
  QPushButton* no = nullptr;
  switch (buttons) {
    case Buttons::Ok:
      ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
      box.setEscapeButton(ok);
      break;
    case Buttons::OkCancel:
      ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
      cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
      box.setEscapeButton(cancel);
      break;
    case Buttons::YesNo:
      yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
      no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
      box.setEscapeButton(no);
      break;
    case Buttons::YesNoCancel:
      yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
      no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
      cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
      box.setEscapeButton(cancel);
      break;
  }
  box.setDefaultButton(ok != nullptr ? ok : yes);
  box.setText(MessageBoxLines(box, text));
  ScrollTallText(box);
  // A box must show the normal arrow even while a job holds the wait cursor.
  const bool waiting = m_waitDepth > 0;
  if (waiting) QApplication::setOverrideCursor(Qt::ArrowCursor);
  box.exec();
  if (waiting) QApplication::restoreOverrideCursor();

  QAbstractButton* clicked = box.clickedButton();
  if (clicked != nullptr && clicked == yes) return Answer::Yes;
  if (clicked != nullptr && clicked == no) return Answer::No;
  if (clicked != nullptr && clicked == ok) return Answer::Ok;
  if (clicked != nullptr && clicked == cancel) return Answer::Cancel;
  // Closed by the window manager: the escape answer.
  if (buttons == Buttons::YesNo) return Answer::No;
  return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
}

void CQtUi::Beep() { QApplication::beep(); }

void CQtUi::WarningSound() { QApplication::beep(); }

void CQtUi::BeginWaitCursor() {
  ++m_waitDepth;
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CQtUi::EndWaitCursor() {
  if (m_waitDepth == 0) return;
  --m_waitDepth;
  QApplication::restoreOverrideCursor();
}

std::unique_ptr<IProgress> CQtUi::CreateProgress() { return std::make_unique<CQtProgress>(); }

}  // namespace rbui
