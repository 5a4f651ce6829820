// BeamLayout.EXE: the girder program. Started with a plain argument (as the launcher's
// calculation run does) it calculates every registered girder run without a window and ends;
// otherwise its window part (beamlayout_windows.cpp) shows its window. The program folder is the
// directory it is started in.
#include "members/beam/girderapp.h"
#include "members/common/memberprogram.h"

int main(int argc, char** argv) { return RunMemberProgram<CGirderApp>(argc, argv); }
