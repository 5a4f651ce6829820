#pragma once
// Member-kind choices as an older installation left them: the member-kind master before it held
// InsertedMasterKinds (廊下 and ベランダ with their upper and lower bars), and choices stored by
// their positions alone, as a program that stores no codes writes them. The master is completed
// as Launchpad's start completes it: UpdateMemberKindMaster.
#include <string>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/database.h"
#include "common/db/memberkinds.h"
#include "common/db/takeoffsettings.h"

namespace dbtest {

// Takes InsertedMasterKinds out of the master of the control database.
inline void MakeOlderMaster(const std::string& controlDb) {
  const std::vector<std::int32_t>& inserted = InsertedMasterKinds();
  CDbConnection::Get(controlDb)->Exec(
      "DELETE FROM [PartInfo] WHERE [Code] IN (" +
      KindListSql(std::set<std::int32_t>(inserted.begin(), inserted.end())) + ")");
}

// The member kinds of the program folder's master, in order of Code.
inline std::vector<CPartInfoEntry> LoadedMaster(const std::string& programFolder) {
  std::vector<CPartInfoEntry> parts(100);
  CCtrlDBPartInfo rs;
  rs.m_strFolder = programFolder;
  parts.resize(static_cast<std::size_t>(rs.LoadParts(parts.data(), 100)));
  return parts;
}

// Leaves the project's search condition and labour rates with their positions only.
inline void ForgetKindCodes(const std::string& projectDb) {
  std::string sets;
  for (int n = 0; n < kSearchPartSlots; ++n)
    sets += (n ? ", " : "") + std::string("[PartCode") + std::to_string(n) +
            "] = NULL, [PartCodeIndex" + std::to_string(n) + "] = NULL";
  auto db = CDbConnection::Get(projectDb);
  db->Exec("UPDATE [SearchMode] SET " + sets);
  db->Exec("UPDATE [AmountMultiValue] SET [PartCode] = NULL");
}

}  // namespace dbtest
