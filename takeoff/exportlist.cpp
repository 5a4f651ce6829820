/*
 * Turns take-off rows into list rows and lays these out as fixed 256-byte CP932 records. Build
 * resolves codes to master positions and keeps converted copies of the texts, so cells and records
 * can be formed later without the sources. CellView supplies the cell text to both CellText and
 * AppendDataRecord, which keeps the windows and the files alike. AppendField pads a field,
 * FinishRecord fixes the record's length, and WriteTo gathers records into blocks for the
 * replacement file. Build must run again after a change of options or masters, since the stored
 * rows and texts do not follow it.
 */
#include "takeoff/exportlist.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "common/db/memberkinds.h"
#include "common/platform/replacefile.h"
#include "common/platform/text.h"

namespace {

constexpr std::int32_t kFallbackPartCode = 1014;  // the member kind whose name unknown codes show

// Field widths of a data record and whether a field is right-aligned (fields 3 and 4).
constexpr int kFieldWidth[12] = {12, 12, 3, 2, 6, 12, 10, 10, 10, 10, 10, 10};
// Indexed like the widths: entry f belongs to list column f + 1. Twelve fields take 107 bytes plus
// 11 colons, 118 in all; the first ten take 87 plus 9, 96 in all. Spaces fill the rest of the 256.
constexpr bool kFieldRight[12] = {false, false, true,  true,  false, false,
                                  false, false, false, false, false, false};

// A stored text as a record's CP932 bytes. The header records are lines ending in CR LF, and a
// line break inside a text would end one early: a text's line breaks and control characters are
// written as blanks, as its zero bytes are.
std::string RecordText(const std::string& utf8) {
  return rbtext::Utf8ToCp932(rbtext::OneLineText(utf8));
}

// Bytes 0xA1 to 0xDF are left out because CP932 uses them for single-byte half-width katakana.
bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Cuts the record that starts at `start` to `bytes` bytes without splitting a double-byte
// character (a space takes the place of a lead byte left without its trail byte), turns zero
// bytes into spaces and pads with spaces to `bytes`.
void FinishRecord(std::string* out, std::size_t start, std::size_t bytes) {
  // Only bytes from `start` on are touched, so records already in the same string stay as they
  // are.
  std::string& s = *out;
  if (s.size() - start > bytes) {
    // The walk has to begin at the record's first byte: a trail byte can have a value in the
    // lead-byte range, so looking at the last kept byte alone cannot tell which of the two it is.
    std::size_t i = 0;
    while (i < bytes) {
      if (IsLeadByte(static_cast<unsigned char>(s[start + i]))) {
        if (i + 1 == bytes) {
          s[start + i] = ' ';
          break;
        }
        i += 2;
      } else {
        ++i;
      }
    }
    s.resize(start + bytes);
  }
  for (std::size_t i = start; i < s.size(); ++i)
    if (s[i] == '\0') s[i] = ' ';
  // The cut above guarantees at most `bytes` bytes here; without it this unsigned subtraction
  // would wrap to a huge count.
  s.append(start + bytes - s.size(), ' ');
}

void AppendField(std::string* out, std::string_view text, int field) {
  const std::size_t width = static_cast<std::size_t>(kFieldWidth[field]);
  // A text wider than its field gets no padding and is not cut, so the later fields move right;
  // only the whole record is cut, in FinishRecord.
  const std::size_t pad = text.size() < width ? width - text.size() : 0;
  if (kFieldRight[field]) out->append(pad, ' ');
  out->append(text);
  if (!kFieldRight[field]) out->append(pad, ' ');
}

// `value` as "%d", or right-aligned in `width` characters ("%2d", "%4d").
std::string_view FormatInt(char (&buffer)[24], std::int32_t value, int width = 0) {
  // The result is a view into the caller's `buffer` and lasts only until that is reused or goes
  // out of scope. Value 7 with width 2 gives " 7"; -1 with width 4 gives "  -1".
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const int n = static_cast<int>(end - digits);
  const int pad = std::max(0, width - n);
  std::fill(buffer, buffer + pad, ' ');
  std::copy(digits, end, buffer + pad);
  return {buffer, static_cast<std::size_t>(pad + n)};
}

}  // namespace

