#pragma once
// Column registrations: the run head "[SingleChain]", its columns "[SingleChainChain]" and the
// girders meeting it "[SingleChainGirder]" in the project database. Child rows carry the run's
// number in "[RcdNo]" and a running number over the whole table in "[MainRcdNo]".
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/db/projectrecordset.h"

inline constexpr int kSingleChainColumns = 50;  // columns of a run
inline constexpr int kSingleChainGirders = 51;  // girders meeting a run

// An extra-thickness item of a column: on/off and its level, width and height (mm).
struct CChainAddEntry {
  std::int32_t Status = 0, Level = 0, Width = 0, Height = 0;
  bool operator==(const CChainAddEntry&) const = default;
};

struct CSingleChainChainEntry {
  std::string ChainMark;  // column section mark
  std::int32_t ChainHeight = 0;
  std::int32_t ChainStdPos0 = 0, ChainStdPos1 = 0;
  std::int32_t ChainPosXY00 = 0, ChainPosXY01 = 0, ChainPosXY10 = 0, ChainPosXY11 = 0;
  CChainAddEntry Add[4];
  bool operator==(const CSingleChainChainEntry&) const = default;
};

struct CSingleChainGirderEntry {
  std::string GirderMark;  // girder section mark
  std::int32_t GirderHeight = 0, GirderLevel = 0;
  bool operator==(const CSingleChainGirderEntry&) const = default;
};

struct CSingleChainRecord {
  std::int32_t RcdNo = 0;
  std::string GroupInfo;  // reference-position text
  std::int32_t Floor = 0;
  std::string StdMark;    // representative mark
  std::int32_t Continuous = 0;  // columns in the run
  std::int32_t Multiple = 0;
  std::int32_t UnderAddLength = 0;  // extra length below the run, mm
  CSingleChainChainEntry Chains[kSingleChainColumns];
  CSingleChainGirderEntry Girders[kSingleChainGirders];
  bool operator==(const CSingleChainRecord&) const = default;
};

class CCtrlDBSingleChain : public CProjectRecordset {
 public:
  CCtrlDBSingleChain() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[SingleChain]"; }
  std::vector<std::string> IndexedColumns() const override { return {"[RcdNo]"}; }
  void DoFieldExchange(CFieldExchange& fx) override;

  // The head values only; the entries are not touched.
  void GetRecord(CSingleChainRecord* record);
  void SetRecord(const CSingleChainRecord* record);
  // Head of a new run: Floor 1, Continuous 1, Multiple 1, the rest 0 or empty.
  bool InitRecord(CSingleChainRecord* record);
  bool LoadRecord(std::int32_t n, CSingleChainRecord* record);
  bool SaveRecord(std::int32_t n, CSingleChainRecord* record);
  std::int32_t GetLastRcdNo();

  std::int32_t m_HeadContinuous, m_HeadFloor;
  std::string m_HeadGroupInfo;
  std::int32_t m_HeadMultiple;
  std::string m_HeadStdMark;
  std::int32_t m_HeadUnderAddLength, m_RcdNo;
};

class CCtrlDBSingleChainChain : public CProjectRecordset {
 public:
  CCtrlDBSingleChainChain() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[SingleChainChain]"; }
  std::vector<std::string> IndexedColumns() const override { return {"[RcdNo]"}; }
  void DoFieldExchange(CFieldExchange& fx) override;

  bool InitRecords(CSingleChainRecord* record);  // clears the 50 column entries
  std::int32_t GetLastMainRcdNo();
  // Deletes the rows of run n in one transaction.
  void DeleteByRcdNo(std::int32_t n);
  // Adds a row for every entry with a mark and a height above 0, numbered on from
  // m_nMainRcdNo. True unless the table cannot be opened.
  bool AppendByRcdNo(std::int32_t n, const CSingleChainRecord* record);
  // Copies every row of run n into the entry its "[ChainNo]" names; rows whose number lies
  // outside 0..49 are skipped. Entries without a row keep their contents.
  bool LoadByRcdNo(std::int32_t n, CSingleChainRecord* record);
  // Every row of the table in the order LoadByRcdNo takes them: `row(run, place, entry)` (a
  // batch reads all runs' entries in one pass). Raises CDBException when it cannot be read.
  // With `damaged`, a row holding a damaged value is handed to `damaged(run, damage)` instead
  // and the scan goes on (a damaged "[RcdNo]" is raised); without, it is raised.
  void ScanEntries(
      const std::function<void(std::int32_t, std::int32_t, const CSingleChainChainEntry&)>& row,
      const std::function<void(std::int32_t, const CDamagedDataException&)>& damaged = {});

  std::int32_t m_nMainRcdNo = 0;
  std::int32_t m_RcdNo, m_ChainNo;
  std::string m_ChainMark;
  std::int32_t m_ChainHeight, m_ChainStdPos0, m_ChainStdPos1;
  std::int32_t m_ChainPosXY00, m_ChainPosXY01, m_ChainPosXY10, m_ChainPosXY11;
  std::int32_t m_ChainAddStatus[4], m_ChainAddLevel[4], m_ChainAddWidth[4],
      m_ChainAddHeight[4];
  std::int32_t m_MainRcdNo;
};

class CCtrlDBSingleChainGirder : public CProjectRecordset {
 public:
  CCtrlDBSingleChainGirder() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[SingleChainGirder]"; }
  std::vector<std::string> IndexedColumns() const override { return {"[RcdNo]"}; }
  void DoFieldExchange(CFieldExchange& fx) override;

  bool InitRecords(CSingleChainRecord* record);  // clears the 51 girder entries
  std::int32_t GetLastMainRcdNo();
  void DeleteByRcdNo(std::int32_t n);
  // Adds a row for every entry with a mark, numbered on from m_nMainRcdNo.
  bool AppendByRcdNo(std::int32_t n, const CSingleChainRecord* record);
  // Rows whose "[GirderNo]" lies outside 0..50 are skipped.
  bool LoadByRcdNo(std::int32_t n, CSingleChainRecord* record);
  // As CCtrlDBSingleChainChain::ScanEntries.
  void ScanEntries(
      const std::function<void(std::int32_t, std::int32_t, const CSingleChainGirderEntry&)>& row,
      const std::function<void(std::int32_t, const CDamagedDataException&)>& damaged = {});

  std::int32_t m_nMainRcdNo = 0;
  std::int32_t m_GirderNo;
  std::string m_GirderMark;
  std::int32_t m_GirderHeight, m_GirderLevel, m_RcdNo, m_MainRcdNo;
};

// A whole column run as the column and drawing programs load and save it. The save writes the
// head and replaces both kinds of child rows (new running numbers after the largest in each
// table) inside one transaction, so a failure leaves the stored run as it was. The load reads
// child rows only for a run whose head row exists; otherwise the record is left blank (false).
bool LoadSingleChain(const std::string& folder, std::int32_t n, CSingleChainRecord* record);
// The head rows of every column run ("[SingleChain]") in number order, as a list of runs shows
// them (no child rows). Raises CDBException when the table cannot be read: a project without
// runs gives an empty list, one whose runs cannot be read none.
std::vector<CSingleChainRecord> LoadSingleChainHeads(const std::string& folder);
bool SaveSingleChain(const std::string& folder, std::int32_t n, CSingleChainRecord* record);
