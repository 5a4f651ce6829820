/*
 * Reads the control database's master tables into plain structs and vectors, and reads and stores
 * the current project folder. The list loads share one path: set m_strSort if order matters, open
 * the recordset through a local CRecordsetOpen, then walk the rows up to a capacity.
 * DoFieldExchange ties columns to the m_ members, which stand for the current row, so a row's
 * values are copied out before MoveNext. Of the methods here only StoreFolder writes, and it does
 * so inside a transaction.
 */
#include "common/db/ctrltables.h"

#include "common/db/dbfault.h"
#include "common/db/settingread.h"
#include "common/platform/files.h"
#include "common/platform/text.h"

CControlMasterRecordset::CControlMasterRecordset() { m_strFolder = rbfs::CurrentDirectory(); }

std::string CCtrlDBWorkFolder::GetFolder(std::string* fault) {
  std::string result;
  // The lambda fills result by reference, but result is returned only when ReadSettingOf reports
  // success; on failure the caller gets an empty string whatever was read.
  if (!ReadSettingOf(*this, kSettingWorkFolder, fault, [&] {
        CRecordsetOpen<CCtrlDBWorkFolder> open(*this);
        if (open && !IsEOF()) result = m_Folder;
      }))
    return {};
  return result;
}

bool FolderFitsColumn(const std::string& folder) {
  // The limit counts CP932 bytes, not characters or the string's own bytes: 127 double-byte
  // characters take 254 and fit, 128 take 256 and do not.
  return rbtext::Cp932ByteLength(folder) <= kFolderMaxBytes;
}

std::string NormalizeFolderName(const std::string& folder) {
  // The size check keeps the root: "/a/b//" becomes "/a/b", while "///" stops at "/". An empty
  // folder stays empty.
  std::string out = folder;
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

bool CCtrlDBWorkFolder::StoreFolder(const std::string& folder, std::string* error) {
  // This refusal leaves error untouched, so a false return without a reason means the folder is
  // too long.
  if (!FolderFitsColumn(folder)) return false;
  try {
    // Declared before the recordset guard, so that on an exception the guard is destroyed first
    // and the uncommitted transaction is rolled back after it.
    CTransaction tx(Connection());
    {
      CRecordsetOpen<CCtrlDBWorkFolder> open(*this);
      if (folder.empty()) {
        // Clearing removes every row, whereas storing a folder rewrites only the first and leaves
        // later rows alone.
        for (; !IsEOF(); MoveNext()) Delete();
      } else {
        if (IsEOF())
          AddNew();
        else
          Edit();
        m_Folder = folder;
        Update();
      }
    }
    // The inner block has ended the recordset guard by now, so the commit comes after the
    // recordset's use.
    tx.Commit();
    return true;
  } catch (const CDBException& e) {
    Close();
    if (error) *error = rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Control);
    return false;
  }
}

void CCtrlDBSizeInfo::DoFieldExchange(CFieldExchange& fx) {
  fx.Int("[Code]", m_Code);
  fx.Text("[Name]", m_Name);
  fx.Double("[WeightPerMeter]", m_WeightPerMeter);
  fx.Int("[Value]", m_Value);
  fx.Int("[UsingFlag]", m_UsingFlag);
  fx.Int("[StockFlag]", m_StockFlag);
  fx.Int("[SpiralFlag]", m_SpiralFlag);
}

int CCtrlDBSizeInfo::LoadSizes(CSizeEntry* entries, int capacity) {
  if (!entries) return 0;
  // The sort has to be set before the recordset is opened. The entries are filled by position, so
  // the value list must follow CSizeEntry's field order; swapping two integer flags would still
  // compile.
  m_strSort = "[Code]";
  CRecordsetOpen<CCtrlDBSizeInfo> open(*this);
  if (!open) return 0;
  int count = 0;
  for (; !IsEOF() && count < capacity; MoveNext(), ++count)
    entries[count] = {m_Code, m_Name, m_WeightPerMeter, m_Value, m_UsingFlag, m_StockFlag,
                      m_SpiralFlag};
  return count;
}

void CCtrlDBMatrial::DoFieldExchange(CFieldExchange& fx) {
  fx.Int("[Code]", m_Code);
  fx.Text("[MatrialName]", m_MatrialName);
  fx.Int("[Type]", m_Type);
}

int CCtrlDBMatrial::LoadMaterials(CMatrialEntry* entries, int capacity) {
  if (!entries) return 0;
  CRecordsetOpen<CCtrlDBMatrial> open(*this);
  if (!open) return 0;
  int count = 0;
  // A capacity of zero or less stores nothing, as the test runs before the first copy.
  for (; !IsEOF() && count < capacity; MoveNext(), ++count)
    entries[count] = {m_Code, m_MatrialName, m_Type};
  return count;
}

