// Test helper started by the process tests as "Helper.EXE".
//   Helper.EXE <report file> <sleep ms> [arguments ...]
// Sleeps, then writes one line per fact into the report file (written under a temporary name
// and renamed, so a reader never sees half a report):
//   cwd=<working folder>  argv0=<program name>  sid_is_pid=<0|1>  fds=<descriptors above 2>
//   arg=<each further argument>  end
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  std::string report = argv[1];
  usleep(static_cast<useconds_t>(std::atoi(argv[2])) * 1000);

  // Descriptors this process was given beyond standard input, output and error.
  int extraFds = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    int own = dirfd(dir);
    while (dirent* e = readdir(dir)) {
      if (e->d_name[0] == '.') continue;
      int fd = std::atoi(e->d_name);
      if (fd > 2 && fd != own) ++extraFds;
    }
    closedir(dir);
  }
  char cwd[4096] = {};
  if (getcwd(cwd, sizeof cwd) == nullptr) return 3;

  std::string temp = report + ".part";
  {
    std::ofstream out(temp);
    out << "cwd=" << cwd << "\n";
    out << "argv0=" << argv[0] << "\n";
    out << "sid_is_pid=" << (getsid(0) == getpid() ? 1 : 0) << "\n";
    out << "fds=" << extraFds << "\n";
    for (int i = 3; i < argc; ++i) out << "arg=" << argv[i] << "\n";
    out << "end\n";
  }
  return std::rename(temp.c_str(), report.c_str()) == 0 ? 0 : 4;
}
