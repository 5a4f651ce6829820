// BeamLayout.EXE: the girder program. Started with a plain argument (as the launcher's
// calculation run does) it calculates every registered girder run without a window and ends;
// otherwise it shows its window. The program folder is the directory it is started in.
#include <QApplication>

#include <string>
#include <vector>

#include "common/platform/uiservices.h"
#include "common/ui/qtui.h"
#include "members/beam/girderapp.h"
#include "members/beam/ui/dlggirderreglist.h"

namespace {

class CBeamLayoutApp : public CGirderApp {
 protected:
  int RunList() override { return RunGirderRegList(*this); }
};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (ParseGirderCommandLine(args).IsBatch()) {
    // No window ever opens in a batch run: messages go to standard error.
    rbui::CBatchUi ui;
    rbui::CScopedUi installed(ui);
    CBeamLayoutApp app;
    return app.InitInstance(args);
  }
  QApplication qt(argc, argv);
  qt.setApplicationName(QString::fromUtf8(kGirderAppTitle));
  rbui::CQtUi ui;
  rbui::CScopedUi installed(ui);
  CBeamLayoutApp app;
  return app.InitInstance(args);
}
