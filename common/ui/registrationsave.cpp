#include "common/ui/registrationsave.h"

#include <exception>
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
  std::string tooLong, refused;
  {
    CWaitCursor wait;
    // A text longer than its column is refused whole, never cut.
    CStrictTextScope strict;
    try {
      saved = save();
    } catch (const CTextTooLongException& e) {
      std::cerr << program << ": " << what << " not written: " << e.what() << '\n';
      tooLong = TextTooLongMessage(e.m_strField);
    } catch (const CRegistrationRefused& e) {
      std::cerr << program << ": " << what << " not written: " << e.what() << '\n';
      refused = e.m_strMessage;
    } catch (const CDBException& e) {
      std::cerr << program << ": " << what << " not written: " << e.what() << '\n';
    }
  }
  if (!tooLong.empty())
    Ui().MessageBox(tooLong, kCaptionInputError, Buttons::Ok, Icon::Error);
  else if (!refused.empty())
    Ui().MessageBox(refused, kCaptionError, Buttons::Ok, Icon::Error);
  else if (!saved)
    Ui().MessageBox(failedMessage, kCaptionError, Buttons::Ok, Icon::Error);
  return saved;
}

CLinesUnreadable::CLinesUnreadable(const CDBException& e)
    : CRegistrationRefused(e, rbtext::Format(kMsgRegisterLinesUnreadable,
                                             rbdb::DatabaseFaultBrief(e).c_str(),
                                             rbdb::ReadStopAdvice(e, "登録").c_str())) {}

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

namespace {

// A save that only raises what stopped it before anything was written.
CRegistrationRun Raising(std::exception_ptr e, std::int32_t expected) {
  return {[e]() -> std::optional<std::int32_t> { std::rethrow_exception(e); }, expected};
}

// The save of a registration stored as a new one, numbered inside the transaction that stores
// it: `from` when no registration holds it, else the first number after it that none holds
// (another window registered it meanwhile: that registration stays as it is). The records made
// under the window's tag (`lines.Unsaved`, none when empty) become its own; any other naming the
// number is a deleted registration's, none of whose lines it takes.
CRegistrationRun SavedAnew(const std::string& program, CNumberedSave save,
                           const CRegistrationLines& lines, std::int32_t from) {
  const std::optional<EMemberProgram> of = lines.After.Program;
  return {[program, save = std::move(save), lines, of, from]() -> std::optional<std::int32_t> {
            std::shared_ptr<CDbConnection> db;
            std::optional<std::int32_t> given;
            try {
              db = ProjectDb(lines);
            } catch (const CDBException& e) {
              std::cerr << program << ": the stored lines cannot be read: " << e.what() << '\n';
              throw CLinesUnreadable(e);
            }
            CTransaction tx(db);
            try {
              given = FreeNumberFrom(lines.Keys(db), from);
            } catch (const CDBException& e) {
              std::cerr << program << ": the stored lines cannot be read: " << e.what() << '\n';
              throw CLinesUnreadable(e);
            }
            if (!given) {
              std::cerr << program << ": no number is free after " << from << '\n';
              return std::nullopt;
            }
            if (of) GiveMemberNumber(*db, *of, *given, lines.Unsaved);
            if (!save(*given)) return std::nullopt;
            tx.Commit();
            return given;
          },
          from};
}

}  // namespace

