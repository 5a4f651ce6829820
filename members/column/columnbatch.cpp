#include "members/column/columnbatch.h"

#include <algorithm>
#include <stdexcept>
#include <memory>
#include <unordered_map>
#include <utility>

#include "common/db/memberkinds.h"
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
    // The head values are read once (a few fields each, not a whole run's record), and the
    // stored entries of the runs in one pass of each table: the runs are then calculated apart
    // from the database.
    m_heads.clear();
    m_entries.clear();
    // Every run is kept: a run sharing lines with a chosen one is calculated with it. A run
    // whose head, column or girder entry holds a damaged value fails alone with it.
    auto take = [&] {
      m_heads.push_back({rs.m_RcdNo, rs.m_HeadGroupInfo, rs.m_HeadFloor, rs.m_HeadStdMark,
                         rs.m_HeadContinuous, rs.m_HeadMultiple, rs.m_HeadUnderAddLength});
      m_entries.try_emplace(rs.m_RcdNo);
      if (ranged && (rs.m_RcdNo < e.StartNumber || rs.m_RcdNo > e.EndNumber)) return;
      numbers.push_back(rs.m_RcdNo);
    };
    rs.ScanRows(take, {"[RcdNo]"}, [&](const CDamagedDataException& damage) {
      take();
      Damage.Note(rs.m_RcdNo, damage);
    });
    return numbers;
  }
  // The stored entries of the runs kept, then the calculation with every section preloaded.
  void MembersChosen(const std::shared_ptr<CDbConnection>& db) override {
    auto damaged = [this](std::int32_t n, const CDamagedDataException& e) { Damage.Note(n, e); };
    CCtrlDBSingleChainChain chains;
    chains.UseConnection(db);
    chains.ScanEntries(
        [&](std::int32_t n, std::int32_t at, const CSingleChainChainEntry& c) {
          if (at < 0 || at >= kSingleChainColumns) return;
          if (auto run = m_entries.find(n); run != m_entries.end())
            run->second.Chains.push_back({at, c});
        },
        damaged);
    CCtrlDBSingleChainGirder girders;
    girders.UseConnection(db);
    girders.ScanEntries(
        [&](std::int32_t n, std::int32_t at, const CSingleChainGirderEntry& g) {
          if (at < 0 || at >= kSingleChainGirders) return;
          if (auto run = m_entries.find(n); run != m_entries.end())
            run->second.Girders.push_back({at, g});
        },
        damaged);
    // One calculation object for the batch, its sections read once.
    m_calc = std::make_unique<CColumnCalc>(m_app, db);
    m_calc->PreloadSections();
  }
  void Load(const std::shared_ptr<CDbConnection>&, std::int32_t n) override {
    // In number order; of runs sharing a number the last one read counts.
    auto it = std::upper_bound(m_heads.begin(), m_heads.end(), n,
                               [](std::int32_t v, const CRunHead& h) { return v < h.RcdNo; });
    if (it == m_heads.begin() || (it - 1)->RcdNo != n) throw std::out_of_range("no such run");
    const CRunHead& head = *(it - 1);
    m_run.RcdNo = head.RcdNo;
    m_run.GroupInfo = head.GroupInfo;
    m_run.Floor = head.Floor;
    m_run.StdMark = head.StdMark;
    m_run.Continuous = head.Continuous;
    m_run.Multiple = head.Multiple;
    m_run.UnderAddLength = head.UnderAddLength;
    // As LoadByRcdNo: every entry cleared, then the run's rows in table order.
    for (auto& c : m_run.Chains) c = CSingleChainChainEntry{};
    for (auto& g : m_run.Girders) g = CSingleChainGirderEntry{};
    const CRunEntries& entries = m_entries.at(n);
    for (const auto& [at, c] : entries.Chains) m_run.Chains[at] = c;
    for (const auto& [at, g] : entries.Girders) m_run.Girders[at] = g;
    CColumnCalc::BuildRunInput(m_run, &m_input);
  }
  // Every run is read in ChooseMembers and the sections are preloaded: the calculation needs no
  // database, and each run is saved on the write thread while the next is calculated.
  bool CalculatesApart() const override { return true; }
  bool CheckInput(const std::shared_ptr<CDbConnection>&, std::string& why) override {
    why = CheckColumnRun(m_run, EFieldNames::Labels);
    if (why.empty()) why = m_calc->CheckSections(m_input);
    return why.empty();
  }
  std::int32_t LogFloor() const override { return m_run.Floor; }
  std::int32_t LogPartCode() const override { return m_calc->MemberKind(m_run.RcdNo); }
  std::string MemberName() const override {
    return MemberDisplayName(m_app, EMemberProgram::Column, m_run.RcdNo, m_run.Floor, m_run.StdMark,
                             m_run.GroupInfo);
  }
  std::map<std::int32_t, CMemberLinesKey> LinesKeys(const std::shared_ptr<CDbConnection>& db) override {
    return ColumnLinesKeys(*db, *m_calc, &Damage);
  }
  bool Calculate(const std::shared_ptr<CDbConnection>&, CProcDataArray& lines,
                 std::string& why) override {
    m_noLines.clear();
    const CColumnCalcResult result = m_calc->Calculate(m_input, lines);
    if (!result.Ok()) {
      why = m_calc->FailureText(result);
      return false;
    }
    // A run calculates nothing when its rise floor has no mark (a floor outside the run's
    // floors among them): its row says so.
    if (lines.empty())
      m_noLines = " 立上階 " + m_app.FloorDisplayName(m_run.Floor) + " に柱の符号がありません";
    m_calc->CompleteCodes(lines);
    return true;
  }
  std::string NoLinesReason() const override { return m_noLines; }

 private:
  CColumnApp& m_app;
  std::unique_ptr<CColumnCalc> m_calc;
  // The head values of a run: what the choice and the load need of "[SingleChain]".
  struct CRunHead {
    std::int32_t RcdNo = 0;
    std::string GroupInfo;
    std::int32_t Floor = 0;
    std::string StdMark;
    std::int32_t Continuous = 0, Multiple = 0, UnderAddLength = 0;
  };
  std::vector<CRunHead> m_heads;  // in the order read, by number
  // The stored entries of a chosen run with their places, in table order.
  struct CRunEntries {
    std::vector<std::pair<std::int32_t, CSingleChainChainEntry>> Chains;
    std::vector<std::pair<std::int32_t, CSingleChainGirderEntry>> Girders;
  };
  std::unordered_map<std::int32_t, CRunEntries> m_entries;  // by run number
  CSingleChainRecord m_run;
  CColumnRunInput m_input;
  std::string m_noLines;  // why the run just calculated gave no line
};

}  // namespace

