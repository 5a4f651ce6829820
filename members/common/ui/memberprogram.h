#pragma once
// The main of every member program: with a plain argument (as the launcher's calculation run
// starts it) the batch runs without a window, its messages going to standard error; otherwise
// the Qt application, the Qt user interface and the program's registration list. Returns the exit
// status.
//
//   int main(int argc, char** argv) {
//     CColumnLayoutApp app;
//     return RunMemberProgram(argc, argv, app);
//   }
#include "members/common/memberapp.h"

int RunMemberProgram(int argc, char** argv, CMemberApp& app);
