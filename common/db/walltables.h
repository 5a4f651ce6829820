#pragma once
// Wall registrations "[SingleWall]" with their openings "[SingleWallOpening]" and slab
// registrations "[SingleSlab]" of the project database.
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/projectrecordset.h"

inline constexpr int kWallOpenings = 20;  // openings of a wall
inline constexpr int kSlabEdges = 8;      // edge girders of a slab

// One opening: Height comes second here although it is the last column. Sizes in mm.
struct CWallOpeningEntry {
  std::int32_t Width = 0, Height = 0, Horiz = 0, Vert = 0, Type = 0;
  bool operator==(const CWallOpeningEntry&) const = default;
};

// An extra bar set of a wall; MatrialIndex -1 means none.
struct CWallDetailEntry {
  std::int32_t Thickness = 0, MatrialIndex = 0, Size = 0, Piece = 0, Pitch = 0;
  bool operator==(const CWallDetailEntry&) const = default;
};

struct CSingleWallRecord {
  std::int32_t RcdNo = 0;
  std::int32_t Floor = 0;
  std::string GroupInfo;  // reference-position text
  std::string Mark;       // wall section mark
  std::int32_t Multiple = 0, Height = 0, SpanLength = 0;
  std::string UpperMark;
  std::int32_t UpperThickness = 0, UpperLevel = 0;
  std::string LowerMark;
  std::int32_t LowerThickness = 0, LowerLevel = 0;
  std::int32_t UpperEstTypeIndex = 0, LowerEstTypeIndex = 0, LeftEstTypeIndex = 0,
               RightEstTypeIndex = 0;
  CWallDetailEntry Detail[2];
  std::int32_t OpenCount = 0;
  CWallOpeningEntry Openings[kWallOpenings];
  bool operator==(const CSingleWallRecord&) const = default;
};

// One edge girder of a slab with the anchorage of its upper and lower bars.
struct CSlabEdgeEntry {
  std::string GirderName;
  std::int32_t StdLength = 0;
  std::int32_t EstTypeUpperIndex = 0;
  std::string EstValueUpperStr;
  std::int32_t EstTypeLowerIndex = 0;
  std::string EstValueLowerStr;
  bool operator==(const CSlabEdgeEntry&) const = default;
};

struct CStructSlabRecord {
  std::int32_t RcdNo = 0;
  std::int32_t Floor = 0;
  std::string GroupInfo;
  std::string Mark;  // slab section mark
  std::int32_t ShortLength = 0, LongLength = 0, Multiple = 0, Basis = 0;
  std::int32_t Points[16] = {};  // "[Point00]", "[Point01]", "[Point10]" ... "[Point71]"
  std::int32_t EnableNumber = 0;
  CSlabEdgeEntry EstData[kSlabEdges];
  bool operator==(const CStructSlabRecord&) const = default;
};

class CCtrlDBSingleWall : public CProjectRecordset {
 public:
  CCtrlDBSingleWall() { ClearFieldMembers(); }
  std::string GetDatabaseFile() const override { return kProjectDbFileLower; }
  std::string GetDefaultSQL() const override { return "[SingleWall]"; }
  std::vector<std::string> IndexedColumns() const override { return {"[RcdNo]"}; }
  void DoFieldExchange(CFieldExchange& fx) override;

  // The 28 columns; the openings are not touched.
  void GetRecord(CSingleWallRecord* record);
  void SetRecord(const CSingleWallRecord* record);
  // A new wall: Floor 1, Multiple 1, LowerEstTypeIndex 3, both extra bar sets without grade
  // (-1), the rest 0 or empty, all openings cleared.
  bool InitRecord(CSingleWallRecord* record);
  bool LoadRecord(std::int32_t n, CSingleWallRecord* record);
  bool SaveRecord(std::int32_t n, CSingleWallRecord* record);
  std::int32_t GetLastRcdNo();

  std::int32_t m_RcdNo, m_Floor;
  std::string m_GroupInfo, m_Mark;
  std::int32_t m_Multiple, m_Height, m_SpanLength;
  std::string m_UpperMark;
  std::int32_t m_UpperThickness, m_UpperLevel;
  std::string m_LowerMark;
  std::int32_t m_LowerThickness, m_LowerLevel;
  std::int32_t m_UpperEstTypeIndex, m_LowerEstTypeIndex, m_LeftEstTypeIndex,
      m_RightEstTypeIndex;
  std::int32_t m_DetailThickness[2], m_DetailMatrialIndex[2], m_DetailSize[2],
      m_DetailPiece[2], m_DetailPitch[2];
  std::int32_t m_OpenCount;
};

class CCtrlDBWallOpening : public CProjectRecordset {
 public:
  CCtrlDBWallOpening() { ClearFieldMembers(); }
  std::string GetDatabaseFile() const override { return kProjectDbFileLower; }
  std::string GetDefaultSQL() const override { return "[SingleWallOpening]"; }
  std::vector<std::string> IndexedColumns() const override { return {"[RcdNo]"}; }
  void DoFieldExchange(CFieldExchange& fx) override;

  // Writes openings 0 .. count-1 of wall n as rows with "[Index]" 0 .. count-1, whatever their
  // values, in one transaction. True when there is nothing to write; false when the table cannot
  // be opened or written (a read-only database).
  bool AppendByRcdNo(std::int32_t n, const CWallOpeningEntry* openings, int count);
  // The k-th row of wall n in "[Index]" order goes to opening k, up to `maximum` rows.
  bool LoadByRcdNo(std::int32_t n, CWallOpeningEntry* openings, int maximum);
  // Deletes the opening rows of wall n in one transaction.
  void DeleteByRcdNo(std::int32_t n);

  std::int32_t m_RcdNo, m_Index, m_Width, m_Horiz, m_Vert, m_Type, m_Height;
};

class CCtrlDBStructSlab : public CProjectRecordset {
 public:
  CCtrlDBStructSlab() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[SingleSlab]"; }
  std::vector<std::string> IndexedColumns() const override { return {"[RcdNo]"}; }
  void DoFieldExchange(CFieldExchange& fx) override;

  void GetRecord(CStructSlabRecord* record);
  void SetRecord(const CStructSlabRecord* record);
  // A new slab: Floor 1, Multiple 1, the rest 0 or empty.
  bool InitRecord(CStructSlabRecord* record);
  bool LoadRecord(std::int32_t n, CStructSlabRecord* record);
  bool SaveRecord(std::int32_t n, CStructSlabRecord* record);
  std::int32_t GetLastRcdNo();

  std::int32_t m_RcdNo, m_Floor;
  std::string m_GroupInfo, m_Mark;
  std::int32_t m_ShortLength, m_LongLength, m_Multiple, m_Basis;
  std::int32_t m_Point[16];
  std::int32_t m_EnableNumber;
  std::string m_EstGirderName[kSlabEdges];
  std::int32_t m_EstStdLength[kSlabEdges], m_EstTypeUpperIndex[kSlabEdges];
  std::string m_EstValueUpperStr[kSlabEdges];
  std::int32_t m_EstTypeLowerIndex[kSlabEdges];
  std::string m_EstValueLowerStr[kSlabEdges];
};

// A wall with its openings, as the wall program loads and saves it. The load reads at most
// OpenCount openings (never more than the record holds). The save writes the wall, deletes its
// opening rows and appends OpenCount openings inside one transaction.
bool LoadSingleWall(const std::string& folder, std::int32_t n, CSingleWallRecord* record);
bool SaveSingleWall(const std::string& folder, std::int32_t n, CSingleWallRecord* record);
