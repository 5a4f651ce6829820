/*
 * Collects facts about the computer and the installation and turns them into a list of labelled
 * rows that can be shown or printed. GatherSetupInfo reads the system's text files, passes their
 * contents to the parsers and adds the files found in the program folders. SetupInfoRows formats
 * that result in a fixed order, and SetupInfoPageText joins the rows into one text for
 * CSetupInfoPrint. The parsers and ClassifyMount work on their arguments alone, so they can be run
 * on sample text without touching the system.
 */
#include "launcher/setupinfo.h"

#include <QPainter>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/utsname.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "common/platform/files.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"

namespace {

constexpr std::uint64_t kMegabyte = 1048576;

// Reads to the end of the stream instead of asking for the size first, since files under /proc
// report a size of 0. A file that cannot be opened gives an empty text, which the parsers here
// accept as having no entries.
std::string ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool EndsWithNoCase(const std::string& text, const std::string& suffix) {
  // The length test must come first: with a shorter text the pointer below would start before the
  // string.
  return text.size() >= suffix.size() &&
         strcasecmp(text.c_str() + text.size() - suffix.size(), suffix.c_str()) == 0;
}

// The character after the folder must be a slash, so "/dev" covers "/dev" and "/dev/shm" but not
// "/devices".
bool StartsWithFolder(const std::string& path, const std::string& folder) {
  return path == folder || (path.size() > folder.size() &&
                            path.compare(0, folder.size(), folder) == 0 &&
                            path[folder.size()] == '/');
}

// "\040" and the other octal escapes of the mount table.
std::string DecodeMountField(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    // An escape counts only when all three digits are present; a lone backslash is copied as it
    // is. For "\040" the sum is 0*64 + 4*8 + 0 = 32, a blank.
    if (field[i] == '\\' && i + 3 < field.size() &&
        std::isdigit(static_cast<unsigned char>(field[i + 1])) &&
        std::isdigit(static_cast<unsigned char>(field[i + 2])) &&
        std::isdigit(static_cast<unsigned char>(field[i + 3]))) {
      out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                               (field[i + 3] - '0'));
      // Skips the three digits; the loop's own increment passes the backslash.
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

// Whether the block device under a mount point is removable media (a USB stick, a card).
bool IsRemovableDevice(const std::string& mountPoint) {
  struct stat st {};
  if (::stat(mountPoint.c_str(), &st) != 0) return false;
  // The kernel lists block devices by number, so device 8:1 is looked up as /sys/dev/block/8:1.
  const std::string base = "/sys/dev/block/" + std::to_string(major(st.st_dev)) + ":" +
                           std::to_string(minor(st.st_dev));
  // A partition has no flag of its own; its disk (the parent folder) has.
  for (const std::string& flag : {base + "/removable", base + "/../removable"}) {
    // The device entry is a symbolic link, and resolving it first makes ".." mean the parent in
    // the device tree. A flag that does not exist gives null and the next path is tried. The
    // returned buffer is allocated by realpath and has to be freed here.
    char* resolved = ::realpath(flag.c_str(), nullptr);
    if (!resolved) continue;
    std::string value = ReadTextFile(resolved);
    std::free(resolved);
    if (!value.empty()) return value[0] == '1';
  }
  return false;
}

// Each text starts with a blank because SetupInfoRows puts it directly behind the mount point.
std::string VolumeKindText(CVolumeKind kind) {
  switch (kind) {
    case CVolumeKind::Removable: return " リムーヴァブルディスク";
    case CVolumeKind::Fixed: return " 固定ディスク";
    case CVolumeKind::Network: return " ネットワークドライヴ";
    case CVolumeKind::CdRom: return " CD-ROM";
    case CVolumeKind::RamDisk: return " RAM ディスク";
  }
  return {};
}

std::string LocalDateText(std::int64_t secondsSinceEpoch) {
  std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm local {};
  ::localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y/%m/%d", &local);
  return text;
}

// Uses what is available: distribution name with the kernel in brackets, either one alone, or
// "Unknown Version" when both are missing.
std::string OsNameText() {
  std::string pretty = ParseOsPrettyName(ReadTextFile("/etc/os-release"));
  struct utsname uts {};
  std::string kernel;
  if (::uname(&uts) == 0)
    kernel = std::string(uts.sysname) + " " + uts.release + " " + uts.machine;
  if (pretty.empty()) return kernel.empty() ? "Unknown Version" : kernel;
  return kernel.empty() ? pretty : pretty + " (" + kernel + ")";
}

}  // namespace

std::vector<CMountEntry> ParseMountTable(const std::string& text) {
  std::vector<CMountEntry> mounts;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    CMountEntry entry;
    // Only the first three fields matter; the mount options after them are left unread, and a line
    // with fewer fields is skipped.
    if (!(fields >> entry.Device >> entry.MountPoint >> entry.FsType)) continue;
    // Decoding has to follow the splitting: a mount point holding "\040" would otherwise break
    // into two fields at the decoded blank.
    entry.Device = DecodeMountField(entry.Device);
    entry.MountPoint = DecodeMountField(entry.MountPoint);
    mounts.push_back(std::move(entry));
  }
  return mounts;
}

