/*
 * Reads and writes the settings tables of a project folder, and the grade, size, stock length and
 * font tables of the program folder. A load points a recordset at the folder, reads inside
 * ReadSettingOf and, when that gives false, puts the empty or default value back, so the caller
 * gets a usable value either way. A save begins a transaction on the recordset's connection,
 * writes and commits last; it has no fault text, so a failure reaches the caller as an exception.
 * Nothing is kept between calls: each works on a recordset of its own.
 */
#include "common/db/projectsettings.h"

#include <algorithm>

#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/recordops.h"
#include "common/db/takeoffsettings.h"
#include "common/platform/text.h"

namespace {

// The face-name field of a font description: 32 bytes with the terminating zero.
constexpr std::size_t kFaceNameBytes = 31;

// Must run before the recordset's connection is asked for or it is opened: CRecordset::Connection
// builds the file path from this folder and raises CDBException while it is empty.
template <class Rs>
void InFolder(Rs& rs, const std::string& folder) {
  rs.m_strFolder = folder;
}

}  // namespace

// ---- floors ----

CFloorTable LoadFloorTable(const std::string& projectFolder, std::string* fault) {
  CFloorTable table;
  table.Reset(kMaxFloors);
  CCtrlDBFloorInfo rs;
  InFolder(rs, projectFolder);
  // A read that fails midway may already have filled some slots, so the table is reset a second
  // time and never handed out half loaded.
  if (!ReadSettingOf(rs, kSettingFloors, fault, [&] { rs.LoadFloors(&table, kMaxFloors); }))
    table.Reset(kMaxFloors);
  return table;
}

void ReplaceFloors(const std::string& projectFolder, const CFloorTable& table) {
  CCtrlDBFloorInfo rs;
  InFolder(rs, projectFolder);
  // Connection() runs before the transaction begins and may first add tables and columns that an
  // older project lacks. The transaction has to start before the delete: a failure in SaveFloors
  // then brings the deleted rows back too.
  CTransaction tx(rs.Connection());
  rbdb::DeleteAllRows(rs);
  rs.SaveFloors(&table, kMaxFloors);
  tx.Commit();
}

// ---- spans ----

CSpanTable LoadSpanTable(const std::string& projectFolder, std::string* fault) {
  CSpanTable table;
  CCtrlDBSpanInfo rs;
  InFolder(rs, projectFolder);
  if (!ReadSettingOf(rs, kSettingSpans, fault, [&] { rs.LoadSpans(&table); })) table.Clear();
  return table;
}

void ReplaceSpans(const std::string& projectFolder, const CSpanTable& table) {
  CCtrlDBSpanInfo rs;
  InFolder(rs, projectFolder);
  CTransaction tx(rs.Connection());
  rs.DeleteAll();
  rs.SaveSpans(&table);
  tx.Commit();
}

// ---- general specification ----

CMethodGeneralBlock DefaultMethodGeneral() {
  CMethodGeneralBlock block{};
  block[1] = 1;   // pressure welding specified
  block[2] = 19;  // from D19 up
  // Zero, left by the initialisation above, would be a valid index, that of the first entry; -1
  // matches no entry.
  for (int r = 0; r < kSizeRangeCount; ++r) block[kMethodGeneralGradeIndex0 + r] = -1;
  // Column, footing girder, footing small girder, girder and small girder main bars; not slabs
  // and walls.
  for (int k = 0; k < 5; ++k) block[kJointPart0 + k] = 1;
  // With kJointPart0 = 15 the loop has set entries 15 to 19; entries 20 and 21, the last of the
  // seven parts, keep 0.
  return block;
}

CMethodGeneralBlock LoadMethodGeneral(const std::string& projectFolder, std::string* fault) {
  CMethodGeneralBlock block = DefaultMethodGeneral();
  CCtrlDBMethodGeneral rs;
  InFolder(rs, projectFolder);
  // The defaults are set twice for two cases: those from the start remain when the table is empty,
  // those assigned below replace a record that a failed read left partly filled.
  if (!ReadSettingOf(rs, kSettingGeneralSpec, fault, [&] { rs.LoadSettings(block); }))
    block = DefaultMethodGeneral();
  return block;
}

