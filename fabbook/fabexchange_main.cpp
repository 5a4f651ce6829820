// FabExchange.EXE: the exchange of fabrication lines through the transfer folder. Without a
// current project it shows "作業フォルダを特定できません！" and ends; otherwise the main dialog
// runs until it closes. Arguments are ignored.

#include <filesystem>

#include "common/platform/guardedmain.h"
#include "common/platform/uiservices.h"
#include "common/ui/qtui.h"
#include "common/ui/suiteapplication.h"
#include "fabbook/fabexchangeapp.h"
#include "fabbook/ui/dlgfabexchange.h"

int main(int argc, char** argv) {
  rbui::CSuiteApplication qtApp(argc, argv);
  rbui::CQtUi ui;
  rbui::CScopedUi installed(ui);
  return rbapp::GuardedMain(rbfabx::kExchangeTitle, [&]() -> int {
    rbfabx::CFabExchangeApp app;
    std::string error;
    switch (app.StartUp(std::filesystem::current_path().string(), &error)) {
      case rbfabx::CFabExchangeApp::EStart::kNoProject:
        rbui::Ui().MessageBox(rbfabx::kMsgNoWorkFolder, rbfabx::kExchangeTitle);
        return 0;
      case rbfabx::CFabExchangeApp::EStart::kFailed:
        rbui::Ui().MessageBox(error, rbfabx::kExchangeTitle, rbui::Buttons::Ok,
                              rbui::Icon::Error);
        return 1;
      case rbfabx::CFabExchangeApp::EStart::kReady:
        break;
    }
    rbfab::CDlgFabExchange dialog(app);
    dialog.exec();
    return 0;
  });
}
