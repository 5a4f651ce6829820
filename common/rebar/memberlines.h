#pragma once
// Which stored "[ProcData]" lines belong to a member, so that a recalculation replaces them instead
// of adding them a second time. A member's save records the lines it wrote ("[ProcDataOwner]",
// common/db/procdataowner.h): those lines are its own while it is registered, whatever kind they
// were booked under and whatever identity they were saved under. Lines no member's save recorded
// (an older project's, the transfer's of a member it did not copy) carry no registration number:
// they are known by what they store, their member kind, group, mark, floor and name. Each member
// program says how exactly those columns identify one of its members (`CMemberLinesKey`). Such a
// line two members claim equally (two registrations with one key, the dowels on the floor between
// two walls) is neither's alone: a batch recalculates such members together and replaces their
// lines as one unit (`FindMemberUnits`); a single registration's save counts them and asks
// (`FindMemberLines`).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "common/db/database.h"
#include "common/db/loggedmembers.h"
#include "common/db/procdataowner.h"
#include "common/db/recordset.h"

// Lines of a member on one floor, by their names ("[PartName]").
struct CLinesOnFloor {
  std::int32_t Floor = 0;
  std::vector<std::string> Names;  // empty: every line of the floor
  bool Except = false;             // true: every line but those named
  // False: the member's present values give no such line, though an earlier calculation of it
  // may have (a wall without dowels now). Such a line is its own only where no other member
  // surely owns it.
  bool Sure = true;
  // The kinds among the key's `PartCodes` it names; empty: every one (a wall booked under
  // another kind claims its earlier dowels of its own kind only).
  std::vector<std::int32_t> Kinds{};
  bool operator==(const CLinesOnFloor&) const = default;
};

// How much a member claims a stored line.
enum class ELineClaim { None, Maybe, Sure };

struct CMemberLinesKey {
  std::vector<std::int32_t> PartCodes;  // the member kinds its lines are booked under
  std::string Group;                    // "[Group]" of every line, byte for byte
  std::vector<std::string> Marks;       // "[Mark]" of its lines (a run: one per floor or span)
  // Only for kinds whose lines all lie on the member's floor.
  std::optional<std::int32_t> Floor;
  // Not empty: the floors and names its lines are booked under, instead of `Floor` (a wall:
  // its own bars on its floor, its dowels on the floor below).
  std::vector<CLinesOnFloor> On{};
  // The program whose member it is: its saves record their lines under it. None: lines are found
  // by key only.
  std::optional<EMemberProgram> Program{};
  // Set on a key standing under a number no registration holds: the records of registration
  // RecordsOf made under this key's identity name this key's lines, and a record naming the
  // number it stands under (a deleted registration's) names none of them. So stand the stored
  // key of a registration whose key is being changed, which claims as another registration
  // would, under the number after the highest registration (`StoredLinesFinder`,
  // `LinesLeftByKeyChange`), and the key of a registration its window shows before it is stored,
  // under its own number with the window's tag (`Unsaved`).
  std::optional<std::int32_t> RecordsOf{};
  // The tag of the window showing the registration before it is stored (`NewUnsavedTag`), part
  // of the key's identity: only the records that window's saves made are its own.
  std::string Unsaved{};
  // Set on the key of a member whose key's values cannot be read (`UnreadLinesKey`). Where no
  // record names its lines, any line of its kinds found by key may be its own, whatever its group,
  // mark and floor, so it claims each surely, and every other member claiming one of them joins
  // its unit; where a record does, its lines are those its records name and it claims no line by
  // key (no `PartCodes`).
  bool Unread = false;

  ELineClaim Claim(std::int32_t partCode, std::int32_t floor, const std::string& group,
                   const std::string& mark, const std::string& name) const;
  bool operator==(const CMemberLinesKey&) const = default;
  // The same member: one program and one identity (`LinesIdentity`), as a record names its
  // member. Kinds and what only decides how surely a line is claimed (a wall's end types in
  // `On`) may differ.
  bool SameMember(const CMemberLinesKey& other) const;
};

// The member a key identifies within its program, as its saves record it
// (`CLineRecord::Identity`): its group, marks and floor, and the tag of the window showing it
// before it is stored (`UnsavedIdentity`). Not its kinds (the extension settings' "仕訳" books it
// under another kind without making it another member) nor what only decides how surely a key
// claims a line.
std::string LinesIdentity(const CMemberLinesKey& key);
// The owner a save of registration n's lines records them under (a record without its numbers:
// program, registration number and identity); none when the key has no program.
std::optional<CLineRecord> LinesOwner(std::int32_t n, const CMemberLinesKey& key);

