#pragma once
// The four tables of a registered girder run: its head "[SingleGirder]", one row per span
// "[SingleGirderGirder]", one per column end "[SingleGirderChain]" and one per extra-thickness
// entry in use "[SingleGirderAddition]". Child rows carry the run number and their position in
// the run; rows whose position does not fit the caller's arrays are skipped on load.
//
// Every operation that writes several rows runs inside one transaction, so a failed write
// leaves the stored rows as they were.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/db/projectrecordset.h"

inline constexpr int kMaxGirderSpans = 50;       // spans of one run
inline constexpr int kMaxGirderColumnEnds = 51;  // column ends of one run
inline constexpr int kGirderAddEntries = 3;      // extra thickness per span: top, bottom, side

// The run's head, one "[SingleGirder]" row, fields in column order.
struct CSingleGirderRecord {
  std::int32_t RcdNo = 0;
  std::string GroupInfo;          // reference-position text
  std::int32_t Floor = 1;         // 1..50
  std::int32_t Multiple = 1;      // identical runs, 1..999
  std::int32_t PartIndex = 0;     // girder member kind 0..8
  std::int32_t Direction = 0;     // 0 along X, 1 along Y
  std::int32_t Continuous = 1;    // spans in use, 1..50
  std::string StdMark;            // representative girder mark
  bool operator==(const CSingleGirderRecord&) const = default;
};

// One extra-thickness entry: items 0 whole span, 1 ends, 2 centre, 3 both ends.
struct CGirderAddEntry {
  std::int32_t Status[4] = {};
  std::int32_t Level[4] = {};
  std::int32_t Wide[4] = {};
  // Two range lengths per item; only [1][0], [2][0], [3][0] and [3][1] are stored.
  std::int32_t Length[4][2] = {};
  bool AnyStatus() const { return Status[0] || Status[1] || Status[2] || Status[3]; }
  bool operator==(const CGirderAddEntry&) const = default;
};

struct CGirderSpanRecord {
  std::string GirderMark;        // girder section of the span
  std::int32_t SpanLength = 0;   // mm, grid line to grid line
  std::int32_t Gpos = 0;         // 0 centred, 1 by its upper side, 2 by its lower side
  std::int32_t GposL = 0;        // mm
  std::int32_t GposR = 0;        // mm
  std::int32_t GirderLevel = 0;  // mm; -100 or lower marks a lowered girder
  CGirderAddEntry Addition[kGirderAddEntries];
  bool operator==(const CGirderSpanRecord&) const = default;
};

struct CGirderChainRecord {
  std::string SpanName;        // grid reference as typed
  std::string ChainMark;       // supporting member, or its size as digits
  std::int32_t Cpos = 0;       // 0 centred, 1 by its left side, 2 by its right side
  std::int32_t CposL = 0;      // mm
  std::int32_t CposR = 0;      // mm
  std::int32_t ChainSize = 0;  // mm along the run
  std::int32_t Top = 0;        // the top check, 0 or 1
  bool operator==(const CGirderChainRecord&) const = default;
};

// A child row as read, with the run and the position it belongs to. ApplyRow copies it into the
// caller's arrays; a position outside them is skipped.
struct CGirderSpanRow {
  std::int32_t RcdNo = 0, Index = 0;
  CGirderSpanRecord Span;  // its Addition entries are not part of the row
};
struct CGirderChainRow {
  std::int32_t RcdNo = 0, Index = 0;
  CGirderChainRecord End;
};
struct CGirderAddRow {
  std::int32_t RcdNo = 0, Index = 0, SubIndex = 0;
  CGirderAddEntry Entry;
};
void ApplyRow(const CGirderSpanRow& row, std::span<CGirderSpanRecord> spans);
void ApplyRow(const CGirderChainRow& row, std::span<CGirderChainRecord> ends);
void ApplyRow(const CGirderAddRow& row, std::span<CGirderSpanRecord> spans);

