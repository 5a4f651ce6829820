#pragma once
// The spacer take-off of one member type: for every registered member of the project, how many
// spacers of which kind it needs, one row per spacer line, and the save of those rows to
// "[Extract]".
//
// Section data (dimensions, pile and skirt marks, girder widths and depths, slab and wall
// thicknesses) come from the section rows of the opening list (`sectionrows.h`), as the user left
// them there; the registrations (which members exist, on which floor, how many, how long) are
// read from the project database. Every number is integer arithmetic ("div" truncates towards
// zero) on those values and on the take-off conditions. A division by a condition of 0 counts as
// 0, and every count is held at the int32 range instead of overflowing.
//
// A registration whose section is not found, or (slabs, walls) whose section thickness is 0,
// adds no row. A registration that claims more columns or spans than its record holds is taken
// off for those that fit.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/db/columntables.h"
#include "common/db/footingtables.h"
#include "common/db/girderregistration.h"
#include "common/db/walltables.h"
#include "common/print/excellistwriter.h"
#include "spacer/extractresults.h"
#include "spacer/sectionrows.h"
#include "spacer/spacerapp.h"

// The part codes a take-off of `partType` gives its rows (footing bases: 1001; columns: 1003,
// 1004; girders: 1005..1008; slabs: 1002, 1009, 1010; walls: 1011).
std::vector<std::int32_t> TakeoffPartCodes(const CSpacerApp& app, int partType);

// The rows of one take-off. Each row is a "[Extract]" row whose RcdNo is the registration's
// number (the list's first column; the save numbers the rows anew).
class CSpacerTakeoff {
 public:
  // `app` gives the conditions, part and kind names and floor names; `sections` are the rows of
  // the opening section list. Both must outlive the take-off.
  CSpacerTakeoff(const CSpacerApp& app, const std::vector<CSectionRow>& sections);

  // The first section row whose mark equals `mark` byte for byte and whose floor is `floor` or
  // every floor (-1); -1 when none matches.
  int FindSectionRow(const std::string& mark, std::int32_t floor) const;

  void AddBase(const CSingleBaseRecord& base);
  void AddBaseChain(const CSingleBaseChainRecord& pedestal);
  void AddChainRun(const CSingleChainRecord& run);
  void AddGirderRun(const CGirderRegistration& run);
  void AddSlab(const CStructSlabRecord& slab);
  void AddWall(const CSingleWallRecord& wall);

  std::vector<CExtractRow> m_rows;

 private:
  const CSectionRow* Section(const std::string& mark, std::int32_t floor) const;
  CExtractRow& NewRow(std::int32_t rcdNo, int partEntry, std::int32_t floor,
                      const std::string& mark, int kind, std::string format,
                      std::int32_t multiple, std::int64_t count, std::int64_t thickness);
  std::int64_t ColumnCount(const std::string& x, const std::string& y, std::int64_t h) const;

  const CSpacerApp& m_app;
  const CSpacerConditions& m_cond;
  const std::vector<CSectionRow>& m_sections;
  std::vector<std::int32_t> m_sectionFloor;
  std::unordered_map<std::string, std::vector<int>> m_byMark;  // rows in list order
};

// Takes off every registration of `partType` of the current project (`app.m_strWorkFolder`),
// in number order, into `rows`. No project or no project database gives no rows (true). False
// with `error` set when a registration table exists but cannot be read; `rows` is then empty.
bool RunSpacerTakeoff(const CSpacerApp& app, int partType,
                      const std::vector<CSectionRow>& sections, std::vector<CExtractRow>* rows,
                      std::string* error);

// The take-off list: "番号", "コード", ... "厚み", one row per take-off row.
CListTable TakeoffList(const std::vector<CExtractRow>& rows);
std::vector<int> TakeoffColumnWidths();

// "[Extract]" rows whose part code is one of `partCodes`. Raises CDBException when the results
// database is missing or cannot be read.
std::int64_t CountExtractRowsOfParts(const std::string& programFolder,
                                     const std::vector<std::int32_t>& partCodes);

// Appends `rows` to "[Extract]" (numbered after the last "[RcdNo]"), first deleting the rows of
// `replaceParts` when given, all in one transaction: a failure leaves the table as it was and
// raises CDBException (also when the results database is missing). Returns the rows written.
std::int64_t SaveTakeoffRows(const std::string& programFolder,
                             const std::vector<CExtractRow>& rows,
                             const std::vector<std::int32_t>& replaceParts);
