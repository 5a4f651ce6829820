// DeckSections' rules: the list cells and printed row texts of slab sections, the slab section
// saved, copied and deleted with its "[PartSlabSub]" row as one unit (a deleted section's
// additional bars go with it, a failed write leaves neither row), and the editor's rules
// (enabling, F1 row copy, pitch and diameter checks).
#include <gtest/gtest.h>

#include <algorithm>

#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/sectionops.h"
#include "common/db/testing/dbfixture.h"
#include "sections/sectionkind.h"
#include "sections/slabsectionkind.h"
#include "sections/slabsectionrules.h"
#include "sections/slabsectiontexts.h"

namespace {

// A valid double slab that the tests vary. InitRecord runs first because the values set below must
// stand on top of its defaults.
CPartSlabRecord Slab(const std::string& mark, const std::string& floor) {
  CPartSlabRecord s;
  InitRecord(&s);
  s.Mark = mark;
  s.Floor = floor;
  s.Thickness = 150;
  // Bar is indexed by direction (0 short, 1 long), face (0 upper, 1 lower), position (0 end, 1
  // middle, 2 column strip) and value (0 and 1 the diameters, 2 the pitch). These three lines
  // therefore make the short upper end D10-13@200.
  s.Bar[0][0][0][0] = 10;
  s.Bar[0][0][0][1] = 13;
  s.Bar[0][0][0][2] = 200;
  // Long lower bars at the end position. The second diameter is left out on purpose, so the texts
  // must show it as 0: "D13-0@250".
  s.Bar[1][1][0][0] = 13;
  s.Bar[1][1][0][2] = 250;
  s.Force0UpperSize = 13;
  s.Force0UpperPiece = 2;
  return s;
}

// gtest builds a new object of this class for each test, so each test can number its sections from
// 1.
class SlabSectionsTest : public ::testing::Test {
 protected:
  SlabSectionsTest() {
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    // Floor 2 is the one floor named here, and the expected "2FL" texts come from this entry.
    app.m_Floors.FloorName[2] = "2FL";
  }
  // ASSERT_TRUE leaves only this helper: after a failed save the test is marked as failed, but its
  // body runs on.
  void Store(std::int32_t n, CPartSlabRecord s) {
    ASSERT_TRUE(SaveSlabSection(fx.ProjectFolder(), n, s));
  }
  // Counts in the table itself instead of loading the section, so a "[PartSlabSub]" row whose
  // section is gone is still seen. The table name is joined into the SQL because a bound parameter
  // cannot stand for a name.
  std::int64_t Rows(const char* table, std::int32_t n) {
    auto value = CDbConnection::Get(fx.ProjectDb())
                     ->QueryValue(std::string("SELECT COUNT(*) FROM ") + table +
                                      " WHERE [RcdNo] = ?",
                                  {std::int64_t{n}});
    return std::get<std::int64_t>(value);
  }

  CProjectFixture fx;
  CSectionRegisterApp app{ESectionKind::Slab};
  const ISectionKind& kind = SlabSectionKind();
};

TEST_F(SlabSectionsTest, ListCells) {
  // The floor is stored as text and must be a number as a whole: "2a" is not taken for floor 2.
  // Type 6 and layer kind 2 lie just past the known words and give "不明", not an empty cell.
  const struct {
    const char* floor;
    int type, sw;
    const char* floorText;
    const char* typeText;
    const char* swText;
  } cases[] = {
      {"*", 0, 0, "各階共通", "一般", "ﾀﾞﾌﾞﾙ"},
      {"2", 4, 1, "2FL", "ベランダ", "ｼﾝｸﾞﾙ"},
      {"abc", 5, 2, "不明", "片持", "不明"},
      {"51", 6, 0, "不明", "不明", "ﾀﾞﾌﾞﾙ"},
      {"-1", 1, 0, "不明", "耐圧", "ﾀﾞﾌﾞﾙ"},
      {"", 3, 0, "不明", "廊下", "ﾀﾞﾌﾞﾙ"},
      {"2a", 2, 0, "不明", "土間", "ﾀﾞﾌﾞﾙ"},
  };
  // Records are numbered in the order of the cases, which lets rows[i] be compared with cases[i]
  // below.
  std::int32_t n = 0;
  for (const auto& c : cases) {
    CPartSlabRecord s = Slab("S" + std::to_string(++n), c.floor);
    s.Type = c.type;
    s.SW = c.sw;
    Store(n, s);
  }
  const auto rows = kind.LoadRows(app);
  // A fatal check, because the loop uses the row index to read cases and would run past its end if
  // there were more rows.
  ASSERT_EQ(rows.size(), std::size(cases));
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& c = cases[i];
    // Texts[0] and Texts[1] are the number and the mark, so the floor, type and layer kind begin
    // at index 2.
    EXPECT_EQ(rows[i].Texts[2], c.floorText) << c.floor;
    EXPECT_EQ(rows[i].Texts[3], c.typeText) << c.type;
    EXPECT_EQ(rows[i].Texts[4], c.swText) << c.sw;
  }
  // Group 0 of each line, zeros shown as they are.
  EXPECT_EQ(rows[0].Texts, (std::vector<std::string>{"000001", "S1", "各階共通", "一般", "ﾀﾞﾌﾞﾙ",
                                                     "D10-13@200", "D0-0@0", "D0-0@0",
                                                     "D13-0@250"}));
  EXPECT_EQ(kind.Caption(), std::string("床版断面登録一覧"));
}

