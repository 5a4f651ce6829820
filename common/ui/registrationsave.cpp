#include "common/ui/registrationsave.h"

#include <iostream>

#include "common/db/dbexception.h"
#include "common/platform/uiservices.h"

namespace rbui {

bool SaveRegistration(const std::string& program, const std::string& what,
                      const char* failedMessage, const std::function<bool()>& save) {
  bool saved = false;
  {
    CWaitCursor wait;
    try {
      saved = save();
    } catch (const CDBException& e) {
      std::cerr << program << ": " << what << " not written: " << e.what() << '\n';
    }
  }
  if (!saved) Ui().MessageBox(failedMessage, kCaptionError, Buttons::Ok, Icon::Error);
  return saved;
}

}  // namespace rbui
