// The batch loop asks before it adds lines of members "[ProcData]" already holds: Yes replaces
// the lines unit by unit (a member alone, or the members claiming the same stored lines
// together) in the savepoint of their new ones, No adds them again; a unit with a member that is
// not calculated, or fails, keeps its lines. The end message counts and names the members that
// failed. A group SQLite took back by itself, a full disk and a log that cannot be written end
// with a message that says what is stored.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>

#include "common/db/batchtransaction.h"
#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/procdata.h"
#include "common/rebar/memberlines.h"
#include "common/db/loggedmembers.h"
#include "common/db/projectheader.h"
#include "common/db/projectlock.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/faultvfs.h"
#include "common/db/startcheck.h"
#include "common/platform/guardedmain.h"
#include "common/platform/testing/otheruser.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "common/rebar/procdatasave.h"
#include "members/common/memberbatch.h"

namespace {

// Members 1..`members` on floors 1..`members`, marks "M1".."M<n>", one group "X1"; member 4
// shares mark "M3" and floor 3 with member 3 when `shared` is set, and member n takes member
// sameAs[n]'s mark and floor. Each calculated member writes two lines, named after `generation`.
// Member `failing` has no section, member `calcFailing` cannot be calculated; each member's
// calculation takes `delay`, and `onCalculate` runs first.
class CReplaceStep : public IMemberBatchStep {
 public:
  std::vector<std::int32_t> chosen{1, 2, 3, 4};
  std::int32_t members = 4;
  bool shared = false;
  std::int32_t failing = 0, calcFailing = 0;
  std::map<std::int32_t, std::int32_t> sameAs;
  int generation = 1;
  int linesPerMember = 2;
  std::chrono::milliseconds delay{0};
  std::function<void(std::int32_t)> onCalculate;
  bool keysUnreadable = false;  // the stored lines cannot be read (another program's lock)
  // The program the members' saves record their lines under (none: found by key only), and the
  // kind the extension settings' "仕訳" books them under instead of 1001 (0: none).
  std::optional<EMemberProgram> program;
  std::int32_t bookedAs = 0;
  std::map<std::int32_t, std::string> addedMark;  // a further mark of member n's key
  bool apart = false;  // calculated on the batch's thread, saved on its write thread
  // Member `unreadable`'s registration cannot be read: damaged, or deleted meanwhile (`gone`).
  std::int32_t unreadable = 0;
  bool gone = false;

  bool CalculatesApart() const override { return apart; }

  std::vector<std::int32_t> ChooseMembers(const std::shared_ptr<CDbConnection>&) override {
    return chosen;
  }
  std::map<std::int32_t, CMemberLinesKey> LinesKeys(const std::shared_ptr<CDbConnection>&) override {
    if (keysUnreadable) throw CDBException("database is locked", SQLITE_BUSY);
    std::map<std::int32_t, CMemberLinesKey> keys;
    for (std::int32_t n = 1; n <= members; ++n) keys[n] = Key(n);
    return keys;
  }
  void Load(const std::shared_ptr<CDbConnection>&, std::int32_t n) override {
    // As a program's load: a registration that cannot be read leaves the previous one loaded.
    if (n == unreadable && gone) throw std::out_of_range("no registration");
    if (n == unreadable) throw CDBException("database disk image is malformed", SQLITE_CORRUPT);
    m_n = n;
  }
  std::int32_t LogFloor() const override { return Key(m_n).Floor.value_or(0); }
  std::int32_t LogPartCode() const override { return 1001; }
  std::string MemberName() const override { return "F" + std::to_string(m_n) + " " + Key(m_n).Marks[0]; }
  bool Prepare(const std::shared_ptr<CDbConnection>&, std::string& format) override {
    format = "断面不良[%d]";
    return m_n != failing;
  }
  bool Calculate(const std::shared_ptr<CDbConnection>&, CProcDataArray& lines,
                 std::string& why) override {
    if (onCalculate) onCalculate(m_n);
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
    if (m_n == calcFailing) {
      why = "no shape";
      return false;
    }
    const CMemberLinesKey k = Key(m_n);
    for (int i = 0; i < linesPerMember; ++i) {
      CProcDataRecord line;
      line.PartCode = bookedAs != 0 ? bookedAs : 1001;
      line.FloorIndex = *k.Floor;
      line.Group = k.Group;
      line.Mark = k.Marks[0];
      line.PartName = "G" + std::to_string(generation);
      line.TotalLength = 1000 * m_n + i;
      line.Piece = line.SumPiece = line.Multiple = 1;
      lines.push_back(line);
    }
    return true;
  }

 private:
  CMemberLinesKey Key(std::int32_t n) const {
    std::int32_t as = shared && n == 4 ? 3 : n;
    if (const auto same = sameAs.find(n); same != sameAs.end()) as = same->second;
    CMemberLinesKey key{{1001}, "X1", {"M" + std::to_string(as)}, as, {}, program};
    if (bookedAs != 0) key.PartCodes.push_back(bookedAs);
    if (const auto added = addedMark.find(n); added != addedMark.end())
      key.Marks.push_back(added->second);
    return key;
  }
  std::int32_t m_n = 0;
};

struct CPermissionCase;

class MemberBatchReplaceTest : public ::testing::Test {
 protected:
  CMemberBatchResult Run(bool batchMode = false) {
    CMemberBatchTexts texts;
    texts.Program = "Fake.EXE";
    texts.Title = "試験計算";
    texts.Check = check;
    CProcDataArray lines;
    return RunMemberBatch(fx.ProjectFolder(), step, texts, lines, batchMode);
  }
  // The lines of each length (the member number times 1000), as "length:count".
  std::vector<std::string> Lines() { return Rows("[TotalLength]"); }
  // The same with the generation that wrote them, as "length:G<generation>:count".
  std::vector<std::string> LinesByGeneration() {
    return Rows("[TotalLength] || ':' || [PartName]");
  }
  std::vector<std::string> Rows(const std::string& what) {
    std::vector<std::string> rows;
    auto& st = CDbConnection::Get(fx.ProjectDb())
                   ->Prepare("SELECT " + what + ", COUNT(*) FROM [ProcData] GROUP BY 1 ORDER BY "
                             "MIN([TotalLength]), 1");
    while (st.Step()) rows.push_back(st.ColumnText(0) + ":" + st.ColumnText(1));
    st.Reset();
    return rows;
  }
  // Runs the batch as a user whom file permissions bind, the project folder made read-only
  // while member `at` is calculated; what `tell` makes of the result and the end message.
  std::optional<std::string> RunWithFolderMadeReadOnlyAt(
      std::int32_t at,
      const std::function<std::string(const CMemberBatchResult&, const std::string&)>& tell) {
    const std::string folder = fx.ProjectFolder();
    CDbConnection::ReleaseAll();
    rbtest::LetOthersReach(folder);
    rbtest::LetOthersReach(fx.ProgramFolder());
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      ::chmod(entry.path().c_str(), 0666);
    ::chmod(folder.c_str(), 0777);
    // The bound user owns the folder, so that it can make it read-only itself.
    if (::geteuid() == 0)
      (void)::chown(folder.c_str(), rbtest::kUnprivilegedId, rbtest::kUnprivilegedId);
    step.onCalculate = [&](std::int32_t n) {
      if (n == at) ::chmod(folder.c_str(), 0555);
    };
    const auto said = rbtest::RunAsBoundUser([&] {
      rbui::CRecordingUi bound;
      rbui::CScopedUi installed(bound);
      const CMemberBatchResult r = Run();
      return tell(r, bound.messages.empty() ? std::string() : bound.messages.back().text);
    });
    ::chmod(folder.c_str(), 0755);
    step.onCalculate = nullptr;
    return said;
  }
  // The batch on the project with the file and folder modes of `c`, interactive and as the batch
  // form, and what it tells and leaves.
  void ExpectStoppedByPermissions(const CPermissionCase& c);
  std::vector<std::string> Questions() const {
    std::vector<std::string> texts;
    for (const auto& m : ui.messages)
      if (m.buttons == rbui::Buttons::YesNo) texts.push_back(m.text);
    return texts;
  }

  CProjectFixture fx;
  CCurrentDirectory cwd{fx.ProgramFolder()};
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};
  CReplaceStep step;
  CBatchCheck check;  // the batch form's check ("1 /check") when On
};

const std::vector<std::string> kOnce = {"1000:1", "1001:1", "2000:1", "2001:1",
                                        "3000:1", "3001:1", "4000:1", "4001:1"};

TEST_F(MemberBatchReplaceTest, YesReplacesTheLinesAndNoAddsThemAgain) {
  struct Case {
    const char* name;
    rbui::Answer answer;
    std::vector<std::string> expected;
  } cases[] = {
      {"yes", rbui::Answer::Yes, kOnce},
      {"no", rbui::Answer::No,
       {"1000:2", "1001:2", "2000:2", "2001:2", "3000:2", "3001:2", "4000:2", "4001:2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDbConnection::Get(fx.ProjectDb())->Exec("DELETE FROM [ProcData]");
    ui.messages.clear();
    Run();
    EXPECT_EQ(Lines(), kOnce);
    EXPECT_EQ(Questions(), std::vector<std::string>{kMsgBatchAsk}) << "nothing stored yet";

    ui.messages.clear();
    ui.QueueAnswer(rbui::Answer::Yes);  // 一括計算しますか？
    ui.QueueAnswer(c.answer);
    const CMemberBatchResult r = Run();
    EXPECT_EQ(Questions(), (std::vector<std::string>{kMsgBatchAsk,
                                                     rbtext::Format(kMsgReplaceLinesAsk, 8)}));
    EXPECT_EQ(r.ReplacedLines, c.answer == rbui::Answer::Yes ? 8 : 0);
    EXPECT_EQ(Lines(), c.expected);
  }
}

// A member's save records its lines: its next calculation replaces exactly them, whatever kind
// the extension settings' "仕訳" booked them under, in either order, in the batch form and
// through 一括計算.
TEST_F(MemberBatchReplaceTest, RecordedLinesAreReplacedWhateverKindTheyWereBookedUnder) {
  struct Case {
    const char* name;
    std::int32_t first, second;
    bool batchMode;
  } cases[] = {
      {"booked, then plainly, batch form", 1013, 0, true},
      {"plainly, then booked, batch form", 0, 1013, true},
      {"booked, then plainly, 一括計算", 1013, 0, false},
      {"booked, then booked under another kind", 1013, 1099, true},
  };
  step.program = EMemberProgram::Footing;
  auto db = CDbConnection::Get(fx.ProjectDb());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db->Exec("DELETE FROM [ProcData]");
    db->Exec("DELETE FROM [ProcDataOwner]");
    step.bookedAs = c.first;
    step.generation = 1;
    Run(true);
    step.bookedAs = c.second;
    step.generation = 2;
    ui.messages.clear();
    if (!c.batchMode) {
      ui.QueueAnswer(rbui::Answer::Yes);
      ui.QueueAnswer(rbui::Answer::Yes);
    }
    const CMemberBatchResult r = Run(c.batchMode);
    if (!c.batchMode) {
      EXPECT_EQ(Questions().back(), rbtext::Format(kMsgReplaceLinesAsk, 8));
    }
    EXPECT_EQ(r.ReplacedLines, 8);
    EXPECT_EQ(LinesByGeneration(),
              (std::vector<std::string>{"1000:G2:1", "1001:G2:1", "2000:G2:1", "2001:G2:1",
                                        "3000:G2:1", "3001:G2:1", "4000:G2:1", "4001:G2:1"}));
    EXPECT_EQ(db->QueryValue("SELECT group_concat(DISTINCT [PartCode]) FROM [ProcData]"),
              CDbValue{std::to_string(c.second != 0 ? c.second : 1001)});
  }
}

// Two registrations with one key each own what their saves wrote: a batch over one replaces its
// lines alone. Lines stored before the project kept records are found by key and replaced, and
// the members' saves record their lines from then on.
TEST_F(MemberBatchReplaceTest, RecordsTellMembersWithOneKeyApartAndOlderLinesAreFoundByKey) {
  step.program = EMemberProgram::Footing;
  step.shared = true;
  auto db = CDbConnection::Get(fx.ProjectDb());
  Run(true);
  step.chosen = {3};
  ui.messages.clear();
  ui.QueueAnswer(rbui::Answer::Yes);
  ui.QueueAnswer(rbui::Answer::Yes);
  CMemberBatchResult r = Run();
  EXPECT_EQ(Questions().back(), rbtext::Format(kMsgReplaceLinesAsk, 2)) << "no sharing";
  EXPECT_EQ(r.Calculated, 1);
  EXPECT_EQ(Lines(), kOnce);

  // Lines no record names: the project's lines were stored before records were kept.
  db->Exec("DELETE FROM [ProcData]");
  db->Exec("DELETE FROM [ProcDataOwner]");
  step.program.reset();
  step.shared = false;
  step.chosen = {1, 2, 3, 4};
  Run(true);
  db->Exec("DELETE FROM [ProcDataOwner]");
  step.program = EMemberProgram::Footing;
  step.generation = 2;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    r = Run(true);
    EXPECT_EQ(r.ReplacedLines, 8);
    EXPECT_EQ(LinesByGeneration(),
              (std::vector<std::string>{"1000:G2:1", "1001:G2:1", "2000:G2:1", "2001:G2:1",
                                        "3000:G2:1", "3001:G2:1", "4000:G2:1", "4001:G2:1"}));
  }
  EXPECT_EQ(db->QueryValue("SELECT COUNT(*) FROM [ProcDataOwner] WHERE [Program] = " +
                           std::to_string(static_cast<int>(EMemberProgram::Footing))),
            CDbValue{std::int64_t{4}});
}

