// Register, structure, extension and section tables: column layout, a round trip of every
// record type, the field orders that differ from the column orders, child-row rules and the
// saves that replace child rows.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "common/db/columntables.h"
#include "common/db/extensiontables.h"
#include "common/db/footingtables.h"
#include "common/db/girdertables.h"
#include "common/db/sectionops.h"
#include "common/db/takeoffsettings.h"
#include "common/db/takeofftables.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/walltables.h"
#include "common/db/testing/filledcolumns.h"

namespace {

// Value that FillMembers gives column i: numbers seed + i, texts "値<seed + i>".
CDbValue SyntheticValue(EFieldKind kind, int seed, size_t i) {
  // Seed 100 and index 8 give 108, "値108" or 108.25. Neighbouring columns differ by one, so two
  // swapped columns show up, and a quarter is exact in binary, so a double compares equal after a
  // round trip.
  const int v = seed + static_cast<int>(i);
  switch (kind) {
    case EFieldKind::Text: return std::string("値") + std::to_string(v);
    case EFieldKind::Double: return v + 0.25;
    // Every other kind becomes a 64-bit whole number, the alternative that FilledInt and Count
    // later take out of the variant.
    default: return std::int64_t{v};
  }
}

// Loads every column member of a recordset with a distinct value, as if a row had been read, so
// that a record copied from the members tells which column fed which field.
void FillMembers(CRecordset& rs, int seed) {
  // The row is matched to the members by position alone, so the order Describe reports must be the
  // order in which DoFieldExchange visits the columns.
  auto defs = rs.Describe();
  std::vector<CDbValue> row;
  for (size_t i = 0; i < defs.size(); ++i) row.push_back(SyntheticValue(defs[i].kind, seed, i));
  // The exchange object only points at the local row, so the load has to finish before this
  // function returns.
  CFieldExchange fx(CFieldExchange::EOp::Load);
  fx.m_row = &row;
  rs.DoFieldExchange(fx);
}

// The value FillMembers gave the named column.
CDbValue FilledValue(CRecordset& rs, const std::string& column, int seed) {
  // The value is worked out again from the column's position instead of being read from the
  // member, so it does not depend on the exchange under test. The seed must be the one given to
  // FillMembers.
  auto defs = rs.Describe();
  for (size_t i = 0; i < defs.size(); ++i)
    if (defs[i].name == column) return SyntheticValue(defs[i].kind, seed, i);
  // An ASSERT macro cannot be used in a function that returns a value, so an unknown column name
  // is recorded as a failure and an empty value is handed back.
  ADD_FAILURE() << "no column " << column;
  return {};
}
// Works for whole-number columns only: std::get throws if the variant holds a text or a double.
// The small seeds used here fit 32 bits without loss.
std::int32_t FilledInt(CRecordset& rs, const std::string& column, int seed) {
  return static_cast<std::int32_t>(std::get<std::int64_t>(FilledValue(rs, column, seed)));
}
// The counterpart for text columns; on a column of another kind std::get throws.
std::string FilledText(CRecordset& rs, const std::string& column, int seed) {
  return std::get<std::string>(FilledValue(rs, column, seed));
}

// Runs any query that yields one whole number, so it also serves to read a single stored value
// such as a height or a running number. A result of another type makes std::get throw.
std::int64_t Count(const std::string& db, const std::string& sql,
                   const std::vector<CDbValue>& params = {}) {
  return std::get<std::int64_t>(CDbConnection::Get(db)->QueryValue(sql, params));
}

// A recordset of the project folder.
template <class Rs>
struct In : Rs {
  // Setting the folder in the constructor lets a test use a recordset as a temporary within one
  // expression. The "this->" is needed because the base class depends on the template parameter.
  explicit In(const std::string& folder) { this->m_strFolder = folder; }
};

// Builds an entry with just a mark and a height, the two values that decide whether a column of a
// run is saved; the other fields keep their defaults.
CSingleChainChainEntry Column(const std::string& mark, std::int32_t height) {
  CSingleChainChainEntry e;
  e.ChainMark = mark;
  e.ChainHeight = height;
  return e;
}

// ---------------------------------------------------------------------------------------------
// Column layout: count and the columns whose position matters to readers.

struct LayoutCase {
  // Written with its brackets, as GetDefaultSQL returns it; the test name is derived from it by
  // cutting them off.
  const char* table;
  // A factory instead of an object, since gtest copies the parameters while a recordset is reached
  // through a unique_ptr, which cannot be copied.
  std::function<std::unique_ptr<CRecordset>()> make;
  size_t count;
  std::vector<std::pair<size_t, const char*>> at;  // 1-based position, column
};

// gtest finds this overload by argument-dependent lookup and prints the table name in messages;
// without it the struct would appear as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.table; }

class ColumnLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ColumnLayout, ColumnsInBindingOrder) {
  const auto& c = GetParam();
  auto rs = c.make();
  auto defs = rs->Describe();
  EXPECT_EQ(rs->GetDefaultSQL(), c.table);
  // Fatal on purpose of order: with a wrong count the positions below would mislead, and at()
  // could throw on a list that is too short.
  ASSERT_EQ(defs.size(), c.count);
  // The positions are 1-based and the vector is 0-based. The position is added to the message
  // because the two names alone do not say where the mismatch stands.
  for (const auto& [pos, name] : c.at) EXPECT_EQ(defs.at(pos - 1).name, name) << pos;
}

template <class T>
std::function<std::unique_ptr<CRecordset>()> Maker() {
  // T needs a default constructor and must derive from CRecordset. The call creates a fresh object
  // each time, and the caller owns it.
  return [] { return std::unique_ptr<CRecordset>(new T()); };
}

