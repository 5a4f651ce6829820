#pragma once
// The project header "[Information]", the project's free comment "[Comment]" and the operation
// log "[LogData]".
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/projectrecordset.h"

struct CInformationRecord {
  std::string AdditionalName;          // estimating company
  std::string BuildName;               // construction company
  std::string ConstructionAddress;     // site address, first line
  std::string ConstructionAddressSub;  // site address, second line
  std::string ConstructionName;        // site name, first line
  std::string ConstructionNameSub;     // site name, second line
  std::string CustomerName;            // building company
  std::string DesignName;              // design company
  std::string LimitDate;               // construction period, free text
  std::string OwnerName;
  std::string PhFloor;     // penthouse floors, as text
  std::string StdFloor;    // floors above ground, as text
  std::string UnderFloor;  // basement floors, as text
  bool operator==(const CInformationRecord&) const = default;
};

class CCtrlDBInfomation : public CProjectRecordset {
 public:
  CCtrlDBInfomation() { ClearFieldMembers(); }
  std::string GetDatabaseFile() const override { return kProjectDbFileLower; }
  std::string GetDefaultSQL() const override { return "[Information]"; }
  void DoFieldExchange(CFieldExchange& fx) override;
  // Copies the first row into `record`; false (record untouched) when there is no row or the
  // database cannot be opened. `fault` gets kMsgSettingUnreadable (kSettingSiteTexts) when the
  // row cannot be read.
  bool LoadTexts(CInformationRecord* record, std::string* fault);
  // Deletes every row, in one transaction; false (rows kept) when the table cannot be emptied.
  bool DeleteAll();
  // Appends one row with the 13 texts; false for a null record or when the row cannot be
  // written (nothing is written then).
  bool StoreTexts(const CInformationRecord* record);
  CInformationRecord m_Texts;
};

// "[Comment]": the project's free comment, one row per line in table order. An empty line is
// stored as "~"; at most kCommentMaxLines rows are read or written.
inline constexpr int kCommentMaxLines = 80;
inline constexpr char kCommentEmptyLine[] = "~";

class CCtrlDBComment : public CProjectRecordset {
 public:
  CCtrlDBComment() { ClearFieldMembers(); }
  std::string GetDatabaseFile() const override { return kProjectDbFileLower; }
  std::string GetDefaultSQL() const override { return "[Comment]"; }
  void DoFieldExchange(CFieldExchange& fx) override { fx.Text("[Comment]", m_Comment); }
  // The first kCommentMaxLines rows in table order, as stored; false for a null list or when
  // the table cannot be opened (the list is then empty). `fault` gets kMsgSettingUnreadable
  // (kSettingSiteTexts) when the rows cannot be read.
  bool LoadLines(std::vector<std::string>* lines, std::string* fault);
  // Deletes every row, in one transaction; false (rows kept) when the table cannot be emptied.
  bool DeleteAll();
  // Appends the first kCommentMaxLines lines in order, in one transaction; false for a null
  // list or when a row cannot be written (nothing is written then).
  bool StoreLines(const std::vector<std::string>* lines);
  std::string m_Comment;
};

// Log codes.
enum : std::int32_t {
  kLogMoveCheck = 2001,
  kLogMoveCalc = 2002,
  kLogMoveTakeOff = 2003,
  kLogObjSection = 3001,
  kLogObjStructure = 3002,
  kLogObjTakeOff = 3003,
  kLogStatusNormal = 1000,
  kLogStatusWarning = 1001,
  kLogStatusError = 1002,
};

struct CLogEntry {
  std::int32_t LogNo = 0;  // ignored by the append
  std::string Time;        // ignored by the append
  std::int32_t Movement = 0;
  std::int32_t ObjectIndex = 0;
  std::int32_t StatusCode = 0;
  std::int32_t Floor = 0;
  std::int32_t PartIndex = 0;
  std::string Document;
};

// Where a writer of many log rows stands, so each next number is found without reading the
// whole table: the last number it gave and the row it wrote. A writer that takes back rows
// (a rolled-back transaction) puts this back to what it was before them.
struct CLogNumbering {
  std::int32_t LastLogNo = 0;
  std::int64_t LastRowId = 0;
  // As CProcDataNumbering's: every log row of the connection goes through this numbering while
  // a transaction stays open, so a row in the same transaction as the last reads nothing.
  bool OnlyWriter = false;
  std::uint64_t Transaction = 0;
  // As CProcDataNumbering's: after a rollback the whole table is read again.
  std::uint64_t Rollbacks = 0;
};

class CCtrlDBLogControl : public CProjectRecordset {
 public:
  CCtrlDBLogControl() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[LogData]"; }
  void DoFieldExchange(CFieldExchange& fx) override;
  // Rows are numbered after the largest "[LogNo]", found in the index.
  std::vector<std::string> IndexedColumns() const override { return {"[LogNo]"}; }
  // Appends one row numbered after the largest "[LogNo]" (1 when the table is empty), stamped
  // with the local time "hh:mm:ss". The number is read and the row written inside one write
  // transaction, so two programs appending at once cannot take the same number.
  // With `numbering`, only rows written after its last one are read for the number (rows of
  // other programs included), and it is moved on.
  bool AppendLog(const CLogEntry* entry, CLogNumbering* numbering = nullptr);
  std::string m_Document, m_Time;
  std::int32_t m_Floor, m_LogNo, m_Movement, m_ObjectIndex, m_PartIndex, m_StatusCode;
};
