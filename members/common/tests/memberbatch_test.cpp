// The shared batch loop run both ways: a step that reads the database per member has every
// write done in turn; a step that calculates apart from the database has its members saved on a
// thread of their own. Both must leave the same rows, counts, progress texts and warnings, also
// with members that cannot be read, are passed over, fail, give no line or cannot be saved.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <thread>

#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/startcheck.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "members/common/memberbatch.h"

namespace {

constexpr int kMembers = 1200;  // more than one group of 500

class CFakeStep : public IMemberBatchStep {
 public:
  explicit CFakeStep(bool apart) : m_apart(apart) {}
  bool CalculatesApart() const override { return m_apart; }

  std::vector<std::int32_t> ChooseMembers(const std::shared_ptr<CDbConnection>& db) override {
    EXPECT_NE(db, nullptr);
    m_thread = std::this_thread::get_id();
    std::vector<std::int32_t> numbers;
    for (int n = 1; n <= kMembers; ++n) numbers.push_back(n);
    return numbers;
  }
  void Load(const std::shared_ptr<CDbConnection>& db, std::int32_t n) override {
    Check(db);
    if (n % 97 == 3) throw CDBException("unreadable");
    m_n = n;
  }
  std::int32_t LogFloor() const override { return m_n % 5; }
  std::int32_t LogPartCode() const override { return 1000 + m_n; }
  bool Prepare(const std::shared_ptr<CDbConnection>& db, std::string& format) override {
    Check(db);
    format = "対象外[%d]";
    return m_n % 89 != 5;
  }
  bool CheckInput(const std::shared_ptr<CDbConnection>& db, std::string& why) override {
    Check(db);
    if (m_n % 71 != 9) return true;
    why = "[Multiple] -3: 個数は範囲外";
    return false;
  }
  bool Calculate(const std::shared_ptr<CDbConnection>& db, CProcDataArray& lines,
                 std::string& why) override {
    Check(db);
    if (m_n % 83 == 6) {
      why = "形状がありません！\n符号: M" + std::to_string(m_n);
      return false;
    }
    if (m_n % 79 == 8) return true;  // no line
    if (OnStage) OnStage("stage " + std::to_string(m_n));
    for (int i = 0; i <= m_n % 4; ++i) {
      CProcDataRecord line;
      line.Group = "M" + std::to_string(m_n);
      line.Mark = "上端筋";
      line.TotalLength = 1000 + m_n + i;
      line.Piece = line.SumPiece = i + 1;
      line.Multiple = 1;
      // A line no master holds the size of: the member fails and none of its lines is saved.
      if (m_n % 73 == 11 && i == m_n % 4) line.SizeCode = -1;
      lines.push_back(line);
    }
    return true;
  }

