// TallyPrint.EXE: quantity output. Loads the take-off results of the current project and shows
// the output menu; the program ends when the menu closes.

#include <filesystem>
#include <string>

#include "common/platform/uiservices.h"
#include "common/ui/qtui.h"
#include "output/ui/dlgoutputmenu.h"
#include "output/outputapp.h"
#include "common/print/sessionprint.h"
#include "common/platform/guardedmain.h"
#include "common/ui/suiteapplication.h"

int main(int argc, char** argv) {
  rbui::CSuiteApplication qtApp(argc, argv);
  rbui::CQtUi ui;
  rbui::CScopedUi installed(ui);
  return rbapp::GuardedMain("TallyPrint", [&]() -> int {
    static constexpr char kAppTitle[] = "TallyPrint";
    COutputApp app;
    if (!app.StartUp(std::filesystem::current_path().string(), kAppTitle)) {
      rbui::Ui().MessageBox("Not Found Database!", kAppTitle);
      return 0;
    }
    // A project whose results cannot be read is said so, not shown as an empty 0 kg table.
    if (!app.AmountLoadError.empty()) {
      rbui::Ui().MessageBox("集計結果を読み込めませんでした。\n" + app.AmountLoadError, kAppTitle,
                            rbui::Buttons::Ok, rbui::Icon::Error);
      return 1;
    }
    // Rates that cannot be read would price every line at 0 %; modes, sort keys or spiral limits
    // that cannot be read would group, order and price the lists by the defaults, floors or
    // project texts print blank.
    for (const std::string* fault : {&app.LabourRatesLoadError, &app.SettingsLoadError}) {
      if (fault->empty()) continue;
      rbui::Ui().MessageBox(*fault, kAppTitle, rbui::Buttons::Ok, rbui::Icon::Error);
      return 1;
    }
    // The default printer becomes the program's printer setup before the first print dialog.
    SessionPrinter();

    CDlgOutputMenu menu(app);
    menu.exec();
    app.AmountRows.clear();
    return 0;
  });
}
