#pragma once
// Test support: every value of a table as text, row after row in rowid order, which a test
// compares before and after an action to show that nothing of the table was written.
#include <string>
#include <vector>

#include "common/db/database.h"

namespace dbtest {

inline std::vector<std::string> TableTexts(CDbConnection& db, const std::string& table) {
  std::vector<std::string> out;
  CStatement& st = db.Prepare("SELECT * FROM " + table + " ORDER BY rowid");
  while (st.Step())
    for (int i = 0; i < st.ColumnCount(); ++i) out.push_back(st.ColumnText(i));
  st.Reset();
  return out;
}

}  // namespace dbtest
