#include "common/db/columnrules.h"

#include <algorithm>
#include <iterator>

namespace {

struct CColumnName {
  const char* table;
  const char* column;
};

bool Listed(const CColumnName* begin, const CColumnName* end, const std::string& table,
            const std::string& column) {
  return std::any_of(begin, end,
                     [&](const CColumnName& c) { return table == c.table && column == c.column; });
}

// The columns that name a registration, an entry, a line, a record or a result, besides every
// table's "[RcdNo]", "[m_RcdNo]" and "[MainRcdNo]" (a registration's number, the number of the
// registration an entry belongs to, a line's, a log row's or a result's number, each given from
// 1): 1 or more.
constexpr CColumnName kNames[] = {
    // A line record's registration, and the numbers and rows of the lines it names.
    {"[ProcDataOwner]", "[Member]"},
    {"[ProcDataOwner]", "[FirstRcdNo]"},
    {"[ProcDataOwner]", "[LastRcdNo]"},
    {"[ProcDataOwner]", "[FirstRow]"},
    {"[ProcDataOwner]", "[LastRow]"},
    // A log row's number.
    {"[LogData]", "[LogNo]"},
};

// The numbers that are 0 or more: the last line number given (0: none yet), and a line's kind,
// a code of the member-kind master by which its finders take it (0: a line of no kind, as a line
// entered by hand before its kind is chosen and older projects hold).
constexpr CColumnName kCounts[] = {
    {"[ProcDataNumber]", "[LastRcdNo]"},
    {"[ProcData]", "[PartCode]"},
};

}  // namespace

std::optional<std::int32_t> ColumnLeastValue(const std::string& table, const std::string& column) {
  if (column == "[RcdNo]" || column == "[m_RcdNo]" || column == "[MainRcdNo]" ||
      Listed(std::begin(kNames), std::end(kNames), table, column))
    return 1;
  if (Listed(std::begin(kCounts), std::end(kCounts), table, column)) return 0;
  return std::nullopt;
}
