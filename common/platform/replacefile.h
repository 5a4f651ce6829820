#pragma once
// Writing a file so that it is replaced whole or not at all: the bytes go to a temporary file
// beside the target, which is renamed to the target's name only when every write, the flush and
// the close succeeded. A failed write, a full disk or a stream dropped midway leaves no partial
// file, and an existing file of that name stays as it was. The new file keeps the replaced
// file's mode (and its group where the system allows); a symbolic link is written through, so
// the file it names gets the new contents; temporary files a writer that ended midway left
// beside the target are removed by the next writer. Those files carry a mark of this code in
// their names ("<name>.~rbtmp.XXXXXX"), and only such files are removed, and only when no living
// writer holds them (HoldFile): a user's own file beside the target ("RES.DAT.backup") is never
// touched, nor is a file whose hold cannot be tested (a mount that takes no locks).
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rbfs {

class CReplaceFile {
 public:
  CReplaceFile() = default;
  virtual ~CReplaceFile();  // discards an uncommitted temporary file
  CReplaceFile(const CReplaceFile&) = delete;
  CReplaceFile& operator=(const CReplaceFile&) = delete;

  // Creates the temporary file beside `path`; false when it cannot be created, and, before
  // anything is made beside it, when no one may write `path` or its folder (NoOneMayWrite): a
  // read-only file is never replaced, whoever runs.
  bool Create(const std::string& path);
  // Appends bytes; false (and the stream stays failed) when any byte could not be written.
  bool Write(const char* data, std::size_t size);
  // Flushes and closes the temporary file and renames it to the target; false when any write,
  // the flush, the close or the rename failed, in which case the temporary file is removed.
  bool Commit();
  // Instead of Write and Commit: hands the temporary file, closed and empty, to `fill`, which
  // writes it by its name (a database the engine's backup copies into), and renames it to the
  // target when `fill` returns true. False, the temporary file removed and the target as it
  // was, when `fill` returns false or the rename fails; an exception from `fill` passes
  // through, the temporary file removed.
  bool CommitFilledBy(const std::function<bool(const std::string& temp)>& fill);
  // Closes and removes the temporary file; the target stays as it was.
  void Discard();
  // The file this one replaces, as named by the caller.
  const std::string& Target() const { return m_target; }
  // The file really replaced: the target with its symbolic links followed.
  const std::string& Replaced() const { return m_written; }

 protected:
  // One write to the open file; returns the number of bytes written (tests make it fail).
  virtual std::size_t RawWrite(const char* data, std::size_t size, std::FILE* file);
  // One rename of `from` to `to`, the temporary file's into place and a kept copy's back;
  // true when done (tests make it fail).
  virtual bool RawRename(const std::string& from, const std::string& to);

 private:
  friend bool CommitTogether(const std::vector<CReplaceFile*>& files, std::string* failedTarget,
                             std::vector<std::pair<std::string, std::string>>* notPutBack);
  // Flushes and closes the temporary file, which stays unrenamed; false (and the temporary file
  // removed) when any write, the flush or the close failed.
  bool Finish();
  // Renames the finished temporary file to the target; false (temporary file removed) on failure.
  bool Rename();
  // Lets go of the hold on the temporary file.
  void Release();

  std::FILE* m_file = nullptr;
  // m_written: the target with its symbolic links followed, the file that is really replaced.
  std::string m_target, m_written, m_temp;
  int m_hold = -1;  // a descriptor of the temporary file that holds its lock
  bool m_failed = false;
};

// Replaces several files as one: every temporary file is finished first, then each is renamed
// to its target. When any write, flush, close or rename fails, every target is left as it was
// (the files already renamed are put back from a copy of their old contents kept until the
// end, or removed when they did not exist before), and `failedTarget` names the file that
// failed. A set of files that belong together (one export in two files) is never half new.
// A target whose old contents cannot be put back (its folder's rename refused meanwhile) keeps
// its new contents, and the copy of the old is never removed: it is renamed to
// "<target>.kept" (or "<target>.kept2", ...: no file is renamed over) where it can be, so no
// clean-up takes it, and `notPutBack` gets the target, as named by its writer, and the path of
// its old contents.
bool CommitTogether(const std::vector<CReplaceFile*>& files, std::string* failedTarget = nullptr,
                    std::vector<std::pair<std::string, std::string>>* notPutBack = nullptr);

// Renames `from` to `wanted`, or when a file of that name is there, to the first of
// "<wanted>2", "<wanted>3", ... that is free: no file is ever renamed over. Returns the name it
// now bears, empty when it could not be renamed (it stays at `from`).
std::string RenameToFreeName(const std::string& from, const std::string& wanted);

// Holds the file open as `fd` against every writer's clean-up until `fd` and its duplicates are
// closed: a shared lock of the descriptor's description on one byte, which a clean-up tests for
// (a lock open for reading is enough, on a network folder too). False when the file system
// takes no lock.
bool HoldFile(int fd);

// Replaces the file at `path` with `bytes` as above; false when nothing was written.
bool WriteFileReplacing(const std::string& path, std::string_view bytes);

// A folder of the run's own in the system's temporary folder ("<temp>/<prefix>.~rbtmp.XXXXXX",
// the same mark as the temporary files above), held by a lock on a file in it from its making to
// its removal. Making one first removes the folders of that prefix a run that ended midway (a
// kill, a crash, a power loss) left: marked ones nobody holds. A folder without the mark, or one
// another run holds, is never touched.
class CHeldTempFolder {
 public:
  CHeldTempFolder() = default;
  ~CHeldTempFolder();  // removes the folder and everything in it
  CHeldTempFolder(const CHeldTempFolder&) = delete;
  CHeldTempFolder& operator=(const CHeldTempFolder&) = delete;

  // Makes and holds the folder; false (errno set by the failing call, `Path()` the pattern
  // tried) when it cannot be made.
  bool Make(const std::string& prefix);
  // Removes the folder and lets go of it.
  void Remove();
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
  int m_hold = -1;  // a descriptor of the folder's hold file that holds its lock
};

}  // namespace rbfs
