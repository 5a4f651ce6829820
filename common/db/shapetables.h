#pragma once
// The bending-shape catalogue tables "[TYPE]" (one row per shape) and "[TYPE-SUB]" (one row per
// shape field), and the in-memory shape record every bar program keeps.
//
// Both tables live in the shape database "QVTYPE.mdb" of the program folder; the control
// database "CTRLMAIN.mdb" holds a second pair with the same columns (the picture shapes that the
// section editors read).
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "common/db/locations.h"
#include "common/db/recordset.h"

// The most shapes a program keeps and the shared block can carry.
inline constexpr int kMaxShapes = 1000;
// Fields per shape; field k is segment letter 'A' + k.
inline constexpr int kShapeFieldCount = 20;

// One shape field: how it is drawn in the shape figure and where its label goes.
struct CShapeFieldRecord {
  std::int32_t Status = 0;  // element kind of the figure, 0 = nothing drawn (no label either)
  std::string Detail;       // element geometry, percentages joined by "-"
  std::int32_t CalcFlag = 0;
  std::int32_t DisplayPositionX = 0;      // label position, percent of the box width
  std::int32_t DisplayPositionY = 0;      // label position, percent of the box height
  std::int32_t TextStandardPosition = 0;  // which point of the label text lies there (0..5)
  std::int32_t TextSize = 0;              // label size factor, 0 = no label
  std::string TextComment;                // joined to the label text
  std::int32_t TextCommnetPos = 0;        // 1 = comment before the label, else after it
  bool operator==(const CShapeFieldRecord&) const = default;
};

// One shape of the catalogue. Texts are UTF-8; the shared block stores them as CP932.
struct CShapeRecord {
  std::int32_t MainCode = 0;    // key; the field rows refer to it
  std::int32_t CustomCode = 0;  // the code users see and fabrication lines store
  std::int32_t SameCode = 0;
  std::int32_t AvailablePoint = 0;  // fields 0 .. AvailablePoint - 1 are in use
  std::int32_t DrawMode = 0;
  std::string DecrimentLength;
  std::string Comment;
  std::array<CShapeFieldRecord, kShapeFieldCount> Fields{};
  bool operator==(const CShapeRecord&) const = default;
};

// The three codes of a shape, kept beside the records for the shape lists of the dialogs.
struct CShapeCodeEntry {
  std::int32_t MainCode = 0;
  std::int32_t CustomCode = 0;
  std::int32_t SameCode = 0;
  bool operator==(const CShapeCodeEntry&) const = default;
};

// Both shape recordsets take the current directory (the program folder) as their folder when
// constructed, and read "QVTYPE.mdb" unless m_bCtrlMain is set after construction and before
// opening, which selects the copy in "CTRLMAIN.mdb".
class CShapeRecordsetBase : public CRecordset {
 public:
  CShapeRecordsetBase();
  std::string GetDatabaseFile() const override {
    return m_bCtrlMain ? kControlDbFile : kShapeDbFile;
  }
  int m_bCtrlMain = 0;
};

class CDBType : public CShapeRecordsetBase {
 public:
  CDBType() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[TYPE]"; }
  void DoFieldExchange(CFieldExchange& fx) override;

  // Clears a record: numbers 0, texts empty, all 20 fields cleared. Nothing for null.
  static void InitRecord(CShapeRecord* record);
  // Clears 20 consecutive field entries starting at `fields`. Nothing for null.
  static void InitFieldRecords(CShapeFieldRecord* fields);
  // Copies the current row into the head of `record` (codes, counts, texts); the fields are left
  // as they are. Nothing for null.
  void GetRecord(CShapeRecord* record) const;

  // Lookups for screens that draw a shape straight from the database. Each one sets its filter
  // (the code bound as a value) and reads the table again, so one object serves several
  // lookups in a row. A table that cannot be read raises CDBException: a picture that cannot be
  // read is told, never shown empty (LoadShapeSlots).
  // "[MainCode]" of the first shape with that "[CustomCode]"; -1 when there is none.
  std::int32_t GetMainCode(std::int32_t customCode);
  // Copies the head of the shape with that "[MainCode]" into `target` (GetRecord); false, with
  // the target as it was, for a null target or no such shape.
  bool FindByMainCode(std::int32_t mainCode, CShapeRecord* target);

  std::int32_t m_MainCode, m_CustomCode, m_SameCode, m_AvailablePoint;
  std::int32_t m_DrawMode;  // a 16-bit column, held as an int
  std::string m_DecrimentLength, m_Comment;
};

class CDBTypeSub : public CShapeRecordsetBase {
 public:
  CDBTypeSub() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[TYPE-SUB]"; }
  void DoFieldExchange(CFieldExchange& fx) override;

  // Copies the current row into the field of `record` that its "[FieldIndex]" names; nothing for
  // null or an index outside 0..19.
  void GetRecord(CShapeRecord* record) const;
  // Reads every field row of the shape with that "[MainCode]" into `target`'s fields, in table
  // order (rows with an index outside 0..19 are skipped; of two rows with one index the later
  // wins). False, with the fields as they were, for a null target or a shape without rows. A
  // table that cannot be read raises CDBException.
  bool LoadFields(std::int32_t mainCode, CShapeRecord* target);

  std::int32_t m_MainCode, m_FieldIndex, m_Status, m_CalcFlag;
  std::int32_t m_DisplayPositionX, m_DisplayPositionY, m_TextStandardPosition, m_TextSize;
  std::int32_t m_TextCommnetPos;
  std::string m_Detail, m_TextComment;
};

// The picture shapes of the control database's shape copy by custom code, as the section editors
// and the drawing program keep them: slot i takes the shape of customCodes[i]. A slot whose code
// has a "[TYPE]" row is cleared and filled with its head and field rows; a code without one
// leaves its slot as it was. `loaded` (when given, as long as the codes) tells which slots were
// filled with both head and fields. Without a control database in `programFolder` nothing is
// read. A control database whose shape tables cannot be read leaves the remaining slots as
// they were and `fault` gets kMsgSettingUnreadable (kSettingShapes) naming the table, the file
// and why, for the window to tell. Returns the number of slots filled.
int LoadShapeSlots(const std::string& programFolder, std::span<const std::int32_t> customCodes,
                   std::span<CShapeRecord> slots, std::span<bool> loaded,
                   std::string* fault);