// Each case pins the total and a few landmarks, so a column inserted or removed between them
// shifts a later one. In [SingleSlab] the eight EstData groups hold six columns each: they start
// at 26, and 25 + 8 * 6 = 73 is the last column. In [AmountResult] the twenty part lengths run
// from 12 to 31.
INSTANTIATE_TEST_SUITE_P(
    Tables, ColumnLayout,
    ::testing::Values(
        LayoutCase{"[AmountResult]", Maker<CCtrlDBAmountData>(), 44,
                   {{1, "[PartCode]"}, {9, "[SizeCode]"}, {12, "[PartLength01]"},
                    {31, "[PartLength20]"}, {40, "[PressJoiuntCount]"},
                    {43, "[MatrialTypeIndex]"}, {44, "[RcdNo]"}}},
        LayoutCase{"[AmountMultiValue]", Maker<CCtrlDBAmountMultiValue>(), 5,
                   {{4, "[Value]"}, {5, "[PartCode]"}}},
        // The 32 values of the condition first, as other programs read them.
        LayoutCase{"[SearchMode]", Maker<CCtrlDBSerachMode>(), 49,
                   {{15, "[PartIndex0]"}, {30, "[PartIndexEx7]"}, {32, "[EndRcdNo]"},
                    {33, "[PartCode0]"}, {41, "[PartCodeIndex0]"}, {49, "[PartIndexOlder]"}}},
        LayoutCase{"[PartBase]", Maker<CCtrlDBPartBase>(), 55,
                   {{5, "[Size0]"}, {25, "[AnchPartialType0]"}, {30, "[Point00]"},
                    {32, "[Point10]"}, {45, "[Point71]"}, {46, "[PointFlag0]"},
                    {55, "[SkirtEdgeLength1]"}}},
        LayoutCase{"[PartBaseDetail]", Maker<CCtrlDBPartBaseDetail>(), 14,
                   {{4, "[Status]"}, {6, "[StartPos1]"}, {14, "[Pitch1]"}}},
        LayoutCase{"[SingleBase]", Maker<CCtrlDBSingleBase>(), 14,
                   {{6, "[BaseInfo]"}, {7, "[Anchor0]"}, {14, "[Anchor7]"}}},
        LayoutCase{"[SingleBaseChain]", Maker<CCtrlDBSingleBaseChain>(), 14,
                   {{4, "[StandardPos]"}, {14, "[LowerAnchorType]"}}},
        LayoutCase{"[SingleChain]", Maker<CCtrlDBSingleChain>(), 7,
                   {{1, "[HeadContinuous]"}, {7, "[RcdNo]"}}},
        LayoutCase{"[SingleChainChain]", Maker<CCtrlDBSingleChainChain>(), 27,
                   {{9, "[ChainPosXY10]"}, {11, "[ChainAdd0Status]"}, {15, "[ChainAdd1Status]"},
                    {26, "[ChainAdd3Height]"}, {27, "[MainRcdNo]"}}},
        LayoutCase{"[SingleChainGirder]", Maker<CCtrlDBSingleChainGirder>(), 6,
                   {{1, "[GirderNo]"}, {6, "[MainRcdNo]"}}},
        LayoutCase{"[SingleWall]", Maker<CCtrlDBSingleWall>(), 28,
                   {{18, "[Detail0Thickness]"}, {23, "[Detail1Thickness]"},
                    {28, "[OpenCount]"}}},
        LayoutCase{"[SingleWallOpening]", Maker<CCtrlDBWallOpening>(), 7,
                   {{2, "[Index]"}, {7, "[Height]"}}},
        LayoutCase{"[SingleSlab]", Maker<CCtrlDBStructSlab>(), 73,
                   {{9, "[Point00]"}, {24, "[Point71]"}, {25, "[EnableNumber]"},
                    {26, "[EstData0GirderName]"}, {31, "[EstData0EstValueLowerStr]"},
                    {73, "[EstData7EstValueLowerStr]"}}},
        LayoutCase{"[MultiHead]", Maker<CCtrlDBMultiHead>(), 5, {{5, "[Number]"}}},
        LayoutCase{"[MultiData]", Maker<CCtrlDBMultiData>(), 35,
                   {{13, "[PressJointCount]"}, {14, "[PartLength00]"}, {33, "[PartLength19]"},
                    {34, "[CutCount]"}, {35, "[WeldCount]"}}},
        LayoutCase{"[MultiPara]", Maker<CCtrlDBMultiPara>(), 5, {{5, "[Value]"}}},
        LayoutCase{"[PartSlabSub]", Maker<CCtrlDBPartSlabSub>(), 7,
                   {{2, "[Size0]"}, {7, "[Pitch11]"}}}),
    [](const auto& info) {
      // gtest allows only letters, digits and underscores in a parameter name, so both brackets
      // are dropped: "[PartBase]" has 10 characters, and substr(1, 8) leaves "PartBase".
      std::string n = info.param.table;
      return n.substr(1, n.size() - 2);
    });

// ---------------------------------------------------------------------------------------------
// Round trip of every record type through its table, with the field orders that differ from
// the column orders checked against the columns that fed them.

