/*
 * Runs the pedestal registrations through the shared member batch and describes which stored lines
 * belong to each. The step object reads the registrations in ChooseMembers, keeps the current one
 * in m_row through Load, and checks and calculates that row with one calculator built on first
 * use. Calculate leaves the bar diameters behind for LinesFault, so a fault text refers to the
 * lines calculated last. RunPedestalBatch fills in the texts and callbacks and hands control to
 * RunMemberBatch.
 */
#include "members/pier/pedestalbatch.h"

#include <map>
#include <memory>

#include "common/db/memberkinds.h"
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
    // With the target switched on both ends are included: from 3 to 5 keeps registrations 3, 4 and
    // 5. With it off each number passes.
    return ReadRegistrations<CCtrlDBSingleBaseChain>(
        db, m_rows,
        [&t](std::int32_t n) { return t.TargetOn == 0 || (n >= t.TargetFrom && n <= t.TargetTo); },
        Damage);
  }
  // Needs ChooseMembers first: at() throws for a number that is not in m_rows.
  void Load(const std::shared_ptr<CDbConnection>&, std::int32_t n) override { m_row = m_rows.at(n); }
  std::int32_t LogFloor() const override { return m_row.Floor; }
  std::int32_t LogPartCode() const override { return kPedestalPartCode; }
  std::string MemberName() const override { return MemberDisplayName(m_app, EMemberProgram::Pedestal, m_row.RcdNo, m_row.Floor, m_row.Mark,
                             m_row.StandardPos); }
  std::map<std::int32_t, CMemberLinesKey> LinesKeys(const std::shared_ptr<CDbConnection>& db) override {
    // Each method that uses m_calc calls Calc itself, so none depends on another having run before
    // it.
    Calc(db);
    return PedestalLinesKeys(*db, *m_calc, &Damage);
  }
  bool CheckInput(const std::shared_ptr<CDbConnection>& db, std::string& why) override {
    Calc(db);
    why = m_calc->CheckInput(m_row);
    return why.empty();
  }
  bool Calculate(const std::shared_ptr<CDbConnection>& db, CProcDataArray& lines,
                 std::string& why) override {
    Calc(db);
    const EPedestalCalc result = m_calc->Calculate(m_row, lines);
    if (result != EPedestalCalc::Calculated) {
      why = m_calc->FailureText(result, m_row);
      return false;
    }
    // The size codes still hold the diameters: kept to name one no size is found for.
    m_diameters.clear();
    // Must come before CompleteCodes, which overwrites SizeCode in place. That call treats each
    // SizeCode in the array as a diameter, so `lines` must not bring in lines that are already
    // completed.
    for (const CProcDataRecord& l : lines) m_diameters.push_back(l.SizeCode);
    m_calc->CompleteCodes(lines);
    return true;
  }
  std::string LinesFault(const CProcDataArray& lines) const override {
    // Entry i of m_diameters belongs to line i, so the lines must still be in calculated order. A
    // 13 mm bar whose size code became -1 is reported with 13, not with -1.
    for (std::size_t i = 0; i < lines.size() && i < m_diameters.size(); ++i)
      if (lines[i].SizeCode == -1)
        return UnknownSizeText(lines[i], m_diameters[i]);
    return CheckFabLines(lines);
  }

 private:
  // The column general method is read once for the whole batch.
  void Calc(const std::shared_ptr<CDbConnection>& db) {
    // The calculator keeps the connection of the first call; a later `db` does not replace it.
    if (!m_calc) m_calc = std::make_unique<CPedestalCalc>(m_app, db);
  }

  CPedestalApp& m_app;
  std::unique_ptr<CPedestalCalc> m_calc;
  std::map<std::int32_t, CSingleBaseChainRecord> m_rows;
  CSingleBaseChainRecord m_row;
  std::vector<std::int32_t> m_diameters;  // of the last calculated lines, in their order
};

}  // namespace

CMemberLinesKey PedestalLinesKey(const CPedestalCalc& calc, std::int32_t n,
                                 const std::string& position, const std::string& mark,
                                 std::int32_t floor) {
  // Every line of a pedestal lies on its floor under its kind, reference position and mark.
  return {MemberLineKinds(EMemberProgram::Pedestal, calc.PartCodeFor(n)), position, {mark}, floor,
          {}, EMemberProgram::Pedestal};
}

std::map<std::int32_t, CMemberLinesKey> PedestalLinesKeys(CDbConnection& db,
                                                          const CPedestalCalc& calc,
                                                          const CDamageByMember* passOver) {
  CCtrlDBSingleBaseChain pedestals;
  return ReadGroupMarkFloorKeys(
      db, pedestals, "[StandardPos]",
      [&calc](std::int32_t n, const std::string& group, const std::string& mark,
              std::int32_t floor) { return PedestalLinesKey(calc, n, group, mark, floor); },
      passOver);
}

CMemberBatchResult RunPedestalBatch(CPedestalApp& app, bool batchMode) {
  CPedestalBatchStep step(app);
  CMemberBatchTexts texts{app.ProgramName(), kPedestalBatchTitle};
  if (const auto range = app.ActiveBatchRange()) texts.AskNote = BatchRangeText(*range);
  texts.EmptySettingsLog = EmptySettingsLogText(app.m_EmptySettings);
  // These two are asked whenever the batch calls them and hold `app` by reference, while the other
  // texts are fixed here before the run.
  texts.UnusableSetting = [&app] { return app.UnusableSetting(); };
  texts.Unreadable = [&app] { return app.UnreadableContext(); };
  texts.Check = app.m_CommandLine.Check();
  return RunMemberBatch(app.m_strProjectFolder, step, texts, app.m_FabLines, batchMode);
}
