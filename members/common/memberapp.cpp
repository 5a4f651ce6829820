#include "members/common/memberapp.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <utility>

#include "common/db/ctrltables.h"
#include "common/db/dbexception.h"
#include "common/db/locations.h"
#include "common/db/projectheader.h"
#include "common/db/startcheck.h"
#include "common/platform/files.h"
#include "common/platform/text.h"
#include "common/platform/guardedmain.h"

CMemberCommandLine ParseMemberCommandLine(const std::vector<std::string>& args) {
  CMemberCommandLine line;
  for (const auto& arg : args) {
    if (!arg.empty() && (arg[0] == '/' || arg[0] == '-'))
      line.Switches.push_back(arg);
    else
      line.Parameters.push_back(arg);
  }
  return line;
}

CStartupProgress::CStartupProgress(const std::string& title)
    : m_progress(rbui::Ui().CreateProgress()) {
  if (m_progress) m_progress->SetTitle(title);
}

void CStartupProgress::Step(const char* text) {
  if (m_progress) m_progress->SetMessage(text);
}

void CStartupProgress::Close() {
  if (m_progress) m_progress->Close();
  m_progress.reset();
}

CMemberApp::CMemberApp(std::string programName, std::string startupTitle, int stockCapacity)
    : CMasterStore(stockCapacity),
      m_strProgramName(std::move(programName)), m_strStartupTitle(std::move(startupTitle)) {}

int CMemberApp::InitInstance(const std::vector<std::string>& args) {
  m_CommandLine = ParseMemberCommandLine(args);
  // A check only reads: an older project is read as it is, its missing tables not added.
  if (m_CommandLine.IsCheck()) CDbConnection::OpenEveryFileReadOnly();
  m_Catalogue.AttachSharedBlock(m_strProgramName, m_strSharedBlockName);
  m_strProgramFolder = rbfs::CurrentDirectory();
  try {
    // A damaged control database would read as one without a project folder: its own reason
    // comes first.
    rbdb::RequireUsableControlDatabase(m_strProgramFolder);
    if (!FindProjectFolder()) {
      ExitInstance();
      return m_CommandLine.IsBatch() ? EXIT_FAILURE : EXIT_SUCCESS;
    }
    rbdb::RequireUsableProjectDatabase(m_strProjectFolder);
    // A batch's saves that fail say so and give its exit status; a window tells first.
    if (!m_CommandLine.IsBatch()) rbdb::TellIfProjectCannotBeSaved(m_strProjectFolder);
    if (m_CommandLine.IsBatch()) {
      LoadBatchContext();
      m_bMemberContextDue = true;
    } else {
      LoadContext();
    }
  } catch (const rbapp::CStartFailure& e) {
    if (m_CommandLine.IsBatch() && !m_CommandLine.IsCheck()) {
      // A control database without one of its masters still names the project: its row goes
      // to that project's log like any other start failure (read without a message, since the
      // reason is already on its way).
      if (m_strProjectFolder.empty()) {
        CCtrlDBWorkFolder workFolder;
        workFolder.m_strFolder = m_strProgramFolder;
        std::string fault;  // the start failure is what is told
        m_strProjectFolder = workFolder.GetFolder(&fault);
      }
      LogStartFailure(e.what());
    } else if (m_CommandLine.IsCheck()) {
      // The batch would stop here: the run is told why, with the file.
      SendBatchStopReport({EWriteStop::NotRead, 0, 0,
                           m_strProjectFolder.empty()
                               ? rbfs::ResolveCaseInsensitive(m_strProgramFolder, kControlDbFile)
                               : rbfs::ResolveCaseInsensitive(m_strProjectFolder, kProjectDbFile),
                           e.what()});
    }
    ExitInstance();
    throw;
  }
  m_EmptySettings = FindEmptySettings(m_strProjectFolder, NeededSettings());
  if (!m_CommandLine.IsBatch()) {
    FindUnusableSetting();
    // A window tells a setting it could not read once at start, as an error; its calculations
    // then refuse (SettingsRead) and its 一括計算 fails every member naming it.
    if (!m_UnreadableSetting.empty())
      rbui::Ui().MessageBox(m_UnreadableSetting, m_strProgramName, rbui::Buttons::Ok,
                            rbui::Icon::Error);
  }
  if (!m_EmptySettings.empty() && !m_CommandLine.IsBatch())
    rbui::Ui().MessageBox(EmptySettingsMessage(m_EmptySettings), m_strProgramName);
  // The catalogue: copied out of the shared block, or loaded and published by the first
  // program to start. A batch draws no shape: it only publishes into a block still empty.
  // A batch's check calculates nothing: it leaves the block to the batches.
  if (!m_CommandLine.IsBatch())
    m_Catalogue.Exchange();
  else if (!m_CommandLine.IsCheck())
    m_Catalogue.PublishIfBlockEmpty();
  // Shape pictures that cannot be read are told once; the window shows them blank.
  if (!m_CommandLine.IsBatch() && !m_Catalogue.LoadFault().empty())
    rbui::Ui().MessageBox(m_Catalogue.LoadFault(), m_strProgramName, rbui::Buttons::Ok,
                          rbui::Icon::Error);
  if (m_bBeepAfterCatalogue) rbui::Ui().Beep();
  const int status = m_CommandLine.IsBatch() ? RunBatch() : RunList();
  ExitInstance();
  return status;
}

