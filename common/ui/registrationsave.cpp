#include "common/ui/registrationsave.h"

#include <iostream>
#include <map>
#include <optional>

#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/dbfault.h"
#include "common/db/locations.h"
#include "common/db/procdataowner.h"
#include "common/db/textcolumn.h"
#include "common/platform/uiservices.h"
#include "common/platform/files.h"
#include "common/platform/text.h"
#include "common/ui/fieldcheck.h"

namespace rbui {

std::string TextTooLongMessage(const std::string& field) {
  return field + ": " + TooLongMessage(kTextColumnMaxBytes);
}

bool SaveRegistration(const std::string& program, const std::string& what,
                      const char* failedMessage, const std::function<bool()>& save) {
  bool saved = false;
  std::string tooLong, unreadable;
  {
    CWaitCursor wait;
    // A text longer than its column is refused whole, never cut.
    CStrictTextScope strict;
    try {
      saved = save();
    } catch (const CTextTooLongException& e) {
      std::cerr << program << ": " << what << " not written: " << e.what() << '\n';
      tooLong = TextTooLongMessage(e.m_strField);
    } catch (const CLinesUnreadable& e) {
      std::cerr << program << ": " << what << " not written: " << e.what() << '\n';
      unreadable = e.m_strMessage;
    } catch (const CDBException& e) {
      std::cerr << program << ": " << what << " not written: " << e.what() << '\n';
    }
  }
  if (!tooLong.empty())
    Ui().MessageBox(tooLong, kCaptionInputError, Buttons::Ok, Icon::Error);
  else if (!unreadable.empty())
    Ui().MessageBox(unreadable, kCaptionError, Buttons::Ok, Icon::Error);
  else if (!saved)
    Ui().MessageBox(failedMessage, kCaptionError, Buttons::Ok, Icon::Error);
  return saved;
}

CLinesUnreadable::CLinesUnreadable(const CDBException& e)
    : CDBException(e) {
  const std::string reason = rbdb::DatabaseFaultBrief(e);
  m_strMessage = rbtext::Format(kMsgRegisterLinesUnreadable, reason.c_str(),
                                rbdb::ReadStopAdvice(e, "登録").c_str());
}

std::function<bool()> WithLinesLeft(const std::string& program, std::function<bool()> save,
                                    const CRegistrationLines& lines) {
  std::shared_ptr<CDbConnection> db;
  std::size_t left = 0;
  bool given = false;  // the number is not registered yet
  try {
    db = CDbConnection::Get(rbfs::ResolveCaseInsensitive(lines.ProjectFolder, kProjectDbFile));
    std::map<std::int32_t, CMemberLinesKey> keys = lines.Keys(db);
    given = keys.count(lines.Number) == 0;
    left = LinesLeftByKeyChange(*db, std::move(keys), lines.Number, lines.After).Count();
  } catch (const CDBException& e) {
    // Saved without this look, the lines calculated under the old key would become the new
    // key's unasked: nothing is written.
    std::cerr << program << ": the stored lines cannot be read: " << e.what() << '\n';
    return [refused = CLinesUnreadable(e)]() -> bool { throw refused; };
  }
  const std::optional<EMemberProgram> of = lines.After.Program;
  if (left == 0 && !(given && of)) return save;
  const bool remove =
      left > 0 &&
      Ui().MessageBox(rbtext::Format(kMsgKeyChangedLinesAsk, static_cast<int>(left)),
                      kCaptionConfirm, Buttons::YesNo, Icon::Question) == Answer::Yes;
  return [db, save = std::move(save), lines, remove, given, of] {
    CTransaction tx(db);
    if (given) {
      // The records its window's check list made are the new registration's; any other naming
      // the number is a deleted registration's or another window's, none of whose lines it
      // takes.
      GiveMemberNumber(*db, *of, lines.Number, lines.Unsaved);
    } else {
      // Found again under the key still stored, then the row changes it. Lines kept leave the
      // registration's records: they are no registration's, as the question says, and its next
      // calculation does not replace them.
      const CFoundLines found =
          LinesLeftByKeyChange(*db, lines.Keys(db), lines.Number, lines.After);
      if (remove)
        DeleteFoundLines(*db, found);
      else
        for (const CLineRecord& r : found.Records) ReleaseLineRecord(*db, r);
    }
    if (!save()) return false;
    tx.Commit();
    return true;
  };
}

bool SaveRegistration(const std::string& program, const std::string& what,
                      const char* failedMessage, const std::function<bool()>& save,
                      const CRegistrationLines& lines) {
  return SaveRegistration(program, what, failedMessage, WithLinesLeft(program, save, lines));
}

}  // namespace rbui
