// FabBook's command dialogs for the dialog-fit test (the book itself and its shape list are
// checked with the other programs). Compiled on its own: FabBook's commands and the shared
// copy-target dialog (複写指定) each name their copy target CCopyTarget.
#include <QWidget>

#include "common/db/testing/dbfixture.h"
#include "fabbook/fabbookapp.h"
#include "fabbook/ui/dlgfabcommands.h"
#include "fabbook/ui/dlgshapeselect.h"
#include "tests/e2e/dialogfit.h"

namespace dialogfit {

bool FabBookCommandDialogs(const CProjectFixture& fx, const CheckDialogs& check) {
  CFabBookApp fabBook;
  if (fabBook.StartUp(fx.ProgramFolder(), "FabBook", nullptr, "rbtest_no_block") !=
      CFabBookApp::EStart::kReady)
    return false;
  using namespace rbfab;
  check({
      {"shapeselect",
       [&] { return std::make_unique<CDlgShapeSelect>(fabBook.Shapes, CShapeSelectValues{}); }},
      {"detailcopy", [&] { return std::make_unique<CDlgDetailCopy>(fabBook, 12); }},
      {"anycodeupdate", [&] { return std::make_unique<CDlgAnyCodeUpdate>(0); }},
      {"detailinput",
       [&] { return std::make_unique<CDlgDetailInput>(fabBook, CDetailInputValues{}); }},
  });
  return true;
}

}  // namespace dialogfit
