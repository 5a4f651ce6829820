/*
 * Loads, once at start-up, what the drawing program keeps for its whole run. Parts, materials,
 * stock lengths, sizes and shapes come from the program folder, while the header, floors, spans,
 * stock grid and methods come from the project folder. A failed read does not stop the sequence:
 * unreadable settings are kept as a fault, for which the document later refuses to calculate a
 * girder.
 */
#include "drawing/barsheetsapp.h"

#include "common/db/projectheader.h"

CGirderCalcOptions ZeroCalcOptions() {
  CGirderCalcOptions o;
  o.SingleSpanJointLength = 0;
  o.TopFoundationCentre = o.TopFoundationEnd = 0;
  o.TopGirderCentre = o.TopGirderEnd = 0;
  return o;
}

CBarSheetsApp::CBarSheetsApp()
    : CMemberApp(kBarSheetsTitle, kBarSheetsTitle, kBarSheetsStockLengths),
      m_SpecialOptions(ZeroCalcOptions()) {
  // The span table starts cleared, the same state a failed read leaves it in.
  m_Spans.Clear();
}

int CBarSheetsApp::InitInstance() { return CMemberApp::InitInstance({}); }

void CBarSheetsApp::LoadMastersAndSettings() {
  CStartupProgress progress(StartupTitle());
  const std::string& program = m_strProgramFolder;
  const std::string& project = m_strProjectFolder;

  progress.Step(kStepHeader);
  ReadSetting<CCtrlDBInfomation>(kSettingSiteTexts, project, [&](auto& rs) {
    // The header reader turns its own failure into the fault: kept like any other setting's.
    std::string fault;
    const bool read = rs.LoadTexts(&m_Header, &fault);
    KeepUnreadableSetting(fault);
    return read;
  });
  progress.Step(kStepParts);
  LoadParts(program);
  progress.Step(kStepFloorInfo);
  LoadFloors(project);
  progress.Step(kStepSpans);
  // A failed read may have filled part of the table, so it is emptied rather than left with some
  // spans' names.
  if (!ReadSetting<CCtrlDBSpanInfo>(kSettingSpans, project,
                                    [&](auto& rs) { rs.LoadSpans(&m_Spans); }))
    m_Spans.Clear();
  progress.Step(kStepMaterials);
  LoadMaterials(program);
  progress.Step(kStepStockMaster);
  LoadStockLengths(program);
  progress.Step(kStepSizes);
  LoadSizes(program);
  LoadStockGrid(project);

  progress.Step(kStepGeneral);
  // Emptied before the two girder reads below, so that a repeated load would not list a table
  // twice.
  m_MissingSettings.clear();
  LoadMethodGeneral(project);
  if (!ReadSetting<CCtrlDBGirderMethod>(kSettingGirderMethod, project, [&](auto& rs) {
        return rs.LoadSettings(m_GirderMethod);
      }))
    m_MissingSettings.push_back("[MethodGirder]");
  LoadMethodAll(project);
  if (!ReadSetting<CCtrlDBCalcMethodGirder>(kSettingCalculation, project, [&](auto& rs) {
        return rs.LoadSettings(m_CalcMethodGirder);
      }))
    m_MissingSettings.push_back("[CalcMethodGirder]");

  LoadSheetShapes();
  progress.Close();
}

void CBarSheetsApp::LoadSheetShapes() {
  std::array<std::int32_t, kSheetShapeCount> codes{};
  // Slot i asks for code 4001 + i, so slot 0 holds 4001 and slot 9 holds 4010.
  for (int i = 0; i < kSheetShapeCount; ++i)
    codes[static_cast<size_t>(i)] = kFirstSheetShapeCode + i;
  std::string fault;
  LoadShapeSlots(m_strProgramFolder, codes, m_SheetShapes, {}, &fault);
  // Sketches that cannot be read are a setting not read: told at start, and no sheet is drawn
  // with blank sketches in their place.
  KeepUnreadableSetting(fault);
}
