#include "members/pier/pedestalbatch.h"

#include <map>
#include <memory>

#include "common/db/database.h"
#include "common/db/footingtables.h"
#include "common/db/recordops.h"
#include "members/pier/pedestalcalc.h"

namespace {

class CPedestalBatchStep : public IMemberBatchStep {
 public:
  explicit CPedestalBatchStep(CPedestalApp& app) : m_app(app) {}

  std::vector<std::int32_t> ChooseMembers(const std::shared_ptr<CDbConnection>& db) override {
    const CCalcTargetSettings& t = m_app.m_CalcTarget;
    std::vector<std::int32_t> numbers;
    CCtrlDBSingleBaseChain rs;
    rs.UseConnection(db);
    rs.m_strSort = "[RcdNo]";
    // The rows are read once; each member is calculated from its copy.
    rs.ScanRows([&] {
      CSingleBaseChainRecord row;
      rs.GetRecord(&row);
      if (t.TargetOn != 0 && (row.RcdNo < t.TargetFrom || row.RcdNo > t.TargetTo)) return;
      numbers.push_back(row.RcdNo);
      m_rows[row.RcdNo] = std::move(row);
    });
    return numbers;
  }
  void Load(const std::shared_ptr<CDbConnection>&, std::int32_t n) override { m_row = m_rows.at(n); }
  std::int32_t LogFloor() const override { return m_row.Floor; }
  std::int32_t LogPartCode() const override { return kPedestalPartCode; }
  bool Calculate(const std::shared_ptr<CDbConnection>& db, CProcDataArray& lines,
                 std::string& why) override {
    // The column general method is read once for the whole batch.
    if (!m_calc) m_calc = std::make_unique<CPedestalCalc>(m_app, db);
    const EPedestalCalc result = m_calc->Calculate(m_row, lines);
    if (result != EPedestalCalc::Calculated) {
      why = PedestalCalcFailureText(result, m_row);
      return false;
    }
    m_calc->CompleteCodes(lines);
    return true;
  }

 private:
  CPedestalApp& m_app;
  std::unique_ptr<CPedestalCalc> m_calc;
  std::map<std::int32_t, CSingleBaseChainRecord> m_rows;
  CSingleBaseChainRecord m_row;
};

}  // namespace

CMemberBatchResult RunPedestalBatch(CPedestalApp& app, bool batchMode) {
  CPedestalBatchStep step(app);
  CMemberBatchTexts texts{app.ProgramName(), kPedestalBatchTitle};
  texts.EmptySettingsLog = EmptySettingsLogText(app.m_EmptySettings);
  return RunMemberBatch(app.m_strProjectFolder, step, texts, app.m_FabLines, batchMode);
}
