#pragma once
// Footing sections "[PartBase]" with their bar rows "[PartBaseDetail]", footing registrations
// "[SingleBase]" and pedestal registrations "[SingleBaseChain]" of the project database.
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/projectrecordset.h"

// One bar row of a footing section; Used non-zero when the row exists.
struct CPartBaseDetailEntry {
  std::int32_t Used = 0;
  std::int32_t StartPos0 = 0, EndPos0 = 0, Size0 = 0, Piece0 = 0, Pitch0 = 0;
  std::int32_t StartPos1 = 0, EndPos1 = 0, Size1 = 0, Piece1 = 0, Pitch1 = 0;
  bool operator==(const CPartBaseDetailEntry&) const = default;
};

// One footing section. Details[g][e] is the "[PartBaseDetail]" row with PartIndex g and
// PosIndex e.
struct CPartBaseRecord {
  std::int32_t RcdNo = 0;
  std::string Mark;
  std::int32_t FloorIndex = 0, TypeIndex = 0;
  std::int32_t Size[8] = {};
  std::int32_t Height = 0, SubHeight = 0;
  std::int32_t CenterSize = 0, CenterPitch = 0;
  std::int32_t DiaSize = 0, DiaPiece = 0;
  std::int32_t SideSize = 0, SidePiece = 0, SidePitch = 0;
  std::int32_t SkirtType = 0, SkirtSize = 0, SkirtPitch = 0;
  CPartBaseDetailEntry Details[4][8];
  std::int32_t PointFlags[8] = {};
  std::int32_t Points[16] = {};  // "[Point00]", "[Point01]", "[Point10]" ... "[Point71]"
  std::int32_t AnchStdType0 = 0, AnchStdType1 = 0;
  std::int32_t AnchPartialType0 = 0, AnchPartialType1 = 0;
  std::int32_t AnchTypeIndex = 0;
  std::int32_t SkirtEdgeLength0 = 0, SkirtEdgeLength1 = 0;
  bool operator==(const CPartBaseRecord&) const = default;
};

struct CSingleBaseRecord {
  std::int32_t RcdNo = 0;
  std::int32_t Floor = 0;
  std::string Mark;  // footing section mark
  std::int32_t Multiple = 0;
  std::int32_t Length = 0;
  std::string BaseInfo;
  std::int32_t Anchor[8] = {};
  bool operator==(const CSingleBaseRecord&) const = default;
};

struct CSingleBaseChainRecord {
  std::int32_t RcdNo = 0;
  std::int32_t Floor = 0;
  std::string Mark;         // pedestal mark
  std::string StandardPos;  // reference position text
  std::int32_t Height = 0, Multiple = 0, UpperSpace = 0, LowerSpace = 0;
  std::int32_t TopSize = 0, TopPiece = 0;
  std::int32_t AnchorD = 0, AnchorM = 0;
  std::int32_t UpperHookType = 0, LowerAnchorType = 0;
  bool operator==(const CSingleBaseChainRecord&) const = default;
};

class CCtrlDBPartBase : public CProjectRecordset {
 public:
  CCtrlDBPartBase() { ClearFieldMembers(); }
  std::string GetDatabaseFile() const override { return kProjectDbFileLower; }
  std::string GetDefaultSQL() const override { return "[PartBase]"; }
  std::vector<std::string> IndexedColumns() const override { return {"[RcdNo]"}; }
  void DoFieldExchange(CFieldExchange& fx) override;

  void GetRecord(CPartBaseRecord* record);
  void SetRecord(const CPartBaseRecord* record);
  // FloorIndex -1, TypeIndex 1, AnchPartialType0 40, AnchStdType0 20, SkirtEdgeLength0 15,
  // everything else 0 or empty, every detail row unused. False for a null record.
  bool InitRecord(CPartBaseRecord* record);
  // The section head only; its bar rows come with CCtrlDBPartBaseDetail::LoadByRcdNo.
  bool LoadRecord(std::int32_t n, CPartBaseRecord* record);
  bool SaveRecord(std::int32_t n, CPartBaseRecord* record);
  // "[RcdNo]" of the last row in the caller's filter and sort; 0 when there is none.
  std::int32_t GetLastRcdNo();

  std::int32_t m_RcdNo;
  std::string m_Mark;
  std::int32_t m_FloorIndex, m_TypeIndex;
  std::int32_t m_Size[8];
  std::int32_t m_Height, m_SubHeight, m_CenterSize, m_CenterPitch, m_DiaSize, m_DiaPiece,
      m_SideSize, m_SidePiece, m_SidePitch, m_SkirtType, m_SkirtSize, m_SkirtPitch;
  std::int32_t m_AnchPartialType0, m_AnchPartialType1, m_AnchStdType0, m_AnchStdType1,
      m_AnchTypeIndex;
  std::int32_t m_Point[16];
  std::int32_t m_PointFlag[8];
  std::int32_t m_SkirtEdgeLength0, m_SkirtEdgeLength1;
};

