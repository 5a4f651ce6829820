#pragma once
// Section registers of the project database: column sections "[PartChain]", girder sections
// "[PartGirder]" with their position texts "[PartGirderStr]", slab sections "[PartSlab]" and
// wall sections "[PartWall]". Each recordset binds its columns straight to the fields of an
// in-memory section record, so GetRecord and SetRecord are plain copies and cannot disagree
// with the column list. Record fields are declared in record order (the order the member
// programs and engines address them in), which differs from the tables' column order.
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/locations.h"
#include "common/db/recordset.h"

// Section tables are reached under the lower-case spelling of the project database file. The
// file is the project database, so the first section table a process reaches brings an older
// project up to date as every recordset of that file does (CRecordset::Connection).
class CSectionRecordset : public CRecordset {
 public:
  std::string GetDatabaseFile() const override { return kProjectDbFileLower; }
};

// One column section (88 fields). Sides X, Y, XX, YY; F, P and secondary ("Sub") hoop sets.
struct CPartChainRecord {
  std::int32_t RcdNo = 0;
  std::string Mark;
  std::int32_t Circle = 0, Type = 0, Floor = 0;
  std::int32_t SizeX = 0, SizeY = 0, SizeXX = 0, SizeYY = 0;  // mm
  std::int32_t MainMatrialXIndex = 0, MainMatrialYIndex = 0, MainMatrialXXIndex = 0,
               MainMatrialYYIndex = 0;
  std::int32_t SizeTypeMainXIndex = 0, SizeTypeMainYIndex = 0, SizeTypeMainXXIndex = 0,
               SizeTypeMainYYIndex = 0;
  std::int32_t MainSizeX = 0, MainSizeY = 0, MainSizeXX = 0, MainSizeYY = 0;
  std::int32_t MainPieceX = 0, MainPieceY = 0, MainPieceXX = 0, MainPieceYY = 0;
  std::int32_t FMainMatrialXIndex = 0, FMainMatrialYIndex = 0, FMainMatrialXXIndex = 0,
               FMainMatrialYYIndex = 0;
  std::int32_t FSizeTypeMainXIndex = 0, FSizeTypeMainYIndex = 0, FSizeTypeMainXXIndex = 0,
               FSizeTypeMainYYIndex = 0;
  std::int32_t FMainSizeX = 0, FMainSizeY = 0, FMainSizeXX = 0, FMainSizeYY = 0;
  std::int32_t FMainPieceX = 0, FMainPieceY = 0, FMainPieceXX = 0, FMainPieceYY = 0;
  // fields 41..60
  std::int32_t HoopMainMatrialIndex = 0, HoopMainTypeIndex = 0, HoopMainSize = 0,
               HoopMainPitch = 0;
  std::int32_t HoopMainMatrialSubIndex = 0, HoopMainTypeSubIndex = 0, HoopMainSizeSub = 0,
               HoopMainPitchSub = 0;
  std::int32_t HoopMainPieceX = 0, HoopMainPieceY = 0, HoopTypeListMainIndex = 0;
  std::int32_t HoopMainMatrialPIndex = 0, HoopMainTypePIndex = 0, HoopMainSizeP = 0,
               HoopMainPitchP = 0;
  std::int32_t HoopMainMatrialSubPIndex = 0, HoopMainTypeSubPIndex = 0, HoopMainSizeSubP = 0,
               HoopMainPitchSubP = 0;
  std::int32_t HoopMainPieceXP = 0;
  // fields 61..73
  std::int32_t HoopMainPieceYP = 0, HoopTypeListMainPIndex = 0;
  std::int32_t HoopMainMatrialFIndex = 0, HoopMainTypeFIndex = 0, HoopMainSizeF = 0,
               HoopMainPitchF = 0;
  std::int32_t HoopMainMatrialSubFIndex = 0, HoopMainTypeSubFIndex = 0, HoopMainSizeSubF = 0,
               HoopMainPitchSubF = 0;
  std::int32_t HoopMainPieceXF = 0, HoopMainPieceYF = 0, HoopTypeListMainFIndex = 0;
  // fields 74..80: sub hoops
  std::int32_t SubMatrialIndex = 0, SubTypeIndex = 0, SubSize = 0, SubPitch = 0, SubPieceX = 0,
               SubPieceY = 0, SubHoopTypeListIndex = 0;
  // fields 81..87: Dia hoops
  std::int32_t DiaMatrialIndex = 0, DiaTypeIndex = 0, DiaSize = 0, DiaPitch = 0, DiaPieceX = 0,
               DiaPieceY = 0, DiaHoopTypeListIndex = 0;
  bool operator==(const CPartChainRecord&) const = default;
};

