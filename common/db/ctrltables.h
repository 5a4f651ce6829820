#pragma once
// Tables of the control database "CTRLMAIN.mdb" in the program folder: the current project
// folder, the bar sizes, steel grades, member kinds, standard stock lengths, the print font and
// the list of registered project folders.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/locations.h"
#include "common/db/recordset.h"

class CControlRecordset : public CRecordset {
 public:
  std::string GetDatabaseFile() const override { return kControlDbFile; }
};

// The masters other than "[WorkFolder]" and "[FolderList]" take the current directory (the
// program folder) as their folder when constructed.
class CControlMasterRecordset : public CControlRecordset {
 public:
  CControlMasterRecordset();
};

// The most CP932 bytes a stored project folder ("[Folder]", "[FolderName]") may take. A longer
// folder is refused, never cut: a cut path names another folder, and the next program would
// not find its project.
inline constexpr std::size_t kFolderMaxBytes = 255;
// True when the folder fits the folder columns (kFolderMaxBytes).
bool FolderFitsColumn(const std::string& folder);
// A folder as stored in "[FolderName]": without trailing separators (the project database is
// found by appending its file name).
std::string NormalizeFolderName(const std::string& folder);

class CCtrlDBWorkFolder : public CControlRecordset {
 public:
  CCtrlDBWorkFolder() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[WorkFolder]"; }
  void DoFieldExchange(CFieldExchange& fx) override { fx.Text("[Folder]", m_Folder); }
  // The folder of the first row; empty when there is none or the database cannot be read, and
  // then `fault` says why (kMsgSettingUnreadable, kSettingWorkFolder): a row that
  // cannot be read is not "no project chosen".
  std::string GetFolder(std::string* fault);
  // Makes `folder` the current project: the first row is rewritten, or added when the table is
  // empty. An empty folder clears the table. False when the folder is longer than the column
  // holds (FolderFitsColumn) or the database cannot be opened or written (nothing is changed
  // then; `error`, when given, gets the database's reason).
  bool StoreFolder(const std::string& folder, std::string* error = nullptr);
  std::string m_Folder;
};

struct CSizeEntry {
  std::int32_t Code = 0;
  std::string Name;
  double WeightPerMeter = 0.0;  // kg per metre of bar
  std::int32_t Value = 0;       // nominal diameter, mm
  std::int32_t UsingFlag = 0;
  std::int32_t StockFlag = 0;
  std::int32_t SpiralFlag = 0;
  bool operator==(const CSizeEntry&) const = default;
};

struct CMatrialEntry {
  std::int32_t Code = 0;
  std::string MatrialName;
  std::int32_t Type = 0;
  bool operator==(const CMatrialEntry&) const = default;
};

struct CPartInfoEntry {
  std::int32_t Code = 0;
  std::string PartName;
  std::int32_t SameCode = 0;
  std::int32_t MasterFlag = 0;
  std::int32_t ModeFlag = 0;
  bool operator==(const CPartInfoEntry&) const = default;
};

class CCtrlDBSizeInfo : public CControlMasterRecordset {
 public:
  CCtrlDBSizeInfo() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[SizeInfo]"; }
  void DoFieldExchange(CFieldExchange& fx) override;
  // Sizes in ascending code, at most `capacity`; returns the number stored.
  int LoadSizes(CSizeEntry* entries, int capacity);
  std::int32_t m_Code, m_Value, m_UsingFlag, m_StockFlag, m_SpiralFlag;
  std::string m_Name;
  double m_WeightPerMeter;
};

class CCtrlDBMatrial : public CControlMasterRecordset {
 public:
  CCtrlDBMatrial() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[Matrial]"; }
  void DoFieldExchange(CFieldExchange& fx) override;
  // Grades in the table's own order, at most `capacity`.
  int LoadMaterials(CMatrialEntry* entries, int capacity);
  std::int32_t m_Code, m_Type;
  std::string m_MatrialName;
};

class CCtrlDBPartInfo : public CControlMasterRecordset {
 public:
  CCtrlDBPartInfo() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[PartInfo]"; }
  void DoFieldExchange(CFieldExchange& fx) override;
  int LoadParts(CPartInfoEntry* entries, int capacity);
  std::int32_t m_Code, m_SameCode, m_MasterFlag, m_ModeFlag;
  std::string m_PartName;
};

// One standard stock length as stored: its length (mm) and whether it is offered.
struct CStockLengthEntry {
  std::int32_t Length = 0;
  std::int32_t Flag = 0;
  bool operator==(const CStockLengthEntry&) const = default;
};

class CCtrlDBStdStock : public CControlMasterRecordset {
 public:
  CCtrlDBStdStock() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[StockMaster]"; }
  void DoFieldExchange(CFieldExchange& fx) override {
    fx.Long("[Length]", m_Length);
    fx.Int("[Flag]", m_Flag);
  }
  // Flagged lengths in ascending order, at most `capacity` (mm).
  std::vector<std::int32_t> LoadStandardLengths(int capacity = 30);
  // The first `capacity` rows by length, flagged or not, as (length, flag); later rows are not
  // kept. An empty table gives none; a database error raises CDBException.
  std::vector<CStockLengthEntry> LoadStockRows(int capacity = 30);
  std::int32_t m_Length, m_Flag;
};

// "[PartNameList]": the part names offered for typing in a fabrication line.
class CCtrlDBPartNameList : public CControlMasterRecordset {
 public:
  CCtrlDBPartNameList() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[PartNameList]"; }
  void DoFieldExchange(CFieldExchange& fx) override {
    fx.Long("[Code]", m_Code);
    fx.Text("[PartName]", m_PartName);
  }
  // Every "[PartName]" in table order; none when the table cannot be opened.
  std::vector<std::string> LoadNames();
  std::int32_t m_Code;
  std::string m_PartName;
};

// The print font as the fields of a logical-font description.
struct CLogFont {
  std::int32_t lfHeight = 0, lfWidth = 0, lfEscapement = 0, lfOrientation = 0, lfWeight = 0;
  std::uint8_t lfItalic = 0, lfUnderline = 0, lfStrikeOut = 0, lfCharSet = 0,
               lfOutPrecision = 0, lfClipPrecision = 0, lfQuality = 0, lfPitchAndFamily = 0;
  std::string lfFaceName;  // at most 31 characters
  bool operator==(const CLogFont&) const = default;
};

class CCtrlDBFontA : public CControlMasterRecordset {
 public:
  CCtrlDBFontA() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[FontInfoA]"; }
  void DoFieldExchange(CFieldExchange& fx) override;
  // The first row as a font description; false when the table is empty.
  bool LoadFont(CLogFont& font);
  std::int32_t m_lfHeight, m_lfWidth, m_lfEscapement, m_lfOrientation, m_lfWeight;
  std::uint8_t m_lfItalic, m_lfUnderline, m_lfStrikeOut, m_lfCharSet, m_lfOutPrecision,
      m_lfClipPrecision, m_lfQuality, m_lfPitchandFamily;
  std::string m_lfFaceName;
};

class CCtrlDBFolderList : public CControlRecordset {
 public:
  CCtrlDBFolderList() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[FolderList]"; }
  void DoFieldExchange(CFieldExchange& fx) override {
    fx.Long("[Index]", m_Index);
    fx.Text("[FolderName]", m_FolderName);
    fx.Long("[GroupCode]", m_GroupCode);
  }
  std::int32_t m_Index, m_GroupCode;
  std::string m_FolderName;
};
