#pragma once
// The databases of a program folder, made from the table lists (schema.h) and given the default
// settings (settingsdefaults.h): what tools/dbgen builds and the test fixtures start from.
#include <string>

// The databases of a program folder: "CTRLMAIN.mdb", "QVTYPE.mdb", "SPACER.mdb",
// "TALLYEXPORT.MDB", "BSPRSEL.mdb" (made empty) and "MDB/QVCONST.MDB", the template project, whose settings tables without a
// row get the default settings (settingsdefaults.h).
void EnsureProgramFolderDatabases(const std::string& programFolder);