void CMemberApp::ReadMemberContext() {
  if (!m_bMemberContextDue) return;
  m_bMemberContextDue = false;
  LoadMemberContext();
  FindUnusableSetting();
}

void CMemberApp::FindUnusableSetting() {
  std::string unreadable;
  const std::string negative =
      FindNegativeSetting(m_strProjectFolder, NeededSettings(), &unreadable);
  KeepUnreadableSetting(unreadable);
  m_NegativeSetting = m_UnreadableSetting.empty() ? negative : m_UnreadableSetting;
}

void CMemberApp::ReadSettings(CStartupProgress* progress) {
  m_StartReadsFault = m_UnreadableSetting;
  ReadSettingsTables(progress);
}

void CMemberApp::ReadKeptStock(CStartupProgress* progress) {
  if (!m_bStockKept) return;
  if (progress) progress->Step(kStepStock);
  LoadStock(m_strProgramFolder, m_strProjectFolder);
}

void CMemberApp::ReadSettingsAgain() {
  m_UnreadableSetting = m_StartReadsFault;
  ReadSettingsTables(nullptr);
  m_EmptySettings = FindEmptySettings(m_strProjectFolder, NeededSettings());
  FindUnusableSetting();
}

bool CMemberApp::SettingsRead() {
  ReadSettingsAgain();
  if (m_UnreadableSetting.empty()) return true;
  rbui::Ui().MessageBox(m_UnreadableSetting, rbui::kCaptionError, rbui::Buttons::Ok,
                        rbui::Icon::Error);
  return false;
}

void CMemberApp::LogStartFailure(const std::string& reason) {
  if (m_strProjectFolder.empty() || !rbdb::ProjectDatabaseProblem(m_strProjectFolder).empty())
    return;
  try {
    CLogEntry entry;
    entry.Movement = kLogMoveCalc;
    entry.ObjectIndex = kLogObjStructure;
    entry.StatusCode = kLogStatusError;
    entry.Document = kMemberLogStartFailed;
    CCtrlDBLogControl log;
    log.m_strFolder = m_strProjectFolder;
    if (log.AppendLog(&entry)) return;
  } catch (const CDBException&) {
  }
  std::cerr << m_strProgramName << ": log row not written: " << reason << '\n';
}

bool CMemberApp::FindProjectFolder() {
  CCtrlDBWorkFolder workFolder;
  workFolder.m_strFolder = m_strProgramFolder;
  std::string fault;
  m_strProjectFolder = workFolder.GetFolder(&fault);
  if (!fault.empty()) throw rbapp::CStartFailure(fault);
  if (!m_strProjectFolder.empty()) return true;
  rbui::Ui().MessageBox(kMsgNotFoundDatabase, m_strProgramName);
  return false;
}

std::string BatchRangeText(const CBatchRange& range) {
  return rbtext::Format("計算範囲（拡張機能）：登録番号 %d ～ %d", static_cast<int>(range.From),
                        static_cast<int>(range.To));
}