void SaveMethodGeneral(const std::string& projectFolder, const CMethodGeneralBlock& block) {
  CCtrlDBMethodGeneral rs;
  InFolder(rs, projectFolder);
  CTransaction tx(rs.Connection());
  rs.SaveSettings(block);
  tx.Commit();
}

// ---- calculation settings ----

namespace {

// Block appears only in the return type, so callers must name both template arguments;
// SaveFirstRowOf deduces it from its parameter.
template <class Rs, class Block>
Block LoadFirstRowOf(const std::string& projectFolder, std::string* fault) {
  Block block{};
  Rs rs;
  InFolder(rs, projectFolder);
  if (!ReadSettingOf(rs, kSettingCalculation, fault, [&] { rs.LoadSettings(block); }))
    block = Block{};
  return block;
}

template <class Rs, class Block>
void SaveFirstRowOf(const std::string& projectFolder, const Block& block) {
  Rs rs;
  InFolder(rs, projectFolder);
  CTransaction tx(rs.Connection());
  rs.SaveSettings(block);
  tx.Commit();
}

}  // namespace

CCalcMethodGirderBlock LoadCalcMethodGirder(const std::string& projectFolder, std::string* fault) {
  return LoadFirstRowOf<CCtrlDBCalcMethodGirder, CCalcMethodGirderBlock>(projectFolder, fault);
}
CCalcMethodWallBlock LoadCalcMethodWall(const std::string& projectFolder, std::string* fault) {
  return LoadFirstRowOf<CCtrlDBCalcMethodWall, CCalcMethodWallBlock>(projectFolder, fault);
}
CCalcMethodSlabBlock LoadCalcMethodSlab(const std::string& projectFolder, std::string* fault) {
  return LoadFirstRowOf<CCtrlDBCalcMethodSlab, CCalcMethodSlabBlock>(projectFolder, fault);
}
void SaveCalcMethodGirder(const std::string& projectFolder, const CCalcMethodGirderBlock& block) {
  SaveFirstRowOf<CCtrlDBCalcMethodGirder>(projectFolder, block);
}
void SaveCalcMethodWall(const std::string& projectFolder, const CCalcMethodWallBlock& block) {
  SaveFirstRowOf<CCtrlDBCalcMethodWall>(projectFolder, block);
}
void SaveCalcMethodSlab(const std::string& projectFolder, const CCalcMethodSlabBlock& block) {
  SaveFirstRowOf<CCtrlDBCalcMethodSlab>(projectFolder, block);
}

// ---- girder general method ----

CGirderMethodBlock LoadGirderMethod(const std::string& projectFolder, std::string* fault) {
  CGirderMethodBlock block;
  CCtrlDBGirderMethod rs;
  InFolder(rs, projectFolder);
  if (!ReadSettingOf(rs, kSettingGirderMethod, fault, [&] { rs.LoadSettings(block); }))
    block = CGirderMethodBlock{};
  return block;
}

void ReplaceGirderMethod(const std::string& projectFolder, const CGirderMethodBlock& block) {
  CCtrlDBGirderMethod rs;
  InFolder(rs, projectFolder);
  CTransaction tx(rs.Connection());
  rbdb::DeleteAllRows(rs);
  rs.SaveSettings(block);
  tx.Commit();
}

std::vector<std::string> LoadGradeNames(const std::string& programFolder, std::string* fault) {
  std::vector<std::string> names;
  CCtrlDBMatrial rs;
  InFolder(rs, programFolder);
  if (!ReadSettingOf(rs, kSettingGrades, fault, [&] {
        CRecordsetOpen<CCtrlDBMatrial> open(rs);
        // Every row is taken, whatever its type: the position in this list is the grade index, and
        // leaving one out would shift all that follow.
        for (; !rs.IsEOF(); rs.MoveNext()) names.push_back(rs.m_MatrialName);
      }))
    names.clear();
  return names;
}

// ---- structure types ----

CStructTypes LoadStructTypes(const std::string& projectFolder, std::string* fault) {
  CStructTypes types{};
  CCtrlDBStructType rs;
  InFolder(rs, projectFolder);
  if (!ReadSettingOf(rs, kSettingStructTypes, fault, [&] { rs.LoadTypes(types); })) types = {};
  return types;
}

void SaveStructTypes(const std::string& projectFolder, const CStructTypes& types) {
  CCtrlDBStructType rs;
  InFolder(rs, projectFolder);
  CTransaction tx(rs.Connection());
  rs.SaveTypes(types);
  tx.Commit();
}