// A member whose key differs from the identity its records were made under (a run with a further
// mark) owns them still: their lines are replaced with its new ones.
TEST_F(MemberBatchReplaceTest, AMemberWhoseKeyChangedReplacesTheLinesItsKeyStillClaims) {
  step.program = EMemberProgram::Footing;
  Run(true);
  step.addedMark[2] = "N2";
  step.generation = 2;
  const CMemberBatchResult r = Run(true);
  EXPECT_EQ(r.ReplacedLines, 8);
  EXPECT_EQ(LinesByGeneration(),
            (std::vector<std::string>{"1000:G2:1", "1001:G2:1", "2000:G2:1", "2001:G2:1",
                                      "3000:G2:1", "3001:G2:1", "4000:G2:1", "4001:G2:1"}));
}

TEST_F(MemberBatchReplaceTest, AMemberNotCalculatedKeepsItsLines) {
  Run();
  step.chosen = {2, 3};
  ui.QueueAnswer(rbui::Answer::Yes);
  ui.QueueAnswer(rbui::Answer::Yes);
  Run();
  EXPECT_EQ(Questions().back(), rbtext::Format(kMsgReplaceLinesAsk, 4));
  EXPECT_EQ(Lines(), kOnce);

  // Member 4 books its lines as member 3 does: nobody can tell them apart, so a batch over
  // member 3 calculates member 4 with it and replaces their lines together; No adds member 3's
  // alone.
  step.shared = true;
  CDbConnection::Get(fx.ProjectDb())->Exec("DELETE FROM [ProcData]");
  step.chosen = {1, 2, 3, 4};
  Run();
  step.chosen = {3};
  const std::string told = rbtext::Format(kMsgReplaceLinesAsk, 4) + "\n" +
                           rbtext::Format(kMsgReplaceWithSharing, 1);
  ui.messages.clear();
  const CMemberBatchResult r = Run();
  EXPECT_EQ(Questions(), (std::vector<std::string>{kMsgBatchAsk, told}));
  EXPECT_EQ(r.Calculated, 2);
  EXPECT_EQ(r.ReplacedLines, 4);
  EXPECT_EQ(Lines(), kOnce);

  ui.messages.clear();
  ui.QueueAnswer(rbui::Answer::Yes);
  ui.QueueAnswer(rbui::Answer::No);
  EXPECT_EQ(Run().Calculated, 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"1000:1", "1001:1", "2000:1", "2001:1",
                                                "3000:2", "3001:2", "4000:1", "4001:1"}));
}

// A chosen member that fails, whichever way, keeps its earlier lines (its savepoint takes back
// the deletion with its own writes) and is named so; the others are replaced.
TEST_F(MemberBatchReplaceTest, AMemberThatFailsKeepsItsEarlierLines) {
  struct Case {
    const char* name;
    std::int32_t passedOver, calcFailing;
    bool saveFails;
  } cases[] = {
      {"passed over", 2, 0, false},
      {"not calculated", 0, 2, false},
      {"lines not saved", 0, 0, true},
  };
  auto db = CDbConnection::Get(fx.ProjectDb());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db->Exec("DELETE FROM [ProcData]");
    step.generation = 1;
    step.failing = step.calcFailing = 0;
    Run();
    step.generation = 2;
    step.failing = c.passedOver;
    step.calcFailing = c.calcFailing;
    if (c.saveFails)
      db->Exec("CREATE TRIGGER [NoM2] BEFORE INSERT ON [ProcData] WHEN NEW.[Mark] = 'M2' "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ui.messages.clear();
    const CMemberBatchResult r = Run();
    if (c.saveFails) db->Exec("DROP TRIGGER [NoM2]");
    EXPECT_EQ(r.ReplacedLines, 6);
    EXPECT_EQ(LinesByGeneration(),
              (std::vector<std::string>{"1000:G2:1", "1001:G2:1", "2000:G1:1", "2001:G1:1",
                                        "3000:G2:1", "3001:G2:1", "4000:G2:1", "4001:G2:1"}));
    EXPECT_EQ(r.FailedMembers, std::vector<std::string>{std::string("F2 M2") + kMemberKeptLines});
    EXPECT_EQ(ui.messages.back().text, BatchEndMessage(r.FailedMembers));
  }
}

// A member whose registration cannot be read is logged by its number alone: its row names no
// floor and no kind, not those of the member loaded before it.
TEST_F(MemberBatchReplaceTest, AMemberNotReadIsLoggedUnderNoFloorAndNoKind) {
  auto db = CDbConnection::Get(fx.ProjectDb());
  for (const bool gone : {false, true}) {
    SCOPED_TRACE(gone ? "deleted meanwhile" : "damaged");
    db->Exec("DELETE FROM [LogData]");
    step.unreadable = 3;
    step.gone = gone;
    Run();
    auto& st = db->Prepare("SELECT [Document], [Floor], [PartIndex] FROM [LogData] WHERE "
                           "[Document] LIKE '計算失敗%' ORDER BY [LogNo]");
    std::vector<std::string> rows;
    while (st.Step())
      rows.push_back(st.ColumnText(0).substr(0, st.ColumnText(0).find(' ')) + " " +
                     st.ColumnText(1) + " " + st.ColumnText(2));
    st.Reset();
    EXPECT_EQ(rows, std::vector<std::string>{rbtext::Format(kMemberLogCalcFailed, 3) + " " +
                                             std::to_string(kLoggedFloorUnknown) + " " +
                                             std::to_string(kLoggedKindUnknown)});
  }
}

// A failing member is told it kept its earlier lines only where its record still names some: a
// record whose lines the book deleted keeps nothing, and the member is named as any failing one.
TEST_F(MemberBatchReplaceTest, AFailingMemberWhoseRecordNamesNoLineKeptNothing) {
  struct Case {
    const char* name;
    bool linesDeleted;
    std::vector<std::string> named;
  } cases[] = {
      {"its record names its lines", false, {std::string("F2 M2") + kMemberKeptLines}},
      {"its record names no line", true, {"F2 M2"}},
  };
  step.program = EMemberProgram::Footing;
  auto db = CDbConnection::Get(fx.ProjectDb());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteEveryLine(*db);
    step.generation = 1;
    step.calcFailing = 0;
    Run(true);
    if (c.linesDeleted) db->Exec("DELETE FROM [ProcData] WHERE [Mark] = 'M2'");
    step.generation = 2;
    step.calcFailing = 2;
    ui.messages.clear();
    ui.QueueAnswer(rbui::Answer::Yes);
    ui.QueueAnswer(rbui::Answer::Yes);
    const CMemberBatchResult r = Run();
    EXPECT_EQ(r.FailedMembers, c.named);
    EXPECT_EQ(ui.messages.back().text, BatchEndMessage(r.FailedMembers));
    EXPECT_EQ(r.Calculated, 3);
  }
}

// A registration's window changes member 2's floor, calculates it and saves its lines from the
// check list, replacing the stored ones; the registration is then abandoned. The next batch
// replaces the lines that save recorded under the changed key with member 2's lines as stored:
// one run's lines, none on the abandoned floor.
TEST_F(MemberBatchReplaceTest, LinesSavedUnderAnAbandonedKeyAreReplacedByTheNextBatch) {
  step.program = EMemberProgram::Footing;
  Run(true);
  auto db = CDbConnection::Get(fx.ProjectDb());
  const CMemberLinesKey shown{{1001}, "X1", {"M2"}, 7, {}, EMemberProgram::Footing};
  const CStoredLinesFinder finder = StoredLinesFinder(
      [&](const std::shared_ptr<CDbConnection>& c) { return step.LinesKeys(c); }, 2, shown);
  CProcDataArray lines(2);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    lines[i].PartCode = 1001;
    lines[i].FloorIndex = 7;
    lines[i].Group = "X1";
    lines[i].Mark = "M2";
    lines[i].PartName = "SHOWN";
    lines[i].TotalLength = 2000 + static_cast<std::int32_t>(i);
    lines[i].Piece = lines[i].SumPiece = lines[i].Multiple = 1;
  }
  {
    CTransaction tx(db);
    const CFoundLines found = finder(db);
    ASSERT_EQ(found.Count(), 2);
    DeleteFoundLines(*db, found);
    CProcDataNumbering numbering;
    std::string error;
    ASSERT_TRUE(SaveToProcData(db, lines, numbering, &error, ELinesChecked::No,
                               found.Owner ? &*found.Owner : nullptr))
        << error;
    tx.Commit();
  }
  step.generation = 2;
  const CMemberBatchResult r = Run(true);
  EXPECT_EQ(r.ReplacedLines, 8);
  EXPECT_EQ(LinesByGeneration(),
            (std::vector<std::string>{"1000:G2:1", "1001:G2:1", "2000:G2:1", "2001:G2:1",
                                      "3000:G2:1", "3001:G2:1", "4000:G2:1", "4001:G2:1"}));
}

