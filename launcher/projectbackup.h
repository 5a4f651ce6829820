#pragma once
// Save and restore of the current project's database "QVCONST.MDB": a whole-database copy to a
// file the user chooses (e.g. on external storage), and back.
//
// Both go through SQLite's backup API, never a plain file copy: a save is a consistent copy even
// while a member program writes the project, and a restore replaces the content inside the open
// database file, so programs that have it open see either the old or the new content and never a
// half-copied file. A restore takes only a project database, asks first and keeps a copy of the
// current database beside it.
#include <string>

// Texts of the file dialogs (the dialog's one filter entry shows the instruction) and their
// initial file name.
inline constexpr char kSaveDialogText[] = "保存先（ドライブ・フォルダ）を指定してください。";
inline constexpr char kRestoreDialogText[] = "復帰元（ドライブ・フォルダ）を指定してください。";
inline constexpr char kBackupInitialFileName[] = "QVCONST.MDB";

inline constexpr char kMsgSaveFailed[] = "正常に保存処理を行えませんでした！";
inline constexpr char kMsgSaveDone[] = "保存処理を正常終了しました。";
inline constexpr char kMsgRestoreFailed[] = "正常に復帰処理を行えませんでした！";
inline constexpr char kMsgRestoreDone[] = "復帰処理を正常終了しました。";
inline constexpr char kMsgRestoreNotProject[] =
    "指定されたファイルは登録データではありません。";
inline constexpr char kMsgRestoreConfirm[] =
    "現在の登録データを指定されたファイルの内容に置き換えます。よろしいですか？";
// What a refusal names as asked (kMsgFileNotReplaceable).
inline constexpr char kSaveWhat[] = "保存";
inline constexpr char kRestoreWhat[] = "復帰";
// The copy of the current project database that a restore keeps in the project folder.
inline constexpr char kRestoreKeepFile[] = "QVCONST.BAK";

// True when `path` is a readable SQLite database that passes a quick check and holds the project
// header and operation log tables.
bool IsProjectDatabaseFile(const std::string& path);

// After the save dialog ended with OK: short beep, then copies the project database of
// `projectFolder` to `destination`, replacing an existing file only once the copy is complete.
// Shows "保存処理を正常終了しました。" or "正常に保存処理を行えませんでした！" and returns
// whether it saved. The project database itself is refused as destination, and so, named with
// why (kMsgFileNotReplaceable), is a destination this user cannot replace: a file or folder no
// one may write (rbfs::NoOneMayWrite), whoever runs.
bool SaveProjectDatabase(const std::string& projectFolder, const std::string& destination);

// After the open dialog ended with OK: short beep; a file that is not a project database is
// refused, and so, before the question and named with why (kMsgFileNotReplaceable), is a project
// database or a kept copy this user cannot replace; asks before replacing; keeps the current database as "QVCONST.BAK" in the project
// folder; then copies `source` into the project database. Shows "復帰処理を正常終了しました。" or
// an error; returns true only when the project database now holds the restored content (the
// caller then marks the restore and closes the menu). Answering No changes nothing and shows
// nothing more.
bool RestoreProjectDatabase(const std::string& projectFolder, const std::string& source);
