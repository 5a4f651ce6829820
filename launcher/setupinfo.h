#pragma once
// The setup information of the installation: what a support person needs to know (operating
// system, memory, folders, mounted volumes with their free space, the program folder and the
// databases and programs of the installation with their dates), gathered into a plain record,
// turned into the rows of the information list, and printed on one portrait A4 page.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/print/printjob.h"

// One file found in a folder of the installation.
struct CSetupFileEntry {
  std::string Name;
  std::int64_t LastWrite = 0;  // seconds since 1970-01-01 UTC
  std::int64_t Size = 0;       // bytes
  bool operator==(const CSetupFileEntry&) const = default;
};

enum class CVolumeKind { Removable, Fixed, Network, CdRom, RamDisk };

// One mounted volume, in place of a drive letter: its mount point, the kind and, for fixed disks,
// the bytes free for the user and the total bytes (0 for the other kinds, whose query could hang
// on an unreachable server or is meaningless for a disc).
struct CSetupVolume {
  std::string MountPoint;
  CVolumeKind Kind = CVolumeKind::Fixed;
  std::uint64_t Free = 0;
  std::uint64_t Total = 0;
  bool operator==(const CSetupVolume&) const = default;
};

struct CSetupInfo {
  std::string OsName;  // distribution and kernel, e.g. "Ubuntu 24.04 LTS (Linux 6.8.0 x86_64)"
  // Memory in bytes; the "virtual memory" of the list is the swap space.
  std::uint64_t TotalPhys = 0, TotalVirtual = 0, AvailPhys = 0, AvailVirtual = 0;
  std::string HomeFolder;  // the user's home folder
  std::string TempFolder;  // the folder for temporary files
  std::vector<CSetupVolume> Volumes;
  std::vector<CSetupFileEntry> BaseDatabases;      // "*.mdb" of the "MDB" subfolder
  std::vector<CSetupFileEntry> TransferDatabases;  // "*.mdb" of the "SendTo" subfolder
  std::vector<CSetupFileEntry> Modules;            // "*.exe" of the program folder
};

// At most this many files of each kind are listed.
inline constexpr std::size_t kSetupMaxFiles = 100;

// Gathers the information about this machine and the installation in `programFolder`.
CSetupInfo GatherSetupInfo(const std::string& programFolder);

// The files of `folder` whose name ends in `extension` (".mdb", letter case ignored), in name
// order, at most `maxCount`. A folder that does not exist gives none.
std::vector<CSetupFileEntry> FindSetupFiles(const std::string& folder,
                                            const std::string& extension,
                                            std::size_t maxCount = kSetupMaxFiles);

// ---- the facts of the system, parsed from their texts ----

// One line of the mount table (the text of /proc/self/mounts); octal escapes ("\040" for a
// blank) are decoded.
struct CMountEntry {
  std::string Device, MountPoint, FsType;
};
std::vector<CMountEntry> ParseMountTable(const std::string& text);

// The kind of a mounted volume as listed, or nothing for the system's own mounts (process,
// device and control file systems, compressed package images, memory file systems of the
// system folders). `removableDevice` tells whether the block device is removable media.
std::optional<CVolumeKind> ClassifyMount(const CMountEntry& mount, bool removableDevice);

// Memory in bytes from the text of /proc/meminfo: MemTotal, MemAvailable, SwapTotal, SwapFree.
struct CMemoryStatus {
  std::uint64_t TotalPhys = 0, AvailPhys = 0, TotalSwap = 0, FreeSwap = 0;
};
CMemoryStatus ParseMemInfo(const std::string& text);

// PRETTY_NAME of the text of /etc/os-release (quotes removed); empty when absent.
std::string ParseOsPrettyName(const std::string& text);

// ---- the information list ----

struct CSetupInfoRow {
  std::string Item;
  std::string Value;
  bool operator==(const CSetupInfoRow&) const = default;
};

// The rows of the information list, in order; a label repeats on every row of its kind. Dates
// are local dates "YYYY/MM/DD".
std::vector<CSetupInfoRow> SetupInfoRows(const CSetupInfo& info, const std::string& programFolder);

// The text of the printed page: "セットアップ情報 (YYYY/MM/DD)", an empty line, then one line
// "item:value" per row.
std::string SetupInfoPageText(const std::vector<CSetupInfoRow>& rows, const std::string& date);

// The print of the list: one portrait A4 page "セットアップ情報" with 20 mm left and top margins
// in the 4 mm font; lines longer than the page and rows below its end are cut off.
class CSetupInfoPrint : public CPrintJob {
 public:
  // `date` is the date in the heading; today's local date when empty.
  explicit CSetupInfoPrint(std::vector<CSetupInfoRow> rows, std::string date = {});
  void BeginPrinting(QPainter& dc, CPrintInfo& info) override;
  void PrintPage(QPainter& dc, CPrintInfo& info) override;

 private:
  std::vector<CSetupInfoRow> m_rows;
  std::string m_strDate;
};

// The print button of the setup information: short beep, "印刷しますか？" (caption "確認",
// Yes/No); on Yes the list is printed. Returns true when it was printed.
bool PrintSetupInfo(const std::vector<CSetupInfoRow>& rows);
