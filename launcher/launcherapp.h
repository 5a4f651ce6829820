#pragma once
// The launcher's shared state and its start-up steps that need no window.
#include <string>

#include "common/platform/sharedmem.h"
#include "common/platform/singleinstance.h"

namespace rblaunch {

inline constexpr char kLauncherName[] = "Launchpad";  // the lock's and the application's name
// The caption of the launcher's message boxes: the top menu's title, in the users' language.
inline constexpr char kLauncherTitle[] = "トップメニュー";
inline constexpr char kMsgShmCreate[] = "共有メモリを生成できませんでした！";
inline constexpr char kMsgShmMap[] = "共有メモリをマッピングできませんでした！";
inline constexpr char kMsgAlreadyRunning[] =
    "このプログラムフォルダの Launchpad は既に起動しています。";

// What the launcher's dialogs share while it runs.
struct CLauncherApp {
  std::string m_strProgramFolder;  // the working folder at start-up; every program lives there
  std::string m_strProjectFolder;  // as "[WorkFolder]" holds it; empty until one is read
  bool m_bProjectChosen = false;   // set the first time a project folder is read; never cleared
  bool m_bResetDone = false;       // a full initialisation succeeded (never cleared)
  int m_nResetRefresh = -1;        // 2 after a full initialisation: the top menu re-reads
};

// Creates (or opens) the shared shape block and sets its record count to 0, so the next member
// program loads the catalogue from the shape database and publishes it. A failure is reported
// with the launcher's name as caption, and the launcher carries on without the block.
bool CreateTypeCodeArea(rbshm::CSharedBlock& block,
                        const std::string& name);

// A second launcher of the same program folder: asks the running one to come forward, then
// says that it runs (warning sound and kMsgAlreadyRunning with the launcher's name as caption).
void ReportAlreadyRunning(rbproc::CSingleInstance& single);

}  // namespace rblaunch
