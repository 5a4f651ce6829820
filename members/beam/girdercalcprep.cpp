/*
 * Turns a registered girder run and the loaded masters into what the girder engine reads.
 * BuildCalcInput flattens the run into the calculation input, MakeGirderEngineSetup and
 * MakeGirderCalcTables copy settings and tables, and PrepareGirderEngine writes rule and
 * processing values into an engine that already exists. CGirderEngineContext holds the setup, the
 * tables and the section source, and its MakeEngine passes them to a new engine and then prepares
 * it. The tables and the section source are passed as pointers, so keep the context alive while
 * its engines work.
 */
#include "members/beam/girdercalcprep.h"

#include <algorithm>
#include <cstring>

#include "common/db/takeoffsettings.h"

void BuildCalcInput(const CGirderApp& app, const CGirderRegistration& run, CGirderCalcInput& input) {
  // An index outside the span table gives an empty name, which makes ResolveSpanName keep the
  // typed reference. "X3" asks for xy 1 and position 2; without a name there, "X3" itself is used.
  const GridNameLookup names = [&app](int xy, int position) -> std::string {
    if (xy < 0 || xy > 1 || position < 0 || position >= kMaxGridLines) return {};
    return app.m_Spans.Span[xy][position].SpanName;
  };
  BuildCalcInput([&names](const std::string& ref) { return ResolveSpanName(ref, names); }, run,
                 input);
}

void BuildCalcInput(const SpanNameResolver& resolve, const CGirderRegistration& run,
                    CGirderCalcInput& input) {
  // The whole record is reset first, so a record used for an earlier run keeps nothing. Text1 to
  // Text4 are not set below and end up empty.
  input = CGirderCalcInput{};
  input.Number = run.Head.RcdNo;
  input.Floor = static_cast<std::int16_t>(run.Head.Floor);
  input.Multiple = run.Head.Multiple;
  input.MemberKind = static_cast<std::int16_t>(run.Head.PartIndex);
  input.StdMark = run.Head.StdMark;
  input.RegisteredSpans = run.Head.Continuous;

  // There is one column line more than there are spans, because the last span also needs a line on
  // its right. The same index serves the column line, the column end and the span to their right.
  for (int i = 0; i < CGirderCalcInput::kColumnSlots; ++i) {
    const CGirderChainRecord& end = run.ColumnEnds[i];
    CGirderColumnLine& line = input.ColumnLines[i];
    line.GridRef = end.SpanName;
    line.GridName = resolve ? resolve(end.SpanName) : end.SpanName;
    line.SpanLength = i < kMaxGirderSpans ? run.Spans[i].SpanLength : 0;
    line.HaunchCode = 0;
    line.HeightHaunch = 0;

    CGirderColumnEnd& column = input.ColumnEnds[i];
    column.ColumnMark = end.ChainMark;
    column.Size = column.Size2 = end.ChainSize;
    column.LeftPart = end.CposL;
    column.RightPart = end.CposR;
    column.EndFlag = column.EndFlag2 = end.Top;

    if (i >= CGirderCalcInput::kSpanSlots) continue;
    const CGirderSpanRecord& span = run.Spans[i];
    CGirderCalcSpan& entry = input.Spans[i];
    entry.GirderMark = span.GirderMark;
    entry.Width = entry.Depth = 0;
    entry.Level = span.GirderLevel;
    entry.SideOffset = span.GposL;
    for (int e = 0; e < kGirderAddEntries; ++e) {
      const CGirderAddEntry& add = span.Addition[e];
      for (int k = 0; k < 4; ++k) {
        CGirderCalcAddItem& item = entry.Additions[4 * e + k];
        item.Status = add.Status[k];
        item.Width = add.Wide[k];
        item.Level = add.Level[k];
        item.Length[0] = add.Length[k][0];
        item.Length[1] = add.Length[k][1];
      }
    }
  }
}

