// The bending-shape catalogue: the block layout byte for byte, the loader's order, cap and field
// rules, the exchange through the block (also between two real processes) and the shipped codes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "common/db/shapecatalog.h"
#include "common/db/shapedata.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/tablefault.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"

namespace {

// The bytes are copied out with memcpy because a cast to an int pointer would break the aliasing
// rules and may be misaligned. The value comes in the machine's own byte order, which is enough
// for a block shared by programs on one machine.
std::int32_t IntAt(const unsigned char* bytes, std::size_t offset) {
  std::int32_t v;
  std::memcpy(&v, bytes + offset, 4);
  return v;
}

// The length is given, so the string holds all 100 bytes and does not stop at the first zero. The
// fill behind a text is therefore compared as well.
std::string SlotAt(const unsigned char* bytes, std::size_t offset) {
  return std::string(reinterpret_cast<const char*>(bytes + offset), 100);
}

// The text may have at most 100 bytes; with more, the unsigned subtraction wraps and the string
// constructor throws. "L-40" gives 4 bytes and 96 zeros.
std::string Padded(const std::string& bytes) { return bytes + std::string(100 - bytes.size(), '\0'); }

// The three codes differ and the positions change with the field index, so a value written at a
// neighbour's offset shows up. The negative SameCode checks that the sign survives.
CShapeRecord SampleShape() {
  CShapeRecord s;
  s.MainCode = 5111;
  s.CustomCode = 5112;
  s.SameCode = -3;
  s.AvailablePoint = 20;
  s.DrawMode = 7;
  s.DecrimentLength = "L-40";
  s.Comment = "Ｕ型フック付";
  for (int k = 0; k < kShapeFieldCount; ++k) {
    CShapeFieldRecord& f = s.Fields[static_cast<std::size_t>(k)];
    f.Status = k % 12;
    f.Detail = std::to_string(k) + "-50-90-50";
    f.CalcFlag = k & 1;
    f.DisplayPositionX = 10 + k;
    f.DisplayPositionY = 20 + k;
    f.TextStandardPosition = k % 6;
    f.TextSize = 5;
    // Only field 3 carries a text comment, so the layout test, which looks at fields 0, 3 and 19,
    // sees both a filled slot and empty ones.
    f.TextComment = k == 3 ? "＠" : "";
    f.TextCommnetPos = k == 3 ? 1 : 0;
  }
  return s;
}

// The block lives on the heap because a thousand records of 4780 bytes take about 4.8 MB, a lot
// for a stack. Zeroed bytes also mean a count of 0, the state in which the first program finds it.
std::unique_ptr<SharedShapeTable> NewBlock() {
  auto block = std::make_unique<SharedShapeTable>();
  std::memset(block.get(), 0, sizeof(SharedShapeTable));
  return block;
}

// The catalogue as block bytes, to compare two catalogues byte for byte.
std::string CatalogueBytes(const CShapeCatalogue& c) {
  // The string has the layout of the block's start: four bytes of count, then the records without
  // gaps. That lets the two-process test compare it directly with shared memory.
  std::string bytes(sizeof(std::int32_t) + sizeof(SharedShapeRecord) * c.m_nShapeCount, '\0');
  std::memcpy(bytes.data(), &c.m_nShapeCount, 4);
  for (int i = 0; i < c.m_nShapeCount; ++i) {
    SharedShapeRecord r;
    // Cleared first so that no byte the writer might leave alone carries stack contents into the
    // comparison.
    std::memset(&r, 0, sizeof r);
    WriteSharedShapeRecord(c.m_Shapes[static_cast<std::size_t>(i)], &r);
    std::memcpy(bytes.data() + 4 + sizeof r * static_cast<std::size_t>(i), &r, sizeof r);
  }
  return bytes;
}

TEST(SharedShapeLayout, RecordBytesSitAtTheirOffsetsAndReadBack) {
  const CShapeRecord shape = SampleShape();
  auto block = NewBlock();
  WriteSharedShapeRecord(shape, &block->Records[2]);
  const auto* base = reinterpret_cast<const unsigned char*>(block.get());
  // Four bytes of count come first, so record 2 starts at 4 + 9560 = 9564. The numbers are written
  // out instead of using sizeof or offsetof, so that a changed struct fails here and cannot move
  // the expectation along with it.
  const unsigned char* r = base + 4 + 4780 * 2;
  EXPECT_EQ(IntAt(r, 0), 5111);
  EXPECT_EQ(IntAt(r, 4), 5112);
  EXPECT_EQ(IntAt(r, 8), -3);
  EXPECT_EQ(IntAt(r, 12), 20);
  EXPECT_EQ(IntAt(r, 16), 7);
  EXPECT_EQ(SlotAt(r, 20), Padded("L-40"));
  EXPECT_EQ(SlotAt(r, 120), Padded(rbtext::Utf8ToCp932("Ｕ型フック付")));
  for (std::size_t k : {0u, 3u, 19u}) {
    // The fields follow 220 bytes of shape data. Field 3 starts at 220 + 684 = 904 and field 19 at
    // 4552, which ends exactly at 4780, the size of a record.
    const unsigned char* f = r + 220 + 228 * k;
    const CShapeFieldRecord& src = shape.Fields[k];
    EXPECT_EQ(IntAt(f, 0), src.Status) << k;
    EXPECT_EQ(SlotAt(f, 4), Padded(src.Detail)) << k;
    EXPECT_EQ(IntAt(f, 104), src.CalcFlag) << k;
    EXPECT_EQ(IntAt(f, 108), src.DisplayPositionX) << k;
    EXPECT_EQ(IntAt(f, 112), src.DisplayPositionY) << k;
    EXPECT_EQ(IntAt(f, 116), src.TextStandardPosition) << k;
    EXPECT_EQ(IntAt(f, 120), src.TextSize) << k;
    EXPECT_EQ(SlotAt(f, 124), Padded(rbtext::Utf8ToCp932(src.TextComment))) << k;
    EXPECT_EQ(IntAt(f, 224), src.TextCommnetPos) << k;
  }
  EXPECT_EQ(IntAt(r, 4780), 0) << "the next record is untouched";

  // The offsets above check the writer alone; the way back also shows that the Japanese texts
  // return to the same UTF-8.
  CShapeRecord back;
  ReadSharedShapeRecord(block->Records[2], &back);
  EXPECT_EQ(back, shape);
}

struct SlotCase {
  const char* name;
  std::string text;      // UTF-8
  std::string expected;  // CP932 bytes written, before the zero fill
};

// A slot takes 99 bytes of text at most. 98 letters and a two-byte character make 100, and a cut
// at byte 99 would leave half a character, so the whole character goes and 98 bytes remain. With
// 97 letters the sum is 99 and everything stays.
TEST(SharedShapeLayout, TextsAreCutToNinetyNineBytesBetweenCharacters) {
  const std::string kanji = "直";  // two bytes in CP932
  const std::string kanjiCp932 = rbtext::Utf8ToCp932(kanji);
  const SlotCase cases[] = {
      {"99 bytes fit with the zero in the 100th", std::string(99, 'a'), std::string(99, 'a')},
      {"100 bytes lose the last", std::string(100, 'b'), std::string(99, 'b')},
      {"a double-byte character never loses its second byte", std::string(98, 'c') + kanji,
       std::string(98, 'c')},
      {"a double-byte character that fits stays", std::string(97, 'd') + kanji,
       std::string(97, 'd') + kanjiCp932},
      {"a short text leaves zeros behind it", "A", "A"},
  };
  for (const auto& c : cases) {
    SharedShapeRecord r;
    std::memset(&r, 0xFF, sizeof r);  // stale bytes of an earlier record
    CShapeRecord shape;
    shape.Comment = c.text;
    // The last text slot of the record is tested too, since its offset depends on all the fields
    // before it.
    shape.Fields[19].TextComment = c.text;
    WriteSharedShapeRecord(shape, &r);
    // The whole slot is compared, so the bytes behind the text must have become zeros and none of
    // the 0xFF fill may show through.
    EXPECT_EQ(std::string(r.Comment, 100), Padded(c.expected)) << c.name;
    EXPECT_EQ(std::string(r.Fields[19].TextComment, 100), Padded(c.expected)) << c.name;
    CShapeRecord back;
    ReadSharedShapeRecord(r, &back);
    // Reading back gives the cut text, not the one that was put in: what the writer drops is lost
    // to later programs.
    EXPECT_EQ(back.Comment, rbtext::Cp932ToUtf8(c.expected)) << c.name;
  }
}

// The reader bounds itself by the slot size even for a record that IsSoundSharedShapeRecord would
// turn down. A reader looking only for a zero would run into CalcFlag and append its four bytes.
TEST(SharedShapeLayout, ASlotWithoutItsZeroIsReadToItsEndOnly) {
  SharedShapeRecord r;
  std::memset(&r, 0, sizeof r);
  std::memset(r.Fields[0].Detail, 'x', 100);
  r.Fields[0].CalcFlag = 0x41414141;  // "AAAA" right behind the slot
  CShapeRecord back;
  ReadSharedShapeRecord(r, &back);
  EXPECT_EQ(back.Fields[0].Detail, std::string(100, 'x'));
}

// Four digits are a minimum width and not a limit: 7 is padded to 0007, while 12345 keeps its five
// digits.
TEST(SharedShapeLayout, ProgressTextsShowAtLeastFourDigits) {
  EXPECT_EQ(ShapeLoadMessage(7), "起動中．．．加工形状のロード中[0007]");
  EXPECT_EQ(ShapeLoadMessage(12345), "起動中．．．加工形状のロード中[12345]");
  EXPECT_EQ(ShapeTransferMessage(1001), "起動中．．．加工形状データの転送中[1001]");
}

// A program folder whose shape tables the test fills itself.
class ShapeCatalogueTest : public ::testing::Test {
 protected:
  // The order of these members matters. cwd is initialised from fx and scoped from ui, so each
  // must be declared after the member it uses; destruction then runs the other way round.
  CProjectFixture fx;
  CCurrentDirectory cwd{fx.ProgramFolder()};
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};

