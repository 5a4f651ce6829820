#pragma once
// The members that calculation log rows name. A member program's row of a member carries the
// member's registration number as the first "[n]" of its text, its floor and its member kind,
// but not which program wrote it: the kind tells that for the programs' own kinds; a kind the
// extension settings gave (any kind of "[PartInfo]") is taken for the program whose
// registration table holds that number on the row's floor, when exactly one does. The
// calculation run names the members a step's program logged as failed through it, and the log
// viewer shows a failed member's mark beside its row.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/db/memberkinds.h"

class CDbConnection;

// The kind and floor of a member's log row written when its program could not read the member
// (its registration failed to load): neither is known. No member kind has this code.
inline constexpr std::int32_t kLoggedKindUnknown = 0;
inline constexpr std::int32_t kLoggedFloorUnknown = 0;

// The registration number a member's log row carries: the first "[digits]" of its text.
std::optional<std::int32_t> LoggedNumber(const std::string& text);
// A member a stopped batch left uncalculated: an error row of its own ("未計算[n]" and the
// reason), which the calculation run names with "（未計算）" rather than as a failure.
inline constexpr char kLogNotCalculated[] = "未計算[%d]";
inline constexpr char kLogNotCalculatedReason[] = "一括計算を中止したため計算していません";
bool LoggedNotCalculated(const std::string& text);
// A member calculated whole whose lines could not be saved: its failure row gives this right
// after its number, then why ("計算失敗[n] 保存できません: …"), and the calculation run names it
// apart from the members whose calculation failed.
inline constexpr char kLogNotSavedReason[] = "保存できません: ";
bool LoggedNotSaved(const std::string& text);

// Follows the name of a failed member, and the text of its first log row, when its earlier lines
// were to be replaced and are kept (stored lines its unit still has), so the batch's end message
// and the calculation run's list both say so.
inline constexpr char kMemberKeptLines[] = "（以前の明細を残しました）";
bool LoggedKeptLines(const std::string& text);

// The reason of a member calculated whole that is not saved because a member sharing its stored
// lines failed, followed by kMemberKeptLines: the lines they share are kept as they were.
inline constexpr char kMemberLogUnitFailed[] = "明細を共有する部材が計算できないため保存しません";
// The same when that member's registration could not be read and no record names its lines
// (`UnreadLinesKey`): any stored line of its kinds that no save recorded may be its own.
inline constexpr char kMemberLogUnreadShares[] =
    "登録データを読めない部材の明細と見分けられない明細があるため保存しません";
// The reason a member's row gives when the member was held back for another member's failure
// (kMemberLogUnitFailed or kMemberLogUnreadShares); empty when it gives neither. The calculation
// run names such a member with it, since nothing of its own values is at fault.
std::string LoggedHeldBackReason(const std::string& text);
// What follows such a member's name in an end notice, the calculation run's and a member
// program's 一括計算 alike: "：" and LoggedHeldBackReason of its row's text `text`; empty for any
// other member.
std::string HeldBackNameNote(const std::string& text);

// Whether a member's log row names `mark` itself right after its number, as the wall and slab
// programs write their rows ("断面登録不良[4]W2", "明細生成不良[4]W2（…）"), the mark as rows show
// it (`ShownName`).
bool LoggedWithMark(const std::string& text, const std::string& mark);

struct CLoggedMember {
  std::int32_t Floor = 0;
  std::string Mark;
  std::string Position;  // the reference position its list shows (基準情報, グループ名称)
};

// Registration `n` as `program`'s registration list shows its number ("0002", "000002").
std::string ListNumberText(EMemberProgram program, std::int32_t n);
// A name (a mark, a reference position) as messages and log rows show it: on one line (every
// control character a blank, `rbtext::OneLineText`) and at most kShownNameChars characters, a
// longer one cut with "…", so a name cannot split or swamp the text it stands in.
inline constexpr std::size_t kShownNameChars = 40;
std::string ShownName(const std::string& name);

// A member as the messages that name a failed one name it: its floor and mark, then its number
// as its list shows it and its reference position where it has one, so two members of one mark
// on one floor are told apart: "1F W1（番号 0002 X1-X2）".
std::string MemberIdentityText(const std::string& floorName, const std::string& mark,
                               const std::string& number, const std::string& position);

class CLoggedMembers {
 public:
  // Reads the floor names of the project on `db` (none from a project without "[FloorInfo]").
  // A value not of its column's type, or a column of the table's first layout missing, raises
  // CDamagedDataException; a table that cannot be read, CDBException.
  explicit CLoggedMembers(CDbConnection& db);

  // The program that wrote a calculation row of member kind `partIndex` on `floor` numbering
  // registration `n`; none when that cannot be told.
  std::optional<EMemberProgram> ProgramOfRow(std::int32_t partIndex, std::int32_t floor,
                                             std::int32_t n);
  // Whether `program` may have written that row: its own kind, or a kind that is no program's
  // own with registration `n` of `program` on `floor`. A row of kind kLoggedKindUnknown has no
  // floor either: registration `n` of `program` on any floor (another program's row of a member
  // it could not read, with the same number, cannot be told from it).
  bool MayBeOf(EMemberProgram program, std::int32_t partIndex, std::int32_t floor,
               std::int32_t n);
  // Registration `n` of `program`'s table; none when it has no such row or the project has no
  // such table (an older one). A damaged value of the row raises CDamagedDataException, a table
  // that cannot be read CDBException: a member is never taken as not there because its row
  // could not be read (MayBeOf would pass its failure over).
  std::optional<CLoggedMember> Member(EMemberProgram program, std::int32_t n);
  // Every registration of `program`'s table in number order, by number; none from a project
  // without the table. Raises as Member raises.
  std::vector<std::pair<std::int32_t, CLoggedMember>> Registered(EMemberProgram program);
  // The floor's name, else its number.
  std::string FloorName(std::int32_t floor) const;
  // The kind's name as the calculation run's dialog shows it ("基礎柱").
  static const char* KindName(EMemberProgram program);

 private:
  CDbConnection& m_db;
  std::vector<std::string> m_floorNames;  // by floor index
  // Registrations looked up, by program and number.
  std::map<std::pair<int, std::int32_t>, std::optional<CLoggedMember>> m_known;
};
