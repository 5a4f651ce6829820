/*
 * Passes each event on to Qt and turns an exception thrown by its handler into a line on standard
 * error and an error box, so the event loop carries on.
 */
#include "common/ui/suiteapplication.h"

#include <exception>
#include <iostream>
#include <string>

#include "common/db/startcheck.h"
#include "common/platform/uiservices.h"

namespace rbui {

std::string CommandErrorText(const std::string& reason) {
  return "処理を完了できませんでした。\n" + reason;
}

// Qt keeps referring to argc and argv, so both must outlive this object.
CSuiteApplication::CSuiteApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool CSuiteApplication::notify(QObject* receiver, QEvent* event) {
  // `shown` stays empty except for a database failure; the box then falls back to `reason`.
  std::string reason, shown;
  try {
    return QApplication::notify(receiver, event);
  } catch (const CDBException& e) {
    // A database failure in its shared wording; the engine's text goes to standard error.
    reason = e.what();
    shown = rbdb::DatabaseFaultText(e, rbdb::EDatabaseFile::Other);
  } catch (const std::exception& e) {
    reason = e.what();
  } catch (...) {
    reason = "unknown error";
  }
  const std::string caption = applicationName().toStdString();
  std::cerr << caption << ": " << reason << '\n';
  // A throw from the box itself is swallowed, since it would otherwise escape into the event loop.
  try {
    Ui().MessageBox(CommandErrorText(shown.empty() ? reason : shown), caption, Buttons::Ok,
                    Icon::Error);
  } catch (...) {
  }
  return false;
}

}  // namespace rbui
