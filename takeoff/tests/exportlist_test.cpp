// The export list and the fixed 256-byte records of "RES.DAT" and "PIECE.DAT".
#include "takeoff/exportlist.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/platform/text.h"

namespace {

using rbtext::Cp932ToUtf8;
using rbtext::Utf8ToCp932;

// Builds lists from small hand-made masters, floors and rows, and checks their cells and the exact
// bytes of their records. A test changes the fields of CListFixture first and then calls Build,
// which makes a new list from the fixture's present state. Cells and records hold CP932 bytes, so
// Japanese texts are turned back to UTF-8 for comparison, and every width or position counts
// bytes, two for a kanji.
CTakeoffMasters TestMasters() {
  CTakeoffMasters m;
  m.Parts = {
      {1005, "大梁", 1005, 1, 0},   {1014, "その他", 1014, 1, 0}, {1015, "小梁", 1005, 1, 0},
      {1016, "梁ネジ", 1005, 0, 0}, {1017, "孤立", 1888, 0, 0},   {1900, "基礎", 1900, 1, 0},
      {1901, "ネジ一", 1005, 0, 0}, {1904, "柱(ネジ)", 1904, 1, 0}, {1906, "基礎小梁(ネジ)", 1006, 0, 0},
      {1999, "ネジ九", 1005, 0, 0}, {2000, "増打", 1005, 0, 0}};
  m.IndexParts();
  m.Sizes = {{1001, "D13", 0.995, 13, 1, 1, 0}, {1005, "D25", 3.98, 25, 1, 1, 0}};
  m.Materials = {{1003, "SD345", 0}};
  // The 4500 mm entry has its flag at 0 and takes no code, so 5000 mm moves up to code 2, the one
  // that Row uses.
  m.Stock.Build({{3500, 1}, {4000, 1}, {4500, 0}, {5000, 1}});  // codes 0..2: 3500, 4000, 5000
  return m;
}

// In the stock view this row shows 5000 mm with 3 pieces and 3500 mm with 1; in the cut view it
// shows 2950 mm with 12 pieces. Tests change only the fields they are about.
CAmountDataRecord Row(std::int32_t part, std::int32_t floor = 0) {
  CAmountDataRecord r;
  r.PartCode = part;
  r.FloorIndex = floor;
  r.SizeCode = 1001;
  r.MatrialCode = 1003;
  r.TotalLength = 2950;
  r.SumPiece = 12;
  r.StandardLengthCodeA = 2;
  r.StandardPieceA = 3;
  r.StandardLengthCodeB = 0;
  r.StandardPieceB = 1;
  r.RealWeight = 35;
  return r;
}

struct CListFixture {
  CTakeoffMasters masters = TestMasters();
  CFloorTable floors;
  CInformationRecord header;
  std::vector<CAmountDataRecord> rows;

