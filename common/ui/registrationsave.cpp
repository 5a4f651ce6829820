#include "common/ui/registrationsave.h"

#include <iostream>
#include <limits>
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

namespace {

// The project's database of a registration's save.
std::shared_ptr<CDbConnection> ProjectDb(const CRegistrationLines& lines) {
  return CDbConnection::Get(rbfs::ResolveCaseInsensitive(lines.ProjectFolder, kProjectDbFile));
}

// The first number from `n` on that no registration holds; none past the largest number.
std::optional<std::int32_t> FreeNumberFrom(const std::map<std::int32_t, CMemberLinesKey>& keys,
                                           std::int32_t n) {
  for (auto at = keys.find(n); at != keys.end() && at->first == n; ++at) {
    if (n == std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    ++n;
  }
  return n;
}

}  // namespace

void TellNumberGiven(std::int32_t shown, std::int32_t given) {
  if (given == shown) return;
  Ui().MessageBox(rbtext::Format(kMsgNumberTakenMeanwhile, shown, given), kCaptionConfirm,
                  Buttons::Ok, Icon::Information);
}

std::function<std::optional<std::int32_t>()> WithLinesLeft(const std::string& program,
                                                            CNumberedSave save,
                                                            const CRegistrationLines& lines) {
  const std::optional<EMemberProgram> of = lines.After.Program;
  if (!lines.Unsaved.empty()) {
    // A registration not stored when its window showed it is numbered inside the transaction
    // that stores it: a number registered since (another window's 登録) is that registration's,
    // and this one takes the next number free, never writing over it.
    return [program, save = std::move(save), lines, of]() -> std::optional<std::int32_t> {
      std::shared_ptr<CDbConnection> db;
      try {
        db = ProjectDb(lines);
      } catch (const CDBException& e) {
        std::cerr << program << ": the stored lines cannot be read: " << e.what() << '\n';
        throw CLinesUnreadable(e);
      }
      CTransaction tx(db);
      std::optional<std::int32_t> given;
      try {
        given = FreeNumberFrom(lines.Keys(db), lines.Number);
      } catch (const CDBException& e) {
        std::cerr << program << ": the stored lines cannot be read: " << e.what() << '\n';
        throw CLinesUnreadable(e);
      }
      if (!given) {
        std::cerr << program << ": no number is free after " << lines.Number << '\n';
        return std::nullopt;
      }
      // The records its window's check list made are the new registration's; any other naming
      // the number is a deleted registration's, none of whose lines it takes.
      if (of) GiveMemberNumber(*db, *of, *given, lines.Unsaved);
      if (!save(*given)) return std::nullopt;
      tx.Commit();
      return given;
    };
  }
  std::shared_ptr<CDbConnection> db;
  std::size_t left = 0;
  try {
    db = ProjectDb(lines);
    left = LinesLeftByKeyChange(*db, lines.Keys(db), lines.Number, lines.After).Count();
  } catch (const CDBException& e) {
    // Saved without this look, the lines calculated under the old key would become the new
    // key's unasked: nothing is written.
    std::cerr << program << ": the stored lines cannot be read: " << e.what() << '\n';
    return [refused = CLinesUnreadable(e)]() -> std::optional<std::int32_t> { throw refused; };
  }
  const bool remove =
      left > 0 &&
      Ui().MessageBox(rbtext::Format(kMsgKeyChangedLinesAsk, static_cast<int>(left)),
                      kCaptionConfirm, Buttons::YesNo, Icon::Question) == Answer::Yes;
  // A registration stored when its window showed it keeps its number.
  return [db, save = std::move(save), lines, asked = left > 0, remove,
          of]() -> std::optional<std::int32_t> {
    CTransaction tx(db);
    std::map<std::int32_t, CMemberLinesKey> keys = lines.Keys(db);
    if (keys.count(lines.Number) == 0) {
      // Deleted since it was shown: stored again under its number, which takes none of the
      // lines of the records still naming it.
      if (of) GiveMemberNumber(*db, *of, lines.Number, {});
    } else if (asked) {
      // Found again under the key still stored, then the row changes it. Lines kept leave the
      // registration's records: they are no registration's, as the question says, and its next
      // calculation does not replace them.
      const CFoundLines found =
          LinesLeftByKeyChange(*db, std::move(keys), lines.Number, lines.After);
      if (remove)
        DeleteFoundLines(*db, found);
      else
        for (const CLineRecord& r : found.Records) ReleaseLineRecord(*db, r);
    }
    if (!save(lines.Number)) return std::nullopt;
    tx.Commit();
    return lines.Number;
  };
}

void CShownRegistration::Show(const std::string& projectFolder, bool stored) {
  End();
  m_folder = projectFolder;
  m_tag = stored ? std::string() : NewUnsavedTag();
}

void CShownRegistration::End() {
  if (!m_used) return;
  m_used = false;
  try {
    const std::shared_ptr<CDbConnection> db =
        CDbConnection::Get(rbfs::ResolveCaseInsensitive(m_folder, kProjectDbFile));
    CTransaction tx(db);
    ReleaseUnsavedRecords(*db, m_of, m_tag);
    tx.Commit();
  } catch (const std::exception& e) {
    // Left, they are as harmless as before: their lines are found by key by every other finder.
    std::cerr << m_program << ": the check list's records of a registration not registered are "
              << "kept: " << e.what() << '\n';
  }
}

std::optional<std::int32_t> SaveRegistration(const std::string& program, const std::string& what,
                                             const char* failedMessage, const CNumberedSave& save,
                                             const CRegistrationLines& lines) {
  std::optional<std::int32_t> given;
  const std::function<std::optional<std::int32_t>()> numbered =
      WithLinesLeft(program, save, lines);
  if (!SaveRegistration(program, what, failedMessage, [&] {
        given = numbered();
        return given.has_value();
      }))
    return std::nullopt;
  TellNumberGiven(lines.Number, *given);
  return given;
}

}  // namespace rbui
