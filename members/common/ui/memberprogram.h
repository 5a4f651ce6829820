#pragma once
// The main of every member program: with a plain argument (as the launcher's calculation run
// starts it) the batch runs without a window, its messages going to standard error; otherwise
// the Qt application, the Qt user interface and the program's window. Returns the exit status.
//
//   int main(int argc, char** argv) {
//     CColumnLayoutApp app;
//     return RunMemberProgram(argc, argv, app);
//   }
#include "members/common/memberapp.h"

class QWidget;

int RunMemberProgram(int argc, char** argv, CMemberApp& app);

// The window of a member program whose registration list is still to come: the program's
// start-up title and a close button. Shown modally; returns 0 when it is closed.
QWidget* MakeMemberPlaceholder(const CMemberApp& app, QWidget* parent = nullptr);
int RunMemberPlaceholder(const CMemberApp& app);
