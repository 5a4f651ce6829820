// FabBook.EXE: the fabrication book. Loads the masters and the current project, then runs the
// main dialog; the program ends when the dialog closes.

#include <filesystem>

#include "common/platform/uiservices.h"
#include "common/ui/qtui.h"
#include "fabbook/fabbookapp.h"
#include "fabbook/ui/dlgfabbook.h"
#include "common/platform/guardedmain.h"
#include "common/ui/suiteapplication.h"

int main(int argc, char** argv) {
  rbui::CSuiteApplication qtApp(argc, argv);
  rbui::CQtUi ui;
  rbui::CScopedUi installed(ui);
  return rbapp::GuardedMain("FabBook", [&]() -> int {
    static constexpr char kAppTitle[] = "FabBook";
    CFabBookApp app;
    std::string error;
    switch (app.StartUp(std::filesystem::current_path().string(), kAppTitle, &error)) {
      case CFabBookApp::EStart::kNoProject:
        rbui::Ui().MessageBox("Not Found Database!", kAppTitle);
        return 0;
      case CFabBookApp::EStart::kFailed:
        rbui::Ui().MessageBox(error, kAppTitle, rbui::Buttons::Ok, rbui::Icon::Error);
        return 1;
      case CFabBookApp::EStart::kReady:
        break;
    }
    rbfab::CDlgFabBook dialog(app);
    dialog.exec();
    app.Lines.clear();
    return 0;
  });
}
