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
  std::string negative;
  for (const CSettingsTable& t : needed) {
    const rbsettings::CSpecTable* table = rbsettings::FindSpecTableOf(t.table);
    if (table == nullptr) continue;
    try {
      const rbsettings::CSpecRow row = rbsettings::LoadSpecRow(projectFolder, *table);
      if (!row.found || !negative.empty()) continue;
      negative = rbsettings::NegativeSpecValue(*table, row.values);
    } catch (const CDBException& e) {
      if (unreadable && unreadable->empty())
        *unreadable = SettingUnreadableMessage(
            table->caption, rbfs::ResolveCaseInsensitive(projectFolder, kProjectDbFile), e,
            t.table);
    }
  }
  return negative;
}

std::string EmptySettingsMessage(const std::vector<CSettingsTable>& empty) {
  std::string text = "次の設定が登録されていないため、部材を計算できません。\n";
  for (const CSettingsTable& t : empty)
    text += std::string("\n") + t.table + " … " + t.writer + " で登録します";
  return text;
}

std::string EmptySettingsLogText(const std::vector<CSettingsTable>& empty) {
  if (empty.empty()) return {};
  std::string text = "設定未登録:";
  for (size_t i = 0; i < empty.size(); ++i)
    text += std::string(i ? "、" : " ") + empty[i].table + "（" + empty[i].writer + "）";
  return text;
}
