#pragma once
// Project settings tables of the project database: floors, grid lines and spans, stock lengths
// per grade and size, the general specification, the overall method values, the girder general
// method, the girder extra-thickness rules and the girder calculation settings. Member programs
// read them once at start-up into the blocks below; the settings editors write them.
#include <array>
#include <cstdint>
#include <string>

#include "common/db/projectrecordset.h"

inline constexpr int kMaxFloors = 51;     // floor indexes 0..50
inline constexpr int kMaxGridLines = 51;  // grid-line positions 0..50 per direction

// In-memory floor table, entry i = floor index i.
struct CFloorTable {
  std::int32_t Count = 0;  // entries in use (the loader sets the capacity)
  std::array<std::int32_t, kMaxFloors> FloorLevel{};     // mm
  std::array<std::string, kMaxFloors> FloorName{};
  std::array<std::int32_t, kMaxFloors> ConcreteIndex{};  // index into the concrete classes
  // Count = count (at most 51); level, concrete class and name of entries below it cleared.
  void Reset(int count);
  bool operator==(const CFloorTable&) const = default;
};

struct CSpanEntry {
  std::string SpanName;        // grid-line name as registrations type it
  std::int32_t SpanLength = 0;  // mm from the previous grid line of the direction
  bool operator==(const CSpanEntry&) const = default;
};

// In-memory grid lines: Span[XYIndex][position], XYIndex 1 = X, 0 = Y.
struct CSpanTable {
  std::array<std::array<CSpanEntry, kMaxGridLines>, 2> Span{};
  void Clear();
  bool operator==(const CSpanTable&) const = default;
};

class CCtrlDBFloorInfo : public CProjectRecordset {
 public:
  CCtrlDBFloorInfo() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[FloorInfo]"; }
  void DoFieldExchange(CFieldExchange& fx) override;
  // Resets the table to `capacity` entries (at most 51) and stores every row whose "[Index]" lies
  // inside it at that index; other rows are skipped. Returns the number of rows stored.
  int LoadFloors(CFloorTable* table, int capacity);
  // Adds one row per slot 0..count-1 in slot order (the caller empties the table first, inside
  // the same transaction). False for a null table; a failed write raises CDBException.
  bool SaveFloors(const CFloorTable* table, int count);
  std::int32_t m_Index, m_FloorLevel, m_ConcreteIndex;
  std::string m_FloorName;
};

class CCtrlDBSpanInfo : public CProjectRecordset {
 public:
  CCtrlDBSpanInfo() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[SpanInfo]"; }
  void DoFieldExchange(CFieldExchange& fx) override;
  // Clears the table, then stores the rows in table order until one whose direction is neither
  // 0 nor 1; rows with a position outside 0..50 are skipped. Always returns 0.
  int LoadSpans(CSpanTable* table);
  // Deletes every row. Raises CDBException when the table cannot be emptied.
  void DeleteAll();
  // Adds the 102 entries, direction 0 then 1, positions 0..50 (the caller empties the table
  // first, inside the same transaction). False for a null table; a failed write raises.
  bool SaveSpans(const CSpanTable* table);
  std::int32_t m_XYIndex, m_FloorIndex, m_SpanLength;
  std::string m_SpanName;
};

// Stock lengths in use per grade and size; read by the member programs' start-up.
class CCtrlDBUsingStock : public CProjectRecordset {
 public:
  CCtrlDBUsingStock() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[StockList]"; }
  void DoFieldExchange(CFieldExchange& fx) override;
  std::int32_t m_MatrialCode, m_SizeCode, m_Length, m_Flag;
};

