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
#include <optional>
#include <string>
#include <utility>

#include "common/db/dbexception.h"
#include "common/db/memberkinds.h"
#include "common/rebar/memberlines.h"

class CDbConnection;

namespace rbui {

// "[Mark]: 255 文字（半角）以内で入力してください。"
std::string TextTooLongMessage(const std::string& field);

bool SaveRegistration(const std::string& program, const std::string& what,
                      const char* failedMessage, const std::function<bool()>& save);

// The save of a registration under the number it is given: whether the row was written.
using CNumberedSave = std::function<bool(std::int32_t number)>;

// Whether the registration stored under the number a window shows is still the one the window
// showed (or last registered): the values stored now are those it read then. Raises CDBException
// when they cannot be read.
using CStillShown = std::function<bool()>;
// That check for a registration read by `load` (into a record of the program's, false when none
// is stored), as it read `shown`.
template <class Record>
CStillShown SameStored(std::function<bool(Record&)> load, Record shown) {
  return [load = std::move(load), shown = std::move(shown)] {
    Record now{};
    return load(now) && now == shown;
  };
}

// A registration whose lines "[ProcData]" stores under its key (`CMemberLinesKey`).
struct CRegistrationLines {
  std::string ProjectFolder;
  // Every registration's key as stored (the program's LinesKeys).
  std::function<std::map<std::int32_t, CMemberLinesKey>(const std::shared_ptr<CDbConnection>&)>
      Keys;
  std::int32_t Number = 0;  // the registration saved, by the number its window shows
  CMemberLinesKey After;    // its key as saved
  // The tag of its window (`CShownRegistration::Tag`) when the window shows a registration that
  // was not stored when shown, under which the window's check list recorded the lines it saved
  // (`StoredLinesFinder`); empty for a registration stored when shown.
  std::string Unsaved{};
  // For a registration stored when shown: whether the one stored under Number is still it
  // (`CShownRegistration::StillShown`); empty: taken as it.
  CStillShown StillShown{};
};

// The registration refused because the stored lines its save looks at cannot be read ("%s":
// why, `rbdb::DatabaseFaultBrief`, then what to do, `rbdb::ReadStopAdvice`): nothing is written, so no line calculated under its old key
// becomes the new key's unasked.
inline constexpr char kMsgRegisterLinesUnreadable[] =
    "保存されている計算結果（加工明細）を読めないため、登録しませんでした。\n%s\n%s";

// What the save of WithLinesLeft raises when it refuses, having written nothing: the failure,
// and the message that tells the user why, under "エラー".
class CRegistrationRefused : public CDBException {
 public:
  CRegistrationRefused(const CDBException& e, std::string message)
      : CDBException(e), m_strMessage(std::move(message)) {}
  std::string m_strMessage;
};

// The refusal when the stored lines could not be read (kMsgRegisterLinesUnreadable).
class CLinesUnreadable : public CRegistrationRefused {
 public:
  explicit CLinesUnreadable(const CDBException& e);
};

// A registration stored when its window showed it, which another window changed, or deleted and
// registered again, since ("%d": its number, then the first number no registration holds): the
// question of its 登録, which writes nothing over it.
inline constexpr char kMsgShownRowChangedAsk[] =
    "登録番号 %d の登録データは、この画面に表示した後に他で変更されたか、削除して登録し直されています。\n"
    "その登録データはそのままにして、空いている登録番号 %d で登録しますか？\n"
    "（いいえ：登録しません）";
// The same found as the row is written ("%d": its number): nothing is written, and the next
// 登録 asks the question above.
inline constexpr char kMsgShownRowChangedRefused[] =
    "登録番号 %d の登録データが、この画面に表示した後に他で変更されたため、登録しませんでした。\n"
    "もう一度登録すると、空いている登録番号で登録できます。";

// The same for a registration with lines, saved under the number it is given, which is
// returned (none when nothing was written):
// - A registration stored when its window showed it (no `Unsaved` tag) and stored otherwise
//   now (`StillShown` false: another window changed it, or it was deleted and its number given
//   to another registration) is written nothing over:
//   the user is told so and asked whether to store it under the first number after it that no
//   registration holds (kMsgShownRowChangedAsk), numbered then as a new registration (below)
//   that takes none of the records naming that number; No writes nothing. When the change is
//   found only as the row is written, nothing is written and the user is told
//   (kMsgShownRowChangedRefused). A registration deleted since, whose number none holds, is
//   stored again under it.
// - Otherwise a registration stored when its window showed it keeps its number. When
//   its mark, group or floor changes and lines stored under its old key are left that no
//   registration claims (`LinesLeftByKeyChange`), the user is told how many and asked whether to
//   delete them (kMsgKeyChangedLinesAsk). Yes finds them again and deletes them, with the
//   registration's records naming them, in one transaction with the row; No keeps them as no
//   registration's: the records naming them are deleted, so the registration's next calculation
//   does not replace them.
// - A registration not stored when shown (tagged) is numbered inside the transaction that stores
//   it: its number when no registration holds it, else the first number after it that none
//   holds (another window registered it meanwhile: that registration stays as it is), and the
//   user is told the number given (kMsgNumberTakenMeanwhile). The records its window's check list
//   made are kept as the new registration's, under the number given, and every other record
//   naming that number released (`GiveMemberNumber`: a registration's deleted before its records
//   were released with it), so the new registration takes none of their lines.
// When the stored lines or registrations cannot be read, nothing is written and the user is told
// why (kMsgRegisterLinesUnreadable).
std::optional<std::int32_t> SaveRegistration(const std::string& program, const std::string& what,
                                             const char* failedMessage, const CNumberedSave& save,
                                             const CRegistrationLines& lines);
// The question and numbering of that save alone, for a dialog that tells its failures itself
// (the girder run): the save to run, which returns the number the registration was stored under
// (none when `save` wrote nothing), to be told with TellNumberGiven against the number the user
// expects. When the stored lines cannot be read, or the registration shown was changed since,
// the save raises CRegistrationRefused and writes nothing.
struct CRegistrationRun {
  std::function<std::optional<std::int32_t>()> Save;  // empty: the user declined, nothing to save
  std::int32_t Expected = 0;  // the number shown, or the free number the user accepted
  explicit operator bool() const { return static_cast<bool>(Save); }
};
CRegistrationRun WithLinesLeft(const std::string& program, CNumberedSave save,
                               const CRegistrationLines& lines);

// A new registration stored under another number than its window showed ("%d": the number
// shown, then the number given).
inline constexpr char kMsgNumberTakenMeanwhile[] =
    "登録番号 %d は、この画面で入力している間に他で登録されました。\n"
    "その登録はそのままにして、空いている登録番号 %d で登録しました。";
// Tells kMsgNumberTakenMeanwhile when `given` is not `shown`.
void TellNumberGiven(std::int32_t shown, std::int32_t given);

// The registration a registration window shows: one stored when it was shown keeps its number;
// one that was not is new, and the window's check list records the lines it saves for it under a
// tag of the window's (`NewUnsavedTag`), as the window's own, until its 登録 gives it a number
// (WithLinesLeft). The tag ends when the window shows another registration or closes: the
// records made under it are released (`ReleaseUnsavedRecords`) and their lines are found by key,
// as any line no registration's save recorded; a failure there is printed to standard error
// ("<program>: ..."), the records then left as harmless as before.
class CShownRegistration {
 public:
  CShownRegistration(std::string program, EMemberProgram of)
      : m_program(std::move(program)), m_of(of) {}
  ~CShownRegistration() { End(); }
  CShownRegistration(const CShownRegistration&) = delete;
  CShownRegistration& operator=(const CShownRegistration&) = delete;
  // A registration shown from `projectFolder`: stored, or new with a new tag. The tag of the one
  // shown before ends. `still`: for a stored one, whether it is still stored as shown
  // (`SameStored` of the values the window read).
  void Show(const std::string& projectFolder, bool stored, CStillShown still = {});
  // The registration shown was registered (its records kept by the save): stored from now on,
  // as `still` checks, for a window that goes on showing it.
  void Registered(CStillShown still = {}) {
    m_tag.clear();
    m_used = false;
    m_still = std::move(still);
  }
  // The check of a registration stored when shown; empty for a new one.
  const CStillShown& StillShown() const { return m_still; }
  // The window's tag: empty for a stored registration.
  const std::string& Tag() const { return m_tag; }
  // The same for the check list, whose saves may record under it.
  const std::string& CheckListTag() {
    if (!m_tag.empty()) m_used = true;
    return m_tag;
  }

 private:
  void End();
  std::string m_program;
  EMemberProgram m_of;
  std::string m_folder, m_tag;
  CStillShown m_still;
  bool m_used = false;  // a check list was shown under the tag
};

}  // namespace rbui
