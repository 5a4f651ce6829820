#pragma once
// The one wording of a database failure, for every program and every layer of the database
// code: what is wrong with the file or with which of its tables, or why this user cannot write
// it, and what to do. It rests on the exception alone and on what the file system says of the
// file, so the recordsets, the start-up check and the batches all tell a fault in these words.
#include <string>

#include "common/db/dbexception.h"

// Why a file cannot be written, as the file system says of it and its folder.
inline constexpr char kReasonNoFolder[] = "フォルダがありません。";
inline constexpr char kReasonNoFile[] = "ファイルがありません。";
inline constexpr char kReasonFileNotWritable[] = "ファイルに書き込めません（読み取り専用）。";
inline constexpr char kReasonFolderNotWritable[] =
    "フォルダに書き込めません（読み取り専用）。保存に使うファイルを作れません。";
inline constexpr char kReasonReadOnlyFileSystem[] = "読み取り専用のドライブです。";
// A file or folder someone may write, but not the user running the suite.
inline constexpr char kReasonFileNotPermitted[] =
    "このユーザーにはファイルへの書き込みが許可されていません。";
inline constexpr char kReasonFolderNotPermitted[] =
    "このユーザーにはフォルダへの書き込みが許可されていません。保存に使うファイルを作れません。";

// A database failure told in words: what is wrong with the file, or with which of its tables,
// and what to do (DatabaseFaultReason). A table of the file is named with the file
// (TableOfFileWords): kTableOfFile, "%s" = the file by its folder and name
// ("/home/user/Data/Folder001/QVCONST.MDB": every project's file has that name), then
// " [SingleGirder]" where the table is known; kTableOfUnnamedFile where the file is unknown.
inline constexpr char kTableOfFile[] = "%s の表";
inline constexpr char kTableOfUnnamedFile[] = "ファイルの表";
inline constexpr char kReasonDamagedFile[] = "ファイルが壊れています。";
// "%s": the table as TableOfFileWords names it (".../QVCONST.MDB の表 [SingleGirder]").
inline constexpr char kReasonDamagedTable[] = "%s が壊れています。";
inline constexpr char kReasonNotADatabase[] = "データベースのファイルではないか、壊れています。";
inline constexpr char kReasonReadFault[] = "ファイルを読めません（ディスクの読み取りエラー）。";
inline constexpr char kReasonBusy[] = "他のプログラムが使用中のため読めません。";
inline constexpr char kReasonCannotOpen[] = "ファイルを開けません。";
inline constexpr char kReasonMissingTable[] = "表 %s がありません。";
// Damage of what the file holds (CDamagedDataException): "%s" = the table as TableOfFileWords
// names it, "%s" = the row (DamagedRowWords), "%s" = the column, "%s" = what it should hold
// ("整数", "数値", "文字列"); a value missing (NULL, or a text of blanks alone) is told as
// empty (kReasonEmptyValue); a column of the table's first layout that the table lacks: "%s" =
// the table so named, then the column.
inline constexpr char kReasonDamagedValue[] = "%s（%s）の列 %s の値が壊れています（%sではありません）。";
inline constexpr char kReasonEmptyValue[] = "%s（%s）の列 %s の値が壊れています（空です）。";
// A row by the number the user finds it by (CRowNumbering::words; "%s": "000112" of a line, "12"
// of a member's registration and of the rows that belong to it), a take-off result by its
// number among the results as the take-off's log and the export list number it, else by its
// place in the table (its rowid).
inline constexpr char kRowByNumber[] = "登録番号 %s";
inline constexpr char kRowByResultNumber[] = "集計結果 No.%s";
inline constexpr char kRowByPlace[] = "行番号 %lld";
inline constexpr char kReasonMissingColumn[] = "%s に列 %s がありません。";
// The same where SQLite's message names no table: "%s" = TableOfFileWords without a table
// ("QVCONST.MDB の表"), then the column.
inline constexpr char kReasonNoSuchColumn[] = "%sに列 %s がありません。";
inline constexpr char kReasonTableUnreadable[] = "表 %s を読めません。";
// A write that cannot succeed: the disk full, or the file written with an error of the disk
// (what the file system says of the file and its folder is told first: kReasonNoFolder,
// kReasonNoFile, kReasonFileNotWritable, kReasonFolderNotWritable, kReasonReadOnlyFileSystem).
inline constexpr char kReasonDiskFull[] = "ディスクの空き容量が足りないため書き込めません。";
inline constexpr char kReasonWriteFault[] = "ファイルに書き込めません（ディスクの書き込みエラー）。";
// A write refused by a trigger the file was given outside the suite (SQLite's RAISE): "%s" = the
// table as TableOfFileWords names it, "%s" = the trigger's own words, which are told as written.
inline constexpr char kReasonTriggerRefused[] = "%s のトリガーが変更を拒みました（%s）。";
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
// A file the folder holds but that cannot be written: the file's own bits or rights are at
// fault, not the folder's.
inline constexpr char kAdviceFileWritable[] =
    "ファイルの読み取り専用を解除するか、ファイルに書き込めることを確かめてから、もう一度操作して"
    "ください。";
// What to do once another program has let go of the project ("%s": what to do again, "保存").
inline constexpr char kAdviceBusyThenAgain[] =
    "他のプログラムがプロジェクトを使い終えてから、もう一度%sしてください。";
