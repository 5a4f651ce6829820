#include "members/wall/wallbatch.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "common/db/memberkinds.h"
#include "common/db/database.h"
#include "common/db/sectiontables.h"
#include "common/db/walltables.h"
#include "common/rebar/membercheck.h"
#include "common/rebar/singlelayer.h"
#include "members/wall/wallcalc.h"
#include "members/wall/wallcheck.h"
#include "members/wall/walllines.h"

namespace {

class CWallBatchStep : public IMemberBatchStep {
 public:
  CWallBatchStep(CWallApp& app, const CWallBatchRange& range) : m_app(app), m_range(range) {}

  // The walls, their openings and the sections are read once (the openings and sections when a
  // wall is chosen, MembersChosen; a section as a wall lays it); each wall is calculated from its
  // copy.
  std::vector<std::int32_t> ChooseMembers(const std::shared_ptr<CDbConnection>& db) override {
    m_sections.clear();
    m_chosen.Clear();
    return ReadRegistrations<CCtrlDBSingleWall>(
        db, m_rows,
        [this](std::int32_t n) { return !m_range.On || (n >= m_range.From && n <= m_range.To); },
        Damage);
  }
  void MembersChosen(const std::shared_ptr<CDbConnection>& db) override {
    // A damaged section is kept with its damage, which fails the walls that choose it; a damaged
    // mark or floor, which tells whose section it is, fails every wall.
    CCtrlDBPartWall sections;
    sections.UseConnection(db);
    sections.m_strSort = "[RcdNo]";
    auto take = [&] {
      CPartWallRecord section;
      sections.GetRecord(section);
      ClearSingleWallFields(section);
      m_sections.push_back(std::move(section));
    };
    try {
      sections.ScanRows(take, {"[Mark]", "[FloorIndex]"}, [&](const CDamagedDataException& e) {
        take();
        m_sectionDamage.emplace(m_sections.size() - 1, e);
      });
    } catch (const CDamagedDataException& e) {
      m_sections.clear();
      m_sectionDamage.clear();
      m_sectionsDamaged = e;
    }
    // The k-th opening row of a wall in "[Index]" order is its opening k, up to its count; a
    // damaged one fails its wall.
    CCtrlDBWallOpening openings;
    openings.UseConnection(db);
    openings.m_strSort = "[RcdNo], [Index]";
    std::map<std::int32_t, int> seen;
    openings.ScanRows(
        [&] {
          const auto wall = m_rows.find(openings.m_RcdNo);
          if (wall == m_rows.end()) return;
          int& k = seen[openings.m_RcdNo];
          if (k >= std::clamp(wall->second.OpenCount, 0, kWallOpenings)) return;
          wall->second.Openings[k++] =
              CWallOpeningEntry{openings.m_Width, openings.m_Height, openings.m_Horiz,
                                openings.m_Vert, openings.m_Type};
        },
        {"[RcdNo]"}, [&](const CDamagedDataException& e) { Damage.Note(openings.m_RcdNo, e); });
    m_calc.emplace(m_app);
  }
  void Load(const std::shared_ptr<CDbConnection>&, std::int32_t n) override {
    m_row = m_rows.at(n);
  }
  std::int32_t LogFloor() const override { return m_row.Floor; }
  std::int32_t LogPartCode() const override { return m_calc->MemberKind(m_row.RcdNo); }
  std::string MemberName() const override { return MemberDisplayName(m_app, EMemberProgram::Wall, m_row.RcdNo, m_row.Floor, m_row.Mark,
                             m_row.GroupInfo); }
  std::map<std::int32_t, CMemberLinesKey> LinesKeys(const std::shared_ptr<CDbConnection>& db) override {
    return WallLinesKeys(*db, *m_calc, &Damage);
  }
  bool Prepare(const std::shared_ptr<CDbConnection>&, std::string& logFormat) override {
    if (m_sectionsDamaged) throw *m_sectionsDamaged;
    // Many walls share a mark: each mark and floor is looked up, and its section checked, once.
    m_chosenNow = &m_chosen.Get(
        m_row.Mark, m_row.Floor,
        [&]() -> std::optional<const CPartWallRecord*> {
          const CPartWallRecord* s = ChooseWallSection(m_sections, m_row.Mark, m_row.Floor);
          if (!s) return std::nullopt;
          const auto damage = m_sectionDamage.find(static_cast<std::size_t>(s - m_sections.data()));
          if (damage != m_sectionDamage.end()) throw damage->second;
          return s;
        },
        [](const CPartWallRecord* s) { return CheckWallSection(*s, EFieldNames::Labels); });
    if (m_chosenNow->Section) {
      m_calc->m_Section = **m_chosenNow->Section;
      auto note = m_notLaid.find(*m_chosenNow->Section);
      if (note == m_notLaid.end())
        note = m_notLaid
                   .emplace(*m_chosenNow->Section,
                            BarsNotLaidLogText(
                                WallBarsNotLaid(m_calc->m_Section, EFieldNames::Labels)))
                   .first;
      m_notLaidNow = &note->second;
      return true;
    }
    logFormat = MemberLogFormat(kWallLogNoSection, m_row.Mark);
    return false;
  }
  std::string NoLinesLog() const override { return MemberLogFormat(kWallLogNoLines, m_row.Mark); }
  // Bars given a pitch of 0 are laid none of: the row of a wall names those pitches, whether it
  // gave no line or other lines.
  std::string NoLinesReason() const override { return *m_notLaidNow; }
  std::string DoneNote() const override { return *m_notLaidNow; }
  // The registration, its openings and its section within their ranges, then the layout: a
  // pitch that fills a list of the work area fails the wall with the reason as well, never
  // counted short.
  bool CheckInput(const std::shared_ptr<CDbConnection>&, std::string& why) override {
    why = CheckWallInput(m_row, m_calc->m_Section, m_chosenNow->Fault);
    if (why.empty()) why = m_calc->LayOut(m_row, true);
    return why.empty();
  }
  std::string LinesFault(const CProcDataArray& lines) const override {
    return m_calc->LinesFault(lines);
  }
  // The lines of the layout CheckInput made.
  bool Calculate(const std::shared_ptr<CDbConnection>&, CProcDataArray& lines,
                 std::string&) override {
    m_calc->Generate(m_row, lines);
    return true;
  }

