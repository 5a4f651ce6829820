#pragma once
// The main of every member program's executable. With a plain argument (as the launcher's
// calculation run starts it) the batch runs in the executable itself, its messages going to
// standard error; the executable links no Qt library, so a batch does not pay for loading them
// (about 50 shared libraries). Otherwise the program's window part, "<Name>.ui.so" beside the
// executable, is loaded and runs the whole program with its windows (its entry
// RbMemberWindowsMain, members/common/ui/memberprogram.h). Returns the exit status.
//
//   int main(int argc, char** argv) { return RunMemberProgram<CPanelLayoutApp>(argc, argv); }
#include <string>
#include <vector>

#include "common/db/batchreport.h"
#include "members/common/memberapp.h"

// The name the executable looks the window part's entry up by.
inline constexpr char kMemberWindowsEntry[] = "RbMemberWindowsMain";

// The batch: start-up and RunBatch with the batch user interface. Returns the exit status.
int RunMemberBatchProgram(int argc, char** argv, CMemberApp& app);
// Loads the window part beside the running executable and hands the whole run to it. When it
// cannot be loaded, says so on standard error and returns rbapp::kExitStartFailed.
int RunMemberWindowPart(int argc, char** argv);
// "<folder>/PanelLayout.EXE" -> "<folder>/PanelLayout.ui.so".
std::string MemberWindowPartPath(const std::string& executable);

template <class App>
int RunMemberProgram(int argc, char** argv) {
  // Before any file is opened: a descriptor named for the report that is no pipe is left alone.
  ClaimBatchReportPipe();
  if (!ParseMemberCommandLine(std::vector<std::string>(argv + 1, argv + argc)).IsBatch())
    return RunMemberWindowPart(argc, argv);
  App app;
  return RunMemberBatchProgram(argc, argv, app);
}
