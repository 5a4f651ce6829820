/*
 * Loads the master tables and settings of the program and project folders into memory and answers
 * lookups on them by code, diameter or index. Sizes, materials and parts are required, so a fault
 * or an empty table there throws CStartFailure; the rest go through ReadSetting, and a failed read
 * leaves a reset, empty or earlier state. Sizes, materials and stock lengths must be loaded before
 * the stock grid, whose rows are matched against them. Lookups search the loaded entries in order,
 * and the first match wins.
 */
#include "common/rebar/masterstore.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/db/recordops.h"
#include "common/db/startcheck.h"
#include "common/platform/files.h"
#include "common/platform/guardedmain.h"
#include "common/platform/text.h"

namespace {

// Adds a constructor that sets the folder, so a recordset can be made and used in one expression.
// `this->` is needed because m_strFolder belongs to a base that depends on the template parameter.
template <class Rs>
struct At : Rs {
  explicit At(const std::string& folder) { this->m_strFolder = folder; }
};

// A master every line needs: a table that cannot be read, or one without rows, ends the
// start-up with its reason instead of lines of size code -1 or grade 0.
template <class Fn>
void ReadMaster(const std::string& programFolder, const char* table, Fn read) {
  // An empty table and a database fault each fill in the reason and meet at the one throw below;
  // exceptions of other types pass through unchanged.
  std::string reason;
  try {
    if (read() > 0) return;
    reason = rbtext::Format(kReasonNoRows, table);
  } catch (const CDBException& e) {
    reason = rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Control, table);
  }
  const std::string path = rbfs::ResolveCaseInsensitive(programFolder, kControlDbFile);
  throw rbapp::CStartFailure(
      rbtext::Format(kMsgControlUnusable, rbdb::FileAndReason(path, reason).c_str()));
}

}  // namespace

const CStockGrid::CRows& CStockGrid::Rows() const {
  // A grid without rows reads as this shared empty one, so callers can loop over it without a null
  // check.
  static const CRows kEmpty{};
  return m_rows ? *m_rows : kEmpty;
}

CMasterStore::CMasterStore(int stockCapacity)
    : m_nStockCapacity(std::clamp(stockCapacity, 1, kStockLengthSlots)) {
  for (auto& size : m_Sizes) {
    size.Code = -1;
    size.Value = -1;
  }
}

void CMasterStore::LoadSizes(const std::string& programFolder) {
  // Zeroed first: if the read throws, the lookups find no sizes, whatever m_Sizes holds by then.
  // The materials and parts below are loaded the same way.
  m_nSizeCount = 0;
  ReadMaster(programFolder, "[SizeInfo]", [&] {
    return m_nSizeCount = At<CCtrlDBSizeInfo>(programFolder).LoadSizes(m_Sizes, kMaxSizes);
  });
}

void CMasterStore::LoadMaterials(const std::string& programFolder) {
  m_nMaterialCount = 0;
  ReadMaster(programFolder, "[Matrial]", [&] {
    return m_nMaterialCount =
               At<CCtrlDBMatrial>(programFolder).LoadMaterials(m_Materials, kMaxMaterials);
  });
}

void CMasterStore::LoadParts(const std::string& programFolder) {
  m_nPartCount = 0;
  ReadMaster(programFolder, "[PartInfo]", [&] {
    return m_nPartCount = At<CCtrlDBPartInfo>(programFolder).LoadParts(m_Parts, kMaxParts);
  });
}

void CMasterStore::LoadFloors(const std::string& projectFolder) {
  // A table read in part leaves no half-read floors: the table is reset as it starts.
  if (!ReadSetting<CCtrlDBFloorInfo>(kSettingFloors, projectFolder,
                                     [&](auto& rs) { rs.LoadFloors(&m_Floors, kMaxFloors); }))
    m_Floors.Reset(kMaxFloors);
  for (int i = 0; i < m_Floors.Count; ++i) m_FloorNames[i] = m_Floors.FloorName[i];
}

namespace {

// The first row of Rs into `block`, which changes only when the row was read whole.
template <class Rs, class Block>
bool LoadFirstRowInto(CMasterStore& store, const char* setting, const std::string& folder,
                      Block& block) {
  // Starts as a copy of the current values, so a failed read changes nothing and anything
  // LoadSettings does not set keeps its value.
  Block read = block;
  if (!store.ReadSetting<Rs>(setting, folder, [&](auto& rs) { return rs.LoadSettings(read); }))
    return false;
  block = read;
  return true;
}

}  // namespace

