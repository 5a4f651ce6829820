/*
 * Finds the section of a wall, lays out its bars and turns the layout into fabrication lines.
 * LayOut converts the record and m_Section into engine input, runs the engine on the reused tables
 * and collects the bar sets in the application object. Generate and LinesFault read that kept
 * state, so they must follow a successful LayOut of the same wall. DrawCheck stops after the
 * layout, while CalculateWall goes on to the lines and their check.
 */
#include "members/wall/wallcalc.h"

#include "common/db/database.h"
#include "common/db/recordset.h"
#include "common/rebar/plausible.h"
#include "common/rebar/singlelayer.h"
#include "members/wall/wallcheck.h"

bool FindWallSection(const std::string& projectFolder, const std::shared_ptr<CDbConnection>& db,
                     const std::string& mark, std::int32_t floor, CPartWallRecord* section) {
  if (!section) return false;
  CCtrlDBPartWall rs;
  rs.m_strFolder = projectFolder;
  if (db) rs.UseConnection(db);
  rs.SetFilter("([FloorIndex] = ? OR [FloorIndex] = -1) AND [Mark] = ?",
               {static_cast<std::int64_t>(floor), mark});
  // Descending order puts the floor's own row ahead of the common one at -1: for floor 3 a row at
  // 3 is read first, and the -1 row only when there is none. Equal floors fall back to the lowest
  // number.
  rs.m_strSort = "[FloorIndex] DESC, [RcdNo]";
  CRecordsetOpen<CCtrlDBPartWall> open(rs);
  if (!open || rs.IsEOF()) return false;
  rs.GetRecord(*section);
  ClearSingleWallFields(*section);
  return true;
}

// Makes FindWallSection's choice from rows already in memory. An exact floor returns at once,
// while the first common row is only remembered, since an exact one may follow it. Ties go to the
// earlier element, so the rows must be in number order to agree with the query. The result points
// into the vector and is valid only while that stays unchanged.
const CPartWallRecord* ChooseWallSection(const std::vector<CPartWallRecord>& sections,
                                         const std::string& mark, std::int32_t floor) {
  const CPartWallRecord* common = nullptr;
  for (const CPartWallRecord& s : sections) {
    if (s.Mark != mark) continue;
    if (s.FloorIndex == floor) return &s;
    if (s.FloorIndex == -1 && !common) common = &s;
  }
  return common;
}

CWallCalc::CWallCalc(CWallApp& app) : m_Tables(std::make_unique<CWallBarTables>()), m_app(app) {
  CWallCalcEngine::ClearTables(m_Tables.get());
}

// Both ends of the range count: with 5 to 8, walls 5 and 8 take the selected kind and 9 the plain
// one. A selection outside the loaded kinds also gives the plain one.
std::int32_t CWallCalc::MemberKind(std::int32_t rcdNo) const {
  const CWallExtSettings& e = m_app.m_Ext;
  if (e.PartOn == 1 && e.PartSelection >= 0 && e.PartSelection < m_app.m_nPartCount &&
      rcdNo >= e.PartFrom && rcdNo <= e.PartTo)
    return m_app.m_Parts[e.PartSelection].Code;
  return kWallPartCode;
}

// Needs m_Section filled beforehand. Returns an empty string on success, otherwise the reason for
// refusal.
std::string CWallCalc::LayOut(const CSingleWallRecord& wall, bool hook) {
  MakeWallSectionInput(m_Section, &m_sectionInput);
  MakeWallInput(wall, &m_wall);
  CWallCalcEngine engine;
  engine.Section = m_Section;
  engine.Method = m_app.m_WallMethod;
  engine.All = m_app.m_MethodAll;
  engine.HorizontalPosition = m_app.m_CalcMethodWall[1];
  engine.VerticalPosition = m_app.m_CalcMethodWall[3];
  // The floor is used as an array index, so it is checked first; one out of range gives flag 0.
  const bool floorKnown = wall.Floor >= 0 && wall.Floor < kMaxFloors;
  engine.ConcreteFlag = floorKnown && m_app.m_Floors.ConcreteIndex[wall.Floor] < 1 ? 1 : 0;
  if (hook) {
    engine.AddHook = m_app.m_Ext.AddHook;
    engine.HookLength = m_app.m_Ext.HookLength;
  }
  engine.Run(m_wall, m_sectionInput, m_Tables.get());
  // A full list has dropped bars: the wall is refused rather than shown or counted short.
  if (std::string why = FullWallList(*m_Tables); !why.empty()) {
    // Both the tables and the shared bar sets are emptied, so no part of a refused layout stays
    // behind for a later reader.
    CWallCalcEngine::ClearTables(m_Tables.get());
    m_app.m_WallBars.clear();
    return why;
  }
  CollectWallBars(*m_Tables, m_sectionInput, m_wall, m_app, &m_app.m_WallBars);
  return {};
}