inline constexpr char kAdviceFreeSpace[] =
    "ディスクの空き容量を確保してから、もう一度操作してください。";
// What to do about a fault that stopped a save or a calculation, by its kind, then `%s` (what
// to do again, "保存") once more (rbdb::ReadStopAdvice; another program's hold:
// kAdviceBusyThenAgain; damage: kAdviceRestoreProject).
inline constexpr char kAdviceCheckFileThenAgain[] =
    "プロジェクトのフォルダとファイルがあり、読み書きできることを確かめてから、もう一度%sしてくだ"
    "さい。";
inline constexpr char kAdviceFreeSpaceThenAgain[] =
    "ディスクの空き容量を確保してから、もう一度%sしてください。";
inline constexpr char kAdviceCheckDiskThenAgain[] =
    "ディスクに異常がないか確かめてから、もう一度%sしてください。";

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
// statement included, goes to standard error (the log), not into the message; only the words
// of a trigger that refused a write are told (kReasonTriggerRefused).
std::string DatabaseFaultReason(const CDBException& e, EDatabaseFile file,
                                const std::string& table = {});
// The same words without telling standard error: for a caller that tells it the engine's text
// itself, with what it was doing.
std::string DatabaseFaultText(const CDBException& e, EDatabaseFile file,
                              const std::string& table = {});
// The first line alone (what is wrong, not what to do), nothing told to standard error: for a
// message that gives its own advice (a batch's end message).
std::string DatabaseFaultBrief(const CDBException& e, const std::string& table = {});
// A table of the database file `path` as a failure names it, the file by its folder and name
// (every project's file has the same name): "/home/user/Data/Folder001/QVCONST.MDB の表
// [ProcData]", ".../QVCONST.MDB の表" without a table, "ファイルの表 [ProcData]" where `path` is
// empty.
std::string TableOfFileWords(const std::string& path, const std::string& table = {});
// A message's file `path` and `reason` (DatabaseFaultText's words) below its first line, the
// file named once: `reason` alone where it names the file already (a table of the file,
// TableOfFileWords), else the file on a line above it ("%s" of kMsgSettingUnreadable ...).
std::string FileAndReason(const std::string& path, const std::string& reason);
// The row a damage of a value names, as the user finds it: "登録番号 000112", "集計結果 No.112",
// else "行番号 12".
std::string DamagedRowWords(const CDamagedDataException& e);
// DatabaseFaultReason of a write to the project database file `path` that found it could not
// write (a recordset that cannot update, a read-only connection): why, by what the file system
// says of the file and its folder; `what` goes to standard error.
std::string ProjectUnwritableReason(const std::string& path, const std::string& what);

// Why this user cannot save into the database file `path` of `folder`: the folder or the file
// gone (kReasonNoFolder, kReasonNoFile), the file or the folder
// read-only (kReasonFileNotWritable, kReasonFolderNotWritable: its permission bits let no one
// write it, whoever runs the suite, or the system refuses it), someone's but not this user's to
// write (kReasonFileNotPermitted, kReasonFolderNotPermitted), or the drive read-only
// (kReasonReadOnlyFileSystem); empty when it can.
std::string SaveProblemReason(const std::string& folder, const std::string& path);
// Why this user cannot put a whole new file in the place of `path` (a copy, a restore, an
// export), judged before anything is written beside it, in the same words: the folder gone, the
// existing file, or else its folder, read-only (its bits let no one write it:
// rbfs::NoOneMayWrite; or the system refuses it), not this user's to write, or on a read-only
// drive. A file not there yet is judged by its folder. Empty when it can.
std::string ReplaceProblemReason(const std::string& path);
// What to do about a file that cannot be written for `reason` (SaveProblemReason's words):
// kAdviceFileWritable when the file itself is read-only or not this user's to write,
// kAdviceWritable otherwise (the folder, the drive, a file gone).
const char* SaveProblemAdvice(const std::string& reason);
// The kind of a database failure, which decides what the user is told to do about it. It is
// taken from what the failure carries from where it was made (SQLite's result code, the
// system's error number, the damage a read found), never from its words.
enum class EFaultKind {
  Busy,        // another program holds the file past the wait (SQLITE_BUSY, SQLITE_LOCKED)
  Damaged,     // the file, a table, a column or a stored value damaged or lost
  FileAccess,  // the file or its folder missing, or not this user's to open or write
  DiskFull,    // no space left for a write
  DiskIO,      // the disk or medium failed a read or a write
  Other,       // any other failure of the database
};
EFaultKind FaultKindOf(const CDBException& e);
// What to do about a read of the project that stopped a save or a calculation, by the kind of
// its fault, then `again` ("保存") once more: another program's hold waits for its end
// (kAdviceBusyThenAgain); a missing or refused file or folder is checked
// (kAdviceCheckFileThenAgain); a full disk is freed (kAdviceFreeSpaceThenAgain); a failing disk
// is checked (kAdviceCheckDiskThenAgain); a damaged file or table, and any other failure, is
// restored from a backup (kAdviceRestoreProject).
std::string ReadStopAdvice(EFaultKind kind, const char* again);
inline std::string ReadStopAdvice(const CDBException& e, const char* again) {
  return ReadStopAdvice(FaultKindOf(e), again);
}

}  // namespace rbdb
