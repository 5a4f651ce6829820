#pragma once
// Which stored "[ProcData]" lines belong to a member, so that a recalculation can replace them
// instead of adding them a second time. A line carries no registration number: it is known by
// what it stores, its member kind, group, mark, floor and name. Each member program says how
// exactly those columns identify one of its members (`CMemberLinesKey`); a line is taken only
// when it matches a member being recalculated and no registered member that is not, so a line
// that two members could own is left alone (and counted, so that the user is told before lines
// are added beside it).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CDbConnection;

// Lines of a member on one floor, by their names ("[PartName]").
struct CLinesOnFloor {
  std::int32_t Floor = 0;
  std::vector<std::string> Names;  // empty: every line of the floor
  bool Except = false;             // true: every line but those named
  // False: the member's present values give no such line, though an earlier calculation of it
  // may have (a wall without dowels now). Such a line is its own only where no other member
  // surely owns it.
  bool Sure = true;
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

  ELineClaim Claim(std::int32_t partCode, std::int32_t floor, const std::string& group,
                   const std::string& mark, const std::string& name) const;
  bool operator==(const CMemberLinesKey&) const = default;
};

// The stored lines of the members being recalculated.
struct CFoundLines {
  std::vector<std::int64_t> RowIds;  // every line taken, in rowid order
  // The lines taken by member: a line that several chosen members claim goes to the first of
  // them in `chosen` order that claims it most.
  std::map<std::int32_t, std::vector<std::int64_t>> ByMember;
  // Lines a chosen member claims as much as a member not chosen does: left alone, and told.
  int Unclear = 0;
};

// The "[ProcData]" lines of the members numbered `chosen`, out of the keys of every registered
// member (`keys`, by registration number; the chosen ones among them): a line that a chosen
// member claims more than any member not chosen (none, or one that only may own it). A line
// claimed as much by both is unclear. Raises CDBException.
CFoundLines FindMemberLines(CDbConnection& db, const std::map<std::int32_t, CMemberLinesKey>& keys,
                            const std::vector<std::int32_t>& chosen);

// Deletes those of `rowIds` that `key` still claims, looking at each row again first (a row of
// another member may have taken the number of a line deleted since it was found); inside the
// caller's transaction. Returns how many were deleted. Raises CDBException.
int DeleteMemberLines(CDbConnection& db, const CMemberLinesKey& key,
                      const std::vector<std::int64_t>& rowIds);

// The keys of every row of a registration table by "[RcdNo]": its group column, its mark
// column (null: no mark, the caller adds them) and, with `floorColumn`, its floor; `partCode`
// gives the kind registration n's lines are booked under. Raises CDBException.
std::map<std::int32_t, CMemberLinesKey> ReadLinesKeys(
    CDbConnection& db, const char* table, const char* groupColumn, const char* markColumn,
    const char* floorColumn, const std::function<std::int32_t(std::int32_t)>& partCode);

// The check list's finder of one member's stored lines (`CDlgProcDataCheck::m_findStoredLines`):
// the program's keys read by `keys`, registration n's replaced by `own` (the registration as its
// dialog shows it, whose lines the list holds).
using CStoredLinesFinder = std::function<CFoundLines(const std::shared_ptr<CDbConnection>&)>;
CStoredLinesFinder StoredLinesFinder(
    std::function<std::map<std::int32_t, CMemberLinesKey>(const std::shared_ptr<CDbConnection>&)>
        keys,
    std::int32_t n, CMemberLinesKey own);

// The lines a registration leaves behind when its key changes: those the stored key of
// registration n (`keys`, every registration's key as stored) claims more than any other
// registration and than its key `after` the change does. None when n is not stored yet or its
// key stays. Raises CDBException.
std::vector<std::int64_t> LinesLeftByKeyChange(CDbConnection& db,
                                               std::map<std::int32_t, CMemberLinesKey> keys,
                                               std::int32_t n, const CMemberLinesKey& after);

// The question of a registration's save when its mark, group or floor changed and lines
// calculated under the old ones are stored that no registration claims any more ("%d" = their
// number): Yes deletes them with the save, No keeps them.
inline constexpr char kMsgKeyChangedLinesAsk[] =
    "符号・グループ・階の変更前に計算された明細が、計算結果（加工明細）に %d 行残っています。\n"
    "どの登録データの明細にも当たらなくなります。登録と同時に削除しますか？\n"
    "（いいえ：明細を残します）";

// Deletes the rows of "[ProcData]" with these rowids; inside the caller's transaction. Raises
// CDBException.
void DeleteProcDataRows(CDbConnection& db, const std::vector<std::int64_t>& rowIds);

// The question before lines are added where lines of the same members are stored ("%d" = the
// number of stored lines): Yes deletes each member's lines where its new ones are saved, No adds.
inline constexpr char kMsgReplaceLinesAsk[] =
    "計算結果（加工明細）に、計算する部材の明細が既に %d 行あります。\n"
    "削除して今回の計算結果に置き換えますか？\n（いいえ：今回の計算結果を追加します）";
// The question before lines are added where stored lines may be those of the members calculated
// but cannot be told from another member's ("%d" = their number): Yes goes on and leaves them,
// No stops before anything is calculated or saved.
inline constexpr char kMsgUnclearLinesAsk[] =
    "計算結果（加工明細）に、計算する部材の明細か他の部材の明細か見分けられない明細が %d 行あります"
    "（符号・グループ・階が同じ部材があります）。\n"
    "これらの明細は削除されず、今回の計算結果が追加されます。続けますか？";
