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

#include "common/db/dbexception.h"

// "%s": the file, then the reason.
inline constexpr char kMsgProjectUnusable[] = "登録データを使用できません。\n%s\n%s";
inline constexpr char kMsgControlUnusable[] = "管理データを使用できません。\n%s\n%s";
// "%s": the file.
inline constexpr char kMsgProjectEmpty[] =
    "登録データが空です（0 バイト）。\n%s\n"
    "補助メニューの「保存データ復帰」でバックアップから戻してください。";
inline constexpr char kReasonNoFolder[] = "フォルダがありません。";
inline constexpr char kReasonNoFile[] = "ファイルがありません。";
inline constexpr char kReasonNoTables[] = "テーブルがありません。";
// "%s": the table.
inline constexpr char kReasonNoRows[] = "%s に行がありません。";
// "%s": the project file, then the reason.
inline constexpr char kMsgProjectNotSavable[] =
    "登録データに保存できません。\n%s\n%s\n表示はできますが、入力や変更は保存されません。";
// "%s": the control database, then the reason.
inline constexpr char kMsgControlNotSavable[] =
    "管理データに保存できません。\n%s\n%s\n"
    "表示はできますが、物件の選択や登録などの変更は保存されません。";
inline constexpr char kReasonFileNotWritable[] = "ファイルに書き込めません（読み取り専用）。";
inline constexpr char kReasonFolderNotWritable[] =
    "フォルダに書き込めません（読み取り専用）。保存に使うファイルを作れません。";
inline constexpr char kReasonReadOnlyFileSystem[] = "読み取り専用のドライブです。";
// A database failure told in words: what is wrong with the file, or with which of its tables,
// and what to do (DatabaseFaultReason). "%s": the table ("[SingleGirder]").
inline constexpr char kReasonDamagedFile[] = "ファイルが壊れています。";
inline constexpr char kReasonDamagedTable[] = "ファイルの表 %s が壊れています。";
inline constexpr char kReasonNotADatabase[] = "データベースのファイルではないか、壊れています。";
inline constexpr char kReasonReadFault[] = "ファイルを読めません（ディスクの読み取りエラー）。";
inline constexpr char kReasonBusy[] = "他のプログラムが使用中のため読めません。";
inline constexpr char kReasonCannotOpen[] = "ファイルを開けません。";
inline constexpr char kReasonMissingTable[] = "表 %s がありません。";
inline constexpr char kReasonTableUnreadable[] = "表 %s を読めません。";
// A write that cannot succeed: the disk full, or the file written with an error of the disk
// (what the file system says of the file and its folder is told first: kReasonNoFolder,
// kReasonNoFile, kReasonFileNotWritable, kReasonFolderNotWritable, kReasonReadOnlyFileSystem).
inline constexpr char kReasonDiskFull[] = "ディスクの空き容量が足りないため書き込めません。";
inline constexpr char kReasonWriteFault[] = "ファイルに書き込めません（ディスクの書き込みエラー）。";
// Any other failure of the database; the engine's own words go to standard error.
inline constexpr char kReasonOtherFault[] = "ファイルを読み書きできません（データベースのエラー）。";
inline constexpr char kAdviceRestoreProject[] =
    "補助メニューの「保存データ復帰」でバックアップから戻してください。";
inline constexpr char kAdviceRestoreControl[] =
    "管理データをバックアップから戻すか、プログラムを入れ直してください。";
inline constexpr char kAdviceCheckDisk[] =
    "ディスクに異常がないか確かめてから、もう一度開いてください。";
inline constexpr char kAdviceBusy[] = "他のプログラムを終了してから、もう一度開いてください。";
inline constexpr char kAdviceWritable[] =
    "フォルダがあり書き込めることを確かめてから、もう一度操作してください。";
inline constexpr char kAdviceFreeSpace[] =
    "ディスクの空き容量を確保してから、もう一度操作してください。";
// No current project chosen. "%s": the control database.
inline constexpr char kMsgNoProjectChosen[] =
    "作業フォルダが選ばれていません。\n%s の [WorkFolder] に作業フォルダがありません。";

namespace rbdb {

// Which database a failure met: the project's ("QVCONST.MDB") or the control database
// ("CTRLMAIN.mdb"), which are restored differently, or another (the spacer program's results),
// for which no way of restoring is told.
enum class EDatabaseFile { Project, Control, Other };
// A database failure as the user is told it, the one wording of every program: what is wrong
// (the file damaged or not a database, a table of it damaged or missing, a read fault of the
// disk, another program's lock; for a write, a full disk or a file or folder that cannot be
// written, as the file system says of the exception's file now: `WriteStopOf`; a save's own
// refusal of numbers past the largest, `kCodeRcdNoUsedUp`, in its own words) and, on the next
// line, what to do. The table is the one the failed statement read ("... FROM [SingleGirder]
// ..."), else `table`; without either the file is named as a whole. The engine's own text,
// statement included, goes to standard error (the log), not into the message.
std::string DatabaseFaultReason(const CDBException& e, EDatabaseFile file,
                                const std::string& table = {});
// The same words without telling standard error: for a caller that tells it the engine's text
// itself, with what it was doing.
std::string DatabaseFaultText(const CDBException& e, EDatabaseFile file,
                              const std::string& table = {});
// The first line alone (what is wrong, not what to do), nothing told to standard error: for a
// message that gives its own advice (a batch's end message).
std::string DatabaseFaultBrief(const CDBException& e, const std::string& table = {});
// DatabaseFaultReason of a write to the project database file `path` that found it could not
// write (a recordset that cannot update, a read-only connection): why, by what the file system
// says of the file and its folder; `what` goes to standard error.
std::string ProjectUnwritableReason(const std::string& path, const std::string& what);

// The message when the project database of `projectFolder` cannot be used, else empty.
std::string ProjectDatabaseProblem(const std::string& projectFolder);
// The message when the control database of `programFolder` cannot be used, else empty.
std::string ControlDatabaseProblem(const std::string& programFolder);
// The message when the project database of `projectFolder`, which can be read, cannot be
// saved by this user: the file, or its folder (where SQLite makes its journal and the suite its
// lock files), is read-only, or the drive is. Empty when it can be saved.
std::string ProjectSaveProblem(const std::string& projectFolder);
// The same for the control database of `programFolder`: kMsgControlNotSavable, empty when it
// can be saved.
std::string ControlSaveProblem(const std::string& programFolder);
// Why this user cannot save into the database file `path` of `folder` (kReasonFileNotWritable,
// kReasonFolderNotWritable, kReasonReadOnlyFileSystem); empty when it can.
std::string SaveProblemReason(const std::string& folder, const std::string& path);
// `format` ("%s": the database file, then why) when this user cannot save into the database
// file `file` of `folder` (SaveProblemReason); empty when it can.
std::string SaveProblemText(const std::string& folder, const std::string& file,
                            const char* format);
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