CRegistrationRun WithLinesLeft(const std::string& program, CNumberedSave save,
                               const CRegistrationLines& lines) {
  // A registration not stored when its window showed it never writes over a number registered
  // since (another window's 登録).
  if (!lines.Unsaved.empty()) return SavedAnew(program, std::move(save), lines, lines.Number);
  const std::optional<EMemberProgram> of = lines.After.Program;
  std::shared_ptr<CDbConnection> db;
  std::map<std::int32_t, CMemberLinesKey> keys;
  try {
    db = ProjectDb(lines);
    keys = lines.Keys(db);
  } catch (const CDBException& e) {
    std::cerr << program << ": the stored lines cannot be read: " << e.what() << '\n';
    return Raising(std::make_exception_ptr(CLinesUnreadable(e)), lines.Number);
  }
  // A registration stored otherwise since the window showed it is another's now (or another
  // window's edit of it): the window's values go under a free number, if the user wants them.
  const bool stored = keys.count(lines.Number) != 0;
  bool still = true;
  try {
    still = !stored || !lines.StillShown || lines.StillShown();
  } catch (const CDBException& e) {
    std::cerr << program << ": registration " << lines.Number << " cannot be read: " << e.what()
              << '\n';
    return Raising(std::current_exception(), lines.Number);
  }
  if (!still) {
    const std::optional<std::int32_t> free = FreeNumberFrom(keys, lines.Number);
    if (!free) {
      std::cerr << program << ": no number is free after " << lines.Number << '\n';
      return {[] { return std::optional<std::int32_t>(); }, lines.Number};
    }
    if (Ui().MessageBox(rbtext::Format(kMsgShownRowChangedAsk, lines.Number, *free),
                        kCaptionConfirm, Buttons::YesNo, Icon::Question) != Answer::Yes)
      return {};
    CRegistrationLines anew = lines;
    anew.Unsaved.clear();
    return SavedAnew(program, std::move(save), anew, *free);
  }
  std::size_t left = 0;
  try {
    left = LinesLeftByKeyChange(*db, keys, lines.Number, lines.After).Count();
  } catch (const CDBException& e) {
    // Saved without this look, the lines calculated under the old key would become the new
    // key's unasked: nothing is written.
    std::cerr << program << ": the stored lines cannot be read: " << e.what() << '\n';
    return Raising(std::make_exception_ptr(CLinesUnreadable(e)), lines.Number);
  }
  const bool remove =
      left > 0 &&
      Ui().MessageBox(rbtext::Format(kMsgKeyChangedLinesAsk, static_cast<int>(left)),
                      kCaptionConfirm, Buttons::YesNo, Icon::Question) == Answer::Yes;
  // A registration stored when its window showed it keeps its number.
  return {[program, db, save = std::move(save), lines, asked = left > 0, remove,
           of]() -> std::optional<std::int32_t> {
            CTransaction tx(db);
            std::map<std::int32_t, CMemberLinesKey> keys = lines.Keys(db);
            if (keys.count(lines.Number) == 0) {
              // Deleted since it was shown: stored again under its number, which takes none of
              // the lines of the records still naming it.
              if (of) GiveMemberNumber(*db, *of, lines.Number, {});
            } else if (lines.StillShown && !lines.StillShown()) {
              // Changed while the question was open: asked again by the next 登録.
              std::cerr << program << ": registration " << lines.Number
                        << " was changed since it was shown: not written\n";
              throw CRegistrationRefused(
                  CDBException("registration changed since it was shown"),
                  rbtext::Format(kMsgShownRowChangedRefused, lines.Number));
            } else if (asked) {
              // Found again under the key still stored, then the row changes it. Lines kept
              // leave the registration's records: they are no registration's, as the question
              // says, and its next calculation does not replace them.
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
          },
          lines.Number};
}

void CShownRegistration::Show(const std::string& projectFolder, bool stored, CStillShown still) {
  End();
  m_folder = projectFolder;
  m_tag = stored ? std::string() : NewUnsavedTag();
  m_still = stored ? std::move(still) : CStillShown();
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
  const CRegistrationRun numbered = WithLinesLeft(program, save, lines);
  if (!numbered) return std::nullopt;
  if (!SaveRegistration(program, what, failedMessage, [&] {
        given = numbered.Save();
        return given.has_value();
      }))
    return std::nullopt;
  TellNumberGiven(numbered.Expected, *given);
  return given;
}

}  // namespace rbui
