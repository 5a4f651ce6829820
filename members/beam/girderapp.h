#pragma once
// The girder program's context: the current project, every master and project setting, the
// stock table and the section caches, read once at start-up and looked up by the registration
// list, the dialogs, the engine and the line builder; plus the extended calculation options of
// this run and the fabrication lines of the current calculation.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/sectiontables.h"
#include "common/db/settingstables.h"
#include "common/db/shapecatalog.h"
#include "common/rebar/procdatarecord.h"
#include "members/beam/girderextoptions.h"

inline constexpr char kGirderAppTitle[] = "BeamLayout";
inline constexpr char kMsgNotFoundDatabase[] = "Not Found Database!";

inline constexpr int kMaxSizes = 30;
inline constexpr int kMaxMaterials = 20;
inline constexpr int kMaxParts = 100;
inline constexpr int kMaxStockLengths = 30;

// Stock-length flags of one grade (row = index in m_Materials) and size (column = index in
// m_Sizes); flag i belongs to m_StockLengths[i].
struct CStockCell {
  std::int32_t MatrialCode = 0;
  std::int32_t SizeIndex = 0;
  std::int32_t Flags[kMaxStockLengths] = {};
  bool operator==(const CStockCell&) const = default;
};

// Arguments split into switches ("/x", "-x") and plain parameters; the first plain parameter,
// whatever its value, asks for the batch calculation.
struct CGirderCommandLine {
  std::vector<std::string> Switches;
  std::vector<std::string> Parameters;
  bool IsBatch() const { return !Parameters.empty(); }
};
CGirderCommandLine ParseGirderCommandLine(const std::vector<std::string>& args);

// Section cache kinds of FindSection.
enum EGirderSectionKind : int {
  kSectionGirder = 0,
  kSectionWall = 1,
  kSectionSlab = 2,
  kSectionColumn = 3,
};

class CGirderApp {
 public:
  CGirderApp();
  virtual ~CGirderApp() = default;
  CGirderApp(const CGirderApp&) = delete;
  CGirderApp& operator=(const CGirderApp&) = delete;

  // The start-up: command line, shared shape block, project folder, masters, settings, stock
  // table and section caches, the catalogue exchange, then the batch (with a plain parameter)
  // or the registration list. Returns the process exit status: non-zero when no project is
  // chosen in a batch run, so an unattended run reports the failure instead of a box.
  int InitInstance(const std::vector<std::string>& args);

  // Reads "[WorkFolder]" of the program folder into m_strProjectFolder; when it is empty shows
  // "Not Found Database!" and returns false.
  bool FindProjectFolder();
  // Everything start-up reads from the control and project databases: masters and settings
  // (with the progress texts), then the section caches.
  void LoadContext();
  // Sizes, grades, member kinds, floors, spans, the method blocks, the extra-thickness rules,
  // the standard stock lengths and the stock table.
  void LoadMastersAndSettings();
  void LoadAddRules();       // rule "[PartIdx]" 0..11; a later row wins, others are ignored
  void LoadStock();          // standard stock lengths, then the stock table
  void LoadSectionCaches();  // walls, slabs, girders, columns
  void ClearSectionCaches();

  // Lookups over the loaded tables.
  int FindSection(const std::string& mark, int floor, int kind) const;
  int FindStockLengthIndex(int length) const;
  int FindMaterialIndex(int gradeCode) const;
  int FindSizeIndex(int sizeCode) const;
  int GetStockFlags(std::int32_t* flags, int count, int gradeCode, int sizeIndex) const;
  // The grade code for a diameter: series 0 by the size ranges of the general specification
  // (0 when no range fits or the fitting range names no loaded grade), 2001 for series 1, 3001
  // for any other.
  int GetMatrialCodeForSize(int diameter, int series) const;
  int GetMatrialCodeForSizeD(int diameter) const { return GetMatrialCodeForSize(diameter, 0); }
  int GetMatrialIndexForSize(int diameter) const;
  int GetSizeCodeInSeries(int value, int series) const;
  int GetSizeCode(int value) const;
  int GetSizeValue(int code) const;
  std::string GetPartName(int code) const;
  std::string GetMaterialName(int code) const;
  std::string GetSizeName(int code) const;

  std::string m_strProjectFolder;
  std::string m_strProgramFolder;
  CGirderAddRule m_AddRules[4][3];
  int m_nStockLengthCount = 0;
  std::int32_t m_StockLengths[kMaxStockLengths] = {};
  CStockCell m_StockTable[kMaxMaterials][kMaxSizes];
  CFloorTable m_Floors;
  CSpanTable m_Spans;
  std::array<std::string, kMaxFloors> m_FloorNames;
  CMethodAllBlock m_MethodAll{};
  CMethodGeneralBlock m_MethodGeneral{};
  int m_nPartCount = 0;
  CPartInfoEntry m_Parts[kMaxParts];
  int m_nSizeCount = 0;
  CSizeEntry m_Sizes[kMaxSizes];
  int m_nMaterialCount = 0;
  CMatrialEntry m_Materials[kMaxMaterials];
  CShapeCatalogue m_Catalogue;  // m_nShapeCount, m_ShapeCodes, m_Shapes
  CProcDataArray m_FabLines;
  CGirderMethodBlock m_GirderMethod;
  CGirderExtOptions m_ExtOptions;
  CCalcMethodGirderBlock m_CalcMethodGirder{};
  std::vector<CPartSlabRecord> m_SlabSections;
  std::vector<CPartWallRecord> m_WallSections;
  std::vector<CPartChainRecord> m_ColumnSections;
  std::vector<CPartGirderRecord> m_GirderSections;

  CGirderCommandLine m_CommandLine;
  std::string m_strSharedBlockName = rbshm::kTypeCodeAreaName;

 protected:
  // The two ways the program continues after start-up: the batch calculation of every
  // registered run (girderbatch.h; fails only when the runs cannot be read), and the
  // registration list, which the program supplies. Both return the exit status.
  virtual int RunBatch();
  virtual int RunList() { return 0; }
};
