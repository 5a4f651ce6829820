// The Qt side of the user-interface services: the progress popup, the wait cursor, the font
// substitutions that make the Windows font names render in Japanese, and message boxes whose
// long lines break between words.
#include "common/ui/qtui.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QElapsedTimer>
#include <QTimer>

#include "common/ui/dlgprogress.h"
#include "common/ui/suitefonts.h"
#include "common/ui/tests/qtapp.h"

namespace rbui {
namespace {

TEST(QtUi, ProgressPopupShowsEachStepAndGoesAwayOnClose) {
  rbuitest::App();
  CQtUi ui;
  std::unique_ptr<IProgress> progress = ui.CreateProgress();
  ASSERT_TRUE(progress);
  auto* qt = dynamic_cast<CQtProgress*>(progress.get());
  ASSERT_NE(qt, nullptr);
  QPointer<CDlgProgress> dialog = qt->Dialog();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("　起　動　中"));
  progress->SetTitle("梁構造計算");
  progress->SetCaption(" 計 算 中");
  progress->SetMessage("計算中．．．[0001] 構造計算中");
  EXPECT_EQ(dialog->Title(), QStringLiteral("梁構造計算"));
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral(" 計 算 中"));
  EXPECT_EQ(dialog->Message(), QStringLiteral("計算中．．．[0001] 構造計算中"));
  progress->Close();
  EXPECT_TRUE(dialog.isNull());
  progress->SetMessage("after close");  // does nothing
  progress.reset();
}

TEST(QtUi, ProgressUpdatesRunNoOtherHandlerInTheMiddleOfAJob) {
  rbuitest::App();
  CQtUi ui;
  bool timerRan = false;
  QTimer timer;  // e.g. the calculation run's step timer, or the top menu's poll
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [&] { timerRan = true; });
  timer.start(1);
  QTest::qSleep(5);  // due, but the job has the thread
  {
    std::unique_ptr<IProgress> progress = ui.CreateProgress();
    progress->SetMessage("step 1");
    progress->SetMessage("step 2");
    EXPECT_FALSE(timerRan) << "a timer fired while the job was still running";
  }
  QTest::qWait(20);
  EXPECT_TRUE(timerRan);
}

// A batch sets a text at every step of thousands of members: the popup paints one only once
// kPaintIntervalMs has passed since the last, and its label always holds the newest.
TEST(QtUi, ProgressPaintsAtMostOnceAnInterval) {
  rbuitest::App();
  CQtUi ui;
  std::unique_ptr<IProgress> progress = ui.CreateProgress();
  CDlgProgress* dialog = dynamic_cast<CQtProgress*>(progress.get())->Dialog();
  struct CPaints : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++count;
      return false;
    }
  } paints;
  dialog->installEventFilter(&paints);
  QElapsedTimer clock;
  clock.start();
  for (int i = 0; i < 2000; ++i) progress->SetMessage("step " + std::to_string(i));
  const qint64 elapsed = clock.elapsed();
  EXPECT_EQ(dialog->Message(), QStringLiteral("step 1999"));
  // The first text is painted at once; then one paint at most per interval (a paint may paint
  // the popup and its label apart).
  EXPECT_GE(paints.count, 1);
  EXPECT_LE(paints.count, 2 * (elapsed / CDlgProgress::kPaintIntervalMs + 2)) << elapsed << " ms";
  dialog->removeEventFilter(&paints);
}

