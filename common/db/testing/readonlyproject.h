// Test support: a project made read-only by its permission bits, as a user makes it: its
// database file 0444 in a writable folder, or its folder 0555. The bits bind every user, the
// superuser the tests run as too, since the suite decides by them. Cached connections are
// released at both ends, so none opened before the change is used after it.
// Header-only.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/db/database.h"
#include "common/db/dbfault.h"
#include "common/db/startcheck.h"
#include "common/platform/text.h"

namespace rbdbtest {

// How the project is made read-only, and the reason and advice a refusal gives for it.
struct CReadOnlyMode {
  const char* name;
  mode_t file, folder;
  const char* reason;
  const char* advice;
};
inline constexpr CReadOnlyMode kReadOnlyModes[] = {
    {"a file no one may write", 0444, 0755, kReasonFileNotWritable, kAdviceFileWritable},
    {"a folder no one may write", 0644, 0555, kReasonFolderNotWritable, kAdviceWritable},
};

class CReadOnlyProject {
 public:
  // `database`: the project's database file; its folder is the project folder.
  CReadOnlyProject(std::string database, const CReadOnlyMode& mode)
      : m_file(std::move(database)),
        m_folder(std::filesystem::path(m_file).parent_path().string()),
        m_mode(mode) {
    CDbConnection::ReleaseAll();
    ::chmod(m_file.c_str(), mode.file);
    ::chmod(m_folder.c_str(), mode.folder);
  }
  ~CReadOnlyProject() {
    CDbConnection::ReleaseAll();
    ::chmod(m_folder.c_str(), 0755);
    ::chmod(m_file.c_str(), 0644);
  }
  CReadOnlyProject(const CReadOnlyProject&) = delete;
  CReadOnlyProject& operator=(const CReadOnlyProject&) = delete;

  // The refusal of `action` the windows give before they ask (kMsgProjectWriteRefused).
  std::string Refusal(const char* action) const {
    return rbtext::Format(kMsgProjectWriteRefused, action, m_file.c_str(), m_mode.reason,
                          m_mode.advice);
  }
  // The database file's bytes, to show that nothing was written.
  std::string Bytes() const {
    std::ifstream in(m_file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::string m_file, m_folder;
  CReadOnlyMode m_mode;
};

}  // namespace rbdbtest
