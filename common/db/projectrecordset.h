#pragma once
// Base of every table of the project database "QVCONST.MDB" in the project folder; callers set
// m_strFolder to the project folder.
#include "common/db/locations.h"
#include "common/db/recordset.h"

class CProjectRecordset : public CRecordset {
 public:
  std::string GetDatabaseFile() const override { return kProjectDbFile; }
};
