/*
 * Wraps std::filesystem and stat in free functions on string paths that share no state. Where an
 * error_code is passed, its value is dropped, so a caller learns that something failed but not
 * why. The read-only test goes through FolderOf, and the case-insensitive lookup builds its
 * results with Join.
 */
#include "common/platform/files.h"

#include <strings.h>
#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace rbfs {

bool Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::exists(path, ec);
}

bool IsDirectory(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool BitsLetNoOneWrite(const std::string& path) {
  struct stat st {};
  // stat follows a symbolic link, so the target's bits count. Mode 0444 leaves nothing under the
  // mask and gives true; 0644 leaves 0200 and gives false.
  return ::stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool NoOneMayWrite(const std::string& path) {
  return BitsLetNoOneWrite(path) || BitsLetNoOneWrite(FolderOf(path));
}

bool CopyFile(const std::string& from, const std::string& to, bool overwrite) {
  std::error_code ec;
  auto opt = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
  if (!overwrite && fs::exists(to, ec)) return false;
  return fs::copy_file(from, to, opt, ec) && !ec;
}

bool MakeDirectory(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  // create_directories returns false for a folder that already exists, so the answer is taken from
  // the final state.
  return fs::is_directory(path, ec);
}

bool DeleteFile(const std::string& path) {
  std::error_code ec;
  return fs::remove(path, ec) && !ec;
}

std::string CurrentDirectory() {
  std::error_code ec;
  return fs::current_path(ec).string();
}

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::string FolderOf(const std::string& path) {
  std::string folder = fs::path(path).parent_path().string();
  if (folder.empty()) folder = ".";
  return folder;
}

std::string NameOf(const std::string& path) { return fs::path(path).filename().string(); }

std::string ResolveCaseInsensitive(const std::string& folder, const std::string& name) {
  std::string exact = Join(folder, name);
  std::error_code ec;
  if (fs::exists(exact, ec)) return exact;
  fs::directory_iterator it(folder.empty() ? "." : folder, ec);
  if (ec) return exact;
  for (const auto& entry : it) {
    std::string entryName = entry.path().filename().string();
    // Of several entries that differ only in case, the first in the directory's unspecified order
    // wins; the result carries the spelling on disk.
    if (strcasecmp(entryName.c_str(), name.c_str()) == 0) return Join(folder, entryName);
  }
  return exact;
}

std::vector<FileInfo> ListFolder(const std::string& folder) {
  std::vector<FileInfo> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    FileInfo info;
    info.name = entry.path().filename().string();
    info.isDirectory = entry.is_directory(ec);
    if (!info.isDirectory) info.size = static_cast<std::int64_t>(entry.file_size(ec));
    auto t = entry.last_write_time(ec);
    info.lastWrite = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::file_clock::to_sys(t).time_since_epoch())
                         .count();
    out.push_back(std::move(info));
  }
  return out;
}

std::string FolderKey(const std::string& folder) {
  std::error_code ec;
  // canonical resolves links but needs an existing path; the fallback only tidies the path's text.
  fs::path path = fs::canonical(folder, ec);
  if (ec) path = fs::absolute(folder, ec).lexically_normal();
  // FNV-1a, 64 bits: stable across runs and builds, unlike std::hash.
  std::uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : path.string()) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  static const char kDigits[] = "0123456789abcdef";
  std::string key(16, '0');
  // Fills from the right, lowest four bits first: a hash ending in 0x1f puts 'f' at index 15 and
  // '1' at 14. Small values keep their leading zeros.
  for (int i = 15; i >= 0; --i, hash >>= 4) key[static_cast<std::size_t>(i)] = kDigits[hash & 15];
  return key;
}

}  // namespace rbfs