// "[MethodGeneral]" in column order: [0] standard specification, [1] joint status, [2] joint
// size, [3..10] four size ranges (smallest, largest), [11..14] grade index of each range
// (position in the grade table, -1 = none), [15..21] pressure welding per member kind.
using CMethodGeneralBlock = std::array<std::int32_t, 22>;
// "[MethodAll]" in column order ("[Upper270]", "[EstL100]".., "[S100]".., "[Rem1600]"..).
using CMethodAllBlock = std::array<std::int32_t, 31>;
// "[CalcMethodGirder]" in column order.
using CCalcMethodGirderBlock = std::array<std::int32_t, 6>;
// "[CalcMethodWall]" in column order ("[HorizontalJoint]" .. "[VerticalPosition]"), mm.
using CCalcMethodWallBlock = std::array<std::int32_t, 4>;
// "[CalcMethodSlab]" in column order ("[AnchorLimitD]" .. "[SubJointLength]").
using CCalcMethodSlabBlock = std::array<std::int32_t, 6>;

// Column positions in the blocks that readers address by name.
enum : int {
  kMethodGeneralSizeRange0 = 3,   // "[m_Siz00]"; range r is [3 + 2r] .. [4 + 2r]
  kMethodGeneralGradeIndex0 = 11, // "[m_MatrialIndex00]"; range r at [11 + r]
  kMethodAllUpper270 = 0,
  kMethodAllS100 = 21,
  kMethodAllRem1600 = 25,  // 180° hook; [26] 135°, [27] 90°
  kMethodAllRem1900 = 28,
};

class CCtrlDBMethodGeneral : public CProjectRecordset {
 public:
  CCtrlDBMethodGeneral() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[MethodGeneral]"; }
  void DoFieldExchange(CFieldExchange& fx) override;
  // Copies the first row into the block; false (block untouched) when there is no row.
  bool LoadSettings(CMethodGeneralBlock& block);
  // Writes the block over the first row, adding it when the table is empty; the result of the
  // write (a failed write raises CDBException).
  bool SaveSettings(const CMethodGeneralBlock& block);
  CMethodGeneralBlock m_Values;  // the 22 columns in column order
};

class CCtrlDBMethodAll : public CProjectRecordset {
 public:
  CCtrlDBMethodAll() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[MethodAll]"; }
  void DoFieldExchange(CFieldExchange& fx) override;
  bool LoadSettings(CMethodAllBlock& block);
  CMethodAllBlock m_Values;
};

class CCtrlDBCalcMethodGirder : public CProjectRecordset {
 public:
  CCtrlDBCalcMethodGirder() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[CalcMethodGirder]"; }
  void DoFieldExchange(CFieldExchange& fx) override;
  bool LoadSettings(CCalcMethodGirderBlock& block);
  // Writes the block over the first row, adding it when the table is empty; the result of the
  // write (a failed write raises CDBException).
  bool SaveSettings(const CCalcMethodGirderBlock& block);
  CCalcMethodGirderBlock m_Values;  // "[BerryJointLimit]" .. "[LastMinimum]"
};

// The wall calculation settings; one row, read by the wall program.
class CCtrlDBCalcMethodWall : public CProjectRecordset {
 public:
  CCtrlDBCalcMethodWall() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[CalcMethodWall]"; }
  void DoFieldExchange(CFieldExchange& fx) override;
  bool LoadSettings(CCalcMethodWallBlock& block);
  bool SaveSettings(const CCalcMethodWallBlock& block);
  CCalcMethodWallBlock m_Values;
};

// The slab calculation settings; one row, read by the slab program.
class CCtrlDBCalcMethodSlab : public CProjectRecordset {
 public:
  CCtrlDBCalcMethodSlab() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[CalcMethodSlab]"; }
  void DoFieldExchange(CFieldExchange& fx) override;
  bool LoadSettings(CCalcMethodSlabBlock& block);
  bool SaveSettings(const CCalcMethodSlabBlock& block);
  CCalcMethodSlabBlock m_Values;
};

// The girder general method: foundation-girder values B and girder values G of the two variants
// (0 girders, 1 small girders), each value at its position within its group.
struct CGirderMethodBlock {
  std::int32_t B[2][29] = {};
  std::int32_t G[2][24] = {};
  bool operator==(const CGirderMethodBlock&) const = default;
};