 private:
  // The step is called on the batch's own thread, with the connection only when it needs it.
  void Check(const std::shared_ptr<CDbConnection>& db) const {
    EXPECT_EQ(std::this_thread::get_id(), m_thread);
    EXPECT_EQ(db == nullptr, m_apart);
  }
  bool m_apart;
  std::thread::id m_thread;
  std::int32_t m_n = 0;
};

struct CBatchOutcome {
  CMemberBatchResult result;
  std::vector<std::string> procData, logData, progress;
  int warnings = 0;
};

std::vector<std::string> Rows(CDbConnection& db, const std::string& sql) {
  std::vector<std::string> rows;
  CStatement& st = db.Prepare(sql);
  while (st.Step()) {
    std::string row;
    for (int i = 0; i < st.ColumnCount(); ++i) row += st.ColumnText(i) + "|";
    rows.push_back(row);
  }
  st.Reset();
  return rows;
}

CBatchOutcome RunBatch(bool apart) {
  CProjectFixture fx;
  CCurrentDirectory cwd(fx.ProgramFolder());
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped(ui);
  auto db = CDbConnection::Get(fx.ProjectDb());
  // Member 10's lines cannot be saved: the database says a table is missing.
  sqlite3_create_function(
      db->Handle(), "rb_refuse", 0, SQLITE_UTF8, nullptr,
      [](sqlite3_context* c, int, sqlite3_value**) {
        sqlite3_result_error(c, "no such table: Gone", -1);
      },
      nullptr, nullptr);
  db->Exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON [ProcData] WHEN NEW.[Group] = 'M10' "
      "BEGIN SELECT rb_refuse(); END");
  CFakeStep step(apart);
  CMemberBatchTexts texts;
  texts.Program = "Fake.EXE";
  texts.Title = "試験計算";
  CProcDataArray lines;
  CBatchOutcome out;
  out.result = RunMemberBatch(fx.ProjectFolder(), step, texts, lines, true);
  EXPECT_TRUE(lines.empty());
  out.procData = Rows(*db,
                      "SELECT [RcdNo], [Group], [Mark], [TotalLength], [Piece] FROM [ProcData] "
                      "ORDER BY rowid");
  out.logData = Rows(*db,
                     "SELECT [LogNo], [StatusCode], [Floor], [PartIndex], [Document] "
                     "FROM [LogData] ORDER BY rowid");
  for (const auto& p : ui.progresses)
    out.progress.insert(out.progress.end(), p.messages.begin(), p.messages.end());
  out.warnings = ui.warnings;
  CDbConnection::ReleaseAll();
  return out;
}

TEST(MemberBatch, SavingApartLeavesWhatSavingInTurnLeaves) {
  const CBatchOutcome inTurn = RunBatch(false);
  const CBatchOutcome apart = RunBatch(true);

  // The member kinds of outcome are all there.
  const CMemberBatchResult& r = inTurn.result;
  EXPECT_TRUE(r.MembersRead);
  EXPECT_EQ(r.NotSaved, 1);
  EXPECT_GT(r.PassedOver, 0);
  EXPECT_GT(r.WithoutLines, 0);
  ASSERT_GT(inTurn.procData.size(), 2000u);
  EXPECT_EQ(inTurn.logData.size(),
            static_cast<size_t>(r.Calculated + r.Failed + r.PassedOver + r.WithoutLines));
  EXPECT_GT(inTurn.warnings, 0);

  EXPECT_EQ(apart.result.Calculated, r.Calculated);
  EXPECT_EQ(apart.result.Failed, r.Failed);
  EXPECT_EQ(apart.result.PassedOver, r.PassedOver);
  EXPECT_EQ(apart.result.WithoutLines, r.WithoutLines);
  EXPECT_EQ(apart.result.NotSaved, r.NotSaved);
  EXPECT_EQ(apart.result.LogRowsLost, 0);
  EXPECT_EQ(apart.result.LastRcdNo, r.LastRcdNo);
  EXPECT_EQ(apart.procData, inTurn.procData);
  EXPECT_EQ(apart.logData, inTurn.logData);
  EXPECT_EQ(apart.progress, inTurn.progress);
  EXPECT_EQ(apart.warnings, inTurn.warnings);
}

