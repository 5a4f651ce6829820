#pragma once
// The top menu's rules, apart from its window: the current project (cleared when the menu opens,
// taken over from "[WorkFolder]" after the project-selection program ends), which buttons need
// a project, and the refresh that follows a started program. The menu holds no project
// database open while it waits: each is let go once its header is read and once a menu that
// used it closes, so a project can be copied, replaced or moved while the menu runs.
#include <string>

#include "common/platform/childstarter.h"
#include "launcher/launcherapp.h"

namespace rblaunch {

// The ten texts the top menu shows, in the order of its edits: site name (two lines), site
// address (two lines), owner, building company, design company, estimating company,
// construction company, project folder.
struct CTopMenuTexts {
  std::string ConstructionName, ConstructionNameSub, ConstructionAddress, ConstructionAddressSub,
      OwnerName, CustomerName, DesignName, AdditionalName, BuildName, Folder;
  bool operator==(const CTopMenuTexts&) const = default;
};

class CTopMenuLogic {
 public:
  enum { kRefreshNone = -1, kRefreshChooseProject = 1, kRefreshHeader = 2 };

  explicit CTopMenuLogic(CLauncherApp& app) : m_app(app) {}

  // The menu opens: no project is current ("[WorkFolder]" emptied). A control database that
  // cannot be saved (read-only) keeps the folder a past run left there: it is told (the file
  // and the reason) and that folder is not taken over after the project-selection program
  // unless a choice was stored since.
  void OnOpen();
  // "[WorkFolder]" of the program folder; empty when there is none, or when it cannot be read,
  // which is told.
  std::string ReadWorkFolder() const;

  // The buttons of the registration and calculation menus and of the project information.
  bool ProjectButtonsEnabled() const { return m_app.m_bProjectChosen; }

  // Done before every command and on a regular poll: when the started program has ended and a
  // refresh is pending, re-reads the folder (and enables the project buttons after the
  // project-selection program). True when the texts or the buttons changed.
  bool PollRefresh();
  // The top menu's running check: true while the started program runs or a refresh waits.
  bool IsBusy();

  EStartOutcome StartProjectPicker();
  // Nothing (Declined) while no project is chosen.
  EStartOutcome StartSiteProfile();
  // After a menu of the top menu closed: the current project's database is let go.
  void AfterMenu();
  // After the registration menu: as AfterMenu; a full initialisation asks for the header to be
  // re-read.
  void AfterEntryMenu();
  // After a restore of the project database: shows the restored header.
  bool ReloadHeader();

  const CTopMenuTexts& Texts() const { return m_texts; }
  int RefreshKind() const { return m_nRefreshKind; }
  CChildSlot& Child() { return m_child; }

 private:
  // Reads the header of `folder`'s project, then lets go of its database; true when the texts
  // shown changed. A header that cannot be read is told; the folder then shows with empty texts.
  bool LoadHeader(const std::string& folder);
  // Closes the cached connection to the project database of `folder` unless something still
  // uses it (`CDbConnection::ReleaseIfUnused`).
  static void ReleaseProjectFile(const std::string& folder);
  // Empties "[WorkFolder]"; false when the control database did not take it.
  bool ClearWorkFolder();

  CLauncherApp& m_app;
  CChildSlot m_child;
  int m_nRefreshKind = kRefreshNone;
  CTopMenuTexts m_texts;
  // The folder "[WorkFolder]" held at opening and that could not be emptied: not chosen in this
  // run, so never made current by itself.
  std::string m_strStaleFolder;
};

}  // namespace rblaunch
