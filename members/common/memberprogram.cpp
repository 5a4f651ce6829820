/*
 * Runs a member program either as a batch inside the executable itself or by passing the unchanged
 * command line to the shared library found beside it.
 */
#include "members/common/memberprogram.h"

#include <dlfcn.h>

#include <filesystem>
#include <iostream>
#include <system_error>

#include "common/platform/guardedmain.h"
#include "common/platform/uiservices.h"

int RunMemberBatchProgram(int argc, char** argv, CMemberApp& app) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // No window ever opens in a batch run.
  rbui::CBatchUi ui;
  rbui::CScopedUi installed(ui);
  return rbapp::GuardedMain(app.ProgramName(), [&] { return app.InitInstance(args); });
}

std::string MemberWindowPartPath(const std::string& executable) {
  std::filesystem::path path(executable);
  path.replace_extension(".ui.so");
  return path.string();
}

int RunMemberWindowPart(int argc, char** argv) {
  std::error_code ec;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  // argv[0] is used only when the link cannot be read: it may be a bare name or a relative path,
  // while the link gives the executable's real folder.
  const std::string part = MemberWindowPartPath(ec ? std::string(argv[0]) : self);
  // Kept loaded to the end of the process: Qt's own clean-up runs at exit.
  void* handle = ::dlopen(part.c_str(), RTLD_NOW | RTLD_LOCAL);
  using Entry = int (*)(int, char**);
  Entry entry = handle ? reinterpret_cast<Entry>(::dlsym(handle, kMemberWindowsEntry)) : nullptr;
  if (entry == nullptr) {
    const char* reason = ::dlerror();
    // The stem is taken twice: "PanelLayout.ui.so" gives "PanelLayout.ui", then "PanelLayout".
    std::cerr << "[" << std::filesystem::path(part).stem().stem().string()
              << "] the window part cannot be loaded: " << (reason ? reason : part) << '\n';
    return rbapp::kExitStartFailed;
  }
  return entry(argc, argv);
}