  std::string ShapeDb() const { return fx.ProgramFolder() + "/" + kShapeDbFile; }
  // The connection is asked for by path each time and not kept as a member, so a test can release
  // all connections and delete the file without the fixture holding one open.
  std::shared_ptr<CDbConnection> Db() const { return CDbConnection::Get(ShapeDb()); }

  // The generated folder already holds the shipped shapes, so both tables are emptied; leftover
  // field rows could otherwise attach to a main code the test reuses.
  void ClearShapeTables() {
    Db()->Exec("DELETE FROM [TYPE]");
    Db()->Exec("DELETE FROM [TYPE-SUB]");
  }
  // The comment is made from the custom code, 2000 giving 形状2000, so a test can tell whether a
  // row's text travelled with its code. SameCode simply repeats the custom code.
  void AddType(std::int64_t main, std::int64_t custom) {
    Db()->Exec(
        "INSERT INTO [TYPE] ([MainCode], [CustomCode], [SameCode], [AvailablePoint], "
        "[DrawMode], [DecrimentLength], [Comment]) VALUES (?, ?, ?, 3, 0, '', ?)",
        {main, custom, custom, "形状" + std::to_string(custom)});
  }
  // Rows differ only in main code, index and detail; the detail text is how a test tells which of
  // two rows was taken.
  void AddField(std::int64_t main, std::int64_t index, const std::string& detail) {
    Db()->Exec(
        "INSERT INTO [TYPE-SUB] ([MainCode], [FieldIndex], [Status], [Detail], [CalcFlag], "
        "[DisplayPositionX], [DisplayPositionY], [TextStandardPosition], [TextSize], "
        "[TextComment], [TextCommnetPos]) VALUES (?, ?, 1, ?, 1, 50, 40, 3, 5, '', 0)",
        {main, index, detail});
  }
  // Joins the messages of all progress displays in the order they were opened, so the last element
  // is the latest text shown.
  std::vector<std::string> ProgressMessages() const {
    std::vector<std::string> all;
    for (const auto& p : ui.progresses) all.insert(all.end(), p.messages.begin(), p.messages.end());
    return all;
  }
};

