// Creates or completes "CTRLMAIN.mdb", "QVTYPE.mdb", "SPACER.mdb", "TALLYEXPORT.MDB", "BSPRSEL.mdb"
// and "MDB/QVCONST.MDB" in a program folder.
#include <cstdio>
#include <exception>

#include "common/db/programfolder.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dbgen <program folder>\n");
    return 2;
  }
  try {
    EnsureProgramFolderDatabases(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "dbgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