// The lines a registration's stored key claims after its mark, group or floor was changed and
// not yet saved.
struct CFormerKeyLines {
  CMemberLinesKey Before;  // the key as stored
  CMemberLinesKey After;   // the key as the registration's dialog shows it
  int Lines = 0;           // the found lines that only the stored key claims
};

// The stored lines of the members being recalculated.
struct CFoundLines {
  // The records of the member's saves (their lines are its own) and the lines they still name.
  std::vector<CLineRecord> Records;
  int RecordedLines = 0;
  std::vector<std::int64_t> RowIds;  // every line found by key, in rowid order
  // Lines a chosen member claims as much as a member not chosen does: left alone, and told.
  int Unclear = 0;
  // Set by a registration's finder (`StoredLinesFinder`) whose key was changed.
  std::optional<CFormerKeyLines> Former;
  // Set by a registration's finder: what a save of its new lines records them under
  // (`LinesOwner`); none when its key has no program.
  std::optional<CLineRecord> Owner;
  int Count() const { return RecordedLines + static_cast<int>(RowIds.size()); }
};

// Deletes the found lines (and the records naming them), inside the caller's transaction.
// Raises CDBException.
void DeleteFoundLines(CDbConnection& db, const CFoundLines& found);

// A stored line as it was found: its row and its number. Numbers are never given twice, so a row
// holding another number since (its line deleted, the row id taken by a new line) is another
// line.
struct CStoredLine {
  std::int64_t RowId = 0;
  CDbValue RcdNo;
  bool operator==(const CStoredLine&) const = default;
};

// Members whose stored lines are replaced together: every member claiming a line as much as
// the member claiming it most is in that line's unit.
struct CMemberUnit {
  // The chosen members in batch order, then those not chosen that share lines with them, by
  // number.
  std::vector<std::int32_t> Members;
  std::vector<CLineRecord> Records;  // the records of its members' saves
  std::vector<CStoredLine> Lines;    // its stored lines found by key, in rowid order
};
struct CFoundUnits {
  // Every chosen member in exactly one unit, the units in the order of their first member.
  std::vector<CMemberUnit> Units;
  // Members not chosen that joined a unit (they are recalculated with it), by number.
  std::vector<std::int32_t> Added;
  // Whether any unit has stored lines (a record, or a line found by key).
  bool AnyStored() const {
    for (const CMemberUnit& u : Units)
      if (!u.Lines.empty() || !u.Records.empty()) return true;
    return false;
  }
};

// Lines entered by hand (`MarkHandEntered`) are no member's: every finder below passes them over.

// The units of the members numbered `chosen` (`keys`: every registered member by number, of one
// program): each member's recorded lines are its own (the records of its number and identity),
// and members claiming a line found by key equally share a unit; a chosen member without a key,
// or sharing no line, is a unit of its own. The records of the program are read once, and the
// "[ProcData]" lines of the keys' member kinds only within the ranges found by key
// (`KeyedRanges`: none once every line is recorded). Raises CDBException, and
// CDamagedDataException for a line of the keys' kinds whose number is not a number, or any line
// whose kind is not one: it could be no member's for certain, and no replace would delete it.
//
// `lines` Emptied: the units as a batch finds them once the keys' program's lines are emptied
// (`DeleteProgramLines`, the calculation run's 初期化 by program; its check reads as the batch
// will): none of the program's records or of its kinds' lines found by key is read, and each
// chosen member is a unit of its own; of its kinds' lines, those the emptying deletes (numbered
// NULL, below 1 or past 32 bits, not entered by hand) are passed over and the others checked; the
// numbers of the lines of every other kind and the records are checked as they are.
enum class EProgramLines { Stored, Emptied };
CFoundUnits FindMemberUnits(CDbConnection& db, const std::map<std::int32_t, CMemberLinesKey>& keys,
                            const std::vector<std::int32_t>& chosen,
                            EProgramLines lines = EProgramLines::Stored);

// The "[ProcData]" lines of the members numbered `chosen`, out of the keys of every registered
// member (`keys`, by registration number; the chosen ones among them): the lines their records
// name, and a line found by key that a chosen member claims more than any member not chosen
// (none, or one that only may own it). A line found by key claimed as much by both is unclear.
// Raises CDBException, and CDamagedDataException as FindMemberUnits does.
CFoundLines FindMemberLines(CDbConnection& db, const std::map<std::int32_t, CMemberLinesKey>& keys,
                            const std::vector<std::int32_t>& chosen);

