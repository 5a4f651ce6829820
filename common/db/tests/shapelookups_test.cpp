// The shape lookups of the screens that draw a row's shape straight from the shape database:
// custom code to main code, the shape's head and its field rows, with one lookup object serving
// several lookups in a row; the picture slots of the control database's shape copy, whose
// tables that cannot be read are told (naming table and file), never shown as blank pictures in
// silence.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "common/db/shapetables.h"
#include "common/db/testing/tablefault.h"
#include "common/db/testing/dbfixture.h"

namespace {

constexpr int kMain = 99901, kCustom = 99902, kBare = 99903;

class ShapeLookupsTest : public ::testing::Test {
 protected:
  ShapeLookupsTest() {
    auto db = CDbConnection::Get(fx.ProgramFolder() + "/" + kShapeDbFile);
    auto head = [&](int main, int custom, const char* comment) {
      db->Exec("INSERT INTO [TYPE] ([MainCode], [CustomCode], [SameCode], [AvailablePoint], "
               "[DrawMode], [DecrimentLength], [Comment]) VALUES (?, ?, 0, 3, 1, 'x', ?)",
               {std::int64_t{main}, std::int64_t{custom}, std::string(comment)});
    };
    head(kMain, kCustom, "L形");
    head(kBare, kBare, "行なし");
    auto field = [&](int index, int status, const char* detail) {
      db->Exec("INSERT INTO [TYPE-SUB] ([MainCode], [FieldIndex], [Status], [Detail], "
               "[CalcFlag], [DisplayPositionX], [DisplayPositionY], [TextStandardPosition], "
               "[TextSize], [TextCommnetPos]) VALUES (?, ?, ?, ?, 0, 0, 0, 0, 2, 0)",
               {std::int64_t{kMain}, std::int64_t{index}, std::int64_t{status},
                std::string(detail)});
    };
    field(-1, 9, "ignored");
    field(0, 1, "10-10-90-10");
    field(20, 9, "ignored");
    field(1, 1, "first");
    field(1, 5, "90-10-90-90");  // read last: it wins
  }

