// A second 一括計算 added every member's lines again without a word, and a member that failed
// ended with "計算は終了しました。" alone. The batch loop now asks before it adds lines of members
// "[ProcData]" already holds: Yes replaces exactly those lines in one transaction, No adds them
// again; a member that is not calculated keeps its lines, and a line two members could own is
// left alone. The end message counts and names the members that failed.
#include <gtest/gtest.h>

#include "common/db/database.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "members/common/memberbatch.h"

namespace {

// Members 1..4 on floors 1..4, marks "M1".."M4", one group "X1"; member 4 shares mark "M3"
// and floor 3 with member 3 only when `shared` is set. Each calculated member writes two lines.
// Member `failing` has no section.
class CReplaceStep : public IMemberBatchStep {
 public:
  std::vector<std::int32_t> chosen{1, 2, 3, 4};
  bool shared = false;
  std::int32_t failing = 0;

  std::vector<std::int32_t> ChooseMembers(const std::shared_ptr<CDbConnection>&) override {
    return chosen;
  }
  std::map<std::int32_t, CMemberLinesKey> LinesKeys(const std::shared_ptr<CDbConnection>&) override {
    std::map<std::int32_t, CMemberLinesKey> keys;
    for (std::int32_t n = 1; n <= 4; ++n) keys[n] = Key(n);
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
                 std::string&) override {
    const CMemberLinesKey k = Key(m_n);
    for (int i = 0; i < 2; ++i) {
      CProcDataRecord line;
      line.PartCode = 1001;
      line.FloorIndex = *k.Floor;
      line.Group = k.Group;
      line.Mark = k.Marks[0];
      line.PartName = "主筋" + std::to_string(i);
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
  std::vector<std::string> Lines() {
    std::vector<std::string> rows;
    auto& st = CDbConnection::Get(fx.ProjectDb())
                   ->Prepare("SELECT [TotalLength], COUNT(*) FROM [ProcData] GROUP BY "
                             "[TotalLength] ORDER BY [TotalLength]");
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
  // member's lines are taken while member 4 is not calculated, and member 3's come again.
  step.shared = true;
  CDbConnection::Get(fx.ProjectDb())->Exec("DELETE FROM [ProcData]");
  step.chosen = {1, 2, 3, 4};
  Run();
  step.chosen = {3};
  ui.messages.clear();
  Run();
  EXPECT_EQ(Questions(), std::vector<std::string>{kMsgBatchAsk});
  EXPECT_EQ(Lines(), (std::vector<std::string>{"1000:1", "1001:1", "2000:1", "2001:1",
                                                "3000:2", "3001:2", "4000:1", "4001:1"}));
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