// One pass keeps the first record for the exact floor and the first one with floor -1, and the
// exact one wins wherever it stands in the list. When nothing matches the result is false and
// `out` is left as it was.
bool CGirderAppSections::FindGirderSection(const std::string& mark, int floor,
                                           CGirderSectionData& out) {
  // A table that could not be read holds no section that could be told missing.
  if (m_damage && !m_damage->Table.empty()) throw CSettingUnreadable(m_damage->Table);
  // A section registered for the floor before one for every floor, the first of each.
  const CPartGirderRecord* found = nullptr;
  const CPartGirderRecord* any = nullptr;
  for (const CPartGirderRecord& r : m_sections) {
    if (r.Mark != mark) continue;
    if (r.Floor == floor) {
      if (!found) found = &r;
    }
    else if (r.Floor == -1 && !any) any = &r;
  }
  if (!found) found = any;
  if (!found) return false;
  // Damage is looked up by position in m_sections, hence the pointer difference. Only the record
  // chosen is checked, so a damaged section stops just the look-ups that end on it, and it does so
  // before `out` is touched.
  if (m_damage)
    if (const CDamagedDataException* damage =
            m_damage->Of(static_cast<int>(found - m_sections.data())))
      throw *damage;
  const CPartGirderRecord& r = *found;
  out = CGirderSectionData{};
  out.RcdNo = r.RcdNo;
  out.Mark = r.Mark;
  out.Floor = r.Floor;
  out.Type = r.Type;
  out.StatusType = r.StatusType;
  out.STPTypeListIndex = r.STPTypeListIndex;
  out.CMBMainMatrialIndex = r.CMBMainMatrialIndex;
  out.STPMtrialIndex = r.STPMtrialIndex;
  out.STPSubMatrialIndex = r.STPSubMatrialIndex;
  for (int p = 0; p < 3; ++p) {
    out.SizeX[p] = r.SizeX[p];
    out.SizeY[p] = r.SizeY[p];
    for (int l = 0; l < 3; ++l) {
      out.MainSizeU[l][p] = r.MainSizeUL[l][p];
      out.MainSizeD[l][p] = r.MainSizeDL[l][p];
      out.MainPieceU[p][l] = r.MainPieceU[p][l];
      out.MainPieceD[p][l] = r.MainPieceD[p][l];
    }
    out.BerrySize[p] = r.BerrySize[p];
    out.BerryPiece[p] = r.BerryPiece[p];
    out.BerryFSize[p] = r.BerryFSize[p];
    out.BerryFPitch[p] = r.BerryFPitch[p];
    out.STPSize[p] = r.STPSize[p];
    out.STPPitch[p] = r.STPPitch[p];
    out.STPSubSize[p] = r.STPSubSize[p];
    out.STPSubPitch[p] = r.STPSubPitch[p];
    out.STPSubPiece[p] = r.STPSubPiece[p];
  }
  // The texts come from a second load that is kept in m_texts by record number, so later look-ups
  // of the section skip the load. Other status types leave PartStr as the reset above made it.
  if (r.StatusType == 6) {
    auto it = m_texts.find(r.RcdNo);
    if (it == m_texts.end()) {
      CPartGirderRecord texts;
      CCtrlDBPartGirderStr rs;
      rs.m_strFolder = m_folder;
      rs.LoadByRcdNo(r.RcdNo, texts);
      it = m_texts.emplace(r.RcdNo, std::move(texts)).first;
    }
    for (int p = 0; p < 3; ++p) out.PartStr[p] = it->second.PartStr[p];
  }
  return true;
}

CGirderEngineSetup MakeGirderEngineSetup(const CGirderMethodBlock& method,
                                         const CCalcMethodGirderBlock& calcMethod,
                                         const CGirderCalcOptions& options) {
  CGirderEngineSetup setup;
  std::copy(std::begin(method.B[0]), std::end(method.B[0]), setup.FoundationMethod.begin());
  std::copy(std::begin(method.G[0]), std::end(method.G[0]), setup.GirderMethod.begin());
  std::copy(calcMethod.begin(), calcMethod.end(), setup.CalcMethod.begin());
  setup.Options = options;
  return setup;
}

// A new engine option has to be added here as well, or the engine sees only its default. Options
// such as CalcScope and ScrewBars are not passed on; the line generation reads them from the
// program's options itself.
CGirderCalcOptions GirderCalcOptionsOf(const CGirderExtOptions& o) {
  CGirderCalcOptions c;
  c.AnchorMode = o.AnchorMode;
  c.AnchorSize = o.AnchorSize;
  c.MainJointMode = o.MainJointMode;
  c.ButtSize = o.ButtSize;
  c.AnchorExceptFoundation = o.AnchorExceptFoundation;
  c.AnchorExceptTopFloor = o.AnchorExceptTopFloor;
  c.AnchorExceptInner = o.AnchorExceptInner;
  c.SingleSpanJointLimit = o.SingleSpanJointLimit;
  c.SingleSpanJointLength = o.SingleSpanJointLength;
  c.TopMode = o.TopMode;
  c.TopFoundationCentre = o.TopFoundationCentre;
  c.TopFoundationEnd = o.TopFoundationEnd;
  c.TopGirderCentre = o.TopGirderCentre;
  c.TopGirderEnd = o.TopGirderEnd;
  return c;
}

