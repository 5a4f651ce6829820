// TallyExport.EXE: writes the take-off results of the project named by its control file as
// "RES.DAT" and "PIECE.DAT". Ctrl held at start, or "--setup", opens its settings instead.
// In automatic mode without a display the program starts no window system at all, so it runs
// unattended (its messages go to standard error); Ctrl cannot be seen there, "--setup" can.
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>

#include "common/platform/files.h"
#include "common/platform/guardedmain.h"
#include "common/ui/suiteapplication.h"
#include "takeoff/exportapp.h"
#include "takeoff/ui/dlgresultexport.h"

namespace {

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  bool setup = false;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--setup") == 0) setup = true;
  const std::string folder = rbfs::CurrentDirectory();
  CExportSettings settings;
  std::string fault;
  return rbapp::GuardedMain("TallyExport", [&]() -> int {
    LoadExportSettings(folder, &settings, &fault);
    // Settings that could not be read may belong to an unattended run: without a display they
    // are told on standard error.
    if ((settings.AutoSaveMode || !fault.empty()) && !setup && !HasDisplay())
      return rbtakeoff::RunTallyExport(folder, false);

    rbui::CSuiteApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("TallyExport"));
    if (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) setup = true;
    return rbtakeoff::RunTallyExport(folder, setup);
  });
}