TEST_F(SlabSectionsTest, CopyCarriesTheAdditionalBarsAndDeleteRemovesThem) {
  CPartSlabRecord first = Slab("S1", "*");
  CPartSlabRecord second = Slab("S2", "2");
  // Only the second section gets additional bars. The first keeps Size0 at 0, which shows whether
  // the copies mix up their "[PartSlabSub]" rows.
  second.Size0 = 13;
  second.Pitch00 = 900;
  second.Pitch01 = 900;
  second.Size1 = 10;
  second.Pitch10 = 1000;
  second.Pitch11 = 1500;
  Store(1, first);
  Store(2, second);

  // The sources are given in reverse to fix the numbering: new numbers follow the order of the
  // list, so 2 is copied to 3 and 1 to 4.
  const CSectionCopyResult copied = CopySections(kind, fx.ProjectFolder(), {2, 1});
  EXPECT_EQ(copied.Created, (std::vector<std::int32_t>{3, 4}));
  EXPECT_EQ(SectionCopyDoneText(kind, copied), "複写しました！");
  CPartSlabRecord copy;
  ASSERT_TRUE(LoadSlabSection(fx.ProjectFolder(), 3, copy));
  // The number is the one value a copy may change. With it set equal, the comparison covers the
  // rest of the record, additional bars included.
  second.RcdNo = 3;
  EXPECT_EQ(copy, second);
  ASSERT_TRUE(LoadSlabSection(fx.ProjectFolder(), 4, copy));
  EXPECT_EQ(copy.Size0, 0);
  // A section without additional bars still has its "[PartSlabSub]" row, and the copy must have
  // one too.
  EXPECT_EQ(Rows("[PartSlabSub]", 4), 1);

  // The delete takes the additional bars along, so number 3 given again starts clean.
  DeleteSections(kind, fx.ProjectFolder(), {3, 4});
  EXPECT_EQ(Rows("[PartSlab]", 3), 0);
  EXPECT_EQ(Rows("[PartSlabSub]", 3), 0);
  EXPECT_EQ(Rows("[PartSlabSub]", 4), 0);
  // With 3 and 4 gone the highest number is 2 again, so the next new section would be given 3.
  EXPECT_EQ(kind.LastRcdNo(fx.ProjectFolder()) + 1, 3);
  // For a missing section the load returns false but still sets the record: it must hold the
  // number asked for, floor "*" and no additional bars, not what the previous load left in it.
  EXPECT_FALSE(LoadSlabSection(fx.ProjectFolder(), 3, copy));
  EXPECT_EQ(copy.Size0, 0);
  EXPECT_EQ(copy.RcdNo, 3);
  EXPECT_EQ(copy.Floor, "*");

  // A row left behind by an older delete is not taken into a new section of that number.
  CDbConnection::Get(fx.ProjectDb())
      ->Exec("INSERT INTO [PartSlabSub] ([RcdNo], [Size0], [Pitch00]) VALUES (9, 16, 700)", {});
  // Number 9 has additional bars of size 16 but no "[PartSlab]" row, so the size must come back as
  // 0.
  EXPECT_FALSE(LoadSlabSection(fx.ProjectFolder(), 9, copy));
  EXPECT_EQ(copy.Size0, 0);

  // A section that vanished after the list was filled is skipped, nothing stored.
  const CSectionCopyResult skipped = CopySections(kind, fx.ProjectFolder(), {7});
  EXPECT_TRUE(skipped.Created.empty());
  EXPECT_EQ(skipped.Skipped, (std::vector<std::int32_t>{7}));
}

