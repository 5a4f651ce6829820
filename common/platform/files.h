#pragma once
// File operations the suite needs from the operating system, in one place.
#include <cstdint>
#include <string>
#include <vector>

namespace rbfs {

bool Exists(const std::string& path);
bool IsDirectory(const std::string& path);
// Copies a file; replaces an existing target only when `overwrite` is set.
bool CopyFile(const std::string& from, const std::string& to, bool overwrite);
bool MakeDirectory(const std::string& path);   // creates missing parents too
bool DeleteFile(const std::string& path);
std::string CurrentDirectory();
std::string Join(const std::string& folder, const std::string& name);
// The folder that holds `path`: its parent, "." (the current folder) for a bare name.
std::string FolderOf(const std::string& path);
// The last part of `path`, its file's name ("" for a path ending in '/').
std::string NameOf(const std::string& path);
// True when the permission bits of the existing file or folder `path` let no one write it (no
// write bit for its owner, its group or others): read-only for every user, the superuser too,
// whom the system itself would let write it. False when it cannot be looked at.
bool BitsLetNoOneWrite(const std::string& path);
// The one decision whether a file is read-only whoever runs: the permission bits of the file
// `path`, or of its folder (where a file put in its place, or SQLite's journal, is made), let no
// one write (BitsLetNoOneWrite). A database so is opened read-only (CDbConnection::OpensReadOnly)
// and a file so is never replaced (CReplaceFile). A missing file is judged by its folder.
bool NoOneMayWrite(const std::string& path);

// Finds `name` inside `folder` ignoring letter case ("QVCONST.MDB" and "QVCONST.mdb" are one
// file). Returns the full path of the existing entry, or folder/name as given when none exists.
std::string ResolveCaseInsensitive(const std::string& folder, const std::string& name);

struct FileInfo {
  std::string name;
  std::int64_t size = 0;
  std::int64_t lastWrite = 0;  // seconds since the epoch
  bool isDirectory = false;
};
std::vector<FileInfo> ListFolder(const std::string& folder);

// 16 hexadecimal digits that stand for a folder: a hash of its real path (of the path as given
// when it does not exist), so that two spellings of one folder give one key. Names the objects
// that one installation (program folder) of the suite shares apart from another's.
std::string FolderKey(const std::string& folder);

}  // namespace rbfs
