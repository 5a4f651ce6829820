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
    if (why.empty()) why = m_calc->CheckSections(m_input);
    return why.empty();
  }
  std::int32_t LogFloor() const override { return m_run.Floor; }
  std::int32_t LogPartCode() const override { return m_calc->MemberKind(m_run.RcdNo); }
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

CMemberBatchResult RunColumnBatch(CColumnApp& app, bool batchMode) {
  CColumnBatchStep step(app);
  CMemberBatchTexts texts{app.ProgramName(), kColumnBatchTitle};
  texts.EmptySettingsLog = EmptySettingsLogText(app.m_EmptySettings);
  texts.ChooseMessage = "計算中．．．登録件数チェック中";
  return RunMemberBatch(app.m_strProjectFolder, step, texts, app.m_FabLines, batchMode);
}