// A record made while the batch runs under another identity than the one the batch knows its
// member by (the check list's save of a run that gained a mark meanwhile) names the member's
// lines, as the batch's finder takes it: the member's unit replaces them, none is doubled.
TEST_F(MemberBatchReplaceTest, ARecordMadeMeanwhileUnderAnotherIdentityIsReplaced) {
  step.program = EMemberProgram::Footing;
  auto db = CDbConnection::Get(fx.ProjectDb());
  Run(true);
  step.generation = 2;
  step.onCalculate = [&](std::int32_t n) {
    if (n == 2)
      std::this_thread::sleep_for(CBatchTransaction::kMaxTime + std::chrono::milliseconds(50));
    if (n != 3) return;
    ASSERT_FALSE(db->InTransaction()) << "the group of members 1 and 2 is still open";
    CMemberLinesKey gained{{1001}, "X1", {"M3", "N3"}, 3, {}, EMemberProgram::Footing};
    CProcDataRecord line;
    line.PartCode = 1001;
    line.FloorIndex = 3;
    line.Group = "X1";
    line.Mark = "M3";
    line.PartName = "OTHER";
    line.TotalLength = 3007;
    line.Piece = line.SumPiece = line.Multiple = 1;
    const std::optional<CLineRecord> owner = LinesOwner(3, gained);
    std::int32_t last = 0;
    ASSERT_TRUE(SaveToProcData(fx.ProjectFolder(), {line}, last, nullptr, &*owner));
  };
  const CMemberBatchResult r = Run(true);
  EXPECT_EQ(r.Calculated, 4);
  EXPECT_EQ(LinesByGeneration(),
            (std::vector<std::string>{"1000:G2:1", "1001:G2:1", "2000:G2:1", "2001:G2:1",
                                      "3000:G2:1", "3001:G2:1", "4000:G2:1", "4001:G2:1"}));
}

// The replacing batch commits in groups as any other: another program's write waits for the
// group's commit, not for the end of the batch.
TEST_F(MemberBatchReplaceTest, AnotherProgramWritesWhileMembersAreReplaced) {
  step.members = 40;
  step.chosen.clear();
  for (std::int32_t n = 1; n <= step.members; ++n) step.chosen.push_back(n);
  Run();
  step.delay = std::chrono::milliseconds(40);  // the batch takes 1.6 s
  std::atomic<bool> started{false};
  int rc = -1;
  std::chrono::milliseconds waited{0};
  std::thread other([&] {
    while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(fx.ProjectDb().c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    sqlite3_busy_timeout(raw, 900);
    // As the suite's writers do when they meet a busy database: announced, the batch lets it
    // in before its next group instead of leaving it to catch the moment between two groups.
    rbdb::CWriteTurn turn(fx.ProjectDb());
    turn.Announce();
    const auto from = std::chrono::steady_clock::now();
    rc = sqlite3_exec(raw, "BEGIN IMMEDIATE; COMMIT;", nullptr, nullptr, nullptr);
    waited = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - from);
    turn.Withdraw();
    sqlite3_close(raw);
  });
  ui.QueueAnswer(rbui::Answer::Yes);
  ui.QueueAnswer(rbui::Answer::Yes);
  started = true;
  const CMemberBatchResult r = Run();
  other.join();
  EXPECT_EQ(rc, SQLITE_OK) << "waited " << waited.count() << " ms";
  EXPECT_EQ(r.ReplacedLines, 80);
  EXPECT_EQ(r.Calculated, 40);
}

// A replacing batch killed midway leaves every unit whole: its earlier lines, or its new ones
// with each member's log row; the units of the groups committed before the kill are replaced.
// Members 1..150 share their lines three by three (one key), 151..300 are alone.
TEST_F(MemberBatchReplaceTest, AKilledReplacingBatchLeavesWholeUnits) {
  step.members = 300;
  step.chosen.clear();
  for (std::int32_t n = 1; n <= step.members; ++n) step.chosen.push_back(n);
  std::vector<std::vector<std::int32_t>> units;
  for (std::int32_t n = 1; n <= step.members; ++n) {
    if (n > 150 || n % 3 == 1) units.push_back({});
    units.back().push_back(n);
    if (n <= 150) step.sameAs[n] = units.back().front();
  }
  // Killed at several moments after the first group's commit: within a unit, between units,
  // while a group is being committed.
  for (const int afterMs : {0, 70, 180}) {
    SCOPED_TRACE(afterMs);
    CDbConnection::Get(fx.ProjectDb())->Exec("DELETE FROM [ProcData]");
    CDbConnection::Get(fx.ProjectDb())->Exec("DELETE FROM [LogData]");
    step.generation = 1;
    step.delay = std::chrono::milliseconds(0);
    Run();
    step.generation = 2;
    // 6 s in all: the kill comes soon after the first group's commit even on a loaded machine.
    step.delay = std::chrono::milliseconds(20);
    auto db = CDbConnection::Get(fx.ProjectDb());
    auto count = [&](const std::string& sql) {
      return std::get<std::int64_t>(db->QueryValue(sql));
    };
    const std::int64_t firstLogs = count("SELECT COUNT(*) FROM [LogData]");
    CDbConnection::ReleaseAll();
    db.reset();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Run();  // answered Yes and Yes
      _exit(0);
    }
    db = CDbConnection::Get(fx.ProjectDb());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (count("SELECT COUNT(*) FROM [LogData]") == firstLogs &&
           std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the batch ended before the kill";
    CDbConnection::ReleaseAll();
    db = CDbConnection::Get(fx.ProjectDb());
    EXPECT_EQ(std::get<std::string>(db->QueryValue("PRAGMA integrity_check")), "ok");

    int replaced = 0, kept = 0;
    for (const std::vector<std::int32_t>& unit : units) {
      const std::string mark = "'M" + std::to_string(unit.front()) + "'";
      const std::int64_t lines = 2 * static_cast<std::int64_t>(unit.size());
      const std::int64_t older = count("SELECT COUNT(*) FROM [ProcData] WHERE [Mark] = " +
                                       mark + " AND [PartName] = 'G1'");
      const std::int64_t newer = count("SELECT COUNT(*) FROM [ProcData] WHERE [Mark] = " +
                                       mark + " AND [PartName] = 'G2'");
      std::int64_t done = 0;
      for (const std::int32_t n : unit)
        done += count("SELECT COUNT(*) FROM [LogData] WHERE [Document] = '" +
                      rbtext::Format(kMemberLogCalcDone, n) + "'");
      const std::int64_t members = static_cast<std::int64_t>(unit.size());
      if (older == lines && newer == 0 && done == members)
        ++kept;
      else if (older == 0 && newer == lines && done == 2 * members)
        ++replaced;
      else
        ADD_FAILURE() << "unit of " << unit.front() << ": " << older << " earlier lines, "
                      << newer << " new, " << done << " log rows";
    }
    EXPECT_GT(replaced, 0) << "no group was committed before the end";
    EXPECT_GT(kept, 0);
  }
}

// Members sharing their lines (one key) are replaced together or not at all: when one of them
// fails, every member of the unit keeps the lines, none of their new ones is kept, and each is
// named with its reason (the one held back for the other with why in the end notice itself);
// the members sharing nothing are replaced.
TEST_F(MemberBatchReplaceTest, AUnitWithAFailingMemberKeepsAllItsLines) {
  step.shared = true;
  Run();
  step.generation = 2;
  step.calcFailing = 4;
  ui.messages.clear();
  const CMemberBatchResult r = Run();
  EXPECT_EQ(LinesByGeneration(),
            (std::vector<std::string>{"1000:G2:1", "1001:G2:1", "2000:G2:1", "2001:G2:1",
                                      "3000:G1:1", "3001:G1:1", "4000:G1:1", "4001:G1:1"}));
  EXPECT_EQ(r.FailedMembers, (std::vector<std::string>{std::string("F3 M3") + kMemberKeptLines,
                                                       std::string("F4 M3") + kMemberKeptLines}));
  EXPECT_EQ(r.Calculated, 2);
  EXPECT_EQ(r.ReplacedLines, 4);
  EXPECT_EQ(ui.messages.back().text,
            BatchEndMessage({std::string("F3 M3") + kMemberKeptLines + "：" + kMemberLogUnitFailed,
                             std::string("F4 M3") + kMemberKeptLines}));
  auto db = CDbConnection::Get(fx.ProjectDb());
  auto logged = [&](const std::string& text) {
    return std::get<std::int64_t>(
        db->QueryValue("SELECT COUNT(*) FROM [LogData] WHERE [Document] = ?", {text}));
  };
  EXPECT_EQ(logged(rbtext::Format(kMemberLogCalcFailed, 3) + " " + kMemberLogUnitFailed +
                   kMemberKeptLines),
            1);
  // The failing member's own row says its lines were kept, as the end message does.
  EXPECT_EQ(logged(rbtext::Format(kMemberLogCalcFailed, 4) + " no shape" + kMemberKeptLines), 1);
}

