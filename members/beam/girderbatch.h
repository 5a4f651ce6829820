#pragma once
// The batch calculation of the girder program: every registered girder run of the project is
// calculated, its fabrication lines are appended to "[ProcData]" and one "[LogData]" row tells
// how the run went. The launcher's calculation run starts the program with an argument for it;
// the registration list offers it as "一括計算".
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "common/db/database.h"
#include "common/db/girderregistration.h"
#include "common/db/projectheader.h"
#include "common/rebar/memberlines.h"
#include "members/beam/girderapp.h"

// Log texts of a run ("%d" = the run number).
inline constexpr char kLogCalcDone[] = "計算終了[%d]";
inline constexpr char kLogNoLines[] = "明細生成不良[%d]";
inline constexpr char kLogCalcFailed[] = "計算失敗[%d]";

struct CGirderBatchResult {
  bool RunsRead = false;      // the run numbers could be read from "[SingleGirder]"
  bool Asked = true;          // false when the question was answered No, or the wait for
                              // another batch of the project was given up with "中断"
  int Calculated = 0;         // runs whose lines were saved
  int WithoutLines = 0;       // runs calculated without a line
  int Failed = 0;             // runs not calculated or not saved
  int NotSaved = 0;           // of those, runs calculated whose lines could not be written
  int NotCalculated = 0;      // runs left uncalculated where the batch stopped
  // Of NotCalculated and NotSaved, the runs no log row names (CMemberBatchResult's).
  int UnloggedNotCalculated = 0;
  int UnloggedNotSaved = 0;
  int LogRowsLost = 0;        // failure log rows that could not be written
  // Why the batch stopped before its end (a full disk, a project gone or unwritable).
  EWriteStop Stop = EWriteStop::None;
  std::string StopReason, StopFile;  // why, and the file (CMemberBatchResult's)
  int SkippedLines = 0;       // lines left out for an unknown grade
  std::int32_t LastRcdNo = 0; // the last "[ProcData]" number written
};

// The member-kind code a run is logged under: its own kind ("桁梁" 1607, any unknown kind
// 1007), or the sort-as member kind for runs in the sort-as range.
int GirderRunPartCode(const CGirderApp& app, std::int32_t runNumber, int partIndex);

// How "[ProcData]" stores the lines of girder run n (`CMemberLinesKey`), and of every registered
// run: what 一括計算 and the check list's 保存 offer to replace. Raises CDBException.
CMemberLinesKey GirderLinesKey(const CGirderApp& app, std::int32_t n, const CGirderRegistration& run);
std::map<std::int32_t, CMemberLinesKey> GirderLinesKeys(const std::shared_ptr<CDbConnection>& db,
                                                        const CGirderApp& app);
// The same from runs already read on `db`. A run `passOver` names (a batch fails it for the
// damage it found in its rows) keeps its key when the values its key is made of read whole;
// otherwise its key is UnreadLinesKey, whose records keep its lines.
std::map<std::int32_t, CMemberLinesKey> GirderLinesKeys(CDbConnection& db,
                                                        const CGirderRunStore& runs,
                                                        const CGirderApp& app,
                                                        const CDamageByMember* passOver = nullptr);

// The whole batch over the loaded context, on the member programs' batch loop
// (members/common/memberbatch.h) with the girder program's texts and rules: runs outside the
// extension options' range are left out; a run that fails (no section, an absurd count, engine
// failure, database error while it is saved) is logged "計算失敗" only, and a run without a line
// "明細生成不良". In batch mode no question and no message is shown; interactively the user
// confirms first and is told when it is done. While another girder batch runs on the project
// it waits, and without a window gives up after `app.m_BatchWaitLimit` (RunsRead stays false).
CGirderBatchResult RunGirderBatch(CGirderApp& app, bool batchMode);
