/*
 * Turns one stored column run into bar lines. BuildRunInput spreads the run's entries over
 * absolute floor slots, CheckSections tests the section rows those floors use, Calculate lays out
 * the bars, and CompleteCodes then replaces diameters by size codes. Records count floors from 1
 * and the arrays from 0; slot f owns engine sections 2f (lower half) and 2f + 1 (upper half). The
 * engine, with its sections and floor flags, is shared by successive runs, so one object
 * calculates one run at a time. PreloadSections is optional and lets later section lookups do
 * without the database.
 */
#include "members/column/columncalc.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

#include "common/db/database.h"
#include "common/db/membermethods.h"
#include "common/db/recordops.h"
#include "common/rebar/membercheck.h"
#include "members/column/columnapp.h"
#include "members/pier/pedestalcalc.h"

namespace {

// Clamps rather than wraps: 40000 becomes 32767, where a plain cast could turn a large count
// negative.
std::int16_t Short(std::int32_t v) {
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(
      v, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

std::size_t Slot(int f) { return static_cast<std::size_t>(f); }

}  // namespace

CColumnCalc::CColumnCalc(const CColumnApp& app) : CColumnCalc(app, nullptr) {}

CColumnCalc::CColumnCalc(const CColumnApp& app, std::shared_ptr<CDbConnection> projectDb)
    : m_app(app), m_projectDb(std::move(projectDb)) {
  // A failed read is only remembered here: Calculate then answers NoChainMethod and FailureText
  // shows the fault kept.
  m_bChainMethod = ReadChainMethod(m_app.m_strProjectFolder, m_projectDb, &m_engine.Settings.Chain,
                                   &m_strChainMethodFault);
  m_engine.Settings.All = app.m_MethodAll;
  m_engine.General = app.m_MethodGeneral;
  // A negative count is taken as zero, since it would put the end of the range before its start.
  m_engine.Sizes.assign(app.m_Sizes, app.m_Sizes + std::max(0, app.m_nSizeCount));
}

void CColumnCalc::BuildRunInput(const CSingleChainRecord& r, CColumnRunInput* out) {
  if (out == nullptr) return;
  CColumnRunInput& in = *out;
  in = CColumnRunInput{};
  in.RcdNo = r.RcdNo;
  in.HeadFloor = r.Floor;
  in.GroupInfo = r.GroupInfo;
  in.Multiple = r.Multiple;
  in.UnderAddLength = r.UnderAddLength;
  // Entry 0 belongs to the rise floor: Floor 3 gives base 2, so Chains[0] goes to slot 2 and
  // Chains[1] to slot 3. The 64-bit sum cannot overflow on an extreme stored floor, and entries
  // that fall outside the slots are dropped.
  const std::int64_t base = std::int64_t{r.Floor} - 1;
  for (int k = 0; k < kSingleChainColumns; ++k) {
    const std::int64_t i = base + k;
    if (i < 0 || i >= CColumnRunInput::kFloors) continue;
    in.ChainHeight[Slot(static_cast<int>(i))] = r.Chains[k].ChainHeight;
    in.ChainMark[Slot(static_cast<int>(i))] = r.Chains[k].ChainMark;
    in.SpareFlag[Slot(static_cast<int>(i))] = 0;
  }
  for (int k = 0; k < kSingleChainGirders; ++k) {
    const std::int64_t i = base + k;
    // Unlike the columns, a girder may take index kFloors: there is one girder level more than
    // there are column floors.
    if (i < 0 || i > CColumnRunInput::kFloors) continue;
    in.GirderMark[Slot(static_cast<int>(i))] = r.Girders[k].GirderMark;
    in.GirderHeight[Slot(static_cast<int>(i))] = r.Girders[k].GirderHeight;
    in.GirderLevel[Slot(static_cast<int>(i))] = r.Girders[k].GirderLevel;
  }
}

// Reads the whole section table into a map by mark. The damage and fault tables are keyed by the
// address of a row in that map, so all of them must be cleared together.
void CColumnCalc::PreloadSections() {
  m_sections.clear();
  m_sectionFaults.clear();
  CCtrlDBPartChain rs;
  rs.m_strFolder = m_app.m_strProjectFolder;
  if (m_projectDb) rs.UseConnection(m_projectDb);
  rs.m_strSort = "[Floor] DESC , [Type] DESC";
  auto take = [&] {
    CPartChainRecord record;
    rs.GetRecord(record);
    // The mark is copied first because the record is moved away in the same call that uses it as
    // key.
    std::string mark = record.Mark;
    // Equal keys keep their order.
    return &m_sections.emplace(std::move(mark), std::move(record))->second;
  };
  // A damaged section is kept with its damage, which fails the runs that find it; a damaged
  // mark, floor or type, which tells whose section it is, fails every run that looks one up.
  m_sectionDamage.clear();
  m_sectionsDamaged.reset();
  try {
    rs.ScanRows([&] { take(); }, {"[Mark]", "[Floor]", "[Type]"},
                [&](const CDamagedDataException& e) { m_sectionDamage.emplace(take(), e); });
  } catch (const CDamagedDataException& e) {
    // Rows read before the damage are dropped, so no lookup is answered from half a table.
    // m_bPreloaded is still set below, which makes FindRow raise the kept damage instead of
    // querying.
    m_sections.clear();
    m_sectionDamage.clear();
    m_sectionsDamaged = e;
  }
  m_bPreloaded = true;
}

// Returns null when no row fits. The result points into the preloaded map or at the caller's
// buffer, so rows needed at the same time must be given separate buffers.
const CPartChainRecord* CColumnCalc::FindRow(const std::string& mark, int floor, int type,
                                             CPartChainRecord* buffer) {
  if (m_bPreloaded) {
    if (m_sectionsDamaged) throw *m_sectionsDamaged;
    auto [from, to] = m_sections.equal_range(mark);
    for (auto it = from; it != to; ++it) {
      if (it->second.Floor != floor || it->second.Type != type) continue;
      // Damage is raised only for the row actually chosen; other damaged rows of the same mark do
      // not disturb this lookup.
      if (const auto damage = m_sectionDamage.find(&it->second); damage != m_sectionDamage.end())
        throw damage->second;
      return &it->second;
    }
    return nullptr;
  }
  CCtrlDBPartChain rs;
  rs.m_strFolder = m_app.m_strProjectFolder;
  if (m_projectDb) rs.UseConnection(m_projectDb);
  rs.SetFilter("[Mark] = ? AND [Floor] = ? AND [Type] = ?",
               {mark, std::int64_t{floor}, std::int64_t{type}});
  rs.m_strSort = "[Floor] DESC , [Type] DESC";
  if (!rs.Open()) return nullptr;
  rbdb::CCloseOnExit close(rs);
  // The column ignores letter case: only a byte-equal mark is the one asked for.
  for (; !rs.IsEOF(); rs.MoveNext()) {
    rs.GetRecord(*buffer);
    if (buffer->Mark == mark) return buffer;
  }
  return nullptr;
}

// A foot row (type 1) and a head row (type 2) count only as a pair. With just one of them, the
// general row (type 0) of the floor serves both halves, then the general row stored under floor
// -1. On false neither output has been written.
bool CColumnCalc::ReadFloorSections(const std::string& mark, int floor, CColumnBarSection* lower,
                                    CColumnBarSection* upper) {
  CPartChainRecord footRow, headRow, generalRow;
  const CPartChainRecord* foot = FindRow(mark, floor, 1, &footRow);
  const CPartChainRecord* head = foot ? FindRow(mark, floor, 2, &headRow) : nullptr;
  if (foot && head) {
    MakeBarSection(*foot, lower);
    MakeBarSection(*head, upper);
    return true;
  }
  const CPartChainRecord* general = FindRow(mark, floor, 0, &generalRow);
  if (!general) general = FindRow(mark, -1, 0, &generalRow);
  if (general) {
    MakeBarSection(*general, lower);
    MakeBarSection(*general, upper);
    return true;
  }
  return false;
}

// Without preloading the reference is to one shared string that the next call overwrites, so
// callers must copy it.
const std::string& CColumnCalc::SectionFault(const CPartChainRecord& row) {
  auto check = [&] {
    return CheckColumnSection(row, EFieldNames::Labels, ColumnSectionTypedIn());
  };
  if (!m_bPreloaded) return m_sectionFault = check();
  // Preloaded rows do not change during the batch: each is checked once.
  auto [at, added] = m_sectionFaults.try_emplace(&row);
  if (added) at->second = check();
  return at->second;
}

std::string CColumnCalc::CheckSections(const CColumnRunInput& input) {
  CPartChainRecord footRow, headRow, generalRow;
  for (int f = input.HeadFloor - 1;
       f >= 0 && f < CColumnRunEngine::kFloorSlots && !input.ChainMark[Slot(f)].empty(); ++f) {
    const std::string& mark = input.ChainMark[Slot(f)];
    std::string why;
    const CPartChainRecord* foot = FindRow(mark, f + 1, 1, &footRow);
    const CPartChainRecord* head = foot ? FindRow(mark, f + 1, 2, &headRow) : nullptr;
    if (foot && head) {
      why = SectionFault(*foot);
      if (why.empty()) why = SectionFault(*head);
    } else {
      const CPartChainRecord* general = FindRow(mark, f + 1, 0, &generalRow);
      if (!general) general = FindRow(mark, -1, 0, &generalRow);
      if (general) why = SectionFault(*general);
    }
    if (!why.empty()) return "柱断面 符号: " + mark + "  階: " + FloorName(f + 1) + "  " + why;
  }
  return {};
}

void CColumnCalc::MakeBarSection(const CPartChainRecord& r, CColumnBarSection* out) {
  if (out == nullptr) return;
  // Outline, main bars and hoops as the footing column builds them.
  CPedestalCalc::BuildBarSection(r, out);
  // The assignments below replace what BuildBarSection put in these fields, so they must follow
  // it. For the second group, piece counts of 4, 4, 2 and 2 give 12 - 4 = 8 bars.
  CColumnBarSection& s = *out;
  // The second main-bar group is the section's second-diameter group; its corner bars are
  // counted on two sides each, like the body's.
  s.Main[2].Count = Short(static_cast<std::int32_t>(
      std::clamp<std::int64_t>(std::int64_t{r.FMainPieceX} + r.FMainPieceY + r.FMainPieceXX + r.FMainPieceYY - 4,
                               std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
  // Auxiliary bars: grade, series, diameter, pitch, counts; no second group.
  s.SubSpareA = Short(r.SubMatrialIndex);
  s.SubKind = Short(r.SubTypeIndex);
  s.SubSize = Short(r.SubSize);
  s.SubPitch = Short(r.SubPitch);
  s.SubCountX = Short(r.SubPieceX);
  s.SubCountY = Short(r.SubPieceY);
  s.SubSpareB = 0;
  for (auto& v : s.SubSpare) v = 0;
  s.SubHookType = Short(r.SubHoopTypeListIndex);
  // Diamond bars: the stored columns mean grade, series and diagonal kind in this order, which
  // is not the footing column's.
  s.DiaGrade = Short(r.DiaHoopTypeListIndex);
  s.DiaKind = Short(r.DiaMatrialIndex);
  s.DiaSize = Short(r.DiaSize);
  s.DiaPitch = Short(r.DiaPitch);
  s.DiaHookType = Short(r.DiaTypeIndex);
  s.DiaSpare = 0;
}

// Calculates one main-bar group for both halves of each flagged floor. Each call starts from a
// fresh copy of the template line, so nothing set for one half reaches the next. False means only
// that the pass is outside 0 to 2.
bool CColumnCalc::CalculatePass(const CColumnRunInput& input, int pass, const CColumnBarLine& line) {
  if (pass < 0 || pass > 2) return false;
  for (int f = std::max(0, input.HeadFloor - 1); f < CColumnRunEngine::kFloorSlots; ++f) {
    if (m_engine.FloorFlag[Slot(f)] == 0) continue;
    for (int h = 0; h < 2; ++h) {
      CColumnBarLine l = line;
      l.FloorIndex = static_cast<std::int16_t>(f);
      // Both halves carry the lower section's mark, while the size comes from the half's own
      // section: floor slot 2 takes its mark from section 4 and its sizes from sections 4 and 5.
      l.Mark = m_engine.Sections[Slot(2 * f)].Mark;
      l.PartName = "主筋";
      l.TypeCode = 1001;
      l.Series = "D";
      l.Size = m_engine.Sections[Slot(2 * f + h)].Main[pass].Size;
      l.Piece = 1;
      l.SumPiece = line.Multiple;
      m_engine.CalculateColumnPart(input, l, f, h, pass);
    }
  }
  return true;
}

// Appends the run's lines to those already in the array; on a failure status the array is left as
// it was.
CColumnCalcResult CColumnCalc::Calculate(const CColumnRunInput& input, CProcDataArray& lines) {
  CColumnCalcResult result;
  if (!m_bChainMethod) {
    result.Status = EColumnCalc::NoChainMethod;
    return result;
  }
  // Settings copy: hairpins, hook factors, taper limit and spiral end; the floor flags cleared.
  m_engine.ApplySettings(m_app.m_ExtSettings);

  // The sections of the consecutive floors with a mark, from the rise floor up.
  const int first = input.HeadFloor - 1;
  int last = -1;
  // The first floor without a mark ends the run, even if marks follow higher up: rise floor 2 with
  // marks on floors 2, 3 and 5 covers slots 1 and 2, and the note counts 2 floors.
  for (int f = first; f >= 0 && f < CColumnRunEngine::kFloorSlots && !input.ChainMark[Slot(f)].empty(); ++f) {
    if (!ReadFloorSections(input.ChainMark[Slot(f)], f + 1, &m_engine.Sections[Slot(2 * f)],
                           &m_engine.Sections[Slot(2 * f + 1)])) {
      // Lower floors may already be flagged, so all flags are dropped with the failed run.
      m_engine.FloorFlag.fill(0);
      result.Status = EColumnCalc::NoSection;
      result.Mark = input.ChainMark[Slot(f)];
      result.Floor = f + 1;
      return result;
    }
    m_engine.FloorFlag[Slot(f)] = 1;
    last = f;
  }
  if (last < 0) return result;  // no floor with a mark: nothing to calculate

  CColumnBarLine t;
  t.Clear();
  t.MemberText = "柱";
  t.Group = input.GroupInfo;
  t.AuxText.clear();
  t.Multiple = input.Multiple;
  char note[64];
  std::snprintf(note, sizeof note, " %2d 連", last - first + 1);
  t.Note = "立上(" + input.ChainMark[Slot(first)] + ")-最上部(" + input.ChainMark[Slot(last)] + ")" + note;

  // Lines are gathered apart, so a failed layout adds nothing and the member kind below is set on
  // this run's lines alone.
  CProcDataArray run;
  m_engine.ResultLines = &run;
  bool laidOut = true;
  for (int pass = 0; pass < 3; ++pass) {
    // Each pass starts with empty bar tables; faces are assigned before bars are linked upward,
    // and lines are calculated last.
    m_engine.ResetBarTables();
    // The call stands before the && so that it still runs after an earlier pass has failed; a
    // single failure keeps laidOut false.
    laidOut = m_engine.AssignBarFaces(input, pass) && laidOut;
    m_engine.LinkBarsUpward(input, pass);
    CalculatePass(input, pass, t);
  }
  // The engine outlives this local array and must not keep its address.
  m_engine.ResultLines = nullptr;
  // A part with more bars than its table holds would lose bars silently: no lines then.
  if (!laidOut) {
    result.Status = EColumnCalc::TooManyBars;
    return result;
  }
  const std::int32_t kind = MemberKind(input.RcdNo);
  if (kind != kColumnPartCode)
    for (CProcDataRecord& r : run) r.PartCode = kind;
  lines.insert(lines.end(), std::make_move_iterator(run.begin()), std::make_move_iterator(run.end()));
  return result;
}

// Calculate, the batch log and ColumnLinesKey all take the kind from here, so a run's lines are
// looked for under the kind they were given.
std::int32_t CColumnCalc::MemberKind(std::int32_t rcdNo) const {
  return ColumnPartCode(m_app.m_ExtSettings, m_app, rcdNo);
}

// SizeCode comes in as a diameter and leaves as a code, so this must run just once on a set of
// lines. The diameter is saved first because the material lookup needs it too; a material code
// other than -1 is kept.
void CColumnCalc::CompleteCodes(CProcDataArray& lines) const {
  for (CProcDataRecord& r : lines) {
    const int diameter = r.SizeCode;
    if (r.MatrialCode == -1) r.MatrialCode = m_app.GetMatrialCodeForSize(diameter, r.MatrialTypeIndex);
    r.SizeCode = m_app.GetSizeCodeInSeries(diameter, r.MatrialTypeIndex);
  }
}

std::string CColumnCalc::FloorName(int floor) const { return m_app.FloorDisplayName(floor); }

std::string CColumnCalc::FailureText(const CColumnCalcResult& result) const {
  switch (result.Status) {
    case EColumnCalc::Calculated:
      return {};
    case EColumnCalc::NoSection:
      return "柱断面が登録されていません！\n符号: " + result.Mark + "  階: " + FloorName(result.Floor);
    case EColumnCalc::NoChainMethod:
      return m_strChainMethodFault.empty() ? "柱の一般仕様が登録されていません！"
                                           : m_strChainMethodFault;
    case EColumnCalc::TooManyBars:
      return "主筋の本数が多すぎて計算できません！";
  }
  return {};
}
