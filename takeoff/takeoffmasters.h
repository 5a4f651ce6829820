#pragma once
// The masters the take-off works with, loaded once at start-up: sizes, grades, member kinds,
// the stock-length table and the stock-use grid of the current project.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/mastercapacity.h"
#include "common/db/masterload.h"
#include "common/db/settingstables.h"
#include "takeoff/stocklength.h"

class CTakeoffMasters {
 public:
  // Index of the first member kind with that Code, -1 when none.
  int FindPartIndex(std::int32_t partCode) const;
  // Code of the member kind at `index`; 0 outside the loaded kinds.
  std::int32_t GetPartCode(int index) const;
  // kg per metre of the size with that Code (first match), 0 when the size is not loaded.
  double GetWeightPerMeter(std::int32_t sizeCode) const;
  int FindSizeIndex(std::int32_t sizeCode) const;
  int FindMaterialIndex(std::int32_t matrialCode) const;
  int FindStockLengthIndex(std::int32_t length) const {
    return Stock.FindStockLengthIndex(length);
  }
  int GetStockFlags(std::int32_t* flags, int n, std::int32_t matrialCode,
                    std::int32_t sizeCode) const {
    return Grid.GetStockFlags(flags, n, matrialCode, sizeCode);
  }
  // True when the member kind is loaded with a non-zero ModeFlag (counted one floor lower).
  bool HasModeFlag(std::int32_t partCode) const;

  // Fills the stock-use grid from "[StockList]" rows (MatrialCode, SizeCode, Length, Flag) in
  // table order; a row whose length, grade or size is not loaded changes nothing.
  struct CStockListRow {
    std::int32_t MatrialCode, SizeCode, Length, Flag;
  };
  void FillStockGrid(const std::vector<CStockListRow>& rows);
  // Builds the lookup of member kinds by Code; call it again whenever Parts changes (without
  // it the lookups search the list).
  void IndexParts();

  std::vector<CSizeEntry> Sizes;          // in order of Code, at most 30
  std::vector<CMatrialEntry> Materials;   // in table order, at most 20
  std::vector<CPartInfoEntry> Parts;      // in order of Code, at most 100
  CStockLengthTable Stock;
  CStockUseGrid Grid;
  int FloorCount = 51;

 private:
  std::unordered_map<std::int32_t, int> m_partIndex;  // Code -> first index
  // The same for the codes below kDirectCodes, looked up by position (every line of a take-off
  // asks): the first index, -1 for none.
  static constexpr std::int32_t kDirectCodes = 10000;
  std::vector<std::int8_t> m_partByCode;
};

// Loads sizes, grades and member kinds and the stock-length table from "CTRLMAIN.mdb" of the
// program folder, and the stock-use grid from "[StockList]" of the project folder. A table that
// cannot be read leaves its part empty and the load goes on (masterload.h); `fault` keeps the
// first such table's kMsgSettingUnreadable, with which the caller must not take off.
// `beforePart` (may be empty) is told which part is loaded next, for a progress text.
enum class EMasterPart { Sizes, Materials, Parts, Stock };
void LoadTakeoffMasters(CTakeoffMasters* masters, const std::string& programFolder,
                        const std::string& projectFolder,
                        const std::function<void(EMasterPart)>& beforePart,
                        std::string* fault);
