#include "fabbook/fabexchangeapp.h"

#include <algorithm>
#include <exception>

#include "common/db/dbexception.h"
#include "common/db/locations.h"
#include "common/db/startcheck.h"
#include "common/platform/files.h"
#include "fabbook/fabexchange.h"

namespace rbfabx {

CFabExchangeApp::EStart CFabExchangeApp::StartUp(const std::string& programFolder,
                                                 std::string* error) {
  ProgramFolder = programFolder;
  TransferFolder = rbfabx::TransferFolder(programFolder);
  ProjectFolder.clear();
  Parts.clear();
  Floors.Reset(kMaxFloors);
  if (rbfs::Exists(rbfs::ResolveCaseInsensitive(programFolder, kControlDbFile)))
    ProjectFolder = rbdb::FindUsableProject(programFolder);
  if (ProjectFolder.empty()) return EStart::kNoProject;
  try {
    std::vector<CPartInfoEntry> parts(kExchangeMaxParts);
    CCtrlDBPartInfo partInfo;
    partInfo.m_strFolder = ProgramFolder;
    parts.resize(static_cast<std::size_t>(
        std::max(0, partInfo.LoadParts(parts.data(), kExchangeMaxParts))));
    Parts = std::move(parts);

    // The floor table is not read yet: the end of the default floor range stays open (-1).
    InitSearchCondition(&Condition, 0);
    std::string fault;
    if (!LoadProjectCondition(ProjectFolder, Parts, &Condition, &fault) && !fault.empty()) {
      if (error) *error = fault;
      return EStart::kFailed;
    }

    CCtrlDBFloorInfo floors;
    floors.m_strFolder = ProjectFolder;
    floors.LoadFloors(&Floors, kMaxFloors);
    Floors.Count = kMaxFloors;
  } catch (const CDBException& e) {
    // A database that cannot be read ends the program with its reason instead of a crash.
    if (error) *error = rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Project);
    return EStart::kFailed;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return EStart::kFailed;
  }
  return EStart::kReady;
}

}  // namespace rbfabx
