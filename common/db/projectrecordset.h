#pragma once
// Base of every table of the project database "QVCONST.MDB" in the project folder; callers set
// m_strFolder to the project folder.
#include "common/db/locations.h"
#include "common/db/recordset.h"

// A project made before a table or column existed is brought up to date the first time a
// process reaches it through any recordset of the project database (CRecordset::Connection):
// the tables and columns the recordset classes declare and the file lacks are added (rows are
// never changed). A read-only project is left as it is and opens for reading, the columns it
// lacks read as 0 or empty.
class CProjectRecordset : public CRecordset {
 public:
  std::string GetDatabaseFile() const override { return kProjectDbFile; }
};