  CProjectFixture fx;
  CCurrentDirectory cwd{fx.ProgramFolder()};
};

TEST_F(ShapeLookupsTest, MainCodeHeadAndFields) {
  CDBType type;
  CDBTypeSub sub;
  EXPECT_EQ(type.GetMainCode(kCustom), kMain);
  EXPECT_EQ(type.GetMainCode(-12345), -1);

  CShapeRecord shape;
  CDBType::InitRecord(&shape);
  ASSERT_TRUE(type.FindByMainCode(kMain, &shape));
  EXPECT_EQ(shape.CustomCode, kCustom);
  EXPECT_EQ(shape.AvailablePoint, 3);
  EXPECT_EQ(shape.Comment, "L形");
  // The second lookup on the same object runs with its own filter.
  EXPECT_EQ(type.GetMainCode(kBare), kBare);

  ASSERT_TRUE(sub.LoadFields(kMain, &shape));
  EXPECT_EQ(shape.Fields[0].Detail, "10-10-90-10");
  EXPECT_EQ(shape.Fields[1].Status, 5);
  EXPECT_EQ(shape.Fields[1].Detail, "90-10-90-90");
  for (int k = 2; k < kShapeFieldCount; ++k)
    EXPECT_EQ(shape.Fields[static_cast<size_t>(k)], CShapeFieldRecord{}) << k;

  // A shape without field rows leaves the fields as they are.
  const CShapeRecord before = shape;
  EXPECT_FALSE(sub.LoadFields(kBare, &shape));
  EXPECT_EQ(shape, before);
}

TEST_F(ShapeLookupsTest, MissesLeaveTheTarget) {
  CDBType type;
  CDBTypeSub sub;
  CShapeRecord shape;
  shape.MainCode = 7;
  shape.Comment = "keep";
  const CShapeRecord before = shape;
  EXPECT_FALSE(type.FindByMainCode(-5, &shape));
  EXPECT_EQ(shape, before);
  EXPECT_FALSE(type.FindByMainCode(kMain, nullptr));
  EXPECT_FALSE(sub.LoadFields(kMain, nullptr));

  // A folder without a shape database is a read that fails, not a shape that is not there.
  CTempFolder none;
  CDBType elsewhere;
  elsewhere.m_strFolder = none.Path();
  EXPECT_THROW(elsewhere.GetMainCode(kCustom), CDBException);
  EXPECT_THROW(elsewhere.FindByMainCode(kMain, &shape), CDBException);
  EXPECT_EQ(shape, before);
}

TEST(ShapeSlots, AnUnreadableShapeTableIsToldAndAMissingFileOrShapeIsNot) {
  using dbtest::ETableFault;
  const std::array<std::int32_t, 1> codes{kCustom};
  struct CRead {
    int filled = 0;
    bool loaded = false;
    std::string fault;
  };
  auto read = [&](const std::string& programFolder) {
    std::array<CShapeRecord, 1> slots{};
    std::array<bool, 1> loaded{};
    CRead r;
    r.filled = LoadShapeSlots(programFolder, codes, slots, loaded, &r.fault);
    r.loaded = loaded[0];
    return r;
  };
  auto arrange = [](const CProjectFixture& fx) {
    auto db = CDbConnection::Get(fx.ControlDb());
    db->Exec("INSERT INTO [TYPE] ([MainCode], [CustomCode], [SameCode], [AvailablePoint], "
             "[DrawMode], [Comment]) VALUES (?, ?, 0, 1, 0, 'L形')",
             {std::int64_t{kMain}, std::int64_t{kCustom}});
    db->Exec("INSERT INTO [TYPE-SUB] ([MainCode], [FieldIndex], [Status], [CalcFlag], "
             "[DisplayPositionX], [DisplayPositionY], [TextStandardPosition], [TextSize], "
             "[TextCommnetPos]) VALUES (?, 0, 1, 0, 0, 0, 0, 0, 0)",
             {std::int64_t{kMain}});
  };
  const struct {
    ETableFault fault;
    const char* table;
    const char* column;
  } faults[] = {{ETableFault::DamagedValue, "[TYPE]", "[Comment]"},
                {ETableFault::LostColumn, "[TYPE-SUB]", "[Status]"},
                {ETableFault::DroppedTable, "[TYPE-SUB]", ""},
                {ETableFault::Lock, "[TYPE]", ""}};
  for (const auto& f : faults) {
    SCOPED_TRACE(dbtest::TableFaultName(f.fault));
    CProjectFixture fx;
    arrange(fx);
    dbtest::CTableFault broken(f.fault, fx.ControlDb(), f.table, f.column);
    const CRead r = read(fx.ProgramFolder());
    EXPECT_FALSE(r.loaded);
    EXPECT_EQ(r.fault.rfind(dbtest::UnreadableHead(kSettingShapes, fx.ControlDb()), 0), 0u)
        << r.fault;
    EXPECT_NE(r.fault.find(broken.Says()), std::string::npos) << r.fault;
  }
  // Read whole, a code without a shape, no control database: nothing to tell.
  CProjectFixture fx;
  arrange(fx);
  CRead r = read(fx.ProgramFolder());
  EXPECT_TRUE(r.filled == 1 && r.loaded);
  EXPECT_EQ(r.fault, "");
  CDbConnection::Get(fx.ControlDb())->Exec("DELETE FROM [TYPE]");
  r = read(fx.ProgramFolder());
  EXPECT_EQ(r.filled, 0);
  EXPECT_EQ(r.fault, "");
  CDbConnection::ReleaseAll();
  std::filesystem::remove(fx.ControlDb());
  r = read(fx.ProgramFolder());
  EXPECT_EQ(r.filled, 0);
  EXPECT_EQ(r.fault, "");
  EXPECT_FALSE(std::filesystem::exists(fx.ControlDb()));
}

}  // namespace
