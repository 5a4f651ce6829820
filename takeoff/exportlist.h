#pragma once
// The export list and the stock-length and cut-piece files "RES.DAT" and "PIECE.DAT".
//
// The list is built from take-off result rows, the masters, the floor table and the project
// header, after the screw filter and the merge of part names. Its rows keep the values and the
// master positions, and the cell texts are formed when asked for, so a list of 200,000 rows stays
// small; the windows show the same cell texts that the files hold. Texts are CP932 bytes and
// every width counts bytes (a full-width character takes two); a stored text's line breaks and
// control characters are taken as blanks (`rbtext::OneLineText`), so the records keep their
// form whatever the texts hold.
//
// A file holds 20 header records and one data record per list row, each exactly 256 bytes:
// 256 x (20 + rows) bytes. A header record is the header text cut at 254 bytes, padded with
// spaces, then CR LF. A data record holds the colon-separated fields of columns 1 to 10 (merge of
// part names on) or 1 to 12 (merge off), padded with spaces; a text wider than its field shifts
// the later fields, and a record is cut at 256 bytes. A cut never splits a double-byte
// character: a space takes the byte of a lead byte that would lose its trail byte.
// A file is written under a temporary name and renamed, so a failed write leaves no partial file.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/projectheader.h"
#include "common/db/settingstables.h"
#include "common/db/takeofftables.h"
#include "common/platform/replacefile.h"
#include "takeoff/takeoffmasters.h"

inline constexpr int kExportHeaderRows = 20;
inline constexpr int kExportColumns = 13;
inline constexpr int kExportRecordBytes = 256;
inline constexpr int kExportHeaderTextBytes = 254;  // bytes 254 and 255 hold CR LF

// Screw filter: every member kind, without the screw kinds, or the screw kinds alone: the
// threaded-bar kinds (`IsThreadedKind`, common/db/memberkinds.h).
enum EExportScrewFilter : int {
  kExportAllParts = 0,
  kExportWithoutScrews = 1,
  kExportScrewsOnly = 2
};
// View: the stock lengths and their bar counts (RES.DAT), or the cut length and the pieces
// (PIECE.DAT).
enum EExportView : int { kExportStockView = 0, kExportCutView = 1 };

struct CExportOptions {
  int ScrewFilter = kExportAllParts;
  bool MergeNames = true;
  int View = kExportStockView;
};

// What the list is built from; nothing is copied and nothing is read from a database.
struct CExportSources {
  const std::vector<CAmountDataRecord>* Rows = nullptr;  // in the order they were loaded
  const CTakeoffMasters* Masters = nullptr;  // sizes, grades, member kinds, stock lengths
  const CFloorTable* Floors = nullptr;       // floor names by floor index 0..50
  const CInformationRecord* Header = nullptr;
};

// The default name of the file of a view: "RES.DAT" or "PIECE.DAT".
const char* ExportFileName(int view);
// Title (UTF-8) of a record-list column 0..12 in a view.
const char* ExportColumnTitle(int column, int view);

class CExportList {
 public:
  // One shown row: the values its cells are formed from.
  struct CRow {
    std::int32_t NamePart = -1;  // index of the member kind whose name is shown; -1 none
    std::int32_t FloorIndex = 0;
    std::int32_t SizeIndex = -1;      // -1: size not loaded
    std::int32_t MaterialIndex = -1;  // -1: grade not loaded
    std::int32_t RealWeight = 0;
    std::int32_t Values[4] = {};  // columns 7 to 10 of the list's view
    std::int32_t PartCode = 0;
    std::int32_t SameCode = -1;  // of PartCode; -1 when that member kind is not loaded
  };

  // Rebuilds the list; the texts of the masters are converted once here.
  void Build(const CExportSources& sources, const CExportOptions& options);

  int RowCount() const { return static_cast<int>(m_rows.size()); }
  const CRow& Row(int row) const { return m_rows[static_cast<std::size_t>(row)]; }
  const CExportOptions& Options() const { return m_options; }
  // The text of header row 0..19 (CP932), uncut.
  const std::string& HeaderText(int row) const { return m_header[static_cast<std::size_t>(row)]; }
  // The text of a cell (CP932); column 0 is the running number "%04d".
  std::string CellText(int row, int column) const;

  // The 256-byte records.
  std::string HeaderRecord(int row) const;
  std::string DataRecord(int row) const;
  // Appends every record of the file to `out` (for tests; the writer streams them).
  void AppendFileBytes(std::string* out) const;
  // Replaces the file at `path` with this list's records; false when it could not be written,
  // and then the file is as it was.
  bool WriteFile(const std::string& path) const;
  // Writes this list's records into `file` (created, not yet committed); false when a write
  // failed.
  bool WriteTo(rbfs::CReplaceFile* file) const;

 private:
  void AppendDataRecord(std::string* out, int row) const;

  CExportOptions m_options;
  std::array<std::string, kExportHeaderRows> m_header;
  std::vector<CRow> m_rows;
  // CP932 texts of the masters by position, and the floor names by floor index.
  std::vector<std::string> m_partNames, m_sizeNames, m_sizeValues, m_materialNames;
  std::array<std::string, kMaxFloors> m_floorNames;
};

// The header text `text` (CP932) as a 256-byte header record.
std::string ExportHeaderRecord(const std::string& text);
// Fields (CP932) laid out with their widths and ":" between them as a 256-byte data record;
// `fields` holds 10 or 12 texts.
std::string ExportDataRecord(const std::vector<std::string>& fields);
