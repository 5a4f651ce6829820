// Stand-in for a program of the suite in the launcher tests (copied into a test program folder
// as "FootingLayout.EXE", "TallyRun.EXE", ...). Appends to "standin.log" in its working folder
//   start <program name> [<argument>]...
//   end <program name>
// with a pause of $RB_STANDIN_SLEEP_MS milliseconds between the two lines. It exits with the
// status $RB_STANDIN_EXIT gives its name ("BeamLayout.EXE=2,PanelLayout.EXE=3"), else 0.
// Before it ends, a program named in $RB_STANDIN_REPORT ("BeamLayout.EXE=<report>", or several
// names "BeamLayout.EXE,PanelLayout.EXE=<report>"; the report's lines separated by "|") writes
// that report to the descriptor $RB_REPORT_FD names, as a member program's batch reports to the
// calculation run. With $RB_STANDIN_TELL_REPORT set it first appends "report <program name>
// <$RB_REPORT_FD or none> <open or closed>", whether it was given a descriptor 3. Asked only to
// check ("1" and "/check", as the calculation run asks a member program before it starts), it
// appends "check <program name>" and each switch after "/check" ("[/log-emptied]") instead of
// its start and end lines, pauses $RB_STANDIN_CHECK_SLEEP_MS milliseconds, reports as above and
// exits with the status $RB_STANDIN_CHECK_EXIT gives its name, else 0.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

void Append(const std::string& line) {
  int fd = ::open("standin.log", O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (fd < 0) return;
  std::string text = line + "\n";
  ssize_t written = ::write(fd, text.data(), text.size());
  (void)written;
  ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
  std::string name = argv[0];
  if (auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
  bool check = false;
  std::string switches;
  for (int i = 1; i < argc; ++i) {
    if (check) switches += std::string(" [") + argv[i] + "]";
    check = check || std::string(argv[i]) == "/check";
  }
  if (check) {
    Append("check " + name + switches);
    if (const char* ms = std::getenv("RB_STANDIN_CHECK_SLEEP_MS")) ::usleep(std::atoi(ms) * 1000);
  } else {
    std::string line = "start " + name;
    for (int i = 1; i < argc; ++i) line += std::string(" [") + argv[i] + "]";
    Append(line);
    if (const char* ms = std::getenv("RB_STANDIN_SLEEP_MS")) ::usleep(std::atoi(ms) * 1000);
    if (std::getenv("RB_STANDIN_TELL_REPORT") != nullptr) {
      const char* named = std::getenv("RB_REPORT_FD");
      Append("report " + name + " " + (named ? named : "none") +
             (::fcntl(3, F_GETFD) != -1 ? " open" : " closed"));
    }
    Append("end " + name);
  }
  const char* report = std::getenv("RB_STANDIN_REPORT");
  const char* fd = std::getenv("RB_REPORT_FD");
  if (report != nullptr && fd != nullptr) {
    const std::string given = report;
    const std::size_t equals = given.find('=');
    const std::string names = "," + given.substr(0, equals) + ",";
    if (equals != std::string::npos && names.find("," + name + ",") != std::string::npos) {
      std::string text = given.substr(equals + 1) + "|";
      for (char& c : text)
        if (c == '|') c = '\n';
      ssize_t written = ::write(std::atoi(fd), text.data(), text.size());
      (void)written;
    }
  }
  if (const char* exits = std::getenv(check ? "RB_STANDIN_CHECK_EXIT" : "RB_STANDIN_EXIT")) {
    const std::string list = std::string(",") + exits;
    const std::string key = "," + name + "=";
    if (const auto at = list.find(key); at != std::string::npos)
      return std::atoi(list.c_str() + at + key.size());
  }
  return 0;
}