TEST_F(ShapeCatalogueTest, LoadsTheGeneratedCatalogueInCustomCodeOrder) {
  CShapeCatalogue c;
  ASSERT_TRUE(c.LoadShapesFromDB());
  auto expected = BuiltInShapes(EShapeDataSet::kBarShapes);
  // The data set need not be in custom code order, but the catalogue is. The sort is stable so
  // that equal custom codes keep the order of the data.
  std::stable_sort(expected.begin(), expected.end(),
                   [](const auto& a, const auto& b) { return a.CustomCode < b.CustomCode; });
  ASSERT_EQ(c.m_nShapeCount, static_cast<int>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(c.m_Shapes[i], expected[i]) << expected[i].CustomCode;
    // m_ShapeCodes runs parallel to m_Shapes: entry i repeats the three codes of shape i.
    EXPECT_EQ(c.m_ShapeCodes[i], (CShapeCodeEntry{expected[i].MainCode, expected[i].CustomCode,
                                                  expected[i].SameCode}));
  }
  // The loading text every 5 shapes, with the shape's custom code.
  const auto messages = ProgressMessages();
  // Messages come at indexes 0, 5, 10 and so on, so the number is the shape count divided by 5,
  // rounded up. Twelve shapes give (12 + 4) / 5 = 3 messages, for indexes 0, 5 and 10.
  ASSERT_EQ(messages.size(), (expected.size() + 4) / 5);
  EXPECT_EQ(messages[0], ShapeLoadMessage(expected[0].CustomCode));
  EXPECT_EQ(messages[1], ShapeLoadMessage(expected[5].CustomCode));
  EXPECT_EQ(ui.progresses.front().titles, std::vector<std::string>{"起動中"});
}

