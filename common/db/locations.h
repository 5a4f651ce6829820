#pragma once
// Database file names as the programs name them. Lookups ignore letter case, so the two written
// forms of the project database ("QVCONST.MDB", "QVCONST.mdb") reach the same file.
inline constexpr const char* kControlDbFile = "CTRLMAIN.mdb";
inline constexpr const char* kProjectDbFile = "QVCONST.MDB";
inline constexpr const char* kProjectDbFileLower = "QVCONST.mdb";
inline constexpr const char* kShapeDbFile = "QVTYPE.mdb";
inline constexpr const char* kExtensionDbFile = "QVMULT.mdb";
// The exchange's transfer database (a project database received from, or sent to, elsewhere)
// lives in this subfolder of the program folder.
inline constexpr const char* kTransferFolder = "SENDTO";
// The template project database lives in this subfolder of the program folder.
inline constexpr const char* kTemplateFolder = "MDB";
// The spacer program's own result database, in the program folder.
inline constexpr const char* kSpacerDbFile = "SPACER.mdb";
// The export program's own settings database, in the program folder.
inline constexpr const char* kExportDbFile = "TALLYEXPORT.MDB";
// The drawing program's remembered printer, in the program folder.
inline constexpr const char* kPrinterSelectDbFile = "BSPRSEL.mdb";