// The place is judged before the type, so a tmpfs at /dev/shm is dropped and not listed as a RAM
// disk. removableDevice affects only the disk types. A type in none of the lists gives nullopt,
// which keeps the kernel's own file systems, such as cgroup2, out of the result.
std::optional<CVolumeKind> ClassifyMount(const CMountEntry& mount, bool removableDevice) {
  static const char* const kNetwork[] = {"nfs",   "nfs4",      "cifs",       "smb3",
                                         "smbfs", "fuse.sshfs", "sshfs",     "afs",
                                         "ceph",  "glusterfs", "fuse.glusterfs", "davfs",
                                         "fuse.davfs2", "9p"};
  static const char* const kDisc[] = {"iso9660", "udf"};
  static const char* const kMemory[] = {"tmpfs", "ramfs"};
  static const char* const kDisk[] = {"ext2",  "ext3",  "ext4",    "xfs",     "btrfs", "f2fs",
                                      "jfs",   "reiserfs", "vfat", "msdos",   "exfat", "ntfs",
                                      "ntfs3", "fuseblk", "zfs",  "hfsplus", "overlay"};
  auto in = [&](const auto& list) {
    return std::any_of(std::begin(list), std::end(list),
                       [&](const char* type) { return mount.FsType == type; });
  };
  const std::string& at = mount.MountPoint;
  if (StartsWithFolder(at, "/proc") || StartsWithFolder(at, "/sys") ||
      StartsWithFolder(at, "/dev"))
    return std::nullopt;
  if (in(kNetwork)) return CVolumeKind::Network;
  if (in(kDisc)) return CVolumeKind::CdRom;
  // The /run exception applies to memory file systems only; a stick mounted below /run/media with
  // vfat still reaches the disk test.
  if (in(kMemory)) {
    // /run and its kind hold the system's own memory file systems.
    if (StartsWithFolder(at, "/run")) return std::nullopt;
    return CVolumeKind::RamDisk;
  }
  if (in(kDisk)) return removableDevice ? CVolumeKind::Removable : CVolumeKind::Fixed;
  return std::nullopt;
}

CMemoryStatus ParseMemInfo(const std::string& text) {
  CMemoryStatus status;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string key, unit;
    std::uint64_t value = 0;
    // The colon stays part of the key because the fields are split at blanks only. Lines without a
    // number in second place are passed over.
    if (!(fields >> key >> value)) continue;
    fields >> unit;
    // Amounts marked kB are in units of 1024: 2048 kB becomes 2,097,152 bytes. A number without
    // that unit is taken as bytes.
    const std::uint64_t bytes = unit == "kB" ? value * 1024 : value;
    if (key == "MemTotal:") status.TotalPhys = bytes;
    else if (key == "MemAvailable:") status.AvailPhys = bytes;
    else if (key == "SwapTotal:") status.TotalSwap = bytes;
    else if (key == "SwapFree:") status.FreeSwap = bytes;
  }
  return status;
}

std::string ParseOsPrettyName(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
    // 12 is the length of "PRETTY_NAME=". The first such line decides.
    std::string value = line.substr(12);
    // Quotes are removed only as a matching pair, and the length test keeps a value of one single
    // quote mark from counting as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    return value;
  }
  return {};
}