TEST_F(ShapeCatalogueTest, FieldRowsFollowTheirIndexAndTheLaterRowWins) {
  ClearShapeTables();
  // The higher code is inserted first, so finding 1000 at index 0 shows that the loader sorts.
  AddType(20, 2000);
  AddType(10, 1000);  // no field rows at all
  AddField(20, 1, "first");
  AddField(20, 1, "second");
  // 20 and -1 lie just outside the valid indexes 0 to 19. Such rows are skipped, and the load as a
  // whole still succeeds.
  AddField(20, 20, "out of range");
  AddField(20, -1, "out of range");
  AddField(20, 19, "last");
  // Main code 99 has no row in [TYPE], so this field belongs to no shape and must not create one
  // or land in another.
  AddField(99, 0, "another shape's");

  CShapeCatalogue c;
  ASSERT_TRUE(c.LoadShapesFromDB());
  ASSERT_EQ(c.m_nShapeCount, 2);
  EXPECT_EQ(c.m_Shapes[0].CustomCode, 1000);
  for (const auto& f : c.m_Shapes[0].Fields) EXPECT_EQ(f, CShapeFieldRecord{});
  const CShapeRecord& s = c.m_Shapes[1];
  EXPECT_EQ(s.Comment, "形状2000");
  EXPECT_EQ(s.Fields[1].Detail, "second");
  EXPECT_EQ(s.Fields[19].Detail, "last");
  EXPECT_EQ(s.Fields[0], CShapeFieldRecord{});
  // AddField writes 50 for X and 40 for Y, so this also catches the two columns being swapped.
  EXPECT_EQ(s.Fields[1].DisplayPositionY, 40);
}

TEST_F(ShapeCatalogueTest, ATableOf1001ShapesYields1000WithoutTheHighestCode) {
  ClearShapeTables();
  {
    // One transaction around the 1001 inserts saves a commit for each row.
    CTransaction tx(Db());
    // Code 6001 is stored first and 5001 last. A loader that stopped after 1000 rows before
    // sorting would lose 5001; the right one sorts first and drops 6001.
    for (int i = 1001; i >= 1; --i) AddType(i, 5000 + i);  // stored in falling code order
    tx.Commit();
  }
  CShapeCatalogue c;
  ASSERT_TRUE(c.LoadShapesFromDB());
  EXPECT_EQ(c.m_nShapeCount, 1000);
  EXPECT_EQ(c.m_ShapeCodes[0].CustomCode, 5001);
  EXPECT_EQ(c.m_ShapeCodes[999].CustomCode, 6000);
  EXPECT_EQ(c.FindCustomCode(6001), -1);
}

TEST_F(ShapeCatalogueTest, AMissingShapeDatabaseLeavesTheCatalogueEmpty) {
  CShapeCatalogue c;
  // The first load fills the catalogue, so the failed one below has to clear old shapes and not
  // merely leave an empty object empty.
  ASSERT_TRUE(c.LoadShapesFromDB());
  // Connections are let go before the file is removed, because an open one could still answer from
  // the deleted file.
  CDbConnection::ReleaseAll();
  std::filesystem::remove(ShapeDb());
  EXPECT_FALSE(c.LoadShapesFromDB());
  EXPECT_EQ(c.m_nShapeCount, 0);
  EXPECT_TRUE(c.m_Shapes.empty());
  EXPECT_EQ(c.LoadFault(), "");  // no program folder current: nothing to tell
  // SQLite creates a missing file on a plain open, so a failed load must also be shown to leave no
  // empty database behind.
  EXPECT_FALSE(std::filesystem::exists(ShapeDb()));
}

