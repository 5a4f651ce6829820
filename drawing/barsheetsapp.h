#pragma once
// The drawing program's object: the member programs' start-up (shared block, "[WorkFolder]",
// loads behind the start-up popup, shape catalogue) and store of masters, with the capacity of
// 50 standard stock lengths instead of 30, plus what only the drawing program keeps for its whole
// run: the project header, the span table, the girder method and calculation settings, the ten
// sheet shapes (custom codes 4001..4010 of the control database) and the special settings that
// the girder engine reads. Nothing here is reloaded while the program runs.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/db/projectheader.h"
#include "common/db/settingstables.h"
#include "common/db/shapetables.h"
#include "members/beam/girdercalcengine.h"
#include "members/common/memberapp.h"

// The application title: caption of the program's messages and title of its start-up popup.
inline constexpr char kBarSheetsTitle[] = "zizoz";
// Standard stock lengths the drawing program keeps.
inline constexpr int kBarSheetsStockLengths = 50;
// Sheet shapes: custom codes 4001 .. 4010.
inline constexpr int kSheetShapeCount = 10;
inline constexpr std::int32_t kFirstSheetShapeCode = 4001;
// The grade of a size range that names no loaded grade, as the drawing program's engine takes it.
inline constexpr std::int32_t kDrawingMissingGradeCode = 1001;

// The texts of the start-up steps that differ from the member programs'.
inline constexpr char kStepHeader[] = "起動中．．．工事概要のロード中";
inline constexpr char kStepFloorInfo[] = "起動中．．．階層情報のロード中";
inline constexpr char kStepStockMaster[] = "起動中．．．標準材料のロード中";

class CBarSheetsApp : public CMemberApp {
 public:
  CBarSheetsApp();

  // The whole start-up without arguments (the drawing program takes no command line); the
  // result is the exit status of the window, or 0 when no project is chosen.
  int InitInstance();
  using CMemberApp::InitInstance;

  // Header, member kinds, floors, spans, grades, standard lengths, sizes with the stock grid,
  // the general, girder, overall and girder calculation settings, then the sheet shapes; each
  // step's text in the start-up popup first.
  void LoadMastersAndSettings() override;
  // The sheet's shape pictures; pictures that cannot be read are kept as the setting not read
  // (KeepUnreadableSetting), so no sheet is drawn with blank sketches.
  void LoadSheetShapes();

  // The window of the program; RunList runs it (the program's main sets it).
  std::function<int()> m_RunWindow;

  CInformationRecord m_Header;
  CSpanTable m_Spans;
  CGirderMethodBlock m_GirderMethod;
  CCalcMethodGirderBlock m_CalcMethodGirder{};
  std::array<CShapeRecord, kSheetShapeCount> m_SheetShapes{};
  // The special settings (edited by the special-settings dialog, never stored): the engine's
  // options, all 0 at start, and the scope of the fabrication data.
  CGirderCalcOptions m_SpecialOptions;
  std::int32_t m_nCalcScope = 0;
  // The girder settings tables found missing or empty at start-up, named when a run fails.
  std::vector<std::string> m_MissingSettings;

 protected:
  int RunList() override { return m_RunWindow ? m_RunWindow() : 0; }
};

// The special settings at start: every option 0 (off), including the engine's values the
// drawing program never sets.
CGirderCalcOptions ZeroCalcOptions();
