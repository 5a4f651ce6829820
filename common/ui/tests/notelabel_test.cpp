// A dialog's note breaks its lines by the suite's rule at the width its layout gives: every line
// fits, nothing of the note is lost, a number keeps its unit, and the label asks for the height
// of the lines it shows.
#include "common/ui/notelabel.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QStringList>

#include "common/ui/tests/qtapp.h"

namespace {

TEST(NoteLabel, BreaksByTheSuiteRuleAtItsWidthAndAsksForItsLines) {
  rbuitest::App();
  const QString note = QString::fromUtf8(
      "寸法は梁の断面から取ります。梁せい 1500 mm、梁幅 600 mm の断面を変えるときは、梁の断面を"
      "登録し直してください。");
  rbui::CNoteLabel label(note);
  label.show();  // a hidden widget is told of its size only when shown
  const QFontMetrics metrics(label.font());
  for (const int chars : {6, 9, 14, 25, 80}) {
    const int width = metrics.horizontalAdvance(QChar(0x3042)) * chars;
    SCOPED_TRACE(chars);
    label.resize(width, label.heightForWidth(width));
    const QStringList lines = label.text().split(QLatin1Char('\n'));
    for (const QString& line : lines) {
      EXPECT_LE(metrics.horizontalAdvance(line), label.contentsRect().width()) << line.toStdString();
      EXPECT_FALSE(line.startsWith(QStringLiteral("mm"))) << "a number keeps its unit";
    }
    EXPECT_EQ(label.heightForWidth(width), lines.size() * metrics.lineSpacing());
    EXPECT_EQ(QString(label.text()).remove(QLatin1Char('\n')).remove(QLatin1Char(' ')),
              QString(note).remove(QLatin1Char(' ')));
    EXPECT_EQ(label.Note(), note);
    EXPECT_EQ(lines.size() > 1, chars < 60);
  }
  // The note never asks for more than its least width, however long it is.
  EXPECT_LT(label.minimumSizeHint().width(), metrics.horizontalAdvance(QChar(0x3042)) * 6);
  label.SetNote({});
  EXPECT_TRUE(label.text().isEmpty());
  EXPECT_EQ(label.heightForWidth(100), metrics.lineSpacing());
}

}  // namespace