CGirderEngineSetup MakeGirderEngineSetup(const CGirderApp& app) {
  return MakeGirderEngineSetup(app.m_GirderMethod, app.m_CalcMethodGirder,
                               GirderCalcOptionsOf(app.m_ExtOptions));
}

CGirderCalcTables MakeGirderCalcTables(const CMasterStore& app, std::int32_t missingGradeCode) {
  CGirderCalcTables tables;
  for (int i = 0; i < app.m_nMaterialCount; ++i) tables.MaterialCodes.push_back(app.m_Materials[i].Code);
  tables.StockLengths.assign(app.m_StockLengths, app.m_StockLengths + app.m_nStockLengthCount);
  for (const auto& row : app.m_StockTable) {
    for (const CStockCell& cell : row) {
      if (cell.MatrialCode == 0) continue;  // a cell no "[StockList]" row filled
      if (cell.SizeIndex < 0 || cell.SizeIndex >= app.m_nSizeCount) continue;
      CGirderStockRow stock;
      stock.MatrialCode = cell.MatrialCode;
      stock.Diameter = app.m_Sizes[cell.SizeIndex].Value;
      // One flag per stock length in the order of StockLengths, so flag k belongs to length k.
      stock.Flags.assign(cell.Flags, cell.Flags + app.m_nStockLengthCount);
      tables.StockRows.push_back(std::move(stock));
    }
  }
  tables.MissingGradeCode = missingGradeCode;
  return tables;
}

void PrepareGirderEngine(const CGirderApp& app, CGirderCalcEngine& engine) {
  PrepareGirderEngine(app, &app.m_AddRules[0][0], engine);
}

void PrepareGirderEngine(const CMasterStore& app, const CGirderAddRule* rules,
                         CGirderCalcEngine& engine) {
  for (int n = 0; rules && n < kGirderAddRuleCount; ++n) {
    const CGirderAddRule& r = rules[n];
    // The order of these 19 values is a contract: CLineBuilder::Rule reads them back by position,
    // so a change here has to be made there too. Rules lie three to a girder kind, so n = 7 is
    // kind 2, position 1.
    const std::int32_t values[19] = {r.MainType,   r.MainSize,  r.PieceType,  r.PieceLimit,
                                     r.PieceA,     r.PieceB,    r.PiecePitch, r.StrType,
                                     r.StrProcess, r.StrSize,   r.StrPitch,   r.BellyLimit,
                                     r.BellySize,  r.BellyPitch, r.BellyPiece, r.RistSize,
                                     r.RistPitch,  r.EstD,      r.EstM};
    std::memcpy(engine.m_AddParams[n], values, sizeof values);
  }
  engine.PrepareGeneralSettings(app.m_MethodGeneral);

  CGirderProcessValues& p = engine.m_Process;
  for (int i = 0; i < kMaxFloors; ++i) p.Mode[i] = app.m_Floors.ConcreteIndex[i];
  const CMethodAllBlock& all = app.m_MethodAll;
  for (int c = 0; c < 4; ++c) {
    p.Main[c] = all[kMethodAllS100 + c];
    p.Item[0][c] = all[1 + c];   // "[EstL100]" .. "[EstL103]"
    p.Item[1][c] = all[5 + c];   // "[EstL200]" .. "[EstL203]"
    p.Item[2][c] = all[9 + c];   // "[EstL300]" .. "[EstL303]"
    // These two rows alternate in the block, hence the step of two: c = 1 takes all[15] for row 3
    // and all[16] for row 4.
    p.Item[3][c] = all[13 + 2 * c];  // "[EstL400]", "[EstL410]", "[EstL420]", "[EstL430]"
    p.Item[4][c] = all[14 + 2 * c];  // "[EstL401]", "[EstL411]", "[EstL421]", "[EstL431]"
  }
  p.Deduct5 = all[kMethodAllUpper270];
}

// Setup and tables are copies made here, while rules and processing values are read from the app
// again for each engine. Options changed later therefore do not reach m_setup; a changed choice
// needs a new context.
CGirderEngineContext::CGirderEngineContext(const CGirderApp& app)
    : m_app(app),
      m_setup(MakeGirderEngineSetup(app)),
      m_tables(MakeGirderCalcTables(app)),
      m_sections(app) {}

std::unique_ptr<CGirderCalcEngine> CGirderEngineContext::MakeEngine() {
  auto engine = std::make_unique<CGirderCalcEngine>(m_setup, &m_sections, &m_tables);
  PrepareGirderEngine(m_app, *engine);
  return engine;
}