const char* ExportFileName(int view) { return view == kExportCutView ? "PIECE.DAT" : "RES.DAT"; }

const char* ExportColumnTitle(int column, int view) {
  static const char* const kFixed[kExportColumns] = {
      "No",    "仕分区分(部位)", "仕分名称(階層)", "呼び名", "径",
      "材種",  "数量(実重量)kg", nullptr,          nullptr,  nullptr,
      nullptr, "部位コード",     "集約コード"};
  static const char* const kStock[4] = {"定尺寸法１(mm)", "定尺本数１(本)", "定尺寸法２(mm)",
                                        "定尺寸法２(本)"};
  static const char* const kCut[4] = {"切寸寸法(mm)", "切寸本数(本)", "＊＊＊＊", "＊＊＊＊"};
  if (column < 0 || column >= kExportColumns) return "";
  // Columns 7 to 10 are answered here, so the null entries of kFixed are never returned.
  if (column >= 7 && column <= 10)
    return view == kExportCutView ? kCut[column - 7] : kStock[column - 7];
  return kFixed[column];
}

void CExportList::Build(const CExportSources& src, const CExportOptions& options) {
  m_options = options;
  m_rows.clear();
  static const CTakeoffMasters kNoMasters;
  static const CFloorTable kNoFloors;
  static const CInformationRecord kNoHeader;
  const CTakeoffMasters& masters = src.Masters ? *src.Masters : kNoMasters;
  const CFloorTable& floors = src.Floors ? *src.Floors : kNoFloors;
  const CInformationRecord& header = src.Header ? *src.Header : kNoHeader;

  const std::string* headerTexts[8] = {&header.ConstructionName,    &header.ConstructionNameSub,
                                       &header.ConstructionAddress, &header.ConstructionAddressSub,
                                       &header.CustomerName,        &header.DesignName,
                                       &header.AdditionalName,      &header.BuildName};
  // Eight of the 20 header rows carry project texts; rows 8 to 19 stay empty and become records of
  // spaces.
  for (int n = 0; n < kExportHeaderRows; ++n)
    m_header[static_cast<std::size_t>(n)] = n < 8 ? RecordText(*headerTexts[n]) : "";

  m_partNames.clear();
  // Each text list keeps the order of its master table, so a position found in the masters also
  // indexes the text.
  for (const auto& p : masters.Parts) m_partNames.push_back(RecordText(p.PartName));
  m_sizeNames.clear();
  m_sizeValues.clear();
  for (const auto& s : masters.Sizes) {
    char buffer[24];
    m_sizeNames.push_back(RecordText(s.Name));
    m_sizeValues.emplace_back(FormatInt(buffer, s.Value, 2));
  }
  m_materialNames.clear();
  for (const auto& m : masters.Materials) m_materialNames.push_back(RecordText(m.MatrialName));
  for (int f = 0; f < kMaxFloors; ++f)
    m_floorNames[static_cast<std::size_t>(f)] =
        RecordText(floors.FloorName[static_cast<std::size_t>(f)]);

  // Without rows the list is empty but its header and master texts are set, so a file written from
  // it still holds the 20 header records.
  if (src.Rows == nullptr) return;
  const int fallbackPart = masters.FindPartIndex(kFallbackPartCode);
  m_rows.reserve(src.Rows->size());
  for (const CAmountDataRecord& r : *src.Rows) {
    // The filter looks at the row's own code, not at the kind it may be shown under after the
    // merge.
    if (options.ScrewFilter == kExportWithoutScrews && IsThreadedKind(r.PartCode)) continue;
    if (options.ScrewFilter == kExportScrewsOnly && !IsThreadedKind(r.PartCode)) continue;
    CRow row;
    row.PartCode = r.PartCode;
    const int own = masters.FindPartIndex(r.PartCode);
    row.SameCode = own >= 0 ? masters.Parts[static_cast<std::size_t>(own)].SameCode : -1;
    int namePart = own;
    // Kinds 1016..1999 are shown under the kind they are grouped with.
    if (options.MergeNames && r.PartCode > 1015 && r.PartCode < 2000)
      namePart = masters.FindPartIndex(row.SameCode);
    // The merge changes only the name: rows are not added together and PartCode keeps its own
    // value. With merging on, a row of code 1020 whose SameCode is 1003 shows the name of 1003,
    // while 1015 and 2000 keep their own. A failed lookup falls back to kind 1014, and if that is
    // not loaded either the name is blank.
    row.NamePart = namePart >= 0 ? namePart : fallbackPart;
    row.FloorIndex = r.FloorIndex;
    row.SizeIndex = masters.FindSizeIndex(r.SizeCode);
    row.MaterialIndex = masters.FindMaterialIndex(r.MatrialCode);
    row.RealWeight = r.RealWeight;
    if (options.View == kExportCutView) {
      // Values[2] and Values[3] stay 0 in this view, so columns 9 and 10 read "0".
      row.Values[0] = r.TotalLength;
      row.Values[1] = r.SumPiece;
    } else {
      // A code outside the loaded stock lengths (none chosen, -1) has neither length nor bars.
      if (masters.Stock.IsValidCode(r.StandardLengthCodeA)) {
        row.Values[0] = masters.Stock.LengthOf(r.StandardLengthCodeA);
        row.Values[1] = r.StandardPieceA;
      }
      if (masters.Stock.IsValidCode(r.StandardLengthCodeB)) {
        row.Values[2] = masters.Stock.LengthOf(r.StandardLengthCodeB);
        row.Values[3] = r.StandardPieceB;
      }
    }
    m_rows.push_back(row);
  }
}

