#pragma once
// Test support: the words a write refused by a test's trigger ("RAISE(ABORT, 'refused')") is
// told in, which tests use to make a write fail at a chosen row.
#include <string>

#include "common/db/dbfault.h"
#include "common/platform/text.h"

namespace dbtest {

// The reason (rbdb::DatabaseFaultBrief) for a trigger on `table` ("[ProcData]") of the database
// file `path` refusing a write with `words`: the trigger's own words, the table named with its
// file.
inline std::string TriggerRefusal(const std::string& path, const std::string& table,
                                  const std::string& words) {
  return rbtext::Format(kReasonTriggerRefused, rbdb::TableOfFileWords(path, table).c_str(),
                        words.c_str());
}

// The same with what to do on the next line, as rbdb::DatabaseFaultReason tells it of the
// project's file.
inline std::string ProjectTriggerRefusal(const std::string& path, const std::string& table,
                                         const std::string& words) {
  return TriggerRefusal(path, table, words) + "\n" + kAdviceRestoreProject;
}

}  // namespace dbtest