// Values out of range fail the member before its calculation, a failed calculation fails it,
// and a line that may not be stored fails it after; each is logged with its reason and saves
// nothing of the member.
TEST(MemberBatch, EveryFailureIsLoggedWithItsReason) {
  const CBatchOutcome out = RunBatch(false);
  auto logged = [&](const std::string& text) {
    return std::count_if(out.logData.begin(), out.logData.end(), [&](const std::string& row) {
      return row.find("|1002|") != std::string::npos && row.find(text) != std::string::npos;
    });
  };
  auto saved = [&](int n) {
    const std::string group = "|M" + std::to_string(n) + "|";
    return std::count_if(out.procData.begin(), out.procData.end(),
                         [&](const std::string& row) { return row.find(group) != std::string::npos; });
  };
  // 80 = 71 + 9; 84 = 73 + 11 (84 % 4 = 0: its one line is the impossible one).
  EXPECT_EQ(logged("計算失敗[80] [Multiple] -3: 個数は範囲外|"), 1);
  // A row of a member without a line gives its cause after the text: the failure, or no bar
  // laid.
  EXPECT_EQ(logged(std::string("明細生成不能[80]") + kMemberNoLinesAfterFailure + "|"), 1);
  EXPECT_EQ(logged(std::string("明細生成不能[8]") + kMemberNoLinesReason + "|"), 1);
  EXPECT_EQ(logged("計算失敗[84] 部位名称のない鉄筋: 径が決まりません（径が 0 か、マスタにない径です）|"), 1);
  // A failed calculation or read logs its reason after "計算失敗[n]", a reason of several
  // lines on one line.
  EXPECT_EQ(logged("計算失敗[89] 形状がありません！ 符号: M89|"), 1);  // 89 = 83 + 6
  EXPECT_EQ(logged(std::string("計算失敗[3] データベースエラー: ") + kReasonOtherFault + "|"), 1);
  // A member whose lines the database refused says so, in the shared wording, the table named
  // (the engine's message goes to standard error).
  EXPECT_EQ(logged(std::string("計算失敗[10] 保存できません: ") +
                   rbtext::Format(kReasonMissingTable, "[Gone]")),
            1);
  EXPECT_EQ(saved(10), 0);
  EXPECT_EQ(saved(80), 0);
  EXPECT_EQ(saved(84), 0);
  EXPECT_EQ(saved(81), 2);
}

// A step that records in order what the loop asks of it.
class CRecordingStep : public IMemberBatchStep {
 public:
  CRecordingStep(std::vector<std::int32_t> numbers, bool setUpFails, std::vector<std::string>& events)
      : m_numbers(std::move(numbers)), m_setUpFails(setUpFails), m_events(events) {}
  std::vector<std::int32_t> ChooseMembers(const std::shared_ptr<CDbConnection>&) override {
    m_events.push_back("choose");
    return m_numbers;
  }
  void MembersChosen(const std::shared_ptr<CDbConnection>& db) override {
    EXPECT_NE(db, nullptr);
    m_events.push_back("chosen");
    if (m_setUpFails) throw CDBException("no such table: PartWall");
  }
  void Load(const std::shared_ptr<CDbConnection>&, std::int32_t n) override {
    m_events.push_back("load " + std::to_string(n));
  }
  std::int32_t LogFloor() const override { return 0; }
  std::int32_t LogPartCode() const override { return 1000; }
  bool Calculate(const std::shared_ptr<CDbConnection>&, CProcDataArray& lines,
                 std::string&) override {
    CProcDataRecord line;
    line.TotalLength = 1000;
    line.Piece = line.SumPiece = line.Multiple = 1;
    lines.push_back(line);
    return true;
  }

 private:
  std::vector<std::int32_t> m_numbers;
  bool m_setUpFails;
  std::vector<std::string>& m_events;
};