namespace {

// The text of a cell as a view into the list's texts or into `buffer`.
std::string_view CellView(const CExportList::CRow& row, int rowIndex, int column,
                          const std::vector<std::string>& parts,
                          const std::array<std::string, kMaxFloors>& floors,
                          const std::vector<std::string>& sizeNames,
                          const std::vector<std::string>& sizeValues,
                          const std::vector<std::string>& materials, char (&buffer)[24]) {
  // A position of -1 or past the end gives an empty text, which AppendField turns into a blank
  // field of full width.
  auto at = [](const std::vector<std::string>& v, std::int32_t i) -> std::string_view {
    return i >= 0 && static_cast<std::size_t>(i) < v.size()
               ? std::string_view(v[static_cast<std::size_t>(i)])
               : std::string_view();
  };
  switch (column) {
    case 0: {
      // The digits are formed in a local array and copied into the caller's buffer, as a view of
      // the local array would dangle. Row index 0 gives "0001"; index 12345 gives "12346", since
      // four digits is a minimum.
      char digits[24];
      const std::string_view n = FormatInt(digits, rowIndex + 1);
      const std::size_t pad = n.size() < 4 ? 4 - n.size() : 0;
      std::fill(buffer, buffer + pad, '0');
      std::copy(n.begin(), n.end(), buffer + pad);
      return {buffer, pad + n.size()};
    }
    case 1:
      return at(parts, row.NamePart);
    case 2:
      return row.FloorIndex >= 0 && row.FloorIndex < kMaxFloors
                 ? std::string_view(floors[static_cast<std::size_t>(row.FloorIndex)])
                 : std::string_view();
    case 3:
      return at(sizeNames, row.SizeIndex);
    case 4:
      return at(sizeValues, row.SizeIndex);
    case 5:
      return at(materials, row.MaterialIndex);
    case 6:
      return FormatInt(buffer, row.RealWeight);
    case 7:
    case 8:
    case 9:
    case 10:
      return FormatInt(buffer, row.Values[column - 7]);
    case 11:
      return FormatInt(buffer, row.PartCode, 4);
    case 12:
      return FormatInt(buffer, row.SameCode, 4);
    default:
      return {};
  }
}

}  // namespace

