// The section registers' start-up for the unusable-database checks. It stands in its own file:
// the registers' masters and the take-off's masters each name their size table's length, and
// one file cannot include both.
#include <string>

#include "common/db/testing/dbfixture.h"
#include "sections/sectionapp.h"

// True when the register went on to its window; false when it said there is no project. A
// database that cannot be used raises rbapp::CStartFailure.
bool StartSectionRegister(int kind, const std::string& programFolder) {
  CCurrentDirectory here(programFolder);
  CSectionRegisterApp app(static_cast<ESectionKind>(kind));
  return app.InitInstance();
}
