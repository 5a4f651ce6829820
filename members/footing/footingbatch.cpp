#include "members/footing/footingbatch.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "common/db/memberkinds.h"
#include "common/db/database.h"
#include "common/db/footingtables.h"
#include "common/rebar/membercheck.h"
#include "members/footing/footingcalc.h"

namespace {

class CFootingBatchStep : public IMemberBatchStep {
 public:
  explicit CFootingBatchStep(CFootingApp& app) : m_app(app) {}

  std::vector<std::int32_t> ChooseMembers(const std::shared_ptr<CDbConnection>& db) override {
    const CCalcTargetSettings& t = m_app.m_CalcTarget;
    return ReadRegistrations<CCtrlDBSingleBase>(
        db, m_rows,
        [&t](std::int32_t n) { return t.TargetOn == 0 || (n >= t.TargetFrom && n <= t.TargetTo); },
        Damage);
  }
  // The stock, then the calculation with its layout table.
  void MembersChosen(const std::shared_ptr<CDbConnection>&) override {
    m_app.ReadMemberContext();
    m_calc.emplace(m_app, m_app.m_BaseMethod, m_app.m_CalcTarget, m_app.m_strProjectFolder);
    m_calc->m_bMethodMissing = !m_app.m_bBaseMethodFound;
  }
  void Load(const std::shared_ptr<CDbConnection>&, std::int32_t n) override {
    m_row = m_rows.at(n);
  }
  std::int32_t LogFloor() const override { return m_row.Floor; }
  std::int32_t LogPartCode() const override { return m_calc->MemberKind(m_row.RcdNo); }
  std::string MemberName() const override { return MemberDisplayName(m_app, EMemberProgram::Footing, m_row.RcdNo, m_row.Floor, m_row.Mark,
                             m_row.BaseInfo); }
  std::map<std::int32_t, CMemberLinesKey> LinesKeys(const std::shared_ptr<CDbConnection>& db) override {
    return FootingLinesKeys(*db, *m_calc, &Damage);
  }

  // The section of the mark for the registration's floor (or every floor); a mark of other
  // letter case is no match, as in the calculation itself. Many registrations share a mark:
  // each mark and floor is looked up once per run.
  bool Prepare(const std::shared_ptr<CDbConnection>& db, std::string& logFormat) override {
    m_section = &m_sections.Get(
        m_row.Mark, m_row.Floor,
        [&]() -> std::optional<CFoundSection> {
          CFoundSection found;
          if (!FindPartBaseForFloor(m_app.m_strProjectFolder, m_row.Mark, m_row.Floor,
                                    &found.Section, &found.CaseDifferentPassed, db))
            return std::nullopt;
          found.NotLaid =
              BarsNotLaidLogText(FootingBarsNotLaid(found.Section, EFieldNames::Labels));
          return found;
        },
        SectionFault);
    if (m_section->Section) {
      m_calc->m_Section = m_section->Section->Section;
      m_calc->m_bCaseDifferentPassed = m_section->Section->CaseDifferentPassed;
      return true;
    }
    logFormat = kFootingLogNoSection;
    return false;
  }
  bool CheckInput(const std::shared_ptr<CDbConnection>&, std::string& why) override {
    why = CheckFootingRegistration(m_row, EFieldNames::Labels);
    if (why.empty()) why = m_section->Fault;
    return why.empty();
  }
  // The calculation on the section just found; whether it gave lines is the loop's to log.
  bool Calculate(const std::shared_ptr<CDbConnection>&, CProcDataArray& lines,
                 std::string& why) override {
    if (m_calc->m_bMethodMissing) {
      why = kMsgFootingNoMethod;
      return false;
    }
    m_calc->LayOutAndGenerate(m_row, lines);
    if (m_calc->m_nRefusedMerges > 0) {
      why = kMsgFootingCountsTooLarge;
      return false;
    }
    return true;
  }
  // Bars given a pitch of 0 are laid none of: the row of a footing names those pitches, whether
  // it gave no line or other lines.
  std::string NoLinesReason() const override { return m_section->Section->NotLaid; }
  std::string DoneNote() const override { return m_section->Section->NotLaid; }
  // A layout with more bars than its table takes gave no line: the member fails with the reason.
  std::string LinesFault(const CProcDataArray& lines) const override {
    if (m_calc->m_Layout->Full) return kMsgFootingTooManyBars;
    return m_calc->LinesFault(lines);
  }

 private:
  CFootingApp& m_app;
  // One for the batch, as the list's hidden dialog holds it; from MembersChosen.
  std::optional<CFootingCalc> m_calc;
  std::map<std::int32_t, CSingleBaseRecord> m_rows;
  struct CFoundSection {
    CPartBaseRecord Section;
    bool CaseDifferentPassed = false;
    std::string NotLaid;  // BarsNotLaidLogText of its bars given a pitch of 0
  };
  // What keeps a section from being calculated: its values, then its height (no footing is
  // calculated without one: its skirt, erection and hairpin bars are measured from it; the
  // section editor refuses a section without one, but a section of an older file may lack it).
  static std::string SectionFault(const CFoundSection& found) {
    std::string why = CheckFootingSection(found.Section, EFieldNames::Labels);
    if (why.empty()) why = CheckPlausible("高さ", found.Section.Height, EPlausible::SectionSize);
    return why;
  }
  CSectionsByMark<CFoundSection> m_sections;
  const CSectionsByMark<CFoundSection>::CEntry* m_section = nullptr;  // Prepare's, for the member
  CSingleBaseRecord m_row;
};

}  // namespace

CMemberLinesKey FootingLinesKey(const CFootingCalc& calc, std::int32_t n, const std::string& group,
                                const std::string& mark, std::int32_t floor) {
  // Every line of a footing lies on its floor under its kind, group and mark.
  return {MemberLineKinds(EMemberProgram::Footing, calc.MemberKind(n)), group, {mark}, floor,
          {}, EMemberProgram::Footing};
}

std::map<std::int32_t, CMemberLinesKey> FootingLinesKeys(CDbConnection& db,
                                                         const CFootingCalc& calc,
                                                         const CDamageByMember* passOver) {
  CCtrlDBSingleBase footings;
  return ReadGroupMarkFloorKeys(
      db, footings, "[BaseInfo]",
      [&calc](std::int32_t n, const std::string& group, const std::string& mark,
              std::int32_t floor) { return FootingLinesKey(calc, n, group, mark, floor); },
      passOver);
}

CMemberBatchResult RunFootingBatch(CFootingApp& app, bool batchMode) {
  CFootingBatchStep step(app);
  CMemberBatchTexts texts{app.ProgramName(), kFootingBatchTitle};
  if (const auto range = app.ActiveBatchRange()) texts.AskNote = BatchRangeText(*range);
  texts.PrepareMessage = "計算中．．．断面読込中[%d]";
  texts.CalcMessage = "計算中．．．構造計算中[%d]";
  texts.EmptySettingsLog = EmptySettingsLogText(app.m_EmptySettings);
  texts.UnusableSetting = [&app] { return app.UnusableSetting(); };
  texts.Unreadable = [&app] { return app.UnreadableContext(); };
  texts.Check = app.m_CommandLine.Check();
  return RunMemberBatch(app.m_strProjectFolder, step, texts, app.m_FabLines, batchMode);
}