std::string CExportList::CellText(int row, int column) const {
  // Row() does not check its index, so the range is tested before it is used.
  if (row < 0 || row >= RowCount()) return {};
  char buffer[24];
  return std::string(CellView(Row(row), row, column, m_partNames, m_floorNames, m_sizeNames,
                              m_sizeValues, m_materialNames, buffer));
}

std::string ExportHeaderRecord(const std::string& text) {
  std::string out = text;
  // The text is brought to 254 bytes before CR LF is added, so a long text can never cut off the
  // line end.
  FinishRecord(&out, 0, kExportHeaderTextBytes);
  out += "\r\n";
  return out;
}

std::string ExportDataRecord(const std::vector<std::string>& fields) {
  std::string out;
  // Fields past the twelfth are ignored because the width table ends there; an empty list gives
  // 256 spaces.
  const int n = std::min<int>(static_cast<int>(fields.size()), 12);
  for (int f = 0; f < n; ++f) {
    if (f > 0) out += ':';
    AppendField(&out, fields[static_cast<std::size_t>(f)], f);
  }
  FinishRecord(&out, 0, kExportRecordBytes);
  return out;
}

void CExportList::AppendDataRecord(std::string* out, int rowIndex) const {
  const std::size_t start = out->size();
  const int fields = m_options.MergeNames ? 10 : 12;
  const CRow& row = Row(rowIndex);
  // Column 0, the running number, is not written: field f takes column f + 1. Merging drops the
  // last two fields, the part code and its SameCode.
  for (int f = 0; f < fields; ++f) {
    if (f > 0) *out += ':';
    char buffer[24];
    AppendField(out,
                CellView(row, rowIndex, f + 1, m_partNames, m_floorNames, m_sizeNames, m_sizeValues,
                         m_materialNames, buffer),
                f);
  }
  FinishRecord(out, start, kExportRecordBytes);
}

std::string CExportList::HeaderRecord(int row) const { return ExportHeaderRecord(HeaderText(row)); }

std::string CExportList::DataRecord(int row) const {
  std::string out;
  if (row >= 0 && row < RowCount()) AppendDataRecord(&out, row);
  return out;
}

void CExportList::AppendFileBytes(std::string* out) const {
  out->reserve(out->size() + kExportRecordBytes * (kExportHeaderRows + m_rows.size()));
  for (int n = 0; n < kExportHeaderRows; ++n) *out += HeaderRecord(n);
  for (int r = 0; r < RowCount(); ++r) AppendDataRecord(out, r);
}

bool CExportList::WriteFile(const std::string& path) const {
  rbfs::CReplaceFile file;
  // The order matters: Commit is reached only when Create and the writing of every record
  // succeeded.
  return file.Create(path) && WriteTo(&file) && file.Commit();
}

bool CExportList::WriteTo(rbfs::CReplaceFile* file) const {
  constexpr std::size_t kChunk = 1 << 16;
  std::string chunk;
  // The 20 headers take 5,120 bytes, so the first block fills after 236 data rows (5,120 + 236 x
  // 256 = 65,536) and later ones after 256 rows each. The buffer is therefore never outgrown.
  chunk.reserve(kChunk + kExportRecordBytes);
  for (int n = 0; n < kExportHeaderRows; ++n) chunk += HeaderRecord(n);
  for (int r = 0; r < RowCount(); ++r) {
    AppendDataRecord(&chunk, r);
    if (chunk.size() >= kChunk) {
      if (!file->Write(chunk.data(), chunk.size())) return false;
      chunk.clear();
    }
  }
  // Sends what is left after the last full block, which can be zero bytes. Committing is left to
  // the caller, so that several files can be written before any of them is replaced.
  return file->Write(chunk.data(), chunk.size());
}
