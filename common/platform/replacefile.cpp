#include "common/platform/replacefile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace rbfs {

CReplaceFile::~CReplaceFile() { Discard(); }

bool CReplaceFile::Create(const std::string& path) {
  Discard();
  m_target = path;
  std::string pattern = path + ".XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return false;
  m_temp = pattern;
  // mkstemp makes the file readable by its owner only; give it the usual permissions.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  m_file = fdopen(fd, "wb");
  if (m_file == nullptr) {
    close(fd);
    std::remove(m_temp.c_str());
    m_temp.clear();
    return false;
  }
  m_failed = false;
  return true;
}

std::size_t CReplaceFile::RawWrite(const char* data, std::size_t size, std::FILE* file) {
  return std::fwrite(data, 1, size, file);
}

bool CReplaceFile::Write(const char* data, std::size_t size) {
  if (m_file == nullptr || m_failed) return false;
  if (size > 0 && RawWrite(data, size, m_file) != size) m_failed = true;
  return !m_failed;
}

bool CReplaceFile::Commit() {
  if (m_file == nullptr) return false;
  bool ok = !m_failed && std::fflush(m_file) == 0 && fsync(fileno(m_file)) == 0;
  ok = (std::fclose(m_file) == 0) && ok;
  m_file = nullptr;
  if (ok) ok = std::rename(m_temp.c_str(), m_target.c_str()) == 0;
  if (!ok) std::remove(m_temp.c_str());
  m_temp.clear();
  return ok;
}

void CReplaceFile::Discard() {
  if (m_file != nullptr) {
    std::fclose(m_file);
    m_file = nullptr;
  }
  if (!m_temp.empty()) {
    std::remove(m_temp.c_str());
    m_temp.clear();
  }
}

bool WriteFileReplacing(const std::string& path, std::string_view bytes) {
  CReplaceFile file;
  return file.Create(path) && file.Write(bytes.data(), bytes.size()) && file.Commit();
}

}  // namespace rbfs