TEST_F(SlabSectionsTest, AFailedWriteLeavesNeitherRow) {
  // Stored before the trigger exists, since its own "[PartSlabSub]" row could not be inserted
  // afterwards. The copy below needs it as its source.
  Store(1, Slab("S1", "*"));
  // The trigger refuses inserts into "[PartSlabSub]" while "[PartSlab]" still accepts them. Were
  // the two writes not one unit, a "[PartSlab]" row would remain and be counted below.
  CDbConnection::Get(fx.ProjectDb())
      ->Exec(
          "CREATE TRIGGER refuse_sub BEFORE INSERT ON [PartSlabSub] BEGIN SELECT RAISE(ABORT, "
          "'refused'); END",
          {});
  CPartSlabRecord s = Slab("S2", "*");
  // The save may report the failure by returning false or by throwing; both count as not saved.
  bool saved = true;
  try {
    saved = SaveSlabSection(fx.ProjectFolder(), 2, s);
  } catch (const CDBException&) {
    saved = false;
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(Rows("[PartSlab]", 2), 0);
  // The highest number is still 1, so the copy would have become section 2. That is why the same
  // number is counted again.
  EXPECT_THROW(CopySections(kind, fx.ProjectFolder(), {1}), CDBException);
  EXPECT_EQ(Rows("[PartSlab]", 2), 0);
}

TEST(SlabSectionTexts, PrintedRow) {
  CFloorTable floors;
  floors.FloorName[2] = "2FL";
  CPartSlabRecord s = Slab("S1", "*");
  // The record is not stored here, so its number is set by hand. The printed row gives it five
  // digits, the list six.
  s.RcdNo = 1;
  s.Vend = 1;
  s.Force1LowerSize = 10;
  s.Force1LowerPiece = 2;
  // Position and text must both match exactly, padding included. Other texts at the same position
  // do not disturb the check.
  auto has = [](const std::vector<CSectionPrintText>& texts, int x, int y, const std::string& t) {
    for (const auto& p : texts)
      if (p.x == x && p.y == y && p.text == t) return true;
    return false;
  };
  // For the bars, x gives the position (820 end, 1160 middle, 1500 column strip) and y the line
  // (20 short upper, 60 short lower, 180 long lower).
  auto texts = SlabSectionPrintTexts(s, floors);
  EXPECT_TRUE(has(texts, 0, 60, "00001 ( *)各階共通"));
  EXPECT_TRUE(has(texts, 460, 120, "全段割付"));
  EXPECT_TRUE(has(texts, 460, 160, "床厚:  150"));
  EXPECT_TRUE(has(texts, 820, 20, "上: D10-13 @200"));
  EXPECT_TRUE(has(texts, 820, 180, "下: D13- 0 @250"));
  EXPECT_TRUE(has(texts, 1500, 60, "下: D 0- 0 @  0"));
  EXPECT_TRUE(has(texts, 1840, 40, "端部補: D13  2本"));
  EXPECT_TRUE(has(texts, 1840, 200, "        D10  2本"));
  // A floor text outside "*" and 0..50 prints its number and "不明".
  const struct {
    const char* floor;
    const char* text;
  } floorCases[] = {{"2", "00001 ( 2)2FL"}, {"abc", "00001 ( 0)不明"}, {"51", "00001 (51)不明"}};
  for (const auto& c : floorCases) {
    s.Floor = c.floor;
    EXPECT_TRUE(has(SlabSectionPrintTexts(s, floors), 0, 60, c.text)) << c.floor;
  }
  s.Vend = 0;
  // With Vend at 0 the words must be missing everywhere, not just at their usual place, so each
  // text is looked at.
  for (const auto& p : SlabSectionPrintTexts(s, floors)) EXPECT_NE(p.text, "全段割付");
}

// A single slab's list row and printed row show what the calculation lays: its stored lower
// bars and lower end reinforcement are blank, neither their values nor zeros; a double slab
// shows them as stored.
TEST_F(SlabSectionsTest, ASingleSlabShowsAndPrintsNoLowerBars) {
  CPartSlabRecord s = Slab("S1", "2");
  s.RcdNo = 1;
  // These middle bars appear in the printed row only, because the list cells show the end position
  // alone.
  s.Bar[0][1][1][0] = 13;  // short lower, middle
  s.Bar[0][1][1][2] = 300;
  s.Force0LowerSize = 10;
  s.Force0LowerPiece = 2;
  // The texts of the printed row a single slab leaves out, by position (x, y in 0.1 mm) as the
  // double slab prints them: the lower bars of the three zones and the lower end reinforcement.
  const struct {
    int x, y;
    const char* text;
  } lower[] = {
      {820, 60, "下: D 0- 0 @  0"},  {820, 180, "下: D13- 0 @250"},
      {1160, 60, "下: D13- 0 @300"}, {1160, 180, "下: D 0- 0 @  0"},
      {1500, 60, "下: D 0- 0 @  0"}, {1500, 180, "下: D 0- 0 @  0"},
      {1840, 80, "        D10  2本"}, {1840, 200, "        D 0  0本"},
  };
  // The cells run short upper, short lower, long upper, long lower. A single slab blanks the
  // second and fourth even where the stored values are 0.
  const struct {
    int sw;
    std::vector<std::string> cells;  // the four bar groups
  } cases[] = {
      {0, {"D10-13@200", "D0-0@0", "D0-0@0", "D13-0@250"}},
      {1, {"D10-13@200", "", "D0-0@0", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sw == 1 ? "single" : "double");
    s.SW = c.sw;
    // Both rounds save under number 1, so the second replaces the first and the list keeps one
    // row.
    Store(1, s);
    const auto rows = kind.LoadRows(app);
    ASSERT_EQ(rows.size(), 1u);
    // Skips the number, mark, floor, type and layer kind, leaving the four bar cells.
    EXPECT_EQ(std::vector<std::string>(rows[0].Texts.begin() + 5, rows[0].Texts.end()), c.cells);
    const std::vector<CSectionPrintText> texts = SlabSectionPrintTexts(s, app.m_Floors);
    // Returns whatever is printed at a position, so an empty result proves that neither a value
    // nor a zero stands there.
    auto at = [&texts](int x, int y) {
      std::vector<std::string> found;
      for (const auto& t : texts)
        if (t.x == x && t.y == y) found.push_back(t.text);
      return found;
    };
    for (const auto& t : lower)
      EXPECT_EQ(at(t.x, t.y), c.sw == 0 ? std::vector<std::string>{t.text}
                                        : std::vector<std::string>{})
          << t.x << "," << t.y;
    // The upper bars and upper end reinforcement are printed by both.
    EXPECT_EQ(at(820, 20), std::vector<std::string>{"上: D10-13 @200"});
    EXPECT_EQ(at(1840, 40), std::vector<std::string>{"端部補: D13  2本"});
  }
}

// The two settings close fields independently: with both at 1, a flag is open only if it is open
// in each of the two middle cases, which leaves none.
TEST(SlabSectionRules, Enabling) {
  const struct {
    int sw, vend;
    CSlabEnabling open;
  } cases[] = {
      {0, 0, {true, true, true, true}},
      {0, 1, {false, true, false, true}},
      {1, 0, {true, false, false, false}},
      {1, 1, {false, false, false, false}},
  };
  for (const auto& c : cases) EXPECT_EQ(SlabEnabling(c.sw, c.vend), c.open) << c.sw << c.vend;
  const CSlabEnabling doubleStrip = SlabEnabling(0, 1);
  // With vend at 1 the middle position (1) stays open, while the column strip (2) is closed
  // whichever value the argument before it has.
  EXPECT_TRUE(SlabBarFieldEnabled(doubleStrip, 1, 1));
  EXPECT_FALSE(SlabBarFieldEnabled(doubleStrip, 1, 2));
  EXPECT_FALSE(SlabBarFieldEnabled(doubleStrip, 0, 2));
}

TEST(SlabSectionRules, RowCopy) {
  // The second diameter of the first row is empty on purpose. An empty text is not copied, so 16
  // and 25 stay while "13" and "200" replace the values below them.
  const CSlabLineTexts start = {{{"13", "", "200"}, {"10", "16", "150"}, {"22", "25", "300"}}};
  const struct {
    bool noColumnStrip;
    CSlabLineTexts expected;
  } cases[] = {
      {false, {{{"13", "", "200"}, {"13", "16", "200"}, {"13", "25", "200"}}}},
      {true, {{{"13", "", "200"}, {"13", "16", "200"}, {"22", "25", "300"}}}},
  };
  for (const auto& c : cases) {
    CSlabLineTexts line = start;
    CopySlabEndPosition(line, c.noColumnStrip);
    EXPECT_EQ(line, c.expected) << c.noColumnStrip;
  }
  // From an upper line the next control depends on the slab: 1014 leads to 1056 in a double slab
  // but to 1020 in a single one. From a lower line it is the same for both.
  const struct {
    int control, direction, face;
    int nextDouble, nextSingle;
  } lines[] = {{1014, 0, 0, 1056, 1020},
               {1058, 0, 1, 1020, 1020},
               {1023, 1, 0, 1068, 1029},
               {1073, 1, 1, 1079, 1079}};
  for (const auto& l : lines) {
    EXPECT_EQ(SlabEndPitchLine(l.control), (std::pair{l.direction, l.face})) << l.control;
    EXPECT_EQ(SlabRowCopyNextControl(l.direction, l.face, false), l.nextDouble) << l.control;
    EXPECT_EQ(SlabRowCopyNextControl(l.direction, l.face, true), l.nextSingle) << l.control;
  }
  EXPECT_FALSE(SlabEndPitchLine(1017));  // a middle pitch
}

// Tries each of the 2 x 2 x 3 = 12 pitches with the values around both limits: 0 means no pitch
// and is accepted, otherwise 51 to 500.
TEST(SlabSectionRules, EveryPitchIsChecked) {
  for (int d = 0; d < 2; ++d)
    for (int f = 0; f < 2; ++f)
      for (int z = 0; z < 3; ++z)
        for (const auto& [pitch, accepted] :
             {std::pair{0, true}, {51, true}, {500, true}, {50, false}, {501, false}}) {
          // A new record for each try keeps the other eleven pitches at 0, so the result depends
          // on the one being set.
          CPartSlabRecord s;
          s.Bar[d][f][z][2] = pitch;
          EXPECT_EQ(SlabPitchesAccepted(s), accepted) << d << f << z << " " << pitch;
        }
}

TEST(SlabSectionRules, DiameterFaultsInOrder) {
  // 0 stands for no bar and must pass, or each unused field would be a fault. The cases use 7 and
  // 16 as sizes not offered.
  const auto isSize = [](int d) { return d == 0 || d == 10 || d == 13; };
  const struct {
    const char* name;
    void (*set)(CPartSlabRecord&);
    const char* fault;
  } cases[] = {
      {"all offered", [](CPartSlabRecord& s) { s.Bar[0][0][1][1] = 13; }, ""},
      {"short top column strip", [](CPartSlabRecord& s) { s.Bar[0][0][2][0] = 7; },
       "径入力ミス！(短辺上筋)"},
      {"the end position before the middle",
       [](CPartSlabRecord& s) {
         // Two faults at once: the short lower middle and the long upper end. The message names
         // the long upper bars, so the end position of all lines is checked before any middle one.
         s.Bar[0][1][1][1] = 7;
         s.Bar[1][0][0][0] = 7;
       },
       "径入力ミス！(長辺上筋)"},
      {"bars before the reinforcement",
       [](CPartSlabRecord& s) {
         // The last position of the last line is still reported before the shoulder bar of the
         // first set.
         s.Bar[1][1][2][1] = 7;
         s.Force0SholderSize = 7;
       },
       "径入力ミス！(長辺下筋)"},
      {"bottom end reinforcement", [](CPartSlabRecord& s) { s.Force0LowerSize = 7; },
       "径入力ミス！(補強筋)"},
      {"the first set's chair bar before the second set",
       [](CPartSlabRecord& s) {
         // The first set is finished before the second begins, so Size0 is named and not the
         // second set's shoulder bar.
         s.Size0 = 7;
         s.Force1SholderSize = 7;
       },
       "径入力ミス！(拘束、段取筋)"},
      {"second set's shoulder", [](CPartSlabRecord& s) { s.Force1SholderSize = 7; },
       "径入力ミス！(肩筋)"},
      {"width tie", [](CPartSlabRecord& s) { s.Size1 = 16; }, "径入力ミス！(拘束、段取筋)"},
  };
  for (const auto& c : cases) {
    CPartSlabRecord s;
    c.set(s);
    EXPECT_EQ(SlabDiameterFault(s, isSize), c.fault) << c.name;
  }
}

}  // namespace