// SQLite may roll the batch's open group back by itself (a full disk, an I/O error). The group
// ends there: its members are failed and logged so, the batch goes on in a new group, and the
// end message, the log and the stored lines agree member by member.
TEST_F(MemberBatchReplaceTest, AGroupSQLiteTookBackEndsThereAndIsToldAsStored) {
  struct Case {
    const char* name;
    bool replacing;
  } cases[] = {{"adding", false}, {"replacing", true}};
  auto db = CDbConnection::Get(fx.ProjectDb());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db->Exec("DELETE FROM [ProcData]");
    db->Exec("DELETE FROM [LogData]");
    step.members = 6;
    step.chosen = {1, 2, 3, 4, 5, 6};
    step.generation = 1;
    step.onCalculate = nullptr;
    if (c.replacing) Run();
    step.generation = 2;
    step.onCalculate = [&](std::int32_t n) {
      if (n == 4) {
        ASSERT_EQ(sqlite3_exec(db->Handle(), "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
      }
    };
    ui.messages.clear();
    const CMemberBatchResult r = Run();
    const std::string kept = c.replacing ? kMemberKeptLines : "";
    EXPECT_EQ(r.FailedMembers,
              (std::vector<std::string>{"F1 M1" + kept, "F2 M2" + kept, "F3 M3" + kept}));
    EXPECT_EQ(r.Calculated, 3);
    EXPECT_EQ(r.NotSaved, 3);
    EXPECT_EQ(ui.messages.back().text, BatchEndMessage(r.FailedMembers));
    for (std::int32_t n = 1; n <= 6; ++n) {
      SCOPED_TRACE(n);
      const bool saved = n >= 4;
      const std::string mark = "M" + std::to_string(n);
      auto lines = [&](const char* generation) {
        return std::get<std::int64_t>(db->QueryValue(
            "SELECT COUNT(*) FROM [ProcData] WHERE [Mark] = ? AND [PartName] = ?",
            {mark, std::string(generation)}));
      };
      EXPECT_EQ(lines("G2"), saved ? 2 : 0);
      EXPECT_EQ(lines("G1"), c.replacing && !saved ? 2 : 0);
      auto logged = [&](const std::string& text) {
        return std::get<std::int64_t>(db->QueryValue(
            "SELECT COUNT(*) FROM [LogData] WHERE [Document] = ?", {text}));
      };
      EXPECT_EQ(logged(rbtext::Format(kMemberLogCalcDone, n)), (saved ? 1 : 0) + (c.replacing ? 1 : 0));
      EXPECT_EQ(logged(rbtext::Format(kMemberLogCalcFailed, n) + " 保存できません: " +
                       kReasonOtherFault),
                saved ? 0 : 1);
    }
  }
}

// On a full disk the batch stops at the first save that fails for lack of room (most members are
// not calculated), and its end message itself says so: what fitted before is kept, each member
// whole, and a replacing batch leaves each member its earlier lines or its new ones. How long the
// stop takes is measured by BM_BatchStopsOnAFullDisk (memberbatch_bench.cpp).
TEST_F(MemberBatchReplaceTest, AFullDiskStopsTheBatchAndSaysSo) {
  step.members = 900;  // floors 1..900: the lines of each are stored
  step.chosen.clear();
  for (std::int32_t n = 1; n <= step.members; ++n) step.chosen.push_back(n);
  auto db = CDbConnection::Get(fx.ProjectDb());
  auto count = [&](const std::string& sql, std::vector<CDbValue> params = {}) {
    return std::get<std::int64_t>(db->QueryValue(sql, params));
  };
  for (const bool replacing : {false, true}) {
    SCOPED_TRACE(replacing ? "replacing" : "adding");
    db->Exec("DELETE FROM [ProcData]");
    db->Exec("DELETE FROM [LogData]");
    db->Exec("VACUUM");
    step.generation = 1;
    step.linesPerMember = 2;
    if (replacing) {
      const CMemberBatchResult first = Run();
      ASSERT_EQ(first.Calculated, step.members);
      // The new lines take three times the room the earlier ones leave.
      step.generation = 2;
      step.linesPerMember = 6;
    }
    const std::int64_t pages = count("PRAGMA page_count");
    db->Exec("PRAGMA max_page_count = " + std::to_string(pages + 4));
    ui.messages.clear();
    const CMemberBatchResult r = Run();
    db->Exec("PRAGMA max_page_count = 1073741823");
    EXPECT_EQ(r.StopReason, kReasonDiskFull);
    EXPECT_GT(r.NotCalculated, 500);
    const std::string& end = ui.messages.back().text;
    EXPECT_EQ(end.rfind(rbtext::Format(kMsgBatchDiskFull, db->Path().c_str(), r.NotCalculated),
                        0),
              0u)
        << end;
    EXPECT_EQ(end.find(kMsgBatchDone), std::string::npos) << end;
    // Each member holds its earlier lines or all its new ones with its "計算終了" row.
    int newer = 0;
    for (std::int32_t n = 1; n <= step.members; ++n) {
      const std::string mark = "M" + std::to_string(n);
      const std::int64_t g1 = count(
          "SELECT COUNT(*) FROM [ProcData] WHERE [Mark] = ? AND [PartName] = 'G1'", {mark});
      const std::int64_t g2 = count(
          "SELECT COUNT(*) FROM [ProcData] WHERE [Mark] = ? AND [PartName] = 'G2'", {mark});
      const std::int64_t done = count("SELECT COUNT(*) FROM [LogData] WHERE [Document] = ?",
                                      {rbtext::Format(kMemberLogCalcDone, n)});
      const bool whole = replacing ? (g1 == 2 && g2 == 0 && done == 1) ||
                                         (g1 == 0 && g2 == 6 && done == 2)
                                   : (g1 == 2 && done == 1) || (g1 == 0 && done == 0);
      if (!whole) ADD_FAILURE() << "member " << n << ": " << g1 << ", " << g2 << ", " << done;
      if (replacing ? g2 == 6 : g1 == 2) ++newer;
    }
    EXPECT_EQ(newer, r.Calculated);
  }
}

// The disk fills in the middle of a group of a large batch, as a real disk does: a write of
// the journal or the file refused for want of room, after which SQLite may take the whole group
// back. The batch stops at once, told as a full disk: its end message, and every row it could
// write, name the full disk; every member is accounted for (saved, failed or not calculated);
// each member keeps all its new lines with its row or none; and the project is tried a few
// times, not once per member left. Room freed by the group's end lets the group's rows be
// written; a disk that stays full writes none, and the end message gives each reason itself.
// Which group the disk fills in is the batch's own timing (a group is committed every 250 ms or
// 1,000 units, and the write thread runs behind the calculation): the case reads which members
// the full disk left without lines and expects what holds for any group.
TEST_F(MemberBatchReplaceTest, AFullDiskInTheMiddleOfAGroupStopsAtOnceAndNamesTheFullDisk) {
  struct Case {
    const char* name;
    bool apart;
    int failures;  // -1: the disk stays full
  } cases[] = {{"room freed", false, 1},
               {"stays full", false, -1},
               {"room freed, saved apart", true, 1},
               {"stays full, saved apart", true, -1}};
  step.members = 999;  // lengths up to 999,000 mm
  step.chosen.clear();
  for (std::int32_t n = 1; n <= step.members; ++n) step.chosen.push_back(n);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDbConnection::ReleaseAll();
    rbdbtest::CFaultVfs vfs;
    {
      auto db = CDbConnection::Get(fx.ProjectDb());
      db->Exec("DELETE FROM [ProcData]");
      db->Exec("DELETE FROM [LogData]");
      // Few pages held in memory: the group's pages are written out while it is open.
      db->Exec("PRAGMA cache_size = 20");
      step.apart = c.apart;
      step.onCalculate = [&](std::int32_t n) {
        if (n == 500) vfs.Set(rbdbtest::EFileFault::DiskFull, c.failures);
      };
      ui.messages.clear();
      const CMemberBatchResult r = Run(true);
      vfs.Set(rbdbtest::EFileFault::None);
      const int triedFull = vfs.Failures();
      EXPECT_EQ(r.Stop, EWriteStop::DiskFull);
      EXPECT_EQ(r.StopReason, kReasonDiskFull);
      EXPECT_GT(r.NotCalculated, 0);
      EXPECT_GT(r.NotSaved, 0);
      EXPECT_EQ(r.Calculated + r.Failed + r.NotCalculated, step.members);
      EXPECT_LE(triedFull, 10) << "the full disk was tried member by member";
      const std::string end = MemberBatchEndMessage(r);
      EXPECT_EQ(end.rfind(rbtext::Format(kMsgBatchDiskFull, db->Path().c_str(), r.NotCalculated),
                          0),
                0u)
          << end;
      auto count = [&](const std::string& sql, std::vector<CDbValue> params = {}) {
        return std::get<std::int64_t>(db->QueryValue(sql, params));
      };
      const std::int64_t notSavedRows =
          count("SELECT COUNT(*) FROM [LogData] WHERE [Document] LIKE '計算失敗%保存できません%'");
      const std::int64_t fullDiskRows = count(
          "SELECT COUNT(*) FROM [LogData] WHERE [Document] LIKE '計算失敗%' AND instr([Document], ?)",
          {std::string(kReasonDiskFull)});
      EXPECT_EQ(fullDiskRows, notSavedRows);
      EXPECT_EQ(count("SELECT COUNT(*) FROM [LogData] WHERE instr([Document], ?)",
                      {std::string(kReasonOtherFault)}),
                0);
      if (c.failures > 0) {
        EXPECT_EQ(notSavedRows, r.NotSaved);
        EXPECT_EQ(r.LogRowsLost, 0);
      } else {
        EXPECT_EQ(r.LogRowsLost, r.NotSaved + notSavedRows);
        // The first member without lines is the first of the group the disk took back: the
        // message names it first, with its reason.
        std::set<std::string> saved;
        auto& marks = db->Prepare("SELECT DISTINCT [Mark] FROM [ProcData]");
        while (marks.Step()) saved.insert(marks.ColumnText(0));
        marks.Reset();
        std::int32_t firstLost = 1;
        while (firstLost <= step.members && saved.count("M" + std::to_string(firstLost)))
          ++firstLost;
        ASSERT_LE(firstLost, step.members);
        const std::string reason = "：" + rbtext::Format(kMemberLogCalcFailed, firstLost);
        EXPECT_NE(end.find(reason), std::string::npos) << end;
        EXPECT_EQ(end.find("："), end.find(reason)) << "member " << firstLost << " named first";
      }
      // Each member whole: both its lines with its "計算終了" row, or nothing.
      EXPECT_EQ(count("SELECT COUNT(*) FROM [ProcData]"), 2 * r.Calculated);
      EXPECT_EQ(count("SELECT COUNT(*) FROM [LogData] WHERE [Document] LIKE '計算終了%'"),
                r.Calculated);
      EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT [Mark] FROM [ProcData] GROUP BY [Mark] "
                      "HAVING COUNT(*) <> 2)"),
                0);
      EXPECT_EQ(MemberBatchExitStatus("Fake", r), rbapp::kExitNotSaved);
    }
    CDbConnection::ReleaseAll();
  }
  step.onCalculate = nullptr;
  step.apart = false;
}

// A project read-only from the start stops the batch before its first member: nothing is
// calculated, and the end message names the file and says it is read-only.
TEST_F(MemberBatchReplaceTest, AReadOnlyProjectStopsTheBatchBeforeItsFirstMember) {
  auto db = CDbConnection::Get(fx.ProjectDb());
  db->Exec("PRAGMA query_only = 1");
  int calculated = 0;
  step.onCalculate = [&](std::int32_t) { ++calculated; };
  const CMemberBatchResult r = Run();
  db->Exec("PRAGMA query_only = 0");
  EXPECT_EQ(calculated, 0);
  EXPECT_EQ(r.Stop, EWriteStop::Unwritable);
  EXPECT_EQ(r.StopReason, kReasonFileNotWritable);
  EXPECT_EQ(r.NotCalculated, 4);
  EXPECT_EQ(ui.messages.back().text,
            rbtext::Format(kMsgBatchUnwritable, db->Path().c_str(), kReasonFileNotWritable, 4));
}

struct CPermissionCase {
  const char* name;
  mode_t file, folder;
  bool bound;  // run as a user whom the bits bind ("nobody" when the test is the superuser's)
  const char* reason;
};

void MemberBatchReplaceTest::ExpectStoppedByPermissions(const CPermissionCase& c) {
  const std::string file = fx.ProjectDb(), folder = fx.ProjectFolder();
  SCOPED_TRACE(c.name);
  CDbConnection::ReleaseAll();
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().front() == '.') std::filesystem::remove(entry.path());
  rbtest::LetOthersReach(folder);
  rbtest::LetOthersReach(fx.ProgramFolder());
  ::chmod(file.c_str(), c.file);
  ::chmod(folder.c_str(), c.folder);
  std::ifstream in(file, std::ios::binary);
  const std::string before{std::istreambuf_iterator<char>(in), {}};
  int calculated = 0;
  step.onCalculate = [&](std::int32_t) { ++calculated; };
  auto run = [&] {
    rbui::CRecordingUi bound;
    rbui::CScopedUi installed(bound);
    const CMemberBatchResult window = Run();
    ::testing::internal::CaptureStderr();
    const CMemberBatchResult batch = Run(true);
    const std::string told = ::testing::internal::GetCapturedStderr();
    return window.StopReason + "|" + std::to_string(window.NotCalculated) + "|" +
           std::to_string(calculated) + "|" +
           (bound.messages.empty() ? std::string() : bound.messages.back().text) + "|" +
           batch.StopReason + "|" + std::to_string(MemberBatchExitStatus("Fake.EXE", batch)) +
           "|" + told;
  };
  const std::optional<std::string> said =
      c.bound ? rbtest::RunAsBoundUser(run) : std::optional<std::string>(run());
  step.onCalculate = nullptr;
  ::chmod(folder.c_str(), 0755);
  ::chmod(file.c_str(), 0644);
  ASSERT_TRUE(said.has_value()) << "the batch could not run as a bound user";
  const std::string expected =
      std::string(c.reason) + "|4|0|" + rbtext::Format(kMsgBatchUnwritable, file.c_str(), c.reason, 4) +
      "|" + c.reason + "|" + std::to_string(rbapp::kExitNotSaved) + "|";
  EXPECT_EQ(said->substr(0, expected.size()), expected) << *said;
  const std::string told = said->substr(std::min(expected.size(), said->size()));
  EXPECT_NE(told.find("the batch stops: " + file + ": " + c.reason), std::string::npos) << told;
  std::ifstream again(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), before) << "nothing written";
  if (c.bound) return;  // another user's project in a folder anyone may write: marked
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