// A shape database that is there and cannot be read leaves the catalogue empty and keeps the
// fault naming the table, the file and why; one without rows is an empty catalogue, no fault.
TEST(ShapeCatalogueFault, AnUnreadableShapeDatabaseIsKeptAsTheFault) {
  using dbtest::ETableFault;
  // The column is empty for the faults that hit a whole table; only the damaged value and the lost
  // column need one.
  const struct {
    ETableFault fault;
    const char* table;
    const char* column;
  } faults[] = {{ETableFault::DamagedValue, "[TYPE]", "[Comment]"},
                {ETableFault::Lock, "[TYPE]", ""},
                {ETableFault::LostColumn, "[TYPE-SUB]", "[Detail]"},
                {ETableFault::DroppedTable, "[TYPE-SUB]", ""}};
  for (const auto& f : faults) {
    SCOPED_TRACE(dbtest::TableFaultName(f.fault));
    // Each fault gets a program folder of its own, so the damage of one round cannot reach the
    // next.
    CProjectFixture fx;
    CCurrentDirectory cwd(fx.ProgramFolder());
    const std::string path = fx.ProgramFolder() + "/" + kShapeDbFile;
    auto db = CDbConnection::Get(path);
    // The added rows make sure that both tables hold data the loader has to read when the fault
    // strikes. They go in before the fault is set up, since a locked or damaged table might refuse
    // them.
    db->Exec("INSERT INTO [TYPE] ([MainCode], [CustomCode], [SameCode], [AvailablePoint], "
             "[DrawMode], [Comment]) VALUES (5001, 5001, 0, 1, 0, 'L')");
    db->Exec("INSERT INTO [TYPE-SUB] ([MainCode], [FieldIndex], [Status], [Detail], [CalcFlag], "
             "[DisplayPositionX], [DisplayPositionY], [TextStandardPosition], [TextSize], "
             "[TextCommnetPos]) VALUES (5001, 0, 0, 'x', 0, 0, 0, 0, 0, 0)");
    dbtest::CTableFault broken(f.fault, path, f.table, f.column);
    CShapeCatalogue catalogue;
    EXPECT_FALSE(catalogue.LoadShapesFromDB());
    EXPECT_EQ(catalogue.m_nShapeCount, 0);
    const std::string& fault = catalogue.LoadFault();
    // rfind with position 0 matches only at the start, so this is a test that the fault begins
    // with the given head. The detail that follows is checked separately below.
    EXPECT_EQ(fault.rfind(dbtest::UnreadableHead(kSettingShapes, path), 0), 0u) << fault;
    EXPECT_NE(fault.find(broken.Says()), std::string::npos) << fault;
  }
  CProjectFixture fx;
  CCurrentDirectory cwd(fx.ProgramFolder());
  // Only [TYPE] is emptied. The field rows that stay behind belong to no shape and do not turn the
  // empty catalogue into a fault.
  CDbConnection::Get(fx.ProgramFolder() + "/" + kShapeDbFile)->Exec("DELETE FROM [TYPE]");
  CShapeCatalogue empty;
  EXPECT_TRUE(empty.LoadShapesFromDB());
  EXPECT_EQ(empty.LoadFault(), "");
}



TEST_F(ShapeCatalogueTest, AnEmptyBlockIsLoadedFromTheDatabaseThenPublishedCountLast) {
  auto block = NewBlock();
  CShapeCatalogue first;
  // The view points the catalogue at ordinary memory, so the exchange is tested without a named
  // shared block.
  first.SetSharedView(block.get());
  ASSERT_TRUE(first.ShareShapeTable(true)) << "empty block: the caller must publish";
  ASSERT_GT(first.m_nShapeCount, 0);
  EXPECT_EQ(block->ShapeCount, 0) << "reading publishes nothing";
  // ShareShapeTable(true) takes the catalogue in and returns whether the caller has to publish;
  // ShareShapeTable(false) is the publishing call and returns false.
  EXPECT_FALSE(first.ShareShapeTable(false));
  EXPECT_EQ(block->ShapeCount, first.m_nShapeCount);

  // A later program copies the records and never needs the database.
  CDbConnection::ReleaseAll();
  std::filesystem::remove(ShapeDb());
  CShapeCatalogue second;
  second.SetSharedView(block.get());
  EXPECT_FALSE(second.ShareShapeTable(true));
  // With the database gone, equal bytes can only have come through the block.
  EXPECT_EQ(CatalogueBytes(second), CatalogueBytes(first));
  EXPECT_EQ(second.m_ShapeCodes, first.m_ShapeCodes);
  // The transfer text comes every 10 shapes and names the main code, where the loading text comes
  // every 5 and names the custom code. With 23 shapes the last message belongs to index 22 / 10 *
  // 10 = 20.
  EXPECT_EQ(ProgressMessages().back(),
            ShapeTransferMessage(first.m_Shapes[static_cast<std::size_t>(
                (first.m_nShapeCount - 1) / 10 * 10)].MainCode));
}

TEST_F(ShapeCatalogueTest, ABlockOfFiveShapesGivesThoseFive) {
  auto block = NewBlock();
  for (int i = 0; i < 5; ++i) {
    CShapeRecord s = SampleShape();
    // Each code gets a range of its own, so the last entry must read 104, 204, 304; a mix-up of
    // records or of code columns would show.
    s.MainCode = 100 + i;
    s.CustomCode = 200 + i;
    s.SameCode = 300 + i;
    WriteSharedShapeRecord(s, &block->Records[i]);
  }
  WriteSharedShapeRecord(SampleShape(), &block->Records[5]);  // beyond the count: not read
  // WriteSharedShapeRecord touches only its record, so the count is set by hand.
  block->ShapeCount = 5;

  CShapeCatalogue c;
  c.SetSharedView(block.get());
  EXPECT_FALSE(c.ShareShapeTable(true));
  ASSERT_EQ(c.m_nShapeCount, 5);
  EXPECT_EQ(c.m_ShapeCodes[4], (CShapeCodeEntry{104, 204, 304}));
  EXPECT_EQ(c.m_Shapes[4].Comment, "Ｕ型フック付");
  EXPECT_EQ(c.m_Shapes.size(), 5u);
}

