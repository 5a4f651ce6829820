#pragma once
// The one check every program makes at start-up before it reads anything: can the control
// database "CTRLMAIN.mdb" of the program folder and the project database "QVCONST.MDB" of the
// project folder be used? A file that is missing, empty, not a database, damaged or without
// the masters every program reads ("[SizeInfo]", "[Matrial]", "[PartInfo]", each with rows)
// gives one message naming the file and the reason. Nothing is created, repaired or written:
// the files stay as they were, so a lost project can still be restored from its backup.
// A read-only project passes (it can be read): a window program tells at start that its work
// cannot be saved (TellIfProjectCannotBeSaved) and may go on for viewing; its saves fail and
// say so. A read-only control database passes too, and the programs that write it from their
// windows tell it the same way (TellIfControlCannotBeSaved).
#include <string>

#include "common/db/dbfault.h"

// "%s": the file and the reason, the file named once (rbdb::FileAndReason).
inline constexpr char kMsgProjectUnusable[] = "登録データを使用できません。\n%s";
inline constexpr char kMsgControlUnusable[] = "管理データを使用できません。\n%s";
// "%s": the file.
inline constexpr char kMsgProjectEmpty[] =
    "登録データが空です（0 バイト）。\n%s\n"
    "補助メニューの「保存データ復帰」でバックアップから戻してください。";
inline constexpr char kReasonNoTables[] = "テーブルがありません。";
// "%s": the table.
inline constexpr char kReasonNoRows[] = "%s に行がありません。";
// "%s": the project file, then the reason.
inline constexpr char kMsgProjectNotSavable[] =
    "登録データに保存できません。\n%s\n%s\n表示はできますが、入力や変更は保存されません。";
// The refusal of an action that writes the project ("%s": the action, "削除"; then the database
// file, why: rbdb::SaveProblemReason, and what to do: rbdb::SaveProblemAdvice).
inline constexpr char kMsgProjectWriteRefused[] =
    "登録データに保存できないため、%sできません。\n%s\n%s\n%s";
// "%s": the control database, then the reason.
inline constexpr char kMsgControlNotSavable[] =
    "管理データに保存できません。\n%s\n%s\n"
    "表示はできますが、物件の選択や登録などの変更は保存されません。";
// A file that cannot be replaced whole ("%s": what was asked, then the file and why).
inline constexpr char kMsgFileNotReplaceable[] = "ファイルに書き込めないため、%sできません。\n%s\n%s";
// No current project chosen. "%s": the control database.
inline constexpr char kMsgNoProjectChosen[] =
    "作業フォルダが選ばれていません。\n%s の [WorkFolder] に作業フォルダがありません。";

namespace rbdb {

// The message when the project database of `projectFolder` cannot be used, else empty.
std::string ProjectDatabaseProblem(const std::string& projectFolder);
// The message when the control database of `programFolder` cannot be used, else empty.
std::string ControlDatabaseProblem(const std::string& programFolder);
// The message when the project database of `projectFolder` cannot be saved by this user:
// `format` ("%s": the database file, then why: SaveProblemReason), kMsgProjectNotSavable by
// default. The file gone, or it, its folder (where SQLite makes its journal and the suite its
// lock files) or the drive read-only or not this user's to write. Empty when it can be saved,
// and when no project folder is given.
std::string ProjectSaveProblem(const std::string& projectFolder, const char* format);
std::string ProjectSaveProblem(const std::string& projectFolder);
// The same for the control database of `programFolder`: kMsgControlNotSavable, empty when it
// can be saved.
std::string ControlSaveProblem(const std::string& programFolder);
// kMsgProjectWriteRefused of `action` when this user cannot save into the project database of
// `projectFolder` (the same check as ProjectSaveProblem); empty when it can, and when no project
// folder is given.
std::string ProjectWriteRefusal(const std::string& projectFolder, const char* action);
// The check every window makes before an action that writes the project asks its question
// ("削除しますか？", the replace question): true when the project can be saved; else the refusal
// (ProjectWriteRefusal) is told in an error box, nothing is asked or written, and false.
bool ProjectTakesWrites(const std::string& projectFolder, const char* action);
// `format` ("%s": the database file, then why) when this user cannot save into the database
// file `file` of `folder` (SaveProblemReason); empty when it can.
std::string SaveProblemText(const std::string& folder, const std::string& file,
                            const char* format);
// kMsgFileNotReplaceable when this user cannot put a whole file in the place of `path` (a copy,
// a restore, an export), told before anything is written beside it (what was asked, "保存",
// "復帰", "複写", ...; the file and why: ReplaceProblemReason). Empty when it can.
std::string ReplaceProblemText(const std::string& path, const char* what);
// kMsgNoProjectChosen for the control database of `programFolder`.
std::string NoProjectChosenMessage(const std::string& programFolder);

// The check of the control database a program makes before anything else when it shows a
// window of its own first (Launchpad, ProjectPicker): false, after telling the user the file
// and the reason (an error box captioned `caption`), when it cannot be used.
bool ControlDatabaseUsable(const std::string& programFolder, const std::string& caption);
// Tells the user (a warning box captioned with the running program's name) when the project
// cannot be saved, before any work is typed; the program may go on for viewing. True when it
// can be saved.
// It also tells, the same way, the tables and columns an older project still lacks because
// another program was writing it when they were to be added (`kMsgProjectTablesMissing`).
bool TellIfProjectCannotBeSaved(const std::string& projectFolder);
// The message of that ("%s" = the database file, then the missing tables and columns); empty
// when none is missing or the check did not meet another program's lock.
inline constexpr char kMsgProjectTablesMissing[] =
    "他のプログラムが書き込み中のため、プロジェクトのデータベースに不足している表を追加できません"
    "でした（%s：%s）。\nそれらを使う機能は正しく動作しません。他のプログラムを終了してから、"
    "もう一度開いてください。";
std::string ProjectTablesProblem(const std::string& projectFolder);
// The same for the control database (the current project, the registrations, the settings of
// the program folder), told by the programs that write it from their windows (Launchpad,
// ProjectPicker). True when it can be saved.
bool TellIfControlCannotBeSaved(const std::string& programFolder);

// Each raises rbapp::CStartFailure with the message; the program's guarded main shows it (a
// message box, or standard error in a batch) and ends with kExitStartFailed.
void RequireUsableControlDatabase(const std::string& programFolder);
void RequireUsableProjectDatabase(const std::string& projectFolder);
// The control database first, then the project database (skipped when `projectFolder` is
// empty).
void RequireUsableDatabases(const std::string& programFolder, const std::string& projectFolder);

// The start-up of a program working on the current project: checks the control database of
// `programFolder`, reads its project folder ("[WorkFolder]") and checks that project's
// database. Empty when no project is chosen (the program says so in its own text); raises
// rbapp::CStartFailure when a database cannot be used. A project that can be read but not
// saved is told (TellIfProjectCannotBeSaved) and returned.
std::string FindUsableProject(const std::string& programFolder);

}  // namespace rbdb
