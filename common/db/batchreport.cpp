#include "common/db/batchreport.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "common/platform/process.h"
#include "common/platform/text.h"

namespace {

// `heading` ("%d": how many) and the first kMaxNamedMembers of `members`, one a line, the rest
// counted; empty for none.
std::string NamedMembers(const char* heading, const std::vector<std::string>& members) {
  if (members.empty()) return {};
  std::string text = rbtext::Format(heading, static_cast<int>(members.size()));
  const std::size_t named = std::min<std::size_t>(members.size(), kMaxNamedMembers);
  for (std::size_t i = 0; i < named; ++i) text += "\n　" + members[i];
  if (members.size() > named)
    text += "\n　" + rbtext::Format(kMsgBatchFailedMore, static_cast<int>(members.size() - named));
  return text + "\n";
}

}  // namespace

std::string BatchFailureList(const std::vector<std::string>& failedMembers,
                             const std::string& logInstead,
                             const std::vector<std::string>& notSavedMembers) {
  if (failedMembers.empty() && notSavedMembers.empty()) return logInstead;
  return NamedMembers(kMsgBatchFailedCount, failedMembers) +
         NamedMembers(kMsgBatchNotSavedCount, notSavedMembers) +
         (logInstead.empty() ? std::string(kMsgBatchSeeLog) : logInstead);
}

std::string BatchEndMessage(const std::vector<std::string>& failedMembers,
                            const std::string& logInstead,
                            const std::vector<std::string>& notSavedMembers) {
  const std::string list = BatchFailureList(failedMembers, logInstead, notSavedMembers);
  return list.empty() ? std::string(kMsgBatchDone) : kMsgBatchDone + ("\n" + list);
}

namespace {
constexpr char kReportHead[] = "RB-BATCH-STOP";
// The descriptor ClaimBatchReportPipe kept; -1: none.
int g_reportFd = -1;

// A field of the report is one line: a line break in it is written as "\n" and a backslash as
// "\\", so a reason of several lines (a setting that cannot be read: the setting, the file, why)
// arrives as it was sent.
std::string OneLine(const std::string& text) {
  std::string line;
  line.reserve(text.size());
  for (const char c : text) {
    if (c == '\\')
      line += "\\\\";
    else if (c == '\n')
      line += "\\n";
    else
      line += c;
  }
  return line;
}
// The field OneLine wrote on one line, its line breaks and backslashes restored.
std::string Lines(const std::string& line) {
  std::string text;
  text.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == 'n' || line[i + 1] == '\\')) {
      text += line[++i] == 'n' ? '\n' : '\\';
      continue;
    }
    text += line[i];
  }
  return text;
}
}  // namespace

std::string BatchStopReportText(const CBatchStopReport& report) {
  return std::string(kReportHead) + " " + std::to_string(static_cast<int>(report.Stop)) + " " +
         std::to_string(report.UnloggedNotCalculated) + " " +
         std::to_string(report.UnloggedNotSaved) + " " +
         std::to_string(static_cast<int>(report.Kind)) + "\n" + OneLine(report.File) + "\n" +
         OneLine(report.Reason) + "\n";
}

std::optional<CBatchStopReport> ParseBatchStopReport(const std::string& text) {
  std::istringstream in(text);
  std::string head, file, reason;
  int stop = 0;
  CBatchStopReport report;
  if (!(in >> head >> stop >> report.UnloggedNotCalculated >> report.UnloggedNotSaved) ||
      head != kReportHead ||
      stop < static_cast<int>(EWriteStop::None) ||
      stop > static_cast<int>(EWriteStop::NotRead) || report.UnloggedNotCalculated < 0 ||
      report.UnloggedNotSaved < 0)
    return std::nullopt;
  // The fault's kind closes the first line.
  int kind = static_cast<int>(rbdb::EFaultKind::Other);
  if (!(in >> kind) || kind < static_cast<int>(rbdb::EFaultKind::Busy) ||
      kind > static_cast<int>(rbdb::EFaultKind::Other))
    return std::nullopt;
  report.Kind = static_cast<rbdb::EFaultKind>(kind);
  in.ignore(1);  // the end of the first line
  if (!std::getline(in, report.File) || !std::getline(in, report.Reason)) return std::nullopt;
  report.File = Lines(report.File);
  report.Reason = Lines(report.Reason);
  report.Stop = static_cast<EWriteStop>(stop);
  return report;
}

namespace {
// Each switch of a check with the flag it sets.
constexpr std::pair<const char*, bool CBatchCheck::*> kCheckSwitches[] = {
    {kBatchCheckSwitch, &CBatchCheck::On},
    {kCheckLinesEmptied, &CBatchCheck::LinesEmptied},
    {kCheckEveryLineEmptied, &CBatchCheck::EveryLineEmptied},
    {kCheckLogEmptied, &CBatchCheck::LogEmptied}};
}  // namespace

CBatchCheck BatchCheckOf(const std::vector<std::string>& switches) {
  CBatchCheck check;
  for (const std::string& s : switches)
    for (const auto& [name, flag] : kCheckSwitches)
      if (s == name) check.*flag = true;
  if (!check.On) return {};
  return check;
}

std::vector<std::string> BatchCheckSwitches(const CBatchCheck& check) {
  std::vector<std::string> switches;
  if (!check.On) return switches;
  for (const auto& [name, flag] : kCheckSwitches)
    if (check.*flag) switches.push_back(name);
  return switches;
}

void ClaimBatchReportPipe() {
  g_reportFd = -1;
  const char* named = std::getenv(rbproc::kReportFdVariable);
  if (named == nullptr) return;
  const std::string text = named;
  // Nothing the program starts learns of a descriptor it was never given.
  ::unsetenv(rbproc::kReportFdVariable);
  char* end = nullptr;
  const long fd = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || fd < 3 || fd > 1024) return;
  struct stat st {};
  if (::fstat(static_cast<int>(fd), &st) != 0) return;  // closed: a file opened later takes it
  if (!S_ISFIFO(st.st_mode) && !S_ISSOCK(st.st_mode)) return;
  ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
  g_reportFd = static_cast<int>(fd);
}

void SendBatchStopReport(const CBatchStopReport& report) {
  const int fd = g_reportFd;
  if (fd < 0) return;
  g_reportFd = -1;
  // A starter that is gone closed its end: the write fails instead of ending the program.
  ::signal(SIGPIPE, SIG_IGN);
  const std::string text = BatchStopReportText(report);
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}