// A project whose permission bits let no one write it (its file, or its folder) stops the batch
// before its first member for every user, the superuser too (the test's user in the sandbox):
// nothing written, no lock file made, and the reason given in the end message and, for the
// batch form, on the standard error.
TEST_F(MemberBatchReplaceTest, APermissionBitsReadOnlyProjectStopsTheBatchForEveryUser) {
  for (const CPermissionCase& c :
       {CPermissionCase{"file no one may write", 0444, 0755, false, kReasonFileNotWritable},
        CPermissionCase{"folder no one may write", 0644, 0555, false, kReasonFolderNotWritable}})
    ExpectStoppedByPermissions(c);
}

// Another user's file the running user may not write is told in the words the start-up check
// gives it, not as read-only.
TEST_F(MemberBatchReplaceTest, AnotherUsersFileIsToldAsNotPermitted) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs the superuser: the test's own user cannot be given a file that is "
                    "another user's";
  ExpectStoppedByPermissions(
      {"another user's file", 0644, 0777, true, kReasonFileNotPermitted});
}

// Near the largest number a line can hold the batch saves the members whose lines still fit and
// stops at the first whose lines would pass it: that member keeps its earlier lines, the rest are
// not calculated, and the end message and the member's log row say what to do.
TEST_F(MemberBatchReplaceTest, NumbersRunningOutStopTheBatchAndSayWhatToDo) {
  auto db = CDbConnection::Get(fx.ProjectDb());
  ASSERT_EQ(Run(true).Calculated, 4);
  SetLastGivenRcdNo(*db, kLargestRcdNo - 3);  // room for one member's two lines
  step.generation = 2;
  ui.messages.clear();
  const CMemberBatchResult r = Run(true);
  EXPECT_EQ(r.Stop, EWriteStop::NumbersUsedUp);
  EXPECT_EQ(r.Calculated, 1);
  EXPECT_EQ(r.NotSaved, 1);
  EXPECT_EQ(r.NotCalculated, 2);
  EXPECT_EQ(LinesByGeneration(), (std::vector<std::string>{"1000:G2:1", "1001:G2:1", "2000:G1:1",
                                                           "2001:G1:1", "3000:G1:1", "3001:G1:1",
                                                           "4000:G1:1", "4001:G1:1"}));
  EXPECT_EQ(std::get<std::int64_t>(db->QueryValue("SELECT MAX([RcdNo]) FROM [ProcData]")),
            kLargestRcdNo - 1);
  const std::string end = MemberBatchEndMessage(r);
  EXPECT_EQ(end.rfind(rbtext::Format(kMsgBatchNumbersUsedUp, RcdNoUsedUpReason().c_str(), 2,
                                     kMsgRcdNoStartAgain),
                      0),
            0u)
      << end;
  EXPECT_EQ(end.find(kMsgBatchDone), std::string::npos) << end;
  EXPECT_EQ(std::get<std::int64_t>(db->QueryValue(
                "SELECT COUNT(*) FROM [LogData] WHERE [Document] = ?",
                {rbtext::Format(kMemberLogCalcFailed, 2) + " 保存できません: " +
                 RcdNoUsedUpReason() + " " + kMsgRcdNoStartAgain})),
            1);
  // Each member left uncalculated has its own row, under its floor and kind.
  auto& rows = db->Prepare(
      "SELECT [Document], [Floor], [PartIndex], [StatusCode] FROM [LogData] WHERE [Document] "
      "LIKE '未計算%' ORDER BY [LogNo]");
  std::vector<std::string> notCalculated;
  while (rows.Step()) {
    const std::int32_t n = *LoggedNumber(rows.ColumnText(0));
    EXPECT_EQ(rows.ColumnInt(1), n) << n;  // each member lies on the floor of its number
    EXPECT_EQ(rows.ColumnInt(2), 1001) << n;
    EXPECT_EQ(rows.ColumnInt(3), kLogStatusError) << n;
    notCalculated.push_back(rows.ColumnText(0));
  }
  rows.Reset();
  EXPECT_EQ(notCalculated, (std::vector<std::string>{
                               std::string("未計算[3] ") + kLogNotCalculatedReason,
                               std::string("未計算[4] ") + kLogNotCalculatedReason}));
  EXPECT_EQ(MemberBatchExitStatus("Fake", r), rbapp::kExitNotSaved);
}

// A project made read-only while the batch runs stops it at the unit it was saving, as a deleted
// one does; where the log cannot be written, the end message does not send the user to it: it
// gives each member's reason itself.
TEST_F(MemberBatchReplaceTest, AnUnwritableLogIsToldInTheEndMessage) {
  auto db = CDbConnection::Get(fx.ProjectDb());
  step.onCalculate = [&](std::int32_t n) {
    if (n == 1) db->Exec("PRAGMA query_only = 1");
  };
  const CMemberBatchResult r = Run();
  db->Exec("PRAGMA query_only = 0");
  EXPECT_GT(r.LogRowsLost, 0);
  EXPECT_EQ(r.Stop, EWriteStop::Unwritable);
  EXPECT_EQ(r.NotCalculated, 3);
  ASSERT_EQ(r.FailedMembers.size(), 1u);
  const std::string& end = ui.messages.back().text;
  EXPECT_EQ(end.find(kMsgBatchSeeLog), std::string::npos) << end;
  EXPECT_EQ(end.rfind(rbtext::Format(kMsgBatchUnwritable, db->Path().c_str(), r.StopReason.c_str(),
                                     3),
                      0),
            0u)
      << end;
  EXPECT_NE(end.find(rbtext::Format(kMsgBatchLogNotWritten, r.LogFault.c_str())),
            std::string::npos)
      << end;
  EXPECT_NE(end.find("F1 M1：" + r.FailedReasons[0]), std::string::npos) << end;
  EXPECT_NE(r.FailedReasons[0].find("計算失敗[1]"), std::string::npos) << r.FailedReasons[0];
}

