#pragma once
// What the quantity-output program holds for its whole run, read once at start: the masters of
// the control database, the project's settings and header, the labour rates, every take-off
// result row (in the order of the sort keys) and the bending-shape catalogue; and the lookups
// every output screen shares. Plain C++: screens and tests work on the same object.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/projectheader.h"
#include "common/db/settingstables.h"
#include "common/db/shapecatalog.h"
#include "common/db/sortkeys.h"
#include "common/db/spirallimits.h"
#include "common/db/takeoffsettings.h"
#include "common/db/takeofftables.h"

inline constexpr int kOutputMaxSizes = 30;
inline constexpr int kOutputMaxMaterials = 20;
inline constexpr int kOutputMaxParts = 100;
inline constexpr int kOutputFloors = 51;  // floor indexes 0..50
inline constexpr int kOutputStockSlots = 50;
inline constexpr int kLabourKinds = 3;    // 0 real weights, 1 stock-bar counts, 2 pressure welds
inline constexpr std::int32_t kOtherPartCode = 1014;  // the member kind rows fall back to

// Weight kinds of the output menu.
enum EWeightKind : int {
  kWeightReal = 0,          // the rows' real weights
  kWeightStock = 1,         // stock bars weighed at their stock length
  kWeightRealLabour = 2,    // real weights with labour rates
  kWeightStockLabour = 3,   // stock-bar counts with labour rates
};

// How one spiral is cut into pieces.
struct CSpiralCutResult {
  std::int32_t Pieces = 0;         // pieces one spiral is cut into
  std::int32_t TurnsPerPiece = 0;  // turns of one piece including its share of the lap turns
  std::int32_t TotalPieces = 0;    // Pieces x count
  std::int32_t PieceWeight = 0;    // kg of one piece
  std::int32_t TotalWeight = 0;    // TotalPieces x PieceWeight, kg
  bool operator==(const CSpiralCutResult&) const = default;
};

struct CTagColor {
  std::int32_t Red = 0, Green = 0, Blue = 0;
  bool operator==(const CTagColor&) const = default;
};

class COutputApp {
 public:
  COutputApp();

  // The start-up loads. Attaches the shared shape block (messages with `appTitle` as caption
  // when it cannot), reads the project folder from "[WorkFolder]" of `programFolder`; false
  // when no project is chosen (the caller shows "Not Found Database!" and ends). Otherwise loads
  // everything behind the progress popup ("集計機能"), exchanges the shape catalogue and beeps.
  // A master of the control database or a setting of the project that cannot be read leaves its
  // part empty or at its defaults; the take-off rows, the labour rates and the settings keep why
  // (AmountLoadError, LabourRatesLoadError, SettingsLoadError), which the program tells.
  // A control or project database that cannot be used raises rbapp::CStartFailure
  // (rbdb::FindUsableProject); nothing is read or written then.
  bool StartUp(const std::string& programFolder, const std::string& appTitle,
               const std::string& blockName = {});  // empty: the program folder's block
  // The project's loads alone (floors to take-off rows), for StartUp and tests.
  void LoadProject();
  // Refills the take-off rows from "[AmountResult]" in the order of SortKeys.
  // Every take-off row in the sort order. When "[AmountResult]" cannot be read, the rows are
  // empty and AmountLoadError holds the reason (empty after a good read).
  void LoadAmountRows();
  std::string AmountLoadError;
  // Why the labour rates could not be read (LoadLabourRates), empty after a good read.
  std::string LabourRatesLoadError;
  // Why a stored setting the lists go by could not be read (kMsgSettingUnreadable, the first of
  // the floors, the sizes, grades, member kinds and stock lengths of the control database, the
  // take-off modes, the sort keys, the project's texts and the spiral limits), empty after a
  // good read: the program ends rather than use the defaults.
  std::string SettingsLoadError;

