#include "common/db/settingread.h"

#include "common/db/dbfault.h"
#include "common/db/locations.h"
#include "common/platform/text.h"

namespace {

std::string UnreadableIn(const char* setting, const std::string& path, const CDBException& e,
                         rbdb::EDatabaseFile file, const std::string& table) {
  return rbtext::Format(kMsgSettingUnreadable, setting, path.c_str(),
                        rbdb::DatabaseFaultReason(e, file, table).c_str());
}

}  // namespace

std::string SettingUnreadableMessage(const char* setting, const std::string& path,
                                     const CDBException& e, const std::string& table) {
  return UnreadableIn(setting, path, e, rbdb::EDatabaseFile::Project, table);
}

std::string TableUnreadableMessage(const char* what, const std::string& path,
                                   const CDBException& e, const std::string& table) {
  return SettingUnreadableMessage((std::string(what) + "（" + table + "）").c_str(), path, e,
                                  table);
}

std::string SettingUnreadableMessage(const char* setting, const CRecordset& rs,
                                     const CDBException& e) {
  const rbdb::EDatabaseFile kind = rs.IsProjectDatabase()                   ? rbdb::EDatabaseFile::Project
                                   : rs.GetDatabaseFile() == kControlDbFile ? rbdb::EDatabaseFile::Control
                                                                            : rbdb::EDatabaseFile::Other;
  return UnreadableIn(setting, rs.GetDefaultConnect(), e, kind, rs.GetDefaultSQL());
}