// Block positions of the girder general method (the order of the programs' in-memory block).
namespace GirderMethodPos {
enum B {
  BST0 = 0, BSU0, BJSNo1I0, BJSNo2I0, BGUI0, BASI0, BABI0, BUEIT10, BUEIT20, BCTTI0, BCTRLD0,
  BSTTI0, BSTRD0, BFTI0, BFUI0, BLTI0, BMJTI0, BSTLM0, BSRL0, BSUAD0, BSUAM0, BSLAD0, BSLAM0,
  BUS0, BLS0, BSS0, BOS0, BBLD0, BBLM0
};
enum G {
  GSU0 = 0, GCTTI0, GCTRD0, GSTTI0, GSTRD0, GFTI0, GFUI0, GGEUI0, GGELI0, GJUI0, GJLI0, GUAI0,
  GLTI0, GMJMTI0, GSTL0, GSRL0, GSALD0, GSALM0, GUS0, GLS0, GSS0, GOS0, GBLD0, GBLM0
};
}  // namespace GirderMethodPos

// Positions of the girder-method values the engine reads by name.
enum : int {
  kGirderB_BJSNo1I0 = 2,
  kGirderB_BJSNo2I0 = 3,
  kGirderB_BCTRLD0 = 10,
  kGirderB_BSTRD0 = 12,
  kGirderB_BLTI0 = 15,
  kGirderG_GCTRD0 = 2,
  kGirderG_GSTRD0 = 4,
  kGirderG_GJUI0 = 9,
  kGirderG_GJLI0 = 10,
  kGirderG_GLTI0 = 12,
};

class CCtrlDBGirderMethod : public CProjectRecordset {
 public:
  CCtrlDBGirderMethod() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[MethodGirder]"; }
  void DoFieldExchange(CFieldExchange& fx) override;
  // toBlock: the current row goes to variant "[Index]" of the block (nothing when it is not 0
  // or 1). Otherwise the row takes variant `variant` of the block and its "[Index]".
  void Exchange(CGirderMethodBlock& block, bool toBlock, int variant);
  // Every row in table order into the block (a later row of a variant wins); false when the
  // table has no row.
  bool LoadSettings(CGirderMethodBlock& block);
  // Adds one row per variant, "[Index]" 0 then 1 (the caller empties the table first, inside the
  // same transaction); the result of the last write (a failed write raises CDBException).
  bool SaveSettings(const CGirderMethodBlock& block);
  std::int32_t m_B[29];  // bound at their block positions
  std::int32_t m_G[24];
  std::int32_t m_Index;  // variant
};

// One extra-thickness rule: the 19 values of a "[MethodGirderAddition]" row in column order.
struct CGirderAddRule {
  std::int32_t MainType = 0, MainSize = 0, PieceType = 0, PieceLimit = 0, PieceA = 0, PieceB = 0,
               PiecePitch = 0, StrType = 0, StrProcess = 0, StrSize = 0, StrPitch = 0,
               BellyLimit = 0, BellySize = 0, BellyPitch = 0, BellyPiece = 0, RistSize = 0,
               RistPitch = 0, EstD = 0, EstM = 0;
  bool operator==(const CGirderAddRule&) const = default;
};

// Twelve rules: n = girder kind (0..3) x 3 + position (0 top, 1 bottom, 2 side).
inline constexpr int kGirderAddRuleCount = 12;

class CCtrlDBMethodGirderAdd : public CProjectRecordset {
 public:
  CCtrlDBMethodGirderAdd() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[MethodGirderAddition]"; }
  void DoFieldExchange(CFieldExchange& fx) override;
  std::int32_t m_PartIdx;  // rule number 0..11
  std::int32_t m_PosIdx;   // carried, not read
  CGirderAddRule m_Rule;
};