std::vector<CSetupFileEntry> FindSetupFiles(const std::string& folder,
                                            const std::string& extension, std::size_t maxCount) {
  std::vector<CSetupFileEntry> files;
  if (!rbfs::IsDirectory(folder)) return files;
  for (const rbfs::FileInfo& file : rbfs::ListFolder(folder)) {
    if (file.isDirectory || !EndsWithNoCase(file.name, extension)) continue;
    files.push_back({file.name, file.lastWrite, file.size});
  }
  // Listed in name order, letter case ignored, so the same folder always gives the same list.
  std::sort(files.begin(), files.end(), [](const CSetupFileEntry& a, const CSetupFileEntry& b) {
    const int order = strcasecmp(a.Name.c_str(), b.Name.c_str());
    // Names differing only in letter case compare equal above; the exact comparison gives them a
    // fixed order, which std::sort alone would not.
    return order != 0 ? order < 0 : a.Name < b.Name;
  });
  // Cutting after the sort keeps the first names in order, not whichever the folder listing
  // happened to give first.
  if (files.size() > maxCount) files.resize(maxCount);
  return files;
}

CSetupInfo GatherSetupInfo(const std::string& programFolder) {
  CSetupInfo info;
  info.OsName = OsNameText();

  const CMemoryStatus memory = ParseMemInfo(ReadTextFile("/proc/meminfo"));
  info.TotalPhys = memory.TotalPhys;
  info.AvailPhys = memory.AvailPhys;
  // The virtual memory figures are the swap space alone, without the physical memory.
  info.TotalVirtual = memory.TotalSwap;
  info.AvailVirtual = memory.FreeSwap;

  if (const char* home = std::getenv("HOME")) info.HomeFolder = home;
  const char* temp = std::getenv("TMPDIR");
  // An empty TMPDIR is treated like an unset one.
  info.TempFolder = temp && *temp ? temp : "/tmp";

  for (const CMountEntry& mount : ParseMountTable(ReadTextFile("/proc/self/mounts"))) {
    // Files mounted onto files (container set-ups) are no volumes.
    if (!rbfs::IsDirectory(mount.MountPoint)) continue;
    // Only sources under /dev/ are looked up as block devices; for the rest the && skips
    // IsRemovableDevice.
    const bool blockDevice = mount.Device.rfind("/dev/", 0) == 0;
    const auto kind = ClassifyMount(mount, blockDevice && IsRemovableDevice(mount.MountPoint));
    if (!kind) continue;
    CSetupVolume volume;
    volume.MountPoint = mount.MountPoint;
    volume.Kind = *kind;
    struct statvfs vfs {};
    // Space is asked for fixed disks only; other volumes, and a disk whose query fails, keep the
    // initial values of CSetupVolume.
    if (volume.Kind == CVolumeKind::Fixed && ::statvfs(mount.MountPoint.c_str(), &vfs) == 0) {
      // f_bavail counts the blocks open to ordinary users, in units of f_frsize. The cast comes
      // before the multiplication so that the product is formed in 64 bits: 1000 blocks of 4096
      // give 4,096,000 bytes.
      volume.Free = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
      volume.Total = static_cast<std::uint64_t>(vfs.f_blocks) * vfs.f_frsize;
    }
    info.Volumes.push_back(std::move(volume));
  }

  info.BaseDatabases =
      FindSetupFiles(rbfs::ResolveCaseInsensitive(programFolder, "MDB"), ".mdb");
  info.TransferDatabases =
      FindSetupFiles(rbfs::ResolveCaseInsensitive(programFolder, "SendTo"), ".mdb");
  info.Modules = FindSetupFiles(programFolder, ".exe");
  return info;
}