// One girder section (88 fields). Positions 0..2 along the girder, layers 0..2 of main bars.
struct CPartGirderRecord {
  std::int32_t RcdNo = 0;
  std::string Mark;
  std::int32_t Floor = 0;  // -1 = every floor
  std::int32_t Type = 0;   // girder kind 0..3
  std::int32_t Canti = 0;
  std::int32_t StatusType = 0;  // layout code: 3 reverses the positions, 6 uses PartStr
  std::int32_t SizeX[3] = {};   // width (mm) per position
  std::int32_t SizeY[3] = {};   // depth (mm) per position
  std::int32_t CMBMainMatrialIndex = 0, STPMtrialIndex = 0, STPSubMatrialIndex = 0,
               STPTypeListIndex = 0;
  // Layer-0 sizes per position, a copy of MainSizeUL[0] / MainSizeDL[0] made on reading.
  std::int32_t MainSizeU[3] = {};
  std::int32_t MainSizeD[3] = {};
  std::int32_t MainSizeUL[3][3] = {};  // top sizes [layer][position]; these are stored
  std::int32_t MainSizeDL[3][3] = {};  // bottom sizes [layer][position]
  std::int32_t MainPieceU[3][3] = {};  // top counts [position][layer]
  std::int32_t MainPieceD[3][3] = {};  // bottom counts [position][layer]
  std::int32_t STPSize[3] = {}, STPPitch[3] = {};
  std::int32_t STPSubSize[3] = {}, STPSubPitch[3] = {}, STPSubPiece[3] = {};
  std::int32_t BerrySize[3] = {}, BerryPiece[3] = {};
  std::int32_t BerryFPitch[3] = {}, BerryFSize[3] = {};  // web-bar ties
  std::string PartStr[3];  // position texts of "[PartGirderStr]"
  bool operator==(const CPartGirderRecord&) const = default;
};

// One slab section (59 fields).
struct CPartSlabRecord {
  std::int32_t RcdNo = 0;
  std::string Mark;
  std::string Floor;  // "*" = every floor, else a decimal floor index
  std::int32_t Type = 0, SW = 0, Thickness = 0, Vend = 0;
  // [direction 0 short, 1 long][face 0 top, 1 bottom][zone][first size, second size, pitch]
  std::int32_t Bar[2][2][3][3] = {};
  std::int32_t Force0SholderSize = 0, Force0UpperSize = 0, Force0UpperPiece = 0,
               Force0LowerSize = 0, Force0LowerPiece = 0;
  std::int32_t Force1SholderSize = 0, Force1UpperSize = 0, Force1UpperPiece = 0,
               Force1LowerSize = 0, Force1LowerPiece = 0;
  // The section's "[PartSlabSub]" values; the slab table itself leaves them alone.
  std::int32_t Size0 = 0, Pitch00 = 0, Pitch01 = 0, Size1 = 0, Pitch10 = 0, Pitch11 = 0;
  bool operator==(const CPartSlabRecord&) const = default;
};