CMemberLinesKey ColumnLinesKey(const CColumnCalc& calc, std::int32_t n, const std::string& group,
                               std::vector<std::string> marks) {
  // A run's lines lie on every floor it spans, each under the mark of its floor's column: they
  // are known by kind, group and the run's marks (a column entry without a mark gives no line).
  marks.erase(std::remove(marks.begin(), marks.end(), std::string()), marks.end());
  return {MemberLineKinds(EMemberProgram::Column, calc.MemberKind(n)), group, std::move(marks),
          std::nullopt, {}, EMemberProgram::Column};
}

CMemberLinesKey ColumnLinesKey(const CSingleChainRecord& r, const CColumnCalc& calc) {
  std::vector<std::string> marks;
  for (const CSingleChainChainEntry& c : r.Chains) marks.push_back(c.ChainMark);
  return ColumnLinesKey(calc, r.RcdNo, r.GroupInfo, std::move(marks));
}

std::map<std::int32_t, CMemberLinesKey> ColumnLinesKeys(CDbConnection& db, const CColumnCalc& calc,
                                                        const CDamageByMember* passOver) {
  std::map<std::int32_t, std::vector<std::string>> marks;
  // The runs with a mark that cannot be read, with its damage: a key without that mark would
  // be another run's.
  std::map<std::int32_t, CDamagedDataException> unreadMarks;
  {
    CCtrlDBSingleChainChain chains;
    const CColumnReader r(chains, db, {"[RcdNo]", "[ChainMark]"});
    auto& st = db.Prepare(r.Select() + " ORDER BY rowid");
    CStatementReset reset(st);
    while (st.Step()) {
      const std::int32_t n = r.Int(st, 0);
      try {
        marks[n].push_back(r.Text(st, 1));
      } catch (const CDamagedDataException& e) {
        if (!passOver || !passOver->Of(n)) throw;
        unreadMarks.try_emplace(n, e);
      }
    }
  }
  CCtrlDBSingleChain heads;
  return ReadLinesKeys(
      db, heads, {"[RcdNo]", "[HeadGroupInfo]"},
      [&](const CColumnReader& r, const CStatement& row) {
        const std::int32_t n = r.Int(row, 0);
        // A run the batch fails for its damage keeps its lines by its records (ReadLinesKeys).
        if (const auto unread = unreadMarks.find(n); unread != unreadMarks.end())
          throw unread->second;
        const auto run = marks.find(n);
        std::string group = r.Text(row, 1);
        return ColumnLinesKey(calc, n, std::move(group),
                              run == marks.end() ? std::vector<std::string>{}
                                                 : std::move(run->second));
      },
      passOver);
}

CMemberBatchResult RunColumnBatch(CColumnApp& app, bool batchMode) {
  CColumnBatchStep step(app);
  CMemberBatchTexts texts{app.ProgramName(), kColumnBatchTitle};
  if (const auto range = app.ActiveBatchRange()) texts.AskNote = BatchRangeText(*range);
  texts.EmptySettingsLog = EmptySettingsLogText(app.m_EmptySettings);
  texts.UnusableSetting = [&app] { return app.UnusableSetting(); };
  texts.Unreadable = [&app] { return app.UnreadableContext(); };
  texts.Check = app.m_CommandLine.Check();
  texts.ChooseMessage = "計算中．．．登録件数チェック中";
  return RunMemberBatch(app.m_strProjectFolder, step, texts, app.m_FabLines, batchMode);
}
