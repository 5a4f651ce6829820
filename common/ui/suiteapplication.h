#pragma once
// The Qt application object of every window program of the suite. Besides QApplication's work
// it stops an error in a command (a database that cannot be read or written while a button's
// work runs) at the event loop: the user is told the reason and the window stays open, instead
// of the program aborting. Data stays whole: every save runs in a transaction.
#include <QApplication>
#include <string>

namespace rbui {

class CSuiteApplication : public QApplication {
 public:
  CSuiteApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// The text shown for such an error: the first line says the command could not be finished,
// the second gives the reason.
std::string CommandErrorText(const std::string& reason);

}  // namespace rbui