TEST(QtUi, WaitCursorNestsAndUnwinds) {
  rbuitest::App();
  {
    CQtUi ui;
    ui.BeginWaitCursor();
    ui.BeginWaitCursor();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ui.EndWaitCursor();
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    ui.EndWaitCursor();
    ui.EndWaitCursor();  // one End too many is harmless
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ui.BeginWaitCursor();  // left open: the destructor restores the cursor
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(QtUi, WindowsFontNamesRenderJapaneseThroughIpaFonts) {
  rbuitest::App();
  const QString sample = QStringLiteral("物件選択　計算集計　基礎柱ｶﾅ");
  for (const char* family : {kFontGothic, kFontPGothic, kFontMincho}) {
    QFont font = SuiteFont(family, 10);
    QFontMetrics metrics(font);
    for (QChar ch : sample) EXPECT_TRUE(metrics.inFont(ch)) << family << " lacks " << int(ch.unicode());
    EXPECT_TRUE(QFontInfo(font).family().contains(QStringLiteral("IPA")))
        << family << " -> " << QFontInfo(font).family().toStdString();
  }
}

// Qt's own dialogs and standard buttons speak Japanese: the suite's start-up loads Qt's Japanese
// translations.
TEST(QtUi, QtStandardButtonsSpeakJapanese) {
  rbuitest::App();
  CQtUi ui;
  QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  const QString cancel = box.button(QDialogButtonBox::Cancel)->text();
  EXPECT_EQ(cancel, QStringLiteral("キャンセル")) << cancel.toStdString();
  EXPECT_TRUE(InstallQtTranslations()) << "a second call keeps the one translator";
}

bool IsHiragana(QChar c) { return c.unicode() >= 0x3041 && c.unicode() <= 0x309F; }

// The width-tie refusal in boxes of a narrow and a wide row of buttons: the box shows it on lines
// of its own that break between words (never "するた/め", "くださ/い", never before a particle,
// never inside a field's name "巾止 縦 / ピッチ 1000"), keeps every character, and does not wrap
// any line again.
TEST(QtUi, MessageBoxBreaksLongLinesBetweenWords) {
  rbuitest::App();
  CQtUi ui;
  const std::string text =
      "巾止 径 0: 巾止 横 ピッチ 1000、巾止 縦 ピッチ 1000で巾止めを配筋するため、径を入力して"
      "ください。\n巾止めを入れない場合は、巾止 横 ピッチと巾止 縦 ピッチを0にしてください。";
  const struct Case {
    Buttons buttons;
    Icon icon;
  } cases[] = {{Buttons::Ok, Icon::Warning}, {Buttons::YesNoCancel, Icon::Question}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.buttons));
    QStringList lines;
    bool wrapped = true;
    int labelWidth = 0, widest = 0;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
      ASSERT_NE(label, nullptr);
      lines = label->text().split(QLatin1Char('\n'));
      wrapped = label->wordWrap();
      labelWidth = label->contentsRect().width();
      const QFontMetrics metrics(label->font());
      for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
      box->buttons().front()->click();
    });
    ui.MessageBox(text, "確認", c.buttons, c.icon);
    EXPECT_GT(lines.size(), 2) << "the long lines are broken";
    EXPECT_TRUE(!wrapped || widest <= labelWidth) << widest << " > " << labelWidth;
    QString joined;
    for (int k = 0; k < lines.size(); ++k) {
      joined += lines[k];
      if (k + 1 < lines.size() && !lines[k].isEmpty() && !lines[k + 1].isEmpty()) {
        EXPECT_FALSE(IsHiragana(lines[k].back()) && IsHiragana(lines[k + 1].front()))
            << lines[k].toStdString() << " / " << lines[k + 1].toStdString();
      }
      // No line begins with a particle ("で巾止めを…", "にしてください。").
      if (k > 0 && !lines[k].isEmpty()) {
        EXPECT_FALSE(IsHiragana(lines[k].front()))
            << lines[k - 1].toStdString() << " / " << lines[k].toStdString();
      }
    }
    for (const QString& name : {QStringLiteral("巾止 横 ピッチ"), QStringLiteral("巾止 縦 ピッチ")}) {
      int whole = 0;
      for (const QString& line : lines) whole += static_cast<int>(line.count(name));
      EXPECT_EQ(whole, 2) << name.toStdString();
    }
    QString expected = QString::fromStdString(text);
    expected.remove(QLatin1Char(' ')).remove(QLatin1Char('\n'));
    EXPECT_EQ(joined.remove(QLatin1Char(' ')), expected);
  }
}

// A box whose text is taller than the screen shows it in a scroll area: the box with a window
// frame fits the screen, its buttons on it, the text whole; a short text stands in the box
// itself, without a scroll area.
TEST(QtUi, ATallMessageScrollsWithinTheScreen) {
  rbuitest::App();
  CQtUi ui;
  std::string tall;
  for (int i = 1; i <= 60; ++i)
    tall += "集計対象外の加工明細が " + std::to_string(i) + " 件あります。\n";
  const struct Case {
    const char* name;
    std::string text;
    bool scrolls;
  } cases[] = {{"tall", tall, true}, {"short", "集計作業終了！", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int height = 0, available = 0;
    bool buttonWithin = false, scrolls = false;
    QString shown;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      height = box->frameGeometry().height() + 30;  // a title bar the offscreen platform lacks
      available = box->screen()->availableGeometry().height();
      QAbstractButton* ok = box->buttons().front();
      buttonWithin = box->rect().contains(QRect(ok->mapTo(box, QPoint(0, 0)), ok->size()));
      scrolls = box->findChild<QScrollArea*>() != nullptr;
      shown = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
      ok->click();
    });
    ui.MessageBox(c.text, "確認", Buttons::Ok, Icon::Information);
    EXPECT_EQ(scrolls, c.scrolls);
    EXPECT_LE(height, available);
    EXPECT_TRUE(buttonWithin);
    EXPECT_EQ(shown.remove(QLatin1Char('\n')),
              QString::fromStdString(c.text).remove(QLatin1Char('\n')));
  }
}

}  // namespace
}  // namespace rbui
