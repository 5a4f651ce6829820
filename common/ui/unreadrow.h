#pragma once
// What a window shows that could not be read (a damaged value, a lost table, another program's
// lock): a section in a section editor, a registration in a member's registration dialog, the
// stored settings a dialog edits (CSuiteDialog::KeepLoadFault). It is told as it is shown, and
// the window's 登録 is refused while it is shown, so the blank fields or defaults shown in its
// place are never stored over the rows. The one refusal of every such window.
#include <cstdint>
#include <string>

#include "common/db/dbexception.h"

namespace rbui {

// What the message names ("%d": the number).
inline constexpr char kUnreadSection[] = "断面（番号 %d）";
inline constexpr char kUnreadRegistration[] = "登録データ（番号 %d）";

class CUnreadRow {
 public:
  // Tells, in an error box, that row `number` (named by `what`, kUnreadSection ...) of `table`
  // ("[PartChain]") in the project of `projectFolder` could not be read (kMsgSettingUnreadable:
  // the row, the file, why and what to do), and keeps it for Refused.
  void Tell(const char* what, std::int32_t number, const std::string& projectFolder,
            const char* table, const CDBException& e);
  // Keeps `fault` (a read's kMsgSettingUnreadable, told by whoever read it; empty: read) for
  // Refused, unless a fault is kept already: of several reads, the first is told again.
  void Keep(const std::string& fault);
  // The row shown was read (or has none).
  void Clear() { m_fault.clear(); }
  // At 登録: true, after telling the fault again, when the row shown could not be read.
  bool Refused() const;
  bool Unread() const { return !m_fault.empty(); }
  // The fault kept; empty when what is shown was read.
  const std::string& Fault() const { return m_fault; }

 private:
  std::string m_fault;
};

}  // namespace rbui