// ---- stock lengths in use ----

CStockChoices LoadStockChoices(const std::string& programFolder, std::string* fault) {
  CStockChoices choices;
  // The first list that cannot be read is told; each such list stays empty.
  std::string faults[3];
  CCtrlDBStdStock stock;
  InFolder(stock, programFolder);
  // The sort decides which lengths survive the limit of kMaxStockRows: of 35 rows the 30 shortest
  // are offered and the 5 longest are not.
  stock.m_strSort = "[Length]";
  if (!ReadSettingOf(stock, kSettingStockLengths, &faults[0], [&] {
        CRecordsetOpen<CCtrlDBStdStock> open(stock);
        for (; !stock.IsEOF() && choices.Lengths.size() < kMaxStockRows; stock.MoveNext())
          choices.Lengths.push_back(stock.m_Length);
      }))
    choices.Lengths.clear();
  CCtrlDBMatrial grades;
  InFolder(grades, programFolder);
  if (!ReadSettingOf(grades, kSettingGrades, &faults[1], [&] {
        CRecordsetOpen<CCtrlDBMatrial> open(grades);
        // Leaving out rows of other types means that a position here is not the grade index of
        // LoadGradeNames; the entry carries its code to identify the grade.
        for (; !grades.IsEOF(); grades.MoveNext())
          if (grades.m_Type == 0)
            choices.Grades.push_back({grades.m_Code, grades.m_MatrialName, grades.m_Type});
      }))
    choices.Grades.clear();
  CCtrlDBSizeInfo sizes;
  InFolder(sizes, programFolder);
  if (!ReadSettingOf(sizes, kSettingSizes, &faults[2], [&] {
        CRecordsetOpen<CCtrlDBSizeInfo> open(sizes);
        for (; !sizes.IsEOF(); sizes.MoveNext())
          if (sizes.m_UsingFlag != 0 && sizes.m_StockFlag != 0)
            choices.Sizes.push_back({sizes.m_Code, sizes.m_Name, sizes.m_WeightPerMeter,
                                     sizes.m_Value, sizes.m_UsingFlag, sizes.m_StockFlag,
                                     sizes.m_SpiralFlag});
      }))
    choices.Sizes.clear();
  // Goes through the texts in reading order, so if the lengths and the sizes both fail, the
  // lengths are told. `fault` is dereferenced and must not be null.
  for (const std::string& f : faults) KeepFirstFault(*fault, f);
  return choices;
}

namespace {

// Takes effect at the next open or requery, so it is called before the recordset is opened. The
// codes are widened to the 64-bit integer that a CDbValue holds.
void FilterStock(CCtrlDBUsingStock& rs, std::int32_t gradeCode, std::int32_t sizeCode) {
  rs.SetFilter("[MatrialCode] = ? AND [SizeCode] = ?",
               {std::int64_t{gradeCode}, std::int64_t{sizeCode}});
}

}  // namespace

// The result runs parallel to `lengths`: for 4000, 5000 and 6000 with a single row of length 5000
// and flag 1 it is 0, 1, 0.
std::vector<std::int32_t> LoadUsableFlags(const std::string& projectFolder,
                                          std::int32_t gradeCode, std::int32_t sizeCode,
                                          const std::vector<std::int32_t>& lengths,
                                          std::string* fault) {
  std::vector<std::int32_t> flags(lengths.size(), 0);
  CCtrlDBUsingStock rs;
  InFolder(rs, projectFolder);
  if (!ReadSettingOf(rs, kSettingStockInUse, fault, [&] {
        FilterStock(rs, gradeCode, sizeCode);
        CRecordsetOpen<CCtrlDBUsingStock> open(rs);
        for (; !rs.IsEOF(); rs.MoveNext()) {
          // The first match counts: a length listed twice gets its flag at the first place only.
          // If two rows have the same length, the one read later wins.
          auto found = std::find(lengths.begin(), lengths.end(), rs.m_Length);
          if (found != lengths.end())
            flags[static_cast<size_t>(found - lengths.begin())] = rs.m_Flag;
        }
      }))
    std::fill(flags.begin(), flags.end(), 0);
  return flags;
}