  // ---- lookups ----
  int FindSizeIndex(std::int32_t code) const;          // -1 when none
  int FindSizeIndexByValue(std::int32_t value) const;  // by diameter (mm); -1 when none
  int FindMaterialIndex(std::int32_t code) const;      // -1 when none
  // Index of the member kind with that Code, else of member kind 1014, else -1.
  int FindPartIndex(std::int32_t code) const;
  std::int32_t GetPartSameCode(std::int32_t code) const;  // -1 when none
  // Column of a member kind among the master member kinds (through its group, then the group of
  // its group, then the group of kind 1014); -1 when none of them is a master kind.
  int FindMasterPartPosition(std::int32_t code) const;
  // Position of a size among the loaded sizes that are both in use and stocked (see the .cpp).
  int GetStockDiameterPosition(std::int32_t code) const;
  double GetWeightPerMeter(std::int32_t code) const;  // kg/m, 0 when none
  // FloorNames[n - 1] for n 1..50, FloorNames[0] for n of 0 or less, empty from 51 on.
  std::string GetFloorLabel(int n) const;
  // Index of the size named "D<d>" (series 0), "U<d>" (1) or "S<d>" (2); -1 when none.
  int FindSizeBySeries(int series, int diameter) const;
  // The labour rate (percent) of a kind for a member-kind position and a stock-diameter
  // position; 0 for any position outside the table.
  double LabourRate(int kind, int partPosition, int sizePosition) const;

  // `value` with thousands separators ("1,234,567", "-1,234"). Null (nothing written) for a null
  // buffer; the text is cut to fit `size` bytes.
  static char* FormatThousands(char* buffer, std::size_t size, long value);
  static std::string FormatThousands(long value);

  // Cutting of one spiral: packed size = diameter (mm) x 65536 + series (0 "D", 1 "U", 2 "S");
  // c, d the spiral's dimensions (mm; c alone is the diameter of a round spiral, shape 9981),
  // e its turns, f the number of spirals. Returns the net weight of the f spirals (kg) and fills
  // `result`; -1 (no cutting) for a null result, a size that is not loaded, a weight or turn
  // limit of 0, no turns, a negative number of spirals or a net weight of 0. Counts and weights
  // beyond 32 bits are held at the range's end. `length` and `spare` are not used.
  std::int32_t CalcSpiralCutting(std::int32_t packedSize, std::int32_t shape, std::int32_t length,
                                 std::int32_t c, std::int32_t d, std::int32_t e,
                                 std::int32_t spare, std::int32_t f,
                                 CSpiralCutResult* result) const;

  void InitTagColors();

  // ---- held data ----
  std::string ProjectFolder;
  std::string ProgramFolder;

  int SpiralSizeCount = 0;
  std::array<CSpiralLimit, kOutputMaxSizes> SpiralLimits{};
  double SpiralAddRoll = 0.0;
  std::int32_t SpiralJointD = 0;

  CAmountModeRecord AmountMode;
  CAmountSortKeys SortKeys;
  CInformationRecord Information;

  int StockLengthCount = 0;
  std::array<std::int32_t, kOutputStockSlots> StockLengths{};  // mm; slots beyond the count 0

  int PartCount = 0;
  int MasterPartCount = 0;
  std::vector<CPartInfoEntry> Parts;         // in Code order, at most 100
  std::vector<std::int32_t> MasterPartCodes;  // Codes of the kinds with MasterFlag, in order
  CFloorTable Floors;                        // always 51 entries

  int SizeCount = 0;
  // In Code order; entries beyond the loaded count have Code -1 and Value -1.
  std::array<CSizeEntry, kOutputMaxSizes> Sizes{};
  int MaterialCount = 0;
  std::array<CMatrialEntry, kOutputMaxMaterials> Materials{};

  // Percent per [kind][member-kind position][stock-diameter position]; 0 without a row.
  std::vector<double> LabourRates;  // kLabourKinds x 100 x 30

  std::vector<CAmountDataRecord> AmountRows;  // in the order of the sort keys

  CShapeCatalogue Shapes;

  // The cut list's additional print texts: remarks and own-company text, kept for the run only.
  std::string PrintRemarks;
  std::string CompanyText;

  // Print tables of the fabrication screens, filled when they open (FillFabPrintTables).
  std::array<std::string, kOutputFloors> FloorNames{};
  std::array<std::string, kOutputMaxParts> PartNames{};
  std::array<std::int32_t, kOutputMaxMaterials> MatrialCodes{};  // slots 0..4: the first grades
  std::array<std::string, kOutputMaxMaterials> MatrialNames{};
  std::array<std::string, kOutputMaxSizes> SizeNames{};
  std::array<double, kOutputMaxSizes> SizeWeights{};  // kg/m
  std::string BuildNameText;                           // the construction company
  std::array<CTagColor, 10> TagColorTable{};

 private:
  std::size_t RateSlot(int kind, int part, int size) const {
    return (static_cast<std::size_t>(kind) * kOutputMaxParts + static_cast<std::size_t>(part)) *
               kOutputMaxSizes +
           static_cast<std::size_t>(size);
  }
  const CPartInfoEntry* FindPart(std::int32_t code) const;
  int FindMasterCode(std::int32_t code) const;
};
