// The save of every registration dialog's 登録. A mark or group name longer than its column
// (255 bytes) is refused whole with the field and the limit, never cut as it is stored, and
// nothing is written.
#include "common/ui/registrationsave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "common/db/database.h"
#include "common/db/dbfault.h"
#include "common/db/footingtables.h"
#include "common/db/procdataowner.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/filledcolumns.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "common/rebar/memberlines.h"

namespace rbui {
namespace {

// Footing 1 of the fixtures: "F1" on floor 2 at X1-Y1.
CSingleBaseRecord StoredFooting() {
  CSingleBaseRecord stored;
  stored.RcdNo = 1;
  stored.Floor = 2;
  stored.Mark = "F1";
  stored.BaseInfo = "X1-Y1";
  stored.Multiple = 1;
  return stored;
}

// The footings' keys as the footing program reads them, of `program` when given.
std::map<std::int32_t, CMemberLinesKey> FootingKeys(
    CDbConnection& db, std::optional<EMemberProgram> program = std::nullopt) {
  CCtrlDBSingleBase footings;
  return ReadLinesKeys(db, footings, {"[RcdNo]", "[BaseInfo]", "[Mark]", "[Floor]"},
                       [&](const CColumnReader& r, const CStatement& row) {
                         return CMemberLinesKey{
                             {1001}, r.Text(row, 1), {r.Text(row, 2)}, r.Int(row, 3), {}, program};
                       });
}

bool StoreFooting(const std::string& projectFolder, CSingleBaseRecord& footing) {
  CCtrlDBSingleBase rs;
  rs.m_strFolder = projectFolder;
  return rs.SaveRecord(footing.RcdNo, &footing);
}

// 登録 of footing `row` from a window showing registration `shown`, its key `key` as saved; the
// row takes the number it is saved under.
std::optional<std::int32_t> RegisterFooting(const std::string& projectFolder,
                                            CSingleBaseRecord& row, std::int32_t shown,
                                            CMemberLinesKey key, std::string tag,
                                            CStillShown still = {}) {
  return SaveRegistration(
      "FootingLayout", "[SingleBase]", "not saved",
      [&](std::int32_t n) {
        row.RcdNo = n;
        return StoreFooting(projectFolder, row);
      },
      {projectFolder,
       [](const std::shared_ptr<CDbConnection>& conn) {
         return FootingKeys(*conn, EMemberProgram::Footing);
       },
       shown, std::move(key), std::move(tag), std::move(still)});
}

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(RegistrationSave, ATextLongerThanItsColumnIsRefusedWholeNamingTheField) {
  const struct {
    const char* name;
    std::string mark;
    std::string base;  // "[BaseInfo]"
    const char* says;  // null: saved whole
  } cases[] = {
      {"mark of 255 bytes", Repeat("F", 255), "X1-Y1", nullptr},
      {"mark of 127 full-width characters (254 bytes)", Repeat("基", 127), "X1-Y1", nullptr},
      {"mark of 256 bytes", Repeat("F", 256), "X1-Y1", "[Mark]: 255 文字（半角）以内"},
      {"mark of 128 full-width characters (256 bytes)", Repeat("基", 128), "X1-Y1",
       "[Mark]: 255 文字（半角）以内"},
      {"reference text of 300 bytes", "F1", Repeat("X", 300), "[BaseInfo]: 255 文字（半角）以内"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CProjectFixture fx;
    CRecordingUi ui;
    CScopedUi installed(ui);
    CSingleBaseRecord stored;
    stored.RcdNo = 1;
    stored.Mark = "OLD";
    stored.Multiple = 1;
    {
      CCtrlDBSingleBase rs;
      rs.m_strFolder = fx.ProjectFolder();
      ASSERT_TRUE(rs.SaveRecord(1, &stored));
    }
    CSingleBaseRecord record = stored;
    record.Mark = c.mark;
    record.BaseInfo = c.base;
    const bool saved = SaveRegistration("FootingLayout", "[SingleBase]", "not saved", [&] {
      CCtrlDBSingleBase rs;
      rs.m_strFolder = fx.ProjectFolder();
      return rs.SaveRecord(1, &record);
    });
    CSingleBaseRecord back;
    {
      CCtrlDBSingleBase rs;
      rs.m_strFolder = fx.ProjectFolder();
      ASSERT_TRUE(rs.LoadRecord(1, &back));
    }
    if (c.says == nullptr) {
      EXPECT_TRUE(saved);
      EXPECT_TRUE(ui.messages.empty());
      EXPECT_EQ(back.Mark, c.mark);
      continue;
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(back, stored) << "the row was changed";
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, kCaptionInputError);
    EXPECT_NE(ui.messages[0].text.find(c.says), std::string::npos) << ui.messages[0].text;
    CDbConnection::ReleaseAll();
  }
}


// A registration whose mark changes leaves lines under the old mark, where no recalculation
// finds them again. The save tells them and deletes them with the row when asked; a save that
// fails leaves both as they were.
TEST(RegistrationSave, LinesLeftByAChangedMarkAreToldAndDeletedWithTheRow) {
  const struct {
    const char* name;
    std::string mark;
    Answer answer;
    bool asked, saved;
    std::int64_t linesAfter;
  } cases[] = {
      {"deleted", "F2", Answer::Yes, true, true, 0},
      {"kept", "F2", Answer::No, true, true, 2},
      {"mark too long: nothing changes", Repeat("F", 256), Answer::Yes, true, false, 2},
      {"mark kept", "F1", Answer::Yes, false, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CProjectFixture fx;
    CRecordingUi ui;
    CScopedUi installed(ui);
    CSingleBaseRecord stored = StoredFooting();
    ASSERT_TRUE(StoreFooting(fx.ProjectFolder(), stored));
    auto db = CDbConnection::Get(fx.ProjectDb());
    for (int i = 0; i < 2; ++i)
      db->Exec("INSERT INTO [ProcData] ([PartCode], [FloorIndex], [Group], [Mark]) "
               "VALUES (1001, 2, 'X1-Y1', 'F1')");
    dbtest::FillEveryTableAsWritten(*db);
    auto keys = [](const std::shared_ptr<CDbConnection>& conn) {
      return FootingKeys(*conn);
    };
    CSingleBaseRecord record = stored;
    record.Mark = c.mark;
    ui.QueueAnswer(c.answer);
    const bool saved = SaveRegistration(
                           "FootingLayout", "[SingleBase]", "not saved",
                           [&](std::int32_t n) {
                             CCtrlDBSingleBase rs;
                             rs.m_strFolder = fx.ProjectFolder();
                             return rs.SaveRecord(n, &record);
                           },
                           {fx.ProjectFolder(), keys, 1, {{1001}, "X1-Y1", {c.mark}, 2}})
                           .has_value();
    EXPECT_EQ(saved, c.saved);
    ASSERT_FALSE(c.asked && ui.messages.empty());
    EXPECT_EQ(!ui.messages.empty() && ui.messages[0].text ==
                                          rbtext::Format(kMsgKeyChangedLinesAsk, 2),
              c.asked);
    EXPECT_EQ(std::get<std::int64_t>(db->QueryValue("SELECT COUNT(*) FROM [ProcData]")),
              c.linesAfter);
    CSingleBaseRecord back;
    CCtrlDBSingleBase rs;
    rs.m_strFolder = fx.ProjectFolder();
    ASSERT_TRUE(rs.LoadRecord(1, &back));
    EXPECT_EQ(back.Mark, c.saved ? c.mark : stored.Mark);
    CDbConnection::ReleaseAll();
  }
}

// 登録 looks at the stored lines before it writes (the lines its key change leaves); when that
// look fails, it writes nothing and tells why, for a registration stored or new alike, rather
// than register without asking. A line whose floor is damaged, or a record whose first number
// is, is told naming the column, never read as 0.
TEST(RegistrationSave, NothingIsWrittenWhenTheStoredLinesCannotBeRead) {
  const struct {
    const char* name;
    std::int32_t number;  // 1 stored, 2 new
    const char* damage;   // done to the project; none: the keys' read meets another's lock
    const char* reason;
  } cases[] = {
      {"a changed mark, the lines' table gone", 1, "DROP TABLE [ProcData]", "ProcData"},
      {"a changed mark, a line's floor damaged", 1,
       "INSERT INTO [ProcData] ([PartCode], [FloorIndex], [Group], [Mark], [RcdNo]) "
       "VALUES (1001, 'abc', 'X1-Y1', 'F1', 1)",
       "[FloorIndex]"},
      {"a changed mark, a record's first number damaged", 1,
       "INSERT INTO [ProcDataOwner] ([Program], [Member], [Owner], [FirstRcdNo], [LastRcdNo], "
       "[FirstRow], [LastRow]) VALUES (0, 1, 'F1', 'abc', 2, 1, 2)",
       "[FirstRcdNo]"},
      {"a changed mark, another program's lock", 1, nullptr, kReasonBusy},
      {"a new registration, another program's lock", 2, nullptr, kReasonBusy},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CProjectFixture fx;
    CRecordingUi ui;
    CScopedUi installed(ui);
    CSingleBaseRecord stored = StoredFooting();
    ASSERT_TRUE(StoreFooting(fx.ProjectFolder(), stored));
    auto db = CDbConnection::Get(fx.ProjectDb());
    if (c.damage) db->Exec(c.damage);
    auto keys = [&c](const std::shared_ptr<CDbConnection>& conn) {
      if (!c.damage) throw CDBException("database is locked", SQLITE_BUSY);
      return FootingKeys(*conn, EMemberProgram::Footing);
    };
    CSingleBaseRecord record = stored;
    record.RcdNo = c.number;
    record.Mark = "F2";
    const bool saved =
        SaveRegistration(
            "FootingLayout", "[SingleBase]", "not saved",
            [&](std::int32_t n) {
              CCtrlDBSingleBase rs;
              rs.m_strFolder = fx.ProjectFolder();
              return rs.SaveRecord(n, &record);
            },
            {fx.ProjectFolder(), keys, c.number,
             {{1001}, "X1-Y1", {"F2"}, 2, {}, EMemberProgram::Footing},
             c.number == 1 ? std::string() : NewUnsavedTag()})
            .has_value();
    EXPECT_FALSE(saved);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, kCaptionError);
    EXPECT_EQ(ui.messages[0].text.rfind("保存されている計算結果（加工明細）を読めないため、登録しませんでした。", 0), 0u)
        << ui.messages[0].text;
    EXPECT_NE(ui.messages[0].text.find(c.reason), std::string::npos) << ui.messages[0].text;
    EXPECT_EQ(std::get<std::int64_t>(db->QueryValue("SELECT COUNT(*) FROM [SingleBase]")), 1);
    CSingleBaseRecord back;
    CCtrlDBSingleBase rs;
    rs.m_strFolder = fx.ProjectFolder();
    ASSERT_TRUE(rs.LoadRecord(1, &back));
    EXPECT_EQ(back, stored) << "the row was changed";
    CDbConnection::ReleaseAll();
  }
}

// A number given to a new registration releases the records that still name it (those of a
// registration deleted without releasing them, as an older project keeps them): the new
// registration's first calculation takes none of their lines. The records its own window's check
// list made stay, as the registration's; another window's stay that window's, tagged. The records
// of other numbers and of other programs stay.
TEST(RegistrationSave, ANewRegistrationKeepsOnlyItsWindowsRecordsNamingItsNumber) {
  CProjectFixture fx;
  CRecordingUi ui;
  CScopedUi installed(ui);
  auto db = CDbConnection::Get(fx.ProjectDb());
  const std::string window = NewUnsavedTag(), other = NewUnsavedTag();
  ASSERT_NE(window, other);
  const auto record = [&](EMemberProgram program, std::int32_t member, std::int64_t number,
                          const std::string& identity) {
    db->Exec("INSERT INTO [ProcDataOwner] ([Program], [Member], [Owner], [FirstRcdNo], "
             "[LastRcdNo], [FirstRow], [LastRow]) VALUES (?, ?, ?, ?, ?, ?, ?)",
             {std::int64_t{static_cast<int>(program)}, std::int64_t{member}, identity, number,
              number, number, number});
    dbtest::FillEveryTableAsWritten(*db);
  };
  record(EMemberProgram::Footing, 1, 1, "F9");
  record(EMemberProgram::Footing, 2, 2, "F9");
  record(EMemberProgram::Slab, 2, 3, "F9");
  record(EMemberProgram::Footing, 2, 4, UnsavedIdentity("F2", window));
  record(EMemberProgram::Footing, 2, 5, UnsavedIdentity("F2", other));
  record(EMemberProgram::Footing, 2, 6, UnsavedIdentity("F1", window));  // saved before a change
  CSingleBaseRecord row;
  row.RcdNo = 2;
  row.Floor = 2;
  row.Mark = "F2";
  row.Multiple = 1;
  auto keys = [](const std::shared_ptr<CDbConnection>& conn) {
    return FootingKeys(*conn, EMemberProgram::Footing);
  };
  auto store = [&](std::int32_t n) {
    row.RcdNo = n;
    return StoreFooting(fx.ProjectFolder(), row);
  };
  CRegistrationLines lines{fx.ProjectFolder(), keys, 2,
                           {{1001}, "", {"F2"}, 2, {}, EMemberProgram::Footing}, window};
  EXPECT_EQ(SaveRegistration("FootingLayout", "[SingleBase]", "not saved", store, lines), 2);
  EXPECT_TRUE(ui.messages.empty());
  auto left = [&] {
    std::vector<std::tuple<int, std::int32_t, std::string, std::int64_t>> named;
    for (const EMemberProgram p : {EMemberProgram::Footing, EMemberProgram::Slab})
      for (const CLineRecord& r : ReadMemberRecords(*db, p))
        named.emplace_back(r.Program, r.Member, r.Identity, r.FirstRcdNo);
    std::sort(named.begin(), named.end());
    return named;
  };
  const int footing = static_cast<int>(EMemberProgram::Footing);
  auto kept = decltype(left()){{footing, 1, "F9", 1},
                               {footing, 2, "F2", 4},
                               {footing, 2, UnsavedIdentity("F2", other), 5},
                               {footing, 2, "F1", 6},
                               {static_cast<int>(EMemberProgram::Slab), 2, "F9", 3}};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(left(), kept);
  // Saved again from a window that shows it stored, it keeps its number and its records,
  // another's too.
  record(EMemberProgram::Footing, 2, 7, "F9");
  lines.Unsaved.clear();
  EXPECT_EQ(SaveRegistration("FootingLayout", "[SingleBase]", "not saved", store, lines), 2);
  EXPECT_EQ(left().size(), kept.size() + 1);
  EXPECT_TRUE(ui.messages.empty());
}

// Two windows show new registration 2 of one project. B registers 2 first; A's 登録 then
// stores A under the next number no registration holds, says so, and leaves B's registration as
// it is. The records A's check list made before (under number 2, with A's tag) become A's under
// its number; B's stay B's. A registration stored when its window showed it keeps its number.
TEST(RegistrationSave, ANumberTakenMeanwhileGivesTheNextFreeOneAndOverwritesNothing) {
  const struct {
    const char* name;
    std::vector<std::int32_t> stored;  // registered before A's 登録 (B's among them: 2)
    std::int32_t given;
  } cases[] = {
      {"2 free", {1}, 2},
      {"2 taken by B", {1, 2}, 3},
      {"2 and 3 taken", {1, 2, 3, 5}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CProjectFixture fx;
    CRecordingUi ui;
    CScopedUi installed(ui);
    auto db = CDbConnection::Get(fx.ProjectDb());
    for (const std::int32_t n : c.stored) {
      CSingleBaseRecord b = StoredFooting();
      b.RcdNo = n;
      b.Mark = "B" + std::to_string(n);
      ASSERT_TRUE(StoreFooting(fx.ProjectFolder(), b));
      db->Exec("INSERT INTO [ProcDataOwner] ([Program], [Member], [Owner], [FirstRcdNo], "
               "[LastRcdNo], [FirstRow], [LastRow]) VALUES (0, ?, ?, ?, ?, ?, ?)",
               {std::int64_t{n}, b.Mark, std::int64_t{n}, std::int64_t{n}, std::int64_t{n},
                std::int64_t{n}});
      dbtest::FillEveryTableAsWritten(*db);
    }
    const std::string a = NewUnsavedTag();
    db->Exec("INSERT INTO [ProcDataOwner] ([Program], [Member], [Owner], [FirstRcdNo], "
             "[LastRcdNo], [FirstRow], [LastRow]) VALUES (0, 2, ?, 100, 107, 100, 107)",
             {UnsavedIdentity("A", a)});
    dbtest::FillEveryTableAsWritten(*db);
    CSingleBaseRecord row = StoredFooting();
    row.Mark = "A";
    const std::optional<std::int32_t> given = RegisterFooting(
        fx.ProjectFolder(), row, 2, {{1001}, "X1-Y1", {"A"}, 2, {}, EMemberProgram::Footing}, a);
    EXPECT_EQ(given, c.given);
    if (c.given == 2) {
      EXPECT_TRUE(ui.messages.empty());
    } else {
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].text, rbtext::Format(kMsgNumberTakenMeanwhile, 2, c.given));
    }
    // Every registration stored before is as it was; A's under its number.
    std::vector<std::pair<std::int32_t, std::string>> rows, want;
    {
      auto& st = db->Prepare("SELECT [RcdNo], [Mark] FROM [SingleBase] ORDER BY [RcdNo]");
      CStatementReset reset(st);
      while (st.Step()) rows.emplace_back(st.ColumnInt(0), st.ColumnText(1));
    }
    for (const std::int32_t n : c.stored) want.emplace_back(n, "B" + std::to_string(n));
    want.emplace_back(c.given, "A");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(rows, want);
    std::vector<std::pair<std::int32_t, std::string>> records, named;
    for (const CLineRecord& r : ReadMemberRecords(*db, EMemberProgram::Footing))
      records.emplace_back(r.Member, r.Identity);
    for (const std::int32_t n : c.stored) named.emplace_back(n, "B" + std::to_string(n));
    named.emplace_back(c.given, "A");
    std::sort(records.begin(), records.end());
    std::sort(named.begin(), named.end());
    EXPECT_EQ(records, named);
    CDbConnection::ReleaseAll();
  }
}

// A recording box that lets another window act while a question is open.
class CActingUi : public CRecordingUi {
 public:
  Answer MessageBox(const std::string& text, const std::string& caption, Buttons buttons,
                    Icon icon) override {
    if (onAsk && buttons == Buttons::YesNo) std::exchange(onAsk, nullptr)();
    return CRecordingUi::MessageBox(text, caption, buttons, icon);
  }
  std::function<void()> onAsk;
};

// A window shows stored footing 1 ("F1" at X1-Y1, two lines stored under it) and changes its
// group to XA. Its 登録 writes over footing 1 only while footing 1 is stored as the window read
// it: changed by another window, or deleted and registered again (XB, its lines recorded as its
// own), it is left as it is, and the user is offered the first free number (3), under which Yes
// stores the window's values; No writes nothing. A change made while the key-change question is
// open is found as the row is written: nothing is written, and the user is told. Deleted and
// not registered again, footing 1 is stored again under its number.
TEST(RegistrationSave, AStoredRegistrationIsSavedOnlyOverTheRowItsWindowShowed) {
  const char* changed = "UPDATE [SingleBase] SET [Multiple] = 5 WHERE [RcdNo] = 1";
  const char* deleted = "DELETE FROM [SingleBase] WHERE [RcdNo] = 1";
  const std::string again =
      "INSERT INTO [SingleBase] ([RcdNo], [Floor], [Mark], [Multiple], [Length], [BaseInfo]) "
      "VALUES (1, 2, 'F1', 1, 0, 'XB')";
  const struct {
    const char* name;
    std::vector<std::string> before;  // done to the project before 登録
    std::vector<std::string> asking;  // done while the first question is open
    Answer answer;
    std::vector<std::string> told;
    std::optional<std::int32_t> given;
    std::string oneIs;      // the group footing 1 has afterwards ("": none)
    std::int64_t oldLines;  // of the two lines calculated under X1-Y1
  } cases[] = {
      {"as shown, lines kept", {}, {}, Answer::No, {rbtext::Format(kMsgKeyChangedLinesAsk, 2)},
       1, "XA", 2},
      {"as shown, lines deleted", {}, {}, Answer::Yes,
       {rbtext::Format(kMsgKeyChangedLinesAsk, 2)}, 1, "XA", 0},
      {"changed by another window, the free number taken", {changed}, {}, Answer::Yes,
       {rbtext::Format(kMsgShownRowChangedAsk, 1, 3)}, 3, "X1-Y1", 2},
      {"deleted and registered again, the free number taken", {deleted, again}, {}, Answer::Yes,
       {rbtext::Format(kMsgShownRowChangedAsk, 1, 3)}, 3, "XB", 2},
      {"deleted and registered again, declined", {deleted, again}, {}, Answer::No,
       {rbtext::Format(kMsgShownRowChangedAsk, 1, 3)}, std::nullopt, "XB", 2},
      {"registered again while the key-change question is open", {}, {deleted, again},
       Answer::Yes,
       {rbtext::Format(kMsgKeyChangedLinesAsk, 2), rbtext::Format(kMsgShownRowChangedRefused, 1)},
       std::nullopt, "XB", 2},
      {"deleted, not registered again", {deleted}, {}, Answer::Yes, {}, 1, "XA", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CProjectFixture fx;
    CActingUi ui;
    CScopedUi installed(ui);
    auto db = CDbConnection::Get(fx.ProjectDb());
    CSingleBaseRecord shown = StoredFooting();
    ASSERT_TRUE(StoreFooting(fx.ProjectFolder(), shown));
    CSingleBaseRecord second = StoredFooting();
    second.RcdNo = 2;
    second.Mark = "F2";
    ASSERT_TRUE(StoreFooting(fx.ProjectFolder(), second));
    // Lines 1 and 2 calculated under X1-Y1, 3 to 10 under XB.
    for (std::int64_t n = 1; n <= 10; ++n)
      db->Exec("INSERT INTO [ProcData] ([RcdNo], [PartCode], [FloorIndex], [Group], [Mark]) "
               "VALUES (?, 1001, 2, ?, 'F1')",
               {n, std::string(n <= 2 ? "X1-Y1" : "XB")});
    dbtest::FillAsWritten<CCtrlDBProcData>(*db);
    const std::function<bool(CSingleBaseRecord&)> load = [&](CSingleBaseRecord& row) {
      CCtrlDBSingleBase rs;
      rs.m_strFolder = fx.ProjectFolder();
      return rs.LoadRecord(1, &row);
    };
    const CStillShown still = SameStored(load, shown);
    for (const std::string& sql : c.before) db->Exec(sql);
    const auto registerB = [&](const std::vector<std::string>& sqls) {
      for (const std::string& sql : sqls) db->Exec(sql);
      // Registered again, footing 1 is XB, whose eight lines its save recorded.
      if (sqls.size() == 2)
        db->Exec("INSERT INTO [ProcDataOwner] ([Program], [Member], [Owner], [FirstRcdNo], "
                 "[LastRcdNo], [FirstRow], [LastRow]) VALUES (0, 1, ?, 3, 10, 3, 10)",
                 {LinesIdentity({{1001}, "XB", {"F1"}, 2, {}, EMemberProgram::Footing})});
      dbtest::FillEveryTableAsWritten(*db);
    };
    if (c.before.size() == 2) {
      db->Exec(deleted);
      registerB(c.before);
    }
    if (!c.asking.empty()) ui.onAsk = [&] { registerB(c.asking); };
    ui.QueueAnswer(c.answer);
    CSingleBaseRecord record = shown;
    record.BaseInfo = "XA";
    const std::optional<std::int32_t> given =
        RegisterFooting(fx.ProjectFolder(), record, 1,
                        {{1001}, "XA", {"F1"}, 2, {}, EMemberProgram::Footing}, {}, still);
    EXPECT_EQ(given, c.given);
    std::vector<std::string> told;
    for (const auto& m : ui.messages) told.push_back(m.text);
    EXPECT_EQ(told, c.told);
    std::vector<std::pair<std::int32_t, std::string>> rows, want{{2, "X1-Y1"}};
    {
      auto& st = db->Prepare("SELECT [RcdNo], [BaseInfo] FROM [SingleBase] ORDER BY [RcdNo]");
      CStatementReset reset(st);
      while (st.Step()) rows.emplace_back(st.ColumnInt(0), st.ColumnText(1));
    }
    if (!c.oneIs.empty()) want.emplace_back(1, c.oneIs);
    if (c.given && *c.given != 1) want.emplace_back(*c.given, "XA");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(rows, want);
    EXPECT_EQ(std::get<std::int64_t>(db->QueryValue(
                  "SELECT COUNT(*) FROM [ProcData] WHERE [Group] = 'X1-Y1'")),
              c.oldLines);
    EXPECT_EQ(std::get<std::int64_t>(
                  db->QueryValue("SELECT COUNT(*) FROM [ProcData] WHERE [Group] = 'XB'")),
              8);
    if (c.oneIs == "XB") {
      const CFoundLines found = FindMemberLines(*db, FootingKeys(*db, EMemberProgram::Footing), {1});
      EXPECT_EQ(found.RecordedLines, 8) << "footing 1 keeps its recorded lines";
    }
    CDbConnection::ReleaseAll();
  }
}

}  // namespace
}  // namespace rbui