struct RoundTripCase {
  // Used as the test's name suffix too, so it must be unique in the suite and free of characters
  // that gtest rejects.
  const char* name;
  // The cases are void functions so that they can use ASSERT macros; a fatal failure leaves the
  // case function only, which is enough as the test body does nothing after it.
  std::function<void(const std::string& folder)> run;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class RegisterRecordRoundTrip : public ::testing::TestWithParam<RoundTripCase> {
 protected:
  // gtest builds the fixture anew for each test. The cases count on that, because they reopen a
  // table and take its first row to be the one they have just written.
  CProjectFixture fx;
};

TEST_P(RegisterRecordRoundTrip, SavedRecordLoadsBackEqual) { GetParam().run(fx.ProjectFolder()); }

// Exchange copies the members into the record with 0 and the record into the members with 1. The
// seed-100 fill gives [SizeCode], the ninth column, 108, and [PartLength20], the 31st, 130. The
// column names count part lengths from 1 while the record's array counts from 0, so that value
// belongs in PartLength[19].
void AmountDataCase(const std::string& folder) {
  In<CCtrlDBAmountData> rs(folder);
  FillMembers(rs, 100);
  CAmountDataRecord rec;
  ASSERT_TRUE(rs.Exchange(&rec, 0));
  EXPECT_EQ(rec.MatrialTypeIndex, FilledInt(rs, "[MatrialTypeIndex]", 100));
  EXPECT_EQ(rec.SizeCode, FilledInt(rs, "[SizeCode]", 100));
  EXPECT_EQ(rec.PartLength[19], FilledInt(rs, "[PartLength20]", 100));
  EXPECT_EQ(rec.RealWeight, FilledInt(rs, "[RealWeight]", 100));

  rs.Open();
  // The order is fixed: AddNew begins the row, the exchange and the direct assignment set the
  // members, and Update writes them. The number is assigned by hand because the exchange does not
  // carry it.
  rs.AddNew();
  ASSERT_TRUE(rs.Exchange(&rec, 1));
  rs.m_RcdNo = 7;
  rs.Update();
  rs.Close();
  rs.Open();
  ASSERT_FALSE(rs.IsEOF());
  // A value different from the stored 7, so that an exchange overwriting the number would be
  // noticed below.
  rs.m_RcdNo = 99;
  CAmountDataRecord back;
  rs.Exchange(&back, 0);
  EXPECT_EQ(back, rec);
  EXPECT_EQ(rs.m_RcdNo, 99);  // the exchange leaves the number alone
  // The member still holds 99 at this point, so the update writes that number over the stored 7
  // together with the new total length. The reopened table must show both.
  rs.Edit();
  back.TotalLength = 4321;
  rs.Exchange(&back, 1);
  rs.Update();
  // Closing and reopening makes the checks read what the table holds instead of what the members
  // were left with.
  rs.Close();
  rs.Open();
  EXPECT_EQ(rs.m_RcdNo, 99);
  EXPECT_EQ(rs.m_TotalLength, 4321);
  EXPECT_FALSE(rs.Exchange(nullptr, 0));
}

// This table is tested through the recordset's members directly, without a record struct in
// between.
void AmountMultiValueCase(const std::string& folder) {
  In<CCtrlDBAmountMultiValue> rs(folder);
  rs.Open();
  rs.AddNew();
  rs.m_TypeIndex = 2;
  rs.m_PartIndex = 99;
  rs.m_SizeIndex = 29;
  // 1.125 is exact in binary, so any difference after the round trip comes from storage and not
  // from rounding.
  rs.m_Value = 1.125;
  rs.Update();
  rs.Close();
  rs.Open();
  EXPECT_EQ(rs.m_TypeIndex, 2);
  EXPECT_EQ(rs.m_PartIndex, 99);
  EXPECT_EQ(rs.m_SizeIndex, 29);
  EXPECT_DOUBLE_EQ(rs.m_Value, 1.125);
}

// Covers the head row and its bar rows together. The record keeps the points as one flat array of
// pairs, so [Point10], the first value of point 1, lands at index 2 * 1 + 0 = 2.
void PartBaseCase(const std::string& folder) {
  In<CCtrlDBPartBase> rs(folder);
  FillMembers(rs, 10);
  CPartBaseRecord rec;
  rs.GetRecord(&rec);
  EXPECT_EQ(rec.Points[2], FilledInt(rs, "[Point10]", 10));
  EXPECT_EQ(rec.AnchStdType0, FilledInt(rs, "[AnchStdType0]", 10));
  EXPECT_EQ(rec.AnchPartialType1, FilledInt(rs, "[AnchPartialType1]", 10));
  EXPECT_EQ(rec.SkirtPitch, FilledInt(rs, "[SkirtPitch]", 10));
  int v = 500;
  for (int g = 0; g < 4; ++g)
    for (int e = (g + 1) % 2; e < 8; e += 2) {
      auto& d = rec.Details[g][e];
      // Ten consecutive values per entry, and v moves on by ten, so no two of the 16 entries share
      // one: the first holds 500 to 509, the next 510 to 519.
      d = {1, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, v + 7, v + 8, v + 9};
      v += 10;
    }
  ASSERT_TRUE(SavePartBase(folder, 12, &rec));
  CPartBaseRecord back;
  ASSERT_TRUE(LoadPartBase(folder, 12, &back));
  EXPECT_EQ(back, rec);
  // Column order of a bar row: StartPos0, StartPos1, EndPos0 ... against the entry order.
  auto conn = CDbConnection::Get(folder + "/" + kProjectDbFile);
  // A round trip alone cannot see two columns swapped alike on save and on load; reading a column
  // by its name can. The row is the first entry of group 1, which follows the four entries of
  // group 0 and so holds the values 540 to 549.
  EXPECT_EQ(std::get<std::int64_t>(conn->QueryValue(
                "SELECT [EndPos0] FROM [PartBaseDetail] WHERE [PartIndex] = 1 AND [PosIndex] = 0")),
            rec.Details[1][0].EndPos0);
}

// The record number is passed to the save and the load as an argument here. With seed 20 the sixth
// column, [BaseInfo], holds "値25".
void SingleBaseCase(const std::string& folder) {
  In<CCtrlDBSingleBase> rs(folder);
  FillMembers(rs, 20);
  CSingleBaseRecord rec;
  rs.GetRecord(&rec);
  EXPECT_EQ(rec.BaseInfo, FilledText(rs, "[BaseInfo]", 20));
  ASSERT_TRUE(rs.SaveRecord(3, &rec));
  CSingleBaseRecord back;
  ASSERT_TRUE(rs.LoadRecord(3, &back));
  EXPECT_EQ(back, rec);
}

// Unlike the footing above, this save takes the number from the record itself, so the load asks
// for rec.RcdNo.
void SingleBaseChainCase(const std::string& folder) {
  In<CCtrlDBSingleBaseChain> rs(folder);
  FillMembers(rs, 30);
  CSingleBaseChainRecord rec;
  rs.GetRecord(&rec);
  EXPECT_EQ(rec.StandardPos, FilledText(rs, "[StandardPos]", 30));
  ASSERT_TRUE(rs.SaveRecord(&rec));
  CSingleBaseChainRecord back;
  ASSERT_TRUE(rs.LoadRecord(rec.RcdNo, &back));
  EXPECT_EQ(back, rec);
}

// Covers a run's head row together with its column and girder rows, which live in two further
// tables. Seed 40 gives the first column, [HeadContinuous], 40 and the seventh, [RcdNo], 46; the
// run is then stored and found under the number 5 passed as an argument.
void SingleChainCase(const std::string& folder) {
  In<CCtrlDBSingleChain> rs(folder);
  FillMembers(rs, 40);
  CSingleChainRecord rec;
  rs.GetRecord(&rec);
  EXPECT_EQ(rec.Continuous, FilledInt(rs, "[HeadContinuous]", 40));
  EXPECT_EQ(rec.RcdNo, FilledInt(rs, "[RcdNo]", 40));
  In<CCtrlDBSingleChainChain> chains(folder);
  FillMembers(chains, 60);
  // Entries 0, 7 and 49 in use: each a full set of distinct values.
  for (int i : {0, 7, 49}) {
    auto& e = rec.Chains[i];
    e = CSingleChainChainEntry{"C" + std::to_string(i), 3000 + i, 1, 2, 3, 4, 5, 6, {}};
    // For entry 7 and item 2 this gives 3, 27, 47 and 67. In item 0 the last three values
    // coincide, so a mix-up of the columns shows only in the later items, which is why the query
    // below looks at item 2.
    for (int a = 0; a < 4; ++a) e.Add[a] = {1 + a, 10 * a + i, 20 * a + i, 30 * a + i};
  }
  // One girder carries a negative value and the other a Japanese mark, so a sign and a non-ASCII
  // text both pass through the table.
  rec.Girders[0] = {"G0", 600, -50};
  rec.Girders[50] = {"大梁50", 700, 0};
  ASSERT_TRUE(SaveSingleChain(folder, 5, &rec));
  CSingleChainRecord back;
  ASSERT_TRUE(LoadSingleChain(folder, 5, &back));
  EXPECT_EQ(back, rec);
  // The extra-thickness columns follow item by item: Status, Level, Width, Height.
  EXPECT_EQ(Count(folder + "/" + kProjectDbFile,
                  "SELECT [ChainAdd2Width] FROM [SingleChainChain] WHERE [ChainNo] = 7"),
            rec.Chains[7].Add[2].Width);
}

void SingleWallCase(const std::string& folder) {
  In<CCtrlDBSingleWall> rs(folder);
  FillMembers(rs, 70);
  CSingleWallRecord rec;
  rs.GetRecord(&rec);
  EXPECT_EQ(rec.Detail[1].MatrialIndex, FilledInt(rs, "[Detail1MatrialIndex]", 70));
  // The fill left 97 here (seed 70, column 28), far more than the 20 opening slots. The count has
  // to match the openings set in the next line.
  rec.OpenCount = 3;
  for (int k = 0; k < 3; ++k) rec.Openings[k] = {900 + k, 2000 + k, 100 * k, 50 * k, k};
  ASSERT_TRUE(SaveSingleWall(folder, 8, &rec));
  CSingleWallRecord back;
  ASSERT_TRUE(LoadSingleWall(folder, 8, &back));
  EXPECT_EQ(back, rec);
  // Height is the entry's second value and the table's last column.
  EXPECT_EQ(Count(folder + "/" + kProjectDbFile,
                  "SELECT [Height] FROM [SingleWallOpening] WHERE [Index] = 2"),
            2002);
}

// All eight EstData groups are columns of the one row, so there are no child rows. Groups 3 and 7
// are checked by name, since a wrong group stride would leave group 0 right and shift the later
// ones.
void StructSlabCase(const std::string& folder) {
  In<CCtrlDBStructSlab> rs(folder);
  FillMembers(rs, 80);
  CStructSlabRecord rec;
  rs.GetRecord(&rec);
  EXPECT_EQ(rec.EstData[3].EstValueUpperStr, FilledText(rs, "[EstData3EstValueUpperStr]", 80));
  EXPECT_EQ(rec.EstData[7].EstTypeLowerIndex, FilledInt(rs, "[EstData7EstTypeLowerIndex]", 80));
  ASSERT_TRUE(rs.SaveRecord(4, &rec));
  CStructSlabRecord back;
  ASSERT_TRUE(rs.LoadRecord(4, &back));
  EXPECT_EQ(back, rec);
}

// The number, 11, is the record's first value, and the save takes it from there.
void MultiHeadCase(const std::string& folder) {
  In<CCtrlDBMultiHead> rs(folder);
  CMultiHeadRecord rec{11, 3, 42, "拡張情報", 9};
  ASSERT_TRUE(rs.SaveRecord(&rec));
  CMultiHeadRecord back;
  ASSERT_TRUE(rs.LoadRecord(11, &back));
  EXPECT_EQ(back, rec);
}

// Here the part lengths are texts and their column names count from 00, so index and name agree:
// [PartLength00] is column 14 and holds "値213", [PartLength19] is column 33 and holds "値232". The
// last two columns are [CutCount] and then [WeldCount].
void MultiDataCase(const std::string& folder) {
  In<CCtrlDBMultiData> rs(folder);
  FillMembers(rs, 200);
  CMultiDataRecord rec;
  rs.GetRecord(&rec);
  EXPECT_EQ(rec.Piece, FilledText(rs, "[Piece]", 200));
  EXPECT_EQ(rec.Multiple, FilledText(rs, "[Multiple]", 200));
  EXPECT_EQ(rec.PressJointCount, FilledText(rs, "[PressJointCount]", 200));
  EXPECT_EQ(rec.PartLength[0], FilledText(rs, "[PartLength00]", 200));
  EXPECT_EQ(rec.PartLength[19], FilledText(rs, "[PartLength19]", 200));
  EXPECT_EQ(rec.WeldCount, FilledText(rs, "[WeldCount]", 200));
  EXPECT_EQ(rec.CutCount, FilledText(rs, "[CutCount]", 200));
  rs.Open();
  rs.AddNew();
  // The same seed produces the same values as the first fill, so the row written here must give
  // back the record copied before the table was opened.
  FillMembers(rs, 200);
  rs.Update();
  rs.Close();
  rs.Open();
  CMultiDataRecord back;
  rs.GetRecord(&back);
  EXPECT_EQ(back, rec);
}

void MultiParaCase(const std::string& folder) {
  In<CCtrlDBMultiPara> rs(folder);
  rs.Open();
  rs.AddNew();
  FillMembers(rs, 300);
  rs.Update();
  rs.Close();
  rs.Open();
  CMultiParaRecord rec;
  rs.GetRecord(&rec);
  // The expected record is built from the columns by name. It has no field for the registration
  // number, only the index and the three texts.
  EXPECT_EQ(rec, (CMultiParaRecord{FilledInt(rs, "[Index]", 300), FilledText(rs, "[Para]", 300),
                                   FilledText(rs, "[Info]", 300),
                                   FilledText(rs, "[Value]", 300)}));
  rs.GetRecord(nullptr);  // nothing happens
}

// Sections go through the free functions SaveRecord and LoadRecord, which take the recordset as an
// argument, and GetRecord here takes a reference instead of a pointer.
void PartChainCase(const std::string& folder) {
  In<CCtrlDBPartChain> rs(folder);
  FillMembers(rs, 400);
  CPartChainRecord rec;
  rs.GetRecord(rec);
  ASSERT_TRUE(SaveRecord(rs, 6, &rec));
  CPartChainRecord back;
  ASSERT_TRUE(LoadRecord(rs, 6, &back));
  EXPECT_EQ(back, rec);
}

// A girder section is spread over two tables: the section row and a row of position texts, each
// saved and loaded by a call of its own.
void PartGirderCase(const std::string& folder) {
  In<CCtrlDBPartGirder> rs(folder);
  FillMembers(rs, 500);
  CPartGirderRecord rec;
  rs.GetRecord(rec);
  rec.PartStr[0] = "端部";
  rec.PartStr[2] = "中央";
  // Fields 16..18 disagree with 22..24: the latter are stored and both read back from them.
  CPartGirderRecord saved = rec;
  // Only the copy is made to disagree, by 1000. rec stays the expected result, so if these fields
  // were stored as given, they would come back 1000 too high.
  for (int i = 0; i < 3; ++i) saved.MainSizeU[i] = rec.MainSizeUL[0][i] + 1000;
  ASSERT_TRUE(SaveRecord(rs, 9, &saved));
  In<CCtrlDBPartGirderStr> texts(folder);
  ASSERT_TRUE(SaveByRcdNo(texts, 9, saved));
  CPartGirderRecord back;
  ASSERT_TRUE(LoadRecord(rs, 9, &back));
  for (const auto& t : back.PartStr) EXPECT_EQ(t, "");  // the section load leaves them
  // The second load adds the texts to the record the first one filled; it has to come after,
  // because the section load clears them.
  ASSERT_TRUE(texts.LoadByRcdNo(9, back));
  // The save was given the copy, so the number 9 has not reached rec and is set by hand before the
  // comparison.
  rec.RcdNo = 9;
  EXPECT_EQ(back, rec);
}

void PartSlabCase(const std::string& folder) {
  In<CCtrlDBPartSlab> rs(folder);
  FillMembers(rs, 600);
  CPartSlabRecord rec;
  rs.GetRecord(rec);
  // These six values are the ones [PartSlabSub] keeps next to the record number. All six differ,
  // so a swap between the two sets or between two pitches would fail the final comparison.
  rec.Size0 = 13;
  rec.Pitch00 = 200;
  rec.Pitch01 = 250;
  rec.Size1 = 16;
  rec.Pitch10 = 300;
  rec.Pitch11 = 350;
  ASSERT_TRUE(SaveRecord(rs, 2, &rec));
  In<CCtrlDBPartSlabSub> sub(folder);
  ASSERT_TRUE(sub.SaveByRcdNo(2, rec));
  CPartSlabRecord back;
  ASSERT_TRUE(LoadRecord(rs, 2, &back));
  EXPECT_EQ(back.Size1, 0);  // the section load leaves the additional bars at their reset
  // Has to follow the section load, which resets these fields; in the opposite order the bars
  // would be lost again.
  ASSERT_TRUE(sub.LoadByRcdNo(2, back));
  EXPECT_EQ(back, rec);
}

void PartWallCase(const std::string& folder) {
  In<CCtrlDBPartWall> rs(folder);
  FillMembers(rs, 700);
  CPartWallRecord rec;
  rs.GetRecord(rec);
  ASSERT_TRUE(SaveRecord(rs, 1, &rec));
  CPartWallRecord back;
  ASSERT_TRUE(LoadRecord(rs, 1, &back));
  EXPECT_EQ(back, rec);
}

INSTANTIATE_TEST_SUITE_P(
    Records, RegisterRecordRoundTrip,
    ::testing::Values(RoundTripCase{"AmountData", AmountDataCase},
                      RoundTripCase{"AmountMultiValue", AmountMultiValueCase},
                      RoundTripCase{"PartBase", PartBaseCase},
                      RoundTripCase{"SingleBase", SingleBaseCase},
                      RoundTripCase{"SingleBaseChain", SingleBaseChainCase},
                      RoundTripCase{"SingleChain", SingleChainCase},
                      RoundTripCase{"SingleWall", SingleWallCase},
                      RoundTripCase{"StructSlab", StructSlabCase},
                      RoundTripCase{"MultiHead", MultiHeadCase},
                      RoundTripCase{"MultiData", MultiDataCase},
                      RoundTripCase{"MultiPara", MultiParaCase},
                      RoundTripCase{"PartChain", PartChainCase},
                      RoundTripCase{"PartGirder", PartGirderCase},
                      RoundTripCase{"PartSlab", PartSlabCase},
                      RoundTripCase{"PartWall", PartWallCase}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------

class RegisterTables : public ::testing::Test {
 protected:
  CProjectFixture fx;
  // The database the recordsets of the project folder work on, so a test can prepare and inspect
  // rows by SQL around their calls.
  std::string Db() const { return fx.ProjectDb(); }
  // Rows inserted with only the columns a test cares about are completed as a writer stores them.
  void Exec(const std::string& sql, const std::vector<CDbValue>& params = {}) {
    CDbConnection::Get(Db())->Exec(sql, params);
    if (sql.rfind("INSERT", 0) == 0) dbtest::FillEveryTableAsWritten(*CDbConnection::Get(Db()));
  }
  // SQLite counts the rows inserted, updated or deleted through this one connection since it was
  // opened. Two equal readings therefore mean that nothing was written through it in between.
  std::int64_t Changes() {
    return std::get<std::int64_t>(CDbConnection::Get(Db())->QueryValue("SELECT total_changes()"));
  }
};

TEST_F(RegisterTables, NewRecordsCarryTheirDefaults) {
  In<CCtrlDBPartBase> base(fx.ProjectFolder());
  CPartBaseRecord pb;
  // Set beforehand to show that loading a number without a row resets the record: the mark is gone
  // afterwards, the requested number is filled in, and the result is still false.
  pb.Mark = "F9";
  EXPECT_FALSE(base.LoadRecord(31, &pb));
  EXPECT_EQ(pb.RcdNo, 31);
  EXPECT_EQ(pb.Mark, "");
  EXPECT_EQ(pb.FloorIndex, -1);
  EXPECT_EQ(pb.TypeIndex, 1);
  EXPECT_EQ(pb.AnchPartialType0, 40);
  EXPECT_EQ(pb.AnchStdType0, 20);
  EXPECT_EQ(pb.SkirtEdgeLength0, 15);
  EXPECT_FALSE(base.InitRecord(nullptr));

  CSingleBaseChainRecord ped;
  In<CCtrlDBSingleBaseChain>(fx.ProjectFolder()).InitRecord(&ped);
  EXPECT_EQ(ped, (CSingleBaseChainRecord{0, 0, "", "", 0, 1, 60, 100, 13, 2, 15, 150, 0, 0}));

  CSingleWallRecord wall;
  // The last of the 20 slots is dirtied to prove that the reset reaches the end of the array.
  wall.Openings[19].Width = 5;
  In<CCtrlDBSingleWall>(fx.ProjectFolder()).InitRecord(&wall);
  EXPECT_EQ(wall.Floor, 1);
  EXPECT_EQ(wall.Multiple, 1);
  EXPECT_EQ(wall.LowerEstTypeIndex, 3);
  EXPECT_EQ(wall.Detail[0].MatrialIndex, -1);
  EXPECT_EQ(wall.Detail[1].MatrialIndex, -1);
  EXPECT_EQ(wall.Openings[19].Width, 0);

  CPartChainRecord chain;
  // The cast gives the null pointer a type, without which the compiler could not tell which
  // record's InitRecord is meant.
  EXPECT_FALSE(InitRecord(static_cast<CPartChainRecord*>(nullptr)));
  ASSERT_TRUE(InitRecord(&chain));
  EXPECT_EQ(chain.Floor, -1);
  CPartSlabRecord slab;
  In<CCtrlDBPartSlab> slabs(fx.ProjectFolder());
  EXPECT_FALSE(LoadRecord(slabs, 4, &slab));
  // The slab's floor is a text with the default "*", while the column, wall and footing records
  // hold a number and default to -1.
  EXPECT_EQ(slab.Floor, "*");
  EXPECT_EQ(slab.RcdNo, 4);
  CPartWallRecord pw;
  ASSERT_TRUE(InitRecord(&pw));
  EXPECT_EQ(pw.FloorIndex, -1);
}

TEST_F(RegisterTables, PedestalSaveSkipsAnEqualRow) {
  In<CCtrlDBSingleBaseChain> rs(fx.ProjectFolder());
  CSingleBaseChainRecord rec;
  rs.InitRecord(&rec);
  rec.RcdNo = 4;
  rec.Mark = "FC1";
  rec.StandardPos = "X1-Y1";
  ASSERT_TRUE(rs.SaveRecord(&rec));
  auto before = Changes();
  ASSERT_TRUE(rs.SaveRecord(&rec));
  EXPECT_EQ(Changes(), before);  // nothing written

  rec.StandardPos = "X1-y1";  // differs only in letter case: still a change
  ASSERT_TRUE(rs.SaveRecord(&rec));
  // Exactly one changed row means the stored row was updated in place; deleting and adding it
  // again would count as two.
  EXPECT_EQ(Changes(), before + 1);
  CSingleBaseChainRecord back;
  ASSERT_TRUE(rs.LoadRecord(4, &back));
  EXPECT_EQ(back.StandardPos, "X1-y1");
  EXPECT_EQ(Count(Db(), "SELECT count(*) FROM [SingleBaseChain]"), 1);
}

// Walks one row through its whole life: not created for empty texts, added with the first text,
// updated in place, deleted when the last text is cleared, and added again.
TEST_F(RegisterTables, GirderPositionTextsRowExistsOnlyWhileATextIsSet) {
  In<CCtrlDBPartGirderStr> rs(fx.ProjectFolder());
  CPartGirderRecord rec;
  auto rows = [&] {
    return Count(Db(), "SELECT count(*) FROM [PartGirderStr] WHERE [RcdNo] = 3");
  };
  ASSERT_TRUE(SaveByRcdNo(rs, 3, rec));
  EXPECT_EQ(rows(), 0);  // nothing to keep, nothing added
  rec.PartStr[1] = "X1通り";
  ASSERT_TRUE(SaveByRcdNo(rs, 3, rec));
  EXPECT_EQ(rows(), 1);
  rec.PartStr[1] = "Y2通り";
  ASSERT_TRUE(SaveByRcdNo(rs, 3, rec));
  EXPECT_EQ(rows(), 1);
  EXPECT_EQ(std::get<std::string>(CDbConnection::Get(Db())->QueryValue(
                "SELECT [PartStr01] FROM [PartGirderStr]")),
            "Y2通り");
  // With this text gone all of the record's texts are empty, and the save must remove the row
  // instead of storing blanks.
  rec.PartStr[1].clear();
  ASSERT_TRUE(SaveByRcdNo(rs, 3, rec));
  EXPECT_EQ(rows(), 0);
  rec.PartStr[2] = "中";
  ASSERT_TRUE(SaveByRcdNo(rs, 3, rec));
  EXPECT_EQ(rows(), 1);
}

// The entries of a registration or a section are read by its number; an entry whose number is
// no registration's (NULL, a text, a blob, a fraction, below 1, beyond 32 bits) belongs to none,
// and reading any registration's entries tells it, naming the table, the column and the row,
// wherever it stands in the column (the largest number or one below it) and whether this program
// or another spoiled it since the last read. Once repaired, the entries read again.
TEST_F(RegisterTables, AnEntryWithoutASoundNumberIsToldNotPassedOver) {
  const std::string folder = fx.ProjectFolder();
  struct Table {
    const char* table;
    // Differs between the tables: [SingleGirderChain] calls it [m_RcdNo], the others [RcdNo], and
    // the exception must carry the name as it stands in the table.
    const char* column;
    const char* insert;  // rows of registrations 1, 2 and 3, in that order
    std::function<void()> load;  // registration 1's entries
  } tables[] = {
      {"[PartBaseDetail]", "[RcdNo]",
       "INSERT INTO [PartBaseDetail] ([RcdNo], [PartIndex], [PosIndex]) VALUES (1, 0, 0), "
       "(2, 0, 0), (3, 0, 0)",
       [&] {
         // The inserted rows all have PartIndex 0, so only the first of the four groups is passed.
         CPartBaseDetailEntry group[8];
         In<CCtrlDBPartBaseDetail>(folder).LoadByRcdNo(1, group, nullptr, nullptr, nullptr);
       }},
      {"[SingleGirderChain]", "[m_RcdNo]",
       "INSERT INTO [SingleGirderChain] ([m_RcdNo], [Index]) VALUES (1, 0), (2, 0), (3, 0)",
       [&] {
         CGirderChainRecord ends[4];
         In<CCtrlDBSingleGirderChain>(folder).LoadByRcdNo(1, ends);
       }},
      {"[SingleWallOpening]", "[RcdNo]",
       "INSERT INTO [SingleWallOpening] ([RcdNo], [Index]) VALUES (1, 0), (2, 0), (3, 0)",
       [&] {
         CWallOpeningEntry openings[kWallOpenings];
         In<CCtrlDBWallOpening>(folder).LoadByRcdNo(1, openings, kWallOpenings);
       }},
      {"[PartSlabSub]", "[RcdNo]", "INSERT INTO [PartSlabSub] ([RcdNo]) VALUES (1), (2), (3)",
       [&] {
         CPartSlabRecord rec;
         In<CCtrlDBPartSlabSub>(folder).LoadByRcdNo(1, rec);
       }},
  };
  // SQL expressions pasted into the UPDATE as they are. Several would look sound after a careless
  // conversion: 1.5 and 1.000001 cut to 1, 4294967298 is 2^32 + 2 and wraps to 2 in 32 bits, and
  // -4294967295 wraps to 1, the registration being loaded.
  const char* values[] = {"NULL", "'x'",  "X'01'", "1.5",          "1.000001",
                          "-1",   "0",    "2.0e9 * 2", "4294967298", "-4294967295"};
  for (const Table& t : tables) {
    Exec(t.insert);
    // The rest of the loop depends on this: rows are picked by rowid, and a spoiled number is
    // repaired by copying the rowid back into the column.
    ASSERT_EQ(Count(Db(), std::string("SELECT count(*) FROM ") + t.table + " WHERE rowid = " +
                              t.column),
              3);  // each row's rowid is its registration's number
    for (const std::int64_t registration : {2, 3})  // below the largest, the largest
      for (const bool another : {false, true})
        for (const char* value : values) {
          SCOPED_TRACE(std::string(t.table) + " " + value + " for " +
                       std::to_string(registration) + (another ? " by another program" : ""));
          // Every round starts from a sound table, so a repair that failed in the round before is
          // caught here and not blamed on the next value.
          ASSERT_NO_THROW(t.load());
          const std::string spoil = std::string("UPDATE ") + t.table + " SET " + t.column +
                                    " = " + value + " WHERE rowid = " +
                                    std::to_string(registration);
          // A second SQLite handle writes to the file behind the program's connection. Such a
          // write does not raise that connection's own change count, so a reader that went by this
          // count alone would miss it.
          if (another) {
            sqlite3* other = nullptr;
            ASSERT_EQ(sqlite3_open(Db().c_str(), &other), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(other, spoil.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(other);
          } else {
            CDbConnection::Get(Db())->Exec(spoil);
          }
          try {
            // Registration 1 is loaded although the spoiled row belonged to 2 or 3: the damage
            // must be reported whichever registration is asked for.
            t.load();
            ADD_FAILURE() << "passed over";
          } catch (const CDamagedDataException& e) {
            // An exception of another type is not caught here and fails the test through gtest.
            EXPECT_EQ(e.m_strTable, t.table);
            EXPECT_EQ(e.m_strColumn, t.column);
            EXPECT_EQ(e.m_nRow, registration);
          }
          CDbConnection::Get(Db())->Exec(std::string("UPDATE ") + t.table + " SET " + t.column +
                                         " = rowid WHERE rowid = " +
                                         std::to_string(registration));
        }
    // Covers the repair after the last value, which no further round would check.
    ASSERT_NO_THROW(t.load());
  }
}

// A section is found by a condition on its floor, a whole-number column: a row whose floor is
// no whole number of the column (NULL, a fraction, a text, a blob, beyond 32 bits) would never
// meet the condition and be passed over without a word. Finding any section tells it, naming the
// table, the column and the row, wherever it stands; -1 (every floor) and a number are floors.
TEST_F(RegisterTables, ASectionPassedOverByAConditionOnItsFloorIsTold) {
  const std::string folder = fx.ProjectFolder();
  struct Read {
    const char* table;
    const char* column;
    std::function<bool()> find;  // the section of mark S1 on floor 1
  } reads[] = {
      {"[PartBase]", "[FloorIndex]",
       [&] {
         CPartBaseRecord section;
         return FindPartBaseForFloor(folder, "S1", 1, &section);
       }},
      {"[PartGirder]", "[Floor]",
       [&] {
         CPartGirderRecord section;
         return In<CCtrlDBPartGirder>(folder).LoadSectionForSpan("S1", 1, section);
       }},
  };
  struct Value {
    const char* sql;
    // Whether finding a section must throw. 2.0 is not damage, since its value is whole although
    // it is written as a real.
    bool damage;
  } values[] = {{"1.5", true},        {"NULL", true}, {"'x'", true}, {"X'01'", true},
                {"4294967298", true}, {"2.0", false}, {"-1", false}, {"7", false}};
  for (const Read& r : reads) {
    // Each row's floor equals its rowid, which the repair below relies on. Row 1 is the section
    // looked for and is never spoiled, so a search either finds it or throws.
    Exec(std::string("INSERT INTO ") + r.table + " ([RcdNo], [Mark], " + r.column +
         ") VALUES (1, 'S1', 1), (2, 'S1', 2), (3, 'S2', 3)");
    for (const std::int64_t row : {2, 3})  // the same mark, another mark
      for (const Value& v : values) {
        SCOPED_TRACE(std::string(r.table) + " " + v.sql + " in row " + std::to_string(row));
        ASSERT_TRUE(r.find());
        CDbConnection::Get(Db())->Exec(std::string("UPDATE ") + r.table + " SET " + r.column +
                                       " = " + v.sql + " WHERE rowid = " + std::to_string(row));
        try {
          // Without an exception the section must be found and the value must have been a sound
          // one; the catch branch checks the opposite case.
          EXPECT_TRUE(r.find());
          EXPECT_FALSE(v.damage) << "passed over";
        } catch (const CDamagedDataException& e) {
          EXPECT_TRUE(v.damage) << e.what();
          EXPECT_EQ(e.m_strTable, r.table);
          EXPECT_EQ(e.m_strColumn, r.column);
          EXPECT_EQ(e.m_nRow, row);
        }
        CDbConnection::Get(Db())->Exec(std::string("UPDATE ") + r.table + " SET " + r.column +
                                       " = rowid WHERE rowid = " + std::to_string(row));
      }
  }
}

TEST_F(RegisterTables, WallOpeningsFillSlotsInIndexOrder) {
  // Inserted out of order with widths 105, 100 and 102. The load sorts by index and packs the
  // slots, so index 2 lands in slot 1 and index 5 in slot 2; the index itself is not the slot.
  for (int index : {5, 0, 2})
    Exec("INSERT INTO [SingleWallOpening] ([RcdNo], [Index], [Width], [Height]) "
         "VALUES (1, ?, ?, 0)",
         {std::int64_t{index}, std::int64_t{100 + index}});
  CWallOpeningEntry openings[kWallOpenings];
  In<CCtrlDBWallOpening> rs(fx.ProjectFolder());
  ASSERT_TRUE(rs.LoadByRcdNo(1, openings, kWallOpenings));
  EXPECT_EQ(openings[0].Width, 100);
  EXPECT_EQ(openings[1].Width, 102);
  EXPECT_EQ(openings[2].Width, 105);
  EXPECT_EQ(openings[3].Width, 0);
  EXPECT_FALSE(rs.LoadByRcdNo(1, nullptr, kWallOpenings));

  // 25 rows of wall 2 but a count of 25 in the head: only the 20 slots are filled.
  for (int index = 24; index >= 0; --index)
    Exec("INSERT INTO [SingleWallOpening] ([RcdNo], [Index], [Width]) VALUES (2, ?, ?)",
         {std::int64_t{index}, std::int64_t{1000 + index}});
  CSingleWallRecord wall;
  In<CCtrlDBSingleWall> walls(fx.ProjectFolder());
  walls.InitRecord(&wall);
  wall.OpenCount = 25;
  // The recordset's own SaveRecord writes only the head row. The 25 rows inserted above stay, and
  // the head claims more openings than the record can hold.
  ASSERT_TRUE(walls.SaveRecord(2, &wall));
  CSingleWallRecord back;
  ASSERT_TRUE(LoadSingleWall(fx.ProjectFolder(), 2, &back));
  EXPECT_EQ(back.Openings[0].Width, 1000);
  EXPECT_EQ(back.Openings[19].Width, 1019);

  // An append of no openings still succeeds and writes nothing.
  auto before = Count(Db(), "SELECT count(*) FROM [SingleWallOpening]");
  EXPECT_TRUE(rs.AppendByRcdNo(3, openings, 0));
  EXPECT_EQ(Count(Db(), "SELECT count(*) FROM [SingleWallOpening]"), before);
}

// Child rows that cannot be written are reported unsaved: a wall save never says "saved" with no
// openings stored.
TEST_F(RegisterTables, WallOpeningsOnAReadOnlyDatabaseAreReportedUnsaved) {
  CWallOpeningEntry openings[kWallOpenings];
  openings[0].Width = 900;
  CSingleChainRecord run;
  // The run holds one column with mark and height and one girder, so both appends really have a
  // row to write and cannot succeed for lack of work.
  run.Chains[0] = Column("C1", 3000);
  run.Girders[0] = {"G1", 700, 0};

  Exec("PRAGMA query_only = ON");  // a database that cannot be written
  In<CCtrlDBWallOpening> rs(fx.ProjectFolder());
  EXPECT_FALSE(rs.AppendByRcdNo(4, openings, 1));
  EXPECT_TRUE(rs.AppendByRcdNo(4, openings, 0));  // nothing to write is no failure
  EXPECT_FALSE(In<CCtrlDBSingleChainChain>(fx.ProjectFolder()).AppendByRcdNo(4, &run));
  EXPECT_FALSE(In<CCtrlDBSingleChainGirder>(fx.ProjectFolder()).AppendByRcdNo(4, &run));
  Exec("PRAGMA query_only = OFF");
  EXPECT_EQ(Count(Db(), "SELECT count(*) FROM [SingleWallOpening]"), 0);

  // The same call with the same data succeeds now, which shows that the refusal came from the
  // database and not from the openings.
  EXPECT_TRUE(rs.AppendByRcdNo(4, openings, 1));
  EXPECT_EQ(Count(Db(), "SELECT count(*) FROM [SingleWallOpening] WHERE [Width] = 900"), 1);
}

TEST_F(RegisterTables, ChildRowsOutsideTheRecordAreSkipped) {
  // Column 60 and column -1 have no slot in the record, while 49 has. Storing either of the first
  // two would write outside the array.
  Exec("INSERT INTO [SingleChainChain] ([RcdNo], [ChainNo], [ChainMark], [ChainHeight]) "
       "VALUES (1, 60, 'C60', 3000), (1, -1, 'Cm', 3000), (1, 49, 'C49', 3100)");
  Exec("INSERT INTO [SingleChainGirder] ([RcdNo], [GirderNo], [GirderMark]) "
       "VALUES (1, 51, 'G51'), (1, 50, 'G50')");
  // Groups run from 0 to 3 and positions from 0 to 7. The first row breaks the group limit, the
  // second the position limit, and the third is the very last entry allowed.
  Exec("INSERT INTO [PartBaseDetail] ([RcdNo], [PartIndex], [PosIndex], [Size0]) "
       "VALUES (1, 4, 0, 13), (1, 0, 8, 13), (1, 3, 7, 16)");
  CSingleChainRecord run;
  // Without a head row the run does not exist: its left-over child rows are not read.
  ASSERT_FALSE(LoadSingleChain(fx.ProjectFolder(), 1, &run));
  EXPECT_EQ(run.Chains[49].ChainMark, "");
  EXPECT_EQ(run.Girders[50].GirderMark, "");

  Exec("INSERT INTO [SingleChain] ([RcdNo], [HeadStdMark]) VALUES (1, 'P1')");
  ASSERT_TRUE(LoadSingleChain(fx.ProjectFolder(), 1, &run));
  EXPECT_EQ(run.Chains[49].ChainMark, "C49");
  EXPECT_EQ(run.Girders[50].GirderMark, "G50");
  // The skipped rows must not turn up in another slot either, as they would if a number were
  // clamped to the nearest valid one.
  for (int i = 0; i < 49; ++i) EXPECT_EQ(run.Chains[i].ChainMark, "") << i;

  CPartBaseRecord base;
  // No footing head row was inserted, and the result is not checked. Unlike a column run, the
  // footing still has its bar rows read, as the checks below show.
  LoadPartBase(fx.ProjectFolder(), 1, &base);
  int used = 0;
  for (auto& group : base.Details)
    for (auto& e : group) used += e.Used;
  // One entry in use, holding size 16, identifies the third row: the two rejected ones have size
  // 13.
  EXPECT_EQ(used, 1);
  EXPECT_EQ(base.Details[3][7].Size0, 16);
}

TEST_F(RegisterTables, ColumnRunRulesAndRunningNumbers) {
  const auto folder = fx.ProjectFolder();
  EXPECT_EQ(In<CCtrlDBSingleChainChain>(folder).GetLastMainRcdNo(), 0);
  // Another run holds the numbers 120 and 7, the larger one first. The next number must be 121,
  // one above the highest, and not 8, one above the last row.
  Exec("INSERT INTO [SingleChainChain] ([RcdNo], [ChainNo], [ChainMark], [ChainHeight], "
       "[MainRcdNo]) VALUES (9, 0, 'C1', 3000, 120), (9, 1, 'C1', 3000, 7)");
  CSingleChainRecord run;
  run.Chains[0] = Column("C1", 3500);
  run.Chains[1] = Column("C2", 0);  // no height: not saved
  run.Chains[2] = Column("", 3000);  // no mark: not saved
  run.Chains[3] = Column("C3", 3600);
  run.Girders[1] = {"G1", 700, 0};
  ASSERT_TRUE(SaveSingleChain(folder, 2, &run));
  auto mainNo = [&](const char* table, const char* indexColumn, int index) {
    return Count(Db(), std::string("SELECT [MainRcdNo] FROM ") + table + " WHERE [RcdNo] = 2 AND " +
                           indexColumn + " = ?",
                 {std::int64_t{index}});
  };
  // Columns 0 and 3 receive 121 and 122: the two unsaved columns between them use up no number.
  EXPECT_EQ(mainNo("[SingleChainChain]", "[ChainNo]", 0), 121);
  EXPECT_EQ(mainNo("[SingleChainChain]", "[ChainNo]", 3), 122);
  EXPECT_EQ(mainNo("[SingleChainGirder]", "[GirderNo]", 1), 1);  // first row of an empty table
  EXPECT_EQ(Count(Db(), "SELECT count(*) FROM [SingleChainChain] WHERE [RcdNo] = 2"), 2);

  // Saved again: the old child rows go, the new ones continue the numbering.
  ASSERT_TRUE(SaveSingleChain(folder, 2, &run));
  EXPECT_EQ(Count(Db(), "SELECT count(*) FROM [SingleChainChain] WHERE [RcdNo] = 2"), 2);
  // The first save's rows 121 and 122 are replaced, yet numbering goes on at 123. The last number
  // therefore has to be read before the old rows are deleted; read afterwards, it would be 120 and
  // 121 would be given out again.
  EXPECT_EQ(mainNo("[SingleChainChain]", "[ChainNo]", 0), 123);

  CSingleChainRecord back;
  ASSERT_TRUE(LoadSingleChain(folder, 2, &back));
  EXPECT_EQ(back.Chains[1].ChainMark, "");
  // A column returns to the slot named by its number, leaving the gap at 1 and 2, whereas wall
  // openings are packed from the front.
  EXPECT_EQ(back.Chains[3].ChainMark, "C3");

  // Deleting a run without rows does nothing.
  In<CCtrlDBSingleChainChain>(folder).DeleteByRcdNo(77);
  // Two rows of run 9 and two of run 2: neither the saves of run 2 nor the delete of run 77
  // touched another run.
  EXPECT_EQ(Count(Db(), "SELECT count(*) FROM [SingleChainChain]"), 4);
}

// A save that replaces child rows and fails part-way leaves the stored registration as it was.
struct FailedSaveCase {
  const char* name;
  // Given without brackets, as the test adds them to the DROP statement.
  const char* droppedTable;
  // The seed changes the stored values, so a second save that got through would be visible. Each
  // function throws when its save returns false, so a failure reported by result and one thrown by
  // the database look the same to the test.
  std::function<void(const std::string& folder, int seed)> save;
  const char* headQuery;  // a head value that the failed save must not have changed
};

void PrintTo(const FailedSaveCase& c, std::ostream* os) { *os << c.name; }

class ChildRowSave : public ::testing::TestWithParam<FailedSaveCase> {
 protected:
  CProjectFixture fx;
};

TEST_P(ChildRowSave, FailureLeavesTheStoredRecord) {
  const auto& c = GetParam();
  c.save(fx.ProjectFolder(), 1);
  auto conn = CDbConnection::Get(fx.ProjectDb());
  auto before = conn->QueryValue(c.headQuery);
  // Only the child table goes, so the second save can still write the head before it fails, and
  // the head keeps its old value only if the whole save is undone.
  conn->Exec(std::string("DROP TABLE [") + c.droppedTable + "]");
  EXPECT_THROW(c.save(fx.ProjectFolder(), 2), CDBException);
  EXPECT_EQ(conn->QueryValue(c.headQuery), before);
  // A transaction left open would hold back later writes on the shared connection, so the failed
  // save must also have ended it.
  EXPECT_FALSE(conn->InTransaction());
}

INSTANTIATE_TEST_SUITE_P(
    Saves, ChildRowSave,
    ::testing::Values(
        FailedSaveCase{"FootingSection", "PartBaseDetail",
                       [](const std::string& folder, int seed) {
                         CPartBaseRecord r;
                         r.Mark = "F" + std::to_string(seed);
                         // Marks one bar row as used; without a used entry the save would have no
                         // row to put into the dropped table.
                         r.Details[0][0].Used = 1;
                         if (!SavePartBase(folder, 1, &r)) throw CDBException("save");
                       },
                       "SELECT [Mark] FROM [PartBase]"},
        FailedSaveCase{"ColumnRun", "SingleChainGirder",
                       [](const std::string& folder, int seed) {
                         CSingleChainRecord r;
                         r.StdMark = "C" + std::to_string(seed);
                         // The query joins the head mark with the column heights, so it yields
                         // "C1/3000" after the first save. The column table is still there when
                         // the girders fail, and a part-way save could leave "C2/6000" or a
                         // mixture.
                         r.Chains[0] = Column("C1", 3000 * seed);
                         r.Girders[0] = {"G1", 600, 0};
                         if (!SaveSingleChain(folder, 1, &r)) throw CDBException("save");
                       },
                       "SELECT [HeadStdMark] || '/' || (SELECT group_concat([ChainHeight]) FROM "
                       "[SingleChainChain]) FROM [SingleChain]"},
        FailedSaveCase{"Wall", "SingleWallOpening",
                       [](const std::string& folder, int seed) {
                         CSingleWallRecord r;
                         r.Mark = "W" + std::to_string(seed);
                         // One opening, even with default values, gives the save a child row to
                         // write.
                         r.OpenCount = 1;
                         if (!SaveSingleWall(folder, 1, &r)) throw CDBException("save");
                       },
                       "SELECT [Mark] FROM [SingleWall]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegisterTables, ExtensionTablesChooseTheirDatabase) {
  CTempFolder program;
  // Declared after the temporary folder and so destroyed before it, which means the object that
  // set the current directory is gone by the time the folder is.
  CCurrentDirectory cd(program.Path());
  // Constructed after the change of directory, because the recordset takes its folder at that
  // moment: clearing m_strFolder below leaves it with no path at all.
  CCtrlDBMultiHead head;
  EXPECT_EQ(head.m_nDatabase, 1);
  EXPECT_EQ(head.GetDefaultConnect(), program.Path() + "/QVCONST.mdb");
  head.m_nDatabase = 0;
  EXPECT_EQ(head.GetDefaultConnect(), program.Path() + "/QVMULT.mdb");
  head.m_strFolder.clear();
  // Without a folder the result is empty, not a bare "/QVMULT.mdb" at the root of the file system.
  EXPECT_EQ(head.GetDefaultConnect(), "");
}

TEST_F(RegisterTables, ExtensionHeadsAndLines) {
  In<CCtrlDBMultiHead> head(fx.ProjectFolder());
  CMultiHeadRecord rec{4, 1, 2, "a", 3};
  ASSERT_TRUE(head.SaveRecord(&rec));
  // A second save under the same number updates the row, so the count stays at one.
  rec.BaseInfo = "b";
  ASSERT_TRUE(head.SaveRecord(&rec));
  EXPECT_EQ(Count(Db(), "SELECT count(*) FROM [MultiHead]"), 1);
  // Loading a number without a row leaves this record as it was, whereas the footing and slab
  // loads reset theirs first.
  CMultiHeadRecord kept{9, 9, 9, "keep", 9};
  EXPECT_FALSE(head.LoadRecord(5, &kept));
  EXPECT_EQ(kept, (CMultiHeadRecord{9, 9, 9, "keep", 9}));

  // The lines of registration 4 stand on both sides of the one of 5, so a delete that stopped at
  // the first match or at the first foreign row would leave one behind.
  Exec("INSERT INTO [MultiData] ([RcdNo], [Index]) VALUES (4, 0), (5, 0), (4, 1)");
  Exec("INSERT INTO [MultiPara] ([RcdNo], [Index]) VALUES (4, 0), (5, 0)");
  In<CCtrlDBMultiData>(fx.ProjectFolder()).DeleteByRcdNo(4);
  In<CCtrlDBMultiPara>(fx.ProjectFolder()).DeleteByRcdNo(4);
  EXPECT_EQ(Count(Db(), "SELECT count(*) FROM [MultiData] WHERE [RcdNo] = 5"), 1);
  EXPECT_EQ(Count(Db(), "SELECT count(*) FROM [MultiData]"), 1);
  EXPECT_EQ(Count(Db(), "SELECT count(*) FROM [MultiPara]"), 1);
}

TEST_F(RegisterTables, LastNumberFollowsTheCallersSort) {
  const auto folder = fx.ProjectFolder();
  EXPECT_EQ(In<CCtrlDBSingleBase>(folder).GetLastRcdNo(), 0);
  CSingleBaseRecord r;
  for (int n : {1, 5, 3}) In<CCtrlDBSingleBase>(folder).SaveRecord(n, &r);
  // Without a sort the result is the number of the last row in table order, here 3 and not the
  // highest. A caller who wants the next free number has to set m_strSort first.
  EXPECT_EQ(In<CCtrlDBSingleBase>(folder).GetLastRcdNo(), 3);  // table order
  In<CCtrlDBSingleBase> sorted(folder);
  sorted.m_strSort = "[RcdNo]";
  EXPECT_EQ(sorted.GetLastRcdNo(), 5);

  In<CCtrlDBPartChain> chains(folder);
  CPartChainRecord c;
  for (int n : {2, 8, 4}) SaveRecord(chains, n, &c);
  In<CCtrlDBPartChain> sortedChains(folder);
  sortedChains.m_strSort = "[RcdNo]";
  // Sections get the same rule through a free function that takes the recordset and follows its
  // sort.
  EXPECT_EQ(GetLastRcdNo(sortedChains), 8);
}

TEST_F(RegisterTables, FootingBarRowAppendNeedsAUsedEntry) {
  In<CCtrlDBPartBaseDetail> rs(fx.ProjectFolder());
  CPartBaseDetailEntry group[8];
  // The caller opens and closes the recordset around these appends, while the openings'
  // AppendByRcdNo is called above without that.
  rs.Open();
  // No entry is in use, so nothing is added and the result is false. This differs from the wall
  // openings, where adding none counts as success.
  EXPECT_FALSE(rs.AppendByRcdNo(1, 0, group));
  group[6].Used = 1;
  group[6].Pitch1 = 150;
  EXPECT_TRUE(rs.AppendByRcdNo(1, 2, group));
  rs.Close();
  // Shows how the arguments reach the row: the second becomes [PartIndex], the array position
  // becomes [PosIndex], and Used is stored as [Status].
  EXPECT_EQ(Count(Db(), "SELECT count(*) FROM [PartBaseDetail] WHERE [RcdNo] = 1 AND "
                        "[PartIndex] = 2 AND [PosIndex] = 6 AND [Status] = 1 AND [Pitch1] = 150"),
            1);
}

}  // namespace
