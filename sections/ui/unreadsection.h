#pragma once
// The section a section editor shows that could not be read (a damaged value, a lost table,
// another program's lock): told as it is shown, and its 登録 refused, so the blank fields shown
// in its place are never stored over the row.
#include <cstdint>
#include <string>

#include "common/db/dbexception.h"

class CUnreadSection {
 public:
  // Tells, in an error box, that section `number` of `table` ("[PartChain]") in the project of
  // `projectFolder` could not be read (kMsgSettingUnreadable: the section, the file, why and what
  // to do), and keeps it for Refused.
  void Tell(const std::string& projectFolder, const char* table, std::int32_t number,
            const CDBException& e);
  // The section shown was read (or has no row).
  void Clear() { m_fault.clear(); }
  // At 登録: true, after telling the fault again, when the section shown could not be read.
  bool Refused() const;
  bool Unread() const { return !m_fault.empty(); }

 private:
  std::string m_fault;
};
