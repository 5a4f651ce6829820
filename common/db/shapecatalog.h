#pragma once
// The bending-shape catalogue of a program and its exchange through the shared block
// "type_code_area".
//
// The launcher creates the block with a record count of 0. The first bar program that finds it
// empty loads the catalogue from "QVTYPE.mdb" and publishes it (records first, count last);
// every later program copies the records out instead of reading the database. A program that
// cannot reach the block loads from the database and publishes nothing.
//
// Start-up of a program that uses the catalogue:
//   CShapeCatalogue shapes;
//   shapes.AttachSharedBlock(appTitle);   // first step, before the masters
//   ... load the masters ...
//   shapes.Exchange();                    // load or copy, publish when the block was empty
// or, when nothing has to happen in between, shapes.StartUp(appTitle).
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/shapetables.h"
#include "common/platform/sharedmem.h"

// The block's layout: 32-bit little-endian integers, texts zero-terminated CP932 in 100-byte
// slots. The structs have no padding (checked below), so they map the block byte for byte.
inline constexpr std::size_t kSharedShapeTextBytes = 100;

struct SharedShapeField {
  std::int32_t Status;
  char Detail[kSharedShapeTextBytes];
  std::int32_t CalcFlag;
  std::int32_t DisplayPositionX;
  std::int32_t DisplayPositionY;
  std::int32_t TextStandardPosition;
  std::int32_t TextSize;
  char TextComment[kSharedShapeTextBytes];
  std::int32_t TextCommnetPos;
};

struct SharedShapeRecord {
  std::int32_t MainCode;
  std::int32_t CustomCode;
  std::int32_t SameCode;
  std::int32_t AvailablePoint;
  std::int32_t DrawMode;
  char DecrimentLength[kSharedShapeTextBytes];
  char Comment[kSharedShapeTextBytes];
  SharedShapeField Fields[kShapeFieldCount];
};

struct SharedShapeTable {
  std::int32_t ShapeCount;  // records filled; 0 = not filled yet. Written last, read first.
  SharedShapeRecord Records[kMaxShapes];
};

static_assert(std::endian::native == std::endian::little,
              "the block holds little-endian integers and is mapped as native structs");
static_assert(sizeof(SharedShapeField) == 228);
static_assert(offsetof(SharedShapeField, Detail) == 4);
static_assert(offsetof(SharedShapeField, CalcFlag) == 104);
static_assert(offsetof(SharedShapeField, TextSize) == 120);
static_assert(offsetof(SharedShapeField, TextComment) == 124);
static_assert(offsetof(SharedShapeField, TextCommnetPos) == 224);
static_assert(sizeof(SharedShapeRecord) == rbshm::kTypeCodeRecordBytes);
static_assert(offsetof(SharedShapeRecord, DecrimentLength) == 20);
static_assert(offsetof(SharedShapeRecord, Comment) == 120);
static_assert(offsetof(SharedShapeRecord, Fields) == 220);
static_assert(offsetof(SharedShapeTable, Records) == rbshm::kTypeCodeCountBytes);
static_assert(sizeof(SharedShapeTable) == rbshm::kTypeCodeAreaBytes);

// Writes one shape into a block record: the text slots are zeroed and filled with at most 99
// CP932 bytes, cut between characters, so the terminating zero always fits.
void WriteSharedShapeRecord(const CShapeRecord& shape, SharedShapeRecord* out);
// Reads one block record; a slot without a terminating zero is read to its end, never past it.
void ReadSharedShapeRecord(const SharedShapeRecord& in, CShapeRecord* shape);
// True when a block record can have come from a publisher: its codes lie within
// -kMaxShapeCode..kMaxShapeCode (five digits) and every text slot holds well-formed CP932 ended
// by a zero byte.
inline constexpr std::int32_t kMaxShapeCode = 99999;
bool IsSoundSharedShapeRecord(const SharedShapeRecord& record);

