// The shape data files: their format, their errors and how they reach the databases.
#include <gtest/gtest.h>

#include "common/db/programfolder.h"
#include "common/db/schema.h"
#include "common/db/shapedata.h"
#include "common/db/testing/dbfixture.h"

namespace {

// Field lines belong to the shape line above them and may come in any order. AvailablePoint is not
// in the file but follows from the highest index: fields 2 and 0 give 3, although field 1 is
// missing and stays at its defaults. The input also mixes line endings, spaces around the bars and
// shortened lines, whose missing cells take defaults.
TEST(ShapeData, ParsesShapesWithTheirFields) {
  const std::string text =
      "# a comment\r\n"
      "\n"
      "shape | 3001 | 3101 | 3201 | 2 | L-40 | 両端曲げ\r\n"
      "field | 2 | 1 | 90-30-90-80 | 1 | 93 | 48 | 0 | 5\n"
      "field | 0 | 9 | 15-55-4-14 | 1 | 50 | 25 | 3 | 5 | @ | 1\n"
      "  shape|1001|1001\n";
  const auto shapes = ParseShapeData(text, "test");
  ASSERT_EQ(shapes.size(), 2u);
  const CShapeRecord& s = shapes[0];
  EXPECT_EQ(s.MainCode, 3001);
  EXPECT_EQ(s.CustomCode, 3101);
  EXPECT_EQ(s.SameCode, 3201);
  EXPECT_EQ(s.DrawMode, 2);
  EXPECT_EQ(s.DecrimentLength, "L-40");
  EXPECT_EQ(s.Comment, "両端曲げ");
  EXPECT_EQ(s.AvailablePoint, 3) << "highest field index + 1";
  // The first number on a field line is the index, which picks the slot and is not stored; the
  // values from the second on fill the record in order.
  EXPECT_EQ(s.Fields[2], (CShapeFieldRecord{1, "90-30-90-80", 1, 93, 48, 0, 5, "", 0}));
  EXPECT_EQ(s.Fields[0], (CShapeFieldRecord{9, "15-55-4-14", 1, 50, 25, 3, 5, "@", 1}));
  EXPECT_EQ(s.Fields[1], CShapeFieldRecord{});
  EXPECT_EQ(shapes[1].MainCode, 1001);
  EXPECT_EQ(shapes[1].AvailablePoint, 0);
  EXPECT_EQ(shapes[1].Comment, "");
}

TEST(ShapeData, MalformedLinesNameTheirLine) {
  struct Case {
    const char* text;
    const char* where;
  };
  const Case cases[] = {
      {"field | 0 | 1 | 10-50-90-50\n", "src:1: field before the first shape"},
      {"shape | 1\nshape | 1\n", "src:2: main code 1 given twice"},
      {"shape | 1\nfield | 20 | 1\n", "src:2: field index 20 outside 0..19"},
      {"shape | 1\nfield | 0 | 1\n\nfield | 0 | 1\n", "src:4: field 0 given twice"},
      {"shape | 1x\n", "src:1: cell 2 is not a whole number"},
      {"shape | 99999999999\n", "src:1: cell 2 is not a whole number"},
      {"shape | 1 | 2 | 3 | 4 | 5 | 6 | 7\n", "src:1: too many cells"},
      {"shap | 1\n", "src:1: a line begins with"},
  };
  for (const auto& c : cases) {
    try {
      ParseShapeData(c.text, "src");
      // Reached only when the parser threw nothing, so input wrongly accepted fails the test.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const CShapeDataError& e) {
      // Only the beginning of the message is compared, leaving its further wording free.
      EXPECT_EQ(std::string(e.what()).rfind(c.where, 0), 0u) << e.what();
    }
  }
}

// An error in a data file would throw CShapeDataError out of this test and fail it, so the sizes
// only need to be above zero.
TEST(ShapeData, TheShippedFilesParse) {
  EXPECT_GT(BuiltInShapes(EShapeDataSet::kBarShapes).size(), 0u);
  EXPECT_GT(BuiltInShapes(EShapeDataSet::kControlShapes).size(), 0u);
}

TEST(ShapeData, ARebuildAddsMissingShapesAndKeepsEditedOnes) {
  CProjectFixture fx;
  const std::string db = fx.ProgramFolder() + "/" + kShapeDbFile;
  auto conn = CDbConnection::Get(db);
  const auto shapes = BuiltInShapes(EShapeDataSet::kBarShapes);
  ASSERT_EQ(std::get<std::int64_t>(conn->QueryValue("SELECT COUNT(*) FROM [TYPE]")),
            static_cast<std::int64_t>(shapes.size()));

  // A shape edited by hand and one removed.
  conn->Exec("UPDATE [TYPE] SET [Comment] = 'edited' WHERE [MainCode] = 1001");
  conn->Exec("DELETE FROM [TYPE] WHERE [MainCode] = 3001");
  // Both tables are cleared of 3001, so the three field rows counted later must have been added by
  // the rebuild.
  conn->Exec("DELETE FROM [TYPE-SUB] WHERE [MainCode] = 3001");

  // The result is the number of shapes added. 1001 is recognised by its main code alone, so its
  // changed comment neither counts as missing nor gets overwritten.
  EXPECT_EQ(AddMissingShapes(db, shapes), 1);
  EXPECT_EQ(std::get<std::string>(
                conn->QueryValue("SELECT [Comment] FROM [TYPE] WHERE [MainCode] = 1001")),
            "edited");
  EXPECT_EQ(std::get<std::int64_t>(
                conn->QueryValue("SELECT COUNT(*) FROM [TYPE-SUB] WHERE [MainCode] = 3001")),
            3);
  // A second run finds nothing missing, so the step can be repeated at every build.
  EXPECT_EQ(AddMissingShapes(db, shapes), 0);

  // The same happens through the generation of the program folder.
  conn->Exec("DELETE FROM [TYPE] WHERE [MainCode] = 9971");
  conn->Exec("DELETE FROM [TYPE-SUB] WHERE [MainCode] = 9971");
  EnsureProgramFolderDatabases(fx.ProgramFolder());
  EXPECT_EQ(std::get<std::int64_t>(
                conn->QueryValue("SELECT COUNT(*) FROM [TYPE] WHERE [MainCode] = 9971")),
            1);
}

// A program folder made before the catalogue version: its shipped codes carry the old flags
// (1 for the lengths). The next build, or a start through UpdateShapeCatalogues, gives them the
// shipped rows once; a code the suite does not ship stays as it was.
TEST(ShapeData, AnOlderCatalogueTakesTheShippedRowsOfShippedCodes) {
  CProjectFixture fx;
  struct Case {
    const char* file;
    bool throughStart;
  };
  // The four rounds share one folder and each file comes up twice, once through the build and once
  // through the start. Every round therefore has to set the old state up again and clear away its
  // own rows.
  const Case cases[] = {{kShapeDbFile, false}, {kControlDbFile, false},
                        {kShapeDbFile, true},  {kControlDbFile, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.throughStart ? " at start" : " at build"));
    const std::string db = fx.ProgramFolder() + "/" + c.file;
    auto conn = CDbConnection::Get(db);
    auto count = [&](const std::string& sql) {
      return std::get<std::int64_t>(conn->QueryValue(sql));
    };
    EXPECT_EQ(ShapeCatalogVersionOf(db), kShapeCatalogVersion);
    // Back to the old stamp and flags, plus a custom code of the user's own.
    conn->Exec("PRAGMA user_version = 0");
    // 1 - CalcFlag swaps 0 and 1, so the shipped 0 of shape 1001 becomes the old 1.
    conn->Exec("UPDATE [TYPE-SUB] SET [CalcFlag] = 1 - [CalcFlag] WHERE [MainCode] = 1001");
    conn->Exec("UPDATE [TYPE] SET [Comment] = 'old' WHERE [MainCode] = 1001");
    conn->Exec("INSERT INTO [TYPE] ([MainCode], [CustomCode], [SameCode], [AvailablePoint], "
               "[DrawMode], [DecrimentLength], [Comment]) VALUES (7777, 7777, 7777, 1, 0, '', 'own')");
    conn->Exec("INSERT INTO [TYPE-SUB] ([MainCode], [FieldIndex], [Status], [Detail], [CalcFlag], "
               "[DisplayPositionX], [DisplayPositionY], [TextStandardPosition], [TextSize], "
               "[TextComment], [TextCommnetPos]) VALUES (7777, 0, 1, '10-50-90-50', 1, 50, 45, 3, 5, "
               "'', 0)");
    // Makes sure the flag really was changed; otherwise the check for 0 after the update would
    // prove nothing.
    ASSERT_EQ(count("SELECT [CalcFlag] FROM [TYPE-SUB] WHERE [MainCode] = 1001"), 1);
    // Turning one side into a std::string compares the characters; two plain char pointers would
    // compare addresses.
    const auto shapes = c.file == std::string(kShapeDbFile) ? EShapeDataSet::kBarShapes
                                                            : EShapeDataSet::kControlShapes;
    const std::int64_t shipped = static_cast<std::int64_t>(BuiltInShapes(shapes).size());

    if (c.throughStart) {
      EXPECT_TRUE(UpdateShapeCatalogues(fx.ProgramFolder()));
    } else {
      EnsureProgramFolderDatabases(fx.ProgramFolder());
    }

    EXPECT_EQ(count("SELECT [CalcFlag] FROM [TYPE-SUB] WHERE [MainCode] = 1001"), 0);
    EXPECT_EQ(std::get<std::string>(
                  conn->QueryValue("SELECT [Comment] FROM [TYPE] WHERE [MainCode] = 1001")),
              "直線");
    // The shipped row replaces the old one and is not added beside it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM [TYPE] WHERE [MainCode] = 1001"), 1);
    EXPECT_EQ(count("SELECT [CalcFlag] FROM [TYPE-SUB] WHERE [MainCode] = 7777"), 1);
    // The total is the shipped set plus the user's own 7777, so the update neither drops nor
    // doubles a shape.
    EXPECT_EQ(count("SELECT COUNT(*) FROM [TYPE]"), shipped + 1);
    EXPECT_EQ(ShapeCatalogVersionOf(db), kShapeCatalogVersion);

    // Stamped: later edits of a shipped code survive the next build and start.
    conn->Exec("UPDATE [TYPE] SET [Comment] = 'edited' WHERE [MainCode] = 1001");
    // Both ways into the update run once more. The stamp is current now, so neither may bring back
    // the shipped comment.
    EnsureProgramFolderDatabases(fx.ProgramFolder());
    EXPECT_TRUE(UpdateShapeCatalogues(fx.ProgramFolder()));
    EXPECT_EQ(std::get<std::string>(
                  conn->QueryValue("SELECT [Comment] FROM [TYPE] WHERE [MainCode] = 1001")),
              "edited");
    // Removed because a later round on the same file inserts 7777 again and expects exactly one
    // shape more than shipped. The edited comment can stay, since that round overwrites it.
    conn->Exec("DELETE FROM [TYPE] WHERE [MainCode] = 7777");
    conn->Exec("DELETE FROM [TYPE-SUB] WHERE [MainCode] = 7777");
  }
}

}  // namespace