// What only the members' calculation needs (the step's MembersChosen, then the unusable setting)
// is set up once, after the members are chosen and before the first is read, and only when one
// is: a batch without members pays for neither. A set-up that fails counts as registrations that
// cannot be read.
TEST(MemberBatch, WhatMembersNeedIsSetUpOnceAndOnlyWhenOneIsChosen) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> numbers;
    bool setUpFails;
    std::string unusable;  // the setting that fails every member
    std::vector<std::string> events;
    std::vector<std::string> log;  // texts, in order
  };
  const Case cases[] = {
      {"no member", {}, false, "", {"choose"}, {kMemberLogNothing}},
      {"no member, a setting below 0", {}, false, "[S100] -400", {"choose"}, {kMemberLogNothing}},
      {"two members",
       {1, 2},
       false,
       "",
       {"choose", "chosen", "unusable", "load 1", "load 2"},
       {"計算終了[1]", "計算終了[2]"}},
      {"two members, a setting below 0",
       {1, 2},
       false,
       "[S100] -400",
       {"choose", "chosen", "unusable", "load 1", "load 2"},
       {"計算失敗[1] [S100] -400", std::string("明細生成不能[1]") + kMemberNoLinesAfterFailure,
        "計算失敗[2] [S100] -400", std::string("明細生成不能[2]") + kMemberNoLinesAfterFailure}},
      {"a set-up that fails",
       {1, 2},
       true,
       "",
       {"choose", "chosen"},
       {std::string(kMemberLogNotRead) + " 表 [PartWall] がありません。"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CProjectFixture fx;
    CCurrentDirectory cwd(fx.ProgramFolder());
    rbui::CRecordingUi ui;
    rbui::CScopedUi scoped(ui);
    std::vector<std::string> events;
    CRecordingStep step(c.numbers, c.setUpFails, events);
    CMemberBatchTexts texts;
    texts.Program = "Fake.EXE";
    texts.Title = "試験計算";
    texts.UnusableSetting = [&] {
      events.push_back("unusable");
      return c.unusable;
    };
    CProcDataArray lines;
    const CMemberBatchResult r = RunMemberBatch(fx.ProjectFolder(), step, texts, lines, true);
    EXPECT_EQ(r.MembersRead, !c.setUpFails);
    EXPECT_EQ(events, c.events);
    std::vector<std::string> log;
    for (const std::string& row :
         Rows(*CDbConnection::Get(fx.ProjectDb()), "SELECT [Document] FROM [LogData] ORDER BY rowid"))
      log.push_back(row.substr(0, row.size() - 1));  // without the separator Rows adds
    EXPECT_EQ(log, c.log);
    CDbConnection::ReleaseAll();
  }
}

// What every member needs that cannot be read refuses the batch before it asks anything and
// before any row is written: a window tells it once in an error box, before its question; a batch
// without a window asks it only once it has chosen members (a batch without members never reads
// it), and reports the refusal with what could not be read. The project is left as it was.
TEST(MemberBatch, WhatEveryMemberNeedsUnreadableRefusesBeforeAskingOrWriting) {
  const std::string why = "柱一般仕様を読めません。\n/p/QVCONST.MDB の表 [MethodChain]";
  struct Case {
    const char* name;
    bool batchMode;
    std::vector<std::int32_t> numbers;
    std::vector<std::string> events;
    bool refused;
  };
  const Case cases[] = {
      {"window", false, {1, 2}, {"unreadable"}, true},
      {"batch", true, {1, 2}, {"choose", "chosen", "unreadable"}, true},
      {"batch without members", true, {}, {"choose"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CProjectFixture fx;
    CCurrentDirectory cwd(fx.ProgramFolder());
    rbui::CRecordingUi ui;
    rbui::CScopedUi scoped(ui);
    std::vector<std::string> events;
    CRecordingStep step(c.numbers, false, events);
    CMemberBatchTexts texts;
    texts.Program = "Fake.EXE";
    texts.Title = "試験計算";
    texts.Unreadable = [&] {
      events.push_back("unreadable");
      return why;
    };
    const auto rows = [&] {
      return Rows(*CDbConnection::Get(fx.ProjectDb()),
                  "SELECT COUNT(*) FROM [LogData] UNION ALL SELECT COUNT(*) FROM [ProcData]");
    };
    const auto before = rows();
    CProcDataArray lines;
    const CMemberBatchResult r = RunMemberBatch(fx.ProjectFolder(), step, texts, lines, c.batchMode);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(r.Stop, c.refused ? EWriteStop::Refused : EWriteStop::None);
    if (c.refused) {
      EXPECT_EQ(r.StopReason, why);
      EXPECT_EQ(rows(), before);
    }
    std::vector<std::string> boxes;
    for (const auto& m : ui.messages) boxes.push_back(m.text);
    EXPECT_EQ(boxes, c.batchMode ? std::vector<std::string>{}
                                 : std::vector<std::string>{rbtext::Format(kMsgBatchRefused,
                                                                           why.c_str())});
    CDbConnection::ReleaseAll();
  }
}

}  // namespace
