#pragma once
// The default settings of a new project. They are authored as text in
// data/settings/project_defaults.txt (format in data/settings/README.md), built into the library,
// written by tools/dbgen into the template project "MDB/QVCONST.MDB" (which ProjectPicker copies
// for a new project) and offered by the method-setting programs' 初期値. An existing project is
// never given them.
//
// A row of defaults names its table and columns as the recordset classes declare them; columns it
// leaves out are 0. The writer works on any table of the project database through its recordset
// class, so a further table needs only its lines in the data file.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/db/database.h"
#include "common/db/recordset.h"

// A malformed data file; what() names the source and the line.
class CSettingsDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CDefaultCell {
  std::string column;  // "[StdSpace]"
  CDbValue value;      // an integer, or a double for a double column
  std::string reason;
};

struct CDefaultRow {
  std::string table;  // "[MethodChain]"
  int row = 0;        // the row's position in its table
  // Row "*" of "[StockList]": one row for every grade, size and standard length of the control
  // database, the cells giving the other columns.
  bool everyStock = false;
  std::vector<CDefaultCell> cells;
};

// The text of data/settings/project_defaults.txt as built into the library.
std::string_view EmbeddedSettingsDefaults();

// Parses a data file. Raises CSettingsDataError on a malformed line, a table the project database
// does not hold, a column its table lacks, a value that is not a number of the column's kind, a
// column given twice in a row, or a row "*" of any table but "[StockList]".
std::vector<CDefaultRow> ParseSettingsDefaults(std::string_view text, const std::string& source);

// The built-in defaults, parsed once.
const std::vector<CDefaultRow>& BuiltInSettingsDefaults();

// Row `row` of `table` among `defaults`; null when there is none.
const CDefaultRow* FindDefaultRow(const std::vector<CDefaultRow>& defaults,
                                  const std::string& table, int row = 0);

// A recordset's members in column order, as values, and back.
std::vector<CDbValue> RowValues(CRecordset& rs);
void SetRowValues(CRecordset& rs, const std::vector<CDbValue>& values);
// The values of a row of defaults in the column order of `rs`; columns it leaves out are 0.
std::vector<CDbValue> DefaultRowValues(CRecordset& rs, const CDefaultRow& row);

// A new recordset of the project table `table` ("[MethodAll]"); null when the project database
// has no such table.
std::unique_ptr<CRecordset> MakeProjectRecordset(const std::string& table);

// Writes the rows of `defaults` into every table of the project database `conn` that has no row,
// all in one transaction; tables that hold a row are left as they are. A row "*" takes the
// grades, sizes and standard lengths (those whose flag is set) of the control database
// `controlDbPath`. Returns the tables filled. A read-only database is left alone (nothing
// returned); a failed write raises CDBException and leaves the database as it was.
std::vector<std::string> WriteDefaultRows(const std::shared_ptr<CDbConnection>& conn,
                                          const std::string& controlDbPath,
                                          const std::vector<CDefaultRow>& defaults);