  CListFixture() {
    floors.Reset(kMaxFloors);
    floors.FloorName[0] = "1F";
    floors.FloorName[1] = "2F";
    header.ConstructionName = "テスト現場";
    header.BuildName = "建設";
  }
  // The default options merge part names, as the last check of MergeOfPartNames relies on.
  CExportList Build(CExportOptions options = {}) const {
    CExportList list;
    list.Build({&rows, &masters, &floors, &header}, options);
    return list;
  }
};

// Column 0 is the running number, 1 the part name, 2 the floor, 11 the member code and 12 its
// SameCode. Column 0 is not written to the file, so columns 1 to 12 have the same numbers as the
// record fields.
std::vector<std::string> Column(const CExportList& list, int column) {
  std::vector<std::string> out;
  for (int r = 0; r < list.RowCount(); ++r) out.push_back(Cp932ToUtf8(list.CellText(r, column)));
  return out;
}

// Field n (1-based) of a record whose texts all fit their widths.
std::string Field(const std::string& record, int n) {
  // Each start is the previous start plus its width plus one for the colon: 0 + 12 + 1 = 13, then
  // 13 + 12 + 1 = 26. A text wider than its field makes the later starts wrong.
  static const int kStart[12] = {0, 13, 26, 30, 33, 40, 53, 64, 75, 86, 97, 108};
  static const int kWidth[12] = {12, 12, 3, 2, 6, 12, 10, 10, 10, 10, 10, 10};
  return record.substr(static_cast<std::size_t>(kStart[n - 1]),
                       static_cast<std::size_t>(kWidth[n - 1]));
}

TEST(ExportList, NoRowsGivesTheTwentyHeaderRecordsOnly) {
  CListFixture fx;
  for (int view : {kExportStockView, kExportCutView}) {
    const CExportList list = fx.Build({kExportAllParts, true, view});
    std::string bytes;
    list.AppendFileBytes(&bytes);
    // 20 records of 256 bytes, written even when there are no rows.
    ASSERT_EQ(bytes.size(), 5120u);
    EXPECT_EQ(list.RowCount(), 0);
    const std::string first = bytes.substr(0, 256);
    EXPECT_EQ(Cp932ToUtf8(first.substr(0, 10)), "テスト現場");
    // The name is five double-byte characters, so 10 bytes of text and 244 blanks fill the 254
    // bytes before CR LF.
    EXPECT_EQ(first.substr(10, 244), std::string(244, ' '));
    EXPECT_EQ(first.substr(254), "\r\n");
    EXPECT_EQ(Cp932ToUtf8(bytes.substr(7 * 256, 4)), "建設");  // row 8: BuildName
    for (int n = 8; n < 20; ++n)
      EXPECT_EQ(bytes.substr(static_cast<std::size_t>(n) * 256, 256),
                std::string(254, ' ') + "\r\n")
          << "header row " << n + 1;
  }
}

// The screw kinds are every code of 1901..1999, the programs' own (the column's 1904, a girder's
// 1906) and any other the master holds; 1900 and 2000 are not.
TEST(ExportList, ScrewFilterKeepsOrDropsKinds1901To1999) {
  struct {
    int filter;
    std::vector<std::string> codes;
  } cases[] = {{kExportAllParts, {"1900", "1901", "1904", "1906", "1999", "2000"}},
               {kExportWithoutScrews, {"1900", "2000"}},
               {kExportScrewsOnly, {"1901", "1904", "1906", "1999"}}};
  CListFixture fx;
  // 1900 and 2000 lie just outside the screw range and 1901 and 1999 on its ends, so a limit that
  // is off by one shows up.
  fx.rows = {Row(1900), Row(1901), Row(1904), Row(1906), Row(1999), Row(2000)};
  for (const auto& c : cases) {
    const CExportList list = fx.Build({c.filter, true, kExportStockView});
    EXPECT_EQ(Column(list, 11), c.codes) << "filter " << c.filter;
    // Numbers are given after the filter, without gaps: with screws only, the four rows are 0001
    // to 0004 although the first row was dropped.
    std::vector<std::string> numbers;
    for (int i = 1; i <= static_cast<int>(c.codes.size()); ++i)
      numbers.push_back(rbtext::Format("%04d", i));
    EXPECT_EQ(Column(list, 0), numbers);
  }
}

TEST(ExportList, MergeOfPartNames) {
  CListFixture fx;
  // 1015 keeps its name; 1016 shows its SameCode's (1005); 1017's SameCode 1888 is not loaded,
  // so kind 1014 is shown; 1901 lies in 1016..1999 too; 2000 and 7777 (unknown) show their own
  // name or 1014's.
  fx.rows = {Row(1015), Row(1016), Row(1017), Row(1901), Row(2000), Row(7777)};
  const CExportList merged = fx.Build({kExportAllParts, true, kExportStockView});
  EXPECT_EQ(Column(merged, 1),
            (std::vector<std::string>{"小梁", "大梁", "その他", "大梁", "増打", "その他"}));
  // Merging changes the shown name only; each row keeps its own code.
  EXPECT_EQ(Column(merged, 11),
            (std::vector<std::string>{"1015", "1016", "1017", "1901", "2000", "7777"}));
  EXPECT_EQ(Column(merged, 12),
            (std::vector<std::string>{"1005", "1005", "1888", "1005", "1005", "  -1"}));
  // Without the merge 1017 shows its own name, and only the unknown 7777 falls back to kind 1014.
  const CExportList plain = fx.Build({kExportAllParts, false, kExportStockView});
  EXPECT_EQ(Column(plain, 1),
            (std::vector<std::string>{"小梁", "梁ネジ", "孤立", "ネジ一", "増打", "その他"}));

  // Without kind 1014 an unknown code has no name at all.
  fx.masters.Parts.erase(fx.masters.Parts.begin() + 1);
  // The erase moved all later parts down one place, so the index has to be built again before
  // codes are looked up.
  fx.masters.IndexParts();
  EXPECT_EQ(Column(fx.Build(), 1),
            (std::vector<std::string>{"小梁", "大梁", "", "大梁", "増打", ""}));
}

TEST(ExportList, RecordLayoutWithAndWithoutMerge) {
  CListFixture fx;
  fx.rows = {Row(1005), Row(7777, 1)};
  const CExportList merged = fx.Build({kExportAllParts, true, kExportStockView});
  const std::string rec = merged.DataRecord(0);
  ASSERT_EQ(rec.size(), 256u);
  // Ten fields have nine colons, each right after the full width of its field; without the merge
  // there are twelve fields and eleven colons.
  for (int pos : {12, 25, 29, 32, 39, 52, 63, 74, 85}) EXPECT_EQ(rec[pos], ':') << pos;
  // Unlike a header record, a data record has no CR LF: blanks run to its last byte.
  EXPECT_EQ(rec.substr(96), std::string(160, ' '));  // 10 fields: 96 bytes of text
  EXPECT_EQ(Cp932ToUtf8(Field(rec, 1)), "大梁        ");
  EXPECT_EQ(Field(rec, 2), "1F          ");
  EXPECT_EQ(Field(rec, 3), "D13");
  EXPECT_EQ(Field(rec, 4), "13");
  EXPECT_EQ(Field(rec, 5), "SD345 ");
  EXPECT_EQ(Field(rec, 6), "35          ");
  EXPECT_EQ(Field(rec, 7), "5000      ");
  EXPECT_EQ(Field(rec, 8), "3         ");
  EXPECT_EQ(Field(rec, 9), "3500      ");
  EXPECT_EQ(Field(rec, 10), "1         ");

  const CExportList plain = fx.Build({kExportAllParts, false, kExportStockView});
  const std::string rec12 = plain.DataRecord(1);
  ASSERT_EQ(rec12.size(), 256u);
  for (int pos : {12, 25, 29, 32, 39, 52, 63, 74, 85, 96, 107}) EXPECT_EQ(rec12[pos], ':') << pos;
  EXPECT_EQ(rec12.substr(118), std::string(138, ' '));
  EXPECT_EQ(Field(rec12, 2), "2F          ");
  // An unknown kind has SameCode -1, set to the right in four characters and then padded to the
  // field's ten.
  EXPECT_EQ(Field(rec12, 11), "7777      ");
  EXPECT_EQ(Field(rec12, 12), "  -1      ");
  EXPECT_EQ(Field(plain.DataRecord(0), 12), "1005      ");
}

TEST(ExportList, StockAndCutColumns) {
  CListFixture fx;
  CAmountDataRecord refused = Row(1005);
  refused.StandardLengthCodeA = refused.StandardPieceA = -1;
  // StandardPieceB stays at the 1 that Row gave it, yet field 10 must show 0: a count is not shown
  // when its code has no length.
  refused.StandardLengthCodeB = -1;
  CAmountDataRecord outside = Row(1005);  // codes beyond the three loaded lengths
  outside.StandardLengthCodeA = 3;
  outside.StandardLengthCodeB = 60;
  fx.rows = {refused, outside};
  const CExportList stock = fx.Build({kExportAllParts, true, kExportStockView});
  for (int r = 0; r < 2; ++r) {
    const std::string rec = stock.DataRecord(r);
    for (int f = 7; f <= 10; ++f) EXPECT_EQ(Field(rec, f), "0         ") << r << " " << f;
  }
  // The cut view takes its length and pieces from TotalLength and SumPiece, so the refused stock
  // choice does not matter, and the second pair is always 0.
  const CExportList cut = fx.Build({kExportAllParts, true, kExportCutView});
  const std::string rec = cut.DataRecord(0);
  EXPECT_EQ(Field(rec, 7), "2950      ");
  EXPECT_EQ(Field(rec, 8), "12        ");
  EXPECT_EQ(Field(rec, 9), "0         ");
  EXPECT_EQ(Field(rec, 10), "0         ");
  // The titles are C strings, so STREQ compares their text; EXPECT_EQ would compare pointers.
  EXPECT_STREQ(ExportColumnTitle(7, kExportCutView), "切寸寸法(mm)");
  EXPECT_STREQ(ExportColumnTitle(10, kExportStockView), "定尺寸法２(本)");
}

TEST(ExportList, MissingMastersAndFloorsLeaveEmptyCells) {
  CListFixture fx;
  // Floor 51 and, in the second row, floor -3 lie on either side of the table. Both must give an
  // empty cell and no read outside it.
  CAmountDataRecord r = Row(1005, 51);
  r.SizeCode = 4242;
  r.MatrialCode = 4242;
  fx.rows = {r, Row(1005, -3)};
  const CExportList list = fx.Build();
  for (int c : {2, 3, 4, 5}) EXPECT_EQ(list.CellText(0, c), "") << c;
  EXPECT_EQ(list.CellText(1, 2), "");
  EXPECT_EQ(list.DataRecord(0).size(), 256u);
}

TEST(ExportList, HeaderRecordsAreCutAt254Bytes) {
  const std::string a254(254, 'a');
  EXPECT_EQ(ExportHeaderRecord(a254), a254 + "\r\n");
  EXPECT_EQ(ExportHeaderRecord(a254 + "b"), a254 + "\r\n");
  EXPECT_EQ(ExportHeaderRecord(std::string(300, 'x')).size(), 256u);
  // A double-byte character on bytes 253 and 254 would lose its trail byte: a space fills 253.
  const std::string kanji = Utf8ToCp932("漢");
  const std::string rec = ExportHeaderRecord(std::string(253, 'a') + kanji);
  EXPECT_EQ(rec, std::string(253, 'a') + " \r\n");
  // Zero bytes inside a text become spaces.
  EXPECT_EQ(ExportHeaderRecord(std::string("a\0b", 3)).substr(0, 4), "a b ");
}

// Every stored text the records carry with line breaks and control characters: each header
// record is still one line ending in its own CR LF, each data record keeps its fields, and the
// texts read as one line with blanks for the control characters.
TEST(ExportList, LineBreaksAndControlCharactersInTextsKeepTheRecords) {
  CListFixture fx;
  // CR LF becomes a single blank, so the name takes 6 + 1 + 4 = 11 bytes in the record.
  fx.header.ConstructionName = "テスト\r\n現場";
  fx.header.ConstructionNameSub = "二行\n目";
  fx.header.BuildName = "建\x1A設\t";
  fx.masters.Parts[0].PartName = "大\r梁";
  fx.masters.Sizes[0].Name = "D\n13";
  // The literal is split because a hex escape takes every hex digit after it; written as one, 345
  // would become part of the escape.
  fx.masters.Materials[0].MatrialName = "SD\x7F" "345";
  fx.floors.FloorName[0] = "1\r\nF";
  fx.rows = {Row(1005)};
  const CExportList list = fx.Build();
  std::string bytes;
  list.AppendFileBytes(&bytes);
  ASSERT_EQ(bytes.size(), 256u * 21);
  for (std::size_t r = 0; r < 21; ++r) {
    const std::string record = bytes.substr(256 * r, 256);
    // The CR LF that ends a header record is left out of the scan; the data record, the last one,
    // is scanned whole.
    const std::string body = r < 20 ? record.substr(0, 254) : record;
    // Without the cast, CP932 bytes from 0x80 up would be negative where char is signed and would
    // pass for control characters.
    for (char c : body)
      EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << "record " << r;
    if (r < 20) {
      EXPECT_EQ(record.substr(254), "\r\n") << r;
    }
  }
  EXPECT_EQ(Cp932ToUtf8(list.HeaderRecord(0).substr(0, 11)), "テスト 現場");
  EXPECT_EQ(Cp932ToUtf8(list.HeaderRecord(1).substr(0, 7)), "二行 目");
  EXPECT_EQ(Cp932ToUtf8(list.HeaderRecord(7).substr(0, 6)), "建 設 ");
  const std::string record = list.DataRecord(0);
  EXPECT_EQ(Cp932ToUtf8(Field(record, 1)), "大 梁       ");
  EXPECT_EQ(Field(record, 2), "1 F         ");
  // The size name is one byte wider than its field: the later fields shift by one.
  EXPECT_EQ(record.substr(26, 14), "D 13:13:SD 345");
  EXPECT_EQ(Cp932ToUtf8(list.CellText(0, 2)), "1 F");
}

TEST(ExportList, WideTextsShiftLaterFieldsAndRecordsStay256Bytes) {
  CListFixture fx;
  fx.masters.Parts[0].PartName = "大梁大梁大梁大";  // 14 bytes
  fx.rows = {Row(1005)};
  const std::string rec = fx.Build().DataRecord(0);
  ASSERT_EQ(rec.size(), 256u);
  // The name is two bytes wider than its field of 12, so every colon stands two places later: 12
  // becomes 14 and 25 becomes 27.
  for (int pos : {14, 27, 31, 34, 41, 54, 65, 76, 87}) EXPECT_EQ(rec[pos], ':') << pos;

  // A 400-byte name: the record is cut at 256 bytes, never inside a double-byte character.
  std::string name = "a";
  for (int i = 0; i < 200; ++i) name += "漢";  // 1 + 400 bytes: a character on bytes 255-256
  fx.masters.Parts[0].PartName = name;
  const std::string cut = fx.Build().DataRecord(0);
  ASSERT_EQ(cut.size(), 256u);
  // One letter and 127 kanji fill 255 bytes. The next kanji would have only its lead byte inside
  // the record, so a blank takes that place.
  EXPECT_EQ(cut[255], ' ');
  EXPECT_EQ(cut.substr(1, 254), std::string(Utf8ToCp932(name)).substr(1, 254));
  // A single field has no colon after it, and a text of 300 bytes is cut at exactly 256.
  EXPECT_EQ(ExportDataRecord({std::string(300, 'z')}), std::string(256, 'z'));
}

TEST(ExportList, WriteFileReplacesWholeOrNotAtAll) {
  CListFixture fx;
  fx.rows = {Row(1005), Row(1016, 1), Row(1901)};
  const CExportList list = fx.Build();
  const auto dir =
      std::filesystem::temp_directory_path() / ("exportlist_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "RES.DAT").string();
  { std::ofstream(path) << "old content"; }
  ASSERT_TRUE(list.WriteFile(path));
  std::string expected;
  list.AppendFileBytes(&expected);
  std::ifstream in(path, std::ios::binary);
  const std::string written{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(written, expected);
  // 20 header records and three rows, with nothing left of the old content.
  EXPECT_EQ(written.size(), 256u * 23);

  // The folder does not exist. WriteFile must fail and must not create it.
  EXPECT_FALSE(list.WriteFile((dir / "missing" / "RES.DAT").string()));
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  // Counts the folder's entries: only RES.DAT may be there.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);  // no temporary left
  std::filesystem::remove_all(dir);
}

}  // namespace