class CCtrlDBPartBaseDetail : public CProjectRecordset {
 public:
  CCtrlDBPartBaseDetail() { ClearFieldMembers(); }
  std::string GetDatabaseFile() const override { return kProjectDbFileLower; }
  std::string GetDefaultSQL() const override { return "[PartBaseDetail]"; }
  std::vector<std::string> IndexedColumns() const override { return {"[RcdNo]"}; }
  void DoFieldExchange(CFieldExchange& fx) override;

  // Adds one row (Status 1) for every used entry of group g's eight entries. The recordset must
  // be open already. True when at least one row was written.
  bool AppendByRcdNo(std::int32_t n, std::int32_t g, const CPartBaseDetailEntry* entries);
  // Clears the values of all 32 entries (the Used flags stay), then marks and fills the entry
  // of every row of section n. Rows whose PartIndex or PosIndex lies outside 0..3 / 0..7 are
  // skipped. Returns false in every case.
  bool LoadByRcdNo(std::int32_t n, CPartBaseDetailEntry* group0, CPartBaseDetailEntry* group1,
                   CPartBaseDetailEntry* group2, CPartBaseDetailEntry* group3);
  // Deletes the bar rows of section n in one transaction.
  void DeleteByRcdNo(std::int32_t n);

  std::int32_t m_RcdNo, m_PartIndex, m_PosIndex, m_Status;
  std::int32_t m_StartPos0, m_StartPos1, m_EndPos0, m_EndPos1, m_Size0, m_Size1, m_Piece0,
      m_Piece1, m_Pitch0, m_Pitch1;
};

class CCtrlDBSingleBase : public CProjectRecordset {
 public:
  CCtrlDBSingleBase() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[SingleBase]"; }
  std::vector<std::string> IndexedColumns() const override { return {"[RcdNo]"}; }
  void DoFieldExchange(CFieldExchange& fx) override;

  void GetRecord(CSingleBaseRecord* record);
  void SetRecord(const CSingleBaseRecord* record);
  bool InitRecord(CSingleBaseRecord* record);  // all 0 and empty
  bool LoadRecord(std::int32_t n, CSingleBaseRecord* record);
  bool SaveRecord(std::int32_t n, CSingleBaseRecord* record);
  std::int32_t GetLastRcdNo();

  std::int32_t m_RcdNo, m_Floor;
  std::string m_Mark;
  std::int32_t m_Multiple, m_Length;
  std::string m_BaseInfo;
  std::int32_t m_Anchor[8];
};

class CCtrlDBSingleBaseChain : public CProjectRecordset {
 public:
  CCtrlDBSingleBaseChain() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[SingleBaseChain]"; }
  std::vector<std::string> IndexedColumns() const override { return {"[RcdNo]"}; }
  void DoFieldExchange(CFieldExchange& fx) override;

  void GetRecord(CSingleBaseChainRecord* record);
  void SetRecord(const CSingleBaseChainRecord* record);
  // A new pedestal: Multiple 1, UpperSpace 60, LowerSpace 100 (mm), TopSize 13, TopPiece 2,
  // AnchorD 15, AnchorM 150, the rest 0 or empty. Nothing for a null record.
  void InitRecord(CSingleBaseChainRecord* record);
  bool LoadRecord(std::int32_t n, CSingleBaseChainRecord* record);
  // Keyed by the record's RcdNo. A stored row equal to the record is left unwritten (true).
  bool SaveRecord(CSingleBaseChainRecord* record);

  std::int32_t m_RcdNo, m_Floor;
  std::string m_Mark, m_StandardPos;
  std::int32_t m_Height, m_Multiple, m_UpperSpace, m_LowerSpace, m_TopSize, m_TopPiece,
      m_AnchorD, m_AnchorM, m_UpperHookType, m_LowerAnchorType;
};

// A footing section with its bar rows, as the footing programs load and save it. The save
// writes the head, deletes the section's bar rows and appends the used ones inside one
// transaction, so a failure leaves the stored section as it was.
bool LoadPartBase(const std::string& folder, std::int32_t n, CPartBaseRecord* record);
bool SavePartBase(const std::string& folder, std::int32_t n, CPartBaseRecord* record);

// The footing section of `mark` for `floor`: a section of that floor before one of every floor
// (-1). The mark reaches the query only as a bound value; text columns compare without regard
// to letter case, so the first row whose mark is byte-equal is taken and `passedOverCase`
// (when given) tells whether a row of other letter case was passed over. `record` is reset
// first; the found section comes with its bar rows. False when none is found. Database errors
// raise CDBException. With `db` (a batch's connection) the rows are read through it rather than
// through the project database found in `folder`.
bool FindPartBaseForFloor(const std::string& folder, const std::string& mark, int floor,
                          CPartBaseRecord* record, bool* passedOverCase = nullptr,
                          const std::shared_ptr<CDbConnection>& db = nullptr);
