#pragma once
// Appending rows to a table through its recordset class, without opening a snapshot: for the
// saves that add rows by the ten thousand (the fabrication lines and log rows of a batch).
#include <cstddef>
#include <string>

#include "common/db/database.h"
#include "common/db/recordset.h"

// Writes the members of `rs` as new rows of its table on `conn`. The insert of every declared
// column comes from the class's one declaration, is built once per class and thread and
// prepared once per connection (the connection keeps it by its text); each Append binds the
// members straight into it, as they stand (nothing is cleared or copied first). SQLite
// prepares the statement anew by itself when the schema changed since, and a rolled-back
// transaction leaves nothing behind in it: it is reset after every row.
// "INSERT INTO <table> (<every declared column>) VALUES (?, ...)" with `rows` rows of
// parameters, from the class's one declaration: the inserts that bind a record's values
// themselves, several rows per statement, take their text from here.
std::string InsertRowsSql(CRecordset& rs, std::size_t rows = 1);

class CRowAppender {
 public:
  // Prepares the insert; raises CDBException when the table cannot take it (missing table or
  // column).
  CRowAppender(CRecordset& rs, CDbConnection& conn);
  CRowAppender(const CRowAppender&) = delete;
  CRowAppender& operator=(const CRowAppender&) = delete;

  // Appends the members as one row; raises CDBException when the write fails.
  void Append();

 private:
  CRecordset& m_rs;
  CStatement& m_stmt;
};
