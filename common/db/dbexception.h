#pragma once
// The one exception type of the database layer: carries the engine's own message text.
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

class CDBException : public std::runtime_error {
 public:
  explicit CDBException(const std::string& message, int code = 0, std::string file = {})
      : std::runtime_error(message), m_nRetCode(code), m_strFile(std::move(file)) {}
  int m_nRetCode;  // SQLite result code, 0 when the failure did not come from the engine
  // The system's error number the failure met where it is known (SQLite's last one for the
  // file, or the open's own), else 0: with the code it tells the fault's kind
  // (rbdb::FaultKindOf).
  int m_nErrno = 0;
  // The database file the failure met, where it is known: what the file system says of it (a
  // read-only folder, a deleted file) tells the user why a write failed.
  std::string m_strFile;
};

// Damage of what a file holds, found where a recordset reads it: a stored value that is not of
// its column's type ("abc" or a blob in a number column), or a column the table has had from its
// first layout that the file's table lacks. Never read as 0 or an empty text: the read fails, and
// rbdb::DatabaseFaultReason names the file, the table, the column and the row: by the number the
// user finds it by where the table's rows carry one (`m_strRowWords`), else by its rowid.
class CDamagedDataException : public CDBException {
 public:
  enum class EDamage { Value, MissingColumn };
  // `expected`: what the column holds, as the user is told it ("整数", "数値", "文字列"), empty
  // where the value is missing (NULL, or a text of blanks alone); `rowWords`: the row by its own
  // number as the user finds it ("登録番号 000112"), empty for none.
  CDamagedDataException(EDamage damage, std::string table, std::string column, std::int64_t row,
                        std::string expected, int code, std::string file,
                        std::string rowWords = {})
      : CDBException("damaged data in " + table + " " +
                         (damage == EDamage::Value ? "row " + std::to_string(row) + " column " +
                                                         column +
                                                         (expected.empty() ? std::string(": empty")
                                                                           : ": not " + expected)
                                                   : "lacks the column " + column),
                     code, std::move(file)),
        m_damage(damage),
        m_strTable(std::move(table)),
        m_strColumn(std::move(column)),
        m_nRow(row),
        m_strExpected(std::move(expected)),
        m_strRowWords(std::move(rowWords)) {}
  EDamage m_damage;
  std::string m_strTable;     // "[SearchMode]"
  std::string m_strColumn;    // "[EndRcdNo]"
  std::int64_t m_nRow;        // the row's rowid (a value's damage)
  std::string m_strExpected;  // "整数", "数値" or "文字列"; empty: the value is missing
  // The row by its own number as the windows and prints show it ("登録番号 000112" of a line,
  // "登録番号 12" of a member's registration, "集計結果 No.112"; CRecordset::RowNumbering), empty
  // where the table's rows carry none, where that number is the damaged value or cannot itself
  // be read whole.
  std::string m_strRowWords;
};

// The damage found in the rows of each of many members, by member number: a batch that reads a
// table once for all its members (`CRecordset::ScanRows` reading past damage) fails only those
// whose rows are damaged, each told the damage of its first damaged row read.
class CDamageByMember {
 public:
  void Note(std::int32_t n, const CDamagedDataException& e) { m_damage.try_emplace(n, e); }
  // The damage of member n; none when its rows read whole.
  const CDamagedDataException* Of(std::int32_t n) const {
    const auto at = m_damage.find(n);
    return at == m_damage.end() ? nullptr : &at->second;
  }
  void Clear() { m_damage.clear(); }

 private:
  std::map<std::int32_t, CDamagedDataException> m_damage;
};

// A database error as the user is told it: the engine's message without the statement it ran
// (standard error keeps the whole text). The statement is the bracket that closes the text,
// "<message> [<statement>]", found by matching brackets from the end: the statement's own
// "[Column]" names and a message naming "[ProcData]" both keep their brackets.
inline std::string DbErrorReason(const std::string& what) {
  if (what.empty() || what.back() != ']') return what;
  int depth = 0;
  for (std::size_t i = what.size(); i-- > 0;) {
    if (what[i] == ']') ++depth;
    if (what[i] == '[' && --depth == 0)
      return i > 0 && what[i - 1] == ' ' ? what.substr(0, i - 1) : what;
  }
  return what;
}