// Of the members a batch leaves (not calculated, or calculated but not saved), the calculation
// run is told the count of only those no log row names: the others it names from their rows
// ("未計算[n]", "計算失敗[n] 保存できません: …"), so none is told twice. Whichever rows could be
// written, the rows and the counts add up to the members left; a disk that stays full, or a log
// that cannot be written, leaves them counted, a disk with room again leaves them named.
TEST_F(MemberBatchReplaceTest, OnlyTheMembersNoLogRowNamesAreCountedForTheRun) {
  enum class EFault { LogUnwritable, DiskStaysFull, DiskFullOnce, NumbersUsedUp };
  const struct {
    const char* name;
    EFault fault;
    int notCalculated, notSaved;  // unlogged; -1: every one of the kind
  } cases[] = {
      {"the log made unwritable", EFault::LogUnwritable, 3, 1},
      {"a disk that stays full", EFault::DiskStaysFull, -1, -1},
      {"a disk full for one write", EFault::DiskFullOnce, -1, 0},
      // Last: the numbers stay near the largest.
      {"the numbers used up", EFault::NumbersUsedUp, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CDbConnection::ReleaseAll();
    std::optional<rbdbtest::CFaultVfs> vfs;
    const bool disk = c.fault == EFault::DiskStaysFull || c.fault == EFault::DiskFullOnce;
    if (disk) vfs.emplace();
    CMemberBatchResult r;
    {
      auto db = CDbConnection::Get(fx.ProjectDb());
      db->Exec("DELETE FROM [LogData]");
      if (c.fault == EFault::NumbersUsedUp) {
        ASSERT_EQ(Run(true).Calculated, 4);
        db->Exec("DELETE FROM [LogData]");
        SetLastGivenRcdNo(*db, kLargestRcdNo - 3);  // room for one member's two lines
      }
      step.onCalculate = [&](std::int32_t n) {
        if (c.fault == EFault::LogUnwritable && n == 1) db->Exec("PRAGMA query_only = 1");
        if (disk && n == 2)
          vfs->Set(rbdbtest::EFileFault::DiskFull, c.fault == EFault::DiskFullOnce ? 1 : -1);
      };
      r = Run(true);
      step.onCalculate = nullptr;
      if (vfs) vfs->Set(rbdbtest::EFileFault::None);
      db->Exec("PRAGMA query_only = 0");
      EXPECT_NE(r.Stop, EWriteStop::None);
      EXPECT_GT(r.NotSaved, 0);
      EXPECT_EQ(r.UnloggedNotCalculated, c.notCalculated < 0 ? r.NotCalculated : c.notCalculated);
      EXPECT_EQ(r.UnloggedNotSaved, c.notSaved < 0 ? r.NotSaved : c.notSaved);
      int notCalculatedRows = 0, notSavedRows = 0;
      auto& rows = db->Prepare("SELECT [Document] FROM [LogData]");
      while (rows.Step()) {
        notCalculatedRows += LoggedNotCalculated(rows.ColumnText(0)) ? 1 : 0;
        notSavedRows += LoggedNotSaved(rows.ColumnText(0)) ? 1 : 0;
      }
      rows.Reset();
      EXPECT_EQ(notCalculatedRows + r.UnloggedNotCalculated, r.NotCalculated);
      EXPECT_EQ(notSavedRows + r.UnloggedNotSaved, r.NotSaved);
    }
    CDbConnection::ReleaseAll();
  }
}

// The batch form ("X.EXE 1", as the launcher's calculation run starts it) replaces as a Yes does, without a question: run twice it leaves
// one run's lines; a member that fails keeps its earlier lines and is named; lines no member
// claims (entered by hand, another group, another kind) stay.
TEST_F(MemberBatchReplaceTest, BatchModeAsksNothingAndReplaces) {
  auto db = CDbConnection::Get(fx.ProjectDb());
  const char* kOthers[] = {
      "INSERT INTO [ProcData] ([RcdNo], [PartCode], [Group], [Mark], [FloorIndex], [PartName], "
      "[TotalLength]) VALUES (90, 0, '', 'OLD', 0, 'G1', 9000)",  // entered by hand
      "INSERT INTO [ProcData] ([RcdNo], [PartCode], [Group], [Mark], [FloorIndex], [PartName], "
      "[TotalLength]) VALUES (91, 1001, 'X2', 'M1', 1, 'G1', 9100)",  // another group
      "INSERT INTO [ProcData] ([RcdNo], [PartCode], [Group], [Mark], [FloorIndex], [PartName], "
      "[TotalLength]) VALUES (92, 1003, 'X1', 'M2', 2, 'G1', 9200)"};  // another kind
  for (const char* sql : kOthers) db->Exec(sql);
  auto withOthers = [](std::vector<std::string> lines, const std::string& generation = "") {
    for (const char* length : {"9000", "9100", "9200"})
      lines.push_back(length + generation + ":1");
    return lines;
  };
  EXPECT_EQ(Run(true).Calculated, 4);
  const CMemberBatchResult again = Run(true);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(again.ReplacedLines, 8);
  EXPECT_EQ(Lines(), withOthers(kOnce));

  step.generation = 2;
  step.calcFailing = 3;
  const CMemberBatchResult failing = Run(true);
  EXPECT_EQ(failing.FailedMembers, std::vector<std::string>{std::string("F3 M3") + kMemberKeptLines});
  EXPECT_EQ(LinesByGeneration(),
            withOthers({"1000:G2:1", "1001:G2:1", "2000:G2:1", "2001:G2:1", "3000:G1:1",
                        "3001:G1:1", "4000:G2:1", "4001:G2:1"},
                       ":G1"));
  EXPECT_EQ(MemberBatchExitStatus("Fake", failing), 0);
}

// Lines another program stores for a unit's members between two groups are replaced with the
// unit, not doubled: they are looked up when the unit's group begins. Member 2 takes longer than a group's time, so member
// 3's unit is written in a new group, after lines of members 1, 3 and 4 and a hand-entered one
// were stored.
TEST_F(MemberBatchReplaceTest, LinesStoredBetweenGroupsAreReplacedWithTheirUnit) {
  auto db = CDbConnection::Get(fx.ProjectDb());
  for (const bool batchMode : {true, false}) {
    SCOPED_TRACE(batchMode ? "batch form" : "answered Yes");
    db->Exec("DELETE FROM [ProcData]");
    step.generation = 1;
    step.delay = std::chrono::milliseconds(0);
    step.onCalculate = nullptr;
    Run(true);
    step.generation = 2;
    step.onCalculate = [&](std::int32_t n) {
      if (n == 2)
        std::this_thread::sleep_for(CBatchTransaction::kMaxTime + std::chrono::milliseconds(50));
      if (n != 3) return;
      ASSERT_FALSE(db->InTransaction()) << "the group of members 1 and 2 is still open";
      // Another program's lines, numbered as every writer numbers them.
      auto line = [](const std::string& mark, std::int32_t floor, const char* name,
                     std::int32_t length) {
        CProcDataRecord l;
        l.PartCode = 1001;
        l.Group = "X1";
        l.Mark = mark;
        l.FloorIndex = floor;
        l.PartName = name;
        l.TotalLength = length;
        l.Piece = l.SumPiece = l.Multiple = 1;
        return l;
      };
      CProcDataArray other;
      for (const int member : {1, 3, 4})
        other.push_back(line("M" + std::to_string(member), member, "OTHER", member * 1000 + 7));
      std::int32_t last = 0;
      ASSERT_TRUE(SaveToProcData(fx.ProjectFolder(), other, last));
      ASSERT_TRUE(SaveHandLines(fx.ProjectFolder(), {line("OLD", 0, "HAND", 9000)}, last));
    };
    ui.messages.clear();
    ui.QueueAnswer(rbui::Answer::Yes);
    ui.QueueAnswer(rbui::Answer::Yes);
    const CMemberBatchResult r = Run(batchMode);
    EXPECT_EQ(r.Calculated, 4);
    // Member 1 was written before its line came: that line is the other program's, later.
    EXPECT_EQ(LinesByGeneration(),
              (std::vector<std::string>{"1000:G2:1", "1001:G2:1", "1007:OTHER:1", "2000:G2:1",
                                        "2001:G2:1", "3000:G2:1", "3001:G2:1", "4000:G2:1",
                                        "4001:G2:1", "9000:HAND:1"}));
  }
}

// When SQLite takes the group back on a failed member's own log row, the row is written again
// with the group's others, and the end message and the batch form's exit status tell it as
// stored, not as a log that could not be written; the members are named in member order, the saved member of the lost group before the failed one after it.
TEST_F(MemberBatchReplaceTest, ALogRowTakenBackWithItsGroupIsWrittenAgainAndToldSo) {
  auto db = CDbConnection::Get(fx.ProjectDb());
  // True the first time only: the trigger takes the group back once.
  static int calls = 0;
  calls = 0;
  ASSERT_EQ(sqlite3_create_function(
                db->Handle(), "rb_first_time", 0, SQLITE_UTF8, nullptr,
                [](sqlite3_context* c, int, sqlite3_value**) { sqlite3_result_int(c, calls++ == 0); },
                nullptr, nullptr),
            SQLITE_OK);
  db->Exec("CREATE TRIGGER [TakeBack] BEFORE INSERT ON [LogData] WHEN NEW.[Document] LIKE "
           "'計算失敗[2]%' AND rb_first_time() BEGIN SELECT RAISE(ROLLBACK, 'taken back'); END");
  step.calcFailing = 2;
  const CMemberBatchResult r = Run(true);
  db->Exec("DROP TRIGGER [TakeBack]");
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(r.LogRowsLost, 0);
  EXPECT_EQ(r.LogFault, "");
  EXPECT_EQ(r.FailedMembers, (std::vector<std::string>{"F1 M1", "F2 M2"}));
  EXPECT_EQ(r.NotSaved, 1);
  EXPECT_EQ(r.Calculated, 2);
  // Member 1 lost with the group, member 2's own rows, members 3 and 4 saved.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"3000:1", "3001:1", "4000:1", "4001:1"}));
  auto logged = [&](const std::string& text) {
    return std::get<std::int64_t>(
        db->QueryValue("SELECT COUNT(*) FROM [LogData] WHERE [Document] LIKE ?", {text + "%"}));
  };
  EXPECT_EQ(logged(rbtext::Format(kMemberLogCalcFailed, 1) + " 保存できません"), 1);
  EXPECT_EQ(logged(rbtext::Format(kMemberLogCalcFailed, 2) + " no shape"), 1);
  EXPECT_EQ(logged(rbtext::Format(kMemberLogNoLines, 2)), 1);
  EXPECT_EQ(logged(rbtext::Format(kMemberLogCalcDone, 3)), 1);
  // Lines of member 1 were lost: not a success, but no log row is missing.
  EXPECT_EQ(MemberBatchExitStatus("Fake", r), rbapp::kExitNotSaved);
  ui.messages.clear();
  step.calcFailing = 0;
}

// A project folder deleted (or made read-only) while the batch runs stops it at the first save
// that fails for that reason, as on a full disk, naming the file and the reason, instead of
// trying every remaining member and ending "計算は終了しました。".
TEST_F(MemberBatchReplaceTest, AProjectFolderDeletedMidBatchStopsIt) {
  step.members = 10;
  step.chosen.clear();
  for (std::int32_t n = 1; n <= step.members; ++n) step.chosen.push_back(n);
  const std::string dbFile = CDbConnection::Get(fx.ProjectDb())->Path();
  // Members 1 and 2 are committed first (member 2 takes longer than a group's time): a file
  // deleted within a group is written on until the group's end, as any open file.
  step.onCalculate = [&](std::int32_t n) {
    if (n == 2)
      std::this_thread::sleep_for(CBatchTransaction::kMaxTime + std::chrono::milliseconds(50));
    if (n == 3) std::filesystem::remove_all(fx.ProjectFolder());
  };
  const CMemberBatchResult r = Run();
  EXPECT_EQ(r.Stop, EWriteStop::Unwritable);
  EXPECT_EQ(r.StopFile, dbFile);
  EXPECT_EQ(r.StopReason, kReasonNoFolder) << "told by the file system, not by the engine";
  EXPECT_EQ(r.NotCalculated, 7);
  EXPECT_EQ(r.FailedMembers, std::vector<std::string>{"F3 M3"});
  const std::string& end = ui.messages.back().text;
  EXPECT_EQ(end.rfind(rbtext::Format(kMsgBatchUnwritable, dbFile.c_str(), r.StopReason.c_str(), 7),
                      0),
            0u)
      << end;
  EXPECT_EQ(end.find(kMsgBatchDone), std::string::npos) << end;
  EXPECT_EQ(MemberBatchExitStatus("Fake", r), rbapp::kExitNotSaved);
}

// A project folder made read-only while the batch runs, by a user whom that binds: SQLite cannot
// delete or make its journal there ("disk I/O error"), and the batch stops saying, in words,
// that the folder cannot be written, naming the file.
TEST_F(MemberBatchReplaceTest, AFolderMadeReadOnlyMidBatchIsToldAsSuch) {
  const std::string dbFile = CDbConnection::Get(fx.ProjectDb())->Path();
  step.members = 6;
  step.chosen = {1, 2, 3, 4, 5, 6};
  const auto said = RunWithFolderMadeReadOnlyAt(3, [](const CMemberBatchResult& r,
                                                      const std::string& end) {
    return std::to_string(r.Stop == EWriteStop::Unwritable) + "\n" + r.StopReason + "\n" + end;
  });
  ASSERT_TRUE(said.has_value()) << "the batch could not run as a bound user";
  EXPECT_EQ(said->rfind(std::string("1\n") + kReasonFolderNotWritable + "\n", 0), 0u) << *said;
  EXPECT_NE(said->find(dbFile + "）。\n" + kReasonFolderNotWritable + "\n計算していない部材が"),
            std::string::npos)
      << *said;
  EXPECT_EQ(said->find("disk I/O"), std::string::npos) << *said;
}

// A batch that calculates ahead of its writes stops them at once too: the members calculated
// ahead are not calculated as far as the project goes, and none is tried against it.
TEST_F(MemberBatchReplaceTest, AFolderMadeReadOnlyStopsABatchCalculatingAheadAtOnce) {
  step.apart = true;
  step.members = 300;
  step.chosen.clear();
  for (std::int32_t n = 1; n <= step.members; ++n) step.chosen.push_back(n);
  const auto from = std::chrono::steady_clock::now();
  const auto said = RunWithFolderMadeReadOnlyAt(3, [](const CMemberBatchResult& r,
                                                      const std::string&) {
    return std::to_string(r.Stop == EWriteStop::Unwritable) + " " +
           std::to_string(r.Calculated + r.NotSaved + r.NotCalculated);
  });
  const auto took = std::chrono::steady_clock::now() - from;
  ASSERT_TRUE(said.has_value()) << "the batch could not run as a bound user";
  EXPECT_EQ(*said, "1 300") << "stopped, every member counted once";
  EXPECT_LT(took, std::chrono::seconds(10));
}

// A write that fails for good is told by SQLite's result code, whatever its message says.
TEST(WriteStopOf, TellsAFullDiskAndAnUnwritableProjectByTheirCodes) {
  const struct {
    int code;
    EWriteStop stop;
  } cases[] = {
      {SQLITE_FULL, EWriteStop::DiskFull},
      {SQLITE_READONLY, EWriteStop::Unwritable},
      {SQLITE_READONLY_DBMOVED, EWriteStop::Unwritable},    // the file deleted or moved
      {SQLITE_READONLY_DIRECTORY, EWriteStop::Unwritable},  // the folder made read-only
      {SQLITE_CANTOPEN, EWriteStop::Unwritable},            // no journal can be made
      {SQLITE_BUSY, EWriteStop::None},
      {SQLITE_CONSTRAINT_TRIGGER, EWriteStop::None},
      {SQLITE_ABORT, EWriteStop::None},
      {SQLITE_IOERR_WRITE, EWriteStop::Unwritable},  // a folder made read-only in a group
      {SQLITE_IOERR_READ, EWriteStop::Unreadable},   // the disk cannot read the file
      {0, EWriteStop::None},
      {kCodeRcdNoUsedUp, EWriteStop::NumbersUsedUp},  // the save's own, not SQLite's
  };
  for (const auto& c : cases) EXPECT_EQ(WriteStopOf(c.code), c.stop) << c.code;
  // The end message says which.
  CMemberBatchResult r;
  r.MembersRead = true;
  r.Stop = EWriteStop::Unreadable;
  r.StopFile = "QVCONST.MDB";
  r.StopReason = "disk I/O error";
  r.NotCalculated = 3;
  EXPECT_EQ(MemberBatchEndMessage(r).rfind(
                rbtext::Format(kMsgBatchUnreadable, "QVCONST.MDB", "disk I/O error", 3), 0),
            0u);
}

// A replaced member's new lines take numbers after every number given, also when the lines it
// replaced held the top numbers: no number is given twice, and a line entered by hand under a
// member's key stays through every recalculation.
TEST_F(MemberBatchReplaceTest, ReplacedLinesTakeNewNumbersAndHandLinesStay) {
  Run(true);
  const auto db = CDbConnection::Get(fx.ProjectDb());
  CProcDataRecord hand;
  hand.PartCode = 1001;
  hand.FloorIndex = 4;
  hand.Group = "X1";
  hand.Mark = "M4";
  hand.PartName = "HAND";
  hand.TotalLength = 9999;
  hand.Piece = hand.SumPiece = hand.Multiple = 1;
  hand.MatrialCode = 1001;
  hand.SizeCode = 1000;
  std::int32_t last = 0;
  ASSERT_TRUE(SaveHandLines(fx.ProjectFolder(), {hand}, last));
  EXPECT_EQ(last, 9);
  Run(true);
  Run(true);
  std::vector<std::string> expected = kOnce;
  expected.push_back("9999:1");
  EXPECT_EQ(Lines(), expected);
  // The second run numbered 10..17, the third 18..25; none of 1..8 came back.
  EXPECT_EQ(db->QueryValue("SELECT MIN([RcdNo]) FROM [ProcData] WHERE [PartName] <> 'HAND'"),
            CDbValue{std::int64_t{18}});
  EXPECT_EQ(db->QueryValue("SELECT MAX([RcdNo]) FROM [ProcData]"), CDbValue{std::int64_t{25}});
  EXPECT_EQ(LastGivenRcdNo(*db), 25);
}

// Stored lines the batch cannot read stop it before any member is calculated: its lines would be
// added beside the ones it was to replace.
TEST_F(MemberBatchReplaceTest, StoredLinesThatCannotBeReadStopTheBatch) {
  Run(true);
  step.keysUnreadable = true;
  testing::internal::CaptureStderr();
  const CMemberBatchResult r = Run(true);
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Lines(), kOnce);
  EXPECT_EQ(r.Stop, EWriteStop::LinesUnreadable);
  EXPECT_EQ(r.Calculated, 0);
  EXPECT_EQ(r.NotCalculated, 4);
  EXPECT_EQ(MemberBatchExitStatus("Fake", r), rbapp::kExitNotSaved);
  EXPECT_NE(told.find("database is locked"), std::string::npos) << told;
  const std::string end = MemberBatchEndMessage(r);
  EXPECT_EQ(end.rfind(rbtext::Format(kMsgBatchLinesUnreadable, kReasonBusy, 4,
                                     "他のプログラムがプロジェクトを使い終えてから、もう一度計算してください。"), 0), 0u)
      << end;
  const CDbValue logged = CDbConnection::Get(fx.ProjectDb())
                              ->QueryValue("SELECT COUNT(*) FROM [LogData] WHERE [Document] LIKE ?",
                                           {std::string(kMemberLogLinesUnreadable) + "%"});
  EXPECT_EQ(logged, CDbValue{std::int64_t{1}});
  // Each member left uncalculated is logged, for the calculation run to name.
  EXPECT_EQ(CDbConnection::Get(fx.ProjectDb())
                ->QueryValue("SELECT COUNT(*) FROM [LogData] WHERE [Document] LIKE '未計算[%'"),
            CDbValue{std::int64_t{4}});
}

