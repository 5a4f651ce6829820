#pragma once
// Test support for a member program run as the launcher's calculation run starts it: the built
// program copied into the program folder and started there as a separate process, and the rows
// it leaves in the project as text.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/db/database.h"
#include "common/db/procdata.h"
#include "common/platform/process.h"
#include "common/rebar/procdatarecord.h"

namespace membertest {

// Copies the built program `built` into the program folder as `fileName`, starts it there with
// the arguments and waits for it to end (at most a minute).
inline void RunProgram(const std::string& programFolder, const std::string& built,
                       const std::string& fileName, const std::vector<std::string>& args) {
  std::filesystem::copy_file(built, programFolder + "/" + fileName,
                             std::filesystem::copy_options::overwrite_existing);
  CDbConnection::ReleaseAll();
  int error = 0;
  rbproc::ChildHandle child = rbproc::StartProgram(programFolder, fileName, args, &error);
  ASSERT_NE(child.pid, 0) << "start failed, errno " << error;
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (rbproc::IsRunning(child) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_FALSE(rbproc::IsRunning(child)) << "the batch did not end";
}

// RunProgram as the launcher's calculation run starts it, with a pipe for the program's report
// of its end: the program's exit status and what it wrote into the pipe.
struct CReportedRun {
  int ExitStatus = -1;
  std::string Report;
};
inline CReportedRun RunProgramReporting(const std::string& programFolder,
                                        const std::string& built, const std::string& fileName,
                                        const std::vector<std::string>& args) {
  CReportedRun run;
  std::filesystem::copy_file(built, programFolder + "/" + fileName,
                             std::filesystem::copy_options::overwrite_existing);
  CDbConnection::ReleaseAll();
  int ends[2] = {-1, -1};
  EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  int error = 0;
  rbproc::ChildHandle child =
      rbproc::StartProgram(programFolder, fileName, args, &error, ends[1]);
  ::close(ends[1]);
  EXPECT_NE(child.pid, 0) << "start failed, errno " << error;
  // Read to the end while it runs (the pipe closes when the program ends), for a minute at most.
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  char buffer[4096];
  while (std::chrono::steady_clock::now() < until) {
    pollfd p{ends[0], POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    const ssize_t n = ::read(ends[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    run.Report.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(ends[0]);
  while (rbproc::IsRunning(child) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(rbproc::IsRunning(child)) << "the batch did not end";
  run.ExitStatus = child.exitStatus;
  return run;
}

// The current "[ProcData]" row on one line without its end: number, group, member kind, floor,
// mark, name, shape, material, size, total length, "=" the segments up to the last one that is
// not 0, "|" pieces, standard length, cuts, joints and welds. The caller adds its own fields.
inline std::string ProcDataRowText(const CCtrlDBProcData& rs) {
  std::ostringstream row;
  row << rs.m_RcdNo << ' ' << rs.m_Group << ' ' << rs.m_PartCode << ' ' << rs.m_FloorIndex << ' '
      << rs.m_Mark << ' ' << rs.m_PartName << ' ' << rs.m_TypeCode << ' ' << rs.m_MatrialCode
      << '/' << rs.m_MatrialTypeIndex << ' ' << rs.m_SizeCode << ' ' << rs.m_TotalLength << " =";
  int last = 0;
  for (int k = 0; k < 20; ++k)
    if (rs.m_PartLength[k] != 0) last = k + 1;
  for (int k = 0; k < last; ++k) row << ' ' << rs.m_PartLength[k];
  row << " | " << rs.m_Piece << 'x' << rs.m_Multiple << '/' << rs.m_SubMultiple << '='
      << rs.m_SumPiece << " std " << rs.m_StandardLengthCode << " cut " << rs.m_StandardCut << '/'
      << rs.m_CutCount << " joint " << rs.m_PressJointCount << " weld " << rs.m_WeldCount;
  return row.str();
}

// The lines a batch appended to a project that held one earlier line marked "OLD", in number
// order: each as a text line (`ProcDataRowText` and the any-code) and as a record. The numbers
// must run on from `firstNo` without a gap.
inline std::string AppendedLinesText(const std::string& projectFolder, int firstNo,
                                     CProcDataArray* saved) {
  std::ostringstream rows;
  CCtrlDBProcData rs;
  rs.m_strFolder = projectFolder;
  rs.SetFilter("[Mark] <> ?", {std::string("OLD")});
  rs.m_strSort = "[RcdNo]";
  CRecordsetOpen<CCtrlDBProcData> open(rs);
  for (int expectedNo = firstNo; !rs.IsEOF(); rs.MoveNext(), ++expectedNo) {
    EXPECT_EQ(rs.m_RcdNo, expectedNo);
    rows << ProcDataRowText(rs) << " any " << rs.m_AnyCode << '\n';
    CProcDataRecord line;
    GetProcDataRow(rs, line);
    saved->push_back(line);
  }
  return rows.str();
}

// The "[LogData]" rows in number order, a line each: number, movement, object, status, floor,
// member kind and text.
inline std::string LogDataText(const std::shared_ptr<CDbConnection>& db) {
  std::ostringstream log;
  auto& st = db->Prepare(
      "SELECT [LogNo], [Movement], [ObjectIndex], [StatusCode], [Floor], [PartIndex], "
      "[Document] FROM [LogData] ORDER BY [LogNo]");
  while (st.Step()) {
    for (int c = 0; c < 6; ++c) log << st.ColumnInt(c) << ' ';
    log << st.ColumnText(6) << '\n';
  }
  st.Reset();
  return log.str();
}

}  // namespace membertest
