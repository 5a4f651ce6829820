#include "common/platform/replacefile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/platform/files.h"

namespace rbfs {

CReplaceFile::~CReplaceFile() { Discard(); }

bool CReplaceFile::Create(const std::string& path) {
  Discard();
  m_target = path;
  if (NoOneMayWrite(path)) return false;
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

bool CReplaceFile::Finish() {
  if (m_file == nullptr) return false;
  bool ok = !m_failed && std::fflush(m_file) == 0 && fsync(fileno(m_file)) == 0;
  ok = (std::fclose(m_file) == 0) && ok;
  m_file = nullptr;
  if (!ok) {
    std::remove(m_temp.c_str());
    m_temp.clear();
  }
  return ok;
}

bool CReplaceFile::Rename() {
  if (m_temp.empty()) return false;
  const bool ok = std::rename(m_temp.c_str(), m_target.c_str()) == 0;
  if (!ok) std::remove(m_temp.c_str());
  m_temp.clear();
  return ok;
}

bool CReplaceFile::Commit() { return Finish() && Rename(); }

bool CReplaceFile::CommitFilledBy(const std::function<bool(const std::string& temp)>& fill) {
  if (!Finish()) return false;
  if (!fill(m_temp)) {
    Discard();
    return false;
  }
  return Rename();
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

namespace {

// A copy of a target's old contents beside it, kept until every file of a set is in place.
// A hard link costs nothing; a file system without links gets a byte copy.
bool KeepOldContents(const std::string& target, const std::string& keep) {
  if (::link(target.c_str(), keep.c_str()) == 0) return true;
  std::error_code ec;
  return std::filesystem::copy_file(target, keep, ec) && !ec;
}

}  // namespace

bool CommitTogether(const std::vector<CReplaceFile*>& files, std::string* failedTarget) {
  const auto fail = [&](const CReplaceFile* file) {
    if (failedTarget != nullptr) *failedTarget = file->Target();
    for (CReplaceFile* f : files) f->Discard();
    return false;
  };
  for (CReplaceFile* file : files)
    if (!file->Finish()) return fail(file);
  // The old contents of each existing target, so that a later failed rename can undo the
  // renames before it.
  struct CKept {
    std::string copy;  // empty: the target did not exist
  };
  std::vector<CKept> kept(files.size());
  const auto dropKept = [&] {
    for (const CKept& k : kept)
      if (!k.copy.empty()) std::remove(k.copy.c_str());
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& target = files[i]->Target();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(target, ec)) continue;
    const std::string copy = files[i]->m_temp + ".old";
    if (!KeepOldContents(target, copy)) {
      dropKept();
      return fail(files[i]);
    }
    kept[i].copy = copy;
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (files[i]->Rename()) continue;
    for (std::size_t j = 0; j < i; ++j) {
      const std::string& target = files[j]->Target();
      if (kept[j].copy.empty()) {
        std::remove(target.c_str());
      } else if (std::rename(kept[j].copy.c_str(), target.c_str()) == 0) {
        kept[j].copy.clear();
      }
    }
    dropKept();
    return fail(files[i]);
  }
  dropKept();
  return true;
}

bool WriteFileReplacing(const std::string& path, std::string_view bytes) {
  CReplaceFile file;
  return file.Create(path) && file.Write(bytes.data(), bytes.size()) && file.Commit();
}

}  // namespace rbfs