// Stored lines or records a member's lines are found by that cannot be read whole (a value not
// of its column's type, a column of the table's first layout missing) stop the batch before it
// calculates, naming the table, the column and the row: no line is read as another member's
// (a record's first number and row read as 0 would name member 1's lines) nor left beside its
// member's new ones (a floor read as 0 claimed by no member), and every line stays.
TEST_F(MemberBatchReplaceTest, DamagedLinesOrRecordsStopTheBatchNamingThem) {
  struct Case {
    const char* name;
    const char* table;
    const char* column;
    const char* value;  // set on member 2's lines or record, as SQL writes it; none: dropped
    bool recorded;      // the members' saves record their lines
  } cases[] = {
      {"a record's first number and row", "[ProcDataOwner]", "[FirstRcdNo]", "'abc'", true},
      {"a record's member", "[ProcDataOwner]", "[Member]", "'two'", true},
      {"a record's column dropped", "[ProcDataOwner]", "[Owner]", nullptr, true},
      {"a line's floor", "[ProcData]", "[FloorIndex]", "'abc'", false},
      {"a line's mark", "[ProcData]", "[Mark]", "X'4d32'", false},
      {"a line's column dropped", "[ProcData]", "[PartName]", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      auto db = CDbConnection::Get(fx.ProjectDb());
      db->Exec("DELETE FROM [ProcData]");
      db->Exec("DELETE FROM [ProcDataOwner]");
    }
    step.program = c.recorded ? std::optional<EMemberProgram>(EMemberProgram::Footing)
                              : std::nullopt;
    Run(true);
    ASSERT_EQ(Lines(), kOnce);
    const std::string bare = std::string(c.column).substr(1, std::string(c.column).size() - 2);
    std::int64_t row = 0;
    // A line is named by its number as the take-off shows it, a record by its place.
    std::string rowWords;
    {
      auto db = CDbConnection::Get(fx.ProjectDb());
      const bool line = std::string(c.table) == "[ProcData]";
      const std::string member2 = line ? "[TotalLength] = 2000" : "[Member] = 2";
      row = std::get<std::int64_t>(
          db->QueryValue("SELECT rowid FROM " + std::string(c.table) + " WHERE " + member2));
      if (line) {
        const auto rcdNo = std::get<std::int64_t>(
            db->QueryValue("SELECT [RcdNo] FROM [ProcData] WHERE rowid = ?", {row}));
        rowWords = rbtext::Format(kRowByNumber,
                                  LineNumberText(static_cast<std::int32_t>(rcdNo)).c_str());
      } else {
        rowWords = rbtext::Format(kRowByPlace, static_cast<long long>(row));
      }
      if (!c.value) {
        db->Exec("ALTER TABLE " + std::string(c.table) + " DROP COLUMN [" + bare + "]");
      } else {
        db->Exec("UPDATE " + std::string(c.table) + " SET " + c.column + " = " + c.value +
                 " WHERE rowid = ?", {row});
        if (std::string(c.column) == "[FirstRcdNo]")
          db->Exec("UPDATE [ProcDataOwner] SET [FirstRow] = 'abc' WHERE rowid = ?", {row});
      }
    }
    CDbConnection::ReleaseAll();
    step.generation = 2;
    testing::internal::CaptureStderr();
    const CMemberBatchResult r = Run(true);
    testing::internal::GetCapturedStderr();
    step.generation = 1;
    EXPECT_EQ(r.Stop, EWriteStop::LinesUnreadable);
    EXPECT_EQ(r.Calculated, 0);
    EXPECT_EQ(MemberBatchExitStatus("Fake", r), rbapp::kExitNotSaved);
    const std::string table = rbdb::TableOfFileWords(fx.ProjectDb(), c.table);
    const std::string reason =
        c.value ? rbtext::Format(kReasonDamagedValue, table.c_str(), rowWords.c_str(), c.column,
                                 std::string(c.column) == "[Mark]"         ? "文字列"
                                 : std::string(c.table) == "[ProcDataOwner]" ? "1 以上の整数"
                                                                             : "整数")
                : rbtext::Format(kReasonMissingColumn, table.c_str(), c.column);
    EXPECT_EQ(r.StopReason, reason);
    const std::string end = MemberBatchEndMessage(r);
    EXPECT_NE(end.find(reason), std::string::npos) << end;
    // Damage is mended from a backup: waiting for another program would not help.
    EXPECT_NE(end.find(kAdviceRestoreProject), std::string::npos) << end;
    EXPECT_EQ(end.find("他のプログラム"), std::string::npos) << end;
    EXPECT_EQ(Lines(), kOnce);
    if (!c.value) {
      // The column back for the next case.
      CDbConnection::Get(fx.ProjectDb())
          ->Exec("ALTER TABLE " + std::string(c.table) + " ADD COLUMN [" + bare +
                 "] VARCHAR(255) COLLATE NOCASE");
    }
    CDbConnection::ReleaseAll();
  }
}