// One wall section (86 fields).
struct CPartWallRecord {
  std::int32_t RcdNo = 0;
  std::string Mark;
  std::int32_t FloorIndex = 0;  // -1 = every floor
  std::int32_t Type = 0, Chidori = 0, Thickness = 0, SW = 0, ForceTypeIndex = 0;
  std::int32_t VerHorType[2][2][3] = {};  // groups 00, 01, 10, 11: first size, second size, pitch
  std::int32_t TopHorizon[4][4] = {};     // size, pitch, type index, length
  std::int32_t TopVertical[4][4] = {};    // size, pitch, type index, length
  // Force items 000, 001, 010, 011, 020, 021, 100, 101, 110, 111, 120, 121: size, count.
  std::int32_t Force[12][2] = {};
  std::int32_t RestFSizeH1 = 0, RestFSizeH2 = 0, RestFPitchH = 0, RestFSizeV1 = 0,
               RestFSizeV2 = 0, RestFPitchV = 0, RestFLength = 0;
  std::int32_t RSize = 0, RHPitch = 0, RVPitch = 0;
  bool operator==(const CPartWallRecord&) const = default;
};

class CCtrlDBPartChain : public CSectionRecordset {
 public:
  CCtrlDBPartChain() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[PartChain]"; }
  std::vector<std::string> IndexedColumns() const override { return {"[RcdNo]"}; }
  void DoFieldExchange(CFieldExchange& fx) override;
  void GetRecord(CPartChainRecord& record) const { record = m_Record; }
  // The reverse of GetRecord: the row being added or edited takes every field of the record.
  void SetRecord(const CPartChainRecord& record) { m_Record = record; }
  CPartChainRecord m_Record;  // the bound columns
};

class CCtrlDBPartGirder : public CSectionRecordset {
 public:
  CCtrlDBPartGirder() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[PartGirder]"; }
  std::vector<std::string> IndexedColumns() const override { return {"[RcdNo]"}; }
  void DoFieldExchange(CFieldExchange& fx) override;
  // Copies the current row into the record; the position texts are left as they are.
  void GetRecord(CPartGirderRecord& record) const;
  // The reverse of GetRecord; the layer-0 sizes are written from MainSizeUL[0] / MainSizeDL[0].
  void SetRecord(const CPartGirderRecord& record);
  // Number 0, mark empty, floor -1, web-bar tie pitches 1000 and sizes 10, the rest 0 or empty.
  static bool InitRecord(CPartGirderRecord* record);
  // The girder section of a span: `InitRecord`, then the first row whose mark equals `mark`
  // exactly (letter case included) registered for `floor` or else for every floor; for layout 6
  // its position texts are read too. False (record as InitRecord left it) when none matches.
  bool LoadSectionForSpan(const std::string& mark, int floor, CPartGirderRecord& record);
  CPartGirderRecord m_Record;  // the bound columns (MainSizeU/D and PartStr unbound)
};

class CCtrlDBPartGirderStr : public CSectionRecordset {
 public:
  CCtrlDBPartGirderStr() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[PartGirderStr]"; }
  std::vector<std::string> IndexedColumns() const override { return {"[RcdNo]"}; }
  void DoFieldExchange(CFieldExchange& fx) override;
  void GetRecord(CPartGirderRecord& record) const;
  void SetRecord(const CPartGirderRecord& record);
  // The texts of section n into the record (empty when the section has no row); true when the
  // table could be read.
  bool LoadByRcdNo(std::int32_t n, CPartGirderRecord& record);
  std::int32_t m_RcdNo;
  std::string m_PartStr00, m_PartStr01, m_PartStr02;
};

class CCtrlDBPartSlab : public CSectionRecordset {
 public:
  CCtrlDBPartSlab() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[PartSlab]"; }
  std::vector<std::string> IndexedColumns() const override { return {"[RcdNo]"}; }
  void DoFieldExchange(CFieldExchange& fx) override;
  // Fields 0..52; the "[PartSlabSub]" values of the record are left as they are.
  void GetRecord(CPartSlabRecord& record) const;
  void SetRecord(const CPartSlabRecord& record);
  CPartSlabRecord m_Record;
};

class CCtrlDBPartWall : public CSectionRecordset {
 public:
  CCtrlDBPartWall() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[PartWall]"; }
  std::vector<std::string> IndexedColumns() const override { return {"[RcdNo]"}; }
  void DoFieldExchange(CFieldExchange& fx) override;
  void GetRecord(CPartWallRecord& record) const { record = m_Record; }
  void SetRecord(const CPartWallRecord& record) { m_Record = record; }
  CPartWallRecord m_Record;
};
