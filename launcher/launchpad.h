#pragma once
// The launcher's start-up and run: one copy per user (a second copy asks the first to come
// forward, beeps and ends), the program folder, the shared shape block, then the top menu.
class QApplication;

namespace rblaunch {

// Returns the process exit code.
int RunLaunchpad(QApplication& app);

}  // namespace rblaunch