bool CMasterStore::LoadMethodGeneral(const std::string& projectFolder) {
  return LoadFirstRowInto<CCtrlDBMethodGeneral>(*this, kSettingGeneralSpec, projectFolder,
                                                m_MethodGeneral);
}

bool CMasterStore::LoadMethodAll(const std::string& projectFolder) {
  // The flag tells how the latest read went; after a failed one m_MethodAll still holds its
  // earlier values.
  return m_bMethodAllRead = LoadFirstRowInto<CCtrlDBMethodAll>(*this, kSettingOverallSpec,
                                                               projectFolder, m_MethodAll);
}

void CMasterStore::LoadStock(const std::string& programFolder, const std::string& projectFolder) {
  // The lengths come first because the grid load finds each row's place through them.
  LoadStockLengths(programFolder);
  LoadStockGrid(projectFolder);
}

void CMasterStore::LoadStockLengths(const std::string& programFolder) {
  // Cleared before the read: if it fails no length is in use, and a grid loaded after that keeps
  // no rows.
  m_nStockLengthCount = 0;
  std::fill(std::begin(m_StockLengths), std::end(m_StockLengths), 0);
  ReadSetting<CCtrlDBStdStock>(kSettingStockLengths, programFolder, [&](auto& rs) {
    for (std::int32_t length : rs.LoadStandardLengths(m_nStockCapacity))
      m_StockLengths[m_nStockLengthCount++] = length;
  });
}

void CMasterStore::LoadStockGrid(const std::string& projectFolder) {
  // Read whole before the grid is changed: rows read before a damaged one are not kept.
  struct CRow {
    std::int32_t grade, size, length, flag;
  };
  std::vector<CRow> rows;
  // A failed read returns with the earlier grid still in place, whereas a table read without rows
  // goes on and empties it.
  if (!ReadSetting<CCtrlDBUsingStock>(kSettingStockInUse, projectFolder, [&](auto& stock) {
        CRecordsetOpen<CCtrlDBUsingStock> open(stock);
        for (; !stock.IsEOF(); stock.MoveNext())
          rows.push_back({stock.m_MatrialCode, stock.m_SizeCode, stock.m_Length, stock.m_Flag});
      }))
    return;
  m_StockTable = CStockGrid();
  for (const CRow& row : rows) {
    const int g = FindStockLengthIndex(row.length);
    // A row whose length, grade or size is not among the loaded ones is left out.
    if (g < 0) continue;
    const int m = FindMaterialIndex(row.grade);
    const int s = FindSizeIndex(row.size);
    if (m < 0 || m >= kMaxMaterials || s < 0 || s >= kMaxSizes) continue;
    // Rows of one grade and size share a cell, each setting the flag at the place of its length: a
    // row with the second stock length sets Flags[1]. A repeated row overwrites the earlier flag.
    // The cell keeps the grade as a code but the size as an index, and GetStockFlags compares them
    // that way.
    CStockCell& cell = m_StockTable[m][s];
    cell.MatrialCode = row.grade;
    cell.SizeIndex = s;
    cell.Flags[g] = row.flag;
  }
}

// ---------------------------------------------------------------------------------------------

int CMasterStore::FindStockLengthIndex(int length) const {
  // Only the places in use: an empty place (0) is no stock length.
  for (int i = 0; i < m_nStockLengthCount; ++i)
    if (m_StockLengths[i] == length) return i;
  return -1;
}

int CMasterStore::FindMaterialIndex(int gradeCode) const {
  for (int i = 0; i < m_nMaterialCount; ++i)
    if (m_Materials[i].Code == gradeCode) return i;
  return -1;
}

int CMasterStore::FindSizeIndex(int sizeCode) const {
  for (int i = 0; i < m_nSizeCount; ++i)
    if (m_Sizes[i].Code == sizeCode) return i;
  return -1;
}

// Searches by diameter, where FindSizeIndex searches by code. When several sizes share a diameter
// the first loaded one is returned; GetSizeCodeInSeries and GetSizeCodeForMatrial narrow the
// choice.
int CMasterStore::GetSizeIndex(int diameter) const {
  for (int i = 0; i < m_nSizeCount; ++i)
    if (m_Sizes[i].Value == diameter) return i;
  return -1;
}

int CMasterStore::GetStockFlags(std::int32_t* flags, int count, int gradeCode,
                                int sizeIndex) const {
  if (!flags || count <= 0) return 0;
  // The whole output is cleared first, so it is defined even when no cell fits. With count 12 and
  // a capacity of 10, ten flags are copied, the last two stay 0 and the result is 10.
  std::fill(flags, flags + count, 0);
  for (const auto& row : m_StockTable)
    for (const auto& cell : row)
      if (cell.MatrialCode == gradeCode && cell.SizeIndex == sizeIndex) {
        const int n = std::min(count, m_nStockCapacity);
        std::copy(cell.Flags, cell.Flags + n, flags);
        return n;
      }
  return 0;
}

