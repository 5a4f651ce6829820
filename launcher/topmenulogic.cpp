#include "launcher/topmenulogic.h"

#include <utility>

#include "common/db/ctrltables.h"
#include "common/db/database.h"
#include "common/db/locations.h"
#include "common/db/projectheader.h"
#include "common/db/startcheck.h"
#include "common/platform/files.h"
#include "common/platform/uiservices.h"

namespace rblaunch {

bool CTopMenuLogic::ClearWorkFolder() {
  CCtrlDBWorkFolder work;
  work.m_strFolder = m_app.m_strProgramFolder;
  return work.StoreFolder("");
}

void CTopMenuLogic::OnOpen() {
  m_strStaleFolder.clear();
  if (ClearWorkFolder()) return;
  m_strStaleFolder = ReadWorkFolder();
  rbdb::TellIfControlCannotBeSaved(m_app.m_strProgramFolder);
}

std::string CTopMenuLogic::ReadWorkFolder() const {
  CCtrlDBWorkFolder work;
  work.m_strFolder = m_app.m_strProgramFolder;
  std::string fault;
  std::string folder = work.GetFolder(&fault);
  // A choice that cannot be read is told: the project shown stays, never taken for no choice
  // in silence.
  if (!fault.empty())
    rbui::Ui().MessageBox(fault, kLauncherName, rbui::Buttons::Ok, rbui::Icon::Error);
  return folder;
}

void CTopMenuLogic::ReleaseProjectFile(const std::string& folder) {
  if (!folder.empty())
    CDbConnection::ReleaseIfUnused(rbfs::ResolveCaseInsensitive(folder, kProjectDbFile));
}

bool CTopMenuLogic::LoadHeader(const std::string& folder) {
  CInformationRecord r;
  std::string fault;
  {
    CCtrlDBInfomation info;
    info.m_strFolder = folder;
    info.LoadTexts(&r, &fault);  // `r` is left empty unless a row was read
  }
  ReleaseProjectFile(folder);
  // A header that cannot be read is told, and the menu shows the folder with empty texts: never
  // the names of the project shown before under the folder chosen now.
  if (!fault.empty())
    rbui::Ui().MessageBox(fault, kLauncherName, rbui::Buttons::Ok, rbui::Icon::Error);
  CTopMenuTexts texts{r.ConstructionName, r.ConstructionNameSub, r.ConstructionAddress,
                      r.ConstructionAddressSub, r.OwnerName, r.CustomerName, r.DesignName,
                      r.AdditionalName, r.BuildName, folder};
  if (texts == m_texts) return false;
  m_texts = std::move(texts);
  return true;
}

bool CTopMenuLogic::PollRefresh() {
  if (m_nRefreshKind == kRefreshNone) {
    m_child.IsBusy();  // forgets a child that has ended
    return false;
  }
  if (m_child.IsBusy()) return false;
  const int kind = m_nRefreshKind;
  m_nRefreshKind = kRefreshNone;

  rbui::CWaitCursor wait;
  std::string folder = ReadWorkFolder();
  // The folder a past run left is no choice of this one: the project-selection program could
  // not store one either.
  if (!m_app.m_bProjectChosen && !m_strStaleFolder.empty() && folder == m_strStaleFolder)
    folder.clear();
  if (folder.empty()) return false;  // the previous project, if any, stays current
  bool changed = false;
  if (kind == kRefreshChooseProject && !m_app.m_bProjectChosen) {
    m_app.m_bProjectChosen = true;
    changed = true;
  }
  // The project shown before is let go, should anything have opened it since its header.
  if (m_app.m_strProjectFolder != folder) ReleaseProjectFile(m_app.m_strProjectFolder);
  m_app.m_strProjectFolder = folder;
  if (LoadHeader(folder)) changed = true;
  return changed;
}

bool CTopMenuLogic::IsBusy() {
  PollRefresh();
  return m_child.IsBusy() || m_nRefreshKind != kRefreshNone;
}

EStartOutcome CTopMenuLogic::StartProjectPicker() {
  if (IsBusy()) return EStartOutcome::Busy;
  // A control database that takes changes again lets go of the folder a past run left.
  if (!m_strStaleFolder.empty() && !m_app.m_bProjectChosen && ClearWorkFolder())
    m_strStaleFolder.clear();
  EStartOutcome outcome = StartChildProgram(
      m_child, {m_app.m_strProgramFolder, "ProjectPicker", std::nullopt, EStartVariant::B, {}});
  if (outcome == EStartOutcome::Started) m_nRefreshKind = kRefreshChooseProject;
  return outcome;
}

EStartOutcome CTopMenuLogic::StartSiteProfile() {
  if (IsBusy()) return EStartOutcome::Busy;
  if (!m_app.m_bProjectChosen) return EStartOutcome::Declined;
  EStartOutcome outcome =
      StartChildProgram(m_child, {m_app.m_strProgramFolder, "SiteProfile",
                                  m_app.m_strProjectFolder, EStartVariant::B, {}});
  if (outcome == EStartOutcome::Started) m_nRefreshKind = kRefreshHeader;
  return outcome;
}

void CTopMenuLogic::AfterMenu() { ReleaseProjectFile(m_app.m_strProjectFolder); }

void CTopMenuLogic::AfterEntryMenu() {
  AfterMenu();
  if (m_app.m_bResetDone && m_app.m_nResetRefresh != kRefreshNone)
    m_nRefreshKind = m_app.m_nResetRefresh;
}

bool CTopMenuLogic::ReloadHeader() {
  rbui::CWaitCursor wait;
  return LoadHeader(m_app.m_strProjectFolder);
}

}  // namespace rblaunch