void CCtrlDBPartInfo::DoFieldExchange(CFieldExchange& fx) {
  fx.Int("[Code]", m_Code);
  fx.Text("[PartName]", m_PartName);
  fx.Long("[SameCode]", m_SameCode);
  fx.Int("[MasterFlag]", m_MasterFlag);
  fx.Int("[ModeFlag]", m_ModeFlag);
}

int CCtrlDBPartInfo::LoadParts(CPartInfoEntry* entries, int capacity) {
  if (!entries) return 0;
  m_strSort = "[Code]";
  CRecordsetOpen<CCtrlDBPartInfo> open(*this);
  if (!open) return 0;
  int count = 0;
  for (; !IsEOF() && count < capacity; MoveNext(), ++count)
    entries[count] = {m_Code, m_PartName, m_SameCode, m_MasterFlag, m_ModeFlag};
  return count;
}

std::vector<std::int32_t> CCtrlDBStdStock::LoadStandardLengths(int capacity) {
  std::vector<std::int32_t> lengths;
  m_strSort = "[Length]";
  CRecordsetOpen<CCtrlDBStdStock> open(*this);
  if (!open) return lengths;
  // Capacity limits the lengths kept, not the rows read: unflagged rows are passed over without
  // using up a place, unlike in LoadStockRows.
  for (; !IsEOF() && static_cast<int>(lengths.size()) < capacity; MoveNext())
    if (m_Flag != 0) lengths.push_back(m_Length);
  return lengths;
}

std::vector<CStockLengthEntry> CCtrlDBStdStock::LoadStockRows(int capacity) {
  std::vector<CStockLengthEntry> rows;
  m_strSort = "[Length]";
  CRecordsetOpen<CCtrlDBStdStock> open(*this);
  if (!open) return rows;
  for (; !IsEOF() && static_cast<int>(rows.size()) < capacity; MoveNext())
    rows.push_back({m_Length, m_Flag});
  return rows;
}

std::vector<std::string> CCtrlDBPartNameList::LoadNames() {
  std::vector<std::string> names;
  CRecordsetOpen<CCtrlDBPartNameList> open(*this);
  if (!open) return names;
  for (; !IsEOF(); MoveNext()) names.push_back(m_PartName);
  return names;
}

void CCtrlDBFontA::DoFieldExchange(CFieldExchange& fx) {
  fx.Long("[lfHeight]", m_lfHeight);
  fx.Long("[lfWidth]", m_lfWidth);
  fx.Long("[lfEscapement]", m_lfEscapement);
  fx.Long("[lfOrientation]", m_lfOrientation);
  fx.Long("[lfWeight]", m_lfWeight);
  fx.Byte("[lfItalic]", m_lfItalic);
  fx.Byte("[lfUnderline]", m_lfUnderline);
  fx.Byte("[lfStrikeOut]", m_lfStrikeOut);
  fx.Byte("[lfCharSet]", m_lfCharSet);
  fx.Byte("[lfOutPrecision]", m_lfOutPrecision);
  fx.Byte("[lfClipPrecision]", m_lfClipPrecision);
  fx.Byte("[lfQuality]", m_lfQuality);
  fx.Byte("[lfPitchandFamily]", m_lfPitchandFamily);
  fx.Text("[lfFaceName]", m_lfFaceName);
}

bool CCtrlDBFontA::LoadFont(CLogFont& font) {
  CRecordsetOpen<CCtrlDBFontA> open(*this);
  // On false the caller's font keeps its earlier contents.
  if (!open || IsEOF()) return false;
  font = {m_lfHeight,   m_lfWidth,       m_lfEscapement,   m_lfOrientation, m_lfWeight,
          m_lfItalic,   m_lfUnderline,   m_lfStrikeOut,    m_lfCharSet,     m_lfOutPrecision,
          m_lfClipPrecision, m_lfQuality, m_lfPitchandFamily, {}};
  // The face-name field of a font description holds 31 characters; a longer stored name is cut.
  font.lfFaceName = m_lfFaceName;
  size_t chars = 0;
  for (size_t i = 0; i < font.lfFaceName.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so only the others are counted. The
    // cut falls where the 32nd character starts and never splits one: 40 three-byte characters are
    // cut to 93 bytes.
    if ((static_cast<unsigned char>(font.lfFaceName[i]) & 0xC0) != 0x80 && ++chars > 31) {
      font.lfFaceName.resize(i);
      break;
    }
  }
  return true;
}
