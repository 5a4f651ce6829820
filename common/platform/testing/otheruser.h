#pragma once
// Test support: code run as a user whom file permissions bind. The superuser writes into
// read-only files and folders, so a test of what a read-only project does runs its code in a
// child process as the unprivileged user "nobody" when the tests run as the superuser (and as
// the test's own user otherwise). The child gets no connection of its parent: the caller
// releases its cached database connections before (CDbConnection::ReleaseAll).
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

namespace rbtest {

inline constexpr uid_t kUnprivilegedId = 65534;  // "nobody"

// Lets other users into `folder` and the folders above it up to the test's temporary root
// ("rbtest.*", made private) and the one above that.
inline void LetOthersReach(const std::string& folder) {
  std::error_code ec;
  for (auto dir = std::filesystem::path(folder); dir != dir.root_path();
       dir = dir.parent_path()) {
    struct stat st{};
    if (::stat(dir.c_str(), &st) == 0) ::chmod(dir.c_str(), (st.st_mode & 07777) | 0055);
    if (dir.filename().string().rfind("rbtest.", 0) == 0) {
      const auto above = dir.parent_path();
      if (::stat(above.c_str(), &st) == 0) ::chmod(above.c_str(), (st.st_mode & 07777) | 0055);
      return;
    }
  }
}

// Runs `body` in a child process, as "nobody" when this process is the superuser's, and
// returns the text it returned; nothing when the child could not change its user or ended
// abnormally. `body` must not rely on the parent's threads or open connections.
inline std::optional<std::string> RunAsBoundUser(const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return std::nullopt;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedId) != 0 ||
                             ::setuid(kUnprivilegedId) != 0))
      ::_exit(125);
    const std::string out = body();
    std::size_t done = 0;
    while (done < out.size()) {
      const ssize_t n = ::write(fds[1], out.data() + done, out.size() - done);
      if (n <= 0) ::_exit(126);
      done += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  if (pid < 0) {
    ::close(fds[0]);
    return std::nullopt;
  }
  std::string out;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    out.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return std::nullopt;
  return out;
}

}  // namespace rbtest
