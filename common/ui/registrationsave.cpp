#include "common/ui/registrationsave.h"

#include <iostream>

#include "common/db/dbexception.h"
#include "common/db/textcolumn.h"
#include "common/platform/uiservices.h"
#include "common/ui/fieldcheck.h"

namespace rbui {

std::string TextTooLongMessage(const std::string& field) {
  return field + ": " + TooLongMessage(kTextColumnMaxBytes);
}

bool SaveRegistration(const std::string& program, const std::string& what,
                      const char* failedMessage, const std::function<bool()>& save) {
  bool saved = false;
  std::string tooLong;
  {
    CWaitCursor wait;
    // A text longer than its column is refused whole, never cut.
    CStrictTextScope strict;
    try {
      saved = save();
    } catch (const CTextTooLongException& e) {
      std::cerr << program << ": " << what << " not written: " << e.what() << '\n';
      tooLong = TextTooLongMessage(e.m_strField);
    } catch (const CDBException& e) {
      std::cerr << program << ": " << what << " not written: " << e.what() << '\n';
    }
  }
  if (!tooLong.empty())
    Ui().MessageBox(tooLong, kCaptionInputError, Buttons::Ok, Icon::Error);
  else if (!saved)
    Ui().MessageBox(failedMessage, kCaptionError, Buttons::Ok, Icon::Error);
  return saved;
}

}  // namespace rbui
