// A second 一括計算 added every member's lines again without a word, and a member that failed
// ended with "計算は終了しました。" alone. The batch loop now asks before it adds lines of members
// "[ProcData]" already holds: Yes replaces each member's lines in the savepoint of its new ones,
// No adds them again; a member that is not calculated, or fails, keeps its lines, and a line two
// members could own is left alone and told first. The end message counts and names the members
// that failed. Replacing once deleted every chosen member's lines before the first was
// calculated (a member that then failed lost them) and held the write lock for the whole batch.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "common/db/database.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "members/common/memberbatch.h"

namespace {

// Members 1..`members` on floors 1..`members`, marks "M1".."M<n>", one group "X1"; member 4
// shares mark "M3" and floor 3 with member 3 only when `shared` is set. Each calculated member
// writes two lines, named after `generation`. Member `failing` has no section, member
// `calcFailing` cannot be calculated; each member's calculation takes `delay`.
class CReplaceStep : public IMemberBatchStep {
 public:
  std::vector<std::int32_t> chosen{1, 2, 3, 4};
  std::int32_t members = 4;
  bool shared = false;
  std::int32_t failing = 0, calcFailing = 0;
  int generation = 1;
  std::chrono::milliseconds delay{0};

  std::vector<std::int32_t> ChooseMembers(const std::shared_ptr<CDbConnection>&) override {
    return chosen;
  }
  std::map<std::int32_t, CMemberLinesKey> LinesKeys(const std::shared_ptr<CDbConnection>&) override {
    std::map<std::int32_t, CMemberLinesKey> keys;
    for (std::int32_t n = 1; n <= members; ++n) keys[n] = Key(n);
    return keys;
  }
  void Load(const std::shared_ptr<CDbConnection>&, std::int32_t n) override { m_n = n; }
  std::int32_t LogFloor() const override { return Key(m_n).Floor.value_or(0); }
  std::int32_t LogPartCode() const override { return 1001; }
  std::string MemberName() const override { return "F" + std::to_string(m_n) + " " + Key(m_n).Marks[0]; }
  bool Prepare(const std::shared_ptr<CDbConnection>&, std::string& format) override {
    format = "断面不良[%d]";
    return m_n != failing;
  }
  bool Calculate(const std::shared_ptr<CDbConnection>&, CProcDataArray& lines,
                 std::string& why) override {
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
    if (m_n == calcFailing) {
      why = "no shape";
      return false;
    }
    const CMemberLinesKey k = Key(m_n);
    for (int i = 0; i < 2; ++i) {
      CProcDataRecord line;
      line.PartCode = 1001;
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
    const std::int32_t as = shared && n == 4 ? 3 : n;
    return {{1001}, "X1", {"M" + std::to_string(as)}, as};
  }
  std::int32_t m_n = 0;
};

class MemberBatchReplaceTest : public ::testing::Test {
 protected:
  CMemberBatchResult Run(bool batchMode = false) {
    CMemberBatchTexts texts;
    texts.Program = "Fake.EXE";
    texts.Title = "試験計算";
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

TEST_F(MemberBatchReplaceTest, AMemberNotCalculatedKeepsItsLines) {
  Run();
  step.chosen = {2, 3};
  ui.QueueAnswer(rbui::Answer::Yes);
  ui.QueueAnswer(rbui::Answer::Yes);
  Run();
  EXPECT_EQ(Questions().back(), rbtext::Format(kMsgReplaceLinesAsk, 4));
  EXPECT_EQ(Lines(), kOnce);

  // Member 4 books its lines as member 3 does: nobody can tell them apart, so neither
  // member's lines are taken while member 4 is not calculated. The user is told so before
  // member 3's lines come again beside them; No calculates nothing.
  step.shared = true;
  CDbConnection::Get(fx.ProjectDb())->Exec("DELETE FROM [ProcData]");
  step.chosen = {1, 2, 3, 4};
  Run();
  step.chosen = {3};
  const std::vector<std::string> told{kMsgBatchAsk, rbtext::Format(kMsgUnclearLinesAsk, 4)};
  const std::vector<std::string> before = Lines();
  ui.messages.clear();
  ui.QueueAnswer(rbui::Answer::Yes);
  ui.QueueAnswer(rbui::Answer::No);
  EXPECT_FALSE(Run().Asked);
  EXPECT_EQ(Questions(), told);
  EXPECT_EQ(Lines(), before);

  ui.messages.clear();
  Run();
  EXPECT_EQ(Questions(), told);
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
    const auto from = std::chrono::steady_clock::now();
    rc = sqlite3_exec(raw, "BEGIN IMMEDIATE; COMMIT;", nullptr, nullptr, nullptr);
    waited = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - from);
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

// A replacing batch killed midway leaves every member whole: its earlier lines, or its new
// ones with its log row; the members of the groups committed before the kill are replaced.
TEST_F(MemberBatchReplaceTest, AKilledReplacingBatchLeavesWholeMembers) {
  step.members = 300;
  step.chosen.clear();
  for (std::int32_t n = 1; n <= step.members; ++n) step.chosen.push_back(n);
  Run();
  step.generation = 2;
  // 6 s in all: the kill comes soon after the first group's commit even on a loaded machine.
  step.delay = std::chrono::milliseconds(20);
  auto db = CDbConnection::Get(fx.ProjectDb());
  auto count = [&](const char* sql) { return std::get<std::int64_t>(db->QueryValue(sql)); };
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
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the batch ended before the kill";
  CDbConnection::ReleaseAll();
  db = CDbConnection::Get(fx.ProjectDb());
  EXPECT_EQ(std::get<std::string>(db->QueryValue("PRAGMA integrity_check")), "ok");

  int replaced = 0, kept = 0;
  for (std::int32_t n = 1; n <= step.members; ++n) {
    const std::string mark = "'M" + std::to_string(n) + "'";
    const std::int64_t older = count(("SELECT COUNT(*) FROM [ProcData] WHERE [Mark] = " + mark +
                                      " AND [PartName] = 'G1'").c_str());
    const std::int64_t newer = count(("SELECT COUNT(*) FROM [ProcData] WHERE [Mark] = " + mark +
                                      " AND [PartName] = 'G2'").c_str());
    const std::int64_t done = count(("SELECT COUNT(*) FROM [LogData] WHERE [Document] = '" +
                                     rbtext::Format(kMemberLogCalcDone, n) + "'").c_str());
    if (older == 2 && newer == 0 && done == 1)
      ++kept;
    else if (older == 0 && newer == 2 && done == 2)
      ++replaced;
    else
      ADD_FAILURE() << "member " << n << ": " << older << " earlier lines, " << newer
                    << " new, " << done << " log rows";
  }
  EXPECT_GT(replaced, 0) << "no group was committed before the end";
  EXPECT_GT(kept, 0);
}

TEST_F(MemberBatchReplaceTest, BatchModeAsksNothingAndAdds) {
  Run(true);
  Run(true);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(Lines(), (std::vector<std::string>{"1000:2", "1001:2", "2000:2", "2001:2", "3000:2",
                                               "3001:2", "4000:2", "4001:2"}));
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
