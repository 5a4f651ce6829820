#include "members/beam/girderbatch.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/db/girderregistration.h"
#include "common/db/loggedmembers.h"
#include "common/db/memberkinds.h"
#include "common/platform/text.h"
#include "common/rebar/membercheck.h"
#include "common/rebar/plausible.h"
#include "members/beam/girdercalcprep.h"
#include "members/beam/girderfablines.h"
#include "members/beam/girderruncalc.h"
#include "members/beam/girderruncheck.h"
#include "members/common/memberbatch.h"

namespace {

// The girder program's part of the member batch: the registered runs (every run read once,
// before the first), the range of the extension options, the run's engine and its lines.
class CGirderBatchStep : public IMemberBatchStep {
 public:
  explicit CGirderBatchStep(CGirderApp& app) : m_app(app) {}

  std::vector<std::int32_t> ChooseMembers(const std::shared_ptr<CDbConnection>& db) override {
    m_runs.emplace(db, &Damage);
    std::vector<std::int32_t> numbers = m_runs->RunNumbers();
    const CGirderExtOptions& o = m_app.m_ExtOptions;
    if (o.RangeMode == 1)
      numbers.erase(std::remove_if(numbers.begin(), numbers.end(),
                                   [&o](std::int32_t n) { return n < o.RangeFrom || n > o.RangeTo; }),
                    numbers.end());
    return numbers;
  }
  // The stock and the section caches, then the engines' context built from them.
  void MembersChosen(const std::shared_ptr<CDbConnection>&) override {
    m_app.ReadMemberContext();
    m_context.emplace(m_app);
  }

  std::map<std::int32_t, CMemberLinesKey> LinesKeys(const std::shared_ptr<CDbConnection>& db) override {
    return GirderLinesKeys(*db, *m_runs, m_app, &Damage);
  }

  // Every run is read in ChooseMembers and the engine and the lines need no database, yet each
  // run is saved as soon as it is calculated, not on a write thread: a run is small (about 17
  // lines), and handing its lines to another processor cost more processor time than the
  // overlap saved.
  bool CalculatesApart() const override { return false; }

  void Load(const std::shared_ptr<CDbConnection>&, std::int32_t n) override {
    m_n = n;
    m_runs->Load(n, m_run);  // clears the registration first
  }

  std::int32_t LogFloor() const override { return m_run.Head.Floor; }
  std::int32_t LogPartCode() const override {
    return GirderRunPartCode(m_app, m_n, m_run.Head.PartIndex);
  }
  std::string MemberName() const override {
    return MemberDisplayName(m_app, EMemberProgram::Girder, m_run.Head.RcdNo, m_run.Head.Floor,
                             m_run.Head.StdMark, m_run.Head.GroupInfo);
  }

  // The run's floor, its own values (spans, positions, levels: CheckGirderRun), then the
  // sections of the run's spans, as the engine will find them for the run's floor.
  // A damaged section fails the runs that use it, named; a section table that could not be read
  // refuses the batch before its first run (CGirderApp::UnreadableContext).
  bool CheckInput(const std::shared_ptr<CDbConnection>&, std::string& why) override {
    const CSectionCaches::CSectionDamage& damage = m_app.m_SectionDamage[kSectionGirder];
    if (!damage.Table.empty()) {
      why = damage.Table;
      return false;
    }
    why = CheckFloor("登録階層", m_run.Head.Floor);
    if (why.empty()) why = CheckGirderRun(m_run);
    if (!why.empty()) return false;
    for (const CGirderSpanRecord& span : m_run.Spans) {
      if (span.GirderMark.empty()) continue;
      const int i = m_app.FindSection(span.GirderMark, m_run.Head.Floor, kSectionGirder);
      if (i < 0) continue;
      if (const CDamagedDataException* d = damage.Of(i)) throw *d;
      // Many spans share a section, which does not change during the batch: each is checked
      // once.
      const auto at = static_cast<std::size_t>(i);
      if (m_sectionFaults.size() != m_app.m_GirderSections.size())
        m_sectionFaults.assign(m_app.m_GirderSections.size(), std::nullopt);
      if (!m_sectionFaults[at])
        m_sectionFaults[at] =
            CheckGirderSection(m_app.m_GirderSections[at], EFieldNames::Labels);
      why = *m_sectionFaults[at];
      if (!why.empty()) {
        why = ShownName(span.GirderMark) + ": " + why;
        return false;
      }
    }
    return true;
  }

  bool Calculate(const std::shared_ptr<CDbConnection>&, CProcDataArray& lines,
                 std::string& why) override {
    CGirderCalcInput input;
    BuildCalcInput(m_app, m_run, input);
    std::unique_ptr<CGirderCalcEngine> engine = m_context->MakeEngine();
    try {
      if (engine->Calculate(&input) == 0) {
        why = GirderRunFailureText(*engine, input, m_app.m_FloorNames, m_app.m_MissingSettings);
        return false;
      }
    } catch (const CDBException&) {
      // A read of the engine's that met the database: the batch tells it in the shared wording.
      throw;
    } catch (const std::exception& e) {
      why = e.what();
      return false;
    }
    if (OnStage)
      OnStage(rbtext::Format("計算中．．．[%04d] 計算結果補正中", static_cast<int>(m_n)));
    m_skipped.clear();
    GenerateFabLines(m_app, m_run, *engine, lines, &m_skipped);
    for (const std::string& s : m_skipped) std::cerr << "BeamLayout: line left out: " << s << '\n';
    m_skippedLines += static_cast<int>(m_skipped.size());
    return true;
  }

  int SkippedLines() const { return m_skippedLines; }

