// Top-menu program. Until its menu exists it shows what the program folder holds.
#include <QApplication>
#include <QDir>
#include <QLabel>

#include "common/db/ctrltables.h"
#include "common/db/locations.h"
#include "common/platform/files.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QString text = QStringLiteral("プログラムフォルダ: %1\n").arg(QDir::currentPath());
  for (const char* file : {kControlDbFile, kShapeDbFile}) {
    bool ok = rbfs::Exists(rbfs::ResolveCaseInsensitive(rbfs::CurrentDirectory(), file));
    text += QStringLiteral("%1: %2\n").arg(file, ok ? "OK" : "なし");
  }
  QLabel label(text);
  label.setWindowTitle(QStringLiteral("Launchpad"));
  label.setMargin(20);
  label.show();
  return app.exec();
}
