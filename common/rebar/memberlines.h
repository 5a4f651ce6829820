#pragma once
// Which stored "[ProcData]" lines belong to a member, so that a recalculation can replace them
// instead of adding them a second time. A line carries no registration number: it is known by
// what it stores, its member kind, group, mark and floor. Each member program says how exactly
// those columns identify one of its members (`CMemberLinesKey`); a line is taken only when it
// matches a member being recalculated and no registered member that is not, so a line that two
// members could own is left alone.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CDbConnection;

struct CMemberLinesKey {
  std::vector<std::int32_t> PartCodes;  // the member kinds its lines are booked under
  std::string Group;                    // "[Group]" of every line, byte for byte
  std::vector<std::string> Marks;       // "[Mark]" of its lines (a run: one per floor or span)
  // Only for kinds whose lines all lie on the member's floor.
  std::optional<std::int32_t> Floor;

  bool Matches(std::int32_t partCode, std::int32_t floor, const std::string& group,
               const std::string& mark) const;
};

// The rowids of the "[ProcData]" lines of the members numbered `chosen`, out of the keys of
// every registered member (`keys`, by registration number; the chosen ones among them): a line
// that matches a chosen member's key and no other member's. Raises CDBException.
std::vector<std::int64_t> FindMemberLines(CDbConnection& db,
                                          const std::map<std::int32_t, CMemberLinesKey>& keys,
                                          const std::vector<std::int32_t>& chosen);

// The keys of every row of a registration table by "[RcdNo]": its group column, its mark
// column (null: no mark, the caller adds them) and, with `floorColumn`, its floor; `partCode`
// gives the kind registration n's lines are booked under. Raises CDBException.
std::map<std::int32_t, CMemberLinesKey> ReadLinesKeys(
    CDbConnection& db, const char* table, const char* groupColumn, const char* markColumn,
    const char* floorColumn, const std::function<std::int32_t(std::int32_t)>& partCode);

// The check list's finder of one member's stored lines (`CDlgProcDataCheck::m_findStoredLines`):
// the program's keys read by `keys`, registration n's replaced by `own` (the registration as its
// dialog shows it, whose lines the list holds).
using CStoredLinesFinder =
    std::function<std::vector<std::int64_t>(const std::shared_ptr<CDbConnection>&)>;
CStoredLinesFinder StoredLinesFinder(
    std::function<std::map<std::int32_t, CMemberLinesKey>(const std::shared_ptr<CDbConnection>&)>
        keys,
    std::int32_t n, CMemberLinesKey own);

// Deletes the rows of "[ProcData]" with these rowids; inside the caller's transaction. Raises
// CDBException.
void DeleteProcDataRows(CDbConnection& db, const std::vector<std::int64_t>& rowIds);

// The question before lines are added where lines of the same members are stored ("%d" = the
// number of stored lines): Yes deletes them and adds the new ones in one transaction, No adds.
inline constexpr char kMsgReplaceLinesAsk[] =
    "計算結果（加工明細）に、計算する部材の明細が既に %d 行あります。\n"
    "削除して今回の計算結果に置き換えますか？\n（いいえ：今回の計算結果を追加します）";
inline constexpr char kMsgReplaceLinesFailed[] =
    "既存の明細を削除できませんでした。計算結果は保存されていません。";