class CCtrlDBSingleGirder : public CProjectRecordset {
 public:
  CCtrlDBSingleGirder() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[SingleGirder]"; }
  std::vector<std::string> IndexedColumns() const override { return {"[RcdNo]"}; }
  void DoFieldExchange(CFieldExchange& fx) override;
  // The largest run number; 0 when the table is empty.
  std::int32_t GetLastRcdNo();
  // The head of run n into the record; false (record untouched) when there is no such row.
  bool LoadRecord(std::int32_t n, CSingleGirderRecord* record);
  // Overwrites the head row of the record's number, or adds it when missing.
  void SaveRecord(const CSingleGirderRecord& record);
  void DeleteByRcdNo(std::int32_t n);
  CSingleGirderRecord m_Head;  // the bound columns
};

class CCtrlDBSingleGirderGirder : public CProjectRecordset {
 public:
  CCtrlDBSingleGirderGirder() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[SingleGirderGirder]"; }
  std::vector<std::string> IndexedColumns() const override { return {"[RcdNo]"}; }
  void DoFieldExchange(CFieldExchange& fx) override;
  // Span [Index] of every row of run n; true when any row of the run was read.
  bool LoadByRcdNo(std::int32_t n, std::span<CGirderSpanRecord> spans);
  // Writes spans 0..count-1 over the run's rows in table order, adding rows past the last;
  // existing rows beyond the count are kept. True when the rows were written.
  bool SaveByRcdNo(std::int32_t n, std::span<const CGirderSpanRecord> spans, int count);
  void DeleteByRcdNo(std::int32_t n);
  CGirderSpanRow CurrentRow() const;
  std::int32_t m_RcdNo, m_Index, m_SpanLength, m_Gpos, m_GposL, m_GposR, m_GirderLevel;
  std::string m_GirderMark;
};

class CCtrlDBSingleGirderChain : public CProjectRecordset {
 public:
  CCtrlDBSingleGirderChain() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[SingleGirderChain]"; }
  // The run number of this table is "[m_RcdNo]".
  std::vector<std::string> IndexedColumns() const override { return {"[m_RcdNo]"}; }
  void DoFieldExchange(CFieldExchange& fx) override;
  bool LoadByRcdNo(std::int32_t n, std::span<CGirderChainRecord> ends);
  // Writes ends 0..count-1 over the run's rows and deletes the run's rows left over.
  bool SaveByRcdNo(std::int32_t n, std::span<const CGirderChainRecord> ends, int count);
  void DeleteByRcdNo(std::int32_t n);
  CGirderChainRow CurrentRow() const;
  std::int32_t m_m_RcdNo, m_Index, m_Cpos, m_CposL, m_CposR, m_ChainSize, m_Top;
  std::string m_SpanName, m_ChainMark;
};

class CCtrlDBSingleGirderAdd : public CProjectRecordset {
 public:
  CCtrlDBSingleGirderAdd() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[SingleGirderAddition]"; }
  std::vector<std::string> IndexedColumns() const override { return {"[RcdNo]"}; }
  void DoFieldExchange(CFieldExchange& fx) override;
  // Entry [SubIndex] of span [Index] of every row of run n; true when any row was read.
  bool LoadByRcdNo(std::int32_t n, std::span<CGirderSpanRecord> spans);
  // For span 0..count-1 and entry 0..2: an entry with a Status set overwrites the current row
  // of the run (or adds one); an entry without one deletes the current row. Rows beyond those
  // visited are kept. True when at least one row was written.
  bool SaveByRcdNo(std::int32_t n, std::span<const CGirderSpanRecord> spans, int count);
  void DeleteByRcdNo(std::int32_t n);
  CGirderAddRow CurrentRow() const;
  std::int32_t m_RcdNo, m_Index, m_SubIndex;
  std::int32_t m_Status[4], m_Level[4], m_Wide[4];
  std::int32_t m_Length1, m_Length2, m_Length3A, m_Length3B;
};