void CWallCalc::Generate(const CSingleWallRecord& wall, CProcDataArray& lines) {
  GenerateWallFabLines(m_wall, m_sectionInput, *m_Tables, m_app.m_WallBars, m_app,
                       m_app.m_WallMethod, m_app.m_CalcMethodWall, &lines);
  const std::int32_t kind = MemberKind(wall.RcdNo);
  if (kind == kWallPartCode) return;
  // Under another kind every line moves to the wall's own floor, including lower dowels booked on
  // the floor below.
  for (CProcDataRecord& l : lines) {
    l.PartCode = kind;
    l.FloorIndex = wall.Floor;
  }
}

// Gives each line's diameter to the shared check. For lines outside the bar sets it returns the
// first candidate diameter without a size code, with its field label, or 0 when all have one.
std::string CWallCalc::LinesFault(const CProcDataArray& lines) const {
  const CWallBarList& bars = m_app.m_WallBars;
  const CWallSectionInput& s = m_sectionInput;
  return CheckFabLinesNamingSizes(lines, [&](const CProcDataRecord& line,
                                             std::size_t) -> CLineDiameter {
    // A bar set's lines carry the set's number; the width stops and caps come after the sets.
    if (line.RcdNo >= 0 && static_cast<std::size_t>(line.RcdNo) < bars.size())
      return static_cast<int>(bars[static_cast<std::size_t>(line.RcdNo)].Size);
    // The width stops' and caps' diameters with the section editor's fields they are typed in.
    std::vector<CLineDiameter> diameters;
    if (line.PartName == "巾止め") diameters.emplace_back(s.RSize, "巾止 径");
    const std::pair<std::int32_t, const char*> capFields[] = {
        {s.RestFSizeH1, "開口部(かぶせ) 横 径"},
        {s.RestFSizeH2, "開口部(かぶせ) 横 径(2)"},
        {s.RestFSizeV1, "開口部(かぶせ) 縦 径"},
        {s.RestFSizeV2, "開口部(かぶせ) 縦 径(2)"}};
    for (int k = 0; line.PartName == "かぶせ" && k < m_Tables->CapCount &&
                    k < CWallBarTables::kBars;
         ++k) {
      const int d = m_Tables->Caps[k].Size;
      std::string field;
      // Only the first field with the cap's diameter names it: if both horizontal sizes are 13,
      // the first label is used.
      for (const auto& [size, label] : capFields)
        if (size == d && field.empty()) field = label;
      diameters.emplace_back(d, field);
    }
    for (const CLineDiameter& d : diameters)
      if (m_app.GetSizeCode(d.Diameter) == -1) return d;
    return 0;
  });
}

// Lays out without the hook settings. Without a section m_Why stays empty, so the return value
// alone tells that case from success.
EWallCalc CWallCalc::DrawCheck(const CSingleWallRecord& wall,
                               const std::shared_ptr<CDbConnection>& db) {
  m_Why.clear();
  if (!FindWallSection(m_app.m_strProjectFolder, db, wall.Mark, wall.Floor, &m_Section))
    return EWallCalc::NoSection;
  m_Why = CheckWallInput(wall, m_Section);
  if (m_Why.empty()) m_Why = LayOut(wall, false);
  return m_Why.empty() ? EWallCalc::Calculated : EWallCalc::Refused;
}

EWallCalc CWallCalc::CalculateWall(const CSingleWallRecord& wall,
                                   const std::shared_ptr<CDbConnection>& db,
                                   CProcDataArray& lines) {
  lines.clear();
  m_Why.clear();
  if (!FindWallSection(m_app.m_strProjectFolder, db, wall.Mark, wall.Floor, &m_Section))
    return EWallCalc::NoSection;
  m_Why = CheckWallInput(wall, m_Section);
  if (m_Why.empty()) m_Why = LayOut(wall, true);
  // The size check needs finished lines, so it comes last, and a fault there discards them: a
  // refused wall hands back an empty array.
  if (m_Why.empty()) {
    Generate(wall, lines);
    m_Why = LinesFault(lines);
  }
  if (m_Why.empty()) return EWallCalc::Calculated;
  lines.clear();
  return EWallCalc::Refused;
}
