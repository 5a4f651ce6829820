#pragma once
// What the fabrication book holds for its whole run: the folders, the masters of the control
// database (sizes, grades, member kinds, the 30 shortest stock lengths), the project's arbitrary
// code, header, general settings, floors and search condition, the bending-shape catalogue, and
// the lines of the current query; with the lookups its dialogs share. Plain C++: the dialogs
// and the tests work on the same object.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/projectheader.h"
#include "common/db/settingstables.h"
#include "common/db/shapecatalog.h"
#include "common/db/takeoffsettings.h"
#include "common/rebar/procdatarecord.h"
#include "common/db/searchcondition.h"

// A line of the book is a fabrication-detail line; "[StandardLengthCode]" holds its joint
// material (a slot of the stock lengths, -1 = none).
using CFabBookLine = CProcDataRecord;

inline constexpr int kFabMaxSizes = 30;
inline constexpr int kFabMaxMaterials = 20;
inline constexpr int kFabMaxParts = 100;
inline constexpr int kFabFloors = 51;        // every slot counts, named or not
inline constexpr int kFabStockSlots = 30;
inline constexpr std::size_t kFabTextBytes = 99;  // mark, part name, position (CP932 bytes)
inline constexpr char kFabBookTitle[] = "加工帳入力";
inline constexpr char kFabBookJobTitle[] = "加工帳入力機能";

class CFabBookApp {
 public:
  CFabBookApp();

  enum class EStart {
    kReady,      // masters loaded; the main dialog may open
    kNoProject,  // no current project: the caller shows "Not Found Database!" and ends
    kFailed,     // a database error; the caller shows *error and ends
  };
  // The start-up loads in order: shared block (messages with `appTitle` as caption), project
  // folder from "[WorkFolder]" of `programFolder`, then behind the progress popup the sizes,
  // grades, member kinds, stock lengths, arbitrary code, header with the general settings,
  // floors and search condition; then the catalogue is exchanged and a beep given. General
  // settings or a condition that cannot be read fail the start with kMsgSettingUnreadable.
  // A control or project database that cannot be used raises rbapp::CStartFailure
  // (rbdb::FindUsableProject); nothing is read or written then.
  EStart StartUp(const std::string& programFolder, const std::string& appTitle,
                 std::string* error = nullptr,
                 const std::string& blockName = {});  // empty: the program folder's block
  // The masters of the control database and the project's settings (no catalogue); raises
  // CDBException on a database error. `step` names each step (the progress popup).
  void LoadAll(void (*step)(void*, const char*) = nullptr, void* context = nullptr);
  // The project header, the floors with their names and the search condition (the start-up's
  // loads that are repeated after the exchange program has ended). Raises CDBException. The
  // condition's load is false, with kMsgSettingUnreadable in `fault`, when the stored row
  // cannot be read (LoadAll then raises CSettingUnreadable with it).
  void LoadHeader();
  void LoadFloors();
  bool LoadSearchCondition(std::string* fault);

  // ---- lookups (first match in load order) ----
  std::int32_t GetSizeValue(std::int32_t code) const;  // diameter, 0 when none
  std::string GetSizeName(std::int32_t code) const;    // empty when none
  // Code of the size named exactly "D<d>" (series 0), "U<d>" (1) or "S<d>" (2); 0 when none.
  std::int32_t FindSizeCode(int series, int diameter) const;
  int GetPartIndex(std::int32_t code) const;  // position; -1 when not loaded
  std::string GetPartName(std::int32_t code) const;
  int GetMaterialIndex(std::int32_t code) const;  // position; -1 when not loaded
  std::string GetMaterialName(std::int32_t code) const;
  // Name of floor slot `index`; empty outside 0..50.
  std::string FloorName(int index) const;
  // What the search condition needs of the program.
  CSearchScope SearchScope() const { return CSearchScope{kFabFloors, &Parts}; }

  // ---- held data ----
  std::string ProgramFolder;
  std::string ProjectFolder;
  bool PartFloorSort = false;  // query order: false by record number, true by kind and floor
  std::vector<CFabBookLine> Lines;  // the current query, in list order
  std::int64_t LeftOutLines = 0;    // lines the condition left out of the current query
  // Why the last query could not read the lines (QueryFabBookLines' first line of the fault:
  // the file, the table, the row and the column of a damaged value); empty when it read them.
  std::string LinesFault;
  CSearchCondition Condition;
  CFloorTable Floors;  // 51 slots
  std::array<std::string, kFabFloors> FloorNames{};
  CInformationRecord Information;
  std::int32_t SystemAnyCode = 1;
  std::array<CStockLengthEntry, kFabStockSlots> StockLengths{};  // by length; unused (0, 0)
  CLogFont PrintFont;  // the detail sheets' font template
  std::vector<CPartInfoEntry> Parts;  // by Code, at most 100
  int SizeCount = 0;
  std::array<CSizeEntry, kFabMaxSizes> Sizes{};  // unused slots Code -1, Value -1
  int MaterialCount = 0;
  std::array<CMatrialEntry, kFabMaxMaterials> Materials{};
  CMethodGeneralBlock General{};
  CShapeCatalogue Shapes;
};
