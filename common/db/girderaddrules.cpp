/*
 * Supplies the extra-thickness bar rules as an in-memory table, writes such a table back to the
 * project database, and turns typed text into a rule number. Loading starts from a table filled
 * with defaults and lets stored rows replace entries by their index, so gaps keep the default.
 * Saving goes by row position instead and renumbers the rows it passes. Database errors during a
 * save end as a false result with a reason text, not as an exception to the caller.
 */
#include "common/db/girderaddrules.h"

#include <algorithm>
#include <cctype>

#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/dbfault.h"
#include "common/db/locations.h"
#include "common/db/takeoffsettings.h"
#include "common/platform/files.h"

CGirderAddRule DefaultGirderAddRule() {
  CGirderAddRule rule;
  rule.MainType = 2;  // "固定径 Ｄ"
  rule.MainSize = 16;
  rule.PieceType = 0;  // "固定本数"
  rule.PieceLimit = 350;
  rule.PieceA = 2;
  rule.PieceB = 3;
  rule.PiecePitch = 0;
  rule.StrType = 2;  // "在来・同径ﾋﾟｯﾁ"
  rule.StrProcess = 0;
  rule.StrSize = 0;
  rule.StrPitch = 0;
  rule.BellyLimit = 300;
  rule.BellySize = 0;
  rule.BellyPitch = 300;
  rule.BellyPiece = 2;
  rule.RistSize = 10;
  rule.RistPitch = 1000;
  rule.EstD = 35;
  rule.EstM = 0;
  return rule;
}

CGirderAddRuleTable LoadGirderAddRules(const std::string& projectFolder, std::string* fault) {
  CGirderAddRuleTable rules;
  rules.fill(DefaultGirderAddRule());
  CCtrlDBMethodGirderAdd rs;
  rs.m_strFolder = projectFolder;
  const bool read = ReadSettingOf(rs, kSettingGirderAddRules, fault, [&] {
    CRecordsetOpen<CCtrlDBMethodGirderAdd> open(rs);
    if (!open) return;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      if (rs.m_PartIdx < 0 || rs.m_PartIdx >= kGirderAddRuleCount) continue;
      rules[rs.m_PartIdx] = rs.m_Rule;
    }
  });
  // Rules read before the failure are not shown as the table's.
  if (!read) rules.fill(DefaultGirderAddRule());
  return rules;
}

bool SaveGirderAddRules(const std::string& projectFolder, const CGirderAddRuleTable& rules,
                        std::string* error) {
  // Told as the user is told a database failure; the engine's text to standard error.
  auto fail = [error](const CDBException& e) {
    if (error) *error = rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Project);
    return false;
  };
  auto unwritable = [&](const char* what) {
    if (error)
      *error = rbdb::ProjectUnwritableReason(
          rbfs::ResolveCaseInsensitive(projectFolder, kProjectDbFile), what);
    return false;
  };
  try {
    CCtrlDBMethodGirderAdd rs;
    rs.m_strFolder = projectFolder;
    CRecordsetOpen<CCtrlDBMethodGirderAdd> open(rs);
    if (!open || !rs.CanUpdate()) return unwritable("[MethodGirderAddition] cannot be written");
    // Opened after the recordset, on its connection, so that every row below belongs to it; a
    // return or exception before Commit keeps none of them.
    CTransaction tx(rs.Connection());
    for (int n = 0; n < kGirderAddRuleCount; ++n) {
      // With five stored rows, rules 0 to 4 edit them and rules 5 to 11 are added.
      if (rs.IsEOF()) {
        rs.AddNew();
        rs.m_PosIdx = 0;
      } else {
        rs.Edit();
      }
      rs.m_PartIdx = n;
      rs.m_Rule = rules[n];
      if (!rs.Update()) return unwritable("a [MethodGirderAddition] row was not written");
      if (!rs.IsEOF()) rs.MoveNext();
    }
    tx.Commit();
    return true;
  } catch (const CDBException& e) {
    return fail(e);
  }
}

std::int32_t LeadingInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  // One sign at most is consumed: "+-5" stops at the second sign and gives 0.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  // Capping at 2147483648 on each digit keeps long input from overflowing 64 bits, yet leaves
  // "-2147483648" exact. The cast matters because isdigit is undefined for negative char values.
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    value = std::min<std::int64_t>(value * 10 + (text[i] - '0'), std::int64_t{INT32_MAX} + 1);
  if (negative) value = -value;
  // A positive value at the cap, such as "2147483648", comes down to 2147483647 here.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}
