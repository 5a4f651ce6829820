#include "common/db/settingread.h"

#include "common/db/dbfault.h"
#include "common/db/locations.h"
#include "common/platform/files.h"
#include "common/platform/text.h"

std::string SettingUnreadableIn(const char* setting, const std::string& path,
                                const CDBException& e, rbdb::EDatabaseFile file,
                                const std::string& table) {
  const std::string reason = rbdb::DatabaseFaultReason(e, file, table);
  return rbtext::Format(kMsgSettingUnreadable, setting, rbdb::FileAndReason(path, reason).c_str());
}

std::string SettingUnreadableMessage(const char* setting, const std::string& path,
                                     const CDBException& e, const std::string& table) {
  return SettingUnreadableIn(setting, path, e, rbdb::EDatabaseFile::Project, table);
}

std::string SettingUnreadableInProject(const char* setting, const std::string& projectFolder,
                                       const CDBException& e, const std::string& table) {
  return SettingUnreadableMessage(
      setting, rbfs::ResolveCaseInsensitive(projectFolder, kProjectDbFile), e, table);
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
  return SettingUnreadableIn(setting, rs.GetDefaultConnect(), e, kind, rs.GetDefaultSQL());
}
