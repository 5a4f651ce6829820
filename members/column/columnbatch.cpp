#include "members/column/columnbatch.h"

#include <map>
#include <memory>

#include "common/db/columntables.h"
#include "common/db/database.h"
#include "common/rebar/membercheck.h"
#include "members/column/columncalc.h"

namespace {

class CColumnBatchStep : public IMemberBatchStep {
 public:
  explicit CColumnBatchStep(CColumnApp& app) : m_app(app) {}

  std::vector<std::int32_t> ChooseMembers(const std::shared_ptr<CDbConnection>& db) override {
    const CColumnExtSettings& e = m_app.m_ExtSettings;
    const bool ranged = e.StartNumber != 0 && e.EndNumber != 0;
    std::vector<std::int32_t> numbers;
    CCtrlDBSingleChain rs;
    rs.UseConnection(db);
    rs.m_strSort = "[RcdNo]";
    // The heads are read once; each run's entries when it comes.
    rs.ScanRows([&] {
      CSingleChainRecord head;
      rs.GetRecord(&head);
      if (ranged && (head.RcdNo < e.StartNumber || head.RcdNo > e.EndNumber)) return;
      numbers.push_back(head.RcdNo);
      m_heads[head.RcdNo] = std::move(head);
    });
    m_chains.UseConnection(db);
    m_girders.UseConnection(db);
    // One calculation object for the batch, its sections read once.
    m_calc = std::make_unique<CColumnCalc>(m_app, db);
    m_calc->PreloadSections();
    return numbers;
  }
  void Load(const std::shared_ptr<CDbConnection>&, std::int32_t n) override {
    m_run = m_heads.at(n);
    m_chains.InitRecords(&m_run);
    m_girders.InitRecords(&m_run);
    m_chains.LoadByRcdNo(n, &m_run);
    m_girders.LoadByRcdNo(n, &m_run);
    CColumnCalc::BuildRunInput(m_run, &m_input);
  }
  bool CheckInput(const std::shared_ptr<CDbConnection>&, std::string& why) override {
    why = CheckColumnRun(m_run);
    return why.empty();
  }
  std::int32_t LogFloor() const override { return m_run.Floor; }
  std::int32_t LogPartCode() const override { return m_calc->MemberKind(m_run.RcdNo); }
  std::string MemberName() const override {
    return MemberDisplayName(m_app, m_run.Floor, m_run.StdMark);
  }
  std::map<std::int32_t, CMemberLinesKey> LinesKeys(const std::shared_ptr<CDbConnection>& db) override {
    return ColumnLinesKeys(*db, *m_calc);
  }
  bool Calculate(const std::shared_ptr<CDbConnection>&, CProcDataArray& lines,
                 std::string& why) override {
    const CColumnCalcResult result = m_calc->Calculate(m_input, lines);
    if (!result.Ok()) {
      why = m_calc->FailureText(result);
      return false;
    }
    m_calc->CompleteCodes(lines);
    return true;
  }

 private:
  CColumnApp& m_app;
  std::unique_ptr<CColumnCalc> m_calc;
  std::map<std::int32_t, CSingleChainRecord> m_heads;
  CCtrlDBSingleChainChain m_chains;
  CCtrlDBSingleChainGirder m_girders;
  CSingleChainRecord m_run;
  CColumnRunInput m_input;
};

}  // namespace

std::map<std::int32_t, CMemberLinesKey> ColumnLinesKeys(CDbConnection& db, const CColumnCalc& calc) {
  // A run's lines lie on every floor it spans, each under the mark of its floor's column: they
  // are known by kind, group and the run's marks.
  std::map<std::int32_t, CMemberLinesKey> keys =
      ReadLinesKeys(db, "[SingleChain]", "[HeadGroupInfo]", nullptr, nullptr,
                    [&calc](std::int32_t n) { return calc.MemberKind(n); });
  auto& st = db.Prepare("SELECT [RcdNo], [ChainMark] FROM [SingleChainChain]");
  while (st.Step()) {
    const auto run = keys.find(st.ColumnInt32(0));
    if (run != keys.end()) run->second.Marks.push_back(st.ColumnText(1));
  }
  st.Reset();
  return keys;
}

CMemberLinesKey ColumnLinesKey(const CSingleChainRecord& r, const CColumnCalc& calc) {
  CMemberLinesKey key{{calc.MemberKind(r.RcdNo)}, r.GroupInfo, {}, std::nullopt};
  for (const CSingleChainChainEntry& c : r.Chains)
    if (!c.ChainMark.empty()) key.Marks.push_back(c.ChainMark);
  return key;
}

CMemberBatchResult RunColumnBatch(CColumnApp& app, bool batchMode) {
  CColumnBatchStep step(app);
  CMemberBatchTexts texts{app.ProgramName(), kColumnBatchTitle};
  texts.EmptySettingsLog = EmptySettingsLogText(app.m_EmptySettings);
  texts.ChooseMessage = "計算中．．．登録件数チェック中";
  return RunMemberBatch(app.m_strProjectFolder, step, texts, app.m_FabLines, batchMode);
}
