#pragma once
// The long-material check: fabrication-detail lines ("[ProcData]") longer than a limit set per
// diameter are listed; the user may drop lines from the list, and the remaining lines are
// converted in place into two pieces each (half the length after a lap of 40 diameters, or plain
// halves with one pressure-weld joint per piece when the halves are welded; twice the pieces).
// Plain C++: the working set is a list of rows the window shows; the conversion writes exactly
// those rows, in one transaction.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/projectheader.h"

inline constexpr int kLengthConditionCount = 8;
inline constexpr int kWeldedFromCondition = 3;  // D19 and up may be welded instead of lapped

struct CLengthCondition {
  bool Enabled = true;
  std::int32_t Limit = 0;  // mm; a line longer than this is listed
};
using CLengthConditions = std::array<CLengthCondition, kLengthConditionCount>;

// "D10" .. "D29", "D32以上"
const std::array<const char*, kLengthConditionCount>& LengthConditionLabels();
// 8000 for D10..D16, 9000 for the others, all enabled.
CLengthConditions DefaultLengthConditions();
// The condition of a size by its diameter: D10 0, D13 1, D16 2, D19 3, D22 4, D25 5, D29 6,
// D32 and up 7; a diameter between two of them takes the smaller one. -1 (never listed) for
// codes of 2000 or more, diameters under 10 and sizes not in the masters (diameter 0).
int LengthConditionIndex(std::int32_t sizeCode, std::int32_t diameter);

// One listed line: what the list shows and what the conversion writes.
struct COverlengthRow {
  std::int32_t RcdNo = 0;
  std::int32_t PartCode = 0;
  std::int32_t FloorIndex = 0;
  std::string Group, Mark, PartName;
  std::int32_t SizeCode = 0;
  std::int32_t Diameter = 0;  // 0 when the size is not loaded
  std::int32_t TotalLength = 0;
  std::int32_t SumPiece = 0;
  std::int32_t NewLength = 0;  // "変換長"
  std::int32_t NewPieces = 0;  // "変換本数"
  bool AddJoints = false;      // welded: the joints grow by the old piece count
  bool Converted = false;
};

// The texts of the list's twelve columns for one row; a converted row shows its new length and
// pieces as "変換済(...)".
std::vector<std::string> OverlengthRowTexts(const COverlengthRow& row,
                                            const std::string& partKindName);

class COverlengthAudit {
 public:
  enum class EStart { kReady, kNoProject };
  // Program folder, project folder from "[WorkFolder]", header, member kinds (at most 100) and
  // sizes (at most 30). kNoProject when no project is current.
  // A control or project database that cannot be used raises rbapp::CStartFailure
  // (rbdb::FindUsableProject), as do site texts, kinds or sizes that cannot be read; nothing is
  // read or written then.
  EStart StartUp(const std::string& programFolder);

  std::int32_t GetSizeValue(std::int32_t code) const;   // 0 when none
  std::string GetPartName(std::int32_t code) const;     // empty when none
  std::string SiteName() const;

  // Whether a line of this size and length is listed under the current conditions.
  bool IsListed(std::int32_t sizeCode, std::int32_t totalLength) const;
  // Reads "[ProcData]" in record-number order and lists the lines over their limit; counts
  // every line read. A table that cannot be read (a damaged value, another program's lock) lists
  // nothing and leaves why in ScanError, which the window tells.
  void Rescan();
  // Drops the rows at `indexes` (list positions) from the list; returns how many were dropped.
  // The database is not touched.
  int Exclude(std::vector<int> indexes);

  struct CConvertResult {
    bool Ok = true;
    int Changed = 0;      // rows written (and now marked converted)
    int Pending = 0;      // rows the press meant to change
    std::string Error;    // why the transaction was rolled back
  };
  // Writes every listed row not yet converted in one transaction: new length, new pieces,
  // "[SubMultiple]" doubled and, for welded rows, the joints grown by the old piece count. A row
  // whose record number is gone is left out. Any failure rolls everything back; then no row is
  // marked converted.
  CConvertResult Convert();

  std::string ProgramFolder;
  std::string ProjectFolder;
  CInformationRecord Information;
  std::vector<CPartInfoEntry> Parts;
  std::vector<CSizeEntry> Sizes;
  CLengthConditions Conditions = DefaultLengthConditions();
  bool WeldJoints = true;  // "D19以上、圧接箇所を加算"
  int ReadCount = 0;
  std::vector<COverlengthRow> Rows;
  std::string ScanError;  // why the last Rescan read nothing; empty when it read the table
};