TEST_F(ShapeCatalogueTest, ACountThatNoPublisherWritesMeansEmpty) {
  // -1 and 1001 are the nearest values outside 0 to 1000. The two extremes would overflow if the
  // count were used in arithmetic before being checked.
  for (std::int32_t bad : {-1, INT_MIN, 1001, INT_MAX}) {
    auto block = NewBlock();
    block->ShapeCount = bad;
    CShapeCatalogue c;
    c.SetSharedView(block.get());
    EXPECT_TRUE(c.ShareShapeTable(true)) << bad;
    EXPECT_EQ(c.m_nShapeCount, static_cast<int>(BuiltInShapes(EShapeDataSet::kBarShapes).size()))
        << bad << ": loaded from the database";
    // Publishing overwrites the bad count, so the next program finds a block it can copy.
    c.ShareShapeTable(false);
    EXPECT_EQ(block->ShapeCount, c.m_nShapeCount) << bad << ": the publish repairs the block";
  }
}

// A block whose count is plausible but whose records are garbage is not copied as it stands
// (hundreds of nonsense shapes): each record is checked; one bad record makes the block count as
// empty, so it is loaded from the database and republished.
TEST_F(ShapeCatalogueTest, GarbageRecordsUnderAPlausibleCountAreRepublished) {
  struct Case {
    const char* name;
    void (*spoil)(SharedShapeRecord&);
    bool sound;
  };
  // The copied lengths include the closing zero of each literal. Four bytes of "1-\x82" put that
  // zero right after the lead byte, which is what makes the character incomplete and not the text
  // unterminated.
  const Case cases[] = {
      {"as published", [](SharedShapeRecord&) {}, true},
      {"half-width katakana and a full-width text",
       [](SharedShapeRecord& r) { std::memcpy(r.Comment, "\xB1\xB2\x82\xA0", 5); }, true},
      {"main code out of range", [](SharedShapeRecord& r) { r.MainCode = 100000; }, false},
      {"custom code out of range", [](SharedShapeRecord& r) { r.CustomCode = INT_MIN; }, false},
      {"same code out of range", [](SharedShapeRecord& r) { r.SameCode = 123456789; }, false},
      {"comment without its zero", [](SharedShapeRecord& r) { std::memset(r.Comment, 'x', 100); },
       false},
      {"field text without its zero",
       [](SharedShapeRecord& r) { std::memset(r.Fields[19].TextComment, 'x', 100); }, false},
      {"lead byte without its trail",
       [](SharedShapeRecord& r) { std::memcpy(r.Fields[0].Detail, "1-\x82", 4); }, false},
      {"byte that CP932 never uses",
       [](SharedShapeRecord& r) { std::memcpy(r.DecrimentLength, "\xFF", 2); }, false},
  };
  const int builtIn = static_cast<int>(BuiltInShapes(EShapeDataSet::kBarShapes).size());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto block = NewBlock();
    CShapeRecord s = SampleShape();
    for (int i = 0; i < 3; ++i) WriteSharedShapeRecord(s, &block->Records[i]);
    // Only the last of three records is spoiled, so a check that looked at the first one or two
    // would pass the block.
    c.spoil(block->Records[2]);
    block->ShapeCount = 3;
    EXPECT_EQ(IsSoundSharedShapeRecord(block->Records[2]), c.sound);
    CShapeCatalogue catalogue;
    catalogue.SetSharedView(block.get());
    EXPECT_EQ(catalogue.ShareShapeTable(true), !c.sound);
    EXPECT_EQ(catalogue.m_nShapeCount, c.sound ? 3 : builtIn);
  }

  // Random bytes with a count of 500: loaded from the database, and the publish repairs the block.
  auto block = NewBlock();
  // The seed is fixed, so every run tests the same bytes. The multiplication wraps in 32 unsigned
  // bits, which C++ defines.
  std::uint32_t seed = 20;
  auto* bytes = reinterpret_cast<unsigned char*>(block->Records);
  for (std::size_t i = 0; i < sizeof block->Records; ++i) {
    seed = seed * 1664525u + 1013904223u;
    // The top byte is taken because the low bits of such a generator repeat after short periods.
    bytes[i] = static_cast<unsigned char>(seed >> 24);
  }
  block->ShapeCount = 500;
  CShapeCatalogue catalogue;
  catalogue.SetSharedView(block.get());
  // Exchange does both halves in one call: it takes the catalogue in and, when the block counted
  // as empty, publishes it.
  catalogue.Exchange();
  EXPECT_EQ(catalogue.m_nShapeCount, builtIn);
  EXPECT_EQ(block->ShapeCount, builtIn);
  // Only the records under the new count need to be sound. Those behind it may keep their random
  // bytes, since readers stop at the count.
  for (int i = 0; i < builtIn; ++i) EXPECT_TRUE(IsSoundSharedShapeRecord(block->Records[i])) << i;
}