std::vector<CSetupInfoRow> SetupInfoRows(const CSetupInfo& info, const std::string& programFolder) {
  std::vector<CSetupInfoRow> rows;
  auto megabytes = [](std::uint64_t bytes) {
    // The division drops the remainder, so 4,096,000 bytes are shown as 3MB and anything below one
    // megabyte as 0MB.
    return rbtext::Format("%lluMB", static_cast<unsigned long long>(bytes / kMegabyte));
  };
  rows.push_back({"OS Version", info.OsName});
  rows.push_back({"物理メモリ", megabytes(info.TotalPhys)});
  rows.push_back({"利用可能物理メモリ", megabytes(info.AvailPhys)});
  rows.push_back({"仮想メモリ", megabytes(info.TotalVirtual)});
  rows.push_back({"利用可能仮想メモリ", megabytes(info.AvailVirtual)});
  rows.push_back({"ホーム フォルダ", info.HomeFolder});
  rows.push_back({"Temp フォルダ", info.TempFolder});
  for (const CSetupVolume& volume : info.Volumes)
    rows.push_back({"ドライヴ情報",
                    rbtext::Format("%s%s 空き容量(%lluMB)", volume.MountPoint.c_str(),
                                   VolumeKindText(volume.Kind).c_str(),
                                   static_cast<unsigned long long>(volume.Free / kMegabyte))});
  rows.push_back({"インストール フォルダ", programFolder});
  for (const CSetupFileEntry& file : info.BaseDatabases)
    rows.push_back({"基本データベース(最終更新日時)",
                    rbtext::Format("%s (%s) [%lld bytes]", file.Name.c_str(),
                                   LocalDateText(file.LastWrite).c_str(),
                                   static_cast<long long>(file.Size))});
  for (const CSetupFileEntry& file : info.TransferDatabases)
    rows.push_back({"転送用データベース(最終更新日時)",
                    rbtext::Format("%s (%s) [%lld bytes]", file.Name.c_str(),
                                   LocalDateText(file.LastWrite).c_str(),
                                   static_cast<long long>(file.Size))});
  for (const CSetupFileEntry& file : info.Modules)
    rows.push_back({"モジュール名(最終更新日時)",
                    rbtext::Format("%s (%s)", file.Name.c_str(),
                                   LocalDateText(file.LastWrite).c_str())});
  return rows;
}

std::string SetupInfoPageText(const std::vector<CSetupInfoRow>& rows, const std::string& date) {
  std::string text = "セットアップ情報 (" + date + ")\n\n";
  for (const CSetupInfoRow& row : rows) text += row.Item + ":" + row.Value + "\n";
  return text;
}

// ---- printing ----

CSetupInfoPrint::CSetupInfoPrint(std::vector<CSetupInfoRow> rows, std::string date)
    : m_rows(std::move(rows)), m_strDate(std::move(date)) {
  m_strJobName = "セットアップ情報";
  m_page = CPrintPage::A4(QPageLayout::Portrait);
}

void CSetupInfoPrint::BeginPrinting(QPainter& dc, CPrintInfo& info) {
  CPrintJob::BeginPrinting(dc, info);
  // One page whatever the number of rows, as PrintPage draws the whole text in a single call and
  // ignores page numbers.
  info.m_nMaxPage = 1;
  m_nMarginX = m_nMarginY = static_cast<int>(std::trunc(200 * m_dScale));  // 20 mm
}

void CSetupInfoPrint::PrintPage(QPainter& dc, CPrintInfo& info) {
  // Without a given date the day of printing is used, taken when the page is drawn and not when
  // the job is created.
  const std::string date =
      m_strDate.empty() ? LocalDateText(static_cast<std::int64_t>(std::time(nullptr))) : m_strDate;
  const QString text = QString::fromStdString(SetupInfoPageText(m_rows, date));
  // Paired with restore below, so the font, pen and clipping set here do not leak into later
  // drawing.
  dc.save();
  dc.setFont(m_pFont40->Font());
  dc.setPen(QPen(Qt::black));
  // The margin applies at the left and top only; the area runs to the lower right corner of the
  // drawing rectangle.
  const QRect area(QPoint(m_nMarginX, m_nMarginY), info.m_rectDraw.bottomRight());
  // No word wrap: long lines and rows below the page end are cut off at the drawing area.
  dc.setClipRect(area);
  dc.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs, text);
  dc.restore();
}

// False covers both an answer other than Yes and a job that ended without being printed, so the
// caller cannot tell them apart from the result.
bool PrintSetupInfo(const std::vector<CSetupInfoRow>& rows) {
  rbui::Ui().Beep();
  if (rbui::Ui().MessageBox("印刷しますか？", rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return false;
  CSetupInfoPrint job(rows);
  job.Print();
  return job.m_lastOutcome == EPrintOutcome::Printed;
}
