#pragma once
// Changes to the registered project folders ("[FolderList]" of the control database in the
// program folder) and to the project databases behind them. No messages here: the selection
// dialog's logic (projectselector.h) turns the results into the user's messages.
//
// Folder names reach the database only as bound values, so any character (an apostrophe too)
// is allowed in them.
#include <cstdint>
#include <optional>
#include <string>

#include "common/db/ctrltables.h"  // NormalizeFolderName

// Program folder + "MDB/QVCONST.mdb", the database every new project starts from.
std::string TemplateDatabasePath(const std::string& programFolder);
// Program folder + "Data", where the pre-installed project folders live.
std::string DataFolderPath(const std::string& programFolder);
// "Data/Folder001" .. "Data/Folder005" for n = 1 .. 5.
std::string PreinstallFolderPath(const std::string& programFolder, int n);
inline constexpr int kPreinstallFolderCount = 5;

// Puts a copy of the template database into the folder as its project database. An existing
// project database is replaced through SQLite's backup API, so a program that has it open sees
// either the old or the new content; a busy database is left as it was. True when the folder
// holds the copy afterwards.
bool CopyTemplateDatabase(const std::string& programFolder, const std::string& folder);

enum class ERegisterResult {
  Registered,
  Refused,     // already registered, or the control database could not be read or written
  CopyFailed,  // the template could not be copied; nothing was registered
  TooLong,     // the folder is longer than the column holds (kFolderMaxBytes); nothing done
};

// Registers `folder` under number `index`, first copying the template into it when
// `copyTemplate` is set. The duplicate check comes before any file is touched, so the database
// of a project that is already registered is never replaced; a failed copy registers nothing.
ERegisterResult RegisterProjectFolder(const std::string& programFolder, const std::string& folder,
                                      bool copyTemplate, std::int32_t index);

// Replaces the project database of `targetFolder` by that of `sourceFolder` through SQLite's
// backup API. False (target unchanged) when the source is missing, both are the same file, or
// the target is busy in another program.
bool CopyProjectDatabase(const std::string& sourceFolder, const std::string& targetFolder);

// Deletes the first registration numbered `index`; returns its folder, or nothing when no row
// matched or the control database could not be read.
std::optional<std::string> DeleteRegistration(const std::string& programFolder, std::int32_t index);

// Deletes the project database of the folder when it exists; the folder and its other files
// stay. True when no project database is left.
bool DeleteProjectDatabase(const std::string& folder);

// Deletes every registration in one transaction; no file is touched. False when the control
// database could not be read or written (nothing is deleted then).
bool DeleteAllRegistrations(const std::string& programFolder);

// Creates "Data/Folder001" .. "Folder005", gives each folder that has no project database a copy
// of the template, and registers every folder holding a database under its number 1 .. 5, all
// rows in one transaction. Runs only on a truly empty "[FolderList]": false, with nothing done,
// when it holds any row or cannot be read, or when the folders' paths (under a long program
// folder) would not fit the column (PreinstallFitsColumn). An existing project database is
// never replaced.
// Returns the number of folders registered through `registered` when given.
bool PreinstallFitsColumn(const std::string& programFolder);
bool PreinstallProjects(const std::string& programFolder, int* registered = nullptr);