TEST_F(ShapeCatalogueTest, StandaloneLoadsFromTheDatabaseAndNeverPublishes) {
  CShapeCatalogue c;
  // The process id keeps the name from matching a block that some other run has made.
  EXPECT_FALSE(c.AttachSharedBlock("梁構造登録機能", "rb_no_such_block_" + std::to_string(getpid())));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text,
            "共有メモリへアクセスできませんでした！\n単独でプログラムを実行します。");
  EXPECT_EQ(ui.messages[0].caption, "梁構造登録機能");
  // Without a block the shapes still come from the database, but the result is false, because
  // there is nowhere to publish them.
  EXPECT_FALSE(c.ShareShapeTable(true));
  EXPECT_GT(c.m_nShapeCount, 0);
  EXPECT_FALSE(c.ShareShapeTable(false));
}

// A program that draws no shape (a member program's batch) fills only a block still empty, as
// the first program to start would, and otherwise neither copies nor loads a catalogue.
TEST_F(ShapeCatalogueTest, AProgramWithoutShapesOnlyFillsAnEmptyBlock) {
  const int builtIn = static_cast<int>(BuiltInShapes(EShapeDataSet::kBarShapes).size());
  struct Case {
    const char* name;
    std::int32_t count;  // the block's count before; -1: no block
    bool spoilFirst;     // its first record garbage
    bool publishes;
  };
  const Case cases[] = {
      {"no block", -1, false, false},
      {"an empty block", 0, false, true},
      {"a block holding five shapes", 5, false, false},
      {"a plausible count over garbage", 5, true, true},
      {"a count no publisher writes", 1001, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto block = NewBlock();
    // All cases start with five written records, so the empty block also shows that records under
    // a count of 0 are ignored.
    for (int i = 0; i < 5; ++i) WriteSharedShapeRecord(SampleShape(), &block->Records[i]);
    if (c.spoilFirst) std::memset(block->Records[0].Comment, 'x', sizeof block->Records[0].Comment);
    // The -1 that stands for no block becomes 0 here; that block is never attached and must come
    // out unchanged.
    block->ShapeCount = std::max(c.count, 0);
    CShapeCatalogue catalogue;
    if (c.count >= 0) catalogue.SetSharedView(block.get());
    EXPECT_EQ(catalogue.PublishIfBlockEmpty(), c.publishes);
    // When nothing is published the catalogue stays at 0 shapes, even though the block may hold
    // five: this call does not copy them.
    EXPECT_EQ(catalogue.m_nShapeCount, c.publishes ? builtIn : 0);
    EXPECT_EQ(block->ShapeCount, c.publishes ? builtIn : std::max(c.count, 0));
    if (c.publishes) {
      for (int i = 0; i < builtIn; ++i) EXPECT_TRUE(IsSoundSharedShapeRecord(block->Records[i]));
    }
  }
}

// What each girder line can carry: the shape's code and the segment letters the girder program
// fills. Every such segment must be a drawn, labelled field of the shape.
struct EmittedShape {
  std::int32_t code;
  const char* segments;
};

// The letters need not be consecutive: 9971 uses A to D and then G and H, leaving out E and F, so
// each letter is checked by itself and not by their number.
constexpr EmittedShape kGirderShapes[] = {
    {1001, "A"},    {2001, "AB"},     {2002, "AB"},     {2003, "AB"},  {2004, "AB"},
    {3001, "ABC"},  {3002, "ABC"},    {3053, "ABC"},    {3081, "ABC"}, {3084, "ABC"},
    {4021, "ABCD"}, {5071, "ABCD"},   {5111, "ABCDE"},  {6001, "ABCDEF"},
    {6011, "ABCDEF"}, {9971, "ABCDGH"}, {3011, "ABC"},  {3012, "ABC"}, {3004, "ABC"},
};

// A gtest ASSERT returns from the function it stands in, which must therefore be void. A failed
// one ends this helper, not the calling test.
void ExpectGirderShapes(const CShapeCatalogue& c, const std::string& where) {
  for (const auto& e : kGirderShapes) {
    const CShapeRecord* s = c.FindShape(e.code);
    ASSERT_NE(s, nullptr) << where << ": code " << e.code;
    EXPECT_FALSE(s->Comment.empty()) << where << ": " << e.code;
    for (const char* p = e.segments; *p; ++p) {
      // A letter maps to a field index, A to 0 and H to 7, so 9971 needs an AvailablePoint of at
      // least 8.
      const int k = *p - 'A';
      ASSERT_LT(k, s->AvailablePoint) << where << ": " << e.code << " segment " << *p;
      const CShapeFieldRecord& f = s->Fields[static_cast<std::size_t>(k)];
      EXPECT_NE(f.Status, 0) << where << ": " << e.code << " segment " << *p;
      EXPECT_NE(f.TextSize, 0) << where << ": " << e.code << " segment " << *p;
    }
  }
}

TEST_F(ShapeCatalogueTest, EveryCodeOfTheGirderProgramIsInTheGeneratedDatabases) {
  CShapeCatalogue c;
  ASSERT_TRUE(c.LoadShapesFromDB());
  ExpectGirderShapes(c, "generated QVTYPE.mdb");

  // The program folder of the build, when the tests run from it.
  if (const char* dir = std::getenv("RB_PROGRAM_DIR");
      dir && std::filesystem::exists(std::string(dir) + "/" + kShapeDbFile)) {
    // The loader finds its database through the current directory, so changing the folder is all
    // it takes to read another one.
    CCurrentDirectory inBuild(dir);
    CShapeCatalogue built;
    ASSERT_TRUE(built.LoadShapesFromDB());
    ExpectGirderShapes(built, std::string(dir) + "/QVTYPE.mdb");
  }
}

TEST_F(ShapeCatalogueTest, TheControlDatabaseHoldsItsOwnCopy) {
  CDBType types;
  // The flags select the control database and have to be set before the CRecordsetOpen objects
  // below open the recordsets.
  types.m_bCtrlMain = 1;
  CDBTypeSub fields;
  fields.m_bCtrlMain = 1;
  CRecordsetOpen<CDBType> openTypes(types);
  CRecordsetOpen<CDBTypeSub> openFields(fields);
  ASSERT_TRUE(openTypes);
  ASSERT_TRUE(openFields);
  EXPECT_EQ(types.GetRecordCount(),
            static_cast<long>(BuiltInShapes(EShapeDataSet::kControlShapes).size()));
  EXPECT_GT(fields.GetRecordCount(), 0);
}

// Two programs started one after the other: the first finds the block empty, loads and
// publishes; the second copies the catalogue out. Both run as real processes.
TEST_F(ShapeCatalogueTest, TwoProcessesShareOneCatalogueByteForByte) {
  const std::string name = "rb_type_code_area_test_" + std::to_string(getpid());
  rbshm::CSharedBlock launcher;  // as the launcher makes it: count 0
  ASSERT_TRUE(launcher.Create(name, rbshm::kTypeCodeAreaBytes));
  launcher.StoreCount(0);
  CTempFolder out;
  CTempFolder emptyFolder;  // the second program finds no database here
  CDbConnection::ReleaseAll();  // no connection may cross a fork

  // Runs one program in a child; exit status 0 when its exchange went as expected.
  auto runProgram = [&](const std::string& folder, bool expectPublish, const std::string& dump) {
    pid_t pid = fork();
    if (pid == 0) {
      int status = 0;
      {
        CCurrentDirectory here(folder);
        rbui::CRecordingUi childUi;
        rbui::CScopedUi childScoped(childUi);
        CShapeCatalogue c;
        // A later failure overwrites an earlier status, so the number reported is that of the last
        // check that failed.
        if (!c.AttachSharedBlock("test", name)) status = 10;
        const bool publish = c.ShareShapeTable(true);
        if (publish != expectPublish) status = 11;
        if (publish) c.ShareShapeTable(false);
        if (c.m_nShapeCount == 0) status = 12;
        std::ofstream(dump, std::ios::binary) << CatalogueBytes(c);
      }
      // _exit and not return, so the child neither goes on with the remaining tests nor runs the
      // parent's exit handlers.
      _exit(status);
    }
    int status = -1;
    waitpid(pid, &status, 0);
    // A child killed by a signal has no exit status and is reported as -1, which fails the
    // comparison with 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };

  // The order is fixed: the second program runs in an empty folder and can succeed only after the
  // first has published.
  ASSERT_EQ(runProgram(fx.ProgramFolder(), true, out / "first"), 0);
  ASSERT_EQ(runProgram(emptyFolder.Path(), false, out / "second"), 0);

  auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string first = read(out / "first"), second = read(out / "second");
  ASSERT_GT(first.size(), 4u);
  // EXPECT_TRUE on the comparison keeps a failure from printing two large binary strings.
  EXPECT_TRUE(first == second) << "the second program's catalogue differs from the first's";
  // And the block holds exactly what the first program published.
  EXPECT_EQ(std::string(static_cast<const char*>(launcher.Data()), first.size()), first);
  rbshm::CSharedBlock::Unlink(name);
}

}  // namespace
