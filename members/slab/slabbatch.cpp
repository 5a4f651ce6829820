#include "members/slab/slabbatch.h"

#include <iostream>
#include <map>
#include <optional>
#include <utility>

#include "common/db/memberkinds.h"
#include "common/db/database.h"
#include "common/db/walltables.h"
#include "common/rebar/membercheck.h"
#include "members/slab/slabcalc.h"

namespace {

class CSlabBatchStep : public IMemberBatchStep {
 public:
  explicit CSlabBatchStep(CSlabApp& app) : m_app(app) {}

  // The registrations are read once; each slab is calculated from its copy.
  std::vector<std::int32_t> ChooseMembers(const std::shared_ptr<CDbConnection>& db) override {
    const CSlabExtSettings& e = m_app.m_Ext;
    return ReadRegistrations<CCtrlDBStructSlab>(
        db, m_rows,
        [&e](std::int32_t n) { return e.RangeOn == 0 || (n >= e.RangeFrom && n <= e.RangeTo); },
        Damage);
  }
  void MembersChosen(const std::shared_ptr<CDbConnection>&) override { m_calc.emplace(m_app); }
  void Load(const std::shared_ptr<CDbConnection>&, std::int32_t n) override {
    m_row = m_rows.at(n);
  }
  std::int32_t LogFloor() const override { return m_row.Floor; }
  std::int32_t LogPartCode() const override { return m_calc->MemberKind(m_row.RcdNo); }
  std::string MemberName() const override { return MemberDisplayName(m_app, EMemberProgram::Slab, m_row.RcdNo, m_row.Floor, m_row.Mark,
                             m_row.GroupInfo); }
  std::map<std::int32_t, CMemberLinesKey> LinesKeys(const std::shared_ptr<CDbConnection>& db) override {
    return SlabLinesKeys(*db, *m_calc, &Damage);
  }
  // Many slabs share a mark: each mark and floor is looked up once per run.
  bool Prepare(const std::shared_ptr<CDbConnection>& db, std::string& logFormat) override {
    m_section = &m_sections.Get(
        m_row.Mark, m_row.Floor,
        [&]() -> std::optional<CPartSlabRecord> {
          CPartSlabRecord section;
          if (!FindSlabSection(m_app.m_strProjectFolder, db, m_row.Mark, m_row.Floor, &section))
            return std::nullopt;
          return section;
        },
        [](const CPartSlabRecord& s) { return CheckSlabSection(s, EFieldNames::Labels); });
    if (m_section->Section) {
      m_calc->m_Section = *m_section->Section;
      return true;
    }
    logFormat = MemberLogFormat(kSlabLogNoSection, m_row.Mark);
    return false;
  }
  std::string NoLinesLog() const override { return MemberLogFormat(kSlabLogNoLines, m_row.Mark); }
  std::string NoLinesReason() const override {
    return m_notSplit ? kSlabNoLinesNotSplit : std::string();
  }
  bool CheckInput(const std::shared_ptr<CDbConnection>&, std::string& why) override {
    why = CSlabCalc::CheckInput(m_row, m_section->Fault);
    return why.empty();
  }
  // A slab whose bars cannot be split gives no line, so nothing of it is saved; the loop logs it
  // as a slab without lines. A layout that could not take every bar, or a diameter without a
  // size row, leaves the slab without lines as well, and its reason for LinesFault, so that the
  // log row carries it.
  bool Calculate(const std::shared_ptr<CDbConnection>&, CProcDataArray& lines,
                 std::string&) override {
    m_fault = m_calc->LayOut(m_row);
    ESlabLines result = ESlabLines::Generated;
    if (m_fault.empty()) result = m_calc->Generate(m_row, lines, &m_fault);
    if (!m_fault.empty())
      lines.clear();
    m_notSplit = m_fault.empty() && result != ESlabLines::Generated;
    if (m_notSplit)
      std::cerr << m_app.ProgramName() << ": slab " << m_row.RcdNo
                << ": a bar could not be split at joints into stock lengths, no line\n";
    return true;
  }
  std::string LinesFault(const CProcDataArray& lines) const override {
    return m_fault.empty() ? CheckFabLines(lines) : m_fault;
  }

 private:
  CSlabApp& m_app;
  // One for the batch, as the list's hidden dialog holds it; from MembersChosen.
  std::optional<CSlabCalc> m_calc;
  std::map<std::int32_t, CStructSlabRecord> m_rows;
  CStructSlabRecord m_row;
  std::string m_fault;  // why the last calculated slab gave no line it could store
  bool m_notSplit = false;  // the last calculated slab's bars could not be split at joints
  CSectionsByMark<CPartSlabRecord> m_sections;
  const CSectionsByMark<CPartSlabRecord>::CEntry* m_section = nullptr;  // Prepare's, for the slab
};

}  // namespace

CMemberLinesKey SlabLinesKey(const CSlabCalc& calc, std::int32_t n, const std::string& group,
                             const std::string& mark, std::int32_t floor) {
  // Every line of a slab lies on its floor under its group and mark, booked under the kind of
  // its section type or the kind the extension settings give it.
  return {MemberLineKinds(EMemberProgram::Slab, calc.MemberKind(n)), group, {mark}, floor, {},
          EMemberProgram::Slab};
}

std::map<std::int32_t, CMemberLinesKey> SlabLinesKeys(CDbConnection& db, const CSlabCalc& calc,
                                                      const CDamageByMember* passOver) {
  CCtrlDBStructSlab slabs;
  return ReadGroupMarkFloorKeys(
      db, slabs, "[GroupInfo]",
      [&calc](std::int32_t n, const std::string& group, const std::string& mark,
              std::int32_t floor) { return SlabLinesKey(calc, n, group, mark, floor); },
      passOver);
}

CMemberBatchResult RunSlabBatch(CSlabApp& app, bool batchMode) {
  CSlabBatchStep step(app);
  CMemberBatchTexts texts{app.ProgramName(), kSlabBatchTitle};
  if (const auto range = app.ActiveBatchRange()) texts.AskNote = BatchRangeText(*range);
  texts.OpeningMessage = "計算中．．．計算開始";
  texts.ReadMessage = "計算中．．．読み込み中[%d]";
  texts.PrepareMessage = "計算中．．．断面チェック中[%d]";
  texts.CalcMessage = "計算中．．．構造計算中[%d]";
  texts.SaveMessage = "計算中．．．計算結果保存中[%d]";
  texts.NoLinesLog = kSlabLogNoLines;
  texts.EmptySettingsLog = EmptySettingsLogText(app.m_EmptySettings);
  texts.UnusableSetting = [&app] { return app.UnusableSetting(); };
  texts.Unreadable = [&app] { return app.UnreadableContext(); };
  texts.Check = app.m_CommandLine.Check();
  return RunMemberBatch(app.m_strProjectFolder, step, texts, app.m_FabLines, batchMode);
}