 private:
  CGirderApp& m_app;
  std::optional<CGirderEngineContext> m_context;  // from MembersChosen
  std::optional<CGirderRunStore> m_runs;
  CGirderRegistration m_run;
  std::int32_t m_n = 0;
  std::vector<std::string> m_skipped;
  int m_skippedLines = 0;
  std::vector<std::optional<std::string>> m_sectionFaults;  // by section, once checked
};

}  // namespace

CMemberLinesKey GirderLinesKey(const CGirderApp& app, std::int32_t n, const CGirderRegistration& run) {
  // A run's lines lie on its floor under its group and its spans' marks, booked under the
  // girder kinds (with their threaded, extra-thickness and variant codes) or the kind the
  // extension options give the run.
  CMemberLinesKey key;
  key.PartCodes =
      MemberLineKinds(EMemberProgram::Girder, GirderRunPartCode(app, n, run.Head.PartIndex));
  key.Group = run.Head.GroupInfo;
  for (const CGirderSpanRecord& span : run.Spans)
    if (!span.GirderMark.empty()) key.Marks.push_back(span.GirderMark);
  key.Floor = run.Head.Floor;
  key.Program = EMemberProgram::Girder;
  return key;
}

std::map<std::int32_t, CMemberLinesKey> GirderLinesKeys(const std::shared_ptr<CDbConnection>& db,
                                                        const CGirderApp& app) {
  return GirderLinesKeys(*db, CGirderRunStore(db), app);
}

namespace {

// Whether the values run n's key is made of read whole: its heads' group, floor and kind, its
// spans' positions and marks. The store reads a damaged value as 0 or an empty text, which
// would make the key another run's.
bool GirderKeyReads(CDbConnection& db, std::int32_t n) {
  auto reads = [&](CRecordset&& rs, const std::vector<std::string>& columns) {
    const CColumnReader r(rs, db, columns);
    auto& st = db.Prepare(r.Select() + " WHERE [RcdNo] = ?");
    CStatementReset reset(st);
    st.BindInt(1, n);
    while (st.Step())
      for (int k = 0; k < r.Columns(); ++k) r.Value(st, k);
  };
  try {
    reads(CCtrlDBSingleGirder(), {"[GroupInfo]", "[Floor]", "[PartIndex]"});
    reads(CCtrlDBSingleGirderGirder(), {"[Index]", "[GirderMark]"});
    return true;
  } catch (const CDamagedDataException&) {
    return false;
  }
}

}  // namespace

std::map<std::int32_t, CMemberLinesKey> GirderLinesKeys(CDbConnection& db,
                                                        const CGirderRunStore& runs,
                                                        const CGirderApp& app,
                                                        const CDamageByMember* passOver) {
  std::map<std::int32_t, CMemberLinesKey> keys;
  std::vector<std::int32_t> unread;
  CGirderRegistration run;
  for (const std::int32_t n : runs.RunNumbers()) {
    // A run the batch fails keeps its key where its values read whole, and its records name
    // its lines where they do not (UnreadLinesKey): it keeps its lines either way.
    if (passOver && passOver->Of(n) && !GirderKeyReads(db, n)) {
      unread.push_back(n);
      continue;
    }
    runs.Load(n, run);
    keys[n] = GirderLinesKey(app, n, run);
  }
  PutUnreadLinesKeys(db, keys, unread, EMemberProgram::Girder);
  return keys;
}

int GirderRunPartCode(const CGirderApp& app, std::int32_t runNumber, int partIndex) {
  return GirderSortedAsKind(app, runNumber).value_or(GirderRunKind(partIndex));
}

CGirderBatchResult RunGirderBatch(CGirderApp& app, bool batchMode) {
  CMemberBatchTexts texts;
  texts.Program = app.ProgramName();
  if (const auto range = app.ActiveBatchRange()) texts.AskNote = BatchRangeText(*range);
  texts.Title = "梁構造計算";
  texts.OpeningMessage = "計算中．．．登録件数のチェック中";
  texts.ChosenMessage = "計算中．．．";
  texts.ReadMessage = "計算中．．．[%04d] 読み込み中";
  texts.CalcMessage = "計算中．．．[%04d] 構造計算中";
  texts.SaveMessage = "計算中．．．[%04d] 計算結果保存中";
  texts.NoLinesLog = kLogNoLines;
  texts.NoLinesAfterFailure = false;
  texts.BusyMessage = "計算中．．．他のプログラムの書き込み終了待ち（%d）";
  texts.WaitLimit = app.m_BatchWaitLimit;
  texts.EmptySettingsLog = EmptySettingsLogText(app.m_EmptySettings);
  texts.UnusableSetting = [&app] { return app.UnusableSetting(); };
  texts.Unreadable = [&app] { return app.UnreadableContext(); };
  texts.Check = app.m_CommandLine.Check();
  CGirderBatchStep step(app);
  const CMemberBatchResult r = RunMemberBatch(app.m_strProjectFolder, step, texts,
                                              app.m_FabLines, batchMode);
  CGirderBatchResult result;
  result.RunsRead = r.MembersRead;
  result.Asked = r.Asked;
  result.Calculated = r.Calculated;
  result.WithoutLines = r.WithoutLines;
  result.Failed = r.Failed;
  result.NotSaved = r.NotSaved;
  result.NotCalculated = r.NotCalculated;
  result.UnloggedNotCalculated = r.UnloggedNotCalculated;
  result.UnloggedNotSaved = r.UnloggedNotSaved;
  result.LogRowsLost = r.LogRowsLost;
  result.Stop = r.Stop;
  result.StopReason = r.StopReason;
  result.StopFile = r.StopFile;
  result.SkippedLines = step.SkippedLines();
  result.LastRcdNo = r.LastRcdNo;
  return result;
}
