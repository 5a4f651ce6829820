/*
 * Probes a project's settings tables before members are calculated and puts the result into words.
 * One pass asks each table for a row, another loads its values in search of a negative one; a
 * table that fails stops neither. The two text functions format the list that the first pass
 * returns.
 */
#include "members/common/settingscheck.h"

#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/locations.h"
#include "common/db/methodspectables.h"
#include "common/db/takeoffsettings.h"
#include "common/platform/files.h"

std::vector<CSettingsTable> FindEmptySettings(const std::string& projectFolder,
                                              const std::vector<CSettingsTable>& needed) {
  std::vector<CSettingsTable> empty;
  std::shared_ptr<CDbConnection> db;
  try {
    db = CDbConnection::Get(rbfs::ResolveCaseInsensitive(projectFolder, kProjectDbFile));
  } catch (const CDBException&) {
    return empty;
  }
  for (const CSettingsTable& t : needed) {
    // Selecting the constant 1 instead of a column lets a row of NULLs still count as a row.
    bool hasRow = false;
    try {
      // The name is one of the suite's own table names, never outside text.
      hasRow = !std::holds_alternative<std::monostate>(
          db->QueryValue(std::string("SELECT 1 FROM ") + t.table + " LIMIT 1"));
    } catch (const CDBException&) {
      // Not a table without a row: the read of its values tells why it cannot be read.
      hasRow = true;
    }
    if (!hasRow) empty.push_back(t);
  }
  return empty;
}

std::string FindNegativeSetting(const std::string& projectFolder,
                                const std::vector<CSettingsTable>& needed,
                                std::string* unreadable) {
  const std::string path = rbfs::ResolveCaseInsensitive(projectFolder, kProjectDbFile);
  std::string negative;
  for (const CSettingsTable& t : needed) {
    const rbsettings::CSpecTable* table = rbsettings::FindSpecTableOf(t.table);
    // A table without a spec description is skipped and sets no fault.
    if (table == nullptr) continue;
    rbsettings::CSpecRow row;
    std::string fault;
    if (!ReadSettingOf(
            path, table->caption, &fault,
            [&] { row = rbsettings::LoadSpecRow(projectFolder, *table); }, t.table)) {
      if (unreadable) KeepFirstFault(*unreadable, fault);
      continue;
    }
    // Loading goes on after the first negative value, so an unreadable table later in the list
    // still reaches `unreadable`.
    if (row.found && negative.empty()) negative = rbsettings::NegativeSpecValue(*table, row.values);
  }
  return negative;
}

std::string EmptySettingsMessage(const std::vector<CSettingsTable>& empty) {
  // This newline and the one opening each entry leave a blank line before the list.
  std::string text = "次の設定が登録されていないため、部材を計算できません。\n";
  for (const CSettingsTable& t : empty)
    text += std::string("\n") + t.table + " … " + t.writer + " で登録します";
  return text;
}

std::string EmptySettingsLogText(const std::vector<CSettingsTable>& empty) {
  if (empty.empty()) return {};
  std::string text = "設定未登録:";
  // Two tables A and B give "設定未登録: A（…）、B（…）".
  for (size_t i = 0; i < empty.size(); ++i)
    text += std::string(i ? "、" : " ") + empty[i].table + "（" + empty[i].writer + "）";
  return text;
}
