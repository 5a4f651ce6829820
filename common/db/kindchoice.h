#pragma once
// Member-kind choices stored as positions. "[SearchMode]"'s PartIndex0..7 and
// "[AmountMultiValue]"'s PartIndex name a member kind by its position in the member-kind master
// ("[PartInfo]" of "CTRLMAIN.mdb" in order of Code): the format other programs read. A position
// names another kind once the master gains a kind below it, so the suite stores each choice's
// code beside its position and goes by the code, whatever the master holds later. This unit
// reads a choice stored without its code (by a program that stores none), stores it again with
// its code, once, and tells every such reading in the log.
//
// A choice stored without its code counts in one of two masters: the master as it is, or the
// same master without `InsertedMasterKinds` (廊下 and ベランダ with their upper and lower bars,
// 1301..1306), in which every kind from 1605 up stands six positions earlier. Neither the master
// nor the project records which. A project whose tables lack the line records when they are first
// completed counts in the older master (its condition is marked, CSearchModeParts); otherwise
// what a choice shows of itself decides (ReadLegacyRates, ReadLegacySelections), and a choice
// that names the same kinds in both masters is read as it stands.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/projectheader.h"

class CDbConnection;

// The loaded member-kind master in order of Code, and the older master: the same without
// InsertedMasterKinds.
class CKindOrder {
 public:
  explicit CKindOrder(const std::vector<CPartInfoEntry>& parts);
  // The code at a position of the loaded master, or of the older one; -1 outside it.
  std::int32_t CodeAt(int position) const;
  std::int32_t OlderCodeAt(int position) const;
  // The code at a position of the older master when `older` (a choice read as ReadsOlder says),
  // else of the loaded one.
  std::int32_t CodeAt(int position, bool older) const {
    return older ? OlderCodeAt(position) : CodeAt(position);
  }
  // The position of a code in the loaded master; -1 when it lacks the code.
  int PositionOf(std::int32_t code) const;
  // True when the position names another kind (or none) in the older master.
  bool Moved(int position) const { return CodeAt(position) != OlderCodeAt(position); }
  int OlderSize() const { return static_cast<int>(m_older.size()); }
  // The name the loaded master gives a code; empty when it lacks it.
  std::string NameOf(std::int32_t code) const;

 private:
  std::vector<CPartInfoEntry> m_parts;
  std::vector<std::int32_t> m_older;
};

// How choices stored without their codes are read.
enum class ELegacyRead {
  AsStored,   // in the loaded master: they name the same kinds in both, or only it has them
  Older,      // in the older master
  Undecided,  // nothing tells: in the older master, and the log asks the user to check
};
// Whether choices so read count in the older master. Where nothing tells, they do: only the
// versions that keep line records complete the master (at every start); every version before
// them saved its choices under the older master.
inline bool ReadsOlder(ELegacyRead read) { return read != ELegacyRead::AsStored; }

// Labour rates stored without codes, by the positions their rows hold. A save writes a row for
// every position of the master it was made under, so rows at 0..n-1, n no more than the older
// master's size, were saved under the older master (or one older still, which only lacked kinds
// above it). A position only the loaded master has tells it; other rows (not a save's whole
// table) tell nothing.
ELegacyRead ReadLegacyRates(const CKindOrder& order, const std::set<int>& positions);

// A search condition's chosen member kinds stored without codes: each slot's position and
// whether it excludes its kind. A position only the loaded master has tells it. Otherwise a
// condition chooses lines to take: the master under which more of its inclusions name kinds the
// folder holds lines of (`holdsLines`; in the exchange's transfer file, the lines it sent) is the
// one it was saved under. Exclusions do not tell (a transfer file lacks the kinds they kept out),
// and neither do inclusions that name kinds with lines in both masters or in neither.
struct CLegacySlot {
  int Position = -1;
  bool Excludes = false;
};
// `byLines`, when given, is set when the lines decided (Older or AsStored by counting them).
ELegacyRead ReadLegacySelections(const CKindOrder& order, const std::vector<CLegacySlot>& slots,
                                 const std::function<bool(std::int32_t code)>& holdsLines,
                                 bool* byLines = nullptr);

// Whether "[ProcData]" of the database holds a line of the kind (read through the lines' index
// by family and number); false without the table. Raises CDBException.
bool HoldsLinesOf(CDbConnection& db, std::int32_t code);

// How stored choices were read: whether some were read from positions (they are then stored
// again with their codes), and the log rows telling each choice so read.
struct CChoiceReading {
  bool FromPositions = false;
  std::vector<CLogEntry> Notices;
};

// Log texts of a choice read from its position: the choice and its kind as the loaded master
// names it (kLogConditionKindHead, kLogRatesKindHead: "検索条件の部位1「桁梁」",
// "歩掛設定の部位「桁梁」"), how it was read and, where the two masters name different kinds at
// its position, the kind the other master names there ("なし" where it names none). A notice is
// a take-off row of the log with the kind's code.
inline constexpr char kLogConditionKindHead[] = "検索条件の部位%d「%s」";
inline constexpr char kLogRatesKindHead[] = "歩掛設定の部位「%s」";
inline constexpr char kLogKindRead[] = "%s：部位マスタの番号から読みました";
inline constexpr char kLogKindOlder[] =
    "%s：部位マスタに廊下・ベランダが加わる前の番号として読み替えました。加わった後の番号なら"
    "「%s」です。";
inline constexpr char kLogKindGrown[] =
    "%s：部位マスタに廊下・ベランダが加わった後の番号として読みました。加わる前の番号なら"
    "「%s」です。";
inline constexpr char kLogKindUndecided[] =
    "%s：部位マスタに廊下・ベランダが加わる前の番号として読みました。加わった後の保存なら"
    "「%s」です。確認してください。";
CLogEntry KindChoiceNotice(bool warning, std::int32_t code, std::string text);
// The notice of the kind read at `position` as `read` says, `head` naming the choice and the
// kind (kLogConditionKindHead, kLogRatesKindHead). `twoReadings`: the position may name either
// master's kind (a choice stored without its code at a position the two masters name
// differently): the notice names the other master's kind too, and is a warning where `warn`;
// otherwise it says the kind was read from the master's number.
CLogEntry KindReadingNotice(const CKindOrder& order, ELegacyRead read, int position,
                            const std::string& head, bool twoReadings, bool warn);
// The notices of labour rates read from their positions as `read` says: one for each position
// that names a kind, in the master's order, a warning where nothing decided the master.
std::vector<CLogEntry> RatesReadingNotices(const CKindOrder& order, ELegacyRead read,
                                           const std::set<int>& positions);
// Tells notices on the standard error, for a reading that could not be written to the log.
void TellNoticesUnlogged(const std::string& path, const std::vector<CLogEntry>& notices);

// Stores choices read from positions again with their codes, and appends their notices to the
// log, in one write transaction: `store` runs inside it, reads the choices again and writes them
// with their codes, returning their notices, or nothing when another program stored them
// meanwhile (nothing is written then). Taken only when the database is writable and no other
// program holds its write lock, so no start waits: otherwise the choices stay as they are and
// are read the same way next time. False when nothing was stored. Database faults are told on
// the standard error and leave the database as it was.
bool StoreReadChoices(const std::shared_ptr<CDbConnection>& conn,
                      const std::function<std::optional<std::vector<CLogEntry>>()>& store);