// Tries four ranges stored as pairs of lower and upper bound, both inclusive; r = 2 reads the
// places 4 and 5 after the first. An upper bound of 0 means no upper limit, and `zero` decides
// whether a lower bound of 0 marks an unused range. With 10 to 16 and then 19 to 0, diameter 22
// fails the first, fits the second and gets the grade index at place 1.
int CMasterStore::GetMatrialIndexForSize(int diameter, ELowerBoundZero zero) const {
  for (int r = 0; r < 4; ++r) {
    const int lower = m_MethodGeneral[kMethodGeneralSizeRange0 + 2 * r];
    const int upper = m_MethodGeneral[kMethodGeneralSizeRange0 + 2 * r + 1];
    if (lower == 0 && zero == ELowerBoundZero::NotInUse) continue;
    if (lower <= diameter && (upper == 0 || upper >= diameter))
      return m_MethodGeneral[kMethodGeneralGradeIndex0 + r];
  }
  return -1;
}

int CMasterStore::GetMatrialCodeForSize(int diameter, int series, ELowerBoundZero zero) const {
  // Only series 0 looks at the size ranges; the other series have fixed grade codes. No grade is
  // reported as 0 here, not as the -1 of the index lookups.
  if (series == 1) return 2001;
  if (series != 0) return 3001;
  // The first fitting range decides; a range whose grade is not a loaded grade (a cleared range
  // holds -1) gives no grade.
  const int index = GetMatrialIndexForSize(diameter, zero);
  if (index < 0 || index >= m_nMaterialCount) return 0;
  return m_Materials[index].Code;
}

int CMasterStore::GetSizeCode(int value) const {
  const int i = GetSizeIndex(value);
  return i < 0 ? -1 : m_Sizes[i].Code;
}

int CMasterStore::GetSizeCodeInSeries(int value, int series) const {
  // The series sets a lower bound for the code and no upper one; series 0 accepts any code.
  const int lowest = series == 0 ? 0 : series == 1 ? 2001 : 3001;
  for (int i = 0; i < m_nSizeCount; ++i)
    if (m_Sizes[i].Value == value && (series == 0 || m_Sizes[i].Code >= lowest))
      return m_Sizes[i].Code;
  return -1;
}

int CMasterStore::GetSizeCodeForMatrial(int diameter, int gradeCode) const {
  std::string name;
  if (gradeCode < 4000) {
    char text[16];
    // The letter comes from the grade code, so grade 2001 with diameter 13 looks for the size
    // named "U13". From 4000 up the name stays empty and only a size without a name can match.
    // Grade 1001 takes the first size of the diameter whatever its name.
    const char letter = gradeCode < 2000 ? 'D' : gradeCode < 3000 ? 'U' : 'S';
    std::snprintf(text, sizeof text, "%c%d", letter, diameter);
    name = text;
  }
  for (int i = 0; i < m_nSizeCount; ++i)
    if (m_Sizes[i].Value == diameter && (gradeCode == 1001 || m_Sizes[i].Name == name))
      return m_Sizes[i].Code;
  return -1;
}

int CMasterStore::GetSizeValue(int code) const {
  const int i = FindSizeIndex(code);
  // An unknown code gives 0, while the searches for a size code give -1.
  return i < 0 ? 0 : m_Sizes[i].Value;
}

std::string CMasterStore::FloorDisplayName(int floor) const {
  // A floor outside the table or without a name is shown as its number, so floor 7 without a name
  // gives "7".
  if (floor >= 0 && floor < static_cast<int>(m_FloorNames.size()) &&
      !m_FloorNames[static_cast<std::size_t>(floor)].empty())
    return m_FloorNames[static_cast<std::size_t>(floor)];
  return std::to_string(floor);
}

// An unknown code gives an empty text, as in the two name lookups below, so the result alone does
// not tell it from an entry with an empty name.
std::string CMasterStore::GetPartName(int code) const {
  for (int i = 0; i < m_nPartCount; ++i)
    if (m_Parts[i].Code == code) return m_Parts[i].PartName;
  return {};
}

std::string CMasterStore::GetMaterialName(int code) const {
  const int i = FindMaterialIndex(code);
  return i < 0 ? std::string() : m_Materials[i].MatrialName;
}

std::string CMasterStore::GetSizeName(int code) const {
  const int i = FindSizeIndex(code);
  return i < 0 ? std::string() : m_Sizes[i].Name;
}