// Deletes those of `lines` still stored as they were found (the same row holding the same
// number), inside the caller's transaction: a line deleted since, whose row a new line took,
// stays. Returns how many were deleted. Raises CDBException.
int DeleteStoredLines(CDbConnection& db, const std::vector<CStoredLine>& lines);
// Whether any line a record of `records` still names, or one of `lines` still stored as it was
// found, is stored. Raises CDBException.
bool AnyLineStored(CDbConnection& db, const std::vector<CLineRecord>& records,
                   const std::vector<CStoredLine>& lines);

// Deletes the calculated lines of `programs`' members (the calculation run's emptying by
// program): the lines their records name, with the records, and the lines found by key of their
// kinds (`ProgramLineKinds`) that were not entered by hand, inside the caller's transaction.
// Lines another program's save recorded stay, whatever their kind. Raises CDBException.
void DeleteProgramLines(CDbConnection& db, const std::vector<EMemberProgram>& programs);

// The key of a registered member whose key cannot be read (a batch fails it for damage in the
// columns its key is made of): its records still name its lines (`CRecordRule`). `recorded`: a
// record names its lines, which are then exactly those its records name, and it claims no line
// by key, so the members whose lines no record names are replaced as usual. Otherwise, since its
// lines cannot be told from another member's, it claims every line of its program's kinds found
// by key (`Unread`), so a member claiming such a line shares a unit with it and, the unit failing
// with it, keeps the line instead of taking it. `Program`: that of the other keys; without one it
// claims nothing.
CMemberLinesKey UnreadLinesKey(std::optional<EMemberProgram> program = std::nullopt,
                               bool recorded = false);
// The keys of the registrations numbered `unread` of `program` whose keys cannot be read, put in
// `keys`: UnreadLinesKey, `recorded` for each a record of its program names (as the finders judge
// records: under its number, not a window's). One read of the program's records, and only when
// `unread` names any. Raises CDBException.
void PutUnreadLinesKeys(CDbConnection& db, std::map<std::int32_t, CMemberLinesKey>& keys,
                        const std::vector<std::int32_t>& unread,
                        std::optional<EMemberProgram> program);

// The keys of every row of the registration table `registrations` declares, by number: the
// columns `columns` ("[RcdNo]" first) are read, each value checked (`CColumnReader`), and
// `make` makes a row's key from the reader and the statement standing on it (the program's one
// key function over the values it reads). A damaged value (read, or raised by `make`) raises
// CDamagedDataException, unless its row is of a member `passOver` names (a batch fails that
// member for the damage it found in its rows): that member's key is UnreadLinesKey, so its
// records keep its lines. Raises CDBException.
std::map<std::int32_t, CMemberLinesKey> ReadLinesKeys(
    CDbConnection& db, CRecordset& registrations, const std::vector<std::string>& columns,
    const std::function<CMemberLinesKey(const CColumnReader& r, const CStatement& row)>& make,
    const CDamageByMember* passOver = nullptr);
// ReadLinesKeys of a registration table whose key is made of its number, group, mark and floor
// ("[RcdNo]", the column `group` names, "[Mark]", "[Floor]"): `key(n, group, mark, floor)`.
std::map<std::int32_t, CMemberLinesKey> ReadGroupMarkFloorKeys(
    CDbConnection& db, CRecordset& registrations, const char* group,
    const std::function<CMemberLinesKey(std::int32_t n, const std::string& group,
                                        const std::string& mark, std::int32_t floor)>& key,
    const CDamageByMember* passOver);

// The check list's finder of one member's stored lines (`CDlgProcDataCheck::m_findStoredLines`):
// the program's keys read by `keys`, registration n's replaced by `own` (the registration as its
// dialog shows it, whose lines the list holds). When its mark, group or floor was changed and
// not yet saved, the lines its stored key claims more than any other registration are its own
// too: its new lines replace them where they are written; `Former` tells them apart, so the
// question can name the key they were calculated under. A registration not stored yet holds no
// number: a record naming n (a registration's deleted before its records were released with it,
// another window's never stored) names none of its lines; only those the saves of the window
// tagged `unsaved` made (`NewUnsavedTag`) do, and its other lines are found by key. `Owner` is
// what the list's save records its lines under (`LinesOwner`), under the window's tag while n is
// not stored. A tag says the window shows a registration that was not stored when it was shown:
// it stays unstored to the finder even when another window registers n meanwhile (that
// registration's key stays n's, and the shown key stands under a number no registration holds),
// and its 登録 gives it a number of its own (`rbui::WithLinesLeft`). Without a tag (a stored
// registration shown), the finder holds a tag of its own, which its saves take when n is not
// stored.
class CStoredLinesFinder {
 public:
  using CFind = std::function<CFoundLines(const std::shared_ptr<CDbConnection>&)>;
  CStoredLinesFinder() = default;
  template <class Find, class = std::enable_if_t<std::is_invocable_r_v<
                            CFoundLines, Find, const std::shared_ptr<CDbConnection>&>>>
  CStoredLinesFinder(Find find) : m_find(std::move(find)) {}
  CFoundLines operator()(const std::shared_ptr<CDbConnection>& db) const { return m_find(db); }
  explicit operator bool() const { return static_cast<bool>(m_find); }

