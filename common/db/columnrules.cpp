#include "common/db/columnrules.h"

#include <algorithm>
#include <iterator>

namespace {

struct CColumnName {
  const char* table;
  const char* column;  // "*": every column of the table
};

bool Listed(const CColumnName* begin, const CColumnName* end, const std::string& table,
            const std::string& column) {
  return std::any_of(begin, end, [&](const CColumnName& c) {
    return table == c.table && (c.column[0] == '*' || column == c.column);
  });
}

// The number columns that may hold NULL, each with why.
// The suite's own seeds and writers fill every number column; these tables are written by the
// installation's programs outside the suite as well, whose rows the suite takes as they are.
constexpr CColumnName kMayHoldNull[] = {
    // The masters of grades, sizes and member kinds (GradeMaster, DiameterMaster,
    // MemberKindMaster).
    {"[Matrial]", "*"},
    {"[SizeInfo]", "*"},
    {"[PartInfo]", "*"},
    // The bending-shape tables (ShapeEditor).
    {"[TYPE]", "*"},
    {"[TYPE-SUB]", "*"},
    // The extension structures (ExtensionInput); the suite only clears and copies them.
    {"[MultiHead]", "*"},
    {"[MultiData]", "*"},
    {"[MultiPara]", "*"},
};

// The numbers the suite counts up: each given after the largest stored one, never negative.
constexpr CColumnName kCounts[] = {
    {"[ProcData]", "[RcdNo]"},          {"[ProcDataNumber]", "[LastRcdNo]"},
    {"[ProcDataHand]", "[RcdNo]"},      {"[ProcDataOwner]", "[FirstRcdNo]"},
    {"[ProcDataOwner]", "[LastRcdNo]"}, {"[ProcDataOwner]", "[FirstRow]"},
    {"[ProcDataOwner]", "[LastRow]"},   {"[LogData]", "[LogNo]"},
    {"[AmountResult]", "[RcdNo]"},      {"[Extract]", "[RcdNo]"},
    {"[SingleChainChain]", "[MainRcdNo]"}, {"[SingleChainGirder]", "[MainRcdNo]"},
};

}  // namespace

bool ColumnMayHoldNull(const std::string& table, const std::string& column) {
  return Listed(std::begin(kMayHoldNull), std::end(kMayHoldNull), table, column);
}

bool ColumnHoldsCount(const std::string& table, const std::string& column) {
  return Listed(std::begin(kCounts), std::end(kCounts), table, column);
}
