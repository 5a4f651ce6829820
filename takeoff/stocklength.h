#pragma once
// Standard stock lengths and the choice of the stock lengths a take-off row is cut from.
//
// A stock-length code is an index into the stock-length table: the flagged "[StockMaster]"
// lengths in ascending order, at most 50. Every program builds the table by the same rule, so a
// code read back from "[AmountResult]" means the same length everywhere.
#include <array>
#include <cstdint>
#include <vector>

inline constexpr int kStockSlots = 50;
// The longest piece the stock choice cuts (mm).
inline constexpr std::int32_t kMaxCutLength = 14000;
// The most pieces of one result row the stock choice cuts.
inline constexpr std::int32_t kMaxStockPieces = 999999;
inline constexpr int kGridMaterials = 20;
inline constexpr int kGridSizes = 30;

class CStockLengthTable {
 public:
  void Clear();
  // Appends a length (mm) unless the table is full; the caller feeds lengths in ascending order.
  bool Append(std::int32_t length);
  // Builds the table from "[StockMaster]" rows (length, flag) read in ascending length: every
  // flagged length in turn until 50 are held.
  void Build(const std::vector<std::pair<std::int32_t, std::int32_t>>& lengthAndFlag);
  // Index 0..49 of the first of all 50 slots holding `length`, -1 when none (0 matches the
  // first empty slot).
  int FindStockLengthIndex(std::int32_t length) const;
  // The length of a code; 0 for a code outside 0..Count-1, which has no length.
  std::int32_t LengthOf(int code) const;
  bool IsValidCode(int code) const { return code >= 0 && code < Count; }
  // The longest length of the table (mm); 0 when it holds none.
  std::int32_t Longest() const;

  int Count = 0;
  std::array<std::int32_t, kStockSlots> Lengths{};  // mm; empty slots 0
};

// Use flags of the stock lengths per grade and size ("[StockList]"): 20 grades x 30 sizes, cell
// (material index, size index) by position in the loaded grade and size lists.
class CStockUseGrid {
 public:
  struct CCell {
    std::int32_t MatrialCode = 0;
    std::int32_t SizeCode = 0;
    bool Used = false;  // some "[StockList]" row reached the cell
    std::array<std::int32_t, kStockSlots> Flags{};
  };

  void Clear();
  // Sets flag `stockIndex` of cell (materialIndex, sizeIndex); false (nothing changed) when an
  // index lies outside the grid.
  bool Set(int materialIndex, int sizeIndex, std::int32_t matrialCode, std::int32_t sizeCode,
           int stockIndex, std::int32_t flag);
  // Zeroes flags[0..n-1], then copies the first min(n, 50) flags of the first cell (materials
  // 0..19, within each sizes 0..29) holding that grade and size; returns the number copied, 0
  // when no cell was set for them.
  int GetStockFlags(std::int32_t* flags, int n, std::int32_t matrialCode,
                    std::int32_t sizeCode) const;
  const CCell& Cell(int materialIndex, int sizeIndex) const {
    return m_cells[materialIndex][sizeIndex];
  }

 private:
  std::array<std::array<CCell, kGridSizes>, kGridMaterials> m_cells{};
};

// The stock lengths chosen for one row: A, and in the two-kind mode B for the leftover pieces.
struct CStockChoice {
  std::int32_t SingleKind = 1;  // 0 when B is filled too
  std::int32_t IndexA = -1;     // stock-length codes; -1 = none
  std::int32_t IndexB = -1;
  std::int32_t BarsA = 0;  // number of stock bars
  std::int32_t BarsB = 0;
  std::int32_t PiecesA = 0;  // pieces cut from one stock bar
  std::int32_t PiecesB = 0;
  bool operator==(const CStockChoice&) const = default;
};

// The choice routines over one copy of the stock-length table. L is the cut length of a piece
// (mm), n the number of pieces; `remain` is the allowance by which a stock bar may be exceeded
// (mm), used when `rdCheck` is non-zero.
class CStockLengthChooser {
 public:
  // Copies min(count, 50) lengths (mm, ascending); returns the number copied.
  int SetStockLengths(int count, const std::int32_t* lengths);
  void SetStockLengths(const CStockLengthTable& table) {
    SetStockLengths(table.Count, table.Lengths.data());
  }

  // Cuts the pieces from the preset stock length `code`. False for a missing choice, L outside
  // 1..14000, n outside 1..999999 or a code outside the table (it has no length).
  bool CutFromGivenStock(std::int32_t L, std::int32_t n, std::int32_t rdCheck,
                         std::int32_t remain, int code, CStockChoice* choice) const;

  // Chooses the stock length(s) of least loss among the lengths whose use flag is set (50 flags,
  // one per code). mode 0: one length; otherwise a main length plus one bar of a second length
  // for the leftover pieces. selectMode 0 keeps the shorter length on equal loss, otherwise the
  // longer. False for L outside 1..14000, n outside 1..999999, or when no stock length is long
  // enough.
  bool ChooseStockLength(std::int32_t L, std::int32_t n, CStockChoice* choice,
                         const std::int32_t* flags, std::int32_t mode, std::int32_t selectMode,
                         std::int32_t remain, std::int32_t rdCheck) const;

  // Pieces that do not fill a whole bar of `length`: -1 when L > length, 0 when one bar holds
  // just one piece, else n modulo the pieces per bar.
  static std::int32_t CountLeftoverPieces(std::int32_t L, std::int32_t n, std::int32_t length);

  int Count() const { return m_count; }

 private:
  bool ChooseOneKind(std::int32_t L, std::int32_t n, CStockChoice* choice,
                     const std::int32_t* flags, std::int32_t selectMode, std::int64_t allow) const;
  bool ChooseTwoKinds(std::int32_t L, std::int32_t n, CStockChoice* choice,
                      const std::int32_t* flags, std::int32_t selectMode,
                      std::int64_t allow) const;

  int m_count = 0;
  std::array<std::int32_t, kStockSlots> m_lengths{};
};