 private:
  CWallApp& m_app;
  CWallBatchRange m_range;
  // One for the batch, as the list's hidden dialog holds it; from MembersChosen.
  std::optional<CWallCalc> m_calc;
  std::map<std::int32_t, CSingleWallRecord> m_rows;
  std::vector<CPartWallRecord> m_sections;  // "[PartWall]" by number
  std::map<std::size_t, CDamagedDataException> m_sectionDamage;  // by place in m_sections
  std::optional<CDamagedDataException> m_sectionsDamaged;        // the whole table's
  // Sections chosen, pointing into m_sections; none: the wall is passed over.
  CSectionsByMark<const CPartWallRecord*> m_chosen;
  const CSectionsByMark<const CPartWallRecord*>::CEntry* m_chosenNow = nullptr;  // Prepare's
  // By section: the bars it gives a pitch of 0 (BarsNotLaidLogText), and the chosen one's.
  std::map<const CPartWallRecord*, std::string> m_notLaid;
  const std::string* m_notLaidNow = nullptr;
  CSingleWallRecord m_row;
};

}  // namespace

namespace {

// The end type of a wall's upper or lower end that sets dowels.
constexpr std::int32_t kWallEndDowels = 3;

// Where a wall on `floor` books its lines (`GenerateWallFabLines`): its own bars on its floor,
// its lower dowels (`WallDowelNames`) on the floor below and its upper dowels on its own floor. A
// dowel line on a floor is surely a wall's where its end sets dowels now, and only may be where it
// does not (an earlier calculation may have set them). A wall booked under another kind (the
// extension settings' "仕訳") books every line on its floor under that kind, and still claims
// the lines of its own kind where a plain calculation booked them: lines no record names (an
// older project's) of an earlier calculation without "仕訳", the dowels below among them.
void SetWallLinesOn(CMemberLinesKey& key, std::int32_t kind, std::int32_t floor,
                    std::int32_t upper, std::int32_t lower) {
  key.Floor = floor;
  const std::vector<std::int32_t> plain =
      kind == kWallPartCode ? std::vector<std::int32_t>{} : ProgramLineKinds(EMemberProgram::Wall);
  const std::vector<std::string>& dowels = WallDowelNames();
  const std::int32_t below = std::max(floor - 1, 0);
  key.On.push_back({floor, dowels, true, true, plain});
  if (below == floor) {
    key.On.push_back(
        {floor, dowels, false, upper == kWallEndDowels || lower == kWallEndDowels, plain});
  } else {
    key.On.push_back({floor, dowels, false, upper == kWallEndDowels, plain});
    key.On.push_back({below, dowels, false, lower == kWallEndDowels, plain});
  }
  if (kind != kWallPartCode) key.On.push_back({floor, {}, false, true, {kind}});
}

}  // namespace

