#pragma once
// The save of a registration dialog's 登録: the row written under the wait cursor; a database
// failure printed to standard error as "<program>: <what> not written: <reason>" and, like a
// save that reports nothing written, told as `failedMessage` under "エラー". A text longer than
// its column (kTextColumnMaxBytes CP932 bytes: a mark, a group name) is refused, never cut:
// nothing is written and the user is told the field and the limit (TextTooLongMessage) under
// "入力エラー". Returns whether the row was written; on false the caller changes nothing.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "common/db/dbexception.h"
#include "common/rebar/memberlines.h"

class CDbConnection;

namespace rbui {

// "[Mark]: 255 文字（半角）以内で入力してください。"
std::string TextTooLongMessage(const std::string& field);

bool SaveRegistration(const std::string& program, const std::string& what,
                      const char* failedMessage, const std::function<bool()>& save);

// A registration whose lines "[ProcData]" stores under its key (`CMemberLinesKey`).
struct CRegistrationLines {
  std::string ProjectFolder;
  // Every registration's key as stored (the program's LinesKeys).
  std::function<std::map<std::int32_t, CMemberLinesKey>(const std::shared_ptr<CDbConnection>&)>
      Keys;
  std::int32_t Number = 0;  // the registration saved
  CMemberLinesKey After;    // its key as saved
  // The tag of its window (`NewUnsavedTag`), under which the window's check list recorded the
  // lines it saved while the registration was not stored (`StoredLinesFinder`).
  std::string Unsaved{};
};

// The registration refused because the stored lines its save looks at cannot be read ("%s":
// why, `rbdb::DatabaseFaultBrief`, then what to do, `rbdb::ReadStopAdvice`): nothing is written, so no line calculated under its old key
// becomes the new key's unasked.
inline constexpr char kMsgRegisterLinesUnreadable[] =
    "保存されている計算結果（加工明細）を読めないため、登録しませんでした。\n%s\n%s";

// What the save of WithLinesLeft raises, writing nothing, when the stored lines could not be
// read: the database failure, and the message that tells it (kMsgRegisterLinesUnreadable).
class CLinesUnreadable : public CDBException {
 public:
  explicit CLinesUnreadable(const CDBException& e);
  std::string m_strMessage;
};

// The same for a registration with lines: when its mark, group or floor changes and lines
// stored under its old key are left that no registration claims (`LinesLeftByKeyChange`), the
// user is told how many and asked whether to delete them (kMsgKeyChangedLinesAsk). Yes finds
// them again and deletes them, with the registration's records naming them, in one transaction
// with the row; No keeps them as no registration's: the records naming them are deleted, so the
// registration's next calculation does not replace them. A number not registered yet is given
// in the row's transaction with the records its window's check list made (`Unsaved`) kept as the
// new registration's and every other record naming it released (`GiveMemberNumber`: a
// registration's deleted before its records were released with it, another window's never
// stored), so the new registration takes none of their lines. When the stored lines cannot be
// read, nothing is written and the user is told why (kMsgRegisterLinesUnreadable).
bool SaveRegistration(const std::string& program, const std::string& what,
                      const char* failedMessage, const std::function<bool()>& save,
                      const CRegistrationLines& lines);
// The question of that save alone, for a dialog that tells its failures itself (the girder
// run): the save to run, `save` itself unless the user chose to delete the lines left or the
// number is given anew. When the stored lines cannot be read, the save raises CLinesUnreadable
// and writes nothing.
std::function<bool()> WithLinesLeft(const std::string& program, std::function<bool()> save,
                                    const CRegistrationLines& lines);

}  // namespace rbui