// A number the batch gives after the largest stored one (the log's "[LogNo]", the lines'
// "[ProcDataNumber]"), or a line no member could be given for certain and no replace would
// delete (its number or its kind not a number, NULL included, a fraction or a negative number; a
// record of the lines whose program or numbers are so), stops the batch before it calculates, naming the
// table, the column and the row: nothing is written, neither lines numbered again from 1 nor a
// line left beside its member's new ones.
TEST_F(MemberBatchReplaceTest, DamagedNumbersStopTheBatchAndNothingIsWritten) {
  struct Case {
    const char* name;
    const char* table;
    const char* column;
    const char* value;  // as SQL writes it
    const char* where;  // the row spoilt
    bool recorded;      // the members' saves record their lines
    bool log;           // the log's numbers: no row can be written
  } cases[] = {
      {"the log's latest number", "[LogData]", "[LogNo]", "'x'",
       "rowid = (SELECT MAX(rowid) FROM [LogData])", true, true},
      {"the number given, a text", "[ProcDataNumber]", "[LastRcdNo]", "'x'", "1", true, false},
      {"the number given, a blob", "[ProcDataNumber]", "[LastRcdNo]", "x'01'", "1", true, false},
      {"the number given, NULL", "[ProcDataNumber]", "[LastRcdNo]", "NULL", "1", true, false},
      {"the number given, a fraction", "[ProcDataNumber]", "[LastRcdNo]", "8.5", "1", true, false},
      {"a recorded line's number", "[ProcData]", "[RcdNo]", "'x'", "[TotalLength] = 2000", true,
       false},
      {"a line's number", "[ProcData]", "[RcdNo]", "'x'", "[TotalLength] = 2000", false, false},
      {"a line's kind", "[ProcData]", "[PartCode]", "'x'", "[TotalLength] = 2000", false, false},
      {"a line's kind, NULL", "[ProcData]", "[PartCode]", "NULL", "[TotalLength] = 2000", false,
       false},
      {"a recorded line's kind, NULL", "[ProcData]", "[PartCode]", "NULL", "[TotalLength] = 2000",
       true, false},
      {"a line's number, NULL", "[ProcData]", "[RcdNo]", "NULL", "[TotalLength] = 2000", false,
       false},
      {"a recorded line's number, NULL", "[ProcData]", "[RcdNo]", "NULL", "[TotalLength] = 2000",
       true, false},
      // Values a condition or a MAX passes over: NULL, a fraction below the largest, a negative
      // number where the suite counts up.
      {"the log's first number, NULL", "[LogData]", "[LogNo]", "NULL",
       "rowid = (SELECT MIN(rowid) FROM [LogData])", true, true},
      {"the log's first number, a fraction", "[LogData]", "[LogNo]", "1.5",
       "rowid = (SELECT MIN(rowid) FROM [LogData])", true, true},
      {"the log's first number, negative", "[LogData]", "[LogNo]", "-5",
       "rowid = (SELECT MIN(rowid) FROM [LogData])", true, true},
      {"the number given, negative", "[ProcDataNumber]", "[LastRcdNo]", "-5", "1", true, false},
      {"a recorded line's number, a fraction", "[ProcData]", "[RcdNo]", "1.5",
       "[TotalLength] = 2000", true, false},
      {"a line's number, negative", "[ProcData]", "[RcdNo]", "-5", "[TotalLength] = 2000", false,
       false},
      {"a line record's program, NULL", "[ProcDataOwner]", "[Program]", "NULL",
       "rowid = (SELECT MIN(rowid) FROM [ProcDataOwner])", true, false},
      {"a line record's last number, negative", "[ProcDataOwner]", "[LastRcdNo]", "-5",
       "rowid = (SELECT MIN(rowid) FROM [ProcDataOwner])", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto db = CDbConnection::Get(fx.ProjectDb());
    db->Exec("DELETE FROM [ProcData]");
    db->Exec("DELETE FROM [ProcDataOwner]");
    db->Exec("DELETE FROM [ProcDataNumber]");
    db->Exec("DELETE FROM [LogData]");
    step.program = c.recorded ? std::optional<EMemberProgram>(EMemberProgram::Footing)
                              : std::nullopt;
    Run(true);
    ASSERT_EQ(Lines(), kOnce);
    const std::int64_t row = std::get<std::int64_t>(
        db->QueryValue("SELECT rowid FROM " + std::string(c.table) + " WHERE " + c.where));
    db->Exec("UPDATE " + std::string(c.table) + " SET " + c.column + " = " + c.value +
             " WHERE rowid = ?", {row});
    const auto snapshot = [&] {
      return db->QueryValue(
          "SELECT (SELECT group_concat(quote([RcdNo]) || quote([PartCode]) || [TotalLength]) "
          "FROM [ProcData]) || '/' || (SELECT group_concat(quote([LogNo]) || [Document]) FROM "
          "[LogData]) || '/' || (SELECT group_concat(quote([LastRcdNo])) FROM [ProcDataNumber])");
    };
    const CDbValue before = snapshot();
    step.generation = 2;
    testing::internal::CaptureStderr();
    const CMemberBatchResult r = Run(true);
    testing::internal::GetCapturedStderr();
    step.generation = 1;
    EXPECT_EQ(r.Stop, EWriteStop::LinesUnreadable);
    EXPECT_EQ(r.LogNumbersUnreadable, c.log);
    EXPECT_EQ(r.Calculated, 0);
    EXPECT_EQ(MemberBatchExitStatus("Fake", r), rbapp::kExitNotSaved);
    EXPECT_NE(r.StopReason.find(std::string(c.table) + "（"), std::string::npos) << r.StopReason;
    EXPECT_NE(r.StopReason.find(std::string("の列 ") + c.column + " の値が壊れています"),
              std::string::npos)
        << r.StopReason;
    const std::string end = MemberBatchEndMessage(r);
    EXPECT_EQ(end.rfind(c.log ? "動作記録の番号を読めないため" : "計算結果（加工明細）を読めないため", 0), 0u)
        << end;
    EXPECT_NE(end.find(kAdviceRestoreProject), std::string::npos) << end;
    if (c.log) {
      EXPECT_EQ(snapshot(), before);
    } else {
      // Only the stop and the members left uncalculated are logged.
      EXPECT_EQ(Lines(), kOnce);
      EXPECT_EQ(db->QueryValue("SELECT COUNT(*) FROM [ProcData]"), CDbValue{std::int64_t{8}});
    }
  }
}

// The batch form's check reads what the batch reads before its first write, through the same
// steps, and stops where the batch would stop; what it is told 初期化 empties first (the log, the
// program's own lines, every line) it does not read, since the batch will not find it. What
// stays (another kind's line, the number given) is read as the batch reads it. It writes
// nothing.
TEST_F(MemberBatchReplaceTest, TheCheckReadsWhatTheBatchReadsLessWhatIsEmptied) {
  struct Case {
    const char* name;
    const char* spoil;  // SQL run after a first batch
    // Whether the batch stops, and whether the check does with nothing, the log, the program's
    // lines and every line emptied.
    bool stops, emptiedNothing, logEmptied, linesEmptied, everyLineEmptied;
  } cases[] = {
      {"a line of the program's kind, its floor a text",
       "UPDATE [ProcData] SET [FloorIndex] = 'abc' WHERE [TotalLength] = 2000", true, true, true,
       false, false},
      {"a line of another kind, its number NULL",
       "INSERT INTO [ProcData] ([RcdNo], [PartCode], [FloorIndex]) VALUES (NULL, 2001, 1)", true,
       true, true, true, false},
      {"the number given, a text", "UPDATE [ProcDataNumber] SET [LastRcdNo] = 'x'", true, true,
       true, true, false},
      {"the log's number, a text",
       "UPDATE [LogData] SET [LogNo] = 'x' WHERE rowid = (SELECT MAX(rowid) FROM [LogData])",
       true, true, false, true, true},
      {"nothing", "SELECT 1", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto db = CDbConnection::Get(fx.ProjectDb());
    for (const char* table : {"[ProcData]", "[ProcDataOwner]", "[ProcDataNumber]", "[LogData]"})
      db->Exec(std::string("DELETE FROM ") + table);
    check = {};
    Run(true);
    ASSERT_EQ(Lines(), kOnce);
    db->Exec(c.spoil);
    const auto snapshot = [&] {
      return db->QueryValue(
          "SELECT (SELECT group_concat(quote([RcdNo]) || quote([FloorIndex])) FROM [ProcData]) "
          "|| '/' || (SELECT group_concat(quote([LogNo]) || [Document]) FROM [LogData])");
    };
    const CDbValue before = snapshot();
    testing::internal::CaptureStderr();
    for (const auto& [emptied, stops] :
         {std::pair{CBatchCheck{true, false, false, false}, c.emptiedNothing},
          std::pair{CBatchCheck{true, false, false, true}, c.logEmptied},
          std::pair{CBatchCheck{true, true, false, false}, c.linesEmptied},
          std::pair{CBatchCheck{true, false, true, false}, c.everyLineEmptied}}) {
      check = emptied;
      const CMemberBatchResult r = Run(true);
      EXPECT_EQ(r.Stop == EWriteStop::LinesUnreadable, stops)
          << BatchCheckSwitches(emptied).size() << " switches: " << r.StopReason;
      EXPECT_EQ(r.Calculated, 0);
      EXPECT_EQ(snapshot(), before) << "the check writes nothing";
    }
    check = {};
    step.generation = 2;
    const CMemberBatchResult r = Run(true);
    testing::internal::GetCapturedStderr();
    step.generation = 1;
    EXPECT_EQ(r.Stop == EWriteStop::LinesUnreadable, c.stops) << r.StopReason;
  }
}

// Told that 初期化 empties the program's lines first, the check passes over exactly the damaged
// lines that emptying deletes (a line of the program's kind numbered NULL or below 1, not entered
// by hand) and tells every one it keeps: the check stops where the batch run after the emptying
// stops. Without the switch, each stops the check.
TEST_F(MemberBatchReplaceTest, UnderTheEmptyingTheCheckPassesOverExactlyWhatItDeletes) {
  step.program = EMemberProgram::Footing;
  const char* kHandMark =
      "INSERT INTO [ProcDataHand] ([RcdNo]) SELECT MIN([RcdNo]) FROM [ProcData]";
  struct Case {
    const char* name;
    const char* spoil;  // SQL run after a first batch
    bool keptByTheEmptying;
  } cases[] = {
      {"the program's kind numbered NULL",
       "INSERT INTO [ProcData] ([RcdNo], [PartCode], [FloorIndex]) VALUES (NULL, 1001, 1)", false},
      {"the program's kind numbered -3",
       "INSERT INTO [ProcData] ([RcdNo], [PartCode], [FloorIndex]) VALUES (-3, 1001, 1)", false},
      {"the program's kind numbered 0",
       "INSERT INTO [ProcData] ([RcdNo], [PartCode], [FloorIndex]) VALUES (0, 1001, 1)", false},
      // A hand mark beside: the emptying's test "not entered by hand" is not true of NULL.
      {"the program's kind numbered NULL beside a line entered by hand",
       "INSERT INTO [ProcData] ([RcdNo], [PartCode], [FloorIndex]) VALUES (NULL, 1001, 1)", true},
      {"another kind numbered NULL",
       "INSERT INTO [ProcData] ([RcdNo], [PartCode], [FloorIndex]) VALUES (NULL, 2001, 1)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto db = CDbConnection::Get(fx.ProjectDb());
    for (const char* table :
         {"[ProcData]", "[ProcDataOwner]", "[ProcDataNumber]", "[ProcDataHand]", "[LogData]"})
      db->Exec(std::string("DELETE FROM ") + table);
    check = {};
    Run(true);
    ASSERT_EQ(Lines(), kOnce);
    db->Exec(c.spoil);
    if (std::string(c.name).find("by hand") != std::string::npos) db->Exec(kHandMark);
    testing::internal::CaptureStderr();
    check = CBatchCheck{true, false, false, false};
    EXPECT_EQ(Run(true).Stop, EWriteStop::LinesUnreadable) << "without the switch";
    check = CBatchCheck{true, true, false, false};
    const CMemberBatchResult told = Run(true);
    EXPECT_EQ(told.Stop == EWriteStop::LinesUnreadable, c.keptByTheEmptying) << told.StopReason;
    // The emptying, then the batch.
    {
      CTransaction tx(db);
      DeleteProgramLines(*db, {EMemberProgram::Footing});
      tx.Commit();
    }
    check = {};
    const CMemberBatchResult r = Run(true);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(r.Stop == EWriteStop::LinesUnreadable, c.keptByTheEmptying) << r.StopReason;
  }
}

TEST_F(MemberBatchReplaceTest, TheEndMessageNamesTheMembersThatFailed) {
  step.failing = 2;
  const CMemberBatchResult r = Run();
  EXPECT_EQ(r.FailedMembers, std::vector<std::string>{"F2 M2"});
  ASSERT_FALSE(ui.messages.empty());
  const std::string& end = ui.messages.back().text;
  EXPECT_EQ(end, BatchEndMessage({"F2 M2"}));
  EXPECT_NE(end.find("計算できなかった部材が 1 件あります。"), std::string::npos) << end;
  EXPECT_NE(end.find("F2 M2"), std::string::npos);
  EXPECT_NE(end.find("RunLogView"), std::string::npos);

  step.failing = 0;
  ui.messages.clear();
  ui.QueueAnswer(rbui::Answer::Yes);
  ui.QueueAnswer(rbui::Answer::No);
  Run();
  EXPECT_EQ(ui.messages.back().text, kMsgBatchDone);
}

TEST(BatchEndMessage, NamesTheFirstMembersAndCountsTheRest) {
  std::vector<std::string> names;
  for (int i = 1; i <= kMaxNamedMembers + 3; ++i) names.push_back("1F C" + std::to_string(i));
  const std::string text = BatchEndMessage(names);
  EXPECT_NE(text.find(rbtext::Format(kMsgBatchFailedCount, kMaxNamedMembers + 3)), std::string::npos);
  EXPECT_NE(text.find("1F C" + std::to_string(kMaxNamedMembers) + "\n"), std::string::npos);
  EXPECT_EQ(text.find("1F C" + std::to_string(kMaxNamedMembers + 1)), std::string::npos);
  EXPECT_NE(text.find(rbtext::Format(kMsgBatchFailedMore, 3)), std::string::npos);
  EXPECT_EQ(BatchEndMessage({}), kMsgBatchDone);
}

}  // namespace
