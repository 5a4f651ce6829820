#pragma once
// The window part of every member program ("<Name>.ui.so", loaded by its executable when no
// plain argument asks for the batch, members/common/memberprogram.h): the Qt application, the
// Qt user interface, the shared start-up and the program's registration list. Each window part
// defines the entry the executable looks up:
//
//   extern "C" int RbMemberWindowsMain(int argc, char** argv) {
//     CPanelLayoutWindows app;
//     return RunMemberWindows(argc, argv, app);
//   }
#include "members/common/memberapp.h"

extern "C" __attribute__((visibility("default"))) int RbMemberWindowsMain(int argc, char** argv);

// Returns the exit status.
int RunMemberWindows(int argc, char** argv, CMemberApp& app);