CMemberLinesKey WallLinesKey(const CWallCalc& calc, std::int32_t n, const std::string& group,
                             const std::string& mark, std::int32_t floor, std::int32_t upperEnd,
                             std::int32_t lowerEnd) {
  const std::int32_t kind = calc.MemberKind(n);
  CMemberLinesKey key{MemberLineKinds(EMemberProgram::Wall, kind), group, {mark}, floor, {},
                      EMemberProgram::Wall};
  SetWallLinesOn(key, kind, floor, upperEnd, lowerEnd);
  return key;
}

std::map<std::int32_t, CMemberLinesKey> WallLinesKeys(CDbConnection& db, const CWallCalc& calc,
                                                      const CDamageByMember* passOver) {
  CCtrlDBSingleWall walls;
  return ReadLinesKeys(
      db, walls,
      {"[RcdNo]", "[GroupInfo]", "[Mark]", "[Floor]", "[UpperEstTypeIndex]",
       "[LowerEstTypeIndex]"},
      [&calc](const CColumnReader& r, const CStatement& row) {
        return WallLinesKey(calc, r.Int(row, 0), r.Text(row, 1), r.Text(row, 2), r.Int(row, 3),
                            r.Int(row, 4), r.Int(row, 5));
      },
      passOver);
}

CMemberBatchResult RunWallBatch(CWallApp& app, const CWallBatchRange& range, bool batchMode) {
  CWallBatchStep step(app, range);
  CMemberBatchTexts texts{app.ProgramName(), kWallBatchTitle};
  if (range.On) texts.AskNote = BatchRangeText({range.From, range.To});
  texts.OpeningMessage = "計算中．．．計算開始";
  texts.ChooseMessage = "計算中．．．登録件数チェック中";
  texts.ReadMessage = "計算中．．．[%04d] 読み込み中";
  texts.PrepareMessage = "計算中．．．[%04d] 断面読込中";
  texts.CalcMessage = "計算中．．．[%04d] 構造計算中";
  texts.SaveMessage = "計算中．．．[%04d] 計算結果保存中";
  texts.NoLinesLog = kWallLogNoLines;
  texts.EmptySettingsLog = EmptySettingsLogText(app.m_EmptySettings);
  texts.UnusableSetting = [&app] { return app.UnusableSetting(); };
  texts.Unreadable = [&app] { return app.UnreadableContext(); };
  texts.Check = app.m_CommandLine.Check();
  return RunMemberBatch(app.m_strProjectFolder, step, texts, app.m_FabLines, batchMode);
}