void SaveUsableFlags(const std::string& projectFolder, std::int32_t gradeCode,
                     std::int32_t sizeCode, const std::vector<std::int32_t>& lengths,
                     const std::vector<std::int32_t>& flags) {
  CCtrlDBUsingStock rs;
  InFolder(rs, projectFolder);
  auto conn = rs.Connection();
  CTransaction tx(conn);
  // Limited to this grade and size, because the table also holds the rows of the other
  // combinations, which must stay.
  conn->Exec("DELETE FROM [StockList] WHERE [MatrialCode] = ? AND [SizeCode] = ?",
             {std::int64_t{gradeCode}, std::int64_t{sizeCode}});
  // AddNew raises CDBException on a recordset that is not open. Opening after the delete keeps the
  // removed rows out of its snapshot.
  CRecordsetOpen<CCtrlDBUsingStock> open(rs);
  // Lists of unequal size are paired up to the shorter one; a length without a flag gets no row.
  const size_t count = std::min(lengths.size(), flags.size());
  for (size_t j = 0; j < count; ++j) {
    // No row means 0 when LoadUsableFlags reads back, so unflagged lengths are not stored. Any
    // other value is stored as 1.
    if (flags[j] == 0) continue;
    rs.AddNew();
    // AddNew clears the members and Update may load the current row back into them, so the codes
    // are set again for each row.
    rs.m_MatrialCode = gradeCode;
    rs.m_SizeCode = sizeCode;
    rs.m_Length = lengths[j];
    rs.m_Flag = 1;
    rs.Update();
  }
  tx.Commit();
}

// ---- print font ----

CLogFont DefaultPrintFont() {
  CLogFont font;
  // In a Windows font description a negative height is that of the characters, without the
  // internal leading that a positive cell height includes.
  font.lfHeight = -16;
  font.lfWeight = 400;
  font.lfCharSet = 128;       // SHIFTJIS_CHARSET
  font.lfOutPrecision = 3;    // OUT_STROKE_PRECIS
  font.lfClipPrecision = 2;   // CLIP_STROKE_PRECIS
  font.lfQuality = 1;
  font.lfPitchAndFamily = 17; // FIXED_PITCH | FF_ROMAN
  font.lfFaceName = "ＭＳ 明朝";
  return font;
}

CLogFont LoadPrintFont(const std::string& programFolder, std::string* fault) {
  CLogFont font = DefaultPrintFont();
  CCtrlDBFontA rs;
  InFolder(rs, programFolder);
  // Unlike the other loads, this one passes on the result of the read itself, so a false from
  // LoadFont leads to the default font just as a failed read does.
  if (!ReadSettingOf(rs, kSettingPrintFont, fault, [&] { return rs.LoadFont(font); }))
    font = DefaultPrintFont();
  return font;
}

void SavePrintFont(const std::string& programFolder, const CLogFont& font) {
  CCtrlDBFontA rs;
  InFolder(rs, programFolder);
  CTransaction tx(rs.Connection());
  CRecordsetOpen<CCtrlDBFontA> open(rs);
  // Only the first row is written; any further rows stay as they are.
  if (rs.IsEOF())
    rs.AddNew();
  else
    rs.Edit();
  // The members are filled only after AddNew or Edit, since AddNew clears them and would wipe
  // values set earlier.
  rs.m_lfHeight = font.lfHeight;
  rs.m_lfWidth = font.lfWidth;
  rs.m_lfEscapement = font.lfEscapement;
  rs.m_lfOrientation = font.lfOrientation;
  rs.m_lfWeight = font.lfWeight;
  rs.m_lfItalic = font.lfItalic;
  rs.m_lfUnderline = font.lfUnderline;
  rs.m_lfStrikeOut = font.lfStrikeOut;
  rs.m_lfCharSet = font.lfCharSet;
  rs.m_lfOutPrecision = font.lfOutPrecision;
  rs.m_lfClipPrecision = font.lfClipPrecision;
  rs.m_lfQuality = font.lfQuality;
  rs.m_lfPitchandFamily = font.lfPitchAndFamily;
  // The limit counts CP932 bytes, not characters: 15 double-byte characters take 30 bytes and fit,
  // a sixteenth would make 32 and leave no room for the terminating zero.
  rs.m_lfFaceName = rbtext::TruncateToCp932Bytes(font.lfFaceName, kFaceNameBytes);
  rs.Update();
  tx.Commit();
}