// The progress texts of the catalogue steps, with the code shown in at least four digits.
std::string ShapeLoadMessage(int customCode);      // "起動中．．．加工形状のロード中[0007]"
std::string ShapeTransferMessage(int mainCode);    // "起動中．．．加工形状データの転送中[0007]"

class CShapeCatalogue {
 public:
  CShapeCatalogue();
  CShapeCatalogue(const CShapeCatalogue&) = delete;
  CShapeCatalogue& operator=(const CShapeCatalogue&) = delete;

  // Opens and maps the existing block `blockName` for writing. On failure shows
  // "共有メモリへアクセスできませんでした！\n単独でプログラムを実行します。" (open) or
  // "共有メモリをマッピングできませんでした！" (map) with `appTitle` as caption and runs
  // standalone (m_pSharedShapes stays null). Returns whether the block is attached. An empty
  // name is the block of the program folder that is the current directory.
  bool AttachSharedBlock(const std::string& appTitle, const std::string& blockName = {});
  // Uses a view mapped elsewhere (a launcher that holds the block, tests); null = standalone.
  void SetSharedView(SharedShapeTable* view) { m_pSharedShapes = view; }

  // Fills the catalogue from "[TYPE]" in "[CustomCode]" order (at most 1000 shapes; rows after
  // the 1000th are ignored) with the fields of "[TYPE-SUB]". A table that cannot be read leaves
  // the catalogue empty; returns false then (a missing or broken shape database). A shape
  // database that is there and cannot be read is also kept as LoadFault.
  bool LoadShapesFromDB();
  // kMsgSettingUnreadable (kSettingShapes) naming the table, the file and why, when the last
  // LoadShapesFromDB found a shape database it could not read; empty after a read, a missing
  // file or a copy from the shared block. The program that shows the pictures tells it.
  const std::string& LoadFault() const { return m_strLoadFault; }

  // The exchange with the block. Read mode (bRead true): copies the records out of a filled
  // block and returns false; loads from the database when the block is empty and returns true,
  // which tells the caller to publish. A count below 0 or above 1000 cannot come from a
  // publisher: such a block is treated as empty (and repaired by the publish); so is a block
  // with any record that IsSoundSharedShapeRecord rejects (garbage under a plausible count).
  // Publish mode
  // (false): writes the records, then the count. Without a block: loads from the database and
  // returns false in either mode.
  bool ShareShapeTable(bool bRead);

  // Read, then publish when the read said so.
  void Exchange();
  // The exchange of a program that uses no shape (a member program's batch): a block that holds
  // a catalogue (what read mode would copy) and a missing block are left alone, and nothing is
  // loaded; an empty block (or one read mode treats as empty) is loaded from the database and
  // published, as Exchange would, for the programs after it. True when it published.
  bool PublishIfBlockEmpty();
  // AttachSharedBlock and Exchange in one call.
  void StartUp(const std::string& appTitle, const std::string& blockName = {});

  // Index of the first shape with this custom code, -1 when none.
  int FindCustomCode(std::int32_t customCode) const;
  // Index of the first shape with this main code, -1 when none.
  int FindMainCode(std::int32_t mainCode) const;
  // The shape with this custom code, null when none.
  const CShapeRecord* FindShape(std::int32_t customCode) const;

  int m_nShapeCount = 0;
  std::array<CShapeCodeEntry, kMaxShapes> m_ShapeCodes{};
  // The m_nShapeCount shapes, shape i in CustomCode order. Only what is loaded is held: 1,000
  // empty records (2 MB) cost a batch without members a quarter of its start.
  std::vector<CShapeRecord> m_Shapes;
  SharedShapeTable* m_pSharedShapes = nullptr;
  // The loading message is refreshed every m_nLoadRefresh shapes (the wall program uses 10).
  int m_nLoadRefresh = 5;

 private:
  void ClearShapes();
  // The count of a block holding a catalogue a publisher can have written; 0 when it holds none.
  int PublishedCount() const;
  void CopyFromBlock(int count);
  void PublishToBlock();

  rbshm::CSharedBlock m_block;  // keeps the mapping for the program's whole run
  std::string m_strLoadFault;
};