 private:
  CFind m_find;
};
CStoredLinesFinder StoredLinesFinder(
    std::function<std::map<std::int32_t, CMemberLinesKey>(const std::shared_ptr<CDbConnection>&)>
        keys,
    std::int32_t n, CMemberLinesKey own, std::string unsaved = {});

// The lines a registration leaves behind when its key changes: those its records name under its
// stored identity, when its identity changes, and those found by key that the stored key of
// registration n (`keys`, every registration's key as stored) claims more than any other
// registration and than its key `after` the change does. None when n is not stored yet or it
// stays the same member (`SameMember`: a wall whose end types changed is recalculated and
// replaced whole, not left). Raises CDBException.
CFoundLines LinesLeftByKeyChange(CDbConnection& db, std::map<std::int32_t, CMemberLinesKey> keys,
                                 std::int32_t n, const CMemberLinesKey& after);

// The question of a registration's save when its mark, group or floor changed and lines
// calculated under the old ones are stored that no registration claims any more ("%d" = their
// number): Yes deletes them with the save, No keeps them.
inline constexpr char kMsgKeyChangedLinesAsk[] =
    "符号・グループ・階の変更前に計算された明細が、計算結果（加工明細）に %d 行残っています。\n"
    "どの登録データの明細にも当たらなくなります。登録と同時に削除しますか？\n"
    "（いいえ：明細を残します）";

// The question before lines are added where lines of the same members are stored ("%d" = the
// number of stored lines): Yes deletes each member's lines where its new ones are saved, No adds.
inline constexpr char kMsgReplaceLinesAsk[] =
    "計算結果（加工明細）に、計算する部材の明細が既に %d 行あります。\n"
    "削除して今回の計算結果に置き換えますか？\n（いいえ：今回の計算結果を追加します）";
// The question of a registration's save where stored lines may be its own but cannot be told
// from another registration's ("%d" = their number), asked with Yes, No and Cancel: Yes (the
// default) and Cancel (Escape) save nothing, so no line is doubled by a key press; only No adds
// the new lines beside them. A batch over the members sharing them replaces them all.
inline constexpr char kMsgUnclearLinesAsk[] =
    "計算結果（加工明細）に、この部材の明細か他の部材の明細か見分けられない明細が %d 行あります"
    "（符号・グループ・階が同じ部材があります）。\n"
    "一括計算では同じ明細を持つ部材をまとめて計算し、置き換えます。\n"
    "今回の計算結果の保存を中止しますか？\n（いいえ：それらの明細を残し、今回の計算結果を追加します）";

// The lines stored after a given number that belong to one of a batch's units, so that a batch
// replacing its units in turn also replaces the lines another program stored for them while it
// ran: numbers never go down, so every line stored since is numbered after the largest number
// given then (`LastGivenRcdNo`), whatever row id it took. Such lines are found through the
// records made since, judged as FindMemberUnits judges them (a member's save under its present
// identity: its own; a save under another identity, or without a record: looked up by key within
// its numbers); in a project without records, by key among every line numbered after it. `keys`
// (every registered member, as FindMemberUnits takes them) must outlive the watch.
class CUnitLinesWatch {
 public:
  CUnitLinesWatch(const std::map<std::int32_t, CMemberLinesKey>& keys,
                  const std::vector<CMemberUnit>& units);
  ~CUnitLinesWatch();
  CUnitLinesWatch(CUnitLinesWatch&&) noexcept;
  CUnitLinesWatch& operator=(CUnitLinesWatch&&) noexcept;
  // Calls record(unit, r) for each record made after `after` of a unit's member, and line(unit,
  // l) for each line found by key numbered after `after` that belongs to one unit (the members
  // claiming it most all in it), in rowid order; returns the largest number given now. Raises
  // CDBException.
  std::int64_t Scan(CDbConnection& db, std::int64_t after,
                    const std::function<void(std::size_t unit, const CLineRecord& r)>& record,
                    const std::function<void(std::size_t unit, const CStoredLine& line)>& line)
      const;

 private:
  // The keys' kinds, how their program's records are judged, each member's unit; the keys by
  // group and mark once a line turns up.
  struct CIndex;
  std::unique_ptr<CIndex> m_index;
};
